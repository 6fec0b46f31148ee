#include "DialogScripts.h"

#include <filesystem>
#include <set>
#include <vector>

#include "JsonInput.h"

namespace runner {
namespace {

using Kind = standin::DialogAction::Kind;

std::int16_t itemId(const Json& value, const std::string& origin, const std::string& path) {
    const auto id = wholeNumber<std::int16_t>(value, origin, path);
    if (id < 1)
        refuse(origin, path, "item ids start at 1, not " + std::to_string(id));
    return id;
}

// The key's list of ids counted from 1 (rows, tree items) in T's range, appended to out.
template <std::integral T>
void countedList(const Fields& f, const char* key, const char* what, std::vector<std::int32_t>& out) {
    const Json& list = f.list(key);
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string place = indexPath(f.path(key), i);
        out.push_back(wholeNumber<T>(list[i], f.origin(), place));
        if (out.back() < 1)
            refuse(f.origin(), place, std::string(what) + " start at 1, not " + std::to_string(out.back()));
    }
}

// The optional "keys" list: the modifier keys held down, as the dialog manager's bits.
std::uint32_t modifierKeys(const Fields& f) {
    std::uint32_t bits = 0;
    if (!f.has("keys"))
        return bits;
    const Json& keys = f.list("keys");
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const std::string name = keys[i].is_string() ? keys[i].get<std::string>() : std::string();
        const std::uint32_t bit = name == "command" ? 1 : name == "option" ? 2 : name == "shift" ? 4 : 0;
        if (bit == 0)
            refuse(f.origin(), indexPath(f.path("keys"), i), "a modifier key is \"command\", \"option\" or \"shift\"");
        bits |= bit;
    }
    return bits;
}

// The mouse buttons held: "left" 1, "right" 2, "wheel" 4.
std::uint32_t mouseButtons(const Fields& f) {
    std::uint32_t bits = 0;
    if (!f.has("buttons"))
        return bits;
    const Json& buttons = f.list("buttons");
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        const std::string name = buttons[i].is_string() ? buttons[i].get<std::string>() : std::string();
        const std::uint32_t bit = name == "left" ? 1 : name == "right" ? 2 : name == "wheel" ? 4 : 0;
        if (bit == 0)
            refuse(f.origin(), indexPath(f.path("buttons"), i), "a mouse button is \"left\", \"right\" or \"wheel\"");
        bits |= bit;
    }
    return bits;
}

// The actions on a user item (an area the add-on draws); false for any other key.
bool parseUserItemAction(const std::string& key, const Json& value, const std::string& origin, const std::string& at,
                         standin::DialogAction& a) {
    if (key != "userClick" && key != "userDoubleClick" && key != "userMove" && key != "wheel" && key != "userDrag")
        return false;
    const Fields f(value, origin, at);
    const auto steps = [&]() {
        const auto n = f.number<std::int32_t>("steps", 1);
        if (n < 1 || n > 1000)
            f.refuse("steps", "is 1 to 1000, not " + std::to_string(n));
        return n;
    };
    if (key == "wheel") {
        f.allow({"item", "x", "y", "trackX", "trackY", "steps", "keys"});
        a.kind = Kind::Wheel;
        a.trackX = f.number<std::int16_t>("trackX", 0);
        a.trackY = f.number<std::int16_t>("trackY", 0);
        a.steps = steps();
        a.modifiers = modifierKeys(f);
    } else if (key == "userDrag") {
        f.allow({"item", "x", "y", "toX", "toY", "steps"});
        a.kind = Kind::UserDrag;
        a.toX = f.number<std::int16_t>("toX");
        a.toY = f.number<std::int16_t>("toY");
        a.steps = steps();
    } else {
        f.allow({"item", "x", "y", "buttons", "keys"});
        a.kind = key == "userClick" ? Kind::UserClick : key == "userMove" ? Kind::UserMove : Kind::UserDoubleClick;
        a.buttons = f.has("buttons") ? mouseButtons(f) : (key == "userMove" ? 0u : 1u);
        a.modifiers = modifierKeys(f);
    }
    a.x = f.number<std::int16_t>("x", 0);
    a.y = f.number<std::int16_t>("y", 0);
    a.item = itemId(f.required("item"), origin, f.path("item"));
    return true;
}

