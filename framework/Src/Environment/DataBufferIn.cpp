#include "Src/Environment/DataBufferIn.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "Src/Environment/CharCodeConverter.h"
#include "Src/Environment/DataFile.h"
#include "Src/Environment/HostAreas.h"
#include "Src/Environment/Memory.h"
#include "Src/Environment/MemoryBlock.h"
#include "Src/Environment/NumberText.h"
#include "hostapi/Unicode.h"

namespace kestrova {

namespace {

constexpr char32_t kUnknown = 0xFFFFFFFFu; // a character of a code page other than Unicode

// Bytes of the UTF-8 character at p, looking at most at available bytes (0 at a NUL).
inline int utf8Width(const char* p, int available) {
    if (available >= 4)
        return hostapi::utf8::charBytes(p);
    char padded[5] = {};
    std::memcpy(padded, p, size_t(std::max(available, 0)));
    return hostapi::utf8::charBytes(padded);
}

inline char32_t unit16(const unsigned char* p, bool big) {
    return big ? char32_t(p[0] << 8 | p[1]) : char32_t(p[1] << 8 | p[0]);
}

inline char32_t unit32(const unsigned char* p, bool big) {
    return big ? char32_t(p[0]) << 24 | char32_t(p[1]) << 16 | char32_t(p[2]) << 8 | p[3]
               : char32_t(p[3]) << 24 | char32_t(p[2]) << 16 | char32_t(p[1]) << 8 | p[0];
}

// The bytes of eight that are below 0x0E (NUL, CR, LF and other controls) or above 0x7F, as their high
// bits; the lowest one set is exact (a borrow can only mark bytes above a marked one).
inline std::uint64_t lookMask(std::uint64_t x) {
    constexpr std::uint64_t ones = 0x0101010101010101ull, highs = 0x8080808080808080ull;
    return (x & highs) | ((x - ones * 0x0E) & ~x & highs);
}

} // namespace

// The set of delimiter characters of one text read: single bytes in a bit table, longer characters listed.
// Lives on the stack and is cheap to make: a read allocates nothing for it.
struct DataBufferIn::Delimiters {
    struct Wide {
        const char* bytes;
        int length;
    };
    std::uint64_t bits[4] = {};
    Wide wide[16];
    int wideCount = 0;
    bool complete = true; // false when there were too many long characters to list

