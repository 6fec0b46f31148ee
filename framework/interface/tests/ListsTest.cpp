// List boxes with column editors, their events and iterators, pop-up menus in both forms and the text
// filter of user-data views, in an open dialog of the stand-in host and driven by the user's actions.
#include "DialogFixture.h"

#include <stdexcept>

#include "interface/Dialog.h"
#include "interface/DropSubscriber.h"
#include "interface/ListControl.h"
#include "interface/PopupMenu.h"
#include "interface/UserDataStringFilter.h"
#include "presets/settings/NumberSettings.h"
#include "presets/settings/StringSetting.h"
#include "shipping/TextStyle.h"

using namespace dialogtest;
using Kind = standin::DialogAction::Kind;

namespace {

// ItemDialog.h uses id 1300 for a dialog with other items. The items that count here are the ones
// SetUp defines under this id.
constexpr std::int16_t ListsDialog = 1300;

// The dialog: an editor field (5), a list box (10), a field above the list's id range (12), a
// dialog-manager pop-up with five items (20), the filter's pop-up and field (21, 22) and a UC pop-up
// (23, a user item).
class Lists : public Dialog {
public:
    Lists() : Dialog(ListsDialog, true) {}
    // The editor and the list exist before makeControls runs, so a test's hook can use both. The
    // list starts with no rows and three columns 40 wide. The control objects are not deleted
    // here, since the panel owns them.
    void onOpen() override {
        editor = new EditText(ControlLink(5, this));
        list = new ListControl(ControlLink(10, this), 0, 3, ListColumnStyle(40, 0));
        if (makeControls)
            makeControls(*this);
    }
    // Hands control to the test body: run stores its wrapper in whileOpen, and the body's checks
    // execute inside this call, while the host items exist.
    void onOpened() override {
        if (whileOpen)
            whileOpen(*this);
    }
    EditText* editor = nullptr;
    ListControl* list = nullptr;
    std::function<void(Lists&)> makeControls, whileOpen;
};

// The rectangle follows from the id, so the table in SetUp needs no coordinates: id 10 gives {10,
// 60, 200, 80}. Neighbouring ids such as 20 and 21 overlap, which does no harm because the tests
// address items by id.
hostapi::DialogItem itemOf(std::int16_t id, std::int32_t kind, std::string text = {}) {
    hostapi::DialogItem item;
    item.id = id;
    item.kind = kind;
    item.rect = {10, 10 + id * 5, 200, 30 + id * 5};
    item.text = std::move(text);
    return item;
}

class ListsFixture : public DialogFixture {
protected:
    void SetUp() override {
        DialogFixture::SetUp();
        namespace k = hostapi::dgitem;
        // The text of a pop-up is its entry list, split at the line breaks, so item 20 starts with
        // five entries. Items 21 and 23 get no text, so their entries come from the control
        // classes or from the test.
        dialogs().defineDialog(ListsDialog,
                               {itemOf(1, k::Button, "OK"), itemOf(2, k::Button, "Cancel"), itemOf(5, k::EditText),
                                itemOf(10, k::ListBox), itemOf(12, k::EditText), itemOf(20, k::PopUp, "a\nb\nc\nd\ne"),
                                itemOf(21, k::PopUp), itemOf(22, k::EditText), itemOf(23, k::UserItem)},
                               "Lists");
    }
    // Runs the body in the open dialog, then closes it with OK.
    void run(Lists& dialog, const std::function<void(Lists&)>& body) {
        // Proves that the body was reached. Without it a test whose hook is not called would pass
        // without a single check.
        bool ran = false;
        dialog.whileOpen = [&](Lists& d) {
            // Set before the body runs, because play, box and the direct calls to dialogs() in the
            // tests address the host's items through this id.
            panel = d.getPanelId();
            body(d);
            ran = true;
        };
        // The closing action is queued before open, which returns when the dialog has ended. The
        // expected result 1 is the id of the OK button.
        script(ListsDialog, {ok()});
        ASSERT_EQ(dialog.open(), 1);
        // A failed ASSERT leaves only the function it stands in, so after a failure here the
        // calling test still executes the checks that follow its call of run.
        ASSERT_TRUE(ran);
    }
    void play(standin::DialogAction action) { dialogs().play(panel, action); }
    // Rows in an action count from 1 as the host does, while the controls count from 0: selecting
    // {4} makes row 3 the edited one. For a drag, number is the place it goes to.
    static standin::DialogAction rowsAction(Kind kind, std::int16_t item, std::vector<std::int32_t> rows,
                                            std::int32_t number = 0) {
        standin::DialogAction a{kind, item};
        a.rows = std::move(rows);
        a.number = number;
        return a;
    }
    // The host's own record of item 10, so a test can compare what the control reports with what
    // reached the host. It needs panel, so call it within the body given to run.
    standin::DialogManager::ListBox& box() { return *dialogs().listBox(panel, 10); }
    // A host row holds texts only as far as they were set, so a missing column is read as an empty
    // cell instead of being indexed past the end.
    std::vector<std::string> cells(std::int16_t column) {
        std::vector<std::string> out;
        for (const auto& r : box().rows)
            out.push_back(r.texts.size() > std::size_t(column) ? r.texts[std::size_t(column)] : "");
        return out;
    }
    // Goes through the control's iterator in mode 2, not the host's flags, so comparing its result
    // also tests the walk over the selection.
    std::vector<std::int32_t> selectedRows(const ListControl& list) {
        std::vector<std::int32_t> out;
        for (auto it = list.begin(2); it != list.end(); ++it)
            out.push_back(it->getRow());
        return out;
    }
    // Brings the list to exactly this number of rows, dropping or adding at the end, and rewrites
    // column 0. It does not write the other columns, so a test that reuses the list must not
    // expect them to be blank.
    static void fill(ListControl& list, std::int16_t rows) {
        list.resize(rows, list.getColumns());
        for (std::int16_t r = 0; r < rows; ++r)
            list.setCellText(String(("r" + std::to_string(r)).c_str()), r, 0);
    }
    // Gives a null value a visible text, so a missing value shows up as a failed comparison and
    // not as a crash.
    static std::string textOf(const Setting* value) {
        String text;
        if (value)
            value->getText(text);
        return value ? text.getText() : "<null>";
    }
    std::int16_t panel = 0;
};

// Reduces the host's tabs to left and right edges, so a whole column layout is compared in one
// check.
std::vector<std::pair<int, int>> tabsOf(const standin::DialogManager::ListBox& box) {
    std::vector<std::pair<int, int>> out;
    for (const auto& t : box.tabs)
        out.emplace_back(t.left, t.right);
    return out;
}

} // namespace

