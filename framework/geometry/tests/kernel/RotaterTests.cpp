// Rotations about the axes and levelling.
#include "GeometryTestSupport.h"

#include "geometry/CadArc.h"
#include "geometry/Leveller.h"
#include "geometry/Line.h"
#include "geometry/Plane.h"
#include "geometry/PolyEdge.h"
#include "geometry/Rotater.h"
#include "geometry/Vector4.h"

#include <memory>

using namespace kestrova;

TEST(RotaterTest, AxesAndAngles) {
    struct Case {
        std::unique_ptr<Rotater> rotater;
        CadPoint from, to;
    };
    // The y case takes +x to +z, where a right-handed turn about y would give -z. The last case
    // turns by so little that the point must stay put.
    Case cases[] = {
        {std::make_unique<ZRotater>(kHalfPi, kTolerance), CadPoint(1, 0, 0), CadPoint(0, 1, 0)},
        {std::make_unique<XRotater>(kHalfPi, kTolerance), CadPoint(0, 1, 0), CadPoint(0, 0, 1)},
        {std::make_unique<YRotater>(kHalfPi, kTolerance), CadPoint(1, 0, 0), CadPoint(0, 0, 1)},
        {std::make_unique<ZRotater>(1e-6, kTolerance), CadPoint(1, 0, 0), CadPoint(1, 0, 0)},
    };
    // By reference, since a Case owns its rotater through a unique_ptr and cannot be copied.
    for (Case& c : cases) {
        CadPoint p = c.from;
        c.rotater->rotatePoint(p);
        EXPECT_POINT(p, c.to.x, c.to.y, c.to.z) << c.rotater->getAxis();
    }
    // An angle too small for the tolerance makes the rotater inactive, but the angle itself is
    // still reported as given.
    EXPECT_FALSE(cases[3].rotater->isActive());
    EXPECT_EQ(cases[3].rotater->getAngle(), 1e-6);
    EXPECT_EQ(cases[0].rotater->getAxis(), 2);
}

TEST(RotaterTest, YRotaterStoresTheNegatedAngle) {
    // The sign depends on how the angle is set: the constructor negates it, setAngle keeps it. The
    // same kHalfPi therefore takes +x to +z after construction and to -z after setAngle.
    YRotater y(kHalfPi, kTolerance); // built: stores the angle as given
    EXPECT_NEAR(y.getAngle(), -kHalfPi, kExact);
    y.setAngle(kHalfPi, kTolerance);
    CadPoint p(1, 0, 0);
    y.rotatePoint(p);
    EXPECT_POINT(p, 0, 0, -1);
    EXPECT_NEAR(y.getAngle(), kHalfPi, kExact);
}

TEST(RotaterTest, InvertUndoes) {
    for (int axis = 0; axis < 3; ++axis) {
        std::unique_ptr<Rotater> r;
        if (axis == 0)
            r = std::make_unique<XRotater>(0.7, kTolerance);
        else if (axis == 1)
            r = std::make_unique<YRotater>(0.7, kTolerance);
        else
            r = std::make_unique<ZRotater>(0.7, kTolerance);
        CadPoint p(1, 2, 3);
        r->rotatePoint(p);
        // Inverting a clone leaves r as it was, so r can serve below as the reference for the
        // double inversion.
        std::unique_ptr<Rotater> back(r->clone());
        back->invert();
        back->rotatePoint(p);
        EXPECT_POINT(p, 1, 2, 3) << axis;
        back->invert();
        CadPoint q(1, 2, 3), s(1, 2, 3);
        back->rotatePoint(q);
        r->rotatePoint(s);
        EXPECT_POINT(q, s.x, s.y, s.z);
    }
    ZRotater idle(1e-6, kTolerance);
    // Inverting an inactive rotater does not even flip the sign of its angle.
    idle.invert();
    EXPECT_EQ(idle.getAngle(), 1e-6);
}

