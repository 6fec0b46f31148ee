// The event road and the controls of an open dialog: routing to controls and subscribers, the reply
// channel's start values, remembered geometry, fonts, static-text alignments, tab controls, drop
// subscribers and the progress window.
#include "DialogFixture.h"

#include "interface/Controls.h"
#include "interface/Dialog.h"
#include "interface/DropSubscriber.h"
#include "interface/TabControl.h"
#include "presets/settings/NumberSettings.h"
#include "presets/settings/StringSetting.h"
#include "shipping/TextStyle.h"

using namespace dialogtest;
using Kind = standin::DialogAction::Kind;

namespace {

// The plain dialog (resource 1200) with its controls; a test body runs inside it once it is open.
class PlainDialog : public Dialog {
public:
    PlainDialog() : Dialog(1200, true) {}
    // Creates the controls on items 3 to 8; the panel owns them, so the pointers kept here are for
    // the tests' use and are never deleted. The alignments 0, 256 and 100 give a left, a centred
    // and an item-less static text. makeControls comes last so that a test can already use these
    // pointers, for instance to subscribe before the opened event is sent.
    void onOpen() override {
        field = new EditText(ControlLink(3, this));
        left = new StaticText(ControlLink(4, this), 0);
        centre = new StaticText(ControlLink(5, this), 256);
        odd = new StaticText(ControlLink(6, this), 100);
        tabs = new TabControl(ControlLink(7, this), false, 2);
        notes = new MultilineEditText(ControlLink(8, this));
        if (makeControls)
            makeControls(*this);
    }
    // By now the controls exist and the panel can be queried, so whileOpen holds the checks that
    // need an open dialog. The scripted actions follow it.
    void onOpened() override {
        if (whileOpen)
            whileOpen(*this);
    }
    EditText* field = nullptr;
    StaticText* left = nullptr;
    StaticText* centre = nullptr;
    StaticText* odd = nullptr;
    TabControl* tabs = nullptr;
    MultilineEditText* notes = nullptr;
    // Both hooks must be set before open(), which calls them; an empty one is skipped.
    std::function<void(PlainDialog&)> makeControls, whileOpen;
};

// Converts points to the unit of TextStyle::size; 12 points become about 4.23. The font test can
// thus list its cases in points.
TextStyle styleOf(double points) {
    TextStyle style;
    style.size = points * 0.3527777777778;
    return style;
}

} // namespace

// Compares two rules of routing from a control to its panel. Both control recorders consume their
// event, but the click on item 1 is still recorded by the panel, while the opened event ends at
// the static text and panelOpened stays empty.
TEST_F(DialogFixture, ClicksReachTheButtonAndThePanelButAConsumedOpenedEventStopsAtTheControl) {
    PlainDialog dialog;
    Recorder buttonClicks(ActionEvent::Kind), panelClicks(ActionEvent::Kind), controlOpened(DialogEvent::Kind),
        panelOpened(DialogEvent::Kind);
    buttonClicks.consume = true; // a control's answer never keeps a click from the panel
    controlOpened.consume = true;
    dialog.subscribe(&panelClicks);
    dialog.subscribe(&panelOpened);
    // Subscribing inside makeControls puts the recorders in place before the opened event; doing
    // it in whileOpen would be too late for controlOpened.
    dialog.makeControls = [&](PlainDialog& d) {
        auto* ok = new Button(ControlLink(1, &d));
        ok->subscribe(&buttonClicks);
        d.left->subscribe(&controlOpened);
    };
    script(1200, {ok()});
    EXPECT_EQ(dialog.open(), 1);
    EXPECT_EQ(buttonClicks.items, (std::vector<std::int32_t>{1}));
    EXPECT_EQ(panelClicks.items, (std::vector<std::int32_t>{1}));
    EXPECT_EQ(controlOpened.subKinds, (std::vector<std::int32_t>{1}));
    EXPECT_TRUE(panelOpened.subKinds.empty());
}

