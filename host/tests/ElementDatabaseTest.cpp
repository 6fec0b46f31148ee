// The stand-in's element database on its own: series shape, the previous state during a delivery,
// memo masks, user data, a wall's openings and 'NTOE' (the databases: DatabaseRequestsTest).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "standin/ElementDatabase.h"
#include "standin/ElementRoles.h"
#include "standin/RecordMembers.h"

namespace {

using hostapi::Guid;

struct Delivered {
    std::int32_t code;
    Guid guid;
    hostapi::Result parentAnswer;
    std::size_t parentCoords;
    std::uint32_t editType;
};

std::vector<Delivered> gDelivered;
standin::ElementDatabase* gDatabase = nullptr;

hostapi::Result observer(const hostapi::ElementNotification& n) {
    hostapi::ElementRecord parent;
    hostapi::ElementMemo memo;
    hostapi::UserData data;
    const hostapi::Result answer = gDatabase->getParentElement(parent, &memo, hostapi::memomask::All, data);
    hostapi::EditRecord edit;
    gDatabase->getEditRecord(edit);
    const std::size_t coords = std::size_t(gDatabase->memory().getHandleSize(memo.coords)) / sizeof(hostapi::Coord);
    gDatabase->disposeMemo(memo);
    gDelivered.push_back({n.code, n.header.guid, answer, coords, edit.typeID});
    return 0;
}

class ElementDatabaseTest : public ::testing::Test {
protected:
    ElementDatabaseTest() {
        gDelivered.clear();
        gDatabase = &db;
    }
    ~ElementDatabaseTest() override { gDatabase = nullptr; }
    standin::ElementDatabase db;
};

hostapi::ElementRecord wall() {
    hostapi::ElementRecord r;
    r.header.typeID = hostapi::elemtype::Wall;
    return r;
}

} // namespace

TEST_F(ElementDatabaseTest, ASeriesCarriesTheParentStateAndTheEditRecord) {
    standin::MemoParts memo;
    memo.set<hostapi::Coord>(&hostapi::ElementMemo::coords, {{0, 0}, {1, 1}, {2, 2}});
    hostapi::UserData data;
    data.data = {7};
    const Guid withData = db.addElement(wall(), memo, data);
    const Guid without = db.addElement(wall());
    ASSERT_EQ(db.installElementObserver(&observer), 0);
    ASSERT_EQ(db.installElementObserver(&observer), 0);
    EXPECT_EQ(db.observerCount(), 1u);
    db.attachObserver(withData);
    db.attachObserver(without);

    db.dragElements({withData, without}, 2, 0);
    ASSERT_EQ(gDelivered.size(), 4u);
    EXPECT_EQ(gDelivered[0].code, -1);
    EXPECT_EQ(gDelivered[0].parentAnswer, hostapi::err::General); // no element outside an item
    EXPECT_EQ(gDelivered[1].code, 4);
    EXPECT_EQ(gDelivered[1].guid, withData);
    EXPECT_EQ(gDelivered[1].parentAnswer, 0);
    EXPECT_EQ(gDelivered[1].parentCoords, 3u);
    EXPECT_EQ(gDelivered[1].editType, hostapi::fourCC("DRAG"));
    EXPECT_EQ(gDelivered[2].parentAnswer, hostapi::err::NoUserDataOnNotify);
    EXPECT_EQ(gDelivered[3].code, -2);
    EXPECT_EQ(db.deliveries().size(), 4u);
    EXPECT_EQ(db.deliveries()[1].depth, 1);
    EXPECT_FALSE(db.insideNotification());

    hostapi::ElementRecord moved;
    moved.header.guid = withData;
    ASSERT_EQ(db.getElement(moved), 0);
    EXPECT_EQ(moved.wall.begin.x, 2);
    EXPECT_EQ(moved.header.modificationStamp, 1u);
}

// An element tool's notifications: the parent is the element before the step, for an element observed
// when the tool ran and for one its observer starts to observe during the series.
std::vector<std::pair<int, int>> gOrders; // per delivered change: the parent's display order, the header's
Guid gLate;

hostapi::Result orderObserver(const hostapi::ElementNotification& n) {
    if (n.code != hostapi::elemnotify::Changed)
        return 0;
    hostapi::ElementRecord parent;
    hostapi::UserData data;
    gDatabase->getParentElement(parent, nullptr, 0, data);
    gOrders.push_back({parent.header.drawIndex, n.header.drawIndex});
    gDatabase->attachObserver(gLate);
    return 0;
}

TEST_F(ElementDatabaseTest, AnElementToolsParentIsTheElementBeforeTheStep) {
    hostapi::ElementRecord r = wall();
    r.header.drawIndex = 5;
    r.wall.height = 2.5;
    const Guid first = db.addElement(r);
    gLate = db.addElement(r);
    db.installElementObserver(&orderObserver);
    db.attachObserver(first);
    gOrders.clear();

    std::vector<hostapi::ElementHeader> headers(2);
    headers[0].guid = first;
    headers[1].guid = gLate;
    ASSERT_EQ(db.elementTool(headers, hostapi::code::BringForward), 0);
    EXPECT_EQ(gOrders, (std::vector<std::pair<int, int>>{{5, 6}, {5, 6}}));
    EXPECT_EQ(headers[1].drawIndex, 6);

    hostapi::ElementRecord parent;
    hostapi::UserData data;
    EXPECT_EQ(db.getParentElement(parent, nullptr, 0, data), hostapi::err::General); // outside a delivery
}

