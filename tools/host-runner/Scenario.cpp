#include "Scenario.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <locale>
#include <numbers>
#include <ostream>
#include <set>
#include <sstream>

#include "hostapi/Codes.h"
#include "hostapi/Unicode.h"

#include "DialogScripts.h"
#include "ProjectFile.h"
#include "standin/CallLog.h"
#include "standin/ElementDatabaseAreas.h"
#include "standin/ElementRoles.h"
#include "standin/EnvironmentAreas.h"
#include "standin/ViewDrawing.h"

namespace runner {
namespace {

// A database named by kind and name: {"kind": "layout", "name": "L1"}; the floor plan and the 3D
// model need no name.
void parseDatabase(const Fields& f, Action& a) {
    // The kind is resolved first because it decides whether a name is needed or forbidden.
    // {"kind": "layout"} leaves the text empty and is refused at "name", and a floor plan with a
    // name is refused at the same key.
    const std::string kind = f.text("kind");
    a.databaseKind = databaseKindNamed(kind);
    if (a.databaseKind == 0)
        f.refuse("kind", "unknown database kind " + shortText(kind));
    // The empty default lets the check below see a missing name and an empty one as the same case.
    a.text = f.text("name", "");
    // The conditional picks the test by kind: for a plan kind a name that is present is wrong, for
    // the others a name that is absent is. The same question then picks the message.
    if (standin::DatabaseRegistry::isPlanKind(a.databaseKind) ? !a.text.empty() : a.text.empty())
        f.refuse("name", standin::DatabaseRegistry::isPlanKind(a.databaseKind)
                             ? "the " + kind + " has no name to give"
                             : "a " + kind + " is named by its \"name\"");
}

// The database an action names: by kind and name (text 1), the floor plan and the 3D model by kind.
const standin::DatabaseEntry* findDatabase(const standin::DatabaseRegistry& views, const Action& a) {
    // A plan kind is looked up with an empty second key, so the action's text plays no part in it.
    if (standin::DatabaseRegistry::isPlanKind(a.databaseKind))
        return views.find(a.databaseKind, {});
    // Compares text 1 alone, while findView() also accepts text 2. Of two databases with the same
    // kind and name the first in the registry's order is taken.
    for (const standin::DatabaseEntry& e : views.entries)
        if (e.info.kind == a.databaseKind && standin::fieldText(e.info.text1) == a.text)
            return &e;
    // Reached when the name fits nothing. checkScenarioNames() turns the null into a refusal, and
    // the playing methods test for it again, since the project can change during the run.
    return nullptr;
}

// Whether the element lies in the database: any storey of the floor plan, else the database itself.
bool inDatabase(const hostapi::ElementHeader& h, const standin::DatabaseEntry& entry) {
    // Folds the plan kinds into the one value 1, so an element homed in one plan kind also matches
    // an entry of another. Other kinds stand for themselves.
    const auto planKind = [](std::int32_t kind) { return standin::DatabaseRegistry::isPlanKind(kind) ? 1 : kind; };
    // The guid is compared only outside the plan kinds. Comparing it for the floor plan as well
    // would leave out the elements of other storeys.
    return planKind(h.homeDatabase.kind) == planKind(entry.info.kind) &&
           (planKind(entry.info.kind) == 1 || h.homeDatabase.databaseGuid == entry.info.databaseGuid);
}

// A view by its name (text 1 or text 2 of its database); null when none has it.
const standin::DatabaseEntry* findView(const standin::DatabaseRegistry& views, const std::string& name) {
    // Both texts of one entry are tried before the next entry, so an earlier view that fits by
    // text 2 wins over a later one that fits by text 1.
    for (const standin::DatabaseEntry& e : views.entries)
        if (standin::fieldText(e.info.text1) == name || standin::fieldText(e.info.text2) == name)
            return &e;
    return nullptr;
}

// The first element of the project whose id is the text; null when none has it.
const hostapi::Guid* findElement(const standin::ElementStore& elements, const std::string& id) {
    // A linear scan, since the store is keyed by guid and ids need not be unique. The result
    // points at the key inside the store, so it must not be kept past a change that removes the
    // element. An empty id would match the first element without one, which is why the parser
    // refuses empty ids.
    for (const auto& [guid, stored] : elements.elements)
        if (stored.record.idText == id)
            return &guid;
    return nullptr;
}

// Whether the bytes are well-formed UTF-8 without control characters (a tab and line ends allowed).
bool isPrintableText(const std::string& bytes) {
    // The loop header has no step: i moves on by the length of the character just checked. Empty
    // input passes as printable.
    for (std::size_t i = 0; i < bytes.size();) {
        const auto c = std::uint8_t(bytes[i]);
        if ((c < 0x20 && c != '\t' && c != '\n' && c != '\r') || c == 0x7F)
            return false;
        // The remaining length is handed over so that a character cut off by the end of the bytes
        // is not read past it.
        const int n = hostapi::utf8::charBytesWithin(bytes.data() + i, int(bytes.size() - i));
        // A byte of 0x80 or above is no character by itself in UTF-8, so a length of 1 is accepted
        // for ASCII alone.
        if (n <= 0 || (n == 1 && c >= 0x80))
            return false;
        i += std::size_t(n);
    }
    return true;
}

// The values of parameters by name: {"profWide": 0.5, "length": 2}.
std::vector<std::pair<std::string, double>> parameterValues(const Fields& f, const char* key) {
    // Each value is read under its own path, so a refusal points at the one parameter and not at
    // the whole object.
    const Fields values = f.object(key);
    std::vector<std::pair<std::string, double>> out;
    for (const auto& [name, v] : values.json().items())
        out.emplace_back(name, realNumber(v, f.origin(), values.path(name)));
    return out;
}

// The names of the parameters to show: ["profWide", "length"].
std::vector<std::string> parameterNames(const Fields& f) {
    // Both callers ask for the key's presence first, as leaving it out is allowed. Duplicates are
    // kept, and a name given twice is printed twice.
    const Json& names = f.list("parameters");
    std::vector<std::string> out;
    for (std::size_t i = 0; i < names.size(); ++i) {
        // The type is tested before the text is fetched, because get_ref() on a value that is not
        // a string would throw an error without the scenario's path.
        if (!names[i].is_string() || names[i].get_ref<const std::string&>().empty())
            refuse(f.origin(), indexPath(f.path("parameters"), i), "a parameter's name is a text");
        out.push_back(names[i].get<std::string>());
    }
    return out;
}

// A point [x, y] or [x, y, z].
hostapi::Coord3D inputPoint(const Json& value, const std::string& origin, const std::string& path) {
    // The size is settled before any index is used. A bare number, [1] and [1, 2, 3, 4] are all
    // refused here with the value shown.
    if (!value.is_array() || value.size() < 2 || value.size() > 3)
        refuse(origin, path, "a point is [x, y] or [x, y, z], not " + shortText(value));
    hostapi::Coord3D p;
    p.x = realNumber(value[0], origin, indexPath(path, 0));
    p.y = realNumber(value[1], origin, indexPath(path, 1));
    // With two numbers z keeps the value a Coord3D starts with. Callers that work in the plane
    // read x and y and drop z.
    if (value.size() == 3)
        p.z = realNumber(value[2], origin, indexPath(path, 2));
    return p;
}

// The virtual key code of a key's name; 0 for a name that is none.
int keyCode(const std::string& name) {
    // Zero can mark an unknown name because no key here has that code. describe() turns the codes
    // back into names with its own list and takes whatever is neither 8 nor 32 for alt, so a new
    // key has to be added there and in the two refusal messages too.
    return name == "backspace" ? 8 : name == "space" ? 32 : name == "alt" ? 18 : 0;
}

// The optional "keys" of an action: the names of the keys held down while it plays.
std::vector<int> heldKeys(const Fields& f) {
    // An action without "keys" gives an empty list, which holds nothing down.
    std::vector<int> out;
    if (!f.has("keys"))
        return out;
    const Json& keys = f.list("keys");
    for (std::size_t i = 0; i < keys.size(); ++i) {
        // An entry that is not a text gets code 0 as well, so 5 and "shift" end in the same
        // refusal.
        const int code = keys[i].is_string() ? keyCode(keys[i].get<std::string>()) : 0;
        if (code == 0)
            refuse(f.origin(), indexPath(f.path("keys"), i),
                   "a key is \"backspace\", \"space\" or \"alt\", not " + shortText(keys[i]));
        out.push_back(code);
    }
    return out;
}

// The user's steps of the input requests: "cancel", "finish", {"move": [x, y]}, {"click": [x, y]} or
// {"click": {"at": [x, y], "on": "W-001", "part": 1}}, {"swapClick": [x, y]}, {"key": {"name":
// "backspace", "down": true}} and {"palette": {"click": 3}}.
void parseInputSteps(const Json& value, const std::string& origin, const std::string& at, Action& a) {
    // Fills two lists of the action side by side: inputSteps with what the host will be given and
    // inputOn with the id of the element clicked. The id stays a text here, because the element
    // may be placed by an earlier action of the same run and has no guid yet.
    if (!value.is_array() || value.empty())
        refuse(origin, at, "the input steps are a list that is not empty, not " + shortText(value));
    for (std::size_t i = 0; i < value.size(); ++i) {
        const Json& item = value[i];
        const std::string path = indexPath(at, i);
        // Both start afresh for each step, so the element of one click cannot carry over to the
        // next step.
        standin::InputStep step;
        std::string on;
        if (item.is_string() && item.get_ref<const std::string&>() == "cancel") {
            step = standin::InputStep::cancel();
        } else if (item.is_string() && item.get_ref<const std::string&>() == "finish") {
            step = standin::InputStep::finish();
        } else if (item.is_object() && item.size() == 1) {
            // The object has exactly one key, and that key is the step's kind. Both references
            // point into the document, which outlives the loop.
            const std::string& kind = item.begin().key();
            const Json& v = item.begin().value();
            const std::string where = childPath(path, kind);
            // A click with an array is the short form and shares this branch with the other
            // points. A click with an object, which may name an element, falls through to the next
            // branch.
            if (kind == "move" || kind == "swapClick" || (kind == "click" && v.is_array())) {
                const hostapi::Coord3D p = inputPoint(v, origin, where);
                step = kind == "move"        ? standin::InputStep::move(p.x, p.y, p.z)
                       : kind == "swapClick" ? standin::InputStep::swapClick(p.x, p.y, p.z)
                                             : standin::InputStep::click(p.x, p.y, p.z);
            } else if (kind == "click") {
                const Fields click(v, origin, where);
                click.allow({"at", "on", "part"});
                const hostapi::Coord3D p = inputPoint(click.required("at"), origin, click.path("at"));
                step = standin::InputStep::click(p.x, p.y, p.z);
                on = click.text("on", "");
                // Tells "on": "" from no "on" at all: the first is refused, the second is a click
                // on no named element.
                if (click.has("on") && on.empty())
                    click.refuse("on", "an element is named by its id, which is not empty");
                // The neighbour is created with its guid unset. play() fills that in just before
                // the step is queued and counts on the neighbour existing whenever inputOn holds
                // an id.
                if (!on.empty())
                    step.on = hostapi::Neighbour{};
                // The part belongs to the element clicked and is 1 unless given. Without an
                // element a "part" would have nowhere to go, so it is refused and not dropped.
                if (step.on)
                    step.on->part = click.number<std::int32_t>("part", 1);
                else if (click.has("part"))
                    click.refuse("part", "a part belongs to the element the click is \"on\"");
            } else if (kind == "key") {
                const Fields key(v, origin, where);
                key.allow({"name", "down"});
                const std::string name = key.text("name");
                const int code = keyCode(name);
                if (code == 0)
                    key.refuse("name", "a key is \"backspace\", \"space\" or \"alt\", not " + quoted(name));
                // A key step is a single change of state, unlike an action's "keys", which go down
                // before the edit and up after it. The direction therefore has to be written out.
                if (!key.has("down"))
                    key.refuse("down", "say whether the key goes down (true) or up (false)");
                step = standin::InputStep::keyStep(code, key.boolean("down", true));
            } else if (kind == "palette") {
                const Fields palette(v, origin, where);
                palette.allow({"click", "item", "type"});
                // The key "type" tells the two forms apart: with it the item's number comes from
                // "item", without it from "click".
                if (palette.has("type")) {
                    // {"item": 8, "type": "2"}: the user types into the palette's item.
                    const auto itemId = palette.number<std::int16_t>("item");
                    if (itemId < 1)
                        palette.refuse("item", "dialog items count from 1, not " + std::to_string(itemId));
                    step = standin::InputStep::paletteType(itemId, palette.text("type"));
                } else {
                    const auto itemId = palette.number<std::int16_t>("click");
                    // Zero and negative numbers are refused here, so the message can name the key.
                    // The host would get a number that belongs to no item.
                    if (itemId < 1)
                        palette.refuse("click", "dialog items count from 1, not " + std::to_string(itemId));
                    step = standin::InputStep::palette(itemId);
                }
            } else {
                refuse(origin, where, "unknown input step");
            }
        } else {
            refuse(origin, path,
                   "an input step is \"cancel\", \"finish\" or one of {\"move\": ...}, {\"click\": ...}, "
                   "{\"swapClick\": ...}, {\"key\": ...}, {\"palette\": ...}, not " +
                       shortText(item));
        }
        // The two lists grow together on each pass, whatever the kind, so index i means the same
        // step in both. Steps without a named element push an empty id.
        a.inputSteps.push_back(step);
        a.inputOn.push_back(on);
    }
}

// Builds one action from one entry of the list. The kind comes from the text itself or from the
// object's single key, and each branch lists the keys it allows, so a misspelt option is refused
// and not ignored.
Action parseAction(const Json& item, const std::string& origin, const std::string& path) {
    // Value-initialised, so the fields that a kind does not use hold the record's starting values.
    // Later code reads some of them as flags, such as an empty file or an empty parameter.
    Action a{};
    // Kept for messages given after parsing, when the document is no longer at hand: a failed play
    // step is reported under this path.
    a.path = path;
    // The text form is for actions that take no value. Written as an object, the same names are
    // refused near the end of this method with a hint to use the text.
    if (item.is_string()) {
        const std::string s = item.get<std::string>();
        if (s == "save")
            a.kind = Action::Kind::Save;
        else if (s == "quit")
            a.kind = Action::Kind::Quit;
        else if (s == "showModuleData")
            a.kind = Action::Kind::ShowModuleData;
        else if (s == "showLayouts")
            a.kind = Action::Kind::ShowLayouts;
        else
            refuse(origin, path, "unknown action " + shortText(item));
        return a;
    }
    // With two keys nothing would say which of them is the action, so exactly one is required.
    if (!item.is_object() || item.size() != 1)
        refuse(origin, path,
               "an action is \"save\", \"quit\", \"showModuleData\", \"showLayouts\" or an object with one key, not " +
                   shortText(item));
    const auto first = item.begin();
    const std::string& key = first.key();
    const Json& value = first.value();
    const std::string at = childPath(path, key);
    if (key == "menu") {
        const Fields menu(value, origin, at);
        menu.allow({"id", "item", "text"});
        // A menu item is found either by its visible text or by menu id and index. A mix is
        // refused, since the two could name different items.
        if (menu.has("text")) {
            if (menu.has("id") || menu.has("item"))
                refuse(origin, at, "give either \"text\", or \"id\" and \"item\"");
            a.kind = Action::Kind::MenuByText;
            a.text = menu.text("text");
            if (a.text.empty())
                menu.refuse("text", "the menu item text is empty");
        } else {
            a.kind = Action::Kind::MenuById;
            a.menuId = menu.number<std::int16_t>("id");
            a.item = menu.number<std::int32_t>("item");
            // Item indices count from 1, so 0 is refused here before it reaches chooseMenuItem().
            if (a.item < 1)
                menu.refuse("item", "item indices start at 1, not " + std::to_string(a.item));
        }
    } else if (key == "projectEvent") {
        a.kind = Action::Kind::ProjectEvent;
        // The short form {"projectEvent": 5} gives the code alone. The object form adds a
        // parameter, which is 0 unless given.
        if (value.is_object()) {
            const Fields event(value, origin, at);
            event.allow({"code", "param"});
            a.code = event.number<std::int32_t>("code");
            a.param = event.number<std::int32_t>("param", 0);
        } else {
            a.code = wholeNumber<std::int32_t>(value, origin, at);
        }
    } else if (key == "answerAlert") {
        a.kind = Action::Kind::AnswerAlert;
        // Read as 16 bits, the width play() narrows it to when it queues the answer. The field
        // code also carries event codes, seconds, task counts and image widths for other kinds.
        a.code = wholeNumber<std::int16_t>(value, origin, at);
        if (a.code < 1 || a.code > 3)
            refuse(origin, at, "an alert answer is a button from 1 to 3, not " + std::to_string(a.code));
    } else if (key == "runTasks") {
        a.kind = Action::Kind::RunTasks;
        a.code = wholeNumber<std::int32_t>(value, origin, at);
        // Zero is allowed and asks for no task, -1 asks for all that are pending.
        if (a.code < -1)
            refuse(origin, at, "a task count is -1 (all) or more, not " + std::to_string(a.code));
    } else if (key == "wait") {
        a.kind = Action::Kind::Wait;
        a.code = wholeNumber<std::int32_t>(value, origin, at);
        // Whole seconds: play() multiplies them by 1000000 for the host's clock. A negative count
        // would turn the clock back.
        if (a.code < 0)
            refuse(origin, at, "counts seconds from 0, not " + std::to_string(a.code));
    } else if (key == "gdl") {
        a.kind = Action::Kind::Gdl;
        const Fields gdl(value, origin, at);
        gdl.allow({"extension", "file", "open", "output"});
        // The extension is given by the stem of its file name, which playGdl() compares with the
        // extensions it was told of.
        a.text = gdl.text("extension");
        a.file = gdl.text("file", "");
        a.gdlOpen = gdl.text("open", "");
        // Without "output" the list stays empty, and the script is just an OPEN followed by a
        // CLOSE.
        if (gdl.has("output")) {
            const Json& commands = gdl.list("output");
            for (std::size_t i = 0; i < commands.size(); ++i) {
                const Json& command = commands[i];
                const std::string commandAt = indexPath(gdl.path("output"), i);
                // The size comes first in the test, so the two index accesses after it always have
                // an element to look at.
                if (!command.is_array() || command.size() < 2 || !command[0].is_string() || !command[1].is_string())
                    refuse(origin, commandAt, "an OUTPUT is [record, field, values...] with two texts first");
                Action::GdlOutput output{command[0].get<std::string>(), command[1].get<std::string>(), {}};
                // The tests run from the narrowest type to the widest. 5 goes out as a 32-bit
                // integer, 3000000000 does not fit and goes out as a double, and 2.0 is a double
                // too because JSON writes it with a fraction. A boolean, null, list or object is
                // refused.
                for (std::size_t k = 2; k < command.size(); ++k) {
                    const Json& v = command[k];
                    if (v.is_string())
                        output.values.emplace_back(v.get<std::string>());
                    else if (v.is_number_integer() && v.get<std::int64_t>() >= INT32_MIN &&
                             v.get<std::int64_t>() <= INT32_MAX)
                        output.values.emplace_back(std::int32_t(v.get<std::int64_t>()));
                    else if (v.is_number())
                        output.values.emplace_back(v.get<double>());
                    else
                        refuse(origin, indexPath(commandAt, k), "a value is a number or a text");
                }
                a.gdlOutputs.push_back(std::move(output));
            }
        }
    } else if (key == "dialog") {
        a.kind = Action::Kind::DialogScript;
        a.dialog = parseDialogScript(value, origin, at);
    } else if (key == "select") {
        a.kind = Action::Kind::Select;
        // The forms of a selection are told apart by a marker key, tested in a fixed order:
        // "parameter", then "in", then an object taken for "relatedTo". A {"view": ...} without
        // "parameter" therefore lands in the last form and is refused there for its unknown key.
        if (value.is_object() && value.contains("parameter")) {
            const Fields by(value, origin, at);
            by.allow({"view", "parameter", "value"});
            a.text = by.text("view");
            a.parameter = by.text("parameter");
            a.value = by.text("value");
            // The view and the parameter must have a name. The value may be empty, which selects
            // the elements whose first text is empty.
            if (a.text.empty())
                by.refuse("view", "a view is named by its name, which is not empty");
            if (a.parameter.empty())
                by.refuse("parameter", "a parameter's name is not empty");
        } else if (value.is_object() && value.contains("in")) {
            Fields(value, origin, at).allow({"in"});
            // The inner object gets a Fields of its own, so refusals inside it name the longer
            // path.
            const Fields database = Fields(value, origin, at).object("in");
            database.allow({"kind", "name"});
            parseDatabase(database, a);
            // A flag is needed because the floor plan leaves the text empty, so the text cannot
            // tell that a database was meant.
            a.inDatabase = true;
        } else if (value.is_object()) {
            const Fields related(value, origin, at);
            related.allow({"relatedTo"});
            a.related = true;
            a.text = related.text("relatedTo");
            if (a.text.empty())
                related.refuse("relatedTo", "an element is named by its id, which is not empty");
        } else if (value.is_array()) {
            // An empty list passes and means that nothing is to be selected. An empty id inside
            // the list is refused.
            for (std::size_t i = 0; i < value.size(); ++i) {
                if (!value[i].is_string() || value[i].get_ref<const std::string&>().empty())
                    refuse(origin, indexPath(at, i), "an element is named by its id, a text that is not empty");
                a.names.push_back(value[i].get<std::string>());
            }
        } else {
            refuse(origin, at,
                   "a list of element ids, {\"relatedTo\": id}, {\"in\": database} or {\"view\": name, "
                   "\"parameter\": name, \"value\": text}, not " +
                       shortText(value));
        }
    } else if (key == "snapshotView") {
        a.kind = Action::Kind::SnapshotView;
        const Fields snapshot(value, origin, at);
        snapshot.allow({"view", "file", "width"});
        a.text = snapshot.text("view");
        a.file = snapshot.text("file");
        a.code = snapshot.number<std::int32_t>("width", 1200);
        if (a.text.empty())
            snapshot.refuse("view", "a view is named by its name, which is not empty");
        // The file must be a bare name, so the image lands directly in the snapshot folder. A
        // slash or ".." would lead elsewhere, and a zero character, which JSON can carry, would
        // cut the name short for the system.
        if (a.file.empty() || a.file == "." || a.file == ".." || a.file.find('/') != std::string::npos ||
            a.file.find('\0') != std::string::npos)
            snapshot.refuse("file", "a file name in the snapshot folder, without \"/\"");
        // The default of 1200 lies inside the range, so this refuses only widths that were written
        // out.
        if (a.code < 16 || a.code > 8000)
            snapshot.refuse("width", "an image is 16 to 8000 pixels wide, not " + std::to_string(a.code));
    } else if (key == "toolSettings") {
        a.kind = Action::Kind::ToolSettings;
        const Fields tool(value, origin, at);
        tool.allow({"type", "variation"});
        a.toolType = tool.number<std::int16_t>("type");
        // A tool is a type and a variation, and a variation left out counts as 0.
        a.toolVariation = tool.number<std::uint32_t>("variation", 0);
        if (a.toolType < 1)
            tool.refuse("type", "an element type is 1 or more, not " + std::to_string(a.toolType));
    } else if (key == "current") {
        a.kind = Action::Kind::Current;
        const Fields database(value, origin, at);
        database.allow({"kind", "name"});
        parseDatabase(database, a);
    } else if (key == "showElements") {
        a.kind = Action::Kind::ShowElements;
        const Fields show(value, origin, at);
        show.allow({"kind", "name", "parameters", "displayOrder"});
        // The database goes into kind and text, which leaves names free for the parameters to
        // print.
        parseDatabase(show, a);
        a.displayOrder = show.boolean("displayOrder", false);
        if (show.has("parameters"))
            a.names = parameterNames(show);
    } else if (key == "showPart") {
        a.kind = Action::Kind::ShowPart;
        const Fields show(value, origin, at);
        show.allow({"name", "parameters"});
        a.text = show.text("name");
        if (a.text.empty())
            show.refuse("name", "a part's name is a text");
        if (show.has("parameters"))
            a.names = parameterNames(show);
    } else if (key == "drag" || key == "rotate" || key == "delete") {
        // The three edits share the list of elements, so it is read before the branches. Each
        // branch then calls allow() with its own keys, which means that a bad element list is
        // reported ahead of an unknown key.
        const Fields edit(value, origin, at);
        const Json& list = edit.list("elements");
        if (list.empty())
            edit.refuse("elements", "names no element");
        for (std::size_t n = 0; n < list.size(); ++n) {
            // From here to the end of the loop body this name is the path of the list entry and
            // hides the JSON value the method was given.
            const std::string item = indexPath(edit.path("elements"), n);
            if (!list[n].is_string() || list[n].get_ref<const std::string&>().empty())
                refuse(origin, item, "an element is named by its ID text, not " + shortText(list[n]));
            a.elements.push_back(list[n].get<std::string>());
        }
        if (key == "drag") {
            edit.allow({"elements", "dx", "dy", "dz", "axis", "kind", "parameters", "keys"});
            a.kind = Action::Kind::Drag;
            // A missing distance is 0, so a drag along one axis needs just that one key.
            a.x = edit.real("dx", 0.0);
            a.y = edit.real("dy", 0.0);
            // Without "kind" the edit is a plain drag. The names are checked as text first,
            // because fourCharacters() would pack any four characters into a number.
            const std::string kind = edit.text("kind", "DRAG");
            if (kind != "DRAG" && kind != "STRE" && kind != "RSIZ" && kind != "VSTR" && kind != "ELEV" &&
                kind != "MIRR")
                edit.refuse("kind", "a drag is \"DRAG\", a stretch \"STRE\", \"RSIZ\" or \"VSTR\", an elevation "
                                    "\"ELEV\" or a mirror \"MIRR\", not " +
                                        quoted(kind));
            // From here on the kind is a number. Later comparisons pack the name again, as in
            // fourCharacters("ELEV").
            a.editKind = fourCharacters(kind);
            // Three of the six kinds are stretches and may carry parameter values. For the others
            // the key is refused, since the calls that drag, elevate or mirror have no place for
            // them.
            if (edit.has("parameters")) {
                if (kind == "DRAG" || kind == "ELEV" || kind == "MIRR")
                    edit.refuse("parameters", "only a stretch gives parameter values");
                a.values = parameterValues(edit, "parameters");
            }
            // The two sides differ when exactly one of them holds, so a single test catches both
            // mistakes. "ELEV" without "dz" blames "kind", and "DRAG" with "dz" blames "dz".
            if (edit.has("dz") != (kind == "ELEV"))
                edit.refuse(kind == "ELEV" ? "kind" : "dz", "an elevation \"ELEV\" and only it gives \"dz\"");
            a.z = edit.real("dz", 0.0);
            // The same pairing as for "dz": a mirror needs an axis and nothing else may give one.
            if (edit.has("axis") != (kind == "MIRR"))
                edit.refuse(kind == "MIRR" ? "kind" : "axis", "a mirror \"MIRR\" and only it gives \"axis\"");
            if (kind == "MIRR") {
                const Json& axis = edit.list("axis");
                if (axis.size() != 2)
                    edit.refuse("axis", "the axis is two of its points [[x, y], [x, y]], not " + shortText(axis));
                // A third number in an axis point is read and checked, then dropped, because the
                // axis lies in the plane.
                const hostapi::Coord3D from = inputPoint(axis[0], origin, indexPath(edit.path("axis"), 0));
                const hostapi::Coord3D to = inputPoint(axis[1], origin, indexPath(edit.path("axis"), 1));
                a.axisFrom = hostapi::Coord{from.x, from.y};
                a.axisTo = hostapi::Coord{to.x, to.y};
                // editElements() hands the host the first point and the difference of the two.
                // Equal points would make that difference (0, 0), which has no direction.
                if (a.axisFrom.x == a.axisTo.x && a.axisFrom.y == a.axisTo.y)
                    edit.refuse("axis", "the axis's two points are one");
            }
            a.keys = heldKeys(edit);
        } else if (key == "rotate") {
            edit.allow({"elements", "centre", "angle", "keys"});
            a.keys = heldKeys(edit);
            a.kind = Action::Kind::Rotate;
            const Json& centre = edit.list("centre");
            // The size is checked here because inputPoint() would also let a third number through.
            if (centre.size() != 2)
                edit.refuse("centre", "the centre is [x, y], not " + shortText(centre));
            a.x = realNumber(centre[0], origin, indexPath(edit.path("centre"), 0));
            a.y = realNumber(centre[1], origin, indexPath(edit.path("centre"), 1));
            // Required, unlike the distances of a drag. The number goes to rotateElements() as it
            // stands, with no conversion of units.
            a.angle = realNumber(edit.required("angle"), origin, edit.path("angle"));
        } else {
            edit.allow({"elements", "keys"});
            a.kind = Action::Kind::Delete;
            a.keys = heldKeys(edit);
        }
    } else if (key == "place") {
        a.kind = Action::Kind::Place;
        const Fields place(value, origin, at);
        place.allow({"tool", "type", "at", "parameters", "id", "keys", "part", "wall"});
        a.keys = heldKeys(place);
        a.toolType = place.number<std::int16_t>("type", 6);
        a.part = place.text("part", "");
        a.wall = place.text("wall", "");
        // Type and wall have both been read by now, so the pairing can be checked. placePart()
        // looks for the wall only when it makes a door or a window.
        if (!a.wall.empty() && a.toolType != hostapi::elemtype::Door && a.toolType != hostapi::elemtype::Window)
            place.refuse("wall", "only a door or a window is placed in a wall");
        // Asks for the key's presence and not its value, so even an empty "tool" beside a part is
        // refused.
        if (!a.part.empty() && place.has("tool"))
            place.refuse("tool", "an element is placed with a tool or from a part, not both");
        // Without a part the tool is required, as four characters or as a number. Both end up in
        // the same 32-bit field, and the length test keeps a text of any other size away from
        // fourCharacters().
        if (a.part.empty()) {
            const Json& tool = place.required("tool");
            if (tool.is_string() && tool.get_ref<const std::string&>().size() == 4)
                a.toolVariation = fourCharacters(tool.get<std::string>());
            else if (tool.is_number_integer())
                a.toolVariation = place.number<std::uint32_t>("tool");
            else
                place.refuse("tool", "a tool is its four characters or its number, not " + shortText(tool));
        }
        const Json& point = place.list("at");
        // The click is a point in the plane, so a height is refused here and not silently dropped.
        if (point.size() != 2)
            place.refuse("at", "the point is [x, y], not " + shortText(point));
        a.x = realNumber(point[0], origin, indexPath(place.path("at"), 0));
        a.y = realNumber(point[1], origin, indexPath(place.path("at"), 1));
        if (place.has("parameters"))
            a.values = parameterValues(place, "parameters");
        // Besides labelling the element, the id lets later selections and clicks name it before
        // the project holds it. checkScenarioNames() collects these ids.
        a.text = place.text("id", "");
    } else if (key == "copy") {
        a.kind = Action::Kind::Copy;
        const Fields copy(value, origin, at);
        copy.allow({"elements", "dx", "dy", "keys"});
        a.keys = heldKeys(copy);
        const Json& list = copy.list("elements");
        if (list.empty())
            copy.refuse("elements", "names no element");
        for (std::size_t n = 0; n < list.size(); ++n) {
            if (!list[n].is_string() || list[n].get_ref<const std::string&>().empty())
                refuse(origin, indexPath(copy.path("elements"), n),
                       "an element is named by its ID text, not " + shortText(list[n]));
            a.elements.push_back(list[n].get<std::string>());
        }
        // A copy with neither distance given lies exactly on its original.
        a.x = copy.real("dx", 0.0);
        a.y = copy.real("dy", 0.0);
    } else if (key == "reshape") {
        a.kind = Action::Kind::Reshape;
        const Fields reshape(value, origin, at);
        reshape.allow({"element", "polygon", "keys"});
        const std::string id = reshape.text("element");
        if (id.empty())
            reshape.refuse("element", "an element is named by its ID text, which is not empty");
        // A single element still goes into the list, so editElements() resolves it like the others
        // and then takes the first entry.
        a.elements.push_back(id);
        const Json& points = reshape.list("polygon");
        // Counts the corners without a repeated closing point, which reshapedOutline() adds
        // itself. A triangle is three points.
        if (points.size() < 3)
            reshape.refuse("polygon", "an outline has at least three points, not " + shortText(points));
        for (std::size_t i = 0; i < points.size(); ++i) {
            // Read as a 3D point for the sake of its checks, but only x and y enter the polygon.
            const hostapi::Coord3D p = inputPoint(points[i], origin, indexPath(reshape.path("polygon"), i));
            a.polygon.push_back(hostapi::Coord{p.x, p.y});
        }
        a.keys = heldKeys(reshape);
    } else if (key == "setParameters") {
        a.kind = Action::Kind::SetParameters;
        const Fields set(value, origin, at);
        set.allow({"element", "parameters"});
        const std::string id = set.text("element");
        if (id.empty())
            set.refuse("element", "an element is named by its ID text, which is not empty");
        a.elements.push_back(id);
        // Uses the same reader as a stretch, so the values are numbers. Texts cannot be set this
        // way.
        a.values = parameterValues(set, "parameters");
    } else if (key == "fileDialog") {
        a.kind = Action::Kind::FileDialog;
        if (value.is_string()) {
            // For "cancel" the method returns with the file left empty. That emptiness is the mark
            // of a cancelled dialog that describe(), play() and printFileDialogs() all test.
            if (value.get_ref<const std::string&>() != "cancel")
                refuse(origin, at,
                       "a file dialog is answered with {\"path\": ..., \"filter\": 1} or \"cancel\", not " +
                           shortText(value));
            return a;
        }
        const Fields answer(value, origin, at);
        answer.allow({"path", "filter"});
        a.text = answer.text("path");
        if (a.text.empty())
            answer.refuse("path", "the chosen file's path is empty");
        // The stand-in takes files by their full path; a relative one lies beside the scenario.
        const std::filesystem::path given(a.text);
        // With a scenario at /work/runs/a.json, the path "../in/x.txt" becomes /work/in/x.txt. The
        // dots are resolved in the text alone, so the file need not exist yet. The text field
        // keeps the path as it was written, and that is what the output shows.
        a.file =
            std::filesystem::absolute(given.is_absolute() ? given : std::filesystem::path(origin).parent_path() / given)
                .lexically_normal()
                .string();
        // Counted from 1 for the writer of the scenario. play() subtracts 1 when it hands the
        // choice on.
        a.item = answer.number<std::int32_t>("filter", 1);
        if (a.item < 1)
            answer.refuse("filter", "filters are counted from 1, not " + std::to_string(a.item));
    } else if (key == "input") {
        a.kind = Action::Kind::Input;
        parseInputSteps(value, origin, at, a);
    } else if (key == "save" || key == "quit" || key == "showModuleData" || key == "showLayouts") {
        // These names are known, so they get a hint on how to write them and not the plain
        // "unknown action" below.
        refuse(origin, at, "takes no value: write the action as the text \"" + key + "\"");
    } else {
        refuse(origin, at, "unknown action");
    }
    return a;
}

// "2024-01-01T00:00:00Z", a moment in UTC from 1970 to 9999, as microseconds since 1970.
std::int64_t momentValue(const Json& value, const std::string& origin, const std::string& path) {
    // The checks below call this and then carry on as if it never returns: refuse() has to throw,
    // or get_ref() and the index loop would run on a value of the wrong form.
    const auto bad = [&] {
        refuse(origin, path,
               "a moment is written as \"2024-01-01T00:00:00Z\" (UTC, 1970 to 9999), not " + shortText(value));
    };
    if (!value.is_string())
        bad();
    const std::string& t = value.get_ref<const std::string&>();
    // A pattern in which d stands for any digit and every other character for itself. Its size
    // counts the closing zero, so a moment has 20 characters.
    static constexpr char Form[] = "dddd-dd-ddTdd:dd:ddZ";
    if (t.size() != sizeof Form - 1)
        bad();
    // The conditional covers both cases: at a d the character must be a digit, elsewhere it must
    // equal the pattern's. The lengths are equal by now, so both can be indexed with k.
    for (std::size_t k = 0; k < t.size(); ++k)
        if (Form[k] == 'd' ? t[k] < '0' || t[k] > '9' : t[k] != Form[k])
            bad();
    // The pattern has already shown digits in these places, so stoi() has something to read. It
    // reads them as decimal, which makes "08" the number 8.
    const auto field = [&t](std::size_t at, std::size_t digits) { return std::stoi(t.substr(at, digits)); };
    const std::chrono::year_month_day date{std::chrono::year(field(0, 4)), std::chrono::month(unsigned(field(5, 2))),
                                           std::chrono::day(unsigned(field(8, 2)))};
    const int hour = field(11, 2), minute = field(14, 2), second = field(17, 2);
    // ok() knows the lengths of months and leap years, so 2023-02-29 is refused although its form
    // fits. A leap second written as 60 is refused as well. Starting at 1970 keeps the result from
    // being negative.
    if (!date.ok() || int(date.year()) < 1970 || hour > 23 || minute > 59 || second > 59)
        bad();
    // The sum is counted in whole seconds: "1970-01-02T00:00:01Z" is one day and one second, 86401
    // s, and so 86401000000 microseconds.
    const auto moment = std::chrono::sys_days(date) + std::chrono::hours(hour) + std::chrono::minutes(minute) +
                        std::chrono::seconds(second);
    return std::chrono::duration_cast<std::chrono::microseconds>(moment.time_since_epoch()).count();
}

// Lists ids for messages, each in quotes and parted by commas, as in "W-1", "W-2". An empty text
// marks the first id, which gets no comma; no ids give an empty text.
std::string joinIds(const std::vector<std::string>& ids) {
    std::string text;
    for (const std::string& id : ids)
        text += (text.empty() ? "\"" : ", \"") + id + "\"";
    return text;
}

// A number as the scenario gives it, locale-free and short ("1", "-0.5", "1.5708").
std::string numberText(double value) {
    // The classic locale keeps the decimal point even where the program's locale writes a comma,
    // so the output is the same on each machine. Ten significant digits hide rounding noise: 0.1 +
    // 0.2 prints as 0.3.
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out.precision(10);
    out << value;
    return out.str();
}

// The cast makes a negative code show its 32-bit pattern, -1 as 0xFFFFFFFF. The prefix is written
// by hand, so the uppercase setting touches the digits alone.
std::string hexCode(hostapi::Result code) {
    std::ostringstream hex;
    hex << "0x" << std::hex << std::uppercase << std::uint32_t(code);
    return hex.str();
}

} // namespace

// The one-line text of an action, used for the "> " line of the output and inside failure
// messages. It is built from the parsed fields alone and touches no host, so it reads the same
// before and after the action has run.
std::string Action::describe() const {
    switch (kind) {
    case Kind::MenuById:
        return "menu " + std::to_string(menuId) + " item " + std::to_string(item);
    case Kind::MenuByText:
        return "menu item \"" + text + "\"";
    case Kind::ProjectEvent:
        return "project event " + std::to_string(code);
    case Kind::AnswerAlert:
        return "answer next alert with " + std::to_string(code);
    case Kind::Save:
        return "save";
    case Kind::RunTasks:
        return "run pending tasks";
    case Kind::Wait:
        return "wait " + std::to_string(code) + " s";
    case Kind::Quit:
        return "quit";
    case Kind::DialogScript:
        return describeDialogScript(dialog);
    case Kind::ShowModuleData:
        return "show module data";
    case Kind::ShowLayouts:
        return "show the layout book";
    // The order of the tests matters because text serves three of the forms. The flags and the
    // parameter say which one is meant, and a list of names is what remains.
    case Kind::Select: {
        if (related)
            return "select the elements related to " + quoted(text);
        if (inDatabase)
            return std::string("select the elements of ") + databaseKindName(databaseKind) +
                   (text.empty() ? "" : " " + quoted(text));
        if (!parameter.empty())
            return "select the elements of " + quoted(text) + " whose " + quoted(parameter) + " is " + quoted(value);
        // The first name brings a leading blank and the rest a comma, so "select" can be put
        // directly in front of the list.
        std::string listed;
        for (const std::string& name : names)
            listed += (listed.empty() ? " " : ", ") + quoted(name);
        return names.empty() ? "select nothing" : "select" + listed;
    }
    case Kind::ToolSettings:
        return "open the settings dialog of tool " + std::to_string(toolType) + "/" + std::to_string(toolVariation);
    case Kind::Current:
        return std::string("make ") + databaseKindName(databaseKind) + (text.empty() ? "" : " " + quoted(text)) +
               " current";
    case Kind::ShowElements:
        return std::string("show the elements of ") + databaseKindName(databaseKind) +
               (text.empty() ? "" : " " + quoted(text));
    case Kind::ShowPart:
        return "show the part " + quoted(text);
    // One kind covers drags, elevations, mirrors and stretches. The two with data of their own
    // return first, and a stretch shows its four characters because there are three sorts of it.
    case Kind::Drag:
        if (editKind == fourCharacters("ELEV"))
            return "elevate " + joinIds(elements) + " by " + numberText(z);
        if (editKind == fourCharacters("MIRR"))
            return "mirror " + joinIds(elements) + " about (" + numberText(axisFrom.x) + ", " + numberText(axisFrom.y) +
                   ")-(" + numberText(axisTo.x) + ", " + numberText(axisTo.y) + ")";
        return (editKind == fourCharacters("DRAG") ? "drag " : "stretch ('" + standin::fourCCText(editKind) + "') ") +
               joinIds(elements) + " by (" + numberText(x) + ", " + numberText(y) + ")";
    case Kind::Reshape:
        return "reshape " + joinIds(elements) + " to " + std::to_string(polygon.size()) + " points";
    case Kind::Place:
        return "place with tool " + std::to_string(toolType) + "/'" + standin::fourCCText(toolVariation) + "' at (" +
               numberText(x) + ", " + numberText(y) + ")";
    case Kind::Copy:
        return "copy " + joinIds(elements) + " by (" + numberText(x) + ", " + numberText(y) + ")";
    case Kind::SetParameters:
        return "set the parameters of " + joinIds(elements);
    case Kind::Rotate:
        return "rotate " + joinIds(elements) + " about (" + numberText(x) + ", " + numberText(y) + ") by " +
               numberText(angle);
    case Kind::Delete:
        return "delete " + joinIds(elements);
    case Kind::Input: {
        std::string listed;
        // The index is needed because the id of a clicked element lies in the second list, at the
        // same place as its step.
        for (std::size_t i = 0; i < inputSteps.size(); ++i) {
            const standin::InputStep& step = inputSteps[i];
            const std::string point = "(" + numberText(step.at.x) + ", " + numberText(step.at.y) + ")";
            // Hides the action's own text member inside the loop, so the assignments below build
            // the step's text.
            std::string text;
            switch (step.kind) {
            case standin::InputStep::Kind::Move:
                text = "move " + point;
                break;
            case standin::InputStep::Kind::Click:
                text = "click " + point + (inputOn[i].empty() ? "" : " on " + quoted(inputOn[i]));
                break;
            case standin::InputStep::Kind::SwapClick:
                text = "swapped click " + point;
                break;
            case standin::InputStep::Kind::Cancel:
                text = "cancel";
                break;
            case standin::InputStep::Kind::Key:
                // The reverse of keyCode(). The parser lets three codes through, so what is
                // neither 8 nor 32 is alt.
                text = std::string(step.key == 8    ? "backspace"
                                   : step.key == 32 ? "space"
                                                    : "alt") +
                       (step.down ? " down" : " up");
                break;
            case standin::InputStep::Kind::Palette:
                text = "palette item " + std::to_string(step.item);
                break;
            case standin::InputStep::Kind::PaletteType:
                text = "type " + quoted(step.text) + " into palette item " + std::to_string(step.item);
                break;
            case standin::InputStep::Kind::Finish:
                text = "finish";
                break;
            }
            listed += (listed.empty() ? "" : ", ") + text;
        }
        return "input: " + listed;
    }
    case Kind::SnapshotView:
        return "snapshot the view " + quoted(text) + " into " + quoted(file);
    case Kind::FileDialog:
        // Decides by the full path, which is empty for a cancel, but shows the path as the
        // scenario wrote it.
        return file.empty()
                   ? "cancel the next file dialog"
                   : "answer the next file dialog with " + quoted(text) + " (filter " + std::to_string(item) + ")";
    case Kind::Gdl:
        return "GDL extension " + quoted(text) + " on " + quoted(file);
    }
    // Reached by a kind that has no case above, which would print as an empty line after the "> ".
    return {};
}

// Checks the names in selections, clicked elements, current databases and shown databases before
// the run, so a misspelt id is refused with its path and nothing has been changed yet. The ids in
// drags, copies and other edits are not looked at here; editElements() reports those when it
// plays.
void checkScenarioNames(const Scenario& scenario, const standin::ProjectModel& project) {
    // Elements the run places under an id may be named after their placing.
    std::set<std::string> placed;
    // An id counts as known if the project has it or an earlier action places it. The set fills as
    // the loop goes, so placing "D-1" and then selecting it passes, and the other order is
    // refused.
    auto known = [&](const std::string& id) { return placed.count(id) != 0 || findElement(project.elements, id); };
    for (const Action& a : scenario.actions) {
        switch (a.kind) {
        case Action::Kind::Place:
            // The id is taken as given whether or not the placing will succeed. A placing without
            // an id adds nothing.
            if (!a.text.empty())
                placed.insert(a.text);
            break;
        case Action::Kind::Select:
            if (a.inDatabase) {
                // The database has to be in the project already. Unlike views that are searched by
                // parameter, it gets no allowance for being made during the run.
                if (!findDatabase(project.views, a))
                    refuse(scenario.origin, childPath(a.path, "select"),
                           std::string("the project has no ") + databaseKindName(a.databaseKind) + " " +
                               quoted(a.text));
                break;
            }
            if (!a.parameter.empty())
                break; // the view may be made by the run itself
            // Brings both forms to one list: the single id of "relatedTo" is wrapped in a vector,
            // and otherwise the names are copied. An empty list passes without a check.
            for (const std::string& id : a.related ? std::vector<std::string>{a.text} : a.names)
                if (!known(id))
                    refuse(scenario.origin, childPath(a.path, "select"),
                           "no element of the project has the id " + quoted(id));
            break;
        case Action::Kind::Input:
            // The path is put together again down to the step's "click", the one kind of step that
            // can name an element.
            for (std::size_t i = 0; i < a.inputOn.size(); ++i)
                if (!a.inputOn[i].empty() && !known(a.inputOn[i]))
                    refuse(scenario.origin, childPath(indexPath(childPath(a.path, "input"), i), "click"),
                           "no element of the project has the id " + quoted(a.inputOn[i]));
            break;
        case Action::Kind::Current:
        case Action::Kind::ShowElements:
            if (!findDatabase(project.views, a))
                refuse(scenario.origin, childPath(a.path, a.kind == Action::Kind::Current ? "current" : "showElements"),
                       std::string("the project has no ") + databaseKindName(a.databaseKind) + " " + quoted(a.text));
            break;
        // The remaining kinds are not checked here. Those that name something look it up while
        // playing and fail there.
        default:
            break;
        }
    }
}

// Answers from the parsed list alone, so it can be asked before anything runs. True means that a
// snapshot is planned, not that the run will get that far.
bool Scenario::snapshotsViews() const {
    for (const Action& a : actions)
        if (a.kind == Action::Kind::SnapshotView)
            return true;
    return false;
}

// As above for saving: a save counts even if an earlier failure would stop the run before it.
bool Scenario::saves() const {
    for (const Action& a : actions)
        if (a.kind == Action::Kind::Save)
            return true;
    return false;
}

// The text goes through the common document reader first, so errors of JSON syntax are raised
// before any scenario key is looked at.
Scenario parseScenario(const std::string& text, const std::string& origin) {
    return scenarioFromDocument(parseDocument(text, origin, "scenario file"), origin);
}

// Builds the whole scenario from a document that is already parsed. Any refusal leaves through an
// exception, so a caller never holds a half-read scenario.
Scenario scenarioFromDocument(const Json& doc, const std::string& origin) {
    // Tested before the allowed keys, so that a quite different JSON file is told it is no
    // scenario and does not get a complaint about its first unknown key.
    if (!doc.is_object() || !doc.contains("actions"))
        throw InputError(origin + ": not a scenario file (it needs a list \"actions\")");
    const Fields top(doc, origin, "");
    top.allow({"actions", "continueOnError", "holdTasks", "clock", "guidSeed"});
    Scenario scenario;
    scenario.origin = origin;
    scenario.continueOnError = top.boolean("continueOnError", false);
    scenario.holdTasks = top.boolean("holdTasks", false);
    // The clock and the seed are set only when given, and otherwise keep the values a Scenario
    // starts with.
    if (const Json* clock = top.find("clock"))
        scenario.clock = momentValue(*clock, origin, top.path("clock"));
    // Read as a signed number and then reinterpreted, so a negative seed is accepted: -1 becomes
    // the largest 64-bit value.
    if (top.has("guidSeed"))
        scenario.guidSeed = std::uint64_t(top.number<std::int64_t>("guidSeed"));
    const Json& items = top.list("actions");
    for (std::size_t i = 0; i < items.size(); ++i) {
        const std::string path = indexPath("actions", i);
        // Looks at the action parsed just before, so "quit" can stand only at the end. The test
        // runs before the next entry is parsed, and therefore an entry after "quit" gets this
        // message even if it has mistakes of its own.
        if (!scenario.actions.empty() && scenario.actions.back().kind == Action::Kind::Quit)
            refuse(origin, path, "comes after \"quit\" and would never run");
        scenario.actions.push_back(parseAction(items[i], origin, path));
    }
    return scenario;
}

// Reads the file in one go and uses its path as the origin. Relative paths in file dialog answers
// are resolved against that origin's folder, so where the file lies matters to what it means.
Scenario readScenarioFile(const std::string& path) {
    // Binary mode passes the bytes on without any change of line ends.
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw InputError(path + ": cannot open the scenario file: " + std::strerror(errno));
    std::ostringstream text;
    // For an empty file this sets the fail flag of the text stream and not of the file, so an
    // empty text goes on to the parser.
    text << in.rdbuf();
    if (in.bad())
        throw InputError(path + ": cannot read the scenario file: " + std::strerror(errno));
    return parseScenario(text.str(), path);
}

// The name of a result code as its constant is spelt, or an empty text for a code not listed.
// failureReason() tests for the empty text and then prints the number alone. It never returns
// null.
const char* resultName(hostapi::Result code) {
    namespace err = hostapi::err;
    switch (code) {
    case err::NoError:
        return "NoError";
    case err::General:
        return "General";
    case err::Cancelled:
        return "Cancelled";
    case err::BadFileName:
        return "BadFileName";
    case err::MergeNoDestination:
        return "MergeNoDestination";
    case err::NoData:
        return "NoData";
    case err::NoProject:
        return "NoProject";
    case err::NoSection:
        return "NoSection";
    case err::FamilyDifferent:
        return "FamilyDifferent";
    case err::FamilyDescendant:
        return "FamilyDescendant";
    case err::NoUserDataOnNotify:
        return "NoUserDataOnNotify";
    case err::NoTableEntry:
        return "NoTableEntry";
    case err::PrimitiveCallback:
        return "PrimitiveCallback";
    case err::UndoableThrew:
        return "UndoableThrew";
    case err::MissingModule:
        return "MissingModule";
    case err::MissingCommand:
        return "MissingCommand";
    case err::BadParameter:
        return "BadParameter";
    }
    return "";
}

// The system's launches are the process's: only those of this run are shown.
ScenarioPlayer::ScenarioPlayer(standin::Host& host, std::ostream& out)
    : host_(host), out_(out), launchesShown_(standin::environmentAreas().system.launches().size()),
      dialogFaultsShown_(standin::elementAreas().dialogs.scriptFaults().size()),
      fileDialogsShown_(standin::environmentAreas().fileDialogs.requests().size()) {
    // The dialog manager keeps a single hook for the whole process. The one found here is saved,
    // called after this player's own work and put back by the destructor.
    standin::DialogManager& dialogs = standin::elementAreas().dialogs;
    previousOnRecord_ = dialogs.onRecord;
    dialogs.onRecord = [this, &dialogs](const standin::DialogRecord& record) {
        // Relies on the manager adding the record before it calls the hook, so the newest record
        // is the last in the list.
        const std::size_t index = dialogs.records().size() - 1;
        const std::size_t opened = standin::environmentAreas().fileDialogs.requests().size();
        // Records made before the hook was set have no entry. Their gaps are filled with the count
        // already shown, which makes printNews() print no file dialog ahead of them.
        if (fileDialogsAtRecord_.size() <= index)
            fileDialogsAtRecord_.resize(index + 1, fileDialogsShown_);
        // Notes how many file dialogs had been requested when this dialog was recorded. If two
        // file dialogs came first the entry is 2, and printNews() prints those two before the
        // dialog.
        fileDialogsAtRecord_[index] = opened;
        if (previousOnRecord_)
            previousOnRecord_(record);
    };
}

// The hook holds a pointer to this player, so it has to go before the player does. Because the
// saved hook is put back as it was, players that overlap must be destroyed in the reverse order of
// their making, or the hook of a dead one would return.
ScenarioPlayer::~ScenarioPlayer() {
    standin::elementAreas().dialogs.onRecord = previousOnRecord_;
}

// Each loop starts where the last call stopped and moves its member counter on, so an entry is
// printed once however often this is called. That relies on the host's lists only growing. The
// output is grouped by sort and not by time, except for dialogs and file dialogs.
void ScenarioPlayer::printNews() {
    const auto& steps = host_.undoSteps();
    for (; undoStepsShown_ < steps.size(); ++undoStepsShown_)
        out_ << "  undo step [" << steps[undoStepsShown_].addon << "] " << steps[undoStepsShown_].name << "\n";
    const auto& report = host_.reportLines();
    for (; reportShown_ < report.size(); ++reportShown_)
        out_ << "  report: " << report[reportShown_] << "\n";
    const auto& alerts = host_.alerts();
    // The large and small texts appear only when given. "(default)" marks an alert that no queued
    // answer decided.
    for (; alertsShown_ < alerts.size(); ++alertsShown_) {
        const standin::AlertRecord& a = alerts[alertsShown_];
        out_ << "  alert [" << a.addon << "] " << a.title;
        if (!a.largeText.empty())
            out_ << ": " << a.largeText;
        if (!a.smallText.empty())
            out_ << " / " << a.smallText;
        out_ << " -> " << a.answer << (a.defaulted ? " (default)" : "") << "\n";
    }
    // Why data did not read, after the alert that told the user so.
    const auto& loadErrors = host_.loadErrors();
    for (; loadErrorsShown_ < loadErrors.size(); ++loadErrorsShown_)
        out_ << "  load error [" << loadErrors[loadErrorsShown_].addon << "] " << loadErrors[loadErrorsShown_].text
             << "\n";
    // The dialogs and the file dialogs in the order they opened.
    const std::size_t records = standin::elementAreas().dialogs.records().size();
    // The loop has no step of its own: printDialogRecords() moves dialogsShown_ on. The limit of
    // one past the present place makes it print a single record, so that file dialogs can be put
    // in between.
    for (; dialogsShown_ < records;) {
        // First come the file dialogs that were opened before this record. A record without a note
        // is printed straight away.
        if (dialogsShown_ < fileDialogsAtRecord_.size())
            printFileDialogs(fileDialogsAtRecord_[dialogsShown_]);
        printDialogRecords(standin::elementAreas().dialogs, dialogsShown_, out_, dialogsShown_ + 1);
    }
    // Then the file dialogs opened after the last recorded dialog, or all new ones if there was no
    // dialog.
    printFileDialogs();
    printInput();
    // The system's launches: a document opened with its associated program, or a program started.
    const auto& launches = standin::environmentAreas().system.launches();
    for (; launchesShown_ < launches.size(); ++launchesShown_) {
        const auto& arguments = launches[launchesShown_];
        // A call of xdg-open with exactly one argument means a document opened with its usual
        // program, so just the document is shown. Anything else is printed as the full command.
        if (arguments.size() == 2 && arguments[0] == "xdg-open") {
            out_ << "  opened " << arguments[1] << "\n";
            continue;
        }
        out_ << "  launched";
        for (const std::string& argument : arguments)
            out_ << " " << argument;
        out_ << "\n";
    }
}

// Prints the input requests the add-ons made and how each ended, then the rubber lines. It keeps
// two counters, so all new requests come before all new lines, whichever came first in time.
void ScenarioPlayer::printInput() {
    const standin::InputArea& input = host_.input();
    const auto point = [](const hostapi::Coord3D& p) {
        return "(" + numberText(p.x) + ", " + numberText(p.y) + ", " + numberText(p.z) + ")";
    };
    const auto& requests = input.inputRequests();
    for (; inputRequestsShown_ < requests.size(); ++inputRequestsShown_) {
        const standin::InputRequest& r = requests[inputRequestsShown_];
        out_ << "  input '" << standin::fourCCText(r.code) << "' " << quoted(r.prompt);
        // The details depend on the request: an arc has a centre, and all but a plain point have a
        // start to draw from. The tests are separate because an arc shows both.
        if (r.code == hostapi::code::InputArc)
            out_ << " centre " << point(r.centre);
        if (r.code != hostapi::code::InputPoint)
            out_ << " from " << point(r.start);
        // Only a polygon that the host runs by itself has this part. Kind 0 is closed, any other
        // is shown as open.
        if (r.code == hostapi::code::InputPolygon && r.hostRun)
            out_ << (r.polygonKind == 0 ? " closed" : " open") << ", run by the host";
        if (r.cursorSetGiven)
            out_ << ", cursor form " << r.cursorSet.forms[0];
        // Zero is success and the cancel code is the user's choice. Every other answer is a
        // refusal and keeps its number, so the cause can be looked up.
        out_ << " -> "
             << (r.answer == 0                              ? "answered"
                 : r.answer == hostapi::inputerr::Cancelled ? "cancelled"
                                                            : "refused " + hexCode(r.answer))
             << "\n";
    }
    const auto& lines = input.rubberLines();
    // The counter moves on even when nothing is printed, so lines that came up quietly are not
    // printed later.
    for (; rubberLinesShown_ < lines.size(); ++rubberLinesShown_)
        if (verbose_) {
            const hostapi::RubberLineRecord& l = lines[rubberLinesShown_].line;
            out_ << "    rubber line " << point(l.start) << " to " << point(l.end) << (l.kind == 2 ? " thick" : "")
                 << "\n";
        }
}

void ScenarioPlayer::printFileDialogs(std::size_t upTo) {
    // upTo is a count from the start of the list, not a number of dialogs to print. With 1 shown
    // and upTo 3 the second and third are printed, and with upTo 1 none.
    const auto& requests = standin::environmentAreas().fileDialogs.requests();
    for (; fileDialogsShown_ < requests.size() && fileDialogsShown_ < upTo; ++fileDialogsShown_) {
        const hostapi::FileDialogRequest& r = requests[fileDialogsShown_];
        out_ << "  " << (r.type == hostapi::filedialog::Save ? "save" : "open") << " dialog " << quoted(r.title);
        for (std::size_t f = 0; f < r.filters.size(); ++f)
            out_ << (f ? ", " : ": ") << quoted(r.filters[f].text);
        // The stand-in takes the queued answers in order, one per dialog; with none the user cancels.
        const Action* answer = fileAnswers_.empty() ? nullptr : fileAnswers_.front();
        if (answer)
            fileAnswers_.pop_front();
        // There are three outcomes: a chosen file, a cancel that the scenario asked for, and a
        // cancel because no answer was waiting. The last one is marked.
        if (answer && !answer->file.empty())
            out_ << " -> " << quoted(answer->text) << " (filter " << answer->item << ")\n";
        else
            out_ << " -> cancelled" << (answer ? "" : " (no answer queued)") << "\n";
    }
}

// Walks the navigator's tree from the root of one map and prints each layout with the master it
// stands on. Navigator entries hold guids, so names come from the project's databases.
void ScenarioPlayer::printLayouts() {
    const standin::ProjectModel& project = host_.model().project;
    const hostapi::NavigatorSet* book = project.navigator.findMap(4);
    // Finds the database of a layout or a master by its guid, null if there is none. Both kinds
    // are accepted because the same lookup serves the layout and then its master.
    auto layoutName = [&](const hostapi::Guid& guid) -> const standin::DatabaseEntry* {
        for (const standin::DatabaseEntry& entry : project.views.entries)
            if ((entry.info.kind == hostapi::dbkind::Layout || entry.info.kind == hostapi::dbkind::MasterLayout) &&
                entry.info.databaseGuid == guid)
                return &entry;
        return nullptr;
    };
    int shown = 0;
    // Pre-order under the book's root: the layouts in the order the book shows them.
    std::vector<hostapi::Guid> pending;
    // Without such a map the stack stays empty and the method ends with "no layouts".
    if (book)
        pending.push_back(book->rootGuid);
    // A stack replaces recursion. Nothing records which entries were visited, so the walk relies
    // on the entries forming a tree.
    while (!pending.empty()) {
        const hostapi::Guid at = pending.back();
        pending.pop_back();
        // Looks before it reads, as at() would throw for a guid without an entry. Such a child is
        // skipped.
        const standin::NavigatorEntry* entry =
            project.navigator.entries.count(at) ? &project.navigator.entries.at(at) : nullptr;
        if (!entry)
            continue;
        // Entries of other types are not printed, but their children are still walked below, so
        // layouts inside them are found.
        if (entry->item.itemType == 14) {
            if (const standin::DatabaseEntry* layout = layoutName(entry->item.dbGuid)) {
                // A layout without a known master gives null here, and the " on ..." part is left
                // out.
                const standin::DatabaseEntry* master = layoutName(layout->info.masterGuid);
                out_ << "  layout \"" << layout->layout.info.name << "\""
                     << (master ? " on \"" + std::string(master->layout.info.name) + "\"" : std::string()) << "\n";
                ++shown;
            }
        }
        // Pushed back to front because the stack gives the last one first: children A, B, C are
        // pushed as C, B, A and visited as A, B, C.
        for (auto child = entry->children.rbegin(); child != entry->children.rend(); ++child)
            pending.push_back(*child);
    }
    if (shown == 0)
        out_ << "  no layouts\n";
}

// Prints the data blocks that add-ons have stored in the project, one line each.
void ScenarioPlayer::printModuleData() {
    const auto& blocks = host_.model().project.moduleData;
    if (blocks.empty())
        out_ << "  no module data\n";
    for (const auto& [key, block] : blocks) {
        const auto& [developerId, localId, name] = key;
        // The block is filed under numbers. If the module is loaded its name is shown, else the
        // two numbers with a slash, so data of an absent add-on still appears.
        const standin::LoadedAddon* owner = host_.find(hostapi::ModuleId{developerId, localId});
        out_ << "  module data of "
             << (owner ? owner->name() : std::to_string(developerId) + "/" + std::to_string(localId));
        if (!name.empty())
            out_ << " \"" << name << "\"";
        // A block that begins with "<" is taken for markup and printed in full, any other by its
        // size. The emptiness test guards the index and sends an empty block to the second form,
        // "0 bytes".
        if (!block.bytes.empty() && block.bytes[0] == '<')
            out_ << ": " << std::string(block.bytes.begin(), block.bytes.end()) << "\n";
        else
            out_ << ": " << block.bytes.size() << " bytes\n";
    }
}

// Gathers the guids by one of four rules, hands them to the host as the user's selection and
// prints them. Like the other playing methods it returns the reason of a failure, or an empty text
// when it worked. Every failure while gathering returns before the host is told, so the old
// selection stays.
std::string ScenarioPlayer::select(const Action& a) {
    const standin::ElementStore& elements = host_.model().project.elements;
    std::vector<hostapi::Guid> chosen;
    if (!a.parameter.empty()) {
        // Looked up now and not before the run, because an earlier action may have made the view.
        const standin::DatabaseEntry* entry = findView(host_.model().project.views, a.text);
        if (!entry)
            return "the project has no view " + quoted(a.text);
        for (const auto& [guid, stored] : elements.elements) {
            if (!inDatabase(stored.record.header, *entry))
                continue;
            // Takes the first parameter of that name, and the element is passed over if it has
            // none.
            const auto p = std::find_if(stored.parameters.begin(), stored.parameters.end(),
                                        [&](const standin::PartParameter& q) { return q.name == a.parameter; });
            // Compares only the first text of a text parameter. A number parameter never matches,
            // even if its digits look the same, and later rows of an array are not searched.
            if (p != stored.parameters.end() && p->typeID == hostapi::paramtypeid::Text && !p->texts.empty() &&
                p->texts.front() == a.value)
                chosen.push_back(guid);
        }
        if (chosen.empty())
            return "no element of " + quoted(a.text) + " has " + quoted(a.value) + " first in " + quoted(a.parameter);
    } else if (a.related) {
        // An unknown id leaves the list empty and so ends in the same message as an element
        // without relations.
        const hostapi::Guid* from = findElement(elements, a.text);
        if (from)
            standin::elementRoles().related(standin::elementAreas().elements, *from, chosen);
        if (chosen.empty())
            return "the host relates no element to " + quoted(a.text);
    } else if (a.inDatabase) {
        // A database that is gone by now gives null, which matches no element and is reported as
        // holding none.
        const standin::DatabaseEntry* entry = findDatabase(host_.model().project.views, a);
        for (const auto& [guid, stored] : elements.elements)
            if (entry && inDatabase(stored.record.header, *entry))
                chosen.push_back(guid);
        if (chosen.empty())
            return "the database holds no element";
    } else {
        for (const std::string& id : a.names) {
            const hostapi::Guid* guid = findElement(elements, id);
            // One unknown id fails the whole action. The guids found before it are dropped with
            // the local list.
            if (!guid)
                return "no element has the id " + quoted(id);
            chosen.push_back(*guid);
        }
    }
    if (!standin::elementAreas().elements.userSelects(chosen))
        return "the host does not hold the elements";
    for (const hostapi::Guid& g : chosen) {
        // An element without an id is printed by its guid, so each selected element has a line.
        const std::string& id = elements.elements.at(g).record.idText;
        out_ << "  selected " << (id.empty() ? hostapi::guidToText(g) : quoted(id)) << "\n";
    }
    return "";
}

// Draws a view into an image file in the snapshot folder. The view is looked up while playing, so
// one made by an earlier action can be drawn. a.code holds the width.
std::string ScenarioPlayer::snapshotView(const Action& a) {
    const standin::DatabaseEntry* entry = findView(host_.model().project.views, a.text);
    if (!entry)
        return "the project has no view " + quoted(a.text);
    const auto record =
        standin::drawView(host_, standin::DatabaseRef{entry->info.kind, entry->info.databaseGuid}, a.code);
    // Nothing to draw counts as a failure, and no file is written for it.
    if (!record)
        return "the view " + quoted(a.text) + " holds no element to draw";
    // Adds the slash only where one is missing: "out" and "out/" both give "out/a.png". An empty
    // folder gives the bare "a.png", which lies in the working directory.
    const std::string path =
        snapshotFolder_ + (snapshotFolder_.empty() || snapshotFolder_.back() == '/' ? "" : "/") + a.file;
    std::string error;
    if (!standin::writePng(*record, path, &error))
        return error;
    // Shows the file name without its folder, so the output does not depend on where the run keeps
    // its images.
    out_ << "  wrote " << quoted(a.file) << " (" << record->width << " x " << record->height << ", "
         << record->calls.size() << " calls)\n";
    return "";
}

namespace {

// The named parameters that the list has, row by row: "    name[row]: value, value".
void printParameterRows(std::ostream& out, const std::vector<standin::PartParameter>& parameters,
                        const std::vector<std::string>& names) {
    // The order is that of the names asked for, and a name the list lacks is passed over without a
    // word. Elements with different parameters can thus be printed with one list of names.
    for (const std::string& name : names) {
        const auto p = std::find_if(parameters.begin(), parameters.end(),
                                    [&](const standin::PartParameter& q) { return q.name == name; });
        if (p == parameters.end())
            continue;
        // A size of 0 or less counts as 1, so a plain value prints as the single row [0].
        const std::size_t rows = std::size_t(std::max(p->rows, 1)), columns = std::size_t(std::max(p->columns, 1));
        for (std::size_t r = 0; r < rows; ++r) {
            out << "    " << name << "[" << r << "]:";
            for (std::size_t c = 0; c < columns; ++c) {
                // The values lie row after row. With 3 columns, row 1 and column 2 is entry 5.
                const std::size_t at = r * columns + c;
                out << (c ? ", " : " ");
                // A list shorter than its stated size prints as empty texts or zeros for the
                // missing places and is not read past its end.
                if (p->typeID == hostapi::paramtypeid::Text)
                    out << quoted(at < p->texts.size() ? p->texts[at] : "");
                else
                    out << (at < p->values.size() ? p->values[at] : 0.0);
            }
            out << "\n";
        }
    }
}

// A fill's outline: the points of its first contour up to the one that closes it.
void printOutline(std::ostream& out, const standin::MemoParts& memo) {
    // Both parts are raw bytes and are null when the element has none.
    const standin::Bytes* coords = memo.part(&hostapi::ElementMemo::coords);
    const standin::Bytes* ends = memo.part(&hostapi::ElementMemo::contourEnds);
    // Two entries are needed because entry 0 is a filler and entry 1 holds the end of the first
    // contour.
    if (!coords || !ends || ends->size() < 2 * sizeof(std::int32_t))
        return;
    std::int32_t end = 0;
    // Copied out byte by byte, since a buffer of bytes need not be aligned for an integer. The
    // offset steps over entry 0.
    std::memcpy(&end, ends->data() + sizeof end, sizeof end);
    const std::size_t count = coords->size() / sizeof(hostapi::Coord);
    out << "    outline:";
    // Starts at 1 because point 0 is a filler, and stops before the end index, whose point repeats
    // point 1. For a rectangle the end is 5 and points 1 to 4 are printed. The limit by count
    // keeps a wrong end index inside the bytes, and a negative one prints no point.
    for (std::size_t i = 1; i < std::size_t(std::max(end, 0)) && i < count; ++i) {
        hostapi::Coord c;
        std::memcpy(&c, coords->data() + i * sizeof c, sizeof c);
        // Turned shapes carry rounding noise near zero.
        const auto shown = [](double v) { return std::fabs(v) < 1e-9 ? 0.0 : v; };
        out << " (" << shown(c.x) << ", " << shown(c.y) << ")";
    }
    out << "\n";
}

// The lines of a text, whatever its line ends (LF, CR LF or CR).
std::vector<std::string> textLines(const std::string& text) {
    // Starts with one empty line, so the result is never empty and lines.back() always exists. A
    // text that ends in a line end gets an empty last line.
    std::vector<std::string> lines(1);
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            // Takes the line feed after a carriage return along with it. Otherwise each CR LF
            // would add an empty line.
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            lines.emplace_back();
        } else {
            lines.back() += text[i];
        }
    }
    return lines;
}

