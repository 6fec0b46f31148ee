// Element and selection notifications through the stand-in host: an add-on linked into the test
// subscribes element and selection subscribers, the host emits notification series, and the events
// reach the subscribers filtered by element type.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Src/Environment/Addon.h"
#include "Src/Environment/Host.h"
#include "Src/Environment/HostServices.h"
#include "Src/Environment/HostSubscribers.h"
#include "Src/Environment/Memory.h"
#include "Src/Environment/MemoryBlock.h"
#include "elements/DatabaseEvent.h"
#include "elements/DatabaseSubscriber.h"
#include "elements/EditElementSubscriber.h"
#include "elements/Element.h"
#include "elements/ElementMemoStore.h"
#include "elements/KnownElementState.h"
#include "elements/NewElementSubscriber.h"
#include "elements/SelectionSubscriber.h"
#include "elements/SeriesSubscribers.h"
#include "geometry/CadPoint.h"
#include "hostapi/Entry.h"
#include "model/Drawing.h"
#include "model/Project.h"
#include "model/Transformation.h"
#include "standin/ElementDatabaseAreas.h"
#include "standin/Host.h"

using namespace kestrova;

namespace {

// A wall as the tests' element class: it keeps the record it was made from.
class TestWall : public Element {
public:
    TestWall(const hostapi::ElementRecord& record, const ElementLink& link) : Element(link), record_(record) {}
    TestWall* clone() const override { return new TestWall(*this); }
    const hostapi::ElementRecord& getHostRecord() const override { return record_; }
    hostapi::ElementRecord& getWritableHostRecord() override { return record_; }
    // The memo arrives as a store whose coordinate handle is sized in bytes, so dividing by the
    // size of one Coord gives the number of points. A handle with three Coord entries sets
    // coordinates to 3. Without a store the member keeps its initial 0, so a wall that never got a
    // memo can be told from one that did.
    void loadMemo(std::uint64_t, ElementMemoStore*& store) override {
        if (store)
            coordinates = std::size_t(getHandleSize(store->getCoords())) / sizeof(hostapi::Coord);
    }
    // Returning null is how a creator declines a record. The fixture registers this function for
    // the wall type alone, and the type test here keeps it from wrapping any other record in a
    // TestWall. The caller receives a new object that it has to own.
    static Element* create(const hostapi::ElementRecord& record, const ElementLink& link) {
        return record.header.typeID == hostapi::elemtype::Wall ? new TestWall(record, link) : nullptr;
    }
    hostapi::ElementRecord record_;
    std::size_t coordinates = 0;
};

// Plain values copied out of an event while its handler runs. The assertions run after the series
// has been delivered, so nothing here refers back to the event or its element.
struct Seen {
    std::int32_t code = 0;
    hostapi::Guid guid;
    int type = 0;
    bool edit = false;
};

// Collects what reaches it; optionally switches drawings or throws inside the handler.
class Collector : public DatabaseSubscriber {
public:
    Collector(const ElementLink& filter, bool watchNew) : DatabaseSubscriber(filter, watchNew) {}
    // The order matters. The event is recorded first, so a collector that throws still shows what
    // reached it, and the drawing is switched before the throw, so a test can check that the
    // current drawing is restored even when the handler ends with an exception. The result is
    // false in each case that returns.
    bool handleElementEvent(DatabaseEvent& event) override {
        seen.push_back(Seen{event.getCode(), event.getElement().getGuid().getRecord(),
                            event.getElement().getTypeID().elementType,
                            dynamic_cast<ElementEditEvent*>(&event) != nullptr});
        // The collector takes ownership of the transformation and keeps the one from the latest
        // edit event. Other events leave it as it was.
        if (auto* edit = dynamic_cast<ElementEditEvent*>(&event))
            transformation.reset(edit->getTransformation());
        // One entry is added for each Changed event, even when no parent element comes back. A
        // null entry therefore means that the event arrived without a parent, and the length of
        // the vector equals the number of Changed events handled.
        if (event.getCode() == hostapi::elemnotify::Changed)
            parents.emplace_back(event.getParentElement(true));
        // A link of kind 0 means stay in the current drawing. Otherwise the switch happens for
        // every event delivered, the begin and end of a series included. The link is resolved
        // afresh each time instead of keeping a Drawing pointer between callbacks.
        if (switchTo.kind != 0)
            Host::instance().activateDrawing(Host::instance().getProject()->getDrawing(switchTo));
        if (throwInside)
            throw std::runtime_error("handler failed");
        return false;
    }
    std::vector<Seen> seen;
    std::unique_ptr<Transformation> transformation;
    std::vector<std::unique_ptr<Element>> parents;
    DrawingLink switchTo; // a link: view objects live within one host callback
    bool throwInside = false;
};

class SelectionCollector : public SelectionSubscriber {
public:
    bool handleSelection(SelectionEvent& event) override {
        selected.push_back(event.getElement());
        return false;
    }
    std::vector<ElementLink> selected;
};

class TestAddon : public Addon {
public:
    TestAddon() { product_.name = String("Element test"); }
    const Product& getProduct() const override { return product_; }
    String getVersionText() const override { return String("1.0"); }
    String getBuildText() const override { return String("1"); }
    // The first step of every outermost callback; throws on demand.
    void resetHostCaches() override {
        // The throw comes before the base class resets anything, so it stands for a failure at the
        // very start of a callback, ahead of the subscribers.
        if (throwOnReset)
            throw std::runtime_error("caches");
        Addon::resetHostCaches();
    }
    // Counts and swallows the exception, which lets a test prove that the add-on saw it.
    void handleException() override { ++exceptions; }
    bool throwOnReset = false;
    int exceptions = 0;

private:
    Product product_;
};

// Runs a step inside every project event it receives.
class DuringProjectEvent : public ProjectSubscriber {
public:
    // The step runs inside the handler, so whatever it raises is nested in the event being
    // published. Events with another code, or a subscriber with no step, pass through untouched.
    bool handleProjectEvent(ProjectEvent& event) override {
        if (step && event.getCode() == code)
            step();
        return false;
    }
    std::int32_t code = 0;
    std::function<void()> step;
};

// The subscribers of the current life; made by the test before the host starts the add-on.
std::vector<Subscriber*> gSubscribers;

// The add-on is published in Host before the subscribers are added, and the later entry functions
// find it there. The subscribers come from gSubscribers, so that list has to be filled before the
// host starts the add-on. They are objects local to the tests, and their storage is not the
// add-on's to free.
hostapi::Result checkEnvironment(hostapi::EnvironmentRecord*) {
    auto* addon = new TestAddon();
    Host::instance().addon = addon;
    for (Subscriber* s : gSubscribers)
        addon->subscribe(s);
    return 2;
}
hostapi::Result registerInterface() {
    return Host::instance().addon->registerInterface() ? 0 : 1;
}
hostapi::Result initialize() {
    return Host::instance().addon->initialize() ? 0 : 1;
}
// Ends one life of the add-on: the add-on goes first, then the project, and both pointers are
// cleared before the life is reset. A later start in the same process then begins from null
// pointers, which the selection test relies on when it starts the same add-on twice. The cast to
// Project makes delete run that class's destructor.
hostapi::Result freeData() {
    delete Host::instance().addon;
    Host::instance().addon = nullptr;
    delete static_cast<Project*>(Host::instance().project);
    Host::instance().project = nullptr;
    Host::instance().resetLife();
    return 0;
}
// Hands the host the four entry functions above. Together with setImported it replaces the exports
// of a separately loaded module, so the add-on can run inside the test process.
hostapi::Result getExported(hostapi::EntryRecord* record) {
    record->interfaceVersion = hostapi::InterfaceVersion;
    record->checkEnvironment = &checkEnvironment;
    record->registerInterface = &registerInterface;
    record->initialize = &initialize;
    record->freeData = &freeData;
    return 0;
}
// The service table is installed process-wide, which is why the fixture remembers the earlier
// table and puts it back.
hostapi::Result setImported(hostapi::ServiceTable* table) {
    setHostServices(table);
    Host::instance().resetLife();
    return 0;
}

// Only the type is set; the Guid stays at its default until the database assigns one. addElement
// returns that Guid, while createElement writes it into the header of the record passed to it.
hostapi::ElementRecord record(std::int16_t type) {
    hostapi::ElementRecord r;
    r.header.typeID = type;
    return r;
}

// Each test gets a fresh host, but the element areas, the creator lists, gSubscribers and the
// service table are shared by the process. The constructor and destructor therefore reset them
// around each test, so that elements or handlers from one test do not show up in the next.
class ElementNotifications : public ::testing::Test {
protected:
    ElementNotifications() : previous_(hostServices()) {
        standin::resetElementAreas();
        Element::registerCreator(hostapi::elemtype::Wall, &TestWall::create, false);
        hostapi::DatabaseInfo section;
        // Kind 2 tells this section apart from the floor plan, which has kind 1. Tests compare
        // currentDatabase().kind with these two numbers to see which drawing is current.
        section.kind = 2;
        section.databaseGuid = hostapi::Guid{0x5EC7, 1};
        db().addDatabase(section);
        sectionInfo_ = section;
    }
    ~ElementNotifications() override {
        // The host is shut down explicitly and first. As a member it would otherwise be destroyed
        // after this body, when the creators, the element areas and the service table it ran with
        // have already been cleared or replaced.
        host_.reset();
        Element::releaseCreatorLists();
        standin::resetElementAreas();
        gSubscribers.clear();
        setHostServices(previous_);
    }
    // The order is fixed: the subscribers are stored first because checkEnvironment reads them
    // during start-up, and the element functions are put into the add-on's table after loading but
    // before startUp, so the add-on can install its element callbacks while it initializes. The
    // returned reference belongs to host_ and ends with it.
    standin::LoadedAddon& start(std::vector<Subscriber*> subscribers) {
        gSubscribers = std::move(subscribers);
        standin::LoadedAddon& addon = host_.loadInProcess(&getExported, &setImported, "elements");
        standin::installElementAreas(addon.table(), &addon);
        host_.startUp(addon);
        return addon;
    }
    static standin::ElementDatabase& db() { return standin::elementAreas().elements; }

