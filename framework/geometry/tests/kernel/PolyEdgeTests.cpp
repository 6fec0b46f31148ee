// Polygon edges and the vertex type they end at.
#include "GeometryTestSupport.h"

#include "geometry/InterPoint.h"
#include "geometry/Line.h"
#include "geometry/Matrix3x3.h"
#include "geometry/PolyEdge.h"
#include "geometry/PolyPoint.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

using namespace kestrova;

namespace {
// An edge stores its start as a plain point, while the end vertex carries the sweep and the id.
// Sweep 0 means straight.
PolyEdge straight(double x1, double y1, double x2, double y2) {
    return PolyEdge(CadPoint(x1, y1, 0), PolyPoint(CadPoint(x2, y2, 0), 0.0, 0));
}
// A positive sweep runs counter-clockwise from start to end, a negative one clockwise. The id 5 is
// there so that tests can see whether an operation keeps the end vertex's id or resets it to 0.
PolyEdge arcEdge(double x1, double y1, double x2, double y2, double sweep) {
    return PolyEdge(CadPoint(x1, y1, 0), PolyPoint(CadPoint(x2, y2, 0), sweep, 5));
}
} // namespace

TEST(PolyPointTest, CopiesCarrySweepAndId) {
    PolyPoint p(CadPoint(1, 2, 3), 0.5, 9);
    std::unique_ptr<CadPoint> copy(p.clone());
    // The clone is held through the base type, so the cast succeeds only if clone() copies the
    // full vertex and not just its point part.
    auto* vertex = dynamic_cast<PolyPoint*>(copy.get());
    ASSERT_NE(vertex, nullptr);
    EXPECT_EQ(vertex->sweep, 0.5);
    EXPECT_EQ(vertex->id, 9);
    PolyPoint fromCoord(hostapi::Coord{4, 5}, -1.0, 2);
    EXPECT_POINT(fromCoord, 4, 5, 0);
    EXPECT_TRUE(fromCoord.isArc());
    // The plan offset is (3, 4), which gives 5. The height difference of 3 is left out.
    EXPECT_NEAR(p.distance2D(CadPoint(4, 6, 0)), 5.0, kExact);
}

// The vertex ends an arc that starts at the line's end and turns about the line's start. The side
// of the line fixes the sign. A zero chord is read as a full circle, not as an empty arc.
TEST(PolyPointTest, SweepFromChord) {
    struct Case {
        CadPoint vertex;
        double sweep;
    } cases[] = {
        {CadPoint(0, 1, 0), kHalfPi},      // left of centre -> start
        {CadPoint(0, -1, 0), -kHalfPi},    // right of it
        {CadPoint(1, 0, 0), kTwoPi},       // back at the start: a full circle
        {CadPoint(-1, 0, 0), kPi},         // the half circle
        {CadPoint(-1 - 1e-12, 0, 0), kPi}, // a rounding step beyond the diameter
        {CadPoint(-1 - 2e-6, 0, 0), kPi},  // within the tolerance beyond it
    };
    Line centreToStart(CadPoint(0, 0, 0), CadPoint(1, 0, 0));
    for (const Case& c : cases) {
        PolyPoint p(c.vertex, 0.0, 0);
        p.setSweepFromChord(centreToStart);
        // Beyond the diameter the ratio of chord to diameter exceeds 1, by 1e-6 in the last row,
        // and an inverse sine of it would be NaN. The ratio has to be limited before the angle is
        // taken.
        EXPECT_FALSE(std::isnan(p.sweep));
        EXPECT_NEAR(p.sweep, c.sweep, 1e-6) << c.vertex;
    }
}

