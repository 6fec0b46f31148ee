// The Schedule Manager through the stand-in host, opened from the menu as the user opens it: its
// sections and their heights on tall and short monitors, New and renames in the working copy, the layer
// menu and the reference over several schedules, Delete and the permanent delete, and OK with its
// question.
#include "LegacyFixture.h"
#include "NotesDialogFixture.h"

#include "data/JoineryPrefs.h"
#include "tools/CriteriaPanel.h"
#include "tools/DimensionPanel.h"
#include "tools/ElementIDFilterDialog.h"
#include "tools/LabelPanel.h"
#include "tools/LayoutPanel.h"
#include "tools/ScheduleDialog.h"
#include "tools/SchedulingTool.h"

#include "model/LineStyle.h"
#include "standin/EnvironmentAreas.h"
#include "standin/NavigatorTree.h"

#include <algorithm>
#include <cmath>
#include <fstream>

namespace joinerytest {
namespace {

using Kind = standin::DialogAction::Kind;
using Strings = std::vector<std::string>;
using D = ScheduleDialog;

constexpr hostapi::Guid kProjectRoot{0x7001, 0}, kBookRoot{0x7004, 0}, kA3{0x4000, 1}, kA1{0x4000, 2};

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

standin::DialogAction selectRows(std::vector<std::int32_t> rows) { // from 1
    standin::DialogAction a{Kind::SelectRows, D::ListItem};
    a.rows = std::move(rows);
    return a;
}

// Records the rebuilds asked for, consuming nothing.
class SchedulingProbe : public Subscriber {
public:
    void getEventTypes(EventTypeList& types) override { types.emplace_back(kCategory, kind::UpdateSchedules); }
    bool handleEvent(Event& event) override {
        if (auto* scheduling = dynamic_cast<SchedulingEvent*>(&event)) {
            Strings names;
            for (const auto& [key, record] : *scheduling->getSchedules())
                names.emplace_back(record->getRecordName().getText());
            seen.push_back(names);
        }
        return false;
    }
    std::vector<Strings> seen;
};

// Layers "General", "Schedules" and "Old", the master layouts "A3" and "A1", a monitor 1300 high.
class ScheduleManagerTest : public NotesDialogTest {
protected:
    void SetUp() override {
        NotesDialogTest::SetUp();
        standin::AttributeTable& attributes = standin::elementAreas().attributes;
        attributes.setLayer(1, "General", 0);
        attributes.setLayer(2, "Schedules", 0);
        attributes.setLayer(3, "Old", hostapi::layerflag::Hidden);
        addMaster(hostapi::Guid{0x3A57, 1}, kA3, "A3");
        addMaster(hostapi::Guid{0x3A57, 2}, kA1, "A1");
        host_->model().project.navigator.addMap(1, "Project", kProjectRoot);
        dialogs().setMonitorRect({0, 0, 1600, 1300});
        standin::elementAreas().elements.registry().storeys = {
            {-1, -1, -3.0, "", 0}, {0, 0, 0.0, "Ground", 0}, {1, 1, 3.0, "", 0}};
        host_->openProject("/tmp/ruzevuv-manager.pln");
        notesPrefs().extracted = true;
        probe.setPriority(100);
        joineryAddon()->subscribe(&probe);
    }
    void TearDown() override {
        if (Host::instance().addon)
            Host::instance().addon->unsubscribe(&probe);
        NotesDialogTest::TearDown();
    }
    void addMaster(hostapi::Guid database, hostapi::Guid item, const std::string& name) {
        hostapi::DatabaseInfo info;
        info.kind = hostapi::dbkind::MasterLayout;
        info.databaseGuid = database;
        standin::setFieldText(info.text1, name);
        standin::elementAreas().elements.registry().add(info);
        standin::NavigatorTree& tree = host_->model().project.navigator;
        if (!tree.findMap(4))
            tree.addMap(4, "Layouts", kBookRoot);
        hostapi::NavigatorItem r;
        standin::setNavigatorText(r.name, name);
        r.guid = item;
        r.itemType = 15;
        r.dbKind = hostapi::dbkind::MasterLayout;
        r.dbGuid = database;
        tree.addItem(kBookRoot, r);
    }
    static ScheduleNotesPrefs& notesPrefs() {
        return *dynamic_cast<ScheduleNotesPrefs*>(
            Host::instance().getProject()->findPackage(ScheduleNotesPrefs::kCode));
    }
    static DisplayPrefs* displayPrefs() {
        return dynamic_cast<DisplayPrefs*>(Host::instance().getProject()->findPackage(DisplayPrefs::kCode));
    }
    static ScheduleDatabase& projectSchedules() { return *findProjectSchedules(); }
    Guid addSchedule(const char* name) { return projectSchedules().insertRecord(Guid(), String(name), Guid()); }

