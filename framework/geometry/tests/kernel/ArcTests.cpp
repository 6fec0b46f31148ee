// Arcs: construction, measures, classification, closest points and intersections.
#include "GeometryTestSupport.h"

#include "geometry/CadArc.h"
#include "geometry/Cube.h"
#include "geometry/InterPoint.h"
#include "geometry/Line.h"
#include "geometry/Matrix3x3.h"
#include "geometry/Plane.h"
#include "geometry/PolyPoint.h"

#include <cmath>
#include <memory>

using namespace kestrova;

namespace {
// Both filters have mask 0, for tests in which a meeting point counts wherever it lies on the two
// figures.
List<InterPoint> anyList() {
    return List<InterPoint>(IntersectionFilter(0, 0, 0), IntersectionFilter(0, 0, 0));
}

// Takes the start angle before the sweep, while the CadArc constructor wants the sweep first, so
// the two are swapped in the call. Angles are in radians and a negative sweep runs clockwise.
CadArc planArc(double cx, double cy, double radius, double start, double sweep) {
    return CadArc(CadPoint(cx, cy, 0), radius, sweep, start, Vector3(0, 0, 1));
}
} // namespace

TEST(CadArcTest, BuiltThroughThreePoints) {
    // The middle point decides the way round: through (0, 1) the arc runs from 0 up to pi, through
    // (0, -1) it runs from 0 to -pi. The direction is held in the sign of the sweep, so the normal
    // can stay upward in both cases.
    CadArc ccw(CadPoint(1, 0, 0), CadPoint(0, 1, 0), CadPoint(-1, 0, 0));
    EXPECT_POINT(ccw.centre, 0, 0, 0);
    EXPECT_NEAR(ccw.radius, 1.0, kExact);
    EXPECT_NEAR(ccw.startAngle, 0.0, kExact);
    EXPECT_NEAR(ccw.sweep, kPi, kExact);
    CadArc cw(CadPoint(1, 0, 0), CadPoint(0, -1, 0), CadPoint(-1, 0, 0));
    EXPECT_NEAR(cw.sweep, -kPi, kExact);
    EXPECT_NEAR(cw.normal.z, 1.0, kExact); // never points downward
    // Three points on one line have no circle. The constructor still returns an arc, marked by
    // radius 0, and isValid reports it as the number 0.
    CadArc collinear(CadPoint(0, 0, 0), CadPoint(1, 1, 0), CadPoint(2, 2, 0));
    EXPECT_EQ(collinear.radius, 0.0);
    EXPECT_EQ(collinear.isValid(kTolerance), 0.0);
    // An upright arc in the x-z plane keeps its points in model space.
    CadArc upright(CadPoint(1, 0, 0), CadPoint(0, 0, 1), CadPoint(-1, 0, 0));
    EXPECT_POINT(upright.centre, 0, 0, 0);
    EXPECT_NEAR(upright.radius, 1.0, kExact);
    EXPECT_POINT(upright.getStartPoint(), 1, 0, 0);
    EXPECT_POINT(upright.getMidPoint(), 0, 0, 1);
    EXPECT_POINT(upright.getEndPoint(), -1, 0, 0);
}

TEST(CadArcTest, BuiltFromChordsAndCentres) {
    // The PolyPoint holds the chord's end and the sweep. Half the chord is 1 and half the sweep is
    // pi/4, so the radius is 1 / sin(pi/4) = sqrt(2) and the centre lies 1 to the left of the
    // chord's middle, at (1, 1). From there the start is seen in direction (-1, -1), which is
    // 5pi/4.
    CadArc left(CadPoint(0, 0, 0), PolyPoint(CadPoint(2, 0, 0), kHalfPi, 0));
    EXPECT_NEAR(left.radius, std::sqrt(2.0), kExact);
    EXPECT_POINT(left.centre, 1, 1, 0);
    EXPECT_NEAR(left.startAngle, 5 * kPi / 4, kExact);
    // A negative sweep puts the centre on the right of the chord. The centre takes its height 3
    // from the start point, not from the PolyPoint at height 0.
    CadArc right(CadPoint(0, 0, 3), PolyPoint(CadPoint(2, 0, 0), -kHalfPi, 0));
    EXPECT_POINT(right.centre, 1, -1, 3);
    CadArc straight(CadPoint(0, 0, 0), PolyPoint(CadPoint(2, 0, 0), 1e-6, 0));
    EXPECT_EQ(straight.radius, 0.0);

    // The arguments are centre, start, end and a clockwise flag. Between the same two points the
    // clockwise arc goes the long way round: pi/2 - 2pi = -3pi/2.
    CadArc quarter(CadPoint(0, 0, 0), CadPoint(1, 0, 0), CadPoint(0, 1, 0), false);
    EXPECT_NEAR(quarter.sweep, kHalfPi, kExact);
    CadArc clockwise(CadPoint(0, 0, 0), CadPoint(1, 0, 0), CadPoint(0, 1, 0), true);
    EXPECT_NEAR(clockwise.sweep, -3 * kHalfPi, kExact);
    // The end point carries the sweep with it, so together with the start point it can build the
    // same arc again.
    PolyPoint end = left.getEndPoint();
    EXPECT_POINT(end, 2, 0, 0);
    EXPECT_EQ(end.sweep, kHalfPi);
    EXPECT_EQ(end.id, 0);
}

