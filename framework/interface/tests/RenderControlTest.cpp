// The render control through the stand-in's user items (mouse, wheel, drag and drop, paint and
// redraw), and the primitive set's centring, keys, picking and drawing order.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include <boost/make_shared.hpp>

#include "Src/Environment/HostServices.h"
#include "geometry/CadArc.h"
#include "interface/DropSubscriber.h"
#include "interface/InterfacePanel.h"
#include "interface/ItemReceiver.h"
#include "interface/ItemSubscriber.h"
#include "interface/PrimitiveSet.h"
#include "interface/RenderControl.h"
#include "libraryparts/PrimitiveLine.h"
#include "libraryparts/RenderContext.h"
#include "standin/DialogManager.h"
#include "standin/NativeContext.h"

using namespace kestrova;

namespace {

// The item that carries the RenderControl in the fixture. Item 5 of the same dialog is a user item
// that starts without a control, so the tests can set the two against each other.
constexpr std::int16_t Area = 4;

CadPoint pt(double x, double y) {
    return CadPoint(x, y, 0.0);
}

// A control of no particular kind, with no observer of its own.
class PlainControl : public DialogControl {
public:
    using DialogControl::DialogControl;
    // Hands back a new heap object that the caller must own, just as the copy test puts the clone
    // of a RenderControl into a unique_ptr.
    DialogControl* clone() const override { return new PlainControl(*this); }
    Setting* getValue(std::int16_t, std::int16_t) const override { return nullptr; }
    void setValue(const Setting&, std::int16_t, std::int16_t) override {}
    std::uint32_t getKind() const override { return 0; }
};

// The control's state at each event it publishes, and what its handlers were told.
class Handlers : public MoveSubscriber, public PaintSubscriber, public WheelSubscriber, public DropSubscriber {
public:
    explicit Handlers(RenderControl* control) : control(control) {}
    // Each base class has its own getEventTypes, so this override has to call all four to gather
    // their types. No base here covers ActionEvent, so its type is added by hand; without it the
    // clicks would not be asked for.
    void getEventTypes(EventTypeList& types) override {
        MoveSubscriber::getEventTypes(types);
        PaintSubscriber::getEventTypes(types);
        WheelSubscriber::getEventTypes(types);
        DropSubscriber::getEventTypes(types);
        types.push_back(EventType(InterfaceCategory, ActionEvent::Kind));
    }
    // Routes by the event's runtime type, since the bases each bring a handleEvent of their own.
    // Clicks are recorded on the spot, with buttons, modifiers and position read from the control
    // and not from the event: the tests thereby prove that the control has updated its state
    // before it publishes. Whatever is not a click, move, paint or wheel event goes to
    // DropSubscriber.
    bool handleEvent(Event& event) override {
        if (auto* click = dynamic_cast<ActionEvent*>(&event)) {
            clicks.push_back({click->getSubKind(), control->getButtons(), control->getModifiers()});
            clickedAt = control->getMousePosition();
            return false;
        }
        if (dynamic_cast<MoveEvent*>(&event))
            return MoveSubscriber::handleEvent(event);
        if (dynamic_cast<PaintEvent*>(&event))
            return PaintSubscriber::handleEvent(event);
        if (dynamic_cast<WheelEvent*>(&event))
            return WheelSubscriber::handleEvent(event);
        return DropSubscriber::handleEvent(event);
    }
    // Returns false whether or not it replies, so the answer 1 that the host gets in the mouse
    // test comes from the reply's ItemMessage and not from the return value.
    bool handleMoveEvent(MoveEvent& event) override {
        moves.push_back(control->getButtons());
        if (handleMoves)
            event.reply(boost::make_shared<ItemMessage>(1));
        return false;
    }
    // For an event whose control is not a RenderControl the cast gives null, and the && records
    // false without touching a render context. The paint test relies on this with PlainControl.
    bool handlePaintEvent(PaintEvent& event) override {
        RenderControl* own = dynamic_cast<RenderControl*>(event.getControl());
        paintedWithContext.push_back(own && own->getRenderContext()->getContext() != nullptr);
        return true;
    }
    bool handleWheelEvent(WheelEvent& event) override {
        wheel.push_back({event.getPhase(), event.getMousePosition().x, event.getTrackValues().y});
        return true;
    }
    // The drop handlers each log a fixed number: 0 start, 1 data, 4 enter, 5 over, 7 drop, 2 end.
    // The order of the log is therefore the order of the phases. Here the base class is asked only
    // if allowDrag is set; otherwise the request stays unanswered.
    bool onDragStart(DropEvent& event) override {
        drops.push_back(0);
        if (allowDrag)
            return DropSubscriber::onDragStart(event);
        return false;
    }
    // Writes into the event's own drop data, so that the test can look for the flag in the record
    // that goes back to the host.
    bool onDragData(DropEvent& event) override {
        drops.push_back(1);
        event.getDropData()->rightDragMenu = 1;
        return false;
    }
    // Passes on to the base class, which takes the offered effect; returning false here instead
    // would leave the effect expected by the drag test unset.
    bool onDragEnter(DropEvent& event) override {
        drops.push_back(4);
        return DropSubscriber::onDragEnter(event);
    }
    // Each call overwrites the position, so after a drag with several steps only the last one is
    // left.
    bool onDragOver(DropEvent& event) override {
        drops.push_back(5);
        lastOver = event.getDropPosition();
        return false;
    }
    bool onDrop(DropEvent& event) override {
        drops.push_back(7);
        droppedAt = event.getDropPosition();
        return false;
    }
    bool onDragEnd(DropEvent&) override {
        drops.push_back(2);
        return false;
    }