// The bytes of a handle the database handed out.
template <class T> std::vector<T> entries(standin::Memory& memory, char** handle) {
    std::vector<T> out(handle ? std::size_t(memory.getHandleSize(handle)) / sizeof(T) : 0);
    if (!out.empty())
        std::memcpy(out.data(), *handle, out.size() * sizeof(T));
    return out;
}

TEST_F(ElementDatabaseTest, MemoMasksUserDataAndUnobservedElements) {
    standin::MemoParts memo;
    memo.set<hostapi::Coord>(&hostapi::ElementMemo::coords, {{0, 0}, {1, 0}});
    memo.set<char>(&hostapi::ElementMemo::textContent, {'n', 'o', 't', 'e'});
    const Guid g = db.addElement(wall(), memo);
    hostapi::ElementMemo read;
    ASSERT_EQ(db.getMemo(g, read, hostapi::memomask::TextContent), 0);
    EXPECT_EQ(read.coords, nullptr);
    EXPECT_EQ(entries<char>(db.memory(), read.textContent), (std::vector<char>{'n', 'o', 't', 'e'}));
    db.disposeMemo(read);
    ASSERT_EQ(db.getMemo(g, read, 0), 0);
    EXPECT_EQ(entries<hostapi::Coord>(db.memory(), read.coords).size(), 2u);
    db.disposeMemo(read);
    EXPECT_TRUE(read.isEmpty());
    EXPECT_EQ(db.memory().liveBlocks(), 0);

    hostapi::UserData data;
    EXPECT_EQ(db.getUserData(g, data), hostapi::err::NoData);
    data.data = {1, 2};
    ASSERT_EQ(db.setUserData(g, data), 0);
    EXPECT_EQ(db.getUserData(g, data), 0);
    ASSERT_EQ(db.setUserData(g, hostapi::UserData{}), 0); // an empty block removes the data
    EXPECT_EQ(db.getUserData(g, data), hostapi::err::NoData);

    db.installElementObserver(&observer);
    hostapi::ElementRecord changed;
    changed.header.guid = g;
    db.getElement(changed);
    changed.wall.height = 3;
    ASSERT_EQ(db.changeElement(changed, nullptr, 0), 0);
    ASSERT_EQ(gDelivered.size(), 2u); // not observed: begin and end only
}

TEST_F(ElementDatabaseTest, AChangeReplacesOnlyThePartsItsMaskNames) {
    namespace mm = hostapi::memomask;
    using M = hostapi::ElementMemo;
    standin::MemoParts stored;
    stored.set<hostapi::Coord>(&M::coords, {{0, 0}, {1, 0}, {1, 1}});
    stored.set<char>(&M::textContent, {'o', 'l', 'd'});
    stored.set<double>(&M::gables, {2.5});
    const Guid g = db.addElement(wall(), stored);
    hostapi::ElementRecord record;
    record.header.guid = g;
    ASSERT_EQ(db.getElement(record), 0);

    // The caller's record: new coordinates and text, a paragraph with a tab block, a curtain-wall block.
    standin::Memory& memory = db.memory();
    auto handle = [&](const void* bytes, std::size_t size) {
        char** h = memory.allocateHandle(std::int64_t(size));
        std::memcpy(*h, bytes, size);
        return h;
    };
    const hostapi::Coord five[5] = {{0, 0}, {0, 0}, {2, 0}, {2, 2}, {0, 0}};
    M given;
    given.coords = handle(five, sizeof five);
    given.textContent = handle("new", 3);
    hostapi::ParagraphRecord paragraph;
    paragraph.range = 3;
    const hostapi::TabEntry tab{1.5, 0};
    paragraph.tabs = memory.allocatePtr(sizeof tab);
    std::memcpy(paragraph.tabs, &tab, sizeof tab);
    given.paragraphs = handle(&paragraph, sizeof paragraph);
    given.curtainWallContour =
        new (memory.allocatePtr(sizeof(hostapi::CurtainWallContour))) hostapi::CurtainWallContour;
    given.curtainWallContour->coordinateCount = 4;
    given.curtainWallContour->coords = handle(five, sizeof five);

    const struct {
        const char* name;
        std::uint64_t mask;
        std::size_t coords;
        std::vector<char> text;
        bool gables, paragraphs, contour;
    } steps[] = {
        {"mask 0 replaces nothing", 0, 3, {'o', 'l', 'd'}, true, false, false},
        {"the text alone", mm::TextContent, 3, {'n', 'e', 'w'}, true, false, false},
        {"a named part without a handle goes", mm::Gables, 3, {'n', 'e', 'w'}, false, false, false},
        {"polygon, layout and block",
         mm::Polygon | mm::TextLayout | mm::CurtainWallContour,
         5,
         {'n', 'e', 'w'},
         false,
         true,
         true},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        ASSERT_EQ(db.changeElement(record, &given, step.mask), 0);
        const standin::MemoParts& now = *db.memoParts(g);
        EXPECT_EQ(now.get<hostapi::Coord>(&M::coords).size(), step.coords);
        EXPECT_EQ(now.get<char>(&M::textContent), step.text);
        EXPECT_EQ(now.part(&M::gables) != nullptr, step.gables);
        EXPECT_EQ(now.paragraphs.has_value(), step.paragraphs);
        EXPECT_EQ(now.curtainWallContour.has_value(), step.contour);
    }
    const int callersBlocks = memory.liveBlocks();

    // Read back: new handles and blocks with the same contents; disposing frees all of them.
    M read;
    ASSERT_EQ(db.getMemo(g, read, mm::All), 0);
    ASSERT_NE(read.paragraphs, nullptr);
    const auto* readParagraph = reinterpret_cast<const hostapi::ParagraphRecord*>(*read.paragraphs);
    EXPECT_EQ(readParagraph->range, 3);
    ASSERT_NE(readParagraph->tabs, nullptr);
    EXPECT_NE(readParagraph->tabs, paragraph.tabs);
    EXPECT_EQ(reinterpret_cast<const hostapi::TabEntry*>(readParagraph->tabs)->value1, 1.5);
    ASSERT_NE(read.curtainWallContour, nullptr);
    EXPECT_EQ(read.curtainWallContour->coordinateCount, 4);
    EXPECT_EQ(entries<hostapi::Coord>(memory, read.curtainWallContour->coords).size(), 5u);
    db.disposeMemo(read);
    EXPECT_EQ(memory.liveBlocks(), callersBlocks);
    db.disposeMemo(given);
    EXPECT_EQ(memory.liveBlocks(), 0);
}