// Column edges come from the widths and the gap unless a style brings its own start; the hit
// tests, text styles, header items and column count are then checked on that layout.
TEST_F(ListsFixture, ColumnsAreLaidOutFromTheRunningSumAndHitTestsIncludeTheEdges) {
    Lists dialog;
    run(dialog, [&](Lists& d) {
        ListControl& list = *d.list;
        list.setColumnGap(4);
        list.setColumnStyle(ListColumnStyle(100, 0), 0);
        list.setColumnStyle(ListColumnStyle(50, 0), 1);
        list.setColumnStyle(ListColumnStyle(80, 0), 2);
        // With a gap of 4, column 0 ends at 100, column 1 runs from 100 + 4 to 154 and column 2
        // from 154 + 4 to 238.
        EXPECT_EQ(tabsOf(box()), (std::vector<std::pair<int, int>>{{0, 100}, {104, 154}, {158, 238}}));
        EXPECT_EQ(box().tabs[0].format2, 4096);
        // A start other than 0 places the column there, but the running sum still counts its width
        // as if it stood in line: column 2 stays at 100 + 4 + 50 + 4 = 158 and does not move
        // behind 350.
        list.setColumnStyle(ListColumnStyle(50, 300), 1);
        EXPECT_EQ(tabsOf(box()), (std::vector<std::pair<int, int>>{{0, 100}, {300, 350}, {158, 238}}));

        // x = 100 is the right edge of column 0 and still belongs to it; 102 lies in the gap
        // before 104 and hits no column.
        EXPECT_EQ(list.columnAt(ScreenPoint(100, 0), true), 0);
        EXPECT_EQ(list.columnAt(ScreenPoint(102, 0), true), -1);
        fill(list, 3);
        const std::int16_t header = list.getHeaderHeight(), row = list.getItemHeight();
        // The lower edge of row 0 still counts as row 0, while one unit below the last of the
        // three rows is off the list.
        EXPECT_EQ(list.rowAt(ScreenPoint(0, std::int16_t(header + row)), true), 0);
        EXPECT_EQ(list.rowAt(ScreenPoint(0, std::int16_t(header + 3 * row + 1)), true), -1);

        struct StyleCase {
            std::uint16_t face;
            std::int16_t hostStyle;
        };
        // The host style is not a plain combination of the face bits: faces 1 and 2 give 16 and
        // 32, but face 3 gives 0, and 48 belongs to face 4. The cases write to the same cell, so
        // they also show that a new style replaces the old one.
        for (const StyleCase& c : {StyleCase{1, 16}, StyleCase{2, 32}, StyleCase{4, 48}, StyleCase{3, 0}}) {
            TextStyle style;
            style.face = c.face;
            style.colour = Colour(1.0, 0.0, 0.0, 1.0);
            list.setTextStyle(style, 1, 0);
            EXPECT_EQ(box().rows[1].style, c.hostStyle) << c.face;
            EXPECT_EQ(box().rows[1].textColour[0], 65535) << c.face;
        }
        TextStyle small;
        // The size is in millimetres: 10 points at 72 to the inch of 25.4 mm, about 3.53. The 32
        // expected in the header value is the host style of face 2, as in the table above.
        small.size = 10 * 25.4 / 72;
        small.face = 2;
        list.setHeaderItemCount(2);
        list.setHeaderItemFont(small, 1);
        EXPECT_EQ(box().header[1].values[3], 4 | 32);
        list.setHeaderItemText(String("never"), 2); // past the header items: nothing
        EXPECT_TRUE(list.getHeaderItemText(2).isEmpty());

        // Columns are added and dropped at the end, so going from three to four and then to two
        // leaves the first two with their edges.
        EXPECT_TRUE(list.resize(3, 4));
        EXPECT_TRUE(list.resize(3, 2));
        EXPECT_EQ(list.getColumns(), 2);
        EXPECT_EQ(tabsOf(box()), (std::vector<std::pair<int, int>>{{0, 100}, {300, 350}}));
        // A column style outside the count throws, below 0 as well as at the count itself, whereas
        // the header text past its count above was ignored quietly.
        EXPECT_THROW(list.getColumnStyle(2), std::out_of_range);
        EXPECT_THROW(list.setColumnStyle(ListColumnStyle(), -1), std::out_of_range);
    });
}

