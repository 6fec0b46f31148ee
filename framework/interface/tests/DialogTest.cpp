// Modal dialogs, palettes, tab pages and the name request through the stand-in's dialog manager, as
// the host runs them: scripted user actions, hooks in order, vetoes, and a dialog that never hangs.
#include "DialogFixture.h"

#include "interface/Controls.h"
#include "interface/Dialog.h"
#include "interface/NameRequest.h"
#include "interface/TabControl.h"

using namespace dialogtest;
using Kind = standin::DialogAction::Kind;

namespace {

// A modal dialog whose product code makes no controls; onCancel may veto.
class PlainDialog : public Dialog {
public:
    PlainDialog() : Dialog(1200, true) {}
    // Counts before it decides, so refused cancels are counted too. A reply of 0 is the refusal.
    void onCancel(ActionEvent& event) override {
        ++cancels;
        if (vetoCancel)
            event.reply(boost::make_shared<ItemMessage>(0));
    }
    bool vetoCancel = false;
    int cancels = 0;
};

} // namespace

// Two scripts serve three openings: OK gives 1, the scripted cancel gives 2, and the third opening
// finds no script and gives 2 as well. Both the scripted cancel and the host's own one reach
// onCancel, hence two cancels.
TEST_F(DialogFixture, AModalDialogAnswersOkCancelAndAnEmptyScriptAsCancelled) {
    script(1200, {ok()});
    script(1200, {cancel()});
    PlainDialog dialog;
    EXPECT_EQ(dialog.open(), 1);
    EXPECT_EQ(dialog.open(), 2);
    EXPECT_EQ(dialog.open(), 2); // no script: the host cancels
    EXPECT_EQ(logged("script", "script ended, dialog cancelled"), 1u);
    EXPECT_EQ(dialog.getPanelId(), 0);
    EXPECT_EQ(dialog.cancels, 2);
}

TEST_F(DialogFixture, ADialogThatVetoesEveryCancelIsAbortedWhenItsScriptEnds) {
    PlainDialog dialog;
    dialog.vetoCancel = true;
    script(1200, {cancel(), cancel()});
    // The refusals do not change the answer: an aborted dialog returns 2 like a cancelled one.
    EXPECT_EQ(dialog.open(), 2);
    EXPECT_EQ(dialog.cancels, 3); // two clicks, then the host's own cancel request
    EXPECT_EQ(logged("script", "script ended, dialog aborted"), 1u);
    // The closed dialog no longer knows its panel id, so the id comes from the dialog manager.
    EXPECT_FALSE(dialogs().isOpen(dialogs().lastPanelOf(1200)));
    ASSERT_EQ(dialogs().scriptFaults().size(), 1u);
    EXPECT_EQ(dialogs().scriptFaults()[0].text,
              "dialog 1 (resource 1200): aborted: the script ended and the dialog refused to be cancelled");
}

TEST_F(DialogFixture, ALoopingDialogIsAbortedAtTheNotificationBound) {
    // Every cancel is vetoed and asks to cancel again: the dialog never ends by itself.
    class Looping : public PlainDialog {
    public:
        // The base class refuses the cancel first, then the new close request brings the next
        // cancel, so a single click keeps the handler going until the bound stops it. With a bound
        // of 10000 the click is one notification and the other 9999 are cancels.
        void onCancel(ActionEvent& event) override {
            PlainDialog::onCancel(event);
            requestClose(false);
        }
    } dialog;
    dialog.vetoCancel = true;
    script(1200, {cancel()});
    EXPECT_EQ(dialog.open(), 2);
    EXPECT_EQ(logged("abort", "looping dialog aborted"), 1u);
    EXPECT_EQ(dialog.cancels, standin::DialogManager::NotificationLimit - 1); // all of the action but the click
    ASSERT_EQ(dialogs().scriptFaults().size(), 1u);
    EXPECT_EQ(dialogs().scriptFaults()[0].text,
              "dialog 1 (resource 1200): aborted as looping: one action caused more than 10000 notifications");
}

