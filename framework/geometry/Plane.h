#pragma once
// Plane: an infinite plane, normal . p = distance. Factories store a unit normal; the constructor
// from a bare normal and setNormal keep the vector as given.
// Position codes of classifyPoint: 1 below (opposite the normal), 4 on, 16 above.
#include "geometry/CadPoint.h"
#include "geometry/Vector3.h"

#include <optional>

namespace kestrova {

// Position codes of a point against a plane.
namespace planeside {
constexpr int Below = 1; // opposite the normal
constexpr int On = 4;
constexpr int Above = 16; // the normal's side
} // namespace planeside

class Cube;
class InterPoint;
class Line;
class Matrix3x3;
class Matrix4x4;

class Plane {
public:
    double distance = 0.0;
    Vector3 normal{0.0, 0.0, 1.0};

    Plane() = default;
    explicit Plane(const Vector3& normal); // kept as given; (0, 0, 1) when zero within 1e-5
    Plane(double distance, const Vector3& normal);
    Plane(const CadPoint& point, const Vector3& normal);
    Plane(const Plane&) = default;
    Plane& operator=(const Plane&) = default;
    virtual ~Plane() = default;

    // Heap factories owned by the caller; null for a zero normal or collinear points.
    static Plane* fromNormal(double distance, const Vector3& normal);
    static Plane* fromPointNormal(const CadPoint& point, const Vector3& normal);
    static Plane* fromThreePoints(const CadPoint& p1, const CadPoint& p2, const CadPoint& p3);
    // The same as values.
    static std::optional<Plane> makeFromNormal(double distance, const Vector3& normal);
    static std::optional<Plane> makeFromPointNormal(const CadPoint& point, const Vector3& normal);
    static std::optional<Plane> makeFromThreePoints(const CadPoint& p1, const CadPoint& p2, const CadPoint& p3);

    const Vector3& getNormal() const { return normal; }
    double getDistance() const { return distance; }
    void setNormal(const Vector3& vector);
    int classifyPoint(const CadPoint& point, double tolerance) const;
    CadPoint projectPoint(const CadPoint& point) const;
    double signedDistance(const CadPoint& point) const;
    double getZAt(const CadPoint& point, double tolerance) const;
    // The carrier of the line meets the plane; null when parallel. Owned by the caller.
    InterPoint* intersectLine(const Line& line, double tolerance) const;
    std::optional<CadPoint> intersectLinePoint(const Line& line, double tolerance) const;
    // The line common to both planes; null when parallel (the tolerance is not used).
    Line* intersectPlane(const Plane& other, double tolerance) const;
    std::optional<Line> intersectPlaneLine(const Plane& other) const;
    bool isParallel(const Plane& other, double tolerance) const;
    bool intersectsBox(const Cube& cube) const;

    Plane operator+(const CadPoint& point) const;
    Plane& operator+=(const CadPoint& point);
    Plane transformed4(const Matrix4x4& matrix) const;
    Plane transformed(const Matrix3x3& matrix) const;
    Plane operator*(double factor) const;
    // Transforms the plane: the normal as a direction (by the inverse transpose where the map is
    // not rigid), the distance recomputed from a transformed point of the plane.
    void transform4(const Matrix4x4& matrix);
    void transform(const Matrix3x3& matrix);
    Plane& operator*=(double factor);
};

} // namespace kestrova