    struct Click {
        std::int32_t subKind;
        std::uint32_t buttons, modifiers;
        // The defaulted comparison goes field by field, which lets the tests compare whole vectors
        // of records in one EXPECT_EQ.
        bool operator==(const Click&) const = default;
    };
    struct Wheel {
        std::int16_t phase, x, yTrack;
        bool operator==(const Wheel&) const = default;
    };
    RenderControl* control;
    std::vector<Click> clicks;
    ScreenPoint clickedAt;
    std::vector<std::uint32_t> moves;
    std::vector<bool> paintedWithContext;
    std::vector<Wheel> wheel;
    std::vector<int> drops;
    ScreenPoint lastOver, droppedAt;
    // Both switches start off, so a test first sees the unanswered case and then turns on the
    // answer it needs.
    bool handleMoves = false;
    bool allowDrag = false;
};

class RenderControlTest : public ::testing::Test {
protected:
    void SetUp() override {
        table.dialogs = &dialogs;
        table.drawing = &drawing;
        setHostServices(&table);
        InterfacePanel::createRegistries();
        hostapi::DialogItem area;
        area.id = Area;
        area.kind = hostapi::dgitem::UserItem;
        // 210 - 10 = 200 wide and 110 - 10 = 100 high, the size the paint test expects in the
        // drawing record.
        area.rect = {10, 10, 210, 110};
        hostapi::DialogItem text;
        text.id = 5;
        text.kind = hostapi::dgitem::UserItem;
        dialogs.defineDialog(32600, {area, text});
        panel = std::make_unique<InterfacePanel>(32600);
        // Made after the panel, whose address its link needs, and before the panel opens and
        // attaches its observers.
        control = new RenderControl(ControlLink(Area, panel.get()));
        handlers = std::make_unique<Handlers>(control);
        // The handlers listen on the panel and not on the control, so they also receive events of
        // item 5, which the paint test needs.
        panel->subscribe(handlers.get());
        ASSERT_TRUE(panel->open());
        ASSERT_TRUE(panel->attachObservers()); // as a dialog does when it opens
    }
    void TearDown() override {
        // Undoes SetUp in reverse: the panel goes while the registries and the host services are
        // still there for its destruction.
        panel.reset();
        InterfacePanel::destroyRegistries();
        setHostServices(nullptr);
    }
    std::int16_t id() const { return panel->getPanelId(); }

    hostapi::ServiceTable table;
    standin::DialogManager dialogs;
    standin::NativeContexts drawing;
    std::unique_ptr<InterfacePanel> panel;
    RenderControl* control = nullptr;
    std::unique_ptr<Handlers> handlers;
};

} // namespace

