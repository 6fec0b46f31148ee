#include "ProjectFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

#include <nlohmann/json.hpp>

#include "hostapi/Codes.h"
#include "hostapi/Guid.h"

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
    top.allow({"format", "version", "project", "language", "moduleData", "views"});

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
