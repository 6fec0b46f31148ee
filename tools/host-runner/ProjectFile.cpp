#include "ProjectFile.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "hostapi/Codes.h"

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
    return doc.dump(1, '\t') + "\n";
}

void projectFromJson(const std::string& text, const std::string& origin, standin::Model& model) {
    json doc;
    try {
        doc = json::parse(text);
    } catch (const json::parse_error& e) {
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
