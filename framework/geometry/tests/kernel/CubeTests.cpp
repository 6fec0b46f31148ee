// Boxes.
#include "GeometryTestSupport.h"

#include "geometry/Cube.h"

#include <stdexcept>

using namespace kestrova;

// Pins the behaviour of an axis-aligned box held as two corners in whatever order they were given.
// Sizes are absolute differences, so they are right before sorting, while the corner getters
// return the stored values until normalise() sorts them axis by axis. Several later tests build
// boxes with reversed corners to show which queries and edits cope with that. Point codes are 16
// inside, 4 at a corner and 1 outside.
TEST(CubeTest, CornersStayAsGivenUntilNormalised) {
    Cube box(CadPoint(2, 3, 0), CadPoint(0, 0, 5));
    EXPECT_EQ(box.getWidth(), 2.0);
    EXPECT_EQ(box.getDepth(), 3.0);
    EXPECT_EQ(box.getHeight(), 5.0);
    EXPECT_EQ(box.getMaxSize(), 5.0);
    EXPECT_POINT(box.getMin(), 2, 3, 0);
    box.normalise();
    EXPECT_POINT(box.getMin(), 0, 0, 0);
    EXPECT_POINT(box.getMax(), 2, 3, 5);
    EXPECT_EQ(box.getArea(), 6.0);
    EXPECT_EQ(box.getVolume(), 30.0);
    EXPECT_EQ(box.getSize(Axis::z), 5.0);
    EXPECT_THROW(box.getSize(3), std::out_of_range);
    EXPECT_POINT(Cube(4.0, 2.0).getMax(), 4, 2, 0);
    // The six numbers are read as one corner and then the other, so the last three, 4, 5 and 6,
    // become the far corner.
    const double values[6] = {1, 2, 3, 4, 5, 6};
    EXPECT_POINT(Cube(values).getMax(), 4, 5, 6);
}

TEST(CubeTest, Anchors) {
    Cube box(CadPoint(4, 2, 3), CadPoint(0, 0, 1));
    struct Case {
        // Index % 3 picks the x position and index / 3 the y position, at the box's lowest z: 6
        // gives column 0, row 2, hence (0, 2, 1). Index 13 lies past 8 and falls back to the
        // centre, as 4 does.
        int index;
        CadPoint anchor;
    } cases[] = {{0, CadPoint(0, 0, 1)},  {4, CadPoint(2, 1, 1)}, {8, CadPoint(4, 2, 1)},
                 {13, CadPoint(2, 1, 1)}, {2, CadPoint(4, 0, 1)}, {6, CadPoint(0, 2, 1)}};
    for (const Case& c : cases)
        EXPECT_POINT(box.getAnchor(c.index), c.anchor.x, c.anchor.y, c.anchor.z) << c.index;
    const Cube tall(CadPoint(0, 0, 0), CadPoint(2, 4, 1));
    EXPECT_POINT(tall.getAnchor(0), 0, 0, 0);
    EXPECT_POINT(tall.getAnchor(4), 1, 2, 0);
    EXPECT_POINT(tall.getAnchor(8), 2, 4, 0);
    box.moveTo(CadPoint(10, 10, 10));
    EXPECT_POINT(box.getAnchor(0), 10, 10, 10);
    box.centreAt(CadPoint(0, 0, 0));
    EXPECT_POINT(box.getCentre(), 0, 0, 0);
}

TEST(CubeTest, ClassifiesPointsInPlanAndIn3D) {
    Cube box(CadPoint(0, 0, 0), CadPoint(10, 10, 10));
    Cube reversed(CadPoint(10, 10, 10), CadPoint(0, 0, 0));
    struct Case {
        // A point on one side still counts as inside: code 4 needs x and y both at a limit in
        // plan, and z as well in 3D. So (0, 10, 5) gives 4 in plan but 16 in 3D.
        CadPoint point;
        int plan;
        int solid;
    } cases[] = {
        {CadPoint(5, 5, 5), 16, 16},       {CadPoint(0, 5, 5), 16, 16},  {CadPoint(0, 10, 5), 4, 16},
        {CadPoint(0, 10, 10), 4, 4},       {CadPoint(10.1, 5, 5), 1, 1}, {CadPoint(5, 5, 11), 16, 1},
        {CadPoint(10.000001, 0, 0), 4, 4},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(box.classifyPoint2D(c.point, kTolerance), c.plan) << c.point;
        EXPECT_EQ(reversed.classifyPoint2D(c.point, kTolerance), c.plan) << c.point;
        EXPECT_EQ(box.classifyPoint(c.point, kTolerance), c.solid) << c.point;
    }
}

