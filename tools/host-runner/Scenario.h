#pragma once
// A scenario: the user's actions, played in order against the stand-in host. tools/host-runner/README.md
// describes the format; `kestrova-host --help` lists the actions.
#include <cstdint>
#include <deque>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "JsonInput.h"
#include "standin/DialogManager.h"
#include "standin/GdlDriver.h"
#include "standin/Host.h"

namespace runner {

struct Action {
    enum class Kind {
        MenuById,
        MenuByText,
        ProjectEvent,
        AnswerAlert,
        Save,
        RunTasks,
        Wait,
        Quit,
        DialogScript,
        ShowModuleData,
        ShowLayouts,
        Select,
        Current,
        ShowElements,
        Drag,
        Rotate,
        Delete,
        Place,
        Copy,
        SetParameters,
        FileDialog,
        Input,
        SnapshotView,
        ToolSettings,
        Gdl,
        Reshape,
        ShowPart
    } kind;
    std::string path; // its place in the file: "actions[2]"
    std::int16_t menuId = 0;
    std::int32_t item = 0;
    std::string text;
    std::int32_t code = 0;
    std::int32_t param = 0;
    standin::DialogScript dialog;
    // select: the elements' ids; showElements, showPart: the parameters shown (showPart: the part's name in `text`)
    std::vector<std::string> names;
    // select by parameter: the view named `text` and the parameter whose first value is `value`;
    // snapshotView: the view named `text` drawn into `file` of the snapshot folder, `code` pixels wide
    std::string parameter, value;
    bool related = false;              // select: the elements the host relates to the element `text` names
    bool inDatabase = false;           // select: every element of the database databaseKind and `text` name
    bool displayOrder = false;         // showElements: each element's display order too
    std::int32_t databaseKind = 0;     // current, showElements, select in: the database, its name in `text`
    std::vector<std::string> elements; // "drag", "rotate", "delete", "copy", "setParameters": the elements by ID
    double x = 0.0, y = 0.0;           // "drag", "copy": the displacement; "rotate": the centre; "place": the point
    // "drag": the edit kind ('DRAG', or a stretch 'STRE', 'RSIZ', 'VSTR'); "place", "setParameters" and a
    // stretch: the parameter values by name
    std::uint32_t editKind = 0;
    std::vector<std::pair<std::string, double>> values;
    double angle = 0.0;                  // "rotate": radians, counter-clockwise
    double z = 0.0;                      // "drag" of kind 'ELEV': the height
    hostapi::Coord axisFrom, axisTo;     // "drag" of kind 'MIRR': two points of the mirror axis
    std::vector<hostapi::Coord> polygon; // "reshape": the element's new outline
    std::vector<int> keys;               // "place" and the edits: the keys held down while it plays
    // "fileDialog": the chosen file as written in `text` and resolved against the scenario's folder, and
    // the filter (from 1); cancelled when `file` is empty.
    std::string file;
    // "input": the steps for the input requests that follow, and per step the id of the element a click
    // is on ("" none), resolved when the action plays.
    std::vector<standin::InputStep> inputSteps;
    std::vector<std::string> inputOn;
    // "toolSettings", "place": the tool's element type and variation ("place": the new element's ID in `text`).
    std::int16_t toolType = 0;
    std::uint32_t toolVariation = 0;
    // "place" by part: the library part placed (its document name) and, for a door or window, the ID of
    // the wall it is placed in.
    std::string part, wall;
    // "gdl": the extension named in `text`, OPEN with `gdlOpen` on the file `file`, the OUTPUT commands, CLOSE.
    struct GdlOutput {
        std::string record, field;
        std::vector<standin::GdlDriver::Argument> values;
    };
    std::string gdlOpen;
    std::vector<GdlOutput> gdlOutputs;
    std::string describe() const;
};

struct Scenario {
    std::string origin; // the file it came from
    std::vector<Action> actions;
    bool continueOnError = false;          // play on after a failed action (for scenarios that test failures)
    bool holdTasks = false;                // pending host tasks run only on "runTasks", not after each action
    std::optional<std::int64_t> clock;     // the host's clock pinned there (microseconds since 1970 UTC)
    std::optional<std::uint64_t> guidSeed; // the seed of the host's Guids, pinned; else one from the system
    bool saves() const;
    bool snapshotsViews() const;
};

// Parses and checks the whole scenario before anything runs; throws InputError naming the bad key.
Scenario readScenarioFile(const std::string& path);
Scenario parseScenario(const std::string& text, const std::string& origin);
// The same from a document already parsed (parseDocument), for a caller that reads one text several ways.
Scenario scenarioFromDocument(const Json& doc, const std::string& origin);
// Checks, before anything runs, that the elements and databases the actions name are the project's
// (elements by their id, databases by kind and name); throws InputError naming the action.
void checkScenarioNames(const Scenario& scenario, const standin::ProjectModel& project);

// The name of a host result code ("General"), or "" for a code the host does not define.
const char* resultName(hostapi::Result code);

// Plays the actions, printing each, its answer, and the report-window lines and alerts it produced.
// Stops after "quit", and at the first failed action unless the scenario continues on errors.
class ScenarioPlayer {
public:
    // "save": the host saves the project; the function gives "" or why the project could not be kept.
    using SaveFunction = std::string (*)(standin::Host&, void* context);
    ScenarioPlayer(standin::Host& host, std::ostream& out);
    ~ScenarioPlayer();
    ScenarioPlayer(const ScenarioPlayer&) = delete;
    ScenarioPlayer& operator=(const ScenarioPlayer&) = delete;
    // Also print every rubber line the add-ons draw during an input.
    void setVerbose(bool value) { verbose_ = value; }
    // The folder "snapshotView" writes into.
    void setSnapshotFolder(const std::string& folder) { snapshotFolder_ = folder; }
    // The GDL extensions of the add-on folder (their library paths) and the folder their files go to.
    void setGdl(std::vector<std::string> extensions, std::string outputFolder) {
        gdlExtensions_ = std::move(extensions);
        gdlOutput_ = std::move(outputFolder);
    }
    // True when every action played succeeded. After each action the host's pending tasks run, as its
    // idle loop runs them before the user's next action, unless the scenario holds them.
    bool play(const Scenario& scenario, SaveFunction save, void* context);
    // The host's idle loop: runs the pending tasks unless the scenario holds them, and prints how many ran
    // and what they did.
    void idle(const Scenario& scenario);
    bool quitted() const { return quitted_; }
    bool stopped() const { return stopped_; }
    // The first failure as one line: "<file>: actions[1]: menu 12345 item 1: no such menu (General 0x81060001)".
    const std::string& firstFailure() const { return firstFailure_; }
    // What the add-ons showed and did not printed yet: report lines, alerts and after them the load
    // errors the add-ons noted, the undo steps made, the dialogs and file dialogs in the order they opened,
    // and the documents opened.
    void printNews();

private:
    std::string failureReason(hostapi::Result answer, std::size_t logFrom) const;
    // Each add-on's stored module data blocks: as text when a block begins with "<", else its size.
    void printModuleData();
    // The layout book in order: each layout's name and its master layout's.
    void printLayouts();
    std::string printPart(const Action& a);
    // The selection becomes the elements the action names; "" or why it could not.
    std::string select(const Action& a);
    // Every element of the action's database: type, part, the named parameters, user data in text.
    void printElements(const Action& a);
    // The drawing of the action's view written as a PNG into the snapshot folder; "" or why it could not.
    std::string snapshotView(const Action& a);
    // The user's drag, rotation or delete of the action's elements; "" or why it could not be done.
    std::string editElements(const Action& a);
    // Places an element with the action's tool, as the user clicks with it.
    std::string place(const Action& a);
    // Places a door, window or object of the named library part, a door or window in the named wall.
    std::string placePart(const Action& a);
    // The file dialogs opened since the last call and before the first upTo of the run, each with the
    // queued answer it took.
    void printFileDialogs(std::size_t upTo = std::size_t(-1));

