/*
 * Represents planes as normal . p = distance and answers where points, lines, other planes and
 * boxes lie against them. The make functions check the input and return values, and the pointer
 * factories only copy such a value to the heap. Since the normal may have a length other than 1,
 * several methods divide by its length or its square. Transformations carry one point of the plane
 * and its normal through the map separately, then derive the distance from both.
 */
#include "geometry/Plane.h"

#include "geometry/Cube.h"
#include "geometry/InterPoint.h"
#include "geometry/Line.h"
#include "geometry/Matrix3x3.h"
#include "geometry/Matrix4x4.h"
#include "geometry/Tolerance.h"
#include "geometry/Vector4.h"

#include <cmath>

namespace kestrova {

namespace {
double dotPoint(const Vector3& n, const CadPoint& p) {
    return n.x * p.x + n.y * p.y + n.z * p.z;
}
} // namespace

// The distance stays 0, so the plane passes through the origin.
Plane::Plane(const Vector3& normal) : normal(normal) {
    if (normal.getLength() <= kTolerance)
        this->normal = Vector3(0.0, 0.0, 1.0);
}

// Only the normal is scaled, the distance is stored as given: distance 6 with normal (0, 0, 2)
// means z = 6 here, not z = 3.
Plane::Plane(double distance, const Vector3& normal) : distance(distance), normal(normal.getUnit()) {}

// The distance is set in the body because it is declared before the normal and needs the finished
// unit normal, not the parameter of the same name.
Plane::Plane(const CadPoint& point, const Vector3& normal) : normal(normal.getUnit()) {
    distance = dotPoint(this->normal, point);
}

std::optional<Plane> Plane::makeFromNormal(double distance, const Vector3& normal) {
    if (normal.isZero(kTolerance))
        return std::nullopt;
    return Plane(distance, normal);
}

std::optional<Plane> Plane::makeFromPointNormal(const CadPoint& point, const Vector3& normal) {
    if (normal.isZero(kTolerance))
        return std::nullopt;
    return Plane(point, normal);
}

// The normal is (p1 - p2) x (p3 - p2), so exchanging p1 and p3 turns it round: (1, 0, 0), (0, 0,
// 0), (0, 1, 0) give (0, 0, 1). The cross product shrinks with both sides, so very short sides are
// refused like collinear points.
std::optional<Plane> Plane::makeFromThreePoints(const CadPoint& p1, const CadPoint& p2, const CadPoint& p3) {
    Vector3 a(p1.x - p2.x, p1.y - p2.y, p1.z - p2.z);
    Vector3 b(p3.x - p2.x, p3.y - p2.y, p3.z - p2.z);
    Vector3 n = a.cross(b);
    if (n.isZero(kTolerance))
        return std::nullopt;
    return Plane(p1, n);
}

Plane* Plane::fromNormal(double distance, const Vector3& normal) {
    auto plane = makeFromNormal(distance, normal);
    return plane ? new Plane(*plane) : nullptr;
}

Plane* Plane::fromPointNormal(const CadPoint& point, const Vector3& normal) {
    auto plane = makeFromPointNormal(point, normal);
    return plane ? new Plane(*plane) : nullptr;
}

Plane* Plane::fromThreePoints(const CadPoint& p1, const CadPoint& p2, const CadPoint& p3) {
    auto plane = makeFromThreePoints(p1, p2, p3);
    return plane ? new Plane(*plane) : nullptr;
}

// A zero vector is ignored. The distance is not adapted, so a different length shifts the plane:
// distance 6 with (0, 0, 2) is the plane z = 3.
void Plane::setNormal(const Vector3& vector) {
    if (!vector.isZero(kTolerance))
        normal = vector;
}

// Outside is the side opposite the normal. The compared difference grows with the length of the
// normal, so the tolerance is a true distance only for a unit normal.
int Plane::classifyPoint(const CadPoint& point, double tolerance) const {
    double d = dotPoint(normal, point);
    if (distance - d > tolerance)
        return position::Outside;
    if (d - distance > tolerance)
        return position::Inside;
    return position::On;
}

// Dividing by normal . normal makes this right for any non-zero normal: with (0, 0, 2), distance 6
// and a point at z = 5, t = (6 - 10) / 4 = -1 and z becomes 5 - 2 = 3.
CadPoint Plane::projectPoint(const CadPoint& point) const {
    double t = (distance - dotPoint(normal, point)) / normal.dot(normal);
    return CadPoint(point.x + t * normal.x, point.y + t * normal.y, point.z + t * normal.z);
}

double Plane::signedDistance(const CadPoint& point) const {
    return (dotPoint(normal, point) - distance) / normal.getLength();
}

// A vertical plane has no single z above a plan position, so the point's own z is returned there.
// Otherwise the plane is met by a vertical line through the point.
double Plane::getZAt(const CadPoint& point, double tolerance) const {
    if (std::fabs(normal.z) <= tolerance)
        return point.z;
    Line vertical(point, CadPoint(point.x, point.y, point.z + 1.0));
    auto hit = intersectLinePoint(vertical, tolerance);
    return hit ? hit->z : point.z;
}

// The line counts as infinite, so t is not limited to the segment. A line lying in the plane is
// treated like a parallel one and gives no point.
std::optional<CadPoint> Plane::intersectLinePoint(const Line& line, double tolerance) const {
    Vector3 u = Vector3(line).getUnit();
    double b = normal.dot(u);
    if (std::fabs(b) <= tolerance)
        return std::nullopt;
    double t = (distance - dotPoint(normal, line.start)) / b;
    return CadPoint(line.start.x + t * u.x, line.start.y + t * u.y, line.start.z + t * u.z);
}

InterPoint* Plane::intersectLine(const Line& line, double tolerance) const {
    auto hit = intersectLinePoint(line, tolerance);
    return hit ? new InterPoint(*hit, 0, 0) : nullptr;
}

std::optional<Line> Plane::intersectPlaneLine(const Plane& other) const {
    const Vector3& n = normal;
    const Vector3& m = other.normal;
    double d = distance, e = other.distance;
    Vector3 dir = n.cross(m);
    if (dir.isZero(kTolerance))
        return std::nullopt;
    // The common point is sought where the coordinate with the largest direction component is 0,
    // which keeps the divisor as far from zero as possible. The other two coordinates solve both
    // plane equations. For z = 2 and x = 3, taken in that order, the direction is (0, 1, 0) and
    // the point (3, 0, 2).
    double ax = std::fabs(dir.x), ay = std::fabs(dir.y), az = std::fabs(dir.z);
    CadPoint p;
    if (ax > ay && ax > az)
        p = CadPoint(0.0, (d * m.z - e * n.z) / dir.x, (e * n.y - d * m.y) / dir.x);
    else if (ay > az)
        p = CadPoint((e * n.z - d * m.z) / dir.y, 0.0, (d * m.x - e * n.x) / dir.y);
    else
        p = CadPoint((d * m.y - e * n.y) / dir.z, (e * n.x - d * m.x) / dir.z, 0.0);
    return Line(p, CadPoint(p.x + dir.x, p.y + dir.y, p.z + dir.z));
}

Line* Plane::intersectPlane(const Plane& other, double) const {
    auto line = intersectPlaneLine(other);
    return line ? new Line(*line) : nullptr;
}

bool Plane::isParallel(const Plane& other, double tolerance) const {
    return normal.isParallel(other.normal, tolerance);
}

// Compares the codes of the eight corners and reports a hit at the first change. A box touching
// the plane with one face mixes On with another code and counts as a hit, while a flat box lying
// in the plane has eight equal codes and does not.
bool Plane::intersectsBox(const Cube& cube) const {
    Cube box(cube);
    box.normalise();
    double w = box.getWidth(), dp = box.getDepth(), h = box.getHeight();
    int previous = -1;
    for (int iz = 0; iz < 2; ++iz)
        for (int iy = 0; iy < 2; ++iy)
            for (int ix = 0; ix < 2; ++ix) {
                CadPoint corner(box.min.x + ix * w, box.min.y + iy * dp, box.min.z + iz * h);
                int code = classifyPoint(corner, kTolerance);
                if (previous != -1 && code != previous)
                    return true;
                previous = code;
            }
    return false;
}

Plane Plane::operator+(const CadPoint& point) const {
    Plane copy(*this);
    copy += point;
    return copy;
}

// For a unit normal, normal * distance is a point of the plane; moved by the given point it yields
// the new distance. Normal (0, 0, 1) and distance 2 moved by (5, 5, 3) give distance 5.
Plane& Plane::operator+=(const CadPoint& point) {
    CadPoint q(normal.x * distance + point.x, normal.y * distance + point.y, normal.z * distance + point.z);
    normal = normal.getUnit();
    distance = dotPoint(normal, q);
    return *this;
}

Plane Plane::transformed4(const Matrix4x4& matrix) const {
    Plane copy(*this);
    copy.transform4(matrix);
    return copy;
}

Plane Plane::transformed(const Matrix3x3& matrix) const {
    Plane copy(*this);
    copy.transform(matrix);
    return copy;
}

Plane Plane::operator*(double factor) const {
    Plane copy(*this);
    copy *= factor;
    return copy;
}

void Plane::transform4(const Matrix4x4& matrix) {
    double nn = normal.dot(normal);
    if (nn <= 0.0)
        return;
    // A point of the plane, transformed as a point (w = 1).
    Vector4 q(normal.x * distance / nn, normal.y * distance / nn, normal.z * distance / nn, 1.0);
    q *= matrix;
    // The normal as a direction (w = 0): by the inverse transpose, or by the map itself when the
    // inverse falls back to the identity.
    Vector4 n(normal.x, normal.y, normal.z, 0.0);
    if (matrix.isSingular()) {
        n *= matrix;
    } else {
        // The inverse transpose keeps the normal perpendicular under uneven scaling. Doubling x
        // turns the normal (1, 1, 0) into the direction (0.5, 1, 0), while the map itself would
        // give (2, 1, 0), which is no longer at right angles to the plane.
        Matrix4x4 inverse = matrix.getInverse();
        Matrix4x4 inverseTranspose(Matrix4x4::zero);
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j)
                inverseTranspose.m[i * 4 + j] = inverse.m[j * 4 + i];
        n *= inverseTranspose;
    }
    Vector3 unit = Vector3(n.x, n.y, n.z).getUnit();
    // A map that flattens the normal to nothing leaves the plane as it was, since neither member
    // has been written yet.
    if (unit.isZero(kTolerance))
        return;
    normal = unit;
    distance = normal.x * q.x + normal.y * q.y + normal.z * q.z;
}