TEST_F(ElementDatabaseTest, SelectionCodes) {

    struct Case {
        std::int32_t code;
        std::int16_t type;
    };
    for (Case c : {Case{1, 1}, Case{4, 1}, Case{5, 2}, Case{9, 3}, Case{13, 6}, Case{15, 8}, Case{55, 29}}) {
        std::int16_t type = 0;
        ASSERT_EQ(db.convertSelectionCode(c.code, type), 0) << c.code;
        EXPECT_EQ(type, c.type) << c.code;
    }
    std::int16_t type = 0;
    EXPECT_NE(db.convertSelectionCode(0, type), 0);
}

namespace {

// Two add-ons' observers: the writer changes the element it is told of once; the other one listens.
int gWriterCalls = 0, gListenerCalls = 0, gWriterDepthMax = 0;
const void* const Writer = &gWriterCalls;
const void* const Listener = &gListenerCalls;

hostapi::Result writerObserver(const hostapi::ElementNotification& n) {
    ++gWriterCalls;
    gWriterDepthMax = std::max(gWriterDepthMax, gDatabase->notificationDepth());
    if (n.code == hostapi::elemnotify::Changed) {
        hostapi::ElementRecord r;
        r.header.guid = n.header.guid;
        gDatabase->getElement(r);
        gDatabase->setCaller(Writer);
        gDatabase->changeElement(r, nullptr, 0);
    }
    return 0;
}

hostapi::Result listenerObserver(const hostapi::ElementNotification&) {
    ++gListenerCalls;
    return 0;
}

} // namespace

TEST_F(ElementDatabaseTest, WritesDuringANotificationFollowUpWithoutEchoToTheWriter) {
    for (bool echo : {false, true}) {
        SCOPED_TRACE(echo);
        db.reset();
        db.setEcho(echo);
        gWriterCalls = gListenerCalls = gWriterDepthMax = 0;
        const Guid g = db.addElement(wall());
        db.setCaller(Writer);
        db.installElementObserver(&writerObserver);
        db.setCaller(Listener);
        db.installElementObserver(&listenerObserver);
        db.setObserveAll(true);
        db.setCaller(nullptr);
        hostapi::ElementRecord r;
        r.header.guid = g;
        db.getElement(r);
        ASSERT_EQ(db.changeElement(r, nullptr, 0), 0);
        EXPECT_EQ(gWriterDepthMax, 1); // never nested
        if (!echo) {
            // The first series (3 items) to both; the writer's follow-up (3 items) to the listener only.
            EXPECT_EQ(gWriterCalls, 3);
            EXPECT_EQ(gListenerCalls, 6);
            EXPECT_FALSE(db.followUpOverflow());
        } else {
            // The writer answers its own echo with another write: the guard stops the chain.
            EXPECT_TRUE(db.followUpOverflow());
        }
    }
}

