#include "DialogScripts.h"

#include <filesystem>
#include <limits>
#include <set>

#include "ProjectFile.h"

namespace runner {
namespace {

using nlohmann::json;
using Kind = standin::DialogAction::Kind;

template <typename T> T whole(const json& value, const std::string& where, const char* what) {
    if (!value.is_number_integer())
        throw InputError(where + ": " + what + " must be a whole number");
    const auto v = value.get<long long>();
    if (v < std::numeric_limits<T>::min() || v > std::numeric_limits<T>::max())
        throw InputError(where + ": " + what + " is out of range");
    return T(v);
}

void onlyKeys(const json& object, const std::set<std::string>& allowed, const std::set<std::string>& required,
              const std::string& where) {
    if (!object.is_object())
        throw InputError(where + ": an object was expected");
    for (const auto& [key, v] : object.items())
        if (!allowed.count(key))
            throw InputError(where + ": unknown key \"" + key + "\"");
    for (const std::string& key : required)
        if (!object.contains(key))
            throw InputError(where + ": \"" + key + "\" is missing");
}

std::int16_t itemId(const json& value, const std::string& where) {
    const auto id = whole<std::int16_t>(value, where, "the item id");
    if (id < 1)
        throw InputError(where + ": item ids start at 1");
    return id;
}

standin::DialogAction parseDialogAction(const json& item, const std::string& where) {
    if (item.is_string()) {
        const std::string name = item.get<std::string>();
        if (name == "ok")
            return standin::DialogAction(Kind::Ok);
        if (name == "cancel")
            return standin::DialogAction(Kind::Cancel);
        throw InputError(where + ": unknown dialog action \"" + name + "\"");
    }
    if (!item.is_object() || item.size() != 1)
        throw InputError(where + ": a dialog action is a name or an object with one key");
    const std::string key = item.begin().key();
    const json& value = item.begin().value();
    standin::DialogAction a;
    if (key == "click" || key == "doubleClick" || key == "focus") {
        a.kind = key == "click" ? Kind::Click : key == "doubleClick" ? Kind::DoubleClick : Kind::Focus;
        a.item = itemId(value, where);
    } else if (key == "type") {
        onlyKeys(value, {"item", "text", "perKeystroke"}, {"item", "text"}, where);
        a.kind = Kind::Type;
        a.item = itemId(value["item"], where);
        if (!value["text"].is_string())
            throw InputError(where + ": the typed text must be a string");
        a.text = value["text"].get<std::string>();
        if (value.contains("perKeystroke")) {
            if (!value["perKeystroke"].is_boolean())
                throw InputError(where + ": \"perKeystroke\" is true or false");
            a.perKeystroke = value["perKeystroke"].get<bool>();
        }
    } else if (key == "closeRequest") {
        if (!value.is_boolean())
            throw InputError(where + ": \"closeRequest\" is true (accepted) or false");
        a.kind = Kind::CloseRequest;
        a.accepted = value.get<bool>();
    } else if (key == "switchTab" || key == "clickTab") {
        onlyKeys(value, {"item", "page"}, {"item", "page"}, where);
        a.kind = key == "switchTab" ? Kind::SwitchTab : Kind::ClickTab;
        a.item = itemId(value["item"], where);
        a.number = whole<std::int16_t>(value["page"], where, "the page");
        if (a.number < 1)
            throw InputError(where + ": pages start at 1");
    } else if (key == "hotKey") {
        a.kind = Kind::HotKey;
        a.number = whole<std::int16_t>(value, where, "the key id");
    } else if (key == "resize") {
        onlyKeys(value, {"dx", "dy"}, {"dx", "dy"}, where);
        a.kind = Kind::Resize;
        a.x = whole<std::int16_t>(value["dx"], where, "dx");
        a.y = whole<std::int16_t>(value["dy"], where, "dy");
    } else if (key == "dragOver" || key == "drop") {
        onlyKeys(value, {"x", "y"}, {"x", "y"}, where);
        a.kind = key == "drop" ? Kind::Drop : Kind::DragOver;
        a.x = whole<std::int16_t>(value["x"], where, "x");
        a.y = whole<std::int16_t>(value["y"], where, "y");
    } else {
        throw InputError(where + ": unknown dialog action \"" + key + "\"");
    }
    return a;
}

std::string quoted(const std::string& s) {
    return "\"" + s + "\"";
}

} // namespace

standin::DialogScript parseDialogScript(const json& value, const std::string& where) {
    onlyKeys(value, {"resource", "title", "actions"}, {"actions"}, where);
    standin::DialogScript script;
    if (value.contains("resource") == value.contains("title"))
        throw InputError(where + ": a dialog script names a \"resource\" or a \"title\"");
    if (value.contains("resource")) {
        script.resourceId = whole<std::int16_t>(value["resource"], where, "the dialog resource id");
        if (script.resourceId == 0)
            throw InputError(where + ": the dialog resource id is not 0");
    } else {
        if (!value["title"].is_string() || value["title"].get<std::string>().empty())
            throw InputError(where + ": the dialog title must be a non-empty string");
        script.title = value["title"].get<std::string>();
    }
    if (!value["actions"].is_array())
        throw InputError(where + ": \"actions\" is a list");
    int index = 0;
    for (const json& item : value["actions"])
        script.actions.push_back(parseDialogAction(item, where + ", dialog action " + std::to_string(++index)));
    return script;
}

std::string describeDialogScript(const standin::DialogScript& script) {
    const std::string target =
        script.resourceId != 0 ? "resource " + std::to_string(script.resourceId) : "title " + quoted(script.title);
    return "dialog script for " + target + " (" + std::to_string(script.actions.size()) + " action(s))";
}

void printDialogRecords(const standin::DialogManager& dialogs, std::size_t& shown, std::ostream& out) {
    const auto& records = dialogs.records();
    for (; shown < records.size(); ++shown) {
        const standin::DialogRecord& r = records[shown];
        out << "  dialog " << r.panelId << (r.atOpen ? " opened" : " closed") << ": resource " << r.resourceId << " "
            << quoted(r.title) << "\n";
        for (const auto& i : r.items)
            out << "    item " << i.id << " " << quoted(i.text) << (i.value != 0.0 ? " value " : "")
                << (i.value != 0.0 ? std::to_string(static_cast<long long>(i.value)) : "")
                << (i.enabled ? "" : " disabled") << (i.visible ? "" : " hidden") << "\n";
    }
}

void writeDialogSnapshots(standin::DialogManager& dialogs, const std::string& folder) {
    dialogs.onRecord = [&dialogs, folder](const standin::DialogRecord& r) {
        const std::string name = "dialog-" + std::to_string(r.panelId) + "-" + std::to_string(r.resourceId) + "-" +
                                 (r.atOpen ? "open" : "close") + ".png";
        dialogs.snapshot(r.panelId, (std::filesystem::path(folder) / name).string());
    };
}

} // namespace runner