// The sweep is twice the angle from the tangent to the chord. For (1, 1) the chord lies at 45
// degrees, so the arc turns by 90.
TEST(PolyPointTest, SweepFromTangent) {
    Line tangent(CadPoint(-1, 0, 0), CadPoint(0, 0, 0)); // leaves the origin heading +x
    PolyPoint left(CadPoint(1, 1, 0), 0.0, 0);
    left.setSweepFromTangent(tangent);
    EXPECT_NEAR(left.sweep, kHalfPi, kExact);
    PolyPoint right(CadPoint(1, -1, 0), 0.0, 0);
    right.setSweepFromTangent(tangent);
    EXPECT_NEAR(right.sweep, -kHalfPi, kExact);
    PolyPoint ahead(CadPoint(5, 0, 0), 1.0, 0);
    ahead.setSweepFromTangent(tangent);
    // A vertex straight ahead needs no arc, and the earlier sweep of 1.0 is overwritten with 0.
    EXPECT_EQ(ahead.sweep, 0.0);
    PolyPoint behindLeft(CadPoint(-1, 1, 0), 0.0, 0);
    behindLeft.setSweepFromTangent(tangent);
    // The chord to (-1, 1) lies at 135 degrees, so the sweep is 270 and must not be folded into a
    // negative angle.
    EXPECT_GT(behindLeft.sweep, kPi);
    EXPECT_LT(behindLeft.sweep, kTwoPi);
    // The arc it describes leaves the tangent's end in the tangent's direction.
    PolyEdge edge(tangent.end, left);
    EXPECT_NEAR(normalisedAngle(edge.getStartTangent()), 0.0, kExact);
}

// The chord is 2 long, so radius 2 gives a half angle of asin(1 / 2) = 30 degrees and a minor arc
// of kPi / 3. Direction 1 is clockwise, 2 counter-clockwise. The sign of the radius picks the
// centre's side: positive is right of travel, negative left. Radius 2 counter-clockwise thus goes
// the long way round, 5 * kPi / 3. A radius below half the chord cannot reach both ends and leaves
// the edge straight.
TEST(PolyEdgeTest, SetRadius) {
    struct Case {
        double radius;
        int direction;
        double sweep;
    } cases[] = {{2, 1, -kPi / 3}, {2, 2, 5 * kPi / 3},   {1, 1, -kPi},     {1, 2, kPi},
                 {0.9, 1, 0.0},    {-2, 1, -5 * kPi / 3}, {-2, 2, kPi / 3}, {1e-6, 2, 0.0}};
    for (const Case& c : cases) {
        PolyEdge e = straight(0, 0, 2, 0);
        e.setRadius(c.radius, c.direction, kTolerance);
        EXPECT_NEAR(e.getSweep(), c.sweep, kExact) << c.radius << " " << c.direction;
    }
    PolyEdge keep = arcEdge(0, 0, 2, 0, -0.1);
    // Direction 0 keeps the direction the edge already has. The old sweep of -0.1 is clockwise, so
    // the new one is negative too.
    keep.setRadius(2.0, 0, kTolerance);
    EXPECT_NEAR(keep.getSweep(), -kPi / 3, kExact);
    PolyEdge built(CadPoint(0, 0, 0), CadPoint(2, 0, 0), 2.0, 2, kTolerance);
    EXPECT_NEAR(built.getSweep(), 5 * kPi / 3, kExact);
}

TEST(PolyEdgeTest, SignedRadiusAndArcShape) {
    PolyEdge minor = straight(0, 0, 2, 0);
    minor.setRadius(2.0, 1, kTolerance);
    // With true the radius carries the sign that setRadius takes: positive when the centre of this
    // arc is right of travel. Reversing the edge moves the centre to the left and flips the sign.
    EXPECT_NEAR(minor.getRadius(true), 2.0, kExact);
    EXPECT_NEAR(minor.getRadius(false), 2.0, kExact);
    EXPECT_GT(minor.getMidPoint().y, 0.0); // bulges to +y
    minor.reverse();
    EXPECT_NEAR(minor.getSweep(), kPi / 3, kExact);
    EXPECT_NEAR(minor.getRadius(true), -2.0, kExact);
    // A straight edge reports radius 0, so test for it before dividing by the radius.
    EXPECT_EQ(straight(0, 0, 1, 0).getRadius(true), 0.0);
}

