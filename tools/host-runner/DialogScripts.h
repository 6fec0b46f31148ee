#pragma once
// Dialog scripts in a scenario: {"dialog": {"resource": 32600, "actions": [...]}} (or "title" in
// place of "resource") queues the user's actions for the next dialog of that resource or title.
// Actions, each a name or an object with one key:
//   "ok", "cancel"                                   click item 1 or 2
//   {"click": 3}, {"doubleClick": 3}, {"focus": 4}   an item
//   {"type": {"item": 4, "text": "abc", "perKeystroke": false}}
//   {"closeRequest": true}                           the host asks to close (true: accepted)
//   {"switchTab": {"item": 3, "page": 2}}, {"clickTab": {"item": 3, "page": 2}}   pages from 1
//   {"hotKey": 1}                                    a registered key id
//   {"resize": {"dx": 20, "dy": -10}}
//   {"dragOver": {"x": 30, "y": 40}}, {"drop": {"x": 30, "y": 40}}   relative to the panel
//   {"selectRows": {"item": 10, "rows": [2, 5]}}     list rows from 1
//   {"clickRow": {"item": 10, "row": 3, "x": 5, "y": 8, "keys": ["shift"]}}, {"doubleClickRow": ...}
//   {"headerClick": {"item": 10, "header": 2}}, {"headerDrag": {..., "to": 3}}, {"headerResize": {..., "change": 12}}
//   {"dragRows": {"item": 10, "rows": [2, 3], "before": 5}}
//   {"pickPopUp": {"item": 20, "entry": 2}}, {"typeInRow": {"item": 10, "column": 2, "text": "oak"}}
//   {"selectTreeItems": {"item": 5, "items": [2, 3]}}   tree item ids from 1
//   {"clickTreeItem": {"item": 5, "treeItem": 2}}, {"doubleClickTreeItem": ...}
//   {"expandTreeItem": {"item": 5, "treeItem": 2, "keys": ["option"]}}, {"collapseTreeItem": ...}
//   {"dragTreeItem": {"item": 5, "treeItem": 2, "onto": 4, "x": 0, "y": 0}}   onto 0: out of the view
//   {"toggle": 7}, {"chooseRadio": 8}                a check box, a radio button
//   {"pickAttribute": {"item": 9, "index": 3}}       an attribute chooser's index from 1
// Unknown keys, missing ones and numbers out of range are errors.
#include <ostream>
#include <string>

#include <nlohmann/json.hpp>

#include "standin/DialogManager.h"

namespace runner {

// Throws InputError naming origin and the key path of the fault (path is the script's own).
standin::DialogScript parseDialogScript(const nlohmann::json& value, const std::string& origin,
                                        const std::string& path);
std::string describeDialogScript(const standin::DialogScript& script);
// The faults of the dialog scripts played since the last call (actions the dialog could not take,
// dialogs the host aborted) as one line, "" when there were none.
std::string newDialogScriptFaults(const standin::DialogManager& dialogs, std::size_t& shown);
// The dialogs recorded since the last call, before record end: one line per opening or closing with the
// item states.
void printDialogRecords(const standin::DialogManager& dialogs, std::size_t& shown, std::ostream& out,
                        std::size_t end = std::size_t(-1));
// Writes a PNG of every dialog at its opening and closing into the folder (the runner's --snapshots).
void writeDialogSnapshots(standin::DialogManager& dialogs, const std::string& folder);

} // namespace runner
