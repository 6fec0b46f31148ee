// Edge stepping by angle and by length.
#include "GeometryTestSupport.h"

#include "geometry/EdgeStepper.h"

#include "geometry/CadPolygon.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <vector>

using namespace kestrova;

namespace {
// Checks how an edge is cut into steps, by angle for arcs and by length for straight edges. A
// stepper starts at its first index and is advanced until isAtEnd(), with getPoint() giving the
// position at the current index. Arc indices count multiples of the step angle from direction
// zero, not from the arc's start, so just the first and last points can fall between multiples.
// The walking helpers take the stepper by value, which leaves the caller's one at its first point.
// Other tests bound the chord error and the index range.
std::vector<double> facetAngles(EdgeStepper stepper) {
    std::vector<double> angles;
    const CadPoint centre = stepper.getArc().centre;
    angles.push_back(centre.angleTo(stepper.getPoint()));
    while (!stepper.isAtEnd()) {
        stepper.advance();
        angles.push_back(centre.angleTo(stepper.getPoint()));
    }
    return angles;
}

// Radius 1 and tolerance 0.002 allow at most 2 * acos(0.998) = 0.1265 rad per chord; a turn holds
// 49.7 of those, rounded up to 50 so that whole steps close the circle.
const double kStep = kTwoPi / 50.0;
} // namespace

TEST(EdgeStepperTest, StepAngleMakesWholeTurns) {
    EdgeStepper s(CadPoint(1, 0, 0), PolyPoint(CadPoint(0, 1, 0), kHalfPi, 0), true, false, 0.002);
    EXPECT_NEAR(s.getStepAngle(), kStep, kExact);
    EXPECT_FALSE(s.isStraight());
}

TEST(EdgeStepperTest, QuarterArcIndices) {
    // The quarter arc from 0 to 90 degrees: index 0 is its start.
    struct Case {
        // A quarter turn is 12.5 steps. An included end takes index 13 but keeps its true angle of
        // 90 degrees; an excluded one stops the walk at 12. Leaving out the start moves the first
        // index from 0 to 1.
        bool includeStart, includeEnd;
        int steps;
        double firstAngle, lastAngle;
    } cases[] = {
        {true, false, 12, 0.0, 12 * kStep},
        {true, true, 13, 0.0, kHalfPi},
        {false, true, 12, kStep, kHalfPi},
        {false, false, 11, kStep, 12 * kStep},
    };
    for (const Case& c : cases) {
        EdgeStepper s(CadPoint(1, 0, 0), PolyPoint(CadPoint(0, 1, 0), kHalfPi, 0), c.includeStart, c.includeEnd, 0.002);
        EXPECT_EQ(s.getLast() - s.getFirst(), c.steps);
        EXPECT_EQ(s.getFirst(), c.includeStart ? 0 : 1);
        EXPECT_EQ(s.getLast(), c.includeEnd ? 13 : 12);
        std::vector<double> angles = facetAngles(s);
        ASSERT_EQ(angles.size(), std::size_t(c.steps + 1));
        for (std::size_t k = 1; k < angles.size(); ++k)
            EXPECT_FALSE(isSameAngle(angles[k], angles[k - 1], 1e-6)) << "point " << k << " repeats";
        EXPECT_NEAR(angles.front(), c.firstAngle, 1e-9);
        EXPECT_NEAR(angles.back(), c.lastAngle, kExact);
        for (std::size_t k = 1; k + 1 < angles.size(); ++k)
            EXPECT_NEAR(angles[k], (int(k) + (c.includeStart ? 0 : 1)) * kStep, kExact);
    }
}

TEST(EdgeStepperTest, ExcludedEndOnAStepIsNotRepeated) {
    // From 270 degrees (index 37.5 -> 37) to 360 degrees, a whole step: the end, excluded, moves
    // back one step to index 49.
    CadPoint start(0, -1, 0);
    PolyPoint end(CadPoint(1, 0, 0), kHalfPi, 0);
    EdgeStepper s(start, end, true, false, 0.002);
    EXPECT_NEAR(s.getArc().startAngle, kThreeHalfPi, kExact);
    EXPECT_EQ(s.getFirst(), 37);
    EXPECT_EQ(s.getLast(), 49);
    // The stepper's own arc is cut short to the last step, so its sweep no longer reaches 360
    // degrees.
    EXPECT_NEAR(s.getArc().startAngle + s.getArc().sweep, 49 * kStep, kExact);
}

