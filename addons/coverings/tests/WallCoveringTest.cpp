// The covering of one wall face through the stand-in host with its modeller on: placement, the single
// parameters, the face outline, the junction zones, the cut-outs and the cut angles, all read from the
// host's model of temporary copies that are gone afterwards.
#include "data/WallCovering.h"
#include "CoveringsFixture.h"

#include "elements/Wall.h"
#include "libraryparts/TypedParameters.h"
#include "model/Views.h"
#include "standin/ElementDatabaseAreas.h"
#include "standin/Modeller.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace coveringstest {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr std::int16_t kFlaggedLayer = 7;

using Rows = std::vector<std::vector<double>>;

class WallCoveringTest : public CoveringsTest {
protected:
    void SetUp() override {
        CoveringsTest::SetUp();
        standin::setModellerOn(*host_, true);
        standin::elementAreas().attributes.setLayer(1, "Layer", 0);
        standin::elementAreas().attributes.setLayer(kFlaggedLayer, "Flagged", hostapi::layerflag::StatusBit4);
    }
    static standin::ElementDatabase& db() { return standin::elementAreas().elements; }

    // A wall 0.2 thick and 3 high whose centre line runs from a to b, of the priority level.
    hostapi::Guid addWall(hostapi::Coord a, hostapi::Coord b, std::int32_t level = 5, double arc = 0.0,
                          std::int16_t layer = 1) {
        hostapi::ElementRecord r;
        r.header.typeID = hostapi::elemtype::Wall;
        r.header.layer = layer;
        r.header.homeDatabase = {hostapi::dbkind::FloorPlan, {}};
        r.wall.begin = a;
        r.wall.end = b;
        r.wall.thickness = 0.2;
        r.wall.referenceOffset = 0.1;
        r.wall.height = 3;
        r.wall.arcAngle = arc;
        r.wall.junctionPriority = level * 100 + 4200;
        return db().addElement(r);
    }
    // A window 1.2 wide and 1.5 high at 2.5 along the wall, sill 0.9.
    hostapi::Guid addWindow(const hostapi::Guid& wall) {
        hostapi::ElementRecord r;
        r.header.typeID = hostapi::elemtype::Window;
        r.header.homeDatabase = {hostapi::dbkind::FloorPlan, {}};
        r.opening.owner = wall;
        r.opening.objLoc = 2.5;
        r.opening.width = 1.2;
        r.opening.height = 1.5;
        r.opening.sill = 0.9;
        return db().addElement(r);
    }
    std::unique_ptr<WallCovering> cover(const hostapi::Guid& wall, const CadPoint& side, bool expected = true) {
        Plan& plan = *Host::instance().getPlan();
        std::unique_ptr<Element> host(plan.getElement(ElementLink(Guid(wall), &plan)));
        auto covering = std::make_unique<WallCovering>();
        covering->setSidePoint(side);
        std::vector<hostapi::Guid> before;
        db().listElements(0, before);
        Drawing* current = Host::instance().getCurrentDrawing();
        EXPECT_EQ(covering->updateFromWall(*host), expected);
        std::vector<hostapi::Guid> after;
        db().listElements(0, after);
        EXPECT_EQ(after, before) << "a temporary element is left";
        EXPECT_EQ(Host::instance().getCurrentDrawing(), current);
        return covering;
    }
    static Rows rowsOf(Covering& covering, const char* name) {
        auto* p = dynamic_cast<RealParameter*>(covering.findParameter(String(name)));
        Rows rows;
        if (!p)
            return rows;
        for (std::uint64_t r = 0; r < p->getDim1(); ++r) {
            rows.emplace_back();
            for (std::uint64_t c = 0; c < p->getDim2(); ++c)
                rows.back().push_back(p->getValue(r, c));
        }
        return rows;
    }
    static double single(Covering& covering, const char* name) {
        const Rows rows = rowsOf(covering, name);
        return rows.empty() ? std::nan("") : rows[0][0];
    }
    static bool flag(Covering& covering, const char* name) {
        auto* p = dynamic_cast<BooleanParameter*>(covering.findParameter(String(name)));
        return p && !p->getValues().empty() && p->getValues().front();
    }
    static void expectRows(const Rows& got, const Rows& want) {
        ASSERT_EQ(got.size(), want.size());
        for (std::size_t r = 0; r < want.size(); ++r) {
            ASSERT_EQ(got[r].size(), want[r].size()) << r;
            for (std::size_t c = 0; c < want[r].size(); ++c)
                EXPECT_NEAR(got[r][c], want[r][c], 1e-6) << r << " " << c;
        }
    }
    // The points of a row of (x, y) pairs from the column, in order of x then y.
    static std::vector<std::pair<double, double>> pointsOf(const std::vector<double>& row, std::size_t from) {
        std::vector<std::pair<double, double>> points;
        for (std::size_t c = from; c + 1 < row.size(); c += 2)
            points.emplace_back(std::round(row[c] * 1e6) / 1e6, std::round(row[c + 1] * 1e6) / 1e6);
        std::sort(points.begin(), points.end());
        return points;
    }
    static std::vector<std::pair<double, double>> corners(double x0, double y0, double x1, double y1) {
        return {{x0, y0}, {x0, y1}, {x1, y0}, {x1, y1}};
    }
};

