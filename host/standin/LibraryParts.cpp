// The library-part requests of the stand-in: searching, reading and registering parts, sections,
// creating and saving parts, default parameters, the family requests, the parameter-change exchange
// and the library folders.
#include "standin/LibraryParts.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <utility>

#include <unistd.h>

#include "hostapi/Notifications.h"
#include "hostapi/Unicode.h"
#include "standin/BodyRules.h"
#include "standin/DatabaseRegistry.h"
#include "standin/ElementDatabaseAreas.h"
#include "standin/Host.h"
#include "standin/ImageLibrary.h"
#include "standin/Memory.h"

namespace standin {

using hostapi::Family;
using hostapi::Result;
namespace err = hostapi::err;
namespace code = hostapi::code;

// ---- parameters ----

PartParameter PartParameter::number(std::string name, std::int32_t typeID, double value) {
    PartParameter p;
    p.name = std::move(name);
    p.typeID = typeID;
    p.values = {value};
    return p;
}

PartParameter PartParameter::text(std::string name, std::string value) {
    PartParameter p;
    p.name = std::move(name);
    p.typeID = hostapi::paramtypeid::Text;
    p.texts = {std::move(value)};
    return p;
}

PartParameter PartParameter::grid(std::string name, std::int32_t typeID, std::int32_t rows, std::int32_t columns,
                                  std::vector<double> values) {
    PartParameter p;
    p.name = std::move(name);
    p.typeID = typeID;
    p.array = true;
    p.rows = rows;
    p.columns = columns;
    p.values = std::move(values);
    p.values.resize(std::size_t(rows) * std::size_t(columns));
    return p;
}

double PartParameter::value(std::int32_t row, std::int32_t column) const {
    const std::size_t at = std::size_t(row) * std::size_t(columns) + std::size_t(column);
    return at < values.size() ? values[at] : 0.0;
}

const PartSection* StoredPart::section(std::uint32_t code) const {
    for (const auto& s : sections)
        if (s.code == code)
            return &s;
    return nullptr;
}

namespace {

bool isTextCode(std::uint32_t c) {
    for (const char* t : {"1DSC", "2DSC", "3DSC", "BMSC", "CPYR", "CTXT", "FMSC", "PRSC", "UISC", "VLSC"})
        if (c == hostapi::fourCC(*reinterpret_cast<const char(*)[5]>(t)))
            return true;
    return false;
}

} // namespace

bool isTextSectionCode(std::uint32_t code) {
    return isTextCode(code);
}

namespace {

std::string codeText(std::uint32_t c) {
    std::string s(4, ' ');
    for (int i = 0; i < 4; ++i) {
        const char ch = char((c >> (24 - 8 * i)) & 0xFF);
        s[std::size_t(i)] = ch >= 0x20 && ch < 0x7F ? ch : '?';
    }
    return s;
}

std::string nameField(const char (&field)[hostapi::ParameterNameBytes]) {
    return std::string(field, strnlen(field, sizeof field));
}

// ---- the text form of built-in parts ----

const std::pair<const char*, std::int32_t> PartTextTypes[] = {
    {"window", hostapi::libtype::Window},       {"door", hostapi::libtype::Door},
    {"object", hostapi::libtype::Object},       {"lamp", hostapi::libtype::Lamp},
    {"zoneStamp", hostapi::libtype::ZoneStamp}, {"property", hostapi::libtype::Property},
    {"label", hostapi::libtype::Label},         {"macro", hostapi::libtype::Macro},
    {"picture", hostapi::libtype::Picture},     {"skylight", hostapi::libtype::Skylight}};

const std::pair<const char*, std::int32_t> ParameterTextTypes[] = {{"integer", hostapi::paramtypeid::Integer},
                                                                   {"length", hostapi::paramtypeid::Length},
                                                                   {"angle", hostapi::paramtypeid::Angle},
                                                                   {"real", hostapi::paramtypeid::Real},
                                                                   {"switch", hostapi::paramtypeid::LightSwitch},
                                                                   {"colour", hostapi::paramtypeid::Colour},
                                                                   {"intensity", hostapi::paramtypeid::Intensity},
                                                                   {"lineType", hostapi::paramtypeid::LineType},
                                                                   {"material", hostapi::paramtypeid::Material},
                                                                   {"fill", hostapi::paramtypeid::FillPattern},
                                                                   {"pen", hostapi::paramtypeid::Pen},
                                                                   {"text", hostapi::paramtypeid::Text},
                                                                   {"boolean", hostapi::paramtypeid::Boolean},
                                                                   {"separator", hostapi::paramtypeid::Separator},
                                                                   {"title", hostapi::paramtypeid::Title}};

template <std::size_t N>
bool namedCode(const std::string& name, const std::pair<const char*, std::int32_t> (&names)[N], std::int32_t& out) {
    for (const auto& [text, value] : names)
        if (name == text) {
            out = value;
            return true;
        }
    return false;
}

// Reads the cells and words of one parameter line; every read skips the blanks before it.
class PartLine {
public:
    explicit PartLine(const std::string& text) : text_(text) {}