// One list goes through the steps in turn, so the expected counts build on what the previous step
// left. Row texts, stored positions, column values, selection and edited row must shift or vanish
// together with their rows.
TEST_F(ListsFixture, RowsAreInsertedAndDeletedWithTheirClampsAndTheSelectionSurvives) {
    Lists dialog;
    run(dialog, [&](Lists& d) {
        ListControl& list = *d.list;
        // Position -1 appends, which on the empty list gives rows 0 to 3.
        EXPECT_TRUE(list.insertRows(-1, 4));
        EXPECT_EQ(list.getCount(), 4);
        EXPECT_EQ(box().rows.size(), 4u);
        // Geometry stored for a row goes with the row; a row past the count stores none.
        list.storePosition(ScreenPoint(7, 7), 3);
        list.storePosition(ScreenPoint(9, 9), 4);
        EXPECT_EQ(list.getStoredPosition(3), ScreenPoint(7, 7));
        EXPECT_FALSE(list.hasStoredPosition(4));
        fill(list, 5);
        // Inserting past the end first fills the gap: five rows, then rows 5 to 9 as filler, then
        // the two asked for, 12 in total.
        EXPECT_TRUE(list.insertRows(10, 2));
        EXPECT_EQ(list.getCount(), 12);
        EXPECT_EQ(cells(0)[4], "r4");
        EXPECT_EQ(box().rows.size(), 12u);

        fill(list, 5);
        EXPECT_TRUE(list.resize(5, 3));
        // For deletion -1 means the last row, so r4 goes.
        EXPECT_TRUE(list.deleteRows(-1, 1));
        EXPECT_EQ(cells(0), (std::vector<std::string>{"r0", "r1", "r2", "r3"}));
        fill(list, 5);
        // The count is cut to the rows that exist: of 100 only rows 2 to 4 are deleted.
        EXPECT_TRUE(list.deleteRows(2, 100));
        EXPECT_EQ(cells(0), (std::vector<std::string>{"r0", "r1"}));
        EXPECT_TRUE(list.deleteRows(7, 1)); // past the end: nothing
        EXPECT_EQ(list.getCount(), 2);

        fill(list, 8);
        // The position stored for row 3 went when that row was deleted. The new row 3 that fill
        // has just made must not inherit it.
        EXPECT_FALSE(list.hasStoredPosition(3));
        for (std::int16_t r : {1, 3, 6})
            list.select(true, r);
        // Of the selected rows 1, 3 and 6, row 1 lies before the deleted rows 2 and 3 and stays,
        // row 3 is deleted with its selection, and row 6 moves up by two to 4.
        EXPECT_TRUE(list.deleteRows(2, 2));
        EXPECT_EQ(cells(0), (std::vector<std::string>{"r0", "r1", "r4", "r5", "r6", "r7"}));
        EXPECT_EQ(selectedRows(list), (std::vector<std::int32_t>{1, 4}));
        // The search runs from the given row onwards and answers 0xFFFF for none. Starts of -3 and
        // of 6, which equals the count, give none; starting at 2 finds row 4.
        EXPECT_EQ(list.getSelected(-3), 0xFFFF);
        EXPECT_EQ(list.getSelected(6), 0xFFFF);
        EXPECT_EQ(list.getSelected(2), 4);

        ASSERT_TRUE(list.setColumnControl(d.editor, 1));
        list.setValue(StringSetting(String("kept")), 3, 1);
        {
            // A copy shares the host list box, whose rows exist: no host rows are added.
            std::unique_ptr<DialogControl> copy(list.clone());
            auto& copied = static_cast<ListControl&>(*copy);
            EXPECT_EQ(copied.getCount(), 6);
            EXPECT_EQ(box().rows.size(), 6u);
            EXPECT_EQ(copied.getColumnStyle(2).tabRecord().right, list.getColumnStyle(2).tabRecord().right);
            EXPECT_EQ(textOf(copied.findColumnProxy(1)->getValue(3)), "kept");
            // Same text but different objects: the copy has its own setting, so the list's value
            // does not depend on the life of the copy, which ends with this block.
            EXPECT_NE(copied.findColumnProxy(1)->getValue(3), list.findColumnProxy(1)->getValue(3));
        }
        list.select(true, 2);
        EXPECT_EQ(list.getEditedRow(), 2);
        // Earlier steps have logged deletions too, so the difference is what counts.
        const std::size_t before = logged("listDelete");
        EXPECT_TRUE(list.deleteRows(0, list.getCount()));
        EXPECT_EQ(logged("listDelete") - before, 1u);
        // An absolute count, unlike the one above: removing the whole list is one host call with
        // row 0, and none of the partial deletions before may have used that form.
        EXPECT_EQ(logged("listDelete", "row 0"), 1u);
        // The edited row is gone, so the list must forget it; otherwise a later selection could
        // commit the editor's text into a row that does not exist.
        EXPECT_EQ(list.getEditedRow(), -1);
        EXPECT_TRUE(box().rows.empty());
    });
}

