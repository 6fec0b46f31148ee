// The geometry of stair paths: the sideways offset, tracing from drafting elements and polygons, and the
// node guide's straight continuation and going snap.
#include "data/StairPathGeometry.h"
#include "StairsFixture.h"
#include "data/Stair.h"

#include "elements/DraftingLines.h"
#include "geometry/CadArc.h"
#include "geometry/CadPolygon.h"
#include "geometry/InterPoint.h"
#include "geometry/Tolerance.h"
#include "geometry/Vector3.h"

#include <cmath>
#include <vector>

namespace stairstest {
namespace {

// One row of a test path. {x, y} alone is a flight node reached by a straight leg; kind and sweep
// describe the leg that ends at the node.
struct Node {
    double x, y;
    int kind = StairPoint::Flight;
    double sweep = 0.0;
};

StairNodes pathOf(const std::vector<Node>& nodes) {
    StairNodes path;
    for (const Node& n : nodes)
        path.push_back(std::make_unique<StairPoint>(PolyPoint(CadPoint(n.x, n.y, 0.0), n.sweep, 0), n.kind));
    return path;
}

std::vector<Node> nodesOf(const StairNodes& path) {
    std::vector<Node> nodes;
    for (const auto& p : path) {
        // A node that is not a StairPoint gets kind -1, which no wanted node carries, so the
        // comparison reports it.
        const auto* s = dynamic_cast<const StairPoint*>(p.get());
        nodes.push_back({p->getPoint().getX(), p->getPoint().getY(), s ? s->kind : -1, p->getPoint().sweep});
    }
    return nodes;
}

void expectNodes(const StairNodes& path, const std::vector<Node>& want) {
    const std::vector<Node> got = nodesOf(path);
    // Asserted first, since want[i] could otherwise be read past its end. A failed ASSERT leaves
    // only this helper; the calling test goes on.
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_NEAR(got[i].x, want[i].x, 1e-9) << "node " << i;
        EXPECT_NEAR(got[i].y, want[i].y, 1e-9) << "node " << i;
        EXPECT_EQ(got[i].kind, want[i].kind) << "node " << i;
        EXPECT_NEAR(got[i].sweep, want[i].sweep, 1e-9) << "node " << i;
    }
}

CadPolygon polygonOf(const std::vector<Node>& nodes, bool closed) {
    CadPolygon polygon(0, 0, closed);
    for (const Node& n : nodes)
        polygon.addVertex(new PolyPoint(CadPoint(n.x, n.y, 0), n.sweep, 0), kNotFound);
    polygon.setClosed(closed);
    return polygon;
}

TEST(StairPathOffset, MovesThePathToTheRightOfTravel) {
    // Heads along +x and then down, so its right-hand side is y -0.5 on the first leg and x 2 -
    // 0.5 = 1.5 on the second. Those lines cross at (1.5, -0.5), the new corner; the last node
    // moves only across its leg, to (1.5, -1).
    const std::vector<Node> l = {{0, 0}, {2, 0, StairPoint::Landing}, {2, -1}};
    struct Case {
        const char* name;
        std::vector<Node> path;
        CadPoint by;
        bool answer;
        std::vector<Node> result;
    };
    const Case cases[] = {
        {"x not 0", l, CadPoint(0.1, 0.5, 0), true, l},
        {"y 0", l, CadPoint(0, 0, 0), true, l},
        {"one node", {{1, 1}}, CadPoint(0, 0.5, 0), true, {{1, 1}}},
        {"straight run", {{0, 0}, {1, 0}, {3, 0}}, CadPoint(0, 0.5, 0), true, {{0, -0.5}, {1, -0.5}, {3, -0.5}}},
        {"L turning right, joined where the offset legs cross",
         l,
         CadPoint(0, 0.5, 0),
         true,
         {{0, -0.5}, {1.5, -0.5, StairPoint::Landing}, {1.5, -1}}},
        {"L turning right, offset to the left: the legs' lines meet",
         l,
         CadPoint(0, -0.5, 0),
         true,
         {{0, 0.5}, {2.5, 0.5, StairPoint::Landing}, {2.5, -1}}},
        {"a turn back: the offset legs never meet",
         {{0, 0}, {2, 0}, {0, 0}},
         CadPoint(0, 0.5, 0),
         false,
         {{0, 0}, {2, 0}, {0, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Built afresh for each case because offsetStairPath changes the nodes in place.
        StairNodes path = pathOf(c.path);
        EXPECT_EQ(offsetStairPath(c.by, path), c.answer);
        expectNodes(path, c.result);
    }

    // An arc segment stays an arc of the same sweep, its radius grown by the offset.
    StairNodes arc = pathOf({{0, 0}, {2, 0, StairPoint::Flight, kPi / 2}});
    // Taken before the call, which rewrites the nodes. A chord of 2 with a quarter turn has radius
    // 1 / sin(45°) = 1.414; the positive sweep puts the centre on the left of travel, so moving
    // right by 0.25 gives 1.664.
    const PolyEdge before(arc[0]->getPoint(), arc[1]->getPoint());
    ASSERT_TRUE(offsetStairPath(CadPoint(0, 0.25, 0), arc));
    const PolyEdge after(arc[0]->getPoint(), arc[1]->getPoint());
    EXPECT_NEAR(after.getSweep(), kPi / 2, 1e-9);
    EXPECT_NEAR(after.getRadius(false), before.getRadius(false) + 0.25, 1e-9);
}

// Nearly equal distances count as equal and keep their insertion order: 1.0, 1.000001 and
// 0.9999995 lie within 1.5e-6 of each other, so 0.9999995 stays last of the three although it is
// the nearest.
TEST(StairPathOffset, SortingByDistanceKeepsTheOrderOfCloseOnes) {
    List<InterPoint> points;
    for (const double x : {3.0, 1.0, 1.000001, 2.0, 0.9999995})
        points.push_back(new InterPoint(CadPoint(x, 0, 0), int(x * 10), 0));
    sortByDistance(points, CadPoint(0, 0, 0));
    std::vector<double> xs;
    for (const InterPoint* p : points)
        xs.push_back(p->getX());
    EXPECT_EQ(xs, (std::vector<double>{1.0, 1.000001, 0.9999995, 2.0, 3.0}));

    // 2.9 is 10 * 0.28 + 0.1, and the remainder takes the sign of the first argument. 0.84 - 1e-7
    // misses three steps by less than the tolerance 1e-5, so it gives exactly 0 and not nearly
    // 0.28.
    EXPECT_NEAR(roundedRemainder(2.9, 0.28, 1e-5), 0.1, 1e-9);
    EXPECT_NEAR(roundedRemainder(-2.9, 0.28, 1e-5), -0.1, 1e-9);
    EXPECT_EQ(roundedRemainder(0.28 * 3 - 1e-7, 0.28, 1e-5), 0.0);
}

class StairTracingTest : public StairsTest {};

TEST_F(StairTracingTest, TracedPolygonsAlternateFlightsAndLandingsAlongAStraightRun) {
    Stair stair(true, std::int32_t(Stair::Variation));
    StairNodes path;
    const std::vector<Node> run = {{0, 0}, {3, 0}, {4.2, 0}, {7.2, 0}};
    // The leg to (4.2, 0) goes straight on from a flight and so becomes a landing; the next goes
    // straight on again and is a flight once more. The call replaces what path held, which lets
    // the test reuse it.
    ASSERT_TRUE(stair.pathFromPolygon(polygonOf(run, false), path));
    expectNodes(path, {{0, 0}, {3, 0}, {4.2, 0, StairPoint::Landing}, {7.2, 0}});

    // A corner keeps the kind.
    ASSERT_TRUE(stair.pathFromPolygon(polygonOf({{0, 0}, {3, 0}, {3, 3}, {3, 4}}, false), path));
    expectNodes(path, {{0, 0}, {3, 0}, {3, 3}, {3, 4, StairPoint::Landing}});

    // From the end nearer the stair, an arc keeping its shape; vertex 0 on a tie.
    stair.setPosition(CadPoint(8, 0, 0));
    ASSERT_TRUE(stair.pathFromPolygon(polygonOf({{0, 0}, {4, 0}, {7, 0, StairPoint::Flight, 0.5}}, false), path));
    // The end at 7 is 1 away from the stair and the end at 0 is 8 away, so the order is reversed.
    // The sweep moves to the node that now ends the arc leg, and its sign flips with the
    // direction.
    expectNodes(path, {{7, 0}, {4, 0, StairPoint::Flight, -0.5}, {0, 0}});
    // x 3.5 is midway between the ends, so neither is nearer.
    stair.setPosition(CadPoint(3.5, 1, 0));
    ASSERT_TRUE(stair.pathFromPolygon(polygonOf({{0, 0}, {7, 0}}, false), path));
    expectNodes(path, {{0, 0}, {7, 0}});

    EXPECT_FALSE(stair.pathFromPolygon(polygonOf(run, true), path));
    EXPECT_FALSE(stair.pathFromPolygon(polygonOf({{1, 1}}, false), path));
}

TEST_F(StairTracingTest, DraftingElementsGiveOpenPaths) {
    LineElement line;
    line.setPosition(CadPoint(1, 2, 0));
    line.setEndPoint(CadPoint(4, 2, 0));
    std::unique_ptr<CadPolygon> path = pathFromElement(line);
    ASSERT_NE(path, nullptr);
    EXPECT_FALSE(path->isClosed());
    ASSERT_EQ(path->getVertexCount(), 2);
    EXPECT_NEAR((*path)[1]->getX(), 4, 1e-9);

    const Vector3 up(0, 0, 1);
    Circle arc(CadArc(CadPoint(0, 0, 0), 2.0, kPi / 2, 0.0, up));
    // The quarter arc runs from (2, 0) to (0, 2), with its sweep on the second vertex, the end of
    // the leg.
    path = pathFromElement(arc);
    ASSERT_NE(path, nullptr);
    ASSERT_EQ(path->getVertexCount(), 2);
    EXPECT_NEAR((*path)[0]->getX(), 2, 1e-9);
    EXPECT_NEAR((*path)[1]->getY(), 2, 1e-9);
    EXPECT_NEAR((*path)[1]->sweep, kPi / 2, 1e-9);
    Circle full(CadArc(CadPoint(0, 0, 0), 2.0, kTwoPi, 0.0, up));
    EXPECT_EQ(pathFromElement(full), nullptr);

    PolyLine open(new CadPolygon(polygonOf({{0, 0}, {1, 0}, {2, 0}, {3, 0}}, false)));
    path = pathFromElement(open);
    ASSERT_NE(path, nullptr);
    EXPECT_EQ(path->getVertexCount(), 4);
    PolyLine closed(new CadPolygon(polygonOf({{0, 0}, {1, 0}, {1, 1}, {0, 0}}, true)));
    EXPECT_EQ(pathFromElement(closed), nullptr);
}

// 2.9 / 0.28 is 10.36, which rounds to 10 goings or 2.8; 2.95 / 0.28 is 10.54, which rounds to 11
// or 3.08. The projection needs two earlier nodes for a direction: (4.2, 0.4) drops onto the line
// through (0, 0) and (3, 0) at (4.2, 0).
TEST(StairGuideTest, ANewKindContinuesStraightOnAndFlightsSnapToWholeGoings) {
    struct Case {
        const char* name;
        std::vector<Node> path;
        Node clicked;
        StairPathData settings;
        Node placed;
    };
    StairPathData going;
    going.goingMeasurement = 1;
    StairPathData changed = going;
    changed.kindChanged = true;
    // With the going snap off, only the projection can move the node.
    changed.goingMeasurement = 0;
    // Each copy departs from going in one field, so a row that leaves 2.9 alone shows that this
    // field switches the snap off.
    StairPathData byLength = going, byCount = going, curved = going;
    byLength.goingMeasurement = 0;
    byCount.goingMeasurement = 2;
    curved.mode = 1;
    const Case cases[] = {
        {"2.9 snaps down", {{0, 0}}, {2.9, 0}, going, {2.8, 0}},
        {"2.95 snaps up", {{0, 0}}, {2.95, 0}, going, {3.08, 0}},
        {"a whole number of goings stays", {{0, 0}}, {2.8, 0}, going, {2.8, 0}},
        {"measured by length", {{0, 0}}, {2.9, 0}, byLength, {2.9, 0}},
        {"measured by tread count", {{0, 0}}, {2.9, 0}, byCount, {2.9, 0}},
        {"an arc leg", {{0, 0}}, {2.9, 0, StairPoint::Flight, 0.5}, going, {2.9, 0, StairPoint::Flight, 0.5}},
        {"a curved mode", {{0, 0}}, {2.9, 0}, curved, {2.9, 0}},
        {"a landing", {{0, 0}}, {2.9, 0, StairPoint::Landing}, going, {2.9, 0, StairPoint::Landing}},
        {"a new kind is projected",
         {{0, 0}, {3, 0}},
         {4.2, 0.4, StairPoint::Landing},
         changed,
         {4.2, 0, StairPoint::Landing}},
        {"a new kind after one node stays", {{0, 0}}, {4.2, 0.4}, changed, {4.2, 0.4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const StairNodes path = pathOf(c.path);
        StairPoint node(PolyPoint(CadPoint(c.clicked.x, c.clicked.y, 0), c.clicked.sweep, 0), c.clicked.kind);
        StairGuide::adjustNode(path, node, c.settings);
        EXPECT_NEAR(node.getPoint().getX(), c.placed.x, 1e-9);
        EXPECT_NEAR(node.getPoint().getY(), c.placed.y, 1e-9);
        EXPECT_EQ(node.kind, c.placed.kind);
    }
}

} // namespace
} // namespace stairstest
