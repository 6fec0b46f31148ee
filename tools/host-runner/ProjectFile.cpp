#include "ProjectFile.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "hostapi/Codes.h"
#include "hostapi/Guid.h"
#include "standin/AttributeTable.h"

namespace runner {
namespace {

using nlohmann::json;

constexpr const char* Format = "kestrova-project";
constexpr int FormatVersion = 1;

std::string signText(std::uint16_t sign) {
    if (sign == 0)
        return "";
    std::string s;
    s += char(sign >> 8);
    s += char(sign & 0xFF);
    return s;
}

std::uint16_t signValue(const std::string& text, const std::string& where) {
    if (text.empty())
        return 0;
    if (text.size() != 2)
        throw InputError(where + ": platform sign must be two characters, not \"" + text + "\"");
    return std::uint16_t((std::uint8_t(text[0]) << 8) | std::uint8_t(text[1]));
}

const char* Base64Chars = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

std::string toBase64(const std::vector<unsigned char>& bytes) {
    std::string out;
    std::size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3) {
        unsigned v = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
        out += Base64Chars[v >> 18];
        out += Base64Chars[(v >> 12) & 63];
        out += Base64Chars[(v >> 6) & 63];
        out += Base64Chars[v & 63];
    }
    if (i < bytes.size()) {
        unsigned v = bytes[i] << 16;
        if (i + 1 < bytes.size())
            v |= bytes[i + 1] << 8;
        out += Base64Chars[v >> 18];
        out += Base64Chars[(v >> 12) & 63];
        out += i + 1 < bytes.size() ? Base64Chars[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

std::vector<unsigned char> fromBase64(const std::string& text, const std::string& where) {
    std::vector<unsigned char> out;
    unsigned v = 0;
    int bits = 0;
    std::size_t pads = 0;
    for (char c : text) {
        if (c == '=') {
            ++pads;
            continue;
        }
        const char* p = c ? std::strchr(Base64Chars, c) : nullptr;
        if (!p || pads)
            throw InputError(where + ": malformed base64 data");
        v = (v << 6) | unsigned(p - Base64Chars);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<unsigned char>((v >> bits) & 0xFF));
        }
    }
    if (pads > 2)
        throw InputError(where + ": malformed base64 data");
    return out;
}

bool isValidUtf8Text(const std::vector<unsigned char>& bytes) {
    std::size_t i = 0;
    while (i < bytes.size()) {
        unsigned char c = bytes[i];
        if (c == 0)
            return false;
        std::size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (n == 0 || i + n > bytes.size())
            return false;
        for (std::size_t k = 1; k < n; ++k)
            if ((bytes[i + k] & 0xC0) != 0x80)
                return false;
        i += n;
    }
    return true;
}

template <typename T> T field(const json& object, const char* name, T fallback, const std::string& where) {
    auto it = object.find(name);
    if (it == object.end())
        return fallback;
    try {
        return it->get<T>();
    } catch (const json::exception&) {
        throw InputError(where + ": \"" + name + "\" has the wrong type");
    }
}

// ---- Views: the project's databases, storeys and layouts ----

const std::pair<std::int32_t, const char*> KindNames[] = {
    {hostapi::dbkind::FloorPlan, "floorPlan"}, {hostapi::dbkind::Section, "section"},
    {hostapi::dbkind::Detail, "detail"},       {hostapi::dbkind::Model3D, "model3D"},
    {hostapi::dbkind::Layout, "layout"},       {hostapi::dbkind::MasterLayout, "masterLayout"},
    {hostapi::dbkind::Elevation, "elevation"}, {hostapi::dbkind::InteriorElevation, "interiorElevation"},
    {hostapi::dbkind::Worksheet, "worksheet"}, {hostapi::dbkind::Document3D, "document3D"}};

const char* kindName(std::int32_t kind) {
    for (const auto& [k, name] : KindNames)
        if (k == kind)
            return name;
    return "";
}

std::int32_t kindValue(const std::string& name, const std::string& where) {
    for (const auto& [k, n] : KindNames)
        if (name == n)
            return k;
    throw InputError(where + ": unknown kind \"" + name + "\"");
}

hostapi::Guid guidValue(const std::string& text, const std::string& where) {
    const hostapi::Guid guid = hostapi::guidFromText(text);
    if (guid.isNull())
        throw InputError(where + ": \"" + text + "\" is not a Guid");
    return guid;
}

// A text of a 256-unit UTF-16 field: at most 255 units.
void setText(std::uint16_t (&field)[256], const std::string& text, const char* name, const std::string& where) {
    standin::setFieldText(field, text);
    if (standin::fieldText(field) != text)
        throw InputError(where + ": \"" + name + "\" is longer than 255 characters");
}

json refToJson(const standin::DatabaseRef& ref) {
    json j = {{"kind", kindName(ref.kind)}};
    if (!ref.guid.isNull())
        j["guid"] = hostapi::guidToText(ref.guid);
    return j;
}

standin::DatabaseRef refFromJson(const json& j, const std::string& where, const standin::DatabaseRegistry& views) {
    if (!j.is_object())
        throw InputError(where + " must be an object");
    standin::DatabaseRef ref;
    ref.kind = kindValue(field<std::string>(j, "kind", "floorPlan", where), where);
    if (!standin::DatabaseRegistry::isPlanKind(ref.kind))
        ref.guid = guidValue(field<std::string>(j, "guid", "", where), where);
    if (!views.find(ref.kind, ref.guid))
        throw InputError(where + ": names no database of the project");
    return ref;
}

json layoutToJson(const standin::LayoutSheet& sheet) {
    const hostapi::LayoutInfo& i = sheet.info;
    json custom = json::object();
    for (const auto& [name, value] : sheet.customData)
        custom[name] = value;
    return {{"width", i.width},
            {"height", i.height},
            {"margins", {i.leftMargin, i.topMargin, i.rightMargin, i.bottomMargin}},
            {"name", std::string(i.name)},
            {"nameFlag", i.nameFlag},
            {"customNumbering", i.customNumbering},
            {"includeInNumbering", i.includeInNumbering},
            {"numberingStart", i.numberingStart},
            {"text1", standin::fieldText(i.text1)},
            {"text2", standin::fieldText(i.text2)},
            {"showMasterBelow", i.showMasterBelow},
            {"locked", i.locked},
            {"customData", custom}};
}

standin::LayoutSheet layoutFromJson(const json& j, const std::string& where) {
    if (!j.is_object())
        throw InputError(where + ": \"layout\" must be an object");
    standin::LayoutSheet sheet;
    hostapi::LayoutInfo& i = sheet.info;
    i.width = field<double>(j, "width", 0.0, where);
    i.height = field<double>(j, "height", 0.0, where);
    const auto margins = field<std::vector<double>>(j, "margins", {0, 0, 0, 0}, where);
    if (margins.size() != 4)
        throw InputError(where + ": \"margins\" must hold four numbers (left, top, right, bottom)");
    i.leftMargin = margins[0];
    i.topMargin = margins[1];
    i.rightMargin = margins[2];
    i.bottomMargin = margins[3];
    if (i.width < 0 || i.height < 0 || i.leftMargin + i.rightMargin > i.width ||
        i.topMargin + i.bottomMargin > i.height)
        throw InputError(where + ": the margins do not fit the paper");
    const std::string name = field<std::string>(j, "name", "", where);
    if (name.size() > 255)
        throw InputError(where + ": the layout \"name\" is longer than 255 bytes");
    std::memcpy(i.name, name.data(), name.size());
    i.nameFlag = field<bool>(j, "nameFlag", false, where);
    i.customNumbering = field<bool>(j, "customNumbering", false, where);
    i.includeInNumbering = field<bool>(j, "includeInNumbering", true, where);
    i.numberingStart = field<std::int32_t>(j, "numberingStart", 0, where);
    setText(i.text1, field<std::string>(j, "text1", "", where), "text1", where);
    setText(i.text2, field<std::string>(j, "text2", "", where), "text2", where);
    i.showMasterBelow = field<bool>(j, "showMasterBelow", false, where);
    i.locked = field<bool>(j, "locked", false, where);
    const json custom = j.value("customData", json::object());
    if (!custom.is_object())
        throw InputError(where + ": \"customData\" must be an object of texts");
    for (const auto& [key, value] : custom.items()) {
        if (!value.is_string() || key.size() >= sizeof(hostapi::LayoutCustomData::name) ||
            value.get<std::string>().size() >= sizeof(hostapi::LayoutCustomData::value))
            throw InputError(where + ": custom data \"" + key + "\" must be a text of at most 255 bytes");
        sheet.customData.emplace_back(key, value.get<std::string>());
    }
    return sheet;
}

json viewsToJson(const standin::DatabaseRegistry& views) {
    json databases = json::array();
    for (const standin::DatabaseEntry& e : views.entries) {
        if (standin::DatabaseRegistry::isPlanKind(e.info.kind))
            continue;
        json d = {{"kind", kindName(e.info.kind)},
                  {"guid", hostapi::guidToText(e.info.databaseGuid)},
                  {"name", standin::fieldText(e.info.text1)},
                  {"reference", standin::fieldText(e.info.text2)},
                  {"text3", standin::fieldText(e.info.text3)}};
        if (e.info.kind == hostapi::dbkind::Layout && !e.info.masterGuid.isNull())
            d["master"] = hostapi::guidToText(e.info.masterGuid);
        if (e.info.kind == hostapi::dbkind::Layout || e.info.kind == hostapi::dbkind::MasterLayout)
            d["layout"] = layoutToJson(e.layout);
        databases.push_back(std::move(d));
    }
    json storeys = json::array();
    for (const standin::StoreyEntry& s : views.storeys)
        storeys.push_back(
            {{"index", s.index}, {"number", s.number}, {"name", s.name}, {"level", s.level}, {"flag", s.flag}});
    return {{"databases", std::move(databases)}, {"current", refToJson(views.current)},
            {"window", refToJson(views.window)}, {"storeys", std::move(storeys)},
            {"topLevel", views.topLevel},        {"currentStorey", views.currentStorey}};
}

void viewsFromJson(const json& doc, const std::string& origin, standin::DatabaseRegistry& out) {
    standin::DatabaseRegistry views;
    const json v = doc.value("views", json::object());
    if (!v.is_object())
        throw InputError(origin + ": \"views\" must be an object");
    const json databases = v.value("databases", json::array());
    if (!databases.is_array())
        throw InputError(origin + ": \"databases\" must be a list");
    std::vector<std::pair<std::string, hostapi::Guid>> masters; // (where, master) of each layout
    int index = 0;
    for (const json& d : databases) {
        const std::string where = origin + ": database " + std::to_string(++index);
        if (!d.is_object())
            throw InputError(where + " must be an object");
        hostapi::DatabaseInfo info;
        info.kind = kindValue(field<std::string>(d, "kind", "", where), where);
        if (standin::DatabaseRegistry::isPlanKind(info.kind))
            throw InputError(where + ": the floor plan and the 3D model are not listed");
        info.databaseGuid = guidValue(field<std::string>(d, "guid", "", where), where);
        if (views.find(0, info.databaseGuid))
            throw InputError(where + ": Guid " + hostapi::guidToText(info.databaseGuid) + " is used twice");
        setText(info.text1, field<std::string>(d, "name", "", where), "name", where);
        setText(info.text2, field<std::string>(d, "reference", "", where), "reference", where);
        setText(info.text3, field<std::string>(d, "text3", "", where), "text3", where);
        const bool isLayout = info.kind == hostapi::dbkind::Layout;
        if (d.contains("master")) {
            if (!isLayout)
                throw InputError(where + ": only a layout has a \"master\"");
            info.masterGuid = guidValue(field<std::string>(d, "master", "", where), where);
            masters.emplace_back(where, info.masterGuid);
        }
        standin::DatabaseEntry& entry = views.add(info);
        if (d.contains("layout")) {
            if (!isLayout && info.kind != hostapi::dbkind::MasterLayout)
                throw InputError(where + ": only a layout or a master layout has \"layout\" information");
            entry.layout = layoutFromJson(d["layout"], where);
        }
    }
    for (const auto& [where, master] : masters)
        if (!views.find(hostapi::dbkind::MasterLayout, master) ||
            views.find(0, master)->info.kind != hostapi::dbkind::MasterLayout)
            throw InputError(where + ": \"master\" names no master layout of the project");

    const json storeys = v.value("storeys", json::array());
    if (!storeys.is_array())
        throw InputError(origin + ": \"storeys\" must be a list");
    index = 0;
    for (const json& s : storeys) {
        const std::string where = origin + ": storey " + std::to_string(++index);
        if (!s.is_object())
            throw InputError(where + " must be an object");
        standin::StoreyEntry storey;
        storey.index = field<std::int16_t>(s, "index", 0, where);
        storey.number = field<std::int16_t>(s, "number", 0, where);
        storey.name = field<std::string>(s, "name", "", where);
        storey.level = field<double>(s, "level", 0.0, where);
        storey.flag = field<std::uint8_t>(s, "flag", 0, where);
        if (!views.storeys.empty() &&
            (storey.index <= views.storeys.back().index || storey.level <= views.storeys.back().level))
            throw InputError(where + ": storeys must be listed by rising index and level");
        views.storeys.push_back(std::move(storey));
    }
    if (!views.storeys.empty() && !v.contains("topLevel"))
        throw InputError(origin + ": \"topLevel\" (the level above the top storey) is missing");
    views.topLevel = field<double>(v, "topLevel", 0.0, origin);
    if (!views.storeys.empty() && views.topLevel <= views.storeys.back().level)
        throw InputError(origin + ": \"topLevel\" must lie above the top storey's level");
    views.currentStorey =
        field<std::int16_t>(v, "currentStorey", views.storeys.empty() ? 0 : views.storeys.front().index, origin);
    if (!views.storeys.empty() &&
        std::none_of(views.storeys.begin(), views.storeys.end(),
                     [&](const standin::StoreyEntry& s) { return s.index == views.currentStorey; }))
        throw InputError(origin + ": \"currentStorey\" names no storey");
    if (v.contains("current"))
        views.current = refFromJson(v["current"], origin + ": \"current\"", views);
    views.window = v.contains("window") ? refFromJson(v["window"], origin + ": \"window\"", views) : views.current;
    out = std::move(views);
}

// ---- Attributes: the project's attribute tables ----

std::int64_t integer(const json& object, const char* name, std::int64_t fallback, std::int64_t low, std::int64_t high,
                     const std::string& where) {
    auto it = object.find(name);
    if (it == object.end())
        return fallback;
    if (!it->is_number_integer())
        throw InputError(where + ": \"" + name + "\" must be a whole number");
    const std::int64_t value = it->get<std::int64_t>();
    if (value < low || value > high)
        throw InputError(where + ": \"" + name + "\" must lie between " + std::to_string(low) + " and " +
                         std::to_string(high));
    return value;
}

std::vector<double> numbers(const json& object, const char* name, std::size_t count, const std::string& where) {
    auto it = object.find(name);
    if (it == object.end())
        return std::vector<double>(count, 0.0);
    if (!it->is_array() || it->size() != count)
        throw InputError(where + ": \"" + name + "\" must hold " + std::to_string(count) + " numbers");
    std::vector<double> values;
    for (const json& v : *it) {
        if (!v.is_number())
            throw InputError(where + ": \"" + name + "\" must hold numbers");
        values.push_back(v.get<double>());
    }
    return values;
}

json colourToJson(const hostapi::RGBColour& c) {
    return json::array({c.red, c.green, c.blue});
}
hostapi::RGBColour colourFromJson(const json& object, const char* name, const std::string& where) {
    const std::vector<double> v = numbers(object, name, 3, where);
    return hostapi::RGBColour{v[0], v[1], v[2]};
}

std::string unitsToText(const char16_t* units, std::size_t size) {
    std::string text;
    for (std::size_t i = 0; i < size && units[i]; ++i)
        text += char(units[i] < 0x80 ? units[i] : '?');
    return text;
}
template <std::size_t N> void textToUnits(char16_t (&field)[N], const std::string& text, const std::string& where) {
    if (text.size() >= N)
        throw InputError(where + ": a text of at most " + std::to_string(N - 1) + " characters is needed");
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (static_cast<unsigned char>(text[i]) >= 0x80)
            throw InputError(where + ": zone category texts are plain ASCII here");
        field[i] = char16_t(text[i]);
    }
}

// Handle records as rows of whole numbers (skins carry their thickness as the third value).
template <class Record> std::vector<Record> recordsOf(const std::vector<std::uint8_t>& bytes) {
    std::vector<Record> records(bytes.size() / sizeof(Record));
    if (!records.empty())
        std::memcpy(static_cast<void*>(records.data()), bytes.data(), records.size() * sizeof(Record));
    return records;
}
template <class Record> void appendRecord(std::vector<std::uint8_t>& bytes, const Record& record) {
    const std::size_t at = bytes.size();
    bytes.resize(at + sizeof(Record));
    std::memcpy(bytes.data() + at, &record, sizeof(Record));
}
template <class Record> Record zeroed() {
    Record r;
    std::memset(static_cast<void*>(&r), 0, sizeof r);
    return r;
}

json rows(const json& object, const char* name, std::size_t width, const std::string& where) {
    auto it = object.find(name);
    if (it == object.end())
        return json::array();
    if (!it->is_array())
        throw InputError(where + ": \"" + name + "\" must be a list");
    for (const json& row : *it)
        if (!row.is_array() || row.size() != width)
            throw InputError(where + ": each of \"" + name + "\" must hold " + std::to_string(width) + " numbers");
    return *it;
}

json attributeToJson(std::uint8_t type, std::int16_t index, const standin::AttributeEntry& e) {
    json a = {{"type", type}, {"index", index}};
    if (e.deleted) {
        a["deleted"] = true;
        return a;
    }
    const hostapi::AttributeRecord& r = e.record;
    a["name"] = r.header.name;
    if (r.header.flags)
        a["flags"] = r.header.flags;
    switch (type) {
    case hostapi::attrtype::Pen:
        a["colour"] = json::array({r.pen.red, r.pen.green, r.pen.blue});
        a["width"] = r.pen.width;
        if (!r.pen.description.empty())
            a["description"] = r.pen.description;
        break;
    case hostapi::attrtype::Layer:
        a["group"] = r.layer.group;
        break;
    case hostapi::attrtype::LayerCombination: {
        json states = json::array();
        for (const auto& s : recordsOf<hostapi::LayerStateRecord>(e.definitions.layerStates))
            states.push_back({s.index, s.flags, s.group});
        a["states"] = std::move(states);
        break;
    }
    case hostapi::attrtype::Composite: {
        json skins = json::array();
        for (const auto& k : recordsOf<hostapi::CompositeSkin>(e.definitions.skins))
            skins.push_back({k.buildingMaterial, k.framePen, k.thickness, k.flags});
        json lines = json::array();
        for (const auto& l : recordsOf<hostapi::CompositeLine>(e.definitions.lines))
            lines.push_back({l.linePen, l.lineType, l.flags});
        a["skins"] = std::move(skins);
        a["lines"] = std::move(lines);
        break;
    }
    case hostapi::attrtype::SurfaceMaterial: {
        const hostapi::SurfaceMaterialRecord& m = r.surface;
        a["materialType"] = m.materialType;
        a["percentages"] = {m.ambient, m.diffuse, m.specular, m.transparency};
        a["shininess"] = m.shininess;
        a["attenuations"] = {m.transparencyAttenuation, m.emissionAttenuation};
        a["surfaceColour"] = colourToJson(m.surfaceColour);
        a["specularColour"] = colourToJson(m.specularColour);
        a["emissionColour"] = colourToJson(m.emissionColour);
        if (m.textureStatus || e.texturePath) {
            a["textureStatus"] = m.textureStatus;
            a["textureMissing"] = m.textureMissing != 0;
            a["textureSize"] = {m.textureXSize, m.textureYSize};
            a["textureAngle"] = m.textureAngle;
            a["textureName"] = unitsToText(m.textureName.c_str(), m.textureName.size());
            if (e.texturePath)
                a["textureFile"] = *e.texturePath;
        }
        break;
    }
    case hostapi::attrtype::City:
        a["values"] = {r.city.angle1, r.city.angle2, r.city.value3};
        break;
    case hostapi::attrtype::ZoneCategory:
        a["code"] = unitsToText(r.zoneCategory.code, 8);
        a["stampName"] = unitsToText(r.zoneCategory.stampName, 16);
        a["colour"] = colourToJson(r.zoneCategory.colour);
        if (!e.definitions.parameters.empty())
            a["parameters"] = toBase64(e.definitions.parameters);
        break;
    case hostapi::attrtype::Profile:
        a["profileFlags"] = {r.profile.flag1, r.profile.flag2, r.profile.flag3};
        break;
    case hostapi::attrtype::BuildingMaterial: {
        const hostapi::BuildingMaterialRecord& b = r.buildingMaterial;
        a["fill"] = b.fillIndex;
        a["pens"] = {b.firstPenIndex, b.secondPenIndex};
        a["finish"] = b.finishIndex;
        a["properties"] = {b.property1, b.property2, b.property3};
        break;
    }
    default:
        break;
    }
    if (e.userData)
        a["userData"] = {{"version", e.userData->version},
                         {"platform", signText(e.userData->platformSign)},
                         {"base64", toBase64(e.userData->bytes)}};
    return a;
}

json attributesToJson(const standin::AttributeStore& store) {
    json all = json::array();
    for (const auto& [type, entries] : store.tables)
        for (std::size_t i = 0; i < entries.size(); ++i)
            all.push_back(attributeToJson(type, std::int16_t(i + 1), entries[i]));
    return all;
}

void attributeFromJson(const json& a, const std::string& where, standin::AttributeStore& store) {
    if (!a.is_object())
        throw InputError(where + " must be an object");
    const auto type = std::uint8_t(integer(a, "type", 0, 1, hostapi::attrtype::Last, where));
    if (!a.contains("type"))
        throw InputError(where + ": \"type\" is missing");
    const auto index = std::int16_t(integer(a, "index", 0, 1, 32767, where));
    if (!a.contains("index"))
        throw InputError(where + ": \"index\" is missing");
    std::vector<standin::AttributeEntry>& entries = store.tables[type];
    if (entries.size() < std::size_t(index))
        entries.resize(std::size_t(index));
    standin::AttributeEntry& e = entries[std::size_t(index - 1)];
    if (!e.deleted)
        throw InputError(where + ": a second attribute of type " + std::to_string(type) + " and index " +
                         std::to_string(index));
    e = standin::AttributeEntry{};
    if (field<bool>(a, "deleted", false, where))
        return;
    e.deleted = false;
    hostapi::AttributeRecord& r = e.record;
    r.header.typeID = type;
    r.header.index = index;
    r.header.name = field<std::string>(a, "name", "", where);
    if (r.header.name.size() > 255 ||
        !isValidUtf8Text(std::vector<unsigned char>(r.header.name.begin(), r.header.name.end())))
        throw InputError(where + ": \"name\" must be UTF-8 text of at most 255 bytes");
    r.header.flags = std::uint16_t(integer(a, "flags", 0, 0, 0xFFFF, where));
    switch (type) {
    case hostapi::attrtype::Pen: {
        const std::vector<double> c = numbers(a, "colour", 3, where);
        r.pen.red = c[0];
        r.pen.green = c[1];
        r.pen.blue = c[2];
        r.pen.width = field<double>(a, "width", 0.1, where);
        r.pen.description = field<std::string>(a, "description", "", where);
        break;
    }
    case hostapi::attrtype::Layer:
        r.layer.group = std::int32_t(integer(a, "group", 0, INT32_MIN, INT32_MAX, where));
        break;
    case hostapi::attrtype::LayerCombination:
        for (const json& row : rows(a, "states", 3, where)) {
            auto s = zeroed<hostapi::LayerStateRecord>();
            s.index = std::int16_t(integer(json{{"v", row[0]}}, "v", 0, -32768, 32767, where));
            s.flags = std::uint16_t(integer(json{{"v", row[1]}}, "v", 0, 0, 0xFFFF, where));
            s.group = std::int32_t(integer(json{{"v", row[2]}}, "v", 0, INT32_MIN, INT32_MAX, where));
            appendRecord(e.definitions.layerStates, s);
        }
        r.layerCombination.stateCount =
            std::int16_t(e.definitions.layerStates.size() / sizeof(hostapi::LayerStateRecord));
        break;
    case hostapi::attrtype::Composite: {
        for (const json& row : rows(a, "skins", 4, where)) {
            auto k = zeroed<hostapi::CompositeSkin>();
            k.buildingMaterial = std::int16_t(integer(json{{"v", row[0]}}, "v", 0, -32768, 32767, where));
            k.framePen = std::int16_t(integer(json{{"v", row[1]}}, "v", 0, -32768, 32767, where));
            k.thickness = field<double>(json{{"v", row[2]}}, "v", 0.0, where);
            k.flags = std::uint16_t(integer(json{{"v", row[3]}}, "v", 0, 0, 0xFFFF, where));
            appendRecord(e.definitions.skins, k);
        }
        for (const json& row : rows(a, "lines", 3, where)) {
            auto l = zeroed<hostapi::CompositeLine>();
            l.linePen = std::int16_t(integer(json{{"v", row[0]}}, "v", 0, -32768, 32767, where));
            l.lineType = std::int16_t(integer(json{{"v", row[1]}}, "v", 0, -32768, 32767, where));
            l.flags = std::uint16_t(integer(json{{"v", row[2]}}, "v", 0, 0, 0xFFFF, where));
            appendRecord(e.definitions.lines, l);
        }
        const std::size_t skins = e.definitions.skins.size() / sizeof(hostapi::CompositeSkin);
        const std::size_t lines = e.definitions.lines.size() / sizeof(hostapi::CompositeLine);
        if (skins && lines != skins + 1)
            throw InputError(where + ": a composite of n skins needs n + 1 lines");
        r.composite.skinCount = std::int16_t(skins);
        break;
    }
    case hostapi::attrtype::SurfaceMaterial: {
        hostapi::SurfaceMaterialRecord& m = r.surface;
        m.materialType = std::int32_t(integer(a, "materialType", 0, INT32_MIN, INT32_MAX, where));
        const std::vector<double> p = numbers(a, "percentages", 4, where);
        for (double v : p)
            if (v < 0 || v > 100 || v != std::floor(v))
                throw InputError(where + ": \"percentages\" must be whole numbers from 0 to 100");
        m.ambient = std::int16_t(p[0]);
        m.diffuse = std::int16_t(p[1]);
        m.specular = std::int16_t(p[2]);
        m.transparency = std::int16_t(p[3]);
        m.shininess = std::int16_t(integer(a, "shininess", 0, 0, 10000, where));
        const std::vector<double> at = numbers(a, "attenuations", 2, where);
        for (double v : at)
            if (v < -32768 || v > 32767 || v != std::floor(v))
                throw InputError(where + ": \"attenuations\" must be 16-bit whole numbers");
        m.transparencyAttenuation = std::int16_t(at[0]);
        m.emissionAttenuation = std::int16_t(at[1]);
        m.surfaceColour = colourFromJson(a, "surfaceColour", where);
        m.specularColour = colourFromJson(a, "specularColour", where);
        m.emissionColour = colourFromJson(a, "emissionColour", where);
        m.textureStatus = std::uint16_t(integer(a, "textureStatus", 0, 0, 0xFFFF, where));
        m.textureMissing = field<bool>(a, "textureMissing", false, where) ? 1 : 0;
        const std::vector<double> size = numbers(a, "textureSize", 2, where);
        m.textureXSize = size[0];
        m.textureYSize = size[1];
        m.textureAngle = field<double>(a, "textureAngle", 0.0, where);
        for (char c : field<std::string>(a, "textureName", "", where))
            m.textureName += char16_t(static_cast<unsigned char>(c));
        if (a.contains("textureFile"))
            e.texturePath = field<std::string>(a, "textureFile", "", where);
        break;
    }
    case hostapi::attrtype::City: {
        const std::vector<double> v = numbers(a, "values", 3, where);
        for (double x : v)
            if (x < -32768 || x > 32767 || x != std::floor(x))
                throw InputError(where + ": \"values\" must be 16-bit whole numbers");
        r.city = {std::int16_t(v[0]), std::int16_t(v[1]), std::int16_t(v[2])};
        break;
    }
    case hostapi::attrtype::ZoneCategory:
        textToUnits(r.zoneCategory.code, field<std::string>(a, "code", "", where), where);
        textToUnits(r.zoneCategory.stampName, field<std::string>(a, "stampName", "", where), where);
        r.zoneCategory.colour = colourFromJson(a, "colour", where);
        if (a.contains("parameters"))
            e.definitions.parameters = fromBase64(field<std::string>(a, "parameters", "", where), where);
        break;
    case hostapi::attrtype::Profile: {
        const std::vector<double> f = numbers(a, "profileFlags", 3, where);
        for (double x : f)
            if (x < 0 || x > 255 || x != std::floor(x))
                throw InputError(where + ": \"profileFlags\" must be bytes");
        r.profile = {std::uint8_t(f[0]), std::uint8_t(f[1]), std::uint8_t(f[2])};
        break;
    }
    case hostapi::attrtype::BuildingMaterial: {
        hostapi::BuildingMaterialRecord& b = r.buildingMaterial;
        b.fillIndex = std::int16_t(integer(a, "fill", 0, -32768, 32767, where));
        const std::vector<double> pens = numbers(a, "pens", 2, where);
        for (double x : pens)
            if (x < -32768 || x > 32767 || x != std::floor(x))
                throw InputError(where + ": \"pens\" must be 16-bit whole numbers");
        b.firstPenIndex = std::int16_t(pens[0]);
        b.secondPenIndex = std::int16_t(pens[1]);
        b.finishIndex = std::uint16_t(integer(a, "finish", 0, 0, 0xFFFF, where));
        const std::vector<double> p = numbers(a, "properties", 3, where);
        b.property1 = p[0];
        b.property2 = p[1];
        b.property3 = p[2];
        break;
    }
    default:
        break;
    }
    if (a.contains("userData")) {
        const json u = a["userData"];
        if (!u.is_object())
            throw InputError(where + ": \"userData\" must be an object");
        standin::AttributeUserBytes data;
        data.version = std::int16_t(integer(u, "version", 1, -32768, 32767, where));
        data.platformSign = signValue(field<std::string>(u, "platform", "WW", where), where);
        data.bytes = fromBase64(field<std::string>(u, "base64", "", where), where);
        e.userData = std::move(data);
    }
}

void attributesFromJson(const json& doc, const std::string& origin, standin::AttributeStore& out) {
    if (!doc.contains("attributes"))
        return; // the host's default table
    const json& list = doc["attributes"];
    if (!list.is_array())
        throw InputError(origin + ": \"attributes\" must be a list");
    standin::AttributeStore store;
    store.tables.clear();
    int n = 0;
    for (const json& a : list)
        attributeFromJson(a, origin + ": attribute " + std::to_string(++n), store);
    out = std::move(store);
}

} // namespace