// The limit is 32767, the largest 16-bit signed number. An insertion that would pass it is refused
// whole, not shortened: 32760 + 8 is one too many and adds nothing, while 32760 + 7 just fits.
TEST_F(ListsFixture, TheRowLimitRefusesWhatWouldPassIt) {
    Lists dialog;
    run(dialog, [&](Lists& d) {
        ListControl& list = *d.list;
        ASSERT_TRUE(list.insertRows(-1, 32760));
        EXPECT_FALSE(list.insertRows(-1, 8));
        EXPECT_EQ(list.getCount(), 32760);
        EXPECT_TRUE(list.insertRows(-1, 7));
        EXPECT_EQ(list.getCount(), 32767);
        EXPECT_EQ(box().rows.size(), 32767u);
    });
}

// Selecting another row first writes the editor's text into the row edited so far, both as host
// cell and as stored setting, and then loads the new row's value. A row without a value leaves the
// editor as it was.
TEST_F(ListsFixture, TheEditorCommitsIntoTheEditedRowAndLoadsTheNextOne) {
    Lists dialog;
    run(dialog, [&](Lists& d) {
        ListControl& list = *d.list;
        fill(list, 8);
        auto* high = new EditText(ControlLink(12, &d));
        // Item 12 lies above the list's id 10 and is refused, while item 5 is accepted below.
        // Column 3 is refused with a control and with null, as the last of the three columns is 2.
        EXPECT_FALSE(list.setColumnControl(high, 1));
        EXPECT_FALSE(list.setColumnControl(nullptr, 3));
        EXPECT_FALSE(list.setColumnControl(d.editor, 3));
        ASSERT_TRUE(list.setColumnControl(d.editor, 1));
        list.enableColumnControl(true);
        // The host holds one editor id per column, 0 where there is none; item 5 stands at column
        // 1.
        EXPECT_EQ(box().tabFieldItems, (std::vector<std::int16_t>{0, 5, 0}));

        list.setValue(StringSetting(String("pine")), 5, 1); // row 5 is not selected: the editor keeps its text
        EXPECT_EQ(cells(1)[5], "pine");
        play(rowsAction(Kind::SelectRows, 10, {4}));
        EXPECT_EQ(list.getEditedRow(), 3);
        // Types into the editor shown in the row. The column counts from 1 here, so 2 is column 1
        // of the control.
        standin::DialogAction typing{Kind::TypeInRow, 10};
        typing.number = 2;
        typing.text = "oak";
        play(typing);
        // Leaving row 3 commits "oak" there, and arriving at row 5 loads the "pine" set earlier.
        play(rowsAction(Kind::SelectRows, 10, {6}));
        EXPECT_EQ(cells(1)[3], "oak");
        const Setting* stored = list.findColumnProxy(1)->getValue(3);
        ASSERT_TRUE(dynamic_cast<const StringSetting*>(stored));
        EXPECT_EQ(textOf(stored), "oak");
        EXPECT_EQ(std::string(d.editor->getItemText().getText()), "pine");
        play(rowsAction(Kind::SelectRows, 10, {7})); // row 6 has no value: the editor keeps its text
        EXPECT_EQ(std::string(d.editor->getItemText().getText()), "pine");
        EXPECT_EQ(cells(1)[5], "pine");

        // A cell without stored value converts once through a copy; the shown editor keeps its text.
        list.setCellText(String("seven"), 7, 1);
        // getValue hands out an object the caller must delete, hence the unique_ptr. The pointer
        // from the column proxy stays with the list and must not be deleted. After this call the
        // proxy holds the converted value as well.
        std::unique_ptr<Setting> seven(list.getValue(7, 1));
        EXPECT_EQ(textOf(seven.get()), "seven");
        EXPECT_EQ(textOf(list.findColumnProxy(1)->getValue(7)), "seven");
        EXPECT_EQ(std::string(d.editor->getItemText().getText()), "pine");
        // Column 0 has no editor, yet its text can still be read as a setting. Row 8 equals the
        // count and gives null.
        std::unique_ptr<Setting> plain(list.getValue(7, 0));
        EXPECT_EQ(textOf(plain.get()), "r7");
        EXPECT_EQ(list.getValue(8, 1), nullptr);

        // The first selected row: the editor follows a set value.
        list.setValue(StringSetting(String("ash")), 6, 1);
        EXPECT_EQ(std::string(d.editor->getItemText().getText()), "ash");
        EXPECT_EQ(cells(1)[6], "ash");
    });
}

// Stored values reach only as far as the last row that was given one, so an insertion behind that
// point has to pad them first, or later values would land on the wrong rows.
TEST_F(ListsFixture, InsertedRowsPadTheValuesAndMoveTheEditedRow) {
    Lists dialog;
    run(dialog, [&](Lists& d) {
        ListControl& list = *d.list;
        fill(list, 6);
        ASSERT_TRUE(list.setColumnControl(d.editor, 1));
        list.setValue(StringSetting(String("one")), 1, 1);
        // Setting row 1 stores rows 0 and 1, two entries for a list of six rows.
        ASSERT_EQ(list.findColumnProxy(1)->storedRows(), 2u);
        // The two entries are padded to four, up to the insertion point, and two are added for the
        // new rows: 6 entries, while the list now has 8 rows.
        EXPECT_TRUE(list.insertRows(4, 2));
        EXPECT_EQ(list.findColumnProxy(1)->storedRows(), 6u);
        EXPECT_EQ(textOf(list.findColumnProxy(1)->getValue(1)), "one");

        play(rowsAction(Kind::SelectRows, 10, {4}));
        play(type(5, "elm"));
        // The text typed for row 3 is not committed yet. The row moves to 4, and the edited row
        // must move with it, or "elm" would end up beside r2 instead of r3.
        EXPECT_TRUE(list.insertRows(0, 1));
        EXPECT_EQ(list.getEditedRow(), 4);
        play(rowsAction(Kind::SelectRows, 10, {1}));
        EXPECT_EQ(cells(1)[4], "elm");
        EXPECT_EQ(cells(0)[4], "r3");
        EXPECT_EQ(cells(1)[0], "");
    });
}

