#pragma once
// PrimitiveLine: a straight line of a library part's drawing.
#include <cstdint>

#include "geometry/Line.h"
#include "hostapi/Primitives.h"
#include "libraryparts/Primitive.h"

namespace kestrova {

class LineElement;

class PrimitiveLine : public Line, public Primitive {
public:
    PrimitiveLine(const CadPoint& start, const CadPoint& end, std::int16_t tag, const AttributeIndex& pen,
                  const AttributeIndex& lineType, bool writes2D = true, bool writes3D = false);
    // The host's line: its two end points (z 0), pen and line type.
    PrimitiveLine(const hostapi::PrimitiveLineRecord& record, bool writes2D, bool writes3D);
    // A line element: its start and end, pen and line type.
    explicit PrimitiveLine(const LineElement& line, bool writes2D = true, bool writes3D = false);
    PrimitiveLine(const PrimitiveLine&) = default;
    ~PrimitiveLine() override = default;

    void move(const CadPoint& offset) override;
    bool containsPoint(const CadPoint& point, double tolerance) const override;
    Cube* getBounds() const override;
    // "line2 x1, y1, x2, y2" after the pen (slot 2 for a hatch line) and line-type statements.
    bool writeScript2D(DataBufferOut& out, ScriptAttributeBinding* binding, const CadPoint& offset,
                       std::uint16_t indent) const override;
    // "lin_ x1, y1, z1, x2, y2, z2".
    bool writeScript3D(DataBufferOut& out, ScriptAttributeBinding* binding, const CadPoint& offset,
                       std::uint16_t indent) const override;
    bool draw(RenderContext& context, const CadPoint& offset) const override;
};

} // namespace kestrova
