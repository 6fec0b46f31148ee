/*
 * Converts text between bytes in a host code and UTF-16 units, and measures single characters. The
 * code picks the road: the Unicode forms need no iconv, single-byte pages go through tables shared
 * by the whole process, and double-byte pages go through iconv one character at a time. The iconv
 * descriptors stay in the caller's ConversionCache between calls, or in a local one that ends with
 * the call. Both directions write through sinks that only count when the output buffer is null, so
 * the same loop can first measure and then fill.
 */
#include "standin/CharConversion.h"

#include "hostapi/Unicode.h"

#include <iconv.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace hostapi {
// The cache holds the iconv descriptors of one direction and code.
struct ConversionCache {
    // No host code is -1, so the first use of a new cache passes through the reset in cacheFor. A
    // descriptor of -1 is one not opened yet, or one whose opening failed and is tried again on
    // the next call.
    int code = -1;
    iconv_t toUnicode = iconv_t(-1);
    iconv_t fromUnicode = iconv_t(-1);
    // Closes only what was opened. The conversions rely on this for their local cache, whichever
    // return they take. A cache must not be copied, since both copies would close the same
    // descriptors.
    ~ConversionCache() {
        if (toUnicode != iconv_t(-1))
            iconv_close(toUnicode);
        if (fromUnicode != iconv_t(-1))
            iconv_close(fromUnicode);
    }
};
} // namespace hostapi

