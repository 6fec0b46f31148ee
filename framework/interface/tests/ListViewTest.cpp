// The single-selection list view in an open dialog of the stand-in host: its row operations with their
// clamps and the row limit, the row values, the walks over its rows, and the user's selection and double
// click as interface events.
#include "DialogFixture.h"

#include <stdexcept>

#include "interface/Dialog.h"
#include "interface/ListViewControl.h"

using namespace dialogtest;
using Kind = standin::DialogAction::Kind;

namespace {

constexpr std::int16_t ListViewDialog = 1310;
constexpr std::int16_t kView = 10;

class Views : public Dialog {
public:
    Views() : Dialog(ListViewDialog, true) {}
    void onOpen() override { view = new ListViewControl(ControlLink(kView, this)); }
    void onOpened() override {
        if (whileOpen)
            whileOpen(*this);
    }
    ListViewControl* view = nullptr;
    std::function<void(Views&)> whileOpen;
};

class ListViewFixture : public DialogFixture {
protected:
    void SetUp() override {
        DialogFixture::SetUp();
        hostapi::DialogItem ok, cancel, view;
        ok.id = 1;
        ok.kind = hostapi::dgitem::Button;
        ok.text = "OK";
        cancel.id = 2;
        cancel.kind = hostapi::dgitem::Button;
        cancel.text = "Cancel";
        view.id = kView;
        view.kind = hostapi::dgitem::ListView;
        view.rect = {10, 10, 200, 300};
        dialogs().defineDialog(ListViewDialog, {ok, cancel, view}, "List View");
    }
    // Runs the body in the open dialog after the script's actions, then closes it with OK.
    void run(Views& dialog, const std::function<void(Views&)>& body) {
        bool ran = false;
        dialog.whileOpen = [&](Views& d) {
            panel = d.getPanelId();
            body(d);
            ran = true;
        };
        script(ListViewDialog, {ok()});
        ASSERT_EQ(dialog.open(), 1);
        ASSERT_TRUE(ran);
    }
    void play(standin::DialogAction action) { dialogs().play(panel, action); }
    standin::DialogManager::ListBox& box() { return *dialogs().listBox(panel, kView); }
    std::vector<std::string> texts() {
        std::vector<std::string> out;
        for (const auto& r : box().rows)
            out.push_back(r.texts.empty() ? "" : r.texts[0]);
        return out;
    }
    // The view with the rows r0 to r(n-1).
    static void fill(ListViewControl& view, std::int16_t rows) {
        view.resize(0, 1);
        view.resize(rows, 1);
        for (std::int16_t r = 0; r < rows; ++r)
            view.setText(String(("r" + std::to_string(r)).c_str()), r);
    }
    std::int16_t panel = 0;
};

} // namespace