// Runs one scripted session through recorders for six event kinds. Start values are what the reply
// receiver holds before a subscriber answers; a notification without a receiver adds no start
// value, which is why some lists below are shorter than their sub-kind lists.
TEST_F(DialogFixture, KeyRepliesDenyCharactersAndEveryReceiverStartsAsItsNotificationSays) {
    PlainDialog dialog;
    Recorder keys(KeyEvent::Kind), changes(ItemEvent::Kind), hotKeys(DialogEvent::Kind), drops(DropEvent::Kind),
        resizes(ResizeEvent::Kind), focus(FocusEvent::Kind);
    keys.onEvent = [&](InterfaceEvent& e) {
        const auto c = static_cast<KeyEvent&>(e).getCharCode();
        // A reply of 0 refuses the character. Typing "a1b" therefore leaves "ab" in the field,
        // although the recorder still sees all three keys.
        if (c >= '0' && c <= '9')
            e.reply(boost::make_shared<ItemMessage>(0));
    };
    for (Recorder* r : {&keys, &changes, &hotKeys, &drops, &resizes, &focus})
        dialog.subscribe(r);
    std::int16_t keyId = 0;
    dialog.whileOpen = [&](PlainDialog& d) { keyId = d.registerHotKey('K'); };
    // The actions run in this order. The hot key passes 1, the id that registerHotKey is expected
    // to return, and ok() closes the dialog so that open() returns.
    script(1200, {type(3, "a1b"), with(Kind::Focus, 3), with(Kind::Focus, 4), with(Kind::HotKey, 0, 1),
                  with(Kind::Drop, 0, 0, 30, 40), with(Kind::Resize, 0, 0, 20, -10), ok()});
    EXPECT_EQ(dialog.open(), 1);
    EXPECT_EQ(keyId, 1);
    // Index 2 is the position in the item list, which counts from 0, and stands for item 3. The
    // record is still readable after the dialog has closed.
    const hostapi::DialogItem& field = dialogs().records().back().items[2];
    EXPECT_EQ(field.text, "ab");
    EXPECT_EQ(keys.characters, (std::vector<std::int16_t>{'a', '1', 'b'}));
    EXPECT_EQ(keys.startValues, (std::vector<std::int16_t>{3, 3, 3})); // the item id
    EXPECT_EQ(changes.items, (std::vector<std::int32_t>{3}));          // one change at the end
    // Hot key: start 0, the key id as value; the opened event carries no receiver.
    ASSERT_EQ(hotKeys.subKinds, (std::vector<std::int32_t>{1, 11}));
    EXPECT_EQ(hotKeys.values.back(), 1u);
    EXPECT_EQ(hotKeys.startValues, (std::vector<std::int16_t>{0}));
    // Drop: entering, moving over and dropped, each starting at 1; the position relative to the panel.
    EXPECT_EQ(drops.dropPhases, (std::vector<std::int16_t>{4, 5, 7}));
    EXPECT_EQ(drops.startValues, (std::vector<std::int16_t>{1, 1, 1}));
    // One user resize is notified three times, as phases 0, 1 and 2.
    EXPECT_EQ(resizes.phases, (std::vector<std::int16_t>{0, 1, 2}));
    // Moving the focus from the field tells the field it lost it (sub-kind 9, no receiver).
    EXPECT_EQ(focus.items, (std::vector<std::int32_t>{3}));
    EXPECT_EQ(focus.subKinds, (std::vector<std::int32_t>{9}));
    EXPECT_TRUE(focus.startValues.empty());
}