namespace standin {

namespace {

// Codes 0 and 2 are handled as UTF-8, code 99. Applying this twice changes nothing, so charsetName
// may repeat it on a code its caller has already normalised.
int normalise(int code) {
    return code == 0 || code == 2 ? 99 : code;
}

bool isDoubleByte(int code) {
    return code >= 32 && code <= 35;
}

bool isSingleByte(int code) {
    return (code >= 11 && code <= 16) || code == 21 || code == 22 || code == 31;
}

// The bytes of the UTF-8 character at s by the host's rule (hostapi::utf8), looking at most at available bytes:
// 0 for the NUL, and a byte that starts no whole character is a character of one byte.
int utf8Width(const unsigned char* s, int available) {
    if (available <= 0 || s[0] == 0)
        return 0;
    // The copy ends in zeros, so charBytes cannot read beyond the available bytes: when a
    // three-byte character is cut after two, it meets a NUL in third place instead of foreign
    // memory.
    char padded[5] = {};
    for (int i = 0; i < 4 && i < available; ++i)
        padded[i] = char(s[i]);
    return hostapi::utf8::charBytes(padded);
}

// Returns the number of bytes written, so out needs room for 4. The caller must keep surrogates
// out, as they are not checked here. U+20AC takes the three-byte branch and gives E2 82 AC.
int utf8Encode(char32_t cp, char* out) {
    if (cp < 0x80) {
        out[0] = char(cp);
        return 1;
    }
    if (cp < 0x800) {
        out[0] = char(0xC0 | (cp >> 6));
        out[1] = char(0x80 | (cp & 0x3F));
        return 2;
    }
    if (cp < 0x10000) {
        out[0] = char(0xE0 | (cp >> 12));
        out[1] = char(0x80 | ((cp >> 6) & 0x3F));
        out[2] = char(0x80 | (cp & 0x3F));
        return 3;
    }
    out[0] = char(0xF0 | (cp >> 18));
    out[1] = char(0x80 | ((cp >> 12) & 0x3F));
    out[2] = char(0x80 | ((cp >> 6) & 0x3F));
    out[3] = char(0x80 | (cp & 0x3F));
    return 4;
}

// Appends cp as UTF-16 (counting only when out is null).
struct UnitSink {
    char16_t* out;
    int capacity;
    int count = 0;
    bool full = false;
    // A surrogate pair is written whole or not at all: with one unit left, it sets full and leaves
    // count alone. The conversion loops watch full rather than the return value. A null out never
    // becomes full.
    bool put(char32_t cp) {
        int need = cp >= 0x10000 ? 2 : 1;
        if (out) {
            if (count + need > capacity) {
                full = true;
                return false;
            }
            if (need == 2) {
                // U+1F600 leaves 0xF600, whose upper ten bits give D83D and lower ten DE00.
                cp -= 0x10000;
                out[count] = char16_t(0xD800 + (cp >> 10));
                out[count + 1] = char16_t(0xDC00 + (cp & 0x3FF));
            } else
                out[count] = char16_t(cp);
        }
        count += need;
        return true;
    }
};

// The byte counterpart of UnitSink: the bytes of one character go in together or not at all, and
// no terminating NUL is added.
struct ByteSink {
    char* out;
    int capacity;
    int count = 0;
    bool full = false;
    bool put(const char* bytes, int n) {
        if (out) {
            if (count + n > capacity) {
                full = true;
                return false;
            }
            std::memcpy(out + count, bytes, size_t(n));
        }
        count += n;
        return true;
    }
};

// The decoding table of a single-byte code page; -1 marks a byte the code page leaves undefined.
struct SingleByteTable {
    std::array<std::int32_t, 256> decode{};
    // Filled with emplace, so the first byte found for a code point wins. The entries for
    // undefined bytes come last and cannot displace a real mapping.
    std::map<char32_t, unsigned char> encode;
};

// Builds the table on first use, under the lock. The pointer stays valid after the lock is
// released, because a finished table is never replaced or removed. If iconv does not know the
// charset the slot stays empty, and the next call tries again.
const SingleByteTable* singleByteTable(int code) {
    static std::mutex mutex;
    static std::map<int, std::unique_ptr<SingleByteTable>> tables;
    std::lock_guard<std::mutex> lock(mutex);
    auto& slot = tables[code];
    if (slot)
        return slot.get();
    iconv_t cd = iconv_open("UTF-32LE", CharConversion::charsetName(code));
    if (cd == iconv_t(-1))
        return nullptr;
    auto table = std::make_unique<SingleByteTable>();
    for (int b = 0; b < 256; ++b) {
        char in = char(b);
        char out[8];
        char* ip = &in;
        char* op = out;
        size_t il = 1, ol = sizeof out;
        // Returns the descriptor to its initial state, so that nothing left by the byte before
        // reaches this one.
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        // Some code pages (1255, 1258) hold a base character back for combining marks: flush it out.
        if (iconv(cd, &ip, &il, &op, &ol) == size_t(-1) || iconv(cd, nullptr, nullptr, &op, &ol) == size_t(-1) ||
            op - out != 4)
            table->decode[size_t(b)] = -1;
        else {
            char32_t cp = char32_t((unsigned char)out[0]) | char32_t((unsigned char)out[1]) << 8 |
                          char32_t((unsigned char)out[2]) << 16 | char32_t((unsigned char)out[3]) << 24;
            table->decode[size_t(b)] = std::int32_t(cp);
            table->encode.emplace(cp, (unsigned char)b);
        }
    }
    iconv_close(cd);
    // Undefined bytes read as the code point of the same value and write back as that byte.
    for (int b = 0; b < 256; ++b)
        if (table->decode[size_t(b)] < 0)
            table->encode.emplace(char32_t(b), (unsigned char)b);
    slot = std::move(table);
    return slot.get();
}

// The width in bytes, or 0 at a NUL and at a lead byte whose second byte is missing or NUL. The
// second byte is not checked further; iconv decides later whether the pair exists. Code 32 has a
// gap in its lead bytes: 0xB1 is a character by itself there, but a lead byte in codes 33 to 35.
int doubleByteWidth(const unsigned char* s, int available, int code) {
    if (available <= 0 || s[0] == 0)
        return 0;
    unsigned c = s[0];
    bool lead = code == 32 ? ((c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC)) : (c >= 0x81 && c <= 0xFE);
    if (!lead)
        return 1;
    if (available < 2 || s[1] == 0)
        return 0;
    return 2;
}

// Gives the caller's cache made ready for this code, creating it on first use, or null when the
// caller passed no slot and a local cache must serve. The live count covers only caches created
// here; freeCache takes them off again.
hostapi::ConversionCache* cacheFor(hostapi::ConversionCache** cache, int code, int& live) {
    if (!cache)
        return nullptr;
    if (!*cache) {
        *cache = new hostapi::ConversionCache;
        ++live;
    }
    // A cache serves one code at a time. On a change both descriptors are closed and marked
    // unopened, and each direction opens its own when it is next needed.
    if ((*cache)->code != code) {
        if ((*cache)->toUnicode != iconv_t(-1))
            iconv_close((*cache)->toUnicode);
        if ((*cache)->fromUnicode != iconv_t(-1))
            iconv_close((*cache)->fromUnicode);
        (*cache)->toUnicode = (*cache)->fromUnicode = iconv_t(-1);
        (*cache)->code = code;
    }
    return *cache;
}

} // namespace

// The null for an unknown code is also what isKnownCode tests, so a new code needs its case here
// as well as its place in the range checks above.
const char* CharConversion::charsetName(int code) {
    switch (normalise(code)) {
    case 11:
        return "WINDOWS-1252"; // Western European
    case 12:
        return "WINDOWS-1250"; // Central European
    case 13:
        return "WINDOWS-1257"; // Baltic
    case 14:
        return "WINDOWS-1251"; // Cyrillic
    case 15:
        return "WINDOWS-1253"; // Greek
    case 16:
        return "WINDOWS-1254"; // Turkish
    case 21:
        return "WINDOWS-1255"; // Hebrew
    case 22:
        return "WINDOWS-1256"; // Arabic
    case 31:
        return "CP874"; // Thai
    case 32:
        return "CP932"; // Japanese
    case 33:
        return "CP936"; // Chinese, simplified
    case 34:
        return "CP950"; // Chinese, traditional
    case 35:
        return "CP949"; // Korean
    case 99:
        return "UTF-8";
    case 100:
        return "UTF-16LE";
    case 101:
        return "UTF-32LE";
    default:
        return nullptr;
    }
}

bool CharConversion::isKnownCode(int code) {
    return charsetName(code) != nullptr;
}

// A result of 0 means the end of the text, a character cut off by the available bytes, or a value
// that is invalid in UTF-16 or UTF-32. Malformed UTF-8 differs: its stray byte counts as a
// character of 1.
int CharConversion::charBytes(const char* text, int available, int code) {
    const auto* s = reinterpret_cast<const unsigned char*>(text);
    if (!s || available <= 0)
        return 0;
    code = normalise(code);
    if (code == 99)
        return utf8Width(s, available);
    if (code == 100) {
        if (available < 2 || (s[0] == 0 && s[1] == 0))
            return 0;
        unsigned u = unsigned(s[0]) | unsigned(s[1]) << 8;
        // A high surrogate counts only together with a low one, 4 bytes in all. Either half alone
        // gives 0.
        if (u >= 0xD800 && u <= 0xDBFF) {
            if (available < 4)
                return 0;
            unsigned low = unsigned(s[2]) | unsigned(s[3]) << 8;
            return low >= 0xDC00 && low <= 0xDFFF ? 4 : 0;
        }
        return u >= 0xDC00 && u <= 0xDFFF ? 0 : 2;
    }
    if (code == 101) {
        if (available < 4)
            return 0;
        std::uint32_t cp =
            std::uint32_t(s[0]) | std::uint32_t(s[1]) << 8 | std::uint32_t(s[2]) << 16 | std::uint32_t(s[3]) << 24;
        return cp == 0 || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF) ? 0 : 4;
    }
    if (isDoubleByte(code))
        return doubleByteWidth(s, available, code);
    if (isSingleByte(code))
        return s[0] == 0 ? 0 : 1;
    return 0;
}

