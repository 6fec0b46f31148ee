// Roll-downs, separators and splitters, driven by dialog scripts through the stand-in's dialog manager.
#include "ItemDialog.h"

#include "interface/Rolldown.h"

#include "presets/settings/NumberSettings.h"
#include "standin/ElementDatabaseAreas.h"

using namespace dialogtest;
using Kind = standin::DialogAction::Kind;

namespace {

// The controls' links and the scripts' actions share these ids, which is how a scripted click
// finds its control.
constexpr std::int16_t RolldownItem = 21, SeparatorItem = 22, SplitterItem = 23;

// The dialog must be open and have the item, because the lookup's result is dereferenced at once.
// The reference shows the host's side of a setter, independent of what the control itself reports.
const hostapi::DialogItem& hostItem(const Dialog& d, std::int16_t item) {
    return *standin::elementAreas().dialogs.item(d.getPanelId(), item);
}

// Records each splitter drag's phase and position.
class DragRecorder : public SplitterDragSubscriber {
public:
    bool handleSplitterDrag(SplitterDragEvent& event) override {
        phases.push_back(event.getPhase());
        positions.push_back(event.getPosition());
        return true;
    }
    std::vector<std::int16_t> phases;
    std::vector<std::int32_t> positions;
};

} // namespace

TEST_F(ItemDialogFixture, ARolldownOpensClosesAndKeepsItsTitleIconAndStyle) {
    ItemDialog dialog;
    Rolldown* rolldown = nullptr;
    Recorder changes(ItemEvent::Kind);
    std::vector<bool> openSeen;
    // Captures the pointer by reference, as the roll-down is made later in makeControls. It reads
    // the state during each event, so the test sees whether the change came before the report.
    changes.onEvent = [&](InterfaceEvent&) { openSeen.push_back(rolldown->isOpen()); };
    dialog.makeControls = [&](ItemDialog& d) {
        rolldown = new Rolldown(ControlLink(RolldownItem, &d));
        rolldown->subscribe(&changes);
    };
    dialog.whileOpen = [&](ItemDialog& d) {
        EXPECT_EQ(rolldown->getKind(), fourCC("RLDN"));
        EXPECT_FALSE(rolldown->isOpen());
        // Any number that is not zero should open it; 3 is not kept, as the value reads back as a
        // plain true.
        rolldown->setValue(Int32Setting(3));
        EXPECT_TRUE(rolldown->isOpen());
        // The caller owns the setting that getValue returns, hence the unique_ptr.
        std::unique_ptr<Setting> value(rolldown->getValue());
        ASSERT_NE(dynamic_cast<BooleanSetting*>(value.get()), nullptr);
        EXPECT_TRUE(value->boolValue());
        rolldown->setOpen(false);
        EXPECT_FALSE(rolldown->isOpen());

        rolldown->setText(String("Criteria"));
        rolldown->setFont(16);
        rolldown->setImage(Image(32601));
        rolldown->setIconFieldWidth(24);
        EXPECT_EQ(std::string(rolldown->getText().getText()), "Criteria");
        EXPECT_EQ(hostItem(d, RolldownItem).font, 16);
        EXPECT_EQ(rolldown->getImage().toDGImage().resourceId, 32601);
        EXPECT_EQ(rolldown->getIconFieldWidth(), 24);
        rolldown->setImage(Image()); // an empty image leaves the icon
        EXPECT_EQ(hostItem(d, RolldownItem).image, 32601);

        // Another cell: no value, no image, and no change.
        EXPECT_EQ(rolldown->getValue(1, 0), nullptr);
        EXPECT_TRUE(rolldown->getImage(0, 1).isEmpty());
        // The roll-down is closed at this point, so either of these two calls taking effect by
        // mistake would show as open.
        rolldown->setValue(Int32Setting(1), 1, 0);
        rolldown->setOpen(true, 0, 1);
        rolldown->setImage(Image(32602), 1, 0);
        EXPECT_FALSE(rolldown->isOpen());
        EXPECT_EQ(hostItem(d, RolldownItem).image, 32601);
    };
    // Two clicks: open, then closed again, each reported as a change of the item.
    script(ItemDialogId, {action(Kind::Click, RolldownItem), action(Kind::Click, RolldownItem), ok()});
    EXPECT_EQ(dialog.open(), 1);
    // Just the two clicks are reported: the calls to setValue and setOpen above changed the state
    // without an event.
    EXPECT_EQ(changes.subKinds, (std::vector<std::int32_t>{6, 6}));
    EXPECT_EQ(changes.items, (std::vector<std::int32_t>{RolldownItem, RolldownItem}));
    EXPECT_EQ(openSeen, (std::vector<bool>{true, false}));
}

