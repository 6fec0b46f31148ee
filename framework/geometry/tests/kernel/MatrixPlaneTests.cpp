// Matrices and planes.
#include "GeometryTestSupport.h"

#include "geometry/Cube.h"
#include "geometry/InterPoint.h"
#include "geometry/Line.h"
#include "geometry/Matrix3x3.h"
#include "geometry/Matrix4x4.h"
#include "geometry/Plane.h"
#include "geometry/Vector4.h"

#include <memory>
#include <stdexcept>

using namespace kestrova;

// A vector stands on the left of the product, yet each result component is a matrix row times the
// vector. The 3x3 rotations are right-handed: a quarter turn about z takes +x to +y, about x takes
// +y to +z, about y takes +z to +x.
TEST(MatrixTest, RotationsTurnAsStated) {
    Vector3 v = Vector3(1, 0, 0) * Matrix3x3::rotationZ(kHalfPi);
    EXPECT_POINT(v.toCadPoint(), 0, 1, 0);
    // The 4x4 x and y rotations are the transposes of the 3x3 ones.
    Vector4 w = Vector4(0, 1, 0, 1) * Matrix4x4::rotationX(kHalfPi);
    EXPECT_POINT(w.toCadPoint(), 0, 0, -1);
    Vector3 x3 = Vector3(0, 1, 0) * Matrix3x3::rotationX(kHalfPi);
    EXPECT_POINT(x3.toCadPoint(), 0, 0, 1);
    Vector4 y4 = Vector4(1, 0, 0, 1) * Matrix4x4::rotationY(kHalfPi);
    Vector3 y3 = Vector3(1, 0, 0) * Matrix3x3::rotationY(kHalfPi);
    // The same call name turns opposite ways in the two sizes: +x goes to +z with the 4x4 matrix
    // and to -z with the 3x3 one. Swapping one size for the other flips the sign of x and y
    // rotations.
    EXPECT_POINT(y4.toCadPoint(), 0, 0, 1);
    EXPECT_POINT(y3.toCadPoint(), 0, 0, -1);
    // The z rotation is the one that agrees in both sizes.
    Vector4 z4 = Vector4(1, 0, 0, 1) * Matrix4x4::rotationZ(kHalfPi);
    EXPECT_POINT(z4.toCadPoint(), 0, 1, 0);
}

TEST(MatrixTest, ProductOrderAndBuilders) {
    Matrix3x3 a = Matrix3x3::scaling(2, 3, 4);
    Matrix3x3 b = Matrix3x3::rotationZ(kHalfPi);
    Matrix3x3 ab = a * b; // b acts first
    Vector3 v = Vector3(1, 0, 0) * ab;
    // The rotation takes (1, 0, 0) to (0, 1, 0), then the y factor 3 gives (0, 3, 0). Scaling
    // first would have ended at (0, 2, 0).
    EXPECT_POINT(v.toCadPoint(), 0, 3, 0);
    // The compound form multiplies on the right, so it has to match a * b and not b * a.
    a *= b;
    EXPECT_TRUE(a == ab);
    Matrix3x3 last = Matrix3x3::lastRow(1, 2, 3);
    EXPECT_EQ(last(2, 1), 2.0);
    EXPECT_EQ(Matrix4x4::lastRow(1, 2, 3)(3, 2), 3.0);
    EXPECT_EQ(Matrix4x4::scaling(1, 2, 3)(3, 3), 1.0);
}

