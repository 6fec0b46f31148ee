// The notes list view in a dialog of the stand-in host: the arranged order of sets, notes without a
// category and categories with their notes, by name or in the list's own order; icons and the header
// look; the filters for closed categories and search texts; keys that name nothing.
#include "NotesDialogFixture.h"

#include "tools/ScheduleNotesListView.h"

#include "interface/UserDataStringFilter.h"

namespace joinerytest {
namespace {

constexpr std::int16_t kListDialog = 1950;
constexpr std::int16_t kListItem = 3;

// An element's list: its own order within each group, the element note icon.
class ElementOrderView : public ScheduleNotesListView {
public:
    using ScheduleNotesListView::ScheduleNotesListView;
    bool isSortedByName() const override { return false; }
    std::int16_t getNoteIcon() const override { return ElementNoteIcon; }
};

// Categories "Walls" and "Doors"; notes "walls b", "Walls a" (Walls), "Door c", "door a" (Doors), the
// uncategorised "Zinc" and "anchor"; the set "Set".
class ScheduleNotesListViewTest : public NotesDialogTest {
protected:
    void SetUp() override {
        NotesDialogTest::SetUp();
        dialogs().defineDialog(kListDialog,
                               {item(1, hostapi::dgitem::Button, {200, 400, 290, 420}, "OK"),
                                item(2, hostapi::dgitem::Button, {100, 400, 190, 420}, "Cancel"),
                                item(kListItem, hostapi::dgitem::ListView, {10, 10, 290, 390})},
                               "Notes");
        walls = category("Walls");
        doors = category("Doors");
        wallsB = note("walls b", walls);
        wallsA = note("Walls a", walls);
        doorC = note("Door c", doors);
        doorA = note("door a", doors);
        zinc = note("Zinc");
        anchor = note("anchor");
        noteSet = set("Set", {doorA});
        search = std::make_shared<UserDataStringFilter>();
    }
    // Runs body with a view over shown (filters as asked), inside an open dialog.
    template <class View = ScheduleNotesListView, class Body> void run(bool withFilters, const Body& body) {
        TestDialog dialog(kListDialog);
        View* view = nullptr;
        dialog.makeControls = [&](TestDialog& d) {
            view = new View(ControlLink(kListItem, &d));
            if (withFilters) {
                view->addFilter(std::make_shared<CollapsedCategoryFilter>(&shown));
                view->addFilter(std::make_shared<NoteTextFilter>(search, &shown));
            }
        };
        bool ran = false;
        dialog.whileOpen = [&](TestDialog& d) {
            body(*view, d.getPanelId());
            ran = true;
        };
        dialogs().script(standin::DialogScript{kListDialog, {}, {{standin::DialogAction::Kind::Ok}}});
        ASSERT_EQ(dialog.open(), 1);
        ASSERT_TRUE(ran);
    }
    std::vector<std::string> fillTexts(ScheduleNotesListView& view, std::int16_t panel) {
        view.fill(shown, -1);
        return texts(rows(panel, kListItem));
    }

    Guid walls, doors, wallsB, wallsA, doorC, doorA, zinc, anchor, noteSet;
    ScheduleNoteList shown{&own_};
    std::shared_ptr<UserDataStringFilter> search;
};

TEST_F(ScheduleNotesListViewTest, SortedViewGroupsByNameWithIconsAndHeaders) {
    const Guid gone = Guid::generate();
    // First appearance: Walls before Doors; a key naming nothing, a note and a set listed twice.
    shown = list({wallsB, zinc, gone, doorC, noteSet, wallsA, anchor, doorA, zinc, noteSet});
    const std::size_t records = own_.size();
    run(false, [&](ScheduleNotesListView& view, std::int16_t panel) {
        view.fill(shown, -1);
        EXPECT_EQ(keys(&shown), (std::vector<Guid>{noteSet, anchor, zinc, doors, doorA, doorC, walls, wallsA, wallsB}));
        struct Row {
            const char* text;
            std::int16_t icon;
            bool header;
        };
        const Row expected[] = {{"Set", 32643, false},  {"anchor", 32642, false},  {"Zinc", 32642, false},
                                {"Doors", 32348, true}, {"door a", 32642, false},  {"Door c", 32642, false},
                                {"Walls", 32348, true}, {"Walls a", 32642, false}, {"walls b", 32642, false}};
        const std::vector<ShownRow> got = rows(panel, kListItem);
        ASSERT_EQ(got.size(), std::size(expected)) << ::testing::PrintToString(texts(got));
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].text, expected[i].text);
            EXPECT_EQ(got[i].icon, expected[i].icon) << expected[i].text;
            EXPECT_EQ(got[i].grey, expected[i].header) << expected[i].text;
            EXPECT_EQ(got[i].style, expected[i].header ? 16 : 0) << expected[i].text; // bold
        }
        // Rows carry the arranged positions.
        EXPECT_EQ(view.getRecordIndex(4), 4);
        EXPECT_EQ(view.getRowKey(4), doorA);
        EXPECT_EQ(view.getColumnSpec(0).fixedWidth, 20);
        EXPECT_TRUE(view.getColumnSpec(0).isFixed());
    });
    // The key naming nothing was dropped, and nothing was added for it.
    EXPECT_EQ(own_.size(), records);
    EXPECT_FALSE(own_.findRecord(gone, false));
}