TEST(PolyEdgeTest, Measures) {
    PolyEdge half = arcEdge(1, 0, -1, 0, kPi);
    EXPECT_NEAR(half.getLength(), kPi, kExact);
    EXPECT_NEAR(half.getLength2D(), kPi, kExact);
    EXPECT_POINT(half.getCentre(), 0, 0, 0);
    EXPECT_POINT(half.getMidPoint(), 0, 1, 0);
    // The area lies between chord and arc, here half a unit disc, kPi / 2. Its sign follows the
    // sweep, so the clockwise arc below counts negative.
    EXPECT_NEAR(half.getSegmentArea(true), kHalfPi, kExact);
    EXPECT_NEAR(arcEdge(-1, 0, 1, 0, -kPi).getSegmentArea(true), -kHalfPi, kExact);
    EXPECT_NEAR(normalisedAngle(half.getStartTangent()), kHalfPi, kExact); // not reduced itself
    // The heading at (-1, 0) is straight down, which is 3 * kPi / 2.
    EXPECT_NEAR(half.getEndTangent(), kPi + kHalfPi, kExact);
    PolyEdge line(CadPoint(0, 0, 0), PolyPoint(CadPoint(3, 0, 4), 0.0, 0));
    EXPECT_NEAR(line.getLength(), 5.0, kExact);
    EXPECT_NEAR(line.getLength2D(), 3.0, kExact);
    EXPECT_EQ(line.getSegmentArea(true), 0.0);
    EXPECT_NEAR(line.getElevationAngle(), std::atan(4.0 / 3.0), kExact);
    // A straight edge has no centre of curvature and returns its midpoint, height included.
    EXPECT_POINT(line.getCentre(), 1.5, 0, 2);
}

// An edge equals its own reverse: swapped ends with a negated sweep describe the same curve. The
// sweep still counts, so an arc differs from the straight edge between the same ends.
TEST(PolyEdgeTest, Equality) {
    PolyEdge a = arcEdge(0, 0, 2, 0, 1.0);
    PolyEdge b = a;
    b.reverse();
    EXPECT_TRUE(a == b);
    EXPECT_TRUE(a.isEqual2D(b, kTolerance));
    EXPECT_FALSE(a == straight(0, 0, 2, 0));
    EXPECT_TRUE(straight(0, 0, 2, 0) == straight(2, 0, 0, 0));
    // Reversing moves the point and the sweep but not the id, so the id belongs to the edge's end
    // position and not to a particular corner.
    EXPECT_EQ(b.getEnd().id, 5); // the id stays on the end
}

TEST(PolyEdgeTest, SplitStraightAndArc) {
    PolyEdge edge = straight(0, 0, 10, 0);
    PolyEdge other;
    // The point need not lie on the edge: (4, 3) is first dropped onto it at (4, 0). With true
    // this edge keeps the part from the start and the other edge receives the rest; with false the
    // roles are exchanged.
    edge.split(CadPoint(4, 3, 0), other, true);
    EXPECT_POINT(edge.start, 0, 0, 0);
    EXPECT_POINT(edge.end, 4, 0, 0);
    EXPECT_POINT(other.start, 4, 0, 0);
    EXPECT_POINT(other.end, 10, 0, 0);

    PolyEdge again = straight(0, 0, 10, 0);
    again.split(CadPoint(4, 3, 0), other, false);
    EXPECT_POINT(again.start, 4, 0, 0);
    EXPECT_POINT(again.end, 10, 0, 0);
    EXPECT_POINT(other.end, 4, 0, 0);

    PolyEdge quarter = arcEdge(1, 0, 0, 1, kHalfPi);
    quarter.split(CadPoint(std::cos(kPi / 4), std::sin(kPi / 4), 0), other, true);
    // An arc's sweep is shared out between the pieces: 45 + 45 degrees. Both stay on the original
    // circle.
    EXPECT_NEAR(quarter.getSweep(), kPi / 4, kExact);
    EXPECT_NEAR(other.getSweep(), kPi / 4, kExact);
    EXPECT_POINT(quarter.end, std::cos(kPi / 4), std::sin(kPi / 4), 0);
    EXPECT_POINT(other.end, 0, 1, 0);

    PolyEdge atStart = straight(0, 0, 10, 0);
    atStart.split(CadPoint(-5, 0, 0), other, true); // clamped to the start: this piece is empty
    EXPECT_POINT(atStart.end, 0, 0, 0);
    EXPECT_POINT(other.end, 10, 0, 0);
    PolyEdge atCentre = arcEdge(1, 0, 0, 1, kHalfPi);
    atCentre.split(CadPoint(0, 0, 0), other, true); // the centre is nearest to the start
    EXPECT_POINT(atCentre.end, 1, 0, 0);
    EXPECT_POINT(other.start, 1, 0, 0);
    EXPECT_POINT(other.end, 0, 1, 0);
}