    bool atEnd() {
        skipBlanks();
        return at_ >= text_.size();
    }
    bool peek(char c) {
        skipBlanks();
        return at_ < text_.size() && text_[at_] == c;
    }
    bool take(char c) {
        if (!peek(c))
            return false;
        ++at_;
        return true;
    }
    std::string word() {
        skipBlanks();
        const std::size_t from = at_;
        while (at_ < text_.size() && text_[at_] != ' ' && text_[at_] != '\t' && text_[at_] != '[' &&
               text_[at_] != ']' && text_[at_] != ',')
            ++at_;
        return text_.substr(from, at_ - from);
    }
    // A double-quoted text (after its opening quote was seen) or a number, by the cell's type.
    bool cell(bool isText, PartParameter& p, std::string& error) {
        skipBlanks();
        if (isText) {
            if (!take('"')) {
                error = "a text cell is double-quoted";
                return false;
            }
            std::string out;
            while (at_ < text_.size() && text_[at_] != '"') {
                if (text_[at_] == '\\' && at_ + 1 < text_.size())
                    ++at_;
                out.push_back(text_[at_++]);
            }
            if (at_ >= text_.size()) {
                error = "a text cell has no closing quote";
                return false;
            }
            ++at_;
            p.texts.push_back(std::move(out));
            return true;
        }
        const std::string number = word();
        double value = 0.0;
        const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
        if (number.empty() || ec != std::errc() || end != number.data() + number.size()) {
            error = "\"" + number + "\" is not a number";
            return false;
        }
        p.values.push_back(value);
        return true;
    }

private:
    void skipBlanks() {
        while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\t' || text_[at_] == '\r'))
            ++at_;
    }
    const std::string& text_;
    std::size_t at_ = 0;
};

// A section line: its four-character code and its double-quoted text, whose escapes are \n, \r, \t,
// \", \\ and \uXXXX (written as UTF-8), so that a script's line feeds and byte-order mark can be given.
bool readSectionLine(const std::string& line, std::uint32_t& code, std::string& text, std::string& error) {
    const std::size_t quote = line.find('"');
    const std::string name = line.substr(0, std::min(line.find_first_of(" \t"), quote));
    if (name.size() != 4 || quote == std::string::npos) {
        error = "a section is its four-character code and a double-quoted text";
        return false;
    }
    char letters[5] = {};
    std::memcpy(letters, name.data(), 4);
    code = hostapi::fourCC(letters);
    text.clear();
    std::size_t at = quote + 1;
    for (; at < line.size() && line[at] != '"'; ++at) {
        if (line[at] != '\\') {
            text.push_back(line[at]);
            continue;
        }
        if (++at >= line.size())
            break;
        switch (line[at]) {
        case 'n':
            text.push_back('\n');
            break;
        case 'r':
            text.push_back('\r');
            break;
        case 't':
            text.push_back('\t');
            break;
        case 'u': {
            unsigned value = 0;
            const auto [end, ec] =
                std::from_chars(line.data() + at + 1, line.data() + std::min(at + 5, line.size()), value, 16);
            if (ec != std::errc() || end != line.data() + at + 5 || (value >= 0xD800 && value < 0xE000)) {
                error = "\\u is followed by four hexadecimal digits of a character";
                return false;
            }
            char bytes[4];
            text.append(bytes, std::size_t(hostapi::utf8::encode(char32_t(value), bytes)));
            at += 4;
            break;
        }
        default:
            text.push_back(line[at]);
        }
    }
    if (at >= line.size() || line.find_first_not_of(" \t\r", at + 1) != std::string::npos) {
        error = "a section's text ends with its closing quote";
        return false;
    }
    return true;
}

bool readParameterLine(const std::string& text, PartParameter& p, std::string& error) {
    PartLine line(text);
    p = PartParameter{};
    p.name = line.word();
    if (p.name.empty() || p.name.size() > std::size_t(hostapi::ParameterNameBytes)) {
        error = "a parameter's name has 1 to 32 bytes";
        return false;
    }
    const std::string type = line.word();
    if (!namedCode(type, ParameterTextTypes, p.typeID)) {
        error = "\"" + type + "\" is no parameter type";
        return false;
    }
    const bool isText = p.typeID == hostapi::paramtypeid::Text;
    const bool valueless = p.typeID == hostapi::paramtypeid::Title || p.typeID == hostapi::paramtypeid::Separator;
    if (valueless && line.atEnd()) {
        p.values = {0.0};
        return true;
    }
    const std::string form = line.word();
    if (form == "value") {
        if (!line.cell(isText, p, error))
            return false;
    } else if (form == "rows") {
        p.array = true;
        p.rows = 0;
        while (line.take('[')) {
            std::int32_t columns = 0;
            do {
                if (!line.cell(isText, p, error))
                    return false;
                ++columns;
            } while (line.take(','));
            if (!line.take(']')) {
                error = "a row ends with \"]\"";
                return false;
            }
            if (p.rows > 0 && columns != p.columns) {
                error = "every row has " + std::to_string(p.columns) + " cells";
                return false;
            }
            p.columns = columns;
            ++p.rows;
        }
        if (p.rows == 0) {
            error = "\"rows\" is followed by one bracketed row or more";
            return false;
        }
    } else {
        error = "give \"value\" or \"rows\", not \"" + form + "\"";
        return false;
    }
    if (!line.atEnd()) {
        error = "the line goes on after its values";
        return false;
    }
    return true;
}

std::string familyField(const char* field) {
    return field ? std::string(field, strnlen(field, hostapi::FamilyIdBytes)) : std::string();
}

void setFamilyField(char (&field)[hostapi::FamilyIdBytes], const std::string& text) {
    std::memset(field, 0, sizeof field);
    std::memcpy(field, text.data(), std::min(text.size(), sizeof field - 1));
}

std::u16string utf16Of(const std::string& text) {
    std::vector<std::uint16_t> field(text.size() + 1);
    utf8ToUtf16Field(text, field.data(), field.size());
    std::u16string out;
    for (std::uint16_t u : field) {
        if (!u)
            break;
        out.push_back(char16_t(u));
    }
    return out;
}

std::string utf8Of(const std::u16string& units) {
    std::vector<std::uint16_t> field(units.begin(), units.end());
    field.push_back(0);
    return utf16FieldToUtf8(field.data(), field.size());
}

// Writes the parameter into a record whose bytes are all 0 (a new handle's); an array's values go to
// arrayBytes.
[[gnu::hot]] void fillRecord(const PartParameter& p, hostapi::ParameterRecord& r,
                             std::vector<std::uint8_t>& arrayBytes) {
    r.typeID = p.typeID;
    r.index = p.index;
    r.kind = p.array ? hostapi::paramkind::Array : hostapi::paramkind::Single;
    std::memcpy(r.name, p.name.data(), std::min(p.name.size(), sizeof r.name));
    utf8ToUtf16Field(p.description, r.description, hostapi::ParameterTextUnits);
    r.dim1 = p.array ? p.rows : 0;
    r.dim2 = p.array ? p.columns : 0;
    r.flags = p.flags;
    arrayBytes.clear();
    const bool isText = p.typeID == hostapi::paramtypeid::Text;
    if (!p.array) {
        if (isText)
            utf8ToUtf16Field(p.texts.empty() ? std::string() : p.texts[0], r.value.text, hostapi::ParameterTextUnits);
        else
            r.value.real = p.values.empty() ? 0.0 : p.values[0];
        return;
    }
    const std::size_t cells = std::size_t(std::max(p.rows, 0)) * std::size_t(std::max(p.columns, 0));
    for (std::size_t i = 0; i < cells; ++i) {
        if (isText) {
            const std::u16string u = utf16Of(i < p.texts.size() ? p.texts[i] : std::string());
            const char16_t zero = 0;
            const auto* b = reinterpret_cast<const std::uint8_t*>(u.data());
            arrayBytes.insert(arrayBytes.end(), b, b + u.size() * 2);
            arrayBytes.insert(arrayBytes.end(), reinterpret_cast<const std::uint8_t*>(&zero),
                              reinterpret_cast<const std::uint8_t*>(&zero) + 2);
        } else {
            const double v = i < p.values.size() ? p.values[i] : 0.0;
            const auto* b = reinterpret_cast<const std::uint8_t*>(&v);
            arrayBytes.insert(arrayBytes.end(), b, b + sizeof v);
        }
    }
}

// One record and, for arrays, the value bytes that its handle holds.
hostapi::ParameterRecord recordOf(const PartParameter& p, std::vector<std::uint8_t>& arrayBytes) {
    hostapi::ParameterRecord r;
    std::memset(static_cast<void*>(&r), 0, sizeof r);
    fillRecord(p, r, arrayBytes);
    return r;
}

bool parameterOf(const hostapi::ParameterRecord& r, const std::uint8_t* arrayBytes, std::size_t arraySize,
                 PartParameter& p) {
    p = PartParameter{};
    p.name = nameField(r.name);
    p.typeID = r.typeID;
    p.index = r.index;
    p.flags = r.flags;
    p.description = utf16FieldToUtf8(r.description, hostapi::ParameterTextUnits);
    const bool isText = r.typeID == hostapi::paramtypeid::Text;
    if (r.kind != hostapi::paramkind::Array) {
        if (isText)
            p.texts = {utf16FieldToUtf8(r.value.text, hostapi::ParameterTextUnits)};
        else
            p.values = {r.value.real};
        return true;
    }
    if (r.dim1 < 0 || r.dim2 < 0)
        return false;
    p.array = true;
    p.rows = r.dim1;
    p.columns = r.dim2;
    const std::size_t cells = std::size_t(r.dim1) * std::size_t(r.dim2);
    if (isText) {
        std::size_t at = 0;
        p.texts.reserve(std::min(cells, arraySize / 2)); // each cell takes at least its 0 unit
        for (std::size_t i = 0; i < cells; ++i) {
            std::u16string u;
            while (at + 2 <= arraySize) {
                char16_t c;
                std::memcpy(&c, arrayBytes + at, 2);
                at += 2;
                if (!c)
                    break;
                u.push_back(c);
            }
            p.texts.push_back(utf8Of(u));
        }
        return true;
    }
    if (cells > arraySize / sizeof(double))
        return false;
    p.values.resize(cells);
    if (cells)
        std::memcpy(p.values.data(), arrayBytes, cells * sizeof(double));
    return true;
}

[[gnu::hot]] char** parameterHandle(Memory& memory, const std::vector<PartParameter>& parameters) {
    char** h = memory.allocateHandle(std::int64_t(parameters.size() * sizeof(hostapi::ParameterRecord)));
    if (!h)
        return nullptr;
    std::vector<std::uint8_t> bytes; // one buffer for every array's values
    // A new handle's bytes are 0 (and aligned for the records): each record is written in place.
    auto* records = reinterpret_cast<hostapi::ParameterRecord*>(*h);
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        hostapi::ParameterRecord& r = records[i];
        fillRecord(parameters[i], r, bytes);
        if (r.kind == hostapi::paramkind::Array) {
            r.value.array = memory.allocateHandle(std::int64_t(bytes.size()));
            if (!bytes.empty() && r.value.array)
                std::memcpy(*r.value.array, bytes.data(), bytes.size());
        }
    }
    return h;
}

std::vector<PartParameter> readParameters(Memory& memory, char** handle) {
    std::vector<PartParameter> out;
    if (!handle)
        return out;
    const std::size_t n = std::size_t(memory.getHandleSize(handle)) / sizeof(hostapi::ParameterRecord);
    out.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        hostapi::ParameterRecord r;
        std::memcpy(static_cast<void*>(&r), *handle + i * sizeof r, sizeof r);
        const std::uint8_t* bytes = nullptr;
        std::size_t size = 0;
        if (r.kind == hostapi::paramkind::Array && r.value.array) {
            size = std::size_t(memory.getHandleSize(r.value.array));
            bytes = reinterpret_cast<const std::uint8_t*>(*r.value.array);
        }
        PartParameter p;
        if (parameterOf(r, bytes, size, p))
            out.push_back(std::move(p));
    }
    return out;
}