// Each case opens a new dialog, so neither the size nor the grow type carries over. The grow type
// picks the axes that may change, and the minimum size then limits how far they shrink.
TEST_F(DialogFixture, AUserResizeKeepsToTheMinimumSizeAndTheGrowType) {
    // The dialog is 300 x 240 with a minimum of 200 x 150.
    const struct {
        std::int32_t growType; // -1: none set
        std::int16_t dx, dy;
        std::int16_t width, height; // after the resize
    } cases[] = {
        {-1, -30000, -30000, 200, 150}, // both ways until the dialog sets a grow type
        {3, 20, 10, 320, 250},          // both ways
        {1, -30000, 40, 200, 240},      // horizontal only
        {2, 15, -30000, 300, 150},      // vertical only
        {0, 50, 50, 300, 240},          // none: no notification
    };
    for (const auto& c : cases) {
        PlainDialog dialog;
        Recorder resizes(ResizeEvent::Kind);
        std::vector<std::pair<int, int>> changes;
        ScreenPoint after;
        resizes.onEvent = [&](InterfaceEvent& e) {
            const auto& r = static_cast<ResizeEvent&>(e);
            changes.emplace_back(r.horizontalChange, r.verticalChange);
            // Read inside the notification, while the panel is open; the last of the three calls
            // leaves the final size here.
            after = dialog.getSize(0);
        };
        dialog.subscribe(&resizes);
        dialog.whileOpen = [&](PlainDialog& d) {
            d.setMinSize(ScreenPoint(200, 150), 0);
            // For -1 the setter is not called at all, which tests the state before any grow type
            // is set. That state behaves like 3, both ways.
            if (c.growType >= 0)
                d.setGrowType(c.growType);
        };
        script(1200, {with(Kind::Resize, 0, 0, c.dx, c.dy), ok()});
        EXPECT_EQ(dialog.open(), 1);
        // An unchanged size must send no notification. The size checks are skipped because after
        // is filled only by one.
        if (c.width == 300 && c.height == 240) {
            EXPECT_TRUE(changes.empty()) << c.growType;
            continue;
        }
        // The expected change follows from the limited size, not from the requested one. In the
        // first case -30000 both ways becomes 200 - 300 = -100 and 150 - 240 = -90, and all three
        // notifications carry this same pair.
        const std::pair<int, int> made{c.width - 300, c.height - 240};
        EXPECT_EQ(changes, (std::vector<std::pair<int, int>>(3, made))) << c.growType;
        EXPECT_EQ(after.x, c.width) << c.growType;
        EXPECT_EQ(after.y, c.height) << c.growType;
    }
}

// Sends drag records straight to the dialog manager instead of scripting them, so that the return
// value and the effect written back can be checked.
TEST_F(DialogFixture, ADropWithoutReplyIsHandledWithEffectZeroAndAReplyOfZeroRefusesIt) {
    PlainDialog dialog;
    Recorder drops(DropEvent::Kind);
    ScreenPoint position;
    drops.onEvent = [&](InterfaceEvent& e) {
        // True for the first drop alone, so the second one, which has no coordinates set, does not
        // overwrite the position.
        if (drops.dropPhases.size() == 1)
            position = static_cast<DropEvent&>(e).getDropPosition();
    };
    dialog.subscribe(&drops);
    // Starting at -1, which is neither of the expected answers 1 and 0, shows up a hook that never
    // ran.
    std::int32_t handled = -1, refused = -1;
    hostapi::DragRecord first, second;
    dialog.whileOpen = [&](PlainDialog& d) {
        first.phase = 7;
        // A non-zero start proves that the effect is written: an accepted drop without a reply
        // turns 9 into 0.
        first.effect = 9;
        first.x = 130;
        first.y = 125;
        handled = dialogs().dragAndDrop(d.getPanelId(), 0, first);
        // The recorder had no reply set for the first drop. From here on it answers 0, which makes
        // the manager return 0 for the second.
        drops.reply = 0;
        second.phase = 7;
        refused = dialogs().dragAndDrop(d.getPanelId(), 0, second);
        hostapi::DragRecord leaving;
        leaving.phase = 6;
        dialogs().dragAndDrop(d.getPanelId(), 0, leaving); // not forwarded
    };
    script(1200, {ok()});
    dialog.open();
    EXPECT_EQ(handled, 1);
    EXPECT_EQ(first.effect, 0);
    EXPECT_EQ(position, ScreenPoint(30, 25)); // relative to the client position (100, 100)
    EXPECT_EQ(refused, 0);
    EXPECT_EQ(drops.dropPhases, (std::vector<std::int16_t>{7, 7}));
}

