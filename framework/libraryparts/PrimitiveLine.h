#pragma once
// PrimitiveLine: a straight line of a library part's drawing.
#include <cstdint>

#include "geometry/Line.h"
#include "libraryparts/Primitive.h"

namespace kestrova {

class PrimitiveLine : public Line, public Primitive {
public:
    PrimitiveLine(const CadPoint& start, const CadPoint& end, std::int16_t tag, const AttributeIndex& pen,
                  const AttributeIndex& lineType, bool writes2D = true, bool writes3D = false);
    PrimitiveLine(const PrimitiveLine&) = default;
    ~PrimitiveLine() override = default;

    void move(const CadPoint& offset) override;
    bool containsPoint(const CadPoint& point, double tolerance) const override;
    Cube* getBounds() const override;
    bool draw(RenderContext& context, const CadPoint& offset) const override;

    std::int16_t tag = 0;
};

} // namespace kestrova
