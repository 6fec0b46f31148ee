// The Ruzevuv add-on in the test process: its tools, packages, note types and element creators, its
// menu, and the loading of current and older projects.
#include "JoineryFixture.h"
#include "JoineryMenu.h"
#include "data/JoineryEvents.h"
#include "data/JoineryPrefs.h"
#include "data/ScheduleNotes.h"
#include "tools/JoineryNotesPanel.h"
#include "tools/NotesToModelTool.h"
#include "tools/ScheduleEditor.h"
#include "tools/ScheduleNotesEditor.h"
#include "tools/SchedulingTool.h"

#include "elements/Dimension.h"
#include "elements/Door.h"
#include "elements/Wall.h"
#include "elements/Window.h"
#include "model/ElementLink.h"
#include "presets/PresetDatabase.h"

#include <algorithm>
#include <stdexcept>
#include <typeinfo>
#include <vector>

namespace joinerytest {

// The main creator list, which the element class keeps to itself: reached through the explicit
// instantiation of a template over the member's pointer, where access is not checked.
Element::CreatorTable** creatorList();
// The member's address is a template argument, so the friend function can return it without naming
// the member itself. The declaration above is what lets ordinary calls find that friend.
template <Element::CreatorTable** List> struct CreatorListAccess {
    friend Element::CreatorTable** creatorList() { return List; }
};
// This instantiation brings the body of creatorList() into being; without it the calls would not
// link. A second one with another argument would define the same function twice.
template struct CreatorListAccess<&Element::creators>;

namespace {

// The list is reached through a pointer that may still be null, which counts as no creators.
std::size_t creatorCount(std::int16_t type) {
    Element::CreatorTable* table = *creatorList();
    return table ? table->count(type) : 0;
}

// Records the command events of every menu kind, the migration request and 'TBSD''s change event
// before the tools see them; answers as told, or throws on the kind it is told to.
class Probe : public Subscriber {
public:
    Probe() { setPriority(1); }
    // Asks the menu which kinds its items publish, so the probe follows the menu. Items that
    // publish nothing give 0 and are passed over.
    void getEventTypes(EventTypeList& types) override {
        for (std::int32_t item = 1; item <= 12; ++item)
            if (const std::uint32_t k = JoineryMenu::kindOfItem(item))
                types.emplace_back(kCategory, k);
        types.emplace_back(kCategory, kind::RequestMigration);
    }
    // The event is recorded before the throw, so a test can still see what arrived. The migration
    // request is answered false whatever answer says, which leaves it to the add-on's own handler.
    bool handleEvent(Event& event) override {
        events.push_back(event.type);
        if (event.type.kind == throwOn)
            throw std::runtime_error("probe");
        return event.type.kind != kind::RequestMigration && answer;
    }
    std::size_t count(std::uint32_t kindCode) const {
        return std::size_t(std::count(events.begin(), events.end(), EventType(kCategory, kindCode)));
    }
    // In order of arrival; it grows until a test clears it.
    std::vector<EventType> events;
    bool answer = false;
    // 0 stands for no throwing, since getTypes of kind 0 are not subscribed to.
    std::uint32_t throwOn = 0;
};

// The fixture puts a probe among the add-on's subscribers, so the tests can see which commands are
// published and choose how they are answered.
class RuzevuvTest : public JoineryTest {
protected:
    void SetUp() override {
        JoineryTest::SetUp();
        joineryAddon()->subscribe(&probe_);
    }
    void TearDown() override {
        // A test may have ended the add-on itself, as the last one does with freeData(), so the
        // pointer is checked. Some tests have also unsubscribed the probe by now; doing it twice
        // has to be harmless.
        if (Host::instance().addon)
            Host::instance().addon->unsubscribe(&probe_);
        JoineryTest::TearDown();
    }
    // Finds the menu by its class among the tools. It returns a reference, so a missing menu has
    // to be reported by throwing.
    JoineryMenu& menu() const {
        for (Subscriber* tool : joineryAddon()->getTools())
            if (auto* m = dynamic_cast<JoineryMenu*>(tool))
                return *m;
        throw std::logic_error("no menu");
    }
    Probe probe_;
};

TEST_F(RuzevuvTest, StartsWithItsToolsPackagesAndNoteTypes) {
    EXPECT_EQ(addon_->environmentName(), "Kestrova Tamberlo");
    const std::string description = addon_->environmentDescription();
    // rfind() with position 0 looks only at the start, so this asks whether the description begins
    // with the text; what follows is left open.
    EXPECT_EQ(description.rfind("Version 6.05 (build 71)\nAn add-on to provide highly configurable door and window "
                                "objects coupled with scheduling facilities\r\n",
                                0),
              0u)
        << description;
    EXPECT_EQ(addon_->registrationCount(), 1);

    struct Row {
        const char* name;
        std::vector<EventType> pairs;
    };
    const EventType dbse(hostevent::Category, hostevent::Database), prjt(hostevent::Category, hostevent::Project);
    // The rows stand in the order of the add-on's tool list, and so do the events within a row: a
    // tool that moves or reorders its events has to be moved here too.
    const Row rows[] = {
        {"JoineryNotesPanel", {}},
        {"JoineryNotesPanel", {}},
        {"JoineryEditManager", {dbse}},
        {"JoineryEditManager", {dbse}},
        {"JoineryMenu", {EventType(hostevent::Category, hostevent::Menu)}},
        {"NotesToModelTool", {{kCategory, kind::NotesToModel}}},
        {"JoineryRepairTool", {{kCategory, kind::Repair}}},
        {"ScheduleEditor", {{kCategory, kind::EditSchedules}}},
        {"SchedulingTool", {{kCategory, kind::UpdateSchedules}, {kCategory, kind::Redimension}}},
        {"ScheduleNotesSelector", {{kCategory, kind::SelectNotes}}},
        {"NotesPaletteManager",
         {{hostevent::Category, hostevent::Selection}, dbse, {kCategory, kind::NotesPalette}, {fourCC("PSET"), 0}}},
        {"WindowChangeMonitor", {prjt}},
        {"ExtractNotesTool", {{kCategory, kind::ExtractNotes}}},
        {"PreferencesManager", {prjt}},
        {"ScheduleNotesEditor", {{kCategory, kind::EditNotes}}},
        {"ScheduleMigrationHandler", {{kCategory, kind::RequestMigration}}},
    };
    const auto& tools = joineryAddon()->getTools();
    // Asserted because the loop takes a row for a tool without checking the bounds.
    ASSERT_EQ(tools.size(), std::size(rows));
    std::size_t i = 0;
    for (Subscriber* tool : tools) {
        const Row& row = rows[i++];
        // The name from typeid is spelt differently by different compilers, so the class name is
        // only searched for within it.
        EXPECT_NE(std::string(typeid(*tool).name()).find(row.name), std::string::npos) << i;
        EventTypeList pairs;
        tool->getEventTypes(pairs);
        EXPECT_EQ(pairs, row.pairs) << row.name;
        // A tool with several events is registered once for each: four times for
        // NotesPaletteManager. One without events still has a single registration, hence the max:
        // JoineryNotesPanel gives max(0, 1) = 1.
        EXPECT_EQ(registrationsOf(*joineryAddon(), tool), std::max<std::size_t>(pairs.size(), 1)) << row.name;
    }
    // The first two tools share a class and have no events, so the second is told by its element
    // type and icon.
    EXPECT_EQ(dynamic_cast<JoineryNotesPanel*>(*std::next(tools.begin()))->getElementType(), 4);
    EXPECT_EQ(dynamic_cast<JoineryNotesPanel*>(*std::next(tools.begin()))->getIconId(), 32658);

    const std::vector<std::uint32_t> projectCodes(joineryAddon()->types->begin(), joineryAddon()->types->end());
    const std::vector<std::uint32_t> context0 = {fourCC("JYDP"), fourCC("SNTP"), fourCC("TBSD"), fourCC("DLDB"),
                                                 fourCC("PSET")};
    // std::equal reads five codes from the project's list, so the list must be at least that long.
    // More codes may follow.
    ASSERT_GE(projectCodes.size(), context0.size());
    EXPECT_TRUE(std::equal(context0.begin(), context0.end(), projectCodes.begin()));
    std::vector<std::uint32_t> userCodes;
    // Picks out the codes whose context is 1; exactly one is expected.
    for (const auto& [code, context] : *joineryAddon()->contexts)
        if (context == 1)
            userCodes.push_back(code);
    EXPECT_EQ(userCodes, std::vector<std::uint32_t>{fourCC("SNPP")});

    const PresetDatabase::DisplayNames& names = PresetDatabase::getDisplayNames();
    EXPECT_EQ(names.at(String("KestNotes")), "Notes");
    EXPECT_EQ(names.at(String("Category")), "Category");
    EXPECT_EQ(names.at(String("NotesSet")), "Sets");
    EXPECT_EQ(PresetDatabase::getImportMode(String("KestNotes")), 0);
    EXPECT_EQ(PresetDatabase::getImportMode(String("Category")), 1);
    EXPECT_EQ(PresetDatabase::getImportMode(String("NotesSet")), 1);
    EXPECT_EQ(PresetDatabase::getLegacyType(String("KT TBB Preset - Notes")), "KestNotes");
    std::size_t editors = 0, updaters = 0;
    // Adds 1 for a matching registration and 0 otherwise, so a second editor or updater would show
    // up as 2.
    for (const auto& entry : Registrations::of(*joineryAddon())) {
        editors += entry.first == EventType(PresetEditor::kCategory, PresetEditor::kKind);
        updaters += entry.first == EventType(PresetUpdater::kCategory, PresetUpdater::kKind);
    }
    EXPECT_EQ(editors, 1u);
    EXPECT_EQ(updaters, 1u);

    const standin::MenuRecord& m = addon_->menus().at(32500);
    EXPECT_EQ(m.promptResId, 32510);
    EXPECT_EQ(m.value1, 0);
    EXPECT_EQ(m.value2, 0);
    EXPECT_NE(m.handler, nullptr);
    EXPECT_EQ(m.items.size(), 11u);

    // With a project, the add-on's version package follows the five.
    host_->openProject("/tmp/ruzevuv-start.pln");
    // The check below reads the stored block, which is expected to begin with the version once the
    // project is saved.
    host_->saveProject();
    EXPECT_EQ(block().rfind("<addonPrefs><version>6.05</version></addonPrefs>", 0), 0u) << block();
}

// The note records as made: a note's three fields, a category open and without fields, a set's one
// null Guid; copies of their own class.
TEST_F(RuzevuvTest, TheNoteRecordsAsMade) {
    ScheduleNote note;
    // Asserted, as the next line uses the pointer. The field is there but has no value yet, unlike
    // "category" and "original" with one each.
    ASSERT_NE(note.findField(String("kestNotes"), String()), nullptr);
    EXPECT_EQ(note.findField(String("kestNotes"), String())->getValueCount(), 0u);
    EXPECT_EQ(note.getValueCount(String("category")), 1u);
    EXPECT_NE(dynamic_cast<const IDField*>(note.findField(String("category"), String())), nullptr);
    EXPECT_NE(dynamic_cast<const StringField*>(note.findField(String("original"), String())), nullptr);
    EXPECT_EQ(note.getValueCount(String("original")), 1u);
    ScheduleNoteCategory category;
    EXPECT_TRUE(category.getFields().empty());
    EXPECT_TRUE(category.isMarked());
    ScheduleNoteSet set;
    EXPECT_EQ(set.getValueCount(String("kestNotesGUID")), 1u);
    // The copies are made and held through the base class, so the casts below can tell whether
    // clone() kept the derived type.
    const std::unique_ptr<PresetRecord> copies[] = {std::unique_ptr<PresetRecord>(note.clone()),
                                                    std::unique_ptr<PresetRecord>(category.clone()),
                                                    std::unique_ptr<PresetRecord>(set.clone())};
    EXPECT_NE(dynamic_cast<ScheduleNote*>(copies[0].get()), nullptr);
    // The category's mark has to survive the copying as well as its class.
    EXPECT_TRUE(dynamic_cast<ScheduleNoteCategory*>(copies[1].get())->isMarked());
    EXPECT_STREQ(copies[2]->getName(), "NotesSet");
}

TEST_F(RuzevuvTest, RecordsOfItsFourTypesAreMadeOneCreatorEach) {
    host_->openProject("/tmp/ruzevuv-creators.pln");
    Plan& plan = *Host::instance().getProject()->getPlan();
    // A plain function pointer is enough for the test of the class, because the lambdas capture
    // nothing.
    struct Case {
        std::int16_t type;
        bool (*is)(Element*);
    };
    const Case cases[] = {
        {hostapi::elemtype::Door, [](Element* e) { return dynamic_cast<Door*>(e) != nullptr; }},
        {hostapi::elemtype::Dimension, [](Element* e) { return dynamic_cast<LinearDimension*>(e) != nullptr; }},
        {hostapi::elemtype::Wall, [](Element* e) { return dynamic_cast<Wall*>(e) != nullptr; }},
        {hostapi::elemtype::Window, [](Element* e) { return dynamic_cast<Window*>(e) != nullptr; }},
    };
    for (const Case& c : cases) {
        hostapi::ElementRecord record;
        record.header.typeID = c.type;
        record.header.homeDatabase = {hostapi::dbkind::FloorPlan, {}};
        // The record is put into the database directly, so the element object is first made when
        // the plan is asked for it, through the creator for its type.
        const hostapi::Guid guid = standin::elementAreas().elements.addElement(record);
        std::unique_ptr<Element> made(plan.getElement(ElementLink(Guid(guid), &plan)));
        EXPECT_TRUE(made && c.is(made.get())) << c.type;
        // A right class alone would not reveal a creator registered twice; the count would then be
        // 2.
        EXPECT_EQ(creatorCount(c.type), 1u) << c.type;
    }
}

// The menu answers what the probe answered; the separators, the help item, other numbers and another
// menu publish nothing.
TEST_F(RuzevuvTest, TheMenuPublishesOneCommandPerItem) {
    // The scheduling tool's own answers to its two commands are UpdateScheduleTest's, the notes
    // manager's ScheduleNotesManagerTest's, the Schedule Manager's ScheduleManagerTest's, Save Notes to
    // Model's NotesToModelTest's.
    for (Subscriber* tool : joineryAddon()->getTools())
        if (dynamic_cast<SchedulingTool*>(tool) || dynamic_cast<ScheduleNotesEditor*>(tool) ||
            dynamic_cast<ScheduleEditor*>(tool) || dynamic_cast<NotesToModelTool*>(tool))
            joineryAddon()->unsubscribe(tool);
    // The index is the item's number and 0 means that nothing is published. Item 9 gives
    // kind::Repair, while item 11, the help, has 0 because it launches something instead.
    const std::uint32_t kinds[] = {0,
                                   kind::EditSchedules,
                                   kind::UpdateSchedules,
                                   0,
                                   kind::EditNotes,
                                   kind::NotesPalette,
                                   0,
                                   kind::NotesToModel,
                                   kind::Redimension,
                                   kind::Repair,
                                   0,
                                   0,
                                   0};
    const auto& launches = standin::environmentAreas().system.launches();
    // Both answers are tried, so that the menu's result is seen to follow the subscriber's and not
    // to be fixed.
    for (const bool answer : {false, true}) {
        probe_.answer = answer;
        for (std::int32_t item = 0; item <= 12; ++item) {
            probe_.events.clear();
            // The launches add up over the whole test, so the number is taken before the item
            // runs; the comparison below adds 1 for item 11.
            const std::size_t launched = launches.size();
            MenuEvent event(32500, item);
            const bool handled = menu().handleEvent(event);
            EXPECT_EQ(launches.size(), launched + (item == 11)) << item;
            if (kinds[item] == 0) {
                EXPECT_TRUE(probe_.events.empty()) << item;
                EXPECT_FALSE(handled) << item;
                continue;
            }
            // Asserted, since the next check reads the first event. One event also means that an
            // item does not publish twice.
            ASSERT_EQ(probe_.events.size(), 1u) << item;
            EXPECT_EQ(probe_.events[0], EventType(kCategory, kinds[item])) << item;
            // The repair tool consumes its command after a probe that does not.
            EXPECT_EQ(handled, answer || kinds[item] == kind::Repair) << item;
        }
    }
    probe_.events.clear();
    // Item 1 publishes a command in menu 32500, so it is the menu's number that makes this one go
    // unanswered.
    MenuEvent other(32501, 1);
    EXPECT_FALSE(menu().handleEvent(other));
    EXPECT_TRUE(probe_.events.empty());

    // The help item by its text; its address.
    const std::size_t before = launches.size();
    EXPECT_EQ(host_->chooseMenuItem("Tamberlo Help"), 0);
    ASSERT_EQ(launches.size(), before + 1);
    ASSERT_EQ(launches.back().size(), 2u);
    EXPECT_EQ(launches.back()[1], JoineryMenu::kHelpAddress);
    EXPECT_TRUE(probe_.events.empty());

    // Without the probe the tools consume nothing but the repair's, which runs (here with nothing to do).
    joineryAddon()->unsubscribe(&probe_);
    // Of the commands sent here, items 1, 2, 4, 7 and 8 have lost their tools above. Item 5 still
    // has NotesPaletteManager, which is expected to answer false.
    for (std::int32_t item = 1; item <= 9; ++item) {
        MenuEvent event(32500, item);
        EXPECT_EQ(menu().handleEvent(event), item == 9) << item;
    }
}

TEST_F(RuzevuvTest, AToolThatThrowsShowsTheInternalError) {
    // Item 2 publishes this kind, and the probe throws when it arrives.
    probe_.throwOn = kind::UpdateSchedules;
    // The item is chosen through the host, and the 0 shows that the exception does not get past
    // the add-on to it.
    EXPECT_EQ(host_->chooseMenuItem(32500, 2), 0);
    ASSERT_EQ(host_->alerts().size(), 1u);
    EXPECT_EQ(host_->alerts()[0].title, "Error");
    EXPECT_EQ(host_->alerts()[0].largeText, addon_->resourceString(32527, 3));
}

// A tool appended to the list leaves the publisher before it is deleted, after the tools before it.
TEST_F(RuzevuvTest, ToolsAreUnsubscribedBeforeTheyAreDeleted) {
    // Writes its name to the log when it is deleted, with " subscribed" added if the publisher
    // still has a registration for it. It holds references, so the log and the publisher have to
    // outlive it.
    struct Last : Subscriber {
        Last(std::vector<std::string>& log, Publisher& publisher, const char* name)
            : log(log), publisher(publisher), name(name) {}
        ~Last() override { log.push_back(name + std::string(registrationsOf(publisher, this) ? " subscribed" : "")); }
        void getEventTypes(EventTypeList& types) override { types.emplace_back(kCategory, kind::Repair); }
        bool handleEvent(Event&) override { return false; }
        std::vector<std::string>& log;
        Publisher& publisher;
        const char* name;
    };
    std::vector<std::string> log;
    // The list is handed out as const; the cast lets the test append tools that the add-on then
    // owns and deletes.
    auto& tools = const_cast<JoineryAddon::ToolList&>(joineryAddon()->getTools());
    for (const char* name : {"first", "second"}) {
        tools.push_back(new Last(log, *joineryAddon(), name));
        joineryAddon()->subscribe(tools.back());
    }
    // The probe belongs to the fixture and not to the tool list, so it is taken out before the
    // add-on goes.
    joineryAddon()->unsubscribe(&probe_);
    EXPECT_EQ(host_->freeData(*addon_), 0);
    // Plain names show that neither tool was still registered when deleted, and their order that
    // the list is cleared from front to back.
    EXPECT_EQ(log, (std::vector<std::string>{"first", "second"}));
}

} // namespace
} // namespace joinerytest
