// Adding keynotes to schedules, the template schedule of a master layout, and the schedule dialogs'
// controls, through the stand-in host as a person uses the Vurovuza menu.
#include "ScheduleFixture.h"

#include "data/SchedulePrefs.h"
#include "exchange/ScheduleAttachment.h"
#include "exchange/ScheduleDialogs.h"
#include "interface/KeynoteSelector.h"

#include "Src/Environment/Addon.h"
#include "Src/Environment/Event.h"

#include <boost/make_shared.hpp>

namespace keynotestest {
namespace {

using Kind = standin::DialogAction::Kind;

// Answers the keynote selection before the selection dialog does, with fixed keys (none: no answer).
class FixedSelection : public Subscriber {
public:
    void getEventTypes(EventTypeList& types) override { types.emplace_back(kCategory, kind::SelectKeynotes); }
    // The high priority places this subscriber ahead of the selection dialog, so no test has to
    // script that dialog.
    std::uint16_t getPriority() override { return 1000; }
    // A request is counted before the keys are looked at, so one that gets no reply still shows in
    // asked. Both paths return true; with empty keys the asker finds no message on the event,
    // which stands for a cancelled selection.
    bool handleEvent(Event& event) override {
        ++asked;
        if (keys.empty())
            return true;
        auto chosen = std::make_shared<KeynoteList>(true);
        for (const TaggedIndex& k : keys)
            chosen->push_back(k);
        event.reply(boost::make_shared<UserIndexList<Keynote, KeynoteDatabase>::Message>(chosen));
        return true;
    }
    std::vector<TaggedIndex> keys;
    int asked = 0;
};

class ScheduleCommandsTest : public ScheduleTest {
protected:
    // The base set-up must come first, because it loads and starts the add-on that selection_
    // subscribes to. The tests then begin on "Sheet A" unless they change the current database
    // themselves.
    void SetUp() override {
        ScheduleTest::SetUp();
        Host::instance().addon->subscribe(&selection_);
        makeCurrent(kSheetA);
    }
    // The subscription is removed before the base class destroys the host. selection_ is a member
    // of the fixture, so the add-on must not keep a pointer to it past this point. The check
    // covers a host without an add-on, as after a failed set-up.
    void TearDown() override {
        if (Host::instance().addon)
            Host::instance().addon->unsubscribe(&selection_);
        ScheduleTest::TearDown();
    }
    // Runs the create command once with the given actions followed by OK. The list is taken by
    // value, so the added OK does not reach the caller. The menu result of 0 alone does not show
    // that a schedule was made; tests that need one look it up with schedulesOn.
    void create(std::vector<standin::DialogAction> actions) {
        actions.push_back({Kind::Ok});
        dialogs().script(standin::DialogScript{ScheduleCreateDialog::ResourceId, {}, actions});
        EXPECT_EQ(host_->chooseMenuItem("Create Schedule..."), 0);
    }
    // The names are copied in the host's order with the latest step last, so the tests can use the
    // count to see that a command recorded nothing and back() to see what it recorded.
    std::vector<std::string> undoNames() const {
        std::vector<std::string> names;
        for (const standin::UndoStep& step : host_->undoSteps())
            names.push_back(step.name);
        return names;
    }
    // Gives the raw bytes of the element's user data as text. A failed read gives an empty string,
    // which looks the same as an empty attachment.
    std::string attachmentText(const hostapi::Guid& schedule) {
        hostapi::UserData data;
        if (elements().getUserData(schedule, data) != 0)
            return std::string();
        return std::string(data.data.begin(), data.data.end());
    }
    // The items of the last opening of a dialog as recorded at its opening or its close.
    static std::vector<hostapi::DialogItem> itemsOf(std::int16_t resource, bool atOpen) {
        // Searching from the back finds the latest opening when a test has opened the same dialog
        // several times. Without a matching record the list is empty, and item() would then throw,
        // so most callers assert that it is not empty first.
        const auto& records = dialogs().records();
        for (auto r = records.rbegin(); r != records.rend(); ++r)
            if (r->resourceId == resource && r->atOpen == atOpen)
                return r->items;
        return {};
    }
    // The result refers into the list passed in, so that list must be a named variable that
    // outlives it. An unknown id throws, which fails the test instead of comparing against a
    // made-up item.
    static const hostapi::DialogItem& item(const std::vector<hostapi::DialogItem>& items, std::int16_t id) {
        for (const auto& i : items)
            if (i.id == id)
                return i;
        throw std::logic_error("no such item");
    }