namespace {

// Counts the parts it is given and answers a set error from the second one on.
struct CountingDecomposer : hostapi::ElementDecomposer {
    hostapi::Result generatePart(const hostapi::ElementPartId& id, const hostapi::ElementRecord& record,
                                 const hostapi::ElementMemo& memo) override {
        ids.push_back(id);
        pitches.push_back(record.roof.pitch);
        coordinates.push_back(memo.coords ? std::size_t(database->memory().getHandleSize(memo.coords)) : 0);
        return ids.size() > 1 ? second : 0;
    }
    standin::ElementDatabase* database = nullptr;
    hostapi::Result second = 0;
    std::vector<hostapi::ElementPartId> ids;
    std::vector<double> pitches;
    std::vector<std::size_t> coordinates;
};

} // namespace

TEST_F(ElementDatabaseTest, PolyRoofsDecomposeIntoOneRoofPerPivotEdge) {
    using M = hostapi::ElementMemo;
    hostapi::ElementRecord poly;
    poly.header.typeID = hostapi::elemtype::Roof;
    poly.roof.roofClass = 1;
    standin::MemoParts memo;
    memo.set(&M::coords, std::vector<hostapi::Coord>{{0, 0}, {0, 0}, {4, 0}, {0, 4}, {0, 0}});
    memo.set(&M::pivotCoords, std::vector<hostapi::Coord>{{0, 0}, {1, 1}, {3, 1}, {1, 3}, {1, 1}});
    memo.set(&M::pivotContourEnds, std::vector<std::int32_t>{0, 4});
    memo.set(&M::pivotEdges, std::vector<hostapi::PivotEdge>{{}, {0.5, 1, 0, 0, 0}});
    const Guid roof = db.addElement(poly, memo);
    db.addDecompositionPart(roof, wall());

    CountingDecomposer all;
    all.database = &db;
    ASSERT_EQ(db.decompose(roof, all), 0);
    ASSERT_EQ(all.ids.size(), 4u);
    EXPECT_EQ(all.ids[2], (hostapi::ElementPartId{1, 3}));
    EXPECT_EQ(all.ids[3], (hostapi::ElementPartId{2, 1}));
    EXPECT_EQ(all.pitches[0], 0.5);
    EXPECT_EQ(all.pitches[1], 0.0); // past the entries
    EXPECT_EQ(all.coordinates[0], 5 * sizeof(hostapi::Coord));

    CountingDecomposer stops;
    stops.database = &db;
    stops.second = hostapi::err::General;
    EXPECT_EQ(db.decompose(roof, stops), hostapi::err::General);
    EXPECT_EQ(stops.ids.size(), 2u);

    // Only poly-roofs decompose; their stored counts are the host's.
    const Guid plain = db.addElement(wall());
    EXPECT_EQ(db.decompose(plain, all), hostapi::err::General);
    hostapi::ElementRecord stored;
    stored.header.guid = roof;
    db.getElement(stored);
    ASSERT_EQ(db.changeElement(stored, nullptr, 0), 0);
    db.getElement(stored);
    EXPECT_EQ(stored.roof.contour, (hostapi::PolygonCountsRecord{4, 0, 0}));
    EXPECT_EQ(stored.roof.pivotPolygon, (hostapi::PolygonCountsRecord{4, 1, 0}));

    std::vector<Guid> skylights;
    EXPECT_EQ(db.connectedElements(Guid{9, 9}, hostapi::elemtype::Skylight, skylights), hostapi::err::General);
}

namespace {

namespace mm = hostapi::memomask;

hostapi::ElementRecord opening(std::int16_t type, const Guid& guid, const Guid& owner) {
    hostapi::ElementRecord r;
    r.header.typeID = type;
    r.header.guid = guid;
    r.opening.owner = owner;
    return r;
}

// A wall's window (or door) list as a reader gets it.
std::vector<Guid> listOf(standin::ElementDatabase& db, const Guid& wall, std::uint64_t part) {
    hostapi::ElementMemo memo;
    EXPECT_EQ(db.getMemo(wall, memo, part), 0);
    std::vector<Guid> out = entries<Guid>(db.memory(), part == mm::Windows ? memo.windows : memo.doors);
    db.disposeMemo(memo);
    return out;
}

} // namespace