// Calls handleEvent directly, without an open dialog, to check what the subscriber does in each
// phase when just onDrop is overridden.
TEST_F(DialogFixture, ADropSubscriberDispatchesByPhaseWithItsDefaults) {
    class Drops : public DropSubscriber {
    public:
        bool onDrop(DropEvent& event) override {
            dropped.push_back(event.getDropPosition().x);
            return true;
        }
        std::vector<std::int16_t> dropped;
    } drops;
    const ControlLink link(1, nullptr);
    ItemReceiver start(0);
    // Built with a zero value instead of drop data, this event counts as phase 0. The answer is
    // the receiver going from 0 to 1, while handleEvent itself returns false.
    DropEvent noData(17, link, std::uint64_t(0), &start);
    EXPECT_FALSE(drops.handleEvent(noData)); // phase 0: the drag may start
    EXPECT_EQ(start.value, 1);
    struct Case {
        std::int16_t phase;
        std::uint16_t effectAfter;
        std::uint8_t flagAfter;
        bool answer;
    };
    // Every case starts with effect 5 and flag 3. Phase 1 clears the flag, phase 4 sets the effect
    // to 7, phase 7 is the one that returns true, by way of onDrop, and the others leave the data
    // as it was.
    for (const Case& c : {Case{1, 5, 0, false}, Case{2, 5, 3, false}, Case{3, 5, 3, false}, Case{4, 7, 3, false},
                          Case{5, 5, 3, false}, Case{6, 5, 3, false}, Case{7, 5, 3, true}, Case{8, 5, 3, false}}) {
        DropData data{};
        data.phase = c.phase;
        data.effect = 5;
        data.sourceFlag = 3;
        data.x = 11;
        // The event gets a pointer to data, so changes made by the subscriber can be read from
        // data afterwards.
        DropEvent event(17, link, &data);
        EXPECT_EQ(drops.handleEvent(event), c.answer) << c.phase;
        EXPECT_EQ(data.effect, c.effectAfter) << c.phase;
        EXPECT_EQ(data.sourceFlag, c.flagAfter) << c.phase;
    }
    // A single entry shows that onDrop ran for phase 7 and for no other phase.
    EXPECT_EQ(drops.dropped, (std::vector<std::int16_t>{11}));
    // An event of another kind is left unhandled.
    ActionEvent other(link);
    EXPECT_FALSE(drops.handleEvent(other));
}

