/*
 * Converts between the program's String and the text layouts of the host's records: fixed name
 * fields, fixed fields of UTF-16 units, and runs of units of a given length. Nearly every
 * conversion first asks isAscii, because an ASCII byte and its UTF-16 unit have the same value and
 * can be copied one for one; other text takes the slower way through String or UniString. The
 * readers look for the terminating 0 themselves and stop at the field's end when there is none.
 * foldName makes the lower-case form used to compare names.
 */
#include "libraryparts/ParameterText.h"

#include <algorithm>
#include <cstring>

#include "Src/Environment/FixedText.h"
#include "hostapi/Unicode.h"

namespace kestrova::parametertext {

namespace {
// Tests the top bit of eight bytes at once, then the remainder singly: 11 bytes take one word and
// three single tests. An empty text counts as ASCII, and so does a 0 byte.
bool isAscii(const char* bytes, int count) {
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, bytes + i, 8);
        if (word & 0x8080808080808080ull)
            return false;
    }
    for (; i < count; ++i)
        if (static_cast<unsigned char>(bytes[i]) >= 0x80)
            return false;
    return true;
}
} // namespace

void writeName(const String& name, char (&field)[hostapi::ParameterNameBytes]) {
    // A full field has no terminating 0.
    std::memset(field, 0, sizeof field);
    // The zeroing has to come first: the copy covers just the name's bytes, and readName finds the
    // end by the first 0 after them.
    std::memcpy(field, name.getText(), std::size_t(fittingBytes(name, hostapi::ParameterNameBytes)));
}

String readName(const char (&field)[hostapi::ParameterNameBytes]) {
    const void* end = std::memchr(field, 0, sizeof field);
    const int n = end ? int(static_cast<const char*>(end) - field) : hostapi::ParameterNameBytes;
    // Most names are ASCII: taken as they are; any other goes through the checks of whole characters.
    return isAscii(field, n) ? String::fromAscii(field, n) : String(field, n);
}

void writeUnits(const String& text, unsigned short (&field)[hostapi::ParameterTextUnits]) {
    const char* bytes = text.getText();
    const int count = text.getByteLength();
    // Strictly less, to leave a unit for the 0: 127 bytes fit with the 0 in field[127], while 128
    // go to copyToUnicode. Units after the 0 keep their old content.
    if (count < hostapi::ParameterTextUnits && isAscii(bytes, count)) {
        for (int i = 0; i < count; ++i)
            field[i] = static_cast<unsigned char>(bytes[i]);
        field[count] = 0;
        return;
    }
    text.copyToUnicode(field, sizeof field);
}

String readUnits(const unsigned short (&field)[hostapi::ParameterTextUnits]) {
    std::size_t n = 0;
    while (n < std::size_t(hostapi::ParameterTextUnits) && field[n])
        ++n;
    return fromUnits(reinterpret_cast<const unsigned char*>(field), n);
}

String readUnits(const unsigned char* bytes, std::size_t byteCount) {
    // An odd last byte is dropped: 7 bytes give 3 units.
    const std::size_t count = std::min(byteCount / 2, std::size_t(hostapi::ParameterTextUnits));
    std::size_t n = 0;
    // A unit ends the text when both its bytes are 0, so the test holds in either byte order and
    // needs no alignment.
    while (n < count && (bytes[2 * n] | bytes[2 * n + 1]) != 0)
        ++n;
    return fromUnits(bytes, n);
}

std::size_t toUnits(const String& text, unsigned short* out) {
    const char* bytes = text.getText();
    const int count = text.getByteLength();
    if (isAscii(bytes, count)) {
        if (out)
            for (int i = 0; i < count; ++i)
                out[i] = static_cast<unsigned char>(bytes[i]);
        return std::size_t(count);
    }
    const hostapi::UniString units = text.toUniString();
    // The room at out must hold the count returned, so a caller can ask with null first and then
    // call again with the same text.
    if (out)
        std::memcpy(out, units.units.data(), units.units.size() * 2);
    return units.units.size();
}

void appendUnits(const String& text, std::vector<unsigned short>& out) {
    const char* bytes = text.getText();
    const int count = text.getByteLength();
    if (isAscii(bytes, count)) {
        const std::size_t at = out.size();
        out.resize(at + std::size_t(count));
        for (int i = 0; i < count; ++i)
            out[at + std::size_t(i)] = static_cast<unsigned char>(bytes[i]);
        return;
    }
    const hostapi::UniString units = text.toUniString();
    out.insert(out.end(), units.units.begin(), units.units.end());
}

String fromUnits(const unsigned char* units, std::size_t count) {
    if (count == 0)
        return String();
    // ASCII narrows unit by unit.
    char small[256];
    if (count <= sizeof small) {
        bool ascii = true;
        for (std::size_t i = 0; i < count && ascii; ++i) {
            unsigned short unit;
            std::memcpy(&unit, units + 2 * i, 2);
            // A 0 unit also leaves the short way, so a text with a 0 inside is converted whole by
            // UniString.
            ascii = unit != 0 && unit < 0x80;
            small[i] = char(unit);
        }
        if (ascii)
            return String::fromAscii(small, int(count));
    }
    hostapi::UniString text;
    text.units.resize(count);
    std::memcpy(text.units.data(), units, count * 2);
    return String(text);
}

String foldName(const String& name, bool& wellFormed) {
    const char* bytes = name.getText();
    const int count = name.getByteLength();
    if (isAscii(bytes, count)) {
        wellFormed = true;
        char small[64];
        // A longer ASCII name falls through to toLower and the check below.
        if (count <= int(sizeof small)) {
            for (int i = 0; i < count; ++i)
                small[i] = bytes[i] >= 'A' && bytes[i] <= 'Z' ? char(bytes[i] - 'A' + 'a') : bytes[i];
            return String::fromAscii(small, count);
        }
    }
    String folded = name.toLower();
    wellFormed = true;
    const char* f = folded.getText();
    for (int i = 0, n = folded.getByteLength(); i < n && wellFormed;) {
        const int width = hostapi::utf8::charBytes(f + i);
        // The folded text is checked, not the name given. A width of 1 is accepted for an ASCII
        // byte alone.
        wellFormed = width > 1 || static_cast<unsigned char>(f[i]) < 0x80;
        // A width of 0 or less still advances one byte, so the loop ends.
        i += width > 0 ? width : 1;
    }
    return folded;
}

} // namespace kestrova::parametertext
