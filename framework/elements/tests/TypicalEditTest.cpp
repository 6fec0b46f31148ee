// The typical edit through the stand-in host: a menu command runs a transaction that changes the
// selected objects, makes each editable and stores it; afterwards the project is as it was (layers,
// locks, reservations), with one undo step.
#include <gtest/gtest.h>

#include <memory>
#include <numbers>
#include <stdexcept>
#include <vector>

#include "Src/Environment/HostRequests.h"
#include "Src/Environment/User.h"
#include "elements/tests/ObjectFixture.h"
#include "model/EditManager.h"
#include "model/ElementLinkList.h"
#include "model/Pen.h"
#include "model/Views.h"
#include "presets/Transaction.h"

using namespace kestrova;

namespace {

// The new A differs from the 0.5 a placed object starts with, so an object left alone can be told
// from a changed one.
constexpr double NewA = 0.8, NewB = 0.9, NewAngle = std::numbers::pi / 4.0;
constexpr std::int16_t NewPen = 5;

// Sets "A", "B", the angle and the pens of every selected object it may edit.
class ChangeObjects : public Transaction {
public:
    ChangeObjects() : Transaction(String("Change Objects")) {}
    // Changes each selected object in memory, has the edit manager open it for editing, then
    // stores it. One refused object does not stop the others: it is counted and the loop goes on.
    // A missing drawing or selection ends the run with an error before anything is touched.
    std::int32_t run() override {
        Drawing* drawing = Host::instance().getProject()->getCurrentDrawing();
        ElementLinkList* selection = drawing ? drawing->getSelection() : nullptr;
        if (!selection)
            return hostapi::err::General;
        for (const ElementLink* link : *selection) {
            std::unique_ptr<Element> element(drawing->getElement(*link));
            auto* object = dynamic_cast<Object*>(element.get());
            if (!object)
                continue;
            // The setters work on the fetched element only; the project changes at storeElement. A
            // refusal after them therefore leaves the stored object as it was.
            object->setA(NewA);
            object->setB(NewB);
            object->setAngle(NewAngle);
            object->setPen(Pen(AttributeLink(NewPen, Pen::TypeCode)), 0);
            // This has to come before storeElement, since it lifts the layer locks, element locks
            // or reservations that stand in the way. The manager remembers what it opened so that
            // it can be put back after the run.
            if (!getEditManager().makeEditable(*object, true, true, true)) {
                ++refused;
                continue;
            }
            if (drawing->storeElement(*object))
                ++stored;
        }
        // Thrown after the loop, so that objects are already unlocked and stored when the run
        // fails.
        if (throwAtEnd)
            throw std::runtime_error("change objects");
        return 0;
    }
    int stored = 0;
    int refused = 0;
    // Static because onMenu creates the transaction itself, and a test has no instance to set
    // beforehand. The value outlives a test, so whoever sets it must clear it.
    static inline bool throwAtEnd = false; // the next runs fail after their edits
};

// The menu handler is a plain function without state, so the finished transaction is kept here for
// the tests to read its counts and its edit manager.
std::unique_ptr<ChangeObjects> lastRun;

hostapi::Result onMenu(const hostapi::MenuParams*) {
    lastRun = std::make_unique<ChangeObjects>();
    return Host::instance().runTransaction(*lastRun) ? 0 : hostapi::err::General;
}

class TypicalEdit : public kestrova::testing::ObjectFixture {
protected:
    void SetUp() override {
        ObjectFixture::SetUp();
        ASSERT_EQ(host::menus()->registerMenu(EditMenu, 0, 0, 0), 0);
        ASSERT_EQ(host::menus()->installMenuHandler(EditMenu, &onMenu), 0);
    }
    void TearDown() override {
        // The transaction goes first: its edit manager may still call the host when destroyed, so
        // the host must be there. What is still reserved after that was really left behind.
        lastRun.reset();
        EXPECT_TRUE(host.model().project.reserved.empty()) << "reservations left held";
        ObjectFixture::TearDown();
    }
    // Reads the object anew, so the check sees what was stored and not the copy the transaction
    // worked on.
    void expectChanged(const hostapi::Guid& guid) {
        std::unique_ptr<Object> o = read(guid);
        ASSERT_TRUE(o);
        EXPECT_NEAR(o->getA(), NewA, 1e-9);
        EXPECT_NEAR(o->getB(), NewB, 1e-9);
        EXPECT_NEAR(o->getAngle(), NewAngle, 1e-9);
        EXPECT_EQ(o->getHostRecord().object.sectionBackgroundPen, NewPen);
    }
};

TEST_F(TypicalEdit, SharedProjectRestoresLayersAndReleasesReservations) {
    share();
    // The second argument is the owner in the shared project: 2 is this project's user, 3 another
    // one, 0 nobody.
    const hostapi::Guid mine = placeChair(1, 2);        // already editable
    const hostapi::Guid onWalls = placeChair(Doors, 0); // free, on a locked and hidden layer
    const hostapi::Guid others = placeChair(1, 3);      // held by another user
    select({mine, onWalls, others});
    const std::uint16_t doorsBefore = layerFlags(Doors);

    ASSERT_EQ(host.chooseMenuItem(EditMenu, 1), 0) << host.log().dump();

    // Three objects were visited, but the whole transaction makes one undo step, named after it.
    ASSERT_EQ(host.undoSteps().size(), 1u);
    EXPECT_EQ(host.undoSteps()[0].name, "Change Objects");
    EXPECT_EQ(lastRun->stored, 2);
    EXPECT_EQ(lastRun->refused, 1);
    EXPECT_EQ(layerFlags(Doors), doorsBefore);
    expectChanged(mine);
    expectChanged(onWalls);
    std::unique_ptr<Object> untouched = read(others);
    EXPECT_NEAR(untouched->getA(), 0.5, 1e-9);
    // The reservation made for the free object is given back; the object is free again.
    EXPECT_EQ(calls("TWRE"), 2u);
    // Of the two reservations asked for, the one for the object held by another user was refused,
    // so only one is released.
    EXPECT_EQ(calls("TWRL"), 1u);
    EXPECT_EQ(db().stored(onWalls)->header.teamworkOwner, 0);
    // In a shared project access goes through reservations; no element lock is touched.
    EXPECT_EQ(calls("ULCK") + calls("LOCK"), 0u);
}

TEST_F(TypicalEdit, ProjectNotSharedUnlocksAndRelocksInOneRequest) {
    const hostapi::Guid locked1 = placeChair(1, 0, true);
    const hostapi::Guid locked2 = placeChair(1, 0, true);
    const hostapi::Guid free = placeChair(1);
    select({locked1, free, locked2});

    ASSERT_EQ(host.chooseMenuItem(EditMenu, 1), 0) << host.log().dump();

    ASSERT_EQ(host.undoSteps().size(), 1u);
    EXPECT_EQ(lastRun->stored, 3);
    // The two locked objects are unlocked one at a time as the loop reaches them, but both are
    // locked again in a single request at the end. The free object stays out of it, or it would
    // end up locked.
    EXPECT_EQ(calls("ULCK"), 2u);
    EXPECT_EQ(calls("LOCK"), 1u);
    EXPECT_TRUE(db().stored(locked1)->header.locked);
    EXPECT_TRUE(db().stored(locked2)->header.locked);
    EXPECT_FALSE(db().stored(free)->header.locked);
    for (const hostapi::Guid& g : {locked1, locked2, free})
        expectChanged(g);
    EXPECT_FALSE(lastRun->getEditManager().useTeamwork);
    EXPECT_EQ(project().getUserCount(), 0);
    EXPECT_EQ(calls("TWRE"), 0u);
}

// A body that throws after unlocking still relocks within its undo step, as a returning one does.
TEST_F(TypicalEdit, ABodyThatThrowsRelocksWhatItUnlocked) {
    const hostapi::Guid locked = placeChair(1, 0, true);
    select({locked});
    ChangeObjects::throwAtEnd = true;
    const hostapi::Result answer = host.chooseMenuItem(EditMenu, 1);
    // Cleared before the first assertion, because a failing ASSERT leaves the test at once and the
    // flag would stay set for later ones.
    ChangeObjects::throwAtEnd = false;
    EXPECT_NE(answer, 0);

    ASSERT_EQ(host.undoSteps().size(), 1u);
    EXPECT_EQ(host.undoSteps()[0].answer, hostapi::err::UndoableThrew);
    const std::vector<standin::LogEntry> unlocks = host.log().find("request", "ULCK");
    const std::vector<standin::LogEntry> locks = host.log().find("request", "LOCK");
    ASSERT_EQ(unlocks.size(), 1u);
    ASSERT_EQ(locks.size(), 1u) << host.log().dump();
    // The relock must follow the unlock and belong to the same undo step; otherwise undoing the
    // command could leave the lock in another state.
    EXPECT_GT(locks[0].sequence, unlocks[0].sequence);
    EXPECT_EQ(locks[0].undoStep, "Change Objects");
    EXPECT_TRUE(db().stored(locked)->header.locked);
}

TEST_F(TypicalEdit, AnEditableObjectIsRememberedNowhere) {
    share();
    std::unique_ptr<Object> mine = read(placeChair(1, 2));
    EditManager manager(true, true);
    EXPECT_TRUE(manager.useTeamwork);
    EXPECT_TRUE(manager.makeEditable(*mine, true, true, true));
    // With nothing remembered the getters answer null, not an empty list, so callers have to test
    // the pointer.
    EXPECT_EQ(manager.getUnlockedLayers(), nullptr);
    EXPECT_EQ(manager.getShownLayers(), nullptr);
    EXPECT_EQ(manager.getUnlockedElements(), nullptr);
    EXPECT_EQ(manager.getReservedElements(), nullptr);
}

TEST_F(TypicalEdit, TeamworkOnlyInASharedConnectedProject) {
    // Teamwork needs three things together: a shared project, a connection and a true first
    // argument. Each check builds a new manager after changing one of them.
    EXPECT_FALSE(EditManager(true, true).useTeamwork);
    share();
    EXPECT_TRUE(EditManager(true, true).useTeamwork);
    EXPECT_FALSE(EditManager(false, true).useTeamwork);
    host.model().project.connected = false;
    EXPECT_FALSE(EditManager(true, true).useTeamwork);
}

TEST_F(TypicalEdit, AManagerDestroyedWithoutFinishReleasesItsReservations) {
    share();
    const hostapi::Guid free = placeChair(1, 0);
    {
        std::unique_ptr<Object> object = read(free);
        EditManager manager(true, true);
        ASSERT_TRUE(manager.makeEditable(*object, true, true, true));
        // The reservation shows as ownership by user 2, the project's own user.
        EXPECT_EQ(db().stored(free)->header.teamworkOwner, 2);
        // The copy holds no reservations: destroying it releases nothing.
        { EditManager copy(manager); }
        // If the copy had released on destruction, the original would have lost its reservation
        // here while still counting on it.
        EXPECT_EQ(host.model().project.reserved.size(), 1u);
    }
    EXPECT_TRUE(host.model().project.reserved.empty());
    EXPECT_EQ(db().stored(free)->header.teamworkOwner, 0);
}

TEST_F(TypicalEdit, LayerChangesStayWhenTheReservationFailsAndFinishRestoresThem) {
    share();
    std::unique_ptr<Object> held = read(placeChair(Walls, 3));
    EditManager manager(true, true);
    // The layer is opened before the reservation is tried, and the failure does not close it
    // again. A caller that gets false must still call finish.
    EXPECT_FALSE(manager.makeEditable(*held, true, true, false));
    ASSERT_NE(manager.getUnlockedLayers(), nullptr);
    EXPECT_EQ(layerFlags(Walls) & hostapi::layerflag::Locked, 0);
    // Finishing locks the layer again and forgets it, which is why the list is null afterwards.
    manager.finish(false);
    EXPECT_NE(layerFlags(Walls) & hostapi::layerflag::Locked, 0);
    EXPECT_EQ(manager.getUnlockedLayers(), nullptr);
}

TEST_F(TypicalEdit, LayersNotRememberedStayUnlockedAndARefusedUnlockFails) {
    std::unique_ptr<Object> locked = read(placeChair(Doors, 0, true));
    // Only the next unlock request is refused, so the layer opens normally and the element's own
    // lock is what fails.
    host.injector().failOnce("request", "ULCK", hostapi::err::General);
    EditManager manager(false, true);
    // rememberReserved false, rememberLayers false: the layer is unlocked and shown for good.
    EXPECT_FALSE(manager.makeEditable(*locked, false, true, false));
    EXPECT_EQ(manager.getUnlockedElements(), nullptr);
    manager.finish(false);
    // The layer was not remembered, so finish has nothing to restore and both flags stay clear.
    EXPECT_EQ(layerFlags(Doors) & (hostapi::layerflag::Locked | hostapi::layerflag::Hidden), 0);
    EXPECT_TRUE(db().stored(locked->getLinkGuid().getRecord())->header.locked);
}

TEST_F(TypicalEdit, HostUserIsTheLastProjectUserWithTheProjectsId) {
    share();
    // Adds a user at the end of the list with the project's id 2; on equal ids the last entry
    // wins.
    host.model().project.users.push_back({{0xC, 3}, "Bob", "Second", 2, true});
    // The host keeps the user it has looked up, so a change in the project is seen only after the
    // caches are reset.
    Host::instance().resetCaches();
    const User* user = Host::instance().getUser();
    EXPECT_EQ(user->getId(), 2);
    EXPECT_EQ(std::string(user->firstName.getText()), "Second");
    host.model().project.userId = 9;
    Host::instance().resetCaches();
    // When no user has the project's id the answer is not null but a user with id 0 and an empty
    // name.
    EXPECT_EQ(Host::instance().getUser()->getId(), 0);
    EXPECT_TRUE(Host::instance().getUser()->firstName.isEmpty());
}

} // namespace