// Returns the units written, or the units needed when units is null. Output stops at the last
// character that fits, and the count alone does not tell that text was left over. NULs inside
// byteCount are converted like other characters, and none is added at the end.
int CharConversion::ansiToUnicode(const char* text, int byteCount, char16_t* units, int capacity, int code,
                                  hostapi::ConversionCache** cache) {
    code = normalise(code);
    if (!text || byteCount <= 0 || !isKnownCode(code))
        return 0;
    const auto* s = reinterpret_cast<const unsigned char*>(text);
    UnitSink sink{units, capacity};
    if (code == 99) {
        for (int i = 0; i < byteCount && !sink.full;) {
            int w = utf8Width(s + i, byteCount - i);
            if (w == 0) { // an embedded NUL
                sink.put(0);
                // The width is 0 here, so the step must be made by hand or the loop would never
                // end.
                ++i;
                continue;
            }
            sink.put(hostapi::utf8::decode(text + i, w));
            i += w;
        }
    } else if (code == 100) {
        // Units are copied without looking at pairs, so a lone surrogate survives and a pair can
        // be split at the capacity. An odd last byte is dropped.
        for (int i = 0; i + 1 < byteCount && !sink.full; i += 2) {
            char16_t u = char16_t(s[i] | (s[i + 1] << 8));
            if (units) {
                if (sink.count >= capacity)
                    break;
                units[sink.count] = u;
            }
            ++sink.count;
        }
    } else if (code == 101) {
        for (int i = 0; i + 3 < byteCount && !sink.full; i += 4) {
            char32_t cp =
                char32_t(s[i]) | char32_t(s[i + 1]) << 8 | char32_t(s[i + 2]) << 16 | char32_t(s[i + 3]) << 24;
            sink.put(cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF) ? U'\uFFFD' : cp);
        }
    } else if (isSingleByte(code)) {
        const SingleByteTable* table = singleByteTable(code);
        if (!table)
            return 0;
        for (int i = 0; i < byteCount && !sink.full; ++i) {
            std::int32_t cp = table->decode[s[i]];
            sink.put(cp < 0 ? char32_t(s[i]) : char32_t(cp));
        }
    } else {
        // Without a caller's cache the descriptor is opened for this call and closed when local
        // goes out of scope.
        hostapi::ConversionCache local;
        hostapi::ConversionCache* c = cacheFor(cache, code, liveCaches_);
        if (!c)
            c = &local;
        if (c->toUnicode == iconv_t(-1))
            c->toUnicode = iconv_open("UTF-32LE", charsetName(code));
        if (c->toUnicode == iconv_t(-1))
            return 0;
        for (int i = 0; i < byteCount && !sink.full;) {
            int w = doubleByteWidth(s + i, byteCount - i, code);
            // A NUL or a cut-off lead byte is still tried as one byte: the NUL converts normally,
            // while the lead byte fails in iconv and takes the fallback below.
            if (w == 0)
                w = 1;
            char out[16];
            char* ip = const_cast<char*>(text + i);
            char* op = out;
            size_t il = size_t(w), ol = sizeof out;
            // An earlier failure may have left the descriptor in the middle of a character, so
            // each one starts from the initial state.
            iconv(c->toUnicode, nullptr, nullptr, nullptr, nullptr);
            if (iconv(c->toUnicode, &ip, &il, &op, &ol) == size_t(-1) ||
                iconv(c->toUnicode, nullptr, nullptr, &op, &ol) == size_t(-1) || op - out < 4) {
                sink.put(s[i]); // undefined in the code page: the code point of the lead byte
                // Only the lead byte is passed over, and the second is read again on its own: if
                // the page does not define 0x81 0x41, the result is U+0081 followed by 'A'.
                ++i;
                continue;
            }
            for (char* p = out; p + 3 < op; p += 4)
                sink.put(char32_t((unsigned char)p[0]) | char32_t((unsigned char)p[1]) << 8 |
                         char32_t((unsigned char)p[2]) << 16 | char32_t((unsigned char)p[3]) << 24);
            i += w;
        }
    }
    return sink.count;
}

