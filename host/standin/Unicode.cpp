/*
 * Classifies, compares, re-cases and converts text held as UTF-8, UTF-16, UTF-32 or one byte per
 * character, with wide units read lowest byte first. Methods that take a code fold its number with
 * normalCode, and the walks over a text mostly go through decodeAt, whose width tells them how far
 * to step. The converting methods write what fits, add no terminator and return the length of the
 * whole result, so a caller can measure with a null output first. Nothing is kept between calls.
 */
#include "standin/Unicode.h"

#include "standin/UnicodeTables.h"

#include <algorithm>
#include <cstring>

namespace standin {
namespace {

using namespace hostapi;
namespace tables = unicode_tables;

int normalCode(int code) {
    return (code == 0 || code == 2) ? CodeUtf8 : code;
}

// A negative count means the text runs to its first zero byte; null counts as empty whatever the
// count.
int byteLength(const char* text, int byteCount) {
    if (!text)
        return 0;
    return byteCount < 0 ? int(std::strlen(text)) : byteCount;
}

bool inRanges(const tables::CodeRange* ranges, std::size_t count, char32_t c) {
    const tables::CodeRange* end = ranges + count;
    // The first range starting beyond c is found, so only the one before it can hold c. With 41-5A
    // and 61-7A, 60 lands on the second range and fails against the 5A of the first. The ranges
    // must be sorted and must not overlap.
    const tables::CodeRange* it =
        std::upper_bound(ranges, end, c, [](char32_t v, const tables::CodeRange& r) { return v < r.first; });
    return it != ranges && c <= (it - 1)->last;
}

char32_t mapped(const tables::CaseMapping* pairs, std::size_t count, char32_t c) {
    const tables::CaseMapping* end = pairs + count;
    // Binary search, so pairs must be sorted by from; a character without an entry maps to itself.
    const tables::CaseMapping* it =
        std::lower_bound(pairs, end, c, [](const tables::CaseMapping& m, char32_t v) { return m.from < v; });
    return (it != end && it->from == c) ? it->to : c;
}

// One character of text in a code: its width in bytes and its code point (valid false for a byte that is none).
struct Decoded {
    int width;
    char32_t point;
    bool valid;
};

// available must be at least 1: in the 16- and 32-bit codes a cut-off unit takes the bytes left as
// its width, and a walk would stand still at 0.
Decoded decodeAt(const char* p, int available, int code) {
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    switch (code) {
    case CodeUtf8: {
        int w = utf8::charBytesWithin(p, available);
        if (w <= 0)
            w = 1; // a NUL inside a counted range, or a sequence cut off by the byte count
        // A width of 1 with the high bit set is a stray or cut-off byte and becomes U+FFFD; a NUL
        // counts as a valid character.
        const bool valid = w > 1 || u[0] < 0x80;
        return {w, valid ? utf8::decode(p, w) : char32_t(0xFFFD), valid};
    }
    case CodeUtf16: {
        if (available < 2)
            return {available, 0xFFFD, false};
        const char32_t unit = char32_t(u[0] | (u[1] << 8));
        // A pair is joined only when both halves are there: D83D DE00 gives 10000 + (3D << 10) +
        // 200 = 1F600. A half on its own falls through to the check below and is invalid with a
        // width of 2.
        if (unit >= 0xD800 && unit <= 0xDBFF && available >= 4) {
            const char32_t low = char32_t(u[2] | (u[3] << 8));
            if (low >= 0xDC00 && low <= 0xDFFF)
                return {4, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00), true};
        }
        if (unit >= 0xD800 && unit <= 0xDFFF)
            return {2, 0xFFFD, false};
        return {2, unit, true};
    }
    case CodeUtf32: {
        if (available < 4)
            return {available, 0xFFFD, false};
        const char32_t c = char32_t(u[0] | (u[1] << 8) | (u[2] << 16) | (char32_t(u[3]) << 24));
        const bool valid = c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF);
        return {4, valid ? c : char32_t(0xFFFD), valid};
    }
    default:
        // Other codes take the byte value as the code point, so E9 is read as U+00E9.
        return {1, char32_t(u[0]), true};
    }
}

// Appends a code point in a code to out within capacity; gives its width.
int encodeTo(char32_t c, int code, char* out, int used, int capacity) {
    char tmp[4];
    int w = 0;
    switch (code) {
    case CodeUtf8:
        w = utf8::encode(c, tmp);
        break;
    case CodeUtf16:
        // 1F600 less 10000 is F600; its upper ten bits 3D give D83D and its lower ten 200 give
        // DE00, stored as 3D D8 00 DE.
        if (c >= 0x10000) {
            const char32_t v = c - 0x10000;
            const char32_t hi = 0xD800 + (v >> 10), lo = 0xDC00 + (v & 0x3FF);
            tmp[0] = char(hi & 0xFF), tmp[1] = char(hi >> 8), tmp[2] = char(lo & 0xFF), tmp[3] = char(lo >> 8);
            w = 4;
        } else {
            tmp[0] = char(c & 0xFF), tmp[1] = char(c >> 8);
            w = 2;
        }
        break;
    case CodeUtf32:
        tmp[0] = char(c & 0xFF), tmp[1] = char((c >> 8) & 0xFF), tmp[2] = char((c >> 16) & 0xFF),
        tmp[3] = char(c >> 24);
        w = 4;
        break;
    default:
        // A single byte holds code points below 100 hex only; the rest turn into a question mark.
        tmp[0] = c < 0x100 ? char(c) : '?';
        w = 1;
    }
    // A character is written whole or not at all, and the width is returned either way.
    if (out && used + w <= capacity)
        std::memcpy(out + used, tmp, std::size_t(w));
    return w;
}

