// Points and vectors: tolerant comparison and ordering, angles, polar moves, rounding, host records.
#include "GeometryTestSupport.h"

#include "geometry/Axis.h"
#include "geometry/Line.h"
#include "geometry/Matrix3x3.h"
#include "geometry/Matrix4x4.h"
#include "geometry/Vector3.h"
#include "geometry/Vector4.h"

#include <algorithm>
#include <memory>
#include <vector>

using namespace kestrova;

// Equality and ordering share one tolerance, which lies between 0.000009 and 0.000011. Points that
// compare equal are therefore not ordered either way, and a clear difference in x gives an order
// in one direction only.
TEST(CadPointTest, ComparisonAndOrderingUseTheTolerance) {
    CadPoint a(1.0, 2.0, 3.0);
    CadPoint near(1.000009, 2.0, 3.0);
    CadPoint far(1.000011, 2.0, 3.0);
    EXPECT_TRUE(a == near);
    EXPECT_FALSE(a < near);
    EXPECT_FALSE(near < a);
    EXPECT_TRUE(a != far);
    EXPECT_TRUE(a < far);
    EXPECT_FALSE(far < a);
    // Ties on x and y fall through to z, which also needs more than the tolerance.
    EXPECT_TRUE(CadPoint(0, 0, 0) < CadPoint(0.000001, 0, 0.1));
    EXPECT_FALSE(CadPoint(0, 0, 0) < CadPoint(0, 0, 0.000001));
}

TEST(CadPointTest, ToleranceOrderingSortsStably) {
    // Points equal within the tolerance keep their input order under std::stable_sort.
    std::vector<CadPoint> points = {CadPoint(2, 0, 0), CadPoint(1, 0, 1), CadPoint(1.000001, 0, 1), CadPoint(0, 5, 0)};
    // The two points near x = 1 differ by 0.000001, so neither is less than the other. A plain
    // std::sort could exchange them.
    std::stable_sort(points.begin(), points.end());
    EXPECT_POINT(points[0], 0, 5, 0);
    EXPECT_POINT(points[1], 1, 0, 1);
    EXPECT_POINT(points[2], 1.000001, 0, 1);
    EXPECT_POINT(points[3], 2, 0, 0);
}