TEST(CadArcTest, ClassifiesPointsInPlan) {
    CadArc arc = planArc(0, 0, 2, 0, kHalfPi);
    // Each code is one bit: 1 outside the circle, 2 the start, 4 between the ends, 8 the end, 16
    // inside the circle, 32 on the circle but off the sweep. The bits 2, 4 and 8 together make 14,
    // the filter mask for points on the arc used further down.
    struct Case {
        CadPoint point;
        int code;
    } cases[] = {{CadPoint(2, 0, 0), 2},   {CadPoint(0, 2, 0), 8}, {CadPoint(std::sqrt(2.0), std::sqrt(2.0), 0), 4},
                 {CadPoint(0, -2, 0), 32}, {CadPoint(3, 0, 0), 1}, {CadPoint(1, 0, 0), 16}};
    for (const Case& c : cases) {
        EXPECT_EQ(arc.classifyPoint2D(c.point, kTolerance), c.code) << c.point;
        EXPECT_EQ(arc.classifyPoint(c.point, kTolerance), c.code) << c.point;
    }
    EXPECT_EQ(arc.classifyPoint(CadPoint(2, 0, 1), kTolerance), 0); // off the plane
    EXPECT_EQ(CadArc().classifyPoint2D(CadPoint(), kTolerance), 0);
    // Points inside the circle count as contained, so code 16 passes, while code 32, on the circle
    // but beyond the ends, does not.
    EXPECT_TRUE(arc.containsPoint2D(CadPoint(1, 0, 0), kTolerance));
    EXPECT_FALSE(arc.containsPoint2D(CadPoint(0, -2, 0), kTolerance));
    // Clockwise arcs and starts beyond 2pi are taken counter-clockwise from a reduced start.
    CadArc reversed = arc;
    reversed.reverse();
    EXPECT_NEAR(reversed.startAngle, kHalfPi, kExact);
    EXPECT_NEAR(reversed.sweep, -kHalfPi, kExact);
    EXPECT_EQ(reversed.classifyPoint2D(CadPoint(std::sqrt(2.0), std::sqrt(2.0), 0), kTolerance), 4);
    // This arc covers -90 to 180 degrees. The point at -45 degrees is met only if its angle is
    // lifted by a full turn to match the reduced start: 315 lies between 270 and 540. The point at
    // 225 degrees falls in the gap even when lifted to 585.
    CadArc wide = planArc(0, 0, 1, -kHalfPi, 3 * kHalfPi);
    EXPECT_EQ(wide.classifyPoint2D(CadPoint(std::cos(-kPi / 4), std::sin(-kPi / 4), 0), kTolerance), 4);
    EXPECT_EQ(wide.classifyPoint2D(CadPoint(-std::cos(kPi / 4), -std::sin(kPi / 4), 0), kTolerance), 32);
}