int convertCase(const char* text, int byteCount, char* out, int capacity, int code, bool upper) {
    code = normalCode(code);
    const int n = byteLength(text, byteCount);
    int used = 0;
    bool full = false;
    for (int i = 0; i < n;) {
        int w;
        char tmp[4];
        if (code == CodeUtf8 && static_cast<unsigned char>(text[i]) < 0x80) {
            // ASCII maps within itself: no decoding, written in place.
            const unsigned char b = static_cast<unsigned char>(text[i++]);
            const char c = char(upper ? (b >= 'a' && b <= 'z' ? b - 32 : b) : (b >= 'A' && b <= 'Z' ? b + 32 : b));
            if (!full && out && used < capacity)
                out[used] = c;
            else
                full = true;
            ++used;
            continue;
        }
        if (code == CodeUtf8) {
            const Decoded d = decodeAt(text + i, n - i, code);
            if (d.valid) {
                // The mapped character can be wider or narrower than the source, so w measures the
                // output while i moves on by the width read.
                const char32_t m = upper ? Unicode::upperCase(d.point) : Unicode::lowerCase(d.point);
                w = utf8::encode(m, tmp);
            } else {
                w = d.width;
                std::memcpy(tmp, text + i, std::size_t(w));
            }
            i += d.width;
        } else {
            const unsigned char b = static_cast<unsigned char>(text[i]);
            tmp[0] = char(upper ? (b >= 'a' && b <= 'z' ? b - 32 : b) : (b >= 'A' && b <= 'Z' ? b + 32 : b));
            w = 1;
            ++i;
        }
        if (!full && out && used + w <= capacity)
            std::memcpy(out + used, tmp, std::size_t(w));
        else
            full = true; // later characters are not written either, so what is written stays a prefix
        // used grows past capacity too: the caller learns of a cut by a result greater than
        // capacity.
        used += w;
    }
    return used;
}

char32_t pointAt(const char* text, int code, bool& valid) {
    code = normalCode(code);
    const int available = code == CodeUtf8 ? 4 : code == CodeUtf16 ? 4 : code == CodeUtf32 ? 4 : 1;
    const Decoded d = decodeAt(text, available, code);
    valid = d.valid && !(code == CodeUtf8 && text[0] == 0);
    return d.point;
}

} // namespace

char32_t Unicode::upperCase(char32_t c) {
    if (c < 0x80)
        return (c >= 'a' && c <= 'z') ? c - 32 : c;
    return mapped(tables::upperCase, tables::upperCaseCount, c);
}

char32_t Unicode::lowerCase(char32_t c) {
    if (c < 0x80)
        return (c >= 'A' && c <= 'Z') ? c + 32 : c;
    return mapped(tables::lowerCase, tables::lowerCaseCount, c);
}

bool Unicode::isLetter(char32_t c) {
    // Setting bit 32 folds capitals onto small letters: 'A' (41) becomes 61. '@' becomes 60 and
    // '[' becomes 7B, both just outside a to z.
    if (c < 0x80)
        return (c | 32) >= 'a' && (c | 32) <= 'z';
    return inRanges(tables::letters, tables::lettersCount, c);
}

bool Unicode::isDecimalDigit(char32_t c) {
    if (c < 0x80)
        return c >= '0' && c <= '9';
    return inRanges(tables::digits, tables::digitsCount, c);
}

int Unicode::charBytes(const char* text, int code) {
    if (!text)
        return 0;
    code = normalCode(code);
    const auto* u = reinterpret_cast<const unsigned char*>(text);
    switch (code) {
    case CodeUtf8:
        return utf8::charBytes(text);
    case CodeUtf16:
        // The terminator has width 0, which is why nextChar stays put at the end of a text and a
        // loop over it has to test for that.
        if (u[0] == 0 && u[1] == 0)
            return 0;
        return decodeAt(text, 4, code).width;
    case CodeUtf32:
        return (u[0] | u[1] | u[2] | u[3]) ? 4 : 0;
    default:
        return u[0] ? 1 : 0;
    }
}

const char* Unicode::nextChar(const char* text, int code) {
    return text ? text + charBytes(text, code) : nullptr;
}