std::string projectToJson(const standin::Model& model) {
    const standin::ProjectModel& p = model.project;
    json doc;
    doc["format"] = Format;
    doc["version"] = FormatVersion;
    doc["project"] = {
        {"untitled", p.untitled}, {"location", p.location}, {"teamwork", p.teamwork}, {"userId", p.userId}};
    doc["language"] = model.language;
    json blocks = json::array();
    for (const auto& [key, block] : p.moduleData) {
        const auto& [developerId, localId, name] = key;
        json b = {{"developerId", developerId},
                  {"localId", localId},
                  {"name", name},
                  {"version", block.dataVersion},
                  {"platform", signText(block.platformSign)}};
        // Text blocks (XML) stay readable; anything else is kept byte for byte.
        if (isValidUtf8Text(block.bytes))
            b["text"] = std::string(block.bytes.begin(), block.bytes.end());
        else
            b["base64"] = toBase64(block.bytes);
        blocks.push_back(std::move(b));
    }
    doc["moduleData"] = std::move(blocks);
    doc["views"] = viewsToJson(p.views);
    doc["attributes"] = attributesToJson(p.attributes);
    return doc.dump(1, '\t') + "\n";
}

void projectFromJson(const std::string& text, const std::string& origin, standin::Model& model) {
    json doc;
    try {
        doc = json::parse(text);
    } catch (const json::exception& e) { // a syntax error, or a number no double holds
        throw InputError(origin + ": not a project file (" + std::string(e.what()) + ")");
    }
    if (!doc.is_object() || field<std::string>(doc, "format", "", origin) != Format)
        throw InputError(origin + ": not a project file (\"format\" must be \"" + std::string(Format) + "\")");
    int version = field<int>(doc, "version", 0, origin);
    if (version < 1 || version > FormatVersion)
        throw InputError(origin + ": project file version " + std::to_string(version) + " is not supported");

    // Read everything into a copy first: the model changes only when the whole file is good.
    standin::ProjectModel project;
    project.open = true;
    json p = doc.value("project", json::object());
    if (!p.is_object())
        throw InputError(origin + ": \"project\" must be an object");
    project.untitled = field<bool>(p, "untitled", false, origin);
    project.location = field<std::string>(p, "location", origin, origin);
    project.teamwork = field<bool>(p, "teamwork", false, origin);
    project.userId = field<std::int16_t>(p, "userId", 0, origin);
    std::string language = field<std::string>(doc, "language", "INT", origin);

    json blocks = doc.value("moduleData", json::array());
    if (!blocks.is_array())
        throw InputError(origin + ": \"moduleData\" must be a list");
    int index = 0;
    for (const json& b : blocks) {
        std::string where = origin + ": module data block " + std::to_string(++index);
        if (!b.is_object())
            throw InputError(where + " must be an object");
        standin::ModuleBlock block;
        block.dataVersion = field<std::int32_t>(b, "version", 1, where);
        block.platformSign = signValue(field<std::string>(b, "platform", "WW", where), where);
        if (b.contains("text")) {
            std::string t = field<std::string>(b, "text", "", where);
            block.bytes.assign(t.begin(), t.end());
        } else {
            block.bytes = fromBase64(field<std::string>(b, "base64", "", where), where);
        }
        auto key =
            std::make_tuple(field<std::int32_t>(b, "developerId", 0, where),
                            field<std::int32_t>(b, "localId", 0, where), field<std::string>(b, "name", "", where));
        project.moduleData[key] = std::move(block);
    }
    viewsFromJson(doc, origin, project.views);
    attributesFromJson(doc, origin, project.attributes);
    model.project = std::move(project);
    model.language = std::move(language);
}

void readProjectFile(const std::string& path, standin::Model& model) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw InputError(path + ": cannot open the project file");
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad())
        throw InputError(path + ": cannot read the project file");
    projectFromJson(text.str(), path, model);
    model.project.location = path;
    model.project.untitled = false;
}

void writeProjectFile(const std::string& path, const standin::Model& model) {
    std::string text = projectToJson(model);
    std::string temp = path + ".saving";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out)
            throw InputError(path + ": cannot write the project file");
        out << text;
        out.flush();
        if (!out) {
            out.close();
            std::remove(temp.c_str());
            throw InputError(path + ": cannot write the project file");
        }
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        std::remove(temp.c_str());
        throw InputError(path + ": cannot replace the project file");
    }
}

} // namespace runner
