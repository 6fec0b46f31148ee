// The tree-view, check-box, radio-button and attribute-chooser actions of dialog scripts: the fields
// each action carries, and the one error line (with the key path) for each bad input.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DialogScripts.h"
#include "JsonInput.h"

namespace {

using Kind = standin::DialogAction::Kind;

// Wraps one action's JSON text in a complete script, so a test case only has to spell out the
// action itself. The action is spliced in as text, so malformed JSON would throw the JSON
// library's own exception, not the InputError the bad-input test catches. The last two arguments
// turn up at the front of the error lines, as "scenario: actions[0].dialog".
standin::DialogScript parse(const std::string& action) {
    return runner::parseDialogScript(nlohmann::json::parse(R"({"resource": 1300, "actions": [)" + action + "]}"),
                                     "scenario", "actions[0].dialog");
}

// One accepted action and the fields it must produce. The table fills this aggregate by position,
// so reordering members shifts every row's expectations. Fields an action doesn't use are expected
// to be 0 or empty, which also catches a value parsed into the wrong field.
struct Valid {
    const char* json;
    Kind kind;
    std::int16_t item;
    std::int32_t number;
    std::int32_t target;
    std::vector<std::int32_t> rows;
    std::uint32_t modifiers;
    std::int16_t x, y;
};

} // namespace

TEST(TreeScripts, ActionsCarryTheirFields) {
    // Both "treeItem" and "index" land in number, "onto" in target and "items" in rows. The 70000
    // row proves number is wider than 16 bits. Keys combine into one mask: "option" alone gives 2,
    // "command" with "shift" gives 5. An empty "items" list is valid, and so is "onto" 0.
    const std::vector<Valid> cases{
        {R"({"selectTreeItems": {"item": 5, "items": [2, 3]}})", Kind::SelectTreeItems, 5, 0, 0, {2, 3}, 0, 0, 0},
        {R"({"selectTreeItems": {"item": 5, "items": []}})", Kind::SelectTreeItems, 5, 0, 0, {}, 0, 0, 0},
        {R"({"clickTreeItem": {"item": 5, "treeItem": 2}})", Kind::ClickTreeItem, 5, 2, 0, {}, 0, 0, 0},
        {R"({"doubleClickTreeItem": {"item": 6, "treeItem": 70000}})",
         Kind::DoubleClickTreeItem,
         6,
         70000,
         0,
         {},
         0,
         0,
         0},
        {R"({"expandTreeItem": {"item": 5, "treeItem": 2, "keys": ["option"]}})",
         Kind::ExpandTreeItem,
         5,
         2,
         0,
         {},
         2,
         0,
         0},
        {R"({"collapseTreeItem": {"item": 5, "treeItem": 4, "keys": ["command", "shift"]}})",
         Kind::CollapseTreeItem,
         5,
         4,
         0,
         {},
         5,
         0,
         0},
        {R"({"collapseTreeItem": {"item": 5, "treeItem": 4}})", Kind::CollapseTreeItem, 5, 4, 0, {}, 0, 0, 0},
        {R"({"dragTreeItem": {"item": 5, "treeItem": 2, "onto": 4}})", Kind::DragTreeItem, 5, 2, 4, {}, 0, 0, 0},
        {R"({"dragTreeItem": {"item": 5, "treeItem": 2, "onto": 0, "x": -3, "y": 9}})",
         Kind::DragTreeItem,
         5,
         2,
         0,
         {},
         0,
         -3,
         9},
        {R"({"toggle": 7})", Kind::Toggle, 7, 0, 0, {}, 0, 0, 0},
        {R"({"chooseRadio": 8})", Kind::ChooseRadio, 8, 0, 0, {}, 0, 0, 0},
        {R"({"pickAttribute": {"item": 9, "index": 3}})", Kind::PickAttribute, 9, 3, 0, {}, 0, 0, 0},
    };
    for (const Valid& c : cases) {
        SCOPED_TRACE(c.json);
        const standin::DialogScript s = parse(c.json);
        // Fatal on purpose: the next line indexes the first action, which must not happen on an
        // empty list.
        ASSERT_EQ(s.actions.size(), 1u);
        const standin::DialogAction& a = s.actions[0];
        EXPECT_EQ(a.kind, c.kind);
        EXPECT_EQ(a.item, c.item);
        EXPECT_EQ(a.number, c.number);
        EXPECT_EQ(a.target, c.target);
        EXPECT_EQ(a.rows, c.rows);
        EXPECT_EQ(a.modifiers, c.modifiers);
        EXPECT_EQ(a.x, c.x);
        EXPECT_EQ(a.y, c.y);
    }
}