TEST(EdgeStepperTest, ClockwiseArcsRunDownTheIndices) {
    // From 90 degrees down to 0, start included and end excluded.
    EdgeStepper s(CadPoint(0, 1, 0), PolyPoint(CadPoint(1, 0, 0), -kHalfPi, 0), true, false, 0.002);
    // Going down, the start is the upper end and rounds up, 12.5 to 13; the excluded end at index
    // 0 moves back to 1.
    EXPECT_EQ(s.getFirst(), 13);
    EXPECT_EQ(s.getLast(), 1);
    std::vector<double> angles = facetAngles(s);
    ASSERT_EQ(angles.size(), 13u);
    EXPECT_NEAR(angles.front(), kHalfPi, kExact);
    EXPECT_NEAR(angles[1], 12 * kStep, kExact);
    EXPECT_NEAR(angles.back(), kStep, kExact);
}

TEST(EdgeStepperTest, LowerIndicesRoundDown) {
    // A clockwise arc from 0.3 rad down to -0.4 rad: its lower end -0.4 / step = -3.18 gives index
    // -4 (toward minus infinity), so the walk runs over the indices 3 down to -4, the last point
    // being the end itself.
    CadPoint from(std::cos(0.3), std::sin(0.3), 0);
    PolyPoint to(CadPoint(std::cos(-0.4), std::sin(-0.4), 0), -0.7, 0);
    EdgeStepper s(from, to, true, true, 0.002);
    EXPECT_EQ(s.getFirst(), 3);
    EXPECT_EQ(s.getLast(), -4);
    std::vector<double> angles = facetAngles(s);
    ASSERT_EQ(angles.size(), 8u);
    EXPECT_NEAR(angles[0], 0.3, 1e-9);
    EXPECT_NEAR(angles[1], 2 * kStep, kExact);
    EXPECT_NEAR(angles[3], 0.0, kExact);
    // angleTo() answers within one positive turn, so index -3 shows as a full turn less three
    // steps.
    EXPECT_NEAR(angles[6], kTwoPi - 3 * kStep, kExact);
    EXPECT_NEAR(angles[7], kTwoPi - 0.4, 1e-9);
}

namespace {
// The largest distance between a chord of the walk and the arc (radius 1 about the origin).
double largestSagitta(EdgeStepper s) {
    double worst = 0.0;
    CadPoint previous = s.getPoint();
    while (!s.isAtEnd()) {
        s.advance();
        CadPoint next = s.getPoint();
        double half = previous.distance2D(next) / 2.0;
        // With radius 1 and half chord h the sagitta is 1 - sqrt(1 - h * h): a full step has h =
        // 0.0628 and gives 0.00197. The inner max keeps rounding on a near diameter from passing a
        // negative number to sqrt.
        worst = std::max(worst, 1.0 - std::sqrt(std::max(0.0, 1.0 - half * half)));
        previous = next;
    }
    return worst;
}
} // namespace

TEST(EdgeStepperTest, NoChordExceedsTheTolerance) {
    // The arc 0.6 -> -0.6 clockwise left a gap of 0.223 rad (sagitta 0.0062) before its end.
    CadPoint top(std::cos(0.6), std::sin(0.6), 0), bottom(std::cos(-0.6), std::sin(-0.6), 0);
    EXPECT_LE(largestSagitta(EdgeStepper(top, PolyPoint(bottom, -1.2, 0), true, false, 0.002)), 0.002 + 1e-12);
    EXPECT_LE(largestSagitta(EdgeStepper(bottom, PolyPoint(top, 1.2, 0), true, false, 0.002)), 0.002 + 1e-12);
    // Seeded arcs of both directions, any start, every inclusion of the ends.
    std::uint32_t seed = 12345;
    // The fixed seed makes a failure repeatable. Unsigned 32-bit arithmetic wraps, and the upper
    // 24 bits divided by 2^24 give a value from 0 up to, but not including, 1.
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return double(seed >> 8) / double(1u << 24);
    };
    for (int k = 0; k < 400; ++k) {
        double a = next() * kTwoPi, sweep = (next() * 2.0 - 1.0) * kTwoPi * 0.999;
        if (std::fabs(sweep) < 0.01)
            continue;
        CadPoint s(std::cos(a), std::sin(a), 0), e(std::cos(a + sweep), std::sin(a + sweep), 0);
        EdgeStepper stepper(s, PolyPoint(e, sweep, 0), k % 2 == 0, k % 3 == 0, 0.002);
        EXPECT_LE(largestSagitta(stepper), 0.002 + 1e-12) << a << " " << sweep;
    }
    // flattenArcs leaves chords within the tolerance too.
    CadPolygon lens;
    lens.push_back(new PolyPoint(bottom, 0.0, 0));
    // The sweep belongs to the edge arriving at the vertex, so this arc runs from bottom to top.
    lens.push_back(new PolyPoint(top, 1.2, 0));
    lens.push_back(new PolyPoint(CadPoint(0, 0, 0), 0.0, 0));
    lens.flattenArcs();
    // The last vertex is left out: the edge into it is the straight one from top to the centre,
    // which is no chord.
    for (int i = 1; i < lens.getVertexCount() - 1; ++i) {
        double half = lens.vertexAt(i - 1).distance2D(lens.vertexAt(i)) / 2.0;
        EXPECT_LE(1.0 - std::sqrt(1.0 - half * half), 0.002 + 1e-12) << i;
    }
}