// The tree-view, check-box, radio-button and attribute-chooser actions; false for any other key.
bool parseControlAction(const std::string& key, const Json& value, const std::string& origin, const std::string& at,
                        standin::DialogAction& a) {
    if (key == "toggle" || key == "chooseRadio") {
        a.kind = key == "toggle" ? Kind::Toggle : Kind::ChooseRadio;
        a.item = itemId(value, origin, at);
        return true;
    }
    static const std::set<std::string> treeKeys{"selectTreeItems", "clickTreeItem",    "doubleClickTreeItem",
                                                "expandTreeItem",  "collapseTreeItem", "dragTreeItem",
                                                "pickAttribute"};
    if (!treeKeys.count(key))
        return false;
    const Fields f(value, origin, at);
    // Tree item ids and attribute indices count from 1; a drag's target 0 drops outside the view.
    const auto counted = [&](const char* what, std::int32_t least) {
        const auto n = f.number<std::int32_t>(what);
        if (n < least)
            f.refuse(what, "counts from " + std::to_string(least) + ", not " + std::to_string(n));
        return n;
    };
    if (key == "selectTreeItems") {
        f.allow({"item", "items"});
        a.kind = Kind::SelectTreeItems;
        countedList<std::int32_t>(f, "items", "tree items", a.rows);
    } else if (key == "clickTreeItem" || key == "doubleClickTreeItem") {
        f.allow({"item", "treeItem"});
        a.kind = key == "clickTreeItem" ? Kind::ClickTreeItem : Kind::DoubleClickTreeItem;
        a.number = counted("treeItem", 1);
    } else if (key == "expandTreeItem" || key == "collapseTreeItem") {
        f.allow({"item", "treeItem", "keys"});
        a.kind = key == "expandTreeItem" ? Kind::ExpandTreeItem : Kind::CollapseTreeItem;
        a.number = counted("treeItem", 1);
        a.modifiers = modifierKeys(f);
    } else if (key == "dragTreeItem") {
        f.allow({"item", "treeItem", "onto", "x", "y"});
        a.kind = Kind::DragTreeItem;
        a.number = counted("treeItem", 1);
        a.target = counted("onto", 0);
        a.x = f.number<std::int16_t>("x", 0);
        a.y = f.number<std::int16_t>("y", 0);
    } else {
        f.allow({"item", "index"});
        a.kind = Kind::PickAttribute;
        a.number = counted("index", 1);
    }
    a.item = itemId(f.required("item"), origin, f.path("item"));
    return true;
}

// The list-box and pop-up actions; false for any other key.
bool parseListAction(const std::string& key, const Json& value, const std::string& origin, const std::string& at,
                     standin::DialogAction& a) {
    static const std::set<std::string> listKeys{"selectRows",  "clickRow",   "doubleClickRow",
                                                "headerClick", "headerDrag", "headerResize",
                                                "dragRows",    "pickPopUp",  "typeInRow"};
    if (!listKeys.count(key))
        return false;
    const Fields f(value, origin, at);
    const auto rows = [&](const char* what) { countedList<std::int16_t>(f, what, "rows", a.rows); };
    const auto positive = [&](const char* what) {
        const auto n = f.number<std::int16_t>(what);
        if (n < 1)
            f.refuse(what, "counts from 1, not " + std::to_string(n));
        return n;
    };
    if (key == "selectRows") {
        f.allow({"item", "rows"});
        a.kind = Kind::SelectRows;
        rows("rows");
    } else if (key == "clickRow" || key == "doubleClickRow") {
        f.allow({"item", "row", "x", "y", "keys"});
        a.kind = key == "clickRow" ? Kind::ClickRow : Kind::DoubleClickRow;
        a.number = positive("row");
        a.x = f.number<std::int16_t>("x", 0);
        a.y = f.number<std::int16_t>("y", 0);
        a.modifiers = modifierKeys(f);
    } else if (key == "headerClick" || key == "headerDrag" || key == "headerResize") {
        if (key == "headerDrag")
            f.allow({"item", "header", "to"});
        else if (key == "headerResize")
            f.allow({"item", "header", "change"});
        else
            f.allow({"item", "header"});
        a.kind = key == "headerClick" ? Kind::HeaderClick : key == "headerDrag" ? Kind::HeaderDrag : Kind::HeaderResize;
        a.number = positive("header");
        if (key == "headerDrag")
            a.rows.push_back(positive("to"));
        if (key == "headerResize")
            a.x = f.number<std::int16_t>("change");
    } else if (key == "dragRows") {
        f.allow({"item", "rows", "before"});
        a.kind = Kind::DragRows;
        rows("rows");
        a.number = positive("before");
    } else if (key == "pickPopUp") {
        f.allow({"item", "entry"});
        a.kind = Kind::PickPopUp;
        a.number = positive("entry");
    } else {
        f.allow({"item", "column", "text"});
        a.kind = Kind::TypeInRow;
        a.number = positive("column");
        a.text = f.text("text");
    }
    a.item = itemId(f.required("item"), origin, f.path("item"));
    return true;
}

