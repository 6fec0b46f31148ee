// A stair placed with the stair tool gets its path from the user through the stand-in's scripted input:
// clicked node by node with the stair palette (flights and landings, a new kind continuing straight on)
// or traced from a polyline with Space held; older and copied stairs keep theirs.
#include "StairsFixture.h"
#include "data/Stair.h"

#include "elements/DraftingLines.h"
#include "model/ElementLinkList.h"
#include "model/Project.h"
#include "model/Views.h"
#include "standin/ElementDatabaseAreas.h"
#include "standin/EnvironmentAreas.h"
#include "standin/InputArea.h"
#include "standin/StairParts.h"

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace stairstest {
namespace {

using Step = standin::InputStep;

constexpr int kSpace = 32;
constexpr std::int16_t kFlightItem = 7;
constexpr std::int16_t kLandingItem = 8;

class StairCreatorTest : public StairsTest {
protected:
    void SetUp() override {
        StairsTest::SetUp();
        host_->library().setBehaviour("Kestrova Stair", &standin::stairPartBehaviour);
        host_->openProject("/tmp/ziduva-creator.pln");
    }
    void TearDown() override {
        standin::environmentAreas().system.setKeyDown(kSpace, false);
        StairsTest::TearDown();
    }
    static Plan& plan() { return *Host::instance().getProject()->getPlan(); }
    static standin::ElementDatabase& elements() { return standin::elementAreas().elements; }
    hostapi::Guid place(double x, double y, const std::vector<std::pair<std::string, double>>& values = {}) {
        return host_->placeWithTool(Object::TypeCode, Stair::Variation, hostapi::Coord{x, y}, values);
    }
    // The one selected element, as a stair.
    static std::unique_ptr<Stair> selectedStair() {
        const ElementLinkList* selection = plan().getSelection(); // the drawing's own
        if (!selection || selection->size() != 1)
            return nullptr;
        std::unique_ptr<Element> e(plan().getElement(*(*selection)[0]));
        return std::unique_ptr<Stair>(dynamic_cast<Stair*>(e.release()));
    }
    std::size_t disabledClicks(int item) const {
        std::size_t n = 0;
        for (const auto& e : host_->log().entries())
            n += e.area == "dialogs" && e.service == "click" &&
                 e.args.find("item " + std::to_string(item) + " [disabled]") != std::string::npos;
        return n;
    }
};

void expectNear(const std::vector<double>& got, const std::vector<double>& want, const char* what) {
    ASSERT_EQ(got.size(), want.size()) << what;
    for (std::size_t i = 0; i < got.size(); ++i)
        EXPECT_NEAR(got[i], want[i], 1e-7) << what << " row " << i;
}

TEST_F(StairCreatorTest, APlacedStairIsCreatedAgainOnTheClickedPath) {
    const std::size_t steps = host_->undoSteps().size();
    // A flight, a landing (the curved edges unavailable until its node), a flight that turns at its end.
    host_->input().queue({Step::click(3, 0), Step::palette(kLandingItem), Step::palette(2), Step::palette(3),
                          Step::palette(4), Step::click(4.2, 0.4), Step::palette(kFlightItem), Step::click(7.2, 0.3),
                          Step::click(7.2, 3), Step::click(7.2, 3)});
    const hostapi::Guid placed = place(0, 0);
    EXPECT_FALSE(elements().contains(placed));
    for (const int item : {2, 3, 4})
        EXPECT_EQ(disabledClicks(item), 1u) << item;
    EXPECT_EQ(host_->input().inputRequests().at(0).prompt, "Click to add a node to the stair path");

    const auto stair = selectedStair();
    ASSERT_NE(stair, nullptr);
    EXPECT_NEAR(stair->getPosition().getX(), 0, 1e-9);
    EXPECT_NEAR(stair->getPosition().getY(), 0, 1e-9);
    EXPECT_NEAR(stair->getAngle(), 0, 1e-9);
    EXPECT_EQ(column<IntegerParameter>(*stair, "nFlights").at(0), 3);
    EXPECT_EQ(types(*stair), (std::vector<std::string>{"Flight", "Landing", "Flight"}));
    // The nodes after a change of kind went onto the straight continuation: (4.2, 0) and (7.2, 0).
    expectNear(column<LengthParameter>(*stair, "legLength"), {3, 1.2, 3, 3, 0}, "legLength");
    EXPECT_NEAR(column<AngleParameter>(*stair, "legCornerAngle").at(2), std::numbers::pi / 2, 1e-7);
    EXPECT_FALSE(stair->isNew());
    EXPECT_EQ(stair->getVersionNumber(), 1);
    // The part ran on the design: its sides have the four legs.
    EXPECT_EQ(column<IntegerParameter>(*stair, "railingLegN"), (std::vector<double>{4, 4}));
    EXPECT_TRUE(elements().isObserved(stair->getLink().getGuid().getRecord()));
    EXPECT_EQ(host_->undoSteps().size(), steps);
}

// While the cursor moves the stair is previewed: its two sides thin and solid, a dashed line across it at
// every tread of the flight, the stair's end left out.
TEST_F(StairCreatorTest, ThePreviewShowsTheSidesAndTreadsOfTheStair) {
    host_->input().queue({Step::move(3, 0), Step::cancel()});
    place(0, 0);
    int call = 0;
    for (const auto& entry : host_->input().rubberLines())
        if (entry.line.end.x == 3 && entry.line.end.y == 0)
            call = entry.feedbackCall;
    ASSERT_NE(call, 0);
    std::vector<double> sides, treads;
    for (const auto& entry : host_->input().rubberLines()) {
        if (entry.feedbackCall != call)
            continue;
        const auto& l = entry.line;
        if (std::fabs(std::fabs(l.start.y) - 0.5) < 1e-9 && std::fabs(l.end.y - l.start.y) < 1e-9) {
            EXPECT_EQ(l.kind, 0);
            EXPECT_NEAR(std::fabs(l.end.x - l.start.x), 3, 1e-9);
            sides.push_back(l.start.y);
        } else if (std::fabs(l.end.x - l.start.x) < 1e-9) {
            if (treads.empty() || std::fabs(treads.back() - l.start.x) > 1e-9)
                treads.push_back(l.start.x);
        }
    }
    EXPECT_EQ(sides.size(), 2u);
    // Ten treads of 0.3 on a flight 3 long (going 0.28): lines at 0, 0.3, ... 2.7.
    ASSERT_EQ(treads.size(), 10u);
    for (std::size_t j = 0; j < treads.size(); ++j)
        EXPECT_NEAR(treads[j], 0.3 * double(j), 1e-9) << j;
}

TEST_F(StairCreatorTest, ACancelledPathLeavesNoStair) {
    host_->input().queue({Step::click(3, 0), Step::cancel()});
    const hostapi::Guid placed = place(1, 1);
    EXPECT_FALSE(elements().contains(placed));
    EXPECT_EQ(selectedStair(), nullptr);
    std::vector<hostapi::Guid> objects;
    elements().listElements(Object::TypeCode, objects);
    EXPECT_TRUE(objects.empty());
}

// An older stair is upgraded without a path; a copy keeps its path; both are observed.
TEST_F(StairCreatorTest, OlderAndCopiedStairsKeepTheirPaths) {
    const hostapi::Guid older = place(1, 1, {{"kestVersionNumber", 0}});
    ASSERT_TRUE(elements().contains(older));
    EXPECT_TRUE(host_->input().inputRequests().empty());
    std::unique_ptr<Element> upgraded(plan().getElement(ElementLink(Guid(older), &plan())));
    auto* stair = dynamic_cast<Stair*>(upgraded.get());
    ASSERT_NE(stair, nullptr);
    EXPECT_FALSE(stair->isNew());
    EXPECT_EQ(stair->getVersionNumber(), 1);
    EXPECT_TRUE(elements().isObserved(older));

    host_->input().queue({Step::click(2, 0), Step::click(2, 0)});
    place(0, 0);
    const auto pathed = selectedStair();
    ASSERT_NE(pathed, nullptr);
    const std::size_t requests = host_->input().inputRequests().size();
    const auto copies = elements().copyElements({pathed->getLink().getGuid().getRecord()}, 0, 5);
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(host_->input().inputRequests().size(), requests);
    std::unique_ptr<Element> copy(plan().getElement(ElementLink(Guid(copies[0]), &plan())));
    ASSERT_NE(dynamic_cast<Stair*>(copy.get()), nullptr);
    EXPECT_EQ(column<LengthParameter>(static_cast<Stair&>(*copy), "legLength"),
              column<LengthParameter>(*pathed, "legLength"));
    EXPECT_TRUE(elements().isObserved(copies[0]));
}

TEST_F(StairCreatorTest, WithSpaceHeldTheStairFollowsAPolylineAndRelatesToIt) {
    PolyLine line;
    line.loadDefaultRecord();
    CadPolygon polygon(4, 0, false);
    for (const double x : {0.0, 3.0, 4.2, 7.2})
        polygon.addVertex(new PolyPoint(CadPoint(x, 2, 0), 0.0, 0), kNotFound);
    polygon.setClosed(false);
    line.setPolygonCopy(polygon);
    ASSERT_TRUE(plan().storeElement(line, true));

    standin::environmentAreas().system.setKeyDown(kSpace, true);
    place(7.2, 2); // on the polyline's far end: traced from there
    standin::environmentAreas().system.setKeyDown(kSpace, false);
    EXPECT_TRUE(host_->input().inputRequests().empty());
    const auto stair = selectedStair();
    ASSERT_NE(stair, nullptr);
    EXPECT_NEAR(stair->getPosition().getX(), 7.2, 1e-9);
    EXPECT_NEAR(stair->getAngle(), std::numbers::pi, 1e-9);
    EXPECT_EQ(types(*stair), (std::vector<std::string>{"Flight", "Landing", "Flight"}));
    expectNear(column<LengthParameter>(*stair, "legLength"), {3, 1.2, 3, 0}, "legLength");

    ElementLinkList related;
    stair->getRelatedElements(related);
    ASSERT_EQ(related.size(), 1u);
    EXPECT_EQ(related[0]->getGuid(), line.getLink().getGuid());
    ElementLinkList back;
    line.getRelatedElements(back);
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0]->getGuid(), stair->getLink().getGuid());

    // Off every path there is no source: the interactive input starts.
    standin::environmentAreas().system.setKeyDown(kSpace, true);
    host_->input().queue(Step::cancel());
    place(0, 5);
    EXPECT_EQ(host_->input().inputRequests().size(), 1u);
}

} // namespace
} // namespace stairstest
