/*
 * Keeps UTF-8 text in bytes while callers count in characters. offsetClipped turns an index into
 * an offset by walking from the nearest known place, and searches, cuts and edits build on it.
 * Beside the byte length the object holds a character count, -1 while unknown, and one remembered
 * pair of index and offset; const methods update both, so even a read may write to the object.
 * Edits such as append, assign and replace end in appendCharacters, setBytes or replaceBytes,
 * which keep the closing NUL and correct or drop those two. The host's Unicode services are asked
 * where the bytes alone do not decide.
 */
#include "Src/Environment/String.h"

#include "Src/Environment/HostServices.h"
#include "Src/Environment/Memory.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <locale.h>
#include <stdexcept>
#include <stdlib.h>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace kestrova {
namespace {

namespace utf8 = hostapi::utf8;
constexpr int Utf8 = hostapi::CodeUtf8;

// Throws when the services are missing, so callers can use the reference without a test. Changing
// the case of ASCII text and comparing two ASCII texts finish before they need it.
hostapi::UnicodeServices& unicode() {
    hostapi::ServiceTable* table = hostServices();
    if (!table || !table->unicode)
        throw std::logic_error("the host's Unicode services are not installed");
    return *table->unicode;
}

// Tests the top bits of eight bytes at once, which ASCII bytes leave clear. Eight ASCII bytes are
// eight characters, so the walks below step by 8 in both units. The caller makes sure that all
// eight bytes may be read; memcpy allows any alignment.
inline bool asciiWord(const char* p) {
    std::uint64_t w;
    std::memcpy(&w, p, 8);
    return (w & 0x8080808080808080ull) == 0;
}

// True when every byte of text belongs to a well-formed character (text is NUL-terminated after byteCount).
bool wellFormed(const char* text, int byteCount) {
    for (int i = 0; i < byteCount;) {
        if (i + 8 <= byteCount && asciiWord(text + i)) {
            i += 8;
            continue;
        }
        const unsigned char b = static_cast<unsigned char>(text[i]);
        if (b < 0x80) {
            ++i;
            continue;
        }
        const int w = utf8::charBytes(text + i);
        // A byte of 0x80 or more with width 1 starts no well-formed character, so the whole text
        // fails.
        if (w == 1)
            return false;
        i += w;
    }
    return true;
}

// Offset after up to chars characters from offset, never past limit (a character start or the end); chars is
// lowered by the characters passed.
int advance(const char* s, int offset, int limit, int& chars) {
    // Ten characters of a longer ASCII text take one jump of 8 and two single steps. A chars above
    // 0 on return tells the caller that the text ended first, which offsetClipped and patternOf
    // use to learn the real count.
    while (chars > 0 && offset < limit) {
        if (chars >= 8 && offset + 8 <= limit && asciiWord(s + offset)) {
            offset += 8;
            chars -= 8;
            continue;
        }
        offset += utf8::charBytes(s + offset);
        --chars;
    }
    return offset;
}

// Characters that start in [from, to), from being a character start; *end receives the first start at or after to.
int countStarts(const char* s, int from, int to, int* end = nullptr) {
    int n = 0;
    // When to lies inside a character, the walk passes over that character whole and counts it:
    // with a two-byte character at from 0 and to at 1, n is 1 and *end is 2. The searches compare
    // *end with a hit to see whether the hit began a character.
    while (from < to) {
        if (from + 8 <= to && asciiWord(s + from)) {
            from += 8;
            n += 8;
            continue;
        }
        from += utf8::charBytes(s + from);
        ++n;
    }
    if (end)
        *end = from;
    return n;
}

// Offset before up to chars characters going back from offset (a character start), never before 0.
int retreat(const char* s, int offset, int& chars) {
    while (chars > 0 && offset > 0) {
        if (chars >= 8 && offset >= 8 && asciiWord(s + offset - 8)) {
            offset -= 8;
            chars -= 8;
            continue;
        }
        offset = int(utf8::previous(s, s + offset) - s);
        --chars;
    }
    return offset;
}

// The characters of a set, for membership tests by bytes.
class CharSet {
public:
    // Single bytes, stray ones included, go into a table of 256 flags; longer characters go into a
    // list that contains scans one by one.
    explicit CharSet(const String& set) {
        const char* s = set.getText();
        const int n = set.getByteLength();
        for (int i = 0; i < n;) {
            const int w = utf8::charBytes(s + i);
            if (w == 1)
                single_[static_cast<unsigned char>(s[i])] = true;
            else
                multi_.emplace_back(s + i, std::size_t(w));
            i += w;
        }
    }
    bool contains(const char* p, int w) const {
        if (w == 1)
            return single_[static_cast<unsigned char>(*p)];
        for (const std::string& m : multi_)
            if (int(m.size()) == w && std::memcmp(m.data(), p, std::size_t(w)) == 0)
                return true;
        return false;
    }

private:
    bool single_[256] = {};
    std::vector<std::string> multi_;
};

// Used by findWord on the neighbours of a hit. An underscore counts as part of a word, so "top" is
// not found as a word in "top_left".
bool isWordChar(const char* p) {
    return *p == '_' || unicode().isAlnum(p, Utf8);
}

// Leading white space of the classic locale, as stream extraction skips it.
bool isStreamSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// Integer extraction as the standard streams do it (decimal, no grouping): an optional sign, digits; on
// overflow the limit of the type and failure; without digits 0 and failure. Unsigned types take a "-" and
// negate modulo their range.
template <typename T> bool extractInteger(const char* p, T& out) {
    using U = std::make_unsigned_t<T>;
    bool negative = false;
    if (*p == '-' || *p == '+')
        negative = *p++ == '-';
    // A negative signed number may be one larger in size than a positive one: a 64-bit type allows
    // 9223372036854775808 after "-" and one less otherwise.
    const U max =
        (negative && std::is_signed_v<T>) ? U(U(std::numeric_limits<T>::max()) + 1) : U(std::numeric_limits<T>::max());
    U value = 0;
    bool digits = false, overflow = false;
    for (; *p >= '0' && *p <= '9'; ++p) {
        digits = true;
        const U d = U(*p - '0');
        // Tests before multiplying, so value does not wrap. For a 32-bit unsigned type with value
        // 429496729, a next digit 5 is taken since (4294967295 - 5) / 10 is 429496729, while 6
        // gives 429496728 and counts as overflow. The flag stays set while the remaining digits
        // are passed.
        if (value > (max - d) / 10)
            overflow = true;
        else
            value = U(value * 10 + d);
    }
    if (!digits) {
        out = 0;
        return false;
    }
    if (overflow) {
        out = (negative && std::is_signed_v<T>) ? std::numeric_limits<T>::min() : std::numeric_limits<T>::max();
        return false;
    }
    // The negation is done in the unsigned type, where it cannot overflow: the signed minimum
    // comes out right, and "-1" read as a 32-bit unsigned gives 4294967295.
    out = negative ? T(U(0) - value) : T(value);
    return true;
}

// Floating extraction as the standard streams do it: the characters that can make a number (sign, digits, one
// point, one exponent after a digit with its sign) are taken and must read whole; an overflow gives the largest
// value and failure.
bool extractDouble(const char* p, double& out) {
    std::string taken;
    if (*p == '-' || *p == '+')
        taken += *p++;
    bool mantissa = false, point = false, exponent = false;
    for (; *p == '0'; ++p)
        if (!mantissa) {
            taken += '0';
            mantissa = true;
        }
    for (; *p; ++p) {
        const char c = *p;
        if (c >= '0' && c <= '9') {
            taken += c;
            mantissa = true;
        } else if (c == '.' && !point && !exponent) {
            taken += '.';
            point = true;
        } else if ((c == 'e' || c == 'E') && !exponent && mantissa) {
            taken += 'e';
            exponent = true;
            if (p[1] == '+' || p[1] == '-')
                taken += *++p;
        } else
            break;
    }
    // The C locale is made once and kept, so the decimal point is "." whatever locale the process
    // has set.
    static const locale_t classic = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    char* end = nullptr;
    const double v = strtod_l(taken.c_str(), &end, classic);
    // Collected text that does not read whole is refused: "12e" leaves strtod standing at the "e",
    // so out is 0 and the answer false. "12abc" succeeds, since collecting stops at "a" and "12"
    // reads whole.
    if (end == taken.c_str() || *end != '\0') {
        out = 0.0;
        return false;
    }
    // An infinity here comes from an overflow, as letters spelling one are not collected. An
    // underflow is accepted with the tiny or zero value that strtod gives.
    if (v == std::numeric_limits<double>::infinity() || v == -std::numeric_limits<double>::infinity()) {
        out = v > 0 ? std::numeric_limits<double>::max() : -std::numeric_limits<double>::max();
        return false;
    }
    out = v;
    return true;
}

template <typename T> bool readValue(const String& s, T& out, bool (*extract)(const char*, T&)) {
    // An empty text sets out to 0 and fails. Otherwise leading white space is skipped and
    // extraction stops at the first character that does not belong, so "12 mm" reads as 12 with
    // success.
    if (s.isEmpty()) {
        out = 0;
        return false;
    }
    const char* p = s.getText();
    while (isStreamSpace(*p))
        ++p;
    if (!*p)
        return false; // only white space: the stream reads nothing and leaves out alone
    return extract(p, out);
}

} // namespace