standin::DialogAction parseDialogAction(const Json& item, const std::string& origin, const std::string& path) {
    if (item.is_string()) {
        const std::string name = item.get<std::string>();
        if (name == "ok")
            return standin::DialogAction(Kind::Ok);
        if (name == "cancel")
            return standin::DialogAction(Kind::Cancel);
        if (name == "runTasks")
            return standin::DialogAction(Kind::RunTasks);
        if (name == "settingsIdle")
            return standin::DialogAction(Kind::SettingsIdle);
        refuse(origin, path, "unknown dialog action " + shortText(item));
    }
    if (!item.is_object() || item.size() != 1)
        refuse(origin, path, "a dialog action is a name or an object with one key, not " + shortText(item));
    const std::string key = item.begin().key();
    const Json& value = item.begin().value();
    const std::string at = childPath(path, key);
    standin::DialogAction a;
    if (key == "onPage") {
        const Fields f(value, origin, at);
        f.allow({"page", "action"});
        a = parseDialogAction(f.required("action"), origin, f.path("action"));
        a.page = f.number<std::int16_t>("page");
        if (a.page == 0)
            f.refuse("page", "the tab page's resource id is not 0");
    } else if (key == "click" || key == "doubleClick" || key == "focus") {
        a.kind = key == "click" ? Kind::Click : key == "doubleClick" ? Kind::DoubleClick : Kind::Focus;
        a.item = itemId(value, origin, at);
    } else if (key == "type") {
        const Fields f(value, origin, at);
        f.allow({"item", "text", "perKeystroke"});
        a.kind = Kind::Type;
        a.item = itemId(f.required("item"), origin, f.path("item"));
        a.text = f.text("text");
        a.perKeystroke = f.boolean("perKeystroke", false);
    } else if (key == "closeRequest") {
        if (!value.is_boolean())
            refuse(origin, at, "is true (accepted) or false, not " + shortText(value));
        a.kind = Kind::CloseRequest;
        a.accepted = value.get<bool>();
    } else if (key == "switchTab" || key == "clickTab") {
        const Fields f(value, origin, at);
        f.allow({"item", "page"});
        a.kind = key == "switchTab" ? Kind::SwitchTab : Kind::ClickTab;
        a.item = itemId(f.required("item"), origin, f.path("item"));
        a.number = f.number<std::int16_t>("page");
        if (a.number < 1)
            f.refuse("page", "pages start at 1, not " + std::to_string(a.number));
    } else if (key == "editDefault") {
        const Fields f(value, origin, at);
        f.allow({"name", "value"});
        a.kind = Kind::EditDefault;
        const std::string name = f.text("name");
        if (name.empty() || name.find('=') != std::string::npos)
            f.refuse("name", "names a parameter of the dialog's element");
        a.text = name + "=" + f.text("value");
    } else if (key == "wait") {
        a.kind = Kind::Wait;
        a.number = wholeNumber<std::int32_t>(value, origin, at);
        if (a.number < 0)
            refuse(origin, at, "counts seconds from 0, not " + std::to_string(a.number));
    } else if (key == "dragSplitter") {
        const Fields f(value, origin, at);
        f.allow({"item", "to"});
        a.kind = Kind::DragSplitter;
        a.item = itemId(f.required("item"), origin, f.path("item"));
        a.number = f.number<std::int32_t>("to");
    } else if (key == "hotKey") {
        a.kind = Kind::HotKey;
        a.number = wholeNumber<std::int16_t>(value, origin, at);
    } else if (key == "resize") {
        const Fields f(value, origin, at);
        f.allow({"dx", "dy"});
        a.kind = Kind::Resize;
        a.x = f.number<std::int16_t>("dx");
        a.y = f.number<std::int16_t>("dy");
    } else if (key == "dragOver" || key == "drop") {
        const Fields f(value, origin, at);
        f.allow({"x", "y"});
        a.kind = key == "drop" ? Kind::Drop : Kind::DragOver;
        a.x = f.number<std::int16_t>("x");
        a.y = f.number<std::int16_t>("y");
    } else if (!parseListAction(key, value, origin, at, a) && !parseControlAction(key, value, origin, at, a) &&
               !parseUserItemAction(key, value, origin, at, a)) {
        refuse(origin, at, "unknown dialog action");
    }
    return a;
}

} // namespace