TEST(EdgeStepperTest, BadTolerancesAndHugeEdgesStayBounded) {
    CadPoint s(1, 0, 0);
    PolyPoint e(CadPoint(0, 1, 0), kHalfPi, 0);
    for (double t : {0.0, -0.002, std::nan(""), double(INFINITY), -double(INFINITY)}) {
        EdgeStepper stepper(s, e, true, true, t);
        EXPECT_TRUE(stepper.isAtEnd()) << t;
        EXPECT_EQ(stepper.getFirst(), 0) << t;
        EXPECT_EQ(stepper.getLast(), 0) << t;
    }
    // A tolerance far below the radius's precision: indices stay within 32 bits.
    EdgeStepper fine(CadPoint(1e6, 0, 0), PolyPoint(CadPoint(-1e6, 0, 0), kPi, 0), true, true, 1e-300);
    EXPECT_GT(fine.getFirst() - fine.getLast(), -(1 << 29));
    EXPECT_LE(std::abs(fine.getLast()), 1 << 29);
    EdgeStepper huge(CadPoint(0, 0, 0), PolyPoint(CadPoint(1e12, 0, 0), 0.0, 0), 1.0);
    EXPECT_EQ(huge.getLast(), INT_MAX);
    EdgeStepper notFinite(CadPoint(0, 0, 0), PolyPoint(CadPoint(std::nan(""), 0, 0), 0.0, 0), 1.0);
    EXPECT_TRUE(notFinite.isAtEnd());
}

TEST(EdgeStepperTest, TooSmallOrInvalidArcsGiveNoSteps) {
    EdgeStepper tiny(CadPoint(0.004, 0, 0), PolyPoint(CadPoint(-0.004, 0, 0), kPi, 0), true, true, 0.002);
    EXPECT_TRUE(tiny.isAtEnd());
    EXPECT_EQ(tiny.getLast() - tiny.getFirst(), 0);
    // Sweep 0 is no arc, so the constructor taking a tolerance gives no steps; straight edges are
    // stepped by the one taking a length.
    EdgeStepper flat(CadPoint(0, 0, 0), PolyPoint(CadPoint(1, 0, 0), 0.0, 0), true, true, 0.002);
    EXPECT_TRUE(flat.isAtEnd());
}

TEST(EdgeStepperTest, StraightEdgesByLength) {
    struct Case {
        double length, step;
        // The last index is the count of whole steps plus one: 10 / 3 gives 3 + 1 = 4 with 1 left
        // over. For 8.999999 two whole steps fit, and the leftover, a hair under a full step, is
        // reported as 0.
        int last;
        double remainder;
    } cases[] = {{10, 3, 4, 1}, {9, 3, 4, 0}, {9.000001, 3, 4, 0.000001}, {2, 3, 1, 2}, {8.999999, 3, 3, 0}};
    for (const Case& c : cases) {
        EdgeStepper s(CadPoint(0, 0, 0), PolyPoint(CadPoint(c.length, 0, 0), 0.0, 0), c.step);
        EXPECT_TRUE(s.isStraight());
        EXPECT_EQ(s.getLast(), c.last) << c.length;
        EXPECT_NEAR(s.getRemainder(), c.remainder, 1e-9) << c.length;
    }
    EdgeStepper s(CadPoint(0, 0, 0), PolyPoint(CadPoint(0, 10, 0), 0.0, 0), -3.0);
    std::vector<double> at;
    // Reads before advancing and stops on reaching index 4, so the edge's end is not recorded: 0,
    // 3, 6, 9. The negative step counts by its size.
    do {
        at.push_back(s.getPoint().y);
        s.advance();
    } while (!s.isAtEnd());
    ASSERT_EQ(at.size(), 4u);
    EXPECT_NEAR(at[0], 0.0, kExact);
    EXPECT_NEAR(at[1], 3.0, kExact);
    EXPECT_NEAR(at[3], 9.0, kExact);
    EdgeStepper none(CadPoint(0, 0, 0), PolyPoint(CadPoint(0, 10, 0), 0.0, 0), 1e-6);
    EXPECT_TRUE(none.isAtEnd());
}

TEST(EdgeStepperTest, PostIncrementReturnsThePreviousState) {
    EdgeStepper s(CadPoint(0, 0, 0), PolyPoint(CadPoint(10, 0, 0), 0.0, 0), 3.0);
    EdgeStepper before = s++;
    EXPECT_EQ(before.getCurrent(), 0);
    EXPECT_EQ(s.getCurrent(), 1);
    ++s;
    ++s;
    ++s;
    ++s; // at the end nothing more happens
    EXPECT_EQ(s.getCurrent(), 4);
    EXPECT_TRUE(s.isAtEnd());
}
