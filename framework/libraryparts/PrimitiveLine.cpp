#include "libraryparts/PrimitiveLine.h"

#include "geometry/Cube.h"
#include "libraryparts/RenderContext.h"

namespace kestrova {

PrimitiveLine::PrimitiveLine(const CadPoint& start, const CadPoint& end, std::int16_t tag, const AttributeIndex& pen,
                             const AttributeIndex& lineType, bool writes2D, bool writes3D)
    : Line(start, end), Primitive(pen, lineType, writes2D, writes3D), tag(tag) {}

void PrimitiveLine::move(const CadPoint& offset) {
    getStart() += offset;
    getEnd() += offset;
}

bool PrimitiveLine::containsPoint(const CadPoint& point, double tolerance) const {
    return containsPoint2D(point, tolerance);
}

Cube* PrimitiveLine::getBounds() const {
    return new Cube(getStart(), getEnd());
}

bool PrimitiveLine::draw(RenderContext& context, const CadPoint& offset) const {
    context.drawLine(*this, offset);
    return true;
}

} // namespace kestrova