TEST_F(DialogFixture, TheNotificationBoundIsPerActionAndATypedTextCountsAsOne) {
    struct Run {
        std::vector<standin::DialogAction> actions;
        std::size_t typed; // the bytes of the multi-line edit at the close
    };
    // Longer than the bound of 10000, so a count for each character would abort the dialog. It is
    // typed once as a whole and once by keystroke, and both must pass.
    const std::string longText(12000, 'x');
    // Together these exceed the bound, but each action stays far below it, which shows that the
    // count starts again with each action. Every action replaces the text, so 2 bytes remain at
    // the end and not 12,000.
    std::vector<standin::DialogAction> manyActions(6000, type(8, "ab")); // 12,000 notifications in all
    const std::vector<Run> runs = {
        {{type(8, longText)}, longText.size()},
        {{type(8, longText, true)}, longText.size()},
        {manyActions, 2},
    };
    for (const Run& run : runs) {
        PlainDialog dialog;
        std::vector<standin::DialogAction> actions = run.actions;
        actions.push_back(ok());
        script(1200, actions);
        EXPECT_EQ(dialog.open(), 1) << run.actions.size();
        // The last record is the one made at the close. Its items are indexed from 0, so items[7]
        // is item 8, the edit that was typed into.
        EXPECT_EQ(dialogs().records().back().items[7].text.size(), run.typed);
        EXPECT_EQ(logged("abort"), 0u);
        EXPECT_TRUE(dialogs().scriptFaults().empty());
    }
}

TEST_F(DialogFixture, ScriptActionsTheDialogCannotTakeStopItsScriptAndCancelIt) {
    // Builds an action on item 3, the tree view, with the tree item in number.
    const auto tree = [](Kind kind, std::int32_t treeItem) {
        standin::DialogAction a{kind, 3};
        a.number = treeItem;
        return a;
    };
    const struct {
        std::int16_t resource;
        standin::DialogAction action;
        std::string fault;
    } cases[] = {
        {1200, click(9), "action 2 (click): the dialog has no item 9"},
        {1200, type(1, "x"),
         "action 2 (type): item 1 (button) cannot take it: only edit, multiedit, realedit, angleedit, lengthedit, "
         "polarangleedit or intedit items can"},
        {1200, standin::DialogAction{Kind::Toggle, 3},
         "action 2 (toggle): item 3 (edit) cannot take it: only checkbox items can"},
        {1200, standin::DialogAction{Kind::SelectRows, 8},
         "action 2 (selectRows): item 8 (multiedit) cannot take it: only listbox or listview items can"},
        {1300, tree(Kind::ClickTreeItem, 42), "action 2 (clickTreeItem): tree view 3 has no tree item 42"},
        {1300, standin::DialogAction{Kind::Ok}, ""}, // what the dialog can take plays on
    };
    for (const auto& c : cases) {
        // Faults and log entries pile up over the cases, so each case is checked against the
        // counts taken before it.
        const std::size_t faults = dialogs().scriptFaults().size();
        const std::size_t cancelled = logged("script", "script ended, dialog cancelled");
        Dialog dialog(c.resource, true);
        // The valid click comes first, so the action under test is number 2 in the fault texts.
        // The closing OK would give 1 if it were still played; a result of 2 proves that it was
        // dropped.
        script(c.resource, {click(4), c.action, ok()});
        // The rest of a script that cannot be played is dropped: the dialog is cancelled.
        EXPECT_EQ(dialog.open(), c.fault.empty() ? 1 : 2) << c.fault;
        if (c.fault.empty()) {
            EXPECT_EQ(dialogs().scriptFaults().size(), faults);
            continue;
        }
        ASSERT_EQ(dialogs().scriptFaults().size(), faults + 1) << c.fault;
        // The panel number differs from one opening to the next, so the start of the message is
        // built from the dialog just closed.
        const std::string dialogName = "dialog " + std::to_string(dialogs().lastPanelOf(c.resource)) + " (resource " +
                                       std::to_string(c.resource) + "): ";
        EXPECT_EQ(dialogs().scriptFaults().back().text, dialogName + c.fault);
        EXPECT_EQ(logged("script", "script ended, dialog cancelled"), cancelled + 1) << c.fault;
    }
}