TEST_F(WallCoveringTest, OneWallFace) {
    const hostapi::Guid wall = addWall({0, 0}, {5, 0});
    {
        SCOPED_TRACE("without junctions or openings");
        std::unique_ptr<WallCovering> c = cover(wall, CadPoint(2.5, -0.4, 0));
        EXPECT_NEAR(c->getPosition().x, 0.0, 1e-9);
        EXPECT_NEAR(c->getPosition().y, -0.1, 1e-9);
        EXPECT_NEAR(c->getAngle(), 0.0, 1e-9);
        EXPECT_TRUE(flag(*c, "ac_refside"));
        EXPECT_NEAR(single(*c, "ac_wall_length"), 5.0, 1e-9);
        EXPECT_NEAR(single(*c, "ac_wall_height"), 3.0, 1e-9);
        EXPECT_NEAR(single(*c, "ac_wall_radius"), 0.0, 1e-9);
        Rows poly = rowsOf(*c, "ac_wall_poly");
        std::vector<double> flat;
        for (const auto& row : poly)
            flat.insert(flat.end(), row.begin(), row.end());
        EXPECT_EQ(poly.size(), 4u);
        EXPECT_EQ(pointsOf(flat, 0), corners(0, 0, 5, 3));
        expectRows(rowsOf(*c, "ac_side_poly"), {{0, 0}});
        expectRows(rowsOf(*c, "ac_wd_poly"), {{0, 0}});
        expectRows(rowsOf(*c, "ac_angles"), {{kPi / 2, kPi / 2}});
    }
    {
        SCOPED_TRACE("the other side");
        EXPECT_FALSE(flag(*cover(wall, CadPoint(2.5, 0.4, 0)), "ac_refside"));
    }
    {
        SCOPED_TRACE("a window");
        addWindow(wall);
        const Rows cut = rowsOf(*cover(wall, CadPoint(2.5, -0.4, 0)), "ac_wd_poly");
        ASSERT_EQ(cut.size(), 1u);
        ASSERT_EQ(cut[0].size(), 9u);
        EXPECT_NEAR(cut[0][0], 0.1016, 1e-9);
        EXPECT_EQ(pointsOf(cut[0], 1), corners(1.9, 0.9, 3.1, 2.4));
    }
}