    standin::Host host_;
    hostapi::ServiceTable* previous_;
    hostapi::DatabaseInfo sectionInfo_;
};

} // namespace

TEST_F(ElementNotifications, WallSubscriberGetsTheWallsEventsAndThoseOfTheDefaultType) {
    hostapi::UserData data;
    data.dataVersion = 3;
    data.platformSign = 0x5757;
    data.flags = 12;
    data.data = {1, 2, 3};
    standin::MemoParts wallMemo;
    wallMemo.set<hostapi::Coord>(&hostapi::ElementMemo::coords, {{0, 0}, {0, 0}, {5, 0}});
    const hostapi::Guid wall = db().addElement(record(hostapi::elemtype::Wall), wallMemo, data);
    const hostapi::Guid slab = db().addElement(record(hostapi::elemtype::Slab));
    db().setObserveAll(true);

    // The first link filters by wall with variation 0, the second is a default link that filters
    // nothing. The same series therefore gives the two collectors different counts.
    Collector walls(ElementLink(element_id(hostapi::elemtype::Wall), 0), false);
    Collector everything(ElementLink(), false);
    start({&walls, &everything});
    EXPECT_EQ(db().observerCount(), 1u); // one element callback per add-on

    Project* project = Host::instance().getProject();
    // Proves that the project can resolve the section link before the handler depends on it. The
    // handler passes the result of the same lookup straight to activateDrawing.
    ASSERT_NE(project->getDrawing(DrawingLink(sectionInfo_)), nullptr);
    walls.switchTo = DrawingLink(sectionInfo_);

    hostapi::ElementHeader wallHeader;
    wallHeader.guid = wall;
    db().getElementHeader(wallHeader);
    hostapi::ElementHeader slabHeader;
    slabHeader.guid = slab;
    db().getElementHeader(slabHeader);

    // The fields are the notification code, the element header, an optional edit record and an
    // optional parent record, followed by two that these tests leave empty.
    standin::NotificationItem change{hostapi::elemnotify::Changed, wallHeader, std::nullopt, {}, {}, {}};
    hostapi::EditRecord resize;
    resize.typeID = hostapi::fourCC("RSIZ");
    resize.basePoint = {2, 3};
    resize.resizeRatio = 1.5;
    standin::NotificationItem edit{hostapi::elemnotify::Edited, wallHeader, resize, {}, {}, {}};
    standin::NotificationItem other{hostapi::elemnotify::Changed, slabHeader, std::nullopt, {}, {}, {}};
    const int changesBefore = db().databaseChanges();
    // Three items become five events, because the host puts a begin event (-1) before them and an
    // end event (-2) after them. The wall collector gets -1, 3, 4, -2: begin and end carry type 0
    // and pass its filter, while the slab's change is dropped. The unfiltered collector gets all
    // five, with the slab at index 3.
    db().raiseSeries({change, edit, other});

    ASSERT_EQ(walls.seen.size(), 4u);
    EXPECT_EQ(walls.seen[0].code, -1);
    EXPECT_EQ(walls.seen[0].type, 0);
    EXPECT_EQ(walls.seen[1].code, 3);
    EXPECT_EQ(walls.seen[1].guid, wall);
    EXPECT_FALSE(walls.seen[1].edit);
    EXPECT_EQ(walls.seen[2].code, 4);
    EXPECT_TRUE(walls.seen[2].edit);
    EXPECT_EQ(walls.seen[3].code, -2);
    EXPECT_FALSE(walls.seen[3].edit);

    ASSERT_EQ(everything.seen.size(), 5u);
    EXPECT_EQ(everything.seen[3].guid, slab);
    EXPECT_EQ(everything.seen[3].type, hostapi::elemtype::Slab);

    // The resize is expressed as three points. Begin is the base point (2, 3), the end lies one
    // unit further along x at 2 + 1 = 3, and the third lies at the resize ratio along the same
    // line, 2 + 1.5 = 3.5, with y still 3. The ratio can be read back as third distance over end
    // distance.
    ASSERT_TRUE(walls.transformation);
    EXPECT_EQ(walls.transformation->getType(), hostapi::fourCC("RSIZ"));
    EXPECT_NEAR(walls.transformation->getBegin().x, 2, 1e-12);
    EXPECT_NEAR(walls.transformation->getBegin().y, 3, 1e-12);
    EXPECT_NEAR(walls.transformation->getEnd().x, 3, 1e-12);
    EXPECT_NEAR(walls.transformation->getThird().x, 3.5, 1e-12);
    EXPECT_NEAR(walls.transformation->getThird().y, 3, 1e-12);

    // The handler switched to the section each time; the floor plan is current again afterwards.
    EXPECT_GT(db().databaseChanges(), changesBefore);
    EXPECT_EQ(db().currentDatabase().kind, 1);

    // The parent of the wall's change: the wall's element with its data block and memo.
    ASSERT_EQ(walls.parents.size(), 1u);
    ASSERT_TRUE(walls.parents[0]);
    auto* parent = dynamic_cast<TestWall*>(walls.parents[0].get());
    ASSERT_NE(parent, nullptr);
    EXPECT_EQ(parent->getLinkGuid().getRecord(), wall);
    ASSERT_NE(parent->heldUserData(), nullptr);
    // The three values of 3 below have different sources: the data block holds the three bytes 1,
    // 2, 3, its dataVersion is 3, and the memo holds three Coord entries. A change to one fixture
    // value should change only its own expectation.
    EXPECT_EQ(parent->heldUserData()->getSize(), 3);
    EXPECT_EQ(parent->getUserDataVersion(), 3);
    EXPECT_EQ(parent->coordinates, 3u);
    // No creator takes slabs: the "everything" subscriber gets no parent element for them.
    ASSERT_EQ(everything.parents.size(), 2u);
    EXPECT_TRUE(everything.parents[0]);
    EXPECT_FALSE(everything.parents[1]);
}

