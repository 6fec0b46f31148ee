// Interface events through the stand-in's dialog manager: messages injected into an open panel become
// events of their kinds, reach the panel's controls and subscribers, and the subscribers' replies go
// back to the host through ItemReceiver.
#include <gtest/gtest.h>

#include <memory>

#include "Src/Environment/HostServices.h"
#include "Src/Environment/Subscriber.h"
#include "interface/DialogControl.h"
#include "interface/InterfaceEvent.h"
#include "interface/InterfacePanel.h"
#include "interface/ItemReceiver.h"
#include "interface/ScreenRect.h"
#include "standin/DialogManager.h"
#include "standin/NativeContext.h"

using namespace kestrova;

namespace {

// Records the interface events of one kind and answers as it is told.
class Listener : public Subscriber {
public:
    explicit Listener(std::uint32_t kind) : kind_(kind) {}
    // The subscription names a kind, not a sub-kind, so a listener for ActionEvent::Kind records
    // both 4 and 5.
    void getEventTypes(EventTypeList& types) override { types.push_back(EventType(InterfaceCategory, kind_)); }
    // Notes the sub-kind and item first, then picks up what the concrete event type offers. A cast
    // to another type gives null and is skipped, so one class serves drops, keys, resizes, header
    // clicks and paints.
    bool handleEvent(Event& event) override {
        auto* e = dynamic_cast<InterfaceEvent*>(&event);
        if (!e)
            return false;
        events.push_back(e->getSubKind());
        items.push_back(e->getItemId());
        if (auto* drop = dynamic_cast<DropEvent*>(e)) {
            position = drop->getDropPosition();
            drop->setDropEffect(effect);
            drop->setDropFlag(9);
        }
        if (auto* key = dynamic_cast<KeyEvent*>(e))
            characters.push_back(key->getCharCode());
        if (auto* resize = dynamic_cast<ResizeEvent*>(e))
            resized = {resize->code, resize->horizontalChange, resize->verticalChange};
        if (auto* header = dynamic_cast<ListHeaderClickEvent*>(e))
            headerItem = header->getItemIndex();
        // The listener owns the context it gets here. A paint that has none to give leaves surface
        // null.
        if (auto* paint = dynamic_cast<PaintEvent*>(e))
            surface.reset(paint->createNativeContext());
        // An unset reply sends nothing, which is not the same as a reply of 0: the receiver then
        // keeps its starting value.
        if (reply)
            event.reply(boost::shared_ptr<Message>(new ItemMessage(*reply)));
        return consume;
    }
    std::vector<std::int32_t> events;
    std::vector<std::int32_t> items;
    std::vector<std::int16_t> characters;
    std::optional<std::int16_t> reply;
    std::uint16_t effect = 3;
    ScreenPoint position;
    std::array<std::int16_t, 3> resized{};
    std::int32_t headerItem = -1;
    std::unique_ptr<hostapi::NativeContext> surface;
    bool consume = false;

private:
    std::uint32_t kind_;
};

// A control of no particular kind.
class PlainControl : public DialogControl {
public:
    using DialogControl::DialogControl;
    DialogControl* clone() const override { return new PlainControl(*this); }
    Setting* getValue(std::int16_t, std::int16_t) const override { return nullptr; }
    void setValue(const Setting&, std::int16_t, std::int16_t) override {}
    std::uint32_t getKind() const override { return 0; }
};

// Holds one open panel on dialog 32600, with a list box as item 3 and a user item as item 4. A
// test calls the dialog manager as if the user had acted, naming the panel by getPanelId; the
// listeners have run by the time the call returns, so their records and the call's answer can be
// checked at once.
class DialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The table points at members of this fixture, so TearDown withdraws it before they are
        // destroyed.
        table.dialogs = &dialogs;
        table.drawing = &drawing;
        setHostServices(&table);
        // The registries are created before the panel and destroyed after it, which is why
        // TearDown resets the panel first.
        InterfacePanel::createRegistries();
        hostapi::DialogItem list;
        list.id = 3;
        list.kind = hostapi::dgitem::ListBox;
        hostapi::DialogItem preview;
        preview.id = 4;
        preview.kind = hostapi::dgitem::UserItem;
        preview.rect = {10, 10, 110, 60};
        dialogs.defineDialog(32600, {list, preview});
        panel = std::make_unique<InterfacePanel>(32600);
        ASSERT_TRUE(panel->open());
    }
    void TearDown() override {
        panel.reset();
        InterfacePanel::destroyRegistries();
        setHostServices(nullptr);
    }
    hostapi::ServiceTable table;
    standin::DialogManager dialogs;
    standin::NativeContexts drawing;
    std::unique_ptr<InterfacePanel> panel;
};

} // namespace