TEST(CadArcTest, MeasuresAndBounds) {
    CadArc half = planArc(0, 0, 1, 0, kPi);
    // The first flag asks for the segment cut off by the chord instead of the sector, the second
    // for the sign of the sweep. For the half circle both areas are pi/2, because the chord runs
    // through the centre.
    EXPECT_NEAR(half.getArea(false, false), kHalfPi, kExact);
    EXPECT_NEAR(half.getArea(true, false), kHalfPi, kExact);
    CadArc quarter = planArc(0, 0, 1, 0, -kHalfPi);
    EXPECT_NEAR(quarter.getArea(false, true), -kPi / 4, kExact);
    // The segment is the sector less the triangle on the centre, pi/4 - 1/2 for a quarter. Beyond
    // half a turn the triangle is added instead, as in the 3pi/4 + 1/2 of the major arc.
    EXPECT_NEAR(quarter.getArea(true, true), -(kPi / 4 - 0.5), kExact);
    CadArc major = planArc(0, 0, 1, 0, 3 * kHalfPi);
    EXPECT_NEAR(major.getArea(true, false), 3 * kPi / 4 + 0.5, kExact);
    EXPECT_NEAR(half.getLength(), kPi, kExact);
    EXPECT_NEAR(half.getEndAngle(), kPi, kExact);
    EXPECT_EQ(half.reservedValue(), 0.0);

    // getBounds returns a new box that the caller owns, and normalise is called before the minimum
    // and maximum are read.
    std::unique_ptr<Cube> box(planArc(0, 0, 1, 0, kHalfPi).getBounds());
    ASSERT_NE(box, nullptr);
    box->normalise();
    EXPECT_POINT(box->getMin(), 0, 0, 0);
    EXPECT_POINT(box->getMax(), 1, 1, 0);
    // From 45 to 135 degrees both ends have y = sqrt(0.5), yet the box must reach 1 at 90 degrees.
    // A box built from the end points alone would miss that.
    std::unique_ptr<Cube> top(planArc(0, 0, 1, kPi / 4, kHalfPi).getBounds());
    top->normalise();
    EXPECT_NEAR(top->getMax().y, 1.0, kExact);
    EXPECT_NEAR(top->getMin().y, std::sqrt(0.5), kExact);
    std::unique_ptr<Cube> cw(planArc(0, 0, 1, kPi, -kPi).getBounds()); // pi down to 0 through the top
    cw->normalise();
    EXPECT_NEAR(cw->getMax().y, 1.0, kExact);
    EXPECT_NEAR(cw->getMin().y, 0.0, kExact);
    // An arc whose plane is neither level nor turned straight over has no bounds here, so a caller
    // has to check for null. A normal pointing straight down still gives a box.
    CadArc tilted(CadPoint(), 1.0, kPi, 0.0, Vector3(1, 0, 1));
    EXPECT_EQ(tilted.getBounds(), nullptr);
    CadArc downward(CadPoint(), 1.0, kPi, 0.0, Vector3(0, 0, -1));
    std::unique_ptr<Cube> under(downward.getBounds());
    EXPECT_NE(under, nullptr);
}

TEST(CadArcTest, HugeAnglesGiveBoundsAtOnce) {
    // Sweeps of a turn or more are the whole circle; a start angle far out is taken into a turn.
    struct Case {
        double start, sweep;
    } cases[] = {{0.0, 1e18}, {0.0, -1e18}, {1e18, 1000.0}, {-1e18, -5e17}};
    // Stepping through a sweep of 1e18 a quarter turn at a time would take about 6e17 steps, so
    // the box has to come from a bounded calculation. Each sweep here exceeds a turn, so the unit
    // circle's -1 and 1 are expected whatever the start angle rounds to.
    for (const Case& c : cases) {
        std::unique_ptr<Cube> box(planArc(0, 0, 1, c.start, c.sweep).getBounds());
        ASSERT_NE(box, nullptr);
        box->normalise();
        EXPECT_NEAR(box->getMin().x, -1.0, 1e-9) << c.start << " " << c.sweep;
        EXPECT_NEAR(box->getMax().y, 1.0, 1e-9) << c.start << " " << c.sweep;
    }
    // With a NaN start angle only the return of a box is required; its extents are left open.
    std::unique_ptr<Cube> nan(planArc(0, 0, 1, std::nan(""), 1.0).getBounds());
    EXPECT_NE(nan, nullptr);
}

TEST(CadArcTest, ChordArcsJustBelowTheAxisStartAtZero) {
    // The start direction rounds to 2pi without the range rule; the arc starts at 0 and equals
    // the arc built from the axis itself.
    CadArc below(CadPoint(1, -1e-17, 0), PolyPoint(CadPoint(-1, 0, 0), kPi, 0));
    CadArc level(CadPoint(1, 0, 0), PolyPoint(CadPoint(-1, 0, 0), kPi, 0));
    // The raw start direction is about -1e-17. Adding 2pi to it gives exactly kTwoPi, since
    // doubles near 6.28 are some 1e-15 apart, so the strict comparison fails unless that value is
    // turned into 0.
    EXPECT_LT(below.startAngle, kTwoPi);
    EXPECT_TRUE(below.isEqual(level, 1e-9));
}

