// The modeller's walls: connections found from the walls' centre lines, plan polygons trimmed at the
// joints, and bodies whose side faces the joined walls and the openings shape.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "standin/ElementDatabase.h"
#include "standin/Modeller.h"

namespace {

using hostapi::Coord;
using hostapi::Guid;
namespace wallconn = hostapi::wallconn;

class WallModellerTest : public ::testing::Test {
protected:
    // A wall 0.2 thick and 3 high whose centre line runs from a to b, of the priority level.
    Guid addWall(Coord a, Coord b, std::int32_t level = 5, double arc = 0.0) {
        hostapi::ElementRecord r;
        r.header.typeID = hostapi::elemtype::Wall;
        r.wall.begin = a;
        r.wall.end = b;
        r.wall.thickness = 0.2;
        r.wall.referenceOffset = 0.1;
        r.wall.height = 3;
        r.wall.arcAngle = arc;
        r.wall.junctionPriority = level * 100 + 4200;
        return db.addElement(r);
    }
    Guid addOpening(const Guid& wall, std::int16_t type, double sill) {
        hostapi::ElementRecord r;
        r.header.typeID = type;
        r.opening.owner = wall;
        r.opening.objLoc = 2.5;
        r.opening.width = 1.2;
        r.opening.height = 1.5;
        r.opening.sill = sill;
        return db.addElement(r);
    }
    static void expectCorners(const standin::WallPlan& plan, const std::vector<Coord>& want) {
        ASSERT_TRUE(plan.polygon);
        ASSERT_EQ(plan.corners.size(), want.size());
        for (std::size_t i = 0; i < want.size(); ++i) {
            EXPECT_NEAR(plan.corners[i].x, want[i].x, 1e-9) << i;
            EXPECT_NEAR(plan.corners[i].y, want[i].y, 1e-9) << i;
        }
    }
    // The faces of the wall's body turned towards the direction (within 1e-6), with their contour counts.
    std::vector<int> facesTowards(const Guid& wall, hostapi::Coord3D way) {
        std::vector<int> contours;
        for (const standin::Body3D& body : modeller.bodiesOf(wall))
            for (const standin::Body3D::Polygon& p : body.polygons) {
                const hostapi::Vector3D& v = body.vectors[std::size_t(std::abs(p.normal) - 1)];
                const double k = p.normal < 0 ? -1 : 1;
                if (std::fabs(k * v.x - way.x) < 1e-6 && std::fabs(k * v.y - way.y) < 1e-6 &&
                    std::fabs(k * v.z - way.z) < 1e-6)
                    contours.push_back(1 + int(std::count(p.edges.begin(), p.edges.end(), 0)));
            }
        return contours;
    }

    standin::ElementDatabase db;
    standin::Modeller modeller{db};
};

TEST_F(WallModellerTest, JointsAreFoundAndTrimTheBands) {
    const Guid a = addWall({0, 0}, {5, 0});
    const Guid b = addWall({5, 0}, {5, 4});
    const Guid c = addWall({2.5, 0}, {2.5, -3});
    addWall({20, 0}, {25, 0}); // on its own

    const standin::WallPlan pa = modeller.wallPlan(a);
    ASSERT_EQ(pa.lists[wallconn::AtEnd].size(), 1u);
    EXPECT_EQ(pa.lists[wallconn::AtEnd][0].wall, b);
    EXPECT_TRUE(pa.lists[wallconn::AtEnd][0].atBegin);
    ASSERT_EQ(pa.lists[wallconn::OppositeSide].size(), 1u); // C's begin against A's side
    EXPECT_EQ(pa.lists[wallconn::OppositeSide][0].wall, c);
    EXPECT_TRUE(pa.lists[wallconn::AtBegin].empty());
    // Equal priorities: mitred.
    expectCorners(pa, {{0, -0.1}, {5.1, -0.1}, {4.9, 0.1}, {0, 0.1}});
    const standin::WallPlan pc = modeller.wallPlan(c);
    ASSERT_EQ(pc.lists[wallconn::ReferenceSide].size(), 1u);
    EXPECT_EQ(pc.lists[wallconn::ReferenceSide][0].wall, a);
    // A T-joined wall stops at the near face.
    expectCorners(pc, {{2.4, -0.1}, {2.4, -3}, {2.6, -3}, {2.6, -0.1}});

    // Unequal priorities: the higher wall runs to the outer corner, the lower stops at its face.
    db.stored(a)->wall.junctionPriority = 4900;
    expectCorners(modeller.wallPlan(a), {{0, -0.1}, {5.1, -0.1}, {5.1, 0.1}, {0, 0.1}});
    expectCorners(modeller.wallPlan(b), {{5.1, 0.1}, {5.1, 4}, {4.9, 4}, {4.9, 0.1}});

    // A curved wall keeps its band with arcs.
    const standin::WallPlan curved = modeller.wallPlan(addWall({30, 0}, {35, 5}, 5, std::acos(-1.0) / 2));
    ASSERT_TRUE(curved.polygon);
    EXPECT_EQ(curved.sweeps, (std::vector<double>{std::acos(-1.0) / 2, 0.0, -std::acos(-1.0) / 2, 0.0}));
}

TEST_F(WallModellerTest, SideFacesAreInterruptedByJoinedWallsAndPiercedByOpenings) {
    const Guid a = addWall({0, 0}, {5, 0}, 5);
    const Guid c = addWall({2.5, 0}, {2.5, -3}, 5);
    // The right face (towards -y) falls into two faces on either side of C, the left face stays whole.
    EXPECT_EQ(facesTowards(a, {0, -1, 0}), (std::vector<int>{1, 1}));
    EXPECT_EQ(facesTowards(a, {0, 1, 0}), (std::vector<int>{1}));
    db.stored(c)->wall.junctionPriority = 4500; // lower: it butts against the face
    EXPECT_EQ(facesTowards(a, {0, -1, 0}), (std::vector<int>{1}));

    // A window is a hole through both faces, with its jambs, head and sill; a door opens the lower edge.
    const Guid window = addOpening(a, hostapi::elemtype::Window, 0.9);
    EXPECT_EQ(facesTowards(a, {0, 1, 0}), (std::vector<int>{2}));
    EXPECT_EQ(facesTowards(a, {1, 0, 0}).size(), 2u); // the end face and a jamb
    EXPECT_EQ(facesTowards(a, {0, 0, 1}).size(), 2u); // the top and the sill
    db.stored(window)->opening.sill = 0;
    db.stored(window)->header.typeID = hostapi::elemtype::Door;
    EXPECT_EQ(facesTowards(a, {0, 1, 0}), (std::vector<int>{1}));
    EXPECT_EQ(facesTowards(a, {0, 0, 1}).size(), 1u);
}

} // namespace
