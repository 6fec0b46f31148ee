// The list-box and pop-up actions of dialog scripts: what each becomes, and the inputs refused.
#include <gtest/gtest.h>

#include "DialogScripts.h"
#include "ProjectFile.h"

namespace {

using Kind = standin::DialogAction::Kind;

// Wraps the action list in a minimal dialog script. The text must be well-formed JSON even in the
// tests of bad input: a syntax error would throw the JSON library's own exception from here, not
// the InputError those tests expect.
standin::DialogScript parse(const char* actions) {
    return runner::parseDialogScript(
        nlohmann::json::parse(std::string(R"({"resource": 1300, "actions": )") + actions + "}"), "scenario", "actions[0].dialog");
}

} // namespace

TEST(ListScripts, ListAndPopUpActionsCarryTheirRowsKeysAndNumbers) {
    const standin::DialogScript s = parse(R"([
        {"selectRows": {"item": 10, "rows": [2, 5]}},
        {"clickRow": {"item": 10, "row": 3, "x": 5, "y": 8, "keys": ["command", "shift"]}},
        {"headerDrag": {"item": 10, "header": 1, "to": 3}},
        {"headerResize": {"item": 10, "header": 2, "change": -4}},
        {"dragRows": {"item": 10, "rows": [2, 3], "before": 5}},
        {"pickPopUp": {"item": 20, "entry": 2}},
        {"typeInRow": {"item": 10, "column": 2, "text": "oak"}}])");
    // An ASSERT, as the checks below index into the list and must not run on a shorter one.
    ASSERT_EQ(s.actions.size(), 7u);
    EXPECT_EQ(s.actions[0].kind, Kind::SelectRows);
    EXPECT_EQ(s.actions[0].rows, (std::vector<std::int32_t>{2, 5}));
    // The keys combine as bits: shift alone gives 4 in the user item test below, so command is 1
    // and both make 5.
    EXPECT_EQ(s.actions[1].modifiers, 5u);
    EXPECT_EQ(s.actions[1].number, 3);
    EXPECT_EQ(s.actions[1].y, 8);
    // The header's target position travels in `rows`, as a list of one.
    EXPECT_EQ(s.actions[2].rows, (std::vector<std::int32_t>{3}));
    // The change in width is carried in `x` and keeps its sign, so a column can be narrowed.
    EXPECT_EQ(s.actions[3].x, -4);
    EXPECT_EQ(s.actions[4].number, 5);
    EXPECT_EQ(s.actions[5].item, 20);
    EXPECT_EQ(s.actions[6].text, "oak");
}

// Covers a row and an entry of 0 (both count from 1), rows that are not a list, an unknown key
// name, a missing "to" or "item", and a number given as text. The failing case is printed with the
// message.
TEST(ListScripts, BadListActionsAreRefused) {
    for (const char* bad :
         {R"([{"selectRows": {"item": 10, "rows": [0]}}])", R"([{"selectRows": {"item": 10, "rows": 2}}])",
          R"([{"clickRow": {"item": 10, "row": 1, "keys": ["meta"]}}])",
          R"([{"headerDrag": {"item": 10, "header": 1}}])", R"([{"pickPopUp": {"item": 20, "entry": 0}}])",
          R"([{"typeInRow": {"item": 10, "column": 1, "text": 3}}])", R"([{"dragRows": {"rows": [1], "before": 2}}])"})
        EXPECT_THROW(parse(bad), runner::InputError) << bad;
}

TEST(ListScripts, UserItemActionsCarryTheMouseWheelAndDrag) {
    const standin::DialogScript s = parse(R"([
        {"userClick": {"item": 4, "x": 30, "y": 20, "keys": ["shift"]}},
        {"userMove": {"item": 4, "x": 1, "y": 2, "buttons": ["wheel", "right"]}},
        {"userDoubleClick": {"item": 4}},
        {"wheel": {"item": 4, "x": 50, "y": 60, "trackY": -2, "steps": 3}},
        {"userDrag": {"item": 4, "x": 10, "y": 10, "toX": 60, "toY": 40, "steps": 5}}])");
    ASSERT_EQ(s.actions.size(), 5u);
    EXPECT_EQ(s.actions[0].kind, Kind::UserClick);
    EXPECT_EQ(s.actions[0].buttons, 1u); // a click holds the left button unless told
    EXPECT_EQ(s.actions[0].modifiers, 4u);
    EXPECT_EQ(s.actions[0].x, 30);
    EXPECT_EQ(s.actions[1].kind, Kind::UserMove);
    // Buttons are bits too: left is 1, as the click above shows, and wheel and right together fill
    // the next two, 2 + 4 = 6.
    EXPECT_EQ(s.actions[1].buttons, 6u);
    // Given with an item alone, so the position may be left out.
    EXPECT_EQ(s.actions[2].kind, Kind::UserDoubleClick);
    EXPECT_EQ(s.actions[3].kind, Kind::Wheel);
    EXPECT_EQ(s.actions[3].trackY, -2);
    EXPECT_EQ(s.actions[3].steps, 3);
    EXPECT_EQ(s.actions[4].kind, Kind::UserDrag);
    EXPECT_EQ(s.actions[4].toX, 60);
    EXPECT_EQ(s.actions[4].steps, 5);
    // Refused here: a missing item, a button name that is not known (the middle one is called
    // "wheel"), zero wheel steps, and a drag without its full end point.
    for (const char* bad : {R"([{"userClick": {"x": 1}}])", R"([{"userMove": {"item": 4, "buttons": ["middle"]}}])",
                            R"([{"wheel": {"item": 4, "steps": 0}}])", R"([{"userDrag": {"item": 4, "toX": 1}}])"})
        EXPECT_THROW(parse(bad), runner::InputError) << bad;
}