const char* Unicode::lastChar(const char* text, int byteCount, int code) {
    if (!text)
        return nullptr;
    code = normalCode(code);
    const int n = byteLength(text, byteCount);
    if (n == 0)
        return text;
    // UTF-8 can be stepped back from the end. The other codes are walked from the start, as in
    // UTF-16 the last unit may be the second half of a pair: an A followed by a pair, six bytes,
    // gives offset 2.
    if (code == CodeUtf8)
        return utf8::previous(text, text + n);
    const char* last = text;
    for (int i = 0; i < n;) {
        last = text + i;
        i += decodeAt(text + i, n - i, code).width;
    }
    return last;
}

int Unicode::compareTexts(const char* a, int aBytes, const char* b, int bBytes, int caseType, int code) {
    code = normalCode(code);
    const int na = byteLength(a, aBytes), nb = byteLength(b, bBytes);
    if (caseType == 1 || code != CodeUtf8) {
        // memcmp must not get a null pointer even for zero bytes, hence the empty strings.
        const int c = std::memcmp(a ? a : "", b ? b : "", std::size_t(std::min(na, nb)));
        if (c != 0)
            return c < 0 ? -1 : 1;
        return na < nb ? -1 : na > nb ? 1 : 0;
    }
    // Case-insensitive: simple lower-case code points; a byte that is no character after every code point.
    int i = 0, j = 0;
    while (i < na && j < nb) {
        const Decoded da = decodeAt(a + i, na - i, code), db = decodeAt(b + j, nb - j, code);
        // 10FFFF is the last code point, so undecodable bytes sort behind all characters, in byte
        // order among themselves, and equal ones match.
        const char32_t ka = da.valid ? lowerCase(da.point) : char32_t(0x110000 + (unsigned char)a[i]);
        const char32_t kb = db.valid ? lowerCase(db.point) : char32_t(0x110000 + (unsigned char)b[j]);
        if (ka != kb)
            return ka < kb ? -1 : 1;
        i += da.width;
        j += db.width;
    }
    return (i < na) ? 1 : (j < nb) ? -1 : 0;
}

int Unicode::toUpper(const char* text, int byteCount, char* out, int capacity, int code) {
    return convertCase(text, byteCount, out, capacity, code, true);
}

int Unicode::toLower(const char* text, int byteCount, char* out, int capacity, int code) {
    return convertCase(text, byteCount, out, capacity, code, false);
}

bool Unicode::isAlpha(const char* text, int code) {
    if (!text)
        return false;
    bool valid;
    const char32_t c = pointAt(text, code, valid);
    return valid && isLetter(c);
}

bool Unicode::isDigit(const char* text, int code) {
    if (!text)
        return false;
    bool valid;
    const char32_t c = pointAt(text, code, valid);
    return valid && isDecimalDigit(c);
}

bool Unicode::isAlnum(const char* text, int code) {
    return isAlpha(text, code) || isDigit(text, code);
}

int Unicode::toUnicode(const char* text, int byteCount, int code, char16_t* out, int capacity) {
    code = normalCode(code);
    int n = 0;
    if (text) {
        if (byteCount >= 0)
            n = byteCount;
        else if (code == CodeUtf16 || code == CodeUtf32) {
            // Zero bytes occur inside 16- and 32-bit characters, so the end is a whole unit of
            // zeros.
            const int w = code == CodeUtf16 ? 2 : 4;
            while (std::memcmp(text + n, "\0\0\0\0", std::size_t(w)) != 0)
                n += w;
        } else
            n = int(std::strlen(text));
    }
    int used = 0;
    bool full = false;
    for (int i = 0; i < n;) {
        const Decoded d = decodeAt(text + i, n - i, code);
        i += std::max(d.width, 1);
        char16_t units[2];
        int w = 1;
        // used counts 16-bit units here: a code point from 10000 up takes two.
        if (d.point >= 0x10000) {
            const char32_t v = d.point - 0x10000;
            units[0] = char16_t(0xD800 + (v >> 10));
            units[1] = char16_t(0xDC00 + (v & 0x3FF));
            w = 2;
        } else
            units[0] = char16_t(d.point);
        if (!full && out && used + w <= capacity)
            std::copy(units, units + w, out + used);
        else
            full = true;
        used += w;
    }
    return used;
}

int Unicode::fromUnicode(const char16_t* units, int count, int code, char* out, int capacity) {
    code = normalCode(code);
    int n = 0;
    if (units) {
        if (count >= 0)
            n = count;
        else
            while (units[n])
                ++n;
    }
    int used = 0;
    bool full = false;
    for (int i = 0; i < n;) {
        char32_t c = units[i++];
        // A high half followed by a low half consumes two units; a half without its partner
        // becomes U+FFFD.
        if (c >= 0xD800 && c <= 0xDBFF && i < n && units[i] >= 0xDC00 && units[i] <= 0xDFFF)
            c = 0x10000 + ((c - 0xD800) << 10) + (units[i++] - 0xDC00);
        else if (c >= 0xD800 && c <= 0xDFFF)
            c = 0xFFFD;
        const int w = encodeTo(c, code, full ? nullptr : out, used, capacity);
        // With capacity 3, an a and a euro sign (1 + 3 bytes in UTF-8) write one byte and return
        // 4.
        if (out && used + w > capacity)
            full = true;
        used += w;
    }
    return used;
}

} // namespace standin
