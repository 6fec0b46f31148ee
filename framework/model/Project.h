#pragma once
// Project: the framework's object for the open host project, one per add-on, made by the Host on
// first use and kept until unload. Its databases, lists, navigator and package store grow here.
#include <cstdint>
#include <map>
#include <memory>

#include "Src/Environment/HostProject.h"
#include "model/ElementLink.h"

namespace kestrova {

class Drawing;
class Model;
class Plan;

class Project : public HostProject {
public:
    Project();
    ~Project() override;

    // Drops everything built from the host's current state.
    void reset() override;
    // The host closed the project: the packages not kept on close are reset.
    void resetPackages() override;
    void clearDrawingCaches();

    Drawing* getCurrentDrawing();
    Drawing* getWindowDrawing();
    bool activateDrawing(Drawing* drawing);
    bool activateDatabase(Drawing* drawing);

    // The Drawing of a database, made on first use and owned by the project; null for kind 0 and
    // for the kinds without a drawing class.
    Drawing* getDrawing(const DrawingLink& link);
    Plan* getPlan();
    Model* getModel();

    Drawing* currentDrawing = nullptr; // not owned; the host's current database as last read or set
    Drawing* windowDrawing = nullptr;  // not owned; the database of the host's front window

private:
    std::map<DrawingLink, std::unique_ptr<Drawing>> drawings; // one per database
};

} // namespace kestrova