TEST(CadArcTest, EqualityAndCircles) {
    CadArc a = planArc(0, 0, 1, 0, kHalfPi);
    CadArc b = a;
    b.reverse();
    EXPECT_TRUE(a == b); // the same arc run the other way
    EXPECT_FALSE(a == planArc(0, 0, 1, 0.1, kHalfPi));
    // Adding a point moves the arc, here 5 upwards. The 2D comparison ignores that height and the
    // 3D one does not.
    EXPECT_TRUE(a.isEqual2D(planArc(0, 0, 1, 0, kHalfPi) + CadPoint(0, 0, 5), kTolerance));
    EXPECT_FALSE(a.isEqual(planArc(0, 0, 1, 0, kHalfPi) + CadPoint(0, 0, 5), kTolerance));
    // isConcentric leaves radius and angles free; isSameCircle also wants equal radii but still
    // ignores start and sweep.
    EXPECT_TRUE(a.isConcentric(planArc(0, 0, 3, 1, 1), kTolerance));
    EXPECT_TRUE(a.isSameCircle(planArc(0, 0, 1, 2, 1), kTolerance));
    EXPECT_FALSE(a.isSameCircle(planArc(0, 0, 2, 2, 1), kTolerance));
    EXPECT_TRUE(a.isConcentric2D(planArc(0, 0, 3, 1, 1) + CadPoint(0, 0, 9), kTolerance));
    EXPECT_TRUE(a.isSameCircle2D(CadArc(CadPoint(), 1.0, 1.0, 0.0, Vector3(0, 0, 1)), kTolerance));
    // The test is against the whole disc, rim included, and not the sweep: (-1, 0, 0) passes
    // although the quarter arc ends at 90 degrees. A point off the arc's plane fails even when it
    // lies above the disc.
    EXPECT_TRUE(a.containsInDisc(CadPoint(0.5, 0.5, 0), kTolerance));
    EXPECT_TRUE(a.containsInDisc(CadPoint(-1, 0, 0), kTolerance));
    EXPECT_FALSE(a.containsInDisc(CadPoint(0.5, 0.5, 1), kTolerance));
    EXPECT_FALSE(a.containsInDisc(CadPoint(2, 0, 0), kTolerance));
}

TEST(CadArcTest, ClosestPoints) {
    CadArc arc = planArc(0, 0, 2, 0, kHalfPi);
    // projectToCircle works on the full circle, so the result may lie off the arc, as (0, -2, 0)
    // does here.
    EXPECT_POINT(arc.projectToCircle(CadPoint(0, -5, 0)), 0, -2, 0);
    EXPECT_POINT(arc.getClosestPoint2D(CadPoint(3, 3, 0), kTolerance), std::sqrt(2.0), std::sqrt(2.0), 0);
    // When the circle's nearest point is off the sweep, the nearer end is taken. From (1, -3) the
    // squared distances are 10 to the start (2, 0) and 26 to the end (0, 2), so the start wins.
    EXPECT_POINT(arc.getClosestPoint2D(CadPoint(1, -3, 0), kTolerance), 2, 0, 0);
    EXPECT_POINT(arc.getClosestPoint2D(CadPoint(-3, 0.5, 0), kTolerance), 0, 2, 0);
    // Every point of the arc is equally far from the centre, and the start is the agreed answer.
    EXPECT_POINT(arc.getClosestPoint2D(CadPoint(0, 0, 0), kTolerance), 2, 0, 0);
    // In 3D: the nearest point of the arc, not the origin; the start on the arc's axis.
    CadArc raised = planArc(5, 5, 2, 0, kHalfPi) + CadPoint(0, 0, 1);
    EXPECT_POINT(raised.getClosestPointOnArc(CadPoint(8, 8, 7), kTolerance), 5 + std::sqrt(2.0), 5 + std::sqrt(2.0), 1);
    EXPECT_POINT(raised.getClosestPointOnArc(CadPoint(5, 0, -4), kTolerance), 7, 5, 1);
    EXPECT_POINT(raised.getClosestPointOnArc(CadPoint(5, 5, 9), kTolerance), 7, 5, 1);
    CadArc upright(CadPoint(1, 0, 0), CadPoint(0, 0, 1), CadPoint(-1, 0, 0));
    // The point is first dropped onto the arc's own plane y = 0, giving (0, 0, 3), and then drawn
    // to the circle at (0, 0, 1). The next point drops to (0.5, 0, -3), below the half circle, so
    // the nearer end is returned.
    EXPECT_POINT(upright.getClosestPointOnArc(CadPoint(0, 5, 3), kTolerance), 0, 0, 1);
    EXPECT_POINT(upright.getClosestPointOnArc(CadPoint(0.5, -2, -3), kTolerance), 1, 0, 0);
}

