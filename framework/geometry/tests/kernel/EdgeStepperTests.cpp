// Edge stepping by angle and by length.
#include "GeometryTestSupport.h"

#include "geometry/EdgeStepper.h"

#include <cmath>
#include <vector>

using namespace kestrova;

namespace {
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

const double kStep = kTwoPi / 50.0;
} // namespace

TEST(EdgeStepperTest, StepAngleMakesWholeTurns) {
    EdgeStepper s(CadPoint(1, 0, 0), PolyPoint(CadPoint(0, 1, 0), kHalfPi, 0), true, false, 0.002);
    EXPECT_NEAR(s.getStepAngle(), kStep, kExact);
    EXPECT_FALSE(s.isStraight());
}

TEST(EdgeStepperTest, QuarterArcIndices) {
    // The quarter arc from 0 to 90 degrees. Its start angle comes out of the chord a rounding step
    // below 2pi, which is the same step: indices count from there (50 = 0 degrees).
    struct Case {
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
        EXPECT_EQ(s.getFirst() % 50, c.includeStart ? 0 : 1);
        std::vector<double> angles = facetAngles(s);
        ASSERT_EQ(angles.size(), std::size_t(c.steps + 1));
        for (std::size_t k = 1; k < angles.size(); ++k)
            EXPECT_FALSE(isSameAngle(angles[k], angles[k - 1], 1e-6)) << "point " << k << " repeats";
        EXPECT_NEAR(normalisedAngle(angles.front() + 1e-12), c.firstAngle, 1e-9);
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
    EXPECT_NEAR(s.getArc().startAngle + s.getArc().sweep, 49 * kStep, kExact);
}

TEST(EdgeStepperTest, ClockwiseArcsRunDownTheIndices) {
    // From 90 degrees down to 0, start included and end excluded.
    EdgeStepper s(CadPoint(0, 1, 0), PolyPoint(CadPoint(1, 0, 0), -kHalfPi, 0), true, false, 0.002);
    EXPECT_EQ(s.getFirst(), 13);
    EXPECT_EQ(s.getLast(), 1);
    std::vector<double> angles = facetAngles(s);
    ASSERT_EQ(angles.size(), 13u);
    EXPECT_NEAR(angles.front(), kHalfPi, kExact);
    EXPECT_NEAR(angles[1], 12 * kStep, kExact);
    EXPECT_NEAR(angles.back(), kStep, kExact);
}

TEST(EdgeStepperTest, IndicesTruncateTowardZero) {
    // A clockwise arc from 0.3 rad down to -0.4 rad: its lower end -0.4 / step = -3.18 gives
    // index -3 (toward zero), so the walk runs over the indices 3 down to -3.
    CadPoint from(std::cos(0.3), std::sin(0.3), 0);
    PolyPoint to(CadPoint(std::cos(-0.4), std::sin(-0.4), 0), -0.7, 0);
    EdgeStepper s(from, to, true, true, 0.002);
    EXPECT_EQ(s.getFirst(), 3);
    EXPECT_EQ(s.getLast(), -3);
    std::vector<double> angles = facetAngles(s);
    ASSERT_EQ(angles.size(), 7u);
    EXPECT_NEAR(angles[0], 0.3, 1e-9);
    EXPECT_NEAR(angles[1], 2 * kStep, kExact);
    EXPECT_NEAR(angles[3], 0.0, kExact);
    EXPECT_NEAR(angles[5], kTwoPi - 2 * kStep, kExact);
    EXPECT_NEAR(angles[6], kTwoPi - 0.4, 1e-9);
}

TEST(EdgeStepperTest, TooSmallOrInvalidArcsGiveNoSteps) {
    EdgeStepper tiny(CadPoint(0.004, 0, 0), PolyPoint(CadPoint(-0.004, 0, 0), kPi, 0), true, true, 0.002);
    EXPECT_TRUE(tiny.isAtEnd());
    EXPECT_EQ(tiny.getLast() - tiny.getFirst(), 0);
    EdgeStepper flat(CadPoint(0, 0, 0), PolyPoint(CadPoint(1, 0, 0), 0.0, 0), true, true, 0.002);
    EXPECT_TRUE(flat.isAtEnd());
}

TEST(EdgeStepperTest, StraightEdgesByLength) {
    struct Case {
        double length, step;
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