namespace {

// The tab dialog of the "Done when": two pages, every hook and event recorded in one list.
class TraceLog {
public:
    std::vector<std::string> lines;
};

class TracedPage : public TabPanel {
public:
    TracedPage(std::int16_t resourceId, std::string name, TraceLog& log)
        : TabPanel(resourceId), name(std::move(name)), log(log) {
        subscribe(&opened);
        // The members are reached through this because the constructor parameters hide them, and
        // the parameter name has already been moved from.
        opened.onEvent = [this](InterfaceEvent&) { this->log.lines.push_back(this->name + " opened event"); };
    }
    void onOpen() override {
        log.lines.push_back(name + " onOpen");
        new StaticText(ControlLink(1, this));
    }
    // Writes its line before calling the base class, so the log shows the order of the calls. The
    // base result must be passed on.
    bool attachObservers() override {
        log.lines.push_back(name + " attachObservers");
        return TabPanel::attachObservers();
    }
    // Each refusal uses up one veto: with vetoes at 1 the first OK is refused and the second goes
    // through.
    void onAccept(ActionEvent& event) override {
        log.lines.push_back(name + " onAccept");
        if (vetoes > 0) {
            --vetoes;
            event.reply(boost::make_shared<ItemMessage>(0));
        }
    }
    void onClosed() override { log.lines.push_back(name + " onClosed"); }
    std::string name;
    TraceLog& log;
    int vetoes = 0;
    Recorder opened{DialogEvent::Kind};
};

class TabDialog : public Dialog {
public:
    explicit TabDialog(TraceLog& log) : Dialog(1000, true), log(log) {
        subscribe(&opened);
        opened.onEvent = [this](InterfaceEvent&) { this->log.lines.push_back("dialog opened event"); };
    }
    // Runs at each opening and makes the tab control and both pages anew, so tabs, first and
    // second must not be used from an earlier opening.
    void onOpen() override {
        log.lines.push_back("dialog onOpen");
        tabs = new TabControl(ControlLink(3, this), true, 2);
        first = new TracedPage(1001, "page 1", log);
        second = new TracedPage(1002, "page 2", log);
        // The page does not exist before the opening, so a test sets firstVetoes on the dialog and
        // it is copied here.
        first->vetoes = firstVetoes;
        // Page indexes count from 0, unlike the page number of a SwitchTab action.
        tabs->setPage(first, 0);
        tabs->setPage(second, 1);
        ++openings;
    }
    bool attachObservers() override {
        log.lines.push_back("dialog attachObservers");
        return Dialog::attachObservers();
    }
    void onAccept(ActionEvent&) override { log.lines.push_back("dialog onAccept"); }
    void onClosed() override { log.lines.push_back("dialog onClosed"); }

    TraceLog& log;
    TabControl* tabs = nullptr;
    TracedPage* first = nullptr;
    TracedPage* second = nullptr;
    int firstVetoes = 0;
    int openings = 0;
    Recorder opened{DialogEvent::Kind};
};

} // namespace