TEST_F(ElementNotifications, FiltersByVariationAndSwallowsHandlerExceptions) {
    hostapi::ElementRecord object = record(hostapi::elemtype::Object);
    object.header.variationID = hostapi::fourCC("POLE");
    const hostapi::Guid pole = db().addElement(object);
    object.header.variationID = hostapi::fourCC("CABT");
    const hostapi::Guid cabinet = db().addElement(object);
    // Each object is observed by its own Guid here, in contrast to the tests that switch
    // observation on for all elements.
    db().attachObserver(pole);
    db().attachObserver(cabinet);

    Collector anyObject(ElementLink(element_id(hostapi::elemtype::Object), 0), false);
    Collector poles(ElementLink(element_id(hostapi::elemtype::Object), std::int32_t(hostapi::fourCC("POLE"))), false);
    Collector throwing(ElementLink(), false);
    throwing.throwInside = true;
    // The throwing collector shares the series with two well-behaved ones, so the counts below
    // also show that its exceptions do not cost the others their events.
    start({&anyObject, &poles, &throwing});
    Project* project = Host::instance().getProject();
    ASSERT_NE(project->getDrawing(DrawingLink(sectionInfo_)), nullptr);
    throwing.switchTo = DrawingLink(sectionInfo_);

    hostapi::ElementHeader a, b;
    a.guid = pole;
    b.guid = cabinet;
    db().getElementHeader(a);
    db().getElementHeader(b);
    db().raiseSeries({{hostapi::elemnotify::Changed, a, std::nullopt, {}, {}, {}},
                      {hostapi::elemnotify::Changed, b, std::nullopt, {}, {}, {}}});
    EXPECT_EQ(anyObject.seen.size(), 4u); // variation code 0 takes every variation
    // Begin, the pole and end make three. The cabinet has the same element type but another
    // variation code, so it is filtered out.
    ASSERT_EQ(poles.seen.size(), 3u);
    EXPECT_EQ(poles.seen[1].guid, pole);
    // The handler threw on the first event and still received the other three, so an exception
    // ends one delivery and not the series.
    EXPECT_EQ(throwing.seen.size(), 4u);
    EXPECT_EQ(db().currentDatabase().kind, 1); // restored although the handler threw
}

