#pragma once
// PrimitiveArc: an arc or circle of a library part's drawing (a negative sweep runs clockwise); an
// elliptic arc has an axis ratio other than 1 and an axis angle.
#include <cstdint>

#include "geometry/CadArc.h"
#include "libraryparts/Primitive.h"

namespace kestrova {

class PrimitiveArc : public CadArc, public Primitive {
public:
    PrimitiveArc(const CadArc& arc, std::int16_t tag, const AttributeIndex& pen, const AttributeIndex& lineType,
                 bool writes2D = true, bool writes3D = false);
    PrimitiveArc(const PrimitiveArc&) = default;
    virtual ~PrimitiveArc() = default;

    void move(const CadPoint& offset) override;
    bool containsPoint(const CadPoint& point, double tolerance) const override;
    Cube* getBounds() const override;
    bool draw(RenderContext& context, const CadPoint& offset) const override;

    std::int16_t tag = 0;
    double axisRatio = 1.0;
    double axisAngle = 0.0;
};

} // namespace kestrova
