#include "model/Model.h"

#include "geometry/Cube.h"
#include "model/ElementAreas.h"
#include "model/Project.h"
#include "model/Projection.h"

namespace kestrova {

Cube* Model::getBounds() const {
    hostapi::ProjectionServices* services = host::projection();
    if (!services)
        return nullptr;
    hostapi::Box3D bounds;
    if (services->getModelBounds(bounds) != hostapi::err::NoError)
        return nullptr;
    return new Cube(bounds);
}

Plan* Model::getHomePlan() const {
    Project* p = getProject();
    return p ? p->getPlan() : nullptr;
}

std::shared_ptr<Projection> Model::getProjection() {
    hostapi::ProjectionServices* services = host::projection();
    if (!services)
        return nullptr;
    hostapi::ProjectionRecord record;
    if (services->getProjection(record) != hostapi::err::NoError)
        return nullptr;
    return Projection::fromHost(record);
}

hostapi::Result Model::setProjection(const Projection& projection) {
    hostapi::ProjectionServices* services = host::projection();
    if (!services)
        return hostapi::err::NoTableEntry;
    hostapi::ProjectionRecord record;
    projection.toHost(record);
    return services->setProjection(record);
}

} // namespace kestrova