char** bytesHandle(Memory& memory, const std::vector<std::uint8_t>& bytes) {
    char** h = memory.allocateHandle(std::int64_t(bytes.size()));
    if (h && !bytes.empty())
        std::memcpy(*h, bytes.data(), bytes.size());
    return h;
}

std::vector<std::uint8_t> handleBytes(Memory& memory, char** handle) {
    std::vector<std::uint8_t> out;
    if (handle && *handle)
        out.assign(reinterpret_cast<std::uint8_t*>(*handle),
                   reinterpret_cast<std::uint8_t*>(*handle) + memory.getHandleSize(handle));
    return out;
}

char** locationHandle(Memory& memory, const std::string& location) {
    if (location.empty())
        return nullptr;
    char** h = memory.allocateHandle(std::int64_t(location.size() + 1));
    if (h)
        std::memcpy(*h, location.c_str(), location.size() + 1);
    return h;
}

std::string locationText(Memory& memory, char** handle) {
    if (!handle || !*handle)
        return {};
    const std::size_t size = std::size_t(memory.getHandleSize(handle));
    return std::string(*handle, strnlen(*handle, size));
}

void fillRecord(Memory& memory, const StoredPart& p, std::int32_t index, hostapi::LibPart& r) {
    r.typeID = p.type;
    r.index = index;
    setFieldText(r.docuName, p.documentName);
    setFieldText(r.fileName, p.fileName);
    r.missingDef = p.missingDefinition;
    r.flagA = p.flagA;
    r.flagB = p.flagB;
    r.callerValue = p.callerValue;
    r.hostValue = p.hostValue;
    r.location = locationHandle(memory, p.location);
    setFamilyField(r.ownUnID, p.ownId);
    setFamilyField(r.parentUnID, p.parentId);
}

StoredPart partOf(Memory& memory, const hostapi::LibPart& r) {
    StoredPart p;
    p.type = r.typeID;
    p.documentName = fieldText(r.docuName);
    p.fileName = fieldText(r.fileName);
    p.missingDefinition = r.missingDef;
    p.flagA = r.flagA;
    p.flagB = r.flagB;
    p.callerValue = r.callerValue;
    p.location = locationText(memory, r.location);
    p.ownId = familyField(r.ownUnID);
    p.parentId = familyField(r.parentUnID);
    return p;
}

// A section request's bytes: the handle's, or the UTF-8 form of a Unicode text given for a text code.
std::vector<std::uint8_t> requestBytes(Memory& memory, const hostapi::SectionRequest& q) {
    std::vector<std::uint8_t> bytes = handleBytes(memory, q.data);
    if (q.text && isTextCode(q.header.sectType)) {
        const std::string t = utf8Of(q.text->units);
        bytes.assign(t.begin(), t.end());
        bytes.push_back(0);
    }
    return bytes;
}

// Replaces the section of that code, or adds it.
void putSection(std::vector<PartSection>& sections, std::uint32_t code, std::vector<std::uint8_t> bytes) {
    for (auto& s : sections)
        if (s.code == code) {
            s.bytes = std::move(bytes);
            s.missing = false;
            return;
        }
    sections.push_back(PartSection{code, std::move(bytes), false});
}

// Reads a little-endian-free (host order) value out of a byte range.
template <class T> bool take(const std::uint8_t*& at, const std::uint8_t* end, T& out) {
    if (std::size_t(end - at) < sizeof(T))
        return false;
    std::memcpy(&out, at, sizeof(T));
    at += sizeof(T);
    return true;
}

template <class T> void put(std::vector<std::uint8_t>& out, const T& value) {
    const auto* b = reinterpret_cast<const std::uint8_t*>(&value);
    out.insert(out.end(), b, b + sizeof(T));
}

constexpr std::uint32_t ParameterSectionMagic = hostapi::fourCC("KPAR");

// A part that gains parameters hands them, with its values, to its placed objects that lack them, as
// the host brings placed objects up to their part's parameter list.
void addNewParametersToPlaced(std::int32_t index, const std::vector<PartParameter>& parameters) {
    ElementDatabase& elements = elementAreas().elements;
    std::vector<hostapi::Guid> guids;
    elements.listElements(hostapi::elemtype::Object, guids);
    for (const hostapi::Guid& guid : guids) {
        const hostapi::ElementRecord* record = std::as_const(elements).stored(guid);
        std::vector<PartParameter>* placed = record ? elements.parameters(guid) : nullptr;
        if (!placed || record->object.libraryPartIndex != index)
            continue;
        for (const PartParameter& p : parameters)
            if (std::none_of(placed->begin(), placed->end(), [&](const PartParameter& q) { return q.name == p.name; }))
                placed->push_back(p);
    }
}

} // namespace

