#include "model/Model.h"

#include "geometry/Cube.h"
#include "model/ElementAreas.h"

namespace kestrova {

Cube* Model::getBoundingBox() const {
    hostapi::ProjectionServices* services = host::projection();
    if (!services)
        return nullptr;
    hostapi::Box3D bounds;
    if (services->getModelBounds(bounds) != hostapi::err::NoError)
        return nullptr;
    return new Cube(bounds);
}

} // namespace kestrova