TEST_F(RenderControlTest, MouseStateIsKeptFromMovesAndClicks) {
    EXPECT_EQ(dialogs.item(id(), Area)->enabledMessages, (std::vector<std::int32_t>{8, 20, 18}));
    EXPECT_EQ(control->getKind(), fourCC("RNDR"));
    EXPECT_EQ(control->getValue(0, 0), nullptr);

    // A move with the wheel button held, then a click that reads it.
    EXPECT_EQ(dialogs.mouseOnUserItem(id(), Area, hostapi::dgmsg::MouseMove, 30, 40, 4, 0), 0);
    EXPECT_EQ(control->getButtons(), 4u);
    EXPECT_EQ(dialogs.mouseOnUserItem(id(), Area, hostapi::dgmsg::Click, 31, 41, 4, 4), 0);
    // All three fields are 4 here: the sub-kind of a click, and the buttons and modifiers passed
    // in. The double click below tells them apart with sub-kind 5, button 1 and modifiers 0.
    ASSERT_EQ(handlers->clicks, (std::vector<Handlers::Click>{{4, 4, 4}}));
    EXPECT_EQ(handlers->clickedAt, ScreenPoint(31, 41));
    dialogs.mouseOnUserItem(id(), Area, hostapi::dgmsg::DoubleClick, 1, 2, 1, 0);
    EXPECT_EQ(handlers->clicks.back(), (Handlers::Click{5, 1, 0}));
    // A handler that replies tells the host the move was handled.
    handlers->handleMoves = true;
    EXPECT_EQ(dialogs.mouseOnUserItem(id(), Area, hostapi::dgmsg::MouseMove, 0, 0, 2, 0), 1);
    // Two moves give two entries, 4 and 2; the clicks between them added none.
    EXPECT_EQ(handlers->moves, (std::vector<std::uint32_t>{4, 2}));
    // A click without a mouse record is one at the item's corner with nothing held.
    dialogs.click(id(), Area);
    // The move before left button 2 held, so a 0 shows that the click reset the state and did not
    // merely keep it.
    EXPECT_EQ(control->getButtons(), 0u);
    EXPECT_EQ(control->getMousePosition(), ScreenPoint(0, 0));

    // Item 5 is a user item with no render control: its moves are not enabled and reach nobody.
    EXPECT_EQ(dialogs.mouseOnUserItem(id(), 5, hostapi::dgmsg::MouseMove, 0, 0, 1, 0), 0);
    EXPECT_EQ(handlers->moves.size(), 2u);
}

TEST_F(RenderControlTest, CopiesShareTheContextAndTheHostItem) {
    std::unique_ptr<DialogControl> copy(control->clone());
    auto* same = dynamic_cast<RenderControl*>(copy.get());
    ASSERT_NE(same, nullptr);
    // Compares identity, not content: the clone must point to the very same context.
    EXPECT_EQ(same->getRenderContext(), control->getRenderContext());
    // Checked first because two null host items would also compare equal below.
    ASSERT_NE(control->getHostItem(), nullptr);
    EXPECT_EQ(same->getHostItem(), control->getHostItem());
}

TEST_F(RenderControlTest, PaintsHaveTheNativeContextOnlyWhileTheHandlerRuns) {
    // The paint is delivered before redraw returns, so the handler's record can be checked at
    // once. It saw a context, while the next check finds none left.
    control->redraw();
    EXPECT_EQ(dialogs.item(id(), Area)->redraws, 1);
    ASSERT_EQ(handlers->paintedWithContext, (std::vector<bool>{true}));
    EXPECT_EQ(control->getRenderContext()->getContext(), nullptr);
    EXPECT_EQ(drawing.lastRecord()->width, 200);
    EXPECT_EQ(drawing.lastRecord()->height, 100);

    // A redraw asked for inside a delivery comes once that delivery has returned, once per item.
    struct Redrawer : Subscriber {
        RenderControl* control;
        void getEventTypes(EventTypeList& types) override {
            types.push_back(EventType(InterfaceCategory, ActionEvent::Kind));
        }
        bool handleEvent(Event&) override {
            control->redraw();
            // Two requests in one delivery are merged: one paint from the first redraw plus one
            // from here makes the 2 expected below.
            control->redraw();
            return false;
        }
    } redrawer;
    redrawer.control = control;
    control->subscribe(&redrawer);
    dialogs.mouseOnUserItem(id(), Area, hostapi::dgmsg::Click, 0, 0, 1, 0);
    EXPECT_EQ(handlers->paintedWithContext.size(), 2u);
    // The redrawer is local to this test while the panel lives until TearDown, so it must be taken
    // off the control before it goes out of scope.
    control->unsubscribe(&redrawer);

    // A control of another kind: the paint reaches the handler without a native context.
    new PlainControl(ControlLink(5, panel.get()));
    dialogs.updateUserItem(id(), 5);
    EXPECT_EQ(handlers->paintedWithContext.back(), false);
    EXPECT_EQ(handlers->paintedWithContext.size(), 3u);
}