TEST_F(ElementDatabaseTest, AWallsWindowsAndDoorsFollowEveryWrite) {
    using V = std::vector<Guid>;
    namespace type = hostapi::elemtype;
    const Guid a = db.addElement(wall());
    const Guid b = db.addElement(wall());
    // Added out of Guid order: the lists come in Guid order.
    const Guid w2 = db.addElement(opening(type::Window, {7, 0}, a));
    const Guid d1 = db.addElement(opening(type::Door, {3, 0}, a));
    const Guid w1 = db.addElement(opening(type::Window, {5, 0}, a));
    EXPECT_EQ(listOf(db, a, mm::Windows), (V{w1, w2}));
    EXPECT_EQ(listOf(db, a, mm::Doors), (V{d1}));
    EXPECT_EQ(listOf(db, b, mm::Windows), V{});

    // A change moves a window to the other wall.
    hostapi::ElementRecord r;
    r.header.guid = w2;
    ASSERT_EQ(db.getElement(r), 0);
    r.opening.owner = b;
    ASSERT_EQ(db.changeElement(r, nullptr, 0), 0);
    EXPECT_EQ(listOf(db, a, mm::Windows), (V{w1}));
    EXPECT_EQ(listOf(db, b, mm::Windows), (V{w2}));

    // 'ECHP' with a mask record that marks the owner moves it back.
    r.opening.owner = a;
    hostapi::ElementMask mask;
    mask.members.opening.owner = Guid{1, 1};
    hostapi::ElementHeader header = r.header;
    hostapi::ElementParameterChange change{&header, &r, nullptr, 0, &mask};
    ASSERT_EQ(standin::elementRoles().changeParameters(db, change), 0);
    EXPECT_EQ(listOf(db, a, mm::Windows), (V{w1, w2}));
    EXPECT_EQ(listOf(db, b, mm::Windows), V{});

    // A window changed into an object is no opening any more; a deleted one leaves the list.
    r.header.typeID = type::Object;
    ASSERT_EQ(db.changeElement(r, nullptr, 0), 0);
    ASSERT_EQ(db.deleteElements({w1}), 0);
    EXPECT_EQ(listOf(db, a, mm::Windows), V{});

    // A copy of the door keeps its owner, and comes after it in Guid order.
    hostapi::EditParameters edit;
    edit.typeID = hostapi::fourCC("DRAG");
    edit.end = {1, 0, 0};
    std::vector<hostapi::Neighbour> copies;
    ASSERT_EQ(db.editElements({d1}, edit, &copies), 0);
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(listOf(db, a, mm::Doors), (V{d1, copies[0].guid}));

    // A write through the stored record.
    db.stored(d1)->opening.owner = b;
    EXPECT_EQ(listOf(db, a, mm::Doors), (V{copies[0].guid}));
    EXPECT_EQ(listOf(db, b, mm::Doors), (V{d1}));

    // A roof's skylights come from the same openings.
    const Guid roof = db.addElement(hostapi::ElementRecord{});
    const Guid sky = db.addElement(opening(type::Skylight, {}, roof));
    db.addElement(opening(type::Window, {}, roof));
    V skylights;
    ASSERT_EQ(db.connectedElements(roof, type::Skylight, skylights), 0);
    EXPECT_EQ(skylights, (V{sky}));

    // After a reset an opening of the same Guid starts afresh.
    db.reset();
    const Guid c = db.addElement(wall());
    db.addElement(opening(type::Door, d1, c));
    EXPECT_EQ(listOf(db, c, mm::Doors), (V{d1}));
}

TEST_F(ElementDatabaseTest, AStoreFilledByOtherHandsAnswersItsOwnOpenings) {
    using V = std::vector<Guid>;
    const Guid wall1{1, 0}, wall2{2, 0};
    auto put = [](standin::ElementStore& store, const hostapi::ElementRecord& r) {
        store.elements[r.header.guid].record = r;
    };
    hostapi::ElementRecord w = wall();
    w.header.guid = wall1;
    standin::ElementStore store;
    put(store, w);
    put(store, opening(hostapi::elemtype::Window, {9, 0}, wall1));
    db.attachStore(&store);
    EXPECT_EQ(listOf(db, wall1, mm::Windows), (V{{9, 0}}));

    // An opening put straight into the attached store, and a project read replacing the store by one
    // of as many elements.
    put(store, opening(hostapi::elemtype::Window, {8, 0}, wall1));
    EXPECT_EQ(listOf(db, wall1, mm::Windows), (V{{8, 0}, {9, 0}}));
    standin::ElementStore read;
    put(read, w);
    w.header.guid = wall2;
    put(read, w);
    put(read, opening(hostapi::elemtype::Window, {9, 0}, wall2));
    store = std::move(read);
    EXPECT_EQ(listOf(db, wall1, mm::Windows), V{});
    EXPECT_EQ(listOf(db, wall2, mm::Windows), (V{{9, 0}}));
    db.attachStore(nullptr);
}