// The geometry steps build on each other, so changing one shifts the expected rectangles after it.
// Rectangles read left, top, right, bottom: the field starts at (10, 10) with a size of 190 x 20.
TEST_F(DialogFixture, ControlsRememberTheirGeometryAndSetFontsByTextSize) {
    PlainDialog dialog;
    dialog.whileOpen = [&](PlainDialog& d) {
        DialogControl& f = *d.field;
        EXPECT_EQ(f.getRect(), ScreenRect(10, 10, 200, 30));
        f.setPosition(ScreenPoint(20, 15));
        EXPECT_EQ(dialogs().item(d.getPanelId(), 3)->rect.left, 20);
        dialogs().moveGrowItem(d.getPanelId(), 3, 40, 40, 0, 0); // behind the control's back
        // The answer comes from the remembered geometry: the position set above plus 190 x 20,
        // with no trace of the 40 x 40 move made directly at the dialog manager.
        EXPECT_EQ(f.getRect(), ScreenRect(20, 15, 210, 35));
        f.setWidth(100);
        EXPECT_EQ(f.getSize(), ScreenPoint(100, 20));
        // After setWidth the rectangle is (20, 15, 120, 35). Growing by 5 and 5 gives (20, 15,
        // 125, 40), and moving by -5 gives (15, 15, 120, 40).
        f.grow(ScreenPoint(5, 5));
        f.moveBy(ScreenPoint(-5, 0));
        EXPECT_EQ(f.getRect(), ScreenRect(15, 15, 120, 40));
        // The first point is the growth and the second the move: 10 wider makes the right edge
        // 130, and 10 down makes the top 25 and the bottom 50. Swapping the arguments would give
        // another rectangle.
        f.moveAndGrow(ScreenPoint(10, 0), ScreenPoint(0, 10));
        EXPECT_EQ(f.getRect(), ScreenRect(15, 25, 130, 50));
        // Sizes 9 and 1 choose code 8, 10 and 11 choose 4, and 12 chooses 0, as does a size of 0.
        for (auto [points, code] : {std::pair{10.0, 4}, {9.0, 8}, {12.0, 0}, {11.0, 4}, {1.0, 8}, {0.0, 0}}) {
            d.left->setTextStyle(styleOf(points));
            EXPECT_EQ(dialogs().item(d.getPanelId(), 4)->font, code) << points;
        }
        TextStyle red = styleOf(10);
        // Colour parts run from 0.0 to 1.0 here and arrive at the host as 0 to 65535, so 1.0
        // becomes 65535.
        red.colour = Colour(1.0, 0.0, 0.0, 1.0);
        d.left->setTextStyle(red);
        EXPECT_EQ(dialogs().item(d.getPanelId(), 4)->textColour[0], 65535);
        d.left->setBackgroundColour(Colour(0.0, 0.0, 1.0, 1.0));
        EXPECT_EQ(dialogs().item(d.getPanelId(), 4)->backgroundColour[2], 65535);
        d.field->enable(false);
        d.field->show(false);
        EXPECT_FALSE(d.field->isEnabled());
        EXPECT_FALSE(d.field->isVisible());
        d.field->redraw();
        EXPECT_EQ(dialogs().item(d.getPanelId(), 3)->redraws, 1);
        d.field->setFocus();
        EXPECT_EQ(logged("focus", "item 3"), 1u);
        // A copy keeps the remembered geometry and is not in the panel's list.
        std::unique_ptr<DialogControl> copy(d.field->clone());
        EXPECT_EQ(copy->getStoredPosition(0), ScreenPoint(15, 25));
        EXPECT_EQ(d.findControl(3), d.field);
        // Binding: a bound control stays; an unbound one takes the other link's panel and item.
        d.field->setPanel(ControlLink(8, &d));
        EXPECT_EQ(d.field->getItemId(), 3);
        // Starts without a panel and is not deleted here, because setPanel hands it to the dialog;
        // a unique_ptr would delete it a second time.
        auto* loose = new EditText(ControlLink(-1, nullptr));
        loose->setPanel(ControlLink(99, &d));
        EXPECT_EQ(loose->getPanel(), &d);
        EXPECT_EQ(loose->getItemId(), 99);
        EXPECT_EQ(d.findControl(99), loose); // the panel owns it now
    };
    script(1200, {ok()});
    dialog.open();
}