TEST_F(RenderControlTest, WheelTrackingAndItsRecordlessAnswers) {
    EXPECT_TRUE(dialogs.wheelOnUserItem(id(), Area, 50, 20, 0, 3, 2, 0));
    // The two middle entries come from the two wheel steps, each with x 50 and track 3. The
    // opening phase 0 and the closing phase 2 carry no position or track, hence their zeros.
    EXPECT_EQ(handlers->wheel, (std::vector<Handlers::Wheel>{{0, 0, 0}, {1, 50, 3}, {1, 50, 3}, {2, 0, 0}}));
    EXPECT_FALSE(dialogs.wheelOnUserItem(id(), 5, 0, 0, 0, 1, 1, 0));
    // The same gesture as a scripted action.
    standin::DialogAction step(standin::DialogAction::Kind::Wheel, Area);
    step.x = 5;
    step.trackY = -1;
    handlers->wheel.clear();
    dialogs.play(id(), step);
    // A scripted action without a step count gives a single middle entry.
    EXPECT_EQ(handlers->wheel, (std::vector<Handlers::Wheel>{{0, 0, 0}, {1, 5, -1}, {2, 0, 0}}));

    // Built without a host record, the event answers with phase 2, the closing one, and zeros
    // elsewhere, so a handler takes it as the end of a gesture.
    const WheelEvent bare(ControlLink(Area, panel.get()));
    EXPECT_EQ(bare.getPhase(), 2);
    EXPECT_EQ(bare.getMousePosition(), ScreenPoint(0, 0));
    EXPECT_EQ(bare.getTrackValues(), ScreenPoint(0, 0));
    EXPECT_EQ(bare.getModifiers(), 0);
    EXPECT_EQ(bare.type.kind, fourCC("WHEL"));
}

TEST_F(RenderControlTest, DragsStartOnlyWhenASubscriberLetsThem) {
    // Nobody answers the start request: the host is told the drag may not start.
    EXPECT_FALSE(dialogs.dragOnUserItem(id(), Area, 10, 10, 40, 30, 2));
    // Only the start phase ran: after a refusal none of the later phases is delivered.
    EXPECT_EQ(handlers->drops, (std::vector<int>{0}));
    ASSERT_EQ(dialogs.userDragAnswers().size(), 1u);
    EXPECT_EQ(dialogs.userDragAnswers()[0].answer, 0);

    handlers->drops.clear();
    handlers->allowDrag = true;
    EXPECT_TRUE(dialogs.dragOnUserItem(id(), Area, 10, 10, 40, 30, 2));
    // Start, data, enter, two overs for the two steps asked for, drop, end. The number 2 comes
    // last although it is smaller than those before it.
    EXPECT_EQ(handlers->drops, (std::vector<int>{0, 1, 4, 5, 5, 7, 2}));
    EXPECT_EQ(handlers->lastOver, ScreenPoint(40, 30));
    EXPECT_EQ(handlers->droppedAt, ScreenPoint(40, 30));
    const auto& answers = dialogs.userDragAnswers();
    // Index 0 still holds the refusal from the first drag, since only the handlers' log was
    // cleared. The second drag's answers therefore begin at 1.
    EXPECT_EQ(answers[1].answer, 1);               // may start
    EXPECT_EQ(answers[2].record.rightDragMenu, 1); // the started phase's flag comes back
    EXPECT_EQ(answers[3].record.effect, 7);        // entering takes the offered effect
}

