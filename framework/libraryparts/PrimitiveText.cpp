#include "libraryparts/PrimitiveText.h"

#include "geometry/Cube.h"
#include "libraryparts/RenderContext.h"

namespace kestrova {

PrimitiveText::PrimitiveText(const String& text, const CadPoint& anchor, double angle, std::int16_t tag,
                             const AttributeIndex& pen, bool writes2D, bool writes3D)
    : String(text), CadPoint(anchor), Primitive(pen, AttributeIndex(1), writes2D, writes3D), angle(angle), tag(tag) {}

void PrimitiveText::move(const CadPoint& offset) {
    CadPoint::operator+=(offset);
}

bool PrimitiveText::containsPoint(const CadPoint& point, double tolerance) const {
    return getAnchor().isEqual2D(point, tolerance);
}

Cube* PrimitiveText::getBounds() const {
    return new Cube(getAnchor(), getAnchor());
}

bool PrimitiveText::draw(RenderContext& context, const CadPoint& offset) const {
    context.drawText(*this, offset);
    return true;
}

} // namespace kestrova