// Covers the text exchange of the edit fields and, for static texts, how the alignment decides
// whether there is a host item and so whether clicks are published.
TEST_F(DialogFixture, TextControlsExchangeSettingsAndStaticTextAlignmentsChooseTheHostItem) {
    PlainDialog dialog;
    Recorder clicks(ActionEvent::Kind);
    dialog.subscribe(&clicks);
    dialog.whileOpen = [&](PlainDialog& d) {
        EXPECT_EQ(d.left->getHostItem()->kind, hostapi::dgitem::StaticText);
        EXPECT_EQ(d.centre->getHostItem()->kind, hostapi::dgitem::CenterText);
        EXPECT_EQ(d.odd->getHostItem(), nullptr);
        d.field->setValue(Int32Setting(42));
        // getValue returns a new setting that the caller has to delete. The number set above comes
        // back as text, because the field stores text.
        std::unique_ptr<Setting> value(d.field->getValue());
        String text;
        value->getText(text);
        EXPECT_EQ(std::string(text.getText()), "42");
        EXPECT_EQ(d.field->getValue(1, 0), nullptr); // outside the cell
        d.notes->setItemText(String("line 1\nline 2"));
        EXPECT_EQ(std::string(d.notes->getItemText().getText()), "line 1\nline 2");
        d.field->setItemText(String("a text longer than twenty bytes"));
        EXPECT_EQ(std::string(d.field->getItemText().getText()), "a text longer than t"); // the host's limit
    };
    // Item 6 is the static text with alignment 100. It is clicked as well, to show that it adds
    // nothing to the recorded list.
    script(1200, {with(Kind::DoubleClick, 4), click(4), click(6), ok()});
    EXPECT_EQ(dialog.open(), 1);
    // The static text without host item publishes nothing; the OK button publishes sub-kind 0.
    EXPECT_EQ(clicks.items, (std::vector<std::int32_t>{4, 4, 1}));
    // Sub-kind 5 is the double click on item 4; the single click on it and the OK button both give
    // 0.
    EXPECT_EQ(clicks.subKinds, (std::vector<std::int32_t>{5, 0, 0}));
    // For code 12 the factory returns null, so its callers have to be ready for no event.
    EXPECT_EQ(makeInterfaceEvent(12, ControlLink(1, &dialog), 0), nullptr);
}

// The false passed in onOpen makes this the simple variant with two pages. Title calls on it are
// ignored rather than failing, while icons and the selection do reach the host item.
TEST_F(DialogFixture, ASimpleTabControlHasNoTitlesOrObserverButSetsIconsAndSelects) {
    PlainDialog dialog;
    Recorder changes(ItemEvent::Kind);
    dialog.subscribe(&changes);
    dialog.whileOpen = [&](PlainDialog& d) {
        TabControl& tabs = *d.tabs;
        tabs.setText(String("ignored"), 0);
        EXPECT_TRUE(tabs.getText(0).isEmpty());
        EXPECT_TRUE(tabs.getImage(0).isEmpty());
        EXPECT_EQ(tabs.createObserver(), nullptr);
        tabs.setImage(Image(1), 1);
        EXPECT_EQ(dialogs().item(d.getPanelId(), 7)->pages[1].icon, 1);
        EXPECT_TRUE(tabs.begin(2) == tabs.end()); // nothing selected
        EXPECT_TRUE(tabs.selectPage(true, 0));
        // The pages are 0 and 1, so 2 is refused and page 0 stays selected.
        EXPECT_FALSE(tabs.selectPage(true, 2));
        EXPECT_EQ(tabs.getSelected(0), 0);
        // 0xFFFF means no page: with one page selected there is no entry at index 1.
        EXPECT_EQ(tabs.getSelected(1), 0xFFFF);
        EXPECT_TRUE(tabs.isSelected(0));
        EXPECT_EQ(tabs.begin(2)->getIndex(), 0);
    };
    // The tab switch is scripted to prove the negative below; without it an empty list would say
    // nothing.
    script(1200, {with(Kind::SwitchTab, 7, 2), ok()});
    dialog.open();
    EXPECT_TRUE(changes.items.empty()); // simple tabs publish no tab events
}