// Plan angles run counter-clockwise from +x and ignore z, so (1, 1, 5) gives kPi / 4. Coincident
// points give 0. The true angle to (0.000001, 2, 0) is about 5e-7 short of a quarter turn, and
// kHalfPi is expected.
TEST(CadPointTest, PlanAngles) {
    struct Case {
        CadPoint to;
        double angle;
    } cases[] = {
        {CadPoint(0, 1, 0), kHalfPi},        {CadPoint(0, -1, 0), kThreeHalfPi}, {CadPoint(-1, 0, 0), kPi},
        {CadPoint(1, -1, 0), 7 * kPi / 4},   {CadPoint(0, 0, 0), 0.0},           {CadPoint(1, 1, 5), kPi / 4},
        {CadPoint(0.000001, 2, 0), kHalfPi}, {CadPoint(-1, -1, 0), 5 * kPi / 4},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(CadPoint().angleTo(c.to), c.angle, kExact) << c.to;
    // A direction just below the x axis rounds to 2pi: the range ends before it.
    EXPECT_EQ(CadPoint().angleTo(CadPoint(1, -1e-17, 0)), 0.0);
    // Doubles just below 2pi are about 8.9e-16 apart. Subtracting 1e-15 therefore still lands
    // below 2pi, while 1e-17 is lost in rounding and has to be mapped to 0.
    EXPECT_LT(CadPoint().angleTo(CadPoint(1, -1e-15, 0)), kTwoPi);
}

// Elevation is measured from the horizontal and lies between -kHalfPi and kHalfPi. A point with no
// offset at all gives 0.
TEST(CadPointTest, ElevationAngles) {
    CadPoint origin;
    EXPECT_NEAR(origin.elevationTo(CadPoint(0, 0, 2)), kHalfPi, kExact);
    EXPECT_NEAR(origin.elevationTo(CadPoint(0, 0, -2)), -kHalfPi, kExact);
    EXPECT_NEAR(origin.elevationTo(CadPoint(0, 0, 0)), 0.0, kExact);
    EXPECT_NEAR(origin.elevationTo(CadPoint(1, 0, 1)), kPi / 4, kExact);
}

TEST(CadPointTest, PolarMoves) {
    CadPoint p(1, 1, 1);
    // Distance first, then plan angle. The height is left alone.
    p.movePolar(2.0, kHalfPi);
    EXPECT_POINT(p, 1, 3, 1);
    CadPoint q;
    // The arguments are distance, plan angle and elevation. An elevation of kPi has cosine -1, yet
    // x still moves by +1.
    q.movePolar3D(1.0, 0.0, kPi); // the plan part never reverses
    EXPECT_POINT(q, 1, 0, std::sin(kPi));
    CadPoint r;
    r.movePolar3D(2.0, kHalfPi, kPi / 6);
    // The plan part is 2 * cos(30 degrees) = sqrt(3), laid along +y, and the rise is 2 * sin(30
    // degrees) = 1.
    EXPECT_POINT(r, 0, std::sqrt(3.0), 1.0);
}

TEST(CadPointTest, EqualityIn2DIsASquareTest) {
    // Each coordinate is compared on its own: both offsets are 1 and pass, although the points are
    // sqrt(2) apart. The height difference of 9 plays no part.
    EXPECT_TRUE(CadPoint(1, 1, 0).isEqual2D(CadPoint(0, 0, 9), 1.0));
    EXPECT_FALSE(CadPoint(1, 1, 0).isEqual(CadPoint(0, 0, 0), 1.0));
}

TEST(CadPointTest, RoundingAndIndexing) {
    CadPoint p(0.74, -0.26, 3);
    // 0.74 / 0.5 = 1.48 rounds to 1 step and -0.26 / 0.5 = -0.52 to -1 step. The 2D form also sets
    // z to 0, where the 3D form keeps it.
    EXPECT_POINT(p.rounded2D(0.5), 0.5, -0.5, 0);
    EXPECT_POINT(p.rounded(0.5), 0.5, -0.5, 3);
    // An index past the last coordinate yields z and does not throw.
    EXPECT_EQ(&p[5], &p.z);
    EXPECT_EQ(&p[0], &p.x);
    EXPECT_EQ(p.at(1), -0.26);
}

TEST(CadPointTest, ArithmeticAndTransforms) {
    CadPoint p(1, 2, 3);
    EXPECT_POINT(p + CadPoint(1, 1, 1), 2, 3, 4);
    EXPECT_POINT(p - CadPoint(1, 1, 1), 0, 1, 2);
    EXPECT_POINT(p * 2.0, 2, 4, 6);
    EXPECT_POINT(p / 2.0, 0.5, 1, 1.5);
    EXPECT_POINT(p.transformed(Matrix3x3::rotationZ(kHalfPi)), -2, 1, 3);
    // (x, y, z, 1) times the matrix; the translation column acts, w is dropped.
    Matrix4x4 move(1, 0, 0, 10, 0, 1, 0, 20, 0, 0, 1, 30, 0, 0, 0, 2);
    // The last row makes w equal 2, and no division follows. Dividing would have given (5.5, 11,
    // 16.5).
    EXPECT_POINT(p.transformed4(move), 11, 22, 33);
    // The caller owns the clone, hence the unique_ptr.
    std::unique_ptr<CadPoint> copy(p.clone());
    EXPECT_POINT(*copy, 1, 2, 3);
}

TEST(CadPointTest, HostRecordConversions) {
    hostapi::Coord c{1.5, -2.0};
    hostapi::Coord3D c3{1, 2, 3};
    CadPoint a(c, 7.0);
    EXPECT_POINT(a, 1.5, -2, 7);
    CadPoint b(c3);
    EXPECT_POINT(b, 1, 2, 3);
    // Assigning a 2D record resets z to 0, so the earlier 3 does not linger.
    b = c;
    EXPECT_POINT(b, 1.5, -2, 0);
    EXPECT_POINT(CadPoint(hostapi::TextureCoordinate{0.25, 0.75}), 0.25, 0.75, 0);
    EXPECT_POINT(CadPoint(hostapi::ModelVertex{4, 5, 6}), 4, 5, 6);
    EXPECT_POINT(CadPoint(hostapi::VertexComponent{7, 8, 9}), 7, 8, 9);
    EXPECT_POINT(CadPoint(hostapi::NormalComponent{0, 0, 1}), 0, 0, 1);
    hostapi::Coord back = a.toCoord();
    EXPECT_EQ(back.x, 1.5);
    EXPECT_EQ(back.y, -2.0);
    hostapi::Coord3D back3 = a.toCoord3D();
    EXPECT_EQ(back3.z, 7.0);
    hostapi::Vector3D v = a.toVector3D();
    EXPECT_EQ(v.y, -2.0);
    Vector3 mv(hostapi::ModelVector{1, 0, 0});
    EXPECT_EQ(mv.x, 1.0);
}

// The successor wraps from z back to x, and the prefix increment both changes the variable and
// returns the new value.
TEST(AxisTest, SuccessorCycles) {
    EXPECT_EQ(nextAxis(Axis::z), Axis::x);
    Axis a = Axis::x;
    EXPECT_EQ(++a, Axis::y);
    EXPECT_EQ(a, Axis::y);
}

TEST(Vector3Test, ProductsLengthsAndAngles) {
    Vector3 a(1, 0, 0), b(0, 1, 0);
    EXPECT_EQ(a.dot(b), 0.0);
    Vector3 c = a.cross(b);
    EXPECT_EQ(c.z, 1.0);
    EXPECT_NEAR(Vector3(3, 4, 0).getLength(), 5.0, kExact);
    EXPECT_NEAR(Vector3(3, 4, 0).getUnit().x, 0.6, kExact);
    Vector3 zero;
    Vector3 unit = zero.getUnit();
    // The unit of a zero vector is the zero vector, so no division by zero leaks out as NaN.
    EXPECT_EQ(unit.x, 0.0);
    EXPECT_EQ(unit.y, 0.0);
    EXPECT_EQ(unit.z, 0.0);
    EXPECT_NEAR(a.angleTo(b), kHalfPi, kExact);
    EXPECT_NEAR(a.angleTo(Vector3(-2, 0, 0)), kPi, kExact);
    // No angle is defined against a zero vector, and 0 is returned. A caller must not read that as
    // proof of equal direction.
    EXPECT_EQ(a.angleTo(zero), 0.0);
    // Plan angles of vectors use the full turn: straight down is kThreeHalfPi, not -kHalfPi.
    EXPECT_NEAR(Vector3(0, -1, 0).getAngle(), kThreeHalfPi, kExact);
    EXPECT_NEAR(Vector3(1, 0, 1).getElevationAngle(), kPi / 4, kExact);
    Vector3 fromLine(Line(CadPoint(1, 1, 1), CadPoint(2, 3, 4)));
    // The vector runs from the line's start to its end: (2 - 1, 3 - 1, 4 - 1) = (1, 2, 3).
    EXPECT_EQ(fromLine.z, 3.0);
}

// A zero vector is neither parallel nor perpendicular to another, so the two tests can both be
// false.
TEST(Vector3Test, TolerantTests) {
    Vector3 zero, x(1, 0, 0);
    EXPECT_FALSE(zero.isParallel(x, kTolerance));
    EXPECT_TRUE(x.isParallel(Vector3(-3, 0, 0), kTolerance));
    EXPECT_FALSE(x.isPerpendicular(zero, kTolerance));
    EXPECT_TRUE(x.isPerpendicular(Vector3(0, 0, 2), kTolerance));
    // The angle here is about 79 degrees. Same direction means no more than pointing into the same
    // half space; it does not imply parallel.
    EXPECT_TRUE(x.isSameDirection(Vector3(1, 5, 0), kTolerance));
    EXPECT_FALSE(x.isSameDirection(Vector3(-1, 0, 0), kTolerance));
    EXPECT_TRUE(Vector3(0.000001, 0, 0).isZero(kTolerance));
}

TEST(Vector3Test, MatrixProducts) {
    Vector3 v(1, 0, 0);
    Vector3 r = v * Matrix3x3::rotationZ(kHalfPi);
    EXPECT_NEAR(r.x, 0.0, kExact);
    EXPECT_NEAR(r.y, 1.0, kExact);
    Vector3 t = v * Matrix4x4::lastRow(0, 0, 0);
    EXPECT_EQ(t.x, 1.0);
    Matrix4x4 move(1, 0, 0, 5, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
    v *= move; // taken as a point: w = 1
    // The translation applies because w is 1: 1 * 1 + 5 = 6. A pure direction must not be sent
    // through a matrix with a translation this way.
    EXPECT_EQ(v.x, 6.0);
}

TEST(Vector4Test, HomogeneousConventions) {
    Vector4 none;
    // Only the default constructor leaves w at 0. The conversions below set it to 1, so they let a
    // translation act.
    EXPECT_EQ(none.w, 0.0);
    EXPECT_EQ(Vector4(1, 2, 3).w, 1.0);
    EXPECT_EQ(Vector4(CadPoint(1, 2, 3)).w, 1.0);
    EXPECT_EQ(Vector4(Vector3(1, 2, 3)).w, 1.0);
    EXPECT_EQ(Vector4(hostapi::Coord3D{1, 2, 3}).w, 1.0);
    // This differs from Vector3, where the same question about a zero vector is answered with
    // false.
    EXPECT_TRUE(none.isParallel(Vector4(1, 0, 0), kTolerance)); // no zero-vector test
    Vector4 sum = Vector4(1, 1, 1, 5) + Vector4(1, 1, 1, 9);
    // The sum keeps the w of its left operand (5, not 14), so swapping the operands changes the
    // result. Scaling, by contrast, multiplies w too.
    EXPECT_EQ(sum.w, 5.0);
    EXPECT_EQ(sum.x, 2.0);
    Vector4 scaled = Vector4(1, 1, 1, 2) * 3.0;
    EXPECT_EQ(scaled.w, 6.0);
    Vector4 unit = Vector4(0, 3, 4, 5).getUnit();
    EXPECT_NEAR(unit.w, 1.0, kExact);
    // The length comes from x, y and z alone: 4 / 5 = 0.8. Counting w would divide by sqrt(50) and
    // give about 0.57.
    EXPECT_NEAR(unit.z, 0.8, kExact);
    Vector4 turned = Vector4(0, 1, 0, 1) * Matrix4x4::rotationX(kHalfPi);
    EXPECT_NEAR(turned.z, -1.0, kExact);
    EXPECT_NEAR(turned.w, 1.0, kExact);
}