[[gnu::hot]] char** LibraryParts::makeParameterHandle(Memory& memory, const std::vector<PartParameter>& parameters) {
    return parameterHandle(memory, parameters);
}

std::vector<PartParameter> LibraryParts::readParameterHandle(Memory& memory, char** handle) {
    return readParameters(memory, handle);
}

[[gnu::hot]] void LibraryParts::freeParameterHandle(Memory& memory, char** handle) {
    if (!handle)
        return;
    const std::size_t n = std::size_t(memory.getHandleSize(handle)) / sizeof(hostapi::ParameterRecord);
    for (std::size_t i = 0; i < n; ++i) {
        hostapi::ParameterRecord r;
        std::memcpy(static_cast<void*>(&r), *handle + i * sizeof r, sizeof r);
        if (r.kind == hostapi::paramkind::Array && r.value.array)
            memory.killHandle(r.value.array);
    }
    memory.killHandle(handle);
}

void StoredPart::setText(std::uint32_t code, const std::string& text) {
    std::vector<std::uint8_t> bytes(text.begin(), text.end());
    bytes.push_back(0);
    putSection(sections, code, std::move(bytes));
}

std::vector<std::uint8_t> LibraryParts::encodeParameters(const std::vector<PartParameter>& parameters, double a,
                                                         double b) {
    std::vector<std::uint8_t> out;
    put(out, ParameterSectionMagic);
    put(out, std::uint32_t(parameters.size()));
    put(out, a);
    put(out, b);
    for (const auto& p : parameters) {
        std::vector<std::uint8_t> bytes;
        hostapi::ParameterRecord r = recordOf(p, bytes);
        put(out, r);
        if (r.kind == hostapi::paramkind::Array) {
            put(out, std::uint32_t(bytes.size()));
            out.insert(out.end(), bytes.begin(), bytes.end());
        }
    }
    return out;
}

bool LibraryParts::decodeParameters(const std::uint8_t* bytes, std::size_t size, std::vector<PartParameter>& out,
                                    double& a, double& b) {
    out.clear();
    if (!bytes)
        return false;
    const std::uint8_t* at = bytes;
    const std::uint8_t* end = bytes + size;
    std::uint32_t magic = 0, count = 0;
    if (!take(at, end, magic) || magic != ParameterSectionMagic || !take(at, end, count) || !take(at, end, a) ||
        !take(at, end, b))
        return false;
    for (std::uint32_t i = 0; i < count; ++i) {
        hostapi::ParameterRecord r;
        if (!take(at, end, r))
            return false;
        std::uint32_t arraySize = 0;
        const std::uint8_t* arrayBytes = nullptr;
        if (r.kind == hostapi::paramkind::Array) {
            if (!take(at, end, arraySize) || std::size_t(end - at) < arraySize)
                return false;
            arrayBytes = at;
            at += arraySize;
        }
        PartParameter p;
        if (!parameterOf(r, arrayBytes, arraySize, p))
            return false;
        out.push_back(std::move(p));
    }
    return at == end;
}

std::int32_t LibraryParts::addPart(StoredPart part) {
    parts_.push_back(std::move(part));
    return std::int32_t(parts_.size());
}

StoredPart* LibraryParts::part(std::int32_t index) {
    return index >= 1 && index <= count() ? &parts_[std::size_t(index - 1)] : nullptr;
}

void LibraryParts::addFamily(const std::string& family, const std::string& parent) {
    families_[family] = parent;
}

std::string LibraryParts::parentOf(const std::string& family) const {
    if (auto it = families_.find(family); it != families_.end())
        return it->second;
    for (const auto& p : parts_)
        if (p.ownId == family && !p.parentId.empty())
            return p.parentId;
    return {};
}

bool LibraryParts::descends(const std::string& family, const std::string& ancestor) const {
    if (family.empty() || ancestor.empty())
        return false;
    std::string at = family;
    for (int steps = 0; steps < 64 && !at.empty(); ++steps) {
        if (at == ancestor)
            return true;
        at = parentOf(at);
    }
    return false;
}

std::vector<std::string> LibraryParts::behaviourKeys(const StoredPart& part) const {
    std::vector<std::string> keys{part.documentName, part.ownId};
    std::string at = part.parentId.empty() ? parentOf(part.ownId) : part.parentId;
    for (int steps = 0; steps < 64 && !at.empty(); ++steps) {
        keys.push_back(at);
        at = parentOf(at);
    }
    return keys;
}

void LibraryParts::setBehaviour(const std::string& nameOrFamily, ParameterBehaviour behaviour) {
    behaviours_[nameOrFamily] = std::move(behaviour);
}

void LibraryParts::setPlacedBehaviour(const std::string& nameOrFamily, PlacedBehaviour behaviour) {
    placedBehaviours_[nameOrFamily] = std::move(behaviour);
}

NamedBehaviour LibraryParts::inheritedBehaviour(std::int32_t partIndex) const {
    const StoredPart* p = partIndex >= 1 && partIndex <= count() ? &parts_[std::size_t(partIndex - 1)] : nullptr;
    if (!p)
        return {};
    if (!p->behaviour.empty())
        return namedBehaviour(p->behaviour);
    const std::vector<std::string> keys = behaviourKeys(*p);
    for (std::size_t k = 2; k < keys.size(); ++k)
        for (const StoredPart& ancestor : parts_)
            if (ancestor.ownId == keys[k] && !ancestor.behaviour.empty())
                return namedBehaviour(ancestor.behaviour);
    return {};
}

bool LibraryParts::runForPlaced(std::int32_t partIndex, std::vector<PartParameter>& parameters, PlacedElementRun& run) {
    const StoredPart* p = part(partIndex);
    if (!p)
        return false;
    const std::vector<std::string> keys = behaviourKeys(*p);
    for (const std::string& key : keys)
        if (auto it = placedBehaviours_.find(key); it != placedBehaviours_.end() && it->second) {
            it->second(parameters, run);
            return true;
        }
    if (const NamedBehaviour named = inheritedBehaviour(partIndex); named.placed) {
        named.placed(parameters, run);
        return true;
    }
    for (const std::string& key : keys)
        if (auto it = behaviours_.find(key); it != behaviours_.end() && it->second) {
            it->second(parameters, {});
            return true;
        }
    return false;
}

bool LibraryParts::runExchange(std::int32_t partIndex, std::vector<PartParameter>& parameters,
                               const std::vector<std::string>& changed, const hostapi::Coord* placedAt) {
    const StoredPart* p = part(partIndex);
    if (!p)
        return false;
    for (const std::string& key : behaviourKeys(*p))
        if (auto it = behaviours_.find(key); it != behaviours_.end() && it->second) {
            it->second(parameters, changed);
            return true;
        }
    if (!placedAt)
        return false;
    if (const NamedBehaviour named = inheritedBehaviour(partIndex); named.exchange) {
        named.exchange(parameters, changed, *placedAt);
        return true;
    }
    return false;
}

