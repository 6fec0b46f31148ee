#include "shipping/XMLReader.h"

#include "Src/Environment/DataBufferIn.h"
#include "shipping/ShippingText.h"
#include "shipping/TextBytes.h"
#include "shipping/XMLProxies.h"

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

inline bool equalsName(const String& text, const char* name) {
    std::string_view v = viewOf(text);
    if (!name)
        return v.empty();
    return v == std::string_view(name);
}

inline void assignText(String& out, std::string_view text) {
    out.clear();
    if (!text.empty())
        out.append(text.data(), static_cast<int>(text.size()));
}

// assignText for bytes known to be well-formed UTF-8: whole characters, so the bytes are taken as they
// are without being measured again (a NUL, which ends a text, takes the general way).
inline void assignWellFormed(String& out, const char* bytes, std::size_t length) {
    if (length == 0)
        out.clear();
    else if (!std::memchr(bytes, 0, length))
        TextBytes::assignWhole(out, bytes, length);
    else
        assignText(out, std::string_view(bytes, length));
}

inline void assignWellFormed(String& out, std::string_view text) {
    assignWellFormed(out, text.data(), text.size());
}

// Whether any of the 8 bytes of word is a byte of 0x80 or above, below 0x20, or equal to the byte that
// fills pattern. A word without any of them is plain ASCII text without line ends and delimiter.
inline bool wordNeedsLook(std::uint64_t word, std::uint64_t pattern) {
    constexpr std::uint64_t ones = 0x0101010101010101ull;
    constexpr std::uint64_t highs = 0x8080808080808080ull;
    const std::uint64_t below = (word - 0x20 * ones) & ~word;
    const std::uint64_t x = word ^ pattern;
    const std::uint64_t equal = (x - ones) & ~x;
    return ((word | below | equal) & highs) != 0;
}

void ltrim(std::string& s) {
    std::size_t i = 0;
    while (i < s.size() && isSpace(s[i]))
        ++i;
    if (i)
        s.erase(0, i);
}