TEST_F(ScheduleNotesListViewTest, ElementOrderKeepsFirstAppearanceAndAttachedOrder) {
    shown = list({wallsB, zinc, doorC, noteSet, wallsA, anchor, doorA});
    run<ElementOrderView>(false, [&](ElementOrderView& view, std::int16_t panel) {
        EXPECT_EQ(fillTexts(view, panel), (std::vector<std::string>{"Set", "Zinc", "anchor", "Walls", "walls b",
                                                                    "Walls a", "Doors", "Door c", "door a"}));
        EXPECT_EQ(rows(panel, kListItem)[1].icon, 32646);
    });
}

TEST_F(ScheduleNotesListViewTest, ClosedCategoriesAndSearchTexts) {
    const Guid gone = category("Gone");
    const Guid orphan = note("Orphan", gone);
    own_.removeRecord(gone);
    shown = list({wallsB, wallsA, doorC, doorA, zinc, noteSet, orphan});
    run(true, [&](ScheduleNotesListView& view, std::int16_t panel) {
        record<ScheduleNoteCategory>(walls).setMarked(false);
        // A closed category keeps its header with the closed icon; a note whose category is gone stays.
        EXPECT_EQ(fillTexts(view, panel),
                  (std::vector<std::string>{"Set", "Orphan", "Zinc", "Doors", "door a", "Door c", "Walls"}));
        EXPECT_EQ(rows(panel, kListItem)[6].icon, 32349);

        struct Case {
            const char* text;
            std::vector<std::string> rows;
        };
        const Case cases[] = {
            // Only a note of the closed category matches: its header stays, the note does not show.
            {"WALLS B", {"Walls"}},
            // A category's own name matches without any note of it matching.
            {"door", {"Doors", "door a", "Door c"}},
            {"oors", {"Doors"}},
            {"c", {"Zinc", "Doors", "Door c"}},
            {"se", {"Set"}},
            {"", {"Set", "Orphan", "Zinc", "Doors", "door a", "Door c", "Walls"}},
        };
        for (const Case& c : cases) {
            search->setText(String(c.text));
            EXPECT_EQ(fillTexts(view, panel), c.rows) << c.text;
        }
        // Asked outside a fill, a category is found through its listed notes all the same.
        search->setText(String("walls a"));
        NoteTextFilter filter(search, &shown);
        EXPECT_TRUE(filter.accept({walls, own_.findRecord(walls, false)}, {}));
        EXPECT_FALSE(filter.accept({doors, own_.findRecord(doors, false)}, {}));
        EXPECT_FALSE(filter.accept({gone, nullptr}, {}));
    });
}

TEST_F(ScheduleNotesListViewTest, SelectRecordAndFiltersWithoutADatabase) {
    shown = list({wallsB, noteSet, doorA});
    run(true, [&](ScheduleNotesListView& view, std::int16_t panel) {
        EXPECT_EQ(view.selectRecord(shown, doorA), 2); // Set, Doors, door a, ...
        const std::vector<ShownRow> got = rows(panel, kListItem);
        EXPECT_TRUE(got[2].selected);
        EXPECT_EQ(std::count_if(got.begin(), got.end(), [](const ShownRow& r) { return r.selected; }), 1);
        EXPECT_EQ(view.selectRecord(shown, Guid::generate()), -1);

        // A list without a database (no project is open) shows nothing and the filters refuse.
        ScheduleNoteList unbound;
        unbound.assign({zinc, doorA});
        view.fill(unbound, 0);
        EXPECT_TRUE(rows(panel, kListItem).empty());
        EXPECT_EQ(unbound.size(), 2u);
        const auto pair = PresetDatabase::Pair(zinc, own_.findRecord(zinc, false));
        EXPECT_FALSE(CollapsedCategoryFilter(&unbound).accept(pair, {}));
        search->setText(String("door a"));
        EXPECT_FALSE(NoteTextFilter(search, &unbound).accept({doors, own_.findRecord(doors, false)}, {}));
    });
}

} // namespace
} // namespace joinerytest
