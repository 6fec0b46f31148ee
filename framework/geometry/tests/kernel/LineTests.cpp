// Lines and linear equations.
#include "GeometryTestSupport.h"

#include "geometry/InterPoint.h"
#include "geometry/Line.h"
#include "geometry/LinearEquation.h"
#include "geometry/Matrix3x3.h"

#include <algorithm>
#include <memory>
#include <vector>

using namespace kestrova;

// Covers infinite lines in plan, held as a*x + b*y + c = 0, and segments in plan and in 3D. An
// equation keeps the direction it was built with in the signs of a and b, which decides its angle,
// its left and right side and equality. Segments are classified by where a point falls along them:
// 16 before the start, 2 at the start, 4 between, 8 at the end, 1 past it and 0 off the line.
// Segment intersections test these codes against the masks of a filtered list, which decides what
// is kept.
TEST(LinearEquationTest, NormalisedForms) {
    struct Case {
        CadPoint point;
        double dx, dy;
        // The coefficients equal (dy, -dx) divided by the smaller of their sizes, or by the larger
        // if the other is near zero. Direction (4, 2) gives (2, -4), then (1, -2), and through (1,
        // 1) c = -(1 - 2) = 1. With dx = 1e-6 the line counts as vertical.
        double a, b, c;
    } cases[] = {
        {CadPoint(0, 0, 0), 2, 4, 2, -1, 0},  {CadPoint(0, 0, 0), 1e-6, 5, 1, 0, 0},
        {CadPoint(3, 0, 0), 0, -2, -1, 0, 3}, {CadPoint(0, 2, 0), 5, 0, 0, -1, 2},
        {CadPoint(0, 2, 0), -5, 0, 0, 1, -2}, {CadPoint(1, 1, 0), 4, 2, 1, -2, 1},
    };
    for (const Case& c : cases) {
        LinearEquation e(c.point, c.dx, c.dy);
        EXPECT_NEAR(e.a, c.a, kExact) << c.dx << "," << c.dy;
        EXPECT_NEAR(e.b, c.b, kExact) << c.dx << "," << c.dy;
        EXPECT_NEAR(e.c, c.c, kExact) << c.dx << "," << c.dy;
    }
    LinearEquation xAxis;
    EXPECT_EQ(xAxis.b, -1.0);
    // Points this close in plan define no direction; the height of 5 does not help.
    EXPECT_EQ(LinearEquation::fromPoints(CadPoint(1, 1, 0), CadPoint(1.000001, 1.000001, 5)), nullptr);
    // With one point the line runs from the origin to it.
    std::unique_ptr<LinearEquation> through(LinearEquation::fromPoints(CadPoint(2, 4, 0)));
    EXPECT_NEAR(through->a, 2.0, kExact);
}

TEST(LinearEquationTest, AnglesAndSides) {
    struct Case {
        double dx, dy, angle;
    } cases[] = {{0, 1, kHalfPi},      {-1, 0, kPi}, {0, -1, kThreeHalfPi},
                 {1, -1, 7 * kPi / 4}, {1, 0, 0},    {-1, 1, 3 * kPi / 4}};
    for (const Case& c : cases)
        EXPECT_NEAR(LinearEquation(CadPoint(), c.dx, c.dy).getAngle(), c.angle, kExact) << c.dx << "," << c.dy;

    LinearEquation e(CadPoint(), 1, 0);
    EXPECT_EQ(e.classifyPoint(CadPoint(0, 1, 0), kTolerance), 1);   // left
    EXPECT_EQ(e.classifyPoint(CadPoint(0, -1, 0), kTolerance), 16); // right
    EXPECT_EQ(e.classifyPoint(CadPoint(5, 0.000001, 0), kTolerance), 4);
    LinearEquation degenerate;
    // With a and b both zero there is no line to have sides, hence code 0.
    degenerate.a = degenerate.b = 0.0;
    EXPECT_EQ(degenerate.classifyPoint(CadPoint(), kTolerance), 0);
    EXPECT_TRUE(e.containsPoint(CadPoint(7, 0, 3)));
    EXPECT_NEAR(e.getDistance(CadPoint(3, -2, 0)), 2.0, kExact);
    EXPECT_POINT(e.getClosestPoint(CadPoint(3, -2, 9)), 3, 0, 0);
    double x = 0;
    // On the x axis y = 0 holds for any x, so there is no single answer.
    EXPECT_FALSE(e.solveX(0.0, x));
    double y = 0;
    EXPECT_TRUE(LinearEquation(CadPoint(), 1, 1).solveY(3.0, y));
    EXPECT_NEAR(y, 3.0, kExact);
    // Measured anticlockwise from this line to the other, so a right turn of 90 degrees reads 270.
    EXPECT_NEAR(e.angleTo(LinearEquation(CadPoint(), 0, -1)), kThreeHalfPi, kExact);
}

