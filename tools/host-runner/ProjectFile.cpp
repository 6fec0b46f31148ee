#include "ProjectFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

#include <nlohmann/json.hpp>

#include "hostapi/Codes.h"
#include "hostapi/Guid.h"
#include "standin/AttributeTable.h"

namespace runner {
namespace {

using json = Json;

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

std::uint16_t signValue(const std::string& text, const std::string& path, const std::string& origin) {
    if (text.empty())
        return 0;
    if (text.size() != 2)
        refuse(origin, path, "a platform sign is two characters, not " + shortText(text));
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

std::vector<unsigned char> fromBase64(const std::string& text, const std::string& path, const std::string& origin) {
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
            refuse(origin, path, "malformed base64 data");
        v = (v << 6) | unsigned(p - Base64Chars);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<unsigned char>((v >> bits) & 0xFF));
        }
    }
    if (pads > 2)
        refuse(origin, path, "malformed base64 data");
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

std::int32_t kindValue(const Fields& f, std::string fallback) {
    const std::string name = f.text("kind", std::move(fallback));
    for (const auto& [k, n] : KindNames)
        if (name == n)
            return k;
    f.refuse("kind", "unknown kind " + shortText(name));
}

hostapi::Guid guidValue(const Fields& f, const char* key) {
    const std::string text = f.text(key, "");
    const hostapi::Guid guid = hostapi::guidFromText(text);
    if (guid.isNull())
        f.refuse(key, shortText(text) + " is not a Guid");
    return guid;
}

// A text of a 256-unit UTF-16 field: at most 255 units.
void setText(std::uint16_t (&field)[256], const Fields& f, const char* key) {
    const std::string text = f.text(key, "");
    standin::setFieldText(field, text);
    if (standin::fieldText(field) != text)
        f.refuse(key, "is longer than 255 characters");
}

json refToJson(const standin::DatabaseRef& ref) {
    json j = {{"kind", kindName(ref.kind)}};
    if (!ref.guid.isNull())
        j["guid"] = hostapi::guidToText(ref.guid);
    return j;
}

standin::DatabaseRef refFromJson(const Fields& f, const standin::DatabaseRegistry& views) {
    f.allow({"kind", "guid"});
    standin::DatabaseRef ref;
    ref.kind = kindValue(f, "floorPlan");
    if (!standin::DatabaseRegistry::isPlanKind(ref.kind))
        ref.guid = guidValue(f, "guid");
    if (!views.find(ref.kind, ref.guid))
        runner::refuse(f.origin(), f.path(), "names no database of the project");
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

standin::LayoutSheet layoutFromJson(const Fields& f) {
    f.allow({"width", "height", "margins", "name", "nameFlag", "customNumbering", "includeInNumbering",
             "numberingStart", "text1", "text2", "showMasterBelow", "locked", "customData"});
    standin::LayoutSheet sheet;
    hostapi::LayoutInfo& i = sheet.info;
    i.width = f.real("width", 0.0);
    i.height = f.real("height", 0.0);
    double margins[4] = {0, 0, 0, 0};
    if (f.has("margins")) {
        const Json& list = f.list("margins");
        if (list.size() != 4)
            f.refuse("margins", "must hold four numbers (left, top, right, bottom)");
        for (std::size_t k = 0; k < 4; ++k)
            margins[k] = realNumber(list[k], f.origin(), indexPath(f.path("margins"), k));
    }
    i.leftMargin = margins[0];
    i.topMargin = margins[1];
    i.rightMargin = margins[2];
    i.bottomMargin = margins[3];
    if (i.width < 0 || i.height < 0 || i.leftMargin + i.rightMargin > i.width ||
        i.topMargin + i.bottomMargin > i.height)
        runner::refuse(f.origin(), f.path(), "the margins do not fit the paper");
    const std::string name = f.text("name", "");
    if (name.size() > 255)
        f.refuse("name", "is longer than 255 bytes");
    std::memcpy(i.name, name.data(), name.size());
    i.nameFlag = f.boolean("nameFlag", false);
    i.customNumbering = f.boolean("customNumbering", false);
    i.includeInNumbering = f.boolean("includeInNumbering", true);
    i.numberingStart = f.number<std::int32_t>("numberingStart", 0);
    setText(i.text1, f, "text1");
    setText(i.text2, f, "text2");
    i.showMasterBelow = f.boolean("showMasterBelow", false);
    i.locked = f.boolean("locked", false);
    if (f.has("customData")) {
        const Fields custom = f.object("customData");
        for (const auto& [key, value] : custom.json().items()) {
            if (key.size() >= sizeof(hostapi::LayoutCustomData::name))
                custom.refuse(key, "a custom data name is at most 255 bytes");
            if (!value.is_string() || value.get<std::string>().size() >= sizeof(hostapi::LayoutCustomData::value))
                custom.refuse(key, "must be a text of at most 255 bytes, not " + shortText(value));
            sheet.customData.emplace_back(key, value.get<std::string>());
        }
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

void viewsFromJson(const Fields& top, standin::DatabaseRegistry& out) {
    standin::DatabaseRegistry views;
    if (!top.has("views")) {
        out = std::move(views);
        return;
    }
    const Fields v = top.object("views");
    v.allow({"databases", "current", "window", "storeys", "topLevel", "currentStorey"});
    const std::string& origin = v.origin();

    std::vector<Fields> masters; // each layout that names its master
    const Json empty = Json::array();
    const Json& databases = v.has("databases") ? v.list("databases") : empty;
    for (std::size_t n = 0; n < databases.size(); ++n) {
        const Fields d(databases[n], origin, indexPath(v.path("databases"), n));
        d.allow({"kind", "guid", "name", "reference", "text3", "master", "layout"});
        hostapi::DatabaseInfo info;
        info.kind = kindValue(d, "");
        if (standin::DatabaseRegistry::isPlanKind(info.kind))
            d.refuse("kind", "the floor plan and the 3D model are not listed");
        info.databaseGuid = guidValue(d, "guid");
        if (views.find(0, info.databaseGuid))
            d.refuse("guid", "Guid " + hostapi::guidToText(info.databaseGuid) + " is used twice");
        setText(info.text1, d, "name");
        setText(info.text2, d, "reference");
        setText(info.text3, d, "text3");
        const bool isLayout = info.kind == hostapi::dbkind::Layout;
        if (d.has("master")) {
            if (!isLayout)
                d.refuse("master", "only a layout has a \"master\"");
            info.masterGuid = guidValue(d, "master");
            masters.push_back(d);
        }
        standin::DatabaseEntry& entry = views.add(info);
        if (d.has("layout")) {
            if (!isLayout && info.kind != hostapi::dbkind::MasterLayout)
                d.refuse("layout", "only a layout or a master layout has \"layout\" information");
            entry.layout = layoutFromJson(d.object("layout"));
        }
    }
    for (const Fields& d : masters) {
        const hostapi::Guid master = guidValue(d, "master");
        if (!views.find(hostapi::dbkind::MasterLayout, master) ||
            views.find(0, master)->info.kind != hostapi::dbkind::MasterLayout)
            d.refuse("master", "names no master layout of the project");
    }

    const Json& storeys = v.has("storeys") ? v.list("storeys") : empty;
    for (std::size_t n = 0; n < storeys.size(); ++n) {
        const Fields s(storeys[n], origin, indexPath(v.path("storeys"), n));
        s.allow({"index", "number", "name", "level", "flag"});
        standin::StoreyEntry storey;
        storey.index = s.number<std::int16_t>("index", 0);
        storey.number = s.number<std::int16_t>("number", 0);
        storey.name = s.text("name", "");
        storey.level = s.real("level", 0.0);
        storey.flag = s.number<std::uint8_t>("flag", 0);
        if (!views.storeys.empty() &&
            (storey.index <= views.storeys.back().index || storey.level <= views.storeys.back().level))
            runner::refuse(origin, s.path(), "storeys must be listed by rising index and level");
        views.storeys.push_back(std::move(storey));
    }
    if (!views.storeys.empty() && !v.has("topLevel"))
        v.refuse("topLevel", "missing (the level above the top storey)");
    views.topLevel = v.real("topLevel", 0.0);
    if (!views.storeys.empty() && views.topLevel <= views.storeys.back().level)
        v.refuse("topLevel", "must lie above the top storey's level");
    views.currentStorey =
        v.number<std::int16_t>("currentStorey", views.storeys.empty() ? 0 : views.storeys.front().index);
    if (!views.storeys.empty() &&
        std::none_of(views.storeys.begin(), views.storeys.end(),
                     [&](const standin::StoreyEntry& s) { return s.index == views.currentStorey; }))
        v.refuse("currentStorey", "names no storey");
    if (v.has("current"))
        views.current = refFromJson(v.object("current"), views);
    views.window = v.has("window") ? refFromJson(v.object("window"), views) : views.current;
    out = std::move(views);
}

// ---- Attributes: the project's attribute tables ----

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
            e.definitions.parameters = fromBase64(field<std::string>(a, "parameters", "", where), "parameters", where);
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
        data.platformSign = signValue(field<std::string>(u, "platform", "WW", where), "platform", where);
        data.bytes = fromBase64(field<std::string>(u, "base64", "", where), "base64", where);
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
    const Json doc = parseDocument(text, origin, "project file");
    const auto format = doc.is_object() ? doc.find("format") : doc.end();
    if (!doc.is_object() || format == doc.end() || *format != Format)
        throw InputError(origin + ": not a project file (\"format\" must be \"" + std::string(Format) + "\")");
    const Fields top(doc, origin, "");
    const int version = top.number<int>("version");
    if (version < 1 || version > FormatVersion)
        top.refuse("version", "project file version " + std::to_string(version) + " is not supported (1 to " +
                                  std::to_string(FormatVersion) + ")");
    top.allow({"format", "version", "project", "language", "moduleData", "views", "attributes"});

    // Read everything into a copy first: the model changes only when the whole file is good.
    standin::ProjectModel project;
    project.open = true;
    project.location = origin;
    if (top.has("project")) {
        const Fields p = top.object("project");
        p.allow({"untitled", "location", "teamwork", "userId"});
        project.untitled = p.boolean("untitled", false);
        project.location = p.text("location", origin);
        project.teamwork = p.boolean("teamwork", false);
        project.userId = p.number<std::int16_t>("userId", 0);
    }
    std::string language = top.text("language", "INT");

    if (top.has("moduleData")) {
        const Json& blocks = top.list("moduleData");
        for (std::size_t i = 0; i < blocks.size(); ++i) {
            const Fields b(blocks[i], origin, indexPath("moduleData", i));
            b.allow({"developerId", "localId", "name", "version", "platform", "text", "base64"});
            standin::ModuleBlock block;
            block.dataVersion = b.number<std::int32_t>("version", 1);
            block.platformSign = signValue(b.text("platform", "WW"), b.path("platform"), origin);
            if (b.has("text") && b.has("base64"))
                refuse(origin, b.path(), "give either \"text\" or \"base64\", not both");
            if (b.has("text")) {
                const std::string t = b.text("text");
                block.bytes.assign(t.begin(), t.end());
            } else {
                block.bytes = fromBase64(b.text("base64", ""), b.path("base64"), origin);
            }
            auto key = std::make_tuple(b.number<std::int32_t>("developerId", 0), b.number<std::int32_t>("localId", 0),
                                       b.text("name", ""));
            if (project.moduleData.count(key))
                refuse(origin, b.path(), "a second block with the same developerId, localId and name");
            project.moduleData[key] = std::move(block);
        }
    }
    viewsFromJson(top, project.views);
    attributesFromJson(doc, origin, project.attributes);
    model.project = std::move(project);
    model.language = std::move(language);
}

void readProjectFile(const std::string& path, standin::Model& model) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw InputError(path + ": cannot open the project file: " + std::strerror(errno));
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad())
        throw InputError(path + ": cannot read the project file: " + std::strerror(errno));
    projectFromJson(text.str(), path, model);
    model.project.location = path;
    model.project.untitled = false;
}

namespace {

[[noreturn]] void fileError(const std::string& path, const std::string& what, int error) {
    throw InputError(path + ": " + what + ": " + std::strerror(error));
}

std::string folderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The file a save replaces: the target of a symbolic link, the path itself otherwise.
std::string replacedFile(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        if (char* real = ::realpath(path.c_str(), nullptr)) {
            std::string target = real;
            std::free(real);
            return target;
        }
    }
    return path;
}

} // namespace