// The user's actions count rows and columns from 1, the events from 0. The recorders subscribe
// before the dialog opens and collect until it has closed, so the results are compared after run.
TEST_F(ListsFixture, ClicksHeadersAndResizesBecomeTheirEvents) {
    Lists dialog;
    Recorder clicks(ActionEvent::Kind), headers(ListHeaderClickEvent::Kind), resizes(ListHeaderResizeEvent::Kind);
    std::vector<std::int16_t> modifiers, columns, phases;
    clicks.onEvent = [&](InterfaceEvent& e) {
        // The OK button sends an action event too. Only events of the list are read as click
        // records, because the cast would be wrong for another item's value.
        if (e.getItemId() == 10)
            modifiers.push_back(reinterpret_cast<const ListControl::ClickRecord*>(e.getValue())->modifier);
    };
    headers.onEvent = [&](InterfaceEvent& e) {
        columns.push_back(std::int16_t(static_cast<ListHeaderClickEvent&>(e).getItemIndex()));
    };
    resizes.onEvent = [&](InterfaceEvent& e) {
        phases.push_back(static_cast<ListHeaderResizeEvent&>(e).getHeaderRecord()->mode);
    };
    dialog.subscribe(&clicks);
    dialog.subscribe(&headers);
    dialog.subscribe(&resizes);
    Recorder drags(ListHeaderDragEvent::Kind);
    std::vector<std::pair<std::int32_t, std::int32_t>> moves;
    drags.onEvent = [&](InterfaceEvent& e) {
        auto& drag = static_cast<ListHeaderDragEvent&>(e);
        moves.emplace_back(drag.getItemIndex(), drag.getTargetIndex());
    };
    dialog.subscribe(&drags);
    run(dialog, [&](Lists& d) {
        fill(*d.list, 4);
        standin::DialogAction click{Kind::ClickRow, 10};
        click.number = 2;
        click.x = 33;
        click.y = 44;
        // Key 4 is reported only when it is alone: 1 | 4 gives 1 and 2 | 4 gives 2. The last entry
        // leaves 0 in the action, which the double click then reuses along with the position.
        for (std::uint32_t keys : {4u, 1u | 4u, 2u | 4u, 0u}) {
            click.modifiers = keys;
            play(click);
        }
        click.kind = Kind::DoubleClickRow;
        play(click);
        EXPECT_EQ(d.list->getClickPosition().x, 33);
        EXPECT_EQ(d.list->getClickPosition().y, 44);
        play(with(Kind::HeaderClick, 10, 2));
        // Dragging the header of column 1 to place 3 is reported as index 0 with target 2.
        play(rowsAction(Kind::HeaderDrag, 10, {3}, 1));
        // A single resize by the user arrives as three events, with modes 0, 1 and 2 in this
        // order.
        play(with(Kind::HeaderResize, 10, 1, 12));
    });
    EXPECT_EQ(modifiers, (std::vector<std::int16_t>{4, 1, 2, 0, 0}));
    EXPECT_EQ(clicks.subKinds, (std::vector<std::int32_t>{4, 4, 4, 4, 5, 0})); // and the OK button
    EXPECT_EQ(columns, (std::vector<std::int16_t>{1}));
    EXPECT_EQ(phases, (std::vector<std::int16_t>{0, 1, 2}));
    EXPECT_EQ(moves, (std::vector<std::pair<std::int32_t, std::int32_t>>{{0, 2}}));
}

namespace {

// Notes the phase of each drop event that carries data, and the target positions in phase 7. It
// then passes the event to the base class and returns its answer, so that recording does not
// change the outcome of the drag.
class DropRecorder : public DropSubscriber {
public:
    bool handleEvent(Event& event) override {
        if (auto* drop = dynamic_cast<DropEvent*>(&event); drop && drop->getDropData()) {
            phases.push_back(drop->getDropData()->phase);
            if (drop->getDropData()->phase == 7) {
                insert = drop->getDropData()->insertPosition;
                relative = drop->getDropData()->relativePosition;
            }
        }
        return DropSubscriber::handleEvent(event);
    }
    std::vector<std::int16_t> phases;
    std::int32_t insert = 0;
    std::int16_t relative = 0;
};

} // namespace

TEST_F(ListsFixture, DraggedRowsReachADropSubscriberAndUnansweredDragsKeepTheHostsAnswers) {
    Lists dialog;
    DropRecorder drops;
    run(dialog, [&](Lists& d) {
        fill(*d.list, 8);
        // The list exists only once the dialog is open, so the subscription belongs in the body.
        // The recorder lives outside and can be compared after closing.
        d.list->subscribe(&drops);
        // Rows 1 and 2 of the control are dragged, which also leaves them selected. The insert
        // position arrives as the 5 given here.
        play(rowsAction(Kind::DragRows, 10, {2, 3}, 5));
        EXPECT_EQ(selectedRows(*d.list), (std::vector<std::int32_t>{1, 2}));
    });
    EXPECT_EQ(drops.phases, (std::vector<std::int16_t>{0, 1, 4, 4, 5, 7, 2}));
    EXPECT_EQ(drops.insert, 5);
    EXPECT_EQ(drops.relative, 2);
}