TEST_F(DialogTest, ADropReachesTheSubscriberAndItsAcceptanceComesBack) {
    Listener drops(DropEvent::Kind);
    panel->subscribe(&drops);
    hostapi::DragRecord record;
    record.phase = 7;
    record.x = 40;
    record.y = 25;
    drops.reply = 0; // refuse
    // The answer goes back as a message, but effect and flag go into the drag record, so they come
    // back even from a refused drop.
    EXPECT_EQ(dialogs.dragAndDrop(panel->getPanelId(), 3, record), 0);
    ASSERT_EQ(drops.events, (std::vector<std::int32_t>{17}));
    EXPECT_EQ(drops.position, ScreenPoint(40, 25));
    EXPECT_EQ(record.effect, 3); // written back through the record
    EXPECT_EQ(record.sourceFlag, 9);

    drops.reply.reset(); // no reply: handled (the receiver starts at 1)
    EXPECT_EQ(dialogs.dragAndDrop(panel->getPanelId(), 3, record), 1);
    drops.reply = 5;
    EXPECT_EQ(dialogs.dragAndDrop(panel->getPanelId(), 3, record), 5);
    EXPECT_EQ(dialogs.messages().back().answer, 5);
}

TEST_F(DialogTest, KeysIncludingNonAsciiCanBeDenied) {
    Listener keys(KeyEvent::Kind);
    panel->subscribe(&keys);
    // Without a reply the receiver keeps its starting value and the character is let through; a
    // reply of 0 turns the result to false.
    EXPECT_TRUE(dialogs.typeCharacter(panel->getPanelId(), 3, u'a'));
    EXPECT_TRUE(dialogs.typeCharacter(panel->getPanelId(), 3, u'\u00DF'));
    keys.reply = 0;
    EXPECT_FALSE(dialogs.typeCharacter(panel->getPanelId(), 3, u'\u20AC'));
    // The denied character is listed too, because the listener records it before replying. 0x20AC
    // is 8364 and fits a signed 16-bit value, so none of the three is cut on this path.
    EXPECT_EQ(keys.characters, (std::vector<std::int16_t>{'a', std::int16_t(0x00DF), std::int16_t(0x20AC)}));
    // The factory form takes the low byte, sign-extended.
    std::unique_ptr<InterfaceEvent> made(makeInterfaceEvent(10, ControlLink(3, panel.get()), 0x1E9));
    ASSERT_NE(made, nullptr);
    // 0x1E9 keeps its low byte 0xE9, which is 233, and as a signed byte that is 233 - 256 = -23.
    EXPECT_EQ(static_cast<KeyEvent*>(made.get())->getCharCode(), std::int16_t(-23));
}