// Returns the bytes written, or needed when bytes is null. A character the code cannot express
// becomes '?' when replace is set; otherwise the conversion ends before it and returns the count
// so far.
int CharConversion::unicodeToAnsi(const char16_t* units, int count, char* bytes, int capacity, int code, bool replace,
                                  hostapi::ConversionCache** cache) {
    code = normalise(code);
    if (!units || count <= 0 || !isKnownCode(code))
        return 0;
    ByteSink sink{bytes, capacity};
    const SingleByteTable* table = isSingleByte(code) ? singleByteTable(code) : nullptr;
    if (isSingleByte(code) && !table)
        return 0;
    hostapi::ConversionCache local;
    hostapi::ConversionCache* c = nullptr;
    if (isDoubleByte(code)) {
        c = cacheFor(cache, code, liveCaches_);
        if (!c)
            c = &local;
        if (c->fromUnicode == iconv_t(-1))
            c->fromUnicode = iconv_open(charsetName(code), "UTF-32LE");
        if (c->fromUnicode == iconv_t(-1))
            return 0;
    }
    for (int i = 0; i < count && !sink.full;) {
        char32_t cp = units[i];
        int used = 1;
        // Joins a pair into one code point: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
        // Since used is then 2, a pair that cannot be expressed yields one '?', not two.
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < count && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (char32_t(units[i + 1]) - 0xDC00);
            used = 2;
        }
        // Pairs are already joined, so a value still in the surrogate range has no partner.
        bool lone = cp >= 0xD800 && cp <= 0xDFFF;
        char out[16];
        int n = 0;
        if (code == 99) {
            n = lone ? 0 : utf8Encode(cp, out);
        } else if (code == 100) {
            // Copies the original units, so lone surrogates pass through unchanged in this code
            // alone.
            for (int k = 0; k < used; ++k) {
                out[n++] = char(units[i + k] & 0xFF);
                out[n++] = char(units[i + k] >> 8);
            }
        } else if (code == 101) {
            if (!lone)
                for (int k = 0; k < 4; ++k)
                    out[n++] = char((cp >> (8 * k)) & 0xFF);
        } else if (table) {
            auto it = table->encode.find(cp);
            if (it != table->encode.end())
                out[n++] = char(it->second);
        } else if (!lone) {
            // Laid out low byte first, to match the UTF-32LE the descriptor was opened with.
            char in[4] = {char(cp & 0xFF), char((cp >> 8) & 0xFF), char((cp >> 16) & 0xFF), char(cp >> 24)};
            char* ip = in;
            char* op = out;
            size_t il = 4, ol = sizeof out;
            iconv(c->fromUnicode, nullptr, nullptr, nullptr, nullptr);
            if (iconv(c->fromUnicode, &ip, &il, &op, &ol) != size_t(-1))
                n = int(op - out);
        }
        // Every road above leaves n at 0 when it finds no encoding, so this is the one place that
        // handles it.
        if (n == 0) {
            if (!replace)
                break;
            out[0] = '?';
            n = 1;
        }
        sink.put(out, n);
        i += used;
    }
    return sink.count;
}

// Takes only caches created by cacheFor, otherwise the live count goes wrong. The caller's own
// pointer is not cleared and must not be used again.
void CharConversion::freeCache(hostapi::ConversionCache* cache) {
    if (!cache)
        return;
    delete cache;
    --liveCaches_;
}

} // namespace standin