TEST(MatrixTest, Inverses) {
    Matrix3x3 inverse = Matrix3x3::scaling(2, 4, 8).getInverse();
    EXPECT_TRUE(inverse == Matrix3x3::scaling(0.5, 0.25, 0.125));
    EXPECT_NEAR(inverse(1, 1), 0.25, kExact);
    Matrix3x3 twoEqualRows(1, 2, 3, 1, 2, 3, 0, 1, 5);
    // Equal rows make the determinant zero. The result is then the identity, with no exception, so
    // a caller cannot tell a failed inversion from the inverse of the identity.
    EXPECT_TRUE(twoEqualRows.getInverse() == Matrix3x3());
    // Determinant: 2 * (3 * 4 - 1 * 0) - 1 * (0 * 4 - 1 * 1) = 24 + 1 = 25.
    Matrix3x3 general(2, 1, 0, 0, 3, 1, 1, 0, 4);
    Matrix3x3 product = general * general.getInverse();
    for (int i = 0; i < 9; ++i)
        EXPECT_NEAR(product.m[i], Matrix3x3().m[i], kExact);

    Matrix4x4 tiny = Matrix4x4::scaling(0.01, 0.01, 0.01); // determinant 1e-6
    // A true inverse would scale by 100, but a determinant this small already counts as singular
    // and yields the identity.
    EXPECT_TRUE(tiny.getInverse() == Matrix4x4());
    // The last column holds the translation (1, 2, 3). The linear part has determinant 2 * (1 * 1
    // - 1 * -1) = 4.
    Matrix4x4 affine(2, 0, 0, 1, 0, 1, 1, 2, 0, -1, 1, 3, 0, 0, 0, 1);
    Matrix4x4 identity = affine * affine.getInverse();
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(identity.m[i], Matrix4x4().m[i], kExact);
    EXPECT_NEAR(affine.getDeterminant(), 4.0, kExact);
    EXPECT_NEAR(general.getDeterminant(), 25.0, kExact);
}

// The same difference of 0.000002 makes two 4x4 matrices unequal and leaves two 3x3 matrices
// equal, so the two comparisons are not interchangeable. Element access checks row and column
// separately against the matrix size.
TEST(MatrixTest, EqualityToleranceAndElementAccess) {
    Matrix4x4 a, b;
    b.element(1, 2) = 0.000002;
    EXPECT_TRUE(a != b);
    Matrix3x3 c, d;
    d.element(1, 2) = 0.000002;
    EXPECT_TRUE(c == d);
    EXPECT_THROW(c.element(3, 0), std::out_of_range);
    EXPECT_THROW(c.element(0, 3), std::out_of_range);
    EXPECT_EQ(b.element(3, 0), 0.0);
    EXPECT_THROW(b.element(4, 0), std::out_of_range);
    const Matrix3x3& constant = c;
    EXPECT_EQ(constant.element(2, 2), 1.0);
}

// The host record holds three rows of four values, row by row, so entry (r, c) comes from tmx[4 *
// r + c]: (2, 0) is tmx[8] = 9. The fourth row is not in the record and is filled with 0, 0, 0, 1.
TEST(MatrixTest, HostTransformRoundTrip) {
    hostapi::TransformMatrix record;
    for (int i = 0; i < 12; ++i)
        record.tmx[i] = i + 1;
    Matrix4x4 m(record);
    EXPECT_EQ(m(0, 3), 4.0);
    EXPECT_EQ(m(2, 0), 9.0);
    EXPECT_EQ(m(3, 3), 1.0);
    EXPECT_EQ(m(3, 0), 0.0);
    hostapi::TransformMatrix back = m.toTransform();
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(back.tmx[i], record.tmx[i]);
    Matrix3x3 minor = m.getMinor(0, 0); // rows 1..3, columns 1..3
    EXPECT_EQ(minor(0, 0), 6.0);
    EXPECT_EQ(minor(1, 2), 12.0);
    EXPECT_EQ(minor(2, 2), 1.0);
}