TEST_F(DialogTest, ClicksResizesHeadersAndUpdatesReachTheirKinds) {
    Listener actions(ActionEvent::Kind), resizes(ResizeEvent::Kind), headers(ListHeaderClickEvent::Kind),
        paints(PaintEvent::Kind);
    for (Listener* l : {&actions, &resizes, &headers, &paints})
        panel->subscribe(l);
    // Building the control with this link is enough to enter it in the panel: findControl(3)
    // returns it further down, until close removes it.
    auto* control = new PlainControl(ControlLink(3, panel.get()));
    Listener controlActions(ActionEvent::Kind);
    control->subscribe(&controlActions);
    controlActions.consume = true; // a control never keeps a click from the panel

    dialogs.click(panel->getPanelId(), 3);
    dialogs.doubleClick(panel->getPanelId(), 3);
    EXPECT_EQ(actions.events, (std::vector<std::int32_t>{4, 5}));
    EXPECT_EQ(controlActions.events, (std::vector<std::int32_t>{4, 5}));

    dialogs.resize(panel->getPanelId(), hostapi::ResizeRecord{1, 1, 20, -10});
    EXPECT_EQ(resizes.events, (std::vector<std::int32_t>{13}));
    EXPECT_EQ(resizes.resized, (std::array<std::int16_t, 3>{1, 20, -10}));

    // The host counts header items from 1 and the event counts from 0, so the record's 2 arrives
    // as 1.
    dialogs.listHeader(panel->getPanelId(), 3, hostapi::dgmsg::ListHeaderClick, hostapi::ListHeaderRecord{0, 2, 0, 0});
    EXPECT_EQ(headers.headerItem, 1);

    dialogs.updateUserItem(panel->getPanelId(), 4);
    ASSERT_EQ(paints.events, (std::vector<std::int32_t>{16}));
    EXPECT_EQ(paints.items, (std::vector<std::int32_t>{4}));
    ASSERT_NE(paints.surface, nullptr);
    // The context takes the extent of user item 4, whose rectangle runs from 10 to 110 and from 10
    // to 60: 100 wide, 50 high.
    EXPECT_EQ(drawing.lastRecord()->width, 100);
    EXPECT_EQ(drawing.lastRecord()->height, 50);
    paints.surface.reset();
    // With false as the last argument the update yields no native context, so surface stays null.
    dialogs.updateUserItem(panel->getPanelId(), 4, false);
    EXPECT_EQ(paints.surface, nullptr);

    EXPECT_EQ(panel->findControl(3), control);
    // The event knows just the link; getControl finds the object through the link's panel and item
    // id.
    std::unique_ptr<InterfaceEvent> click(makeInterfaceEvent(4, ControlLink(3, panel.get()), 0));
    EXPECT_EQ(click->getControl(), control);
    panel->close();
    EXPECT_EQ(panel->getPanelId(), 0);
    EXPECT_EQ(panel->findControl(3), nullptr);
    // The id 1 is written out because getPanelId gives 0 by now.
    EXPECT_EQ(dialogs.click(1, 3), 0); // the panel is gone: nothing, answer 0
}

TEST_F(DialogTest, FactoriesAcceptTheirSubKinds) {
    const ControlLink link(2, panel.get());
    struct Case {
        std::int32_t code;
        bool made;
        // Filler where made is false; the loop compares it just for events that exist.
        std::uint32_t kind;
    };
    // Several codes can share a kind: 4 and 5 are both actions, and 1, 3, 11 and 14 are dialog
    // events. Codes 2 and 12 have no factory registered and give null.
    const Case cases[] = {{4, true, ActionEvent::Kind},        {5, true, ActionEvent::Kind},
                          {1, true, DialogEvent::Kind},        {3, true, DialogEvent::Kind},
                          {11, true, DialogEvent::Kind},       {14, true, DialogEvent::Kind},
                          {13, true, ResizeEvent::Kind},       {12, false, 0},
                          {6, true, ItemEvent::Kind},          {17, true, DropEvent::Kind},
                          {27, true, SplitterDragEvent::Kind}, {2, false, 0}};
    for (const Case& c : cases) {
        std::unique_ptr<InterfaceEvent> e(makeInterfaceEvent(c.code, link, 0));
        EXPECT_EQ(e != nullptr, c.made) << c.code;
        if (e) {
            EXPECT_EQ(e->type.kind, c.kind) << c.code;
            EXPECT_EQ(e->getSubKind(), c.code);
            // An event straight from the factory has no receiver, so a reply to it has nowhere to
            // go; the events in the drop and key tests got theirs on the way through the panel.
            EXPECT_EQ(e->getReceiver(), nullptr);
        }
    }
    EXPECT_TRUE(std::unique_ptr<InterfaceEvent>(makeInterfaceEvent(5, link, 0))->isDoubleClick());
    // The concrete factory checks the code itself: 6 belongs to ItemEvent, so it is refused here.
    EXPECT_EQ(ActionEvent::create(6, link, 0), nullptr);
    // The dialog factory accepts 12 and 13 although it is registered only under 1, 3, 11 and 14.
    EXPECT_NE(std::unique_ptr<InterfaceEvent>(DialogEvent::create(12, link, 0)), nullptr);
    EXPECT_NE(std::unique_ptr<InterfaceEvent>(DialogEvent::create(13, link, 0)), nullptr);
    // Built from a link alone, an action has sub-kind 0, while a drop still carries its code 17.
    EXPECT_EQ(ActionEvent(link).getSubKind(), 0);
    EXPECT_EQ(DropEvent(link).getSubKind(), 17);
}

