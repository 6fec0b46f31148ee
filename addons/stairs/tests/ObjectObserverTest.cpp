// Railings kept in step with their stair through the host's notification series: a dragged stair refits
// its railings once per observer, a railing that lost its stair is marked detached.
#include "StairsFixture.h"
#include "data/PartParameters.h"
#include "data/Railing.h"
#include "data/Stair.h"

#include "model/ElementLinkList.h"
#include "model/Project.h"
#include "model/Views.h"
#include "standin/ElementDatabaseAreas.h"
#include "standin/StairParts.h"

#include <memory>
#include <vector>

namespace stairstest {
namespace {

class ObjectObserverTest : public StairInPlanTest {
protected:
    void SetUp() override {
        StairInPlanTest::SetUp();
        if (HasFatalFailure())
            return;
        for (const int side : {1, 0}) {
            auto railing = std::make_unique<Railing>();
            railing->updateFromStair(*stair_, side, false);
            ASSERT_TRUE(plan().storeElement(*railing, true));
            ASSERT_TRUE(stair_->relateTo(*railing, 0));
            ASSERT_TRUE(railing->relateTo(*stair_, 0));
            ASSERT_TRUE(railing->setObserved(true));
            railings_.push_back(std::move(railing));
        }
    }
    void TearDown() override {
        railings_.clear();
        StairInPlanTest::TearDown();
    }
    std::unique_ptr<Railing> stored(std::size_t i) const {
        std::unique_ptr<Element> e(plan().getElement(railings_[i]->getLink()));
        return std::unique_ptr<Railing>(dynamic_cast<Railing*>(e.release()));
    }
    std::size_t refits() const {
        std::size_t n = 0;
        for (const standin::ExchangeStep& step : host_->library().exchange())
            n += step.code == "CHGP" && step.name == "updateAll";
        return n;
    }

