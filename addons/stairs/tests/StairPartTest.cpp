// The stand-in's stair part behaviour as the stair's parameter exchange runs it: the sides the part reports
// follow the written design, and a railing fitted to a side takes its nodes.
#include "StairsFixture.h"
#include "data/PartParameters.h"
#include "data/Railing.h"
#include "data/Stair.h"

#include "geometry/CadPolygon.h"
#include "geometry/Tolerance.h"
#include "model/Project.h"
#include "model/Views.h"
#include "standin/StairParts.h"

#include <vector>

namespace stairstest {
namespace {

class StairPartTest : public StairsTest {
protected:
    void SetUp() override {
        StairsTest::SetUp();
        host_->library().setBehaviour("Kestrova Stair", &standin::stairPartBehaviour);
        host_->library().setBehaviour("Kestrova Railing", &standin::railingPartBehaviour);
        host_->openProject("/tmp/ziduva-stair-part.pln");
    }
    // A placed stair with the path's design: stored, then committed, so that the part's script runs on it.
    static std::unique_ptr<Stair> placed(const StairNodes& nodes) {
        auto stair = std::make_unique<Stair>(true, std::int32_t(Stair::Variation));
        Plan& plan = *Host::instance().getProject()->getPlan();
        // Not a stair placed by the user: the creator leaves it alone.
        findTyped<BooleanParameter>(stair->getParameters(), "isNew")->putValue(false, 0, 0);
        EXPECT_TRUE(plan.storeElement(*stair, true));
        StairParameters(stair->getParameters(), false).writeDesign(nodes);
        EXPECT_TRUE(plan.storeElement(*stair));
        stair->setNew(false);
        return stair;
    }
    static StairNodes path(const std::vector<std::pair<double, double>>& points, double lastSweep = 0.0) {
        StairNodes nodes;
        for (std::size_t i = 0; i < points.size(); ++i)
            nodes.push_back(std::make_unique<StairPoint>(
                PolyPoint(CadPoint(points[i].first, points[i].second, 0), i + 1 == points.size() ? lastSweep : 0.0, 0),
                StairPoint::Flight));
        return nodes;
    }
};

TEST_F(StairPartTest, TheSidesFollowTheDesignAndARailingTakesThem) {
    const auto placedStair = placed(path({{0, 0}, {3, 0}, {3, 2}}));
    Stair& stair = *placedStair;
    std::vector<CadPolygon> sides;
    ASSERT_TRUE(stair.exportRailingLegs(sides));
    ASSERT_EQ(sides.size(), 2u);
    // One turning flight of 17 treads (5 / 0.28), 0.175 each, spread by length; mitred at the corner.
    const double rise = 17 * 0.175;
    const double want[2][3][3] = {{{0, -0.5, 0}, {3.5, -0.5, rise * 3 / 5}, {3.5, 2, rise}},
                                  {{0, 0.5, 0}, {2.5, 0.5, rise * 3 / 5}, {2.5, 2, rise}}};
    for (int s = 0; s < 2; ++s) {
        SCOPED_TRACE(s);
        ASSERT_EQ(sides[s].getVertexCount(), 3);
        for (int j = 0; j < 3; ++j) {
            EXPECT_NEAR(sides[s][j]->getX(), want[s][j][0], 1e-9) << j;
            EXPECT_NEAR(sides[s][j]->getY(), want[s][j][1], 1e-9) << j;
            EXPECT_NEAR(sides[s][j]->getZ(), want[s][j][2], 1e-9) << j;
        }
    }
    EXPECT_NEAR(cellOf(*findTyped<LengthParameter>(stair.getParameters(), "zzyzx"), 0, 0), rise, 1e-9);

    Railing railing;
    ASSERT_TRUE(railing.updateFromStair(stair, 1, false));
    const auto* x = findTyped<LengthParameter>(railing.getParameters(), "legX");
    ASSERT_EQ(x->getDim1(), 3u);
    EXPECT_NEAR(cellOf(*x, 1, 0), 2.5, 1e-9);
}

// An arc leg: each side is read back with the sweep of the leg it runs beside.
TEST_F(StairPartTest, AnArcSideIsReadBackWithItsSweep) {
    const auto placedStair = placed(path({{0, 0}, {2, 2}}, kPi / 2));
    Stair& stair = *placedStair;
    std::vector<CadPolygon> sides;
    ASSERT_TRUE(stair.exportRailingLegs(sides));
    for (const CadPolygon& side : sides) {
        ASSERT_EQ(side.getVertexCount(), 2);
        EXPECT_NEAR(side[1]->sweep, kPi / 2, 1e-9);
    }
}

} // namespace
} // namespace stairstest
