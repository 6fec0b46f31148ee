// The stand-in's element database on its own: series shape, the previous state during a delivery,
// memo masks, user data and 'NTOE' (the databases: DatabaseRequestsTest).
#include <gtest/gtest.h>

#include <algorithm>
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
    gDelivered.push_back({n.code, n.header.guid, answer, memo.coords.size(), edit.typeID});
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
    hostapi::ElementMemo memo;
    memo.coords = {{0, 0}, {1, 1}, {2, 2}};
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

TEST_F(ElementDatabaseTest, MemoMasksUserDataAndUnobservedElements) {
    hostapi::ElementMemo memo;
    memo.coords = {{0, 0}, {1, 0}};
    memo.textContent = "note";
    const Guid g = db.addElement(wall(), memo);
    hostapi::ElementMemo read;
    ASSERT_EQ(db.getMemo(g, read, hostapi::memomask::TextContent), 0);
    EXPECT_TRUE(read.coords.empty());
    EXPECT_EQ(read.textContent, "note");
    ASSERT_EQ(db.getMemo(g, read, 0), 0);
    EXPECT_EQ(read.coords.size(), 2u);
    db.disposeMemo(read);
    EXPECT_TRUE(read.isEmpty());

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