TEST_F(ElementDatabaseTest, TheFilteredListOfADatabaseFollowsEveryWriteToTheElementsHomes) {
    using V = std::vector<Guid>;
    namespace type = hostapi::elemtype;
    namespace kind = hostapi::dbkind;
    const Guid section1{0x5EC7, 1}, section2{0x5EC7, 2};
    auto in = [](hostapi::ElementRecord r, std::int32_t k, Guid database = {}) {
        r.header.homeDatabase = {k, database};
        return r;
    };
    auto list = [&](std::int32_t k, Guid database, std::int16_t typeID = 0) {
        db.registry().current = {k, database};
        V guids;
        EXPECT_EQ(db.listFiltered(typeID, 0, 0, {}, guids), 0);
        return guids;
    };
    hostapi::ElementRecord label;
    label.header.typeID = type::Label;
    // Out of Guid order; the plan's kinds share one home, whatever their database Guid.
    const Guid s2 = db.addElement(in(label, kind::Section, section1), {}, std::nullopt);
    const Guid p1 = db.addElement(in(wall(), kind::FloorPlan));
    const Guid s1 = db.addElement(in(wall(), kind::Section, section1));
    const Guid m1 = db.addElement(in(label, kind::Model3D, Guid{9, 9}));
    EXPECT_EQ(list(kind::Section, section1), (V{s2, s1}));
    EXPECT_EQ(list(kind::Section, section1, type::Label), (V{s2}));
    EXPECT_EQ(list(kind::Model3D, {}), (V{p1, m1}));
    EXPECT_EQ(list(kind::Section, section2), V{});

    // A change moves an element into the other section; a deleted one and a new one.
    hostapi::ElementRecord r;
    r.header.guid = s1;
    ASSERT_EQ(db.getElement(r), 0);
    ASSERT_EQ(db.changeElement(in(r, kind::Section, section2), nullptr, 0), 0);
    ASSERT_EQ(db.deleteElements({p1}), 0);
    const Guid s3 = db.addElement(in(label, kind::Section, section2));
    EXPECT_EQ(list(kind::Section, section1), (V{s2}));
    EXPECT_EQ(list(kind::Section, section2), (V{s1, s3}));
    EXPECT_EQ(list(kind::FloorPlan, {}), (V{m1}));

    // A write through the stored record, and one straight into the store, which the index cannot see
    // coming: the element's own list finds it changed.
    db.stored(s3)->header.homeDatabase = {kind::FloorPlan, {}};
    EXPECT_EQ(list(kind::FloorPlan, {}), (V{m1, s3}));
    standin::ElementStore store;
    db.attachStore(&store);
    store.elements[s1].record = in(wall(), kind::Section, section1);
    store.elements[s2].record = in(label, kind::Section, section1);
    EXPECT_EQ(list(kind::Section, section1), (V{s2, s1}));
    store.elements[s1].record.header.homeDatabase = {kind::Section, section2};
    EXPECT_EQ(list(kind::Section, section1), (V{s2}));
    EXPECT_EQ(list(kind::Section, section2), (V{s1}));
    db.attachStore(nullptr);
}

// A text's box: its position, its widest line by the 'GTLL' metric and its lines' height, at the drawing
// scale (0.6 x 2.5 mm per unit, 1:100).
TEST_F(ElementDatabaseTest, ATextsBoxComesFromItsWidestLineAtTheDrawingScale) {
    hostapi::ElementRecord text;
    text.header.typeID = hostapi::elemtype::Text;
    text.text.location = {1, 2};
    standin::MemoParts memo;
    const std::string content = "AB\nA\xC3\xA9"
                                "CD";
    memo.set<char>(&hostapi::ElementMemo::textContent, std::vector<char>(content.begin(), content.end()));
    const Guid g = db.addElement(text, memo);
    hostapi::Box3D box;
    ASSERT_EQ(db.elementBox(g, box), 0);
    EXPECT_DOUBLE_EQ(box.xMin, 1);
    EXPECT_DOUBLE_EQ(box.yMin, 2);
    EXPECT_NEAR(box.xMax, 1 + 0.6 * 2.5 * 4 / 10, 1e-12);
    EXPECT_NEAR(box.yMax, 2 + 2 * 2.5 / 10, 1e-12);
}

// A section element's box is its parent's in the view: x along the marker from the project origin, y
// the height, z across the line to its left; a view without a marker looks along x, and a section
// element whose parent is gone has none.
TEST_F(ElementDatabaseTest, ASectionElementsBoxIsItsParentsInTheViewsCoordinates) {
    const Guid north{0x5EC7, 1}, plain{0x5EC7, 2};
    hostapi::ElementRecord w = wall();
    w.wall.begin = {1, 0};
    w.wall.end = {1, 4};
    w.wall.thickness = 0.2;
    w.wall.height = 3;
    const Guid parent = db.addElement(w, {});
    hostapi::ElementRecord marker;
    marker.header.typeID = hostapi::elemtype::CutPlane;
    marker.cutPlane.databaseGuid = north;
    standin::MemoParts line;
    line.set(&hostapi::ElementMemo::sectionSegments, std::vector<hostapi::Coord>{{0, 0}, {0, 2}});
    db.addElement(marker, line);
    auto shown = [&](const Guid& view, const Guid& of) {
        hostapi::ElementRecord r;
        r.header.typeID = hostapi::elemtype::SectionElem;
        r.header.homeDatabase = {hostapi::dbkind::Section, view};
        r.sectionElem.parentGuid = of;
        r.sectionElem.parentType = hostapi::elemtype::Wall;
        return db.addElement(r, {});
    };
    const struct {
        Guid view;
        hostapi::Box3D box;
    } cases[] = {{north, {-0.1, 0, -1.1, 4.1, 3, -0.9}}, {plain, {0.9, 0, -0.1, 1.1, 3, 4.1}}};
    for (const auto& c : cases) {
        hostapi::Box3D box;
        ASSERT_EQ(db.elementBox(shown(c.view, parent), box), 0);
        EXPECT_NEAR(box.xMin, c.box.xMin, 1e-12);
        EXPECT_NEAR(box.yMin, c.box.yMin, 1e-12);
        EXPECT_NEAR(box.zMin, c.box.zMin, 1e-12);
        EXPECT_NEAR(box.xMax, c.box.xMax, 1e-12);
        EXPECT_NEAR(box.yMax, c.box.yMax, 1e-12);
        EXPECT_NEAR(box.zMax, c.box.zMax, 1e-12);
    }
    hostapi::Box3D box;
    EXPECT_NE(db.elementBox(shown(north, Guid{0xDEAD, 1}), box), 0);
}

