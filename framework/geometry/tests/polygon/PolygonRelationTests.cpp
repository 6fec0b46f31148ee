// Point classification against polygons, nearest boundary points, containment, crossing, overlap.
#include "PolygonTestSupport.h"

#include "geometry/Cube.h"
#include "geometry/Line.h"

#include <memory>

namespace kestrova::testing {
namespace {

// Both ways of asking are held to the same table: classifyPoint alone, and classifyPointWithin
// with the polygon's own bounds worked out beforehand.
TEST(PolygonRelationTest, ClassifyPointCases) {
    std::unique_ptr<CadPolygon> holed(squareWithHole(10, 4, 4, 6, 6));
    // A convex polygon with a vertex level with the test points: rays may pass through vertices.
    std::unique_ptr<CadPolygon> diamond(makePolygon({{0, -2}, {2, 0}, {0, 2}, {-2, 0}}));
    // Two vertices are enough for a disc: each carries the half turn of the edge that ends at it,
    // so the unit circle is closed by the arc from (-1, 0) back to (1, 0).
    std::unique_ptr<CadPolygon> disc(makePolygon({{1, 0, kPi}, {-1, 0, kPi}}));
    // An outline with a notch whose floor lies on a horizontal run.
    std::unique_ptr<CadPolygon> notch(makePolygon({{0, 0}, {6, 0}, {6, 4}, {4, 4}, {4, 2}, {2, 2}, {2, 4}, {0, 4}}));
    // Several points sit where a simpler test would answer wrongly. (10.000001, 5) lies off the
    // edge but within kTolerance, so it counts as On. (0.8, 0.8) is inside the disc's bounding box
    // but about 1.13 from its centre, so the box alone cannot settle it. (3, 3) is in the notch,
    // between two arms that are inside, and (1, 2) is level with the notch's floor.
    struct Case {
        const CadPolygon* polygon;
        double x, y;
        int expected;
    } cases[] = {
        {holed.get(), 5, 0, position::On},                                                // on an edge
        {holed.get(), 10, 10, position::On},                                              // on a vertex
        {holed.get(), 4, 5, position::On},                                                // on the hole's edge
        {holed.get(), 5, 5, position::Outside},                                           // in the hole
        {holed.get(), 2, 2, position::Inside},     {holed.get(), 2, 5, position::Inside}, // the ray may meet the hole
        {holed.get(), 12, 5, position::Outside},   {holed.get(), 10.000001, 5, position::On},
        {diamond.get(), 0, 0, position::Inside},   {diamond.get(), -1, -1 + 1e-12, position::On},
        {diamond.get(), 1.9, 0, position::Inside}, {diamond.get(), 0, 2.5, position::Outside},
        {disc.get(), 0, 0.5, position::Inside},    {disc.get(), 0, -0.999, position::Inside},
        {disc.get(), 0.8, 0.8, position::Outside}, {disc.get(), 0, 1, position::On},
        {notch.get(), 3, 1, position::Inside},     {notch.get(), 3, 3, position::Outside},
        {notch.get(), 1, 2, position::Inside},     {notch.get(), 5, 3, position::Inside},
    };
    for (const Case& c : cases) {
        CadPoint p(c.x, c.y, 0);
        EXPECT_EQ(c.polygon->classifyPoint(p, kTolerance), c.expected) << c.x << ", " << c.y;
        Cube bounds;
        ASSERT_TRUE(c.polygon->getBoundsInto(bounds));
        EXPECT_EQ(c.polygon->classifyPointWithin(bounds, p, kTolerance), c.expected) << c.x << ", " << c.y;
    }
    EXPECT_TRUE(holed->containsPoint(CadPoint(0, 5, 0), kTolerance));
    EXPECT_FALSE(holed->containsPoint(CadPoint(5, 5, 0), kTolerance));
    // A polygon with no vertices has no bounds: getBoundsInto returns false and leaves the
    // caller's box as it was, so a caller has to look at the result before using the box.
    // Classification still answers Outside, even with a box that covers the point.
    CadPolygon empty;
    EXPECT_EQ(empty.classifyPoint(CadPoint(), kTolerance), position::Outside);
    Cube untouched(1, 2, 3, 4, 5, 6);
    EXPECT_FALSE(empty.getBoundsInto(untouched));
    EXPECT_EQ(untouched.max.getZ(), 6.0);
    EXPECT_EQ(empty.classifyPointWithin(untouched, CadPoint(2, 3, 0), kTolerance), position::Outside);
}

TEST(PolygonRelationTest, RayThroughAVertexCountsOnlyCrossings) {
    // Unit square: the ray leaves at pi/4 and passes exactly through the corner (1, 1).
    std::unique_ptr<CadPolygon> square(rectangle(0, 0, 1, 1));
    // From (0.5, 0.5) the corner (1, 1) counts as one crossing although two edges meet there,
    // which gives Inside. From (-0.5, -0.5) the ray meets the corners (0, 0) and (1, 1), two
    // crossings, which gives Outside.
    EXPECT_EQ(square->classifyPoint(CadPoint(0.5, 0.5, 0), kTolerance), position::Inside);
    EXPECT_EQ(square->classifyPoint(CadPoint(-0.5, -0.5, 0), kTolerance), position::Outside);
    // A wedge whose tip touches the ray from below: the vertex does not count.
    std::unique_ptr<CadPolygon> wedge(makePolygon({{0, 0}, {4, 0}, {4, 3}, {3, 3}, {2, 1}, {1, 3}, {0, 3}}));
    // The ray y = x crosses the edge (2, 1)->(1, 3) at x = 5/3, then touches (3, 3), whose two
    // neighbours (4, 3) and (2, 1) both lie below it. One crossing makes the point Inside;
    // counting the touch would turn that into Outside. From (2, 2), in the gap, only the touch is
    // left, so nothing is counted.
    EXPECT_EQ(wedge->classifyPoint(CadPoint(0.5, 0.5, 0), kTolerance), position::Inside);
    EXPECT_EQ(wedge->classifyPoint(CadPoint(2, 2, 0), kTolerance), position::Outside);
}

// In the result firstTagA is the edge's number, counted from 1, and firstTagB the contour: 0 for
// the outline, 1 for the first hole.
TEST(PolygonRelationTest, ClosestBoundaryPoint) {
    std::unique_ptr<CadPolygon> holed(squareWithHole(10, 4, 4, 6, 6));
    InterPoint onEdge = holed->closestBoundaryPoint2D(CadPoint(5, -1, 0), true, kTolerance);
    EXPECT_NEAR(onEdge.x, 5.0, kExact);
    EXPECT_NEAR(onEdge.y, 0.0, kExact);
    EXPECT_EQ(onEdge.firstCode, position::On);
    EXPECT_EQ(onEdge.firstTagA, 1);
    EXPECT_EQ(onEdge.firstTagB, 0);
    // The hole's top edge y = 6 is 0.5 away, nearer than its sides at 1 and the outline's top at
    // 4.5. With the holes left out below, the same point gets y = 10 on contour 0.
    InterPoint inHole = holed->closestBoundaryPoint2D(CadPoint(5, 5.5, 0), true, kTolerance);
    EXPECT_EQ(inHole.firstTagB, 1);
    EXPECT_NEAR(inHole.y, 6.0, kExact);
    InterPoint corner = holed->closestBoundaryPoint2D(CadPoint(3.5, 3.5, 0), true, kTolerance);
    // Two hole edges meet at (4, 4) at the same distance, so the code depends on which of them is
    // reported: the point is the end of one and the start of the other. Either is accepted.
    EXPECT_TRUE(corner.firstCode == position::Start || corner.firstCode == position::End);
    EXPECT_EQ(corner.firstTagB, 1);
    InterPoint outlineOnly = holed->closestBoundaryPoint2D(CadPoint(5, 5.5, 0), false, kTolerance);
    EXPECT_EQ(outlineOnly.firstTagB, 0);
    EXPECT_NEAR(outlineOnly.y, 10.0, kExact);
    // One vertex makes no edge, so there is no nearest point. The result then has code 0 and zero
    // coordinates, and the code is what tells it from a real point at the origin.
    std::unique_ptr<CadPolygon> single(makePolygon({{1, 1}}));
    InterPoint none = single->closestBoundaryPoint2D(CadPoint(), true, kTolerance);
    EXPECT_EQ(none.firstCode, 0);
    EXPECT_EQ(none.x, 0.0);
}

// Touching the boundary is not enough, whether along an edge or at a single corner: some of the
// segment has to run through the inside. The segment from (1, 1) to (1, 5) meets the boundary only
// once, yet counts because it starts inside.
TEST(PolygonRelationTest, CrossesInterior) {
    std::unique_ptr<CadPolygon> square(rectangle(0, 0, 2, 2));
    EXPECT_FALSE(square->crossesInterior(Line(CadPoint(0, 0, 0), CadPoint(2, 0, 0)), kTolerance)); // along an edge
    EXPECT_TRUE(square->crossesInterior(Line(CadPoint(-1, 1, 0), CadPoint(3, 1, 0)), kTolerance));
    EXPECT_TRUE(square->crossesInterior(Line(CadPoint(1, 1, 0), CadPoint(1, 5, 0)), kTolerance));
    EXPECT_FALSE(square->crossesInterior(Line(CadPoint(1, 3, 0), CadPoint(3, 1, 0)), kTolerance)); // touches a vertex
    EXPECT_FALSE(square->crossesInterior(Line(CadPoint(-1, 3, 0), CadPoint(3, 3, 0)), kTolerance));
}

// The two relations treat a shared boundary differently. Containment allows it, so a polygon
// contains itself and one that shares part of an edge from inside. Overlap needs common area, so
// neighbours that share the edge x = 4 do not overlap, while a polygon wholly inside another does,
// although their outlines never meet.
TEST(PolygonRelationTest, ContainsAndOverlaps) {
    std::unique_ptr<CadPolygon> big(rectangle(0, 0, 4, 4));
    std::unique_ptr<CadPolygon> inner(rectangle(1, 1, 2, 2));
    std::unique_ptr<CadPolygon> sharing(rectangle(0, 1, 1, 2)); // shares part of an edge from inside
    std::unique_ptr<CadPolygon> poking(rectangle(3, 1, 5, 2));
    std::unique_ptr<CadPolygon> neighbour(rectangle(4, 0, 8, 4));
    std::unique_ptr<CadPolygon> corner(rectangle(3, 3, 6, 6));
    EXPECT_TRUE(big->containsPolygon(*big, kTolerance));
    EXPECT_TRUE(big->containsPolygon(*inner, kTolerance));
    EXPECT_TRUE(big->containsPolygon(*sharing, kTolerance));
    EXPECT_FALSE(big->containsPolygon(*poking, kTolerance));
    EXPECT_FALSE(inner->containsPolygon(*big, kTolerance));
    EXPECT_FALSE(big->overlaps(*neighbour, kTolerance));
    EXPECT_TRUE(big->overlaps(*big, kTolerance));
    EXPECT_TRUE(big->overlaps(*corner, kTolerance));
    EXPECT_TRUE(big->overlaps(*inner, kTolerance));
    std::unique_ptr<CadPolygon> far(rectangle(10, 10, 11, 11));
    EXPECT_FALSE(big->overlaps(*far, kTolerance));
    // A polygon inside a hole is not contained.
    std::unique_ptr<CadPolygon> holed(squareWithHole(10, 3, 3, 7, 7));
    std::unique_ptr<CadPolygon> inHole(rectangle(4, 4, 5, 5));
    EXPECT_FALSE(holed->containsPolygon(*inHole, kTolerance));
    EXPECT_FALSE(holed->overlaps(*inHole, kTolerance));
}

TEST(PolygonRelationTest, InsertIntersectionsKeepsOnlyCrossings) {
    std::unique_ptr<CadPolygon> a(rectangle(0, 0, 2, 2)), b(rectangle(1, 1, 3, 3));
    // Both polygons need unique ids beforehand, because after the insertion the tags of the points
    // are vertex ids and no longer edge numbers, as the lookups below show.
    a->renumberVertices(true);
    b->renumberVertices(true);
    List<InterPoint> points(IntersectionFilter(position::OnFigure, 0, 0), IntersectionFilter(position::OnFigure, 0, 0));
    EXPECT_TRUE(a->insertIntersections(*b, points, kTolerance));
    EXPECT_EQ(points.size(), 2u);
    // The outlines cross at (2, 1) and (1, 2). Each crossing becomes a vertex of both polygons, so
    // each goes from 4 to 6; the second polygon is changed as well as the first.
    EXPECT_EQ(a->getVertexCount(), 6);
    EXPECT_EQ(b->getVertexCount(), 6);
    for (const InterPoint* p : points) {
        EXPECT_NE(a->findVertexById(p->firstTagA), kNotFound);
        EXPECT_NE(b->findVertexById(p->secondTagA), kNotFound);
    }
    // Squares sharing an edge only touch: nothing stays.
    std::unique_ptr<CadPolygon> c(rectangle(0, 0, 2, 2)), d(rectangle(2, 0, 4, 2));
    c->renumberVertices(true);
    d->renumberVertices(true);
    List<InterPoint> touching(IntersectionFilter(position::OnFigure, 0, 0),
                              IntersectionFilter(position::OnFigure, 0, 0));
    // The call returns true even though no point stays, so the result does not tell whether the
    // polygons cross; the list does.
    EXPECT_TRUE(c->insertIntersections(*d, touching, kTolerance));
    EXPECT_TRUE(touching.empty());
}

} // namespace
} // namespace kestrova::testing