// Checks page ownership, the shift after a removal and the iterators on one control. The steps
// share the tabs object, so their order matters.
TEST_F(DialogFixture, RemovingAPageMovesTheOthersDownAndShrinksTheWalk) {
    // Three pages on a normal tab control, outside any dialog: pages without host pages.
    InterfacePanel holder(0);
    auto* tabs = new TabControl(ControlLink(3, &holder), true, 3);
    TabPanel* pages[] = {new TabPanel(1001), new TabPanel(1002), new TabPanel(1003)};
    for (std::int16_t i = 0; i < 3; ++i)
        EXPECT_TRUE(tabs->setPage(pages[i], i));
    EXPECT_FALSE(tabs->setPage(nullptr, 0));
    // A local object can be used because the call has to refuse it. Index 3 is past the last slot,
    // 2, and a refused page stays with the caller.
    TabPanel outside(1001);
    EXPECT_FALSE(tabs->setPage(&outside, 3)); // beyond the pages: not taken
    EXPECT_TRUE(tabs->removePage(0));
    EXPECT_EQ(tabs->getPage(0), pages[1]);
    EXPECT_EQ(tabs->getPage(1), pages[2]);
    // The freed slot is the last one and reads as null, and the walk below ends after two pages.
    EXPECT_EQ(tabs->getPage(2), nullptr);
    int visited = 0;
    for (auto it = tabs->begin(0); it != tabs->end(); ++it)
        ++visited;
    EXPECT_EQ(visited, 2);
    // Walk modes 1 and 3 are mode 0; iterators at their end throw.
    int inMode3 = 0;
    for (auto it = tabs->begin(3); it != tabs->end(); ++it)
        ++inMode3;
    EXPECT_EQ(inMode3, 2);
    auto end = tabs->end();
    EXPECT_THROW(++end, std::out_of_range);
    // The throw comes from the arrow operator, before getIndex could be called on a missing page.
    EXPECT_THROW((void)end->getIndex(), std::out_of_range);
    // Converts a plain iterator into a const one, which copies the node; the comparisons below mix
    // the two types.
    TabControl::const_iterator first = tabs->begin(0);
    EXPECT_TRUE(first == tabs->begin(0));
    EXPECT_TRUE(end < first);
    EXPECT_FALSE(first < end);
    first = first; // self-assignment keeps the node
    EXPECT_EQ(first->getIndex(), 0);
    // Replacing a page deletes the one it replaces, not the same page.
    EXPECT_TRUE(tabs->setPage(pages[1], 0));
    // The number must be read before the next setPage, which deletes pages[1] and leaves the
    // pointer dangling. Looking the number up afterwards shows the deletion without touching the
    // page.
    const std::int32_t replaced = pages[1]->getPanelNumber();
    EXPECT_TRUE(tabs->setPage(new TabPanel(1001), 0));
    EXPECT_EQ(InterfacePanel::findByNumber(replaced), nullptr); // deleted
}

// Pages are set in onOpen and queried in onOpened, when their host pages exist. The results are
// copied into members, because the checks run after open() has returned and the panel is closed.
TEST_F(DialogFixture, ANormalTabControlOnATabDialogAnswersItsHostPages) {
    class Tabs : public Dialog {
    public:
        Tabs() : Dialog(1000, true) {}
        void onOpen() override {
            tabs = new TabControl(ControlLink(3, this), true, 2);
            tabs->setPage(new TabPanel(1001), 0);
            tabs->setPage(new TabPanel(1002), 1);
            tabs->subscribe(&clicks);
        }
        void onOpened() override {
            tabs->setText(String("One"), 0);
            tabs->setImage(Image(1), 0);
            title = tabs->getText(0).getText();
            icon = tabs->getImage(0).getResourceId();
            // Taken before the setSize below, so it holds the original 360 x 200. The 3 passed to
            // setSize is what getFixPoint then returns.
            pageSize = tabs->getPage(0)->getSize(0);
            tabs->getPage(0)->setSize(ScreenPoint(200, 100), 3);
            fixPoint = tabs->getPage(0)->getFixPoint();
            tabs->removePage(1); // its host page goes too
            pagesLeft = dialogs->item(getPanelId(), 3)->pages.size();
        }
        TabControl* tabs = nullptr;
        Recorder clicks{ActionEvent::Kind};
        std::string title;
        std::int16_t icon = 0;
        ScreenPoint pageSize;
        std::int32_t fixPoint = 0;
        std::size_t pagesLeft = 0;
        standin::DialogManager* dialogs = nullptr;
    } dialog;
    // Must be set before open(), since onOpened uses the pointer.
    dialog.dialogs = &dialogs();
    dialog.clicks.reply = 1;
    script(1000, {with(Kind::ClickTab, 3, 1), ok()});
    EXPECT_EQ(dialog.open(), 1);
    EXPECT_EQ(dialog.title, "One");
    EXPECT_EQ(dialog.icon, 1);
    EXPECT_EQ(dialog.pageSize, ScreenPoint(360, 200));
    EXPECT_EQ(dialog.fixPoint, 3);
    EXPECT_EQ(dialog.pagesLeft, 1u);
    EXPECT_EQ(dialog.clicks.startValues, (std::vector<std::int16_t>{0})); // a tab click starts at 0
    // The host got the subscriber's flag back.
    bool answered = false;
    // The last click message on item 3 decides. Its answer of 1 is the recorder's reply, which
    // replaced the start value 0.
    for (const auto& m : dialogs().messages())
        if (m.code == hostapi::dgmsg::Click && m.itemId == 3)
            answered = m.answer == 1;
    EXPECT_TRUE(answered);
}