// The nearest point in plan is where the line from the centre through the point meets the circle, or
// the nearer end: the same answer as those meeting points collected by intersectLine2D, in plan and out
// of it, for points on every side.
TEST(CadArcTest, ClosestPointInPlanIsTheNearerMeetingOfTheCentresLine) {
    const CadArc arcs[] = {planArc(0, 0, 2, 0, kHalfPi), planArc(1, -1, 3, 2.0, -2.5) + CadPoint(0, 0, 4),
                           CadArc(CadPoint(1, 0, 0), CadPoint(0, 0.6, 0.8), CadPoint(-1, 0, 0)),
                           CadArc(CadPoint(2, 1, 0), CadPoint(1, 2, 0.5), CadPoint(0, 1, 1))};
    for (const CadArc& arc : arcs)
        for (int k = 0; k < 24; ++k) {
            // The samples circle the centre, with a y spread that runs through 0 to 4 and a height
            // that climbs by 0.25, so points inside and outside the circles and off their planes
            // are all tried.
            CadPoint p(arc.centre.getX() + 4.0 * std::cos(k * 0.7), arc.centre.getY() + (k % 5) * std::sin(k * 1.3),
                       k * 0.25);
            List<InterPoint> hits(IntersectionFilter(position::Any, 0, 0), IntersectionFilter(0, 0, 0));
            arc.intersectLine2D(Line(arc.centre, p), hits, kTolerance);
            ASSERT_FALSE(hits.empty()) << k;
            const InterPoint* best = hits.front();
            // The line through the centre meets the circle on both sides, and the meeting nearer
            // to the sample in plan is kept.
            if (hits.size() == 2 && hits.back()->CadPoint::distance2D(p) < best->CadPoint::distance2D(p))
                best = hits.back();
            CadPoint expected(best->getX(), best->getY(), best->getZ());
            // A meeting off the arc is replaced by the end nearer to that meeting, not to the
            // sample itself; a tie goes to the start.
            if (!(best->firstCode & position::OnFigure)) {
                CadPoint s = arc.getStartPoint(), e = arc.getEndPoint();
                expected = s.CadPoint::distance2D(*best) <= e.CadPoint::distance2D(*best) ? s : e;
            }
            CadPoint got = arc.getClosestPoint2D(p, kTolerance);
            // The comparison is exact, with no tolerance. getClosestPoint2D and intersectLine2D
            // must therefore round alike, and a change in the arithmetic of one has to be matched
            // in the other.
            EXPECT_EQ(got.getX(), expected.getX()) << k;
            EXPECT_EQ(got.getY(), expected.getY()) << k;
            EXPECT_EQ(got.getZ(), expected.getZ()) << k;
        }
}