TEST(LinearEquationTest, DerivedEquationsAndIntersections) {
    LinearEquation rising(CadPoint(), 1, 1);
    LinearEquation falling(CadPoint(0, 2, 0), 1, -1);
    std::unique_ptr<InterPoint> meet(rising.intersect(falling, kTolerance));
    ASSERT_NE(meet, nullptr);
    EXPECT_POINT(*meet, 1, 1, 0);
    // Equations have no ends, so the codes stay 0.
    EXPECT_EQ(meet->firstCode, 0);
    EXPECT_EQ(rising.intersect(LinearEquation(CadPoint(5, 0, 0), 2, 2), kTolerance), nullptr);
    EXPECT_EQ(rising.intersect(rising, kTolerance), nullptr);
    std::unique_ptr<InterPoint> vertical(LinearEquation(CadPoint(3, 0, 0), 0, 1).intersect(rising, kTolerance));
    EXPECT_POINT(*vertical, 3, 3, 0);

    std::unique_ptr<LinearEquation> perpendicular(rising.makePerpendicular(CadPoint(1, 1, 0)));
    EXPECT_TRUE(rising.isPerpendicular(*perpendicular, kTolerance));
    EXPECT_NEAR(perpendicular->getAngle(), 7 * kPi / 4, kExact); // right of the direction
    std::unique_ptr<LinearEquation> parallel(rising.makeParallel(CadPoint(0, 1, 0)));
    EXPECT_TRUE(rising.isParallel(*parallel, kTolerance));
    EXPECT_NEAR(parallel->getAngle(), rising.getAngle(), kExact);
    std::unique_ptr<LinearEquation> back(rising.reversed());
    EXPECT_NEAR(back->getAngle(), 5 * kPi / 4, kExact);
    // The same points in the opposite direction are a different equation; the order agrees with
    // the angles, 45 before 225 degrees.
    EXPECT_TRUE(rising != *back);
    EXPECT_TRUE(rising < *back);
}