    // Opens the manager from the menu and runs the body while it is open; the body ends it (else the
    // dialog is cancelled). True when the body ran.
    bool openManager(const std::function<void(D&)>& body) {
        bool ran = false;
        dialogs().onRecord = [&](const standin::DialogRecord& r) {
            if (!r.atOpen || r.resourceId != D::ResourceId || ran)
                return;
            auto* dialog = dynamic_cast<D*>(InterfacePanel::find(r.panelId));
            ASSERT_NE(dialog, nullptr);
            ran = true;
            manager = dialog;
            body(*dialog);
        };
        host_->chooseMenuItem(32500, 1);
        dialogs().onRecord = nullptr;
        manager = nullptr;
        return ran;
    }
    void play(const standin::DialogAction& action) { dialogs().play(manager->getPanelId(), action); }
    std::int32_t top(std::int16_t item) const { return dialogs().item(manager->getPanelId(), item)->rect.top; }
    std::int32_t height() const { return manager->getSize(0).y; }
    std::vector<bool> sections() const {
        std::vector<bool> open;
        for (int s = 0; s < D::Sections; ++s)
            open.push_back(manager->getRolldown(s)->isOpen());
        return open;
    }
    Strings listRows() const { return texts(rows(manager->getPanelId(), D::ListItem, 0)); }
    Strings references() const { return texts(rows(manager->getPanelId(), D::ListItem, 1)); }
    Schedule& working(const std::string& name) const {
        for (const auto& [key, record] : *manager->getWorkingCopy())
            if (record && std::string(record->getRecordName().getText()) == name)
                return *record;
        throw std::runtime_error("no schedule " + name);
    }
    const standin::AlertRecord& lastAlert() const { return host_->alerts().back(); }
    void clickSection(int section) { play(act(Kind::Click, std::int16_t(D::FirstRolldownItem + 2 * section))); }