TEST_F(ElementNotifications, ParentWithoutUserDataStillComes) {
    const hostapi::Guid wall = db().addElement(record(hostapi::elemtype::Wall));
    db().attachObserver(wall);
    Collector walls(ElementLink(element_id(hostapi::elemtype::Wall), 0), false);
    start({&walls});
    // Only the Guid is filled in, and getElement reads the rest of the record. Changing that full
    // copy makes thickness the one field that differs from the stored wall.
    hostapi::ElementRecord changed;
    changed.header.guid = wall;
    db().getElement(changed);
    changed.wall.thickness = 0.3;
    // No series is raised by hand here. Because the wall has an observer, the change itself
    // notifies the add-on, which is what gives the collector its single parent.
    ASSERT_EQ(db().changeElement(changed, nullptr, 0), 0);
    ASSERT_EQ(walls.parents.size(), 1u);
    ASSERT_TRUE(walls.parents[0]);
    EXPECT_EQ(walls.parents[0]->heldUserData(), nullptr);
    EXPECT_EQ(walls.parents[0]->getHostRecord().wall.thickness, 0.0); // the state before the change
}

TEST_F(ElementNotifications, NewElementsOfTheWatchedTypeAndCodeFourAsEdit) {
    Collector newWalls(ElementLink(element_id(hostapi::elemtype::Wall), 0), true);
    start({&newWalls});
    // Passing true as watchNew makes the add-on ask the host for new-element notifications.
    EXPECT_EQ(db().newElementNotificationCount(), 1u);
    hostapi::ElementRecord wall = record(hostapi::elemtype::Wall);
    ASSERT_EQ(db().createElement(wall, nullptr), 0);
    hostapi::ElementRecord slab = record(hostapi::elemtype::Slab);
    ASSERT_EQ(db().createElement(slab, nullptr), 0);
    // -1, 1 (the wall), -2 and the slab's series without its item.
    ASSERT_EQ(newWalls.seen.size(), 5u);
    EXPECT_EQ(newWalls.seen[1].code, hostapi::elemnotify::New);
    EXPECT_EQ(newWalls.seen[1].guid, wall.header.guid);

    db().attachObserver(wall.header.guid);
    // The drag adds a series of its own: begin, edit and end at indexes 5, 6 and 7, which brings
    // the total from 5 to 8. The end point of the transformation equals the drag offsets 1 and 2.
    db().dragElements({wall.header.guid}, 1, 2);
    ASSERT_EQ(newWalls.seen.size(), 8u);
    EXPECT_TRUE(newWalls.seen[6].edit);
    ASSERT_TRUE(newWalls.transformation);
    EXPECT_NEAR(newWalls.transformation->getEnd().x, 1, 1e-12);
    EXPECT_NEAR(newWalls.transformation->getEnd().y, 2, 1e-12);
}