TEST(CadArcTest, ArcArcIntersections) {
    // The pairs cover touching from outside, two crossings, touching from inside in both argument
    // orders, a shared centre, circles far apart, and one circle nested in another without
    // contact. For the crossing pair the common chord is x = 0.5, so y = sqrt(1 - 0.25) either
    // way, with the upper point expected first.
    struct Case {
        CadArc first, second;
        int count;
        CadPoint p1, p2;
    } cases[] = {
        {planArc(0, 0, 1, 0, kTwoPi), planArc(2, 0, 1, 0, kTwoPi), 1, CadPoint(1, 0, 0), CadPoint()},
        {planArc(0, 0, 1, 0, kTwoPi), planArc(1, 0, 1, 0, kTwoPi), 2, CadPoint(0.5, std::sqrt(3.0) / 2, 0),
         CadPoint(0.5, -std::sqrt(3.0) / 2, 0)},
        {planArc(0, 0, 1, 0, kTwoPi), planArc(0.5, 0, 0.5, 0, kTwoPi), 1, CadPoint(1, 0, 0), CadPoint()},
        {planArc(0.5, 0, 0.5, 0, kTwoPi), planArc(0, 0, 1, 0, kTwoPi), 1, CadPoint(1, 0, 0), CadPoint()},
        {planArc(0, 0, 1, 0, kTwoPi), planArc(0, 0, 2, 0, kTwoPi), 0, CadPoint(), CadPoint()},
        {planArc(0, 0, 1, 0, kTwoPi), planArc(5, 0, 1, 0, kTwoPi), 0, CadPoint(), CadPoint()},
        {planArc(0, 0, 3, 0, kTwoPi), planArc(0.5, 0, 1, 0, kTwoPi), 0, CadPoint(), CadPoint()},
    };
    for (const Case& c : cases) {
        List<InterPoint> list = anyList();
        EXPECT_EQ(c.first.intersectArc2D(c.second, list, kTolerance), c.count) << c.second.centre;
        List<InterPoint> list3 = anyList();
        EXPECT_EQ(c.first.intersectArc(c.second, list3, kTolerance), c.count) << c.second.centre;
        if (c.count >= 1) {
            EXPECT_POINT(*list.front(), c.p1.x, c.p1.y, c.p1.z);
        }
        if (c.count == 2) {
            EXPECT_POINT(*list.back(), c.p2.x, c.p2.y, c.p2.z);
        }
    }
    // Filters keep only points on both arcs.
    CadArc upper = planArc(0, 0, 1, 0, kPi);
    // Mask 14 on both sides admits starts, ends and points between them. The lower crossing is on
    // the second circle but not on the upper half arc, so one point is left, with code 4 because
    // 60 degrees lies between the half arc's ends.
    List<InterPoint> filtered(IntersectionFilter(14, 0, 0), IntersectionFilter(14, 0, 0));
    EXPECT_EQ(upper.intersectArc2D(planArc(1, 0, 1, 0, kTwoPi), filtered, kTolerance), 1);
    EXPECT_POINT(*filtered.front(), 0.5, std::sqrt(3.0) / 2, 0);
    EXPECT_EQ(filtered.front()->firstCode, 4);
}

TEST(CadArcTest, ArcArcIntersectionsAcrossPlanes) {
    // A plan circle and an upright circle standing on its rim meet at that one point.
    CadArc plan = planArc(0, 0, 1, 0, kTwoPi);
    // The normal along y stands this circle in the plane y = 0. With centre (1, 0, 1) and radius 1
    // its lowest point is (1, 0, 0).
    CadArc upright(CadPoint(1, 0, 1), 1.0, kTwoPi, 0.0, Vector3(0, 1, 0));
    List<InterPoint> list(IntersectionFilter(14, 0, 0), IntersectionFilter(14, 0, 0));
    EXPECT_EQ(plan.intersectArc(upright, list, kTolerance), 1);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_POINT(*list.front(), 1, 0, 0);
    EXPECT_EQ(list.front()->firstCode, 2); // the plan circle's start point
    // Parallel planes apart meet nowhere.
    List<InterPoint> apart = anyList();
    EXPECT_EQ(plan.intersectArc(planArc(1, 0, 1, 0, kTwoPi) + CadPoint(0, 0, 3), apart, kTolerance), 0);
    // In plan the higher arc is dropped onto the other's plane.
    EXPECT_EQ(plan.intersectArc2D(planArc(1, 0, 1, 0, kTwoPi) + CadPoint(0, 0, 3), apart, kTolerance), 2);
}