// Two lines centred on the origin; keys assigned through the id map; picks in list order; drawing
// sorted by ordering field, pen and line type with equal ones in their order.
TEST(PrimitiveSetTest, CentringKeysPicksAndDrawingOrder) {
    PrimitiveSet set;
    auto low = std::make_shared<PrimitiveLine>(pt(10, 10), pt(12, 10), 0, AttributeIndex(1), AttributeIndex(1));
    auto high = std::make_shared<PrimitiveLine>(pt(10, 14), pt(12, 14), 0, AttributeIndex(1), AttributeIndex(1));
    set.add(low, false);
    set.add(high, false);
    // Measuring also moves the primitives. The centre is ((10 + 12) / 2, (10 + 14) / 2) = (11,
    // 12), so the low line's start (10, 10) becomes (-1, -2). The box returned keeps the
    // coordinates from before the move, and the offset remembers the shift.
    const Cube box = set.getBounds();
    EXPECT_TRUE(low->getStart().isEqual(pt(-1, -2), 1e-9));
    EXPECT_TRUE(low->getEnd().isEqual(pt(1, -2), 1e-9));
    EXPECT_TRUE(high->getStart().isEqual(pt(-1, 2), 1e-9));
    EXPECT_TRUE(set.getOffset().isEqual(pt(11, 12), 1e-9));
    EXPECT_TRUE(box.getMin().isEqual(pt(10, 10), 1e-9));
    EXPECT_TRUE(box.getMax().isEqual(pt(12, 14), 1e-9));
    EXPECT_TRUE(set.getExtent().isEqual(pt(2, 4), 1e-9));
    // Added after centring: not moved until the next measure, which centres anew and accumulates.
    set.add(std::make_shared<PrimitiveLine>(pt(3, 0), pt(5, 0), 0, AttributeIndex(1), AttributeIndex(1)), false);
    set.getBounds();
    // The centred lines span x -1 to 1 and the new one 3 to 5, so together -1 to 5 with centre 2;
    // y stays -2 to 2 with centre 0. The offset grows by (2, 0) to (13, 12).
    EXPECT_TRUE(set.getOffset().isEqual(pt(11, 12) + pt(2, 0), 1e-9));

    PrimitiveSet keyed(true);
    auto first = std::make_shared<PrimitiveLine>(pt(0, 0), pt(2, 0), 0, AttributeIndex(1), AttributeIndex(1));
    auto second = std::make_shared<PrimitiveLine>(pt(0, 0), pt(0, 2), 0, AttributeIndex(1), AttributeIndex(1));
    second->id = 1;
    keyed.add(first, true);
    keyed.add(second, true);
    EXPECT_EQ((PrimitiveSet::Key{first->id, first->subIndex}), (PrimitiveSet::Key{1, 1}));
    // Both lines end up with id 1, so the sub-index has to keep their keys distinct: it is 2 for
    // the one added second.
    EXPECT_EQ((PrimitiveSet::Key{second->id, second->subIndex}), (PrimitiveSet::Key{1, 2}));
    EXPECT_EQ(keyed.find({1, 2}), second.get());
    EXPECT_EQ(keyed.find({2, 1}), nullptr);
    EXPECT_FALSE(keyed.getLink(1).isValid());
    EXPECT_FALSE(PrimitiveSet().getLink(1).isValid());
    std::vector<PrimitiveSet::Key> picked;
    // Both lines start at the origin, so both lie within the tolerance of 0.1.
    EXPECT_EQ(keyed.pick(pt(0, 0), 0.1, picked), 2u);
    EXPECT_EQ(picked, (std::vector<PrimitiveSet::Key>{{1, 1}, {1, 2}}));

    PrimitiveSet sorted;
    const auto line = [](std::int16_t order, std::int16_t pen, std::int16_t lineType) {
        return std::make_shared<PrimitiveLine>(pt(0, 0), pt(1, 0), order, AttributeIndex(pen),
                                               AttributeIndex(lineType));
    };
    const std::vector<std::shared_ptr<PrimitiveLine>> lines{line(2, 1, 1), line(1, 5, 1), line(1, 3, 2), line(1, 3, 1),
                                                            line(1, 5, 1)};
    for (const auto& l : lines)
        sorted.add(l, false);
    RenderContext context(nullptr, ScreenRect(0, 0, 10, 10));
    // Drawing sorts the set's own list, which is why the order can be read from getPrimitives
    // afterwards. No native context is needed for that.
    sorted.draw(context, CadPoint());
    // Ordering field 1 comes before 2, so lines[0] is last despite its low pen. Pen 3 precedes pen
    // 5, and line type 1 puts lines[3] ahead of lines[2]. lines[1] and lines[4] are equal in all
    // three and stay in the order they were added.
    const std::vector<Primitive*> expected{lines[3].get(), lines[2].get(), lines[1].get(), lines[4].get(),
                                           lines[0].get()};
    std::vector<Primitive*> order;
    for (const auto& p : sorted.getPrimitives())
        order.push_back(p.get());
    EXPECT_EQ(order, expected);

    PrimitiveSet empty;
    // With nothing to measure, the bounds and the extent come out as zero points.
    EXPECT_TRUE(empty.getBounds().getMax().isEqual(CadPoint(), 1e-9));
    EXPECT_TRUE(empty.getExtent().isEqual(CadPoint(), 1e-9));
}
