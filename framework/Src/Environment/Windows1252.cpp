#include "Src/Environment/Windows1252.h"

#include "hostapi/Unicode.h"

namespace kestrova {

namespace {
// 0x80-0x9F; the rest of the upper half is Latin-1.
constexpr char16_t High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};
} // namespace

char32_t windows1252CodePoint(unsigned char byte) {
    return byte >= 0x80 && byte < 0xA0 ? char32_t(High[byte - 0x80]) : char32_t(byte);
}

void appendAsUtf8(std::string& out, const char* bytes, int length) {
    char encoded[4];
    for (int i = 0; i < length;) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b < 0x80) {
            out += static_cast<char>(b);
            ++i;
            continue;
        }
        // A character cut by the end of the bytes is no whole character: its bytes go one by one.
        const int width = hostapi::utf8::charBytesWithin(bytes + i, length - i);
        if (width > 1) {
            out.append(bytes + i, static_cast<std::size_t>(width));
            i += width;
            continue;
        }
        const int n = hostapi::utf8::encode(windows1252CodePoint(b), encoded);
        out.append(encoded, static_cast<std::size_t>(n));
        ++i;
    }
}

} // namespace kestrova
