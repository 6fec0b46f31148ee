#pragma once
// The host's Unicode string and its character functions.
//
// Character codes: 99 is UTF-8 (0 and 2 read as 99), 100 is UTF-16 and 101 UTF-32, both little-endian; any other
// code is taken as one byte per character. The UTF-8 rules are fixed here once (hostapi::utf8) so that the host and
// the framework's hot text loops walk characters identically: a character is a well-formed UTF-8 sequence (no
// overlong forms, no surrogates, nothing above U+10FFFF); any other non-NUL byte is a character of one byte.
//
// Comparison (compareTexts, case type 1): case-sensitive, by Unicode code point; an invalid byte orders by its byte
// value, which for well-formed text is the same order as the code points. Case type 0 compares the simple lower-case
// mappings. Case mapping (toUpper, toLower) and letter/digit tests follow the Unicode character database: simple
// one-to-one mappings of letters; "digit" means a decimal digit (category Nd).
#include <cstdint>
#include <string>

namespace hostapi {

constexpr int CodeUtf8 = 99;
constexpr int CodeUtf16 = 100;
constexpr int CodeUtf32 = 101;

// The host's Unicode string: UTF-16 code units; its length counts code units.
struct UniString {
    std::u16string units;

    bool isEmpty() const { return units.empty(); }
    int getLength() const { return int(units.size()); }
    bool operator==(const UniString&) const = default;
};

namespace utf8 {

inline bool isContinuation(unsigned char b) {
    return (b & 0xC0) == 0x80;
}

// Bytes of the character at p: 0 at the NUL, 1 to 4 otherwise.
inline int charBytes(const char* text) {
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    const unsigned char b = p[0];
    if (b < 0x80)
        return b ? 1 : 0;
    if (b < 0xC2 || b > 0xF4)
        return 1;
    if (b < 0xE0)
        return isContinuation(p[1]) ? 2 : 1;
    if (b < 0xF0) {
        const unsigned char lo = b == 0xE0 ? 0xA0 : 0x80;
        const unsigned char hi = b == 0xED ? 0x9F : 0xBF;
        return (p[1] >= lo && p[1] <= hi && isContinuation(p[2])) ? 3 : 1;
    }
    const unsigned char lo = b == 0xF0 ? 0x90 : 0x80;
    const unsigned char hi = b == 0xF4 ? 0x8F : 0xBF;
    return (p[1] >= lo && p[1] <= hi && isContinuation(p[2]) && isContinuation(p[3])) ? 4 : 1;
}

// Bytes of the character at p when only available bytes may be read: as charBytes, but -1 when the available
// bytes are the beginning of a well-formed character that they cut off.
inline int charBytesWithin(const char* text, int available) {
    if (available <= 0)
        return 0;
    if (available >= 4)
        return charBytes(text);
    char padded[5] = {};
    for (int i = 0; i < available; ++i)
        padded[i] = text[i];
    const int w = charBytes(padded);
    const unsigned char b = static_cast<unsigned char>(text[0]);
    const int wanted = b < 0xC2 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : b <= 0xF4 ? 4 : 1;
    if (w != 1 || wanted == 1)
        return w;
    // Complete the cut sequence with the smallest bytes allowed after it: if that reads whole, it was cut.
    padded[available] = 0;
    for (int i = available; i < wanted; ++i)
        padded[i] = char(i == 1 && b == 0xE0 ? 0xA0 : i == 1 && b == 0xF0 ? 0x90 : 0x80);
    return charBytes(padded) == wanted ? -1 : 1;
}

// The code point of the character at p (of charBytes(p) bytes); an invalid byte gives U+FFFD.
inline char32_t decode(const char* text, int bytes) {
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    switch (bytes) {
    case 1:
        return p[0] < 0x80 ? char32_t(p[0]) : char32_t(0xFFFD);
    case 2:
        return char32_t(((p[0] & 0x1F) << 6) | (p[1] & 0x3F));
    case 3:
        return char32_t(((p[0] & 0x0F) << 12) | ((p[1] & 0x3F) << 6) | (p[2] & 0x3F));
    case 4:
        return char32_t(((p[0] & 0x07) << 18) | ((p[1] & 0x3F) << 12) | ((p[2] & 0x3F) << 6) | (p[3] & 0x3F));
    default:
        return 0;
    }
}

// Writes the UTF-8 form of a code point (surrogates and values above U+10FFFF as U+FFFD); gives its byte count.
inline int encode(char32_t c, char* out) {
    auto* o = reinterpret_cast<unsigned char*>(out);
    if (c < 0x80) {
        o[0] = static_cast<unsigned char>(c);
        return 1;
    }
    if (c < 0x800) {
        o[0] = static_cast<unsigned char>(0xC0 | (c >> 6));
        o[1] = static_cast<unsigned char>(0x80 | (c & 0x3F));
        return 2;
    }
    if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF)
        c = 0xFFFD;
    if (c < 0x10000) {
        o[0] = static_cast<unsigned char>(0xE0 | (c >> 12));
        o[1] = static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3F));
        o[2] = static_cast<unsigned char>(0x80 | (c & 0x3F));
        return 3;
    }
    o[0] = static_cast<unsigned char>(0xF0 | (c >> 18));
    o[1] = static_cast<unsigned char>(0x80 | ((c >> 12) & 0x3F));
    o[2] = static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3F));
    o[3] = static_cast<unsigned char>(0x80 | (c & 0x3F));
    return 4;
}

