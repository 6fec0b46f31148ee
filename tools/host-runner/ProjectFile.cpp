/*
 * Turns a project model into one JSON document and back, and replaces the project file on disk.
 * Section writers build JSON from the model; section readers take a Fields view and throw
 * InputError on bad input. projectFromDocument runs the readers in dependency order: views come
 * first because elements, tool defaults and navigator entries name databases, library folders come
 * before parts, and elements before relations and items. The model is assigned after the last
 * reader returns, so a refused file leaves it unchanged. A save writes a temporary file beside the
 * target and renames it over the target.
 */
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
#include <limits>
#include <sstream>
#include <vector>

#include <nlohmann/json.hpp>

#include "hostapi/Codes.h"
#include "hostapi/Guid.h"
#include "standin/AttributeTable.h"
#include "standin/BodyRules.h"
#include "standin/ElementStore.h"
#include "standin/NavigatorTree.h"
#include "standin/RecordMembers.h"

namespace runner {
namespace {

using json = Json;

// projectToJson writes this text and projectFromDocument compares it before reading anything else,
// so changing it makes existing files unreadable.
constexpr const char* Format = "kestrova-project";
// The reader accepts versions from 1 up to this number. Raising it keeps older files readable as
// long as the section readers still take their keys.
constexpr int FormatVersion = 1;

// Splits the sign into its two characters, high byte first: 0x5757 gives "WW". A sign of 0 gives
// an empty text, which signValue turns back into 0.
std::string signText(std::uint16_t sign) {
    if (sign == 0)
        return "";
    std::string s;
    s += char(sign >> 8);
    s += char(sign & 0xFF);
    return s;
}

// The inverse of signText: "WW" becomes 0x57 * 256 + 0x57 = 0x5757. The length is counted in
// bytes, so the two characters must be single-byte ones.
std::uint16_t signValue(const std::string& text, const std::string& path, const std::string& origin) {
    if (text.empty())
        return 0;
    if (text.size() != 2)
        refuse(origin, path, "a platform sign is two characters, not " + shortText(text));
    // Going through std::uint8_t keeps a character of 0x80 or more from being sign-extended and
    // filling the high byte with ones.
    return std::uint16_t((std::uint8_t(text[0]) << 8) | std::uint8_t(text[1]));
}

// A character's position in this text is its six-bit value. toBase64 indexes it and fromBase64
// searches it, so both directions depend on this order.
const char* Base64Chars = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Packs three bytes into 24 bits and writes them as four characters, and pads a shorter tail with
// '='. The single byte 0x4D becomes v = 0x4D0000, whose top two groups are 19 and 16, so the
// result is "TQ==".
std::string toBase64(const std::vector<unsigned char>& bytes) {
    std::string out;
    std::size_t i = 0;
    // Written as i + 2 < size because size() - 2 would wrap to a huge number for an empty or
    // one-byte input.
    for (; i + 2 < bytes.size(); i += 3) {
        unsigned v = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
        // The top group needs no mask, since v holds at most 24 bits and the shift leaves a value
        // from 0 to 63.
        out += Base64Chars[v >> 18];
        out += Base64Chars[(v >> 12) & 63];
        out += Base64Chars[(v >> 6) & 63];
        out += Base64Chars[v & 63];
    }
    // One or two bytes may be left here. With two, the third character carries the low bits of the
    // second byte; with one, it is a '=' as well.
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

// Collects six bits per character in v and emits a byte whenever eight are ready. For "TQ==", 19
// and 16 give v = 0x4D0 with 12 bits; the top eight are 0x4D and the last four are dropped. White
// space and line breaks are refused, like other characters outside the table. An empty text gives
// no bytes.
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
        // strchr also finds the terminating 0 of the table, so a 0 character has to be ruled out
        // first; it would otherwise decode as the value 64.
        const char* p = c ? std::strchr(Base64Chars, c) : nullptr;
        // Once a '=' has been seen, a further data character is refused, so padding can stand only
        // at the end.
        if (!p || pads)
            refuse(origin, path, "malformed base64 data");
        // Bits already emitted move up and finally fall off the top of v. That is harmless for an
        // unsigned value, because the byte below is taken from the lowest bits and masked.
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

// Walks the bytes by the length that each lead byte announces and checks the continuation bytes. A
// 0 byte is refused too, although UTF-8 allows it. Empty input passes. The writers use the answer
// to choose between a readable text and base64.
bool isValidUtf8Text(const std::vector<unsigned char>& bytes) {
    std::size_t i = 0;
    while (i < bytes.size()) {
        unsigned char c = bytes[i];
        if (c == 0)
            return false;
        // The high bits of the lead byte give the length: 0x41 is one byte, 0xC3 >> 5 is 6 and
        // means two, 0xE2 >> 4 is 14 and means three, 0xF0 >> 3 is 30 and means four. A stray
        // continuation byte such as 0x80 matches none and gives 0.
        std::size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        // The length test must come before the loop below, which reads up to n - 1 bytes past i.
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

// An unlisted kind gives an empty text instead of null, so callers can put the result straight
// into JSON.
const char* kindName(std::int32_t kind) {
    for (const auto& [k, name] : KindNames)
        if (k == kind)
            return name;
    return "";
}

// The fallback is the name used when the key is absent. Passing "" makes the key required in
// effect, because no entry of KindNames has an empty name and the lookup then ends in the refusal.
std::int32_t kindValue(const Fields& f, std::string fallback) {
    const std::string name = f.text("kind", std::move(fallback));
    for (const auto& [k, n] : KindNames)
        if (name == n)
            return k;
    f.refuse("kind", "unknown kind " + shortText(name));
}

// Absence and bad text both end in a refusal when guidFromText gives the null Guid. A key that may
// be left out has to go through optionalGuid, which looks for the key first.
hostapi::Guid guidValue(const Fields& f, const char* key) {
    const std::string text = f.text(key, "");
    const hostapi::Guid guid = hostapi::guidFromText(text);
    if (guid.isNull())
        f.refuse(key, shortText(text) + " is not a Guid");
    return guid;
}

// A text of a 256-unit UTF-16 field: at most 255 units.
void setText(std::uint16_t (&field)[256], const Fields& f, const char* key) {
    // The text is stored and then read back: if the field did not take all of it, the two texts
    // differ. This avoids counting UTF-16 units of a UTF-8 text here.
    const std::string text = f.text(key, "");
    standin::setFieldText(field, text);
    if (standin::fieldText(field) != text)
        f.refuse(key, "is longer than 255 characters");
}

// The Guid is left out when it is null, which fits refFromJson: it asks for a Guid only when the
// kind is not a plan kind.
json refToJson(const standin::DatabaseRef& ref) {
    json j = {{"kind", kindName(ref.kind)}};
    if (!ref.guid.isNull())
        j["guid"] = hostapi::guidToText(ref.guid);
    return j;
}

// Reads a reference and checks it against the databases already in views, so views must hold its
// entries before the call. An empty object means the floor plan. For a plan kind a "guid" key is
// allowed but not read.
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

// The margins are written as left, top, right, bottom, the order in which layoutFromJson takes
// them apart again.
json layoutToJson(const standin::LayoutSheet& sheet) {
    const hostapi::LayoutInfo& i = sheet.info;
    // The model keeps custom data as a list of pairs and the file as an object, so after a reload
    // the pairs come in the order of their names.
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

// Absent keys read as 0, false or an empty text, except "includeInNumbering", which is true unless
// the file says otherwise.
standin::LayoutSheet layoutFromJson(const Fields& f) {
    f.allow({"width", "height", "margins", "name", "nameFlag", "customNumbering", "includeInNumbering",
             "numberingStart", "text1", "text2", "showMasterBelow", "locked", "customData"});
    standin::LayoutSheet sheet;
    hostapi::LayoutInfo& i = sheet.info;
    i.width = f.real("width", 0.0);
    i.height = f.real("height", 0.0);
    // Read into an array first so that a refusal can name the position of the wrong number, such
    // as margins[2] for the right margin.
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
    // The margins may use up the paper exactly but not more: on a width of 210, left 110 and right
    // 100 pass, while 110 and 105 are refused. With no sizes and no margins given, 0 > 0 is false
    // and the sheet is accepted.
    if (i.width < 0 || i.height < 0 || i.leftMargin + i.rightMargin > i.width ||
        i.topMargin + i.bottomMargin > i.height)
        runner::refuse(f.origin(), f.path(), "the margins do not fit the paper");
    const std::string name = f.text("name", "");
    // The length has to be checked before the memcpy below. The copy brings no terminator of its
    // own and relies on the rest of the field being 0.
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
            // The comparison is >= because the field also has to hold a terminating 0; the value
            // gets the same treatment below.
            if (key.size() >= sizeof(hostapi::LayoutCustomData::name))
                custom.refuse(key, "a custom data name is at most 255 bytes");
            if (!value.is_string() || value.get<std::string>().size() >= sizeof(hostapi::LayoutCustomData::value))
                custom.refuse(key, "must be a text of at most 255 bytes, not " + shortText(value));
            sheet.customData.emplace_back(key, value.get<std::string>());
        }
    }
    return sheet;
}

// Writes the registry in the form viewsFromJson takes. Optional keys appear only where they carry
// something, and "master" and "layout" only for the kinds for which the reader accepts them.
json viewsToJson(const standin::DatabaseRegistry& views) {
    json databases = json::array();
    for (const standin::DatabaseEntry& e : views.entries) {
        // The plan kinds are skipped because viewsFromJson refuses them in the list.
        if (standin::DatabaseRegistry::isPlanKind(e.info.kind))
            continue;
        json d = {{"kind", kindName(e.info.kind)},
                  {"guid", hostapi::guidToText(e.info.databaseGuid)},
                  {"name", standin::fieldText(e.info.text1)},
                  {"reference", standin::fieldText(e.info.text2)},
                  {"text3", standin::fieldText(e.info.text3)}};
        if (e.info.index != 0)
            d["index"] = e.info.index;
        // The kind is tested as well as the Guid: a "master" on another kind of database would
        // make the reader refuse the file.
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

// Builds a fresh registry and moves it out at the end. The order matters: databases first, then
// the masters that name them, the storeys, the levels that depend on the storeys, and last the
// references that are looked up in the finished list. Without a "views" key the output becomes a
// default registry.
void viewsFromJson(const Fields& top, standin::DatabaseRegistry& out) {
    standin::DatabaseRegistry views;
    if (!top.has("views")) {
        out = std::move(views);
        return;
    }
    const Fields v = top.object("views");
    v.allow({"databases", "current", "window", "storeys", "topLevel", "currentStorey"});
    const std::string& origin = v.origin();

    // A layout may stand in the list before its master layout, so its reference can be checked
    // only after the whole list has been read. The Fields kept here refer to values inside the
    // parsed document.
    std::vector<Fields> masters; // each layout that names its master
    // Stands in for an absent list. It is a named local because the references chosen below must
    // stay valid for the rest of the function.
    const Json empty = Json::array();
    const Json& databases = v.has("databases") ? v.list("databases") : empty;
    for (std::size_t n = 0; n < databases.size(); ++n) {
        const Fields d(databases[n], origin, indexPath(v.path("databases"), n));
        d.allow({"kind", "guid", "name", "reference", "text3", "index", "master", "layout"});
        hostapi::DatabaseInfo info;
        info.kind = kindValue(d, "");
        // Plan kinds are refused here since the writer never lists them; references to them need
        // no entry of their own in the file.
        if (standin::DatabaseRegistry::isPlanKind(info.kind))
            d.refuse("kind", "the floor plan and the 3D model are not listed");
        info.databaseGuid = guidValue(d, "guid");
        // Looked up before the new entry is added, so a hit can only be an earlier database.
        if (views.find(0, info.databaseGuid))
            d.refuse("guid", "Guid " + hostapi::guidToText(info.databaseGuid) + " is used twice");
        setText(info.text1, d, "name");
        setText(info.text2, d, "reference");
        setText(info.text3, d, "text3");
        info.index = d.number<std::int32_t>("index", 0); // the older numeric reference ('GGOD')
        const bool isLayout = info.kind == hostapi::dbkind::Layout;
        if (d.has("master")) {
            if (!isLayout)
                d.refuse("master", "only a layout has a \"master\"");
            // Read here so that a malformed Guid is refused at once; whether the Guid names a
            // master layout is decided after the loop.
            info.masterGuid = guidValue(d, "master");
            masters.push_back(d);
        }
        // The entry is added with the finished info, and the returned reference is used only until
        // the end of this round, before the next add.
        standin::DatabaseEntry& entry = views.add(info);
        if (d.has("layout")) {
            if (!isLayout && info.kind != hostapi::dbkind::MasterLayout)
                d.refuse("layout", "only a layout or a master layout has \"layout\" information");
            entry.layout = layoutFromJson(d.object("layout"));
        }
    }
    // Second pass over the layouts that named a master, now that the list is complete. The Guid is
    // read again so that the refusal can name this layout's own path.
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
        // Both index and level must rise strictly against the storey before. Index 0 at level 0
        // followed by index 1 at 2.8 passes; index 1 at level 0 is refused. The first storey has
        // nothing to be compared with, and the empty test guards back().
        if (!views.storeys.empty() &&
            (storey.index <= views.storeys.back().index || storey.level <= views.storeys.back().level))
            runner::refuse(origin, s.path(), "storeys must be listed by rising index and level");
        views.storeys.push_back(std::move(storey));
    }
    // The level above the top storey cannot be derived from the storeys, so it is required as soon
    // as there is one. The fallback 0.0 below therefore applies only to a project without storeys.
    if (!views.storeys.empty() && !v.has("topLevel"))
        v.refuse("topLevel", "missing (the level above the top storey)");
    views.topLevel = v.real("topLevel", 0.0);
    // back() is the highest storey because the loop above enforced rising levels. An equal level
    // is refused too.
    if (!views.storeys.empty() && views.topLevel <= views.storeys.back().level)
        v.refuse("topLevel", "must lie above the top storey's level");
    // The default is the lowest storey, which is the first since the indexes rise: for storeys -1,
    // 0 and 1 it is -1.
    views.currentStorey =
        v.number<std::int16_t>("currentStorey", views.storeys.empty() ? 0 : views.storeys.front().index);
    // The number must belong to a listed storey. In a project without storeys there is nothing to
    // check against and the number is kept as given.
    if (!views.storeys.empty() &&
        std::none_of(views.storeys.begin(), views.storeys.end(),
                     [&](const standin::StoreyEntry& s) { return s.index == views.currentStorey; }))
        v.refuse("currentStorey", "names no storey");
    // Read after the databases because refFromJson looks the reference up in views.
    if (v.has("current"))
        views.current = refFromJson(v.object("current"), views);
    // Without its own key the window shows the current database, so "current" has to be settled
    // before this line.
    views.window = v.has("window") ? refFromJson(v.object("window"), views) : views.current;
    out = std::move(views);
}

// ---- Attributes: the project's attribute tables ----

// A list of exactly count numbers (default all 0).
std::vector<double> numbers(const Fields& f, const char* key, std::size_t count) {
    // The result has count entries in either case, so callers index it without testing the size.
    if (!f.has(key))
        return std::vector<double>(count, 0.0);
    const Json& list = f.list(key);
    if (list.size() != count)
        f.refuse(key, "must hold " + std::to_string(count) + " numbers");
    std::vector<double> values;
    // The index goes into the path, so a wrong third number of "colour" is reported as colour[2].
    for (std::size_t k = 0; k < count; ++k)
        values.push_back(realNumber(list[k], f.origin(), indexPath(f.path(key), k)));
    return values;
}

// A list of exactly count whole numbers from min to max (default all 0).
std::vector<long long> wholeNumbers(const Fields& f, const char* key, std::size_t count, long long min, long long max) {
    // The default zeros are not held against min and max. The ranges that the callers here pass
    // all include 0.
    if (!f.has(key))
        return std::vector<long long>(count, 0);
    const Json& list = f.list(key);
    if (list.size() != count)
        f.refuse(key, "must hold " + std::to_string(count) + " whole numbers");
    std::vector<long long> values;
    for (std::size_t k = 0; k < count; ++k)
        values.push_back(wholeNumber(list[k], f.origin(), indexPath(f.path(key), k), min, max));
    return values;
}
// The range of T is enforced by the long long overload, so the cast of each value to T cannot
// change it.
template <std::integral T> std::vector<T> wholeNumbers(const Fields& f, const char* key, std::size_t count) {
    std::vector<T> values;
    for (long long v : wholeNumbers(f, key, count, std::numeric_limits<T>::min(), std::numeric_limits<T>::max()))
        values.push_back(T(v));
    return values;
}

json colourToJson(const hostapi::RGBColour& c) {
    return json::array({c.red, c.green, c.blue});
}
hostapi::RGBColour colourFromJson(const Fields& f, const char* key) {
    const std::vector<double> v = numbers(f, key, 3);
    return hostapi::RGBColour{v[0], v[1], v[2]};
}

// Stops at the first 0 unit or after size units, so a field filled to its end is not read past. A
// unit of 0x80 or more is written as '?', which keeps the result plain ASCII.
std::string unitsToText(const char16_t* units, std::size_t size) {
    std::string text;
    for (std::size_t i = 0; i < size && units[i]; ++i)
        text += char(units[i] < 0x80 ? units[i] : '?');
    return text;
}
template <std::size_t N> void textToUnits(char16_t (&field)[N], const Fields& f, const char* key) {
    const std::string text = f.text(key, "");
    // N - 1 characters at most, so that one unit stays for the terminating 0. The loop writes no
    // terminator itself and relies on the field being 0 beforehand.
    if (text.size() >= N)
        f.refuse(key, "is longer than " + std::to_string(N - 1) + " characters");
    for (std::size_t i = 0; i < text.size(); ++i) {
        // With ASCII only, one byte is one unit, which is what makes the byte count above a valid
        // length for the field.
        if (static_cast<unsigned char>(text[i]) >= 0x80)
            f.refuse(key, "zone category texts are plain ASCII here");
        field[i] = char16_t(text[i]);
    }
}

// Handle records as rows of whole numbers (skins carry their thickness as the third value).
template <class Record> std::vector<Record> recordsOf(const std::vector<std::uint8_t>& bytes) {
    // A trailing part that is shorter than a record is dropped: 20 bytes with an 8-byte record
    // give two records. The bytes are copied out instead of being cast in place because a byte
    // buffer need not be aligned for the record type.
    std::vector<Record> records(bytes.size() / sizeof(Record));
    // An empty vector may have a null data pointer, which memcpy must not be given even for a
    // length of 0.
    if (!records.empty())
        std::memcpy(static_cast<void*>(records.data()), bytes.data(), records.size() * sizeof(Record));
    return records;
}
// The old size is remembered before the resize and data() is asked for after it, because growing
// the buffer may move it.
template <class Record> void appendRecord(std::vector<std::uint8_t>& bytes, const Record& record) {
    const std::size_t at = bytes.size();
    bytes.resize(at + sizeof(Record));
    std::memcpy(bytes.data() + at, &record, sizeof(Record));
}
// Clears the padding between members too. These records are stored as raw bytes by appendRecord,
// and unset padding would put arbitrary bytes into the handle.
template <class Record> Record zeroed() {
    Record r;
    std::memset(static_cast<void*>(&r), 0, sizeof r);
    return r;
}

// This switch, the one in attributeKeys and the one in attributeFromJson have to be changed
// together: a key written here but not listed there makes the reader refuse the file, and a listed
// key that is not read would be lost.
json attributeToJson(std::uint8_t type, std::int16_t index, const standin::AttributeEntry& e) {
    json a = {{"type", type}, {"index", index}};
    // A deleted slot is written with its type and index alone, so that the indexes of the
    // attributes after it stay the same after a reload.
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
        // The definition is held as raw record bytes; it is taken apart into one row per record,
        // in the column order the reader expects.
        json states = json::array();
        for (const auto& s : recordsOf<hostapi::LayerStateRecord>(e.definitions.layerStates))
            states.push_back({s.index, s.flags, s.group});
        a["states"] = std::move(states);
        break;
    }
    case hostapi::attrtype::Composite: {
        // Skin rows are material, pen, thickness, flags, and line rows are pen, line type, flags.
        // The reader goes by these positions, since the values have no names in the file.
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
        // The texture keys go together and are left out when there is neither a status nor a file.
        // The reader then fills them with zeros and an empty name.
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
        // The second argument limits the scan of the fixed field; a shorter code ends at its 0
        // unit.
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
    // Outside the switch because a data block can belong to an attribute of any type.
    if (e.userData)
        a["userData"] = {{"version", e.userData->version},
                         {"platform", signText(e.userData->platformSign)},
                         {"base64", toBase64(e.userData->bytes)}};
    return a;
}

// An attribute's index is its position plus one, so entries[0] is written as index 1. Deleted
// slots are written as well, which keeps the numbering without gaps in the list.
json attributesToJson(const standin::AttributeStore& store) {
    json all = json::array();
    for (const auto& [type, entries] : store.tables)
        for (std::size_t i = 0; i < entries.size(); ++i)
            all.push_back(attributeToJson(type, std::int16_t(i + 1), entries[i]));
    return all;
}

// The list of rows at key, each a list of width values (default none).
const Json& rows(const Fields& f, const char* key, std::size_t width) {
    // Static so that the reference returned for an absent key stays valid after the call.
    static const Json none = Json::array();
    if (!f.has(key))
        return none;
    const Json& list = f.list(key);
    // Only the shape of a row is checked here. What its cells hold is checked by the callers,
    // which know the type of each column.
    for (std::size_t n = 0; n < list.size(); ++n)
        if (!list[n].is_array() || list[n].size() != width)
            runner::refuse(f.origin(), indexPath(f.path(key), n),
                           "must hold " + std::to_string(width) + " numbers, not " + shortText(list[n]));
    return list;
}

// The keys of an attribute: the common ones and its type's own.
std::vector<std::string_view> attributeKeys(std::uint8_t type) {
    // The texts are literals, so the views in the returned list stay valid for as long as a caller
    // keeps it.
    std::vector<std::string_view> keys = {"type", "index", "deleted", "name", "flags", "userData"};
    const auto add = [&](std::initializer_list<std::string_view> own) { keys.insert(keys.end(), own); };
    switch (type) {
    case hostapi::attrtype::Pen:
        add({"colour", "width", "description"});
        break;
    case hostapi::attrtype::Layer:
        add({"group"});
        break;
    case hostapi::attrtype::LayerCombination:
        add({"states"});
        break;
    case hostapi::attrtype::Composite:
        add({"skins", "lines"});
        break;
    case hostapi::attrtype::SurfaceMaterial:
        add({"materialType", "percentages", "shininess", "attenuations", "surfaceColour", "specularColour",
             "emissionColour", "textureStatus", "textureMissing", "textureSize", "textureAngle", "textureName",
             "textureFile"});
        break;
    case hostapi::attrtype::City:
        add({"values"});
        break;
    case hostapi::attrtype::ZoneCategory:
        add({"code", "stampName", "colour", "parameters"});
        break;
    case hostapi::attrtype::Profile:
        add({"profileFlags"});
        break;
    case hostapi::attrtype::BuildingMaterial:
        add({"fill", "pens", "finish", "properties"});
        break;
    default:
        break;
    }
    return keys;
}

// Type and index come first: the type decides which further keys are allowed, and both decide
// which slot is filled. The record is then filled in place in the store, which is still the
// caller's private copy.
void attributeFromJson(const Fields& a, standin::AttributeStore& store) {
    const std::string& origin = a.origin();
    const auto type = std::uint8_t(wholeNumber(a.required("type"), origin, a.path("type"), 1, hostapi::attrtype::Last));
    // Index 0 is refused because slots are counted from 1. The upper limit is the largest value of
    // the 16-bit index, so the cast keeps the number.
    const auto index = std::int16_t(wholeNumber(a.required("index"), origin, a.path("index"), 1, 32767));
    a.allow(attributeKeys(type));
    std::vector<standin::AttributeEntry>& entries = store.tables[type];
    // Indexes may come in any order and with gaps. Index 5 in an empty table makes five slots, and
    // the four not yet named stay marked as deleted.
    if (entries.size() < std::size_t(index))
        entries.resize(std::size_t(index));
    standin::AttributeEntry& e = entries[std::size_t(index - 1)];
    // A new slot starts out deleted, so a slot that is not deleted has been filled by an earlier
    // entry of this list.
    if (!e.deleted)
        runner::refuse(origin, a.path(),
                       "a second attribute of type " + std::to_string(type) + " and index " + std::to_string(index));
    e = standin::AttributeEntry{};
    // A deleted attribute needs no more than its empty slot. Its remaining keys passed the allow()
    // check but are not read.
    if (a.boolean("deleted", false))
        return;
    e.deleted = false;
    hostapi::AttributeRecord& r = e.record;
    r.header.typeID = type;
    r.header.index = index;
    r.header.name = a.text("name", "");
    // Besides the length this refuses a 0 character, which JSON can carry as an escape and which
    // would end the name early in a 0-terminated field.
    if (r.header.name.size() > 255 ||
        !isValidUtf8Text(std::vector<unsigned char>(r.header.name.begin(), r.header.name.end())))
        a.refuse("name", "must be UTF-8 text of at most 255 bytes");
    r.header.flags = a.number<std::uint16_t>("flags", 0);
    switch (type) {
    case hostapi::attrtype::Pen: {
        // An absent colour gives three zeros, while an absent width below gives 0.1 and not 0.
        const std::vector<double> c = numbers(a, "colour", 3);
        r.pen.red = c[0];
        r.pen.green = c[1];
        r.pen.blue = c[2];
        r.pen.width = a.real("width", 0.1);
        r.pen.description = a.text("description", "");
        break;
    }
    case hostapi::attrtype::Layer:
        r.layer.group = a.number<std::int32_t>("group", 0);
        break;
    case hostapi::attrtype::LayerCombination: {
        const Json& states = rows(a, "states", 3);
        for (std::size_t n = 0; n < states.size(); ++n) {
            // The path of the row is built once and extended by the column, so a bad group in the
            // second row is reported under states[1][2].
            const std::string at = indexPath(a.path("states"), n);
            const Json& row = states[n];
            // Starts from zeroed bytes because the record goes into the handle as raw memory.
            auto s = zeroed<hostapi::LayerStateRecord>();
            s.index = wholeNumber<std::int16_t>(row[0], origin, indexPath(at, 0));
            s.flags = wholeNumber<std::uint16_t>(row[1], origin, indexPath(at, 1));
            s.group = wholeNumber<std::int32_t>(row[2], origin, indexPath(at, 2));
            appendRecord(e.definitions.layerStates, s);
        }
        // The count is derived from the bytes just stored and has no key of its own in the file,
        // so it cannot disagree with the rows.
        r.layerCombination.stateCount =
            std::int16_t(e.definitions.layerStates.size() / sizeof(hostapi::LayerStateRecord));
        break;
    }
    case hostapi::attrtype::Composite: {
        const Json& skinRows = rows(a, "skins", 4);
        for (std::size_t n = 0; n < skinRows.size(); ++n) {
            const std::string at = indexPath(a.path("skins"), n);
            const Json& row = skinRows[n];
            auto k = zeroed<hostapi::CompositeSkin>();
            k.buildingMaterial = wholeNumber<std::int16_t>(row[0], origin, indexPath(at, 0));
            k.framePen = wholeNumber<std::int16_t>(row[1], origin, indexPath(at, 1));
            // The thickness is the one column that is a real number; the others are whole numbers.
            k.thickness = realNumber(row[2], origin, indexPath(at, 2));
            k.flags = wholeNumber<std::uint16_t>(row[3], origin, indexPath(at, 3));
            appendRecord(e.definitions.skins, k);
        }
        const Json& lineRows = rows(a, "lines", 3);
        for (std::size_t n = 0; n < lineRows.size(); ++n) {
            const std::string at = indexPath(a.path("lines"), n);
            const Json& row = lineRows[n];
            auto l = zeroed<hostapi::CompositeLine>();
            l.linePen = wholeNumber<std::int16_t>(row[0], origin, indexPath(at, 0));
            l.lineType = wholeNumber<std::int16_t>(row[1], origin, indexPath(at, 1));
            l.flags = wholeNumber<std::uint16_t>(row[2], origin, indexPath(at, 2));
            appendRecord(e.definitions.lines, l);
        }
        const std::size_t skins = e.definitions.skins.size() / sizeof(hostapi::CompositeSkin);
        const std::size_t lines = e.definitions.lines.size() / sizeof(hostapi::CompositeLine);
        // Lines separate and bound the skins, so two skins need three lines. The test is skipped
        // for a composite without skins, which may have lines or none.
        if (skins && lines != skins + 1)
            a.refuse("lines", "a composite of n skins needs n + 1 lines (" + std::to_string(skins) + " skins, " +
                                  std::to_string(lines) + " lines)");
        r.composite.skinCount = std::int16_t(skins);
        break;
    }
    case hostapi::attrtype::SurfaceMaterial: {
        hostapi::SurfaceMaterialRecord& m = r.surface;
        m.materialType = a.number<std::int32_t>("materialType", 0);
        // An absent list gives four zeros. Otherwise each number must lie between 0 and 100, which
        // also makes the casts to 16 bits below exact.
        const std::vector<long long> p = wholeNumbers(a, "percentages", 4, 0, 100);
        m.ambient = std::int16_t(p[0]);
        m.diffuse = std::int16_t(p[1]);
        m.specular = std::int16_t(p[2]);
        m.transparency = std::int16_t(p[3]);
        // The range is narrower than that of the 16-bit field, so the overload with explicit
        // limits is used. It has no fallback, hence the has() test.
        m.shininess = std::int16_t(
            a.has("shininess") ? wholeNumber(a.required("shininess"), origin, a.path("shininess"), 0, 10000) : 0);
        const std::vector<std::int16_t> at = wholeNumbers<std::int16_t>(a, "attenuations", 2);
        m.transparencyAttenuation = at[0];
        m.emissionAttenuation = at[1];
        m.surfaceColour = colourFromJson(a, "surfaceColour");
        m.specularColour = colourFromJson(a, "specularColour");
        m.emissionColour = colourFromJson(a, "emissionColour");
        m.textureStatus = a.number<std::uint16_t>("textureStatus", 0);
        // The file has true or false where the record has a number; the writer turns any value but
        // 0 into true.
        m.textureMissing = a.boolean("textureMissing", false) ? 1 : 0;
        const std::vector<double> size = numbers(a, "textureSize", 2);
        m.textureXSize = size[0];
        m.textureYSize = size[1];
        m.textureAngle = a.real("textureAngle", 0.0);
        // The cast to unsigned char matters for bytes of 0x80 or more: with a signed char they
        // would be widened to units of 0xFF80 and above.
        for (char c : a.text("textureName", ""))
            m.textureName += char16_t(static_cast<unsigned char>(c));
        // Set only when the key is there, so that an attribute without a file stays apart from one
        // with an empty file name and the writer can tell whether to write the key.
        if (a.has("textureFile"))
            e.texturePath = a.text("textureFile");
        break;
    }
    case hostapi::attrtype::City: {
        const std::vector<std::int16_t> v = wholeNumbers<std::int16_t>(a, "values", 3);
        r.city = {v[0], v[1], v[2]};
        break;
    }
    case hostapi::attrtype::ZoneCategory:
        textToUnits(r.zoneCategory.code, a, "code");
        textToUnits(r.zoneCategory.stampName, a, "stampName");
        r.zoneCategory.colour = colourFromJson(a, "colour");
        // Kept as the raw bytes of the handle. With no key the handle stays empty, and the writer
        // leaves an empty one out.
        if (a.has("parameters"))
            e.definitions.parameters = fromBase64(a.text("parameters"), a.path("parameters"), origin);
        break;
    case hostapi::attrtype::Profile: {
        const std::vector<std::uint8_t> f = wholeNumbers<std::uint8_t>(a, "profileFlags", 3);
        r.profile = {f[0], f[1], f[2]};
        break;
    }
    case hostapi::attrtype::BuildingMaterial: {
        hostapi::BuildingMaterialRecord& b = r.buildingMaterial;
        b.fillIndex = a.number<std::int16_t>("fill", 0);
        const std::vector<std::int16_t> pens = wholeNumbers<std::int16_t>(a, "pens", 2);
        b.firstPenIndex = pens[0];
        b.secondPenIndex = pens[1];
        b.finishIndex = a.number<std::uint16_t>("finish", 0);
        const std::vector<double> p = numbers(a, "properties", 3);
        b.property1 = p[0];
        b.property2 = p[1];
        b.property3 = p[2];
        break;
    }
    default:
        break;
    }
    // Defaults are version 1, platform "WW" and no bytes. An empty block is accepted for an
    // attribute, unlike in userDataFromJson for elements and tool defaults.
    if (a.has("userData")) {
        const Fields u = a.object("userData");
        u.allow({"version", "platform", "base64"});
        standin::AttributeUserBytes data;
        data.version = u.number<std::int16_t>("version", 1);
        data.platformSign = signValue(u.text("platform", "WW"), u.path("platform"), origin);
        data.bytes = fromBase64(u.text("base64", ""), u.path("base64"), origin);
        e.userData = std::move(data);
    }
}

// An absent key and an empty list differ: the first leaves the tables as they are, the second
// replaces them with none.
void attributesFromJson(const Fields& top, standin::AttributeStore& out) {
    if (!top.has("attributes"))
        return; // the host's default table
    const Json& list = top.list("attributes");
    standin::AttributeStore store;
    // A fresh store may already hold attributes. They have to go, because attributeFromJson
    // refuses to fill a slot that is not marked as deleted.
    store.tables.clear();
    for (std::size_t n = 0; n < list.size(); ++n)
        attributeFromJson(Fields(list[n], top.origin(), indexPath(top.path("attributes"), n)), store);
    out = std::move(store);
}

// ---- Elements: records, memo parts and user data ----

// Raw bytes into records of T and back (a partial last record is dropped by the typed form, which is
// why such handles are written as base64).
template <class T> std::vector<T> entriesOf(const standin::Bytes& bytes) {
    // Rounds down to whole records. The callers that write typed rows test for a remainder first
    // and use base64 when there is one, so no bytes are lost on the way to the file.
    std::vector<T> out(bytes.size() / sizeof(T));
    if (!out.empty())
        std::memcpy(static_cast<void*>(out.data()), bytes.data(), out.size() * sizeof(T));
    return out;
}
// The inverse of entriesOf. No entries give an empty buffer, and the copy is skipped because the
// data pointers may then be null.
template <class T> standin::Bytes bytesOf(const std::vector<T>& entries) {
    standin::Bytes out(entries.size() * sizeof(T));
    if (!out.empty())
        std::memcpy(out.data(), static_cast<const void*>(entries.data()), out.size());
    return out;
}

json coordToJson(const hostapi::Coord& c) {
    return json::array({c.x, c.y});
}
// Checks the shape before the numbers, and names the coordinate in the path: [1, "a"] under
// coords[3] is refused at coords[3][1]. paragraphsFromJson uses it for tab pairs too.
hostapi::Coord coordFromJson(const Json& value, const std::string& origin, const std::string& path) {
    if (!value.is_array() || value.size() != 2)
        refuse(origin, path, "a point is [x, y], not " + shortText(value));
    return {realNumber(value[0], origin, indexPath(path, 0)), realNumber(value[1], origin, indexPath(path, 1))};
}

// How a memo handle's entries are written: typed rows when the handle holds whole entries, else base64.
enum class EntryKind { Bytes, Points, Arcs, Int32, UInt32, UInt16, Reals, Directions, Guids, Text };

// Ties a memo handle to its key in the file and to the form of its entries. The writer and the
// reader both go through the table of these, so a handle is described in one place.
struct MemoName {
    char** hostapi::ElementMemo::*member;
    const char* name;
    EntryKind kind;
};
// Position i here belongs to memo.handles[i]; nothing else links a name to its handle. Putting two
// rows in another order would write one handle's bytes under the other's name.
constexpr MemoName MemoNames[] = {
    {&hostapi::ElementMemo::coords, "coords", EntryKind::Points},
    {&hostapi::ElementMemo::contourEnds, "contourEnds", EntryKind::Int32},
    {&hostapi::ElementMemo::arcs, "arcs", EntryKind::Arcs},
    {&hostapi::ElementMemo::vertexIds, "vertexIds", EntryKind::UInt32},
    {&hostapi::ElementMemo::gables, "gables", EntryKind::Bytes},
    {&hostapi::ElementMemo::edgeTrims, "edgeTrims", EntryKind::Bytes},
    {&hostapi::ElementMemo::heights, "heights", EntryKind::Reals},
    {&hostapi::ElementMemo::meshLevelCoords, "meshLevelCoords", EntryKind::Bytes},
    {&hostapi::ElementMemo::meshLevelEnds, "meshLevelEnds", EntryKind::Int32},
    {&hostapi::ElementMemo::dimensionPoints, "dimensionPoints", EntryKind::Bytes},
    {&hostapi::ElementMemo::splineDirections, "splineDirections", EntryKind::Directions},
    {&hostapi::ElementMemo::textContent, "textContent", EntryKind::Text},
    {&hostapi::ElementMemo::lineStarts, "lineStarts", EntryKind::UInt16},
    {&hostapi::ElementMemo::windows, "windows", EntryKind::Guids},
    {&hostapi::ElementMemo::doors, "doors", EntryKind::Guids},
    {&hostapi::ElementMemo::picture, "picture", EntryKind::Bytes},
    {&hostapi::ElementMemo::drawingData, "drawingData", EntryKind::Bytes},
    {&hostapi::ElementMemo::sectionSegments, "sectionSegments", EntryKind::Bytes},
    {&hostapi::ElementMemo::cwSegments, "curtainWallSegments", EntryKind::Bytes},
    {&hostapi::ElementMemo::cwFrames, "curtainWallFrames", EntryKind::Bytes},
    {&hostapi::ElementMemo::cwPanels, "curtainWallPanels", EntryKind::Bytes},
    {&hostapi::ElementMemo::cwJunctions, "curtainWallJunctions", EntryKind::Bytes},
    {&hostapi::ElementMemo::cwAccessories, "curtainWallAccessories", EntryKind::Bytes},
    {&hostapi::ElementMemo::extra34, "extra34", EntryKind::Bytes},
    {&hostapi::ElementMemo::extra35, "extra35", EntryKind::Bytes},
    {&hostapi::ElementMemo::extra36, "extra36", EntryKind::Bytes},
    {&hostapi::ElementMemo::extra37, "extra37", EntryKind::Bytes},
    {&hostapi::ElementMemo::edgeKinds, "edgeKinds", EntryKind::Int32},
    {&hostapi::ElementMemo::sideSurfaces, "sideSurfaces", EntryKind::Bytes},
    {&hostapi::ElementMemo::pivotCoords, "pivotCoords", EntryKind::Points},
    {&hostapi::ElementMemo::pivotContourEnds, "pivotContourEnds", EntryKind::Int32},
    {&hostapi::ElementMemo::pivotArcs, "pivotArcs", EntryKind::Arcs},
    {&hostapi::ElementMemo::pivotVertexIds, "pivotVertexIds", EntryKind::UInt32},
    {&hostapi::ElementMemo::pivotEdges, "pivotEdges", EntryKind::Bytes},
    {&hostapi::ElementMemo::extra45, "extra45", EntryKind::Bytes},
    {&hostapi::ElementMemo::bodies, "bodies", EntryKind::Bytes},
    {&hostapi::ElementMemo::extra47, "extra47", EntryKind::Bytes},
};
// This compares the number of rows only. A handle without a row stops the build, but a changed
// order does not.
static_assert(std::size(MemoNames) == std::size(hostapi::memoHandleMembers), "every plain memo handle has a name");

// The size of one entry, used to see whether a handle holds whole entries. Bytes and text have the
// size 1, so they divide evenly at any length.
std::size_t entrySize(EntryKind kind) {
    switch (kind) {
    case EntryKind::Points:
        return sizeof(hostapi::Coord);
    case EntryKind::Arcs:
        return sizeof(hostapi::PolygonArc);
    case EntryKind::Int32:
    case EntryKind::UInt32:
        return 4;
    case EntryKind::UInt16:
        return 2;
    case EntryKind::Reals:
        return sizeof(double);
    case EntryKind::Directions:
        return sizeof(hostapi::SplineDirection);
    case EntryKind::Guids:
        return sizeof(hostapi::Guid);
    default:
        return 1;
    }
}

// A handle whose length is not a multiple of its entry size is kept as base64, since typed rows
// would lose the rest: 8 bytes of Int32 give two numbers, 10 bytes leave 2 over and become base64.
// entriesFromJson accepts both forms.
json entriesToJson(const standin::Bytes& bytes, EntryKind kind) {
    if (kind == EntryKind::Bytes || bytes.size() % entrySize(kind) != 0)
        return toBase64(bytes);
    json rows = json::array();
    switch (kind) {
    case EntryKind::Points:
        for (const hostapi::Coord& c : entriesOf<hostapi::Coord>(bytes))
            rows.push_back(coordToJson(c));
        break;
    case EntryKind::Arcs:
        for (const hostapi::PolygonArc& a : entriesOf<hostapi::PolygonArc>(bytes))
            rows.push_back(json::array({a.begIndex, a.endIndex, a.arcAngle}));
        break;
    case EntryKind::Int32:
        // Assigning a vector makes a JSON array of its numbers. An empty handle gives [], which
        // reads back as a handle that exists with no bytes.
        rows = entriesOf<std::int32_t>(bytes);
        break;
    case EntryKind::UInt32:
        rows = entriesOf<std::uint32_t>(bytes);
        break;
    case EntryKind::UInt16:
        rows = entriesOf<std::uint16_t>(bytes);
        break;
    case EntryKind::Reals:
        rows = entriesOf<double>(bytes);
        break;
    case EntryKind::Directions:
        for (const hostapi::SplineDirection& d : entriesOf<hostapi::SplineDirection>(bytes))
            rows.push_back(json::array({d.lenPrev, d.lenNext, d.angle}));
        break;
    case EntryKind::Guids:
        for (const hostapi::Guid& g : entriesOf<hostapi::Guid>(bytes))
            rows.push_back(hostapi::guidToText(g));
        break;
    case EntryKind::Text:
        // Bytes that cannot be a JSON text are wrapped in an object. A plain base64 string would
        // be taken by the reader for the text itself.
        if (!isValidUtf8Text(bytes))
            return json{{"base64", toBase64(bytes)}};
        return std::string(bytes.begin(), bytes.end());
    default:
        break;
    }
    return rows;
}

// The shared reader of the whole-number kinds. T sets both the range that is checked and the width
// of an entry in the resulting bytes.
template <class T> standin::Bytes wholeRows(const Json& list, const std::string& origin, const std::string& path) {
    std::vector<T> values;
    for (std::size_t k = 0; k < list.size(); ++k)
        values.push_back(wholeNumber<T>(list[k], origin, indexPath(path, k)));
    return bytesOf(values);
}

// A memo handle's bytes: base64 text, or typed rows of the member's kind (text content: a text, or an
// object with "base64").
standin::Bytes entriesFromJson(const Json& value, EntryKind kind, const std::string& origin, const std::string& path) {
    // Text has to be handled before the other kinds, because a string is the content itself here
    // and base64 everywhere below.
    if (kind == EntryKind::Text) {
        if (value.is_string()) {
            const std::string t = value.get<std::string>();
            return standin::Bytes(t.begin(), t.end());
        }
        const Fields f(value, origin, path);
        f.allow({"base64"});
        return fromBase64(f.text("base64"), f.path("base64"), origin);
    }
    if (value.is_string())
        return fromBase64(value.get<std::string>(), path, origin);
    // A handle of kind Bytes has no typed form, so anything but a string is refused for it. For
    // the other kinds a list is the only form left at this point.
    if (kind == EntryKind::Bytes || !value.is_array())
        refuse(origin, path, kind == EntryKind::Bytes ? "must be base64 text" : "must be a list or base64 text");
    // Fetches entry k and checks that it is a list of n values. The explicit return type keeps it
    // a reference into the document instead of a copy.
    const auto row = [&](std::size_t k, std::size_t n) -> const Json& {
        const Json& r = value[k];
        if (!r.is_array() || r.size() != n)
            refuse(origin, indexPath(path, k), "must hold " + std::to_string(n) + " numbers");
        return r;
    };
    switch (kind) {
    case EntryKind::Points: {
        std::vector<hostapi::Coord> v;
        for (std::size_t k = 0; k < value.size(); ++k)
            v.push_back(coordFromJson(value[k], origin, indexPath(path, k)));
        return bytesOf(v);
    }
    case EntryKind::Arcs: {
        std::vector<hostapi::PolygonArc> v;
        for (std::size_t k = 0; k < value.size(); ++k) {
            const Json& r = row(k, 3);
            const std::string at = indexPath(path, k);
            v.push_back({wholeNumber<std::int32_t>(r[0], origin, indexPath(at, 0)),
                         wholeNumber<std::int32_t>(r[1], origin, indexPath(at, 1)),
                         realNumber(r[2], origin, indexPath(at, 2))});
        }
        return bytesOf(v);
    }
    case EntryKind::Int32:
        return wholeRows<std::int32_t>(value, origin, path);
    case EntryKind::UInt32:
        return wholeRows<std::uint32_t>(value, origin, path);
    case EntryKind::UInt16:
        return wholeRows<std::uint16_t>(value, origin, path);
    case EntryKind::Reals: {
        std::vector<double> v;
        for (std::size_t k = 0; k < value.size(); ++k)
            v.push_back(realNumber(value[k], origin, indexPath(path, k)));
        return bytesOf(v);
    }
    case EntryKind::Directions: {
        std::vector<hostapi::SplineDirection> v;
        for (std::size_t k = 0; k < value.size(); ++k) {
            const Json& r = row(k, 3);
            const std::string at = indexPath(path, k);
            v.push_back({realNumber(r[0], origin, indexPath(at, 0)), realNumber(r[1], origin, indexPath(at, 1)),
                         realNumber(r[2], origin, indexPath(at, 2))});
        }
        return bytesOf(v);
    }
    case EntryKind::Guids: {
        std::vector<hostapi::Guid> v;
        for (std::size_t k = 0; k < value.size(); ++k) {
            const std::string at = indexPath(path, k);
            // A value that is no string is treated as the null Guid, so that both mistakes end in
            // the same refusal with the index of the entry.
            const hostapi::Guid g =
                value[k].is_string() ? hostapi::guidFromText(value[k].get<std::string>()) : hostapi::Guid{};
            if (g.isNull())
                refuse(origin, at, shortText(value[k]) + " is not a Guid");
            v.push_back(g);
        }
        return bytesOf(v);
    }
    // Reached by no kind: Bytes and Text have already returned or been refused above.
    default:
        return {};
    }
}

// The numbers of a paragraph are written in full. Tabs, runs and line ends appear only when the
// paragraph has that handle, even if it is empty, so the reader can restore the difference.
json paragraphsToJson(const std::vector<standin::StoredParagraph>& paragraphs) {
    json list = json::array();
    for (const standin::StoredParagraph& p : paragraphs) {
        const hostapi::ParagraphRecord& r = p.record;
        json j = {{"start", r.start},
                  {"range", r.range},
                  {"alignment", r.alignment},
                  {"values", {r.value1, r.value2, r.value3, r.value4, r.value5, r.value6}}};
        if (p.tabs) {
            // The same rule as in entriesToJson: bytes that do not make up whole tab entries are
            // kept as base64.
            if (p.tabs->size() % sizeof(hostapi::TabEntry) != 0) {
                j["tabs"] = toBase64(*p.tabs);
            } else {
                json tabs = json::array();
                for (const hostapi::TabEntry& t : entriesOf<hostapi::TabEntry>(*p.tabs))
                    tabs.push_back(json::array({t.value1, t.value2}));
                j["tabs"] = std::move(tabs);
            }
        }
        // Runs have no typed form here and are kept byte for byte.
        if (p.runs)
            j["runs"] = toBase64(*p.runs);
        if (p.lineEnds)
            j["lineEnds"] = entriesToJson(*p.lineEnds, EntryKind::Int32);
        list.push_back(std::move(j));
    }
    return list;
}

// The caller has checked that "paragraphs" is there; list() would refuse an absent key. An
// optional handle is set only for a key that is given, so [] means an empty handle and no key
// means none.
std::vector<standin::StoredParagraph> paragraphsFromJson(const Fields& memo) {
    const Json& list = memo.list("paragraphs");
    std::vector<standin::StoredParagraph> out;
    for (std::size_t n = 0; n < list.size(); ++n) {
        const Fields p(list[n], memo.origin(), indexPath(memo.path("paragraphs"), n));
        p.allow({"start", "range", "alignment", "values", "tabs", "runs", "lineEnds"});
        standin::StoredParagraph s;
        s.record.start = p.number<std::int32_t>("start", 0);
        s.record.range = p.number<std::int32_t>("range", 0);
        s.record.alignment = p.number<std::int32_t>("alignment", 0);
        const std::vector<double> v = numbers(p, "values", 6);
        s.record.value1 = v[0];
        s.record.value2 = v[1];
        s.record.value3 = v[2];
        s.record.value4 = v[3];
        s.record.value5 = v[4];
        s.record.value6 = v[5];
        if (const Json* tabs = p.find("tabs")) {
            // The type of the value decides the form: a string is base64 and a list holds pairs,
            // as paragraphsToJson wrote them.
            if (tabs->is_string()) {
                s.tabs = fromBase64(tabs->get<std::string>(), p.path("tabs"), p.origin());
            } else {
                if (!tabs->is_array())
                    p.refuse("tabs", "must be a list of [position, value] or base64 text");
                std::vector<hostapi::TabEntry> entries;
                for (std::size_t k = 0; k < tabs->size(); ++k) {
                    const std::string at = indexPath(p.path("tabs"), k);
                    // A tab entry has the shape of a point, two numbers, so the point reader
                    // checks and reads it.
                    const hostapi::Coord c = coordFromJson((*tabs)[k], p.origin(), at);
                    entries.push_back({c.x, c.y});
                }
                s.tabs = bytesOf(entries);
            }
        }
        if (p.has("runs"))
            s.runs = fromBase64(p.text("runs"), p.path("runs"), p.origin());
        if (const Json* ends = p.find("lineEnds"))
            s.lineEnds = entriesFromJson(*ends, EntryKind::Int32, p.origin(), p.path("lineEnds"));
        out.push_back(std::move(s));
    }
    return out;
}

// These names, the kinds below and the local handle arrays in memoToJson and memoFromJson run in
// parallel. All four must keep the same order, or a contour's bytes are read as the wrong kind.
constexpr const char* ContourHandles[] = {"coords", "contourEnds", "arcs", "vertexIds"};
constexpr EntryKind ContourKinds[] = {EntryKind::Points, EntryKind::Int32, EntryKind::Arcs, EntryKind::UInt32};

// A handle that is set but empty is still written, and one that is not set has no key. That
// difference survives a save and a reload.
json memoToJson(const standin::MemoParts& memo) {
    json j = json::object();
    for (std::size_t i = 0; i < std::size(MemoNames); ++i)
        if (memo.handles[i])
            j[MemoNames[i].name] = entriesToJson(*memo.handles[i], MemoNames[i].kind);
    if (memo.paragraphs)
        j["paragraphs"] = paragraphsToJson(*memo.paragraphs);
    if (const auto& c = memo.curtainWallContour) {
        json contour = {{"counts", {c->coordinateCount, c->contourCount, c->arcCount}}};
        // Pointers to the four members in table order, so that one loop can serve them all.
        const std::optional<standin::Bytes>* handles[] = {&c->coords, &c->contourEnds, &c->arcs, &c->vertexIds};
        for (std::size_t k = 0; k < 4; ++k)
            if (*handles[k])
                contour[ContourHandles[k]] = entriesToJson(**handles[k], ContourKinds[k]);
        j["curtainWallContour"] = std::move(contour);
    }
    // The embedded bytes are a block of fixed size that exists in any memo. It is written only if
    // a byte differs from 0, and the reader leaves the block alone when the key is absent.
    if (std::any_of(memo.embedded.begin(), memo.embedded.end(), [](std::uint8_t b) { return b != 0; }))
        j["embedded"] = toBase64(standin::Bytes(memo.embedded.begin(), memo.embedded.end()));
    return j;
}

standin::MemoParts memoFromJson(const Fields& m) {
    // Only the three keys that are no plain handles are named here. The rest come from MemoNames,
    // so a new row in that table is allowed, read and written without a change to this function.
    std::vector<std::string_view> keys = {"paragraphs", "curtainWallContour", "embedded"};
    for (const MemoName& n : MemoNames)
        keys.push_back(n.name);
    m.allow(keys);
    standin::MemoParts memo;
    for (std::size_t i = 0; i < std::size(MemoNames); ++i)
        if (const Json* v = m.find(MemoNames[i].name))
            memo.handles[i] = entriesFromJson(*v, MemoNames[i].kind, m.origin(), m.path(MemoNames[i].name));
    if (m.has("paragraphs"))
        memo.paragraphs = paragraphsFromJson(m);
    if (m.has("curtainWallContour")) {
        const Fields c = m.object("curtainWallContour");
        c.allow({"counts", "coords", "contourEnds", "arcs", "vertexIds"});
        standin::StoredContour s;
        // The counts come from the file as they are and are not compared with the entries of the
        // four handles.
        const std::vector<std::int32_t> counts = wholeNumbers<std::int32_t>(c, "counts", 3);
        s.coordinateCount = counts[0];
        s.contourCount = counts[1];
        s.arcCount = counts[2];
        std::optional<standin::Bytes>* handles[] = {&s.coords, &s.contourEnds, &s.arcs, &s.vertexIds};
        for (std::size_t k = 0; k < 4; ++k)
            if (const Json* v = c.find(ContourHandles[k]))
                *handles[k] = entriesFromJson(*v, ContourKinds[k], c.origin(), c.path(ContourHandles[k]));
        memo.curtainWallContour = std::move(s);
    }
    if (m.has("embedded")) {
        const standin::Bytes bytes = fromBase64(m.text("embedded"), m.path("embedded"), m.origin());
        // The copy below writes as many bytes as the file gave, so the length must equal the fixed
        // block's size before it runs.
        if (bytes.size() != memo.embedded.size())
            m.refuse("embedded", "must hold " + std::to_string(memo.embedded.size()) + " bytes");
        std::copy(bytes.begin(), bytes.end(), memo.embedded.begin());
    }
    return memo;
}

// A variation: its four characters when they are printable, else its number.
json variationToJson(std::uint32_t v) {
    // The characters are taken from the top byte down, as fourCharacters puts them together:
    // 0x53594D42 gives "SYMB". A value such as 7 holds unprintable bytes and is written as the
    // number 7.
    std::string text;
    for (int shift = 24; shift >= 0; shift -= 8)
        text += char((v >> shift) & 0xFF);
    if (v != 0 && std::all_of(text.begin(), text.end(), [](char c) { return c >= 0x20 && c < 0x7F; }))
        return text;
    return v;
}
// Takes both forms that variationToJson writes and gives 0 for an absent key. Four characters
// means four bytes, one for each byte of the result.
std::uint32_t variationFromJson(const Fields& f) {
    const Json* v = f.find("variation");
    if (!v)
        return 0;
    if (!v->is_string())
        return wholeNumber<std::uint32_t>(*v, f.origin(), f.path("variation"));
    const std::string text = v->get<std::string>();
    if (text.size() != 4)
        f.refuse("variation", "a variation is four characters or a number, not " + shortText(*v));
    return fourCharacters(text);
}

// Only an absent key gives the null Guid. A key that is there must hold a proper Guid, so a
// mistyped one is refused and not taken for none.
hostapi::Guid optionalGuid(const Fields& f, const char* key) {
    return f.has(key) ? guidValue(f, key) : hostapi::Guid{};
}
// The counterpart of optionalGuid: a null Guid gets no key, since guidValue would refuse it when
// read.
void putGuid(json& j, const char* key, const hostapi::Guid& g) {
    if (!g.isNull())
        j[key] = hostapi::guidToText(g);
}

// ---- Element records: every member of the kind records through standin::members ----
// A record is an object of its members that differ from the defaults of the record that holds them (the
// default ElementRecord's), each under its name; a missing member keeps its default. Numbers are numbers,
// flags true or false, texts (std::string, 0-terminated char and UTF-16 fields) UTF-8 texts, Guids and
// databases as elsewhere in the file, points [x, y] and [x, y, z], boxes [xMin, yMin, xMax, yMax], arrays
// and vectors lists, nested records objects.

template <class T> json memberToJson(const T& value, const T& defaults);

// Visits the members of value and defaults side by side and writes those that differ. A nested
// record is compared with the same member of the holder's defaults, so its output holds only its
// own differences.
template <class T> json recordToJson(const T& value, const T& defaults) {
    json j = json::object();
    standin::members(
        [&](std::string_view name, const auto& member, const auto& memberDefaults) {
            if (!standin::sameValue(member, memberDefaults))
                j[std::string(name)] = memberToJson(member, memberDefaults);
        },
        value, defaults);
    return j;
}

// The branch is chosen at compile time, and the order counts: std::string also has a value_type
// and has to be caught first, or it would be written as a list of character codes.
template <class T> json memberToJson(const T& value, const T& defaults) {
    if constexpr (std::is_arithmetic_v<T> || std::is_same_v<T, std::string>) {
        return value;
    } else if constexpr (std::is_same_v<T, hostapi::Guid>) {
        return hostapi::guidToText(value);
    } else if constexpr (std::is_same_v<T, hostapi::Coord>) {
        return coordToJson(value);
    } else if constexpr (std::is_same_v<T, hostapi::Coord3D>) {
        return json::array({value.x, value.y, value.z});
    } else if constexpr (std::is_same_v<T, hostapi::Box>) {
        return json::array({value.xMin, value.yMin, value.xMax, value.yMax});
    } else if constexpr (std::is_same_v<T, hostapi::DatabaseId>) {
        return refToJson({value.kind, value.databaseGuid});
    } else if constexpr (std::is_array_v<T>) {
        using E = std::remove_extent_t<T>;
        constexpr std::size_t N = std::extent_v<T>;
        if constexpr (std::is_same_v<E, char>) {
            // strnlen stops at N, so a field that is full and has no terminating 0 is not read
            // past its end.
            return std::string(value, strnlen(value, N));
        } else if constexpr (std::is_same_v<E, std::uint16_t>) {
            return standin::utf16FieldToUtf8(value, N);
        } else {
            json list = json::array();
            // If one element of an array differs, the whole array is written, because an element
            // is known only by its position.
            for (std::size_t i = 0; i < N; ++i)
                list.push_back(memberToJson(value[i], defaults[i]));
            return list;
        }
    } else if constexpr (requires { typename T::value_type; }) {
        // A vector's entries have no counterpart in the default record, so they are compared with
        // a value-initialised entry. MemberReader::read starts its entries from the same state.
        const typename T::value_type entryDefaults{};
        json list = json::array();
        for (const auto& entry : value)
            list.push_back(memberToJson(entry, entryDefaults));
        return list;
    } else {
        // Stops the build when a record gains a member of a type that has no branch here, so it
        // cannot be dropped from the file unnoticed.
        static_assert(standin::Described<T>, "a member type the project file does not write");
        return recordToJson(value, defaults);
    }
}

// Reads a member from its value in the file (what databases name is checked against the views).
struct MemberReader {
    // Both members are borrowed, so the Fields whose origin is used and the registry must outlive
    // the reader. The registry has to be complete, since a database member is looked up in it.
    const std::string& origin;
    const standin::DatabaseRegistry& views;

    template <class T> void read(const Json& value, const std::string& path, T& out) const;

    // The members given in f into out; names in own are the caller's to read (allowed, not read here).
    template <class T> void record(const Fields& f, T& out, std::initializer_list<std::string_view> own = {}) const {
        // members() is walked twice: first for the names, so an unknown key is refused before a
        // member changes, then to read the values.
        std::vector<std::string_view> keys(own);
        standin::members([&](std::string_view name, auto&) { keys.push_back(name); }, out);
        f.allow(keys);
        standin::members(
            [&](std::string_view name, auto& member) {
                // The caller's own names are passed over because their form in the file is not
                // that of the member.
                if (std::find(own.begin(), own.end(), name) != own.end())
                    return;
                const std::string key(name);
                // An absent key leaves the member untouched, which gives it the default that
                // recordToJson left out.
                if (const Json* v = f.find(key.c_str()))
                    read(*v, f.path(name), member);
            },
            out);
    }

    std::string text(const Json& value, const std::string& path) const {
        if (!value.is_string())
            refuse(origin, path, "must be a text in quotes, not " + shortText(value));
        return value.get<std::string>();
    }
    // Reads a fixed number of reals for the short list forms. The form text opens the refusal and
    // tells the user what the list should look like.
    std::vector<double> reals(const Json& value, const std::string& path, std::size_t count, const char* form) const {
        if (!value.is_array() || value.size() != count)
            refuse(origin, path, std::string(form) + ", not " + shortText(value));
        std::vector<double> out;
        for (std::size_t i = 0; i < count; ++i)
            out.push_back(realNumber(value[i], origin, indexPath(path, i)));
        return out;
    }
};

// Chooses the form by the member's type at compile time. bool and std::uint64_t stand before the
// general integer branch, which would match them too: a bool would then take numbers, and
// wholeNumber<T> does not compile for an unsigned 64-bit type.
template <class T> void MemberReader::read(const Json& value, const std::string& path, T& out) const {
    if constexpr (std::is_same_v<T, bool>) {
        if (!value.is_boolean())
            refuse(origin, path, "must be true or false, not " + shortText(value));
        out = value.get<bool>();
    } else if constexpr (std::is_same_v<T, std::uint64_t>) {
        // A non-negative JSON integer is taken directly, up to the full 64 bits. Other forms go
        // through wholeNumber, so 2.0 becomes 2 while -1 and 2.5 are refused.
        out = value.is_number_unsigned() ? value.get<std::uint64_t>()
                                         : std::uint64_t(wholeNumber(value, origin, path, 0, LLONG_MAX));
    } else if constexpr (std::is_integral_v<T>) {
        out = wholeNumber<T>(value, origin, path);
    } else if constexpr (std::is_floating_point_v<T>) {
        out = realNumber(value, origin, path);
    } else if constexpr (std::is_same_v<T, std::string>) {
        out = text(value, path);
    } else if constexpr (std::is_same_v<T, hostapi::Guid>) {
        const std::string guidText = text(value, path);
        out = hostapi::guidFromText(guidText);
        // The null Guid is a real value for a member: it is written when the default is another
        // Guid. It is accepted only in the exact form guidToText gives it; other texts that come
        // out as null are refused.
        if (out.isNull() && guidText != hostapi::guidToText(hostapi::Guid{}))
            refuse(origin, path, shortText(value) + " is not a Guid");
    } else if constexpr (std::is_same_v<T, hostapi::Coord>) {
        out = coordFromJson(value, origin, path);
    } else if constexpr (std::is_same_v<T, hostapi::Coord3D>) {
        const std::vector<double> v = reals(value, path, 3, "a point is [x, y, z]");
        out = {v[0], v[1], v[2]};
    } else if constexpr (std::is_same_v<T, hostapi::Box>) {
        const std::vector<double> v = reals(value, path, 4, "a box is [xMin, yMin, xMax, yMax]");
        out = {v[0], v[1], v[2], v[3]};
    } else if constexpr (std::is_same_v<T, hostapi::DatabaseId>) {
        // Wrapping the value in Fields makes a value that is no object a refusal, and refFromJson
        // then checks that the database exists.
        const standin::DatabaseRef ref = refFromJson(Fields(value, origin, path), views);
        out = {ref.kind, ref.guid};
    } else if constexpr (std::is_array_v<T>) {
        using E = std::remove_extent_t<T>;
        constexpr std::size_t N = std::extent_v<T>;
        if constexpr (std::is_same_v<E, char> || std::is_same_v<E, std::uint16_t>) {
            // A 0-terminated field: a 0 inside the text would cut it.
            if (value.is_string() && value.get_ref<const std::string&>().find('\0') != std::string::npos)
                refuse(origin, path, "a text of this field holds no 0 character");
        }
        if constexpr (std::is_same_v<E, char>) {
            const std::string bytes = text(value, path);
            // A text of N bytes would leave no room for the terminating 0.
            if (bytes.size() >= N)
                refuse(origin, path, "is longer than " + std::to_string(N - 1) + " bytes");
            // The whole field is cleared first, so that no end of a longer default text remains
            // behind a shorter one.
            std::memset(out, 0, N);
            std::memcpy(out, bytes.data(), bytes.size());
        } else if constexpr (std::is_same_v<E, std::uint16_t>) {
            const std::string units = text(value, path);
            standin::utf8ToUtf16Field(units, out, N);
            // Converted and read back: a text that was cut differs from the original, as in
            // setText.
            if (standin::utf16FieldToUtf8(out, N) != units)
                refuse(origin, path, "is longer than " + std::to_string(N - 1) + " UTF-16 units");
        } else {
            if (!value.is_array() || value.size() != N)
                refuse(origin, path, "must be a list of " + std::to_string(N) + " values, not " + shortText(value));
            for (std::size_t i = 0; i < N; ++i)
                read(value[i], indexPath(path, i), out[i]);
        }
    } else if constexpr (requires { typename T::value_type; }) {
        if (!value.is_array())
            refuse(origin, path, "must be a list [...], not " + shortText(value));
        // The list in the file replaces the default list. Entries are gathered apart and moved in,
        // so nothing from the defaults stays at the front.
        T entries;
        for (std::size_t i = 0; i < value.size(); ++i) {
            typename T::value_type entry{};
            read(value[i], indexPath(path, i), entry);
            entries.push_back(std::move(entry));
        }
        out = std::move(entries);
    } else {
        static_assert(standin::Described<T>, "a member type the project file does not read");
        // record() calls read() for the members, so records nest to any depth. Members not given
        // keep what out held on entry.
        record(Fields(value, origin, path), out);
    }
}

// A kind record as the file has it. Two members keep the forms of the first files: an object's
// flags[3] is also "mirrored" (written when it is 1, alone when the other flags are 0), and a label's
// kind is "TEXT" or "SYMB" (another kind, which no file names, as its number).
template <class R> json kindRecordToJson(const R& record, const R& defaults) {
    json j = recordToJson(record, defaults);
    if constexpr (std::is_same_v<R, hostapi::ObjectRecord>) {
        // With flags {0,0,0,1,0,0} only "mirrored": true is written. With {1,0,0,1,0,0} both keys
        // appear, and with flags[3] = 2 only "flags".
        if (record.flags[3] == 1) {
            j["mirrored"] = true;
            const std::uint8_t mirroredOnly[6] = {0, 0, 0, 1, 0, 0};
            if (standin::sameValue(record.flags, mirroredOnly))
                j.erase("flags");
        }
    } else if constexpr (std::is_same_v<R, hostapi::LabelRecord>) {
        // A difference that recordToJson wrote as a number is replaced by the text "SYMB" or
        // removed for "TEXT". Another kind keeps its number.
        if (record.labelKind == hostapi::fourCC("SYMB"))
            j["labelKind"] = "SYMB";
        else if (record.labelKind == hostapi::fourCC("TEXT"))
            j.erase("labelKind");
    }
    return j;
}

// The inverse of kindRecordToJson. The two members with their own form are named to record(),
// which allows their keys but leaves reading them to the code here.
template <class R> void kindRecordFromJson(const Fields& f, const MemberReader& reader, R& record) {
    if constexpr (std::is_same_v<R, hostapi::ObjectRecord>) {
        reader.record(f, record, {"mirrored"});
        if (f.has("mirrored")) {
            const bool mirrored = f.boolean("mirrored", false);
            // Without "flags" the key sets flags[3] to 1 or 0. With both keys given, "mirrored"
            // only has to agree with whether flags[3] is 0, so a 2 there goes with true and keeps
            // its value.
            if (!f.has("flags"))
                record.flags[3] = mirrored ? 1 : 0;
            else if ((record.flags[3] != 0) != mirrored)
                f.refuse("mirrored", "disagrees with flags[3]");
        }
    } else if constexpr (std::is_same_v<R, hostapi::LabelRecord>) {
        reader.record(f, record, {"labelKind"});
        if (const Json* kind = f.find("labelKind")) {
            // A number is taken as it is, which is how the writer keeps a kind that is neither of
            // the two texts.
            if (kind->is_number()) {
                record.labelKind = wholeNumber<std::uint32_t>(*kind, f.origin(), f.path("labelKind"));
            } else {
                const std::string text = kind->is_string() ? kind->get<std::string>() : std::string();
                if (text != "TEXT" && text != "SYMB")
                    f.refuse("labelKind", "must be \"TEXT\" or \"SYMB\", not " + shortText(*kind));
                record.labelKind = fourCharacters(text);
            }
        }
    } else {
        reader.record(f, record);
    }
}

// ---- Library parts and library-part parameters ----

const std::pair<std::int32_t, const char*> ParameterTypeNames[] = {{hostapi::paramtypeid::Integer, "integer"},
                                                                   {hostapi::paramtypeid::Length, "length"},
                                                                   {hostapi::paramtypeid::Angle, "angle"},
                                                                   {hostapi::paramtypeid::Real, "real"},
                                                                   {hostapi::paramtypeid::LightSwitch, "switch"},
                                                                   {hostapi::paramtypeid::Colour, "colour"},
                                                                   {hostapi::paramtypeid::Intensity, "intensity"},
                                                                   {hostapi::paramtypeid::LineType, "lineType"},
                                                                   {hostapi::paramtypeid::Material, "material"},
                                                                   {hostapi::paramtypeid::FillPattern, "fill"},
                                                                   {hostapi::paramtypeid::Pen, "pen"},
                                                                   {hostapi::paramtypeid::Text, "text"},
                                                                   {hostapi::paramtypeid::Boolean, "boolean"},
                                                                   {hostapi::paramtypeid::Separator, "separator"},
                                                                   {hostapi::paramtypeid::Title, "title"}};

// Used in both directions: codeName finds the text to write and namedCode the code to read. The
// names are part of the file format, so changing one makes existing files with it unreadable.
const std::pair<std::int32_t, const char*> PartTypeNames[] = {
    {hostapi::libtype::Window, "window"},       {hostapi::libtype::Door, "door"},
    {hostapi::libtype::Object, "object"},       {hostapi::libtype::Lamp, "lamp"},
    {hostapi::libtype::ZoneStamp, "zoneStamp"}, {hostapi::libtype::Property, "property"},
    {hostapi::libtype::Label, "label"},         {hostapi::libtype::Macro, "macro"},
    {hostapi::libtype::Picture, "picture"},     {hostapi::libtype::Skylight, "skylight"}};

// N is deduced from the table, so the same search serves parameter types and part types. The
// refusal lists the table's names, and a new row shows up in it by itself.
template <std::size_t N>
std::int32_t namedCode(const Fields& f, const char* key, const std::pair<std::int32_t, const char*> (&names)[N]) {
    const std::string name = f.text(key);
    for (const auto& [code, text] : names)
        if (name == text)
            return code;
    std::string known;
    for (const auto& entry : names)
        known += std::string(known.empty() ? "" : ", ") + entry.second;
    f.refuse(key, quoted(name) + " is none of " + known);
}

// Gives null for a code without a name. The callers then write the number in its place.
template <std::size_t N>
const char* codeName(std::int32_t code, const std::pair<std::int32_t, const char*> (&names)[N]) {
    for (const auto& [value, text] : names)
        if (value == code)
            return text;
    return nullptr;
}

// Texts and numbers live in two lists, and the type says which one counts. A position past the end
// gives "" or 0.0, so an array with too few values is still written with full rows.
json cellToJson(const standin::PartParameter& p, std::size_t at) {
    if (p.typeID == hostapi::paramtypeid::Text)
        return at < p.texts.size() ? json(p.texts[at]) : json("");
    return at < p.values.size() ? json(p.values[at]) : json(0.0);
}

// A parameter: {"name", "type", "value"} when single-valued, {"name", "type", "rows": [[...], ...]} (and
// "columns" for an array without rows) for an array.
json parameterToJson(const standin::PartParameter& p) {
    // The type is written by name where it has one. "value" and "rows" exclude each other, and the
    // reader requires exactly one of them.
    json j = {{"name", p.name}};
    if (const char* type = codeName(p.typeID, ParameterTypeNames))
        j["type"] = type;
    else
        j["type"] = p.typeID;
    if (!p.array) {
        j["value"] = cellToJson(p, 0);
        return j;
    }
    json rows = json::array();
    for (std::int32_t r = 0; r < p.rows; ++r) {
        json row = json::array();
        // Cells are stored row by row: with 3 columns, row 1 and column 2 are at 1 * 3 + 2 = 5.
        for (std::int32_t c = 0; c < p.columns; ++c)
            row.push_back(cellToJson(p, std::size_t(r) * std::size_t(p.columns) + std::size_t(c)));
        rows.push_back(std::move(row));
    }
    j["rows"] = std::move(rows);
    // Rows show the number of columns by their length, so it is written only when there are none.
    // The reader refuses "columns" next to rows.
    if (p.rows == 0)
        j["columns"] = p.columns;
    return j;
}

// Appends to the list that the parameter's type uses, so typeID must be set before the call. The
// call order is the storage order, and parametersFromJson therefore goes row by row.
void cellFromJson(const Json& value, const Fields& f, const std::string& path, standin::PartParameter& p) {
    if (p.typeID == hostapi::paramtypeid::Text) {
        if (!value.is_string())
            refuse(f.origin(), path, "a text parameter's value is a text");
        const std::string text = value.get<std::string>();
        if (text.size() > 255)
            refuse(f.origin(), path, "is longer than 255 bytes");
        p.texts.push_back(text);
    } else {
        p.values.push_back(realNumber(value, f.origin(), path));
    }
}

std::vector<standin::PartParameter> parametersFromJson(const Fields& owner, const char* key) {
    std::vector<standin::PartParameter> out;
    if (!owner.has(key))
        return out;
    const Json& list = owner.list(key);
    for (std::size_t i = 0; i < list.size(); ++i) {
        const Fields f(list[i], owner.origin(), indexPath(owner.path(key), i));
        f.allow({"name", "type", "value", "rows", "columns"});
        standin::PartParameter p;
        p.name = f.text("name");
        // The limit counts bytes, so a name with characters outside ASCII may hold fewer than 32
        // of them.
        if (p.name.empty() || p.name.size() > std::size_t(hostapi::ParameterNameBytes))
            f.refuse("name", "a parameter's name has 1 to 32 bytes");
        // Names identify parameters, so the ones read so far are searched for the same name.
        for (const auto& other : out)
            if (other.name == p.name)
                f.refuse("name", "parameter \"" + p.name + "\" is given twice");
        // A type is a name or, as the writer does for a code without a name, a number; numbers are
        // held to 1 to 15.
        p.typeID = f.required("type").is_string()
                       ? namedCode(f, "type", ParameterTypeNames)
                       : std::int32_t(wholeNumber(f.required("type"), f.origin(), f.path("type"), 1, 15));
        // Equality means both keys or neither. With both given the refusal points at "rows", with
        // neither at "value".
        if (f.has("value") == f.has("rows"))
            f.refuse(f.has("value") ? "rows" : "value", "give either \"value\" or \"rows\"");
        if (f.has("value")) {
            cellFromJson(f.required("value"), f, f.path("value"), p);
        } else {
            // An array stays an array even with a single cell: "rows": [[5]] and "value": 5 read
            // as different parameters.
            p.array = true;
            const Json& rows = f.list("rows");
            p.rows = std::int32_t(rows.size());
            // With no rows the width must come from the file. Otherwise -1 marks it as open until
            // the first row sets it: for [[1,2],[3,4]] it becomes 2 and the second row is checked
            // against it.
            p.columns = rows.empty()
                            ? std::int32_t(wholeNumber(f.required("columns"), f.origin(), f.path("columns"), 1, 1000))
                            : -1;
            if (!rows.empty() && f.has("columns"))
                f.refuse("columns", "is given only for an array without rows");
            for (std::size_t r = 0; r < rows.size(); ++r) {
                const std::string rowPath = indexPath(f.path("rows"), r);
                // An empty row is refused, so a width taken from the first row is at least 1.
                if (!rows[r].is_array() || rows[r].empty())
                    refuse(f.origin(), rowPath, "a row is a list of one value or more");
                if (p.columns < 0)
                    p.columns = std::int32_t(rows[r].size());
                if (rows[r].size() != std::size_t(p.columns))
                    refuse(f.origin(), rowPath, "every row has " + std::to_string(p.columns) + " values");
                for (std::size_t c = 0; c < rows[r].size(); ++c)
                    cellFromJson(rows[r][c], f, indexPath(rowPath, c), p);
            }
        }
        out.push_back(std::move(p));
    }
    return out;
}

// Empty optional texts get no key and read back as empty. "parameters" is written even when the
// list is empty.
json libraryToJson(const std::vector<standin::StoredPart>& parts) {
    json list = json::array();
    for (const standin::StoredPart& part : parts) {
        json j = {{"name", part.documentName}};
        if (const char* type = codeName(part.type, PartTypeNames))
            j["type"] = type;
        else
            j["type"] = part.type;
        j["family"] = part.ownId;
        if (!part.parentId.empty())
            j["parent"] = part.parentId;
        if (!part.behaviour.empty())
            j["behaviour"] = part.behaviour;
        if (!part.body.empty())
            j["body"] = part.body;
        // A location that starts with '/' is left out: libraryFromJson wants a folder's name
        // before the first slash, and the part before it would be empty here.
        if (!part.location.empty() && part.location.front() != '/')
            j["location"] = part.location;
        // Only a preview that exists and is not marked as missing is written, so on reading the
        // key always stands for real bytes.
        if (const standin::PartSection* preview = part.section(hostapi::fourCC("GIFF")); preview && !preview->missing)
            j["preview"] = toBase64(std::vector<unsigned char>(preview->bytes.begin(), preview->bytes.end()));
        json parameters = json::array();
        for (const auto& p : part.parameters)
            parameters.push_back(parameterToJson(p));
        j["parameters"] = std::move(parameters);
        list.push_back(std::move(j));
    }
    return list;
}

// A name of one path step: no folder separator, not "." or "..".
bool isPlainName(const std::string& name) {
    // Used for folder names and for the steps of a part's location. Refusing "." and ".." keeps a
    // location inside its folder, and a 0 character would end the path early in C functions.
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\\') == std::string::npos && name.find('\0') == std::string::npos;
}

json libraryFoldersToJson(const standin::ProjectModel& p) {
    json list = json::array();
    for (const auto& folder : p.libraryFolders) {
        json j = {{"name", folder.name}};
        if (folder.readOnly)
            j["readOnly"] = true;
        list.push_back(std::move(j));
    }
    return list;
}

// Appends to the project it is given, so it needs one whose folder list is still empty. It has to
// run before libraryFromJson, which looks folders up in that list.
void libraryFoldersFromJson(const Fields& top, standin::ProjectModel& project) {
    if (top.has("libraryFolders")) {
        const Json& list = top.list("libraryFolders");
        for (std::size_t i = 0; i < list.size(); ++i) {
            const Fields f(list[i], top.origin(), indexPath("libraryFolders", i));
            f.allow({"name", "readOnly"});
            standin::ProjectModel::LibraryFolder folder{f.text("name"), f.boolean("readOnly", false)};
            if (!isPlainName(folder.name) || folder.name.size() > 255)
                f.refuse("name", "a folder's name is 1 to 255 bytes without \"/\" or \"\\\", and not \".\" or \"..\"");
            // The project's own library is known without an entry: libraryFromJson accepts its
            // name as a folder, so a listed folder of that name would be ambiguous.
            if (folder.name == standin::kEmbeddedLibraryName)
                f.refuse("name", "\"" + std::string(standin::kEmbeddedLibraryName) + "\" is the project's own library");
            for (const auto& other : project.libraryFolders)
                if (other.name == folder.name)
                    f.refuse("name", "a second folder of the name \"" + folder.name + "\"");
            project.libraryFolders.push_back(std::move(folder));
        }
    }
    project.selectedLibraryFolder = top.text("selectedLibraryFolder", "");
    // An absent key gives an empty name, which means that no folder is selected. A name that is
    // given must be in the list read above.
    if (!project.selectedLibraryFolder.empty() &&
        std::none_of(project.libraryFolders.begin(), project.libraryFolders.end(),
                     [&](const auto& f) { return f.name == project.selectedLibraryFolder; }))
        top.refuse("selectedLibraryFolder", "no library folder of the name \"" + project.selectedLibraryFolder + "\"");
}

void libraryFromJson(const Fields& top, const standin::ProjectModel& project, std::vector<standin::StoredPart>& out) {
    // Without the key the output keeps what it held. With it, the list replaces the output in one
    // move after the last part has been read.
    if (!top.has("library"))
        return;
    const Json& list = top.list("library");
    std::vector<standin::StoredPart> parts;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const Fields f(list[i], top.origin(), indexPath("library", i));
        f.allow({"name", "type", "family", "parent", "behaviour", "body", "preview", "parameters", "location"});
        standin::StoredPart part;
        part.documentName = f.text("name");
        if (part.documentName.empty() || part.documentName.size() > 127)
            f.refuse("name", "a part's name has 1 to 127 bytes");
        // A part without a type is an object.
        part.type = f.has("type") ? namedCode(f, "type", PartTypeNames) : hostapi::libtype::Object;
        // A part registered from a file has no family of its own.
        part.ownId = f.text("family", "");
        part.parentId = f.text("parent", "");
        if (part.ownId.size() >= std::size_t(hostapi::FamilyIdBytes))
            f.refuse("family", "a family identifier has at most 127 bytes");
        if (part.parentId.size() >= std::size_t(hostapi::FamilyIdBytes))
            f.refuse("parent", "a family identifier has at most 127 bytes");
        part.behaviour = f.text("behaviour", "");
        // An empty behaviour means none. A name is checked here so that a mistyped one is refused
        // while reading instead of having no effect later.
        if (!part.behaviour.empty() && !standin::LibraryParts::namedBehaviour(part.behaviour))
            f.refuse("behaviour",
                     "the stand-in's part behaviours are \"keynoteSchedule\", \"scheduleObject\" and \"pageLayout\"");
        part.body = f.text("body", "");
        if (!part.body.empty() && !standin::namedBodyRule(part.body))
            f.refuse("body", "the stand-in's body rules are \"box\"");
        part.parameters = parametersFromJson(f, "parameters");
        if (f.has("location")) {
            part.location = f.text("location");
            // For "Lib/sub/door" the first slash is at 3 and the folder is "Lib". A text without a
            // slash gives the whole text as the folder and no steps, which is refused below.
            const auto slash = part.location.find('/');
            const std::string folder = part.location.substr(0, slash);
            std::vector<std::string> steps;
            // Cuts the rest at the slashes: from 3 the next slash is at 7 and gives "sub", from 7
            // there is none and the remainder "door" is the last step. "Lib/" and "Lib//door"
            // yield an empty step, which isPlainName refuses.
            for (std::size_t at = slash; at != std::string::npos;) {
                const std::size_t next = part.location.find('/', at + 1);
                steps.push_back(part.location.substr(at + 1, next == std::string::npos ? next : next - at - 1));
                at = next;
            }
            if (steps.empty() || std::any_of(steps.begin(), steps.end(), [](const std::string& step) {
                    return !isPlainName(step) || step.size() > 255;
                }))
                f.refuse("location", "a location is a library folder's name, \"/\" and a file name (in folders of "
                                     "it, each followed by \"/\")");
            const std::string file = steps.back();
            // The project's own library is accepted without being listed; other folders must be
            // among those read before.
            if (folder != standin::kEmbeddedLibraryName &&
                std::none_of(project.libraryFolders.begin(), project.libraryFolders.end(),
                             [&](const auto& entry) { return entry.name == folder; }))
                f.refuse("location", "no library folder of the name \"" + folder + "\"");
            // The last step is the file; the steps between are folders and stay in location only.
            part.fileName = file;
        }
        if (f.has("preview")) {
            const std::vector<unsigned char> bytes = fromBase64(f.text("preview"), f.path("preview"), f.origin());
            part.sections.push_back(standin::PartSection{hostapi::fourCC("GIFF"), {bytes.begin(), bytes.end()}, false});
        }
        parts.push_back(std::move(part));
    }
    out = std::move(parts);
}

// An element's or a tool default's data block.
json userDataToJson(const hostapi::UserData& u) {
    return {{"version", u.dataVersion},
            {"platform", signText(u.platformSign)},
            {"flags", u.flags},
            {"base64", toBase64(u.data)}};
}
// Defaults are version 1, platform "WW" and no flags. The bytes have no default that passes, since
// an empty block is refused below.
hostapi::UserData userDataFromJson(const Fields& u) {
    u.allow({"version", "platform", "flags", "base64"});
    hostapi::UserData data;
    data.dataVersion = u.number<std::int16_t>("version", 1);
    data.platformSign = signValue(u.text("platform", "WW"), u.path("platform"), u.origin());
    data.flags = u.number<std::uint32_t>("flags", 0);
    data.data = fromBase64(u.text("base64", ""), u.path("base64"), u.origin());
    // The writer leaves the key out for an element without a block, so an empty block would be a
    // second way to say the same.
    if (data.data.empty())
        u.refuse("base64", "a data block is not empty (an empty block means none)");
    return data;
}

// The parts of an element or a tool default that differ from a new element's: the kind records of its
// type member by member, its memo, its parameters and its data block.
template <class Held>
void putRecordParts(json& j, std::int32_t type, const hostapi::ElementRecord& e, const Held& held) {
    // Built once and shared by all calls as the record to compare with. The type is passed in and
    // not taken from the header, because for tool defaults it is part of the table's key.
    static const hostapi::ElementRecord defaultRecord;
    standin::typeRecords(
        type,
        [&](std::string_view key, const auto& record, const auto& defaults) {
            // Records equal to the default get no key at all, and the reader then leaves the
            // default record in place.
            if (!(record == defaults))
                j[std::string(key)] = kindRecordToJson(record, defaults);
        },
        e, defaultRecord);
    if (!held.memo.empty())
        j["memo"] = memoToJson(held.memo);
    if (!held.parameters.empty()) {
        json parameters = json::array();
        for (const auto& parameter : held.parameters)
            parameters.push_back(parameterToJson(parameter));
        j["parameters"] = std::move(parameters);
    }
    if (held.userData)
        j["userData"] = userDataToJson(*held.userData);
}

// The main header values are written for each element even at their defaults; the Guids, the id,
// the flags and "observed" only when set. The Guid comes from the map's key.
json elementsToJson(const standin::ElementStore& store) {
    json list = json::array();
    for (const auto& [guid, stored] : store.elements) {
        const hostapi::ElementRecord& e = stored.record;
        const hostapi::ElementHeader& h = e.header;
        json j = {{"guid", hostapi::guidToText(guid)},
                  {"type", h.typeID},
                  {"variation", variationToJson(h.variationID)},
                  {"stamp", h.modificationStamp},
                  {"storey", h.floorIndex},
                  {"layer", h.layer},
                  {"renovation", h.renovationStatus},
                  {"owner", h.teamworkOwner},
                  {"lockedByOther", h.lockedByOther},
                  {"drawIndex", h.drawIndex},
                  {"locked", h.locked},
                  {"home", refToJson({h.homeDatabase.kind, h.homeDatabase.databaseGuid})}};
        putGuid(j, "group", h.groupGuid);
        putGuid(j, "hotlink", h.hotlinkGuid);
        if (!e.idText.empty())
            j["id"] = e.idText;
        if (stored.observed)
            j["observed"] = true;
        if (h.flags)
            j["flags"] = h.flags;
        putGuid(j, "renovationGuid", h.renovationGuid);
        putRecordParts(j, h.typeID, e, stored);
        list.push_back(std::move(j));
    }
    return list;
}

// Builds a new store and assigns it whole. That replaces relations and items along with the
// elements, which is why those two sections have to be read after this one.
void elementsFromJson(const Fields& top, const standin::DatabaseRegistry& views, standin::ElementStore& out) {
    if (!top.has("elements"))
        return;
    const Json& list = top.list("elements");
    standin::ElementStore store;
    // The element's own keys and the keys of every kind record: a record the type does not carry is refused.
    std::vector<std::string_view> keys = {
        "guid",  "type",          "variation",      "stamp",  "storey",   "layer",      "renovation",
        "owner", "lockedByOther", "drawIndex",      "locked", "home",     "group",      "hotlink",
        "id",    "flags",         "renovationGuid", "memo",   "userData", "parameters", "observed"};
    // Marks where the element's own keys end. The names of the kind records are appended behind
    // it, and the loop further down checks just that part.
    const std::size_t ownKeys = keys.size();
    {
        // Used only to list the names of the kind records. The views are kept after this record is
        // gone, so the names must not be stored inside it.
        const hostapi::ElementRecord probe;
        standin::kindRecords([&](std::string_view key, const auto&) { keys.push_back(key); }, probe);
    }
    const MemberReader reader{top.origin(), views};
    for (std::size_t n = 0; n < list.size(); ++n) {
        const Fields f(list[n], top.origin(), indexPath(top.path("elements"), n));
        f.allow(keys);
        standin::StoredElement stored;
        hostapi::ElementRecord& e = stored.record;
        hostapi::ElementHeader& h = e.header;
        h.guid = guidValue(f, "guid");
        if (store.elements.count(h.guid))
            f.refuse("guid", "Guid " + hostapi::guidToText(h.guid) + " is used twice");
        h.typeID = std::int16_t(wholeNumber(f.required("type"), f.origin(), f.path("type"), 1, 45));
        h.variationID = variationFromJson(f);
        // Read through the signed 64-bit overload, so the largest stamp a file can hold is
        // LLONG_MAX. An absent stamp is 0.
        h.modificationStamp = std::uint64_t(
            f.has("stamp") ? wholeNumber(f.required("stamp"), f.origin(), f.path("stamp"), 0, LLONG_MAX) : 0);
        h.floorIndex = f.number<std::int16_t>("storey", 0);
        h.layer = f.number<std::int16_t>("layer", 0);
        h.renovationStatus = std::int32_t(
            f.has("renovation") ? wholeNumber(f.required("renovation"), f.origin(), f.path("renovation"), 0, 3) : 0);
        h.teamworkOwner = f.number<std::int16_t>("owner", 0);
        h.lockedByOther = f.boolean("lockedByOther", false);
        h.drawIndex = f.number<std::int8_t>("drawIndex", 0);
        h.locked = f.boolean("locked", false);
        // Stays at the default reference when the element names no home.
        standin::DatabaseRef home;
        if (f.has("home"))
            home = refFromJson(f.object("home"), views);
        h.homeDatabase = {home.kind, home.guid};
        h.groupGuid = optionalGuid(f, "group");
        h.hotlinkGuid = optionalGuid(f, "hotlink");
        e.idText = f.text("id", "");
        stored.observed = f.boolean("observed", false);
        h.flags = f.number<std::uint8_t>("flags", 0);
        h.renovationGuid = optionalGuid(f, "renovationGuid");
        // typeRecords below visits only the records of this type, so a record of another type
        // would pass allow() and then be ignored. It is refused here instead.
        for (std::size_t k = ownKeys; k < keys.size(); ++k) {
            const std::string key(keys[k]);
            if (f.has(key.c_str()) && !standin::carriesRecord(h.typeID, key))
                f.refuse(key, "is not the record of an element of type " + std::to_string(h.typeID));
        }
        // The type decides which records are visited, so typeID has to be set before this call.
        // Each record starts from its defaults and takes what the file gives.
        standin::typeRecords(
            h.typeID,
            [&](std::string_view key, auto& record) {
                const std::string name(key);
                if (f.has(name.c_str()))
                    kindRecordFromJson(f.object(name.c_str()), reader, record);
            },
            e);
        if (f.has("memo"))
            stored.memo = memoFromJson(f.object("memo"));
        stored.parameters = parametersFromJson(f, "parameters");
        // Not in the file but derived: library-part parameters count as memo content too, so
        // either one sets the flag.
        h.hasMemo = !stored.memo.empty() || !stored.parameters.empty();
        if (f.has("userData"))
            stored.userData = userDataFromJson(f.object("userData"));
        store.elements[h.guid] = std::move(stored);
    }
    out = std::move(store);
}

// ---- Relations: (from, to, flags) between elements of the file ----

json relationsToJson(const standin::ElementStore& store) {
    json list = json::array();
    for (const auto& [from, relations] : store.relations)
        for (const hostapi::ElementRelation& r : relations) {
            // A deleted element's relations are answered no more: they go with it.
            if (!store.elements.count(r.from) || !store.elements.count(r.to))
                continue;
            json j = {{"from", hostapi::guidToText(r.from)}, {"to", hostapi::guidToText(r.to)}};
            if (r.flags)
                j["flags"] = r.flags;
            list.push_back(std::move(j));
        }
    return list;
}

// Read after the elements: each relation joins two elements of the file.
void relationsFromJson(const Fields& top, standin::ElementStore& store) {
    // An absent key leaves the relations of the store as elementsFromJson left them.
    if (!top.has("relations"))
        return;
    const Json& list = top.list("relations");
    standin::ElementRelations relations;
    for (std::size_t n = 0; n < list.size(); ++n) {
        const Fields f(list[n], top.origin(), indexPath(top.path("relations"), n));
        f.allow({"from", "to", "flags"});
        // Reads one end of the relation and insists that the element was read before.
        auto element = [&](const char* key) {
            const hostapi::Guid g = guidValue(f, key);
            if (!store.elements.count(g))
                f.refuse(key, "no element of the project has the Guid " + hostapi::guidToText(g));
            return g;
        };
        hostapi::ElementRelation r;
        r.from = element("from");
        r.to = element("to");
        if (r.from == r.to)
            refuse(f.origin(), f.path(), "an element is not related to itself");
        r.flags = f.number<std::uint16_t>("flags", 0);
        // Creates the list at the first relation from this element.
        std::vector<hostapi::ElementRelation>& from = relations[r.from];
        // Direction counts: A to B and B to A are two relations, kept under different elements. A
        // second A to B is refused even with other flags.
        for (const hostapi::ElementRelation& other : from)
            if (other.to == r.to)
                refuse(f.origin(), f.path(), "a second relation between the same elements");
        from.push_back(r);
    }
    store.relations = std::move(relations);
}

// ---- Items: (element, item Guid, two values) per element of the file ----

json itemsToJson(const standin::ElementStore& store) {
    json list = json::array();
    for (const auto& [element, items] : store.items) {
        // Items of an element that is no longer in the store are left out, since the reader would
        // refuse an item without its element.
        if (!store.elements.count(element))
            continue;
        for (const hostapi::ElementItem& item : items)
            list.push_back({{"element", hostapi::guidToText(element)},
                            {"item", hostapi::guidToText(item.item)},
                            {"values", json::array({item.first, item.second})}});
    }
    return list;
}

// Read after the elements: each item belongs to an element of the file.
void itemsFromJson(const Fields& top, standin::ElementStore& store) {
    if (!top.has("items"))
        return;
    const Json& list = top.list("items");
    // Gathered apart and moved into the store at the end, so a refusal halfway leaves the store's
    // items as they were.
    standin::ElementItems items;
    for (std::size_t n = 0; n < list.size(); ++n) {
        const Fields f(list[n], top.origin(), indexPath(top.path("items"), n));
        f.allow({"element", "item", "values"});
        const hostapi::Guid element = guidValue(f, "element");
        if (!store.elements.count(element))
            f.refuse("element", "no element of the project has the Guid " + hostapi::guidToText(element));
        hostapi::ElementItem item;
        item.item = guidValue(f, "item");
        const Json& values = f.list("values");
        // Only numbers written as integers pass: 2.0 is refused here, although wholeNumber accepts
        // it elsewhere in the file.
        if (values.size() != 2 || !values[0].is_number_integer() || !values[1].is_number_integer())
            f.refuse("values", "give two whole numbers");
        const auto value = [&](const Json& v) {
            const auto n = v.get<std::int64_t>();
            if (n < INT32_MIN || n > INT32_MAX)
                f.refuse("values", "each value is a 32-bit whole number");
            return static_cast<std::int32_t>(n);
        };
        item.first = value(values[0]);
        item.second = value(values[1]);
        std::vector<hostapi::ElementItem>& own = items[element];
        // An item's Guid must be unique within its element; another element may have an item with
        // the same one.
        for (const hostapi::ElementItem& other : own)
            if (other.item == item.item)
                refuse(f.origin(), f.path(), "a second item with the same Guid for one element");
        own.push_back(item);
    }
    store.items = std::move(items);
}

// ---- Tool defaults: the one table of the tools' default elements ----

using ToolDefaults = std::map<std::pair<std::int16_t, std::uint32_t>, standin::ToolDefault>;

// Type and variation come from the table's key. Of the header only the layer is written; the rest
// of a default is its kind records, memo, parameters and data block.
json toolDefaultsToJson(const ToolDefaults& table) {
    json list = json::array();
    for (const auto& [key, tool] : table) {
        const hostapi::ElementRecord& e = tool.record;
        json j = {{"type", key.first}, {"variation", variationToJson(key.second)}, {"layer", e.header.layer}};
        putRecordParts(j, key.first, e, tool);
        list.push_back(std::move(j));
    }
    return list;
}

// Follows elementsFromJson with fewer keys of its own. An absent key leaves the output as it was;
// a list, even an empty one, replaces the table.
void toolDefaultsFromJson(const Fields& top, const standin::DatabaseRegistry& views, ToolDefaults& out) {
    if (!top.has("toolDefaults"))
        return;
    const Json& list = top.list("toolDefaults");
    std::vector<std::string_view> keys = {"type", "variation", "layer", "memo", "parameters", "userData"};
    const std::size_t ownKeys = keys.size();
    {
        const hostapi::ElementRecord probe;
        standin::kindRecords([&](std::string_view key, const auto&) { keys.push_back(key); }, probe);
    }
    const MemberReader reader{top.origin(), views};
    ToolDefaults table;
    for (std::size_t n = 0; n < list.size(); ++n) {
        const Fields f(list[n], top.origin(), indexPath(top.path("toolDefaults"), n));
        f.allow(keys);
        standin::ToolDefault tool;
        hostapi::ElementHeader& h = tool.record.header;
        h.typeID = std::int16_t(wholeNumber(f.required("type"), f.origin(), f.path("type"), 1, 45));
        h.variationID = variationFromJson(f);
        // Type and variation together are the key of the table, so a second entry would silently
        // overwrite the first.
        if (table.count({h.typeID, h.variationID}))
            refuse(f.origin(), f.path(), "a second default of the same type and variation");
        h.layer = f.number<std::int16_t>("layer", 0);
        // The same check as for elements: a record that this type does not carry is refused,
        // because typeRecords would not visit it.
        for (std::size_t k = ownKeys; k < keys.size(); ++k) {
            const std::string key(keys[k]);
            if (f.has(key.c_str()) && !standin::carriesRecord(h.typeID, key))
                f.refuse(key, "is not the record of an element of type " + std::to_string(h.typeID));
        }
        standin::typeRecords(
            h.typeID,
            [&](std::string_view key, auto& record) {
                const std::string name(key);
                if (f.has(name.c_str()))
                    kindRecordFromJson(f.object(name.c_str()), reader, record);
            },
            tool.record);
        if (f.has("memo"))
            tool.memo = memoFromJson(f.object("memo"));
        tool.parameters = parametersFromJson(f, "parameters");
        // Derived from what was read, by the same rule as for elements.
        h.hasMemo = !tool.memo.empty() || !tool.parameters.empty();
        if (f.has("userData"))
            tool.userData = userDataFromJson(f.object("userData"));
        table[{h.typeID, h.variationID}] = std::move(tool);
    }
    out = std::move(table);
}

// ---- Navigator: the maps, publisher sets and their entries ----

const std::pair<std::int32_t, const char*> MapNames[] = {{hostapi::navmap::ProjectMap, "projectMap"},
                                                         {hostapi::navmap::ViewMap, "viewMap"},
                                                         {hostapi::navmap::MyViewMap, "myViewMap"},
                                                         {hostapi::navmap::LayoutBook, "layoutBook"},
                                                         {hostapi::navmap::PublisherSets, "publisherSet"}};

// A 256-byte navigator text: at most 255 bytes, kept whole.
void setNavigatorText(char (&field)[256], const Fields& f, const char* key) {
    // Stored and compared with what comes back, so a text that does not fit is refused and not
    // cut.
    const std::string text = f.text(key, "");
    standin::setNavigatorText(field, text);
    if (standin::navigatorText(field) != text)
        f.refuse(key, "is longer than 255 bytes");
}

// A 0 in the first byte is the empty text and gets no key; setNavigatorText reads an absent key as
// empty.
void putText(json& j, const char* key, const char (&field)[256]) {
    if (field[0])
        j[key] = standin::navigatorText(field);
}

json navigatorSettingsToJson(const standin::NavigatorViewSettings& s) {
    json layers = json::array();
    for (const hostapi::LayerStateRecord& l : s.layerStatuses)
        layers.push_back({l.index, l.flags, l.group});
    json j = {{"ownLayers", s.ownLayers},
              {"layerCombination", s.layerCombination},
              {"layers", std::move(layers)},
              {"matrix", s.matrix.tmx}};
    putGuid(j, "renovationFilter", s.renovationFilter);
    // valueSet decides, not the number: a value of 0 that was set is written, and one that was
    // never set has no key.
    if (s.valueSet)
        j["value"] = s.value;
    return j;
}

// A view without some of these keys is complete: booleans are false, texts and the layer list are
// empty, and the matrix keeps its default.
standin::NavigatorViewSettings navigatorSettingsFromJson(const Fields& f) {
    f.allow({"ownLayers", "layerCombination", "layers", "matrix", "renovationFilter", "value"});
    standin::NavigatorViewSettings s;
    s.ownLayers = f.boolean("ownLayers", false);
    s.layerCombination = f.text("layerCombination", "");
    if (s.layerCombination.size() > 255)
        f.refuse("layerCombination", "is longer than 255 bytes");
    const Json& layers = rows(f, "layers", 3);
    for (std::size_t n = 0; n < layers.size(); ++n) {
        const std::string at = indexPath(f.path("layers"), n);
        hostapi::LayerStateRecord l;
        l.index = wholeNumber<std::int16_t>(layers[n][0], f.origin(), indexPath(at, 0));
        l.flags = wholeNumber<std::uint16_t>(layers[n][1], f.origin(), indexPath(at, 1));
        l.group = wholeNumber<std::int32_t>(layers[n][2], f.origin(), indexPath(at, 2));
        s.layerStatuses.push_back(l);
    }
    // The has() test is needed because numbers() would give twelve zeros for an absent key and so
    // overwrite the default matrix.
    if (f.has("matrix")) {
        const std::vector<double> m = numbers(f, "matrix", 12);
        std::copy(m.begin(), m.end(), s.matrix.tmx);
    }
    s.renovationFilter = optionalGuid(f, "renovationFilter");
    // The presence of the key restores the flag, so an explicit 0 stays different from no value.
    s.valueSet = f.has("value");
    s.value = f.number<std::int32_t>("value", 0);
    return s;
}

// The deepest nesting of navigator entries under a map's root that a project file holds.
constexpr std::size_t MaxNavigatorNesting = 256;

// Shared by the writer and the reader, so both report the same limit in the same words.
std::string navigatorTooDeep() {
    return "the navigator's entries nest deeper than " + std::to_string(MaxNavigatorNesting) + " levels";
}

// Writes one entry without the entries below it; navigatorEntriesToJson adds those under "entries"
// once they are complete.
json navigatorEntryToJson(const standin::NavigatorEntry& e) {
    const hostapi::NavigatorItem& i = e.item;
    json j = {{"guid", hostapi::guidToText(i.guid)}, {"type", i.itemType}};
    putText(j, "name", i.name);
    putText(j, "id", i.id);
    putGuid(j, "source", i.sourceGuid);
    if (i.dbKind != hostapi::dbkind::None)
        j["kind"] = kindName(i.dbKind);
    putGuid(j, "database", i.dbGuid);
    if (i.floorNumber != 0)
        j["floor"] = i.floorNumber;
    if (i.customName)
        j["customName"] = true;
    if (i.customId)
        j["customId"] = true;
    if (e.hasSettings)
        j["view"] = navigatorSettingsToJson(e.settings);
    return j;
}

// The entries under a root, each with its own "entries", in stored order. A stack of the open levels
// stands in for recursion, so that a deep tree needs no deep call stack.
json navigatorEntriesToJson(const standin::NavigatorTree& tree, const std::vector<hostapi::Guid>& children) {
    // One open level: the Guids it goes through, the position of the next one, and the JSON list
    // built so far.
    struct Open {
        const std::vector<hostapi::Guid>* children;
        std::size_t next;
        json list;
    };
    std::vector<Open> open;
    open.push_back({&children, 0, json::array()});
    // Each round either closes the finished top level or writes its next entry, and opens a new
    // level if that entry has children. The root's level is at the bottom, and its list is the
    // result.
    for (;;) {
        Open& level = open.back();
        if (level.next == level.children->size()) {
            if (open.size() == 1)
                return std::move(level.list);
            // A finished list belongs to the last entry of the level below. That entry opened it,
            // and nothing is added to the lower level while an upper one is open. The list is
            // moved out before pop_back destroys it.
            json done = std::move(level.list);
            open.pop_back();
            open.back().list.back()["entries"] = std::move(done);
            continue;
        }
        // The position advances before the lookup, so a Guid that has no entry in the tree is
        // skipped and the walk goes on.
        const auto found = tree.entries.find((*level.children)[level.next++]);
        if (found == tree.entries.end())
            continue;
        const standin::NavigatorEntry& e = found->second;
        level.list.push_back(navigatorEntryToJson(e));
        if (!e.children.empty()) {
            // The root's own list counts as the first level. The reader applies the same limit, so
            // the writer throws here instead of producing a file that could not be read back.
            if (open.size() == MaxNavigatorNesting)
                throw InputError(navigatorTooDeep() + " (under " + hostapi::guidToText(e.item.guid) +
                                 "): a project file cannot hold them");
            // Adding a level may move the stack, so level is not used after this line. The pointer
            // to the children stays good because it points into the tree.
            open.push_back({&e.children, 0, json::array()});
        }
    }
}

json navigatorToJson(const standin::NavigatorTree& tree) {
    json maps = json::array();
    for (const hostapi::NavigatorSet& set : tree.maps) {
        const char* mapName = "";
        for (const auto& [id, name] : MapNames)
            if (id == set.mapId)
                mapName = name;
        json m = {
            {"map", mapName}, {"name", standin::navigatorText(set.name)}, {"root", hostapi::guidToText(set.rootGuid)}};
        putGuid(m, "set", set.setGuid);
        const auto root = tree.entries.find(set.rootGuid);
        // A map whose root has no entry in the tree is written with an empty list.
        m["entries"] = root == tree.entries.end() ? json::array() : navigatorEntriesToJson(tree, root->second.children);
        maps.push_back(std::move(m));
    }
    return {{"maps", std::move(maps)}};
}

// The entries under a map's root and under each other, read in the file's order (each entry before
// its own entries) with a stack of the open lists in place of recursion.
void navigatorEntriesFromJson(const Fields& map, const hostapi::Guid& root, const standin::DatabaseRegistry& views,
                              standin::NavigatorTree& tree) {
    // One open list of the file: the list in the document, the position of the next entry, the
    // path for refusals, and the Guid under which the entries are placed.
    struct Open {
        const Json* list;
        std::size_t next;
        std::string path;
        hostapi::Guid parent;
    };
    std::vector<Open> open;
    // Opens the "entries" of a map or an entry; without that key nothing is opened. The path is
    // shortened in the refusal because it has hundreds of steps at this depth.
    const auto enter = [&](const Fields& f, const hostapi::Guid& parent) {
        if (!f.has("entries"))
            return;
        const Json& list = f.list("entries");
        if (open.size() == MaxNavigatorNesting)
            refuse(f.origin(), shortPath(f.path("entries")), navigatorTooDeep());
        open.push_back({&list, 0, f.path("entries"), parent});
    };
    enter(map, root);
    while (!open.empty()) {
        Open& level = open.back();
        if (level.next == level.list->size()) {
            open.pop_back();
            continue;
        }
        const std::size_t n = level.next++;
        // Copied, since enter() at the end of the round may add a level and move the one that
        // level refers to.
        const hostapi::Guid parent = level.parent;
        const Fields e((*level.list)[n], map.origin(), indexPath(level.path, n));
        e.allow({"guid", "type", "name", "id", "source", "kind", "database", "floor", "customName", "customId", "view",
                 "entries"});
        hostapi::NavigatorItem item;
        item.guid = guidValue(e, "guid");
        // The tree holds the entries of all maps read so far, so a Guid must be unique in the
        // whole navigator and not just in its map.
        if (tree.find(item.guid))
            e.refuse("guid", "Guid " + hostapi::guidToText(item.guid) + " is used twice");
        item.itemType = e.number<std::int32_t>("type");
        setNavigatorText(item.name, e, "name");
        setNavigatorText(item.id, e, "id");
        item.sourceGuid = optionalGuid(e, "source");
        if (e.has("kind"))
            item.dbKind = kindValue(e, "");
        item.dbGuid = optionalGuid(e, "database");
        if (!item.dbGuid.isNull()) {
            // A database is found by kind and Guid together, so a Guid alone says too little.
            if (!e.has("kind"))
                e.refuse("database", "needs the database's \"kind\"");
            // A database of a plan kind is accepted without a lookup; others must be in the
            // project's views.
            if (!standin::DatabaseRegistry::isPlanKind(item.dbKind) && !views.find(item.dbKind, item.dbGuid))
                e.refuse("database", "names no database of the project");
        }
        item.floorNumber = e.number<std::int16_t>("floor", 0);
        item.customName = e.boolean("customName", false);
        item.customId = e.boolean("customId", false);
        // The parent is in the tree by now: it is the map's root or an entry added in an earlier
        // round. The reference is used only before the next item is added.
        standin::NavigatorEntry& stored = tree.addItem(parent, item);
        if (e.has("view")) {
            stored.hasSettings = true;
            stored.settings = navigatorSettingsFromJson(e.object("view"));
        }
        // Comes last and puts the entry's own list on top, so its descendants are read before its
        // next sibling.
        enter(e, item.guid);
    }
}

// The result is assigned even without a "navigator" key; the output then becomes a newly made
// tree.
void navigatorFromJson(const Fields& top, const standin::DatabaseRegistry& views, standin::NavigatorTree& out) {
    standin::NavigatorTree tree;
    if (top.has("navigator")) {
        const Fields nav = top.object("navigator");
        nav.allow({"maps"});
        const Json empty = Json::array();
        const Json& maps = nav.has("maps") ? nav.list("maps") : empty;
        for (std::size_t n = 0; n < maps.size(); ++n) {
            const Fields m(maps[n], nav.origin(), indexPath(nav.path("maps"), n));
            m.allow({"map", "name", "root", "set", "entries"});
            const std::string mapName = m.text("map");
            // 0 means that no name matched, which requires the map ids in MapNames to differ from
            // 0.
            std::int32_t mapId = 0;
            for (const auto& [id, name] : MapNames)
                if (mapName == name)
                    mapId = id;
            if (mapId == 0)
                m.refuse("map", "unknown map " + shortText(mapName));
            // There may be several publisher sets, while each other map can occur once.
            if (mapId != hostapi::navmap::PublisherSets && tree.findMap(mapId))
                m.refuse("map", "the " + mapName + " is listed twice");
            const hostapi::Guid root = guidValue(m, "root");
            if (tree.find(root))
                m.refuse("root", "Guid " + hostapi::guidToText(root) + " is used twice");
            const hostapi::Guid set = optionalGuid(m, "set");
            if (!set.isNull() && mapId != hostapi::navmap::PublisherSets)
                m.refuse("set", "only a publisher set has a \"set\" Guid");
            // Lends its 256-byte name field, so the length check of setNavigatorText applies
            // before the map is made.
            hostapi::NavigatorSet probe;
            setNavigatorText(probe.name, m, "name");
            // The map with its root has to be in the tree before its entries are added under that
            // root.
            tree.addMap(mapId, standin::navigatorText(probe.name), root, set);
            navigatorEntriesFromJson(m, root, views, tree);
        }
    }
    out = std::move(tree);
}

} // namespace

// Returns 0 for an unknown name and leaves it to the caller to refuse, since there is no file path
// to report here.
std::int32_t databaseKindNamed(const std::string& name) {
    for (const auto& [kind, n] : KindNames)
        if (name == n)
            return kind;
    return 0;
}

const char* databaseKindName(std::int32_t kind) {
    return kindName(kind);
}

// The library keeps the keys of an object sorted by name, so the order of the assignments below
// has no effect on the file, and equal models give equal texts.
std::string projectToJson(const standin::Model& model) {
    const standin::ProjectModel& p = model.project;
    json doc;
    doc["format"] = Format;
    doc["version"] = FormatVersion;
    doc["project"] = {
        {"untitled", p.untitled}, {"location", p.location}, {"teamwork", p.teamwork}, {"userId", p.userId}};
    doc["language"] = model.language;
    if (p.modeller)
        doc["modeller"] = true;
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
    if (!p.libraryFolders.empty())
        doc["libraryFolders"] = libraryFoldersToJson(p);
    if (!p.selectedLibraryFolder.empty())
        doc["selectedLibraryFolder"] = p.selectedLibraryFolder;
    doc["library"] = libraryToJson(p.library);
    doc["elements"] = elementsToJson(p.elements);
    // The result is tested and not the store, because relationsToJson leaves out relations of
    // elements that are gone and may end up empty. The same goes for the items.
    if (json relations = relationsToJson(p.elements); !relations.empty())
        doc["relations"] = std::move(relations);
    if (json items = itemsToJson(p.elements); !items.empty())
        doc["items"] = std::move(items);
    if (!p.toolDefaults.empty())
        doc["toolDefaults"] = toolDefaultsToJson(p.toolDefaults);
    doc["navigator"] = navigatorToJson(p.navigator);
    // One tab for each level of nesting, and a line break at the end so that the text closes its
    // last line.
    return doc.dump(1, '\t') + "\n";
}

// The text is parsed and checked for double keys and depth before the first section is read.
void projectFromJson(const std::string& text, const std::string& origin, standin::Model& model) {
    projectFromDocument(parseDocument(text, origin, "project file"), origin, model);
}

void projectFromDocument(const Json& doc, const std::string& origin, standin::Model& model) {
    // find() is called only on an object. The tests below run from left to right, so format is
    // dereferenced only when it points to a value.
    const auto format = doc.is_object() ? doc.find("format") : doc.end();
    if (!doc.is_object() || format == doc.end() || *format != Format)
        throw InputError(origin + ": not a project file (\"format\" must be \"" + std::string(Format) + "\")");
    const Fields top(doc, origin, "");
    const int version = top.number<int>("version");
    // The version is checked before the keys. A file of a later version is therefore refused for
    // its version and not for the first key that is unknown here.
    if (version < 1 || version > FormatVersion)
        top.refuse("version", "project file version " + std::to_string(version) + " is not supported (1 to " +
                                  std::to_string(FormatVersion) + ")");
    top.allow({"format", "version", "project", "language", "moduleData", "views", "attributes", "library", "elements",
               "libraryFolders", "selectedLibraryFolder", "relations", "items", "toolDefaults", "navigator",
               "modeller"});

    // Read everything into a copy first: the model changes only when the whole file is good.
    standin::ProjectModel project;
    project.open = true;
    // The name of the source serves as the location unless the file gives one.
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
    project.modeller = top.boolean("modeller", false);

    if (top.has("moduleData")) {
        const Json& blocks = top.list("moduleData");
        for (std::size_t i = 0; i < blocks.size(); ++i) {
            const Fields b(blocks[i], origin, indexPath("moduleData", i));
            b.allow({"developerId", "localId", "name", "version", "platform", "text", "base64"});
            standin::ModuleBlock block;
            block.dataVersion = b.number<std::int32_t>("version", 1);
            block.platformSign = signValue(b.text("platform", "WW"), b.path("platform"), origin);
            // Only both keys together are refused. With neither, base64 decoding of an empty text
            // gives a block without bytes.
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
            // Developer, local id and name together identify a block, so the key is looked up
            // before the assignment, which would replace an earlier block.
            if (project.moduleData.count(key))
                refuse(origin, b.path(), "a second block with the same developerId, localId and name");
            project.moduleData[key] = std::move(block);
        }
    }
    // The order is part of the contract: the later readers take project.views, the folder list and
    // the elements as already complete.
    viewsFromJson(top, project.views);
    attributesFromJson(top, project.attributes);
    libraryFoldersFromJson(top, project);
    libraryFromJson(top, project, project.library);
    elementsFromJson(top, project.views, project.elements);
    relationsFromJson(top, project.elements);
    itemsFromJson(top, project.elements);
    toolDefaultsFromJson(top, project.views, project.toolDefaults);
    navigatorFromJson(top, project.views, project.navigator);
    // Nothing above has touched the model. An InputError from a reader leaves both the old project
    // and the old language in place.
    model.project = std::move(project);
    model.language = std::move(language);
}

// Read in binary mode so that the bytes reach the parser as they are. An empty file gives an empty
// text, which the parser refuses.
void readProjectFile(const std::string& path, standin::Model& model) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw InputError(path + ": cannot open the project file: " + std::strerror(errno));
    std::ostringstream text;
    text << in.rdbuf();
    // Opening can succeed and reading still fail, so the stream is tested again once the content
    // has been copied.
    if (in.bad())
        throw InputError(path + ": cannot read the project file: " + std::strerror(errno));
    projectFromJson(text.str(), path, model);
    // The path the file was read from wins over the location and the untitled flag stored in it,
    // so a moved or copied project knows its present place.
    model.project.location = path;
    model.project.untitled = false;
}

namespace {

// The error number is a parameter because errno may be changed by the clean-up a caller does
// before it reports.
[[noreturn]] void fileError(const std::string& path, const std::string& what, int error) {
    throw InputError(path + ": " + what + ": " + std::strerror(error));
}

// "dir/a.json" gives "dir", "a.json" gives "." and "/a.json" gives "/"; without the special case
// the last would give an empty text.
std::string folderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The file a save replaces: the target of a symbolic link, the path itself otherwise.
std::string replacedFile(const std::string& path) {
    // A rename onto a symbolic link would replace the link and leave its target as it was. lstat
    // looks at the link itself, and realpath follows it to the end. If realpath fails, as for a
    // link to nothing, the given path is used.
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

// Tests in advance whether a save can work, without writing anything. The state of the disk may
// change afterwards, so writeFileAtomically still reports its own errors.
void checkSaveTarget(const std::string& given) {
    if (given.empty())
        throw InputError("--save needs a file name");
    // The tests use the resolved file, while the messages name the path the user gave.
    const std::string path = replacedFile(given);
    const std::string folder = folderOf(path);
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0)
        fileError(given, "cannot save into the folder " + folder, errno);
    if (!S_ISDIR(st.st_mode))
        fileError(given, "cannot save into " + folder, ENOTDIR);
    // The folder needs write and search permission, since the save creates a temporary file in it
    // and renames that file.
    if (::access(folder.c_str(), W_OK | X_OK) != 0)
        fileError(given, "cannot save into the folder " + folder, errno);
    if (::stat(path.c_str(), &st) != 0) {
        // Only a file that does not exist is fine here; another failure would also stop the save.
        if (errno != ENOENT)
            fileError(given, "cannot save", errno);
        return; // a new file
    }
    if (S_ISDIR(st.st_mode))
        fileError(given, "cannot save", EISDIR);
    // The rename would put a plain file in the place of a device or a pipe, so these are refused.
    if (!S_ISREG(st.st_mode))
        throw InputError(given + ": cannot save: not a regular file");
    // A rename needs permission for the folder, not for the file. Without this test a save would
    // replace a file that the user may not write.
    if (::access(path.c_str(), W_OK) != 0)
        fileError(given, "cannot replace the file", errno);
    // access() lets a privileged user pass whatever the mode is. A file without a single write
    // bit, such as mode 0444, is therefore recognised by its mode.
    if ((st.st_mode & 0222) == 0) {
        char mode[8];
        std::snprintf(mode, sizeof mode, "%04o", unsigned(st.st_mode & 07777));
        throw InputError(given + ": cannot replace the file: it is read-only (mode " + mode + ")");
    }
}

// Writes the text to a temporary file, flushes it and renames it over the target. Until the rename
// the old file is untouched, and the error paths after the temporary file was made remove it
// again.
void writeFileAtomically(const std::string& given, const std::string& text) {
    const std::string path = replacedFile(given);
    struct stat st {};
    mode_t mode;
    if (::stat(path.c_str(), &st) == 0) {
        // A replaced file keeps its permission bits, including the set-id and sticky bits.
        mode = st.st_mode & 07777;
    } else {
        // The mask can be read only by setting it, so it is set to 0 and put back at once. With
        // the usual mask 022 a new file gets 0666 & ~022 = 0644.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    // Beside the target and not in a general temporary folder, because rename works only within
    // one file system.
    std::string temp = path + ".XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0)
        fileError(given, "cannot write a temporary file beside it", errno);
    const auto fail = [&](const char* what) {
        // Saved first, since close and unlink may set errno themselves.
        const int error = errno;
        ::close(fd);
        ::unlink(temp.c_str());
        fileError(given, what, error);
    };
    // mkstemp creates the file for its owner alone, so the wanted mode has to be set before the
    // file takes its final name.
    if (::fchmod(fd, mode) != 0)
        fail("cannot set the file's permissions");
    // write may take fewer bytes than asked: if 4096 of 10000 are taken, the next call starts at
    // 4096. A call interrupted by a signal is repeated from the same position.
    for (std::size_t done = 0; done < text.size();) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            fail("cannot write the file");
        }
        done += std::size_t(n);
    }
    // Forces the data to disk before the rename. Otherwise a crash could leave the new name on a
    // file whose content was never written.
    if (::fsync(fd) != 0)
        fail("cannot write the file");
    // A delayed write error may show up only here. The fail helper is not used because it would
    // close the descriptor a second time.
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(temp.c_str());
        fileError(given, "cannot write the file", error);
    }
    // The step that makes the save visible: readers see the old file or the new one and no
    // mixture. If it fails, the old file is still in place.
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        const int error = errno;
        ::unlink(temp.c_str());
        fileError(given, "cannot replace the file", error);
    }
}

void writeProjectFile(const std::string& path, const standin::Model& model) {
    // The whole text is built before the file functions run, so an exception while it is being
    // built leaves the disk untouched.
    writeFileAtomically(path, projectToJson(model));
}

} // namespace runner