TEST(TreeScripts, BadActionsGiveOneLineNamingTheirPath) {
    // The first "actions[0]" comes from the path handed to parse, the second from the script's own
    // list, where the action under test is the only entry.
    const std::string at = "scenario: actions[0].dialog.actions[0].";
    // A missing key is reported under its own path, a bad list element with its index. The "rows"
    // case has an unknown key and also lacks "items"; the unknown key must be the one reported.
    // "shift" is refused on a click although collapsing accepts it, and 40000 is above 32767, the
    // largest 16-bit item number.
    const std::vector<std::pair<const char*, std::string>> cases{
        {R"({"selectTreeItems": {"item": 5, "items": [2, 0]}})", at + "selectTreeItems.items[1]: "},
        {R"({"selectTreeItems": {"item": 5, "items": 2}})", at + "selectTreeItems.items: "},
        {R"({"selectTreeItems": {"items": [2]}})", at + "selectTreeItems.item: "},
        {R"({"selectTreeItems": {"item": 5, "rows": [2]}})", at + "selectTreeItems.rows: "},
        {R"({"clickTreeItem": {"item": 5, "treeItem": 0}})", at + "clickTreeItem.treeItem: "},
        {R"({"doubleClickTreeItem": {"item": 0, "treeItem": 2}})", at + "doubleClickTreeItem.item: "},
        {R"({"clickTreeItem": {"item": 5, "treeItem": 2, "keys": ["shift"]}})", at + "clickTreeItem.keys: "},
        {R"({"expandTreeItem": {"item": 5, "treeItem": 2, "keys": ["meta"]}})", at + "expandTreeItem.keys[0]: "},
        {R"({"collapseTreeItem": {"item": 5, "treeItem": "2"}})", at + "collapseTreeItem.treeItem: "},
        {R"({"dragTreeItem": {"item": 5, "treeItem": 2}})", at + "dragTreeItem.onto: "},
        {R"({"dragTreeItem": {"item": 5, "treeItem": 2, "onto": -1}})", at + "dragTreeItem.onto: "},
        {R"({"toggle": 0})", at + "toggle: "},
        {R"({"toggle": {"item": 7}})", at + "toggle: "},
        {R"({"chooseRadio": 40000})", at + "chooseRadio: "},
        {R"({"pickAttribute": {"item": 9, "index": 0}})", at + "pickAttribute.index: "},
        {R"({"pickAttribute": {"item": 9}})", at + "pickAttribute.index: "},
        {R"({"pickAttribute": 9})", at + "pickAttribute: "},
    };
    for (const auto& [json, prefix] : cases) {
        SCOPED_TRACE(json);
        try {
            parse(json);
            // Reached only when parse accepted the bad input. The failure is non-fatal, so the
            // remaining cases still run.
            ADD_FAILURE() << "accepted";
        } catch (const runner::InputError& e) {
            const std::string line = e.what();
            // Searching backwards from position 0 can match only at the start, so this is a
            // "starts with" test. Because each prefix ends in ": ", the path must end there too:
            // "toggle.item: " would not pass for "toggle: ". The wording after it is left free.
            EXPECT_EQ(line.rfind(prefix, 0), 0u) << line;
            EXPECT_EQ(line.find('\n'), std::string::npos) << line;
        }
    }
}