    std::vector<std::unique_ptr<Railing>> railings_;
};

TEST_F(ObjectObserverTest, ADraggedStairTakesItsRailingsAlong) {
    const std::size_t before = refits();
    const int rebuilds = elements().viewRequests[hostapi::code::RebuildDatabase];
    elements().dragElements({stair_->getLink().getGuid().getRecord()}, 1, 0.5);
    // The stair observer refits each of the two railings once.
    EXPECT_EQ(refits(), before + 2);
    EXPECT_EQ(elements().viewRequests[hostapi::code::RebuildDatabase], rebuilds + 1);
    for (std::size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const auto railing = stored(i);
        ASSERT_NE(railing, nullptr);
        EXPECT_NEAR(railing->getPosition().getX(), 1, 1e-9);
        EXPECT_NEAR(railing->getPosition().getY(), 0.5, 1e-9);
        EXPECT_EQ(railing->isLeftSide(), i == 0);
        EXPECT_TRUE(cellOf(*findTyped<BooleanParameter>(railing->getParameters(), "isAttachedToStair"), 0, 0));
    }
}

// With a section view in front, a drag of the stair rebuilds it; a series of undone changes (kind 12)
// refits the railings but leaves the section as it is.
TEST_F(ObjectObserverTest, ASectionInFrontIsRebuiltUnlessTheChangesWereUndone) {
    constexpr hostapi::Guid kSection{0x5EC7, 1};
    hostapi::DatabaseInfo section;
    section.kind = hostapi::dbkind::Section;
    section.databaseGuid = kSection;
    elements().registry().add(section);
    Host::instance().resetCaches();
    Drawing* view = Host::instance().getProject()->getDrawing(DrawingLink(hostapi::dbkind::Section, Guid(kSection)));
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(Host::instance().activateDrawing(view));
    auto& requests = elements().viewRequests;
    const int rebuilds = requests[hostapi::code::Rebuild], planRebuilds = requests[hostapi::code::RebuildDatabase];

    std::size_t before = refits();
    elements().dragElements({stair_->getLink().getGuid().getRecord()}, 1, 0);
    EXPECT_EQ(refits(), before + 2);
    EXPECT_EQ(requests[hostapi::code::Rebuild], rebuilds + 1);
    EXPECT_EQ(requests[hostapi::code::RebuildDatabase], planRebuilds + 1);

    before = refits();
    standin::NotificationItem undone;
    undone.code = 12;
    undone.header = elements().stored(stair_->getLink().getGuid().getRecord())->header;
    elements().raiseSeries({undone});
    EXPECT_EQ(refits(), before + 2);
    EXPECT_EQ(requests[hostapi::code::Rebuild], rebuilds + 1);
    EXPECT_EQ(requests[hostapi::code::RebuildDatabase], planRebuilds + 2);
}

// Both railings changed together are refitted with their stair, once, and neither is detached.
TEST_F(ObjectObserverTest, TwoRailingsOfOneStairChangedTogetherAreRefittedOnce) {
    const std::size_t before = refits();
    elements().dragElements(
        {railings_[0]->getLink().getGuid().getRecord(), railings_[1]->getLink().getGuid().getRecord()}, 2, 0);
    EXPECT_EQ(refits(), before + 2);
    for (std::size_t i = 0; i < 2; ++i) {
        const auto railing = stored(i);
        ASSERT_NE(railing, nullptr);
        EXPECT_NEAR(railing->getPosition().getX(), 0, 1e-9) << i; // back on the stair
        EXPECT_TRUE(cellOf(*findTyped<BooleanParameter>(railing->getParameters(), "isAttachedToStair"), 0, 0));
    }
}

// A railing with no stair related to it keeps its geometry and is marked detached.
TEST_F(ObjectObserverTest, ARailingWithoutItsStairIsDetached) {
    ASSERT_TRUE(railings_[0]->unrelateFrom(*stair_));
    ASSERT_TRUE(stair_->unrelateFrom(*railings_[0]));
    elements().dragElements({railings_[0]->getLink().getGuid().getRecord()}, 2, 0);
    const auto railing = stored(0);
    ASSERT_NE(railing, nullptr);
    EXPECT_NEAR(railing->getPosition().getX(), 2, 1e-9);
    EXPECT_FALSE(cellOf(*findTyped<BooleanParameter>(railing->getParameters(), "isAttachedToStair"), 0, 0));
    EXPECT_EQ(cellOf(*findTyped<IntegerParameter>(railing->getParameters(), "updateAll"), 0, 0), 1);
}

// "Update Railings" with the stair selected refits its railings in one undo step; with nothing selected it
// shows the error and makes none.
TEST_F(ObjectObserverTest, UpdateRailingsRefitsTheSelectedStairsRailingsInOneStep) {
    const std::size_t steps = host_->undoSteps().size();
    EXPECT_EQ(host_->chooseMenuItem("Update Railings"), 0);
    ASSERT_EQ(host_->alerts().size(), 1u);
    EXPECT_EQ(host_->alerts()[0].title, "Error");
    EXPECT_EQ(host_->alerts()[0].largeText, "Please select at least one stair and re-run the tool.");
    EXPECT_EQ(host_->undoSteps().size(), steps);

    ElementLinkList selection;
    selection.push_back(new ElementLink(stair_->getLink()));
    ASSERT_TRUE(plan().setSelection(selection));
    const std::size_t before = refits();
    EXPECT_EQ(host_->chooseMenuItem("Update Railings"), 0);
    ASSERT_EQ(host_->undoSteps().size(), steps + 1);
    EXPECT_EQ(host_->undoSteps().back().name, "Update Stair and Railing Links");
    // Both railings are refitted in the step; the stores come back as notifications of the railings,
    // which the railing observer answers by refitting them to the stair again.
    EXPECT_GE(refits(), before + 2);
    EXPECT_EQ(host_->alerts().size(), 1u);
}

} // namespace
} // namespace stairstest
