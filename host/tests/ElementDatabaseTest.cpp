// The stand-in's element database on its own: series shape, the previous state during a delivery,
// memo masks, user data and 'NTOE' (the databases: DatabaseRequestsTest).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "standin/ElementDatabase.h"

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
