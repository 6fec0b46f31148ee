/*
 * Turns a text style into the host's compact and run records and back, and asks the host how long
 * a line is in that style. Pen and font cross this border as indices only, and colour is in
 * neither record, so a style built from one starts opaque black whatever its pen.
 */
#include "shipping/TextStyle.h"

#include <cmath>

#include "Src/Environment/HostRequests.h"
#include "Src/Environment/String.h"
#include "hostapi/Requests.h"

namespace kestrova {

TextStyle::TextStyle(const hostapi::CompactTextRecord& record)
    : Attribute(AttributeLink(), 0), pen(AttributeLink(record.penIndex, Pen::TypeCode)),
      font(AttributeLink(record.fontIndex, Font::TypeCode)), size(record.size) {}

TextStyle::TextStyle(const hostapi::TextRunRecord& record)
    : Attribute(AttributeLink(), 0), pen(AttributeLink(record.penIndex, Pen::TypeCode)),
      font(AttributeLink(record.fontIndex, Font::TypeCode)), face(record.face), extraStyle(record.extraStyle),
      size(record.size) {}

void TextStyle::setPen(const Pen& value) {
    pen = value;
    // colour is a separate copy taken at this moment; assigning the public pen member directly
    // leaves it unchanged.
    colour = Colour(pen.getColour(), 1.0);
}

int TextStyle::getSizeInPoints() const {
    // Divides by the millimetres in a point (25.4 / 72). The default size 3.0 gives about 8.504,
    // plus 0.5 is 9.004, so 9 points.
    return static_cast<int>(std::floor(size / 0.3527777777778 + 0.5));
}

hostapi::CompactTextRecord TextStyle::makeCompactRecord() const {
    return hostapi::CompactTextRecord{pen.getIndex().index, font.getIndex().index, size};
}

hostapi::TextRunRecord TextStyle::makeRunRecord(std::int32_t position1, std::int32_t position2) const {
    hostapi::TextRunRecord record;
    record.position1 = position1;
    record.position2 = position2;
    record.penIndex = pen.getIndex().index;
    record.face = face;
    record.fontIndex = font.getIndex().index;
    record.extraStyle = extraStyle;
    record.size = size;
    return record;
}

double TextStyle::getLineLength(const String& text, std::int32_t value) const {
    if (text.isEmpty())
        return 0.0;
    // The record holds only a pointer to these units, so they must live until the host call
    // returns.
    const hostapi::UniString units = text.toUniString();
    hostapi::TextLineRecord line;
    // Two numbers are packed in value: 0x00020005 passes 5 here and 2 as the flag. The top byte is
    // dropped.
    line.value = std::int16_t(value & 0xFFFF);
    line.flag = std::uint8_t((value >> 16) & 0xFF);
    line.fontIndex = font.getIndex().index;
    line.face = face;
    line.slant = slant;
    line.size = size;
    line.text = &units;
    double length = 0.0;
    if (host::goodies(hostapi::code::TextLineLength, &line, &length) != hostapi::err::NoError)
        return 0.0;
    return length;
}

bool TextStyle::isEqual(const TextStyle& other) const {
    // Pens and fonts are compared by index alone, not by their contents. size, value3 and slant
    // must match exactly, so a size that went through a rounding calculation may differ.
    return getIndex().index == other.getIndex().index && font.getIndex().index == other.font.getIndex().index &&
           pen.getIndex().index == other.pen.getIndex().index && colour == other.colour && size == other.size &&
           value2 == other.value2 && value1 == other.value1 && value3 == other.value3 && slant == other.slant &&
           face == other.face && extraStyle == other.extraStyle;
}

} // namespace kestrova