TEST(InterfaceValues, ScreenRectsLinksAndReceivers) {
    ScreenRect r(10, 20, 30, 50);
    // Both corners shift by the same amount, so the size stays 30 - 10 = 20 by 50 - 20 = 30.
    r.moveTo(ScreenPoint(0, 0));
    EXPECT_EQ(r, ScreenRect(0, 0, 20, 30));
    hostapi::PanelRect host;
    // ScreenRect takes left, top, right, bottom. Four different values make a mix-up with the
    // host's field order visible.
    ScreenRect(1, 2, 3, 4).toHostRect(host);
    EXPECT_EQ(host.top, 2);
    EXPECT_EQ(host.left, 1);
    EXPECT_EQ(host.bottom, 4);
    EXPECT_EQ(host.right, 3);
    ScreenPoint p(5, 6, 7, 8);
    p += ScreenPoint(1, 1);
    // Adding moves the two coordinates and leaves value1 at 7. Equality looks at the coordinates
    // alone, so a point built without the extra values still matches.
    EXPECT_EQ(p.value1, 7);
    EXPECT_EQ(p, ScreenPoint(6, 7));

    EXPECT_EQ(ControlLink(3, nullptr).getDialogId(), 0);
    // The item id keeps 16 bits, so 0x10003 is cut to 3.
    EXPECT_EQ(ControlLink(0x10003, nullptr), ControlLink(3, nullptr));

    ItemReceiver receiver(4);
    // A message that is not an ItemMessage leaves the receiver's value alone.
    receiver.receive(boost::shared_ptr<Message>(new Message()));
    EXPECT_EQ(receiver.value, 4);
    receiver.receive(boost::shared_ptr<Message>(new ItemMessage(1)));
    EXPECT_EQ(receiver.value, 1);

    ListHeaderResizeEvent noRecord(ControlLink(1, nullptr));
    // With no record behind the event the getters fall back to mode 2 and item 0.
    EXPECT_EQ(noRecord.getMode(), 2);
    EXPECT_EQ(noRecord.getItemIndex(), 0);
    // A mode of 0 reads as 2, the same as with no record. The item 3, counted from 1, becomes 2,
    // and the 40 comes back as the size.
    hostapi::ListHeaderRecord zeroMode{0, 3, 0, 40};
    ListHeaderResizeEvent withRecord(25, ControlLink(1, nullptr), reinterpret_cast<std::uintptr_t>(&zeroMode));
    EXPECT_EQ(withRecord.getMode(), 2);
    EXPECT_EQ(withRecord.getItemIndex(), 2);
    EXPECT_EQ(withRecord.getSize().x, 40);
    DropEvent empty(ControlLink(1, nullptr));
    EXPECT_EQ(empty.getDropPosition(), ScreenPoint(0, 0));
    // There is no drag record to write the effect to, so the call returns null.
    EXPECT_EQ(empty.setDropEffect(2), nullptr);
}