TEST(RotaterTest, AppliesToEveryFigure) {
    ZRotater quarter(kHalfPi, kTolerance);
    Vector3 v(1, 0, 0);
    quarter.rotateVector3(v);
    EXPECT_POINT(v.toCadPoint(), 0, 1, 0);
    Vector4 w(1, 0, 0, 7);
    quarter.rotateVector4(w);
    EXPECT_POINT(w.toCadPoint(), 0, 1, 0);
    EXPECT_EQ(w.w, 7.0);
    Line line(CadPoint(1, 0, 0), CadPoint(2, 0, 0));
    quarter.rotateEdge(line);
    EXPECT_POINT(line.end, 0, 2, 0);
    PolyEdge edge(CadPoint(1, 0, 0), PolyPoint(CadPoint(2, 0, 0), 0.5, 3));
    quarter.rotateSegment(edge);
    EXPECT_POINT(edge.end, 0, 2, 0);
    // A rotation moves the end points but keeps the sweep, as the arc's shape does not change.
    EXPECT_EQ(edge.end.sweep, 0.5);
    Plane plane(CadPoint(0, 0, 0), Vector3(1, 0, 0));
    XRotater tilt(kHalfPi, kTolerance);
    Plane p2(3.0, Vector3(0, 1, 0));
    tilt.rotatePlane(p2);
    EXPECT_POINT(p2.getNormal().toCadPoint(), 0, 0, 1);
    // The axis passes through the origin, so only the normal turns and the distance from the
    // origin stays 3.
    EXPECT_EQ(p2.getDistance(), 3.0);
    // Before the turn this quarter arc runs from (2, 0) to (1, 1) about (1, 0).
    CadArc arc(CadPoint(1, 0, 0), 1.0, kHalfPi, 0.0, Vector3(0, 0, 1));
    quarter.rotateArc(arc);
    EXPECT_POINT(arc.centre, 0, 1, 0);
    EXPECT_POINT(arc.getStartPoint(), 0, 2, 0);
    EXPECT_POINT(arc.getEndPoint(), -1, 1, 0);
}

TEST(LevellerTest, LevelsDirectionsOntoZ) {
    struct Case {
        Vector3 direction;
    } cases[] = {{Vector3(1, 0, 0)}, {Vector3(0, 0, -1)}, {Vector3(0, 0, 1)}, {Vector3(1, 2, 3)}, {Vector3(0, -1, 0)}};
    for (const Case& c : cases) {
        Leveller leveller(c.direction, 0.0, kTolerance);
        CadPoint d = c.direction.toCadPoint();
        leveller.levelPoint(d);
        // Levelling keeps the length: (1, 2, 3) ends at (0, 0, sqrt(14)). The direction -z must be
        // turned right over to +z.
        EXPECT_POINT(d, 0, 0, c.direction.getLength());
        leveller.invert();
        leveller.levelPoint(d);
        EXPECT_POINT(d, c.direction.x, c.direction.y, c.direction.z);
    }
    Leveller upright(Vector3(0, 0, 1), 0.0, kTolerance);
    EXPECT_TRUE(upright.isIdentity());
    Leveller standard;
    EXPECT_TRUE(standard.isIdentity());
    Leveller sideways(Vector3(1, 0, 0), 0.0, kTolerance);
    sideways.invert();
    CadPoint up(0, 0, 1);
    sideways.levelPoint(up);
    EXPECT_POINT(up, 1, 0, 0);
}

TEST(LevellerTest, ZAngleTurnsClockwiseAfterLevelling) {
    Leveller turned(Vector3(0, 0, 1), kHalfPi, kTolerance);
    CadPoint p(0, 1, 0);
    // The z angle runs against ZRotater's sense: kHalfPi takes (0, 1) to (1, 0) here, while a
    // ZRotater would give (-1, 0).
    turned.levelPoint(p);
    EXPECT_POINT(p, 1, 0, 0);
    // After invert the z place holds the inverted y rotation; setZAngle replaces it.
    Leveller sideways(Vector3(1, 0, 0), 0.0, kTolerance);
    sideways.invert();
    EXPECT_EQ(sideways.getZRotation().getAxis(), 1);
    sideways.setZAngle(0.0);
    EXPECT_EQ(sideways.getZRotation().getAxis(), 2);
    Leveller copy(sideways);
    EXPECT_EQ(copy.getZRotation().getAxis(), 2);
}

TEST(LevellerTest, LevelsLinesAndArcs) {
    Vector3 normal(0, -1, 1);
    Leveller leveller(normal, 0.0, kTolerance);
    // The direction (0, 1, 1) is perpendicular to the normal, as -1 + 1 = 0. Levelled, the line
    // shows its full length sqrt(2) in plan, where it measured 1 before.
    Line line(CadPoint(0, 0, 0), CadPoint(0, 1, 1));
    leveller.levelLine(line);
    EXPECT_NEAR(line.start.z, line.end.z, kExact); // the line lies in the levelled plane
    EXPECT_NEAR(line.getLength2D(), std::sqrt(2.0), kExact);
    CadArc arc(CadPoint(1, 2, 3), 1.0, kPi, 0.0, normal);
    leveller.levelArc(arc);
    EXPECT_NEAR(arc.normal.x, 0.0, kExact);
    EXPECT_NEAR(arc.normal.y, 0.0, kExact);
    // The normal is not brought to unit length: (0, -1, 1) keeps its length sqrt(2) along z.
    EXPECT_NEAR(arc.normal.z, std::sqrt(2.0), kExact);
}
