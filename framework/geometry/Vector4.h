#pragma once
// Vector4: the homogeneous form of a point or direction for 4x4 transformations.
#include "hostapi/GeometryRecords.h"

namespace kestrova {

class CadPoint;
class Line;
class Matrix4x4;
class Vector3;

class Vector4 {
public:
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    double w = 0.0;

    Vector4() = default; // all four components 0
    Vector4(double x, double y, double z) : x(x), y(y), z(z), w(1.0) {}
    Vector4(double x, double y, double z, double w) : x(x), y(y), z(z), w(w) {}
    explicit Vector4(const CadPoint& point);
    explicit Vector4(const Line& line); // end minus start, w = 1
    explicit Vector4(const hostapi::Coord3D& coord) : x(coord.x), y(coord.y), z(coord.z), w(1.0) {}
    explicit Vector4(const Vector3& vector);
    Vector4(const Vector4&) = default;
    Vector4& operator=(const Vector4&) = default;
    Vector4& operator=(const CadPoint& point);
    Vector4& operator=(const Vector3& vector);
    Vector4& operator=(const hostapi::Coord3D& coord);
    virtual ~Vector4() = default;

    // x, y, z summed or subtracted; w of the left operand kept.
    Vector4 operator+(const Vector4& other) const { return {x + other.x, y + other.y, z + other.z, w}; }
    Vector4 operator-(const Vector4& other) const { return {x - other.x, y - other.y, z - other.z, w}; }
    Vector4& operator+=(const Vector4& other);
    Vector4& operator-=(const Vector4& other);
    Vector4 operator*(double factor) const { return {x * factor, y * factor, z * factor, w * factor}; }
    Vector4& operator*=(double factor);
    Vector4 operator*(const Matrix4x4& matrix) const; // M * v over all four components
    Vector4& operator*=(const Matrix4x4& matrix);

    CadPoint toCadPoint() const;
    double dot(const Vector4& other) const { return x * other.x + y * other.y + z * other.z; }
    // Cross product of the x, y, z parts; w of the result is 1.
    Vector4 cross(const Vector4& other) const {
        return {y * other.z - z * other.y, z * other.x - x * other.z, x * other.y - y * other.x, 1.0};
    }
    double getLength() const;
    Vector4 getUnit() const;
    double angleTo(const Vector4& other) const;
    bool isParallel(const Vector4& other, double tolerance) const;
    bool isPerpendicular(const Vector4& other, double tolerance) const;
    bool isSameDirection(const Vector4& other, double tolerance) const;
    bool isZero(double tolerance) const;
};

} // namespace kestrova