TEST(PolyEdgeTest, ExtendTrimAndMove) {
    PolyEdge full = arcEdge(1, 0, 0, -1, 3 * kHalfPi);
    full.extend(10.0);
    // 270 degrees plus 10 units at radius 1 would pass a full turn, so the sweep stops at kTwoPi.
    EXPECT_NEAR(full.getSweep(), kTwoPi, kExact);
    PolyEdge quarter = arcEdge(1, 0, 0, 1, kHalfPi);
    // The amount is a length along the arc, not an angle.
    quarter.extend(kHalfPi); // radius 1: a quarter more
    EXPECT_NEAR(quarter.getSweep(), kPi, kExact);
    EXPECT_POINT(quarter.end, -1, 0, 0);
    // The extended end is a new vertex with id 0; the 5 from the helper is gone.
    EXPECT_EQ(quarter.end.id, 0);
    PolyEdge line = straight(0, 0, 3, 4);
    line.extend(5.0);
    // The direction is (3, 4) / 5, so 5 more units add (3, 4).
    EXPECT_POINT(line.end, 6, 8, 0);
    // A step this small is expected to leave the end where it is.
    line.extend(1e-6);
    EXPECT_POINT(line.end, 6, 8, 0);

    PolyEdge trim = straight(0, 0, 10, 0);
    trim.trimTo(CadPoint(7, 5, 0), true);
    EXPECT_POINT(trim.end, 7, 0, 0);
    // The flag chooses the end to move: true the end, false the start. Unlike split, trimming is
    // not clamped to the edge, so the start can move out to -2.
    trim.trimTo(CadPoint(-2, 5, 0), false);
    EXPECT_POINT(trim.start, -2, 0, 0);
    PolyEdge arcTrim = arcEdge(1, 0, -1, 0, kPi);
    arcTrim.trimTo(CadPoint(0, 5, 0), true);
    // For an arc the point is carried along its radius onto the circle: (0, 5) becomes (0, 1),
    // which halves the sweep.
    EXPECT_POINT(arcTrim.end, 0, 1, 0);
    EXPECT_NEAR(arcTrim.getSweep(), kHalfPi, kExact);
    PolyEdge arcTrimStart = arcEdge(1, 0, -1, 0, kPi);
    arcTrimStart.trimTo(CadPoint(0, 5, 0), false);
    EXPECT_POINT(arcTrimStart.start, 0, 1, 0);
    EXPECT_NEAR(arcTrimStart.getSweep(), kHalfPi, kExact);

    PolyEdge keep = straight(0, 0, 10, 0);
    // The target drops to (12, 0), past the end at 10. With true the ends are exchanged so that
    // the edge still runs along +x, from 10 to 12. With false, below, the start goes to 12 and the
    // edge runs backwards.
    keep.moveStartTo(CadPoint(12, 1, 0), true, kTolerance);
    EXPECT_POINT(keep.start, 10, 0, 0);
    EXPECT_POINT(keep.end, 12, 0, 0);
    PolyEdge plain = straight(0, 0, 10, 0);
    plain.moveStartTo(CadPoint(12, 1, 0), false, kTolerance);
    EXPECT_POINT(plain.start, 12, 0, 0);
    PolyEdge moveEnd = straight(0, 0, 10, 0);
    moveEnd.moveEndTo(CadPoint(4, 4, 0), kTolerance);
    EXPECT_POINT(moveEnd.end, 4, 0, 0);
    EXPECT_POINT(moveEnd.start, 0, 0, 0);
    PolyEdge arcMove = arcEdge(1, 0, -1, 0, kPi);
    arcMove.moveStartTo(CadPoint(0, 3, 0), false, kTolerance);
    EXPECT_POINT(arcMove.start, 0, 1, 0);
    EXPECT_POINT(arcMove.end, -1, 0, 0);
    // Sweep and start must change together. Moving only the start would put the arc on another
    // circle.
    EXPECT_NEAR(arcMove.getSweep(), kHalfPi, kExact);
    PolyEdge arcOut = arcEdge(1, 0, 0, 1, kHalfPi);
    arcOut.moveStartTo(CadPoint(0, -3, 0), false, kTolerance); // on the circle, outside the arc
    EXPECT_POINT(arcOut.start, 0, -1, 0);
    // The start moves from 0 back to -90 degrees while the end stays at 90, so the sweep grows to
    // 180.
    EXPECT_NEAR(arcOut.getSweep(), kPi, kExact);
}

