#include "Scenario.h"

#include <fstream>
#include <limits>
#include <ostream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "DialogScripts.h"
#include "ProjectFile.h"
#include "standin/ElementDatabaseAreas.h"

namespace runner {
namespace {

using nlohmann::json;

template <typename T> T number(const json& value, const std::string& where, const char* what) {
    if (!value.is_number_integer())
        throw InputError(where + ": " + what + " must be a whole number");
    auto v = value.get<long long>();
    if (v < std::numeric_limits<T>::min() || v > std::numeric_limits<T>::max())
        throw InputError(where + ": " + what + " is out of range");
    return T(v);
}

Action parseAction(const json& item, const std::string& where) {
    Action a{};
    if (item.is_string()) {
        std::string s = item.get<std::string>();
        if (s == "save")
            a.kind = Action::Kind::Save;
        else if (s == "quit")
            a.kind = Action::Kind::Quit;
        else
            throw InputError(where + ": unknown action \"" + s + "\"");
        return a;
    }
    if (!item.is_object() || item.size() != 1)
        throw InputError(where + ": an action is a name or an object with one key");
    const auto first = item.begin();
    const std::string key = first.key();
    const json& value = first.value();
    if (key == "menu") {
        if (!value.is_object())
            throw InputError(where + ": \"menu\" takes an object");
        if (value.contains("text")) {
            if (!value["text"].is_string() || value["text"].get<std::string>().empty())
                throw InputError(where + ": the menu item text must be a non-empty string");
            a.kind = Action::Kind::MenuByText;
            a.text = value["text"].get<std::string>();
        } else if (value.contains("id") && value.contains("item")) {
            a.kind = Action::Kind::MenuById;
            a.menuId = number<std::int16_t>(value["id"], where, "the menu id");
            a.item = number<std::int32_t>(value["item"], where, "the item index");
            if (a.item < 1)
                throw InputError(where + ": item indices start at 1");
        } else {
            throw InputError(where + ": \"menu\" needs \"text\", or \"id\" and \"item\"");
        }
    } else if (key == "projectEvent") {
        a.kind = Action::Kind::ProjectEvent;
        if (value.is_object()) {
            if (!value.contains("code"))
                throw InputError(where + ": \"projectEvent\" needs a \"code\"");
            a.code = number<std::int32_t>(value["code"], where, "the event code");
            if (value.contains("param"))
                a.param = number<std::int32_t>(value["param"], where, "the event parameter");
        } else {
            a.code = number<std::int32_t>(value, where, "the event code");
        }
    } else if (key == "answerAlert") {
        a.kind = Action::Kind::AnswerAlert;
        a.code = number<std::int16_t>(value, where, "the alert answer");
        if (a.code < 1 || a.code > 3)
            throw InputError(where + ": an alert answer is a button from 1 to 3");
    } else if (key == "runTasks") {
        a.kind = Action::Kind::RunTasks;
        a.code = number<std::int32_t>(value, where, "the task count");
    } else if (key == "dialog") {
        a.kind = Action::Kind::DialogScript;
        a.dialog = parseDialogScript(value, where);
    } else if (key == "save" || key == "quit") {
        a.kind = key == "save" ? Action::Kind::Save : Action::Kind::Quit;
    } else {
        throw InputError(where + ": unknown action \"" + key + "\"");
    }
    return a;
}

} // namespace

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
    case Kind::Quit:
        return "quit";
    case Kind::DialogScript:
        return describeDialogScript(dialog);
    }
    return {};
}

std::vector<Action> parseScenario(const std::string& text, const std::string& origin) {
    json doc;
    try {
        doc = json::parse(text);
    } catch (const json::parse_error& e) {
        throw InputError(origin + ": not a scenario file (" + std::string(e.what()) + ")");
    }
    if (!doc.is_object() || !doc.contains("actions") || !doc["actions"].is_array())
        throw InputError(origin + ": not a scenario file (it needs a list \"actions\")");
    std::vector<Action> actions;
    int index = 0;
    for (const json& item : doc["actions"])
        actions.push_back(parseAction(item, origin + ": action " + std::to_string(++index)));
    return actions;
}

std::vector<Action> readScenarioFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw InputError(path + ": cannot open the scenario file");
    std::ostringstream text;
    text << in.rdbuf();
    return parseScenario(text.str(), path);
}

void ScenarioPlayer::printNews() {
    const auto& report = host_.reportLines();
    for (; reportShown_ < report.size(); ++reportShown_)
        out_ << "  report: " << report[reportShown_] << "\n";
    const auto& alerts = host_.alerts();
    for (; alertsShown_ < alerts.size(); ++alertsShown_) {
        const standin::AlertRecord& a = alerts[alertsShown_];
        out_ << "  alert [" << a.addon << "] " << a.title;
        if (!a.largeText.empty())
            out_ << ": " << a.largeText;
        if (!a.smallText.empty())
            out_ << " / " << a.smallText;
        out_ << " -> " << a.answer << (a.defaulted ? " (default)" : "") << "\n";
    }
    printDialogRecords(standin::elementAreas().dialogs, dialogsShown_, out_);
}

bool ScenarioPlayer::play(const std::vector<Action>& actions, SaveFunction save, void* context) {
    bool ok = true;
    for (const Action& a : actions) {
        if (quitted_)
            break;
        out_ << "> " << a.describe() << "\n";
        hostapi::Result answer = 0;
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
            host_.queueAlertAnswer(std::int16_t(a.code));
            break;
        case Action::Kind::Save:
            save(host_, context);
            break;
        case Action::Kind::RunTasks:
            out_ << "  ran " << host_.runPendingTasks(a.code) << " task(s)\n";
            break;
        case Action::Kind::Quit:
            host_.quit();
            quitted_ = true;
            break;
        case Action::Kind::DialogScript:
            standin::elementAreas().dialogs.script(a.dialog);
            break;
        }
        if (answer != 0) {
            std::ostringstream hex;
            hex << std::hex << std::uppercase << std::uint32_t(answer);
            out_ << "  failed: host error 0x" << hex.str() << "\n";
            ok = false;
        }
        printNews();
    }
    return ok;
}

} // namespace runner