TEST_F(ElementNotifications, SelectionCallbackIsInstalledOncePerLife) {
    const hostapi::Guid wall = db().addElement(record(hostapi::elemtype::Wall));
    SelectionCollector first, second;
    standin::LoadedAddon& addon = start({&first, &second});
    // Two selection subscribers share one host callback, and the add-on passes each change on to
    // both.
    EXPECT_EQ(db().selectionHandlerCount(), 1u);
    std::vector<const void*> owners;
    // The scheduler stands between the host and the callback, so it has to run call() and return
    // its result, or no subscriber would hear anything. It is set after start-up, so owners lists
    // just the deliveries raised below: one entry, although two subscribers are served.
    db().setScheduler([&](const void* owner, const char*, const std::function<hostapi::Result()>& call) {
        owners.push_back(owner);
        return call();
    });
    db().raiseSelectionChange(hostapi::Neighbour{1, wall, 1, 0});
    ASSERT_EQ(first.selected.size(), 1u);
    EXPECT_EQ(first.selected[0].getGuid().getRecord(), wall);
    EXPECT_EQ(first.selected[0].getTypeID().elementType, hostapi::elemtype::Wall);
    EXPECT_TRUE(first.selected[0].picked);
    EXPECT_EQ(second.selected.size(), 1u);
    EXPECT_EQ(owners, (std::vector<const void*>{&addon})); // delivered as that add-on's callback

    // A second life of the add-on in the same host installs its callback again.
    host_.freeData(addon);
    // Freeing the add-on's data does not by itself clear the handlers registered in the element
    // areas; they are dropped here by owner, so that the count of 1 after the restart can come
    // only from a new installation.
    standin::forgetElementHandlers(&addon);
    EXPECT_EQ(db().selectionHandlerCount(), 0u);
    SelectionCollector again;
    // start() would load a second add-on, so the list is replaced directly. It must happen before
    // startUp, because checkEnvironment subscribes whatever the list holds at that moment.
    gSubscribers = {&again};
    host_.startUp(addon);
    EXPECT_EQ(db().selectionHandlerCount(), 1u);
    db().raiseSelectionChange(hostapi::Neighbour{1, wall, 1, 0});
    EXPECT_EQ(again.selected.size(), 1u);

    // So does a life in a fresh host.
    host_.reset();
    standin::resetElementAreas();
    SelectionCollector third;
    start({&third});
    EXPECT_EQ(db().selectionHandlerCount(), 1u);
    const hostapi::Guid other = db().addElement(record(hostapi::elemtype::Slab));
    db().raiseSelectionChange(hostapi::Neighbour{15, other, 1, 0});
    ASSERT_EQ(third.selected.size(), 1u);
    EXPECT_EQ(third.selected[0].getTypeID().elementType, hostapi::elemtype::Slab);
}

TEST_F(ElementNotifications, NothingThrownInTheFirstStepsLeavesTheCallback) {
    const hostapi::Guid wall = db().addElement(record(hostapi::elemtype::Wall));
    db().attachObserver(wall);
    SelectionCollector selection;
    Collector walls(ElementLink(), false);
    start({&selection, &walls});
    auto& addon = *static_cast<TestAddon*>(Host::instance().addon);
    // Set after start(), so that start-up runs normally and just the two callbacks raised below
    // fail.
    addon.throwOnReset = true;
    db().raiseSelectionChange(hostapi::Neighbour{1, wall, 1, 0});
    hostapi::ElementHeader header;
    header.guid = wall;
    db().getElementHeader(header);
    db().raiseSeries({{hostapi::elemnotify::Changed, header, std::nullopt, {}, {}, {}}});
    // Switched off before the fixture shuts the host down, so that any callback during shutdown
    // runs its normal reset.
    addon.throwOnReset = false;
    EXPECT_TRUE(selection.selected.empty());
    EXPECT_TRUE(walls.seen.empty());
    EXPECT_GE(addon.exceptions, 2); // the add-on's own handler saw each one
    // A callback entry in the log that contains "threw" would mean that an exception got out of
    // the add-on and into the host.
    for (const standin::LogEntry& e : host_.log().find("callback"))
        EXPECT_EQ(e.args.find("threw"), std::string::npos) << e.service << " " << e.args;
    // The nesting counter has to be back at 0 even though both callbacks failed in their first
    // step; otherwise the next callback would be taken for a nested one.
    EXPECT_EQ(addon.getNesting(), 0);
}

// A callback that arrives while a project event is being published (the host notifies again from inside
// it) gives the outer event its state back: transactions stay refused until the outer event ends.
TEST_F(ElementNotifications, NestedCallbacksKeepTheOuterProjectEventsState) {
    const hostapi::Guid wall = db().addElement(record(hostapi::elemtype::Wall));
    SelectionCollector selection;
    DuringProjectEvent outer, inner;
    outer.code = 0x80000;
    inner.code = 0x200000;
    std::vector<bool> refused;
    std::vector<std::int32_t> nesting;
    // Expected nesting: 1 on entering the outer step, 2 inside the nested project event, 1 when
    // that event has returned, and 1 again after the selection callback. Transactions are checked
    // after each of the two nested calls, since either could wrongly clear the outer event's
    // refusal.
    outer.step = [&] {
        Addon& addon = *Host::instance().addon;
        nesting.push_back(addon.getNesting());
        host_.raiseProjectEvent(0x200000); // a nested project event
        refused.push_back(!Host::instance().canRunTransaction());
        nesting.push_back(addon.getNesting());
        db().raiseSelectionChange(hostapi::Neighbour{1, wall, 1, 0}); // an outermost callback, nested
        refused.push_back(!Host::instance().canRunTransaction());
        nesting.push_back(addon.getNesting());
    };
    inner.step = [&] { nesting.push_back(Host::instance().addon->getNesting()); };
    start({&outer, &inner, &selection});
    host_.raiseProjectEvent(0x80000);
    EXPECT_EQ(refused, (std::vector<bool>{true, true}));
    EXPECT_EQ(nesting, (std::vector<std::int32_t>{1, 2, 1, 1}));
    EXPECT_EQ(selection.selected.size(), 1u);
    EXPECT_TRUE(Host::instance().canRunTransaction());
    EXPECT_EQ(Host::instance().addon->getNesting(), 0);
}