// A positive offset goes to the left of travel. A counter-clockwise arc has its centre there and
// shrinks, radius 2 to 1; a clockwise one grows, 2 to 3.
TEST(PolyEdgeTest, Offset) {
    PolyEdge line = straight(0, 0, 10, 0);
    line.offset(2.0);
    EXPECT_POINT(line.start, 0, 2, 0);
    EXPECT_POINT(line.end, 10, 2, 0);
    PolyEdge ccw = arcEdge(2, 0, -2, 0, kPi); // centre on its left
    ccw.offset(1.0);
    EXPECT_POINT(ccw.start, 1, 0, 0);
    EXPECT_POINT(ccw.end, -1, 0, 0);
    PolyEdge cw = arcEdge(-2, 0, 2, 0, -kPi);
    cw.offset(1.0); // left of travel is away from the centre
    EXPECT_POINT(cw.start, -3, 0, 0);
    EXPECT_POINT(cw.end, 3, 0, 0);
    // An offset end is a new vertex, so its id is reset from 5 to 0.
    EXPECT_EQ(cw.end.id, 0);
}

TEST(PolyEdgeTest, ClassifyClosestAndRelations) {
    PolyEdge line = straight(0, 0, 10, 0);
    EXPECT_EQ(line.classifyPoint2D(CadPoint(5, 0, 0), kTolerance), 4);
    // Code 4 is on the edge, and 1 is on its carrier beyond the end.
    EXPECT_EQ(line.classifyPoint(CadPoint(12, 0, 0), kTolerance), 1);
    // The end points belong to the edge.
    EXPECT_TRUE(line.containsPoint2D(CadPoint(0, 0, 0), kTolerance));
    EXPECT_POINT(line.getClosestPointOnEdge2D(CadPoint(15, 3, 0), kTolerance), 10, 0, 0);
    EXPECT_POINT(line.getClosestPointOnEdge(CadPoint(5, 3, 3), kTolerance), 5, 0, 0);
    PolyEdge arc = arcEdge(2, 0, 0, 2, kHalfPi);
    EXPECT_EQ(arc.classifyPoint2D(CadPoint(std::sqrt(2.0), std::sqrt(2.0), 0), kTolerance), 4);
    // (0, -2) lies on the arc's circle but outside its sweep, which has a code of its own, 32.
    EXPECT_EQ(arc.classifyPoint(CadPoint(0, -2, 0), kTolerance), 32);
    EXPECT_POINT(arc.getClosestPoint2D(CadPoint(0, -4, 0), kTolerance), 0, -2, 0);
    // The plain query above may answer anywhere on the full circle. The on-edge query must stay on
    // the arc and falls back to the nearer end: (2, 0) is sqrt(20) away, (0, 2) is 6.
    EXPECT_POINT(arc.getClosestPointOnEdge2D(CadPoint(0, -4, 0), kTolerance), 2, 0, 0);
    EXPECT_POINT(arc.getClosestPointOnEdge(CadPoint(3, 3, 5), kTolerance), std::sqrt(2.0), std::sqrt(2.0), 0);

    EXPECT_TRUE(line.overlaps(straight(2, 0, 3, 0)));
    // Sharing just an end point is not an overlap.
    EXPECT_FALSE(line.overlaps(straight(10, 0, 12, 0)));
    EXPECT_FALSE(line.overlaps(arc));
    EXPECT_TRUE(line.isParallel2D(straight(0, 1, 5, 1), kTolerance));
    // Collinear asks for a common carrier, not for contact: there is a gap from 10 to 12.
    EXPECT_TRUE(line.isCollinear2D(straight(12, 0, 15, 0), kTolerance));
    EXPECT_FALSE(line.isCollinear2D(straight(12, 1, 15, 1), kTolerance));
    EXPECT_TRUE(line.isCollinear(straight(15, 0, 12, 0), kTolerance));
    EXPECT_TRUE(arc.isParallel(arcEdge(3, 0, 0, 3, kHalfPi), kTolerance)); // concentric
    EXPECT_FALSE(arc.isParallel(line, kTolerance));
    // For arcs the common carrier is the circle, and these two quarters share one.
    EXPECT_TRUE(arc.isCollinear2D(arcEdge(0, 2, -2, 0, kHalfPi), kTolerance));
}