// Bits 1 and 2 read back as they were set; bit 4 reads true while clear, so setting it reads false.
TEST_F(ItemDialogFixture, RolldownStyleBits) {
    ItemDialog dialog;
    Rolldown* rolldown = nullptr;
    dialog.makeControls = [&](ItemDialog& d) { rolldown = new Rolldown(ControlLink(RolldownItem, &d)); };
    dialog.whileOpen = [&](ItemDialog& d) {
        // Looks the item up again at each call, so every check sees the style as it is then.
        const auto style = [&] { return hostItem(d, RolldownItem).rollDownStyle; };
        EXPECT_FALSE(rolldown->getStyleBit1());
        EXPECT_TRUE(rolldown->getStyleBit2());
        EXPECT_TRUE(rolldown->getStyleBit4());
        rolldown->setStyleBit1(true);
        EXPECT_EQ(style(), 1);
        EXPECT_TRUE(rolldown->getStyleBit1());
        rolldown->setStyleBit2(false);
        // Bit 2 is stored inverted: false sets it, giving 1 + 2 = 3, and true clears it again,
        // back to 1.
        EXPECT_EQ(style(), 3);
        EXPECT_FALSE(rolldown->getStyleBit2());
        rolldown->setStyleBit2(true);
        EXPECT_EQ(style(), 1);
        EXPECT_TRUE(rolldown->getStyleBit2());
        rolldown->setStyleBit4(true);
        // 1 + 4 = 5: bit 4 is stored as given and inverted only when read, unlike bit 2, which is
        // inverted both ways.
        EXPECT_EQ(style(), 5);
        EXPECT_FALSE(rolldown->getStyleBit4());
        rolldown->setStyleBit1(false);
        rolldown->setStyleBit4(false);
        // Bit 2 was already cleared above, so taking away 1 and 4 leaves nothing.
        EXPECT_EQ(style(), 0);
    };
    script(ItemDialogId, {ok()});
    EXPECT_EQ(dialog.open(), 1);
}

TEST_F(ItemDialogFixture, ASplitterReportsItsDragPhasesAndDoubleClicksAndHasNoValue) {
    ItemDialog dialog;
    Splitter* splitter = nullptr;
    Separator* separator = nullptr;
    DragRecorder drags;
    Recorder actions(ActionEvent::Kind);
    dialog.makeControls = [&](ItemDialog& d) {
        splitter = new Splitter(ControlLink(SplitterItem, &d));
        separator = new Separator(ControlLink(SeparatorItem, &d));
        // Two subscribers on one splitter: the drag recorder gets the drag phases, the other the
        // action events. The drag must not turn up among the actions, so only the double click is
        // expected there.
        splitter->subscribe(&drags);
        splitter->subscribe(&actions);
    };
    dialog.whileOpen = [&](ItemDialog&) {
        EXPECT_EQ(splitter->getKind(), fourCC("SPLT"));
        EXPECT_EQ(separator->getKind(), fourCC("SPRT"));
        EXPECT_NE(separator->getHostItem(), nullptr);
        EXPECT_EQ(splitter->getValue(0, 0), nullptr);
        EXPECT_EQ(separator->getValue(0, 0), nullptr);
        splitter->setValue(Int32Setting(5), 0, 0); // nothing to set
    };
    script(ItemDialogId,
           {action(Kind::DragSplitter, SplitterItem, 300), action(Kind::DoubleClick, SplitterItem), ok()});
    EXPECT_EQ(dialog.open(), 1);
    EXPECT_EQ(drags.phases, (std::vector<std::int16_t>{0, 1, 2}));
    // The first phase reports 205, before the splitter has moved; the script's target of 300
    // appears in the other two.
    EXPECT_EQ(drags.positions, (std::vector<std::int32_t>{205, 300, 300}));
    EXPECT_EQ(actions.subKinds, std::vector<std::int32_t>{5});
    EXPECT_EQ(actions.items, std::vector<std::int32_t>{SplitterItem});
}

// The subscriber takes only splitter drags; a drag without the host's record has ended.
TEST(SplitterDragSubscriber, TakesOnlySplitterDrags) {
    DragRecorder drags;
    // A link without a panel is enough, as the events are handed straight to the subscriber and
    // never published.
    ActionEvent click{ControlLink(SplitterItem, nullptr)};
    EXPECT_FALSE(drags.handleEvent(click));
    SplitterDragEvent bare(27, ControlLink(SplitterItem, nullptr), 0);
    EXPECT_TRUE(drags.handleEvent(bare));
    // Without a record the phase falls back to 2, the one that also closes the scripted drag, and
    // the position to 0.
    EXPECT_EQ(drags.phases, std::vector<std::int16_t>{2});
    EXPECT_EQ(drags.positions, std::vector<std::int32_t>{0});
    EventTypeList types;
    drags.getEventTypes(types);
    // Asserted and not merely expected, because the next line reads the first element.
    ASSERT_EQ(types.size(), 1u);
    EXPECT_EQ(types[0].kind, fourCC("SDEV"));
}
