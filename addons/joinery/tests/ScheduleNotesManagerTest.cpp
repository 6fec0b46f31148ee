// The Schedule Notes Manager through the stand-in host, opened from the add-on's menu: the notes and sets
// tabs and their edits, the layout of the two sides, the export and import of notes files, and what OK and
// Cancel leave in the project's notes.
#include "NotesDialogFixture.h"

#include "tools/ImportOptionsDialog.h"
#include "tools/NotesPanel.h"
#include "tools/ScheduleNotesDialog.h"
#include "tools/SetsPanel.h"

#include "hostapi/ListBoxes.h"
#include "interface/InterfacePanel.h"
#include "model/Project.h"
#include "standin/EnvironmentAreas.h"
#include "standin/FileDialogs.h"

#include <fstream>
#include <string>
#include <unistd.h>
#include <functional>
#include <iterator>

namespace joinerytest {
namespace {

using Kind = standin::DialogAction::Kind;
using Strings = std::vector<std::string>;

standin::DialogAction act(Kind kind, std::int16_t item = 0, std::int32_t number = 0) {
    standin::DialogAction a{kind, item};
    a.number = number;
    return a;
}
standin::DialogAction typed(std::int16_t item, const std::string& text) {
    standin::DialogAction a{Kind::Type, item};
    a.text = text;
    return a;
}

// 'PSET' holds "Hardware" and "Finish", the notes "Lever set" and "Hinge" (Hardware), "Paint" (Finish) and
// "Seal", and the set "Door notes" = [Lever set, Paint].
class ScheduleNotesManagerTest : public NotesDialogTest {
protected:
    void SetUp() override {
        NotesDialogTest::SetUp();
        host_->openProject("/tmp/ruzevuv-manager.pln");
        ASSERT_NE(projectPackage(PresetDatabase::kPackageCode), nullptr);
        hardware = category("Hardware");
        finish = category("Finish");
        lever = note("Lever set", hardware);
        hinge = note("Hinge", hardware);
        paint = note("Paint", finish);
        seal = note("Seal");
        doorNotes = set("Door notes", {lever, paint});
        // One folder per test: ctest runs this suite's tests side by side, and each removes its folder.
        folder = std::filesystem::temp_directory_path() /
                 ("kestrova-notes-manager-" +
                  std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
                  std::to_string(::getpid()));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    void TearDown() override {
        std::filesystem::remove_all(folder);
        NotesDialogTest::TearDown();
    }

    // Opens the manager from menu item 4 and runs the body while it is open; the body ends it with OK
    // (else the dialog is cancelled). True when the body ran.
    bool openManager(const std::function<void(ScheduleNotesDialog&)>& body) {
        bool ran = false;
        dialogs().onRecord = [&](const standin::DialogRecord& r) {
            if (!r.atOpen || r.resourceId != ScheduleNotesDialog::ResourceId || ran)
                return;
            auto* dialog = dynamic_cast<ScheduleNotesDialog*>(InterfacePanel::find(r.panelId));
            ASSERT_NE(dialog, nullptr);
            ran = true;
            manager = dialog;
            body(*dialog);
        };
        host_->chooseMenuItem(32500, 4);
        dialogs().onRecord = nullptr;
        manager = nullptr;
        return ran;
    }
    std::int16_t notesPage() const { return manager->getNotesPanel()->getPanelId(); }
    std::int16_t setsPage() const { return manager->getSetsPanel()->getPanelId(); }
    void onNotes(const standin::DialogAction& action) { dialogs().play(notesPage(), action); }
    void onSets(const standin::DialogAction& action) { dialogs().play(setsPage(), action); }
    Strings notesRows() const { return texts(rows(notesPage(), NotesPanel::ListItem)); }
    Strings setsRows() const { return texts(rows(setsPage(), SetsPanel::SetsItem)); }
    Strings setNotesRows() const { return texts(rows(setsPage(), SetsPanel::SetNotesItem)); }
    // The 1-based row showing the text in the list.
    std::int32_t rowOf(std::int16_t page, std::int16_t item, const std::string& text) const {
        const Strings shown = texts(rows(page, item));
        const auto at = std::find(shown.begin(), shown.end(), text);
        EXPECT_NE(at, shown.end()) << text;
        return std::int32_t(at - shown.begin()) + 1;
    }
    // Drags the rows of the list and drops them at row R with the relation code, as the host reports it.
    void dragAndDrop(std::int16_t page, std::int16_t item, std::vector<std::int32_t> dragged, std::int32_t row,
                     std::int16_t relation) {
        dialogs().selectRows(page, item, dragged);
        hostapi::ListDragRecord start;
        ASSERT_EQ(dialogs().sendMessage(page, hostapi::lbmsg::DragStarting, item, std::uintptr_t(&start)), 1);
        hostapi::ListDragRecord drop;
        drop.insertPosition = std::uint16_t(row);
        drop.relativePosition = relation;
        dialogs().sendMessage(page, hostapi::lbmsg::Dropped, item, std::uintptr_t(&drop));
    }
    PresetDatabase& working() const { return *manager->getDatabase(); }
    const ScheduleNote& workingNote(const Guid& key) const {
        return *dynamic_cast<const ScheduleNote*>(working().findRecord(key, false).get());
    }
    Guid workingKey(const std::string& name) const {
        for (const auto& [key, record] : working())
            if (record && std::string(record->getRecordName().getText()) == name && !record->isCut())
                return key;
        return Guid();
    }
    std::vector<Guid> storedNotes(const Guid& setKey) const {
        const auto* s = dynamic_cast<const ScheduleNoteSet*>(working().findRecord(setKey, false).get());
        return s ? keys(s->getNotes(&working()).get()) : std::vector<Guid>();
    }
    std::size_t alertCount() const { return host_->alerts().size(); }
    const standin::AlertRecord& lastAlert() const { return host_->alerts().back(); }
    std::string path(const std::string& name) const { return (folder / name).string(); }
    std::string readFile(const std::string& name) const {
        std::ifstream in(path(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    static standin::FileDialogs& files() { return standin::environmentAreas().fileDialogs; }
    // Each record of the project's 'PSET': key, name, cut, category and set notes, to compare it whole.
    Strings projectNotes() {
        Strings out;
        for (const auto& [key, record] : database()) {
            std::string line = std::string(key.toString().getText()) + " " + record->getRecordName().getText() +
                               (record->isCut() ? " cut" : "");
            if (const auto* n = dynamic_cast<const ScheduleNote*>(record.get()))
                line += std::string(" in ") + n->getCategory().toString().getText();
            if (const auto* s = dynamic_cast<const ScheduleNoteSet*>(record.get()))
                for (const Guid& member : keys(s->getNotes(&database()).get()))
                    line += std::string(" ") + member.toString().getText();
            out.push_back(line);
        }
        return out;
    }

    Guid hardware, finish, lever, hinge, paint, seal, doorNotes;
    ScheduleNotesDialog* manager = nullptr;
    std::filesystem::path folder;
};

TEST_F(ScheduleNotesManagerTest, EditsNotesCategoriesAndSetsInTheCopy) {
    const Strings before = projectNotes();
    EXPECT_TRUE(openManager([&](ScheduleNotesDialog& dialog) {
        EXPECT_EQ(notesRows(), (Strings{"Seal", "Finish", "Paint", "Hardware", "Hinge", "Lever set"}));
        EXPECT_EQ(setsRows(), Strings{"Door notes"});
        EXPECT_TRUE(dialog.isSetsShown());

        // A category, then a note in it, named by typing into the note text.
        onNotes(act(Kind::Click, NotesPanel::NewCategoryItem));
        onNotes(typed(NotesPanel::TextItem, "Glazing"));
        const Guid glazing = workingKey("Glazing");
        ASSERT_FALSE(glazing.isNull());
        onNotes(act(Kind::Click, NotesPanel::NewNoteItem));
        onNotes(typed(NotesPanel::TextItem, "Toughened glass"));
        const Guid toughened = workingKey("Toughened glass");
        ASSERT_FALSE(toughened.isNull());
        EXPECT_EQ(workingNote(toughened).getCategory(), glazing);
        EXPECT_EQ(notesRows(),
                  (Strings{"Seal", "Finish", "Paint", "Glazing", "Toughened glass", "Hardware", "Hinge", "Lever set"}));

        // Onto a note row (code 0): into that note's category; onto the first row: out of any.
        dragAndDrop(notesPage(), NotesPanel::ListItem, {1}, rowOf(notesPage(), NotesPanel::ListItem, "Hinge"), 0);
        EXPECT_EQ(workingNote(seal).getCategory(), hardware);
        dragAndDrop(notesPage(), NotesPanel::ListItem, {rowOf(notesPage(), NotesPanel::ListItem, "Hinge")}, 1, 0);
        EXPECT_TRUE(workingNote(hinge).getCategory().isNull());
        // Categories alone are not dragged.
        dialogs().selectRows(notesPage(), NotesPanel::ListItem, {rowOf(notesPage(), NotesPanel::ListItem, "Finish")});
        hostapi::ListDragRecord start;
        EXPECT_EQ(dialogs().sendMessage(notesPage(), hostapi::lbmsg::DragStarting, NotesPanel::ListItem,
                                        std::uintptr_t(&start)),
                  0);

        // Delete cuts the category with its note; the set no longer lists the note.
        onNotes(act(Kind::Click, NotesPanel::DeleteItem));
        EXPECT_TRUE(working().findRecord(finish, false)->isCut());
        EXPECT_TRUE(working().findRecord(paint, false)->isCut());
        EXPECT_EQ(notesRows(), (Strings{"Hinge", "Glazing", "Toughened glass", "Hardware", "Lever set", "Seal"}));
        dialogs().selectRows(setsPage(), SetsPanel::SetsItem, {1});
        EXPECT_EQ(setNotesRows(), (Strings{"Hardware", "Lever set"}));

        // Insert>> with only a category selected is disabled; with notes it appends them once each.
        dialogs().selectRows(notesPage(), NotesPanel::ListItem, {rowOf(notesPage(), NotesPanel::ListItem, "Glazing")});
        EXPECT_FALSE(dialogs().item(setsPage(), SetsPanel::InsertItem)->enabled);
        dialogs().selectRows(notesPage(), NotesPanel::ListItem,
                             {1, rowOf(notesPage(), NotesPanel::ListItem, "Toughened glass"),
                              rowOf(notesPage(), NotesPanel::ListItem, "Lever set")});
        ASSERT_TRUE(dialogs().item(setsPage(), SetsPanel::InsertItem)->enabled);
        onSets(act(Kind::Click, SetsPanel::InsertItem));
        EXPECT_EQ(storedNotes(doorNotes), (std::vector<Guid>{lever, hinge, toughened}));
        EXPECT_EQ(setNotesRows(), (Strings{"Hinge", "Hardware", "Lever set", "Glazing", "Toughened glass"}));

        // A reorder stores the list's grouped order without the category rows.
        dragAndDrop(setsPage(), SetsPanel::SetNotesItem, {1}, 3, 2);
        EXPECT_EQ(storedNotes(doorNotes), (std::vector<Guid>{hinge, lever, toughened}));
        // A category row removes every note of it in the set.
        dialogs().selectRows(setsPage(), SetsPanel::SetNotesItem,
                             {rowOf(setsPage(), SetsPanel::SetNotesItem, "Glazing")});
        onSets(act(Kind::Click, SetsPanel::RemoveItem));
        EXPECT_EQ(storedNotes(doorNotes), (std::vector<Guid>{hinge, lever}));
    }));
    // Cancel leaves the project's notes exactly as they were.
    EXPECT_EQ(projectNotes(), before);
}

TEST_F(ScheduleNotesManagerTest, OkReplacesTheProjectsNotesAndSavesTheProjectData) {
    host_->model().project.moduleData.clear();
    EXPECT_TRUE(openManager([&](ScheduleNotesDialog& dialog) {
        onNotes(act(Kind::Click, NotesPanel::NewCategoryItem));
        dialogs().play(dialog.getPanelId(), act(Kind::Ok));
    }));
    bool found = false;
    for (const auto& [key, record] : database())
        found = found || (dynamic_cast<const ScheduleNoteCategory*>(record.get()) &&
                          std::string(record->getRecordName().getText()) == "Untitled");
    EXPECT_TRUE(found);
    EXPECT_FALSE(host_->model().project.moduleData.empty());
}

TEST_F(ScheduleNotesManagerTest, OpeningAndClosingCategoriesAndTheSearch) {
    EXPECT_TRUE(openManager([&](ScheduleNotesDialog&) {
        const std::int16_t page = notesPage();
        const std::int32_t hardwareRow = rowOf(page, NotesPanel::ListItem, "Hardware");
        // A click outside the icon column changes nothing; inside it closes the category.
        dialogs().selectRows(page, NotesPanel::ListItem, {hardwareRow});
        dialogs().clickRow(page, NotesPanel::ListItem, hostapi::dgmsg::Click, std::int16_t(hardwareRow), 100, 5, 0);
        EXPECT_EQ(notesRows().size(), 6u);
        dialogs().clickRow(page, NotesPanel::ListItem, hostapi::dgmsg::Click, std::int16_t(hardwareRow), 5, 5, 0);
        EXPECT_EQ(notesRows(), (Strings{"Seal", "Finish", "Paint", "Hardware"}));
        EXPECT_EQ(rows(page, NotesPanel::ListItem)[3].icon, ScheduleNotesListView::ClosedCategoryIcon);
        // A new note of a closed category is made but not shown until it opens.
        dialogs().selectRows(page, NotesPanel::ListItem, {4});
        onNotes(act(Kind::Click, NotesPanel::NewNoteItem));
        EXPECT_EQ(notesRows().size(), 4u);
        dialogs().selectRows(page, NotesPanel::ListItem, {4});
        dialogs().clickRow(page, NotesPanel::ListItem, hostapi::dgmsg::Click, 4, 5, 5, 0);
        EXPECT_EQ(notesRows(), (Strings{"Seal", "Finish", "Paint", "Hardware", "Hinge", "Lever set", "Untitled"}));
        // The search keeps matching notes and the categories of them.
        onNotes(typed(NotesPanel::SearchItem, "Hin"));
        EXPECT_EQ(notesRows(), (Strings{"Hardware", "Hinge"}));
    }));
}

TEST_F(ScheduleNotesManagerTest, NewSetsAreCopiesAndRenamesKeepNamesUnique) {
    const Guid old = set("Old notes", {seal});
    cut(old);
    EXPECT_TRUE(openManager([&](ScheduleNotesDialog&) {
        dialogs().selectRows(setsPage(), SetsPanel::SetsItem, {1});
        onSets(act(Kind::Click, SetsPanel::NewItem));
        EXPECT_EQ(setsRows(), (Strings{"Door notes", "Door notes1"}));
        const Guid copy = workingKey("Door notes1");
        EXPECT_EQ(storedNotes(copy), (std::vector<Guid>{lever, paint}));
        standin::DialogAction rename{Kind::TypeInRow, SetsPanel::SetsItem};
        rename.number = 2; // the text column
        // Blanks keep the name without an alert.
        const std::size_t alerts = alertCount();
        rename.text = "   ";
        onSets(rename);
        EXPECT_EQ(setsRows(), (Strings{"Door notes", "Door notes1"}));
        EXPECT_EQ(alertCount(), alerts);
        // A live set's name is refused.
        rename.text = "Door notes";
        onSets(rename);
        ASSERT_EQ(alertCount(), alerts + 1);
        EXPECT_EQ(lastAlert().title, "Error");
        EXPECT_EQ(lastAlert().largeText, "The name 'Door notes' has already been used - please choose a unique name");
        EXPECT_EQ(setsRows(), (Strings{"Door notes", "Door notes1"}));
        // A cut set's name is taken; the cut set moves out of the way.
        rename.text = "  Old notes ";
        onSets(rename);
        EXPECT_EQ(setsRows(), (Strings{"Door notes", "Old notes"}));
        EXPECT_NE(std::string(working().findRecord(old, false)->getRecordName().getText()), "Old notes");
        // Delete cuts the set and leaves its notes.
        dialogs().selectRows(setsPage(), SetsPanel::SetsItem, {2});
        onSets(act(Kind::Click, SetsPanel::DeleteItem));
        EXPECT_EQ(setsRows(), Strings{"Door notes"});
        EXPECT_FALSE(working().findRecord(lever, false)->isCut());
    }));
}

TEST_F(ScheduleNotesManagerTest, TheSetsSideCollapsesAndTheSplitterKeepsBothSidesWide) {
    EXPECT_TRUE(openManager([&](ScheduleNotesDialog& dialog) {
        const std::int16_t panel = dialog.getPanelId();
        const auto okLeft = [&] { return dialogs().item(panel, ScheduleNotesDialog::OkItem)->rect.left; };
        EXPECT_EQ(dialog.getSize(0).x, 865);
        dialogs().click(panel, ScheduleNotesDialog::CollapseItem);
        EXPECT_FALSE(dialog.isSetsShown());
        EXPECT_EQ(dialog.getSize(0).x, 445);
        EXPECT_EQ(dialog.getMinSize(0).x, 435);
        EXPECT_EQ(dialog.getMinSize(0).y, 500);
        EXPECT_EQ(okLeft(), 355);
        dialogs().click(panel, ScheduleNotesDialog::CollapseItem);
        EXPECT_TRUE(dialog.isSetsShown());
        EXPECT_EQ(dialog.getSize(0).x, 865);
        EXPECT_EQ(dialog.getMinSize(0).x, 865);
        EXPECT_EQ(okLeft(), 775);

        const auto splitterLeft = [&] { return dialogs().item(panel, ScheduleNotesDialog::SplitterItem)->rect.left; };
        const auto dragSplitter = [&](std::int32_t to) {
            standin::DialogAction a{Kind::DragSplitter, ScheduleNotesDialog::SplitterItem};
            a.number = to;
            dialogs().play(panel, a);
        };
        dragSplitter(300);
        EXPECT_EQ(splitterLeft(), 430);
        dragSplitter(600);
        EXPECT_EQ(splitterLeft(), 435);
        EXPECT_EQ(dialogs().item(panel, ScheduleNotesDialog::SetsTabItem)->rect.left, 450);
        // A wider dialog keeps the splitter's share of the width.
        dialogs().play(panel, [] {
            standin::DialogAction a{Kind::Resize};
            a.x = 200;
            return a;
        }());
        EXPECT_EQ(dialog.getSize(0).x, 1065);
        EXPECT_EQ(splitterLeft(), 535);
        EXPECT_EQ(okLeft(), 975);
    }));
}

// The sets side is shown exactly when the copy holds a set record, a cut one too.
TEST_F(ScheduleNotesManagerTest, TheSetsSideFollowsTheSetRecords) {
    cut(doorNotes);
    EXPECT_TRUE(openManager([&](ScheduleNotesDialog& dialog) {
        EXPECT_TRUE(dialog.isSetsShown());
        EXPECT_TRUE(setsRows().empty());
    }));
    database().removeRecord(doorNotes);
    EXPECT_TRUE(openManager([&](ScheduleNotesDialog& dialog) {
        EXPECT_FALSE(dialog.isSetsShown());
        EXPECT_EQ(dialog.getSize(0).x, 445);
        // A new set shows the side at the next refresh.
        onSets(act(Kind::Click, SetsPanel::NewItem));
        dialog.refresh();
        EXPECT_TRUE(dialog.isSetsShown());
        EXPECT_EQ(setsRows(), Strings{"Untitled"});
    }));
}

TEST_F(ScheduleNotesManagerTest, ExportAndImportOfNotesFiles) {
    const std::string file = path("notes.presets");
    files().scriptChoice(file, 0);
    EXPECT_TRUE(openManager([&](ScheduleNotesDialog&) {
        onNotes(act(Kind::Click, NotesPanel::NewNoteItem));
        onNotes(act(Kind::ChooseRadio, NotesPanel::ExportItem));
        // The buttons never stay pressed.
        EXPECT_EQ(dialogs().item(notesPage(), NotesPanel::RestingItem)->value, 1);
    }));
    const auto& request = files().requests().back();
    EXPECT_EQ(request.type, hostapi::filedialog::Save);
    EXPECT_EQ(request.title, "Notes Export");
    const std::string written = readFile("notes.presets");
    EXPECT_NE(written.find("<kestrovaPresets"), std::string::npos) << written;
    EXPECT_NE(written.find("<presetDatabase"), std::string::npos);
    for (const char* name : {"Hardware", "Lever set", "Door notes", "Untitled"})
        EXPECT_NE(written.find(name), std::string::npos) << name;

    // A write that fails shows the error and leaves the earlier file whole.
    EXPECT_TRUE(openManager([&](ScheduleNotesDialog&) {
        onNotes(act(Kind::Click, NotesPanel::NewCategoryItem));
        files().scriptChoice(file, 0);
        standin::environmentAreas().inputOutput.injectFailure({"write", hostapi::ioerr::WriteFailed, 0, 1});
        const std::size_t alerts = alertCount();
        onNotes(act(Kind::ChooseRadio, NotesPanel::ExportItem));
        ASSERT_EQ(alertCount(), alerts + 1);
        EXPECT_EQ(lastAlert().title, "Error");
        EXPECT_EQ(lastAlert().largeText.rfind("The data file couldn't be written.", 0), 0u) << lastAlert().largeText;
    }));
    EXPECT_EQ(readFile("notes.presets"), written);

    host_->clock().advance(2000000);
    record<ScheduleNote>(seal).setName(String("Sealant"));
    host_->clock().advance(2000000);
    EXPECT_TRUE(openManager([&](ScheduleNotesDialog&) {
        // Cancelled options import nothing.
        files().scriptChoice(file, 0);
        dialogs().script(standin::DialogScript{ImportOptionsDialog::ResourceId, {}, {act(Kind::Cancel)}});
        std::size_t alerts = alertCount();
        onNotes(act(Kind::ChooseRadio, NotesPanel::ImportItem));
        EXPECT_EQ(alertCount(), alerts);
        EXPECT_EQ(std::string(working().findRecord(seal, false)->getRecordName().getText()), "Sealant");
        EXPECT_EQ(files().requests().back().title, "Notes Import");
        ASSERT_EQ(files().requests().back().filters.size(), 2u);
        EXPECT_EQ(files().requests().back().filters[1].text, "Legacy Style File (*.dat)");
        // Without roll-back the newer record of the copy stays.
        files().scriptChoice(file, 0);
        dialogs().script(standin::DialogScript{ImportOptionsDialog::ResourceId, {}, {act(Kind::Ok)}});
        onNotes(act(Kind::ChooseRadio, NotesPanel::ImportItem));
        EXPECT_EQ(std::string(working().findRecord(seal, false)->getRecordName().getText()), "Sealant");
        // With roll-back every record of the file comes back.
        files().scriptChoice(file, 0);
        dialogs().script(standin::DialogScript{ImportOptionsDialog::ResourceId,
                                               {},
                                               {act(Kind::Toggle, ImportOptionsDialog::RollBackItem), act(Kind::Ok)}});
        alerts = alertCount();
        onNotes(act(Kind::ChooseRadio, NotesPanel::ImportItem));
        EXPECT_EQ(std::string(working().findRecord(seal, false)->getRecordName().getText()), "Seal");
        ASSERT_EQ(alertCount(), alerts + 1);
        EXPECT_EQ(lastAlert().title, "Notification");
        EXPECT_EQ(lastAlert().largeText, "8 styles were imported from the selected file.");
        EXPECT_EQ(notesRows(), (Strings{"Seal", "Untitled", "Finish", "Paint", "Hardware", "Hinge", "Lever set"}));
        // A file that is no notes file leaves the copy as it was.
        std::ofstream(path("bad.presets")) << "<other/>";
        files().scriptChoice(path("bad.presets"), 0);
        dialogs().script(standin::DialogScript{ImportOptionsDialog::ResourceId, {}, {act(Kind::Ok)}});
        const std::size_t size = working().size();
        onNotes(act(Kind::ChooseRadio, NotesPanel::ImportItem));
        EXPECT_EQ(lastAlert().title, "Error");
        EXPECT_EQ(working().size(), size);
    }));
}

} // namespace
} // namespace joinerytest
