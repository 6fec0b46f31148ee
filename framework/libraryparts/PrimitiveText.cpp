/*
 * Places a text in a library part's drawing, as script output or on screen. The object is itself
 * the string, the anchor and the primitive, so moving it changes only its point base while text
 * and attributes stay. writeScript2D leaves the quoting to writeScriptText, and draw passes the
 * whole object to the RenderContext.
 */
#include "libraryparts/PrimitiveText.h"

#include "Src/Environment/DataBufferOut.h"
#include "elements/TextElement.h"
#include "geometry/Cube.h"
#include "libraryparts/RenderContext.h"
#include "libraryparts/ScriptAttributeBinding.h"

namespace kestrova {

PrimitiveText::PrimitiveText(const String& text, const CadPoint& anchor, double angle, std::int16_t tag,
                             const AttributeIndex& pen, bool writes2D, bool writes3D)
    : String(text), CadPoint(anchor), Primitive(pen, AttributeIndex(1), writes2D, writes3D), angle(angle) {
    // tag comes from the Primitive base, whose constructor call here takes none, so it is set in
    // the body.
    this->tag = tag;
}

PrimitiveText::PrimitiveText(const hostapi::PrimitiveTextRecord& record, const String& text,
                             const AttributeIndex& lineType, bool writes2D)
    : String(text), CadPoint(record.anchor, 0.0),
      Primitive(AttributeIndex(record.header.pen), lineType, writes2D, false), angle(record.angle) {}

PrimitiveText::PrimitiveText(Text& text, bool writes2D, bool writes3D)
    : String(text.getText()), CadPoint(text.getPosition()),
      Primitive(penOf(text), lineTypeOf(text), writes2D, writes3D) {}

void PrimitiveText::move(const CadPoint& offset) {
    // Named through CadPoint because String has a += too, and an unqualified one would be
    // ambiguous between the two bases.
    CadPoint::operator+=(offset);
}

bool PrimitiveText::containsPoint(const CadPoint& point, double tolerance) const {
    return getAnchor().isEqual2D(point, tolerance);
}

Cube* PrimitiveText::getBounds() const {
    // A box of no size at the anchor, as the text's extent is not measured; the caller owns it.
    return new Cube(getAnchor(), getAnchor());
}

bool PrimitiveText::writeScript2D(DataBufferOut& out, ScriptAttributeBinding* binding, const CadPoint& offset,
                                  std::uint16_t indent) const {
    if (!writes2D)
        return true;
    // Tested before any output, so a refused point leaves the script untouched.
    if (!isWritablePoint(getAnchor(), offset, false))
        return false;
    writeAttributeStatements(out, binding, indent, 0, true);
    writeIndent(out, indent);
    out << "text2 ";
    writeCoordinates2D(out, getAnchor(), offset, true);
    out << ' ';
    writeScriptText(out, getText(), getByteLength());
    out << '\n';
    return streamGood(out);
}

bool PrimitiveText::writeScript3D(DataBufferOut&, ScriptAttributeBinding*, const CadPoint&, std::uint16_t) const {
    return true;
}

bool PrimitiveText::draw(RenderContext& context, const CadPoint& offset) const {
    context.drawText(*this, offset);
    return true;
}

} // namespace kestrova
