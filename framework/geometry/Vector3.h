#pragma once
// Vector3: a direction in model space, with dot and cross products, angles and tolerant tests.
#include "hostapi/GeometryRecords.h"

namespace kestrova {

class CadPoint;
class Line;
class Matrix3x3;
class Matrix4x4;

class Vector3 {
public:
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;

    Vector3() = default;
    Vector3(double x, double y, double z) : x(x), y(y), z(z) {}
    explicit Vector3(const CadPoint& point);
    explicit Vector3(const Line& line); // end minus start
    explicit Vector3(const hostapi::Coord3D& coord) : x(coord.x), y(coord.y), z(coord.z) {}
    explicit Vector3(const hostapi::ModelVector& vector) : x(vector.x), y(vector.y), z(vector.z) {}
    Vector3(const Vector3&) = default;
    Vector3& operator=(const Vector3&) = default;
    Vector3& operator=(const CadPoint& point);
    Vector3& operator=(const hostapi::Coord3D& coord);
    Vector3& operator=(const hostapi::ModelVector& vector);
    virtual ~Vector3() = default;

    Vector3 operator+(const Vector3& other) const { return {x + other.x, y + other.y, z + other.z}; }
    Vector3 operator-(const Vector3& other) const { return {x - other.x, y - other.y, z - other.z}; }
    Vector3& operator+=(const Vector3& other);
    Vector3& operator-=(const Vector3& other);
    Vector3 operator*(double factor) const { return {x * factor, y * factor, z * factor}; }
    Vector3& operator*=(double factor);
    Vector3 operator*(const Matrix3x3& matrix) const; // M * v
    Vector3& operator*=(const Matrix3x3& matrix);     // v = M * v
    Vector3 operator*(const Matrix4x4& matrix) const; // (M * (x, y, z, 1)).xyz
    Vector3& operator*=(const Matrix4x4& matrix);

    CadPoint toCadPoint() const;
    hostapi::Coord3D toCoord3D() const { return {x, y, z}; }
    double dot(const Vector3& other) const { return x * other.x + y * other.y + z * other.z; }
    Vector3 cross(const Vector3& other) const {
        return {y * other.z - z * other.y, z * other.x - x * other.z, x * other.y - y * other.x};
    }
    double getLength() const;
    // A copy divided by its length; unchanged when the length is not greater than 0.
    Vector3 getUnit() const;
    double getAngle() const;          // plan angle
    double getElevationAngle() const; // elevation angle
    // The angle between the vectors in [0, pi]; 0 when either is (nearly) zero.
    double angleTo(const Vector3& other) const;
    bool isParallel(const Vector3& other, double tolerance) const;
    bool isPerpendicular(const Vector3& other, double tolerance) const;
    bool isSameDirection(const Vector3& other, double tolerance) const;
    bool isZero(double tolerance) const;
};

} // namespace kestrova
