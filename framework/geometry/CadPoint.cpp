/*
 * Implements the point's rounding, comparison, arithmetic, transformation and polar geometry
 * directly on the three public coordinates. The compound operators and the transform methods
 * change the point in place, while the plain operators and the transformed methods return a new
 * one. Equality and ordering use kTolerance, and the angle methods use it to decide when two
 * points share a vertical line or a plan position. Angles are in radians.
 */
#include "geometry/CadPoint.h"

#include "geometry/Matrix3x3.h"
#include "geometry/Matrix4x4.h"
#include "geometry/Tolerance.h"

#include <cmath>

namespace kestrova {

namespace {
// Adding a half before the floor sends ties upwards, also below zero: with step 1, 2.5 gives 3 and
// -2.5 gives -2. The step must not be zero.
double roundTo(double value, double step) {
    return std::floor(value / step + 0.5) * step;
}
} // namespace

// A plan coordinate has no height, so z is reset to zero and the old value does not survive the
// assignment.
CadPoint& CadPoint::operator=(const hostapi::Coord& coord) {
    x = coord.x;
    y = coord.y;
    z = 0.0;
    return *this;
}

CadPoint& CadPoint::operator=(const hostapi::Coord3D& coord) {
    x = coord.x;
    y = coord.y;
    z = coord.z;
    return *this;
}

CadPoint& CadPoint::operator=(const hostapi::VertexComponent& vertex) {
    x = vertex.x;
    y = vertex.y;
    z = vertex.z;
    return *this;
}

CadPoint& CadPoint::operator=(const hostapi::NormalComponent& normal) {
    x = normal.x;
    y = normal.y;
    z = normal.z;
    return *this;
}

CadPoint CadPoint::rounded2D(double step) const {
    return CadPoint(roundTo(x, step), roundTo(y, step), 0.0);
}

CadPoint CadPoint::rounded(double step) const {
    return CadPoint(roundTo(x, step), roundTo(y, step), roundTo(z, step));
}

CadPoint* CadPoint::clone() const {
    return new CadPoint(*this);
}

bool CadPoint::operator==(const CadPoint& other) const {
    return isEqual(other, kTolerance);
}

bool CadPoint::operator!=(const CadPoint& other) const {
    return !isEqual(other, kTolerance);
}

// A coordinate decides only when it differs by more than the tolerance t; otherwise the next one
// is asked. Ties do not carry over: for x values 0, 0.6t and 1.2t with equal y and z, the
// neighbours tie but the first is less than the third.
bool CadPoint::operator<(const CadPoint& other) const {
    if (std::fabs(x - other.x) > kTolerance)
        return x < other.x;
    if (std::fabs(y - other.y) > kTolerance)
        return y < other.y;
    return other.z - z > kTolerance;
}

CadPoint CadPoint::operator+(const CadPoint& other) const {
    return CadPoint(x + other.x, y + other.y, z + other.z);
}

CadPoint& CadPoint::operator+=(const CadPoint& other) {
    x += other.x;
    y += other.y;
    z += other.z;
    return *this;
}

CadPoint CadPoint::operator-(const CadPoint& other) const {
    return CadPoint(x - other.x, y - other.y, z - other.z);
}

CadPoint& CadPoint::operator-=(const CadPoint& other) {
    x -= other.x;
    y -= other.y;
    z -= other.z;
    return *this;
}

CadPoint CadPoint::transformed4(const Matrix4x4& matrix) const {
    CadPoint copy(x, y, z);
    copy.transform4(matrix);
    return copy;
}

CadPoint CadPoint::transformed(const Matrix3x3& matrix) const {
    CadPoint copy(x, y, z);
    copy.transform(matrix);
    return copy;
}

CadPoint CadPoint::operator*(const double& factor) const {
    return CadPoint(x * factor, y * factor, z * factor);
}

void CadPoint::transform4(const Matrix4x4& matrix) {
    double w = 1.0;
    matrix.apply(x, y, z, w);
}

void CadPoint::transform(const Matrix3x3& matrix) {
    matrix.apply(x, y, z);
}

CadPoint& CadPoint::operator*=(const double& factor) {
    x *= factor;
    y *= factor;
    z *= factor;
    return *this;
}

CadPoint CadPoint::operator/(const double& factor) const {
    return CadPoint(x / factor, y / factor, z / factor);
}

CadPoint& CadPoint::operator/=(const double& factor) {
    x /= factor;
    y /= factor;
    z /= factor;
    return *this;
}

double& CadPoint::operator[](int index) {
    return index == 0 ? x : index == 1 ? y : z;
}

const double& CadPoint::at(int index) const {
    return index == 0 ? x : index == 1 ? y : z;
}

hostapi::Coord CadPoint::toCoord() const {
    return {x, y};
}

hostapi::Coord3D CadPoint::toCoord3D() const {
    return {x, y, z};
}

hostapi::Vector3D CadPoint::toVector3D() const {
    return {x, y, z};
}

// An offset of exactly the tolerance in both x and y passes here, although the distance is about
// 1.41 times the tolerance and isEqual would refuse it.
bool CadPoint::isEqual2D(const CadPoint& other, double tolerance) const {
    return std::fabs(x - other.x) <= tolerance && std::fabs(y - other.y) <= tolerance;
}

double CadPoint::distance2D(const CadPoint& other) const {
    double dx = other.x - x;
    double dy = other.y - y;
    return std::sqrt(dx * dx + dy * dy);
}

bool CadPoint::isEqual(const CadPoint& other, double tolerance) const {
    return distance(other) <= tolerance;
}

double CadPoint::distance(const CadPoint& other) const {
    double dx = other.x - x;
    double dy = other.y - y;
    double dz = other.z - z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

double CadPoint::angleTo(const CadPoint& other) const {
    double dx = other.x - x;
    double dy = other.y - y;
    // A nearly vertical direction snaps to exactly a quarter or three quarter turn, which also
    // keeps dx near zero out of the division. Coincident plan positions give 0.
    if (std::fabs(dx) <= kTolerance) {
        if (std::fabs(dy) <= kTolerance)
            return 0.0;
        return dy > kTolerance ? kHalfPi : kThreeHalfPi;
    }
    // The arctangent covers only the half plane right of this point, so the other quadrants are
    // shifted: towards (-1, -1) from the origin pi/4 becomes 5pi/4, and towards (1, -1) it goes
    // from -pi/4 to 7pi/4.
    double a = std::atan(dy / dx);
    if (dx < 0.0)
        return a + kPi;
    if (a < 0.0) {
        // A direction just below the x axis rounds to 2pi, outside the range: it is the x axis.
        a += kTwoPi;
        return a < kTwoPi ? a : 0.0;
    }
    return a;
}

// From the origin to (3, 4, 5) the plan distance is 5 and the height 5, which gives pi/4. Without
// plan distance the sign of dz alone chooses straight up or down.
double CadPoint::elevationTo(const CadPoint& other) const {
    double h = CadPoint::distance2D(other);
    double dz = other.z - z;
    if (std::fabs(h) > kTolerance)
        return std::atan(dz / h);
    if (std::fabs(dz) <= kTolerance)
        return 0.0;
    return dz > kTolerance ? kHalfPi : -kHalfPi;
}

void CadPoint::movePolar3D(double length, double planAngle, double elevation) {
    // The absolute cosine leaves the plan direction to planAngle alone. With length 10 and plan
    // angle 0, elevations of 30 and 150 degrees both add 8.66 to x and 5 to z.
    double h = std::fabs(std::cos(elevation)) * length;
    x += std::cos(planAngle) * h;
    y += std::sin(planAngle) * h;
    z += std::sin(elevation) * length;
}

void CadPoint::movePolar(double length, double angle) {
    x += length * std::cos(angle);
    y += length * std::sin(angle);
}

} // namespace kestrova