// Cuts blanks and tabs from both ends. A line of nothing else has no first place to cut from and
// gives an empty text. For "  !A " the places are 2 and 3, so two characters are kept.
std::string withoutBlanks(const std::string& line) {
    const auto first = line.find_first_not_of(" \t");
    const auto last = line.find_last_not_of(" \t");
    return first == std::string::npos ? std::string() : line.substr(first, last - first + 1);
}

} // namespace

// Prints a library part: its identity, the asked-for parameters and the marked blocks of its
// scripts. Part numbers run from 1 to count(), both included.
std::string ScenarioPlayer::printPart(const Action& a) {
    standin::LibraryParts& library = host_.library();
    const standin::StoredPart* part = nullptr;
    // A full pass over the document names comes before the file names. A part whose document name
    // fits therefore wins even if the file name of an earlier part fits too.
    for (std::int32_t i = 1; i <= library.count() && !part; ++i)
        if (library.part(i)->documentName == a.text)
            part = library.part(i);
    // The file name fits with or without its ".gsm" ending. The loop does not start if the first
    // pass found a part.
    for (std::int32_t i = 1; i <= library.count() && !part; ++i)
        if (library.part(i)->fileName == a.text || library.part(i)->fileName == a.text + ".gsm")
            part = library.part(i);
    if (!part)
        return "the library has no part named " + quoted(a.text);
    out_ << "  part " << quoted(part->documentName);
    // Shows just the name of the folder that holds the part, "Doors" for /lib/Doors/x.gsm, so the
    // output does not depend on where the library lies.
    if (!part->location.empty())
        out_ << " in " << quoted(std::filesystem::path(part->location).parent_path().filename().string());
    out_ << "\n    family: " << part->ownId << "\n";
    if (!part->parentId.empty())
        out_ << "    parent: " << part->parentId << "\n";
    printParameterRows(out_, part->parameters, a.names);
    // The blocks of each text section between a comment line "!NAME_START" and the next "!NAME_END".
    for (const standin::PartSection& section : part->sections) {
        // Sections that are missing or hold no text have no lines to search.
        if (section.missing || !standin::isTextSectionCode(section.code))
            continue;
        // The text ends at the first zero byte, or at the end of the bytes if there is none.
        const std::string text(section.bytes.begin(),
                               std::find(section.bytes.begin(), section.bytes.end(), std::uint8_t(0)));
        // The name of the block now open, empty between blocks. It is made new for each section,
        // so a block without its end line runs to the end of its section and no further.
        std::string open;
        for (const std::string& raw : textLines(text)) {
            const std::string line = withoutBlanks(raw);
            if (open.empty()) {
                // "!" and "_START" take 7 characters, so a longer line leaves at least one for the
                // name. "!BODY_START" has 11, and the four from place 1 are "BODY".
                if (line.size() > 7 && line.front() == '!' && line.ends_with("_START")) {
                    open = line.substr(1, line.size() - 7);
                    out_ << "    " << standin::fourCCText(section.code) << " " << open << ":\n";
                }
            } else if (line == "!" + open + "_END") {
                open.clear();
            } else {
                // Inside a block every line is printed, even one that looks like another block's
                // start, so blocks do not nest. Lines come out trimmed, without their indentation.
                out_ << "      " << line << "\n";
            }
        }
    }
    return "";
}