TEST_F(ListsFixture, WithoutSubscribersADragMayStartAndEnteringAnswersEffectSevenAndTheHostsAcceptance) {
    Lists dialog;
    run(dialog, [&](Lists& d) {
        fill(*d.list, 4);
        play(rowsAction(Kind::DragRows, 10, {1}, 3));
        const auto& answers = dialogs().dragAnswers();
        // An ASSERT, not an EXPECT, because the checks below index up to 3.
        ASSERT_GE(answers.size(), 4u);
        EXPECT_EQ(answers[0].answer, 1); // may start
        EXPECT_EQ(answers[2].record.effect, 7);
        EXPECT_TRUE(answers[2].record.accept); // none passed: accepted
        EXPECT_EQ(answers[3].record.effect, 7);
        // When the host passes its own acceptance, the answer must keep it, refusal included. Only
        // without one does it become true, as above.
        for (bool accept : {false, true}) {
            hostapi::ListDragRecord record;
            record.hasAccept = true;
            record.accept = accept;
            // Sent directly because the played drag passes no acceptance. The record's address
            // travels in the message and the answer comes back in the same record, so it must
            // outlive the call.
            dialogs().sendMessage(panel, hostapi::lbmsg::DragEnteredPlain, 10,
                                  reinterpret_cast<std::uintptr_t>(&record));
            EXPECT_EQ(record.accept, accept);
            EXPECT_EQ(record.effect, 7);
        }
    });
}

// Modes 1 and 3 ignore the selection and start at row 0, mode 2 visits selected rows only, and
// mode 5 finds nothing although three rows are selected.
TEST_F(ListsFixture, IteratorsWalkAllOrSelectedRowsAndThrowOffTheList) {
    Lists dialog;
    run(dialog, [&](Lists& d) {
        ListControl& list = *d.list;
        fill(list, 9);
        EXPECT_TRUE(list.begin(2) == list.end());
        EXPECT_TRUE(list.last(2) == list.end());
        for (std::int16_t r : {1, 4, 7})
            list.select(true, r);
        EXPECT_EQ(selectedRows(list), (std::vector<std::int32_t>{1, 4, 7}));
        EXPECT_EQ(list.last(2)->getRow(), 7);
        EXPECT_TRUE(list.begin(5) == list.end());
        EXPECT_EQ(list.begin(3)->getRow(), 0);
        int all = 0;
        for (auto it = list.begin(1); it != list.end(); ++it)
            ++all;
        EXPECT_EQ(all, 9);
        // A position past the rows equals end, but stepping or reading it throws, so a loop has to
        // compare before it uses the iterator.
        ListControl::iterator past(new ListControl::Node(&list, 12), 0);
        EXPECT_TRUE(past == list.end());
        EXPECT_THROW(++past, std::out_of_range);
        EXPECT_THROW(past->getRow(), std::out_of_range);
        ListControl::const_iterator first = list.begin(0);
        // End is ordered before the first row. Loops must therefore compare with != and not with
        // <, which would stop them before the first step.
        EXPECT_TRUE(list.end() < first);
        ListControl::Node node(&list, 7);
        // Steps the node itself back to the nearest selected row, from 7 over 6 and 5 to 4.
        EXPECT_TRUE(node.previous(2));
        EXPECT_EQ(node.getRow(), 4);
    });
}