void Plane::transform(const Matrix3x3& matrix) {
    double nn = normal.dot(normal);
    if (nn <= 0.0)
        return;
    Vector3 q(normal.x * distance / nn, normal.y * distance / nn, normal.z * distance / nn);
    q *= matrix;
    Vector3 n(normal);
    Matrix3x3 inverse = matrix.getInverse();
    // There is no singularity query here, so the fallback is recognised by an identity inverse of
    // a matrix that is not itself the identity.
    bool identityFallback = inverse == Matrix3x3() && matrix != Matrix3x3();
    if (identityFallback) {
        n *= matrix;
    } else {
        Matrix3x3 inverseTranspose(inverse.m[0], inverse.m[3], inverse.m[6], inverse.m[1], inverse.m[4], inverse.m[7],
                                   inverse.m[2], inverse.m[5], inverse.m[8]);
        n *= inverseTranspose;
    }
    Vector3 unit = n.getUnit();
    if (unit.isZero(kTolerance))
        return;
    normal = unit;
    distance = normal.dot(q);
}

Plane& Plane::operator*=(double factor) {
    // The plane through the scaled points: n . (f p) = f d. A negative factor reverses the
    // normal, so the distance becomes -f d.
    if (factor < 0.0) {
        // Example: z = 2 scaled by -3 becomes normal (0, 0, -1) with distance 6, which is z = -6.
        normal = Vector3(-normal.x, -normal.y, -normal.z);
        distance *= -factor;
    } else {
        distance *= factor;
    }
    return *this;
}

} // namespace kestrova