// Prints the elements of one database with what matters for their type: position, outline, leader,
// parameters, stored data. If the database is not there it prints nothing at all, not even "no
// elements".
void ScenarioPlayer::printElements(const Action& a) {
    const standin::DatabaseEntry* entry = findDatabase(host_.model().project.views, a);
    if (!entry)
        return;
    bool any = false;
    for (const auto& [guid, stored] : host_.model().project.elements.elements) {
        const hostapi::ElementHeader& h = stored.record.header;
        if (!inDatabase(h, *entry))
            continue;
        any = true;
        const std::string& id = stored.record.idText;
        out_ << "  element " << (id.empty() ? hostapi::guidToText(guid) : quoted(id)) << ": type " << h.typeID;
        // Index 0 means that the element has no library part, so it is ruled out even if the
        // library should give something for it.
        if (const standin::StoredPart* part = host_.library().part(standin::libraryPartIndexOf(stored.record));
            part && standin::libraryPartIndexOf(stored.record) != 0)
            out_ << ", part " << quoted(part->documentName);
        // The cast makes the stream write a number even if the field is a character-sized integer,
        // which would otherwise print as a letter.
        if (a.displayOrder)
            out_ << ", display order " << int(h.drawIndex);
        out_ << "\n";
        // Lamps keep their placing in the same record as objects, so both print alike.
        if (h.typeID == hostapi::elemtype::Object || h.typeID == hostapi::elemtype::Lamp) {
            const auto& o = stored.record.object;
            // The angle is held in radians and shown in degrees, so half of pi prints as 90. The
            // fourth flag marks a mirrored element.
            out_ << "    position: (" << o.position.x << ", " << o.position.y << "), elevation " << o.level
                 << ", angle " << o.angle * 180.0 / std::numbers::pi << (o.flags[3] ? ", mirrored" : "") << "\n";
        }
        if (h.typeID == hostapi::elemtype::Hatch)
            printOutline(out_, stored.memo);
        if (h.typeID == hostapi::elemtype::Label) {
            const auto& l = stored.record.label;
            out_ << "    leader: (" << l.begin.x << ", " << l.begin.y << ") (" << l.middle.x << ", " << l.middle.y
                 << ") (" << l.end.x << ", " << l.end.y << ")\n";
        }
        // With no parameters asked for the list is empty and nothing is printed.
        printParameterRows(out_, stored.parameters, a.names);
        // The data an add-on attached is shown only if it reads as text. Binary data gets no line,
        // since raw control bytes would spoil the output.
        if (stored.userData && !stored.userData->data.empty()) {
            const std::string block(stored.userData->data.begin(), stored.userData->data.end());
            if (isPrintableText(block))
                out_ << "    data: " << block << "\n";
        }
    }
    if (!any)
        out_ << "  no elements\n";
}

