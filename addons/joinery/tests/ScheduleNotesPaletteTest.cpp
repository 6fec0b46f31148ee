// The schedule notes palette through the stand-in host, over the doors D01 {B1, A1}, D02 {A1, B1} and
// D03 {N} and the window C01 without notes: one palette per add-on life, pick-up and inject over the
// selection, the custom notes with their descriptions, Live Edit and the collapsed page.
#include "UpdateScheduleFixture.h"

#include "data/JoineryPrefs.h"
#include "tools/ManagedNotesPanel.h"
#include "tools/ScheduleEditor.h"
#include "tools/ScheduleNotesPalette.h"

#include "Src/Environment/MemoryBlock.h"
#include "standin/DialogManager.h"

#include <algorithm>

namespace joinerytest {
namespace {

using Kind = standin::DialogAction::Kind;
using P = ScheduleNotesPalette;

class ScheduleNotesPaletteTest : public UpdateScheduleTest {
protected:
    static standin::DialogManager& dialogs() { return standin::elementAreas().dialogs; }
    // Menu item 5, "Schedule Notes Palette...".
    P& openPalette() {
        host_->chooseMenuItem(32500, 5);
        P* palette = P::existing();
        EXPECT_NE(palette, nullptr);
        return *palette;
    }
    void select(std::vector<std::string> ids) {
        std::vector<hostapi::Guid> guids;
        for (const std::string& id : ids)
            guids.push_back(openings_.at(id));
        ASSERT_TRUE(elements().userSelects(guids));
    }
    void play(const P& palette, standin::DialogAction action) { dialogs().play(palette.getPanelId(), action); }
    const hostapi::DialogItem& item(const P& palette, std::int16_t id) {
        return *dialogs().item(palette.getPanelId(), id);
    }
    // The notes in the element's data block.
    JoineryNotes stored(const std::string& id) {
        JoineryNotes notes(&database());
        hostapi::UserData data;
        if (elements().getUserData(openings_.at(id), data) == hostapi::err::NoError) {
            MemoryBlock block(data.data.data(), int(data.data.size()));
            EXPECT_TRUE(notes.readFromBlock(block)) << id;
        }
        return notes;
    }
    std::vector<std::string> undoNames(std::size_t from) const {
        std::vector<std::string> names;
        for (std::size_t i = from; i < host_->undoSteps().size(); ++i)
            names.push_back(host_->undoSteps()[i].name);
        return names;
    }
    static ScheduleNotesPalettePrefs& palettePrefs() {
        return *dynamic_cast<ScheduleNotesPalettePrefs*>(
            joineryAddon()->findPackageInContext(ScheduleNotesPalettePrefs::kCode, 1));
    }
    // Gives the elements the description, through the palette's custom-notes inject.
    void describe(P& palette, std::vector<std::string> ids, const char* text) {
        select(std::move(ids));
        palette.getWorkingNotes().setDescription(String(text));
        ASSERT_TRUE(
            palette.applyNotesAction(palette.getWorkingNotes(), P::InjectCustomNote, nullptr, nullptr, nullptr));
    }
};

TEST_F(ScheduleNotesPaletteTest, OnePaletteOfItsSizeUnderItsGuid) {
    select({"D01", "D02"});
    EXPECT_EQ(P::existing(), nullptr); // selecting makes no palette
    P& palette = openPalette();
    EXPECT_EQ(P::existing(), &palette);
    EXPECT_EQ(P::instance(), &palette);
    EXPECT_TRUE(palette.isVisible());
    const standin::DialogRecord& opened = dialogs().records().back();
    EXPECT_EQ(opened.resourceId, P::ResourceId);
    EXPECT_EQ(opened.title, "Tamberlo Schedule Notes");
    EXPECT_EQ(palette.getSize(0).x, 250);
    EXPECT_EQ(palette.getSize(0).y, 570);
    EXPECT_EQ(dialogs().helpText(palette.getPanelId(), P::LiveEditItem), "Check to directly edit the selected element");
    const std::size_t records = dialogs().records().size();
    host_->chooseMenuItem(32500, 5); // the same palette, shown again
    EXPECT_EQ(P::existing(), &palette);
    EXPECT_EQ(dialogs().records().size(), records);
}

// Pick-up collects the notes of the selection in order, with the ones only some elements have in the
// mixed list, and stores nothing; inject writes them into the selected window as one undo step.
TEST_F(ScheduleNotesPaletteTest, PickUpCollectsTheSelectionsNotesAndInjectStoresThem) {
    P& palette = openPalette();
    const Guid a1 = stored("D01").getNotes().back(), b1 = stored("D01").getNotes().front();
    const Guid n = stored("D03").getNotes().front();
    select({"D01", "D02", "D03"});
    ScheduleNoteList mixed;
    std::vector<String> descriptions;
    const std::size_t steps = host_->undoSteps().size();
    JoineryNotes& working = palette.getWorkingNotes();
    ASSERT_TRUE(palette.applyNotesAction(working, P::PickUpNotes, nullptr, &mixed, &descriptions));
    EXPECT_EQ(keys(working.getNoteList(false).get()), (std::vector<Guid>{b1, a1, n}));
    EXPECT_EQ(keys(&mixed), (std::vector<Guid>{b1, a1, n}));
    EXPECT_TRUE(undoNames(steps).empty());

    select({"C01"});
    ASSERT_TRUE(palette.applyNotesAction(working, P::InjectNotes, nullptr, nullptr, nullptr));
    EXPECT_EQ(undoNames(steps), std::vector<std::string>{"Migrate Element Notes"});
    EXPECT_EQ(keys(&stored("C01").getNotes()), (std::vector<Guid>{b1, a1, n}));
    std::vector<std::string> rows; // the notes' parameter, written with the block
    for (const PartParameter& p : *elements().parameters(openings_.at("C01")))
        if (p.name == "kestNotes")
            rows = p.texts;
    EXPECT_EQ(rows, (std::vector<std::string>{"B", "B1", "A", "A1", "C", "N"}));

    // Pick-up with nothing selected empties the working notes.
    ASSERT_TRUE(elements().userSelects({}));
    ASSERT_TRUE(palette.applyNotesAction(working, P::PickUpNotes, nullptr, &mixed, nullptr));
    EXPECT_TRUE(keys(working.getNoteList(false).get()).empty());
    EXPECT_TRUE(mixed.empty());
}

// The custom notes pick-up collects the distinct descriptions: two or more enable inject and mark the
// edit with font code 32.
TEST_F(ScheduleNotesPaletteTest, TheCustomNotesPickUpCollectsDistinctDescriptions) {
    P& palette = openPalette();
    describe(palette, {"D01", "D02"}, "x");
    describe(palette, {"D03"}, "y");
    select({"D01", "D02", "D03"});
    play(palette, {Kind::ChooseRadio, P::PickUpItem});
    EXPECT_EQ(palette.getDescriptions(), (std::vector<String>{String("x"), String("y")}));
    EXPECT_EQ(item(palette, P::CustomNotesItem).text, "y"); // the last element's
    EXPECT_TRUE(item(palette, P::InjectItem).enabled);
    EXPECT_EQ(item(palette, P::CustomNotesItem).font, 32);
    select({"D01", "D02"});
    play(palette, {Kind::ChooseRadio, P::PickUpItem});
    EXPECT_EQ(palette.getDescriptions(), std::vector<String>{String("x")});
    EXPECT_FALSE(item(palette, P::InjectItem).enabled);
    EXPECT_EQ(item(palette, P::CustomNotesItem).font, 0);
    EXPECT_EQ(item(palette, P::ToolbarItem).value, 1); // the hidden member again
}

// Live Edit follows the selected element and writes each change of the custom notes to it at once.
TEST_F(ScheduleNotesPaletteTest, LiveEditFollowsTheSelectedElement) {
    P& palette = openPalette();
    select({"D03"});
    const std::int32_t width =
        item(palette, P::CustomNotesItem).rect.right - item(palette, P::CustomNotesItem).rect.left;
    play(palette, {Kind::Toggle, P::LiveEditItem});
    EXPECT_TRUE(palettePrefs().liveEdit);
    EXPECT_EQ(palette.getLiveElement().getGuid(), Guid(openings_.at("D03")));
    EXPECT_FALSE(item(palette, P::PickUpItem).visible);
    EXPECT_FALSE(item(palette, P::InjectItem).visible);
    EXPECT_EQ(item(palette, P::CustomNotesItem).rect.right - item(palette, P::CustomNotesItem).rect.left, width + 29);
    EXPECT_EQ(keys(palette.getWorkingNotes().getNoteList(false).get()), keys(&stored("D03").getNotes()));

    const std::size_t steps = host_->undoSteps().size();
    standin::DialogAction typed{Kind::Type, P::CustomNotesItem};
    typed.text = "Hinged left";
    play(palette, typed);
    EXPECT_EQ(undoNames(steps), std::vector<std::string>{"Migrate Element Notes"});
    EXPECT_EQ(stored("D03").getDescription(), String("Hinged left"));

    select({"C01"});
    palette.onSelectionChanged();
    EXPECT_EQ(palette.getLiveElement().getGuid(), Guid(openings_.at("C01")));
    play(palette, {Kind::Toggle, P::LiveEditItem});
    EXPECT_FALSE(palettePrefs().liveEdit);
    EXPECT_TRUE(keys(palette.getWorkingNotes().getNoteList(false).get()).empty());
    EXPECT_TRUE(item(palette, P::PickUpItem).visible);
}

// Collapsing hides the page and keeps the palette's width; the next opening restores the state.
TEST_F(ScheduleNotesPaletteTest, CollapsingHidesThePageAndIsRemembered) {
    P& palette = openPalette();
    play(palette, {Kind::Click, P::CollapseItem});
    EXPECT_TRUE(palette.isCollapsed());
    EXPECT_TRUE(palettePrefs().managedCollapsed);
    EXPECT_EQ(item(palette, P::CollapseItem).image, P::CollapsedIcon);
    EXPECT_EQ(palette.getSize(0).x, 250);
    EXPECT_EQ(palette.getSize(0).y, 150);
    EXPECT_EQ(palette.getMinSize(0).y, 150);
    palette.close();
    palette.open();
    EXPECT_TRUE(palette.isCollapsed());
    play(palette, {Kind::Click, P::CollapseItem});
    EXPECT_FALSE(palette.isCollapsed());
    EXPECT_EQ(palette.getSize(0).y, 570);
    EXPECT_FALSE(palettePrefs().managedCollapsed);
}

// Records the commands the toolbar publishes, consuming them.
class ToolbarProbe : public Subscriber {
public:
    ToolbarProbe() { setPriority(1); }
    void getEventTypes(EventTypeList& types) override {
        for (const std::uint32_t command : {kind::EditSchedules, kind::UpdateSchedules, kind::NotesToModel})
            types.emplace_back(kCategory, command);
    }
    bool handleEvent(Event& event) override {
        kinds.push_back(event.type.kind);
        if (auto* manage = dynamic_cast<EditScheduleEvent*>(&event))
            managed.push_back(manage->getSchedule());
        if (auto* rebuild = dynamic_cast<SchedulingEvent*>(&event))
            for (const auto& [key, record] : *rebuild->getSchedules())
                rebuilt.push_back(key);
        return true;
    }
    std::vector<std::uint32_t> kinds;
    std::vector<Guid> managed, rebuilt;
};

// Off a worksheet the toolbar only opens the Schedule Manager; with a schedule's worksheet in front it
// opens the manager on that schedule, rebuilds it alone and sends the notes to the model. The resting
// member is selected again after each.
TEST_F(ScheduleNotesPaletteTest, TheToolbarWorksOnTheCurrentWorksheetsSchedule) {
    host_->queueAlertAnswer(1);
    update(); // makes the schedule's worksheet; the plan stays in front
    P& palette = openPalette();
    ToolbarProbe probe;
    joineryAddon()->subscribe(&probe);
    EXPECT_TRUE(item(palette, P::ManageItem).enabled);
    EXPECT_FALSE(item(palette, P::UpdateItem).enabled);
    EXPECT_FALSE(item(palette, P::SendItem).enabled);
    play(palette, {Kind::ChooseRadio, P::ManageItem});
    EXPECT_EQ(probe.managed, std::vector<Guid>{Guid()});
    EXPECT_EQ(item(palette, P::ToolbarItem).value, 1);

    Worksheet* sheet = worksheet();
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(Host::instance().activateDatabase(sheet));
    ASSERT_TRUE(Host::instance().activateDrawing(sheet));
    palette.onWindowChanged();
    EXPECT_TRUE(item(palette, P::UpdateItem).enabled);
    EXPECT_TRUE(item(palette, P::SendItem).enabled);
    for (const std::int16_t button : {P::ManageItem, P::UpdateItem, P::SendItem})
        play(palette, {Kind::ChooseRadio, button});
    EXPECT_EQ(probe.kinds, (std::vector<std::uint32_t>{kind::EditSchedules, kind::EditSchedules, kind::UpdateSchedules,
                                                       kind::NotesToModel}));
    EXPECT_EQ(probe.managed.back(), scheduleKey_);
    EXPECT_EQ(probe.rebuilt, std::vector<Guid>{scheduleKey_});
    EXPECT_EQ(item(palette, P::ToolbarItem).value, 1);
    joineryAddon()->unsubscribe(&probe);
}

// A door the user places while Live Edit is off gets the working notes in its data block, written
// inside the new-element notification.
TEST_F(ScheduleNotesPaletteTest, ANewDoorGetsTheWorkingNotes) {
    P& palette = openPalette();
    select({"D01", "D02", "D03"});
    ASSERT_TRUE(palette.applyNotesAction(palette.getWorkingNotes(), P::PickUpNotes, nullptr, nullptr, nullptr));
    hostapi::ElementRecord r;
    r.header.typeID = hostapi::elemtype::Door;
    r.opening.libraryPartIndex = parts_.at("Panel Door");
    r.opening.owner = addWall();
    const hostapi::Guid placed = elements().userCreates(r, {}, {}, std::nullopt);
    openings_["new"] = placed;
    EXPECT_EQ(keys(&stored("new").getNotes()), keys(palette.getWorkingNotes().getNoteList(false).get()));
    hostapi::UserData data;
    ASSERT_EQ(elements().getUserData(placed, data), hostapi::err::NoError);
    EXPECT_EQ(data.dataVersion, 1);
    EXPECT_EQ(data.platformSign, 0);
    EXPECT_EQ(data.flags, 12u);
}

// The palette goes with the add-on object: a second life starts without one.
TEST_F(ScheduleNotesPaletteTest, ANewLifeOfTheAddonStartsWithoutAPalette) {
    openPalette();
    EXPECT_EQ(host_->freeData(*addon_), 0);
    EXPECT_EQ(P::existing(), nullptr);
    host_->startUp(*addon_);
    EXPECT_EQ(P::existing(), nullptr);
    P& again = openPalette();
    EXPECT_TRUE(again.isVisible());
}

// The managed notes page of the palette over the project's notes A1 (A), B1 (B), N (C) and the set
// "Door notes" = [A1, N].
class ManagedNotesPanelTest : public ScheduleNotesPaletteTest {
protected:
    using M = ManagedNotesPanel;
    void SetUp() override {
        ScheduleNotesPaletteTest::SetUp();
        const ScheduleNoteList notes = stored("D01").getNotes(); // B1, A1
        a1 = notes.back();
        b1 = notes.front();
        n = stored("D03").getNotes().front();
        doorNotes = set("Door notes", {a1, n});
    }
    std::int16_t page(const P& palette) const { return palette.getPage()->getPanelId(); }
    std::vector<std::string> rowsOf(const P& palette, std::int16_t list) const {
        std::vector<std::string> out;
        for (const auto& row : dialogs().listBox(page(palette), list)->rows)
            out.push_back(row.texts.size() > 1 ? row.texts[1] : std::string());
        return out;
    }
    void playOnPage(const P& palette, standin::DialogAction action) {
        action.page = M::PageId;
        play(palette, action);
    }
    void selectRows(const P& palette, std::int16_t list, std::vector<std::int32_t> rows) {
        standin::DialogAction a{Kind::SelectRows, list};
        a.rows = std::move(rows);
        playOnPage(palette, a);
    }
    std::int16_t rowOf(const P& palette, std::int16_t list, const std::string& text) const {
        const auto rows = rowsOf(palette, list);
        return std::int16_t(std::find(rows.begin(), rows.end(), text) - rows.begin() + 1);
    }
    Guid a1, b1, n, doorNotes;
};

TEST_F(ManagedNotesPanelTest, SelectedSetsNarrowTheProjectListAndTheFilterTextLiftsIt) {
    P& palette = openPalette();
    using Rows = std::vector<std::string>;
    const Rows all{"Door notes", "A", "A1", "B", "B1", "C", "N"};
    EXPECT_EQ(rowsOf(palette, M::ProjectListItem), all);
    EXPECT_EQ(dialogs().helpText(page(palette), M::AddItem), "Add the selected notes to the element notes");
    selectRows(palette, M::ProjectListItem, {rowOf(palette, M::ProjectListItem, "Door notes")});
    EXPECT_EQ(rowsOf(palette, M::ProjectListItem), (Rows{"Door notes", "A", "A1", "C", "N"}));
    standin::DialogAction typed{Kind::Type, M::FilterItem};
    typed.text = "";
    playOnPage(palette, typed);
    EXPECT_EQ(rowsOf(palette, M::ProjectListItem), all);
}

// Add and remove move notes into and out of the working notes; the element buttons pick up from and
// inject into the selected elements.
TEST_F(ManagedNotesPanelTest, TheButtonsMoveNotesAndApplyThemToTheSelection) {
    P& palette = openPalette();
    EXPECT_FALSE(dialogs().item(page(palette), M::AddItem)->enabled); // nothing selected
    selectRows(palette, M::ProjectListItem, {rowOf(palette, M::ProjectListItem, "B1")});
    EXPECT_TRUE(dialogs().item(page(palette), M::AddItem)->enabled);
    playOnPage(palette, {Kind::ChooseRadio, M::AddItem});
    EXPECT_EQ(keys(palette.getWorkingNotes().getNoteList(false).get()), std::vector<Guid>{b1});
    EXPECT_NE(rowOf(palette, M::WorkingListItem, "B1"), std::int16_t(rowsOf(palette, M::WorkingListItem).size() + 1));
    selectRows(palette, M::WorkingListItem, {rowOf(palette, M::WorkingListItem, "B1")});
    playOnPage(palette, {Kind::ChooseRadio, M::RemoveItem});
    EXPECT_TRUE(keys(palette.getWorkingNotes().getNoteList(false).get()).empty());

    select({"D01", "D02", "D03"});
    const std::size_t steps = host_->undoSteps().size();
    playOnPage(palette, {Kind::ChooseRadio, M::PickUpItem});
    EXPECT_EQ(keys(palette.getWorkingNotes().getNoteList(false).get()), (std::vector<Guid>{b1, a1, n}));
    EXPECT_EQ(keys(&palette.getMixedNotes()), (std::vector<Guid>{b1, a1, n}));
    EXPECT_TRUE(undoNames(steps).empty());
    const auto& rows = dialogs().listBox(page(palette), M::WorkingListItem)->rows;
    const std::int16_t nRow = std::int16_t(rowOf(palette, M::WorkingListItem, "N") - 1);
    EXPECT_EQ(rows.at(std::size_t(nRow)).style, 32); // italic: not every element had it
    select({"C01"});
    playOnPage(palette, {Kind::ChooseRadio, M::InjectItem});
    EXPECT_EQ(undoNames(steps), std::vector<std::string>{"Migrate Element Notes"});
    EXPECT_EQ(keys(&stored("C01").getNotes()), (std::vector<Guid>{b1, a1, n}));
    EXPECT_TRUE(palette.getMixedNotes().empty());
    EXPECT_EQ(dialogs().item(page(palette), M::ElementRestItem)->value, 1); // the resting member again
}

// A click in the first column of a category row closes or opens it; a click elsewhere does nothing. A
// double click on a note adds it to the working notes.
TEST_F(ManagedNotesPanelTest, ClicksOnTheProjectList) {
    P& palette = openPalette();
    using Rows = std::vector<std::string>;
    const Rows all{"Door notes", "A", "A1", "B", "B1", "C", "N"};
    const auto click = [&](Kind kind, const std::string& text, std::int16_t x) {
        standin::DialogAction a{kind, M::ProjectListItem};
        a.number = rowOf(palette, M::ProjectListItem, text);
        a.x = x;
        a.y = 2;
        playOnPage(palette, a);
    };
    click(Kind::ClickRow, "A", 100); // the text column
    EXPECT_EQ(rowsOf(palette, M::ProjectListItem), all);
    click(Kind::ClickRow, "A", 5);
    EXPECT_EQ(rowsOf(palette, M::ProjectListItem), (Rows{"Door notes", "A", "B", "B1", "C", "N"}));
    click(Kind::ClickRow, "A", 5);
    EXPECT_EQ(rowsOf(palette, M::ProjectListItem), all);
    click(Kind::DoubleClickRow, "B1", 100);
    EXPECT_EQ(keys(palette.getWorkingNotes().getNoteList(false).get()), std::vector<Guid>{b1});
}

// Dragging working notes reorders them: before the row dropped on, or at the end past the last row.
TEST_F(ManagedNotesPanelTest, DraggingWorkingNotesReordersThem) {
    P& palette = openPalette();
    select({"D01", "D02", "D03"});
    playOnPage(palette, {Kind::ChooseRadio, M::PickUpItem}); // B1, A1, N
    const auto drag = [&](const std::string& text, std::int32_t target) {
        standin::DialogAction a{Kind::DragRows, M::WorkingListItem};
        a.rows = {rowOf(palette, M::WorkingListItem, text)};
        selectRows(palette, M::WorkingListItem, a.rows);
        a.number = target;
        playOnPage(palette, a);
    };
    const auto order = [&] { return keys(palette.getWorkingNotes().getNoteList(false).get()); };
    drag("N", 1); // before the first row
    EXPECT_EQ(order(), (std::vector<Guid>{n, b1, a1}));
    drag("N", std::int32_t(rowsOf(palette, M::WorkingListItem).size()) + 1); // past the last row
    EXPECT_EQ(order(), (std::vector<Guid>{b1, a1, n}));
    drag("B1", 0xFFFF); // no drop
    EXPECT_EQ(order(), (std::vector<Guid>{b1, a1, n}));
}

// Selecting a set among the working notes puts its notes on the orange background.
TEST_F(ManagedNotesPanelTest, TheSelectedSetsNotesAreMarked) {
    P& palette = openPalette();
    selectRows(palette, M::ProjectListItem, {rowOf(palette, M::ProjectListItem, "Door notes")});
    playOnPage(palette, {Kind::ChooseRadio, M::AddItem});
    const auto orange = [&](const std::string& text) {
        const auto& row = dialogs()
                              .listBox(page(palette), M::WorkingListItem)
                              ->rows.at(std::size_t(rowOf(palette, M::WorkingListItem, text) - 1));
        return row.backgroundColour[0] == 65535 && row.backgroundColour[1] == 42495 && row.backgroundColour[2] == 255;
    };
    EXPECT_EQ(rowsOf(palette, M::WorkingListItem), (std::vector<std::string>{"Door notes", "A", "A1", "C", "N"}));
    selectRows(palette, M::WorkingListItem, {rowOf(palette, M::WorkingListItem, "Door notes")});
    EXPECT_TRUE(orange("A1"));
    EXPECT_TRUE(orange("N"));
    selectRows(palette, M::WorkingListItem, {rowOf(palette, M::WorkingListItem, "A1")});
    EXPECT_FALSE(orange("A1"));
    EXPECT_FALSE(orange("N"));
}

// In Live Edit the element buttons go and the working list takes their place.
TEST_F(ManagedNotesPanelTest, LiveEditHidesTheElementButtons) {
    P& palette = openPalette();
    const auto height = [&] {
        const auto& r = dialogs().item(page(palette), M::WorkingListItem)->rect;
        return r.bottom - r.top;
    };
    const std::int32_t before = height();
    play(palette, {Kind::Toggle, P::LiveEditItem});
    EXPECT_EQ(height(), before + 35);
    for (std::int16_t button = M::AppendItem; button <= M::InjectItem; ++button) {
        EXPECT_FALSE(dialogs().item(page(palette), button)->visible) << button;
        EXPECT_FALSE(dialogs().item(page(palette), button)->enabled) << button;
    }
    play(palette, {Kind::Toggle, P::LiveEditItem});
    EXPECT_EQ(height(), before);
    EXPECT_TRUE(dialogs().item(page(palette), M::PickUpItem)->visible);
}

} // namespace
} // namespace joinerytest