standin::DialogScript parseDialogScript(const Json& value, const std::string& origin, const std::string& path) {
    const Fields f(value, origin, path);
    f.allow({"resource", "title", "actions"});
    standin::DialogScript script;
    if (f.has("resource") == f.has("title"))
        refuse(origin, path, "a dialog script names a \"resource\" or a \"title\"");
    if (f.has("resource")) {
        script.resourceId = f.number<std::int16_t>("resource");
        if (script.resourceId == 0)
            f.refuse("resource", "the dialog resource id is not 0");
    } else {
        script.title = f.text("title");
        if (script.title.empty())
            f.refuse("title", "the dialog title is empty");
    }
    const Json& actions = f.list("actions");
    for (std::size_t n = 0; n < actions.size(); ++n)
        script.actions.push_back(parseDialogAction(actions[n], origin, indexPath(f.path("actions"), n)));
    return script;
}

std::string describeDialogScript(const standin::DialogScript& script) {
    const std::string target =
        script.resourceId != 0 ? "resource " + std::to_string(script.resourceId) : "title " + quoted(script.title);
    return "dialog script for " + target + " (" + std::to_string(script.actions.size()) + " action(s))";
}

std::string newDialogScriptFaults(const standin::DialogManager& dialogs, std::size_t& shown) {
    std::string line;
    const auto& faults = dialogs.scriptFaults();
    for (; shown < faults.size(); ++shown)
        line += (line.empty() ? "" : "; ") + faults[shown].text;
    return line;
}

void printDialogRecords(const standin::DialogManager& dialogs, std::size_t& shown, std::ostream& out, std::size_t end) {
    const auto& records = dialogs.records();
    for (; shown < records.size() && shown < end; ++shown) {
        const standin::DialogRecord& r = records[shown];
        out << "  dialog " << r.panelId << (r.atOpen ? " opened" : " closed") << ": resource " << r.resourceId << " "
            << quoted(r.title) << "\n";
        for (const auto& i : r.items) {
            out << "    item " << i.id << " " << quoted(i.text) << (i.value != 0.0 ? " value " : "")
                << (i.value != 0.0 ? std::to_string(static_cast<long long>(i.value)) : "")
                << (i.enabled ? "" : " disabled") << (i.visible ? "" : " hidden");
            if (i.id >= 1 && std::size_t(i.id) <= r.helpTexts.size() && !r.helpTexts[std::size_t(i.id) - 1].empty())
                out << " help " << quoted(r.helpTexts[std::size_t(i.id) - 1]);
            out << "\n";
        }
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