// Construction and the six virtual operations.

String::String(const char* text, int byteCount) {
    assign(text, byteCount);
}

String::String(unsigned byteCount, char fill) {
    if (byteCount == 0)
        return;
    if (byteCount >= unsigned(INT_MAX))
        throwMemoryError();
    ensureRoom(int(byteCount));
    std::memset(buffer_, fill, byteCount);
    buffer_[byteCount] = 0;
    // A fill of 0 yields room but an empty text, since a 0 ends a text. With a fill of 0x80 or
    // more the character count is left to be taken when needed.
    byteLength_ = fill ? int(byteCount) : 0;
    charLength_ = (static_cast<unsigned char>(fill) < 0x80) ? byteLength_ : -1;
}

String::String(const unsigned short* utf16, unsigned byteCount) {
    if (!utf16 || byteCount == 0)
        return;
    // byteCount counts bytes, two to a unit, and an odd last byte is left out; npos reads up to
    // the first 0 unit.
    std::u16string units;
    if (byteCount == npos)
        for (const unsigned short* p = utf16; *p; ++p)
            units += char16_t(*p);
    else
        units.assign(utf16, utf16 + byteCount / 2);
    *this = hostapi::UniString{std::move(units)};
}

String::String(const hostapi::UniString& text, unsigned start, unsigned count) {
    const unsigned length = unsigned(text.units.size());
    if (count == 0 || start >= length)
        return;
    const char16_t* units = text.units.data() + start;
    // A text ends at its first 0 unit: a String never holds a NUL, which its character walks stop at.
    const int n = int(std::find(units, units + std::min<std::uint64_t>(count, length - start), u'\0') - units);
    if (n == 0)
        return;
    hostapi::UnicodeServices& u = unicode();
    // The first call, without a buffer, gives the size in bytes; the second writes into the room
    // made for that size.
    const int bytes = u.fromUnicode(units, n, Utf8, nullptr, 0);
    if (bytes <= 0)
        return;
    ensureRoom(bytes);
    u.fromUnicode(units, n, Utf8, buffer_, bytes);
    buffer_[bytes] = 0;
    byteLength_ = bytes;
    charLength_ = -1;
}

String::String(const String& other, unsigned startChar, int maxBytes) {
    if (maxBytes == 0 || other.byteLength_ == 0)
        return;
    const int from = other.offsetClipped(startChar);
    if (from >= other.byteLength_)
        return;
    int chars = -1;
    int n = other.byteLength_ - from;
    // The budget is in bytes, but the cut falls between characters. Without a cut the count
    // follows from the source: 10 known characters from startChar 4 leave 6.
    if (maxBytes > 0 && maxBytes < n)
        n = wholeBytes(other.buffer_ + from, maxBytes, &chars);
    else if (other.charLength_ >= 0)
        chars = other.charLength_ - int(startChar);
    setBytes(other.buffer_ + from, n, chars);
}

// For bytes known to be ASCII and without a 0: the byte count is stored as the character count
// unchecked, so other bytes would make later indexes wrong. A text that fits with its NUL stays in
// the object and needs no host block.
[[gnu::hot]] String String::fromAscii(const char* bytes, int byteCount) {
    String out;
    if (!bytes || byteCount <= 0)
        return out;
    if (byteCount < LocalBytes) {
        out.buffer_ = out.storage_.local;
        out.capacity_ = byteCount + 1;
    } else {
        out.grow(byteCount);
    }
    std::memcpy(out.buffer_, bytes, std::size_t(byteCount));
    out.buffer_[byteCount] = 0;
    out.byteLength_ = byteCount;
    out.charLength_ = byteCount;
    return out;
}

// A text stored inside other cannot be handed over by its address: buffer_ points to this object's
// own storage instead, which receives a copy of the bytes. A host block just changes owner.
String::String(String&& other) noexcept
    : buffer_(other.isLocal() ? storage_.local : std::exchange(other.buffer_, nullptr)),
      capacity_(std::exchange(other.capacity_, 0)), byteLength_(std::exchange(other.byteLength_, 0)),
      charLength_(std::exchange(other.charLength_, 0)), cachedIndex_(std::exchange(other.cachedIndex_, -1)),
      cachedOffset_(std::exchange(other.cachedOffset_, 0)), storage_(other.storage_) {
    // The moved-from string owns nothing, as a default-constructed one.
    other.buffer_ = nullptr;
    other.storage_.blockSize = 0;
}

[[gnu::hot]] String::~String() {
    if (isLocal())
        return;
    try {
        freePointer(&buffer_);
    } catch (...) {
        // No host to give the block back to: nothing a destructor can report.
    }
}