// The row operations on a list of five rows, one table; the count and the host's rows agree after each.
TEST_F(ListViewFixture, RowsAreInsertedAndDeletedWithTheirClamps) {
    Views dialog;
    run(dialog, [&](Views& d) {
        ListViewControl& view = *d.view;
        const struct {
            const char* what;
            std::function<bool(ListViewControl&)> op;
            std::vector<std::string> rows;
        } cases[] = {
            {"insert past the end fills the gap",
             [](ListViewControl& v) { return v.insertRows(7, 1); },
             {"r0", "r1", "r2", "r3", "r4", "", "", ""}},
            {"insert at 1", [](ListViewControl& v) { return v.insertRows(1, 1); }, {"r0", "", "r1", "r2", "r3", "r4"}},
            {"insert before the start shortens the count",
             [](ListViewControl& v) { return v.insertRows(-3, 4); },
             {"", "r0", "r1", "r2", "r3", "r4"}},
            {"delete the last row", [](ListViewControl& v) { return v.deleteRows(-1, 1); }, {"r0", "r1", "r2", "r3"}},
            {"delete before the start shortens the count",
             [](ListViewControl& v) { return v.deleteRows(-2, 3); },
             {"r1", "r2", "r3", "r4"}},
            {"delete past the end",
             [](ListViewControl& v) { return v.deleteRows(5, 1); },
             {"r0", "r1", "r2", "r3", "r4"}},
            {"delete more than there are", [](ListViewControl& v) { return v.deleteRows(3, 9); }, {"r0", "r1", "r2"}},
            {"resize to fewer rows", [](ListViewControl& v) { return v.resize(2, 1); }, {"r0", "r1"}},
            {"append", [](ListViewControl& v) { return v.appendRows(2); }, {"r0", "r1", "r2", "r3", "r4", "", ""}},
        };
        for (const auto& c : cases) {
            fill(view, 5);
            EXPECT_TRUE(c.op(view)) << c.what;
            EXPECT_EQ(texts(), c.rows) << c.what;
            EXPECT_EQ(std::size_t(view.getCount()), box().rows.size()) << c.what;
        }

        // Every row at once is one host call with row 0.
        fill(view, 5);
        const std::size_t before = logged("listDelete"), allBefore = logged("listDelete", "row 0");
        EXPECT_TRUE(view.resize(0, 1));
        EXPECT_EQ(logged("listDelete") - before, 1u);
        EXPECT_EQ(logged("listDelete", "row 0") - allBefore, 1u);
        EXPECT_TRUE(box().rows.empty());
        EXPECT_EQ(view.getCount(), 0);
    });
}

// The row limit counts the rows that fill a gap past the end as well.
TEST_F(ListViewFixture, TheRowLimitRefusesWhatWouldPassIt) {
    Views dialog;
    run(dialog, [&](Views& d) {
        ListViewControl& view = *d.view;
        ASSERT_TRUE(view.insertRows(-1, 32767));
        EXPECT_FALSE(view.insertRows(-1, 1));
        EXPECT_EQ(view.getCount(), 32767);
        view.resize(32760, 1);
        EXPECT_FALSE(view.insertRows(32770, 1)); // a gap of 10 and one row: 32771
        EXPECT_EQ(view.getCount(), 32760);
        EXPECT_EQ(box().rows.size(), 32760u);
        EXPECT_TRUE(view.insertRows(32765, 1)); // a gap of 5 and one row: 32766
        EXPECT_EQ(view.getCount(), 32766);
        EXPECT_EQ(box().rows.size(), 32766u);
    });
}

// Selection, images, user data and colours of a row; an invalid row gives the empty answers.
TEST_F(ListViewFixture, RowValuesReadBackAndInvalidRowsGiveTheEmptyAnswers) {
    Views dialog;
    run(dialog, [&](Views& d) {
        ListViewControl& view = *d.view;
        fill(view, 5);
        view.selectRow(true, 3);
        view.selectRow(true, 1); // one row at most
        EXPECT_FALSE(view.isSelected(3));
        EXPECT_TRUE(view.isSelected(1));
        EXPECT_EQ(std::int16_t(view.getSelected(2)), -1);
        EXPECT_EQ(view.getSelected(0), 1);
        EXPECT_EQ(view.getSelected(1), 1);
        view.deselectAll();
        EXPECT_EQ(std::int16_t(view.getSelected(0)), -1);

        view.setImage(Image(1), 2);
        EXPECT_EQ(box().rows[2].icons.at(0), 1);
        view.setImage(Image(), 2);
        EXPECT_EQ(box().rows[2].icons.at(0), 1);

        view.setUserData(0x123456789ABCDEF0ull, 4);
        EXPECT_EQ(view.getUserData(4), 0x123456789ABCDEF0ull);
        view.setItemColour(Colour(std::uint16_t(65535), std::uint16_t(0), std::uint16_t(32768), std::uint16_t(65535)),
                           4);
        std::uint16_t r = 0, g = 0, b = 0;
        view.getItemColour(4).getRGB16(r, g, b);
        EXPECT_EQ(r, 65535);
        EXPECT_EQ(g, 0);
        EXPECT_EQ(b, 32768);
        EXPECT_EQ(view.getText(4), String("r4"));

        for (const std::int16_t row : {std::int16_t(-1), std::int16_t(5)}) {
            EXPECT_EQ(view.getUserData(row), 0u) << row;
            view.getItemColour(row).getRGB16(r, g, b);
            EXPECT_EQ(r + g + b, 0) << row;
            EXPECT_EQ(view.getItemColour(row).alpha, 1.0) << row;
            EXPECT_FALSE(view.isSelected(row)) << row;
            EXPECT_EQ(view.getText(row), String()) << row;
            EXPECT_EQ(view.getValue(row), nullptr) << row;
            view.setText(String("x"), row); // nothing
        }
        EXPECT_EQ(box().rows.size(), 5u);
    });
}

