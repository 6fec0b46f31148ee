#include "shipping/XMLReader.h"

#include "Src/Environment/CharCodeConverter.h"
#include "Src/Environment/DataBufferIn.h"
#include "shipping/Package.h"
#include "shipping/ShippingText.h"
#include "shipping/TextBytes.h"
#include "shipping/XMLProxies.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <type_traits>

namespace kestrova {

namespace {

inline bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

inline std::string_view viewOf(const String& text) {
    return std::string_view(text.getText(), static_cast<std::size_t>(text.getByteLength()));
}

inline bool equalsName(std::string_view text, const char* name) {
    if (!name)
        return text.empty();
    return text == std::string_view(name);
}

inline bool equalsName(const String& text, const char* name) {
    return equalsName(viewOf(text), name);
}

inline void assignText(String& out, std::string_view text) {
    out.clear();
    if (!text.empty())
        out.append(text.data(), static_cast<int>(text.size()));
}

// Text the reader scanned or decoded: whole UTF-8 characters without a NUL (the scans stop at one and a
// reference never decodes to one), so the bytes are taken as they are without being measured again.
inline void assignScanned(String& out, std::string_view text) {
    if (text.empty())
        out.clear();
    else
        TextBytes::assignWhole(out, text.data(), text.size());
}

std::string_view trimmed(std::string_view s) {
    std::size_t b = 0, e = s.size();
    while (b < e && isSpace(s[b]))
        ++b;
    while (e > b && isSpace(s[e - 1]))
        --e;
    return s.substr(b, e - b);
}

// Characters that XML allows in a document.
inline bool isXmlChar(unsigned long long c) {
    return c == 9 || c == 10 || c == 13 || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

void appendUtf8(std::string& out, unsigned long c) {
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

// The width of the well-formed UTF-8 character at p (no stray continuation byte, cut sequence,
// overlong form, surrogate or value above U+10FFFF), 0 when there is none.
int utf8Width(const unsigned char* p, const unsigned char* end) {
    const unsigned c = *p;
    if (c < 0x80)
        return 1;
    int extra;
    unsigned min;
    unsigned value;
    if ((c & 0xE0) == 0xC0) {
        extra = 1, min = 0x80, value = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
        extra = 2, min = 0x800, value = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
        extra = 3, min = 0x10000, value = c & 0x07;
    } else {
        return 0;
    }
    if (end - p <= extra)
        return 0;
    for (int i = 1; i <= extra; ++i) {
        if ((p[i] & 0xC0) != 0x80)
            return 0;
        value = (value << 6) | (p[i] & 0x3F);
    }
    if (value < min || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return 0;
    return extra + 1;
}

// Whether bytes are well-formed UTF-8. The reader hands only well-formed text to the objects.
bool isWellFormedUtf8(const char* text, std::size_t length) {
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    const auto* end = p + length;
    while (p < end) {
        const int width = utf8Width(p, end);
        if (!width)
            return false;
        p += width;
    }
    return true;
}

inline bool isWellFormed(const String& text) {
    const char* bytes = text.getText();
    const std::size_t length = static_cast<std::size_t>(text.getByteLength());
    std::size_t i = 0;
    for (; i + 8 <= length; i += 8) { // ASCII eight bytes at a time
        std::uint64_t word;
        std::memcpy(&word, bytes + i, 8);
        if (word & 0x8080808080808080ull)
            break;
    }
    for (; i < length; ++i) {
        if (static_cast<unsigned char>(bytes[i]) >= 0x80)
            return isWellFormedUtf8(bytes + i, length - i);
    }
    return true;
}

// Skips one element that no member or item takes, with everything inside it.
class TagSeeker : public XMLArray {
public:
    TagSeeker(const String& name, const String& prefix) : name_(name), prefix_(prefix) {}
    Shipping* makeItem(const String&, const String&) override { return nullptr; }
    Shipping* makeMember(std::uint64_t, bool) override { return nullptr; }
    std::uint64_t getCount() const override { return 1; }
    void clear() override {}
    bool setText(const String&) override { return true; }
    bool validate() override { return true; }
    const char* getName() const override { return name_.getText(); }
    const char* getPrefix() const override { return prefix_.getText(); }

private:
    String name_;
    String prefix_;
};

const char* const kDeclarationTags[] = {"version", "encoding"};

// The attributes of the XML declaration.
class XMLDeclaration : public XMLAssembly {
public:
    XMLDeclaration() : version_("1.0"), encoding_("utf-8") {}
    const char* getName() const override { return "xml"; }
    std::uint64_t getCount() const override { return 2; }
    Shipping* makeMember(std::uint64_t index, bool) override {
        if (index == 0)
            return new XMLTypeProxy<String>(&version_, kDeclarationTags[0], true);
        if (index == 1)
            return new XMLTypeProxy<String>(&encoding_, kDeclarationTags[1], true);
        return nullptr;
    }
    Shipping* findMember(const String& name, const String&) override {
        for (std::uint64_t i = 0; i < 2; ++i) {
            if (name == kDeclarationTags[i])
                return makeMember(i, false);
        }
        return nullptr;
    }
    void clear() override {
        version_.clear();
        encoding_.clear();
        code_ = 99;
    }
    bool validate() override {
        if (!encoding_.isEmpty())
            code_ = XMLReader::encodingCode(encoding_);
        return true;
    }
    bool setText(const String&) override { return true; }
    int getCode() const { return code_; }

private:
    String version_;
    String encoding_;
    int code_ = 99;
};

struct EncodingName {
    const char* name;
    int code;
};

const EncodingName kEncodings[] = {
    {"utf-8", 99},        {"utf-16", 100},      {"iso-8859-1", 11},   {"iso-8859-9", 11},   {"iso-8859-14", 11},
    {"iso-8859-15", 11},  {"windows-1252", 11}, {"cp-1252", 11},      {"iso-8859-2", 12},   {"windows-1250", 12},
    {"cp-1250", 12},      {"iso-8859-4", 13},   {"iso-8859-10", 13},  {"iso-8859-13", 13},  {"iso-8859-16", 13},
    {"windows-1257", 13}, {"iso-8859-5", 14},   {"windows-1251", 14}, {"iso-8859-7", 15},   {"windows-1253", 15},
    {"iso-8859-3", 16},   {"windows-1254", 16}, {"iso-8859-8", 21},   {"windows-1255", 21}, {"iso-8859-6", 22},
    {"windows-1256", 22}, {"iso-8859-11", 31},  {"windows-874", 31},  {"tis-620", 31},      {"iso-2022-jp", 32},
    {"euc-jp", 32},       {"shift-jis", 32},    {"windows-932", 32},  {"windows-950", 33},  {"big5", 33},
    {"big5-hkscs", 33},   {"windows-936", 34},  {"gb2312", 34},       {"cn-euc", 34},       {"iso-2022-kr", 35},
    {"windows-949", 35},
};

// Whether an attribute can be read straight into its member: the same result as reading the text
// "<name>value</name>" through a nested reader, without making one.
bool isPlainAttribute(std::string_view name, std::string_view value) {
    for (const char c : name) {
        switch (c) {
        case ' ':
        case '\t':
        case '\r':
        case '\n':
        case '<':
        case '>':
        case '/':
        case ':':
        case '&':
        case '?':
        case '!':
        case '=':
        case '"':
        case '\'':
            return false;
        default:
            break;
        }
    }
    return value.find('<') == std::string_view::npos;
}

} // namespace

XMLReader::Kinds::Kinds(Shipping* item) {
    container = item ? dynamic_cast<ShippingContainer*>(item) : nullptr;
    if (!container)
        return;
    if (container->isArray()) {
        array = dynamic_cast<XMLArray*>(item);
        map = dynamic_cast<XMLMap*>(array);
    } else {
        assembly = dynamic_cast<XMLAssembly*>(item);
        if (!assembly)
            map = dynamic_cast<XMLMap*>(item);
    }
}

XMLReader::Kinds::Kinds(Shipping* item, const Casts& casts) {
    container = castAt<ShippingContainer>(item, casts.container);
    if (!container)
        return;
    if (container->isArray()) {
        array = castAt<XMLArray>(item, casts.array);
        map = array ? castAt<XMLMap>(item, casts.arrayMap) : nullptr;
    } else {
        assembly = castAt<XMLAssembly>(item, casts.assembly);
        if (!assembly)
            map = castAt<XMLMap>(item, casts.map);
    }
}

XMLReader::CastTable& XMLReader::castTable() {
    thread_local CastTable table;
    return table;
}

const XMLReader::Casts& XMLReader::castsOf(Shipping* item) {
    return castTable().find(typeid(*item), [item](Casts& c) {
        auto offset = [item](const void* cast) {
            return cast ? static_cast<const char*>(cast) - reinterpret_cast<const char*>(item) : kNoCast;
        };
        c.unit = offset(dynamic_cast<XMLUnit*>(item));
        c.xml = offset(dynamic_cast<XMLShipping*>(item));
        c.container = offset(dynamic_cast<ShippingContainer*>(item));
        auto* array = dynamic_cast<XMLArray*>(item);
        c.array = offset(array);
        c.arrayMap = offset(array ? dynamic_cast<XMLMap*>(array) : nullptr);
        c.assembly = offset(dynamic_cast<XMLAssembly*>(item));
        c.map = offset(dynamic_cast<XMLMap*>(item));
        c.emptyTaker = offset(dynamic_cast<EmptyTextTaker*>(item));
    });
}

XMLReader::XMLReader(DataBufferIn* source) : source_(source), replacement_("?"), lessThan_("<"), greaterThan_(">") {
    if (!source_) {
        ownSource_ = std::make_unique<DataBufferIn>();
        source_ = ownSource_.get();
    }
    source_->setTextCodePage(99);
}

XMLReader::~XMLReader() = default;

XMLReader::XMLReader(const char* bytes, int length)
    : source_(nullptr), replacement_("?"), lessThan_("<"), greaterThan_(">") {
    bytes_ = std::make_unique<Bytes>();
    bytes_->data = bytes;
    bytes_->size = bytes && length > 0 ? static_cast<std::size_t>(length) : 0;
}

int XMLReader::getLine() const {
    if (!bytes_)
        return source_->getLine();
    countRead();
    return bytes_->line;
}
int XMLReader::getColumn() const {
    if (!bytes_)
        return source_->getColumn();
    countRead();
    return bytes_->column;
}

void XMLReader::attach() {
    if (bytes_ || !source_ || CharCodeConverter::normalise(source_->getDataCodePage()) != 99 ||
        CharCodeConverter::normalise(source_->getTextCodePage()) != 99)
        return;
    auto b = std::make_unique<Bytes>();
    const char* data = nullptr;
    int count = 0;
    // Loads nothing: the first scan loads what it needs, as a text read would.
    source_->unreadBytes(0, data, count, b->more);
    b->data = data;
    b->size = static_cast<std::size_t>(count);
    b->line = source_->getLine();
    b->column = source_->getColumn();
    b->lastWasCR = source_->getLastWasCR();
    b->lastResult = source_->getLastResult();
    b->feed = source_;
    bytes_ = std::move(b);
}

// Hands the bytes read so far to the feed; the window then starts at the feed's position.
void XMLReader::commit() {
    countRead();
    Bytes& b = *bytes_;
    b.feed->takeBytes(static_cast<int>(b.position), b.line, b.column, b.lastWasCR, b.lastResult);
    b.data += b.position;
    b.size -= b.position;
    b.counted = 0;
    b.position = 0;
}

void XMLReader::detach() {
    if (!bytes_ || !bytes_->feed)
        return;
    commit();
    bytes_.reset();
}

// Moves the window on: the feed keeps a character cut at the end of the old one and loads more.
// 0 when there are more bytes, 2 at the end of the data, 3 when loading fails.
int XMLReader::nextWindow() {
    Bytes& b = *bytes_;
    if (!b.feed)
        return 2;
    commit();
    const std::size_t kept = b.size;
    const char* data = nullptr;
    int count = 0;
    const bool loaded = b.feed->unreadBytes(4, data, count, b.more);
    b.data = data;
    b.size = static_cast<std::size_t>(count);
    if (!loaded || (b.size <= kept && b.more))
        return 3; // a load that fails, or that brings nothing while the file says there is more
    return b.size == 0 ? 2 : 0;
}

// The characters of bytes that are whole UTF-8 characters: every byte but a continuation byte.
std::size_t XMLReader::characters(const unsigned char* p, const unsigned char* end) {
    constexpr std::uint64_t highs = 0x8080808080808080ull;
    std::size_t count = static_cast<std::size_t>(end - p);
    for (; end - p >= 8; p += 8) {
        std::uint64_t word;
        std::memcpy(&word, p, 8);
        if (word & highs) {
            // One flag a continuation byte (10xxxxxx), summed into the top byte.
            const std::uint64_t continuation = (word & ~(word << 1) & highs) >> 7;
            count -= static_cast<std::size_t>((continuation * 0x0101010101010101ull) >> 56);
        }
    }
    for (; p < end; ++p)
        count -= (*p & 0xC0) == 0x80 ? 1 : 0;
    return count;
}

// Brings the line, column and CR state up to the position: a CR, or an LF not after a CR, starts a line
// (column 0), and every character read then adds 1 to the column.
void XMLReader::countRead() const {
    Bytes& b = *bytes_;
    if (b.counted >= b.position)
        return;
    const auto* p = reinterpret_cast<const unsigned char*>(b.data + b.counted);
    const auto* const end = reinterpret_cast<const unsigned char*>(b.data + b.position);
    b.counted = b.position;
    const std::size_t length = static_cast<std::size_t>(end - p);
    if (!std::memchr(p, '\r', length)) {
        // Line feeds alone: each starts a line, but one right after a CR read before.
        const unsigned char* lineStart = nullptr;
        const unsigned char* q = p;
        if (b.lastWasCR && *q == '\n') {
            ++b.column;
            ++q;
        }
        while (q < end) {
            const void* lf = std::memchr(q, '\n', static_cast<std::size_t>(end - q));
            if (!lf)
                break;
            ++b.line;
            q = static_cast<const unsigned char*>(lf) + 1;
            lineStart = q;
        }
        if (lineStart)
            b.column = 1 + static_cast<int>(characters(lineStart, end));
        else
            b.column += static_cast<int>(characters(q, end));
        b.lastWasCR = false;
        return;
    }
    for (; p < end; ++p) {
        const unsigned c = *p;
        if (c == '\r') {
            ++b.line;
            b.column = 1;
            b.lastWasCR = true;
            continue;
        }
        if (c == '\n' && !b.lastWasCR) {
            ++b.line;
            b.column = 1;
        } else if ((c & 0xC0) != 0x80) {
            ++b.column;
        }
        b.lastWasCR = false;
    }
}

// Reads the bytes up to delimiter, which is consumed: 1 found, 2 the end, 3 a failed load, 4 a NUL byte
// or bytes that are no UTF-8 character (which stay unread). The runs of whole characters passed go to
// out.take(bytes, count, moving), moving telling that the bytes are about to be reloaded.
template <class Sink> int XMLReader::scan(char delimiter, Sink& out) {
    constexpr std::uint64_t ones = 0x0101010101010101ull;
    constexpr std::uint64_t highs = 0x8080808080808080ull;
    const unsigned char stopAt = static_cast<unsigned char>(delimiter);
    const std::uint64_t pattern = ones * stopAt;
    for (;;) {
        Bytes& b = *bytes_;
        const auto* const start = reinterpret_cast<const unsigned char*>(b.data + b.position);
        const auto* const end = reinterpret_cast<const unsigned char*>(b.data + b.size);
        const auto* p = start;
        int result = 0; // 0: the end of the bytes at hand, or a character they cut
        // The character at p: 1 the delimiter, 4 a NUL or no character, -1 a character the bytes at hand cut;
        // else 0, with p past it.
        auto step = [&]() {
            const unsigned c = *p;
            if (c == stopAt)
                return 1;
            if (c < 0x80) {
                if (c == 0)
                    return 4;
                ++p;
                return 0;
            }
            const int width = utf8Width(p, end);
            if (!width)
                return b.more && end - p < 4 ? -1 : 4;
            p += width;
            return 0;
        };
        while (p < end) {
            if (end - p >= 8) {
                // Eight bytes at a time; only bytes of 0x80 or above, NUL and the delimiter are looked at.
                // The marks are a superset of them (a borrow can only mark bytes above a marked one).
                std::uint64_t word;
                std::memcpy(&word, p, 8);
                const std::uint64_t x = word ^ pattern;
                std::uint64_t look = (word | ((word - ones) & ~word) | ((x - ones) & ~x)) & highs;
                if (!look) {
                    p += 8;
                    continue;
                }
                const unsigned char* const wordStart = p;
                const unsigned char* const wordEnd = p + 8;
                do {
                    const unsigned char* const q = wordStart + (__builtin_ctzll(look) >> 3);
                    look &= look - 1;
                    if (q < p)
                        continue; // inside a long character already read
                    p = q;
                    result = step();
                } while (look && result == 0);
                if (result != 0)
                    break;
                if (p < wordEnd)
                    p = wordEnd; // the rest of the word is plain
                continue;
            }
            if ((result = step()) != 0)
                break;
        }
        if (result < 0)
            result = 0; // a character cut by the end of the bytes at hand: read again once more bytes are loaded
        const std::size_t passed = static_cast<std::size_t>(p - start);
        b.position += passed;
        if (result != 0) {
            if (passed)
                out.take(reinterpret_cast<const char*>(start), passed, false);
            if (result == 1)
                ++b.position;
            return b.lastResult = result;
        }
        if (passed)
            out.take(reinterpret_cast<const char*>(start), passed, b.feed != nullptr);
        if (const int next = nextWindow())
            return b.lastResult = next;
    }
}

namespace {

// A run of scanned bytes viewed where it lies, or copied into a buffer once the bytes are reloaded.
struct ViewSink {
    explicit ViewSink(std::string& buffer) : copy(buffer) {}
    void take(const char* bytes, std::size_t count, bool moving) {
        if (!copied && !first && !moving) {
            first = bytes;
            length = count;
            return;
        }
        if (!copied) {
            copy.assign(first ? first : "", length);
            copied = true;
        }
        copy.append(bytes, count);
    }
    std::string_view view() const {
        return copied ? std::string_view(copy) : std::string_view(first ? first : "", length);
    }

    std::string& copy;
    const char* first = nullptr;
    std::size_t length = 0;
    bool copied = false;
};

// Scanned bytes appended to a buffer.
struct AppendSink {
    void take(const char* bytes, std::size_t count, bool) { out.append(bytes, count); }
    std::string& out;
};

} // namespace

int XMLReader::readText(std::string_view& text) {
    if (bytes_) {
        ViewSink sink(work_);
        const int r = scan('<', sink);
        text = sink.view();
        return r;
    }
    chars_.clear();
    const int r = source_->readUntilAny(lessThan_, chars_, true);
    if (r != 3 && r != 4 && !isWellFormed(chars_))
        return 4;
    text = viewOf(chars_);
    return r;
}

int XMLReader::encodingCode(const String& name) {
    std::string lower(viewOf(name));
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    }
    for (const EncodingName& e : kEncodings) {
        if (lower == e.name)
            return e.code;
    }
    return 0;
}

bool XMLReader::decode(std::string& text) const {
    std::size_t amp = text.find('&');
    if (amp == std::string::npos)
        return true;
    std::string& out = decoded_; // reused: its room goes back and forth with text's
    out.clear();
    out.reserve(text.size());
    std::size_t pos = 0;
    while (amp != std::string::npos) {
        std::size_t semi = text.find(';', amp + 1);
        if (semi == std::string::npos) {
            // No ";": the rest stays undecoded.
            out.append(text, pos, std::string::npos);
            text.swap(out);
            return false;
        }
        out.append(text, pos, amp - pos);
        std::string_view name(text.data() + amp + 1, semi - amp - 1);
        bool done = false;
        if (name == "amp") {
            out += '&';
            done = true;
        } else if (name == "apos") {
            out += '\'';
            done = true;
        } else if (name == "gt") {
            out += '>';
            done = true;
        } else if (name == "lt") {
            out += '<';
            done = true;
        } else if (name == "quot") {
            out += '"';
            done = true;
        } else if (!name.empty() && name[0] == '#') {
            unsigned long long value = 0;
            if (name.size() >= 2 && name[1] == 'x') {
                // Upper-case hexadecimal digits; reading stops at any other character.
                for (std::size_t i = 2; i < name.size(); ++i) {
                    char c = name[i];
                    int digit = (c >= '0' && c <= '9') ? c - '0' : (c >= 'A' && c <= 'F') ? c - 'A' + 10 : -1;
                    if (digit < 0)
                        break;
                    value = value * 16 + unsigned(digit);
                    if (value > 0x10FFFF) {
                        value = 0;
                        break;
                    }
                }
            } else {
                shippingtext::readUnsigned(name.substr(1), value);
            }
            if (value != 0 && isXmlChar(value)) {
                appendUtf8(out, static_cast<unsigned long>(value));
                done = true;
            }
        }
        if (!done)
            out.append(replacement_.getText(), replacement_.getByteLength());
        pos = semi + 1;
        amp = text.find('&', pos);
    }
    out.append(text, pos, std::string::npos);
    text.swap(out);
    return true;
}

bool XMLReader::decodeEntities(String& text) const {
    std::string_view v = viewOf(text);
    if (v.find('&') == std::string_view::npos)
        return true;
    std::string work(v);
    bool ok = decode(work);
    assignText(text, work);
    return ok;
}

// Splits the attributes off a tag or instruction text; s is cut after the name. False for a malformed
// attribute.
bool XMLReader::splitAttributes(std::string_view& s) {
    attributeCount_ = 0;
    std::size_t nameEnd = 0;
    while (nameEnd < s.size() && !isSpace(s[nameEnd]))
        ++nameEnd;
    std::size_t pos = nameEnd;
    while (true) {
        while (pos < s.size() && isSpace(s[pos]))
            ++pos;
        if (pos >= s.size())
            break;
        std::size_t eq = s.find('=', pos);
        if (eq == std::string_view::npos)
            return false;
        std::string_view name = trimmed(s.substr(pos, eq - pos));
        if (name.empty())
            return false;
        std::size_t open = s.find_first_of("\"'", eq + 1);
        if (open == std::string_view::npos)
            return false;
        std::size_t close = s.find(s[open], open + 1);
        if (close == std::string_view::npos)
            return false;
        if (static_cast<std::size_t>(attributeCount_) == attributes_.size())
            attributes_.emplace_back();
        Attribute& a = attributes_[static_cast<std::size_t>(attributeCount_++)];
        a.name = name;
        a.value = s.substr(open + 1, close - open - 1);
        pos = close + 1;
    }
    s = s.substr(0, nameEnd);
    return true;
}

bool XMLReader::readMarkupText(bool replace) {
    if (bytes_) {
        if (replace) {
            ViewSink sink(markupCopy_);
            const int r = scan('>', sink);
            markup_ = sink.view();
            return r == 1; // the scan accepts only UTF-8
        }
        AppendSink sink{markupCopy_};
        const int r = scan('>', sink);
        markup_ = markupCopy_;
        return r == 1;
    }
    if (replace)
        markupCopy_.clear();
    text_.clear();
    if (source_->readUntilAny(greaterThan_, text_, true) != 1 || !isWellFormed(text_))
        return false;
    markupCopy_.append(text_.getText(), static_cast<std::size_t>(text_.getByteLength()));
    markup_ = markupCopy_;
    return true;
}

XMLReader::Markup XMLReader::nextMarkup() {
    if (!lessThanRead_) {
        std::string_view text;
        int r = readText(text);
        if (r == 2)
            return Markup::End;
        if (r != 1)
            return Markup::Error;
    }
    lessThanRead_ = false;
    if (!readMarkupText(true))
        return Markup::Error;
    std::string_view m = markup_;
    while (!m.empty() && isSpace(m.front()))
        m.remove_prefix(1);

    const char* terminator = nullptr;
    std::size_t marker = 0;
    Markup kind = Markup::Error;
    if (m.starts_with("?")) {
        terminator = "?";
        marker = 1;
        kind = Markup::Instruction;
    } else if (m.starts_with("!--")) {
        terminator = "--";
        marker = 3;
        kind = Markup::Comment;
    } else if (m.starts_with("![CDATA[")) {
        terminator = "]]";
        marker = 8;
        kind = Markup::CData;
    }
    if (!terminator)
        return parseTag(m);
    const std::size_t termLength = std::strlen(terminator);
    // A ">" inside the content: read on to the next ">" until the terminator shows up.
    if (m.find(terminator, marker) == std::string_view::npos) {
        std::string content(m);
        markupCopy_.swap(content);
        while (markupCopy_.find(terminator, marker) == std::string::npos) {
            markupCopy_ += '>';
            if (!readMarkupText(false))
                return Markup::Error;
        }
        m = markupCopy_;
    }
    if (m.size() < marker + termLength || !m.ends_with(terminator))
        return Markup::Error;
    markup_ = m.substr(marker, m.size() - termLength - marker);
    return kind;
}

// The tag of markup text m (white space before it removed): its kind, its decoded name and prefix, and
// its attributes.
XMLReader::Markup XMLReader::parseTag(std::string_view m) {
    while (!m.empty() && isSpace(m.back()))
        m.remove_suffix(1);
    if (m.empty())
        return Markup::Error;
    Markup kind;
    if (m.back() == '/') {
        m.remove_suffix(1);
        if (m.empty())
            return Markup::Error;
        kind = Markup::EmptyTag;
    } else if (m.front() == '/') {
        m.remove_prefix(1);
        kind = Markup::EndTag;
    } else {
        kind = Markup::StartTag;
    }

    // Prefix: the text before a ":" that comes before the first white space.
    std::string_view prefix;
    std::size_t nameEnd = 0;
    while (nameEnd < m.size() && !isSpace(m[nameEnd]) && m[nameEnd] != ':')
        ++nameEnd;
    if (nameEnd < m.size() && m[nameEnd] == ':') {
        prefix = m.substr(0, nameEnd);
        m.remove_prefix(nameEnd + 1);
    }
    attributeCount_ = 0;
    if (kind != Markup::EndTag) {
        while (!m.empty() && isSpace(m.front()))
            m.remove_prefix(1);
        if (!splitAttributes(m))
            return Markup::Error;
    }
    // The name and prefix, decoded; an end tag's are only compared, so they stay views.
    tagName_ = m;
    if (m.find('&') != std::string_view::npos) {
        nameBuffer_.assign(m);
        if (!decode(nameBuffer_))
            return Markup::Error;
        tagName_ = nameBuffer_;
    }
    tagPrefix_ = prefix;
    if (kind != Markup::EndTag) {
        if (prefix.find('&') != std::string_view::npos) {
            prefixBuffer_.assign(prefix);
            if (!decode(prefixBuffer_))
                return Markup::Error;
            tagPrefix_ = prefixBuffer_;
        }
        assignScanned(name_, tagName_);
        assignScanned(prefix_, tagPrefix_);
    }
    return kind;
}

bool XMLReader::handleInstruction() {
    // markup_ holds the instruction without its markers; only the XML declaration is handled.
    std::string_view m = markup_;
    std::string_view word = m.substr(0, m.find_first_of(" \t\r\n"));
    if (word.size() != 3 || (word[0] | 0x20) != 'x' || (word[1] | 0x20) != 'm' || (word[2] | 0x20) != 'l')
        return true;
    if (!splitAttributes(m))
        return false;
    if (attributeCount_ == 0)
        return true;
    XMLDeclaration declaration;
    if (readAttributesNested(&declaration, &declaration) && declaration.validate())
        switchDataCode(declaration.getCode());
    return true;
}

// The rest of the text is decoded from code. Bytes read directly go on through a source from here
// when the code is not UTF-8 (0 and 2 count as UTF-8).
void XMLReader::switchDataCode(int code) {
    const bool utf8 = CharCodeConverter::normalise(code) == 99;
    if (bytes_ && !bytes_->feed) {
        if (utf8)
            return;
        Bytes& b = *bytes_;
        ownSource_ = std::make_unique<DataBufferIn>(b.data + b.position, static_cast<int>(b.size - b.position), 99);
        source_ = ownSource_.get();
        bytes_.reset();
    } else if (!utf8) {
        detach();
    }
    source_->setDataCodePage(code);
}

bool XMLReader::readAttributesNested(Shipping* item, XMLShipping* itemXML) {
    String text;
    for (int i = 0; i < attributeCount_; ++i) {
        const Attribute& a = attributes_[static_cast<std::size_t>(i)];
        text.append("<", 1);
        text.append(a.name.data(), static_cast<int>(a.name.size()));
        text.append(">", 1);
        text.append(a.value.data(), static_cast<int>(a.value.size()));
        text.append("</", 2);
        text.append(a.name.data(), static_cast<int>(a.name.size()));
        text.append(">\n", 2);
    }
    DataBufferIn buffer(text, 99);
    XMLReader nested(&buffer);
    nested.attach();
    return nested.readInto(item, itemXML, Kinds(item), 0);
}

bool XMLReader::readAttributes(Shipping* item, XMLShipping* itemXML, const Kinds& kinds) {
    const char* ownName = itemXML->getName();
    for (int i = 0; i < attributeCount_; ++i) {
        const Attribute& a = attributes_[static_cast<std::size_t>(i)];
        if (!isPlainAttribute(a.name, a.value) || (ownName && a.name == ownName))
            return readAttributesNested(item, itemXML);
    }
    // Each attribute reads as the child element <name>value</name> followed by a line feed, at depth 0.
    String& name = attributeName_;
    const String noPrefix;
    if (lineFeed_.isEmpty())
        lineFeed_ = "\n";
    for (int i = 0; i < attributeCount_; ++i) {
        const Attribute& a = attributes_[static_cast<std::size_t>(i)];
        assignScanned(name, a.name);
        Shipping* member = nullptr;
        if (kinds.array)
            member = kinds.array->makeItem(name, noPrefix);
        else if (kinds.assembly && kinds.container->getCount() != 0)
            member = kinds.assembly->findMember(name, noPrefix);
        if (member) {
            std::unique_ptr<Shipping> owned(member);
            const Casts& casts = castsOf(member);
            XMLShipping* memberXML = castAt<XMLUnit>(member, casts.unit);
            if (!memberXML) {
                memberXML = castAt<XMLShipping>(member, casts.xml);
                if (!memberXML)
                    return false;
                if (casts.container != kNoCast)
                    member->clear();
            }
            bool sawText = false;
            if (!a.value.empty()) {
                if (a.value.find('&') == std::string_view::npos) {
                    assignScanned(scratch_, a.value);
                } else {
                    work_.assign(a.value);
                    decode(work_);
                    assignScanned(scratch_, work_);
                }
                sawText = true;
                if (!member->setText(scratch_))
                    return false;
            }
            const char* memberPrefix = memberXML->getPrefix();
            if (!equalsName(name, memberXML->getName()) || (memberPrefix && *memberPrefix))
                return false;
            if (!sawText && casts.emptyTaker != kNoCast)
                member->setText(String());
            if (!member->validate())
                return false;
            if (kinds.map && !kinds.map->insertItem(member))
                return false;
        }
        if (!item->setText(lineFeed_))
            return false;
    }
    return true;
}

bool XMLReader::readChild(Shipping* target, XMLShipping* targetXML, const Kinds& kinds, int depth, bool empty) {
    Shipping* child = nullptr;
    bool owned = true;
    if (kinds.array)
        child = kinds.array->makeItem(name_, prefix_);
    else if (kinds.assembly && kinds.container->getCount() != 0)
        child = kinds.assembly->findMember(name_, prefix_);
    if (!child && depth == 0 && equalsName(name_, targetXML->getName())) {
        const char* targetPrefix = targetXML->getPrefix();
        if (!targetPrefix || !*targetPrefix || equalsName(prefix_, targetPrefix)) {
            // The document's top element is read into the target itself.
            if (kinds.array) {
                child = new XMLArrayProxy(kinds.array);
            } else if (kinds.assembly) {
                child = new XMLAssemblyProxy(kinds.assembly);
            } else {
                child = target;
                owned = false;
            }
        }
    }
    std::string originalTag;
    if (!child && package_)
        child = translatedMember(kinds, originalTag);
    if (!child) {
        if (empty)
            return true;
        child = new TagSeeker(name_, prefix_);
    }
    std::unique_ptr<Shipping> guard(owned ? child : nullptr);
    // Most children are values: one cast tells a unit, which is no container.
    const Casts& casts = castsOf(child);
    XMLShipping* childXML = castAt<XMLUnit>(child, casts.unit);
    const bool isUnit = childXML != nullptr;
    // The first package met (itself or through a proxy) is the one whose translation holds for
    // everything inside it.
    Package* const outerPackage = package_;
    if (!package_ && !isUnit) {
        package_ = dynamic_cast<Package*>(child);
        if (auto* proxy = dynamic_cast<XMLAssemblyProxy*>(child); proxy && !package_)
            package_ = dynamic_cast<Package*>(proxy->getBound());
    }
    struct RestorePackage {
        Package*& current;
        Package* outer;
        ~RestorePackage() { current = outer; }
    } restorePackage{package_, outerPackage};
    if (!childXML)
        childXML = castAt<XMLShipping>(child, casts.xml);
    if (!childXML)
        return false;
    const bool emptyTaker = casts.emptyTaker != kNoCast;
    const Kinds childKinds = isUnit ? Kinds(nullptr) : Kinds(child, casts);
    if (childKinds.container)
        child->clear();
    if (attributeCount_ > 0 && !readAttributes(child, childXML, childKinds))
        return failedIn(*childXML);
    bool ok;
    if (empty) {
        if (emptyTaker)
            child->setText(String());
        ok = child->validate();
    } else {
        if (depth + 1 > kMaxDepth)
            return failedIn(*childXML);
        ok = readInto(child, childXML, childKinds, depth + 1, originalTag.empty() ? nullptr : originalTag.c_str());
    }
    if (!ok || (kinds.map && !kinds.map->insertItem(child)))
        return failedIn(*childXML);
    return true;
}

Shipping* XMLReader::translatedMember(const Kinds& kinds, std::string& originalTag) {
    if (!kinds.array && !(kinds.assembly && kinds.container->getCount() != 0))
        return nullptr;
    String tag = name_;
    if (!package_->translateTag(tag) || tag == name_)
        return nullptr;
    // Looked up once: a translated tag is not translated again.
    Shipping* member = kinds.array ? kinds.array->makeItem(tag, prefix_) : kinds.assembly->findMember(tag, prefix_);
    if (member)
        originalTag.assign(viewOf(name_));
    return member;
}

bool XMLReader::failedIn(const XMLShipping& element) {
    const char* name = element.getName();
    failedIn_.emplace_back(name ? name : "");
    return false;
}

String XMLReader::getFailurePath() const {
    std::string path;
    for (auto name = failedIn_.rbegin(); name != failedIn_.rend(); ++name) {
        if (!path.empty())
            path += '/';
        path += *name;
    }
    return String(path.c_str());
}

bool XMLReader::readInto(Shipping* target, XMLShipping* targetXML, const Kinds& kinds, int depth,
                         const char* endAlias) {
    bool sawText = false;
    while (true) {
        // The text is handed over before any markup is read, so one buffer serves every level.
        // The "<" that ends the text is consumed with it (the markup read would consume it next).
        std::string_view text;
        int r = readText(text);
        if (r == 3 || r == 4)
            return false;
        lessThanRead_ = r == 1;
        if (!text.empty()) {
            if (text.find('&') == std::string_view::npos) {
                if (text.data() != chars_.getText())
                    assignScanned(chars_, text);
            } else {
                work_.assign(text);
                decode(work_);
                assignScanned(chars_, work_);
            }
            sawText = true;
            if (!target->setText(chars_))
                return false;
        }
        switch (nextMarkup()) {
        case Markup::End:
            return depth == 0;
        case Markup::Error:
            return false;
        case Markup::Instruction:
            if (!handleInstruction())
                return false;
            break;
        case Markup::Comment:
            break;
        case Markup::CData:
            assignScanned(scratch_, markup_);
            sawText = true;
            if (!target->setText(scratch_))
                return false;
            break;
        case Markup::EndTag: {
            if (!equalsName(tagName_, targetXML->getName()) && !(endAlias && equalsName(tagName_, endAlias)))
                return false;
            const char* targetPrefix = targetXML->getPrefix();
            if (targetPrefix && *targetPrefix && !equalsName(tagPrefix_, targetPrefix))
                return false;
            if (!sawText && castsOf(target).emptyTaker != kNoCast)
                target->setText(String());
            return target->validate();
        }
        case Markup::StartTag:
            if (!readChild(target, targetXML, kinds, depth, false))
                return false;
            break;
        case Markup::EmptyTag:
            if (!readChild(target, targetXML, kinds, depth, true))
                return false;
            break;
        }
    }
}

bool XMLReader::read(XMLShipping* target) {
    auto* shipping = dynamic_cast<Shipping*>(target);
    if (!shipping)
        return false;
    failedIn_.clear();
    attach();
    package_ = dynamic_cast<Package*>(shipping);
    const bool ok = readInto(shipping, target, Kinds(shipping, castsOf(shipping)), 0);
    package_ = nullptr;
    detach();
    return ok;
}

} // namespace kestrova