TEST_F(WallCoveringTest, AWallJoinedToTheFace) {
    const hostapi::Guid wall = addWall({0, 0}, {5, 0});
    const hostapi::Guid joined = addWall({2.5, 0}, {2.5, -3}, 5, 0.0, kFlaggedLayer);
    {
        SCOPED_TRACE("on the covered side, on a flagged layer");
        std::unique_ptr<WallCovering> c = cover(wall, CadPoint(2.5, -0.4, 0));
        expectRows(rowsOf(*c, "ac_side_poly"), {{2.4, 0, 2.6, 3}});
        expectRows(rowsOf(*c, "ac_angles"), {{kPi / 2, 2.3561945}, {0.7853982, kPi / 2}});
        const standin::AttributeTable::Entry* layer = standin::elementAreas().attributes.find(2, kFlaggedLayer);
        ASSERT_NE(layer, nullptr);
        EXPECT_NE(layer->record.header.flags & hostapi::layerflag::StatusBit4, 0);
    }
    {
        SCOPED_TRACE("on the other side");
        db().stored(joined)->wall.end = {2.5, 3};
        std::unique_ptr<WallCovering> c = cover(wall, CadPoint(2.5, -0.4, 0));
        expectRows(rowsOf(*c, "ac_side_poly"), {{0, 0}});
        EXPECT_EQ(rowsOf(*c, "ac_angles").size(), 1u);
    }
}

TEST_F(WallCoveringTest, TheCornerOfAnL) {
    const hostapi::Guid a = addWall({0, 0}, {5, 0});
    const hostapi::Guid b = addWall({5, 0}, {5, 4});
    std::unique_ptr<WallCovering> ca = cover(a, CadPoint(2.5, -0.4, 0));
    EXPECT_NEAR(single(*ca, "ac_wall_length"), 5.1, 1e-9);
    expectRows({rowsOf(*ca, "ac_angles").at(0)}, {{kPi / 2, 0.7853982}});
    std::unique_ptr<WallCovering> cb = cover(b, CadPoint(5.4, 2, 0));
    EXPECT_NEAR(single(*cb, "ac_wall_length"), 4.1, 1e-9);
    expectRows({rowsOf(*cb, "ac_angles").at(0)}, {{2.3561945, kPi / 2}});
}

TEST_F(WallCoveringTest, OnlyTheStartWallOfHighestPriorityIsCopied) {
    const hostapi::Guid wall = addWall({0, 0}, {5, 0});
    addWall({0, 0}, {0, 4}, 5);
    addWall({0, 0}, {-4, 0}, 7);
    host_->log().clear();
    cover(wall, CadPoint(2.5, -0.4, 0));
    EXPECT_EQ(host_->log().count("elements", "createElement"), 2u) << host_->log().dump();
}

// Copies that would meet a wall of the project are made farther away: the wall is left alone and the
// covering is the one of a project without it.
TEST_F(WallCoveringTest, CopiesKeepClearOfTheProjectsWalls) {
    const hostapi::Guid wall = addWall({0, 0}, {5, 0});
    const hostapi::Guid far = addWall({205, 200}, {205, 204});
    const hostapi::ElementRecord before = *db().stored(far);
    std::unique_ptr<WallCovering> c = cover(wall, CadPoint(2.5, -0.4, 0));
    EXPECT_NEAR(single(*c, "ac_wall_length"), 5.0, 1e-9);
    expectRows(rowsOf(*c, "ac_angles"), {{kPi / 2, kPi / 2}});
    EXPECT_EQ(db().stored(far)->wall, before.wall);
}

TEST_F(WallCoveringTest, ACurvedWallsOuterFace) {
    const hostapi::Guid wall = addWall({0, 0}, {5, 5}, 5, kPi / 2);
    // The centre line turns left about (0, 5) with radius 5: the outer face lies on its right.
    std::unique_ptr<WallCovering> c = cover(wall, CadPoint(4, 1, 0));
    EXPECT_TRUE(flag(*c, "ac_refside"));
    EXPECT_NEAR(single(*c, "ac_wall_radius"), 5.1, 1e-6);
    EXPECT_FALSE(flag(*cover(wall, CadPoint(1, 4, 0)), "ac_refside")); // the inner face
}

} // namespace
} // namespace coveringstest