TEST(CadArcTest, LineIntersections) {
    CadArc circle = planArc(0, 0, 1, 0, kTwoPi);
    // The lines run towards positive x and the two meetings are expected in that order. At y = 0.5
    // they lie at x = -sqrt(0.75) and sqrt(0.75). The last line is 7 above the circle, yet its
    // meeting point is given at the circle's height.
    struct Case {
        Line line;
        int count;
        CadPoint p1, p2;
    } cases[] = {
        {Line(CadPoint(-2, 1, 0), CadPoint(2, 1, 0)), 1, CadPoint(0, 1, 0), CadPoint()},
        {Line(CadPoint(-2, 0, 0), CadPoint(2, 0, 0)), 2, CadPoint(-1, 0, 0), CadPoint(1, 0, 0)},
        {Line(CadPoint(-2, 0.5, 0), CadPoint(2, 0.5, 0)), 2, CadPoint(-std::sqrt(0.75), 0.5, 0),
         CadPoint(std::sqrt(0.75), 0.5, 0)},
        {Line(CadPoint(-2, 1.5, 0), CadPoint(2, 1.5, 0)), 0, CadPoint(), CadPoint()},
        {Line(CadPoint(-2, 1, 7), CadPoint(2, 1, 7)), 1, CadPoint(0, 1, 0), CadPoint()}, // dropped in plan
    };
    for (const Case& c : cases) {
        List<InterPoint> list = anyList();
        EXPECT_EQ(circle.intersectLine2D(c.line, list, kTolerance), c.count) << c.line.start;
        if (c.count >= 1) {
            EXPECT_POINT(*list.front(), c.p1.x, c.p1.y, c.p1.z);
        }
        if (c.count == 2) {
            EXPECT_POINT(*list.back(), c.p2.x, c.p2.y, c.p2.z);
        }
    }
    // In 3D a line through the plane meets it once; a line parallel above it not at all.
    List<InterPoint> list3(IntersectionFilter(14, 0, 0), IntersectionFilter(14, 0, 0));
    EXPECT_EQ(circle.intersectLine(Line(CadPoint(1, 0, -1), CadPoint(1, 0, 1)), list3, kTolerance), 1);
    EXPECT_POINT(*list3.front(), 1, 0, 0);
    // The second code tells where the point lies on the line: 4, between its ends.
    EXPECT_EQ(list3.front()->secondCode, 4);
    // This line pierces the disc at x = 0.2 without touching the curve, so there is no meeting;
    // only a line within the arc's plane can give two.
    EXPECT_EQ(circle.intersectLine(Line(CadPoint(0.2, 0, -1), CadPoint(0.2, 0, 1)), list3, kTolerance), 0);
    EXPECT_EQ(circle.intersectLine(Line(CadPoint(-2, 0, 1), CadPoint(2, 0, 1)), list3, kTolerance), 0);
    EXPECT_EQ(circle.intersectLine(Line(CadPoint(-2, 0, 0), CadPoint(2, 0, 0)), list3, kTolerance), 2);
}

TEST(CadArcTest, TangentsNearTheToleranceNeverGiveNaNOrDoubledPoints) {
    // The foot lies a rounding step beyond the radius but within the tolerance.
    for (double offset : {1e-12, 1e-9, 2e-7, 5e-6}) {
        CadArc circle = planArc(0, 0, 1, 0, kTwoPi);
        List<InterPoint> list = anyList();
        int count =
            circle.intersectLine2D(Line(CadPoint(-2, 1 + offset, 0), CadPoint(2, 1 + offset, 0)), list, kTolerance);
        // At an offset of 5e-6 the squared half chord is 1 - (1 + 5e-6)^2, about -1e-5, whose root
        // would be NaN. Such a line has to count as a tangent with a single point near x = 0.
        EXPECT_EQ(count, 1) << offset;
        for (const InterPoint* p : list) {
            EXPECT_FALSE(std::isnan(p->x));
            EXPECT_NEAR(p->x, 0.0, 1e-6);
        }
    }
    // Just inside: two distinct points, never NaN.
    CadArc circle = planArc(0, 0, 1, 0, kTwoPi);
    List<InterPoint> list = anyList();
    EXPECT_EQ(circle.intersectLine2D(Line(CadPoint(-2, 1 - 5e-6, 0), CadPoint(2, 1 - 5e-6, 0)), list, kTolerance), 2);
    for (const InterPoint* p : list)
        EXPECT_FALSE(std::isnan(p->x));
    // The half chord is sqrt(1 - (1 - 5e-6)^2), about 0.0032, so the points are some 0.0063 apart
    // and must stay separate, even though the line is within the tolerance of being a tangent.
    EXPECT_GT(list.front()->CadPoint::distance2D(*list.back()), 1e-3);
}