// The caller owns the copy; a std::bad_alloc while making it turns into a null result.
String* String::clone() const {
    try {
        return new String(*this);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void String::resize(unsigned byteCount) {
    if (byteCount >= unsigned(INT_MAX))
        throwMemoryError();
    const int n = int(byteCount);
    ensureRoom(n);
    // Growing makes room but leaves the text's length. Shrinking cuts at a byte, perhaps inside a
    // character, so the count becomes unknown; a remembered position at or before the cut still
    // holds.
    buffer_[n] = 0;
    if (n < byteLength_) {
        byteLength_ = n;
        charLength_ = -1;
        if (cachedOffset_ > n)
            forget();
    }
}

void String::assign(const char* text, int byteCount) {
    if (text && text == buffer_)
        return;
    if (!text || byteCount == 0) {
        String::clear();
        return;
    }
    int chars = -1;
    // With a negative byteCount the text runs to its NUL and its characters are not counted, which
    // leaves the count to the first call that needs it.
    const int n = wholeBytes(text, byteCount, byteCount < 0 ? nullptr : &chars);
    setBytes(text, n, chars);
}

// The buffer and its capacity stay for the next text.
void String::clear() {
    if (!buffer_)
        return;
    buffer_[0] = 0;
    byteLength_ = 0;
    charLength_ = 0;
    forget();
}

// Positions and counts are in characters. A pos of npos or past the end appends, a count reaching
// past the end is cut there, and a srcPos outside src inserts nothing. Replacing 3 characters at 2
// in "abcdef" by "xy" gives from 2, to 5, removed 3 and inserted 2, hence "abxyf". replaceBytes
// gets the character numbers too, so that it can keep the count without a new walk.
void String::replace(unsigned pos, unsigned count, const String& src, int srcPos, int srcCount) {
    // The replacement: the substring (srcPos, srcCount) of src.
    int sb = 0, se = 0, inserted = 0;
    if (srcPos >= 0 && src.byteLength_ > 0) {
        const int srcLength = src.getLength();
        if (srcPos < srcLength) {
            sb = src.offsetClipped(unsigned(srcPos));
            if (srcCount < 0 || std::int64_t(srcPos) + srcCount >= srcLength) {
                se = src.byteLength_;
                inserted = srcLength - srcPos;
            } else {
                se = src.offsetClipped(unsigned(srcPos + srcCount));
                inserted = srcCount;
            }
        }
    }
    const int length = getLength();
    if (pos == npos || pos > unsigned(length)) {
        replaceBytes(byteLength_, byteLength_, src.buffer_ + sb, se - sb, 0, inserted, length);
        return;
    }
    const int from = offsetClipped(pos);
    int to = byteLength_, removed = length - int(pos);
    if (count != npos && std::uint64_t(pos) + count < std::uint64_t(length)) {
        to = offsetClipped(pos + count);
        removed = int(count);
    }
    if (sb == se && from == to)
        return;
    replaceBytes(from, to, src.buffer_ ? src.buffer_ + sb : nullptr, se - sb, removed, inserted, int(pos));
}

// Assignment.

String& String::operator=(const String& other) {
    if (this != &other) {
        if (other.byteLength_ == 0)
            String::clear();
        else
            setBytes(other.buffer_, other.byteLength_, other.charLength_);
    }
    return *this;
}

[[gnu::hot]] String& String::operator=(String&& other) noexcept {
    if (this != &other) {
        // A buffer inside an object changes its address with the object.
        const bool local = isLocal(), otherLocal = other.isLocal();
        std::swap(buffer_, other.buffer_);
        std::swap(storage_, other.storage_);
        if (otherLocal)
            buffer_ = storage_.local;
        if (local)
            other.buffer_ = other.storage_.local;
        std::swap(capacity_, other.capacity_);
        std::swap(byteLength_, other.byteLength_);
        std::swap(charLength_, other.charLength_);
        std::swap(cachedIndex_, other.cachedIndex_);
        std::swap(cachedOffset_, other.cachedOffset_);
        // other now holds this object's former buffer. It is emptied, not freed; a host block goes
        // back when other is destroyed.
        other.String::clear();
    }
    return *this;
}

String& String::operator=(const char* text) {
    assign(text, -1);
    return *this;
}

String& String::operator=(const hostapi::UniString& text) {
    String converted(text);
    if (converted.byteLength_ == 0)
        String::clear();
    else
        setBytes(converted.buffer_, converted.byteLength_, -1);
    return *this;
}

// Host types.

hostapi::UniString String::toUniString() const {
    hostapi::UniString out;
    copyToUniString(out, -1);
    return out;
}

void String::copyToUniString(hostapi::UniString& out, int maxBytes) const {
    out.units.clear();
    if (byteLength_ == 0 || maxBytes == 0)
        return;
    const int n = (maxBytes < 0 || maxBytes >= byteLength_) ? byteLength_ : wholeBytes(buffer_, maxBytes, nullptr);
    hostapi::UnicodeServices& u = unicode();
    const int units = u.toUnicode(buffer_, n, Utf8, nullptr, 0);
    out.units.resize(std::size_t(units));
    u.toUnicode(buffer_, n, Utf8, out.units.data(), units);
}

// The handle holds the bytes and a closing 0, so an empty text makes a handle of one byte. The
// handle that holder had before is freed, and a null holder throws.
void String::copyToHandle(char*** holder) const {
    if (!holder)
        throwMemoryError();
    // The new handle is made before the old one is freed, so a failure leaves the holder as it was.
    char** handle = allocateHandle(byteLength_ + 1);
    if (byteLength_ > 0)
        std::memcpy(*handle, buffer_, std::size_t(byteLength_));
    (*handle)[byteLength_] = 0;
    freeHandle(holder);
    *holder = handle;
}

// Access and sizes.

int String::countLength() const {
    charLength_ = countStarts(buffer_, 0, byteLength_);
    return charLength_;
}

[[gnu::hot]] int String::getByteLength(int charCount) const {
    if (charCount < 0)
        return byteLength_;
    return offsetClipped(unsigned(charCount));
}

int String::countCharacters(int byteCount) const {
    if (byteCount < 0 || byteCount >= byteLength_)
        return getLength();
    if (byteCount == 0)
        return 0;
    int index = 0, offset = 0;
    // The count goes forward, so the remembered position helps when it is not past byteCount. A
    // byteCount inside a character counts that character: in characters of 1, 2 and 1 bytes, the
    // first 2 bytes give 2.
    if (cachedIndex_ >= 0 && cachedOffset_ <= byteCount) {
        index = cachedIndex_;
        offset = cachedOffset_;
    }
    int end = 0;
    index += countStarts(buffer_, offset, byteCount, &end);
    if (end < byteLength_)
        remember(index, end);
    return index;
}

void String::reserve(unsigned byteCount) {
    if (byteCount == 0)
        return;
    if (byteCount >= unsigned(INT_MAX))
        throwMemoryError();
    ensureRoom(int(byteCount));
}

char* String::copyToBuffer(char* buffer, int charCount) const {
    if (!buffer)
        return nullptr;
    // buffer must have room for these bytes and the closing 0; its size cannot be checked here. A
    // negative charCount copies everything.
    const int n = getByteLength(charCount);
    if (n > 0)
        std::memcpy(buffer, buffer_, std::size_t(n));
    buffer[n] = 0;
    return buffer;
}

unsigned short* String::copyToUnicode(unsigned short* buffer, unsigned bufferBytes) const {
    if (!buffer)
        return nullptr;
    if (bufferBytes < 2)
        return buffer; // not even the terminating 0 fits
    if (bufferBytes < 3 || byteLength_ == 0) {
        buffer[0] = 0;
        return buffer;
    }
    const hostapi::UniString units = toUniString();
    std::size_t n = units.units.size();
    // One unit is kept back for the closing 0: a buffer of 10 bytes takes 4 units and the 0. npos
    // means that the buffer is large enough for the whole text.
    if (bufferBytes != npos && n > bufferBytes / 2 - 1) {
        n = bufferBytes / 2 - 1;
        if (n > 0 && units.units[n - 1] >= 0xD800 && units.units[n - 1] <= 0xDBFF)
            --n; // keep a surrogate pair whole
    }
    for (std::size_t i = 0; i < n; ++i)
        buffer[i] = units.units[i];
    buffer[n] = 0;
    return buffer;
}

// Editing.

String& String::append(const char* text, int byteCount) {
    if (!text || byteCount == 0)
        return *this;
    int chars = -1;
    const int n = wholeBytes(text, byteCount, charLength_ >= 0 ? &chars : nullptr);
    appendCharacters(text, n, chars);
    return *this;
}

// charCount must be the true count whenever charLength_ is known, as it is added without a check;
// -1 is for texts whose count is unknown. When the block has no room for the bytes and their NUL,
// the edit goes to replaceBytes.
void String::appendCharacters(const char* bytes, int byteCount, int charCount) {
    if (byteCount <= 0)
        return;
    const int from = byteLength_;
    if (byteCount >= blockSize() - from) {
        // A larger block: the general edit, which also copes with bytes out of this text.
        replaceBytes(from, from, bytes, byteCount, 0, charCount, -1);
        return;
    }
    const int length = from + byteCount;
    if (capacity_ <= length)
        capacity_ = length + 1;
    if (charLength_ >= 0)
        charLength_ += charCount;
    // A stray continuation byte in front may join the last character of the text: count again then. The
    // remembered position lies before from and stays right.
    if (from > 0 && utf8::isContinuation(static_cast<unsigned char>(bytes[0]))) {
        charLength_ = -1;
        forget();
    }
    byteLength_ = length;
    // The bytes may come from this same text, which memmove allows; the NUL goes in last, once
    // they have been read.
    char* at = buffer_ + from;
    if (byteCount == 1)
        *at = *bytes;
    else
        std::memmove(at, bytes, std::size_t(byteCount));
    at[byteCount] = 0;
}

String& String::append(const String& text) {
    if (text.byteLength_ > 0)
        appendCharacters(text.buffer_, text.byteLength_, charLength_ >= 0 ? text.getLength() : -1);
    return *this;
}

String& String::append(char c) {
    if (c != 0)
        appendCharacters(&c, 1, 1);
    return *this;
}

void String::insert(unsigned pos, const String& src, int srcPos, int srcCount) {
    replace(pos, 0, src, srcPos, srcCount);
}

void String::erase(unsigned pos, unsigned count) {
    replace(pos, count, String(), 0, -1);
}

// Substrings and search.

String String::getSubstring(unsigned start, unsigned count) const {
    String out;
    if (start == npos || byteLength_ == 0 || count == 0)
        return out;
    const int from = offsetClipped(start);
    if (from >= byteLength_)
        return out;
    int to = byteLength_, chars = -1;
    if (count != npos) {
        // count is lowered so that the sum cannot wrap. When the cut falls before the text's end,
        // all count characters were there and the new text's count is known; otherwise it is left
        // open.
        to = offsetClipped(start + std::min(count, unsigned(INT_MAX) - start));
        if (to < byteLength_)
            chars = int(count);
    }
    out.setBytes(buffer_ + from, to - from, chars);
    return out;
}

// First occurrence of the pattern bytes that starts a character at or after the start (offset, index); gives the
// index (and the offset in *at), -1 when there is none.
int String::findFirstMatch(const char* pattern, int patternBytes, int offset, int index, int* at) const {
    while (offset <= byteLength_ - patternBytes) {
        const void* hit =
            memmem(buffer_ + offset, std::size_t(byteLength_ - offset), pattern, std::size_t(patternBytes));
        if (!hit)
            return -1;
        const int target = int(static_cast<const char*>(hit) - buffer_);
        int end = 0;
        // memmem compares bytes, so a pattern that starts with a stray byte can hit inside a
        // longer character. Counting the starts up to the hit shows this: end then lies beyond
        // target, and the search goes on from end with index still matching offset.
        index += countStarts(buffer_, offset, target, &end);
        offset = end;
        if (offset == target) {
            remember(index, offset);
            if (at)
                *at = offset;
            return index;
        }
    }
    return -1;
}

// The pattern of a search: the first textLength characters of text (-1: all) and their count.
int String::patternOf(const char* text, int textLength, int* chars) {
    // Null, an empty text and a length of 0 all give no pattern, and the searches then answer -1:
    // an empty text is found nowhere.
    if (!text || !*text || textLength == 0) {
        *chars = 0;
        return 0;
    }
    if (textLength < 0) {
        const int n = int(std::strlen(text));
        *chars = countStarts(text, 0, n);
        return n;
    }
    int left = textLength;
    const int n = advance(text, 0, int(std::strlen(text)), left);
    *chars = textLength - left;
    return n;
}

int String::find(const char* text, unsigned from, int textLength) const {
    int chars = 0;
    const int n = patternOf(text, textLength, &chars);
    // A pattern that cannot fit after from is refused before the bytes are searched. The sum is
    // taken in 64 bits, so a from of npos cannot wrap to a small number.
    if (n == 0 || byteLength_ == 0 || std::uint64_t(from) + unsigned(chars) > unsigned(getLength()))
        return -1;
    return findFirstMatch(text, n, offsetClipped(from), int(from), nullptr);
}

int String::find(const String& text, unsigned from) const {
    return find(text.getText(), from, -1);
}

int String::findChar(char c, unsigned from) const {
    if (c == 0 || byteLength_ == 0 || from >= unsigned(getLength()))
        return -1;
    int offset = offsetClipped(from), index = int(from);
    while (offset < byteLength_) {
        const void* hit = std::memchr(buffer_ + offset, c, std::size_t(byteLength_ - offset));
        if (!hit)
            return -1;
        const int target = int(static_cast<const char*>(hit) - buffer_);
        int end = 0;
        index += countStarts(buffer_, offset, target, &end);
        offset = end;
        if (offset == target) {
            const int width = utf8::charBytes(buffer_ + offset);
            // A c of 0x80 or more is found where that byte stands alone as no character; one
            // inside a longer character fails the test of offset above or has a larger width here.
            if (width == 1) {
                remember(index, offset);
                return index;
            }
            // c is the lead byte of a longer character: the search goes on after it.
            offset += width;
            ++index;
        }
    }
    return -1;
}

int String::findLast(const char* text, unsigned from, int textLength) const {
    int chars = 0;
    const int n = patternOf(text, textLength, &chars);
    const int length = getLength();
    if (n == 0 || byteLength_ == 0 || chars > length)
        return -1;
    // from is the last start allowed; npos, or one too near the end, moves back to the last place
    // where the pattern fits. For "ab" in "abab" that is 4 - 2 = 2, and a from of 1 finds the "ab"
    // at 0.
    int index = (from == npos || std::uint64_t(from) + unsigned(chars) > unsigned(length)) ? length - chars : int(from);
    int offset = offsetClipped(unsigned(index));
    const std::string_view text_(buffer_, std::size_t(byteLength_));
    const std::string_view pattern(text, std::size_t(n));
    int limit = offset; // the last start allowed
    for (;;) {
        const std::size_t hit = text_.rfind(pattern, std::size_t(limit));
        if (hit == std::string_view::npos)
            return -1;
        const int target = int(hit);
        // Walk back from the known start to the first character start at or before the hit.
        while (offset > target) {
            int step = 1;
            offset = retreat(buffer_, offset, step);
            --index;
        }
        if (offset == target) {
            remember(index, offset);
            return index;
        }
        limit = offset; // the hit began inside a character: go on from the start of that character
    }
}

int String::findLast(const String& text, unsigned from) const {
    return findLast(text.getText(), from, -1);
}

int String::findWord(const char* text, unsigned from, int textLength) const {
    int chars = 0;
    const int n = patternOf(text, textLength, &chars);
    if (n == 0 || byteLength_ == 0 || std::uint64_t(from) + unsigned(chars) > unsigned(getLength()))
        return -1;
    int offset = offsetClipped(from), index = int(from);
    for (;;) {
        int at = 0;
        const int found = findFirstMatch(text, n, offset, index, &at);
        if (found < 0)
            return -1;
        // A hit counts when neither neighbour is a word character; an end of the text is as good
        // as a blank. In "concat cat" the search for "cat" refuses the hit at 3 because of the "n"
        // before it and takes the one at 7.
        const bool before = at > 0 && isWordChar(utf8::previous(buffer_, buffer_ + at));
        const bool after = at + n < byteLength_ && isWordChar(buffer_ + at + n);
        if (!before && !after) {
            remember(found, at);
            return found;
        }
        // The next try starts one character after the refused hit, not after the whole pattern, so
        // an overlapping hit is still seen.
        offset = at + utf8::charBytes(buffer_ + at);
        index = found + 1;
    }
}

int String::findWord(const String& text, unsigned from) const {
    return findWord(text.getText(), from, -1);
}

// findFirstOf and findFirstNotOf share this walk: match is told whether the character is in the
// set and says whether that makes a hit.
template <typename Match> int String::findFirstMatchOf(const String& set, unsigned from, Match match) const {
    if (byteLength_ == 0 || from >= unsigned(getLength()))
        return -1;
    const CharSet members(set);
    int offset = offsetClipped(from), index = int(from);
    while (offset < byteLength_) {
        const int w = utf8::charBytes(buffer_ + offset);
        if (match(members.contains(buffer_ + offset, w))) {
            remember(index, offset);
            return index;
        }
        offset += w;
        ++index;
    }
    return -1;
}

template <typename Match> int String::findLastMatchOf(const String& set, int from, Match match) const {
    const int length = getLength();
    if (byteLength_ == 0 || from < -1)
        return -1;
    int index = (from == -1 || from >= length) ? length - 1 : from;
    const CharSet members(set);
    int offset = offsetClipped(unsigned(index));
    for (;;) {
        if (match(members.contains(buffer_ + offset, utf8::charBytes(buffer_ + offset)))) {
            remember(index, offset);
            return index;
        }
        if (offset == 0)
            return -1;
        offset = int(utf8::previous(buffer_, buffer_ + offset) - buffer_);
        --index;
    }
}

int String::findFirstOf(const String& set, unsigned from) const {
    if (set.isEmpty())
        return -1;
    return findFirstMatchOf(set, from, [](bool in) { return in; });
}

// An empty set is allowed here: no character is in it, so from itself is the answer while the text
// reaches that far.
int String::findFirstNotOf(const String& set, unsigned from) const {
    return findFirstMatchOf(set, from, [](bool in) { return !in; });
}

int String::findLastOf(const String& set, int from) const {
    if (set.isEmpty())
        return -1;
    return findLastMatchOf(set, from, [](bool in) { return in; });
}

int String::findLastNotOf(const String& set, int from) const {
    return findLastMatchOf(set, from, [](bool in) { return !in; });
}

bool String::findDelimitedRange(unsigned& start, unsigned& end, const String& delimiters) const {
    const int first = findFirstOf(delimiters, start);
    if (first < 0) {
        start = npos;
        end = npos;
        return false;
    }
    const int offset = offsetClipped(unsigned(first));
    // The range closes at the same character that opened it, not at another from the set. In
    // a"b'c"d with both quotes as delimiters and start 0, the result is start 2 and end 5. Without
    // a closing one, start is still moved, end is npos and the answer is false.
    const String delimiter(buffer_ + offset, utf8::charBytes(buffer_ + offset));
    start = unsigned(first + 1);
    const int second = find(delimiter, start);
    end = second < 0 ? npos : unsigned(second);
    return second >= 0;
}

LineBreak String::findLineBreak(unsigned from, int end) const {
    LineBreak result;
    const int length = getLength();
    const int stop = (end < 0 || end > length) ? length : end;
    if (from >= unsigned(stop))
        return result;
    int offset = offsetClipped(from), index = int(from);
    const int stopOffset = offsetClipped(unsigned(stop));
    while (offset < stopOffset) {
        const char c = buffer_[offset];
        if (c == '\r' || c == '\n') {
            result.position = index;
            int next = index + 1;
            if (next < stop) {
                // The two bytes "\r\n" or "\n\r" make one break if the second lies before stop,
                // while the same byte twice makes two. In "ab\r\ncd" position is 2 and nextLine 4;
                // a break with nothing after it before stop gives a nextLine of -1.
                const char partner = c == '\r' ? '\n' : '\r';
                if (buffer_[offset + 1] == partner)
                    ++next;
            }
            result.nextLine = next < stop ? next : -1;
            remember(index, offset);
            return result;
        }
        offset += utf8::charBytes(buffer_ + offset);
        ++index;
    }
    return result;
}

std::int64_t String::getTrailingNumber(unsigned start, int maxBytes) const {
    const String copy(*this, start, maxBytes);
    if (copy.isEmpty())
        return -1;
    hostapi::UnicodeServices& u = unicode();
    const char* s = copy.buffer_;
    int offset = copy.byteLength_;
    // Walks back over the digits at the end: for "Layer 12" it stops after the blank, which leaves
    // "12" to be read.
    while (offset > 0) {
        const char* prev = utf8::previous(s, s + offset);
        if (!u.isDigit(prev, Utf8))
            break;
        offset = int(prev - s);
    }
    if (offset == 0 || offset == copy.byteLength_)
        return -1; // all digits, or no digit at the end
    // An unsigned fits the 64-bit result, so -1 cannot be mistaken for a number read. Digits
    // beyond its range fail and give -1 as well.
    unsigned value = 0;
    if (!String(s + offset).readNumber(value))
        return -1;
    return value;
}

// Character classes.

template <typename Test> int String::classify(unsigned start, int count, Test test) const {
    if (byteLength_ == 0 || count == 0 || start >= unsigned(getLength()))
        return 0;
    int offset = offsetClipped(start);
    int end = byteLength_;
    if (count > 0 && std::uint64_t(start) + unsigned(count) < unsigned(getLength()))
        end = offsetClipped(start + unsigned(count));
    hostapi::UnicodeServices& u = unicode();
    int seen = 0;
    while (offset < end) {
        const char* p = buffer_ + offset;
        if (!u.isAlnum(p, Utf8))
            return 0;
        // seen gathers one bit per class met: 1 for a letter, 2 for a digit, 4 for a character
        // that is alphanumeric but neither. A character that is not alphanumeric ended the walk
        // above, so "a b" fails each of the three tests built on this.
        seen |= u.isAlpha(p, Utf8) ? 1 : u.isDigit(p, Utf8) ? 2 : 4;
        offset += utf8::charBytes(p);
    }
    return test(seen) ? 1 : 0;
}

bool String::isLetters(unsigned start, int count) const {
    return classify(start, count, [](int seen) { return seen == 1; }) != 0;
}

bool String::isDigits(unsigned start, int count) const {
    return classify(start, count, [](int seen) { return seen == 2; }) != 0;
}

bool String::isLettersAndDigits(unsigned start, int count) const {
    // Both classes must be there: "ab1" has seen 3 and passes, "ab" has 1 and fails. A character
    // of the third class passes without them.
    return classify(start, count, [](int seen) { return (seen & 3) == 3 || (seen & 4) != 0; }) != 0;
}

// Comparison.

namespace {

// Offset of the first byte where a and b differ within their first n bytes; n when there is none.
int firstDifference(const char* a, const char* b, int n) {
    int i = 0;
    // On a little-endian machine the first byte is the lowest of the word, so the lowest differing
    // bit shows where the texts part: bit 17 lies in byte 17 / 8 = 2. Other machines compare byte
    // by byte.
    if constexpr (std::endian::native == std::endian::little) {
        for (; i + 8 <= n; i += 8) {
            std::uint64_t x, y;
            std::memcpy(&x, a + i, 8);
            std::memcpy(&y, b + i, 8);
            if (x != y)
                return i + std::countr_zero(x ^ y) / 8;
        }
    }
    while (i < n && a[i] == b[i])
        ++i;
    return i;
}

// The order that the host's comparison (case type 1) gives two different non-empty texts (each NUL-terminated
// after its bytes; bBytes -1: up to the NUL) that first differ at byte at, where the bytes alone decide it: -1 or
// 1; 0 when only the host can tell. The bytes before at are the same, so where both bytes at at are ASCII (or
// a text's end) both texts have the same characters before at and these two order by their code points. Texts
// of well-formed characters only order as their bytes do; a byte that is no character is the host's to place.
[[gnu::noinline]] bool bothWellFormed(const char* a, int aBytes, const char* b, int bBytes) {
    return wellFormed(a, aBytes) && wellFormed(b, bBytes < 0 ? int(std::strlen(b)) : bBytes);
}

inline int orderByBytes(const char* a, int aBytes, const char* b, int bBytes, int at) {
    // at may be the end of the shorter text, where its NUL reads as 0 and puts it first: "ab"
    // comes before "abc".
    const unsigned char x = static_cast<unsigned char>(a[at]), y = static_cast<unsigned char>(b[at]);
    if ((x | y) < 0x80 || bothWellFormed(a, aBytes, b, bBytes))
        return x < y ? -1 : 1;
    return 0;
}

} // namespace

// For bytes that need not end in a NUL, unlike wellFormed above. Null is refused, but zero bytes
// at a real address are well formed.
bool String::isWellFormed(const char* text, int byteCount) {
    if (!text)
        return false;
    for (int i = 0; i < byteCount;) {
        if (i + 8 <= byteCount && asciiWord(text + i)) {
            i += 8;
            continue;
        }
        if (static_cast<unsigned char>(text[i]) < 0x80) {
            ++i;
            continue;
        }
        // Looks at no byte past byteCount: a character cut there is no whole character.
        const int w = utf8::charBytesWithin(text + i, byteCount - i);
        if (w <= 1)
            return false;
        i += w;
    }
    return true;
}

int String::compare(const String& other) const {
    // Empty texts are settled first, since the steps below need bytes on both sides: two are
    // equal, one alone comes first.
    if (byteLength_ == 0 || other.byteLength_ == 0)
        return (byteLength_ == 0) == (other.byteLength_ == 0) ? 0 : byteLength_ == 0 ? -1 : 1;
    const int at = firstDifference(buffer_, other.buffer_, std::min(byteLength_, other.byteLength_));
    if (at == byteLength_ && at == other.byteLength_)
        return 0;
    if (const int order = orderByBytes(buffer_, byteLength_, other.buffer_, other.byteLength_, at))
        return order;
    // Reached when one of the texts holds a byte that is no character. Here the host may call
    // texts with different bytes equal, and its result is brought to -1, 0 or 1.
    const int c = unicode().compareTexts(buffer_, byteLength_, other.buffer_, other.byteLength_, 1, Utf8);
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

// Texts with the same bytes must be settled before this call: for them at would stand on two
// closing NULs, which orderByBytes takes for a difference.
bool String::equalsUncommon(const char* text, int byteCount) const {
    const int at = firstDifference(buffer_, text, std::min(byteLength_, byteCount));
    if (orderByBytes(buffer_, byteLength_, text, byteCount, at) != 0)
        return false;
    return unicode().compareTexts(buffer_, byteLength_, text, byteCount, 1, Utf8) == 0;
}

bool String::operator==(const char* text) const {
    if (!text || !*text)
        return byteLength_ == 0;
    if (byteLength_ == 0)
        return false;
    // The text is read no further than its first byte that differs (this text has no NUL before its end).
    int at = 0;
    while (at < byteLength_ && buffer_[at] == text[at])
        ++at;
    if (at == byteLength_ && text[at] == 0)
        return true;
    if (orderByBytes(buffer_, byteLength_, text, -1, at) != 0)
        return false;
    return unicode().compareTexts(buffer_, byteLength_, text, -1, 1, Utf8) == 0;
}

// Case and order.

namespace {

// ASCII maps within itself, one byte per character, as the host's case mapping does: texts of ASCII
// bytes only change case here without a host call.
bool isAsciiText(const char* text, int byteCount) {
    int i = 0;
    for (; i + 8 <= byteCount; i += 8)
        if (!asciiWord(text + i))
            return false;
    for (; i < byteCount; ++i)
        if (static_cast<unsigned char>(text[i]) >= 0x80)
            return false;
    return true;
}

} // namespace

bool String::isAscii() const {
    return isAsciiText(buffer_, byteLength_);
}

// The caller has already written byteCount ASCII bytes and made room for the NUL; this closes the
// text and sets its lengths without a look at the bytes.
void String::setAsciiLength(int byteCount) {
    buffer_[byteCount] = 0;
    byteLength_ = byteCount;
    charLength_ = byteCount;
    forget();
}

String String::convertCase(bool upper) const {
    String out;
    if (byteLength_ == 0)
        return out;
    if (isAsciiText(buffer_, byteLength_)) {
        out.ensureRoom(byteLength_);
        for (int i = 0; i < byteLength_; ++i)
            out.buffer_[i] = upper ? upperAscii(buffer_[i]) : lowerAscii(buffer_[i]);
        out.setAsciiLength(byteLength_);
        return out;
    }
    hostapi::UnicodeServices& u = unicode();
    auto convert = [&](char* to, int capacity) {
        return upper ? u.toUpper(buffer_, byteLength_, to, capacity, Utf8)
                     : u.toLower(buffer_, byteLength_, to, capacity, Utf8);
    };
    // One pass when the converted text fits the first guess (simple case mappings grow a character by
    // at most half its bytes), a second with the exact size otherwise.
    const int guess = byteLength_ + byteLength_ / 2 + 4;
    out.ensureRoom(guess);
    // convert answers with the size that the result needs, also when that exceeds the capacity
    // given, so n tells whether the second pass is due. For 10 bytes the guess is 10 + 5 + 4 = 19.
    int n = convert(out.buffer_, guess);
    if (n > guess) {
        out.ensureRoom(n);
        convert(out.buffer_, n);
    }
    out.buffer_[n] = 0;
    out.byteLength_ = n;
    // The count carries over, which relies on the host mapping one character to one.
    out.charLength_ = charLength_;
    return out;
}

String String::toUpper() const {
    return convertCase(true);
}
String String::toLower() const {
    return convertCase(false);
}

namespace {

// Appends bytes of text converted to one case.
void appendCase(String& out, const char* text, int byteCount, bool upper) {
    if (byteCount <= 0)
        return;
    hostapi::UnicodeServices& u = unicode();
    char small[64];
    // Short runs are converted on the stack. A result above 64 bytes is made again in a string of
    // the size that the first call gave.
    const int n = upper ? u.toUpper(text, byteCount, small, sizeof small, Utf8)
                        : u.toLower(text, byteCount, small, sizeof small, Utf8);
    if (n <= int(sizeof small)) {
        out.append(small, n);
        return;
    }
    std::string big(std::size_t(n), '\0');
    upper ? u.toUpper(text, byteCount, big.data(), n, Utf8) : u.toLower(text, byteCount, big.data(), n, Utf8);
    out.append(big.data(), n);
}

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}
bool isTerminator(char c) {
    return c == '.' || c == '?' || c == '!';
}

} // namespace

String String::toSentenceCase() const {
    String out;
    if (byteLength_ == 0)
        return out;
    const char* s = buffer_;
    if (isAsciiText(s, byteLength_)) {
        // The Unicode path below, byte by byte: a sentence's first character upper case, the rest of
        // it up to the next terminator lower case, blanks and terminators as they are.
        out.ensureRoom(byteLength_);
        bool sentenceStart = true, lowering = false;
        for (int i = 0; i < byteLength_; ++i) {
            const char c = s[i];
            if (isTerminator(c)) {
                lowering = false;
                out.buffer_[i] = c;
            } else if (lowering) {
                // Blanks inside a sentence come this way and do not set sentenceStart, so "hELLO
                // wORLD. nEXT" becomes "Hello world. Next".
                out.buffer_[i] = lowerAscii(c);
            } else if (isBlank(c)) {
                sentenceStart = true;
                out.buffer_[i] = c;
            } else {
                // Right after a terminator with no blank between, the character keeps its case:
                // "file.TXT" becomes "File.Txt".
                out.buffer_[i] = sentenceStart ? upperAscii(c) : c;
                sentenceStart = false;
                lowering = true;
            }
        }
        out.setAsciiLength(byteLength_);
        return out;
    }
    out.reserve(unsigned(byteLength_));
    bool sentenceStart = true;
    int i = 0;
    while (i < byteLength_) {
        const int w = utf8::charBytes(s + i);
        const char c = s[i];
        if (w == 1 && (isBlank(c) || isTerminator(c))) {
            out.append(c);
            if (isBlank(c))
                sentenceStart = true;
            i += 1;
            continue;
        }
        if (sentenceStart) {
            appendCase(out, s + i, w, true);
            sentenceStart = false;
        } else
            out.append(s + i, w);
        i += w;
        // The run up to the next terminator goes to lower case.
        int j = i;
        // Looking at single bytes is enough, since the bytes of a longer character are all 0x80 or
        // more and cannot equal a terminator.
        while (j < byteLength_ && !isTerminator(s[j]))
            ++j;
        appendCase(out, s + i, j - i, false);
        i = j;
    }
    return out;
}

String String::toTitleCase() const {
    String out;
    if (byteLength_ == 0)
        return out;
    const char* s = buffer_;
    if (isAsciiText(s, byteLength_)) {
        // The Unicode path below, byte by byte: each word's first character upper case, the rest lower.
        out.ensureRoom(byteLength_);
        bool wordStart = true;
        for (int i = 0; i < byteLength_; ++i) {
            const char c = s[i];
            const bool blank = isBlank(c);
            // Blanks alone divide words, so "left-hand SIDE" becomes "Left-hand Side".
            out.buffer_[i] = blank ? c : wordStart ? upperAscii(c) : lowerAscii(c);
            wordStart = blank;
        }
        out.setAsciiLength(byteLength_);
        return out;
    }
    out.reserve(unsigned(byteLength_));
    int i = 0;
    while (i < byteLength_) {
        if (isBlank(s[i])) {
            out.append(s[i]);
            ++i;
            continue;
        }
        const int w = utf8::charBytes(s + i);
        appendCase(out, s + i, w, true);
        i += w;
        int j = i;
        while (j < byteLength_ && !isBlank(s[j]))
            ++j;
        appendCase(out, s + i, j - i, false);
        i = j;
    }
    return out;
}

void String::reverse() {
    if (byteLength_ < 2)
        return;
    std::string reversed(std::size_t(byteLength_), '\0');
    bool stray = false;
    for (int i = 0; i < byteLength_;) {
        const int w = utf8::charBytes(buffer_ + i);
        stray |= w == 1 && static_cast<unsigned char>(buffer_[i]) >= 0x80;
        // Whole characters are placed from the back, with their own bytes in order. Characters of
        // widths 1, 2 and 1 go to offsets 3, 1 and 0.
        std::memcpy(reversed.data() + (byteLength_ - i - w), buffer_ + i, std::size_t(w));
        i += w;
    }
    std::memcpy(buffer_, reversed.data(), std::size_t(byteLength_));
    if (stray)
        charLength_ = -1; // bytes that are no character may join others in the new order
    forget();
}

// Trimming, filling, replacing.

void String::trim(const String& chars, const String& filler, bool leading, bool trailing) {
    if (byteLength_ == 0 || (!leading && !trailing))
        return;
    const int first = findFirstNotOf(chars, 0);
    if (first < 0) {
        // Only trim characters: nothing is left, from either side.
        String::clear();
        return;
    }
    const int length = getLength();
    const int begin = leading ? first : 0;
    const int last = trailing ? findLastNotOf(chars, -1) : length - 1;
    const int removedFront = begin, removedBack = length - 1 - last;
    if (removedFront == 0 && removedBack == 0)
        return;
    String out;
    // Each character taken off is replaced by one filler on its side, so "  ab " with filler "-"
    // becomes "--ab-"; an empty filler just shortens the text.
    for (int k = 0; k < removedFront; ++k)
        out.append(filler);
    const int from = offsetClipped(unsigned(begin));
    const int to = offsetClipped(unsigned(last + 1));
    out.append(buffer_ + from, to - from);
    for (int k = 0; k < removedBack; ++k)
        out.append(filler);
    setBytes(out.buffer_, out.byteLength_, -1);
}

void String::replaceAll(const String& pattern, const String& replacement) {
    if (pattern.isEmpty() || byteLength_ == 0)
        return;
    const int n = pattern.byteLength_;
    String out;
    int offset = 0, index = 0, copied = 0, at = 0;
    bool changed = false;
    for (;;) {
        const int found = findFirstMatch(pattern.buffer_, n, offset, index, &at);
        if (found < 0)
            break;
        if (!changed)
            out.reserve(unsigned(byteLength_));
        changed = true;
        out.append(buffer_ + copied, at - copied);
        out.append(replacement);
        // The search goes on behind the hit, so text put in is not searched and replacing "a" by
        // "aa" comes to an end. This text changes after the loop, which lets pattern or
        // replacement be this text itself.
        copied = offset = at + n;
        index = found + pattern.getLength();
    }
    if (!changed)
        return;
    out.append(buffer_ + copied, byteLength_ - copied);
    setBytes(out.buffer_, out.byteLength_, out.charLength_);
}

void String::replaceEachOf(const String& set, const String& replacement) {
    if (set.isEmpty() || byteLength_ == 0)
        return;
    const CharSet members(set);
    String out;
    bool changed = false;
    for (int i = 0; i < byteLength_;) {
        const int w = utf8::charBytes(buffer_ + i);
        if (members.contains(buffer_ + i, w)) {
            out.append(replacement);
            changed = true;
        } else
            out.append(buffer_ + i, w);
        i += w;
    }
    if (changed)
        setBytes(out.buffer_, out.byteLength_, -1);
}

namespace {

// count characters of pad repeated from the left (fromLeft) or ending at the right.
String repeated(const String& pad, int count, bool fromLeft) {
    const int padLength = pad.getLength();
    String out;
    // For 5 characters of "abc", copies is 2 and drop 1. From the left that gives "abcab", with
    // the cut copy last; ending at the right it gives "bcabc", with the cut copy first. pad may
    // not be empty, as its length is a divisor.
    const int copies = (count + padLength - 1) / padLength;
    const int drop = copies * padLength - count;
    if (!fromLeft && drop > 0)
        out.append(pad.getSubstring(unsigned(drop), String::npos));
    for (int k = 0; k < copies - (drop > 0 ? 1 : 0); ++k)
        out.append(pad);
    if (fromLeft && drop > 0)
        out.append(pad.getSubstring(0, unsigned(padLength - drop)));
    return out;
}

} // namespace

// True means that the text has the width now; a longer text or an empty pad gives false and no
// change. "7" to width 3 with pad "0" becomes "007".
bool String::padLeft(unsigned width, const String& pad) {
    const unsigned length = unsigned(getLength());
    if (length == width)
        return true;
    if (pad.isEmpty() || length > width)
        return false;
    String out = repeated(pad, int(width - length), false);
    out.append(*this);
    setBytes(out.buffer_, out.byteLength_, int(width));
    return true;
}

bool String::padRight(unsigned width, const String& pad) {
    const unsigned length = unsigned(getLength());
    if (length == width)
        return true;
    if (pad.isEmpty() || length > width)
        return false;
    append(repeated(pad, int(width - length), true));
    return true;
}

// Splitting.

void String::split(const String& separator, std::vector<String>& out, bool keepEmpty) const {
    // Earlier contents of out go first, so neither this text nor separator may be one of its
    // elements.
    out.clear();
    const int n = separator.byteLength_;
    int offset = 0, index = 0, at = 0;
    // An empty separator divides nothing, and the whole text becomes the one piece.
    if (n > 0 && byteLength_ > 0) {
        for (;;) {
            const int found = findFirstMatch(separator.buffer_, n, offset, index, &at);
            if (found < 0)
                break;
            // "a,,b" gives "a", "" and "b" with keepEmpty, and "a" and "b" without.
            if (at > offset || keepEmpty) {
                String chunk;
                chunk.setBytes(buffer_ + offset, at - offset, found - index);
                out.push_back(std::move(chunk));
            }
            offset = at + n;
            index = found + separator.getLength();
        }
    }
    // This is the rest after the last separator: with keepEmpty, "a," ends in an empty piece, and
    // an empty text gives one empty piece.
    if (byteLength_ > offset || keepEmpty) {
        String chunk;
        chunk.setBytes(buffer_ + offset, byteLength_ - offset, charLength_ >= 0 ? charLength_ - index : -1);
        out.push_back(std::move(chunk));
    }
}

int String::splitLines(std::vector<LineRange>& out, unsigned from, int end) const {
    const int length = getLength();
    const int stop = (end < 0 || end > length) ? length : end;
    if (from >= unsigned(stop))
        return 0;
    // Ranges are added behind what out already holds, and the answer is the number of those added.
    // Starts and lengths are in characters: "ab\r\ncd" gives start 0 with length 2 and start 4
    // with length 2.
    const std::size_t before = out.size();
    int offset = offsetClipped(from), index = int(from), lineStart = int(from);
    const int stopOffset = offsetClipped(unsigned(stop));
    while (offset < stopOffset) {
        const char c = buffer_[offset];
        if (c != '\r' && c != '\n') {
            offset += utf8::charBytes(buffer_ + offset);
            ++index;
            continue;
        }
        out.push_back(LineRange{std::uint32_t(lineStart), std::uint32_t(index - lineStart)});
        ++index;
        ++offset;
        if (index >= stop)
            return int(out.size() - before);
        if (buffer_[offset] == (c == '\r' ? '\n' : '\r')) {
            ++index;
            ++offset;
        }
        lineStart = index;
    }
    out.push_back(LineRange{std::uint32_t(lineStart), std::uint32_t(stop - lineStart)});
    return int(out.size() - before);
}

// Number texts.

namespace {

template <typename T> void assignInteger(String& s, T value) {
    // A 64-bit number takes at most 20 characters with its sign, so 32 suffice and the error code
    // of the result needs no test.
    char text[32];
    const auto r = std::to_chars(text, text + sizeof text, value);
    s.assign(text, int(r.ptr - text));
}

} // namespace

String& String::assignNumber(short value) {
    return assignNumber(int(value));
}
String& String::assignNumber(unsigned short value) {
    return assignNumber(unsigned(value));
}
String& String::assignNumber(int value) {
    assignInteger(*this, value);
    return *this;
}
String& String::assignNumber(unsigned int value) {
    assignInteger(*this, value);
    return *this;
}
String& String::assignNumber(long long value) {
    assignInteger(*this, value);
    return *this;
}
String& String::assignNumber(unsigned long long value) {
    assignInteger(*this, value);
    return *this;
}
String& String::assignNumber(double value) {
    // Six significant digits, as the general format of printf: 1234567 gives "1.23457e+06".
    char text[64];
    const auto r = std::to_chars(text, text + sizeof text, value, std::chars_format::general, 6);
    assign(text, int(r.ptr - text));
    return *this;
}

bool String::readNumber(int& out) const {
    return readValue<int>(*this, out, [](const char* p, int& v) {
        // Streams read an int through a long and clip it to the range of int.
        long wide = 0;
        // If even the long overflows, wide holds its limit, and the tests below still bring that
        // to the limit of int.
        const bool ok = extractInteger(p, wide);
        if (wide < INT_MIN) {
            v = INT_MIN;
            return false;
        }
        if (wide > INT_MAX) {
            v = INT_MAX;
            return false;
        }
        v = int(wide);
        return ok;
    });
}

bool String::readNumber(unsigned int& out) const {
    return readValue<unsigned>(*this, out, extractInteger<unsigned>);
}
bool String::readNumber(long long& out) const {
    return readValue<long long>(*this, out, extractInteger<long long>);
}
bool String::readNumber(unsigned long long& out) const {
    return readValue<unsigned long long>(*this, out, extractInteger<unsigned long long>);
}
bool String::readNumber(double& out) const {
    return readValue<double>(*this, out, extractDouble);
}

// Internals.

int String::locate(int index) const {
    // Unlike offsetClipped this throws for an index outside the text. When the count is unknown,
    // the end shows up in the walk, so the offset is tested again after it.
    if (index < 0 || byteLength_ == 0 || (charLength_ >= 0 && index >= charLength_))
        throw std::out_of_range("");
    const int offset = offsetClipped(unsigned(index));
    if (offset >= byteLength_)
        throw std::out_of_range("");
    return offset;
}

int String::offsetClipped(unsigned index) const {
    if (index == 0 || byteLength_ == 0)
        return 0;
    if (charLength_ >= 0 && index >= unsigned(charLength_))
        return byteLength_;
    const int target = int(std::min(index, unsigned(INT_MAX)));
    // Start from the nearest known place: the start, the remembered position or the end.
    int fromIndex = 0, fromOffset = 0;
    int distance = target;
    // With 100 known characters and position 40 remembered, index 45 is reached by 5 steps on from
    // there, and index 95 by 5 steps back from the end.
    if (cachedIndex_ >= 0 && std::abs(target - cachedIndex_) < distance) {
        fromIndex = cachedIndex_;
        fromOffset = cachedOffset_;
        distance = std::abs(target - cachedIndex_);
    }
    if (charLength_ >= 0 && charLength_ - target < distance) {
        fromIndex = charLength_;
        fromOffset = byteLength_;
    }
    int offset;
    if (target >= fromIndex) {
        int left = target - fromIndex;
        offset = advance(buffer_, fromOffset, byteLength_, left);
        if (left > 0) {
            charLength_ = target - left; // the text ended first
            return byteLength_;
        }
    } else {
        int left = fromIndex - target;
        offset = retreat(buffer_, fromOffset, left);
    }
    // Reaching the end exactly shows that the text has target characters, so the count is learned;
    // the end itself is not remembered as a position.
    if (offset < byteLength_)
        remember(target, offset);
    else
        charLength_ = target;
    return offset;
}

int String::wholeBytes(const char* text, int byteCount, int* charCount) {
    if (byteCount < 0) {
        const int n = int(std::strlen(text));
        if (charCount)
            *charCount = countStarts(text, 0, n);
        return n;
    }
    // The text ends at its NUL or at the budget; the bytes after a NUL are never read.
    const int limit = int(strnlen(text, std::size_t(byteCount)));
    // A NUL before the budget's end lets charBytes look ahead up to it. Otherwise nothing marks
    // the end, and charBytesWithin must keep inside the limit: of a one-byte and a two-byte
    // character with a budget of 2, just the first is taken.
    const bool terminated = limit < byteCount;
    int offset = 0, chars = 0;
    while (offset < limit) {
        if (offset + 8 <= limit && asciiWord(text + offset)) {
            offset += 8;
            chars += 8;
            continue;
        }
        const int w =
            terminated ? utf8::charBytes(text + offset) : utf8::charBytesWithin(text + offset, limit - offset);
        if (w <= 0)
            break; // a character that the budget cuts
        offset += w;
        ++chars;
    }
    if (charCount)
        *charCount = chars;
    return offset;
}

// A first text that fits goes into the object; anything larger into a host block.
void String::grow(int byteLength) {
    if (byteLength < 0 || byteLength >= INT_MAX)
        throwMemoryError();
    const int needed = byteLength + 1;
    const int size = blockSize();
    // Half as much again is taken when a buffer exists: a block of 100 bytes that needs 101 grows
    // to 150. A first host block has just the size needed.
    if (needed > size) {
        if (!buffer_ && needed <= LocalBytes) {
            buffer_ = storage_.local;
            buffer_[0] = 0;
        } else {
            // The host block grows geometrically behind the capacity the text asks for, so appends stay linear.
            const int block =
                buffer_
                    ? int(std::min<std::int64_t>(INT_MAX, std::max<std::int64_t>(needed, std::int64_t(size) * 3 / 2)))
                    : needed;
            if (isLocal()) {
                // The text is copied out of the object before buffer_ is turned to the new block;
                // an allocation that throws leaves both as they were.
                char* moved = allocatePointer(block);
                std::memcpy(moved, storage_.local, std::size_t(LocalBytes));
                buffer_ = moved;
            } else {
                const bool fresh = buffer_ == nullptr;
                resizePointer(&buffer_, block);
                if (fresh)
                    buffer_[0] = 0;
            }
            storage_.blockSize = block;
        }
    }
    capacity_ = std::max(capacity_, needed);
}

void String::setBytes(const char* bytes, int byteCount, int charCount) {
    if (byteCount <= 0) {
        String::clear();
        return;
    }
    // Bytes out of this text's own block fit already, and making room could move the block from
    // under them. memmove then copes with the overlap.
    const bool own = buffer_ && bytes >= buffer_ && bytes < buffer_ + blockSize();
    if (!own)
        ensureRoom(byteCount);
    std::memmove(buffer_, bytes, std::size_t(byteCount));
    buffer_[byteCount] = 0;
    byteLength_ = byteCount;
    charLength_ = charCount;
    forget();
}

void String::replaceBytes(int from, int to, const char* bytes, int byteCount, int charsRemoved, int charsInserted,
                          int fromIndex) {
    std::string own;
    if (byteCount > 0 && buffer_ && bytes >= buffer_ && bytes < buffer_ + blockSize()) {
        own.assign(bytes, std::size_t(byteCount)); // the source is part of this text, which is about to move
        bytes = own.data();
    }
    const std::int64_t length = std::int64_t(byteLength_) - (to - from) + byteCount;
    if (length >= INT_MAX)
        throwMemoryError();
    ensureRoom(int(length));
    // The tail moves before the new bytes are written, or they could run over it. In "abcdef" with
    // bytes 2 to 5 replaced by two, the "f" goes from 5 to 4. No move is due when there is no tail
    // or the lengths are equal.
    if (to != byteLength_ && from + byteCount != to)
        std::memmove(buffer_ + from + byteCount, buffer_ + to, std::size_t(byteLength_ - to));
    if (byteCount > 0)
        std::memcpy(buffer_ + from, bytes, std::size_t(byteCount));
    byteLength_ = int(length);
    buffer_[byteLength_] = 0;
    // The count follows by arithmetic when all three numbers are known; a -1 among them leaves it
    // to be taken later.
    if (charLength_ >= 0 && charsRemoved >= 0 && charsInserted >= 0)
        charLength_ = charLength_ - charsRemoved + charsInserted;
    else
        charLength_ = -1;
    // A remembered position at or before from is untouched by the edit. One after it may have
    // shifted and gives way to from itself, if its index is known.
    if (cachedIndex_ >= 0 && cachedOffset_ > from) {
        if (fromIndex >= 0 && from < byteLength_)
            remember(fromIndex, from);
        else
            forget();
    }
    // A byte that is no character may join the bytes put next to it into one character: count again then.
    const int joints[2] = {from, from + byteCount};
    for (int j : joints)
        if (j > 0 && j < byteLength_ && utf8::isContinuation(static_cast<unsigned char>(buffer_[j]))) {
            charLength_ = -1;
            forget();
        }
}

// Free operators.

String operator+(const String& a, const String& b) {
    String out;
    out.reserve(unsigned(a.getByteLength() + b.getByteLength()));
    out.append(a);
    out.append(b);
    return out;
}

String operator+(const String& a, const char* b) {
    String out(a);
    out.append(b);
    return out;
}

String operator+(const char* a, const String& b) {
    String out(a);
    out.append(b);
    return out;
}

} // namespace kestrova