// The first window created while none is open owns the host's window; a nested one is passive and
// sends the host nothing. The inner scope ends the owner's life, after which a new window can own
// again.
TEST_F(DialogFixture, OneProgressWindowAtATime) {
    {
        auto owner = ProgressWindow::create(String("Importing"), 2);
        auto passive = ProgressWindow::create(String("Nested"), 1);
        EXPECT_TRUE(owner->ownsWindow());
        EXPECT_FALSE(passive->ownsWindow());
        passive->step();
        // Destroying the passive object must leave the owner's window open, as the next line
        // checks.
        passive.reset(); // sends no 'CPWD'
        EXPECT_TRUE(dialogs().progressOpen());
        // Skipping three phases records three unnamed ones of length 1 and skipping none records
        // nothing, so "Reading" ends up at index 3.
        owner->skipPhases(3);
        owner->skipPhases(0);
        owner->setPhase(String("Reading"), 10);
        // Counts values sent after this call: step is the first and is not cancelled yet, setValue
        // is the second and is. The passive step added none, so two values are recorded in all.
        dialogs().cancelProgressAfter(2);
        owner->step();
        EXPECT_FALSE(owner->isCancelled());
        owner->setValue(5);
        EXPECT_TRUE(owner->isCancelled());
        const standin::ProgressRecord& r = dialogs().progress().back();
        EXPECT_EQ(r.title, "Importing");
        EXPECT_EQ(r.phases, 2);
        ASSERT_EQ(r.phaseNames.size(), 4u);
        EXPECT_EQ(r.phaseNames[0], (std::pair<std::string, std::int32_t>{"", 1}));
        EXPECT_EQ(r.phaseNames[3], (std::pair<std::string, std::int32_t>{"Reading", 10}));
        EXPECT_EQ(r.values.size(), 2u);
    }
    EXPECT_FALSE(dialogs().progressOpen());
    // One request for two create calls: the nested window did not ask the host.
    EXPECT_EQ(host.log().count("request", "IPWD"), 1u);
    auto again = ProgressWindow::create(String("Again"), 1);
    EXPECT_TRUE(again->ownsWindow());
    // The cancel of the earlier window does not carry over to a new one.
    EXPECT_FALSE(again->isCancelled());
    // The host refuses a second window of its own accord too.
    std::string title = "x";
    std::int32_t phases = 1;
    // Bypasses ProgressWindow and asks the host directly while again is still open, so the refusal
    // is the host's own.
    EXPECT_EQ(dialogs().progressRequest(hostapi::fourCC("IPWD"), &title, &phases), hostapi::err::General);
}