TEST(PolyEdgeTest, SmoothContinuation) {
    // Angles are compared around the full turn, so values on either side of 0 and 2pi match.
    EXPECT_TRUE(isSameAngle(0.000001, kTwoPi - 0.000001, kTolerance));
    EXPECT_TRUE(isSameAngle(-kHalfPi, kThreeHalfPi, kTolerance));
    EXPECT_FALSE(isSameAngle(0.0, 0.1, kTolerance));
    PolyEdge in = straight(-2, 1, 0, 1);
    PolyEdge arc = arcEdge(0, 1, 0, -1, -kPi); // clockwise round the right side, leaving along +x
    EXPECT_TRUE(arc.followsSmoothly(in, kTolerance));
    EXPECT_FALSE(straight(0, 1, 0, 3).followsSmoothly(in, kTolerance));
    // The headings agree, but the first edge ends at (0, 0) and the arc starts at (0, 1). Smooth
    // continuation needs the meeting point as well as the direction.
    EXPECT_FALSE(arc.followsSmoothly(straight(-2, 0, 0, 0), kTolerance));
}

TEST(PolyEdgeTest, IntersectionsKeepTheFigureOrder) {
    // A straight edge against an arc edge reports itself as the first figure.
    PolyEdge line = straight(-2, 0.5, 2, 0.5);
    PolyEdge upper = arcEdge(1, 0, -1, 0, kPi);
    List<InterPoint> list(IntersectionFilter(14, 1, 0), IntersectionFilter(12, 2, 0));
    // The line cuts the half circle at x = -sqrt(0.75) and x = sqrt(0.75). The return value is the
    // number of points found.
    EXPECT_EQ(line.intersectEdge2D(upper, list, kTolerance), 2);
    ASSERT_EQ(list.size(), 2u);
    for (const InterPoint* p : list) {
        EXPECT_EQ(p->firstCode, 4);  // on the straight edge
        EXPECT_EQ(p->secondCode, 4); // on the arc
        EXPECT_EQ(p->firstTagA, 1);
    }
    // The list must come back unswapped, whichever order the figures were handled in, or later
    // codes and tags would land on the wrong figure.
    EXPECT_FALSE(list.isSwapped());
    List<InterPoint> arcFirst(IntersectionFilter(14, 0, 0), IntersectionFilter(14, 0, 0));
    EXPECT_EQ(upper.intersectEdge2D(line, arcFirst, kTolerance), 2);
    // A point at the arc's start is refused by mask 12 for the arc.
    List<InterPoint> atStart(IntersectionFilter(14, 0, 0), IntersectionFilter(12, 0, 0));
    // The line x = 1 touches the arc just at its start (1, 0). Mask 14 would let that point
    // through; 12 lacks the bit with value 2.
    EXPECT_EQ(straight(1, -1, 1, 1).intersectEdge2D(upper, atStart, kTolerance), 0);
    List<InterPoint> both(IntersectionFilter(14, 0, 0), IntersectionFilter(14, 0, 0));
    EXPECT_EQ(straight(0, -1, 0, 3).intersectEdge2D(straight(-1, 1, 1, 1), both, kTolerance), 1);
    // The list is used a second time, and the result still counts this call alone. The circles
    // also meet at (0.5, -sqrt(0.75)), but neither upper half reaches it.
    EXPECT_EQ(upper.intersectEdge2D(arcEdge(2, 0, 0, 0, kPi), both, kTolerance), 1);
    List<InterPoint> solid(IntersectionFilter(14, 0, 0), IntersectionFilter(14, 0, 0));
    EXPECT_EQ(line.intersectEdge(upper, solid, kTolerance), 2);
    EXPECT_EQ(straight(0, -1, 0, 3).intersectEdge(straight(-1, 1, 1, 1), solid, kTolerance), 1);
}