    standin::Host& host_;
    std::string playGdl(const Action& a);

    std::vector<std::string> gdlExtensions_;
    std::string gdlOutput_;
    std::ostream& out_;
    std::size_t reportShown_ = 0;
    std::size_t alertsShown_ = 0;
    std::size_t loadErrorsShown_ = 0;
    std::size_t dialogsShown_ = 0;
    std::size_t undoStepsShown_ = 0;
    std::size_t launchesShown_ = 0;
    std::size_t dialogFaultsShown_ = 0;
    std::size_t inputRequestsShown_ = 0;
    std::size_t rubberLinesShown_ = 0;
    bool verbose_ = false;
    // The input requests and rubber lines not printed yet, in the order they came.
    void printInput();
    // The dialog scripts queued: the dialog manager's number of each and the action that queued it.
    std::vector<std::pair<std::size_t, const Action*>> dialogScripts_;
    // The file dialog answers queued and not taken yet, in the order the stand-in takes them.
    std::deque<const Action*> fileAnswers_;
    std::size_t fileDialogsShown_ = 0;
    // For each dialog record, how many file dialogs had opened when it was made, so that both print in
    // the order they happened; the dialog manager's record hook the player chains to.
    std::vector<std::size_t> fileDialogsAtRecord_;
    std::function<void(const standin::DialogRecord&)> previousOnRecord_;
    bool quitted_ = false;
    bool stopped_ = false;
    std::string firstFailure_;
    std::string snapshotFolder_;
};

} // namespace runner
