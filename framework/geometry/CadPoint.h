#pragma once
// CadPoint: a point in model space, compared with the kernel's tolerance, with arithmetic,
// transformations, plan and elevation angles, polar moves and host conversions.
#include "hostapi/GeometryRecords.h"

namespace kestrova {

class Matrix3x3;
class Matrix4x4;

class CadPoint {
public:
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;

    CadPoint() = default;
    CadPoint(const double& x, const double& y, const double& z) : x(x), y(y), z(z) {}
    CadPoint(const CadPoint& point, double z) : x(point.getX()), y(point.getY()), z(z) {}
    CadPoint(const hostapi::Coord& coord, double z) : x(coord.x), y(coord.y), z(z) {}
    explicit CadPoint(const hostapi::Coord3D& coord) : x(coord.x), y(coord.y), z(coord.z) {}
    explicit CadPoint(const hostapi::VertexComponent& vertex) : x(vertex.x), y(vertex.y), z(vertex.z) {}
    explicit CadPoint(const hostapi::NormalComponent& normal) : x(normal.x), y(normal.y), z(normal.z) {}
    explicit CadPoint(const hostapi::TextureCoordinate& texture) : x(texture.u), y(texture.v), z(0.0) {}
    explicit CadPoint(const hostapi::ModelVertex& vertex) : x(vertex.x), y(vertex.y), z(vertex.z) {}
    CadPoint(const CadPoint&) = default;
    CadPoint& operator=(const CadPoint&) = default;
    CadPoint& operator=(const hostapi::Coord& coord);
    CadPoint& operator=(const hostapi::Coord3D& coord);
    CadPoint& operator=(const hostapi::VertexComponent& vertex);
    CadPoint& operator=(const hostapi::NormalComponent& normal);

    // x and y rounded to the nearest multiple of step, z = 0; rounded() also rounds z.
    CadPoint rounded2D(double step) const;
    CadPoint rounded(double step) const;

    virtual ~CadPoint() = default;
    virtual CadPoint* clone() const;
    virtual bool operator==(const CadPoint& other) const;
    virtual bool operator!=(const CadPoint& other) const;
    // Ordering by x, then y, then z with the tolerance: not a strict weak ordering, so sort
    // with it only by std::stable_sort.
    virtual bool operator<(const CadPoint& other) const;
    virtual CadPoint operator+(const CadPoint& other) const;
    virtual CadPoint& operator+=(const CadPoint& other);
    virtual CadPoint operator-(const CadPoint& other) const;
    virtual CadPoint& operator-=(const CadPoint& other);
    virtual CadPoint transformed4(const Matrix4x4& matrix) const;
    virtual CadPoint transformed(const Matrix3x3& matrix) const;
    virtual CadPoint operator*(const double& factor) const;
    // The point as (x, y, z, 1) times the matrix; w of the product is not used.
    virtual void transform4(const Matrix4x4& matrix);
    virtual void transform(const Matrix3x3& matrix);
    virtual CadPoint& operator*=(const double& factor);
    virtual CadPoint operator/(const double& factor) const;
    virtual CadPoint& operator/=(const double& factor);
    // 0 x, 1 y, any other index z.
    virtual double& operator[](int index);
    virtual const double& at(int index) const;
    virtual hostapi::Coord toCoord() const;
    virtual hostapi::Coord3D toCoord3D() const;
    virtual hostapi::Vector3D toVector3D() const;
    virtual double getX() const { return x; }
    virtual double& xRef() { return x; }
    virtual double getY() const { return y; }
    virtual double& yRef() { return y; }
    virtual double getZ() const { return z; }
    virtual double& zRef() { return z; }
    // x and y each equal within the tolerance (a square test, not a distance).
    virtual bool isEqual2D(const CadPoint& other, double tolerance) const;
    virtual double distance2D(const CadPoint& other) const;
    // The 3D distance is at most the tolerance.
    virtual bool isEqual(const CadPoint& other, double tolerance) const;
    virtual double distance(const CadPoint& other) const;
    // Plan angle in [0, 2pi) from this point to another.
    virtual double angleTo(const CadPoint& other) const;
    // Elevation angle in [-pi/2, pi/2] from this point to another.
    virtual double elevationTo(const CadPoint& other) const;
    virtual void movePolar3D(double length, double planAngle, double elevation);
    virtual void movePolar(double length, double angle);
};

} // namespace kestrova
