// Remove Cuts through the stand-in: the selected timbers lose their cuts and get hotspots of their
// uncut model, as one undo step.
#include "EditToolFixture.h"

#include "Src/Environment/Host.h"

#include <algorithm>

namespace vazideviztest {
namespace {

// Runs the Remove Cuts menu item on members cut at both ends and checks what is stored afterwards:
// the number of cuts, the hotspots, the selection and the undo step. cutMember builds the starting
// state, and expectSpotsAlong reads the hotspots back from the stored element, so a change made
// only to a timber object in memory would not pass. The remaining tests cover the group setting, a
// failed write and selections without a timber.
constexpr double Pi = std::numbers::pi;

class RemoveCutsTest : public EditToolTest {
protected:
    // A member of length 2 along x cut at both ends by 0.5 (two cuts), its hotspots those of the cut box.
    hostapi::Guid cutMember(CadPoint at) {
        const hostapi::Guid guid = member(at, 0.0, 2.0);
        auto m = timber(guid);
        m->setCutAngle(0.0, 0, 0);
        m->setCutAngle(Pi / 2.0, 0, 1);
        // Each end is cut back by 0.5, so of the length 0 to 2 the hotspots span 0.5 to 1.5 until
        // the cuts are removed.
        m->setCutOffset(0.5, 0);
        m->setCutAngle(0.0, 1, 0);
        m->setCutAngle(3.0 * Pi / 2.0, 1, 1);
        m->setCutOffset(0.5, 1);
        m->setNumCuts(2);
        plan().storeElement(*m->asElement(), false, true);
        // updateSpots works from the cuts set above. The store after it is what puts the new
        // hotspots into the element that the tests read.
        m->updateSpots(true);
        plan().storeElement(*m->asElement(), false, true);
        return guid;
    }
    static hostapi::Guid wall() {
        hostapi::ElementRecord r;
        r.header.typeID = hostapi::elemtype::Wall;
        r.header.homeDatabase = {hostapi::dbkind::FloorPlan, {}};
        r.header.layer = 1;
        return elements().addElement(r);
    }
    // The x range of the stored hotspots and their number.
    static void expectSpotsAlong(const hostapi::Guid& guid, double x0, double x1) {
        const int count = int(value(guid, "spotCount"));
        EXPECT_EQ(count, 8);
        const standin::PartParameter& spots = stored(guid, "spots");
        // The start values lie outside any expected range, so with no hotspots at all both range
        // checks fail as well.
        double low = 1e9, high = -1e9;
        for (int r = 0; r < count; ++r) {
            low = std::min(low, spots.value(r, 0));
            high = std::max(high, spots.value(r, 0));
        }
        EXPECT_NEAR(low, x0, 1e-9);
        EXPECT_NEAR(high, x1, 1e-9);
    }
};

TEST_F(RemoveCutsTest, TheSelectedTimbersLoseTheirCutsAndGetTheirFullHotspots) {
    // The plain member has no stored hotspots yet, so finding eight afterwards shows that uncut
    // timbers are processed too.
    const hostapi::Guid cut = cutMember(CadPoint(0, 0, 0)), plain = member(CadPoint(0, 3, 0), 0.0, 2.0), w = wall();
    expectSpotsAlong(cut, 0.5, 1.5);
    EXPECT_EQ(value(plain, "spotCount"), 0.0);
    select({cut, w, plain});
    EXPECT_EQ(choose(kRemoveCutsItem), 0);
    EXPECT_EQ(undoNames(), std::vector<std::string>{"Remove Cuts"});
    EXPECT_EQ(value(cut, "numCuts"), 0.0);
    expectSpotsAlong(cut, 0.0, 2.0);
    // Written back with its hotspots rebuilt.
    EXPECT_EQ(value(plain, "numCuts"), 0.0);
    expectSpotsAlong(plain, 0.0, 2.0);
    // The wall was selected as well but is not a timber, and it is no longer selected afterwards.
    EXPECT_EQ(selected(), (std::vector<hostapi::Guid>{cut, plain}));
    EXPECT_TRUE(host_->alerts().empty());
}

TEST_F(RemoveCutsTest, GroupsAreAsTheyWereBefore) {
    // Both settings are tried because a tool that simply left groups on, or off, would pass one of
    // the rounds.
    for (bool enabled : {true, false}) {
        SCOPED_TRACE(enabled);
        const hostapi::Guid cut = cutMember(CadPoint(0, 0, 0));
        Host::instance().setGroupsEnabled(enabled);
        select({cut});
        EXPECT_EQ(choose(kRemoveCutsItem), 0);
        EXPECT_EQ(value(cut, "numCuts"), 0.0);
        EXPECT_EQ(Host::instance().areGroupsEnabled(), enabled);
    }
}

TEST_F(RemoveCutsTest, ARefusedWriteLeavesTheOtherTimbersWrittenAndTheStepDone) {
    const hostapi::Guid a = cutMember(CadPoint(0, 0, 0)), b = cutMember(CadPoint(0, 3, 0));
    select({a, b});
    // Armed only after both members are built, since their own stores would otherwise use up the
    // single failure. The refused write falls on a; b is expected to be complete.
    host_->injector().failOnce("elements", "changeElement");
    EXPECT_EQ(choose(kRemoveCutsItem), 0);
    ASSERT_EQ(host_->undoSteps().size(), 1u);
    EXPECT_EQ(host_->undoSteps()[0].name, "Remove Cuts");
    EXPECT_EQ(host_->undoSteps()[0].answer, 0);
    EXPECT_EQ(value(b, "numCuts"), 0.0);
    expectSpotsAlong(b, 0.0, 2.0);
    EXPECT_TRUE(host_->alerts().empty());
}

TEST_F(RemoveCutsTest, WithoutASelectedTimberNothingHappensAndNothingIsSaid) {
    const hostapi::Guid cut = cutMember(CadPoint(0, 0, 0)), w = wall();
    // An empty selection and one holding only a wall must behave alike.
    for (const std::vector<hostapi::Guid>& selection : {std::vector<hostapi::Guid>{}, std::vector<hostapi::Guid>{w}}) {
        select(selection);
        EXPECT_EQ(choose(kRemoveCutsItem), 0);
    }
    EXPECT_TRUE(host_->undoSteps().empty());
    EXPECT_TRUE(host_->alerts().empty());
    EXPECT_EQ(value(cut, "numCuts"), 2.0);
}

} // namespace
} // namespace vazideviztest