// Start of the character that ends at p, given that text..p is walked from text: the nearest lead byte within four
// bytes when its character reaches p exactly, else the single byte before p. p must be a character start > text.
inline const char* previous(const char* text, const char* p) {
    for (int k = 1; k <= 4 && p - text >= k; ++k) {
        const unsigned char b = static_cast<unsigned char>(p[-k]);
        if (!isContinuation(b))
            return charBytes(p - k) == k ? p - k : p - 1;
    }
    return p - 1;
}

} // namespace utf8

struct UnicodeServices {
    virtual ~UnicodeServices() = default;

    // Character functions (the CH family) over text in a character code.
    virtual int charBytes(const char* text, int code) = 0;                       // 0 at the NUL
    virtual const char* nextChar(const char* text, int code) = 0;                // the NUL stays where it is
    virtual const char* lastChar(const char* text, int byteCount, int code) = 0; // start of the last character
    // Three-way result (-1, 0, 1); a byte count of -1 reads up to the NUL.
    virtual int compareTexts(const char* a, int aBytes, const char* b, int bBytes, int caseType, int code) = 0;
    // Case conversion of byteCount bytes (-1: up to the NUL) into out; gives the bytes of the whole result and
    // writes the whole characters of it that fit in capacity (a size pass with a null out, then a convert pass).
    // No NUL is written. Code 99 maps Unicode letters; other codes map the ASCII letters only.
    virtual int toUpper(const char* text, int byteCount, char* out, int capacity, int code) = 0;
    virtual int toLower(const char* text, int byteCount, char* out, int capacity, int code) = 0;
    virtual bool isAlpha(const char* text, int code) = 0; // of the character at text
    virtual bool isDigit(const char* text, int code) = 0;
    virtual bool isAlnum(const char* text, int code) = 0;

    // The Unicode string: byteCount bytes (-1: up to the NUL) of text in a code to UTF-16 units, and count units
    // (-1: up to a 0 unit) back. Each gives the size of the whole result and writes the whole characters of it that
    // fit in capacity (size pass, then convert pass). UTF-8 bytes that are no character become U+FFFD, and so do
    // unpaired surrogates on the way back. No terminator is written. Codes other than 99, 100 and 101 are taken
    // here as one code point per byte (U+0000 to U+00FF; "?" for others on the way back); the code-page tables
    // are the character-conversion area's.
    virtual int toUnicode(const char* text, int byteCount, int code, char16_t* out, int capacity) = 0;
    virtual int fromUnicode(const char16_t* units, int count, int code, char* out, int capacity) = 0;
};

} // namespace hostapi