    D* manager = nullptr;
    SchedulingProbe probe;
};

TEST_F(ScheduleManagerTest, OpensWithItsFirstSectionAndNothingSelected) {
    EXPECT_TRUE(openManager([&](D& dialog) {
        EXPECT_EQ(dialog.getMinSize(0).x, 520);
        EXPECT_EQ(dialog.getMinSize(0).y, 374);
        EXPECT_EQ(height(), 657);
        EXPECT_EQ(sections(), (std::vector<bool>{true, false, false, false}));
        EXPECT_EQ(top(1), 615);
        EXPECT_EQ(top(D::LayerMenuItem), 617);
        const auto* list = dialogs().listBox(dialog.getPanelId(), D::ListItem);
        ASSERT_EQ(list->tabs.size(), 2u);
        EXPECT_EQ(list->tabs[0].right - list->tabs[0].left, 245);
        EXPECT_EQ(list->tabs[1].right - list->tabs[1].left, 90);
        EXPECT_TRUE(listRows().empty());
        EXPECT_FALSE(dialogs().item(dialog.getPanelId(), 8)->enabled); // Export
        EXPECT_FALSE(dialogs().item(dialog.getPanelId(), D::LayerMenuItem)->enabled);
        const std::int16_t rolldown = D::FirstRolldownItem;
        EXPECT_EQ(dialogs().item(dialog.getPanelId(), rolldown)->text, "Criteria");
        EXPECT_EQ(dialogs().item(dialog.getPanelId(), rolldown)->font, 16);
        EXPECT_EQ(dialogs().item(dialog.getPanelId(), rolldown)->rollDownStyle, 1);
        // The items' help texts, in the host's item state and in the recorded one.
        EXPECT_EQ(dialogs().helpText(dialog.getPanelId(), 4), "Click to insert a new schedule");
        EXPECT_EQ(dialogs().helpText(dialog.getPanelId(), 3), "");
        EXPECT_EQ(dialogs().helpText(dialog.getPage(2)->getPanelId(), DimensionPanel::SettingsItem),
                  "Bring Up Dimensions Settings Dialog");
        const standin::DialogRecord& opened = dialogs().records().back();
        ASSERT_GE(opened.helpTexts.size(), 2u);
        EXPECT_EQ(opened.helpTexts[1], "Click Cancel to discard changes to the Tamberlo schedule");
    }));
}

// New makes "Untitled", then a copy of it; renames are checked against the live names.
TEST_F(ScheduleManagerTest, NewCopiesTheSelectedScheduleAndRenamesStayUnique) {
    EXPECT_TRUE(openManager([&](D&) {
        play(act(Kind::Click, 4));
        EXPECT_EQ(listRows(), Strings{"Untitled"});
        working("Untitled").worksheetID = Guid::generate();
        play(act(Kind::Click, 4));
        EXPECT_EQ(listRows(), (Strings{"Untitled", "Untitled1"}));
        EXPECT_TRUE(working("Untitled1").worksheetID.isNull());
        EXPECT_EQ(working("Untitled1").masterID, Guid(kA1)); // the last master layout
        play(typed(D::NameItem, "Level 3 Doors"));
        EXPECT_EQ(listRows(), (Strings{"Level 3 Doors", "Untitled"})); // by name
        const std::size_t alerts = host_->alerts().size();
        play(typed(D::NameItem, "   "));
        EXPECT_EQ(host_->alerts().size(), alerts); // refused without an alert
        play(typed(D::NameItem, "Untitled"));
        EXPECT_EQ(lastAlert().title, "Error");
        EXPECT_EQ(lastAlert().largeText, "The name 'Untitled' has already been used - please choose a unique name");
        EXPECT_EQ(listRows(), (Strings{"Level 3 Doors", "Untitled"}));
        play(act(Kind::Cancel));
    }));
    EXPECT_EQ(projectSchedules().begin(), projectSchedules().end());
}

// The sections open and close by their roll-downs; OK keeps their states while the project stays open.
TEST_F(ScheduleManagerTest, SectionsMoveTheControlsBelowAndTheirStatesAreKept) {
    EXPECT_TRUE(openManager([&](D&) {
        clickSection(1);
        EXPECT_EQ(height(), 802);
        EXPECT_EQ(top(1), 760);
        clickSection(3);
        EXPECT_EQ(height(), 1067);
        EXPECT_EQ(sections(), (std::vector<bool>{true, true, false, true}));
        play(act(Kind::Ok));
    }));
    ASSERT_NE(displayPrefs(), nullptr);
    EXPECT_EQ(std::vector<bool>(displayPrefs()->expanded, displayPrefs()->expanded + 4),
              (std::vector<bool>{true, true, false, true}));
    EXPECT_TRUE(probe.seen.empty()); // nothing changed: no question
    EXPECT_TRUE(openManager([&](D&) {
        EXPECT_EQ(height(), 1067);
        EXPECT_EQ(sections(), (std::vector<bool>{true, true, false, true}));
    }));
}

// On a short monitor the sections close from the bottom up, the one just opened stays, and the dialog
// is never less than 520 high.
TEST_F(ScheduleManagerTest, AShortMonitorClosesTheSectionsBelowFirst) {
    dialogs().setMonitorRect({0, 0, 1600, 700});
    EXPECT_TRUE(openManager([&](D&) {
        EXPECT_EQ(height(), 657);
        EXPECT_EQ(sections(), (std::vector<bool>{true, false, false, false}));
        clickSection(3);
        EXPECT_EQ(sections(), (std::vector<bool>{false, false, false, true}));
        EXPECT_EQ(height(), 692);
        clickSection(3);
        EXPECT_EQ(sections(), (std::vector<bool>{false, false, false, false}));
        EXPECT_EQ(height(), 520);
    }));
    // With every section kept open the fit closes Labels, Dimensions and Layout, and stops there.
    std::fill(displayPrefs()->expanded, displayPrefs()->expanded + 4, true);
    EXPECT_TRUE(openManager([&](D&) {
        EXPECT_EQ(sections(), (std::vector<bool>{true, false, false, false}));
        EXPECT_EQ(height(), 657);
    }));
}

// The layer menu changes every selected schedule, the reference only the first; OK asks about the
// changed schedules, and "Yes" rebuilds them.
TEST_F(ScheduleManagerTest, LayerAndReferenceThenOkAsksToRebuildTheChangedSchedules) {
    addSchedule("A");
    addSchedule("B");
    addSchedule("C");
    EXPECT_TRUE(openManager([&](D& dialog) {
        // The clock stands still: the edits are later than the opening only once it has moved.
        play(act(Kind::Wait, 0, 1));
        EXPECT_EQ(listRows(), (Strings{"A", "B", "C"}));
        play(selectRows({1, 2}));
        play(act(Kind::PickAttribute, D::LayerMenuItem, 2));
        EXPECT_EQ(working("A").objectLayer.index, 2);
        EXPECT_EQ(working("B").objectLayer.index, 2);
        EXPECT_NE(working("C").objectLayer.index, 2);
        play(typed(D::ReferenceItem, "L3"));
        EXPECT_EQ(std::string(working("A").code.getText()), "L3");
        EXPECT_EQ(std::string(working("B").code.getText()), "");
        play(selectRows({3})); // the cell shows the edit once the row is left
        EXPECT_EQ(references(), (Strings{"L3", "", ""}));
        EXPECT_TRUE(dialogs().item(dialog.getPanelId(), 8)->enabled); // Export
        host_->queueAlertAnswer(1);
        play(act(Kind::Ok));
    }));
    ASSERT_FALSE(host_->alerts().empty());
    EXPECT_EQ(lastAlert().title, "Confirmation");
    EXPECT_EQ(lastAlert().largeText, "Should the schedule worksheets be updated to reflect these changes?");
    EXPECT_EQ(lastAlert().buttons, (Strings{"Yes", "No"}));
    EXPECT_EQ(probe.seen, (std::vector<Strings>{{"A", "B"}}));
    const auto stored = [&](const char* name) -> Schedule& {
        for (const auto& [key, record] : projectSchedules())
            if (record && std::string(record->getRecordName().getText()) == name)
                return *record;
        throw std::runtime_error(name);
    };
    EXPECT_EQ(stored("A").objectLayer.index, 2);
    EXPECT_EQ(std::string(stored("A").code.getText()), "L3");
    // The Update button rebuilds the selected schedules from the working copy at once.
    EXPECT_TRUE(openManager([&](D&) {
        play(selectRows({2, 3}));
        play(act(Kind::Click, D::UpdateItem));
        EXPECT_EQ(probe.seen.back(), (Strings{"B", "C"}));
        play(act(Kind::Ok)); // nothing changed: no question
    }));
    EXPECT_EQ(probe.seen.size(), 2u);
}

// Delete marks live schedules cut; a second Delete asks once before removing them for good into the
// deleted records; Cancel leaves the project as it was.
TEST_F(ScheduleManagerTest, DeleteThenPermanentDeleteAfterOneQuestion) {
    const Guid a = addSchedule("A"), b = addSchedule("B");
    EXPECT_TRUE(openManager([&](D& dialog) {
        play(selectRows({1, 2}));
        play(act(Kind::Click, 5));
        EXPECT_TRUE(listRows().empty()); // under "Current"
        EXPECT_TRUE(working("A").isCut() && working("B").isCut());
        play(act(Kind::PickPopUp, 9, 3)); // "Deleted"
        EXPECT_EQ(listRows(), (Strings{"A", "B"}));
        play(selectRows({1, 2}));
        host_->queueAlertAnswer(2);
        play(act(Kind::Click, 5));
        EXPECT_EQ(lastAlert().title, "Schedules");
        EXPECT_EQ(lastAlert().largeText,
                  "Permanently deleted records cannot be recovered\r\nAre you sure you want to continue ?");
        EXPECT_EQ(listRows(), (Strings{"A", "B"}));
        play(selectRows({1, 2}));
        host_->queueAlertAnswer(1);
        play(act(Kind::Click, 5));
        EXPECT_TRUE(listRows().empty());
        EXPECT_EQ(dialog.getWorkingCopy()->findRecord(a, false), nullptr);
        ASSERT_NE(dialog.getDeletedRecords(), nullptr);
        for (const Guid& key : {a, b}) {
            const auto entry = dialog.getDeletedRecords()->findRecord(key, false);
            ASSERT_NE(entry, nullptr);
            EXPECT_EQ(entry->getDatabaseId(), ScheduleDatabase::kPackageCode);
            EXPECT_FALSE(entry->isCut());
        }
        play(act(Kind::Cancel));
    }));
    EXPECT_FALSE(projectSchedules().findRecord(a, false)->isCut());
    EXPECT_FALSE(projectSchedules().findRecord(b, false)->isCut());
}

// Export writes every schedule of the copy, the cut ones with their flag; importing the file again adds
// nothing; an older schedule file adds its schedule; unreadable files and failed writes show their
// errors and change nothing.
TEST_F(ScheduleManagerTest, ExportAndImportOfScheduleFiles) {
    addSchedule("Current");
    const Guid old = addSchedule("Old");
    projectSchedules().findRecord(old, false)->setCut(true);
    std::filesystem::create_directories(root_);
    const std::string file = (root_ / "schedules.tbschedule").string();
    const auto readBack = [&](const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    standin::FileDialogs& files = standin::environmentAreas().fileDialogs;
    files.scriptChoice(file, 0);
    EXPECT_TRUE(openManager([&](D&) { play(act(Kind::Click, 8)); }));
    ASSERT_FALSE(files.requests().empty());
    EXPECT_EQ(files.requests().back().title, "Schedules Export");
    ASSERT_EQ(files.requests().back().filters.size(), 1u);
    EXPECT_EQ(files.requests().back().filters[0].extension, "tbschedule");
    const std::string written = readBack(file);
    EXPECT_EQ(written.find("<Tamberlo"), written.find('<', written.find("?>") + 1)) << written;
    EXPECT_NE(written.find("<scheduleDatabase"), std::string::npos);
    EXPECT_NE(written.find("Current"), std::string::npos);
    const std::size_t oldAt = written.find("<name>Old</name>");
    ASSERT_NE(oldAt, std::string::npos);
    EXPECT_NE(written.rfind("cut=", oldAt), std::string::npos) << written;

    const std::string legacy = (root_ / "older.dat").string(), broken = (root_ / "broken.dat").string();
    std::ofstream(legacy, std::ios::binary) << legacyFile("Ver3", "MM", "Older", LegacyBody(), 3);
    std::ofstream(broken, std::ios::binary) << legacyFile("Ve", "MM", "Broken", LegacyBody(), 3);
    EXPECT_TRUE(openManager([&](D&) {
        play(act(Kind::PickPopUp, 9, 1)); // "All"
        EXPECT_EQ(listRows(), (Strings{"Current", "Old"}));
        files.scriptChoice(file, 0);
        play(act(Kind::Click, 7));
        EXPECT_EQ(files.requests().back().title, "Schedules Import");
        ASSERT_EQ(files.requests().back().filters.size(), 2u);
        EXPECT_EQ(files.requests().back().filters[1].extension, "dat");
        EXPECT_EQ(listRows(), (Strings{"Current", "Old"})); // nothing new
        files.scriptChoice(legacy, 1);
        play(act(Kind::Click, 7));
        EXPECT_EQ(listRows(), (Strings{"Current", "Old", "Older"}));
        const std::size_t alerts = host_->alerts().size();
        files.scriptChoice(broken, 1);
        play(act(Kind::Click, 7));
        ASSERT_EQ(host_->alerts().size(), alerts + 1);
        EXPECT_EQ(lastAlert().title, "Error");
        EXPECT_EQ(lastAlert().largeText,
                  std::string(frameworkText(userdbtext::kList, userdbdialogtext::kReadFailed).getText()));
        EXPECT_EQ(listRows(), (Strings{"Current", "Old", "Older"}));
        // A failed write keeps the earlier file.
        files.scriptChoice(file, 0);
        standin::environmentAreas().inputOutput.injectFailure({"write", hostapi::ioerr::WriteFailed, 0, 1});
        play(act(Kind::Click, 8));
        EXPECT_EQ(lastAlert().largeText,
                  std::string(frameworkText(userdbtext::kList, userdbdialogtext::kWriteFailed).getText()));
    }));
    EXPECT_EQ(readBack(file), written);
}

// Opened over the current worksheet of a schedule, the manager selects that schedule; a double click
// makes a schedule's worksheet, which the opener brings to the front after Cancel.
TEST_F(ScheduleManagerTest, TheCurrentWorksheetsScheduleIsSelectedAndADoubleClickMakesAWorksheet) {
    addSchedule("Level 3 Doors");
    const Guid untitled = addSchedule("Untitled");
    Worksheet* made = nullptr;
    EXPECT_TRUE(openManager([&](D& dialog) {
        // The first schedule in key order is chosen.
        const auto& rows = dialogs().listBox(dialog.getPanelId(), D::ListItem)->rows;
        EXPECT_EQ(std::count_if(rows.begin(), rows.end(), [](const auto& r) { return r.selected; }), 1);
        play(selectRows({2}));
        standin::DialogAction twice{Kind::DoubleClickRow, D::ListItem};
        twice.number = 2;
        play(twice);
        ASSERT_NE(dialog.getWorksheetToShow(), nullptr);
        made = dynamic_cast<Worksheet*>(dialog.getWorksheetToShow());
        EXPECT_FALSE(working("Untitled").worksheetID.isNull());
        play(act(Kind::Cancel));
    }));
    ASSERT_NE(made, nullptr);
    ASSERT_NE(Host::instance().getCurrentDrawing(), nullptr);
    EXPECT_EQ(Host::instance().getCurrentDrawing()->getGuid(), made->getGuid());
    EXPECT_TRUE(projectSchedules().findRecord(untitled, false)->worksheetID.isNull()); // Cancel kept none
    // From that worksheet the manager shows its schedule.
    projectSchedules().findRecord(untitled, false)->locateWorksheet();
    EXPECT_TRUE(openManager([&](D& dialog) {
        const auto& shown = dialogs().listBox(dialog.getPanelId(), D::ListItem)->rows;
        EXPECT_FALSE(shown.at(0).selected);
        EXPECT_TRUE(shown.at(1).selected);
    }));
}

// The Criteria page edits the selected schedules: switches for all of them, the storey and the filter
// through the first, with the enabling following the schedule.
TEST_F(ScheduleManagerTest, TheCriteriaPageEditsTheSelectedSchedules) {
    using C = CriteriaPanel;
    addSchedule("A");
    addSchedule("B");
    const auto onPage = [](standin::DialogAction action) {
        action.page = C::ResourceId;
        return action;
    };
    EXPECT_TRUE(openManager([&](D& dialog) {
        const std::int16_t page = dialog.getPage(0)->getPanelId();
        const auto enabled = [&](std::int16_t item) { return dialogs().item(page, item)->enabled; };
        play(selectRows({}));
        EXPECT_FALSE(enabled(C::DoorsItem));
        EXPECT_FALSE(enabled(C::StoreyItem));
        std::vector<std::string> storeys;
        for (const auto& entry : dialogs().popUp(page, C::StoreyItem)->entries)
            storeys.push_back(entry.text);
        EXPECT_EQ(storeys, (Strings{"All Stories", "-1. Story", " 0. Ground", " 1. Story"}));

        play(selectRows({1, 2}));
        EXPECT_TRUE(enabled(C::DoorsItem));
        EXPECT_FALSE(enabled(C::EditFilterItem));
        play(onPage(act(Kind::Toggle, C::DoorsItem)));
        EXPECT_FALSE(working("A").isDoorIncluded);
        EXPECT_FALSE(working("B").isDoorIncluded);
        play(onPage(act(Kind::PickPopUp, C::StoreyItem, 4)));
        EXPECT_TRUE(working("A").isStoreyFiltered);
        EXPECT_EQ(working("A").storeyID.index, 1);
        EXPECT_FALSE(working("B").isStoreyFiltered); // the first only

        // The filter: ticked, edited in its dialog, shown as a sentence.
        play(onPage(act(Kind::Toggle, C::ElementIDItem)));
        EXPECT_TRUE(enabled(C::EditFilterItem));
        standin::DialogAction addFilter{Kind::Click, ElementIDFilterDialog::AddItem};
        standin::DialogAction value{Kind::TypeInRow, ElementIDFilterDialog::ListItem};
        value.number = ElementIDFilterDialog::ValueColumn + 1;
        value.text = "12";
        standin::DialogAction other = value;
        other.text = "14";
        dialogs().script(standin::DialogScript{
            ElementIDFilterDialog::ResourceId,
            {},
            {addFilter, value, act(Kind::Click, ElementIDFilterDialog::OrItem), other, act(Kind::Ok)}});
        play(onPage(act(Kind::Click, C::EditFilterItem)));
        EXPECT_EQ(std::string(working("A").id.getText()), "<CO>12<OR>14");
        EXPECT_EQ(std::string(working("B").id.getText()), "<CO>12<OR>14");
        EXPECT_EQ(dialogs().item(page, C::FilterTextItem)->text, "Element ID Contains 12 Or 14 ");

        // Collation off disables the isolation boxes and keeps their values.
        play(onPage(act(Kind::Toggle, C::CollateItem)));
        EXPECT_TRUE(enabled(C::MaterialItem));
        play(onPage(act(Kind::Toggle, C::MaterialItem)));
        play(onPage(act(Kind::Toggle, C::CollateItem)));
        EXPECT_FALSE(enabled(C::MaterialItem));
        EXPECT_TRUE(working("A").isMaterialIsolated);
        play(act(Kind::Cancel));
    }));
}

// The Layout page: the scale as a number or a listed scale ("Custom" stores nothing), the list by the
// project's units, "Missing" for a master layout that is gone, and margins over every selected schedule.
TEST_F(ScheduleManagerTest, TheLayoutPageEditsScalesMarginsAndTheMasterLayout) {
    using L = LayoutPanel;
    const Guid a = addSchedule("A");
    addSchedule("B");
    projectSchedules().findRecord(a, false)->masterID = Guid::generate(); // a master layout that is gone
    const auto onPage = [](standin::DialogAction action) {
        action.page = L::ResourceId;
        return action;
    };
    const auto typedOnPage = [&](std::int16_t item, const std::string& text) { return onPage(typed(item, text)); };
    EXPECT_TRUE(openManager([&](D& dialog) {
        const std::int16_t page = dialog.getPage(1)->getPanelId();
        const auto menuEntries = [&](std::int16_t item) {
            Strings out;
            for (const auto& entry : dialogs().popUp(page, item)->entries)
                out.push_back(entry.text);
            return out;
        };
        const auto selected = [&](std::int16_t item) {
            const auto* menu = dialogs().popUp(page, item);
            return menu->selected == 0 ? std::string() : menu->entries.at(menu->selected - 1).text;
        };
        play(selectRows({}));
        EXPECT_FALSE(dialogs().item(page, L::ScaleItem)->enabled);
        play(selectRows({1}));
        EXPECT_EQ(menuEntries(L::MasterItem), (Strings{"A3", "A1", "Missing"}));
        EXPECT_EQ(selected(L::MasterItem), "Missing");
        play(onPage(act(Kind::PickPopUp, L::MasterItem, 3)));
        EXPECT_TRUE(working("A").masterID.isNull());
        EXPECT_EQ(menuEntries(L::ScaleMenuItem).size(), 13u);

        play(typedOnPage(L::ScaleItem, "75"));
        EXPECT_EQ(working("A").scale, 75);
        EXPECT_EQ(selected(L::ScaleMenuItem), "Custom");
        play(onPage(act(Kind::PickPopUp, L::ScaleMenuItem, 8))); // "1:100"
        EXPECT_EQ(working("A").scale, 100);
        EXPECT_EQ(dialogs().item(page, L::ScaleItem)->value, 100);
        play(onPage(act(Kind::PickPopUp, L::ScaleMenuItem, 1))); // "Custom" stores nothing
        EXPECT_EQ(working("A").scale, 100);
        EXPECT_EQ(dialogs().item(page, L::ScaleItem)->value, 100);

        // Margins: every selected schedule; one that had the value keeps its edit time.
        working("B").topMargin = 12;
        const DateTime before = working("B").getEditTime();
        play(selectRows({1, 2}));
        play(typedOnPage(L::TopItem, "12"));
        EXPECT_EQ(working("A").topMargin, 12);
        EXPECT_EQ(working("B").getEditTime(), before);

        // An imperial project lists the imperial scales.
        standin::environmentAreas().unitPreferences.lengthUnit = 3;
        play(selectRows({2}));
        EXPECT_EQ(menuEntries(L::ScaleMenuItem).size(), 25u);
        play(typedOnPage(L::ScaleItem, "48"));
        EXPECT_EQ(selected(L::ScaleMenuItem), "1/4\" = 1'-0\"");
        standin::environmentAreas().unitPreferences.lengthUnit = 0;
        play(act(Kind::Cancel));
    }));
}

// The Dimensions page's switches and distances go into every selected schedule.
TEST_F(ScheduleManagerTest, TheDimensionsPageEditsEverySelectedSchedule) {
    using P = DimensionPanel;
    addSchedule("A");
    addSchedule("B");
    const auto onPage = [](standin::DialogAction action) {
        action.page = P::ResourceId;
        return action;
    };
    EXPECT_TRUE(openManager([&](D& dialog) {
        const std::int16_t page = dialog.getPage(2)->getPanelId();
        play(selectRows({}));
        EXPECT_FALSE(dialogs().item(page, P::OverallItem)->enabled);
        play(selectRows({1, 2}));
        EXPECT_TRUE(dialogs().item(page, P::OverallItem)->enabled);
        EXPECT_EQ(dialogs().item(page, P::OverallItem)->value, 1);
        play(onPage(act(Kind::Toggle, P::OverallItem)));
        play(onPage(typed(P::SpacingItem, "12.5")));
        for (const char* name : {"A", "B"}) {
            EXPECT_FALSE(working(name).isOverallDimension) << name;
            EXPECT_EQ(working(name).dimensionSpacing, 12.5) << name;
            EXPECT_TRUE(working(name).isShapeDimension) << name;
        }
        play(act(Kind::Cancel));
    }));
}

// The Labels page: its fonts, the enable rules, a font over several schedules (touching only those
// whose style changes), the pen number and pop-up following each other (pen 255 stays 255), and the
// notes style going off with "Additional Notes".
TEST_F(ScheduleManagerTest, TheLabelsPageEditsTheSwitchesAndBothTextStyles) {
    using P = LabelPanel;
    std::int16_t index = 1;
    for (const char* font : {"Courier", "Arial"}) {
        hostapi::AttributeRecord record;
        record.header = {hostapi::attrtype::Font, index++, 0, font};
        standin::elementAreas().attributes.setAttribute(record);
    }
    for (const char* name : {"A", "B", "C"})
        addSchedule(name);
    const auto onPage = [](standin::DialogAction action) {
        action.page = P::ResourceId;
        return action;
    };
    EXPECT_TRUE(openManager([&](D& dialog) {
        const std::int16_t page = dialog.getPage(3)->getPanelId();
        const auto enabled = [&](std::int16_t item) { return dialogs().item(page, item)->enabled; };
        const auto* idFont = dialogs().popUp(page, P::IDStyleItems.font);
        ASSERT_EQ(idFont->entries.size(), 2u);
        EXPECT_EQ(idFont->entries[0].text, "Courier"); // the attribute set's order
        EXPECT_EQ(idFont->entries[idFont->selected - 1].text, "Arial");
        EXPECT_EQ(dialogs().item(page, P::NoteStyleItems.size)->value, working("A").noteStyle.size); // shown
        EXPECT_EQ(dialogs().item(page, P::NoteStyleItems.penMenu)->attributeList, 1);                // the pen list
        EXPECT_EQ(dialogs().helpText(page, P::PhaseItem), "Show renovation status in the schedule object");

        play(selectRows({}));
        for (std::int16_t item : {P::ShadedItem, P::MasterIDItem, P::IDStyleItems.font, P::NoteStyleItems.penMenu})
            EXPECT_FALSE(enabled(item)) << item;

        working("B").isListingID = false;
        working("B").isTypeCode = true;
        play(selectRows({2}));
        EXPECT_FALSE(enabled(P::MasterIDItem));
        EXPECT_TRUE(enabled(P::IDStyleItems.bold)); // the type code is printed in that style too

        working("B").idStyle.setFont(Font(String("Courier")));
        play(selectRows({1, 2, 3}));
        play(act(Kind::Wait, 0, 1));
        std::vector<DateTime> before;
        for (const char* name : {"A", "B", "C"})
            before.push_back(working(name).getEditTime());
        play(onPage(act(Kind::PickPopUp, P::IDStyleItems.font, 1))); // "Courier"
        for (const char* name : {"A", "B", "C"})
            EXPECT_EQ(working(name).idStyle.font.getName(), String("Courier")) << name;
        EXPECT_FALSE(working("A").getEditTime() == before[0]);
        EXPECT_TRUE(working("B").getEditTime() == before[1]); // had that font already
        EXPECT_FALSE(working("C").getEditTime() == before[2]);

        play(onPage(typed(P::IDStyleItems.penNumber, "255")));
        EXPECT_EQ(working("A").idStyle.pen.getIndex().index, 255);
        EXPECT_EQ(dialogs().item(page, P::IDStyleItems.penMenu)->value, 255); // not 0
        play(onPage(act(Kind::PickAttribute, P::NoteStyleItems.penMenu, 6)));
        EXPECT_EQ(dialogs().item(page, P::NoteStyleItems.penNumber)->value, 6);
        EXPECT_EQ(working("C").noteStyle.pen.getIndex().index, 6);
        play(onPage(act(Kind::Toggle, P::NoteStyleItems.italic)));
        EXPECT_EQ(working("C").noteStyle.face & 0x2, 2);
        EXPECT_EQ(working("C").idStyle.face & 0x2, 0);

        play(onPage(act(Kind::Toggle, P::ShadedItem)));
        EXPECT_TRUE(working("A").isShadedElevations);
        play(onPage(act(Kind::Toggle, P::NotesItem)));
        for (const char* name : {"A", "B", "C"})
            EXPECT_FALSE(working(name).isAdditionalNotes) << name;
        for (std::int16_t item :
             {P::NoteStyleItems.font, P::NoteStyleItems.size, P::NoteStyleItems.penNumber, P::NoteStyleItems.penMenu,
              P::NoteStyleItems.bold, P::NoteStyleItems.italic, P::NoteStyleItems.underline, P::CategoriesItem})
            EXPECT_FALSE(enabled(item)) << item;
        EXPECT_TRUE(enabled(P::IDStyleItems.font));
        play(act(Kind::Cancel));
    }));
}

// "Dimension Settings..." hands the first selected schedule's style to the host's settings dialog; after
// OK each selected schedule whose style differs from the new default takes it, and only those are touched.
TEST_F(ScheduleManagerTest, DimensionSettingsGiveTheNewDefaultToTheSchedulesThatDiffer) {
    using P = DimensionPanel;
    for (const char* name : {"A", "B", "C"})
        addSchedule(name);
    std::vector<hostapi::LinearDimensionRecord> preloaded;
    bool accept = true;
    host_->model().toolSettingsScript = [&](const hostapi::ToolBoxItem& item) {
        EXPECT_EQ(item.typeId, hostapi::elemtype::Dimension);
        hostapi::ElementRecord& defaults = host_->model().project.toolDefault(item.typeId, item.variation).record;
        preloaded.push_back(defaults.dimension.linear);
        defaults.dimension.linear.text.penIndex = 3;
        return accept;
    };
    standin::DialogAction settings = act(Kind::Click, P::SettingsItem);
    settings.page = P::ResourceId;
    EXPECT_TRUE(openManager([&](D&) {
        working("A").dimension.setMarkerSize(5.0);
        LinearDimension same = working("A").dimension;
        same.setTextPen(Pen(AttributeLink(3, Pen::TypeCode)));
        working("C").dimension = same;
        play(selectRows({1, 2, 3}));
        play(act(Kind::Wait, 0, 1));
        std::vector<DateTime> before;
        for (const char* name : {"A", "B", "C"})
            before.push_back(working(name).getEditTime());

        accept = false; // cancelled: nothing changes
        play(settings);
        ASSERT_EQ(preloaded.size(), 1u);
        EXPECT_EQ(preloaded[0].marker.arrowSize, 5.0); // the first schedule's style
        EXPECT_EQ(working("B").dimension.getTextPen().getIndex().index, 1);
        EXPECT_TRUE(working("B").getEditTime() == before[1]);

        accept = true;
        play(settings);
        ASSERT_EQ(preloaded.size(), 2u);
        for (const char* name : {"A", "B", "C"}) {
            EXPECT_EQ(working(name).dimension.getTextPen().getIndex().index, 3) << name;
            EXPECT_EQ(working(name).dimension.getMarkerSize(), 5.0) << name;
        }
        EXPECT_FALSE(working("A").getEditTime() == before[0]); // pen 1 before
        EXPECT_FALSE(working("B").getEditTime() == before[1]); // the host's style before
        EXPECT_TRUE(working("C").getEditTime() == before[2]);  // had that style already
        play(act(Kind::Cancel));
    }));
}

// The comparison looks at each property of the style on its own.
TEST_F(ScheduleManagerTest, DimensionStylesDifferInEachProperty) {
    const LinearDimension base;
    EXPECT_FALSE(DimensionPanel::dimensionsDiffer(base, base));
    const std::vector<std::function<void(LinearDimension&)>> changes = {
        [](LinearDimension& d) { d.setFont(Font(AttributeLink(2, Font::TypeCode))); },
        [](LinearDimension& d) { d.setTextPen(Pen(AttributeLink(7, Pen::TypeCode))); },
        [](LinearDimension& d) { d.setTextAlignment(Dimension::vertical); },
        [](LinearDimension& d) { d.setTextPosition(Dimension::below); },
        [](LinearDimension& d) { d.setRealOption(d.getRealOption() + 0.25); },
        [](LinearDimension& d) { d.setRealOption(std::nan("")); },
        [](LinearDimension& d) { d.setTextAppearance(LinearDimension::baseline); },
        [](LinearDimension& d) { d.setOption2(!d.isOption2()); },
        [](LinearDimension& d) { d.setFramed(!d.isFramed()); },
        [](LinearDimension& d) { d.setWitnessSize(d.getWitnessSize() + 0.5); },
        [](LinearDimension& d) { d.setPen(Pen(AttributeLink(9, Pen::TypeCode)), 1); },
        [](LinearDimension& d) { d.setMarkerPen(Pen(AttributeLink(9, Pen::TypeCode))); },
        [](LinearDimension& d) { d.setMarkerSize(std::nan("")); }, // not comparable: differs
        [](LinearDimension& d) { d.setLayerIndex(4); },
        [](LinearDimension& d) { d.setLineStyle(LineStyle(5), 1); },
    };
    for (std::size_t i = 0; i < changes.size(); ++i) {
        LinearDimension changed = base;
        changes[i](changed);
        EXPECT_TRUE(DimensionPanel::dimensionsDiffer(base, changed)) << i;
        EXPECT_TRUE(DimensionPanel::dimensionsDiffer(changed, base)) << i;
    }
}

} // namespace
} // namespace joinerytest
