// The element ID filter dialog through the stand-in's dialog scripts: the rows of an expression, the
// in-place editors, Add Filter, Or, Remove and the type-code box, and the expression OK writes back.
#include "JoineryFixture.h"

#include "tools/ElementIDFilterDialog.h"

#include "presets/settings/Setting.h"

namespace joinerytest {
namespace {

using Kind = standin::DialogAction::Kind;
using Rows = std::vector<std::vector<std::string>>; // connective, condition, value
using D = ElementIDFilterDialog;

standin::DialogManager& dialogs() {
    return standin::elementAreas().dialogs;
}

standin::DialogAction act(Kind kind, std::int16_t item = 0, std::int32_t number = 0) {
    standin::DialogAction a{kind, item};
    a.number = number;
    return a;
}

standin::DialogAction selectRow(std::int32_t row) { // from 0
    standin::DialogAction a{Kind::SelectRows, D::ListItem};
    a.rows = {row + 1};
    return a;
}

standin::DialogAction typeValue(const std::string& text) {
    standin::DialogAction a{Kind::TypeInRow, D::ListItem};
    a.number = D::ValueColumn + 1;
    a.text = text;
    return a;
}

// The dialog with the rows it showed when it opened and when it was accepted.
class RecordingDialog : public D {
public:
    using D::D;
    void onOpened() override {
        D::onOpened();
        atOpen = rows();
    }
    void onAccept(ActionEvent& event) override {
        atAccept = rows();
        conditionControlOn = getList()->isColumnControlEnabled(ConditionColumn);
        addTop = standin::elementAreas().dialogs.item(getPanelId(), AddItem)->rect.top;
        okTop = standin::elementAreas().dialogs.item(getPanelId(), OkItem)->rect.top;
        listBottom = standin::elementAreas().dialogs.item(getPanelId(), ListItem)->rect.bottom;
        D::onAccept(event);
    }
    Rows rows() const {
        Rows out;
        for (std::int16_t row = 0; row < getList()->getCount(); ++row) {
            std::vector<std::string> cells;
            for (std::int16_t column : {ConnectiveColumn, ConditionColumn, ValueColumn}) {
                String text;
                if (const std::unique_ptr<Setting> value(getList()->getValue(row, column)); value)
                    value->getText(text);
                cells.emplace_back(text.getText());
            }
            out.push_back(cells);
        }
        return out;
    }
    Rows atOpen, atAccept;
    bool conditionControlOn = false;
    std::int32_t addTop = 0, okTop = 0, listBottom = 0;
};

class ElementIDFilterDialogTest : public JoineryTest {
protected:
    std::int16_t run(RecordingDialog& dialog, std::vector<standin::DialogAction> actions) {
        dialogs().script(standin::DialogScript{D::ResourceId, {}, std::move(actions)});
        return dialog.open();
    }
    static std::string text(const ScheduleFilter& filter) { return filter.getText(); }
};

TEST_F(ElementIDFilterDialogTest, OpensWithOneRowPerValueAndGivesTheSameExpressionBack) {
    RecordingDialog dialog(ScheduleFilter(String("<CO>12<OR>14<AN><NS>D")), false);
    EXPECT_EQ(run(dialog, {act(Kind::Ok)}), 1);
    EXPECT_EQ(dialog.atOpen,
              (Rows{{"Element ID", "Contains", "12"}, {"", "Or", "14"}, {"And", "Does Not Start With", "D"}}));
    EXPECT_EQ(text(dialog.getExpression()), "<CO>12<OR>14<AN><NS>D");
    EXPECT_FALSE(dialog.isTypeCode());
}

// Add Filter, a value typed into the row, Or and another value: the expression of the example.
TEST_F(ElementIDFilterDialogTest, AddFilterOrAndTypedValuesMakeTheExpression) {
    RecordingDialog dialog(ScheduleFilter(), false);
    EXPECT_EQ(run(dialog, {act(Kind::Click, D::AddItem), typeValue("12"), act(Kind::Click, D::OrItem), typeValue("14"),
                           act(Kind::Click, D::AddItem), act(Kind::PickPopUp, D::ConditionItem, 5), typeValue("D"),
                           act(Kind::Ok)}),
              1);
    EXPECT_EQ(dialog.atAccept,
              (Rows{{"Element ID", "Contains", "12"}, {"", "Or", "14"}, {"And", "Does Not Start With", "D"}}));
    EXPECT_EQ(text(dialog.getExpression()), "<CO>12<OR>14<AN><NS>D");
}

// On an "Or" row the condition cannot change: the pop-up is off and a pick changes nothing.
TEST_F(ElementIDFilterDialogTest, AnOrRowKeepsItsCondition) {
    RecordingDialog dialog(ScheduleFilter(String("<CO>12<OR>14")), true);
    EXPECT_EQ(run(dialog, {selectRow(1), act(Kind::PickPopUp, D::ConditionItem, 3), selectRow(0),
                           act(Kind::PickPopUp, D::ConditionItem, 2), selectRow(1), act(Kind::Ok)}),
              1);
    EXPECT_FALSE(dialog.conditionControlOn);
    EXPECT_EQ(dialog.atAccept, (Rows{{"Type Code + Element ID", "Starts With", "12"}, {"", "Or", "14"}}));
    EXPECT_EQ(text(dialog.getExpression()), "<SW>12<OR>14");
    EXPECT_TRUE(dialog.isTypeCode());
}

TEST_F(ElementIDFilterDialogTest, RemoveKeepsTheFirstRowWhileOthersFollowIt) {
    {
        // Row 0 stays while another row follows; the "Or" row goes, then row 0, the only row.
        RecordingDialog dialog(ScheduleFilter(String("<CO>12<OR>14")), false);
        EXPECT_EQ(run(dialog, {selectRow(0), act(Kind::Click, D::RemoveItem), selectRow(1),
                               act(Kind::Click, D::RemoveItem), act(Kind::Click, D::RemoveItem), act(Kind::Ok)}),
                  1);
        EXPECT_TRUE(dialog.atAccept.empty());
        EXPECT_EQ(text(dialog.getExpression()), "");
    }
    {
        // Removing the last row selects the new last row; nothing selected removes nothing.
        RecordingDialog dialog(ScheduleFilter(String("<CO>1<AN><NC>2<OR>3")), false);
        EXPECT_EQ(run(dialog, {selectRow(2), act(Kind::Click, D::RemoveItem), act(Kind::Click, D::RemoveItem),
                               act(Kind::SelectRows, D::ListItem), act(Kind::Click, D::RemoveItem), act(Kind::Ok)}),
                  1);
        EXPECT_EQ(text(dialog.getExpression()), "<CO>1");
    }
}

// A row left without a value ends the expression; the box switches row 0's connective; Cancel keeps
// what was given.
TEST_F(ElementIDFilterDialogTest, AnEmptyValueEndsTheExpressionAndCancelKeepsIt) {
    {
        RecordingDialog dialog(ScheduleFilter(String("<CO>1<AN><EW>9")), false);
        EXPECT_EQ(run(dialog,
                      {selectRow(0), act(Kind::Click, D::AddItem), act(Kind::Toggle, D::TypeCodeItem), act(Kind::Ok)}),
                  1);
        EXPECT_EQ(
            dialog.atAccept,
            (Rows{{"Type Code + Element ID", "Contains", "1"}, {"And", "Contains", ""}, {"And", "Ends With", "9"}}));
        EXPECT_EQ(text(dialog.getExpression()), "<CO>1");
        EXPECT_TRUE(dialog.isTypeCode());
    }
    {
        RecordingDialog dialog(ScheduleFilter(String("<CO>1")), false);
        EXPECT_EQ(run(dialog, {selectRow(0), typeValue("7"), act(Kind::Toggle, D::TypeCodeItem), act(Kind::Cancel)}),
                  2);
        EXPECT_EQ(text(dialog.getExpression()), "<CO>1");
        EXPECT_FALSE(dialog.isTypeCode());
    }
}

TEST_F(ElementIDFilterDialogTest, SizeColumnsValueLimitAndGrowth) {
    RecordingDialog dialog(ScheduleFilter(String("<CO>1")), false);
    std::int16_t panel = 0;
    dialogs().onRecord = [&](const standin::DialogRecord& r) {
        if (!r.atOpen || r.resourceId != D::ResourceId)
            return;
        panel = r.panelId;
        EXPECT_EQ(r.title, "Element ID Filter");
        EXPECT_EQ(dialog.getMinSize(0).x, 560);
        EXPECT_EQ(dialog.getMinSize(0).y, 256);
        const auto* list = dialogs().listBox(panel, D::ListItem);
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->tabs.size(), 4u);
        EXPECT_EQ(list->tabs[1].left, 170);
        EXPECT_EQ(list->tabs[3].right - list->tabs[3].left, 90);
        EXPECT_EQ(dialogs().item(panel, D::ValueItem)->maxLength, 20);
        EXPECT_FALSE(dialogs().item(panel, D::OrTextItem)->visible);
    };
    standin::DialogAction grow{Kind::Resize};
    grow.y = 40;
    EXPECT_EQ(run(dialog, {grow, act(Kind::Ok)}), 1);
    dialogs().onRecord = nullptr;
    EXPECT_NE(panel, 0);
    // The list grows with the dialog; the buttons below it move.
    EXPECT_EQ(dialog.listBottom, 228);
    EXPECT_EQ(dialog.addTop, 230);
    EXPECT_EQ(dialog.okTop, 266);
}

} // namespace
} // namespace joinerytest