    // The keys start out empty, so a command that asks for keynotes gets no answer until a test
    // fills them in.
    FixedSelection selection_;
};

TEST_F(ScheduleCommandsTest, AddingToThisScheduleOrCancelling) {
    create({{Kind::ChooseRadio, 10}});
    const hostapi::Guid schedule = schedulesOn(kSheetA).at(0);
    // Each top keynote takes ten numbers, itself and its nine children: "B" is 11, so "B.1" is 12,
    // and "D" is 31, so "D.2" is 33.
    selection_.keys = {key(12), key(33)}; // "B.1", "D.2"

    // The answer is the button's place in the alert counted from 1, in the order checked below: 1
    // is "This Schedule", 2 is "Cancel".
    host_->queueAlertAnswer(2); // Cancel
    EXPECT_EQ(host_->chooseMenuItem("Add To Schedule..."), 0);
    // The one step is that of create(), so the cancelled addition recorded nothing.
    EXPECT_EQ(undoNames().size(), 1u);
    ASSERT_FALSE(host_->alerts().empty());
    EXPECT_EQ(host_->alerts().back().title, "Confirm Schedule Additions");
    EXPECT_EQ(host_->alerts().back().buttons, (std::vector<std::string>{"This Schedule", "Cancel", "All Schedules"}));

    host_->queueAlertAnswer(1); // This Schedule
    EXPECT_EQ(host_->chooseMenuItem("Add To Schedule..."), 0);
    EXPECT_EQ(undoNames().back(), "Add Vurovuza to Schedule");
    // The schedule is looked up again after the command, so the check does not depend on the
    // element keeping the Guid it had before.
    const std::string text = attachmentText(schedulesOn(kSheetA).at(0));
    // Searching for the fragment leaves the rest of the attachment open. The fragment itself is
    // exact: both keys, in the order selected, with nothing between or after them.
    EXPECT_NE(text.find("<customKeynotes><index><uniqueID>" + keyText(12) + "</uniqueID></index><index><uniqueID>" +
                        keyText(33) + "</uniqueID></index></customKeynotes>"),
              std::string::npos)
        << text;
    (void)schedule;
}

TEST_F(ScheduleCommandsTest, OnThePlanTheAdditionIsConfirmedForAllSchedules) {
    // This replaces the "Sheet A" that SetUp made current. No schedule has been created either, so
    // the command has no single schedule to offer and asks about all of them.
    views().current = {hostapi::dbkind::FloorPlan, {}};
    selection_.keys = {key(12)};
    host_->queueAlertAnswer(2);
    EXPECT_EQ(host_->chooseMenuItem("Add To Schedule..."), 0);
    ASSERT_EQ(host_->alerts().size(), 1u);
    EXPECT_EQ(host_->alerts().back().largeText,
              "No keynotes schedule is selected or visible - do you want to add the selected keynotes to all "
              "schedules?");
    EXPECT_TRUE(undoNames().empty());
}

TEST_F(ScheduleCommandsTest, TheTemplateOfAMasterLayoutFromASelectedSchedule) {
    create({{Kind::ChooseRadio, 10}});
    const hostapi::Guid schedule = schedulesOn(kSheetA).at(0);
    // The layer marks where a setting came from. The object tool's default is on layer 1, so a 2
    // in the template can only have been read from this schedule.
    elements().stored(schedule)->header.layer = 2;
    ASSERT_TRUE(elements().userSelects({schedule}));
    EXPECT_EQ(host_->chooseMenuItem("Define Template Schedule"), 0);
    const TemplatePrefs* templates = findTemplatePrefs();
    ASSERT_TRUE(templates && templates->masterTemplates);
    ASSERT_EQ(templates->masterTemplates->size(), 1u);
    const MasterTemplate& master = *templates->masterTemplates->begin()->second;
    // The template is stored under the master layout of "Sheet A", although the selected schedule
    // lies on the sheet itself.
    EXPECT_EQ(master.getGuid(), Guid(kMaster));
    EXPECT_EQ(master.getTemplate().layerIndex, 2);

    // A later schedule on "Sheet B" takes the template, not the schedule of "Sheet A" as it is now.
    elements().stored(schedule)->header.layer = 3;
    makeCurrent(kSheetB);
    create({{Kind::ChooseRadio, 10}, {Kind::ChooseRadio, 16}});
    ASSERT_EQ(schedulesOn(kSheetB).size(), 1u);
    // Three sources can be told apart here: the tool default would give 1, the schedule on "Sheet
    // A" now gives 3, and the stored template gives 2.
    EXPECT_EQ(elements().stored(schedulesOn(kSheetB).at(0))->header.layer, 2);

    // On the master layout nothing is stored.
    findTemplatePrefs()->masterTemplates->clear();
    // With the templates cleared just before, anything the command stored for the master layout
    // would show as a size of 1.
    views().current = {hostapi::dbkind::MasterLayout, kMaster};
    EXPECT_EQ(host_->chooseMenuItem("Define Template Schedule"), 0);
    EXPECT_EQ(findTemplatePrefs()->masterTemplates->size(), 0u);
}

TEST_F(ScheduleCommandsTest, WithTwoSchedulesSelectedTheFirstInSelectionOrderIsTheTemplate) {
    create({{Kind::ChooseRadio, 10}});
    // The second schedule is put straight into the element database. The home database is what
    // schedulesOn filters by, and the library part index makes the object a schedule; layer 5
    // identifies it later.
    hostapi::ElementRecord r;
    r.header.typeID = hostapi::elemtype::Object;
    r.header.homeDatabase = {hostapi::dbkind::Layout, kSheetA};
    r.header.layer = 5;
    r.object.libraryPartIndex = schedulePart_;
    const hostapi::Guid second = elements().addElement(r);
    // The added element is selected first although it was created last, so taking the schedules by
    // age would pick the wrong one and miss layer 5.
    ASSERT_TRUE(elements().userSelects({second, schedulesOn(kSheetA).at(0)}));
    EXPECT_EQ(host_->chooseMenuItem("Define Template Schedule"), 0);
    const TemplatePrefs* templates = findTemplatePrefs();
    ASSERT_TRUE(templates && templates->masterTemplates && templates->masterTemplates->size() == 1u);
    EXPECT_EQ(templates->masterTemplates->begin()->second->getTemplate().layerIndex, 5);
}

TEST_F(ScheduleCommandsTest, TheCreateDialogsControls) {
    // The flags are compared with fixed controls: currentEnabled and currentChosen with 4,
    // notedEnabled with 8, fitEnabled with 6 and marginsEnabled with 7. criteriaChosen is the id
    // of the criteria button that must be set at the close.
    struct Case {
        std::vector<standin::DialogAction> actions;
        bool currentEnabled, currentChosen, notedEnabled, fitEnabled, marginsEnabled;
        std::int16_t criteriaChosen;
    };
    // The rows build on each other: choosing 10 enables "Fit" (6), and switching that on enables
    // the margins button (7). In the last row 10 is chosen after 5, yet the dialog ends on 12 with
    // "Fit" off.
    const Case cases[] = {
        // Fresh preferences: the current layout only, singleLayout, which keeps "Fit" off.
        {{}, true, true, false, false, false, 13},
        {{{Kind::ChooseRadio, 10}}, true, true, false, true, false, 10},
        {{{Kind::ChooseRadio, 10}, {Kind::Toggle, 6}}, true, true, false, true, true, 10},
        // All unscheduled layouts without "Only if notes are found": the visible-in-any criteria.
        {{{Kind::ChooseRadio, 5}, {Kind::ChooseRadio, 10}}, true, false, true, false, false, 12},
    };
    // The first case takes no action and expects the fresh preferences, so it has to stay ahead of
    // the cases that choose something.
    for (const Case& c : cases) {
        std::vector<standin::DialogAction> actions = c.actions;
        actions.push_back({Kind::Cancel});
        dialogs().script(standin::DialogScript{ScheduleCreateDialog::ResourceId, {}, actions});
        EXPECT_EQ(host_->chooseMenuItem("Create Schedule..."), 0);
        // The items are read as recorded at the close, because the state at the opening would not
        // show the effect of the scripted actions.
        const auto items = itemsOf(ScheduleCreateDialog::ResourceId, false);
        ASSERT_FALSE(items.empty());
        EXPECT_EQ(item(items, 4).enabled, c.currentEnabled) << c.actions.size();
        EXPECT_EQ(item(items, 4).value != 0, c.currentChosen) << c.actions.size();
        EXPECT_EQ(item(items, 8).enabled, c.notedEnabled) << c.actions.size();
        EXPECT_EQ(item(items, 6).enabled, c.fitEnabled) << c.actions.size();
        EXPECT_EQ(item(items, 7).enabled, c.marginsEnabled) << c.actions.size();
        EXPECT_NE(item(items, c.criteriaChosen).value, 0) << c.actions.size();
    }
    EXPECT_TRUE(undoNames().empty());

    // On a layout that holds a schedule only "All unscheduled layouts" is offered.
    create({{Kind::ChooseRadio, 10}});
    dialogs().script(standin::DialogScript{ScheduleCreateDialog::ResourceId, {}, {{Kind::Cancel}}});
    EXPECT_EQ(host_->chooseMenuItem("Create Schedule..."), 0);
    // Here the state at the opening matters: the choice must already be corrected before any
    // action.
    const auto items = itemsOf(ScheduleCreateDialog::ResourceId, true);
    EXPECT_FALSE(item(items, 4).enabled);
    EXPECT_NE(item(items, 5).value, 0);
}

// Cancelling the create dialog keeps the criteria it corrected at opening and the object tool's default
// that "Default Schedule Settings…" made of the template schedule.
TEST_F(ScheduleCommandsTest, WhatTheCreateDialogChangedBeforeCancelStays) {
    create({{Kind::ChooseRadio, 10}});
    SchedulePrefs* prefs = findSchedulePrefs();
    ASSERT_NE(prefs, nullptr);
    // The dialog would not offer the current layout here, since create() has put a schedule on it.
    // Setting singleLayout gives the opening a value it has to correct to allLayouts.
    prefs->criteria = Schedule::singleLayout;
    TemplatePrefs* templates = findTemplatePrefs();
    ASSERT_NE(templates, nullptr);
    templates->defaultTemplate = std::make_shared<TemplatePrefs::ScheduleTemplate>();
    // Layer 5 differs from the fixture's tool default of 1, so the check below shows that the
    // click on 18 changed the default.
    templates->defaultTemplate->layerIndex = 5;
    dialogs().script(standin::DialogScript{ScheduleCreateDialog::ResourceId, {}, {{Kind::Click, 18}, {Kind::Cancel}}});
    EXPECT_EQ(host_->chooseMenuItem("Create Schedule..."), 0);

    EXPECT_EQ(prefs->criteria, Schedule::allLayouts) << "the schedule on the layout corrected the criteria";
    hostapi::ElementRecord tool;
    tool.header.typeID = hostapi::elemtype::Object;
    ASSERT_EQ(standin::elementRoles().getDefaults(host_->model().project, tool, nullptr, nullptr), 0);
    EXPECT_EQ(tool.header.layer, 5);
    EXPECT_EQ(tool.object.libraryPartIndex, schedulePart_);
    // The single step comes from create(); changing the preferences and the tool default adds
    // none.
    EXPECT_EQ(undoNames().size(), 1u);
}

TEST_F(ScheduleCommandsTest, ACustomSelectionThatIsCancelledKeepsTheDialogOpen) {
    // selection_ has no keys, so the custom selection stays unanswered. The script goes on to
    // Cancel because the OK has not closed the dialog.
    dialogs().script(standin::DialogScript{
        ScheduleCreateDialog::ResourceId, {}, {{Kind::ChooseRadio, 14}, {Kind::Ok}, {Kind::Cancel}}});
    EXPECT_EQ(host_->chooseMenuItem("Create Schedule..."), 0);
    EXPECT_EQ(selection_.asked, 1);
    EXPECT_TRUE(undoNames().empty()) << "the OK was vetoed, then the dialog cancelled";
}

TEST_F(ScheduleCommandsTest, TheMarginsDialogShowsUpperAsTopAndLowerAsBottom) {
    SchedulePrefs* prefs = findSchedulePrefs();
    ASSERT_NE(prefs, nullptr);
    // Four different numbers keep the sides apart: the left 1 must appear in control 5 and the
    // upper 4 in control 9, while 11 takes the new bottom.
    prefs->margin = PageMargin(1, 2, 3, 4);
    standin::DialogAction bottom{Kind::Type, 11};
    bottom.text = "7";
    // The margins dialog opens inside the create dialog when 7 is clicked, so its script must be
    // in place before the menu command runs.
    dialogs().script(standin::DialogScript{ScheduleMarginsDialog::ResourceId, {}, {bottom, {Kind::Ok}}});
    // Choosing 10 and switching on 6 come first because the margins button is disabled without
    // them.
    dialogs().script(
        standin::DialogScript{ScheduleCreateDialog::ResourceId,
                              {},
                              {{Kind::ChooseRadio, 10}, {Kind::Toggle, 6}, {Kind::Click, 7}, {Kind::Cancel}}});
    EXPECT_EQ(host_->chooseMenuItem("Create Schedule..."), 0);
    // At its close: left and upper as shown, bottom as typed.
    const auto shown = itemsOf(ScheduleMarginsDialog::ResourceId, false);
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(item(shown, 5).value, 1);
    EXPECT_EQ(item(shown, 9).value, 4);
    // The margins dialog's own OK is enough to store the value; cancelling the create dialog
    // afterwards does not take the 7 back.
    EXPECT_DOUBLE_EQ(prefs->margin.lower, 7);
    EXPECT_DOUBLE_EQ(prefs->margin.upper, 4);
}

TEST_F(ScheduleCommandsTest, TheUpdateDialogOnALayoutWithoutASchedule) {
    dialogs().script(standin::DialogScript{ScheduleUpdateDialog::ResourceId, {}, {{Kind::Cancel}}});
    EXPECT_EQ(host_->chooseMenuItem("Update Schedules..."), 0);
    const auto items = itemsOf(ScheduleUpdateDialog::ResourceId, true);
    ASSERT_FALSE(items.empty());
    // This is the reverse of the create dialog, which disables the current layout when a schedule
    // is already there.
    EXPECT_FALSE(item(items, 4).enabled);
    EXPECT_NE(item(items, 5).value, 0);
}

TEST_F(ScheduleCommandsTest, AnUnreadableAttachmentIsUpdatedAsASingleLayoutSchedule) {
    create({{Kind::ChooseRadio, 10}});
    const hostapi::Guid schedule = schedulesOn(kSheetA).at(0);
    // The text is well-formed but has no criteria, and its linked layout points to "Sheet B", so
    // any use of that link would show in the result.
    const std::string broken = "<scheduleAttachment><linkedLayout><type>9</type><uniqueID>" +
                               hostapi::guidToText(kSheetB) + "</uniqueID></linkedLayout></scheduleAttachment>";
    hostapi::UserData data;
    // The record is read first and only its bytes are replaced, so its other fields go back as
    // they were.
    ASSERT_EQ(elements().getUserData(schedule, data), 0);
    data.data.assign(broken.begin(), broken.end());
    ASSERT_EQ(elements().setUserData(schedule, data), 0);
    dialogs().script(standin::DialogScript{ScheduleUpdateDialog::ResourceId, {}, {{Kind::ChooseRadio, 5}, {Kind::Ok}}});
    EXPECT_EQ(host_->chooseMenuItem("Update Schedules..."), 0);
    // No label shows a keynote on the layout: singleLayout lists none, and no linked layout is used.
    EXPECT_EQ(attachmentText(schedulesOn(kSheetA).at(0)),
              "<scheduleAttachment><criteria>singleLayout</criteria></scheduleAttachment>");
}

} // namespace
} // namespace keynotestest