// Group suspension is toggled with the floor plan current; the drawing current before comes back.
TEST_F(ElementNotifications, GroupSuspensionIsToggledOnTheFloorPlan) {
    start({});
    Project* project = Host::instance().getProject();
    // Starting from the section makes the result visible: the toggle has to see kind 1, and kind 2
    // has to be current again at the end.
    ASSERT_TRUE(project->activateDrawing(project->getDrawing(DrawingLink(sectionInfo_))));
    std::vector<int> kindAtToggle;
    // This handler really flips the model's flag, because the second setGroupsEnabled(false) is
    // expected to find the groups already disabled and send nothing. The single entry in
    // kindAtToggle confirms both the drawing and the number of toggles.
    host_.dispatcher().add(hostapi::Family::ElementTool, hostapi::code::SuspendGroups, [&](standin::Request&) {
        kindAtToggle.push_back(db().currentDatabase().kind);
        host_.model().groupsSuspended = !host_.model().groupsSuspended;
        return hostapi::Result(0);
    });
    EXPECT_TRUE(Host::instance().setGroupsEnabled(false));
    EXPECT_FALSE(Host::instance().areGroupsEnabled());
    EXPECT_TRUE(Host::instance().setGroupsEnabled(false)); // already so: no toggle
    EXPECT_EQ(kindAtToggle, (std::vector<int>{1}));
    EXPECT_EQ(db().currentDatabase().kind, 2);
}

TEST(DatabaseEvent, ClonesKeepTheirKind) {
    ElementLink link(element_id(1), 0);
    ElementEditEvent edit(4, link, 7);
    // Cloning goes through a base reference, as code that holds just a DatabaseEvent would do it.
    // The dynamic_cast then shows that the copy is still an edit event and has not been cut down
    // to its base part.
    std::unique_ptr<DatabaseEvent> copy(static_cast<DatabaseEvent&>(edit).clone());
    EXPECT_NE(dynamic_cast<ElementEditEvent*>(copy.get()), nullptr);
    EXPECT_EQ(copy->getCode(), 4);
    EXPECT_EQ(copy->raiserPointer, 7);
    EXPECT_EQ(copy->type, EventType(fourCC("HOST"), fourCC("DBSE")));
}

namespace {

// New walls, with whether each has a parent element.
class NewWalls : public NewElementSubscriber {
public:
    NewWalls() : NewElementSubscriber(ElementLink(element_id(hostapi::elemtype::Wall), 0)) {}
    // The two vectors grow together, so the same index describes the same notification. The parent
    // has to be queried here, while the notification is being delivered.
    bool onNewElement(DatabaseEvent& event) override {
        codes.push_back(event.getCode());
        parents.push_back(hasParentElement());
        return true;
    }
    std::vector<std::int32_t> codes;
    std::vector<bool> parents;
};

class EditedWalls : public EditElementSubscriber {
public:
    EditedWalls() : EditElementSubscriber(ElementLink(element_id(hostapi::elemtype::Wall), 0), false) {}
    bool onElementEdit(ElementEditEvent& event) override {
        codes.push_back(event.getCode());
        transformation.reset(event.getTransformation());
        return true;
    }
    std::vector<std::int32_t> codes;
    std::unique_ptr<Transformation> transformation;
};

} // namespace

// Each kind passes its own notification on and answers false for the others; a new element's parent
// counts only with a Guid.
TEST_F(ElementNotifications, NewAndEditSubscribersTakeTheirOwnNotifications) {
    const hostapi::Guid wall = db().addElement(record(hostapi::elemtype::Wall));
    db().setObserveAll(true);
    NewWalls created;
    EditedWalls edited;
    start({&created, &edited});
    hostapi::ElementHeader header;
    header.guid = wall;
    db().getElementHeader(header);

    hostapi::EditRecord drag;
    drag.typeID = hostapi::fourCC("DRAG");
    // The fourth field of an item is the parent record. The first New item leaves it empty and
    // still counts as having a parent; the second passes this record, whose default Guid makes
    // hasParentElement() answer false. The Changed item at the end must reach neither subscriber.
    hostapi::ElementRecord orphan; // a parent without a Guid
    orphan.header.typeID = hostapi::elemtype::Wall;
    db().raiseSeries({{hostapi::elemnotify::New, header, std::nullopt, {}, {}, {}},
                      {hostapi::elemnotify::New, header, std::nullopt, orphan, {}, {}},
                      {hostapi::elemnotify::Edited, header, drag, {}, {}, {}},
                      {hostapi::elemnotify::Changed, header, std::nullopt, {}, {}, {}}});
    EXPECT_EQ(created.codes, (std::vector<std::int32_t>{1, 1}));
    EXPECT_EQ(created.parents, (std::vector<bool>{true, false}));
    EXPECT_EQ(edited.codes, std::vector<std::int32_t>{4});
    ASSERT_TRUE(edited.transformation);
    EXPECT_EQ(edited.transformation->getType(), hostapi::fourCC("DRAG"));

    // Without an element notification in delivery the host has no parent to give.
    EXPECT_FALSE(created.hasParentElement());
}

namespace {

// Each kind of series and copy subscriber, recording the codes its handler was given.
template <class Kind> struct Recorder : Kind {
    Recorder() : Kind(ElementLink(element_id(hostapi::elemtype::Wall), 0), false) {}
    // Each derived recorder overrides just the handler of its own kind and forwards to this one.
    // An event sent to the wrong kind would therefore show up as an unexpected code.
    bool take(DatabaseEvent& event) {
        codes.push_back(event.getCode());
        return false;
    }
    std::vector<std::int32_t> codes;
};

struct Begins : Recorder<DataBeginSubscriber> {
    bool onDataBegin(DatabaseEvent& event) override { return take(event); }
};
struct Ends : Recorder<DataEndSubscriber> {
    bool onDataEnd(DatabaseEvent& event) override { return take(event); }
};
struct Copies : Recorder<CopyElementSubscriber> {
    bool onElementCopy(DatabaseEvent& event) override { return take(event); }
};

} // namespace