TEST(CubeTest, ContainmentAndOverlap) {
    Cube unit(CadPoint(0, 0, 0), CadPoint(1, 1, 1));
    EXPECT_TRUE(unit.containsBox2D(unit, 0.0));
    EXPECT_TRUE(unit.containsBox(unit, kTolerance));
    EXPECT_FALSE(unit.containsBox(Cube(0, 0, 0, 1, 1, 2), kTolerance));
    EXPECT_TRUE(unit.containsBox(Cube(0.2, 0.2, 0.5, 0.8, 0.8, 0.6), kTolerance));
    EXPECT_FALSE(unit.containsBox2D(Cube(0.5, 0.5, 0, 2, 2, 0), kTolerance));
    // Boxes sharing only the side x = 1 do not overlap.
    EXPECT_FALSE(unit.overlaps2D(Cube(1, 0, 0, 2, 1, 0)));
    EXPECT_TRUE(unit.overlaps2D(Cube(0.5, 0.5, 0, 2, 2, 0)));
    EXPECT_TRUE(unit.overlaps2D(Cube(2, 2, 0, 0.5, 0.5, 0)));
    EXPECT_TRUE(unit == Cube(0.000001, 0, 0, 1, 1, 1));
    EXPECT_TRUE(unit.isEqual2D(Cube(0, 0, 7, 1, 1, 9), 0.0));
}

TEST(CubeTest, GrowingShrinkingAndTurning) {
    Cube box(CadPoint(0, 0, 0), CadPoint(1, 1, 1));
    box.includePoint(CadPoint(5, -1, 0));
    EXPECT_POINT(box.getMin(), 0, -1, 0);
    EXPECT_POINT(box.getMax(), 5, 1, 1);
    box.includeBox(Cube(CadPoint(-2, 0, 3), CadPoint(0, 0, 0)));
    EXPECT_POINT(box.getMin(), -2, -1, 0);
    EXPECT_POINT(box.getMax(), 5, 1, 3);

    Cube shrunk(CadPoint(0, 0, 0), CadPoint(1, 1, 1));
    shrunk.inflate(-1.0); // inverted and left so
    EXPECT_POINT(shrunk.getMin(), 1, 1, 1);
    EXPECT_POINT(shrunk.getMax(), 0, 0, 0);

    Cube turned(CadPoint(0, 0, 0), CadPoint(4, 2, 6));
    // The plan turns about the centre (2, 1), so 4 by 2 becomes 2 by 4, and both corners take the
    // mid height 3: the result is flat.
    turned.rotatePlan(kHalfPi);
    EXPECT_POINT(turned.getMin(), 1, -1, 3);
    EXPECT_POINT(turned.getMax(), 3, 3, 3);

    // A 2 by 1 box turned by a quarter of a half turn: both sides 3 / sqrt(2), the centre kept.
    Cube slanted(CadPoint(1, 1, 2), CadPoint(3, 2, 2));
    slanted.rotatePlan(kHalfPi / 2);
    EXPECT_NEAR(slanted.getWidth(), 2.1213203, 1e-6);
    EXPECT_NEAR(slanted.getDepth(), 2.1213203, 1e-6);
    EXPECT_POINT(slanted.getCentre(), 2, 1.5, 2);

    Cube scaled(CadPoint(0, 0, 0), CadPoint(2, 2, 2));
    scaled.scaleAboutCentre(2.0);
    EXPECT_POINT(scaled.getMin(), -1, -1, -1);
    EXPECT_POINT(scaled.getMax(), 3, 3, 3);
    // Division scales the coordinates about the origin, 3 / 2 = 1.5, unlike scaleAboutCentre().
    EXPECT_POINT((scaled / 2.0).getMax(), 1.5, 1.5, 1.5);
    EXPECT_POINT((scaled + CadPoint(1, 0, 0)).getMax(), 4, 3, 3);
}

TEST(CubeTest, HostBoxes) {
    Cube plan(hostapi::Box{3, 4, 1, 2});
    EXPECT_POINT(plan.getMin(), 3, 4, 0);
    // The corners went in as 3, 4 and 1, 2; the conversion back sorts them.
    hostapi::Box back = plan.toBox2D();
    EXPECT_EQ(back.xMin, 1.0);
    EXPECT_EQ(back.yMax, 4.0);
    Cube solid(hostapi::Box3D{0, 1, 2, 3, 4, 5});
    EXPECT_POINT(solid.getMin(), 0, 1, 2);
    EXPECT_POINT(solid.getMax(), 3, 4, 5);
    hostapi::Box3D back3 = solid.toBox3D();
    EXPECT_EQ(back3.zMax, 5.0);
}
