#include "model/Project.h"

#include "model/Drawing.h"
#include "model/ElementAreas.h"
#include "model/Model.h"

namespace kestrova {

Project::Project() = default;
Project::~Project() = default;

void Project::reset() {
    clearDrawingCaches();
}

void Project::resetPackages() {}

void Project::clearDrawingCaches() {
    currentDrawing = nullptr;
    windowDrawing = nullptr;
    for (auto& [link, drawing] : drawings)
        drawing->reset();
}

Drawing* Project::getDrawing(const DrawingLink& link) {
    // One drawing per database: the storey takes no part, and the plan kinds have no Guid.
    const bool planKind = link.kind == 1 || link.kind == 4;
    const DrawingLink key(link.kind, planKind ? Guid() : link.databaseGuid);
    if (key.kind == 0 || (!planKind && key.databaseGuid.isNull()))
        return nullptr;
    auto it = drawings.find(key);
    if (it != drawings.end())
        return it->second.get();
    std::unique_ptr<Drawing> made;
    switch (key.kind) {
    case 1:
        made = std::make_unique<Plan>(this, Guid());
        break;
    case 2:
        made = std::make_unique<Section>(this, key.databaseGuid);
        break;
    case 3:
        made = std::make_unique<Detail>(this, key.databaseGuid);
        break;
    case 4:
        made = std::make_unique<Model>(this, Guid());
        break;
    case 5:
    case 9:
        made = std::make_unique<Layout>(this, key.databaseGuid);
        break;
    case 10:
        made = std::make_unique<Elevation>(this, key.databaseGuid);
        break;
    case 11:
        made = std::make_unique<InteriorElevation>(this, key.databaseGuid);
        break;
    case 12:
        made = std::make_unique<Worksheet>(this, key.databaseGuid);
        break;
    case 13:
        made = std::make_unique<Document3D>(this, key.databaseGuid);
        break;
    default:
        return nullptr;
    }
    Drawing* drawing = made.get();
    drawings.emplace(key, std::move(made));
    return drawing;
}

Plan* Project::getPlan() {
    return static_cast<Plan*>(getDrawing(DrawingLink(1, Guid())));
}

Model* Project::getModel() {
    return static_cast<Model*>(getDrawing(DrawingLink(4, Guid())));
}

// The host's current database, read from the host each time (the user may have switched).
Drawing* Project::getCurrentDrawing() {
    hostapi::ElementServices* services = host::elements();
    hostapi::DatabaseInfo current;
    if (services && services->getCurrentDatabase(current) == hostapi::err::NoError)
        if (Drawing* drawing = getDrawing(DrawingLink(current)))
            currentDrawing = drawing;
    return currentDrawing;
}

Drawing* Project::getWindowDrawing() {
    return windowDrawing ? windowDrawing : getCurrentDrawing();
}

bool Project::activateDrawing(Drawing* drawing) {
    if (!drawing)
        return false;
    hostapi::ElementServices* services = host::elements();
    if (!services)
        return drawing == currentDrawing;
    hostapi::DatabaseInfo current;
    if (services->getCurrentDatabase(current) == hostapi::err::NoError &&
        DrawingLink(current).isSameDatabase(drawing->getLink()) && current.kind == drawing->getKind()) {
        currentDrawing = drawing;
        return true;
    }
    if (services->changeCurrentDatabase(drawing->getLink().toHost()) != hostapi::err::NoError)
        return false;
    currentDrawing = drawing;
    return true;
}

bool Project::activateDatabase(Drawing* drawing) {
    return activateDrawing(drawing);
}

} // namespace kestrova