void LibraryParts::reset() {
    *this = LibraryParts{};
}

// ---- the embedded library ----

EmbeddedLibrary::EmbeddedLibrary(EmbeddedLibrary&& other) noexcept
    : location_(std::move(other.location_)), owned_(std::move(other.owned_)) {
    other.location_.clear();
    other.owned_.clear();
}

EmbeddedLibrary& EmbeddedLibrary::operator=(EmbeddedLibrary&& other) noexcept {
    if (this != &other) {
        remove();
        location_ = std::move(other.location_);
        owned_ = std::move(other.owned_);
        other.location_.clear();
        other.owned_.clear();
    }
    return *this;
}

EmbeddedLibrary::~EmbeddedLibrary() {
    remove();
}

const std::string& EmbeddedLibrary::location() {
    if (location_.empty()) {
        // One folder per host and process, so that hosts running side by side never share one.
        static std::atomic<int> made{0};
        const std::filesystem::path owned = std::filesystem::temp_directory_path() / "kestrova-standin" / "projects" /
                                            (std::to_string(::getpid()) + "-" + std::to_string(++made));
        const std::filesystem::path folder = owned / kEmbeddedLibraryName;
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
        owned_ = owned.string();
        location_ = folder.string() + "/";
    }
    return location_;
}

void EmbeddedLibrary::remove() {
    if (owned_.empty())
        return;
    std::error_code ec;
    std::filesystem::remove_all(owned_, ec);
    owned_.clear();
    location_.clear();
}

namespace {

bool sameFolder(const std::string& a, const std::string& b) {
    const auto trimmed = [](const std::string& s) { return s.ends_with('/') ? s.substr(0, s.size() - 1) : s; };
    return trimmed(a) == trimmed(b);
}

// The all-zero family text an add-on gives a new part whose family the host is to choose.
bool isZeroFamily(const std::string& family) {
    return !family.empty() && family.find_first_not_of("{}-0") == std::string::npos;
}

} // namespace

void LibraryParts::takeFolders(std::vector<LibraryFolder> given) {
    const std::string embedded = embedded_.madeLocation();
    std::erase_if(given, [&](const LibraryFolder& f) { return !embedded.empty() && sameFolder(f.location, embedded); });
    for (LibraryFolder& folder : given)
        for (const LibraryFolder& known : folders_)
            if (sameFolder(known.location, folder.location))
                folder.readOnly = known.readOnly;
    folders_ = std::move(given);
}

struct LibraryRequests {
    static void install(LibraryParts& lib, Host& host);
    // The request record and the part of a section request to an existing part.
    static Result sectionPart(LibraryParts& lib, Request& r, hostapi::SectionRequest*& q, StoredPart*& p) {
        q = static_cast<hostapi::SectionRequest*>(r.p1);
        if (!q)
            return err::BadParameter;
        r.args = "index " + std::to_string(q->index) + " " + codeText(q->header.sectType);
        p = lib.part(q->index);
        return p ? err::NoError : err::General;
    }
};

bool LibraryParts::isReadOnlyLocation(const std::string& location) const {
    if (location.starts_with(kBuiltInFolder))
        return true;
    for (const LibraryFolder& folder : folders_) {
        if (!folder.readOnly || folder.location.empty())
            continue;
        const std::string inside = folder.location.back() == '/' ? folder.location : folder.location + "/";
        if (location.starts_with(inside))
            return true;
    }
    return false;
}

void LibraryParts::install(Host& host) {
    LibraryRequests::install(*this, host);
}

