/*
 * Writes a straight line as one "line2" or "lin_" statement and hands it to the render context for
 * drawing. Both end points are checked with the offset before the first character goes out, so a
 * refused line leaves no partial statement. True means either that the line is switched off for
 * that script or that the stream is still good after writing.
 */
#include "libraryparts/PrimitiveLine.h"

#include "Src/Environment/DataBufferOut.h"
#include "elements/DraftingLines.h"
#include "geometry/Cube.h"
#include "libraryparts/RenderContext.h"

namespace kestrova {

// The tag is assigned in the body because it belongs to the Primitive base, whose constructor is
// not given it.
PrimitiveLine::PrimitiveLine(const CadPoint& start, const CadPoint& end, std::int16_t tag, const AttributeIndex& pen,
                             const AttributeIndex& lineType, bool writes2D, bool writes3D)
    : Line(start, end), Primitive(pen, lineType, writes2D, writes3D) {
    this->tag = tag;
}

PrimitiveLine::PrimitiveLine(const hostapi::PrimitiveLineRecord& record, bool writes2D, bool writes3D)
    : Line(CadPoint(record.start, 0.0), CadPoint(record.end, 0.0)),
      Primitive(AttributeIndex(record.header.pen), AttributeIndex(record.header.lineType), writes2D, writes3D) {}

PrimitiveLine::PrimitiveLine(const LineElement& line, bool writes2D, bool writes3D)
    : Line(line.getPosition(), line.getEndPoint()), Primitive(penOf(line), lineTypeOf(line), writes2D, writes3D) {}

void PrimitiveLine::move(const CadPoint& offset) {
    getStart() += offset;
    getEnd() += offset;
}

bool PrimitiveLine::containsPoint(const CadPoint& point, double tolerance) const {
    return containsPoint2D(point, tolerance);
}

// The box is newly allocated on every call and not kept here, so the caller has to delete it. It
// covers the stored points without any drawing offset.
Cube* PrimitiveLine::getBounds() const {
    return new Cube(getStart(), getEnd());
}

bool PrimitiveLine::writeScript2D(DataBufferOut& out, ScriptAttributeBinding* binding, const CadPoint& offset,
                                  std::uint16_t indent) const {
    if (!writes2D)
        return true;
    if (!isWritablePoint(getStart(), offset, false) || !isWritablePoint(getEnd(), offset, false))
        return false;
    // A hatch line takes its pen from slot 2, the slot polygons use for the fill pen; other lines
    // use slot 0.
    writeAttributeStatements(out, binding, indent, hatchLine ? 2 : 0, true);
    writeIndent(out, indent);
    out << "line2 ";
    writeCoordinates2D(out, getStart(), offset, true);
    out << ' ';
    writeCoordinates2D(out, getEnd(), offset, false);
    out << '\n';
    return streamGood(out);
}

// Here z is checked and written too. The binding is ignored, so no pen or line type statement
// precedes "lin_".
bool PrimitiveLine::writeScript3D(DataBufferOut& out, ScriptAttributeBinding*, const CadPoint& offset,
                                  std::uint16_t indent) const {
    if (!writes3D)
        return true;
    if (!isWritablePoint(getStart(), offset, true) || !isWritablePoint(getEnd(), offset, true))
        return false;
    writeIndent(out, indent);
    out << "lin_ ";
    writeCoordinates3D(out, getStart(), offset, true);
    out << ' ';
    writeCoordinates3D(out, getEnd(), offset, false);
    out << '\n';
    return streamGood(out);
}

// The writes2D and writes3D flags govern the scripts only; drawing does not ask them.
bool PrimitiveLine::draw(RenderContext& context, const CadPoint& offset) const {
    context.drawLine(*this, offset);
    return true;
}

} // namespace kestrova