// Why an action failed: the note the host logged with the failing answer ("[no such menu]"), or the add-on
// that gave it; then the code's name and number.
std::string ScenarioPlayer::failureReason(hostapi::Result answer, std::size_t logFrom) const {
    // logFrom is the length of the log before the action, so notes of earlier actions cannot be
    // mistaken for the cause.
    std::string why;
    const auto& entries = host_.log().entries();
    // Runs from the newest entry back to logFrom and stops at the first reason found. With 5
    // entries and logFrom 3 it looks at entries 4 and 3.
    for (std::size_t i = entries.size(); i-- > logFrom && why.empty();) {
        const standin::LogEntry& e = entries[i];
        // Only entries that gave the very same answer can explain it. Other errors logged on the
        // way may have been dealt with.
        if (e.answer != answer)
            continue;
        const auto open = e.args.rfind(" [");
        // Takes what stands between the last " [" and the closing bracket. For "5 [no such menu]"
        // the opening is at 1 and the length 16, so 12 characters are taken from place 3. An entry
        // without such a note that is no add-on callback lets the search go on to older ones.
        if (open != std::string::npos && e.args.back() == ']')
            why = e.args.substr(open + 2, e.args.size() - open - 3);
        else if (e.area == "callback" && !e.addon.empty())
            why = "the add-on " + e.addon + " answered an error";
    }
    if (why.empty())
        why = "the host answered an error";
    // The name is empty for a code that resultName() does not know, and then only the number
    // stands in the brackets.
    const char* name = resultName(answer);
    return why + " (" + (*name ? std::string(name) + " " : "") + hexCode(answer) + ")";
}