TEST_F(DialogFixture, ATabDialogRunsItsHooksAndThoseOfItsPagesInOrder) {
    TraceLog log;
    TabDialog dialog(log);
    dialog.firstVetoes = 1;
    // Page 1 refuses the first OK, so a second one is needed to close the dialog.
    script(1000, {ok(), ok()});
    EXPECT_EQ(dialog.open(), 1);
    // At the opening the dialog comes before its pages; on OK and at the close the pages come
    // first. A refusal does not cut the round short: page 2 and the dialog still get onAccept
    // after page 1 has refused, and the whole round runs again for the second OK.
    const std::vector<std::string> expected{
        "dialog onOpen",       "dialog attachObservers", "page 1 onOpen",       "page 1 attachObservers",
        "page 2 onOpen",       "page 2 attachObservers", "dialog opened event", "page 1 opened event",
        "page 2 opened event", "page 1 onAccept",        "page 2 onAccept",     "dialog onAccept",
        "page 1 onAccept",     "page 2 onAccept",        "dialog onAccept",     "page 1 onClosed",
        "page 2 onClosed",     "dialog onClosed"};
    EXPECT_EQ(log.lines, expected);
    EXPECT_EQ(dialog.getPanelId(), 0);
    // The controls of the dialog are gone after the close, so looking up their items finds
    // nothing.
    EXPECT_EQ(dialog.findControl(3), nullptr);
    EXPECT_EQ(dialog.findControl(1), nullptr);

    // Opening again builds new controls.
    log.lines.clear();
    dialog.firstVetoes = 0;
    script(1000, {ok()});
    EXPECT_EQ(dialog.open(), 1);
    EXPECT_EQ(dialog.openings, 2);
    EXPECT_EQ(log.lines.front(), "dialog onOpen");
}

TEST_F(DialogFixture, TabPagesBelongToTheirDialogAndTheirItemsReachTheirSubscribers) {
    TraceLog log;
    TabDialog dialog(log);
    Recorder pageClicks(ActionEvent::Kind);
    class Watcher : public Subscriber {
    public:
        void getEventTypes(EventTypeList& t) override { t.push_back(EventType(InterfaceCategory, ItemEvent::Kind)); }
        bool handleEvent(Event&) override {
            // The two negative values tell failures apart: -1 means that no item event came, -2
            // that one came before tabs was set.
            selected = tabs ? std::int16_t(tabs->getSelected(0)) : std::int16_t(-2);
            return false;
        }
        TabControl* tabs = nullptr;
        std::int16_t selected = -1;
    } pageChanges;
    // Pages and tab control are made in onOpen, so the earliest place to subscribe to them from
    // outside is the opened event. It comes before the first scripted action, so no event is
    // missed.
    dialog.opened.onEvent = [&](InterfaceEvent&) {
        dialog.second->subscribe(&pageClicks);
        dialog.subscribe(&pageChanges);
        pageChanges.tabs = dialog.tabs;
        dialog.tabs->setText(String("General"), 0);
        EXPECT_EQ(dialog.first->getParent(), &dialog);
        EXPECT_NE(dialog.first->getPanelId(), 0);
    };
    // Switches to the second page, clicks its button 5 and accepts. The action and the record
    // count pages from 1 and give 2, while getSelected counts from 0 and gives 1.
    script(1000, {with(Kind::SwitchTab, 3, 2), click(5), ok()});
    EXPECT_EQ(dialog.open(), 1);
    EXPECT_EQ(pageChanges.selected, 1);
    EXPECT_EQ(pageClicks.items, (std::vector<std::int32_t>{5})); // the page's own button
    const auto& closing = dialogs().records().back();
    ASSERT_FALSE(closing.atOpen);
    EXPECT_EQ(closing.items[2].pages[0].text, "General");
    EXPECT_EQ(closing.items[2].selectedPage, 2);
}

