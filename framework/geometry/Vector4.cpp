/*
 * Carries x, y, z and a fourth component w through products with 4x4 matrices. Values taken from
 * points, lines, vectors and host coordinates get w = 1. Length, angle and the parallel,
 * perpendicular and zero tests look at x, y and z alone, whereas scaling, getUnit and
 * isSameDirection include w.
 */
#include "geometry/Vector4.h"

#include "geometry/CadPoint.h"
#include "geometry/Line.h"
#include "geometry/Matrix4x4.h"
#include "geometry/Tolerance.h"
#include "geometry/Vector3.h"

#include <algorithm>
#include <cmath>

namespace kestrova {

Vector4::Vector4(const CadPoint& point) : x(point.getX()), y(point.getY()), z(point.getZ()), w(1.0) {}

Vector4::Vector4(const Line& line)
    : x(line.end.x - line.start.x), y(line.end.y - line.start.y), z(line.end.z - line.start.z), w(1.0) {}

Vector4::Vector4(const Vector3& vector) : x(vector.x), y(vector.y), z(vector.z), w(1.0) {}

Vector4& Vector4::operator=(const CadPoint& point) {
    x = point.getX();
    y = point.getY();
    z = point.getZ();
    w = 1.0;
    return *this;
}

Vector4& Vector4::operator=(const Vector3& vector) {
    x = vector.x;
    y = vector.y;
    z = vector.z;
    w = 1.0;
    return *this;
}

Vector4& Vector4::operator=(const hostapi::Coord3D& coord) {
    x = coord.x;
    y = coord.y;
    z = coord.z;
    w = 1.0;
    return *this;
}

Vector4& Vector4::operator+=(const Vector4& other) {
    x += other.x;
    y += other.y;
    z += other.z;
    return *this;
}

Vector4& Vector4::operator-=(const Vector4& other) {
    x -= other.x;
    y -= other.y;
    z -= other.z;
    return *this;
}

Vector4& Vector4::operator*=(double factor) {
    x *= factor;
    y *= factor;
    z *= factor;
    w *= factor;
    return *this;
}

Vector4 Vector4::operator*(const Matrix4x4& matrix) const {
    Vector4 result(*this);
    result *= matrix;
    return result;
}

Vector4& Vector4::operator*=(const Matrix4x4& matrix) {
    matrix.apply(x, y, z, w);
    return *this;
}

CadPoint Vector4::toCadPoint() const {
    return CadPoint(x, y, z);
}

double Vector4::getLength() const {
    return std::sqrt(x * x + y * y + z * z);
}

Vector4 Vector4::getUnit() const {
    double length = getLength();
    if (!(length > 0.0))
        return *this;
    // w is divided too, although it takes no part in the length: (0, 3, 4, 1) has length 5 and
    // becomes (0, 0.6, 0.8, 0.2).
    return Vector4(x / length, y / length, z / length, w / length);
}

double Vector4::angleTo(const Vector4& other) const {
    double a = getLength();
    double b = other.getLength();
    if (a <= kTolerance || b <= kTolerance)
        return 0.0;
    return std::acos(std::clamp(dot(other) / (a * b), -1.0, 1.0));
}

bool Vector4::isParallel(const Vector4& other, double tolerance) const {
    // cross sets w to 1, which isZero ignores. A zero vector gives a zero cross product and so
    // counts as parallel to any finite vector, unlike in Vector3.
    return cross(other).isZero(tolerance);
}

bool Vector4::isPerpendicular(const Vector4& other, double tolerance) const {
    return std::fabs(dot(other)) <= tolerance;
}

bool Vector4::isSameDirection(const Vector4& other, double tolerance) const {
    // Two vectors with w = 1 give a w product of 1, so the last term fails only when the w signs
    // differ.
    return !(x * other.x < -tolerance || y * other.y < -tolerance || z * other.z < -tolerance ||
             w * other.w < -tolerance);
}

bool Vector4::isZero(double tolerance) const {
    return std::fabs(x) <= tolerance && std::fabs(y) <= tolerance && std::fabs(z) <= tolerance;
}

} // namespace kestrova
