/*
 * Writes a single point as a "hotspot2" or "hotspot" statement. The object is itself the point, so
 * moving it changes the coordinates that later tests, bounds and scripts use. Each writer first
 * returns true if its script is switched off, then refuses an unwritable point before any output.
 */
#include "libraryparts/PrimitivePoint.h"

#include "Src/Environment/DataBufferOut.h"
#include "elements/DraftingLines.h"
#include "geometry/Cube.h"

namespace kestrova {

PrimitivePoint::PrimitivePoint(const CadPoint& point, std::int16_t tag, const AttributeIndex& pen, bool writes2D,
                               bool writes3D)
    : CadPoint(point), Primitive(pen, AttributeIndex(1), writes2D, writes3D) {
    this->tag = tag;
}

// The record supplies no line type here, so the fixed value 1 is passed on to the base.
PrimitivePoint::PrimitivePoint(const hostapi::PrimitiveHotspotRecord& record, bool writes2D, bool writes3D)
    : CadPoint(record.location, 0.0),
      Primitive(AttributeIndex(record.header.pen), AttributeIndex(1), writes2D, writes3D) {}

PrimitivePoint::PrimitivePoint(const Hotspot& hotspot, bool writes2D, bool writes3D)
    : CadPoint(hotspot.getPosition()), Primitive(penOf(hotspot), lineTypeOf(hotspot), writes2D, writes3D) {}

void PrimitivePoint::move(const CadPoint& offset) {
    CadPoint::operator+=(offset);
}

bool PrimitivePoint::containsPoint(const CadPoint& point, double tolerance) const {
    return isEqual2D(point, tolerance);
}

// Both corners are the same point, so the box has no extent. It is a new object that the caller
// has to delete.
Cube* PrimitivePoint::getBounds() const {
    return new Cube(getPoint(), getPoint());
}

bool PrimitivePoint::writeScript2D(DataBufferOut& out, ScriptAttributeBinding* binding, const CadPoint& offset,
                                   std::uint16_t indent) const {
    if (!writes2D)
        return true;
    if (!isWritablePoint(getPoint(), offset, false))
        return false;
    // The final false leaves out the line type statement, which lines and polygon contours ask for
    // with true.
    writeAttributeStatements(out, binding, indent, 0, false);
    writeIndent(out, indent);
    out << "hotspot2 ";
    writeCoordinates2D(out, getPoint(), offset, false);
    out << '\n';
    return streamGood(out);
}

bool PrimitivePoint::writeScript3D(DataBufferOut& out, ScriptAttributeBinding*, const CadPoint& offset,
                                   std::uint16_t indent) const {
    if (!writes3D)
        return true;
    if (!isWritablePoint(getPoint(), offset, true))
        return false;
    writeIndent(out, indent);
    out << "hotspot ";
    writeCoordinates3D(out, getPoint(), offset, false);
    out << '\n';
    return streamGood(out);
}

// Hotspots put nothing on the render context; true reports that this is not a failure.
bool PrimitivePoint::draw(RenderContext&, const CadPoint&) const {
    return true;
}

} // namespace kestrova