TEST(PlaneTest, FactoriesAndClassification) {
    // The factories report unusable input with a null pointer: points on one line, a zero normal,
    // or a normal too short to give a direction.
    EXPECT_EQ(Plane::fromThreePoints(CadPoint(0, 0, 0), CadPoint(1, 1, 1), CadPoint(2, 2, 2)), nullptr);
    EXPECT_EQ(Plane::fromNormal(1.0, Vector3()), nullptr);
    EXPECT_EQ(Plane::fromPointNormal(CadPoint(), Vector3(0, 0, 0.000001)), nullptr);
    std::unique_ptr<Plane> p(Plane::fromThreePoints(CadPoint(0, 0, 0), CadPoint(1, 0, 0), CadPoint(0, 1, 0)));
    ASSERT_NE(p, nullptr);
    // These points run counter-clockwise seen from +z, yet the normal is -z. It is the reverse of
    // (second - first) x (third - first), so point order decides which side is which.
    EXPECT_POINT(p->getNormal().toCadPoint(), 0, 0, -1);
    EXPECT_NEAR(p->getDistance(), 0.0, kExact);
    std::unique_ptr<Plane> q(Plane::fromPointNormal(CadPoint(0, 0, 3), Vector3(0, 0, 5)));
    // The normal of length 5 is reduced to unit length first. Otherwise the distance would come
    // out as 15.
    EXPECT_NEAR(q->getDistance(), 3.0, kExact);
    EXPECT_NEAR(q->getNormal().z, 1.0, kExact);

    Plane ground;
    // Code 16 is the side the normal points to, 1 the side behind it, and 4 means on the plane
    // within the tolerance.
    struct Case {
        CadPoint point;
        int code;
    } cases[] = {{CadPoint(0, 0, 1), 16}, {CadPoint(0, 0, -1), 1}, {CadPoint(0, 0, 0.000001), 4}};
    for (const Case& c : cases)
        EXPECT_EQ(ground.classifyPoint(c.point, kTolerance), c.code) << c.point;

    Plane bare(Vector3(0, 0, 2)); // kept as given
    EXPECT_EQ(bare.getNormal().z, 2.0);
    Plane fallback(Vector3(0, 0, 0));
    EXPECT_EQ(fallback.getNormal().z, 1.0);
    // A zero normal is ignored here and the old one stays, unlike the constructor above, which
    // falls back to +z.
    bare.setNormal(Vector3());
    EXPECT_EQ(bare.getNormal().z, 2.0);
}

TEST(PlaneTest, ProjectionDistanceAndHeight) {
    Plane tilted(CadPoint(0, 0, 0), Vector3(1, 0, 1)); // z = -x
    EXPECT_NEAR(tilted.getZAt(CadPoint(2, 5, 9), kTolerance), -2.0, kExact);
    Plane vertical(CadPoint(0, 0, 0), Vector3(1, 0, 0));
    // A vertical plane has no single height at a plan position, so the point's own z comes back.
    EXPECT_EQ(vertical.getZAt(CadPoint(2, 5, 9), kTolerance), 9.0);
    // (1 + 1) / sqrt(2) = sqrt(2). The result is a true distance because the normal (1, 0, 1) was
    // brought to unit length.
    EXPECT_NEAR(tilted.signedDistance(CadPoint(1, 0, 1)), std::sqrt(2.0), kExact);
    EXPECT_POINT(Plane(2.0, Vector3(0, 0, 1)).projectPoint(CadPoint(1, 1, 7)), 1, 1, 2);
}

TEST(PlaneTest, LineAndPlaneIntersections) {
    Plane ground;
    std::unique_ptr<InterPoint> hit(ground.intersectLine(Line(CadPoint(1, 1, 5), CadPoint(1, 1, 4)), kTolerance));
    ASSERT_NE(hit, nullptr); // the carrier counts, not only the segment
    EXPECT_POINT(*hit, 1, 1, 0);
    EXPECT_EQ(hit->firstCode, 0);
    // A line parallel to the plane gives null, so the result must be tested before use.
    EXPECT_EQ(ground.intersectLine(Line(CadPoint(0, 0, 1), CadPoint(1, 0, 1)), kTolerance), nullptr);

    Plane wall(CadPoint(3, 0, 0), Vector3(1, 0, 0));
    std::unique_ptr<Line> meet(ground.intersectPlane(wall, kTolerance));
    ASSERT_NE(meet, nullptr);
    EXPECT_NEAR(meet->start.x, 3.0, kExact);
    EXPECT_NEAR(meet->start.z, 0.0, kExact);
    EXPECT_NEAR(meet->end.x, 3.0, kExact);
    EXPECT_EQ(ground.intersectPlane(Plane(5.0, Vector3(0, 0, -1)), kTolerance), nullptr);
    // Opposite normals still count as parallel.
    EXPECT_TRUE(ground.isParallel(Plane(5.0, Vector3(0, 0, -1)), kTolerance));
}

TEST(PlaneTest, BoxCrossing) {
    Plane top(5.0, Vector3(0, 0, 1));
    EXPECT_FALSE(top.intersectsBox(Cube(0, 0, 0, 1, 1, 4)));
    // Touching the plane with one face is enough.
    EXPECT_TRUE(top.intersectsBox(Cube(0, 0, 0, 1, 1, 5)));
    EXPECT_TRUE(top.intersectsBox(Cube(1, 1, 9, 0, 0, 0))); // normalised first
}