// Plays a library part's script on a GDL extension: OPEN, the OUTPUT commands, CLOSE, each answer printed,
// then the image file written, with its size.
std::string ScenarioPlayer::playGdl(const Action& a) {
    // Compares the file name without folder and ending. The loop does not stop at a match, so of
    // two extensions with the same stem the last one is used.
    const std::string* library = nullptr;
    for (const std::string& path : gdlExtensions_)
        if (std::filesystem::path(path).stem() == a.text)
            library = &path;
    if (!library)
        return "the add-on folder holds no GDL extension " + quoted(a.text);
    standin::GdlDriver driver(gdlOutput_);
    // Only a failed load becomes the reason of the failure.
    try {
        driver.load(*library);
    } catch (const standin::LoadError& e) {
        return e.what();
    }
    const auto code = [](std::int64_t answer) { return std::to_string(answer); };
    // The answers of the extension are printed and not judged: a refused OPEN or OUTPUT does not
    // fail the action. The chain runs from left to right, so the label is written before the
    // extension is called.
    out_ << "  OPEN " << quoted(a.gdlOpen) << ": " << code(driver.open(a.file, a.gdlOpen)) << "\n";
    for (const auto& command : a.gdlOutputs) {
        out_ << "  OUTPUT " << command.record << " " << command.field;
        // A value is a text, an integer or a double, and the generic lambda prints whichever it
        // holds.
        for (const auto& v : command.values)
            std::visit([this](const auto& x) { out_ << " " << x; }, v);
        out_ << ": " << code(driver.output(command.record, command.field, command.values)) << "\n";
    }
    out_ << "  CLOSE: " << code(driver.close()) << "\n";
    const std::filesystem::path written = std::filesystem::path(gdlOutput_) / a.file;
    // Read after CLOSE, by when the extension has had every command.
    std::ifstream png(written, std::ios::binary);
    unsigned char header[24] = {};
    // Reads the 24 bytes a PNG needs to tell its size. Without a file name the path would be the
    // folder itself, so that is tested first. A missing or shorter file just gives no "wrote"
    // line.
    if (!a.file.empty() && png.read(reinterpret_cast<char*>(header), sizeof header)) {
        // PNG stores numbers with the highest byte first: 00 00 04 B0 is 1200. The width stands at
        // byte 16 and the height at byte 20.
        const auto big = [&header](int at) {
            return (std::uint32_t(header[at]) << 24) | (std::uint32_t(header[at + 1]) << 16) |
                   (std::uint32_t(header[at + 2]) << 8) | std::uint32_t(header[at + 3]);
        };
        out_ << "  wrote " << written.string() << " (" << big(16) << " x " << big(20) << ")\n";
    }
    return {};
}