// The begin, end and copy kinds each take their own notification of a series, and only it.
TEST_F(ElementNotifications, SeriesAndCopySubscribersTakeTheirOwnNotifications) {
    const hostapi::Guid wall = db().addElement(record(hostapi::elemtype::Wall));
    db().setObserveAll(true);
    Begins begins;
    Ends ends;
    Copies copies;
    start({&begins, &ends, &copies});
    hostapi::ElementHeader header;
    header.guid = wall;
    db().getElementHeader(header);
    // Begin and end are expected once for the whole series, however many items it has, while the
    // copy subscriber hears each of the two Copied items. The Changed item between them must
    // appear in none of the three lists.
    db().raiseSeries({{hostapi::elemnotify::Copied, header, std::nullopt, {}, {}, {}},
                      {hostapi::elemnotify::Changed, header, std::nullopt, {}, {}, {}},
                      {hostapi::elemnotify::Copied, header, std::nullopt, {}, {}, {}}});
    EXPECT_EQ(begins.codes, std::vector<std::int32_t>{-1});
    EXPECT_EQ(ends.codes, std::vector<std::int32_t>{-2});
    EXPECT_EQ(copies.codes, (std::vector<std::int32_t>{2, 2}));
}

namespace {

// Runs a step in each change notification it hears.
class DuringChange : public DatabaseSubscriber {
public:
    // The link filters nothing, but the step is limited to Changed, so begin and end events do not
    // run it. A series with one Changed item runs the step exactly once.
    DuringChange() : DatabaseSubscriber(ElementLink(), false) {}
    bool handleElementEvent(DatabaseEvent& event) override {
        if (event.getCode() == hostapi::elemnotify::Changed && step)
            step();
        return false;
    }
    std::function<void()> step;
};

// A drawing without a selection list and one with an empty list both give an empty vector. Guids
// are copied because the list belongs to the drawing and may be replaced by the next selection
// change.
std::vector<hostapi::Guid> selectedIn(Drawing& drawing) {
    std::vector<hostapi::Guid> out;
    if (ElementLinkList* list = drawing.getSelection())
        for (const ElementLink* link : *list)
            out.push_back(link->getGuid().getRecord());
    return out;
}

} // namespace

// An empty selection is asked of the host once per callback; a change the add-on makes within the
// callback and one the user makes between callbacks both reach the next read.
TEST_F(ElementNotifications, AnEmptySelectionIsKeptUntilTheAddonOrTheHostChangesIt) {
    const hostapi::Guid wall = db().addElement(record(hostapi::elemtype::Wall));
    const hostapi::Guid slab = db().addElement(record(hostapi::elemtype::Slab));
    db().setObserveAll(true);
    DuringChange during;
    start({&during});
    hostapi::ElementHeader header;
    header.guid = wall;
    db().getElementHeader(header);
    const auto asked = [&] { return host_.log().count("elements", "getSelection"); };

    std::vector<std::vector<hostapi::Guid>> reads;
    std::size_t askedForEmpty = 0;
    // Four reads in one callback: the first finds nothing, the second must be answered without a
    // getSelection request, the third must see the wall just selected, and the fourth must be
    // empty again after clearing. The request counter is taken between the first two, so the first
    // read's own request is left out.
    during.step = [&] {
        Drawing& plan = *Host::instance().getProject()->getPlan();
        reads.push_back(selectedIn(plan));
        const std::size_t before = asked();
        reads.push_back(selectedIn(plan));
        askedForEmpty = asked() - before;
        plan.selectElement(ElementLink(Guid(wall), &plan));
        reads.push_back(selectedIn(plan));
        plan.clearSelection();
        reads.push_back(selectedIn(plan));
    };
    db().raiseSeries({{hostapi::elemnotify::Changed, header, std::nullopt, {}, {}, {}}});
    const std::vector<std::vector<hostapi::Guid>> within{{}, {}, {wall}, {}};
    EXPECT_EQ(reads, within);
    // Zero is also the starting value of askedForEmpty; it is the four recorded reads that prove
    // the step ran.
    EXPECT_EQ(askedForEmpty, 0u);

    // The user selects the slab between two callbacks.
    ASSERT_TRUE(db().userSelects({slab}));
    reads.clear();
    // Replaces the first step, so the second series does a single read. An empty result here would
    // mean that the answer from the previous callback had survived into this one.
    during.step = [&] { reads.push_back(selectedIn(*Host::instance().getProject()->getPlan())); };
    db().raiseSeries({{hostapi::elemnotify::Changed, header, std::nullopt, {}, {}, {}}});
    EXPECT_EQ(reads, std::vector<std::vector<hostapi::Guid>>{{slab}});
}

// A notification reads the current database for its element after the callback's reset; the callback's
// entry takes that reset as its own, so the handlers find the current drawing without asking again. The
// next callback resets and asks again, and sees what the user switched to between the two.
TEST_F(ElementNotifications, TheCurrentDatabaseIsAskedOncePerCallback) {
    const hostapi::Guid wall = db().addElement(record(hostapi::elemtype::Wall));
    db().setObserveAll(true);
    DuringChange during;
    start({&during});
    hostapi::ElementHeader header;
    header.guid = wall;
    db().getElementHeader(header);
    std::vector<std::pair<Drawing*, std::size_t>> seen; // the current drawing, host requests to find it
    during.step = [&] {
        const std::size_t before = host_.requestCount();
        Drawing* current = Host::instance().getCurrentDrawing();
        seen.emplace_back(current, host_.requestCount() - before);
    };
    db().raiseSeries({{hostapi::elemnotify::Changed, header, std::nullopt, {}, {}, {}}});
    // Switches the current database outside any callback, as a user would. A drawing remembered
    // from the first series would now be wrong.
    ASSERT_NE(db().registry().bringToFront(hostapi::dbkind::Model3D, hostapi::Guid{}), nullptr);
    db().raiseSeries({{hostapi::elemnotify::Changed, header, std::nullopt, {}, {}, {}}});
    Project& project = *Host::instance().getProject();
    // Both lookups must cost no request, and the second must still name the model: the answer is
    // fresh for each callback and is not asked for twice within one.
    const std::vector<std::pair<Drawing*, std::size_t>> want{{project.getPlan(), 0}, {project.getModel(), 0}};
    EXPECT_EQ(seen, want);
}