TEST_F(DialogFixture, TheNameRequestAsksUntilTheFilterAcceptsAndOnlyOnce) {
    class Refuse : public NameRequest::Filter {
    public:
        // Refuses exactly "a" and "b", so a script decides by what it types how often the request
        // asks again.
        bool check(const String& name, String&) override {
            const std::string n = name.getText();
            return n != "a" && n != "b";
        }
    } filter;
    // Finds the dialog by its title, with 0 as the resource id. The names "a" and "b" are each
    // refused with an alert, then "c" is accepted, which makes two alerts.
    dialogs().script(
        standin::DialogScript{0, "New Name Entry", {type(4, "a"), ok(), type(4, "b"), ok(), type(4, "c"), ok()}});
    NameRequest request(&filter, String(), String(), String("start"));
    // The dialog runs inside the first getName call; later calls return the stored answer.
    EXPECT_EQ(std::string(request.getName().getText()), "c");
    EXPECT_FALSE(request.isCancelled());
    ASSERT_EQ(host.alerts().size(), 2u);
    for (const auto& alert : host.alerts()) {
        EXPECT_EQ(alert.title, "Error");
        EXPECT_EQ(alert.largeText, "Sorry, this name is unsuitable.");
        EXPECT_EQ(alert.buttons, (std::vector<std::string>{"OK"}));
    }
    // This refers into the list of records, so it is used up before the next request opens another
    // dialog.
    const standin::DialogRecord& opened = dialogs().records().front();
    EXPECT_EQ(opened.resourceId, 32600);
    EXPECT_EQ(opened.title, "New Name Entry");
    EXPECT_EQ(opened.items[2].text, "Please specify a name");
    EXPECT_EQ(opened.items[3].text, "start");
    const std::size_t records = dialogs().records().size();
    EXPECT_EQ(std::string(request.getName().getText()), "c");
    EXPECT_EQ(dialogs().records().size(), records); // asked once

    // The refused "a" adds the third alert, and the cancel then gives back the start text "old"
    // and not the text typed last.
    script(32600, {type(4, "a"), ok(), cancel()});
    NameRequest second(&filter, String("Rename"), String("New name:"), String("old"));
    EXPECT_EQ(std::string(second.getName().getText()), "old");
    EXPECT_TRUE(second.isCancelled());
    EXPECT_EQ(dialogs().records().back().title, "Rename");
    EXPECT_EQ(host.alerts().size(), 3u);
}

namespace {

class Palette : public Dialog {
public:
    Palette() : Dialog(1100, false) {}
    // The button is made anew with each opening, so the recorder is subscribed to it here each
    // time.
    void onOpen() override {
        ++openings;
        apply = new Button(ControlLink(1, this));
        apply->subscribe(&clicks);
    }
    void onClosed() override { ++closings; }
    int openings = 0, closings = 0;
    Button* apply = nullptr;
    Recorder clicks{ActionEvent::Kind};
};

} // namespace

TEST_F(DialogFixture, APaletteRunsItsActionsFromTheEventLoopInsideAHostCallback) {
    Palette palette;
    palette.setPaletteGuid(Guid(String("7B1C9F7E-2D4A-4C55-9E0B-6A1F2B3C4D5E")));
    std::int32_t nesting = -1;
    // Reads the nesting while the click is being handled; after the callback it is gone again. The
    // start value -1 would show that no click arrived.
    palette.clicks.onEvent = [&](InterfaceEvent&) { nesting = Host::instance().addon->getNesting(); };
    script(1100, {click(1)});
    // A palette does not wait for its script: open returns 0 at once and the click stays pending
    // until the test runs the tasks.
    EXPECT_EQ(palette.open(), 0);
    EXPECT_TRUE(palette.isOpen());
    EXPECT_TRUE(palette.isVisible());
    EXPECT_EQ(Host::instance().getActiveWindow(), palette.getPanelId());
    EXPECT_EQ(palette.open(), 0); // open again: shown and activated, no hooks
    EXPECT_EQ(palette.openings, 1);
    // One activation for each of the two open calls, although the hooks ran once.
    EXPECT_EQ(logged("activate"), 2u);

    EXPECT_TRUE(palette.clicks.items.empty()); // nothing runs by itself
    EXPECT_EQ(host.runPendingTasks(), 1);
    EXPECT_EQ(palette.clicks.items, (std::vector<std::int32_t>{1}));
    EXPECT_EQ(nesting, 1);
    EXPECT_EQ(Host::instance().addon->getNesting(), 0);

    // Closing the project closes the palette through the Projector.
    host.newProject();
    host.closeProject();
    EXPECT_FALSE(palette.isOpen());
    EXPECT_EQ(palette.closings, 1);
    EXPECT_EQ(Host::instance().getActiveWindow(), 0);
    // A small rectangle on the screen yields the whole monitor that holds it, 1920 by 1080.
    EXPECT_EQ(Host::instance().getMonitorRect(ScreenRect(0, 0, 10, 10)), ScreenRect(0, 0, 1920, 1080));
}

