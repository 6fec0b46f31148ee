// The notes page of the door settings dialog through the stand-in host: its registration, the notes of the
// selected doors taken with an empty tool block, the set colours, the picker, a reorder by dragging, the
// custom note, and what OK and Cancel leave in the door tool's default and in the project's notes.
#include "NotesDialogFixture.h"

#include "tools/JoineryNotesPanel.h"
#include "tools/NotesSelectionDialog.h"

#include "Src/Environment/MemoryBlock.h"
#include "model/Project.h"

#include <algorithm>

namespace joinerytest {
namespace {

using Kind = standin::DialogAction::Kind;
constexpr std::int16_t kPage = JoineryNotesPanel::PageId;
constexpr std::int16_t kList = JoineryNotesPanel::ListItem;

standin::DialogAction selectRows(std::int16_t item, std::vector<std::int32_t> rows) {
    standin::DialogAction a{Kind::SelectRows, item};
    a.rows = std::move(rows);
    return a;
}

// 'PSET' holds "Hardware" and "Finish", the notes "Lever set" and "Hinge" (Hardware), "Paint" (Finish) and
// "Seal", and the set "Door notes" = [Lever set, Paint]. The plan holds the doors D1 {Seal}, D2 {Lever set}
// and D3 {Door notes} (with an older notes row too), selected in that order; the door tool has no block.
class JoineryNotesPanelTest : public NotesDialogTest {
protected:
    void SetUp() override {
        NotesDialogTest::SetUp();
        host_->openProject("/tmp/ruzevuv-page.pln");
        ASSERT_NE(projectPackage(PresetDatabase::kPackageCode), nullptr);
        hardware = category("Hardware");
        finish = category("Finish");
        lever = note("Lever set", hardware);
        hinge = note("Hinge", hardware);
        paint = note("Paint", finish);
        seal = note("Seal");
        doorNotes = set("Door notes", {lever, paint});
        const hostapi::Guid d1 = addDoor({seal}, {"", ""});
        const hostapi::Guid d2 = addDoor({lever}, {"", ""});
        const hostapi::Guid d3 = addDoor({doorNotes}, {"Hardware", "Old handle"});
        ASSERT_TRUE(elements().userSelects({d1, d2, d3}));
    }
    static standin::ElementDatabase& elements() { return standin::elementAreas().elements; }
    // A door whose block lists the keys and whose "kestNotes" holds the rows.
    hostapi::Guid addDoor(std::initializer_list<Guid> keys, std::vector<std::string> rows) {
        JoineryNotes notes(&database());
        notes.setNoteList(list(keys));
        MemoryBlock block;
        EXPECT_TRUE(notes.writeToBlock(block));
        hostapi::ElementRecord r;
        r.header.typeID = hostapi::elemtype::Door;
        r.header.homeDatabase = {hostapi::dbkind::FloorPlan, {}};
        hostapi::UserData data;
        data.dataVersion = 1;
        data.data.assign(block.getData(), block.getData() + block.getSize());
        const hostapi::Guid guid = elements().addElement(r, {}, data);
        standin::PartParameter p;
        p.name = "kestNotes";
        p.typeID = hostapi::paramtypeid::Text;
        p.array = true;
        p.columns = 2;
        p.rows = std::int32_t(rows.size()) / 2;
        p.texts = std::move(rows);
        *elements().parameters(guid) = {p};
        return guid;
    }
    static JoineryNotesPanel& doorPage() {
        return *dynamic_cast<JoineryNotesPanel*>(*joineryAddon()->getTools().begin());
    }
    // Opens the door settings dialog, the page playing the actions (and the picker its own); the rows of
    // the page as the dialog closes. True when accepted.
    bool openDoorSettings(std::vector<standin::DialogAction> actions,
                          std::optional<std::vector<standin::DialogAction>> picker = std::nullopt) {
        dialogs().script(standin::DialogScript{kPage, {}, std::move(actions)});
        if (picker)
            dialogs().script(standin::DialogScript{NotesSelectionDialog::ResourceId, {}, std::move(*picker)});
        dialogs().onRecord = [this](const standin::DialogRecord& r) {
            if (r.atOpen || r.resourceId != kPage || !doorPage().hasOpenPage())
                return;
            const std::int16_t page = doorPage().getPanelId();
            closedRows = rows(page, kList);
            removeEnabled = dialogs().item(page, JoineryNotesPanel::RemoveItem)->enabled;
            if (snapshot) {
                EXPECT_TRUE(dialogs().snapshot(page, *snapshot));
            }
        };
        const bool accepted = Host::instance().openToolSettings(hostapi::elemtype::Door, 0);
        dialogs().onRecord = nullptr;
        return accepted;
    }
    const standin::ToolDefault* doorDefault() const {
        return host_->model().project.findToolDefault(hostapi::elemtype::Door, 0);
    }
    std::string doorBlock() const {
        const auto* d = doorDefault();
        return d && d->userData ? std::string(d->userData->data.begin(), d->userData->data.end()) : std::string();
    }
    // The keys of the element of the block's XML, in order.
    std::vector<Guid> listed(const std::string& xml, const std::string& element) const {
        std::vector<Guid> out;
        const std::size_t from = xml.find("<" + element + ">"), to = xml.find("</" + element + ">");
        if (from == std::string::npos || to == std::string::npos)
            return out;
        for (std::size_t at = xml.find("<index>", from); at != std::string::npos && at < to;
             at = xml.find("<index>", at + 1)) {
            const std::size_t end = xml.find("</index>", at);
            out.push_back(Guid(String(xml.substr(at + 7, end - at - 7).c_str())));
        }
        return out;
    }