// A dimension point tied to a dragged element moves with it and its foot follows onto the line; the line
// itself moves only when every point is tied to what moved.
TEST_F(ElementDatabaseTest, DimensionPointsFollowTheElementsTheyAreTiedTo) {
    hostapi::ElementRecord object;
    object.header.typeID = hostapi::elemtype::Object;
    const Guid a = db.addElement(object, {});
    const Guid b = db.addElement(object, {});
    auto dimension = [&](Guid first, Guid second) {
        hostapi::ElementRecord d;
        d.header.typeID = hostapi::elemtype::Dimension;
        d.dimension.linear.referencePoint = {0, -1};
        d.dimension.linear.direction = {1, 0};
        hostapi::DimensionPoint p, q;
        p.position = {0, 0};
        p.element = first;
        q.position = {2, 0};
        q.element = second;
        standin::MemoParts memo;
        memo.set<hostapi::DimensionPoint>(&hostapi::ElementMemo::dimensionPoints, {p, q});
        return db.addElement(d, memo);
    };
    const Guid both = dimension(a, a);
    const Guid one = dimension(a, b);
    db.dragElements({a}, 1, 3);
    auto points = [&](Guid g) {
        return db.memoParts(g)->get<hostapi::DimensionPoint>(&hostapi::ElementMemo::dimensionPoints);
    };
    const auto moved = points(both);
    EXPECT_EQ(moved[0].position, (hostapi::Coord{1, 3}));
    EXPECT_EQ(moved[1].position, (hostapi::Coord{3, 3}));
    EXPECT_EQ(moved[1].projection, (hostapi::Coord{3, 2}));
    EXPECT_EQ(db.stored(both)->dimension.linear.referencePoint, (hostapi::Coord{1, 2}));
    const auto half = points(one);
    EXPECT_EQ(half[0].position, (hostapi::Coord{1, 3}));
    EXPECT_EQ(half[0].projection, (hostapi::Coord{1, -1}));
    EXPECT_EQ(half[1].position, (hostapi::Coord{2, 0}));
    EXPECT_EQ(db.stored(one)->dimension.linear.referencePoint, (hostapi::Coord{0, -1}));
}

namespace {

// A record with every kind record filled, its values set by seed so that two seeds differ.
hostapi::ElementRecord filledRecord(std::int16_t type, unsigned seed) {
    hostapi::ElementRecord r;
    const hostapi::ElementRecord defaults;
    standin::kindRecords(
        [&](std::string_view, auto& record, const auto& d) {
            unsigned n = seed;
            standin::fillMembers(record, d, n);
        },
        r, defaults);
    r.header.typeID = type;
    r.header.layer = std::int16_t(seed);
    r.idText = "ID " + std::to_string(seed);
    return r;
}

hostapi::ElementRecord gParentRead;

hostapi::Result parentReadObserver(const hostapi::ElementNotification& n) {
    if (n.code == hostapi::elemnotify::Changed) {
        hostapi::UserData data;
        gDatabase->getParentElement(gParentRead, nullptr, 0, data);
    }
    return 0;
}

} // namespace

// A read gives the header, the ID text and the parts the element's type carries, and leaves the caller's
// other parts as they were, as the host's one-part record does; the parent read of a notification too.
TEST_F(ElementDatabaseTest, AReadGivesTheTypesOwnPartsAndLeavesTheOthers) {
    namespace t = hostapi::elemtype;
    const struct {
        std::int16_t type;
        std::vector<std::string_view> parts;
    } cases[] = {
        {t::Wall, {"wall"}},
        {t::Door, {"opening"}},
        {t::Skylight, {"opening"}},
        {t::Lamp, {"object"}},
        {t::Label, {"label"}},
        {t::Circle, {"arc"}},
        {t::Hotlink, {"hotlinkInstance"}},
        {t::CurtainWallSegment, {"cwSegment", "cwSegmentContour"}},
        {t::Camera, {}},
    };
    ASSERT_EQ(db.installElementObserver(&parentReadObserver), 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        const Guid g = db.addElement(filledRecord(c.type, 1), {});
        db.attachObserver(g);
        const hostapi::ElementRecord stored = *db.stored(g);
        const hostapi::ElementRecord own = filledRecord(t::Slab, 37); // the caller's record
        auto check = [&](const hostapi::ElementRecord& read, const hostapi::ElementRecord& from) {
            EXPECT_EQ(read.header, from.header);
            EXPECT_EQ(read.idText, from.idText);
            standin::kindRecords(
                [&](std::string_view key, const auto& r, const auto& s, const auto& o) {
                    const bool carried = std::find(c.parts.begin(), c.parts.end(), key) != c.parts.end();
                    EXPECT_TRUE(carried ? r == s : r == o) << key << (carried ? " not read" : " overwritten");
                },
                read, from, own);
        };
        hostapi::ElementRecord read = own;
        read.header.guid = g;
        ASSERT_EQ(db.getElement(read), 0);
        check(read, stored);

        gParentRead = own;
        hostapi::ElementRecord changed = stored;
        changed.header.layer = 9;
        ASSERT_EQ(db.changeElement(changed, nullptr, 0), 0);
        check(gParentRead, stored);
    }
}