// Runs the actions in order and returns whether all of them worked. Each round describes the
// action, carries it out, works out one failure text, prints the news and then lets queued tasks
// run. While it runs, the lists of dialog scripts and file answers point into the scenario's
// actions, so the scenario must stay in place. Both lists are emptied before the return.
bool ScenarioPlayer::play(const Scenario& scenario, SaveFunction save, void* context) {
    bool ok = true;
    for (const Action& a : scenario.actions) {
        // A member and not a local, so a further scenario given to the same player after a quit
        // plays nothing.
        if (quitted_)
            break;
        out_ << "> " << a.describe() << "\n";
        // Marks where this action's log entries begin, for failureReason() to search from.
        const std::size_t logFrom = host_.log().entries().size();
        // Two ways to fail meet below: a result code from the host, set by the menu choices, and a
        // ready text from the other methods.
        hostapi::Result answer = 0;
        std::string failure;
        switch (a.kind) {
        case Action::Kind::MenuById:
            answer = host_.chooseMenuItem(a.menuId, a.item);
            break;
        case Action::Kind::MenuByText:
            answer = host_.chooseMenuItem(a.text);
            break;
        case Action::Kind::ProjectEvent:
            out_ << "  delivered to " << host_.raiseProjectEvent(a.code, a.param) << " add-on(s)\n";
            break;
        case Action::Kind::AnswerAlert:
            // Only queued here: the alert it answers comes up in a later action, so this has to
            // stand before the action that raises it.
            host_.queueAlertAnswer(std::int16_t(a.code));
            break;
        case Action::Kind::Save:
            // Saving is left to a function of the caller, which returns a reason or an empty text
            // like the methods here.
            failure = save(host_, context);
            break;
        case Action::Kind::RunTasks:
            out_ << "  ran " << host_.runPendingTasks(a.code) << " task(s)\n";
            break;
        case Action::Kind::Wait:
            // Seconds to microseconds. The cast comes before the product, as 3600 s is 3600000000
            // microseconds and would not fit 32 bits.
            host_.clock().advance(std::int64_t(a.code) * 1000000);
            break;
        case Action::Kind::Quit:
            host_.quit();
            quitted_ = true;
            break;
        case Action::Kind::DialogScript:
            // The number the manager gives the script is kept with its action, so the end of the
            // run can ask whether a dialog ever took it.
            dialogScripts_.emplace_back(standin::elementAreas().dialogs.script(a.dialog), &a);
            break;
        case Action::Kind::ShowModuleData:
            printModuleData();
            break;
        case Action::Kind::ShowLayouts:
            printLayouts();
            break;
        case Action::Kind::Select:
            failure = select(a);
            break;
        case Action::Kind::Current:
            // As the user switches windows: the add-ons hear of the front window's change.
            if (const standin::DatabaseEntry* entry = findDatabase(host_.model().project.views, a))
                host_.bringToFront(entry->info.kind, entry->info.databaseGuid);
            break;
        case Action::Kind::ShowElements:
            printElements(a);
            break;
        case Action::Kind::ShowPart:
            failure = printPart(a);
            break;
        case Action::Kind::SnapshotView:
            failure = snapshotView(a);
            break;
        case Action::Kind::Drag:
        case Action::Kind::Rotate:
        case Action::Kind::Delete:
        case Action::Kind::Copy:
        case Action::Kind::SetParameters:
        case Action::Kind::Reshape:
            failure = editElements(a);
            break;
        case Action::Kind::Place:
            failure = place(a);
            break;
        case Action::Kind::ToolSettings:
            // No value means that no add-on has such a page, which is a failure. A dialog the user
            // cancelled has the value false and is a valid outcome.
            if (const std::optional<bool> accepted = host_.openToolSettingsDialog(a.toolType, a.toolVariation))
                out_ << "  " << (*accepted ? "accepted" : "cancelled") << "\n";
            else
                failure = "no add-on has a settings page for tool " + std::to_string(a.toolType);
            break;
        case Action::Kind::FileDialog:
            if (a.file.empty())
                standin::environmentAreas().fileDialogs.scriptCancel();
            else
                standin::environmentAreas().fileDialogs.scriptChoice(a.file, a.item - 1);
            fileAnswers_.push_back(&a);
            break;
        case Action::Kind::Gdl:
            failure = playGdl(a);
            break;
        case Action::Kind::Input:
            for (std::size_t i = 0; i < a.inputSteps.size(); ++i) {
                // A copy, because the guid is filled in below and the scenario is const.
                standin::InputStep step = a.inputSteps[i];
                if (!a.inputOn[i].empty()) {
                    // The id is resolved now that earlier actions have run, so it can be an
                    // element they placed.
                    const hostapi::Guid* guid = findElement(host_.model().project.elements, a.inputOn[i]);
                    if (!guid) {
                        failure = "no element has the id " + quoted(a.inputOn[i]);
                        // Leaves the loop over the steps, and the break after it leaves the
                        // switch. Steps queued before the unknown id stay queued.
                        break;
                    }
                    step.on->guid = *guid;
                }
                host_.input().queue(step);
            }
            break;
        }
        // A code of 0 is success. Anything else is put into words with the help of the log.
        if (answer != 0)
            failure = failureReason(answer, logFrom);
        // A dialog script can go wrong inside an action that otherwise worked, so its faults are
        // collected after each one. They stand in front of the other reason, as in "fault;
        // reason".
        if (const std::string faults = newDialogScriptFaults(standin::elementAreas().dialogs, dialogFaultsShown_);
            !faults.empty())
            failure = faults + (failure.empty() ? "" : "; " + failure);
        if (!failure.empty()) {
            out_ << "  failed: " << failure << "\n";
            // ok is still true at the first failure and false ever after, so the first one is kept
            // and later ones are only printed.
            if (ok)
                firstFailure_ = scenario.origin + ": " + a.path + ": " + a.describe() + ": " + failure;
            ok = false;
        }
        // Comes after the failure line but before the decision to stop, so the alerts and reports
        // of a failed action are still shown.
        printNews();
        // stopped_ tells the checks below that the run was cut short. Scripts and answers left
        // over are then no mistake, because the actions meant to use them never ran.
        if (!ok && !scenario.continueOnError) {
            stopped_ = true;
            break;
        }
        // After a quit no tasks are run.
        if (!quitted_)
            idle(scenario);
    }
    // A script no dialog took: the dialog it was written for never opened.
    bool ended = false;
    for (const auto& [number, a] : dialogScripts_) {
        // A script that was taken has done its work. One left over counts as a failure of its own,
        // even if every action went well.
        if (stopped_ || standin::elementAreas().dialogs.scriptTaken(number))
            continue;
        // The heading is printed once, before the first leftover of either sort, and shared with
        // the loop over the file answers.
        if (!ended)
            out_ << "> end of the scenario\n";
        ended = true;
        // Names the dialog the way the script did, by its resource number or, if that is 0, by its
        // title.
        const std::string failure = "no dialog " +
                                    (a->dialog.resourceId != 0 ? "of resource " + std::to_string(a->dialog.resourceId)
                                                               : "titled \"" + a->dialog.title + "\"") +
                                    " opened";
        out_ << "  failed: " << a->path << ": " << a->describe() << ": " << failure << "\n";
        if (ok)
            firstFailure_ = scenario.origin + ": " + a->path + ": " + a->describe() + ": " + failure;
        ok = false;
    }
    // The entries point into the scenario, which may be gone after this call.
    dialogScripts_.clear();
    // An answer no file dialog took: the dialog it was written for never opened.
    for (const Action* a : fileAnswers_) {
        // As for the dialog scripts: after an early stop a waiting answer proves nothing.
        if (stopped_)
            break;
        if (!ended)
            out_ << "> end of the scenario\n";
        ended = true;
        const std::string failure = "no file dialog opened";
        out_ << "  failed: " << a->path << ": " << a->describe() << ": " << failure << "\n";
        if (ok)
            firstFailure_ = scenario.origin + ": " + a->path + ": " + a->describe() + ": " + failure;
        ok = false;
    }
    fileAnswers_.clear();
    return ok;
}