// Mode 0 walks every row, mode 2 the selected one; a proxy at no row cannot step.
TEST_F(ListViewFixture, IteratorsWalkAllRowsOrTheSelectedOne) {
    Views dialog;
    run(dialog, [&](Views& d) {
        ListViewControl& view = *d.view;
        EXPECT_TRUE(view.begin(0) == view.end());
        fill(view, 4);
        std::vector<std::string> all;
        for (auto it = view.begin(0); it != view.end(); ++it)
            all.push_back(it->getText().getText());
        EXPECT_EQ(all, (std::vector<std::string>{"r0", "r1", "r2", "r3"}));
        EXPECT_TRUE(view.begin(2) == view.end());
        view.selectRow(true, 2);
        auto selected = view.begin(2);
        ASSERT_FALSE(selected == view.end());
        EXPECT_EQ(selected->getRow(), 2);
        EXPECT_TRUE(++selected == view.end());
        EXPECT_TRUE(view.begin(4) == view.end());
        EXPECT_TRUE(view.begin(-1) == view.end());

        ListViewControl::Node node(&view, 3);
        node.setUserData(9);
        EXPECT_EQ(view.getUserData(3), 9u);
        EXPECT_FALSE(node.next(0));
        EXPECT_THROW(node.next(0), std::out_of_range);
        ListViewControl::Node none(&view, -1);
        EXPECT_THROW(none.previous(2), std::out_of_range);
        EXPECT_EQ(none.getUserData(), 0u);
    });
}

// The user's double click selects the row and reaches the action subscribers as sub-kind 5; a change of
// selection reaches the item subscribers.
TEST_F(ListViewFixture, ADoubleClickSelectsTheRowAndBecomesAnActionEvent) {
    Views dialog;
    Recorder actions(ActionEvent::Kind), items(ItemEvent::Kind);
    std::vector<std::int16_t> clickedRows;
    actions.onEvent = [&](InterfaceEvent& e) {
        if (e.getItemId() == kView)
            clickedRows.push_back(std::int16_t(dialog.view->getSelected(0)));
    };
    dialog.subscribe(&actions);
    dialog.subscribe(&items);
    run(dialog, [&](Views& d) {
        fill(*d.view, 4);
        standin::DialogAction select{Kind::SelectRows, kView};
        select.rows = {2, 4};
        play(select);
        EXPECT_EQ(d.view->getSelected(0), 1); // the first row given only
        EXPECT_FALSE(d.view->isSelected(3));
        play(with(Kind::DoubleClickRow, kView, 3));
        play(with(Kind::ClickRow, kView, 3)); // already selected: no change, and no action
    });
    EXPECT_EQ(clickedRows, (std::vector<std::int16_t>{2}));
    ASSERT_EQ(actions.subKinds.size(), 2u); // the double click and the OK button
    EXPECT_EQ(actions.subKinds[0], 5);
    EXPECT_EQ(items.subKinds, (std::vector<std::int32_t>{6, 6}));
    EXPECT_EQ(items.items, (std::vector<std::int32_t>{kView, kView}));
}