TEST(PlaneTest, MovingAndScaling) {
    Plane p(1.0, Vector3(0, 0, 1));
    p += CadPoint(0, 0, 2);
    EXPECT_NEAR(p.getDistance(), 3.0, kExact);
    Plane scaled = Plane(2.0, Vector3(0, 0, 1)) * 3.0;
    EXPECT_NEAR(scaled.getDistance(), 6.0, kExact);
    // A negative factor reverses the normal and keeps the plane through the scaled points.
    Plane mirrored = Plane(2.0, Vector3(0, 0, 1)) * -3.0;
    EXPECT_NEAR(mirrored.getNormal().z, -1.0, kExact);
    // Points at z = 2 move to z = -6. With the normal now -z, the distance is 6.
    EXPECT_EQ(mirrored.classifyPoint(CadPoint(0, 0, -6), kTolerance), 4);
}

TEST(PlaneTest, TransformsKeepThePlaneThroughTheTransformedPoints) {
    struct Case {
        Plane plane;
        Matrix3x3 matrix;
        CadPoint onPlane;
    } cases[] = {
        {Plane(-2.0, Vector3(0, 0, 1)), Matrix3x3(), CadPoint(4, 4, -2)},
        {Plane(-2.0, Vector3(0, 0, 1)), Matrix3x3::rotationX(kHalfPi), CadPoint(1, 1, -2)},
        {Plane(CadPoint(1, 0, 0), Vector3(1, 1, 0)), Matrix3x3::scaling(2, 1, 1), CadPoint(0, 1, 5)},
        {Plane(CadPoint(0, 0, 1), Vector3(0, 1, 1)), Matrix3x3(1, 2, 0, 0, 1, 0, 0, 0, 1), CadPoint(3, 2, -1)},
    };
    // The scaling and shear rows are the telling ones. x + y = 1 stretched by 2 in x becomes x / 2
    // + y = 1, with normal along (1, 2, 0). Sending the old normal through the matrix would give
    // (2, 1, 0) and tilt the plane wrongly.
    for (const Case& c : cases) {
        // This checks the table itself, so a failure below points at the transform.
        ASSERT_EQ(c.plane.classifyPoint(c.onPlane, kTolerance), 4);
        Plane moved = c.plane.transformed(c.matrix);
        EXPECT_EQ(moved.classifyPoint(c.onPlane.transformed(c.matrix), 1e-9), 4) << c.onPlane;
        EXPECT_NEAR(moved.getNormal().getLength(), 1.0, kExact);
    }
    Plane below(-2.0, Vector3(0, 0, 1));
    below.transform(Matrix3x3());
    // A negative distance must survive. It is not turned into a positive one with a reversed
    // normal.
    EXPECT_NEAR(below.getDistance(), -2.0, kExact);
    EXPECT_NEAR(below.getNormal().z, 1.0, kExact);

    Matrix4x4 affine(2, 0, 0, 1, 0, 1, 1, 2, 0, -1, 1, 3, 0, 0, 0, 1);
    Plane slope(CadPoint(0, 0, 1), Vector3(1, 0, 1));
    // All three satisfy x + z = 1 and do not lie on one line, so together they fix the moved plane
    // completely.
    CadPoint points[] = {CadPoint(0, 0, 1), CadPoint(1, 5, 0), CadPoint(-2, 3, 3)};
    Plane moved = slope.transformed4(affine);
    for (const CadPoint& p : points) {
        ASSERT_EQ(slope.classifyPoint(p, kTolerance), 4);
        EXPECT_EQ(moved.classifyPoint(p.transformed4(affine), 1e-9), 4) << p;
    }
    Plane lifted =
        Plane(-2.0, Vector3(0, 0, 1)).transformed4(Matrix4x4(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 5, 0, 0, 0, 1));
    EXPECT_NEAR(lifted.getDistance(), 3.0, kExact);
    // A singular map: the normal goes through the map itself.
    Plane flat = Plane(1.0, Vector3(0, 0, 1)).transformed4(Matrix4x4::scaling(1, 1, 0.001));
    EXPECT_NEAR(flat.getNormal().z, 1.0, kExact);
    EXPECT_NEAR(flat.getDistance(), 0.001, kExact);
}