TEST(LineTest, ClassifiesAgainstTheSegment) {
    Line segment(CadPoint(0, 0, 0), CadPoint(10, 0, 0));
    struct Case {
        CadPoint point;
        int code;
    } cases[] = {{CadPoint(5, 0, 0), 4},   {CadPoint(0, 0, 0), 2},  {CadPoint(10, 0, 0), 8},
                 {CadPoint(-3, 0, 0), 16}, {CadPoint(12, 0, 0), 1}, {CadPoint(5, 1, 0), 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(segment.classifyPoint2D(c.point, kTolerance), c.code) << c.point;
        EXPECT_EQ(segment.classifyPoint(c.point, kTolerance), c.code) << c.point;
    }
    // Both ends fall together in plan, so the segment acts as a point there and a match gets the
    // start's code.
    EXPECT_EQ(Line(CadPoint(1, 1, 0), CadPoint(1, 1, 5)).classifyPoint2D(CadPoint(1, 1, 2), kTolerance), 2);
    EXPECT_EQ(Line(CadPoint(1, 1, 0), CadPoint(1.000001, 1, 5)).classifyPoint2D(CadPoint(3, 1, 2), kTolerance), 0);
    Line slope(CadPoint(0, 0, 0), CadPoint(2, 2, 2));
    EXPECT_EQ(slope.classifyPoint(CadPoint(1, 1, 1), kTolerance), 4);
    EXPECT_EQ(slope.classifyPoint(CadPoint(3, 3, 3), kTolerance), 1);
    // In plan this point lies on the segment, but its height 0 misses the line's height 1.
    EXPECT_EQ(slope.classifyPoint(CadPoint(1, 1, 0), kTolerance), 0);
    EXPECT_TRUE(segment.containsPoint2D(CadPoint(10, 0, 0), kTolerance));
    EXPECT_FALSE(segment.containsPoint(CadPoint(12, 0, 0), kTolerance));
}

TEST(LineTest, ParallelCollinearAndEqual) {
    Line a(CadPoint(0, 0, 0), CadPoint(1, 0, 0));
    Line b(CadPoint(5, 5, 0), CadPoint(3, 5, 0));
    EXPECT_TRUE(a.isParallel(b));
    // b runs the opposite way: the 3D check accepts that, the plan check wants the same direction.
    EXPECT_FALSE(a.isParallel2D(b, kTolerance));
    Line point(CadPoint(2, 2, 0), CadPoint(2, 2, 0));
    // A zero-length line passes as parallel in plan but not in 3D.
    EXPECT_TRUE(point.isParallel2D(a, kTolerance));
    EXPECT_FALSE(point.isParallel(a));
    EXPECT_TRUE(a.isParallel2D(Line(CadPoint(0, 1, 0), CadPoint(7, 1, 0)), kTolerance));
    EXPECT_TRUE(a.isCollinear2D(Line(CadPoint(3, 0, 0), CadPoint(7, 0, 0)), kTolerance));
    EXPECT_FALSE(a.isCollinear2D(Line(CadPoint(3, 1, 0), CadPoint(7, 1, 0)), kTolerance));
    EXPECT_TRUE(a.isCollinear(Line(CadPoint(7, 0, 0), CadPoint(3, 0, 0)), kTolerance));
    Line reversed(a);
    reversed.reverse();
    EXPECT_TRUE(a == reversed);
    EXPECT_TRUE(a.isEqual2D(Line(CadPoint(1, 0, 5), CadPoint(0, 0, 5)), 0.0));
    EXPECT_FALSE(a.isEqual(Line(CadPoint(1, 0, 5), CadPoint(0, 0, 5)), 99.0)); // the tolerance is not used
}

TEST(LineTest, MeasuresAndClosestPoints) {
    Line slope(CadPoint(0, 0, 0), CadPoint(10, 0, 10));
    // The point is projected onto the line in plan first: x = 5 is halfway, so z is halfway from 0
    // to 10.
    EXPECT_NEAR(slope.getZAt(CadPoint(5, 3, 0)), 5.0, kExact);
    EXPECT_EQ(Line(CadPoint(0, 0, 2), CadPoint(4, 4, 2)).getZAt(CadPoint(9, 9, 9)), 2.0);
    EXPECT_NEAR(slope.getElevationAngle(), kPi / 4, kExact);
    EXPECT_NEAR(slope.getLength(), std::sqrt(200.0), kExact);
    EXPECT_NEAR(slope.getLength2D(), 10.0, kExact);
    EXPECT_POINT(slope.getMidPoint(), 5, 0, 5);

    Line flat(CadPoint(0, 0, 0), CadPoint(10, 0, 0));
    // Without OnSegment the foot may lie past an end, 15 here; with it the foot is held to the
    // nearer end, 10. The height comes from the line, not from the point.
    EXPECT_POINT(flat.getClosestPoint2D(CadPoint(15, 3, 4), kTolerance), 15, 0, 0);
    EXPECT_POINT(flat.getClosestPointOnSegment2D(CadPoint(15, 3, 4), kTolerance), 10, 0, 0);
    EXPECT_POINT(flat.getClosestPointOnSegment2D(CadPoint(-1, 3, 4), kTolerance), 0, 0, 0);
    EXPECT_POINT(flat.getClosestPoint(CadPoint(4, 3, 4), kTolerance), 4, 0, 0);
    EXPECT_POINT(flat.getClosestPointOnSegment(CadPoint(14, 3, 4), kTolerance), 10, 0, 0);
    EXPECT_POINT(Line(CadPoint(1, 1, 1), CadPoint(1, 1, 1)).getClosestPoint(CadPoint(5, 5, 5), kTolerance), 1, 1, 1);

    Line y(CadPoint(0, 0, 0), CadPoint(0, 3, 0));
    EXPECT_NEAR(flat.angleTo(y), kHalfPi, kExact);
    EXPECT_NEAR(y.angleTo(flat), kThreeHalfPi, kExact);
    EXPECT_NEAR(flat.angleBetween(y), kHalfPi, kExact);
    EXPECT_EQ(flat.angleBetween(Line()), 0.0);
}

TEST(LineTest, BuildingAndMoving) {
    Line polar(CadPoint(1, 1, 1), 2.0, kHalfPi);
    EXPECT_POINT(polar.end, 1, 3, 1);
    Line slope(CadPoint(0, 0, 0), CadPoint(3, 0, 4));
    // The length is 5, so 5 more doubles it; only the end moves.
    slope.extend(5.0);
    EXPECT_POINT(slope.end, 6, 0, 8);
    slope.extend(-5.0);
    EXPECT_POINT(slope.end, 3, 0, 4);
    hostapi::Coord coords[2] = {{1, 2}, {3, 4}};
    Line fromCoords(coords, 7.0);
    EXPECT_POINT(fromCoords.end, 3, 4, 7);
    fromCoords.setCoords(hostapi::Coord{0, 0}, hostapi::Coord{1, 1});
    // Setting plan coordinates puts the height to 0; the 7 given before is not kept.
    EXPECT_POINT(fromCoords.start, 0, 0, 0);
    auto back = fromCoords.toCoords();
    EXPECT_EQ(back.second.x, 1.0);
    Line moved = fromCoords + CadPoint(1, 0, 0);
    EXPECT_POINT(moved.start, 1, 0, 0);
    moved.movePolar(1.0, kPi);
    EXPECT_POINT(moved.start, 0, 0, 0);
    Line turned = moved.transformed(Matrix3x3::rotationZ(kHalfPi));
    EXPECT_POINT(turned.end, -1, 1, 0);
    CadPoint meet;
    EXPECT_TRUE(Line(CadPoint(0, 0, 5), CadPoint(1, 1, 5))
                    .intersectCarriers(Line(CadPoint(0, 2, 0), CadPoint(1, 1, 0)), meet, kTolerance));
    // Heights 5 and 0 do not matter: the lines cross in plan, and the result has z = 0.
    EXPECT_POINT(meet, 1, 1, 0);
    EXPECT_FALSE(Line(CadPoint(0, 0, 0), CadPoint(1, 1, 0))
                     .intersectCarriers(Line(CadPoint(0, 2, 0), CadPoint(1, 3, 0)), meet, kTolerance));
}

TEST(LineTest, IntersectsInPlanWithCodesAndFilters) {
    Line a(CadPoint(0, 0, 0), CadPoint(10, 0, 0));
    struct Case {
        Line other;
        // Mask 14 is 2 + 4 + 8, the segment with its ends, so x = 12, past the end with code 1, is
        // dropped by it and kept by 63. With mask 0 the point is kept unclassified and its codes
        // stay 0. Collinear lines have no single crossing, so even 63 keeps nothing.
        int mask;
        bool kept;
        CadPoint at;
        int firstCode, secondCode;
    } cases[] = {
        {Line(CadPoint(5, -5, 0), CadPoint(5, 5, 0)), 14, true, CadPoint(5, 0, 0), 4, 4},
        {Line(CadPoint(10, -5, 0), CadPoint(10, 5, 0)), 14, true, CadPoint(10, 0, 0), 8, 4},
        {Line(CadPoint(12, -5, 0), CadPoint(12, 5, 0)), 14, false, CadPoint(), 0, 0},
        {Line(CadPoint(12, -5, 0), CadPoint(12, 5, 0)), 63, true, CadPoint(12, 0, 0), 1, 4},
        {Line(CadPoint(12, -5, 0), CadPoint(12, 5, 0)), 0, true, CadPoint(12, 0, 0), 0, 0},
        {Line(CadPoint(0, 0, 0), CadPoint(-3, 3, 0)), 14, true, CadPoint(0, 0, 0), 2, 2},
        {Line(CadPoint(20, 0, 0), CadPoint(30, 0, 0)), 63, false, CadPoint(), 0, 0}, // collinear
    };
    for (const Case& c : cases) {
        List<InterPoint> list(IntersectionFilter(c.mask, 1, 0), IntersectionFilter(c.mask, 2, 0));
        EXPECT_EQ(a.intersectLine2D(c.other, list, kTolerance), c.kept) << c.other.start;
        if (c.kept && !list.empty()) {
            const InterPoint* p = list.front();
            EXPECT_POINT(*p, c.at.x, c.at.y, c.at.z);
            EXPECT_EQ(p->firstCode, c.firstCode);
            EXPECT_EQ(p->secondCode, c.secondCode);
            EXPECT_EQ(p->firstTagA, 1);
            EXPECT_EQ(p->secondTagA, 2);
        }
    }
}

TEST(LineTest, IntersectsIn3D) {
    Line a(CadPoint(0, 0, 0), CadPoint(10, 0, 0));
    List<InterPoint> list(IntersectionFilter(14, 0, 0), IntersectionFilter(14, 0, 0));
    // The segments cross in plan, but one lies a unit higher, so there is no meeting point.
    EXPECT_FALSE(a.intersectLine(Line(CadPoint(5, -5, 1), CadPoint(5, 5, 1)), list, kTolerance));
    EXPECT_TRUE(a.intersectLine(Line(CadPoint(5, -5, 0), CadPoint(5, 5, 0)), list, kTolerance));
    ASSERT_EQ(list.size(), 1u);
    EXPECT_POINT(*list.front(), 5, 0, 0);
    Line rising(CadPoint(0, 0, 0), CadPoint(4, 4, 4));
    Line across(CadPoint(0, 4, 2), CadPoint(4, 0, 2));
    // At (2, 2, 2) rising is halfway along, and across has z = 2 throughout, so both are met
    // between their ends.
    EXPECT_TRUE(rising.intersectLine(across, list, kTolerance));
    EXPECT_POINT(*list.back(), 2, 2, 2);
    EXPECT_EQ(list.back()->firstCode, 4);
    EXPECT_FALSE(a.intersectLine(Line(CadPoint(0, 1, 0), CadPoint(5, 1, 0)), list, kTolerance)); // parallel
}
