/*
 * Measures, classifies and intersects segments in space and in plan. Plan work goes through the
 * LinearEquation of the carrier; work in space uses planes square to the segment or a Leveller.
 * intersectLine joins the two: it levels both segments, lets intersectLine2D find and store the
 * point, then turns that point back. The contains and on-segment methods branch on the position
 * codes of classifyPoint or classifyPoint2D. A segment too short for an equation makes the plan
 * code fall back on values such as start, false or code 0.
 */
#include "geometry/Line.h"

#include "geometry/Leveller.h"
#include "geometry/LinearEquation.h"
#include "geometry/Matrix3x3.h"
#include "geometry/Plane.h"
#include "geometry/Tolerance.h"
#include "geometry/Vector3.h"

#include <algorithm>
#include <cmath>

namespace kestrova {

namespace {
// A figure whose filter takes only the codes 2, 4 and 8 rejects every point farther than the
// tolerance from its segment: such points can be refused before anything is classified.
bool refusesOffSegment(const List<InterPoint>& list, int producerFigure) {
    // The producer's figure 0 is described by filter 1 when the list is swapped. A mask of 14
    // shares no bit with 1 | 16 and gives true; a mask of 0 accepts every code and must give
    // false.
    int figure = list.swapped ? 1 - producerFigure : producerFigure;
    int mask = list.filters[figure].mask;
    return mask != 0 && (mask & (segmentposition::BeyondEnd | segmentposition::BeforeStart)) == 0;
}

// A coarse test in plan: the widened box holds every point within t of the segment, but also
// others, such as those near the free corners of a slanting segment's box. A point that passes
// still has to be classified.
bool inExpandedBox(const CadPoint& p, const Line& line, double t) {
    return p.x >= std::min(line.start.x, line.end.x) - t && p.x <= std::max(line.start.x, line.end.x) + t &&
           p.y >= std::min(line.start.y, line.end.y) - t && p.y <= std::max(line.start.y, line.end.y) + t;
}

int classifyAgainstEquation(const Line& line, const LinearEquation& equation, const CadPoint& point, double tolerance) {
    if (point.CadPoint::isEqual2D(line.start, tolerance))
        return segmentposition::AtStart;
    if (point.CadPoint::isEqual2D(line.end, tolerance))
        return segmentposition::AtEnd;
    CadPoint foot = equation.getClosestPoint(point);
    if (point.CadPoint::distance2D(foot) > tolerance)
        return segmentposition::Off;
    LinearEquation perpendicular = equation.perpendicular(point);
    // The perpendicular through the point divides the carrier there. With a tolerance of 1, a
    // point 0.8 along from the start and 0.8 to the side is 1.13 away and fails the first test,
    // yet it counts as AtStart here because the start lies within 1 of the perpendicular.
    int startSide = perpendicular.classifyPoint(line.start, tolerance);
    if (startSide == equationside::On)
        return segmentposition::AtStart;
    int endSide = perpendicular.classifyPoint(line.end, tolerance);
    if (endSide == equationside::On)
        return segmentposition::AtEnd;
    if (startSide != endSide)
        return segmentposition::Between;
    // Both ends lie on one side, so the nearer end tells which way the point is outside. For (0,
    // 0) to (10, 0), the point (12, 0) has distances 12 and 2 and is BeyondEnd; (-3, 0) has 3 and
    // 13 and is BeforeStart.
    return perpendicular.getDistance(line.start) < perpendicular.getDistance(line.end) ? segmentposition::BeforeStart
                                                                                       : segmentposition::BeyondEnd;
}
} // namespace

Line::Line(const CadPoint& start, double length, double angle) : start(start), end(start) {
    end.movePolar(length, angle);
}

void Line::setCoords(const hostapi::Coord& first, const hostapi::Coord& second) {
    // Both ends get height 0, so any height the segment had before is lost.
    start = CadPoint(first, 0.0);
    end = CadPoint(second, 0.0);
}

void Line::extend(double length) {
    // Both angles are worked out before the end moves, so they belong to the old segment.
    end.movePolar3D(length, getAngle(), getElevationAngle());
}

bool Line::intersectCarriers(const Line& other, CadPoint& out, double tolerance) const {
    auto first = LinearEquation::makeFromLine(*this);
    auto second = LinearEquation::makeFromLine(other);
    if (!first || !second)
        return false;
    auto point = first->intersection(*second, tolerance);
    if (!point)
        return false;
    // Written only on success; on every false return the caller's point keeps its values. The
    // height is set to 0 because the carriers meet in plan only.
    out.x = point->x;
    out.y = point->y;
    out.z = 0.0;
    return true;
}

Line Line::operator+(const CadPoint& point) const {
    return Line(start + point, end + point);
}

Line& Line::operator+=(const CadPoint& point) {
    start += point;
    end += point;
    return *this;
}

Line Line::operator-(const CadPoint& point) const {
    return Line(start - point, end - point);
}

Line& Line::operator-=(const CadPoint& point) {
    start -= point;
    end -= point;
    return *this;
}

Line Line::transformed(const Matrix3x3& matrix) const {
    Line copy(*this);
    copy.transform(matrix);
    return copy;
}

Line Line::operator*(double factor) const {
    return Line(start * factor, end * factor);
}

void Line::transform(const Matrix3x3& matrix) {
    start.transform(matrix);
    end.transform(matrix);
}

Line& Line::operator*=(double factor) {
    start *= factor;
    end *= factor;
    return *this;
}

double Line::angleBetween(const Line& other) const {
    return Vector3(*this).angleTo(Vector3(other));
}

CadPoint Line::getMidPoint() const {
    return (start + end) / 2.0;
}

double Line::getZAt(const CadPoint& point) const {
    if (std::fabs(start.z - end.z) <= kTolerance)
        return start.z;
    // A vertical plane through the point, square to the segment in plan, cuts the carrier at the
    // wanted height. For (0, 0, 0) to (10, 0, 5) and the point (4, 3), the plane is x = 4 and the
    // height is 2. A vertical segment has no plan direction to build it from, and the start's
    // height is used.
    auto plane = Plane::makeFromPointNormal(point, Vector3(end.x - start.x, end.y - start.y, 0.0));
    if (!plane)
        return start.z;
    auto hit = plane->intersectLinePoint(*this, kTolerance);
    return hit ? hit->z : start.z;
}

bool Line::isEqual(const Line& other, double) const {
    return (start.isEqual(other.start, kTolerance) && end.isEqual(other.end, kTolerance)) ||
           (end.isEqual(other.start, kTolerance) && start.isEqual(other.end, kTolerance));
}

CadPoint Line::getClosestPoint(const CadPoint& point, double tolerance) const {
    // The plane through the point and square to the segment meets the carrier at the foot of the
    // perpendicular. The foot may lie outside the two ends.
    auto plane = Plane::makeFromPointNormal(point, Vector3(start.x - end.x, start.y - end.y, start.z - end.z));
    if (!plane)
        return start;
    auto hit = plane->intersectLinePoint(*this, tolerance);
    return hit ? *hit : start;
}

CadPoint Line::getClosestPointOnSegment(const CadPoint& point, double tolerance) const {
    CadPoint foot = getClosestPoint(point, tolerance);
    // Only the two codes outside the ends need clamping. Code 0 falls through with the foot, which
    // for a degenerate segment is already the start.
    int code = classifyPoint(foot, kTolerance);
    if (code == segmentposition::BeforeStart)
        return start;
    if (code == segmentposition::BeyondEnd)
        return end;
    return foot;
}

bool Line::intersectLine(const Line& other, List<InterPoint>& list, double tolerance) const {
    // Shifting the start by the other segment's direction gives a third point, so the plane is
    // parallel to both segments. Parallel segments put all three points on one line, which fixes
    // no plane.
    CadPoint q = start + (other.end - other.start);
    auto plane = Plane::makeFromThreePoints(start, end, q);
    if (!plane)
        return false;
    Leveller leveller(plane->normal, 1e-8, kTolerance);
    Line first(*this), second(other);
    leveller.levelLine(first);
    leveller.levelLine(second);
    // Each levelled segment has one height throughout, since the plane is parallel to both;
    // comparing the starts is enough. A larger gap means that the segments pass each other in
    // space without meeting.
    if (std::fabs(first.start.z - second.start.z) > tolerance)
        return false;
    if (!first.intersectLine2D(second, list, tolerance))
        return false;
    // A true result means that addPoint has just appended the point, so the last element is the
    // one to finish.
    InterPoint* point = list.back();
    // The plan intersection left z at 0. The height, here the mean of the two, must be set before
    // the point is turned back, because the rotations mix z into x and y.
    point->z = (first.start.z + second.start.z) / 2.0;
    leveller.invert();
    leveller.levelPoint(*point);
    return true;
}

int Line::classifyPoint(const CadPoint& point, double tolerance) const {
    Vector3 direction(end.x - start.x, end.y - start.y, end.z - start.z);
    Leveller leveller(direction, 0.0, kTolerance);
    CadPoint levelledStart(start), levelledPoint(point.x, point.y, point.z);
    leveller.levelPoint(levelledStart);
    leveller.levelPoint(levelledPoint);
    // Once the direction points along +z, a point on the carrier has the same plan position as the
    // start. This check uses kTolerance; the caller's tolerance applies only to the places along
    // the segment below.
    if (!levelledStart.CadPoint::isEqual2D(levelledPoint, kTolerance))
        return segmentposition::Off;
    auto startPlane = Plane::makeFromPointNormal(start, direction);
    if (!startPlane)
        return segmentposition::Off;
    int side = startPlane->classifyPoint(point, tolerance);
    if (side == planeside::On)
        return segmentposition::AtStart;
    if (side == planeside::Below)
        return segmentposition::BeforeStart;
    // The direction has already made a valid plane at the start, so it needs no second check. For
    // a segment from height 0 to 10 along z, a point at 4 is above the first plane and below this
    // one, thus Between; one at 12 is above both, thus BeyondEnd.
    Plane endPlane(end, direction);
    switch (endPlane.classifyPoint(point, tolerance)) {
    case planeside::Below:
        return segmentposition::Between;
    case planeside::On:
        return segmentposition::AtEnd;
    default:
        return segmentposition::BeyondEnd;
    }
}

bool Line::isParallel(const Line& other) const {
    return Vector3(*this).isParallel(Vector3(other), kTolerance);
}

bool Line::containsPoint(const CadPoint& point, double tolerance) const {
    int code = classifyPoint(point, tolerance);
    return code == position::Start || code == position::On || code == position::End;
}

bool Line::isCollinear(const Line& other, double tolerance) const {
    // Once the directions agree, one point of the other segment on this carrier settles the
    // question.
    return isParallel(other) && other.start.CadPoint::distance(getClosestPoint(other.start, tolerance)) <= tolerance;
}

bool Line::isEqual2D(const Line& other, double) const {
    return (start.CadPoint::isEqual2D(other.start, kTolerance) && end.CadPoint::isEqual2D(other.end, kTolerance)) ||
           (end.CadPoint::isEqual2D(other.start, kTolerance) && start.CadPoint::isEqual2D(other.end, kTolerance));
}

double Line::angleTo(const Line& other) const {
    // A negative difference gets a full turn: from three quarters of a turn to one quarter gives
    // half a turn, not minus a half.
    double d = other.getAngle() - getAngle();
    return d < 0.0 ? d + kTwoPi : d;
}

CadPoint Line::getClosestPoint2D(const CadPoint& point, double tolerance) const {
    auto equation = LinearEquation::makeFromLine(*this);
    if (!equation)
        return start;
    // The foot comes back with height 0, whereas the fallbacks return the start with its own
    // height.
    auto foot = equation->intersection(equation->perpendicular(point), tolerance);
    if (!foot)
        return start;
    return *foot;
}

CadPoint Line::getClosestPointOnSegment2D(const CadPoint& point, double tolerance) const {
    CadPoint foot = getClosestPoint2D(point, tolerance);
    int code = classifyPoint2D(foot, kTolerance);
    if (code == segmentposition::BeforeStart)
        return start;
    if (code == segmentposition::BeyondEnd)
        return end;
    return foot;
}

bool Line::intersectLine2D(const Line& other, List<InterPoint>& list, double tolerance) const {
    if (keepsNothing2D(start, end, other.start, other.end, list, tolerance))
        return false;
    bool refuseOffThis = refusesOffSegment(list, 0);
    bool refuseOffOther = refusesOffSegment(list, 1);
    auto first = LinearEquation::makeFromLine(*this);
    auto second = LinearEquation::makeFromLine(other);
    if (!first || !second)
        return false;
    auto point = first->intersection(*second, tolerance);
    if (!point)
        return false;
    // Drops a point that a filter would refuse anyway, before the costlier classification.
    if ((refuseOffThis && !inExpandedBox(*point, *this, tolerance)) ||
        (refuseOffOther && !inExpandedBox(*point, other, tolerance)))
        return false;
    // Figure 0 is this segment and figure 1 the other, whatever the list's order; addPoint
    // exchanges the codes if the list is swapped. A code of 0 passes only an empty mask, so it may
    // stand in just where the figure has no filter.
    int firstCode = list.isFilteredForProducer(0) ? classifyAgainstEquation(*this, *first, *point, tolerance) : 0;
    int secondCode = list.isFilteredForProducer(1) ? classifyAgainstEquation(other, *second, *point, tolerance) : 0;
    return list.addPoint(*point, firstCode, secondCode);
}

int Line::classifyPoint2D(const CadPoint& point, double tolerance) const {
    // The ends are tested before the equation is built, so a point at a degenerate segment still
    // gets the start code; elsewhere such a segment gives 0.
    if (point.CadPoint::isEqual2D(start, tolerance))
        return position::Start;
    if (point.CadPoint::isEqual2D(end, tolerance))
        return position::End;
    auto equation = LinearEquation::makeFromLine(*this);
    if (!equation)
        return position::None;
    return classifyAgainstEquation(*this, *equation, point, tolerance);
}

bool Line::isParallel2D(const Line& other, double tolerance) const {
    double ux = end.x - start.x, uy = end.y - start.y;
    double vx = other.end.x - other.start.x, vy = other.end.y - other.start.y;
    double lu = std::sqrt(ux * ux + uy * uy), lv = std::sqrt(vx * vx + vy * vy);
    // A segment with hardly any plan length has no usable direction and counts as parallel to
    // every other.
    if (lu <= tolerance || lv <= tolerance)
        return true;
    // The longer vector is shortened to the length of the other, so the final test compares end
    // positions, not angles. For (6, 8) and (3, 4) the first is scaled by 5 / 10 to (3, 4), and
    // the difference is 0.
    if (lu > lv) {
        ux *= lv / lu;
        uy *= lv / lu;
    } else {
        vx *= lu / lv;
        vy *= lu / lv;
    }
    double dx = ux - vx, dy = uy - vy;
    return std::sqrt(dx * dx + dy * dy) <= kTolerance;
}

bool Line::containsPoint2D(const CadPoint& point, double tolerance) const {
    int code = classifyPoint2D(point, tolerance);
    return code == position::Start || code == position::On || code == position::End;
}

bool Line::isCollinear2D(const Line& other, double tolerance) const {
    return isParallel2D(other, tolerance) &&
           other.start.CadPoint::distance2D(getClosestPoint2D(other.start, tolerance)) <= tolerance;
}

void Line::movePolar(double length, double angle) {
    start.movePolar(length, angle);
    end.movePolar(length, angle);
}

void Line::movePolar3D(double length, double planAngle, double elevation) {
    start.movePolar3D(length, planAngle, elevation);
    end.movePolar3D(length, planAngle, elevation);
}

// Position codes depend on the orientation: after this, a point that was at the start is at the
// end, and one beyond the end lies before the start.
void Line::reverse() {
    std::swap(start, end);
}

} // namespace kestrova