void checkSaveTarget(const std::string& given) {
    if (given.empty())
        throw InputError("--save needs a file name");
    const std::string path = replacedFile(given);
    const std::string folder = folderOf(path);
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0)
        fileError(given, "cannot save into the folder " + folder, errno);
    if (!S_ISDIR(st.st_mode))
        fileError(given, "cannot save into " + folder, ENOTDIR);
    if (::access(folder.c_str(), W_OK | X_OK) != 0)
        fileError(given, "cannot save into the folder " + folder, errno);
    if (::stat(path.c_str(), &st) != 0) {
        if (errno != ENOENT)
            fileError(given, "cannot save", errno);
        return; // a new file
    }
    if (S_ISDIR(st.st_mode))
        fileError(given, "cannot save", EISDIR);
    if (!S_ISREG(st.st_mode))
        throw InputError(given + ": cannot save: not a regular file");
    if (::access(path.c_str(), W_OK) != 0)
        fileError(given, "cannot replace the file", errno);
    if ((st.st_mode & 0222) == 0) {
        char mode[8];
        std::snprintf(mode, sizeof mode, "%04o", unsigned(st.st_mode & 07777));
        throw InputError(given + ": cannot replace the file: it is read-only (mode " + mode + ")");
    }
}

void writeFileAtomically(const std::string& given, const std::string& text) {
    const std::string path = replacedFile(given);
    struct stat st {};
    mode_t mode;
    if (::stat(path.c_str(), &st) == 0) {
        mode = st.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    std::string temp = path + ".XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0)
        fileError(given, "cannot write a temporary file beside it", errno);
    const auto fail = [&](const char* what) {
        const int error = errno;
        ::close(fd);
        ::unlink(temp.c_str());
        fileError(given, what, error);
    };
    if (::fchmod(fd, mode) != 0)
        fail("cannot set the file's permissions");
    for (std::size_t done = 0; done < text.size();) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            fail("cannot write the file");
        }
        done += std::size_t(n);
    }
    if (::fsync(fd) != 0)
        fail("cannot write the file");
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(temp.c_str());
        fileError(given, "cannot write the file", error);
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        const int error = errno;
        ::unlink(temp.c_str());
        fileError(given, "cannot replace the file", error);
    }
}

void writeProjectFile(const std::string& path, const standin::Model& model) {
    writeFileAtomically(path, projectToJson(model));
}

} // namespace runner
