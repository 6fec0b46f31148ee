#pragma once
// Line: a straight segment between two points.
// Position codes of classifyPoint: 0 degenerate segment or point off the carrier, 1 on the carrier
// beyond the end, 2 at the start, 4 between the ends, 8 at the end, 16 on the carrier before the start.
#include "geometry/CadPoint.h"
#include "geometry/InterPoint.h"
#include "geometry/Tolerance.h"

#include <algorithm>
#include <utility>

namespace kestrova {

// Position codes of a point against a segment.
namespace segmentposition {
constexpr int Off = 0; // degenerate segment, or off the carrier
constexpr int BeyondEnd = 1;
constexpr int AtStart = 2;
constexpr int Between = 4;
constexpr int AtEnd = 8;
constexpr int BeforeStart = 16;
} // namespace segmentposition

class Matrix3x3;

class Line {
public:
    CadPoint start;
    CadPoint end;

    Line() = default;
    Line(const CadPoint& start, const CadPoint& end)
        : start(start.getX(), start.getY(), start.getZ()), end(end.getX(), end.getY(), end.getZ()) {}
    Line(const CadPoint& start, double length, double angle);
    Line(const hostapi::Coord (&coords)[2], double z) : start(coords[0], z), end(coords[1], z) {}
    Line(const Line&) = default;
    Line& operator=(const Line&) = default;
    virtual ~Line() = default;

    void setCoords(const hostapi::Coord& first, const hostapi::Coord& second);
    // Moves the end along the segment's own 3D direction (a negative length shrinks it).
    void extend(double length);
    // Intersects the plan carriers; false for a degenerate segment or parallel carriers.
    bool intersectCarriers(const Line& other, CadPoint& out, double tolerance) const;

    const CadPoint& getStart() const { return start; }
    CadPoint& getStart() { return start; }
    const CadPoint& getEnd() const { return end; }
    CadPoint& getEnd() { return end; }
    bool operator==(const Line& other) const { return isEqual(other, kTolerance); }
    bool operator!=(const Line& other) const { return !isEqual(other, kTolerance); }
    Line operator+(const CadPoint& point) const;
    Line& operator+=(const CadPoint& point);
    Line operator-(const CadPoint& point) const;
    Line& operator-=(const CadPoint& point);
    Line transformed(const Matrix3x3& matrix) const;
    Line operator*(double factor) const;
    void transform(const Matrix3x3& matrix);
    Line& operator*=(double factor);
    std::pair<hostapi::Coord, hostapi::Coord> toCoords() const { return {start.toCoord(), end.toCoord()}; }
    double getAngle() const { return start.angleTo(end); }
    double getElevationAngle() const { return start.elevationTo(end); }
    double angleBetween(const Line& other) const;
    CadPoint getMidPoint() const;
    double getZAt(const CadPoint& point) const;
    // Equal ends in either orientation at 1e-5; the tolerance argument is not used.
    bool isEqual(const Line& other, double tolerance) const;
    double getLength() const { return start.distance(end); }
    CadPoint getClosestPoint(const CadPoint& point, double tolerance) const;
    CadPoint getClosestPointOnSegment(const CadPoint& point, double tolerance) const;
    bool intersectLine(const Line& other, List<InterPoint>& list, double tolerance) const;
    int classifyPoint(const CadPoint& point, double tolerance) const;
    bool isParallel(const Line& other) const;
    bool containsPoint(const CadPoint& point, double tolerance) const;
    bool isCollinear(const Line& other, double tolerance) const;
    // Equal ends in plan in either orientation at 1e-5; the tolerance argument is not used.
    bool isEqual2D(const Line& other, double tolerance) const;
    double getLength2D() const { return start.CadPoint::distance2D(end); }
    double angleTo(const Line& other) const;
    CadPoint getClosestPoint2D(const CadPoint& point, double tolerance) const;
    CadPoint getClosestPointOnSegment2D(const CadPoint& point, double tolerance) const;
    bool intersectLine2D(const Line& other, List<InterPoint>& list, double tolerance) const;
    // True when the list keeps only points on both segments (neither filter takes a point beyond an
    // end) and the segments' plan boxes, widened by the tolerance, are apart: intersectLine2D would add
    // nothing. Cheap enough to ask of every pair before anything else.
    static bool keepsNothing2D(const CadPoint& start1, const CadPoint& end1, const CadPoint& start2,
                               const CadPoint& end2, const List<InterPoint>& list, double tolerance);
    int classifyPoint2D(const CadPoint& point, double tolerance) const;
    bool isParallel2D(const Line& other, double tolerance) const;
    bool containsPoint2D(const CadPoint& point, double tolerance) const;
    bool isCollinear2D(const Line& other, double tolerance) const;
    void movePolar(double length, double angle);
    void movePolar3D(double length, double planAngle, double elevation);
    void reverse();
};

inline bool Line::keepsNothing2D(const CadPoint& start1, const CadPoint& end1, const CadPoint& start2,
                                 const CadPoint& end2, const List<InterPoint>& list, double tolerance) {
    constexpr int offSegment = segmentposition::BeyondEnd | segmentposition::BeforeStart;
    const int first = list.filters[0].mask, second = list.filters[1].mask;
    if (first == 0 || second == 0 || ((first | second) & offSegment) != 0)
        return false;
    const double t2 = 2 * tolerance;
    return std::max(start1.x, end1.x) + t2 < std::min(start2.x, end2.x) ||
           std::max(start2.x, end2.x) + t2 < std::min(start1.x, end1.x) ||
           std::max(start1.y, end1.y) + t2 < std::min(start2.y, end2.y) ||
           std::max(start2.y, end2.y) + t2 < std::min(start1.y, end1.y);
}

} // namespace kestrova