// Within a callback the add-on's own write answers the next read of an element's data block head, and a
// second request to observe it is not sent; a failed write, a store or deletion through a drawing, a
// detach and the next callback each send the next request to the host again.
TEST_F(ElementNotifications, AnElementsBlockAndObserverAreAskedAgainOnlyAfterWhatMayChangeThem) {
    hostapi::UserData data;
    data.data = {'A', 'B', 'C', 'D', 'E'};
    const hostapi::Guid wall = db().addElement(record(hostapi::elemtype::Wall), standin::MemoParts{}, data);
    const hostapi::Guid slab = db().addElement(record(hostapi::elemtype::Slab));
    db().setObserveAll(true);
    DuringChange during;
    start({&during});
    hostapi::ElementHeader header;
    header.guid = wall;
    db().getElementHeader(header);
    const auto reads = [&] { return host_.log().count("elements", "getUserData"); };
    const auto attaches = [&] { return host_.log().count("elements", "attachObserver"); };
    // Takes the first four bytes of the block as one number and turns them back into text in
    // memory order, so "ABCDE" gives "ABCD" whatever the byte order of the machine. A block that
    // yields no head gives "none".
    auto head = [](const hostapi::Guid& guid) {
        std::uint32_t code = 0;
        if (!knownstate::readUserDataHead(guid, code))
            return std::string("none");
        return std::string(reinterpret_cast<const char*>(&code), 4);
    };
    struct Step {
        std::string head;
        std::size_t reads, attaches; // host requests since the step before
    };
    std::vector<Step> steps;
    std::size_t r0 = 0, a0 = 0;
    // Stores the requests made since the previous call and moves both baselines forward. The
    // argument is evaluated before the body runs, so a host read made by head() counts towards the
    // step being noted.
    auto note = [&](const std::string& seen) {
        steps.push_back({seen, reads() - r0, attaches() - a0});
        r0 = reads();
        a0 = attaches();
    };
    during.step = [&] {
        Drawing& plan = *Host::instance().getProject()->getPlan();
        const std::unique_ptr<Element> element(plan.getElement(ElementLink(Guid(wall), &plan)));
        // A failed assertion inside the lambda leaves just the lambda. The size check on steps
        // after the series catches a run that stopped early, before the entries are compared.
        ASSERT_NE(element, nullptr);
        // The baselines are taken after the element has been fetched, so the requests needed to
        // load it do not count towards the first step.
        r0 = reads();
        a0 = attaches();
        note(head(wall));
        note(head(wall));
        // Passing true asks for the element to be observed as well, which costs one attach
        // request. The next write passes true again and must send none, and both writes must
        // answer the following head() without a read.
        element->writeUserData("WXYZ-1", 6, true, 12);
        note(head(wall));
        element->writeUserData("WXYZ-2", 6, true, 12);
        note(head(wall));
        // Two bytes cannot fill a four-byte head, so the answer is "none", and it too comes from
        // the write without asking the host.
        element->writeUserData("QR", 2, false, 12);
        note(head(wall));
        note(head(slab)); // another element is asked
        // The wall is read again although nothing changed it: asking about the slab in between
        // displaced what was known about the wall.
        note(head(wall));
        // Detaching makes the add-on forget that the wall is observed, so the attach that follows
        // is sent once more. The known data block head is not affected, hence no read in this
        // step.
        element->setObserved(false);
        element->setObserved(true);
        note(head(wall));
        // Deleting another element through the drawing is enough to drop the known head, so the
        // wall's block is read from the host again.
        ASSERT_TRUE(plan.deleteElement(ElementLink(Guid(slab), &plan)));
        note(head(wall));
    };
    db().raiseSeries({{hostapi::elemnotify::Changed, header, std::nullopt, {}, {}, {}}});
    ASSERT_EQ(steps.size(), 9u);
    // Each entry gives the expected head, then the reads, then the attach requests, in the order
    // of the note() calls above.
    const Step want[] = {{"ABCD", 1, 0}, {"ABCD", 0, 0}, {"WXYZ", 0, 1}, {"WXYZ", 0, 0}, {"none", 0, 0},
                         {"none", 1, 0}, {"none", 1, 0}, {"none", 0, 1}, {"none", 1, 0}};
    for (std::size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(steps[i].head, want[i].head);
        EXPECT_EQ(steps[i].reads, want[i].reads);
        EXPECT_EQ(steps[i].attaches, want[i].attaches);
    }

    // The user changes the block between two callbacks: the next callback reads it from the host.
    data.data = {'L', 'M', 'N', 'O'};
    // The block is changed directly in the database, with no write by the add-on that could supply
    // the new head. Seeing "LMNO" therefore proves that the next callback read it from the host.
    ASSERT_EQ(db().setUserData(wall, data), hostapi::err::NoError);
    std::string seen;
    during.step = [&] { seen = head(wall); };
    db().raiseSeries({{hostapi::elemnotify::Changed, header, std::nullopt, {}, {}, {}}});
    EXPECT_EQ(seen, "LMNO");
}