    // ASCII delimiters given as a NUL-terminated list.
    explicit Delimiters(const char* ascii) {
        for (; *ascii; ++ascii)
            add((unsigned char)*ascii);
    }
    explicit Delimiters(const String* delimiters) {
        if (!delimiters)
            return;
        const char* text = delimiters->getText();
        const int length = delimiters->getByteLength();
        for (int i = 0; i < length;) {
            const int w = utf8Width(text + i, length - i);
            if (w <= 0)
                break;
            if (w == 1 && (unsigned char)text[i] < 0x80)
                add((unsigned char)text[i]);
            else if (wideCount < 16)
                wide[wideCount++] = {text + i, w};
            else
                complete = false;
            i += w;
        }
    }
    void add(unsigned char b) { bits[b >> 6] |= std::uint64_t(1) << (b & 63); }
    // Whether every single-byte delimiter is a byte below 0x0E, which lookMask marks.
    bool onlyLow() const { return (bits[0] >> 0x0E) == 0 && bits[1] == 0; }
    bool has(unsigned char b) const { return (bits[b >> 6] >> (b & 63)) & 1; }
    bool hasWide(const char* p, int w) const {
        for (int k = 0; k < wideCount; ++k)
            if (wide[k].length == w && std::memcmp(wide[k].bytes, p, size_t(w)) == 0)
                return true;
        return false;
    }
};

DataBufferIn::DataBufferIn() {
    reset(99);
}
DataBufferIn::DataBufferIn(DataFile* file, int textCodePage) {
    open(file, textCodePage);
}
DataBufferIn::DataBufferIn(char* pointerBlock, int textCodePage) {
    open(pointerBlock, textCodePage);
}
DataBufferIn::DataBufferIn(const char* bytes, int length, int textCodePage) {
    open(bytes, length, textCodePage);
}
DataBufferIn::DataBufferIn(MemoryBlock& block, int textCodePage) {
    open(block, textCodePage);
}
DataBufferIn::DataBufferIn(const String& text, int textCodePage) {
    open(text, textCodePage);
}

DataBufferIn::~DataBufferIn() {
    try {
        release();
    } catch (...) { // a destructor lets no memory failure out
    }
}

void DataBufferIn::release() {
    if (stage_)
        freePointer(&stage_);
    stage_ = nullptr;
    stageCapacity_ = 0;
}

void DataBufferIn::reset(int textCodePage) {
    state_ = 0;
    file_ = nullptr;
    data_ = nullptr;
    position_ = 0;
    size_ = 0;
    remaining_ = 0;
    line_ = 1;
    column_ = 0;
    textCodePage_ = textCodePage;
    dataCodePage_ = 99;
    textMode_ = false;
    lastWasCR_ = false;
    bigEndian_ = false;
    lastResult_ = 0;
}

void DataBufferIn::open() {
    release();
    reset(99);
}

void DataBufferIn::open(DataFile* file, int textCodePage) {
    release();
    reset(textCodePage);
    if (!file)
        return;
    file_ = file;
    bool big = false;
    dataCodePage_ = file->detectByteOrderMark(true, &big);
    bigEndian_ = big;
    const unsigned size = file->getSize(), position = file->getPosition();
    remaining_ = size > position ? std::int64_t(size - position) : 0;
    stageCapacity_ = int(std::min<std::int64_t>(remaining_, StageSize));
    if (stageCapacity_ > 0)
        stage_ = allocatePointer(stageCapacity_);
    data_ = stage_;
}

void DataBufferIn::open(char* pointerBlock, int textCodePage) {
    release();
    reset(textCodePage);
    if (!pointerBlock)
        return;
    data_ = pointerBlock;
    size_ = getPointerSize(pointerBlock);
}

void DataBufferIn::open(const char* bytes, int length, int textCodePage) {
    release();
    reset(textCodePage);
    if (!bytes || length <= 0)
        return;
    data_ = bytes;
    size_ = length;
}

void DataBufferIn::open(MemoryBlock& block, int textCodePage) {
    release();
    reset(textCodePage);
    if (block.isEmpty())
        return;
    data_ = block.getData();
    size_ = block.getSize();
}

void DataBufferIn::open(const String& text, int textCodePage) {
    release();
    reset(textCodePage);
    data_ = text.getText();
    size_ = text.getByteLength();
}

int DataBufferIn::getError() const {
    return file_ ? file_->getError() : lastMemoryError();
}

bool DataBufferIn::refill(int* shift) {
    if (shift)
        *shift = 0;
    if (remaining_ == 0) {
        if (position_ >= size_)
            setState(StateEnd);
        return true;
    }
    if (!file_) {
        setState(StateEnd);
        return false;
    }
    const int keep = std::max(0, size_ - position_);
    if (keep > 0 && position_ > 0)
        std::memmove(stage_, stage_ + position_, size_t(keep));
    if (shift)
        *shift = std::min(position_, size_);
    int n = int(std::min<std::int64_t>(stageCapacity_ - keep, remaining_));
    if (n >= 1) {
        unsigned got = 0;
        if (!file_->readBytes(stage_ + keep, unsigned(n), &got)) {
            setState(StateFail);
            remaining_ = 0;
            size_ = keep;
            position_ = 0;
            return false;
        }
        n = int(got);
    }
    remaining_ -= n;
    size_ = keep + n;
    position_ = 0;
    return true;
}

int DataBufferIn::decode(int cursor, char32_t& codePoint) {
    const int available = size_ - cursor;
    const auto* p = reinterpret_cast<const unsigned char*>(data_ + cursor);
    codePoint = kUnknown;
    switch (CharCodeConverter::normalise(dataCodePage_)) {
    case 99: {
        if (p[0] < 0x80) {
            codePoint = p[0];
            return p[0] ? 1 : 0;
        }
        const int w = utf8Width(data_ + cursor, available);
        codePoint = hostapi::utf8::decode(data_ + cursor, w);
        return w;
    }
    case 100: {
        if (available < 2)
            return -1;
        const char32_t u = unit16(p, bigEndian_);
        if (u == 0 || (u >= 0xDC00 && u <= 0xDFFF))
            return 0;
        if (u >= 0xD800 && u <= 0xDBFF) { // a surrogate pair is one character
            if (available < 4)
                return -1;
            const char32_t low = unit16(p + 2, bigEndian_);
            if (low < 0xDC00 || low > 0xDFFF)
                return 0;
            codePoint = 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00);
            return 4;
        }
        codePoint = u;
        return 2;
    }
    case 101: {
        if (available < 4)
            return -1;
        const char32_t c = unit32(p, bigEndian_);
        if (c == 0 || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
            return 0;
        codePoint = c;
        return 4;
    }
    default: {
        hostapi::CharConversionServices* host = host::charConversion();
        const int w = host ? host->charBytes(data_ + cursor, available, dataCodePage_) : 0;
        if (w == 1 && p[0] < 0x80)
            codePoint = p[0];
        return w;
    }
    }
}

void DataBufferIn::countLine(char32_t codePoint) {
    if (codePoint == '\r') {
        ++line_;
        column_ = 0;
        lastWasCR_ = true;
        return;
    }
    if (codePoint == '\n' && !lastWasCR_) {
        ++line_;
        column_ = 0;
    }
    lastWasCR_ = false;
}

int DataBufferIn::readCharacter(String& out, int& cursor) {
    out.clear();
    if (size_ < cursor + 6) {
        int shift = 0;
        if (!refill(&shift))
            return ReadRefillFailed;
        cursor = std::max(cursor - shift, position_); // the look-ahead moved with the kept bytes
        if (cursor >= size_)
            return ReadEnd;
    }
    char32_t codePoint = 0;
    const int width = decode(cursor, codePoint);
    if (width < 0) { // a unit cut off by the end of the data: nothing more can be read
        if (remaining_ == 0) {
            position_ = size_;
            setState(StateEnd);
        }
        return ReadEnd;
    }
    if (width == 0)
        return ReadNoCharacter;
    const int from = CharCodeConverter::normalise(dataCodePage_);
    const int to = CharCodeConverter::normalise(textCodePage_);
    if (from == to) {
        char bytes[8] = {}; // NUL behind, so the text takes exactly these bytes
        std::memcpy(bytes, data_ + cursor, size_t(width));
        out.assign(bytes, width + 1);
    } else if (from == 99 || from == 100 || from == 101) {
        char bytes[5] = {};
        const int n = hostapi::utf8::encode(codePoint, bytes);
        if (to == 99)
            out.assign(bytes, n);
        else if (!CharCodeConverter(to).convert(out, bytes, n, 99))
            return ReadNoCharacter;
    } else if (!CharCodeConverter(to).convert(out, data_ + cursor, width, from))
        return ReadNoCharacter; // the byte stays unread, the state as it was
    cursor += width;
    countLine(codePoint);
    return ReadOk;
}

DataBufferIn& DataBufferIn::readByte(char& out) {
    if (state_ == 0 && position_ + 1 >= size_)
        refill();
    if (state_ != 0 || position_ >= size_)
        return *this;
    out = data_[position_++];
    return *this;
}

DataBufferIn& DataBufferIn::readCharacters(String& out, unsigned count) {
    // One character well inside the data, as a reader going character by character asks for it.
    if (count == 1 && position_ + 6 < size_ && state_ == 0 && isUtf8Pass()) {
        const char* p = data_ + position_;
        const unsigned char b = (unsigned char)*p;
        if (b != 0) {
            const int w = b < 0x80 ? 1 : hostapi::utf8::charBytes(p);
            countLine(b < 0x80 ? char32_t(b) : char32_t(0x80));
            lastResult_ = ReadOk;
            out.appendCharacters(p, w, 1);
            position_ += w;
            return *this;
        }
    }
    return readCharacterRuns(out, count);
}

DataBufferIn& DataBufferIn::readCharacterRuns(String& out, unsigned count) {
    if (isUtf8Pass()) {
        // UTF-8 to UTF-8: the characters are appended in runs straight from the data.
        unsigned done = 0;
        while (done < count) {
            if (state_ == 0 && position_ + 6 >= size_)
                refill();
            if (state_ != 0)
                break;
            const int start = position_;
            int p = start;
            const int limit = remaining_ > 0 ? size_ - 6 : size_;
            const unsigned before = done;
            lastResult_ = ReadOk;
            while (done < count && p < limit) {
                const unsigned char b = (unsigned char)data_[p];
                int w = 1;
                if (b >= 0x80)
                    w = utf8Width(data_ + p, size_ - p);
                else if (b == 0) {
                    lastResult_ = ReadNoCharacter;
                    break;
                }
                countLine(b < 0x80 ? char32_t(b) : char32_t(0x80));
                p += w;
                ++done;
            }
            out.appendCharacters(data_ + start, p - start, int(done - before));
            position_ = p;
            if (lastResult_ != ReadOk)
                break;
        }
        return *this;
    }
    String character;
    for (unsigned i = 0; i < count; ++i) {
        if (state_ == 0 && position_ + 6 >= size_)
            refill();
        if (state_ != 0)
            break;
        int cursor = position_;
        if ((lastResult_ = readCharacter(character, cursor)) != ReadOk)
            break;
        out.append(character);
        position_ = cursor;
    }
    return *this;
}

bool DataBufferIn::isUtf8Pass() const {
    return CharCodeConverter::normalise(dataCodePage_) == 99 && CharCodeConverter::normalise(textCodePage_) == 99;
}

// The text reads over UTF-8 data: runs of characters are found in the stage and appended at once.
int DataBufferIn::scanUtf8(const Delimiters& set, String& out, bool consume, bool lineMode, bool keepLineEnd) {
    // Eight bytes at a time where no byte that lookMask leaves unmarked can be a delimiter.
    const bool wordScan = lineMode || set.onlyLow();
    for (;;) {
        if (remaining_ > 0 && position_ >= size_ - 6 && !refill())
            return ReadRefillFailed;
        if (position_ >= size_) {
            refill();
            return ReadEnd;
        }
        const char* d = data_;
        const int limit = remaining_ > 0 ? size_ - 6 : size_;
        const int start = position_;
        int p = start;
        int chars = 0; // characters in [start, p)
        int found = 0; // width of the delimiter found at p
        char32_t delimiter = 0;
        while (p < limit) {
            if (wordScan && p + 8 <= limit) {
                // Plain ASCII text goes eight bytes at a time: no line end, no NUL, no long character.
                const int from = p;
                while (p + 8 <= limit) {
                    std::uint64_t word;
                    std::memcpy(&word, d + p, 8);
                    const std::uint64_t mask = lookMask(word);
                    if (mask) {
                        p += __builtin_ctzll(mask) >> 3; // the first byte to look at
                        break;
                    }
                    p += 8;
                }
                if (p > from) {
                    chars += p - from;
                    column_ += p - from;
                    lastWasCR_ = false;
                    if (p >= limit)
                        break;
                }
            }
            const unsigned char b = (unsigned char)d[p];
            if (b < 0x80) {
                if (set.has(b)) {
                    found = 1;
                    delimiter = b;
                    break;
                }
                if (b == 0) {
                    out.appendCharacters(d + start, p - start, chars);
                    position_ = p;
                    return ReadNoCharacter;
                }
                if (b == '\r') {
                    ++line_;
                    column_ = 0;
                    lastWasCR_ = true;
                } else {
                    if (b == '\n' && !lastWasCR_) {
                        ++line_;
                        column_ = 0;
                    }
                    lastWasCR_ = false;
                }
                ++column_;
                ++chars;
                ++p;
                continue;
            }
            const int w = utf8Width(d + p, size_ - p);
            if (set.wideCount > 0 && set.hasWide(d + p, w)) {
                found = w;
                delimiter = hostapi::utf8::decode(d + p, w);
                break;
            }
            lastWasCR_ = false;
            ++column_;
            ++chars;
            p += w;
        }
        out.appendCharacters(d + start, p - start, chars);
        position_ = p;
        if (!found)
            continue;
        if (!lineMode) {
            // The delimiter counts one column either way; a delimiter left unread counts its line
            // break only when it is read.
            if (consume) {
                countLine(delimiter);
                position_ += found;
            }
            ++column_;
            return ReadDelimiter;
        }
        countLine(delimiter);
        ++column_;
        // A line end: CR LF or LF CR in a row are one; a lone CR or LF ends the line by itself.
        const char first = d[p];
        position_ += 1;
        if (keepLineEnd)
            out.append(first);
        if (remaining_ > 0 && position_ >= size_ - 6 && !refill())
            return ReadRefillFailed;
        const char partner = first == '\r' ? '\n' : '\r';
        if (position_ < size_ && data_[position_] == partner) {
            countLine(char32_t(partner));
            ++column_;
            ++position_;
            if (keepLineEnd)
                out.append(partner);
        }
        return ReadDelimiter;
    }
}

int DataBufferIn::readUntilAny(const String& delimiters, String& out, bool consume) {
    textMode_ = true;
    if (isUtf8Pass()) {
        const Delimiters set(&delimiters);
        if (set.complete)
            return lastResult_ = scanUtf8(set, out, consume, false, false);
    }
    String character;
    int cursor = position_;
    for (;;) {
        const int line = line_, column = column_;
        const bool lastWasCR = lastWasCR_;
        if ((lastResult_ = readCharacter(character, cursor)) != ReadOk)
            return lastResult_;
        ++column_;
        if (delimiters.find(character, 0) >= 0) {
            if (consume)
                position_ = cursor;
            else // its column stays counted; its line break is counted when it is read
                line_ = line, column_ = column + 1, lastWasCR_ = lastWasCR;
            return lastResult_ = ReadDelimiter;
        }
        out.append(character);
        position_ = cursor;
    }
}

int DataBufferIn::readUntil(char delimiter, String& out, bool consume) {
    const char text[2] = {delimiter, 0};
    if (isUtf8Pass() && (unsigned char)delimiter < 0x80) {
        textMode_ = true;
        return lastResult_ = scanUtf8(Delimiters(text), out, consume, false, false);
    }
    return readUntilAny(String(text, 1), out, consume);
}

DataBufferIn& DataBufferIn::readLine(String& out, bool keepLineEnd) {
    textMode_ = true;
    if (isUtf8Pass()) {
        lastResult_ = scanUtf8(Delimiters("\r\n"), out, true, true, keepLineEnd);
        return *this;
    }
    String character;
    int cursor = position_;
    for (;;) {
        if ((lastResult_ = readCharacter(character, cursor)) != ReadOk)
            return *this;
        ++column_;
        const bool cr = character == "\r", lf = character == "\n";
        position_ = cursor;
        if (!cr && !lf) {
            out.append(character);
            continue;
        }
        if (keepLineEnd)
            out.append(character);
        // Look at the next character; it belongs to this line end only when it is the partner.
        const int line = line_, column = column_;
        const bool lastWasCR = lastWasCR_;
        int ahead = position_;
        String next;
        if (readCharacter(next, ahead) == ReadOk && next == (cr ? "\n" : "\r")) {
            ++column_;
            position_ = ahead;
            if (keepLineEnd)
                out.append(next);
        } else {
            line_ = line, column_ = column, lastWasCR_ = lastWasCR;
        }
        lastResult_ = ReadDelimiter;
        return *this;
    }
}

int DataBufferIn::readToken(String& token) {
    textMode_ = true;
    static constexpr char separators[] = " \t\r\n";
    if (isUtf8Pass())
        return lastResult_ = scanUtf8(Delimiters(separators), token, false, false, false);
    return readUntilAny(String(separators), token, false);
}

DataBufferIn& DataBufferIn::operator>>(double& value) {
    String token;
    readToken(token);
    if (isBad())
        return *this;
    ParseResult<double> r = parseDouble(token);
    value = r.valid ? r.value : 0;
    if (!r.valid)
        setState(StateFail);
    return *this;
}

DataBufferIn& DataBufferIn::operator>>(int& value) {
    String token;
    readToken(token);
    if (isBad())
        return *this;
    ParseResult<int> r = parseInt(token);
    value = r.valid ? r.value : 0;
    if (!r.valid)
        setState(StateFail);
    return *this;
}

DataBufferIn& DataBufferIn::operator>>(short& value) {
    int wide = value;
    *this >> wide;
    value = short(wide & 0xFFFF);
    return *this;
}

DataBufferIn& DataBufferIn::operator>>(unsigned short& value) {
    int wide = value;
    *this >> wide;
    value = (unsigned short)(wide & 0xFFFF);
    return *this;
}

DataBufferIn& DataBufferIn::operator>>(unsigned int& value) {
    textMode_ = true;
    // Everything before the number is read and dropped: "x=12" gives 12.
    const String numberCharacters("0123456789.-");
    String ignored;
    readUntilAny(numberCharacters, ignored, false);
    if (isBad())
        return *this;
    String token;
    readToken(token);
    if (isBad())
        return *this;
    ParseResult<unsigned int> r = parseUnsigned(token);
    value = r.valid ? r.value : 0;
    if (!r.valid)
        setState(StateFail);
    return *this;
}

DataBufferIn& DataBufferIn::operator>>(bool& value) {
    value = false;
    String token;
    readToken(token);
    if (isBad())
        return *this;
    const bool words = (flags_ & FlagBooleanWords) != 0;
    if (token == (words ? "true" : "1"))
        value = true;
    else if (!(token == (words ? "false" : "0")))
        setState(StateFail);
    return *this;
}

bool DataBufferIn::unreadBytes(int least, const char*& bytes, int& count, bool& more) {
    bool ok = true;
    if (remaining_ > 0 && size_ - position_ < least)
        ok = refill();
    if (ok && remaining_ == 0 && position_ >= size_)
        refill(); // the end state, as a text read at the end sets it
    bytes = data_ ? data_ + position_ : nullptr;
    count = available();
    more = remaining_ > 0;
    return ok;
}

void DataBufferIn::takeBytes(int count, int line, int column, bool lastWasCR, int result) {
    textMode_ = true;
    position_ = std::min(size_, position_ + std::max(count, 0));
    line_ = line;
    column_ = column;
    lastWasCR_ = lastWasCR;
    lastResult_ = result;
}

DataBufferIn& DataBufferIn::skip(int count) {
    while (state_ == 0 && count > 0) {
        const int avail = available();
        if (avail < count) {
            position_ = size_;
            count -= avail;
            refill();
        } else {
            position_ += count;
            count = 0;
        }
    }
    return *this;
}

DataBufferIn& DataBufferIn::ensureData(int count) {
    if (state_ == 0 && (count == 0 || position_ + count >= size_))
        refill();
    return *this;
}

} // namespace kestrova
