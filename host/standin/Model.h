#pragma once
// The stand-in's in-memory model of what the core serves: the project, the application, the
// toolbox and groups, menu item states, and what the add-ons produced (undo steps, report window,
// debug output, alerts). Everything is plain data a test can read and set.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "hostapi/Guid.h"
#include "hostapi/ProjectServices.h"
#include "hostapi/Requests.h"
#include "hostapi/Resources.h"
#include "standin/AttributeTable.h"
#include "standin/DatabaseRegistry.h"
#include "standin/ElementStore.h"
#include "standin/LibraryParts.h"
#include "standin/NavigatorTree.h"

namespace standin {

struct ModuleBlock {
    std::int32_t dataVersion = 0;
    std::uint16_t platformSign = 0;
    std::vector<unsigned char> bytes;
};

// A lockable set of a shared project ("LayerSettingsDialog"): held by no user (0) or by one.
struct LockableSet {
    hostapi::Guid guid;
    std::int16_t holder = 0;
};

// A tool's default element: its record (the header's layer included), memo parts, library-part
// parameters (handed out as the memo's parameter handle) and user data.
struct ToolDefault {
    hostapi::ElementRecord record;
    MemoParts memo; // the parameters are kept below
    std::vector<PartParameter> parameters;
    std::optional<hostapi::UserData> userData;
};

struct ProjectModel {
    bool open = true;
    bool untitled = true;
    std::string location;
    bool teamwork = false;   // the project is shared
    bool connected = true;   // a shared project reaches its server
    std::int16_t userId = 0; // the current user of a shared project
    // Team work ('SHAR' answers the users only in a shared project).
    std::vector<hostapi::UserRecord> users;
    std::set<hostapi::Guid> reserved; // elements reserved by this user's requests, not yet released
    std::map<std::string, LockableSet> lockableSets;
    hostapi::ProjectNotes notes;
    std::optional<hostapi::LocationRecord> geoLocation; // none: 'GPLA' fails
    std::int16_t layerCombination = 0;                  // 0: none current, 'GCLC' fails
    // The project asks for bodies made by the modeller (the runner switches it on when opening it).
    bool modeller = false;
    // The one table of tool defaults by (type, variation), which every default request reads and
    // writes; a variation not set falls back to the type's variation 0.
    std::map<std::pair<std::int16_t, std::uint32_t>, ToolDefault> toolDefaults;
    // The default of (type, variation), else of (type, 0); null when neither is set.
    ToolDefault* findToolDefault(std::int16_t type, std::uint32_t variation);
    // The default of (type, variation) to write into: when not set yet it starts as a copy of what
    // findToolDefault gives, or as a zero record of the type.
    ToolDefault& toolDefault(std::int16_t type, std::uint32_t variation);
    hostapi::Guid renovationFilter;
    // Module data blocks of each add-on (by its module id) under their names.
    std::map<std::tuple<std::int32_t, std::int32_t, std::string>, ModuleBlock> moduleData;
    // The project navigator's maps and entries.
    NavigatorTree navigator;
    // The project's databases (views), storeys and layouts.
    DatabaseRegistry views;
    // The project's attribute tables (served by the attribute area).
    AttributeStore attributes;
    // The project's elements (served by the element database).
    ElementStore elements;
    // The library parts a project file brings (the runner loads them into the host's library at its
    // opening, in order: the first is part 1). A part's location is "folder/file" in one of the
    // project's library folders below, or in "Embedded Library", the project's embedded library.
    std::vector<StoredPart> library;
    // The project's library folders by name, which the runner makes for the run, and the selected one
    // (empty: the embedded library).
    struct LibraryFolder {
        std::string name;
        bool readOnly = false;
    };
    std::vector<LibraryFolder> libraryFolders;
    std::string selectedLibraryFolder;
};

struct UndoStep {
    int order = 0;
    std::string name;
    std::string addon;
    hostapi::Result answer = 0;
};

struct AlertRecord {
    std::int16_t kind = 0;
    std::string title, largeText, smallText;
    std::vector<std::string> buttons; // the buttons shown
    std::int16_t answer = 1;
    bool defaulted = false; // no queued answer: the first button
    std::string addon;
};

// Why an add-on could not read its project data, as it told the host.
struct LoadErrorRecord {
    std::string addon, text;
};

struct MenuItemState {
    std::int32_t flags = 0;
    std::string text; // set by 'SMIT'; empty: the resource text
};

struct Model {
    ProjectModel project;
    std::string language = "INT";
    std::map<std::int32_t, std::string> specialFolders; // 'GSPF' folder id -> path ending with "/"
    bool groupsSuspended = false;
    hostapi::ToolBoxItem activeTool;
    std::vector<hostapi::ToolBoxItem> toolSettingsOpened; // 'SETD'
    // Plays the user in the tool settings dialog ('SETD'): may change the tool's defaults; false
    // cancels the dialog. Unset, the dialog closes unchanged.
    std::function<bool(const hostapi::ToolBoxItem&)> toolSettingsScript;
    // Plays the user in the object settings dialog ('OBJS'): changes the record and may replace the
    // parameter handle; an answer other than 0 cancels. Unset, the dialog is cancelled.
    std::function<hostapi::Result(hostapi::ObjectSettingsRequest&)> objectSettingsScript;
    std::vector<hostapi::Guid> refreshed; // 'RFSH'
    // Menu item states by (add-on name, menu id, item index).
    std::map<std::tuple<std::string, std::int16_t, std::int32_t>, MenuItemState> menuItems;

    std::vector<UndoStep> undoSteps;
    std::vector<std::string> report;      // each text written to the report window
    std::vector<std::string> debugOutput; // each debug print
    std::vector<AlertRecord> alerts;
    std::vector<LoadErrorRecord> loadErrors;
    std::deque<std::int16_t> alertAnswers;
    std::deque<std::int16_t> layerChoices; // answers of 'BADL'; empty: the user chooses nothing
    std::vector<std::int32_t> sleeps;
};

} // namespace standin