    Guid hardware, finish, lever, hinge, paint, seal, doorNotes;
    std::vector<ShownRow> closedRows;
    bool removeEnabled = false;
    std::optional<std::string> snapshot;
};

TEST_F(JoineryNotesPanelTest, RegistersTheDoorAndWindowPages) {
    const auto& pages = host_->settingsPages();
    ASSERT_EQ(pages.size(), 2u);
    const std::pair<std::int16_t, std::int16_t> expected[] = {{5, 32657}, {4, 32658}};
    for (std::size_t i = 0; i < 2; ++i) {
        const hostapi::SettingsPanelRecord& r = pages[i].record;
        EXPECT_EQ(r.kind, 1);
        EXPECT_EQ(r.elementType, expected[i].first);
        EXPECT_EQ(r.variation, 0u);
        EXPECT_EQ(r.reserved, 0);
        EXPECT_EQ(r.iconId, expected[i].second);
        EXPECT_EQ(r.titleListId, 32531);
        EXPECT_EQ(r.pageResourceId, 32522);
        EXPECT_EQ(r.flag, 1);
        EXPECT_EQ(r.growBits, 3);
    }
    EXPECT_EQ(pages[0].record.refNumber, doorPage().getPanelNumber());
    EXPECT_EQ(host_->settingsHandlers().size(), 2u);
}

TEST_F(JoineryNotesPanelTest, AnEmptyToolBlockTakesTheSelectedDoorsNotes) {
    snapshot = snapshotFile("door-notes-page.png");
    EXPECT_TRUE(openDoorSettings({{Kind::Ok}}));
    struct Row {
        const char* text;
        std::int16_t icon;
        bool header;
    };
    const Row expected[] = {{"Door notes", 32643, false}, {"Seal", 32646, false},  {"Hardware", 32348, true},
                            {"Lever set", 32646, false},  {"Finish", 32348, true}, {"Paint", 32646, false}};
    ASSERT_EQ(closedRows.size(), std::size(expected)) << ::testing::PrintToString(texts(closedRows));
    for (std::size_t i = 0; i < closedRows.size(); ++i) {
        EXPECT_EQ(closedRows[i].text, expected[i].text);
        EXPECT_EQ(closedRows[i].icon, expected[i].icon) << expected[i].text;
        EXPECT_EQ(closedRows[i].grey, expected[i].header) << expected[i].text;
        EXPECT_EQ(closedRows[i].style, expected[i].header ? 16 : 0) << expected[i].text;
    }
    EXPECT_FALSE(removeEnabled);
    // The last selected door is the tool's element, its older notes emptied to one row.
    ASSERT_TRUE(doorDefault());
    const auto& parameters = doorDefault()->parameters;
    const auto kestNotes = std::find_if(parameters.begin(), parameters.end(),
                                        [](const standin::PartParameter& p) { return p.name == "kestNotes"; });
    ASSERT_NE(kestNotes, parameters.end());
    EXPECT_EQ(kestNotes->texts, (std::vector<std::string>{"", ""}));
    EXPECT_EQ(listed(doorBlock(), "scheduleNoteList"), (std::vector<Guid>{doorNotes, seal}));
    EXPECT_TRUE(std::filesystem::exists(*snapshot));
}

TEST_F(JoineryNotesPanelTest, ASelectedSetShowsItsNotesAndOnlyNotesCanBeRemoved) {
    EXPECT_FALSE(openDoorSettings({selectRows(kList, {1}), {Kind::Cancel}}));
    ASSERT_EQ(closedRows.size(), 6u);
    for (const ShownRow& row : closedRows)
        EXPECT_EQ(row.orange, row.text == "Lever set" || row.text == "Paint") << row.text;
    EXPECT_TRUE(removeEnabled);
    openDoorSettings({selectRows(kList, {1}), selectRows(kList, {3}), {Kind::Cancel}});
    EXPECT_FALSE(removeEnabled);
    EXPECT_FALSE(closedRows[3].orange);
    // Cancel leaves the tool's default as it was: no block.
    EXPECT_EQ(doorBlock(), "");

    // Remove takes the set off; a note shown only as one of the set's stays unremoved.
    EXPECT_TRUE(
        openDoorSettings({selectRows(kList, {1, 4}), {Kind::Click, JoineryNotesPanel::RemoveItem}, {Kind::Ok}}));
    EXPECT_EQ(texts(closedRows), (std::vector<std::string>{"Seal"}));
    EXPECT_EQ(listed(doorBlock(), "scheduleNoteList"), (std::vector<Guid>{seal}));
}

TEST_F(JoineryNotesPanelTest, PickReorderAndTypeThenAccept) {
    standin::DialogAction dragLever{Kind::DragRows, kList};
    dragLever.rows = {5};
    dragLever.number = 4; // before "Hinge"
    standin::DialogAction typeNote{Kind::Type, JoineryNotesPanel::CustomNoteItem};
    typeNote.text = "Fit before painting";
    const std::vector<standin::DialogAction> page{
        {Kind::Click, JoineryNotesPanel::AddItem}, dragLever, typeNote, {Kind::Ok}};
    const std::vector<standin::DialogAction> picker{selectRows(NotesSelectionDialog::ListItem, {6}), {Kind::Ok}};

    // Cancelled, the same steps leave the default as it was; a cancelled picker adds nothing.
    EXPECT_FALSE(openDoorSettings({{Kind::Click, JoineryNotesPanel::AddItem}, {Kind::Cancel}},
                                  std::vector<standin::DialogAction>{{Kind::Cancel}}));
    EXPECT_EQ(texts(closedRows),
              (std::vector<std::string>{"Door notes", "Seal", "Hardware", "Lever set", "Finish", "Paint"}));
    std::vector<standin::DialogAction> cancelled = page;
    cancelled.back() = {Kind::Cancel};
    EXPECT_FALSE(openDoorSettings(cancelled, picker));
    EXPECT_EQ(doorBlock(), "");

    EXPECT_TRUE(openDoorSettings(page, picker));
    EXPECT_EQ(texts(closedRows),
              (std::vector<std::string>{"Door notes", "Seal", "Hardware", "Lever set", "Hinge", "Finish", "Paint"}));
    const std::string xml = doorBlock();
    EXPECT_EQ(listed(xml, "scheduleNoteList"), (std::vector<Guid>{doorNotes, seal, hinge}));
    // The reorder reaches the tool even though OK follows it directly.
    EXPECT_EQ(listed(xml, "sortedNotes"), (std::vector<Guid>{seal, lever, hinge, paint}));
    EXPECT_NE(xml.find("<description>Fit before painting</description>"), std::string::npos) << xml;

    // A second opening shows the stored order, with fresh controls.
    EXPECT_FALSE(openDoorSettings({{Kind::Cancel}}));
    EXPECT_EQ(texts(closedRows),
              (std::vector<std::string>{"Door notes", "Seal", "Hardware", "Lever set", "Hinge", "Finish", "Paint"}));
    EXPECT_EQ(doorBlock(), xml);
}

TEST_F(JoineryNotesPanelTest, ADropRightBeforeOkIsKept) {
    // "Paint" dragged before "Seal", then OK at once.
    standin::DialogAction drag{Kind::DragRows, kList};
    drag.rows = {6};
    drag.number = 2;
    EXPECT_TRUE(openDoorSettings({drag, {Kind::Ok}}));
    EXPECT_EQ(texts(closedRows),
              (std::vector<std::string>{"Door notes", "Seal", "Finish", "Paint", "Hardware", "Lever set"}));
    EXPECT_EQ(listed(doorBlock(), "sortedNotes"), (std::vector<Guid>{paint, seal, lever}));
    // A drop outside the rows changes nothing.
    standin::DialogAction away{Kind::DragRows, kList};
    away.rows = {2};
    away.number = 0xFFFF;
    EXPECT_TRUE(openDoorSettings({away, {Kind::Ok}}));
    EXPECT_EQ(listed(doorBlock(), "sortedNotes"), (std::vector<Guid>{paint, seal, lever}));
}

} // namespace
} // namespace joinerytest