// The comparator orders points by their distance from the edge's start, measured along the arc in
// its own direction. The radius is 1, so that distance equals the angle turned.
TEST(PolyEdgeTest, DistanceOrderingAlongAnEdge) {
    struct Case {
        PolyEdge edge;
        double radius;
        double sign;
    } cases[] = {
        {arcEdge(1, 0, 0, 1, kHalfPi), 1, 1},       // minor, counter-clockwise
        {arcEdge(1, 0, -1, 0, kPi), 1, 1},          // half circle
        {arcEdge(1, 0, 0, -1, 3 * kHalfPi), 1, 1},  // beyond a half turn
        {arcEdge(1, 0, 0, 1, -3 * kHalfPi), 1, -1}, // clockwise the long way
    };
    for (const Case& c : cases) {
        EdgeDistanceLess less(c.edge);
        std::vector<double> turns = {1.2, 0.3, 0.9, 0.0, 0.6};
        std::vector<CadPoint> points;
        double total = std::fabs(c.edge.getSweep());
        for (double t : turns)
            points.push_back(CadPoint(std::cos(c.sign * t * total), std::sin(c.sign * t * total), 0));
        // Dropping the last and first entries removes the turns 0.6 and 1.2, the latter lying
        // beyond the arc's end. The rest starts out unsorted.
        points.pop_back();
        points.erase(points.begin()); // keep the turns 0.3, 0.9, 0.0 (the start)
        std::stable_sort(points.begin(), points.end(), less);
        EXPECT_NEAR(less.distanceOf(points[0]), 0.0, kExact);
        EXPECT_NEAR(less.distanceOf(points[1]), 0.3 * total, 1e-9);
        // On the 270 degree arc this is 243 degrees, so the distance must keep growing past a half
        // turn, where the chord would shrink again.
        EXPECT_NEAR(less.distanceOf(points[2]), 0.9 * total, 1e-9);
    }
    EdgeDistanceLess chord(straight(0, 0, 10, 0));
    EXPECT_TRUE(chord(CadPoint(2, 0, 0), CadPoint(3, 0, 0)));
    // On a straight edge the plain distance from the start is used, 5 for (3, 4), and not the
    // projection, 3.
    EXPECT_NEAR(chord.distanceOf(CadPoint(3, 4, 0)), 5.0, kExact);
}

TEST(PolyEdgeTest, ArithmeticAndArcRoundTrip) {
    PolyEdge e = arcEdge(1, 0, 0, 1, kHalfPi);
    PolyEdge moved = e + CadPoint(1, 1, 0);
    EXPECT_POINT(moved.start, 2, 1, 0);
    // Moving an edge leaves the sweep untouched, so an exact comparison holds.
    EXPECT_EQ(moved.getSweep(), kHalfPi);
    PolyEdge scaled = e * 2.0;
    EXPECT_POINT(scaled.end, 0, 2, 0);
    PolyEdge turned = e.transformed(Matrix3x3::rotationZ(kHalfPi));
    EXPECT_POINT(turned.start, 0, 1, 0);
    PolyEdge fromArc(e.toArc());
    // Compare before the elevation is changed below, since that edits e in place.
    EXPECT_TRUE(fromArc == e);
    e.setElevation(3.0);
    EXPECT_EQ(e.start.z, 3.0);
    EXPECT_EQ(e.end.z, 3.0);
    PolyEdge a = straight(0, 0, 1, 0), b = straight(5, 5, 6, 6);
    a.swap(b);
    EXPECT_POINT(a.start, 5, 5, 0);
}