TEST_F(DialogFixture, APaletteCloseRequestRunsTheHooksAndAVetoKeepsItOpen) {
    class Vetoing : public Palette {
    public:
        // Notes the nesting before it decides, so a refused request shows as well that it ran
        // inside a host callback.
        void onCancel(ActionEvent& event) override {
            nesting = Host::instance().addon->getNesting();
            if (veto)
                event.reply(boost::make_shared<ItemMessage>(0));
        }
        bool veto = true;
        std::int32_t nesting = -1;
    } palette;
    // A close request that is not accepted arrives as a cancel, so onCancel can refuse it.
    standin::DialogAction notAccepted{Kind::CloseRequest};
    notAccepted.accepted = false;
    script(1100, {notAccepted, notAccepted});
    palette.open();
    // Plays one pending action, so the veto can be lifted between the two requests: the first
    // leaves the palette open, the second closes it.
    host.runPendingTasks(1);
    EXPECT_TRUE(palette.isOpen());
    EXPECT_EQ(palette.nesting, 1);
    palette.veto = false;
    host.runPendingTasks(1);
    EXPECT_FALSE(palette.isOpen());
    EXPECT_EQ(palette.closings, 1);
    // A hidden palette is not visible; a palette with a Guid gets its place back.
    palette.setPaletteGuid(Guid(String("11111111-2222-4333-8444-555555555555")));
    EXPECT_EQ(palette.open(), 0);
    // The place is set while the palette is open and read again after a close and a new opening,
    // so 300, 200 must have been kept in between.
    palette.setPosition(ScreenPoint(300, 200, 0));
    palette.requestClose(true);
    EXPECT_EQ(palette.open(), 0);
    EXPECT_EQ(palette.getPosition(2), ScreenPoint(300, 200));
    // Hiding is not closing: the hidden palette still takes the close request below.
    palette.hide();
    EXPECT_FALSE(palette.isVisible());
    palette.requestClose(true);
    EXPECT_FALSE(palette.isOpen());
}

TEST_F(DialogFixture, PositionsSizesAndTitleOfAnOpenDialog) {
    class Probe : public Dialog {
    public:
        Probe() : Dialog(1200, true, true, true) {}
        // Positions and sizes exist while the dialog is open, and open returns after the close.
        // The values are therefore gathered in this hook and checked afterwards.
        void onOpened() override {
            setTitle(String("Probed"));
            title = getTitle().getText();
            client = getPosition(2);
            frame = getPosition(5);
            // Kind 6 is not answered with a place: the result is 0, 0, the same as for a closed
            // dialog.
            outside = getPosition(6);
            size = getSize(2);
            setPosition(ScreenPoint(50, 60, 0));
            moved = getPosition(0);
            setPosition(ScreenPoint(1, 1, 9)); // ignored
        }
        std::string title;
        ScreenPoint client, frame, outside, size, moved;
    } dialog;
    EXPECT_EQ(dialog.getTitle().getText(), std::string());
    EXPECT_EQ(dialog.getPosition(0), ScreenPoint(0, 0)); // closed
    script(1200, {ok()});
    EXPECT_EQ(dialog.open(), 1);
    EXPECT_EQ(dialog.title, "Probed");
    EXPECT_EQ(dialog.client, ScreenPoint(100, 100));
    // The frame starts 2 to the left of the client area and 20 above it, as 100 - 98 and 100 - 80
    // show.
    EXPECT_EQ(dialog.frame, ScreenPoint(98, 80));
    EXPECT_EQ(dialog.outside, ScreenPoint(0, 0));
    EXPECT_EQ(dialog.size, ScreenPoint(300, 240));
    // Read before the second setPosition, so it proves the first move alone.
    EXPECT_EQ(dialog.moved, ScreenPoint(50, 60));
    EXPECT_EQ(logged("setSize", "kind 0 300 x 240 fix 1"), 1u); // the size of kind 2 as client size
}
