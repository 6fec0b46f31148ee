#include "libraryparts/PrimitiveArc.h"

#include "geometry/Cube.h"
#include "libraryparts/RenderContext.h"

namespace kestrova {

PrimitiveArc::PrimitiveArc(const CadArc& arc, std::int16_t tag, const AttributeIndex& pen,
                           const AttributeIndex& lineType, bool writes2D, bool writes3D)
    : CadArc(arc), Primitive(pen, lineType, writes2D, writes3D), tag(tag) {}

void PrimitiveArc::move(const CadPoint& offset) {
    getCentre() += offset;
}

bool PrimitiveArc::containsPoint(const CadPoint& point, double tolerance) const {
    const int position = classifyPoint(point, tolerance);
    return position == 2 || position == 4 || position == 8;
}

Cube* PrimitiveArc::getBounds() const {
    return CadArc::getBounds();
}

bool PrimitiveArc::draw(RenderContext& context, const CadPoint& offset) const {
    context.drawArc(*this, offset);
    return true;
}

} // namespace kestrova
