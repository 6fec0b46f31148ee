#include "Runner.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <exception>
#include <filesystem>
#include <ostream>
#include <random>
#include <sstream>

#include "DialogScripts.h"
#include "ProjectFile.h"
#include "Scenario.h"
#include "standin/CallLog.h"
#include "standin/ElementDatabaseAreas.h"
#include "standin/Host.h"
#include "standin/HostOwnedValues.h"
#include "standin/Modeller.h"
#include "standin/NativeContext.h"
#include "standin/StairParts.h"

namespace runner {

// The raw string ends at the first closing parenthesis directly followed by a double quote, so the
// text must not contain that pair. A new option has to be entered here, in Usage and in
// parseArguments; the default GDL folder named here is applied in run.
const char* const HelpText = R"(usage: kestrova-host --addons DIR [--project FILE] [--scenario FILE] [--save FILE]
                    [--snapshots DIR] [--peer LIB]... [--gdl-output DIR] [--verbose]

Loads every add-on (*.so) of DIR into the stand-in host, opens the project FILE, plays the scenario's
user actions in order, prints what the add-ons showed, and saves the project. Every input is read and
checked before anything runs; bad input changes no file.

options:
  --addons DIR      the folder of add-ons to load (required)
  --project FILE    the project to open (a project file, below); without it no project is open
  --scenario FILE   the user actions to play (a scenario file, below)
  --save FILE       where to save the project: written once, at the end of a run in which no action
                    failed (or "continueOnError" is set); FILE may be the --project file; an existing
                    file keeps its permissions, a write-protected one is refused
  --peer LIB        also load the add-on library LIB after the add-ons (repeatable), such as the
                    stand-in's Masterspec peer (peers/masterdata.so of the build); without it no peer
                    is loaded
  --snapshots DIR   write a PNG of every dialog at its opening and closing into DIR (which must exist):
                    dialog-<panel id>-<resource id>-open.png and -close.png
  --gdl-output DIR  the GDL output folder, where the files of a GDL extension go (default gdl-output,
                    made when needed); a library of the add-on folder that exports SetACEnvAddrs is a
                    GDL extension, played by the "gdl" action, not loaded as an add-on
  --verbose         also print every rubber line the add-ons draw while an input request runs
  --help, -h        this text

scenario file: {"actions": [ACTION, ...]} with, optionally,
  "continueOnError": true  play on after a failed action, for scenarios that test failures (the run
                           then still exits 1)
  "holdTasks": true        keep the host's pending tasks queued until a "runTasks" action; without it
                           they run after the project opens and after each action, as the host's idle
                           loop runs them, printed as: idle: ran N task(s)
  "clock": "2024-01-01T00:00:00Z"
                           pin the host's clock at that moment (UTC); without it the clock starts at
                           the system's time and runs
  "guidSeed": 1             pin the seed of the Guids the host makes (a whole number); without it each
                           run draws its own, so a project saved by one run meets no Guid of its own
                           when another run opens it
Actions:
  {"menu": {"id": 32500, "item": 2}}         choose item 2 (from 1) of the menu of resource id 32500
  {"menu": {"text": "Export..."}}            choose the menu item shown with this text
  {"projectEvent": 8}                        raise project notification 8 in every add-on asking for it
  {"projectEvent": {"code": 8, "param": 1}}  the same with a parameter
  {"answerAlert": 1}                         the user will answer the next alert with button 1, 2 or 3
  {"fileDialog": {"path": "out/a.csv", "filter": 2}}
                                             the user will answer the next file dialog with that file
                                             (relative to the scenario's folder) and filter (from 1,
                                             default 1); answers are queued in order, and one that no
                                             dialog takes fails the run; without one the user cancels
  {"fileDialog": "cancel"}                   the user will cancel the next file dialog
  {"gdl": {"extension": "Vellapix", "file": "a.png", "output": [["LINE", "0", 0, 9, 9]]}}
                                             a library part's script on the GDL extension of that
                                             name: OPEN with the text of "open" (default "") on the
                                             file, each OUTPUT (record, field, values), CLOSE; prints
                                             every answer and the size of the image written into the
                                             GDL output folder
  {"input": [{"move": [1, 2]}, {"click": [3, 4]}, "cancel"]}
                                             the user's steps in the input requests that follow
                                             (points, lines, arcs, polygons): "move", "click" (also
                                             {"at": [x, y], "on": "W-001"}), "swapClick", "key"
                                             ({"name": "backspace", "down": true}), "palette"
                                             ({"click": 3}: an item of the front palette, or
                                             {"item": 8, "type": "2"}: text typed into it), "cancel"
                                             and "finish" (ends a polygon); each request is printed,
                                             and its rubber lines with --verbose; a request whose
                                             steps run out is cancelled
  {"runTasks": -1}                           run the host's pending tasks (a count, or -1 for all)
  {"wait": 1}                                the host's clock moves on by that many seconds
  {"drag": {"elements": ["W1"], "dx": 1, "dy": 0}}
                                             the user drags the elements (by their "id" texts);
                                             "kind": "VSTR" gives the edit another kind (a stretch);
                                             "kind": "ELEV" with "dz": 1 elevates them, "kind": "MIRR"
                                             with "axis": [[0, 0], [0, 1]] mirrors them about the
                                             axis through those two points
  {"rotate": {"elements": ["S1"], "centre": [0, 0], "angle": 1.5708}}
                                             the user rotates them about the centre (radians,
                                             counter-clockwise)
  {"delete": {"elements": ["W1"]}}           the user deletes them
  {"reshape": {"element": "S1", "polygon": [[0, 0], [4, 0], [0, 4]]}}
                                             the user gives the element's polygon this closed outline
                                             (vertices at the old ones' points keep their ids)
                                             The place and edit actions take "keys": ["space"] (also
                                             "backspace", "alt"): held down while the action plays
  "showModuleData"                           print each add-on's stored module data (text when it
                                             begins with "<", else its size)
  "showLayouts"                              print the layout book in order: each layout's name and
                                             its master layout
  {"select": ["W-001", "S-001"]}             the user selects the elements of those ids (the project
                                             file's "id"; [] deselects all)
  {"select": {"relatedTo": "W-001"}}         selects the elements the host relates to that element
                                             (none: the action fails)
  {"select": {"in": {"kind": "layout", "name": "L1"}}}
                                             selects every element of that database, such as one the
                                             run itself made (none: the action fails)
  {"select": {"view": "Door Schedule", "parameter": "kestTBIDs", "value": "D01"}}
                                             selects the elements of that view whose text parameter's
                                             first value is the text
  {"snapshotView": {"view": "Door Schedule", "file": "door-schedule.png"}}
                                             writes the drawing of that view (its elements fitted into
                                             "width" pixels, default 1200) into the --snapshots folder
  {"current": {"kind": "layout", "name": "L1"}}
                                             the user switches to that database's window, which
                                             becomes current ("floorPlan" and "model3D" take no name)
  {"showElements": {"kind": "floorPlan", "parameters": ["noteKey"]}}
                                             print every element of that database: its type, its
                                             library part, the named parameters row by row, and its
                                             data block when it is text beginning with "<";
                                             "displayOrder": true adds each one's display order
  {"showPart": {"name": "Beam", "parameters": ["length"]}}
                                             print the library part of that name: its folder, family
                                             and parent, the named parameters and each text section's
                                             blocks between "!NAME_START" and "!NAME_END" lines
  "save"                                     the user saves (needs --save)
  "quit"                                     the user quits the host (the last action)
  {"toolSettings": {"type": 5, "variation": 0}}
                                             the user opens that tool's settings dialog with the
                                             add-ons' pages; each page plays the "dialog" script queued
                                             for its resource (no page: the action fails)
  {"dialog": {"resource": 32600, "actions": ["ok"]}}
                                             the user's actions in the next dialog of that resource
                                             (or "title"); see the README for the dialog actions
A run stops at the first failed action and saves nothing.

project file: {"format": "kestrova-project", "version": 1, ...} with the keys
  "project": {"untitled": false, "location": "...", "teamwork": false, "userId": 0}
  "language": "INT"
  "moduleData": [{"developerId": 1, "localId": 2, "name": "", "version": 1, "platform": "WW",
                  "text": "..." or "base64": "..."}, ...]
  "views": {"databases": [DATABASE, ...], "storeys": [STOREY, ...], "topLevel": 6.0,
            "currentStorey": 0, "current": {"kind": "floorPlan"}, "window": {"kind": "section", "guid": "..."}}
    DATABASE: {"kind": "section", "guid": "5EC70000-0000-0000-0000-000000000001", "name": "...",
               "reference": "...", "text3": "...", "index": 0 (its older numeric reference),
               "master": "<Guid of a masterLayout>" (a layout only),
               "layout": {...} (a layout or masterLayout: "width", "height", "margins": [l, t, r, b] in mm,
               "name", "nameFlag", "customNumbering", "includeInNumbering", "numberingStart", "text1",
               "text2", "showMasterBelow", "locked", "customData": {"name": "value", ...})}
      kinds: section detail elevation interiorElevation worksheet document3D layout masterLayout
    STOREY: {"index": 0, "number": 1, "name": "...", "level": 0.0, "flag": 0}, by rising index and level;
            with storeys, "topLevel" (the level above the top storey) is required
  "attributes": [ATTRIBUTE, ...] (default: the host's own table)
    ATTRIBUTE: {"type": 1, "index": 1, "name": "...", "flags": 0, "deleted": false,
                "userData": {"version": 1, "platform": "WW", "base64": "..."}, and its type's keys:
      1 pen: "colour": [r, g, b], "width", "description"    2 layer: "group"
      5 composite: "skins": [[material, pen, thickness, flags], ...], "lines": [[pen, type, flags], ...]
      6 surface material: "materialType", "percentages": [4], "shininess", "attenuations": [2],
        "surfaceColour", "specularColour", "emissionColour", "textureStatus", "textureMissing",
        "textureSize": [x, y], "textureAngle", "textureName", "textureFile"
      7 city: "values": [3]    8 layer combination: "states": [[layer, flags, group], ...]
      9 zone category: "code", "stampName", "colour", "parameters" (base64)
      11 profile: "profileFlags": [3]    17 building material: "fill", "pens": [2], "finish", "properties": [3]}
  "toolDefaults": [{"type": 16, "variation": 0, "layer": 2, "label": {...}, "parameters": [...],
                    "userData": {...}}, ...]: the tools' defaults, one per type and variation
  "relations": [{"from": "<element Guid>", "to": "<element Guid>", "flags": 0}, ...]: the relations
               the add-ons made between the project's elements, in the order made
  "items": [{"element": "<element Guid>", "item": "<Guid>", "values": [1, 2]}, ...]: the elements'
           items, each element's in order
  "modeller": true  the stand-in makes the bodies of roofs, slabs and walls without fixture bodies
  "library": [PART, ...]: the project's library parts; the first is part 1 (an object's "libraryPart")
    PART: {"name": "...", "type": "object", "family": "{...}-{...}", "parent": "...",
           "behaviour": "keynoteSchedule", "parameters": [PARAMETER, ...]}; "behaviour" names
           what the stand-in runs for the part's placed elements in place of its script
           ("keynoteSchedule": the keynote schedule's box; "scheduleObject": a door or window
           schedule object's hotspots and dimension lines; "pageLayout": a schedule page's box;
           a part without one takes its nearest ancestor family's; host/README.md); "location":
           "Office Library/Post.gsm" puts its file in a library folder (or "Embedded Library")
  "libraryFolders": [{"name": "Office Library", "readOnly": true}, ...]: the project's library
                    folders, made for the run in a temporary folder; a read-only one takes no parts
  "selectedLibraryFolder": "..."  the selected folder (default: the project's embedded library)
    PARAMETER: {"name": "A", "type": "length", "value": 1.0} or, an array,
               {"name": "noteKey", "type": "text", "rows": [["1.1"], ["1.2"]]}; an element's
               "parameters" are the values of its placed library part
Whole numbers are within their field's range; unknown keys are errors. An element id or a database
that an action names and the project lacks is bad input.

exit codes:
  0  done
  1  a scenario action failed (the error line names it); nothing was saved
  2  bad input: an argument, a project or scenario file, the add-on folder or the save target, or a
     file that could not be written
  3  an unexpected failure of the runner itself (please report it with the error line)

The formats in full: tools/host-runner/README.md.
)";

namespace {

// The short form, printed after an argument error; --help prints HelpText instead.
constexpr const char* Usage =
    "usage: kestrova-host --addons DIR [--project FILE] [--scenario FILE] [--save FILE] [--snapshots DIR] "
    "[--peer LIB]... [--gdl-output DIR] [--verbose]";

// An empty string or list means that the option was not given. parseArguments keeps this
// unambiguous by refusing empty values, and run relies on it wherever it tests a member with
// empty().
struct Options {
    std::string addons, project, scenario, save, snapshots, gdlOutput;
    std::vector<std::string> peers;
    bool help = false;
    bool verbose = false;
};

// Gives "" or what is wrong with the arguments.
std::string parseArguments(const std::vector<std::string>& arguments, Options& o) {
    // The scan stops at the first problem or at --help, whichever comes first: "--help --bogus"
    // gives the help, "--bogus --help" gives an error. A value is consumed unseen, so in "--addons
    // --help" the folder is named "--help" and no help is asked for.
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& a = arguments[i];
        if (a == "--help" || a == "-h") {
            o.help = true;
            return "";
        }
        if (a == "--verbose") {
            o.verbose = true;
            continue;
        }
        // Handled apart from the other options with a value because it may be repeated: each one
        // is appended, and run loads them in the order given.
        if (a == "--peer") {
            if (i + 1 >= arguments.size() || arguments[i + 1].empty())
                return a + " needs a value";
            o.peers.push_back(arguments[++i]);
            continue;
        }
        // Picks the member that the option fills, so that the checks for a missing and a repeated
        // value are written once for all of these options. Null stands for a name that matches
        // none of them.
        std::string* target = a == "--addons"       ? &o.addons
                              : a == "--project"    ? &o.project
                              : a == "--scenario"   ? &o.scenario
                              : a == "--save"       ? &o.save
                              : a == "--snapshots"  ? &o.snapshots
                              : a == "--gdl-output" ? &o.gdlOutput
                                                    : nullptr;
        if (!target)
            return "unknown argument \"" + a + "\"";
        if (i + 1 >= arguments.size() || arguments[i + 1].empty())
            return a + " needs a value";
        // A filled member can only come from an earlier use of the same option, since empty values
        // were refused just above. The value is then taken with ++i, so the loop goes on behind
        // it.
        if (!target->empty())
            return a + " is given twice";
        *target = arguments[++i];
    }
    // Tested after the loop, so that an unknown or incomplete argument is reported first and
    // --help needs no add-on folder.
    if (o.addons.empty())
        return "--addons is required";
    return "";
}

// Run before the host exists, so that a wrong path ends as bad input. stat follows symbolic links,
// so a link to a folder passes.
void checkFolder(const std::string& folder) {
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0)
        throw InputError(folder + ": cannot open the add-on folder: " + std::strerror(errno));
    // stat succeeded here and left no error in errno, so the reason text is made from ENOTDIR
    // directly.
    if (!S_ISDIR(st.st_mode))
        throw InputError(folder + ": cannot open the add-on folder: " + std::strerror(ENOTDIR));
}

void printAddon(std::ostream& out, standin::LoadedAddon& addon) {
    out << "add-on " << addon.name() << "\n";
    // An add-on that answered 0 gets only this note; its name, menus and tools are left out.
    if (addon.checkAnswer() == 0) {
        out << "  (did not start: check environment answered 0)\n";
        return;
    }
    out << "  name: " << addon.environmentName() << "\n";
    std::istringstream description(addon.environmentDescription());
    std::string line;
    // The first line of the description is indented by two spaces and later ones by four, so a
    // two-line text reads as one entry. An empty description prints nothing, as getline gives no
    // line.
    bool first = true;
    while (std::getline(description, line)) {
        out << (first ? "  " : "    ") << line << "\n";
        first = false;
    }
    for (const auto& [id, menu] : addon.menus()) {
        out << "  menu " << id << ":";
        // The separator goes before each item but the first, giving for example "  menu 32500:
        // Import... | Export...". A menu without items prints just its id and the colon.
        for (std::size_t i = 0; i < menu.items.size(); ++i)
            out << (i ? " | " : " ") << menu.items[i];
        out << "\n";
    }
    // The host tools: subtype and the first text of the tool's name list.
    for (const hostapi::ToolRegistration& tool : addon.tools())
        out << "  tool '" << standin::fourCCText(tool.subtype) << "': " << addon.resourceString(tool.nameListId, 1)
            << "\n";
}

// The project's library folders, made for the run in a folder of its own under the system's temporary
// folder, so that a run writes nothing beside its files; removed when the run ends. A part's location in
// the project file is "folder/file"; in the host it is a path in the folder made for it.
class RunLibraryFolders {
public:
    // Not copyable, because the destructor deletes the folder tree: a copy going out of scope
    // would remove the folders that the other object still hands out.
    RunLibraryFolders() = default;
    RunLibraryFolders(const RunLibraryFolders&) = delete;
    RunLibraryFolders& operator=(const RunLibraryFolders&) = delete;
    ~RunLibraryFolders() {
        // The error_code form keeps remove_all from throwing its filesystem errors out of a
        // destructor, which would end the program; a failed removal is ignored. An empty root_
        // means that make created nothing.
        std::error_code ec;
        if (!root_.empty())
            std::filesystem::remove_all(root_, ec);
    }
    void make(const standin::ProjectModel& project) {
        // Without library folders no temporary folder is made and root_ stays empty, which the
        // destructor and fileLocation both test for.
        if (project.libraryFolders.empty())
            return;
        // mkdtemp replaces the six X's in place with characters that make the name unique, and
        // creates the folder for this user alone. That is why it is given the string's own
        // writable buffer and why pattern holds the real path afterwards.
        std::string pattern = (std::filesystem::temp_directory_path() / "kestrova-host-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            throw InputError(pattern + ": cannot make the project's library folders: " + std::strerror(errno));
        // Set before the subfolders are made, so that the destructor also clears away a half-made
        // tree when one of the mkdir calls below fails and throws.
        root_ = pattern;
        for (const auto& folder : project.libraryFolders) {
            const std::string path = root_ + "/" + folder.name;
            // A read-only library folder is made writable on disk like the others; its state
            // travels only as the flag in LibraryFolder. Two folders of the same name fail here,
            // as the second mkdir finds the first one's folder.
            if (::mkdir(path.c_str(), 0700) != 0)
                throw InputError(path + ": cannot make the project's library folder: " + std::strerror(errno));
            folders_.push_back(standin::LibraryFolder{path + "/", folder.readOnly});
            // The index counts from 0 in the order of the file: when the second folder is the
            // selected one, folders_ holds two entries at this point and selected_ becomes 1. With
            // no match it stays -1.
            if (folder.name == project.selectedLibraryFolder)
                selected_ = std::int32_t(folders_.size()) - 1;
        }
    }
    void install(standin::LibraryParts& library) const {
        // Replaces the library's folder list and selection as a whole. It has to follow make,
        // which fills both members; before that it would install an empty list and -1.
        library.folders() = folders_;
        library.selectedFolder() = selected_;
    }
    // The host's location of a part the project file places at "folder/file".
    std::string hostLocation(const std::string& located, standin::LibraryParts& library) const {
        // Only the first slash counts, so the part before it is the library folder and the rest
        // may hold further subfolders. Empty and absolute locations and bare file names are not of
        // the "folder/file" form and pass through unchanged.
        const auto slash = located.find('/');
        if (located.empty() || located.front() == '/' || slash == std::string::npos)
            return located;
        // The embedded library is not among the folders made by this class, so its name is swapped
        // for the library's own path. Nothing is put between the two pieces: this and fileLocation
        // both count on embeddedFolder() ending in a separator.
        if (located.substr(0, slash) == standin::kEmbeddedLibraryName)
            return library.embeddedFolder() + located.substr(slash + 1);
        // With root_ "/tmp/kestrova-host-a1b2c3", the location "Office Library/Post.gsm" becomes
        // "/tmp/kestrova-host-a1b2c3/Office Library/Post.gsm"; fileLocation turns it back.
        return root_ + "/" + located;
    }
    // The project file's "folder/file" of a location in one of the run's folders; other locations as
    // they are.
    std::string fileLocation(const std::string& location, standin::LibraryParts& library) const {
        // Needed when the project is written: the temporary folder is gone after the run, so a
        // path into it would mean nothing to the next run that opens the file.
        const std::string embedded = library.embeddedFolder();
        if (location.starts_with(embedded))
            return std::string(standin::kEmbeddedLibraryName) + "/" + location.substr(embedded.size());
        // The test for an empty root_ matters: without it the prefix would be "/" alone, and any
        // absolute path would lose its leading slash. The length plus 1 skips the separator behind
        // the root as well.
        if (!root_.empty() && location.starts_with(root_ + "/"))
            return location.substr(root_.size() + 1);
        return location;
    }

private:
    // The temporary folder without a trailing slash, while the paths in folders_ end in one. Empty
    // until make has created it.
    std::string root_;
    std::vector<standin::LibraryFolder> folders_;
    std::int32_t selected_ = -1;
};

// The project as the last "save" left it; written to the --save file only when the run ends well.
struct PendingSave {
    // Must be set before saveProject is called, which prints through it unchecked. The stream and
    // the folders are borrowed and have to outlive the play call and the final save; run keeps
    // both in scope.
    std::ostream* out = nullptr;
    // May be null; projectText then leaves the part locations as the host has them.
    const RunLibraryFolders* folders = nullptr;
    // Each successful save overwrites the text of the one before, so only the last one reaches the
    // disk.
    std::string text;
    // Tells run that the scenario saved by itself, so that no further save is made at the end.
    bool saved = false;
};

// The project file's text of the project as the host has it now: its library (the add-ons may have
// stored parts) without the add-ons' built-in parts, and the tool defaults without those on them, since
// they come with the add-ons, not with the project.
std::string projectText(standin::Host& host, const RunLibraryFolders* folders) {
    // The model's library list is rebuilt from the host's library on each call, because
    // projectToJson reads the model while parts are added to the host's library. The rebuilt list
    // stays in the model afterwards; the tool defaults are put back.
    auto& library = host.model().project.library;
    library.clear();
    // Part indexes count from 1, so 0 (no part) and indexes past the end are not built-in, and a
    // tool default without a part is kept. The rfind call with position 0 tests only whether the
    // location begins with the built-in folder.
    auto builtIn = [&](std::int32_t i) {
        return i >= 1 && i <= host.library().count() &&
               host.library().part(i)->location.rfind(standin::kBuiltInFolder, 0) == 0;
    };
    for (std::int32_t i = 1; i <= host.library().count(); ++i)
        if (!builtIn(i)) {
            // A copy, so that rewriting its location below for the file leaves the host's own part
            // with its real path.
            library.push_back(*host.library().part(i));
            if (folders)
                library.back().location = folders->fileLocation(library.back().location, host.library());
        }
    auto& defaults = host.model().project.toolDefaults;
    // The running host still needs the defaults that rest on built-in parts, so the full table is
    // copied here, thinned for the text and restored afterwards. A save in mid-scenario thus does
    // not change what later actions find.
    const auto kept = defaults;
    std::erase_if(defaults, [&](const auto& entry) { return builtIn(entry.second.record.object.libraryPartIndex); });
    std::string text = projectToJson(host.model());
    defaults = kept;
    return text;
}

// Handed to the player as the action behind "save" and also called by run for the save at the end.
// The context must point to a PendingSave. The result is "" on success, else the message for the
// user; nothing is written to disk here.
std::string saveProject(standin::Host& host, void* context) {
    auto* pending = static_cast<PendingSave*>(context);
    std::string failure;
    // The host's save calls this writer for the actual output, so the text is taken at the moment
    // the host chooses within its save. The path it passes is ignored, as run alone knows and
    // writes the target.
    host.projectWriter = [&](const std::string&) {
        try {
            pending->text = projectText(host, pending->folders);
            pending->saved = true;
        } catch (const std::exception& e) {
            failure = std::string("cannot save the project: ") + e.what();
        }
        return hostapi::Result(failure.empty() ? 0 : hostapi::err::General);
    };
    host.saveProject();
    // The writer refers to the local variables of this call, so it must not stay installed after
    // the return.
    host.projectWriter = nullptr;
    if (failure.empty())
        *pending->out << "  saved\n";
    return failure;
}

// An element whose polygon counts in the file disagree with its memo: the counts given and those the
// host took.
std::string recountNote(const hostapi::ElementRecord& given, const hostapi::ElementRecord& taken) {
    // Applied to both records, so that the two halves of the message have the same form. A closed
    // square without arcs, with 5 coordinates and 1 contour, reads "5/1/0".
    const auto counts = [](const hostapi::ElementRecord& r) {
        const auto text = [](const hostapi::PolygonCountsRecord& c) {
            return std::to_string(c.coordinates) + "/" + std::to_string(c.contours) + "/" + std::to_string(c.arcs);
        };
        switch (r.header.typeID) {
        case hostapi::elemtype::Wall:
            return text(r.wall.polygon);
        case hostapi::elemtype::Slab:
            return text(r.slab.polygon);
        // Whatever is neither a wall nor a slab is read as a roof, so another element type with a
        // polygon needs a case of its own before it may come here. A roof of class 1 has two
        // polygons to report, its contour and its pivot polygon.
        default:
            return r.roof.roofClass == 1 ? text(r.roof.contour) + " and pivot " + text(r.roof.pivotPolygon)
                                         : text(r.roof.polygon);
        }
    };
    const std::string id = given.idText.empty() ? "" : " " + given.idText;
    return "element" + id + " (" + hostapi::guidToText(given.header.guid) + "): its polygon counts " + counts(given) +
           " (coordinates/contours/arcs) disagree with its memo: opened with " + counts(taken);
}

// The "*.so" files of the add-on folder in name order.
std::vector<std::string> addonLibraries(const std::string& folder) {
    std::vector<std::string> paths;
    std::error_code ec;
    // When the folder cannot be opened, the error_code form gives an empty range, so the loop does
    // nothing and the test after it reports the failure.
    for (const auto& e : std::filesystem::directory_iterator(folder, ec))
        if (e.is_regular_file() && e.path().extension() == ".so")
            paths.push_back(e.path().string());
    if (ec)
        throw standin::LoadError(folder + ": cannot be read as a folder of add-ons");
    // Directory iteration has no specified order; sorting makes the result the same from run to
    // run.
    std::sort(paths.begin(), paths.end());
    return paths;
}

int run(const Options& options, std::ostream& out, std::ostream& err) {
    // Read and check every input before anything runs, so that bad input changes nothing.
    Scenario scenario;
    // Without a scenario the default one is used, and the run merely starts the add-ons, opens the
    // project if there is one, and saves if asked to.
    if (!options.scenario.empty())
        scenario = readScenarioFile(options.scenario);
    // Scenario and options are compared here rather than when the action is played, so that a
    // missing option is found before an add-on has run.
    if (scenario.saves() && options.save.empty())
        throw InputError(options.scenario + ": the scenario saves the project: give --save FILE");
    if (scenario.snapshotsViews() && options.snapshots.empty())
        throw InputError(options.scenario + ": the scenario snapshots a view: give --snapshots DIR");
    // Holds the file's content apart from the host. It stays unchanged through the run and is used
    // again below for the library parts, the modeller switch and the polygon count warnings.
    standin::Model staged;
    if (!options.project.empty())
        readProjectFile(options.project, staged);
    // Comes after the project is read, since the names used by the actions are looked up in it.
    // Without --project they are checked against an empty model.
    checkScenarioNames(scenario, staged.project);
    if (!options.save.empty())
        checkSaveTarget(options.save);
    checkFolder(options.addons);
    if (!options.snapshots.empty()) {
        struct stat st {};
        if (::stat(options.snapshots.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
            throw InputError(options.snapshots + ": the snapshot folder does not exist");
    }

    // Pictures drew text: the rasteriser's font caches are freed once the host is gone.
    struct ReleaseRaster {
        bool drew;
        ~ReleaseRaster() {
            if (drew)
                standin::releaseRasterCaches();
        }
    } releaseRaster{!options.snapshots.empty()};
    // Declared after releaseRaster, and so destroyed before it, since locals are destroyed in
    // reverse order. Moving it above would free the caches while the host still exists.
    standin::Host host;
    if (scenario.clock)
        host.clock().set(*scenario.clock);
    else
        host.clock().run();
    // A host gives every run Guids of its own: a project saved by an earlier run and opened again must not
    // meet its own Guids anew. A scenario that compares Guids pins the seed.
    if (scenario.guidSeed) {
        host.guids().reseed(*scenario.guidSeed);
    } else {
        // random_device gives 32 bits a call, so two draws are joined into one 64-bit seed, the
        // first in the upper half.
        std::random_device system;
        host.guids().reseed(std::uint64_t(system()) << 32 | system());
    }
    // Set before any library is loaded, so that it is already in place when an add-on opens a
    // dialog while starting.
    if (!options.snapshots.empty())
        writeDialogSnapshots(standin::elementAreas().dialogs, options.snapshots);
    std::vector<standin::LoadedAddon*> addons;
    std::vector<std::string> gdlExtensions;
    try {
        // The host passes over the folder's GDL extensions; they go to the GDL driver of the "gdl" action.
        addons = host.loadFolder(options.addons);
        for (const std::string& library : addonLibraries(options.addons))
            if (standin::GdlDriver::isGdlExtension(library))
                gdlExtensions.push_back(library);
    } catch (const standin::LoadError& e) {
        throw InputError(e.what());
    }
    if (addons.empty())
        throw InputError(options.addons + ": no add-ons found");
    for (const std::string& peer : options.peers) {
        try {
            // Peers join the same list behind the folder's add-ons, so the loop below starts them
            // last. They do not count for the test above: a folder without add-ons is refused even
            // when a peer is given.
            addons.push_back(&host.load(peer));
        } catch (const standin::LoadError& e) {
            throw InputError(e.what());
        }
    }
    // The project's library folders and parts are the host's before the add-ons start, so that the parts
    // keep their indexes ahead of the parts the add-ons bring.
    RunLibraryFolders libraryFolders;
    if (!options.project.empty()) {
        libraryFolders.make(staged.project);
        libraryFolders.install(host.library());
        // Taken by value on purpose: the location is rewritten and the part moved into the host,
        // while staged keeps the file's version. The order of the file is kept, as it decides the
        // part indexes that elements refer to.
        for (standin::StoredPart part : staged.project.library) {
            part.location = libraryFolders.hostLocation(part.location, host.library());
            host.library().addPart(std::move(part));
        }
    }
    ScenarioPlayer player(host, out);
    player.setVerbose(options.verbose);
    player.setSnapshotFolder(options.snapshots);
    player.setGdl(gdlExtensions, options.gdlOutput.empty() ? "gdl-output" : options.gdlOutput);
    for (auto* addon : addons) {
        host.startUp(*addon);
        printAddon(out, *addon);
        player.printNews(); // what the add-on showed while starting (an unreadable settings file, say)
    }

    if (!options.project.empty()) {
        // The tool defaults the add-ons' built-in parts gave stay, unless the file sets them; a default
        // the file sets without a library part (a layer, say) takes the built-in part and its parameters.
        auto started = std::move(host.model().project.toolDefaults);
        // Replaces the host's whole project, including the defaults set while the add-ons started,
        // which is why those were moved out on the line before and are merged back below.
        host.model().project = staged.project;
        auto& defaults = host.model().project.toolDefaults;
        for (auto& [key, tool] : started) {
            auto given = defaults.find(key);
            if (given == defaults.end()) {
                defaults.emplace(key, std::move(tool));
            } else if (!given->second.record.object.libraryPartIndex) {
                given->second.record.object.libraryPartIndex = tool.record.object.libraryPartIndex;
                given->second.record.header.hasMemo = tool.record.header.hasMemo;
                given->second.parameters = std::move(tool.parameters);
            }
        }
        host.model().language = staged.language;
        // The copied project is marked as not open, so that the openProject call below is what
        // opens it, after the language and the modeller are in place.
        host.model().project.open = false;
        standin::setModellerOn(host, staged.project.modeller);
        const std::vector<hostapi::Guid> recounted = host.openProject(options.project);
        // No GDL runs: the stand-in's fixture behaviours compute what the built-in stair and railing
        // parts' scripts would (host/README.md, "The stairs add-on's parts").
        host.library().setBehaviour("Kestrova Stair", &standin::stairPartBehaviour);
        host.library().setBehaviour("Kestrova Railing", &standin::railingPartBehaviour);
        for (const hostapi::Guid& guid : recounted) {
            // From the file's copy: the add-ons may have changed the element since it opened.
            const standin::StoredElement& given = staged.project.elements.elements.at(guid);
            // The recount is repeated on a copy of the file's record with the file's memo, so the
            // warning shows the counts as given beside those that follow from the memo. An element
            // named here must be in staged, or at() throws.
            hostapi::ElementRecord taken = given.record;
            standin::recomputeStoredCounts(taken, given.memo);
            err << "kestrova-host: warning: " << options.project << ": " << recountNote(given.record, taken) << "\n";
        }
        out << "opened " << options.project << "\n";
        player.printNews();
        player.idle(scenario);
    }

    PendingSave pending;
    pending.out = &out;
    pending.folders = &libraryFolders;
    // The player calls saveProject with pending for each "save" it plays. A false result means
    // that at least one action failed, even if the play went on under "continueOnError".
    const bool ok = player.play(scenario, &saveProject, &pending);
    // The add-ons still get their normal shutdown, unless a "quit" action has already done it.
    // Returning here skips the write below, so the text of an earlier successful "save" is dropped
    // too.
    if (!ok && !scenario.continueOnError) {
        if (!player.quitted()) {
            host.quit();
            player.printNews();
        }
        if (!options.save.empty())
            out << "not saved: " << options.save << " is left as it was\n";
        err << "kestrova-host: " << player.firstFailure() << "\n";
        return ActionFailed;
    }
    // Without a "save" of its own the run saves the project as it stands at the end.
    const bool saveAtEnd = !options.save.empty() && !pending.saved;
    if (!player.quitted()) {
        // Saved before the quit, while the add-ons are still running and can take part in the
        // host's save.
        if (saveAtEnd) {
            out << "> save\n";
            const std::string failure = saveProject(host, &pending);
            player.printNews();
            if (!failure.empty())
                throw InputError(options.save + ": " + failure);
        }
        host.quit();
        // Reached when the scenario has quit without saving. The host's save is not played then;
        // the text is built straight from the model.
        player.printNews();
    } else if (saveAtEnd) {
        pending.text = projectText(host, &libraryFolders); // the add-ons are gone: the project as they left it
        out << "  saved\n";
    }
    // The only place that writes the project file, after the host has quit on every path. A
    // failure to write throws an InputError, so the run then exits as bad input.
    if (!options.save.empty()) {
        writeFileAtomically(options.save, pending.text);
        out << "wrote " << options.save << "\n";
    }
    // Under "continueOnError" the file has been written by now, yet the first failure is still
    // reported and the exit code still says that an action failed.
    if (!ok)
        err << "kestrova-host: " << player.firstFailure() << "\n";
    return ok ? Done : ActionFailed;
}

} // namespace

int runHost(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
    Options options;
    const std::string error = parseArguments(arguments, options);
    // Tested before the error, so a request for help ends the run as done, with the text on the
    // normal output stream.
    if (options.help) {
        out << HelpText;
        return Done;
    }
    if (!error.empty()) {
        err << "kestrova-host: " << error << "\n" << Usage << " (--help: more)\n";
        return BadInput;
    }
    try {
        // InputError has its own handler ahead of the general one, since the two lead to different
        // exit codes. Anything else derived from std::exception is reported as an internal error,
        // so a problem with the user's input must be thrown as InputError to be shown as such.
        return run(options, out, err);
    } catch (const InputError& e) {
        err << "kestrova-host: " << e.what() << "\n";
        return BadInput;
    } catch (const std::exception& e) {
        err << "kestrova-host: internal error: " << e.what() << "\n";
        return Internal;
    }
}

} // namespace runner