namespace {

// Holds the keys down for its life.
class HeldKeys {
public:
    // Keeps a copy of the list, so the same keys are released even if the caller's list changes or
    // goes.
    explicit HeldKeys(const std::vector<int>& keys) : keys_(keys) {
        for (int key : keys_)
            standin::environmentAreas().system.setKeyDown(key, true);
    }
    // Runs on every way out of the edit, an early return or an exception included, so no key stays
    // down for the next action.
    ~HeldKeys() {
        for (int key : keys_)
            standin::environmentAreas().system.setKeyDown(key, false);
    }
    // A copy would release the keys in its own destructor while the first holder still needs them
    // down.
    HeldKeys(const HeldKeys&) = delete;
    HeldKeys& operator=(const HeldKeys&) = delete;

private:
    std::vector<int> keys_;
};

// The element's polygon as one closed outline through the points: a vertex at a point the element had a
// vertex at keeps that vertex's id, the others take new ids above the highest.
standin::MemoParts reshapedOutline(const standin::ElementDatabase& elements, const hostapi::Guid& guid,
                                   const std::vector<hostapi::Coord>& points) {
    standin::MemoParts parts;
    // Null for an element without stored parts. The two lists are then empty, and every point gets
    // a new id.
    const standin::MemoParts* held = elements.memoParts(guid);
    const auto coords = held ? held->get<hostapi::Coord>(&hostapi::ElementMemo::coords) : std::vector<hostapi::Coord>();
    const auto ids = held ? held->get<std::uint32_t>(&hostapi::ElementMemo::vertexIds) : std::vector<std::uint32_t>();
    // Entry 0 of the ids is no vertex, so the search starts at 1.
    std::uint32_t highest = 0;
    for (std::size_t i = 1; i < ids.size(); ++i)
        highest = std::max(highest, ids[i]);
    // Both lists open with a filler at 0, and the vertices count from 1.
    std::vector<hostapi::Coord> outline{{0, 0}};
    std::vector<std::uint32_t> outlineIds{0};
    for (const hostapi::Coord& p : points) {
        // Zero marks a point without an old vertex. With old ids 1 to 4 at (0,0), (4,0), (4,3),
        // (0,3), the new points (0,0), (6,0), (6,3), (0,3) get 1, 5, 6, 4: the second and third
        // are new.
        std::uint32_t id = 0;
        // Compares the coordinates exactly, so a point that is off by rounding counts as new. The
        // test of id ends the search at the first match.
        for (std::size_t i = 1; i < coords.size() && i < ids.size() && id == 0; ++i)
            if (coords[i].x == p.x && coords[i].y == p.y)
                id = ids[i];
        outline.push_back(p);
        // Counting on from the highest old id keeps a new vertex from taking the id of one that
        // was dropped.
        outlineIds.push_back(id != 0 ? id : ++highest);
    }
    // The outline closes on its first point, which the last coordinate repeats.
    outline.push_back(outline[1]);
    // The closing point is the first vertex once more and so carries the same id.
    outlineIds.push_back(outlineIds[1]);
    // Entry 0 holds the highest id, counting those of the old outline. In the example above it
    // becomes 6.
    outlineIds[0] = std::max(highest, *std::max_element(outlineIds.begin() + 1, outlineIds.end()));
    parts.set(&hostapi::ElementMemo::coords, outline);
    parts.set(&hostapi::ElementMemo::vertexIds, outlineIds);
    // One contour that ends at the last coordinate. Four points make six entries with the filler
    // and the closing point, so the end is 5, the form printOutline() reads.
    parts.set(&hostapi::ElementMemo::contourEnds, std::vector<std::int32_t>{0, std::int32_t(outline.size() - 1)});
    return parts;
}

} // namespace

