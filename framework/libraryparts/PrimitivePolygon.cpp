#include "libraryparts/PrimitivePolygon.h"

#include "geometry/Cube.h"

namespace kestrova {

PrimitivePolygon::PrimitivePolygon(const CadPolygon& polygon, std::int16_t tag, const AttributeIndex& pen,
                                   const AttributeIndex& lineType, bool writes2D, bool writes3D)
    : CadPolygon(polygon), Primitive(pen, lineType, writes2D, writes3D), tag(tag) {}

Cube* PrimitivePolygon::getBounds() const {
    return CadPolygon::getBounds();
}

void PrimitivePolygon::move(const CadPoint& offset) {
    CadPolygon::operator+=(offset);
}

bool PrimitivePolygon::containsPoint(const CadPoint& point, double tolerance) const {
    return CadPolygon::containsPoint(point, tolerance);
}

bool PrimitivePolygon::draw(RenderContext&, const CadPoint&) const {
    return true;
}

} // namespace kestrova