TEST_F(ListsFixture, PopUpItemsSelectionByValueAndTextAndSeparators) {
    Lists dialog;
    run(dialog, [&](Lists& d) {
        // A count of 0 keeps the entries the host already has, here the five from SetUp, with none
        // selected.
        PopupMenu& kept = *new PopupMenu(ControlLink(20, &d), 0); // the panel owns its controls
        EXPECT_EQ(kept.getCount(), 5);
        EXPECT_EQ(kept.getSelected(0), 0xFFFF);
        EXPECT_TRUE(kept.getSelectedText().isEmpty());
        // A count of 3 cuts the same host pop-up to its first three entries, so "c" is the last.
        PopupMenu& menu = *new PopupMenu(ControlLink(20, &d), 3);
        EXPECT_EQ(dialogs().popUpItemCount(panel, 20), 3);
        EXPECT_EQ(dialogs().popUpText(panel, 20, 3), "c");

        menu.setText(String("x"), 0);
        menu.setText(String("y"), 1);
        menu.setText(String("x"), 2);
        // A number matches no item by text and leaves nothing selected. "x" stands at 0 and 2, and
        // the later one is taken. A menu setting goes by its index: 1 is selected although the
        // text there is "y".
        menu.setValue(Int32Setting(7));
        EXPECT_EQ(menu.getSelected(0), 0xFFFF);
        menu.setValue(StringSetting(String("x")));
        EXPECT_EQ(menu.getSelected(0), 2);
        menu.setValue(MenuSetting(1, String("x")));
        EXPECT_EQ(menu.getSelected(0), 1);
        std::unique_ptr<Setting> value(menu.getValue());
        EXPECT_EQ(textOf(value.get()), "y");

        // The second argument is the fallback when the text is not found, cut to the last item: 10
        // becomes 2. For "y" the text is found at 1 and the fallback 0 plays no part.
        EXPECT_EQ(std::string(menu.selectText(String("nothing"), 10).getText()), "x");
        EXPECT_EQ(menu.getSelected(0), 2);
        EXPECT_EQ(std::string(menu.selectText(String("y"), 0).getText()), "y");
        EXPECT_EQ(menu.getSelected(0), 1);

        // A separator takes an index and counts as an item, so the two items appended next stand
        // at 4 and 5.
        EXPECT_TRUE(menu.insertSeparator(3));
        EXPECT_TRUE(dialogs().popUp(panel, 20)->entries.back().separator);
        EXPECT_EQ(menu.getCount(), 4);
        EXPECT_TRUE(menu.appendItem(String("plain")));
        EXPECT_TRUE(menu.appendItem(String("full"), 1, 99));
        const auto& entries = dialogs().popUp(panel, 20)->entries;
        EXPECT_EQ(entries[4].text, "plain");
        EXPECT_EQ(entries[4].icon, 0);
        EXPECT_EQ(entries[4].userData, 0u);
        EXPECT_EQ(entries[5].icon, 1);
        EXPECT_EQ(menu.getUserData(5), 99u);
        EXPECT_EQ(menu.findText(String("x")), 2);
        EXPECT_FALSE(menu.insertItems(0, -1));
        // Deleting past the end reports failure here, whereas the list box reports success for it
        // and does nothing.
        EXPECT_FALSE(menu.deleteItems(9, 1));

        menu.select(true, 5);
        std::vector<std::int16_t> visited;
        for (auto it = menu.begin(2); it != menu.end(); ++it)
            visited.push_back(it->getIndex());
        EXPECT_EQ(visited, (std::vector<std::int16_t>{5}));

        EXPECT_TRUE(menu.resize(0));
        // With no items left there is nothing to fall back on, so the answer is an empty text.
        EXPECT_TRUE(menu.selectText(String("x"), 10).isEmpty());
    });
}

TEST_F(ListsFixture, TheStatusMenuReadsNoSelectionAsAll) {
    Lists dialog;
    run(dialog, [&](Lists& d) {
        // Item 21 is defined without entries, so the three counted here come from the menu's
        // constructor.
        UserDataStatusMenu& status = *new UserDataStatusMenu(ControlLink(21, &d));
        EXPECT_EQ(status.getCount(), 3);
        EXPECT_EQ(status.getStatus(), 0);
        status.fillItems(2);
        EXPECT_EQ(dialogs().popUpText(panel, 21, 1), "All");
        EXPECT_EQ(dialogs().popUpText(panel, 21, 2), "Current");
        EXPECT_EQ(dialogs().popUpText(panel, 21, 3), "Deleted");
        EXPECT_EQ(status.getStatus(), 2);
    });
}

TEST_F(ListsFixture, TheUCButtonShowsTextOrIconByKindAndFollowsTheUsersPick) {
    Lists dialog;
    PopupMenu* picked = nullptr;
    // Made while the dialog opens, through the hook, and kept in a pointer outside because the
    // body needs it. The dialog must still be open when it is used.
    dialog.makeControls = [&](Lists& d) { picked = new PopupMenu(ControlLink(23, &d), 3, 0); };
    run(dialog, [&](Lists& d) {
        picked->setText(String("first"), 0);
        picked->setText(String("second"), 1);
        picked->setText(String("third"), 2);
        picked->setImage(Image(1), 2);
        picked->select(true, 0);
        // The third entry for the user is index 2 of the control. Kind 0 puts both its text and
        // its icon on the button.
        play(with(Kind::PickPopUp, 23, 3));
        EXPECT_EQ(dialogs().popUp(panel, 23)->buttonText, "third");
        EXPECT_EQ(dialogs().popUp(panel, 23)->buttonIcon, 1);
        EXPECT_EQ(picked->getSelected(0), 2);

        struct Case {
            std::int32_t kind;
            bool text, icon;
        };
        // Kind 1 shows the icon alone, 2 the text alone and 5 neither.
        for (const Case& c : {Case{1, false, true}, Case{2, true, false}, Case{5, false, false}}) {
            auto* p = dialogs().popUp(panel, 23);
            // Known values are put on the button first, so that a part the kind leaves alone can
            // be told from one that was written.
            p->buttonText = "before";
            p->buttonIcon = 0;
            // A count of 0 keeps the entries filled through the first menu, so index 2 is still
            // "third" with icon 1.
            PopupMenu& menu = *new PopupMenu(ControlLink(23, &d), 0, c.kind);
            menu.select(true, 2);
            EXPECT_EQ(p->buttonText, c.text ? "third" : "before") << c.kind;
            EXPECT_EQ(p->buttonIcon, c.icon ? 1 : 0) << c.kind;
            EXPECT_EQ(menu.getKind(), PopupMenu::UCKind);
        }
    });
}

