/*
 * Implements the arithmetic, matrix products and tolerant comparisons of a three-component
 * direction. The copying matrix products build on the in-place ones, which hand x, y and z to the
 * matrix to be overwritten. Plan and elevation angles are left to CadPoint, with the vector taken
 * as a point. The tests hold components or products directly against the tolerance, without
 * normalising first.
 */
#include "geometry/Vector3.h"

#include "geometry/CadPoint.h"
#include "geometry/Line.h"
#include "geometry/Matrix3x3.h"
#include "geometry/Matrix4x4.h"
#include "geometry/Tolerance.h"

#include <algorithm>
#include <cmath>

namespace kestrova {

Vector3::Vector3(const CadPoint& point) : x(point.getX()), y(point.getY()), z(point.getZ()) {}

Vector3::Vector3(const Line& line)
    : x(line.end.x - line.start.x), y(line.end.y - line.start.y), z(line.end.z - line.start.z) {}

Vector3& Vector3::operator=(const CadPoint& point) {
    x = point.getX();
    y = point.getY();
    z = point.getZ();
    return *this;
}

Vector3& Vector3::operator=(const hostapi::Coord3D& coord) {
    x = coord.x;
    y = coord.y;
    z = coord.z;
    return *this;
}

Vector3& Vector3::operator=(const hostapi::ModelVector& vector) {
    x = vector.x;
    y = vector.y;
    z = vector.z;
    return *this;
}

Vector3& Vector3::operator+=(const Vector3& other) {
    x += other.x;
    y += other.y;
    z += other.z;
    return *this;
}

Vector3& Vector3::operator-=(const Vector3& other) {
    x -= other.x;
    y -= other.y;
    z -= other.z;
    return *this;
}

Vector3& Vector3::operator*=(double factor) {
    x *= factor;
    y *= factor;
    z *= factor;
    return *this;
}

Vector3 Vector3::operator*(const Matrix3x3& matrix) const {
    Vector3 result(*this);
    result *= matrix;
    return result;
}

Vector3& Vector3::operator*=(const Matrix3x3& matrix) {
    matrix.apply(x, y, z);
    return *this;
}

Vector3 Vector3::operator*(const Matrix4x4& matrix) const {
    Vector3 result(*this);
    result *= matrix;
    return result;
}

Vector3& Vector3::operator*=(const Matrix4x4& matrix) {
    // w starts at 1, so a translation in the matrix shifts the vector as it would a point; the
    // resulting w is dropped without a division.
    double w = 1.0;
    matrix.apply(x, y, z, w);
    return *this;
}

CadPoint Vector3::toCadPoint() const {
    return CadPoint(x, y, z);
}

double Vector3::getLength() const {
    return std::sqrt(x * x + y * y + z * z);
}

Vector3 Vector3::getUnit() const {
    double length = getLength();
    // Written as a negation so that a NaN length also returns the vector unchanged.
    if (!(length > 0.0))
        return *this;
    return Vector3(x / length, y / length, z / length);
}

double Vector3::getAngle() const {
    return CadPoint().angleTo(CadPoint(x, y, z));
}

double Vector3::getElevationAngle() const {
    return CadPoint().elevationTo(CadPoint(x, y, z));
}

double Vector3::angleTo(const Vector3& other) const {
    double a = getLength();
    double b = other.getLength();
    if (a <= kTolerance || b <= kTolerance)
        return 0.0;
    // Rounding can push the quotient of nearly parallel vectors just beyond 1 or -1, where acos
    // gives NaN, hence the clamp.
    return std::acos(std::clamp(dot(other) / (a * b), -1.0, 1.0));
}

bool Vector3::isParallel(const Vector3& other, double tolerance) const {
    if (isZero(tolerance) || other.isZero(tolerance))
        return false;
    // The tolerance bounds the components of the cross product, which grow with both lengths:
    // (1000, 0, 0) and (1, 1e-7, 0) give 1e-4 in z and fail at 1e-5.
    return cross(other).isZero(tolerance);
}

bool Vector3::isPerpendicular(const Vector3& other, double tolerance) const {
    if (isZero(tolerance) || other.isZero(tolerance))
        return false;
    return std::fabs(dot(other)) <= tolerance;
}

bool Vector3::isSameDirection(const Vector3& other, double tolerance) const {
    // Compares signs component by component, not angles: (1, 2, 0) and (3, 1, 0) pass, while (1,
    // 0, 0) and (-1, 5, 0) fail on x.
    return !(x * other.x < -tolerance || y * other.y < -tolerance || z * other.z < -tolerance);
}

bool Vector3::isZero(double tolerance) const {
    return std::fabs(x) <= tolerance && std::fabs(y) <= tolerance && std::fabs(z) <= tolerance;
}

} // namespace kestrova
