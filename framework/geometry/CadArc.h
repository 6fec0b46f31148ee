#pragma once
// CadArc: a circular arc in space: centre, plane normal, radius, start angle and signed sweep
// (positive counter-clockwise). Angles are plan angles in the plane levelled for the normal.
// Position codes of classifyPoint2D: 0 invalid arc (in 3D also: off the arc's plane), 1 outside the
// circle, 2 at the start point, 4 on the arc, 8 at the end point, 16 inside the circle,
// 32 on the circle outside the arc.
#include "geometry/CadPoint.h"
#include "geometry/InterPoint.h"
#include "geometry/PolyPoint.h"
#include "geometry/Tolerance.h"
#include "geometry/Vector3.h"

#include <optional>

namespace kestrova {

// Position codes of a point against an arc.
namespace arcposition {
constexpr int Invalid = 0; // invalid arc, or (in 3D) off the arc's plane
constexpr int OutsideCircle = 1;
constexpr int AtStart = 2;
constexpr int OnArc = 4;
constexpr int AtEnd = 8;
constexpr int InsideCircle = 16;
constexpr int OnCircle = 32; // on the circle, outside the arc
} // namespace arcposition

class Cube;
class Leveller;
class Line;
class Matrix3x3;
class Plane;

class CadArc {
public:
    CadPoint centre;
    Vector3 normal{0.0, 0.0, 1.0};
    double radius = 0.0;
    double startAngle = 0.0;
    double sweep = 0.0;

    CadArc() = default;
    CadArc(const CadPoint& centre, double radius, double sweep, double startAngle, const Vector3& normal)
        : centre(centre.getX(), centre.getY(), centre.getZ()), normal(normal), radius(radius), startAngle(startAngle),
          sweep(sweep) {}
    // From a centre and two end points in plan; clockwise makes a negative sweep.
    CadArc(const CadPoint& centre, const CadPoint& start, const CadPoint& end, bool clockwise);
    // Through three points, from p1 through p2 to p3; the default arc when they are collinear.
    CadArc(const CadPoint& p1, const CadPoint& p2, const CadPoint& p3);
    // The arc of a polygon edge: the chord from start to end with the end's sweep.
    CadArc(const CadPoint& start, const PolyPoint& end);
    CadArc(const CadArc&) = default;
    CadArc& operator=(const CadArc&) = default;
    ~CadArc() = default;

    CadArc* clone() const { return new CadArc(*this); }
    const CadPoint& getCentre() const { return centre; }
    CadPoint& getCentre() { return centre; }
    const Vector3& getNormal() const { return normal; }
    CadPoint getStartPoint() const;
    // The end point carrying the arc's sweep, vertex id 0.
    PolyPoint getEndPoint() const;
    double getRadius() const { return radius; }
    double getStartAngle() const { return startAngle; }
    double getSweep() const { return sweep; }
    double getEndAngle() const { return startAngle + sweep; }
    double reservedValue() const { return 0.0; }
    double isValid(double tolerance) const;
    bool valid(double tolerance = kTolerance) const { return isValid(tolerance) != 0.0; }
    // The plane through the centre with the normal; the default plane for a zero normal.
    Plane getPlane() const;
    // A new box owned by the caller; null unless the normal is parallel to z.
    Cube* getBounds() const;
    std::optional<Cube> bounds() const;
    double getArea(bool segmentOnly, bool isSigned) const;
    void setNormal(const Vector3& value) { normal = value; }
    void setRadius(double value) { radius = value; }
    void growRadius(double value) { radius += value; }
    void setStartAngle(double value) { startAngle = value; }
    void setSweep(double value) { sweep = value; }
    void setEndAngle(double value) { sweep = value - startAngle; }
    void rotate(double value) { startAngle += value; }
    bool operator==(const CadArc& other) const { return isEqual(other, kTolerance); }
    bool operator!=(const CadArc& other) const { return !isEqual(other, kTolerance); }
    CadArc operator+(const CadPoint& point) const;
    CadArc& operator+=(const CadPoint& point);
    CadArc operator-(const CadPoint& point) const;
    CadArc& operator-=(const CadPoint& point);
    CadArc transformed(const Matrix3x3& matrix) const;
    CadArc operator*(double factor) const;
    void transform(const Matrix3x3& matrix);
    CadArc& operator*=(double factor);
    CadPoint getMidPoint() const;
    int intersectPlane(const Plane& plane, List<InterPoint>& list, double tolerance) const;
    double getLength() const;
    bool isEqual(const CadArc& other, double tolerance) const;
    // The point of the arc nearest to a point in 3D; the start point for a point on the axis.
    CadPoint getClosestPointOnArc(const CadPoint& point, double tolerance) const;
    CadPoint projectToCircle(const CadPoint& point) const;
    int intersectArc(const CadArc& other, List<InterPoint>& list, double tolerance) const;
    int intersectLine(const Line& line, List<InterPoint>& list, double tolerance) const;
    int classifyPoint(const CadPoint& point, double tolerance) const;
    bool isConcentric(const CadArc& other, double tolerance) const;
    bool containsInDisc(const CadPoint& point, double tolerance) const;
    bool isSameCircle(const CadArc& other, double tolerance) const;
    bool isEqual2D(const CadArc& other, double tolerance) const;
    double getLength2D() const;
    CadPoint projectToCircle2D(const CadPoint& point, double /*tolerance*/) const { return projectToCircle(point); }
    CadPoint getClosestPoint2D(const CadPoint& point, double tolerance) const;
    int intersectArc2D(const CadArc& other, List<InterPoint>& list, double tolerance) const;
    int intersectLine2D(const Line& line, List<InterPoint>& list, double tolerance) const;
    int classifyPoint2D(const CadPoint& point, double tolerance) const;
    bool isConcentric2D(const CadArc& other, double tolerance) const;
    bool containsPoint2D(const CadPoint& point, double tolerance) const;
    bool isSameCircle2D(const CadArc& other, double tolerance) const;
    void movePolar(double length, double angle);
    void movePolar3D(double length, double planAngle, double elevation);
    void reverse();
    void setUpLeveller(Leveller& leveller, double zAngle) const;
    bool addLineIntersection(const CadPoint& point, const CadArc& arc, const Line& line, List<InterPoint>& list,
                             double tolerance) const;
    bool addArcIntersection(const CadPoint& point, const CadArc& first, const CadArc& second, List<InterPoint>& list,
                            double tolerance) const;
    int intersectArcInPlane(const CadArc& other, List<InterPoint>& list, double tolerance) const;
    int intersectLineInPlane(const Line& line, List<InterPoint>& list, double tolerance) const;

    // True when the normal is (0, 0, +-1) within 1e-5 and levelling changes nothing.
    bool isPlanNormal() const;
};

} // namespace kestrova