TEST_F(ListsFixture, TheFilterMatchesByModeAndCaseRule) {
    struct Case {
        std::int32_t mode;
        bool caseSensitive;
        const char* search;
        const char* text;
        bool matches;
    };
    // Mode 1 compares the start, 2 the end, 3 the whole text and 0 looks for the search text
    // anywhere; -1 compares the whole text as well. In the last case the tab in the search stands
    // for the "b" of "abcd" and is not compared literally.
    const Case cases[] = {
        {1, false, "ab", "abc", true},
        {1, false, "ab", "cab", false},
        {2, false, "ab", "cab", true},
        {2, false, "ab", "abc", false},
        {3, false, "ab", "ab", true},
        {3, false, "ab", "AB", true},
        {3, false, "ab", "abc", false},
        {3, true, "ab", "AB", false},
        {0, false, "Door", "front door frame", true},
        {0, false, "Door", "Dor", false},
        {0, true, "Door", "door", false},
        {0, true, "Door", "Doors", true},
        {-1, false, "ab", "ab", true},
        {-1, false, "ab", "xaby", false},
        {7, false, "ab", "abc", false},
        {1, false, "a\tc", "abcd", true},
    };
    for (const Case& c : cases) {
        UserDataStringFilter filter;
        filter.setCaseSensitive(c.caseSensitive);
        filter.setMode(c.mode);
        filter.setText(String(c.search));
        EXPECT_EQ(filter.matchesText(String(c.text)), c.matches) << c.mode << " " << c.search << " " << c.text;
    }
    // An empty search places no condition in these modes, not even in mode 3, where an exact
    // comparison would otherwise refuse "anything".
    for (std::int32_t mode : {0, 1, 2, 3}) {
        UserDataStringFilter filter;
        filter.setMode(mode);
        filter.setText(String());
        EXPECT_TRUE(filter.matchesText(String("anything")));
        EXPECT_TRUE(filter.matchesText(String()));
    }
}

TEST_F(ListsFixture, TheFilterCaseRuleRederivesThePatternAndAssignKeepsIt) {
    UserDataStringFilter filter;
    filter.setText(String("Door"));
    EXPECT_TRUE(filter.matchesText(String("door")));
    // The search text was set under the other rule, so the change must take effect without a
    // second setText.
    filter.setCaseSensitive(true);
    EXPECT_FALSE(filter.matchesText(String("door")));
    EXPECT_TRUE(filter.matchesText(String("Doors")));

    UserDataStringFilter other;
    other.setMode(UserDataStringFilter::StartsWith);
    other.setText(String("AB"));
    // Mode and text are taken over, but the case rule stays that of the target. The pattern for
    // "AB" must follow that rule: "abc" fails and "ABC" matches, although the source itself
    // ignores case.
    filter.assign(other);
    EXPECT_EQ(filter.getMode(), 1);
    EXPECT_EQ(std::string(filter.getText().getText()), "AB");
    EXPECT_TRUE(filter.isCaseSensitive());
    EXPECT_FALSE(filter.matchesText(String("abc")));
    EXPECT_TRUE(filter.matchesText(String("ABC")));
}

TEST_F(ListsFixture, TheFilterFillsAndReadsItsControlsAndItsCopiesAreUnbound) {
    Lists dialog;
    UserDataStringFilter filter;
    // Declared outside the body so that the copy is still there after the dialog has closed.
    std::unique_ptr<UserDataViewFilter> copy;
    dialog.makeControls = [&](Lists& d) { filter.attachControls(ControlLink(21, &d), ControlLink(22, &d)); };
    run(dialog, [&](Lists&) {
        EXPECT_EQ(dialogs().popUpItemCount(panel, 21), 4);
        std::vector<std::string> texts;
        for (std::uint16_t i = 1; i <= 4; ++i)
            texts.push_back(dialogs().popUpText(panel, 21, i));
        EXPECT_EQ(texts, (std::vector<std::string>{"contains", "starts with", "ends with", "is exactly"}));
        EXPECT_EQ(dialogs().popUpSelected(panel, 21), 1);
        copy.reset(filter.clone());
        EXPECT_FALSE(static_cast<UserDataStringFilter&>(*copy).isBound());
        // The second entry, "starts with", is mode 1: the mode is the host's number less one.
        play(with(Kind::PickPopUp, 21, 2));
        play(type(22, "ab"));
        // The controls must be read while the dialog is open. Closing it unbinds the filter, which
        // keeps the mode and text read here.
        filter.readControls();
    });
    EXPECT_FALSE(filter.isBound());
    EXPECT_EQ(filter.getMode(), 1);
    EXPECT_TRUE(filter.matchesText(String("abc")));
    EXPECT_FALSE(filter.matchesText(String("cab")));
    copy->show(false); // the panel and its controls are gone: nothing happens
    copy->selectMode();
    copy->setFieldValue(StringSetting(String("x")));
}

TEST_F(ListsFixture, ReadingAMenuWithoutSelectionGivesAnExactComparison) {
    Lists dialog;
    UserDataStringFilter filter;
    run(dialog, [&](Lists& d) {
        auto* menu = new PopupMenu(ControlLink(21, &d), 0);
        auto* field = new EditText(ControlLink(22, &d));
        filter.attachControls(menu, field);
        // Clears the selection in the host itself, after attaching, since attaching may select an
        // entry. Entry 0 less one gives mode -1, the exact comparison, which still ignores case.
        dialogs().popUp(panel, 21)->selected = 0;
        field->setItemText(String("ab"));
        filter.readControls();
    });
    EXPECT_EQ(filter.getMode(), -1);
    EXPECT_TRUE(filter.matchesText(String("AB")));
    EXPECT_FALSE(filter.matchesText(String("abc")));
}