// Carries out the edits of existing elements: moving, turning, stretching, mirroring, copying,
// reshaping, setting parameters and deleting. All ids are resolved before the first change, so an
// unknown one fails the action with the project untouched.
std::string ScenarioPlayer::editElements(const Action& a) {
    std::vector<hostapi::Guid> guids;
    for (const std::string& id : a.elements) {
        const auto& stored = host_.model().project.elements.elements;
        // The first element with the id is taken, as in findElement().
        const auto it = std::find_if(stored.begin(), stored.end(),
                                     [&](const auto& entry) { return entry.second.record.idText == id; });
        if (it == stored.end())
            return "no element has the ID \"" + id + "\"";
        guids.push_back(it->first);
    }
    // While groups are active, the user who moves or turns a grouped element moves or turns its group.
    const bool moves =
        a.kind == Action::Kind::Rotate || (a.kind == Action::Kind::Drag && a.editKind == fourCharacters("DRAG"));
    // Only plain drags and rotations widen to the group. Stretches, copies, deletions and the rest
    // act on the named elements alone.
    if (moves && !host_.model().groupsSuspended) {
        const auto& stored = host_.model().project.elements.elements;
        // The count is fixed before the loop because the list grows inside it. Members added here
        // belong to a group already gone through and need no pass of their own.
        for (std::size_t i = 0, named = guids.size(); i < named; ++i) {
            const hostapi::Guid group = stored.at(guids[i]).record.header.groupGuid;
            if (group.isNull())
                continue;
            // Adds each other member once. Naming A of the group A, B, C gives A, B, C, and naming
            // both A and B gives the same three, so nothing is moved twice.
            for (const auto& [guid, element] : stored)
                if (element.record.header.groupGuid == group &&
                    std::find(guids.begin(), guids.end(), guid) == guids.end())
                    guids.push_back(guid);
        }
    }
    standin::ElementDatabase& elements = standin::elementAreas().elements;
    // Made after the lookups and before the edit, so the keys are down during the host's call and
    // go up when the method returns.
    const HeldKeys held(a.keys);
    // The order of the chain matters: elevation and mirror are picked out first, then any other
    // kind that is not "DRAG" is a stretch, and a plain drag remains. The mirror takes a point and
    // a direction, so (1,1) to (4,1) goes out as (1,1) and (3,0). Reshaping and setting parameters
    // use the first guid, as their actions name one element. Deleting is what is left at the end.
    if (a.kind == Action::Kind::Reshape) {
        if (!elements.reshapeElement(guids[0], reshapedOutline(elements, guids[0], a.polygon)))
            return "the host could not reshape it";
    } else if (a.kind == Action::Kind::Drag && a.editKind == fourCharacters("ELEV"))
        elements.elevateElements(guids, a.z);
    else if (a.kind == Action::Kind::Drag && a.editKind == fourCharacters("MIRR"))
        elements.mirrorElements(guids, a.axisFrom,
                                hostapi::Coord{a.axisTo.x - a.axisFrom.x, a.axisTo.y - a.axisFrom.y});
    else if (a.kind == Action::Kind::Drag && a.editKind != fourCharacters("DRAG"))
        elements.stretchElements(guids, a.x, a.y, a.editKind, a.values);
    else if (a.kind == Action::Kind::Drag)
        elements.dragElements(guids, a.x, a.y);
    else if (a.kind == Action::Kind::Copy)
        elements.copyElements(guids, a.x, a.y);
    else if (a.kind == Action::Kind::SetParameters)
        elements.setParameters(guids[0], a.values);
    else if (a.kind == Action::Kind::Rotate)
        elements.rotateElements(guids, hostapi::Coord{a.x, a.y}, a.angle);
    else if (const hostapi::Result answer = elements.deleteElements(guids); answer != 0)
        return "the host could not delete them (" + hexCode(answer) + ")";
    return {};
}

// Places an element from a library part without using a tool: it builds the record itself and
// gives it to the host as the user's creation.
std::string ScenarioPlayer::placePart(const Action& a) {
    std::int32_t partIndex = 0;
    // Counts from 1, so 0 can stand for not found. Only the document name is compared here, while
    // printPart() also accepts the file name.
    for (std::int32_t i = 1; i <= host_.library().count() && partIndex == 0; ++i)
        if (host_.library().part(i)->documentName == a.part)
            partIndex = i;
    if (partIndex == 0)
        return "no library part is named \"" + a.part + "\"";
    const standin::StoredPart& part = *host_.library().part(partIndex);
    standin::ElementDatabase& elements = standin::elementAreas().elements;
    hostapi::ElementRecord record;
    record.header.typeID = a.toolType;
    // The element goes on the storey that is current at this moment.
    record.header.floorIndex = elements.registry().currentStorey;
    record.idText = a.text;
    // A copy, so the values given by the action change this element and not the part in the
    // library.
    std::vector<standin::PartParameter> parameters = part.parameters;
    standin::assignParameterValues(parameters, a.values);
    // A and B as the part's parameters give them, else the part's own sizes.
    const auto size = [&parameters](const char* name, double otherwise) {
        // Searches the copied list after the action's values went in. Giving {"A": 0.9} thus sets
        // the parameter and the width of the opening together.
        for (const standin::PartParameter& p : parameters)
            if (p.name == name && !p.values.empty())
                return p.value();
        return otherwise;
    };
    // Doors and windows are openings with a size and a place along their wall. Other types are
    // placed freely by their position.
    if (a.toolType == hostapi::elemtype::Door || a.toolType == hostapi::elemtype::Window) {
        record.opening.libraryPartIndex = partIndex;
        record.opening.width = size("A", part.a);
        record.opening.height = size("B", part.b);
        // Without a wall the opening keeps the owner and the place that a new record starts with.
        if (!a.wall.empty()) {
            const hostapi::Guid* wall = findElement(host_.model().project.elements, a.wall);
            if (!wall ||
                host_.model().project.elements.elements.at(*wall).record.header.typeID != hostapi::elemtype::Wall)
                return "no wall has the ID \"" + a.wall + "\"";
            // The opening's centre lies where the click falls on the wall's reference line.
            const hostapi::WallRecord& w = host_.model().project.elements.elements.at(*wall).record.wall;
            // The wall's direction, used to project the click onto its line. For a wall from (0,0)
            // to (4,0) and a click at (1.5,0.3) the result is (1.5*4 + 0.3*0) / 4 = 1.5.
            const double dx = w.end.x - w.begin.x, dy = w.end.y - w.begin.y;
            const double length = std::hypot(dx, dy);
            // A wall of no length would divide by zero, so the place is then 0.
            const double along = length > 0.0 ? ((a.x - w.begin.x) * dx + (a.y - w.begin.y) * dy) / length : 0.0;
            record.opening.owner = *wall;
            // A click past an end is brought back to it: on that 4 long wall, 5 becomes 4 and -1
            // becomes 0.
            record.opening.objLoc = std::clamp(along, 0.0, length);
        }
    } else {
        record.object.libraryPartIndex = partIndex;
        record.object.position = hostapi::Coord{a.x, a.y};
    }
    // The parameters are moved out, so they must not be read after this call.
    elements.userCreates(record, {}, std::move(parameters), std::nullopt);
    return {};
}

// Places an element as the user would, with a tool and its default settings. An action that names
// a library part goes to placePart() instead and needs no tool.
std::string ScenarioPlayer::place(const Action& a) {
    if (!a.part.empty())
        return placePart(a);
    // Without a default element for the tool there is nothing to place from, so the action fails
    // before the host is asked.
    standin::ToolDefault* tool = host_.model().project.findToolDefault(a.toolType, a.toolVariation);
    if (!tool)
        return "the tool " + std::to_string(a.toolType) + "/'" + standin::fourCCText(a.toolVariation) +
               "' has no default element";
    // The element's ID as the user types it in the tool's settings before placing.
    const std::string defaultId = tool->record.idText;
    // placeWithTool() takes no id, so the tool's default carries it during the placing. Without an
    // id in the action the default's own is used.
    if (!a.text.empty())
        tool->record.idText = a.text;
    // The keys are handed to the host here and not held down by a HeldKeys around the call.
    host_.placeWithTool(a.toolType, a.toolVariation, hostapi::Coord{a.x, a.y}, a.values, a.keys);
    // Puts the default's id back, or the next element placed with this tool would get the same
    // one. The default is looked up again, as the placing may have changed the list it lies in.
    if (standin::ToolDefault* kept = host_.model().project.findToolDefault(a.toolType, a.toolVariation))
        kept->record.idText = defaultId;
    return {};
}

// Stands for the pause between two user actions, in which the host works off its queue.
void ScenarioPlayer::idle(const Scenario& scenario) {
    // With holdTasks the queue is left alone here, so a scenario can decide by its own "runTasks"
    // when tasks run. An empty queue prints no line.
    if (scenario.holdTasks || host_.pendingTaskCount() == 0)
        return;
    // The tasks queued now: one that a task queues runs at the next idle, so a run never spins.
    out_ << "  idle: ran " << host_.runPendingTasks(int(host_.pendingTaskCount())) << " task(s)\n";
    // The tasks can raise alerts, reports and undo steps of their own. Printed here, they stand
    // under the idle line and not under the next action.
    printNews();
}

} // namespace runner
