#pragma once
// The project's 3D model view.
#include "model/Drawing.h"

namespace kestrova {

class Cube;

class Model : public Drawing {
public:
    Model(Project* project, const Guid& guid) : Drawing(project, guid) {}
    String getTypeName() const override { return String("3D Window"); }
    std::int32_t getKind() const override { return 4; }
    std::int32_t getNavigatorType() const override { return 6; }

    // A new box of the model's bounds, owned by the caller; null when the host has no 3D model.
    virtual Cube* getBoundingBox() const;
};

} // namespace kestrova