namespace {

std::vector<hostapi::ElementRecord> gParents;

hostapi::Result parentObserver(const hostapi::ElementNotification& n) {
    hostapi::ElementRecord parent;
    hostapi::UserData data;
    if (n.code != hostapi::elemnotify::Edited)
        return 0;
    // The element has no data block: the answer says so, the record is given all the same.
    const hostapi::Result answer = gDatabase->getParentElement(parent, nullptr, hostapi::memomask::All, data);
    if (answer == 0 || answer == hostapi::err::NoUserDataOnNotify)
        gParents.push_back(parent);
    return 0;
}

} // namespace

// An elevation and a mirror report the element as it was before the edit, so that a subscriber comparing
// the two sees the change.
TEST_F(ElementDatabaseTest, AnElevationAndAMirrorReportTheFormerStateAsParent) {
    hostapi::ElementRecord object;
    object.header.typeID = hostapi::elemtype::Object;
    object.object.level = 0.5;
    object.object.angle = 0.25;
    object.object.position = {1, 0};
    const Guid g = db.addElement(object, {});
    ASSERT_EQ(db.installElementObserver(&parentObserver), 0);
    db.attachObserver(g);
    const struct {
        const char* name;
        std::function<void()> edit;
    } cases[] = {
        {"elevate", [&] { db.elevateElements({g}, 1.5); }},
        {"mirror",
         [&] {
             db.mirrorElements({g}, {0, 0}, {0, 1});
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const hostapi::ElementRecord before = *db.stored(g);
        gParents.clear();
        c.edit();
        ASSERT_EQ(gParents.size(), 1u);
        const hostapi::ElementRecord& parent = gParents[0];
        const hostapi::ElementRecord& after = *db.stored(g);
        EXPECT_EQ(parent.object.level, before.object.level);
        EXPECT_EQ(parent.object.angle, before.object.angle);
        EXPECT_EQ(parent.object.flags[3], before.object.flags[3]);
        EXPECT_EQ(parent.object.position, before.object.position);
        EXPECT_EQ(parent.header.modificationStamp + 1, after.header.modificationStamp);
    }
    const hostapi::ElementRecord& now = *db.stored(g);
    EXPECT_EQ(now.object.level, 2.0);
    EXPECT_EQ(now.object.flags[3], 1);
    EXPECT_NEAR(now.object.angle, 3.141592653589793 - 0.25, 1e-12);
    EXPECT_NEAR(now.object.position.x, -1, 1e-12);
}

// The Guid table behind every request by Guid: what is put is found and what is erased is not, through
// growth and erasures in the middle of long runs (a table at most half full, so runs are short only on
// average).
TEST(GuidSlots, FindWhatWasPutAndNotWhatWasErased) {
    standin::ElementMap elements;
    std::vector<Guid> guids;
    for (std::uint64_t i = 0; i < 1500; ++i) {
        guids.push_back(Guid{i % 7 + 1, i * 0x9E3779B97F4A7C15ull});
        elements.try_emplace(guids.back());
    }
    standin::GuidSlots slots;
    for (const Guid& g : guids)
        slots.insert(g, elements.find(g));
    slots.insert(guids[0], elements.end()); // there already: kept as it was
    EXPECT_EQ(slots.size(), guids.size());
    const auto erased = [](std::size_t i) { return i % 3 == 1 || (i >= 600 && i < 900); };
    for (std::size_t i = 0; i < guids.size(); ++i)
        if (erased(i))
            slots.erase(guids[i]);
    slots.erase(Guid{99, 99}); // never put
    const auto check = [&](auto gone) {
        std::size_t count = 0;
        for (std::size_t i = 0; i < guids.size(); ++i) {
            const standin::ElementMap::iterator* found = slots.find(guids[i]);
            if (gone(i)) {
                EXPECT_EQ(found, nullptr) << i;
            } else {
                ++count;
                ASSERT_NE(found, nullptr) << i;
                EXPECT_EQ((*found)->first, guids[i]);
            }
        }
        EXPECT_EQ(slots.size(), count);
    };
    check(erased);
    for (std::size_t i = 600; i < 700; ++i)
        slots.insert(guids[i], elements.find(guids[i]));
    check([&](std::size_t i) { return erased(i) && !(i >= 600 && i < 700); });
    slots.clear();
    EXPECT_EQ(slots.find(guids[5]), nullptr);
}
