#pragma once
// PolyEdge: one straight or arc edge of a polygon outline, from a start point to an end vertex
// whose sweep makes the edge an arc when |sweep| > 1e-5. Straight edges answer through a Line,
// arc edges through the CadArc of their chord and sweep (position codes as those figures).
#include "geometry/CadArc.h"
#include "geometry/CadPoint.h"
#include "geometry/InterPoint.h"
#include "geometry/Line.h"
#include "geometry/PolyPoint.h"
#include "geometry/Tolerance.h"

namespace kestrova {

class Matrix3x3;

class PolyEdge {
public:
    CadPoint start;
    PolyPoint end;

    PolyEdge() = default;
    PolyEdge(const CadPoint& start, const PolyPoint& end) : start(start.getX(), start.getY(), start.getZ()), end(end) {}
    // A straight edge made an arc of the radius when |radius| exceeds the tolerance and the ends
    // differ in plan. Direction 0 keeps the turning, 1 clockwise, 2 counter-clockwise.
    PolyEdge(const CadPoint& start, const CadPoint& end, double radius, int direction, double tolerance);
    explicit PolyEdge(const CadArc& arc);
    PolyEdge(const PolyEdge&) = default;
    PolyEdge& operator=(const PolyEdge&) = default;
    virtual ~PolyEdge() = default;

    void swap(PolyEdge& other);

    const CadPoint& getStart() const { return start; }
    CadPoint& getStart() { return start; }
    const PolyPoint& getEnd() const { return end; }
    PolyPoint& getEnd() { return end; }
    bool isArc() const;
    Line toLine() const { return Line(start, end); }
    CadArc toArc() const { return CadArc(start, end); }

    void moveStartTo(const CadPoint& point, bool keepDirection, double tolerance);
    void moveEndTo(const CadPoint& point, double tolerance);
    void setElevation(double z);
    void setRadius(double radius, int direction, double tolerance);
    double getSweep() const { return end.sweep; }
    double getRadius(bool isSigned) const;
    bool operator==(const PolyEdge& other) const { return isEqual(other, kTolerance); }
    bool operator!=(const PolyEdge& other) const { return !isEqual(other, kTolerance); }
    PolyEdge operator+(const CadPoint& point) const;
    PolyEdge& operator+=(const CadPoint& point);
    PolyEdge operator-(const CadPoint& point) const;
    PolyEdge& operator-=(const CadPoint& point);
    PolyEdge transformed(const Matrix3x3& matrix) const;
    PolyEdge operator*(double factor) const;
    void transform(const Matrix3x3& matrix);
    PolyEdge& operator*=(double factor);
    // Moves the edge sideways; a positive distance moves it to the left of its direction.
    void offset(double distance);
    void trimTo(const CadPoint& point, bool atEnd);
    void extend(double length);
    // Cuts the edge at a point into this edge and other; keepStart keeps the start on this edge.
    void split(const CadPoint& point, PolyEdge& other, bool keepStart);
    double getAngle() const { return start.angleTo(end); }
    double getElevationAngle() const { return start.elevationTo(end); }
    double getStartTangent() const { return getTangentAngle(start); }
    double getEndTangent() const { return getTangentAngle(end); }
    double getTangentAngle(const CadPoint& point) const;
    CadPoint getCentre() const;
    CadPoint getMidPoint() const;
    double getSegmentArea(bool isSigned) const;
    bool isEqual(const PolyEdge& other, double tolerance) const;
    double getLength() const;
    CadPoint getClosestPoint(const CadPoint& point, double tolerance) const;
    CadPoint getClosestPointOnEdge(const CadPoint& point, double tolerance) const;
    int intersectEdge(const PolyEdge& other, List<InterPoint>& list, double tolerance) const;
    int classifyPoint(const CadPoint& point, double tolerance) const;
    bool isParallel(const PolyEdge& other, double tolerance) const;
    bool containsPoint(const CadPoint& point, double tolerance) const;
    bool isCollinear(const PolyEdge& other, double tolerance) const;
    bool isEqual2D(const PolyEdge& other, double tolerance) const;
    double getLength2D() const;
    CadPoint getClosestPoint2D(const CadPoint& point, double tolerance) const;
    CadPoint getClosestPointOnEdge2D(const CadPoint& point, double tolerance) const;
    int intersectEdge2D(const PolyEdge& other, List<InterPoint>& list, double tolerance) const;
    int classifyPoint2D(const CadPoint& point, double tolerance) const;
    bool isParallel2D(const PolyEdge& other, double tolerance) const;
    bool containsPoint2D(const CadPoint& point, double tolerance) const;
    bool overlaps(const PolyEdge& other) const;
    bool isCollinear2D(const PolyEdge& other, double tolerance) const;
    // This edge continues the previous one without a kink.
    bool followsSmoothly(const PolyEdge& previous, double tolerance) const;
    void movePolar(double length, double angle);
    void movePolar3D(double length, double planAngle, double elevation);
    void reverse();
};

// Orders points by their distance along an edge from its start: the chord length on a straight
// edge, the arc length in the edge's turning direction on an arc edge (points on the edge's circle).
// Not a strict weak ordering near equal distances; sort with it only by std::stable_sort.
class EdgeDistanceLess {
public:
    explicit EdgeDistanceLess(const PolyEdge& edge);
    bool operator()(const CadPoint& p, const CadPoint& q) const;
    bool operator()(const CadPoint* p, const CadPoint* q) const { return (*this)(*p, *q); }
    double distanceOf(const CadPoint& point) const;

private:
    CadPoint start;
    double signedRadius = 0.0;
    bool clockwise = false;
    CadPoint centre;
    double startAngle = 0.0;
};

} // namespace kestrova