void LibraryRequests::install(LibraryParts& lib, Host& host) {
    Dispatcher& d = host.dispatcher();
    Memory& memory = host.memory();
    const Family LP = Family::LibraryPart;

    d.add(LP, code::LibPartCount, [&lib](Request& r) -> Result {
        auto* n = static_cast<std::int32_t*>(r.p1);
        if (!n)
            return err::BadParameter;
        *n = lib.count();
        return err::NoError;
    });
    d.add(LP, code::GetLibPart, [&lib, &memory](Request& r) -> Result {
        auto* rec = static_cast<hostapi::LibPart*>(r.p1);
        if (!rec)
            return err::BadParameter;
        r.args = "index " + std::to_string(rec->index);
        const std::int32_t index = rec->index;
        StoredPart* p = lib.part(index);
        if (!p)
            return err::General;
        fillRecord(memory, *p, index, *rec);
        return err::NoError;
    });
    // By type and document name (type 0: any type); with no document name, by file name.
    d.add(LP, code::SearchLibPart, [&lib, &memory](Request& r) -> Result {
        auto* rec = static_cast<hostapi::LibPart*>(r.p1);
        if (!rec)
            return err::BadParameter;
        const std::string doc = fieldText(rec->docuName);
        const std::string file = fieldText(rec->fileName);
        const std::string own = familyField(rec->ownUnID);
        const std::string parent = familyField(rec->parentUnID);
        r.args = "type " + std::to_string(rec->typeID) +
                 (!own.empty()      ? " family " + own
                  : !parent.empty() ? " parent " + parent + " after " + std::to_string(rec->index)
                  : !doc.empty()    ? " name \"" + doc + "\""
                                    : " file \"" + file + "\"");
        if (doc.empty() && file.empty() && own.empty() && parent.empty())
            return err::General;
        // By own family; by parent family after the record's index; by document name; by file name.
        for (std::int32_t i = 1; i <= lib.count(); ++i) {
            const StoredPart& p = *lib.part(i);
            if (rec->typeID != 0 && rec->typeID != p.type)
                continue;
            const bool match = !own.empty()      ? p.ownId == own
                               : !parent.empty() ? i > rec->index && p.parentId == parent
                               : !doc.empty()    ? p.documentName == doc
                                                 : p.fileName == file;
            if (!match)
                continue;
            fillRecord(memory, p, i, *rec);
            return err::NoError;
        }
        return err::General;
    });
    d.add(LP, code::RegisterLibPart, [&lib, &memory](Request& r) -> Result {
        auto* rec = static_cast<hostapi::LibPart*>(r.p1);
        if (!rec)
            return err::BadParameter;
        const std::string location = locationText(memory, rec->location);
        r.args = "type " + std::to_string(rec->typeID) + " \"" + location + "\"";
        std::error_code ec;
        if (location.empty() || !std::filesystem::is_regular_file(location, ec))
            return err::BadFileName;
        for (std::int32_t i = 1; i <= lib.count(); ++i)
            if (lib.part(i)->location == location) {
                rec->index = i;
                return err::NoError;
            }
        StoredPart p;
        p.type = rec->typeID;
        p.location = location;
        p.callerValue = rec->callerValue;
        p.fileName = std::filesystem::path(location).filename().string();
        p.documentName = std::filesystem::path(location).stem().string();
        rec->index = lib.addPart(std::move(p));
        return err::NoError;
    });
    d.add(LP, code::LibPartParameters, [&lib, &memory](Request& r) -> Result {
        auto* q = static_cast<hostapi::PartParametersRequest*>(r.p1);
        if (!q)
            return err::BadParameter;
        r.args = "index " + std::to_string(q->index);
        StoredPart* p = lib.part(q->index);
        if (!p)
            return err::General;
        q->a = p->a;
        q->b = p->b;
        q->count = std::int32_t(p->parameters.size());
        q->params = parameterHandle(memory, p->parameters);
        return q->params ? err::NoError : hostapi::memerr::NotEnoughMemory;
    });
    d.add(LP, code::LibPartDetailsGet, [&lib](Request& r) -> Result {
        auto* index = static_cast<std::int32_t*>(r.p1);
        auto* details = static_cast<hostapi::LibPartDetails*>(r.p2);
        if (!index || !details)
            return err::BadParameter;
        r.args = "index " + std::to_string(*index);
        StoredPart* p = lib.part(*index);
        if (!p)
            return err::General;
        *details = p->details;
        return err::NoError;
    });
    d.add(LP, code::LibPartSectionList, [&lib, &memory](Request& r) -> Result {
        auto* index = static_cast<std::int32_t*>(r.p1);
        auto* n = static_cast<std::int32_t*>(r.p2);
        auto* headers = static_cast<char***>(r.p3);
        if (!index || !n || !headers)
            return err::BadParameter;
        r.args = "index " + std::to_string(*index);
        StoredPart* p = lib.part(*index);
        if (!p)
            return err::General;
        *n = std::int32_t(p->sections.size());
        *headers = memory.allocateHandle(std::int64_t(p->sections.size() * sizeof(hostapi::LibPartSection)));
        for (std::size_t i = 0; i < p->sections.size(); ++i) {
            hostapi::LibPartSection h;
            h.sectType = p->sections[i].code;
            std::memcpy(**headers + i * sizeof h, &h, sizeof h);
        }
        return err::NoError;
    });
    d.add(LP, code::GetSection, [&lib, &memory](Request& r) -> Result {
        hostapi::SectionRequest* q = nullptr;
        StoredPart* p = nullptr;
        if (const Result answer = LibraryRequests::sectionPart(lib, r, q, p))
            return answer;
        const PartSection* s = p->section(q->header.sectType);
        if (!s || s->missing)
            return err::NoSection;
        q->data = bytesHandle(memory, s->bytes);
        if (q->text && isTextCode(s->code)) {
            const std::string text(s->bytes.begin(), std::find(s->bytes.begin(), s->bytes.end(), std::uint8_t(0)));
            q->text->units = utf16Of(text);
        }
        return err::NoError;
    });
    d.add(LP, code::CreateLibPart, [&lib, &memory](Request& r) -> Result {
        auto* rec = static_cast<hostapi::LibPart*>(r.p1);
        if (!rec)
            return err::BadParameter;
        r.args = "type " + std::to_string(rec->typeID) + " \"" + fieldText(rec->docuName) + "\" overwrite " +
                 std::to_string(lib.overwrite_) + " family " + familyField(rec->ownUnID);
        if (lib.creating_)
            return err::Refused;
        if (rec->typeID == 0 || (fieldText(rec->docuName).empty() && fieldText(rec->fileName).empty()))
            return err::General;
        lib.creating_ = partOf(memory, *rec);
        lib.creating_->missingDefinition = false; // the part being made has its definition
        lib.creatingOverwrites_ = lib.overwrite_ != 0;
        return err::NoError;
    });
    d.add(LP, code::AddSection, [&lib, &memory](Request& r) -> Result {
        auto* q = static_cast<hostapi::SectionRequest*>(r.p1);
        if (!q)
            return err::BadParameter;
        r.args = codeText(q->header.sectType);
        if (!lib.creating_)
            return err::General;
        putSection(lib.creating_->sections, q->header.sectType, requestBytes(memory, *q));
        return err::NoError;
    });
    // The details and the parameters (from the parameter section) of the part being created, or of
    // the existing part the record names.
    d.add(LP, code::SetDetails, [&lib, &memory](Request& r) -> Result {
        auto* rec = static_cast<hostapi::LibPart*>(r.p1);
        auto* section = static_cast<char**>(r.p2);
        auto* details = static_cast<hostapi::LibPartDetails*>(r.p3);
        if (!rec || !section)
            return err::BadParameter;
        r.args = "index " + std::to_string(rec->index);
        StoredPart* target = lib.creating_ ? &*lib.creating_ : lib.part(rec->index);
        if (!target)
            return err::General;
        std::vector<PartParameter> parameters;
        double a = 0.0, b = 0.0;
        const std::vector<std::uint8_t> bytes = handleBytes(memory, section);
        if (!LibraryParts::decodeParameters(bytes.data(), bytes.size(), parameters, a, b))
            return err::General;
        target->parameters = std::move(parameters);
        target->a = a;
        target->b = b;
        if (details)
            target->details = *details;
        if (!lib.creating_)
            addNewParametersToPlaced(rec->index, target->parameters);
        return err::NoError;
    });
    d.add(LP, code::SaveLibPart, [&lib](Request& r) -> Result {
        auto* rec = static_cast<hostapi::LibPart*>(r.p1);
        if (!rec)
            return err::BadParameter;
        if (!lib.creating_)
            return err::General;
        StoredPart part = std::move(*lib.creating_);
        lib.creating_.reset();
        if (lib.isReadOnlyLocation(part.location))
            return err::Refused;
        // A file holds one part: saved over the file of a stored part (with the overwrite switch on when
        // it was created), the new part takes that part's place and index.
        std::int32_t index = 0;
        if (!part.location.empty())
            for (std::int32_t i = 1; i <= lib.count() && !index; ++i)
                if (std::filesystem::path(lib.part(i)->location).lexically_normal() ==
                    std::filesystem::path(part.location).lexically_normal())
                    index = i;
        if (index) {
            if (!lib.creatingOverwrites_)
                return err::Refused;
            StoredPart& replaced = *lib.part(index);
            // The file's part keeps its identity unless the new one names another.
            if (isZeroFamily(part.ownId))
                part.ownId = replaced.ownId;
            part.hostValue = replaced.hostValue;
            replaced = std::move(part);
            addNewParametersToPlaced(index, replaced.parameters);
        } else {
            if (isZeroFamily(part.ownId)) {
                char fresh[96];
                ++lib.familiesMade_;
                std::snprintf(fresh, sizeof fresh, "{5E7A0000-0000-4000-8000-%012X}-{5E7A0000-0000-4000-8000-%012X}",
                              unsigned(lib.familiesMade_), unsigned(lib.count() + 1));
                part.ownId = fresh;
            }
            part.hostValue = std::int16_t(lib.count() + 1);
            index = lib.addPart(std::move(part));
        }
        r.args = "index " + std::to_string(index);
        const StoredPart& saved = *lib.part(index);
        rec->index = index;
        rec->typeID = saved.type;
        rec->hostValue = saved.hostValue;
        setFamilyField(rec->ownUnID, saved.ownId);
        setFamilyField(rec->parentUnID, saved.parentId);
        return err::NoError;
    });
    d.add(LP, code::UpdateSection, [&lib, &memory](Request& r) -> Result {
        hostapi::SectionRequest* q = nullptr;
        StoredPart* p = nullptr;
        if (const Result answer = LibraryRequests::sectionPart(lib, r, q, p))
            return answer;
        if (lib.isReadOnlyLocation(p->location))
            return err::Refused;
        putSection(p->sections, q->header.sectType, requestBytes(memory, *q));
        return err::NoError;
    });
    d.add(LP, code::BuildParameterSection, [&memory](Request& r) -> Result {
        auto* q = static_cast<hostapi::ParameterSectionRequest*>(r.p1);
        if (!q)
            return err::BadParameter;
        q->section = bytesHandle(memory, LibraryParts::encodeParameters(readParameters(memory, q->params), q->a, q->b));
        return q->section ? err::NoError : hostapi::memerr::NotEnoughMemory;
    });

    // ---- family requests ----
    d.add(Family::Goodies, code::LibPartFamilyId, [&lib](Request& r) -> Result {
        auto* index = static_cast<std::int32_t*>(r.p1);
        auto* out = static_cast<char*>(r.p2);
        if (!index || !out)
            return err::BadParameter;
        r.args = "index " + std::to_string(*index);
        // The caller's built-in part of that resource number first (its FILE resource names the
        // family on a line "family: ..."), else the library's part of that index.
        std::string family;
        std::uint32_t size = 0;
        const void* file = r.caller ? r.caller->findResource(hostapi::fourCC("FILE"), *index, &size) : nullptr;
        if (file) {
            StoredPart builtIn;
            std::string error;
            if (LibraryParts::readPartText(std::string(static_cast<const char*>(file), size), builtIn, error))
                family = builtIn.ownId;
            r.args += " (built-in)";
        } else if (StoredPart* p = lib.part(*index)) {
            family = p->ownId;
        }
        if (family.empty())
            return err::General;
        std::memset(out, 0, hostapi::FamilyIdBytes);
        std::memcpy(out, family.data(), std::min<std::size_t>(family.size(), hostapi::FamilyIdBytes - 1));
        return err::NoError;
    });
    d.add(Family::Goodies, code::LibraryPartSubtype, [&lib](Request& r) -> Result {
        const std::string family = familyField(static_cast<const char*>(r.p1));
        const std::string ancestor = familyField(static_cast<const char*>(r.p2));
        r.args = family + " of " + ancestor;
        return lib.descends(family, ancestor) ? err::NoError : err::General;
    });
    d.add(Family::Goodies, code::CompareFamilies, [&lib](Request& r) -> Result {
        const std::string a = familyField(static_cast<const char*>(r.p1));
        const std::string b = familyField(static_cast<const char*>(r.p2));
        r.args = a + " " + b;
        if (a.empty() || b.empty())
            return err::BadParameter;
        if (a == b)
            return err::NoError;
        return lib.descends(a, b) ? err::FamilyDescendant : err::FamilyDifferent;
    });

    // Converts an image: a preview section's bytes (after "image/jpeg" and its zero byte) or plain
    // encoded bytes, into the output type the MIME text names.
    d.add(Family::Goodies, code::ConvertImage, [&memory](Request& r) -> Result {
        auto* q = static_cast<hostapi::ImageConversion*>(r.p1);
        if (!q || !q->input)
            return err::BadParameter;
        const std::string mime(q->outputMime, strnlen(q->outputMime, sizeof q->outputMime));
        r.args = mime + " " + std::to_string(q->value1) + " " + std::to_string(q->value2) + (q->flag ? " flag" : "");
        std::vector<std::uint8_t> bytes = handleBytes(memory, q->input);
        static const char Prefix[] = "image/jpeg";
        if (bytes.size() > sizeof Prefix && std::memcmp(bytes.data(), Prefix, sizeof Prefix) == 0)
            bytes.erase(bytes.begin(), bytes.begin() + sizeof Prefix);
        ImageLibrary& images = imageLibrary();
        const std::int32_t outType = images.searchForMime(mime);
        std::int32_t inType = hostapi::imagetype::Unknown;
        if (outType == hostapi::imagetype::Unknown ||
            images.getType(bytes.data(), bytes.size(), inType) != err::NoError)
            return err::General;
        hostapi::HostImage* image = images.createImage(bytes.data(), bytes.size(), inType);
        if (!image)
            return err::General;
        std::vector<unsigned char> out;
        const Result encoded = images.encode(*image, outType, 32, out);
        images.deleteImage(image);
        if (encoded != err::NoError)
            return encoded;
        q->output = bytesHandle(memory, std::vector<std::uint8_t>(out.begin(), out.end()));
        return q->output ? err::NoError : hostapi::memerr::NotEnoughMemory;
    });

    // ---- the parameter-change exchange ----
    d.add(Family::Goodies, code::OpenParameters, [&lib](Request& r) -> Result {
        auto* owner = static_cast<hostapi::ParameterOwner*>(r.p1);
        if (!owner)
            return err::BadParameter;
        r.args = owner->libInd ? "part " + std::to_string(owner->libInd) : hostapi::guidToText(owner->guid);
        if (lib.exchangeOpen_)
            return err::Refused;
        // A part by index, or a placed element by Guid (its parameters as the element database keeps them).
        const std::vector<PartParameter>* parameters = nullptr;
        if (StoredPart* p = owner->libInd ? lib.part(owner->libInd) : nullptr)
            parameters = &p->parameters;
        else if (!owner->libInd)
            parameters = elementAreas().elements.parameters(owner->guid);
        if (!parameters)
            return err::General;
        lib.exchangeOpen_ = true;
        lib.exchangePart_ = owner->libInd;
        lib.exchangePlaced_ = false;
        // A placed object's exchange runs the behaviour of the object's part.
        if (!owner->libInd && elementAreas().elements.contains(owner->guid))
            if (const hostapi::ElementRecord* stored = std::as_const(elementAreas().elements).stored(owner->guid);
                stored && stored->header.typeID == hostapi::elemtype::Object) {
                lib.exchangePart_ = stored->object.libraryPartIndex;
                lib.exchangePlaced_ = true;
                lib.exchangePosition_ = stored->object.position;
            }
        lib.exchangeParameters_ = *parameters;
        lib.changed_.clear();
        lib.exchange_.push_back(ExchangeStep{"OPAR", {}, owner->libInd, 0, 0.0});
        return err::NoError;
    });
    d.add(Family::Goodies, code::ChangeParameter, [&lib](Request& r) -> Result {
        auto* change = static_cast<hostapi::ParameterChange*>(r.p1);
        if (!change)
            return err::BadParameter;
        const std::string name = nameField(change->name);
        r.args = name + " " + std::to_string(change->ind1) + " " + std::to_string(change->ind2);
        if (!lib.exchangeOpen_)
            return err::General;
        lib.exchange_.push_back(ExchangeStep{"CHGP", name, change->ind1, change->ind2, change->real});
        for (auto& p : lib.exchangeParameters_) {
            if (p.name != name)
                continue;
            const std::int32_t row = p.array ? change->ind1 - 1 : 0;
            const std::int32_t column = p.array ? change->ind2 - 1 : 0;
            if (row < 0 || column < 0 || row >= p.rows || column >= p.columns)
                return err::General;
            const std::size_t at = std::size_t(row) * std::size_t(p.columns) + std::size_t(column);
            if (p.typeID == hostapi::paramtypeid::Text) {
                std::u16string u;
                for (const unsigned short* t = change->text; t && *t && u.size() < 4096; ++t)
                    u.push_back(char16_t(*t));
                p.texts.resize(std::max(p.texts.size(), at + 1));
                p.texts[at] = utf8Of(u);
            } else {
                p.values.resize(std::max(p.values.size(), at + 1));
                p.values[at] = change->real;
            }
            lib.changed_.push_back(name);
            return err::NoError;
        }
        return err::General;
    });
    d.add(Family::Goodies, code::GetParameters, [&lib, &memory](Request& r) -> Result {
        auto* out = static_cast<char***>(r.p1);
        if (!out)
            return err::BadParameter;
        if (!lib.exchangeOpen_)
            return err::General;
        lib.exchange_.push_back(ExchangeStep{"GPAR", {}, 0, 0, 0.0});
        lib.runExchange(lib.exchangePart_, lib.exchangeParameters_, lib.changed_,
                        lib.exchangePlaced_ ? &lib.exchangePosition_ : nullptr);
        *out = parameterHandle(memory, lib.exchangeParameters_);
        return *out ? err::NoError : hostapi::memerr::NotEnoughMemory;
    });
    d.add(Family::Goodies, code::CloseParameters, [&lib](Request&) -> Result {
        if (!lib.exchangeOpen_)
            return err::General;
        lib.exchangeOpen_ = false;
        lib.exchangeParameters_.clear();
        lib.changed_.clear();
        lib.exchange_.push_back(ExchangeStep{"CPAR", {}, 0, 0, 0.0});
        return err::NoError;
    });

    // ---- folders ----
    d.add(Family::Environment, code::OverwriteLibPart, [&lib](Request& r) -> Result {
        auto* value = static_cast<std::int32_t*>(r.p1);
        if (!value)
            return err::BadParameter;
        r.args = std::to_string(*value);
        lib.overwrite_ = *value;
        lib.overwriteHistory_.push_back(*value);
        return err::NoError;
    });
    d.add(Family::Environment, code::GetLibraries, [&lib, &memory](Request& r) -> Result {
        auto* out = static_cast<char***>(r.p1);
        auto* selected = static_cast<std::int32_t*>(r.p2);
        if (!out)
            return err::BadParameter;
        // The user's folders, then the project's embedded library, which is selected unless one is.
        std::vector<std::string> locations;
        for (const LibraryFolder& folder : lib.folders_)
            locations.push_back(folder.location);
        locations.push_back(lib.embeddedFolder());
        *out = memory.allocateHandle(std::int64_t(locations.size() * sizeof(hostapi::LibraryInfo)));
        for (std::size_t i = 0; i < locations.size(); ++i) {
            hostapi::LibraryInfo info;
            std::memcpy(info.location, locations[i].data(),
                        std::min<std::size_t>(locations[i].size(), hostapi::LibraryPathBytes - 1));
            std::memcpy(**out + i * sizeof info, &info, sizeof info);
        }
        if (selected)
            *selected = lib.selected_ >= 0 ? lib.selected_ : std::int32_t(lib.folders_.size());
        return err::NoError;
    });
    auto foldersOf = [&memory, &lib](char** handle) {
        std::vector<LibraryFolder> given;
        const std::size_t n = std::size_t(memory.getHandleSize(handle)) / sizeof(hostapi::LibraryInfo);
        for (std::size_t i = 0; i < n; ++i) {
            hostapi::LibraryInfo info;
            std::memcpy(&info, *handle + i * sizeof info, sizeof info);
            given.push_back(LibraryFolder{std::string(info.location, strnlen(info.location, sizeof info.location))});
        }
        lib.takeFolders(std::move(given));
    };
    d.add(Family::Environment, code::SetLibraries, [&lib, &host, foldersOf](Request& r) -> Result {
        auto* handle = static_cast<char**>(r.p1);
        if (!handle)
            return err::BadParameter;
        foldersOf(handle);
        lib.selected_ = -1;
        ++lib.foldersChanged_;
        host.raiseProjectEvent(hostapi::projectevent::LibraryChanged);
        return err::NoError;
    });
    d.add(Family::Environment, code::AddLibrary, [&lib, &host](Request& r) -> Result {
        const std::string location = r.p1 ? static_cast<const char*>(r.p1) : "";
        r.args = "\"" + location + "\"";
        std::error_code ec;
        if (location.empty() || !std::filesystem::exists(location, ec))
            return err::BadFileName;
        lib.folders_.push_back(LibraryFolder{location});
        ++lib.foldersChanged_;
        host.raiseProjectEvent(hostapi::projectevent::LibraryChanged);
        return err::NoError;
    });
    d.add(Family::Environment, code::ReloadLibraries, [&lib, &host, foldersOf](Request& r) -> Result {
        auto* handle = static_cast<char**>(r.p1);
        if (!handle)
            return err::BadParameter;
        foldersOf(handle);
        ++lib.foldersChanged_;
        host.raiseProjectEvent(hostapi::projectevent::LibraryChanged);
        return err::NoError;
    });
}