TEST(CadArcTest, PlaneIntersections) {
    CadArc upright(CadPoint(0, 0, 0), 1.0, kTwoPi, 0.0, Vector3(0, 1, 0));
    // The second filter gets a mask and tags so that the checks below can tell whether the plane
    // call applied them.
    List<InterPoint> list(IntersectionFilter(0, 0, 0), IntersectionFilter(14, 5, 5));
    EXPECT_EQ(upright.intersectPlane(Plane(0.5, Vector3(0, 0, 1)), list, kTolerance), 2);
    for (const InterPoint* p : list) {
        EXPECT_NEAR(p->z, 0.5, kExact);
        EXPECT_NEAR(std::fabs(p->x), std::sqrt(0.75), kExact);
        EXPECT_EQ(p->secondTagA, 0); // the second filter was empty during the call
    }
    // The caller's second filter is back in place after the call, so the list can be used again.
    EXPECT_EQ(list.filters[1].mask, 14);
    // This plane is the arc's own. The whole circle lies in it, which yields no single meeting
    // points and counts as 0.
    EXPECT_EQ(upright.intersectPlane(Plane(0.0, Vector3(0, 1, 0)), list, kTolerance), 0);
}

TEST(CadArcTest, MovingAndTransforming) {
    CadArc arc = planArc(1, 0, 1, 0, kHalfPi);
    // Scaling works from the origin and affects the radius as well as the centre: (1, 0) with
    // radius 1 becomes (2, 0) with radius 2.
    arc *= 2.0;
    EXPECT_POINT(arc.centre, 2, 0, 0);
    EXPECT_EQ(arc.radius, 2.0);
    // transformed leaves arc itself alone, which the polar move below relies on: it starts from
    // (2, 0) and goes 1 in direction pi/2 to (2, 1).
    CadArc turned = arc.transformed(Matrix3x3::rotationZ(kHalfPi));
    EXPECT_POINT(turned.centre, 0, 2, 0);
    EXPECT_NEAR(turned.radius, 2.0, kExact);
    arc.movePolar(1.0, kHalfPi);
    EXPECT_POINT(arc.centre, 2, 1, 0);
    // Setting the end angle keeps the start at 0 and changes the sweep; rotate then shifts the
    // start angle by 0.5.
    arc.setEndAngle(kPi);
    EXPECT_NEAR(arc.sweep, kPi, kExact);
    arc.rotate(0.5);
    EXPECT_NEAR(arc.startAngle, 0.5, kExact);
    std::unique_ptr<CadArc> copy(arc.clone());
    EXPECT_TRUE(*copy == arc);
    Plane plane = arc.getPlane();
    EXPECT_NEAR(plane.getDistance(), 0.0, kExact);
}

TEST(CadArcTest, CoplanarArcsMeetWhicheverWayTheirNormalsPoint) {
    CadArc up(CadPoint(0, 0, 2), 1.0, kTwoPi, 0.0, Vector3(0, 0, 1));
    CadArc down(CadPoint(1, 0, 2), 1.0, kTwoPi, 0.0, Vector3(0, 0, -1));
    List<InterPoint> list = anyList();
    // Opposite normals still describe one plane, so this must be handled as two level circles 1
    // apart, crossing at x = 0.5. The checks leave out y, so they hold for either order of the
    // points.
    EXPECT_EQ(up.intersectArc(down, list, kTolerance), 2);
    for (const InterPoint* p : list) {
        EXPECT_NEAR(p->x, 0.5, kExact);
        EXPECT_NEAR(p->z, 2.0, kExact);
    }
}

TEST(CadArcTest, CirclesTouchingByRoundingGiveOnePointNeverNaN) {
    // Within the fixed nesting test but beyond a small caller tolerance: the arc-cosine argument
    // lies just beyond 1, which is the limiting touch.
    CadArc outer = planArc(0, 0, 1, 0, kTwoPi);
    // The inner circle reaches x = 1 - 5e-6, a gap within kTolerance but far above the 1e-7 passed
    // in. The arc-cosine argument is (1 + d^2 - 0.25) / (2d) with d = 0.499995, about 1.000005.
    CadArc inner = planArc(0.5 - 5e-6, 0, 0.5, 0, kTwoPi);
    List<InterPoint> list = anyList();
    EXPECT_EQ(outer.intersectArcInPlane(inner, list, 1e-7), 1);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_FALSE(std::isnan(list.front()->x));
    // The point has to lie on the outer circle, since the inner rim at 0.999995 would miss the
    // 1e-9 margin.
    EXPECT_NEAR(list.front()->x, 1.0, 1e-9);
}
