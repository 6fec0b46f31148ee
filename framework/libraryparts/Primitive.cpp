/*
 * Holds what the concrete primitives share when they write script text: number and coordinate
 * formatting, the tests that go before it, indentation, and pen and line type statements. The
 * write functions do not test their values, so a writer calls the isWritable functions for all its
 * numbers before its first output.
 */
#include "libraryparts/Primitive.h"

#include <charconv>
#include <cmath>
#include <memory>

#include "Src/Environment/DataBufferOut.h"
#include "elements/Element.h"
#include "geometry/CadPoint.h"
#include "libraryparts/ScriptAttributeBinding.h"
#include "model/LineStyle.h"
#include "model/Pen.h"

namespace kestrova {

namespace {
// Rounds to the nearest step, a half upwards: 0.123456 becomes 12345.6 steps, then 12346, so
// 0.12346. A tiny negative such as -0.000004 becomes plain 0, so no "-0" is written.
double rounded(double value) {
    return std::floor(value / Primitive::NumberStep + 0.5) * Primitive::NumberStep;
}
} // namespace

void Primitive::writeNumber(DataBufferOut& out, double value) {
    // The same text as toString (value, NumberStep), without a String per number.
    value = rounded(value);
    char text[32];
    // Six significant digits apply after the rounding: 1234.56789 is written as 1234.57 and
    // 1234567 as 1.23457e+06. The decimal sign is a point in every locale, and 32 bytes hold the
    // longest such text.
    const auto end = std::to_chars(text, text + sizeof text, value, std::chars_format::general, 6).ptr;
    out.write(text, int(end - text));
}

bool Primitive::isWritableNumber(double value) {
    return std::isfinite(rounded(value));
}

bool Primitive::isWritablePoint(const CadPoint& point, const CadPoint& offset, bool withZ) {
    // The sums are tested, as they are what gets written: two finite values can add up to
    // infinity. Without withZ, a z that is not finite does not matter.
    return isWritableNumber(point.x + offset.x) && isWritableNumber(point.y + offset.y) &&
           (!withZ || isWritableNumber(point.z + offset.z));
}

void Primitive::writeCoordinates2D(DataBufferOut& out, const CadPoint& point, const CadPoint& offset,
                                   bool trailingComma) {
    writeNumber(out, point.x + offset.x);
    out.write(", ", 2);
    writeNumber(out, point.y + offset.y);
    if (trailingComma)
        out << ',';
}

void Primitive::writeCoordinates3D(DataBufferOut& out, const CadPoint& point, const CadPoint& offset,
                                   bool trailingComma) {
    // No trailing comma is asked for here, since the separator before z follows; with one asked of
    // this function the text reads "1, 2, 3,".
    writeCoordinates2D(out, point, offset, false);
    out.write(", ", 2);
    writeNumber(out, point.z + offset.z);
    if (trailingComma)
        out << ',';
}

void Primitive::writeIndent(DataBufferOut& out, std::uint16_t indent) {
    for (std::uint16_t i = 0; i < indent; ++i)
        out << '\t';
}

bool Primitive::streamGood(const DataBufferOut& out) {
    return !out.isBad();
}

void Primitive::writeAttributeStatements(DataBufferOut& out, ScriptAttributeBinding* binding, std::uint16_t indent,
                                         int penSlot, bool withLineType) const {
    if (!binding)
        return;
    writeScriptAttribute(Pen(AttributeLink(pen, Pen::TypeCode)), out, *binding, indent, penSlot, true, true);
    if (withLineType)
        writeScriptAttribute(LineStyle(AttributeLink(lineType, LineStyle::TypeCode)), out, *binding, indent, 0, true,
                             true);
}

AttributeIndex Primitive::penOf(const Element& element) {
    // The element hands over a new object, which is released on return; the index is returned by
    // value and outlives it.
    const std::unique_ptr<Pen> pen(element.getPen(0));
    return pen ? pen->getIndex() : AttributeIndex(0);
}

AttributeIndex Primitive::lineTypeOf(const Element& element) {
    const std::unique_ptr<LineStyle> style(element.getLineStyle(0));
    return style ? style->getIndex() : AttributeIndex(0);
}

} // namespace kestrova
