#pragma once
// The stand-in's in-memory model of what the core serves: the project, the application, the
// toolbox and groups, menu item states, and what the add-ons produced (undo steps, report window,
// debug output, alerts). Everything is plain data a test can read and set.
#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "hostapi/Guid.h"
#include "hostapi/Requests.h"
#include "hostapi/Resources.h"
#include "standin/AttributeTable.h"
#include "standin/NavigatorTree.h"
#include "standin/DatabaseRegistry.h"
#include "standin/ElementStore.h"

namespace standin {

struct ModuleBlock {
    std::int32_t dataVersion = 0;
    std::uint16_t platformSign = 0;
    std::vector<unsigned char> bytes;
};

struct ProjectModel {
    bool open = true;
    bool untitled = true;
    std::string location;
    bool teamwork = false;
    std::int16_t userId = 0;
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
    // Menu item states by (add-on name, menu id, item index).
    std::map<std::tuple<std::string, std::int16_t, std::int32_t>, MenuItemState> menuItems;

    std::vector<UndoStep> undoSteps;
    std::vector<std::string> report;      // each text written to the report window
    std::vector<std::string> debugOutput; // each debug print
    std::vector<AlertRecord> alerts;
    std::deque<std::int16_t> alertAnswers;
    std::deque<std::int16_t> layerChoices; // answers of 'BADL'; empty: the user chooses nothing
    std::vector<std::int32_t> sleeps;
};

} // namespace standin