void rtrim(std::string& s) {
    std::size_t n = s.size();
    while (n > 0 && isSpace(s[n - 1]))
        --n;
    s.resize(n);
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
bool isPlainAttribute(const std::string& name, const std::string& value) {
    if (name.find_first_of(" \t\r\n<>/:&?!=\"'") != std::string::npos)
        return false;
    return value.find('<') == std::string::npos;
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

const XMLReader::Casts& XMLReader::castsOf(Shipping* item) {
    const std::type_info& type = typeid(*item);
    for (std::size_t i = 0; i < castCount_; ++i) {
        if (*casts_[i].type == type)
            return casts_[i];
    }
    // A new type takes a free entry, or the oldest one.
    Casts& c = castCount_ < casts_.size() ? casts_[castCount_++] : casts_[castNext_++ % casts_.size()];
    c = Casts();
    c.type = &type;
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
    return c;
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
    return bytes_ ? bytes_->line : source_->getLine();
}
int XMLReader::getColumn() const {
    return bytes_ ? bytes_->column : source_->getColumn();
}

// readUntilAny with one delimiter over the bytes, in one pass: 1 found, 2 the end, 4 a NUL byte or
// bytes that are no UTF-8 character (which stay unread). Lines and columns count as the source's text
// reads count them: a CR, or an LF not after a CR, starts a line (column 0), and every character read,
// the delimiter too, then adds 1 to the column. consume moves past the delimiter.
template <class Text> int XMLReader::readBytesUntil(char delimiter, Text& out, bool consume) {
    Bytes& b = *bytes_;
    const auto* start = reinterpret_cast<const unsigned char*>(b.data + b.position);
    const auto* end = reinterpret_cast<const unsigned char*>(b.data + b.size);
    const auto* p = start;
    const unsigned char stopAt = static_cast<unsigned char>(delimiter);
    int line = b.line, column = b.column;
    bool lastWasCR = b.lastWasCR;
    int result = 2;
    const std::uint64_t pattern = 0x0101010101010101ull * stopAt;
    const unsigned char* lookUntil = p; // the bytes before it go one by one
    while (p < end) {
        if (p >= lookUntil && end - p >= 8) {
            std::uint64_t word;
            std::memcpy(&word, p, 8);
            if (!wordNeedsLook(word, pattern)) {
                lastWasCR = false;
                column += 8;
                p += 8;
                continue;
            }
            lookUntil = p + 8;
        }
        const unsigned c = *p;
        if (c == stopAt) {
            result = 1;
            break;
        }
        if (c < 0x80) {
            if (c == 0) {
                result = 4;
                break;
            }
            if (c == '\r') {
                ++line;
                column = 0;
                lastWasCR = true;
            } else {
                if (c == '\n' && !lastWasCR) {
                    ++line;
                    column = 0;
                }
                lastWasCR = false;
            }
            ++column;
            ++p;
            continue;
        }
        const int width = utf8Width(p, end);
        if (!width) {
            result = 4;
            break;
        }
        lastWasCR = false;
        ++column;
        p += width;
    }
    if (p > start) {
        // The scanned bytes are whole UTF-8 characters without a NUL.
        if constexpr (std::is_same_v<Text, std::string>)
            out.append(reinterpret_cast<const char*>(start), static_cast<std::size_t>(p - start));
        else if (out.isEmpty())
            TextBytes::assignWhole(out, reinterpret_cast<const char*>(start), static_cast<std::size_t>(p - start));
        else
            out.append(reinterpret_cast<const char*>(start), static_cast<int>(p - start));
    }
    if (result == 1) {
        lastWasCR = false;
        ++column;
        if (consume)
            ++p;
    }
    b.line = line;
    b.column = column;
    b.lastWasCR = lastWasCR;
    b.position = static_cast<std::size_t>(reinterpret_cast<const char*>(p) - b.data);
    return result;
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

int XMLReader::readUntil(char delimiter, String& out, bool consume) {
    if (bytes_)
        return readBytesUntil(delimiter, out, consume);
    return source_->readUntilAny(delimiter == '<' ? lessThan_ : greaterThan_, out, consume);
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

// Splits the attributes off a tag or instruction text whose name starts at nameStart; the text is cut
// after the name. False for a malformed attribute.
bool XMLReader::splitAttributes(std::string& s, std::size_t nameStart) {
    attributeCount_ = 0;
    std::size_t nameEnd = nameStart;
    while (nameEnd < s.size() && !isSpace(s[nameEnd]))
        ++nameEnd;
    std::size_t pos = nameEnd;
    while (true) {
        while (pos < s.size() && isSpace(s[pos]))
            ++pos;
        if (pos >= s.size())
            break;
        std::size_t eq = s.find('=', pos);
        if (eq == std::string::npos)
            return false;
        std::string_view name = trimmed(std::string_view(s).substr(pos, eq - pos));
        if (name.empty())
            return false;
        std::size_t open = s.find_first_of("\"'", eq + 1);
        if (open == std::string::npos)
            return false;
        std::size_t close = s.find(s[open], open + 1);
        if (close == std::string::npos)
            return false;
        if (static_cast<std::size_t>(attributeCount_) == attributes_.size())
            attributes_.emplace_back();
        Attribute& a = attributes_[static_cast<std::size_t>(attributeCount_++)];
        a.name.assign(name);
        a.value.assign(s, open + 1, close - open - 1);
        pos = close + 1;
    }
    s.resize(nameEnd);
    s.erase(0, nameStart);
    return true;
}

// Reads the markup text up to the next ">" (consumed) into markup_, replacing it or appended to it.
bool XMLReader::readMarkupText(bool replace) {
    if (replace)
        markup_.clear();
    if (bytes_)
        return readBytesUntil('>', markup_, true) == 1; // the scan accepts only UTF-8
    text_.clear();
    if (readUntil('>', text_, true) != 1 || !isWellFormed(text_))
        return false;
    markup_.append(text_.getText(), static_cast<std::size_t>(text_.getByteLength()));
    return true;
}

XMLReader::Markup XMLReader::nextMarkup() {
    if (!lessThanRead_) {
        scratch_.clear();
        int r = readUntil('<', scratch_, true);
        if (r == 2)
            return Markup::End;
        if (r != 1)
            return Markup::Error;
    }
    lessThanRead_ = false;
    if (!readMarkupText(true))
        return Markup::Error;
    ltrim(markup_);

    const char* terminator = nullptr;
    std::size_t marker = 0;
    Markup kind = Markup::Error;
    if (markup_.starts_with("?")) {
        terminator = "?";
        marker = 1;
        kind = Markup::Instruction;
    } else if (markup_.starts_with("!--")) {
        terminator = "--";
        marker = 3;
        kind = Markup::Comment;
    } else if (markup_.starts_with("![CDATA[")) {
        terminator = "]]";
        marker = 8;
        kind = Markup::CData;
    }
    if (terminator) {
        const std::size_t termLength = std::strlen(terminator);
        // A ">" inside the content: read on to the next ">" until the terminator shows up.
        while (markup_.find(terminator, marker) == std::string::npos) {
            markup_ += '>';
            if (!readMarkupText(false))
                return Markup::Error;
        }
        if (markup_.size() < marker + termLength || !markup_.ends_with(terminator))
            return Markup::Error;
        markup_ = markup_.substr(marker, markup_.size() - termLength - marker);
        return kind;
    }

    rtrim(markup_);
    if (markup_.empty())
        return Markup::Error;
    if (markup_.back() == '/') {
        markup_.pop_back();
        if (markup_.empty())
            return Markup::Error;
        kind = Markup::EmptyTag;
    } else if (markup_.front() == '/') {
        markup_.erase(0, 1);
        kind = Markup::EndTag;
    } else {
        kind = Markup::StartTag;
    }

    // Prefix: the text before a ":" that comes before the first white space.
    std::string prefix;
    std::size_t firstSpace = markup_.find_first_of(" \t\r\n");
    std::size_t colon = markup_.find(':');
    if (colon != std::string::npos && (firstSpace == std::string::npos || colon < firstSpace)) {
        prefix.assign(markup_, 0, colon);
        markup_.erase(0, colon + 1);
    }
    attributeCount_ = 0;
    if (kind != Markup::EndTag) {
        ltrim(markup_);
        if (!splitAttributes(markup_, 0))
            return Markup::Error;
    }
    if (!decode(markup_))
        return Markup::Error;
    assignWellFormed(name_, markup_);
    if (kind == Markup::EndTag) {
        assignWellFormed(prefix_, prefix);
    } else {
        if (!decode(prefix))
            return Markup::Error;
        assignWellFormed(prefix_, prefix);
    }
    return kind;
}

bool XMLReader::handleInstruction() {
    // markup_ holds the instruction without its markers; only the XML declaration is handled.
    std::size_t wordEnd = markup_.find_first_of(" \t\r\n");
    std::string word = markup_.substr(0, wordEnd);
    for (char& c : word) {
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    }
    if (word != "xml")
        return true;
    if (!splitAttributes(markup_, 0))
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
    if (bytes_) {
        if (code == 99 || code == 0 || code == 2)
            return;
        Bytes& b = *bytes_;
        ownSource_ = std::make_unique<DataBufferIn>(b.data + b.position, static_cast<int>(b.size - b.position), 99);
        source_ = ownSource_.get();
        bytes_.reset();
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
    String name;
    const String noPrefix;
    String lineFeed("\n");
    std::string value;
    for (int i = 0; i < attributeCount_; ++i) {
        const Attribute& a = attributes_[static_cast<std::size_t>(i)];
        assignWellFormed(name, a.name);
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
                if (a.value.find('&') == std::string::npos) {
                    assignWellFormed(scratch_, a.value);
                } else {
                    value = a.value;
                    decode(value);
                    assignWellFormed(scratch_, value);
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
        if (!item->setText(lineFeed))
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
    if (!childXML)
        childXML = castAt<XMLShipping>(child, casts.xml);
    if (!childXML)
        return false;
    const bool emptyTaker = casts.emptyTaker != kNoCast;
    const Kinds childKinds = isUnit ? Kinds(nullptr) : Kinds(child, casts);
    if (childKinds.container)
        child->clear();
    if (attributeCount_ > 0 && !readAttributes(child, childXML, childKinds))
        return false;
    bool ok;
    if (empty) {
        if (emptyTaker)
            child->setText(String());
        ok = child->validate();
    } else {
        if (depth + 1 > kMaxDepth)
            return false;
        ok = readInto(child, childXML, childKinds, depth + 1);
    }
    if (!ok)
        return false;
    return !kinds.map || kinds.map->insertItem(child);
}

bool XMLReader::readInto(Shipping* target, XMLShipping* targetXML, const Kinds& kinds, int depth) {
    bool sawText = false;
    while (true) {
        // The text is handed over before any markup is read, so one buffer serves every level.
        // The "<" that ends the text is consumed with it (the markup read would consume it next).
        chars_.clear();
        const bool scanned = bytes_ != nullptr; // the direct scan takes only whole UTF-8 characters
        int r = readUntil('<', chars_, true);
        if (r == 3 || r == 4 || (!scanned && !isWellFormed(chars_)))
            return false;
        lessThanRead_ = r == 1;
        if (!chars_.isEmpty()) {
            const std::string_view text = viewOf(chars_);
            if (text.find('&') != std::string_view::npos) {
                work_.assign(text);
                decode(work_);
                assignWellFormed(chars_, work_);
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
            assignWellFormed(scratch_, markup_);
            sawText = true;
            if (!target->setText(scratch_))
                return false;
            break;
        case Markup::EndTag: {
            if (!equalsName(name_, targetXML->getName()))
                return false;
            const char* targetPrefix = targetXML->getPrefix();
            if (targetPrefix && *targetPrefix && !equalsName(prefix_, targetPrefix))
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
    return readInto(shipping, target, Kinds(shipping), 0);
}

} // namespace kestrova
