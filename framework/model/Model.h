#pragma once
// The project's 3D model view: the drawing of the host's 3D window, its model bounds and the host's
// 3D projection.
#include <memory>

#include "hostapi/Requests.h"
#include "model/Drawing.h"

namespace kestrova {

class Cube;
class Plan;
class Projection;

class Model : public Drawing {
public:
    Model(Project* project, const Guid& guid) : Drawing(project, guid) {}
    String getTypeName() const override { return String("3D Window"); }
    std::int32_t getKind() const override { return 4; }
    std::int32_t getNavigatorType() const override { return 6; }

    // The model's bounding box, a new box owned by the caller; null when the host has no 3D model.
    virtual Cube* getBounds() const;
    // The database that holds the model's elements: the project's floor plan.
    virtual Plan* getHomePlan() const;

    // The host's 3D projection: a perspective or a parallel projection (scale 1); empty when the host
    // refuses.
    static std::shared_ptr<Projection> getProjection();
    // Writes the projection to the host; the host's answer.
    static hostapi::Result setProjection(const Projection& projection);
};

} // namespace kestrova
