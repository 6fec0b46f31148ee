#pragma once
// The text fields of the host's parameter records: names in a fixed field of 32 bytes of UTF-8 (whole
// characters only; a full field has no terminating 0), and UTF-16 texts in fixed fields of 128 units
// (whole characters within 127 units, then a 0; a surrogate pair is never split). Also the UTF-16
// texts of array value handles, converted with a fast path for ASCII.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "Src/Environment/String.h"
#include "hostapi/Parameters.h"

namespace kestrova::parametertext {

void writeName(const String& name, char (&field)[hostapi::ParameterNameBytes]);
String readName(const char (&field)[hostapi::ParameterNameBytes]);
void writeUnits(const String& text, unsigned short (&field)[hostapi::ParameterTextUnits]);
String readUnits(const unsigned short (&field)[hostapi::ParameterTextUnits]);
// The same from the first byteCount bytes of such a field (at most the field's), the rest read as 0 units.
String readUnits(const unsigned char* bytes, std::size_t byteCount);

// The UTF-16 units of a text; with out null only counted.
std::size_t toUnits(const String& text, unsigned short* out);
// Appends the UTF-16 units of a text.
void appendUnits(const String& text, std::vector<unsigned short>& out);
// A text of count UTF-16 units (which need not be aligned in memory).
String fromUnits(const unsigned char* units, std::size_t count);

// The name in lower case as String::toLower gives it (ASCII without the host), and whether the result
// is well-formed UTF-8, whose String equality is then byte equality.
String foldName(const String& name, bool& wellFormed);
// One byte more into a hash of hashOf (which starts from hashOf of no bytes).
inline std::uint64_t hashStep(std::uint64_t h, char byte) {
    return (h ^ static_cast<unsigned char>(byte)) * 0x100000001B3ull;
}
// FNV-1a over the bytes of a text.
inline std::uint64_t hashOf(const char* bytes, std::size_t count) {
    std::uint64_t h = 0xCBF29CE484222325ull;
    for (std::size_t i = 0; i < count; ++i)
        h = hashStep(h, bytes[i]);
    return h;
}
inline std::uint64_t hashOf(const String& text) {
    return hashOf(text.getText(), std::size_t(text.getByteLength()));
}

// Eight bytes with their ASCII capitals lower-cased, every other byte as it is: per byte, a capital is
// one whose low seven bits lie in 'A'..'Z' and whose high bit is clear (no sum carries into the next
// byte).
inline std::uint64_t lowerAsciiWord(std::uint64_t bytes) {
    constexpr std::uint64_t ones = 0x0101010101010101u, high = ones * 0x80;
    const std::uint64_t low = bytes & ~high;
    const std::uint64_t aboveZ = low + ones * (0x7F - 'Z');
    const std::uint64_t fromA = low + ones * (0x80 - 'A');
    const std::uint64_t capitals = fromA & ~aboveZ & ~bytes & high;
    return bytes | (capitals >> 2);
}

// Whether the bytes, their ASCII letters lower-cased, are the folded bytes (an ASCII name folds so).
inline bool equalsLowered(const char* ascii, const char* folded, std::size_t count) {
    std::size_t i = 0;
    for (; i + 8 <= count; i += 8) {
        std::uint64_t a, b;
        std::memcpy(&a, ascii + i, 8);
        std::memcpy(&b, folded + i, 8);
        if (lowerAsciiWord(a) != b)
            return false;
    }
    for (; i < count; ++i)
        if (lowerAscii(ascii[i]) != folded[i])
            return false;
    return true;
}

} // namespace kestrova::parametertext
