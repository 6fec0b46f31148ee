#pragma once
// A scenario: the user's actions, played in order against the stand-in host.
//
// A JSON document {"actions": [...]} whose items are, each an object with one key (or a bare
// string for the actions without arguments):
//   {"menu": {"id": 32500, "item": 2}}   choose an item by menu resource id and 1-based index
//   {"menu": {"text": "Export..."}}      choose an item by its text
//   {"projectEvent": 8}                  raise a project notification ({"code": 8, "param": 0} too)
//   {"answerAlert": 1}                   queue the answer (button 1 to 3) of the next alert
//   "save"                               the user saves: notifications, then the project file
//   {"runTasks": -1}                     run the host's pending tasks (-1 all)
//   "quit"                               the user quits the host
//   {"dialog": {...}}                    a dialog script (DialogScripts.h)
#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include "standin/DialogManager.h"
#include "standin/Host.h"

namespace runner {

struct Action {
    enum class Kind { MenuById, MenuByText, ProjectEvent, AnswerAlert, Save, RunTasks, Quit, DialogScript } kind;
    std::int16_t menuId = 0;
    std::int32_t item = 0;
    std::string text;
    std::int32_t code = 0;
    std::int32_t param = 0;
    standin::DialogScript dialog;
    std::string describe() const;
};

// Parses the whole scenario before anything runs; throws InputError naming the bad action.
std::vector<Action> readScenarioFile(const std::string& path);
std::vector<Action> parseScenario(const std::string& text, const std::string& origin);

// Plays the actions; "save" calls save(), which writes the project. Prints each action, its answer,
// and the report-window lines and alerts it produced. Stops after "quit". Gives false when an action
// failed (the remaining actions still run).
class ScenarioPlayer {
public:
    using SaveFunction = void (*)(standin::Host&, void* context);
    ScenarioPlayer(standin::Host& host, std::ostream& out) : host_(host), out_(out) {}
    bool play(const std::vector<Action>& actions, SaveFunction save, void* context);
    bool quitted() const { return quitted_; }
    void printNews(); // report lines and alerts not printed yet

private:
    standin::Host& host_;
    std::ostream& out_;
    std::size_t reportShown_ = 0;
    std::size_t alertsShown_ = 0;
    std::size_t dialogsShown_ = 0;
    bool quitted_ = false;
};

} // namespace runner