bool LibraryParts::readPartText(const std::string& text, StoredPart& part, std::string& error) {
    part = StoredPart{};
    std::size_t at = 0;
    for (int number = 1; at < text.size(); ++number) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(at, end - at);
        at = end + 1;
        const auto first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos || line[first] == '#')
            continue;
        const auto colon = line.find(':');
        const auto last = line.find_last_not_of(" \t\r");
        const std::string key = colon == std::string::npos ? std::string() : line.substr(0, colon);
        const auto valueStart =
            colon == std::string::npos ? std::string::npos : line.find_first_not_of(" \t", colon + 1);
        const std::string value = valueStart == std::string::npos || valueStart > last
                                      ? std::string()
                                      : line.substr(valueStart, last - valueStart + 1);
        const std::string place = "line " + std::to_string(number) + ": ";
        if (key == "name") {
            part.documentName = value;
        } else if (key == "type") {
            if (!namedCode(value, PartTextTypes, part.type)) {
                error = place + "\"" + value + "\" is no part type";
                return false;
            }
        } else if (key == "family") {
            part.ownId = value;
        } else if (key == "parent") {
            part.parentId = value;
        } else if (key == "behaviour") {
            if (!namedBehaviour(value)) {
                error = place + "\"" + value + "\" is no behaviour of the stand-in";
                return false;
            }
            part.behaviour = value;
        } else if (key == "body") {
            if (!namedBodyRule(value)) {
                error = place + "\"" + value + "\" is no body rule";
                return false;
            }
            part.body = value;
        } else if (key == "parameter") {
            PartParameter p;
            if (!readParameterLine(value, p, error)) {
                error = place + error;
                return false;
            }
            for (const PartParameter& other : part.parameters)
                if (other.name == p.name) {
                    error = place + "parameter \"" + p.name + "\" is given twice";
                    return false;
                }
            part.parameters.push_back(std::move(p));
        } else if (key == "section") {
            std::uint32_t code = 0;
            std::string sectionText;
            if (!readSectionLine(value, code, sectionText, error)) {
                error = place + error;
                return false;
            }
            part.setText(code, sectionText);
        } else {
            error = place + "\"" + key + "\" is no key of a part";
            return false;
        }
    }
    return true;
}

} // namespace standin
