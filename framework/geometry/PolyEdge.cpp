/*
 * Handles one edge of a polygon, either a straight segment or a circular arc. Only the two ends
 * are stored, and the signed sweep angle kept with the end decides the kind: about zero is
 * straight, negative turns clockwise, positive counter-clockwise. Most queries build a temporary
 * line or arc from this and pass the work on, while edits of arcs write the resulting ends back.
 * EdgeDistanceLess orders points by how far along an edge they lie.
 */
#include "geometry/PolyEdge.h"

#include "geometry/LinearEquation.h"
#include "geometry/Matrix3x3.h"
#include "geometry/Tolerance.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace kestrova {

namespace {
double sign(double v) {
    return v < 0.0 ? -1.0 : v > 0.0 ? 1.0 : 0.0;
}

bool onEdge(int code) {
    return code == position::Start || code == position::On || code == position::End;
}

// Copies only the coordinates, so that a target which is an edge's end keeps its sweep.
void setCoordinates(CadPoint& target, const CadPoint& source) {
    target.x = source.getX();
    target.y = source.getY();
    target.z = source.getZ();
}
} // namespace

// Ends that coincide in plan, or a radius within the tolerance, leave the edge straight with sweep
// 0.
PolyEdge::PolyEdge(const CadPoint& start, const CadPoint& end, double radius, int direction, double tolerance)
    : start(start.getX(), start.getY(), start.getZ()), end(CadPoint(end.getX(), end.getY(), end.getZ()), 0.0, 0) {
    if (std::fabs(radius) > tolerance && !this->start.CadPoint::isEqual2D(this->end, kTolerance))
        setRadius(radius, direction, tolerance);
}

PolyEdge::PolyEdge(const CadArc& arc) : start(arc.getStartPoint()), end(arc.getEndPoint()) {}

void PolyEdge::swap(PolyEdge& other) {
    std::swap(start, other.start);
    std::swap(end, other.end);
}

bool PolyEdge::isArc() const {
    return std::fabs(end.sweep) > kTolerance;
}

// The point is first projected to the infinite line or full circle, so the start can move outward
// as well as inward. The last parameter is ignored; kTolerance is used throughout.
void PolyEdge::moveStartTo(const CadPoint& point, bool keepDirection, double) {
    CadPoint p = getClosestPoint2D(point, kTolerance);
    int code = classifyPoint2D(p, kTolerance);
    if (!isArc()) {
        if (!keepDirection) {
            start = p;
        } else if (code == position::Outside) {
            // The start must take the old end before the end is overwritten. An edge from 0 to 10
            // with p at 15 then runs from 10 to 15 and keeps its direction, where moving the start
            // alone would turn it round.
            setCoordinates(start, end);
            setCoordinates(end, p);
        } else if (code == position::On || code == position::Inside) {
            start = p;
        }
        return;
    }
    if (code == position::On) {
        // The arc from the end through the start to p is the part of the circle that goes away.
        // The point opposite its middle therefore lies in the middle of the part that stays and
        // fixes the new arc. For a half circle from 0 to 180 degrees and p at 90, the middle is at
        // 315 and the opposite point at 135.
        CadArc around(end, start, p);
        CadPoint mid = around.getMidPoint();
        CadPoint opposite(2.0 * around.centre.x - mid.x, 2.0 * around.centre.y - mid.y, 2.0 * around.centre.z - mid.z);
        CadArc piece(p, opposite, end);
        start = piece.getStartPoint();
        end = piece.getEndPoint();
    } else if (code == position::OnCircle) {
        // Here p lies on the circle but off the arc, so the new arc runs from p through the old
        // start to the old end.
        CadArc piece(p, start, end);
        start = piece.getStartPoint();
        end = piece.getEndPoint();
    }
}

// Reversing twice lets moveStartTo do the work. The second reversal restores the direction, so
// both are needed.
void PolyEdge::moveEndTo(const CadPoint& point, double tolerance) {
    reverse();
    moveStartTo(point, false, tolerance);
    reverse();
}

void PolyEdge::setElevation(double z) {
    start.z = z;
    end.z = z;
}

// Changes only the sweep; the ends stay where they are. The sign of the radius picks the side of
// the centre, and direction picks the turning: 1 clockwise, 2 counter-clockwise, 0 keeps the
// present one, with a straight edge taken as counter-clockwise.
void PolyEdge::setRadius(double radius, int direction, double tolerance) {
    if (std::fabs(radius) <= tolerance) {
        end.sweep = 0.0;
        return;
    }
    if (direction == 0)
        direction = end.sweep < 0.0 ? 1 : 2;
    double e = start.CadPoint::distance2D(end);
    double r = std::fabs(radius);
    // Ends further apart than the diameter fit on no circle of this radius, so the edge becomes
    // straight.
    if (e > 2.0 * r + kTolerance) {
        end.sweep = 0.0;
        return;
    }
    // At exactly the diameter the centre lies on the chord and the sign of the radius has no
    // effect, so the half turn is set directly.
    if (std::fabs(e - 2.0 * r) <= kTolerance) {
        end.sweep = direction == 1 ? -kPi : kPi;
        return;
    }
    double half = e / 2.0;
    // Works in a local frame with the chord from (0, 0) to (e, 0). A positive radius puts the
    // centre right of the chord, a negative one left. With e = 6 and radius 5 the centre is (3,
    // -4): clockwise gives the short arc of about -74 degrees, counter-clockwise the long one of
    // about 286.
    CadPoint centre(half, -sign(radius) * std::sqrt(std::max(0.0, r * r - half * half)), 0.0);
    CadArc arc(centre, CadPoint(0.0, 0.0, 0.0), CadPoint(e, 0.0, 0.0), direction == 1);
    end.sweep = arc.sweep;
}

// The signed form is negative when the centre lies left of the chord, which matches the sign
// setRadius expects. A half circle has its centre on the chord and gives a positive value.
// Straight edges give 0, which EdgeDistanceLess uses to tell the two kinds apart.
double PolyEdge::getRadius(bool isSigned) const {
    if (!isArc())
        return 0.0;
    CadArc arc = toArc();
    if (isSigned) {
        LinearEquation chord(getAngle(), start);
        if (chord.classifyPoint(arc.centre, kTolerance) == position::Outside)
            return -arc.radius;
    }
    return arc.radius;
}

PolyEdge PolyEdge::operator+(const CadPoint& point) const {
    PolyEdge copy(*this);
    copy += point;
    return copy;
}

PolyEdge& PolyEdge::operator+=(const CadPoint& point) {
    start += point;
    end += point;
    return *this;
}

PolyEdge PolyEdge::operator-(const CadPoint& point) const {
    PolyEdge copy(*this);
    copy -= point;
    return copy;
}

PolyEdge& PolyEdge::operator-=(const CadPoint& point) {
    start -= point;
    end -= point;
    return *this;
}

PolyEdge PolyEdge::transformed(const Matrix3x3& matrix) const {
    PolyEdge copy(*this);
    copy.transform(matrix);
    return copy;
}

PolyEdge PolyEdge::operator*(double factor) const {
    PolyEdge copy(*this);
    copy *= factor;
    return copy;
}

void PolyEdge::transform(const Matrix3x3& matrix) {
    start.transform(matrix);
    end.transform(matrix);
}

PolyEdge& PolyEdge::operator*=(double factor) {
    start *= factor;
    end *= factor;
    return *this;
}

// A positive distance moves the edge to the left of its direction.
void PolyEdge::offset(double distance) {
    if (!isArc()) {
        double angle = getAngle() + kHalfPi;
        start.movePolar(distance, angle);
        end.movePolar(distance, angle);
        return;
    }
    CadArc arc = toArc();
    // The centre of a counter-clockwise arc is on its left, so moving left shrinks the radius; for
    // a clockwise arc it grows. A counter-clockwise arc of radius 5 offset by 1 passes -1.
    arc.growRadius(end.sweep > kTolerance ? -distance : distance);
    start = arc.getStartPoint();
    end = arc.getEndPoint();
}

// Replaces one end by the nearest point of the infinite line or full circle, so the edge may also
// get longer.
void PolyEdge::trimTo(const CadPoint& point, bool atEnd) {
    CadPoint p = getClosestPoint2D(point, kTolerance);
    if (!isArc()) {
        if (atEnd)
            setCoordinates(end, p);
        else
            start = p;
        return;
    }
    CadArc arc = toArc();
    // The turning is read before the end is replaced, and the new arc keeps both it and the
    // centre.
    bool clockwise = end.sweep < 0.0;
    if (atEnd) {
        end = CadArc(arc.centre, start, p, clockwise).getEndPoint();
    } else {
        CadArc piece(arc.centre, p, end, clockwise);
        start = piece.getStartPoint();
        end = piece.getEndPoint();
    }
}

// Moves only the end; a negative length shortens. A straight edge is extended along its slope in
// space, an arc along its circle.
void PolyEdge::extend(double length) {
    if (std::fabs(length) <= kTolerance)
        return;
    if (!isArc()) {
        end.movePolar3D(length, getAngle(), getElevationAngle());
        return;
    }
    CadArc arc = toArc();
    // Arc length over radius is the added angle, applied in the turning direction: radius 2, sweep
    // 1 and length 1 give 1.5. From a full turn on, the sweep is held at exactly one turn.
    double sweep = arc.sweep + sign(arc.sweep) * length / arc.radius;
    if (std::fabs(sweep) >= kTwoPi - kTolerance)
        sweep = sign(sweep) * kTwoPi;
    arc.sweep = sweep;
    end = arc.getEndPoint();
}

// This edge first gets the part before the point and the other edge the part after it; the final
// swap puts the part with the wanted end into this edge. If the point has no position on the edge,
// this edge stays whole and the other one is a full copy.
void PolyEdge::split(const CadPoint& point, PolyEdge& other, bool keepStart) {
    if (&other != this)
        other = *this;
    CadPoint remembered = keepStart ? start : CadPoint(end.x, end.y, end.z);
    CadPoint q = getClosestPointOnEdge2D(point, kTolerance);
    int code = classifyPoint2D(q, kTolerance);
    if (code == position::None)
        return;
    // At either end one part has coinciding ends and the other keeps the whole edge.
    if (code == position::Start) {
        setCoordinates(end, start);
    } else if (code == position::End) {
        setCoordinates(other.start, end);
    } else {
        double firstSweep = 0.0;
        if (isArc()) {
            CadArc arc = toArc();
            // The two sweeps add up to the old one, so both parts stay on the same circle and turn
            // the same way.
            firstSweep = CadArc(arc.centre, start, point, end.sweep < 0.0).sweep;
            other.end.sweep = end.sweep - firstSweep;
        }
        end = PolyPoint(q, firstSweep, 0);
        other.start = q;
    }
    // With keepStart false, splitting 0 to 10 at 4 leaves this edge 0 to 4. Its end no longer
    // matches the remembered 10, so the parts are swapped and this edge becomes 4 to 10.
    const CadPoint& kept = keepStart ? start : static_cast<const CadPoint&>(end);
    if (!remembered.CadPoint::isEqual2D(kept, kTolerance) && &other != this)
        swap(other);
}

// On an arc the tangent is at right angles to the radius through the point, a quarter turn ahead
// for counter-clockwise and behind for clockwise. The result is not brought back into one full
// turn. A straight edge ignores the point.
double PolyEdge::getTangentAngle(const CadPoint& point) const {
    if (!isArc())
        return getAngle();
    CadArc arc = toArc();
    double angle = arc.centre.angleTo(point);
    return end.sweep > 0.0 ? angle + kHalfPi : angle - kHalfPi;
}

CadPoint PolyEdge::getCentre() const {
    return isArc() ? toArc().centre : toLine().getMidPoint();
}

CadPoint PolyEdge::getMidPoint() const {
    return isArc() ? toArc().getMidPoint() : toLine().getMidPoint();
}

double PolyEdge::getSegmentArea(bool isSigned) const {
    return isArc() ? toArc().getArea(true, isSigned) : 0.0;
}

// An edge also equals its reverse. Reversing flips the sign of the sweep, so that case checks that
// the sum of the sweeps is near zero. The tolerance applies to the sweeps only, whereas isEqual2D
// uses it for the points as well.
bool PolyEdge::isEqual(const PolyEdge& other, double tolerance) const {
    return (start.isEqual(other.start, kTolerance) && end.CadPoint::isEqual(other.end, kTolerance) &&
            std::fabs(end.sweep - other.end.sweep) <= tolerance) ||
           (start.isEqual(other.end, kTolerance) && end.CadPoint::isEqual(other.start, kTolerance) &&
            std::fabs(end.sweep + other.end.sweep) <= tolerance);
}

bool PolyEdge::isEqual2D(const PolyEdge& other, double tolerance) const {
    return (start.CadPoint::isEqual2D(other.start, tolerance) && end.CadPoint::isEqual2D(other.end, tolerance) &&
            std::fabs(end.sweep - other.end.sweep) <= tolerance) ||
           (start.CadPoint::isEqual2D(other.end, tolerance) && end.CadPoint::isEqual2D(other.start, tolerance) &&
            std::fabs(end.sweep + other.end.sweep) <= tolerance);
}

double PolyEdge::getLength() const {
    return isArc() ? toArc().getLength() : start.CadPoint::distance(end);
}

double PolyEdge::getLength2D() const {
    return isArc() ? toArc().getLength2D() : start.CadPoint::distance2D(end);
}

CadPoint PolyEdge::getClosestPoint(const CadPoint& point, double tolerance) const {
    return isArc() ? toArc().projectToCircle(point) : toLine().getClosestPoint(point, tolerance);
}

// Limited to the edge itself, while getClosestPoint works on the infinite line or full circle.
CadPoint PolyEdge::getClosestPointOnEdge(const CadPoint& point, double tolerance) const {
    return isArc() ? toArc().getClosestPointOnArc(point, tolerance)
                   : toLine().getClosestPointOnSegment(point, tolerance);
}

CadPoint PolyEdge::getClosestPoint2D(const CadPoint& point, double tolerance) const {
    return isArc() ? toArc().projectToCircle2D(point, tolerance) : toLine().getClosestPoint2D(point, tolerance);
}

CadPoint PolyEdge::getClosestPointOnEdge2D(const CadPoint& point, double tolerance) const {
    return isArc() ? toArc().getClosestPoint2D(point, tolerance)
                   : toLine().getClosestPointOnSegment2D(point, tolerance);
}

int PolyEdge::intersectEdge(const PolyEdge& other, List<InterPoint>& list, double tolerance) const {
    bool thisArc = isArc(), otherArc = other.isArc();
    if (!thisArc && !otherArc)
        return toLine().intersectLine(other.toLine(), list, tolerance) ? 1 : 0;
    if (!thisArc) {
        // The arc makes the call, so the roles of the two edges are exchanged. The list is told so
        // for the duration of the call and must be switched back before returning.
        list.toggleSwapped();
        int added = other.toArc().intersectLine(toLine(), list, tolerance);
        list.toggleSwapped();
        return added;
    }
    if (!otherArc)
        return toArc().intersectLine(other.toLine(), list, tolerance);
    return toArc().intersectArc(other.toArc(), list, tolerance);
}

namespace {
// Out of line, so that the pairs intersectEdge2D refuses at once do not pay for this one's frame.
[[gnu::noinline]] int intersectStraight2D(const PolyEdge& a, const PolyEdge& b, List<InterPoint>& list,
                                          double tolerance) {
    return Line(a.start, a.end).intersectLine2D(Line(b.start, b.end), list, tolerance) ? 1 : 0;
}
} // namespace

int PolyEdge::intersectEdge2D(const PolyEdge& other, List<InterPoint>& list, double tolerance) const {
    bool thisArc = isArc(), otherArc = other.isArc();
    if (!thisArc && !otherArc) {
        // Most pairs of a larger figure are far apart: they are refused before any segment is made.
        if (Line::keepsNothing2D(start, end, other.start, other.end, list, tolerance))
            return 0;
        return intersectStraight2D(*this, other, list, tolerance);
    }
    if (!thisArc) {
        list.toggleSwapped();
        int added = other.toArc().intersectLine2D(toLine(), list, tolerance);
        list.toggleSwapped();
        return added;
    }
    if (!otherArc)
        return toArc().intersectLine2D(other.toLine(), list, tolerance);
    return toArc().intersectArc2D(other.toArc(), list, tolerance);
}

int PolyEdge::classifyPoint(const CadPoint& point, double tolerance) const {
    return isArc() ? toArc().classifyPoint(point, tolerance) : toLine().classifyPoint(point, tolerance);
}

int PolyEdge::classifyPoint2D(const CadPoint& point, double tolerance) const {
    return isArc() ? toArc().classifyPoint2D(point, tolerance) : toLine().classifyPoint2D(point, tolerance);
}

// Arcs count as parallel when they are concentric; a straight edge and an arc are never parallel.
bool PolyEdge::isParallel(const PolyEdge& other, double tolerance) const {
    bool thisArc = isArc(), otherArc = other.isArc();
    if (!thisArc && !otherArc)
        return toLine().isParallel(other.toLine());
    if (thisArc && otherArc)
        return toArc().isConcentric(other.toArc(), tolerance);
    return false;
}

bool PolyEdge::isParallel2D(const PolyEdge& other, double tolerance) const {
    bool thisArc = isArc(), otherArc = other.isArc();
    if (!thisArc && !otherArc)
        return toLine().isParallel2D(other.toLine(), tolerance);
    if (thisArc && otherArc)
        return toArc().isConcentric2D(other.toArc(), tolerance);
    return false;
}

// Only the codes for the two ends and the stretch between them count, so a point on the circle but
// beyond the arc's ends is not contained.
bool PolyEdge::containsPoint(const CadPoint& point, double tolerance) const {
    return onEdge(classifyPoint(point, tolerance));
}

bool PolyEdge::containsPoint2D(const CadPoint& point, double tolerance) const {
    return onEdge(classifyPoint2D(point, tolerance));
}

// True when both edges lie on the same infinite line or circle; they need not touch or overlap.
bool PolyEdge::isCollinear(const PolyEdge& other, double tolerance) const {
    return isParallel(other, tolerance) &&
           other.start.CadPoint::distance(getClosestPoint(other.start, tolerance)) <= tolerance;
}

bool PolyEdge::isCollinear2D(const PolyEdge& other, double tolerance) const {
    return isParallel2D(other, tolerance) &&
           other.start.CadPoint::distance2D(getClosestPoint2D(other.start, tolerance)) <= tolerance;
}

bool PolyEdge::overlaps(const PolyEdge& other) const {
    if (isArc() != other.isArc())
        return false;
    // The shorter edge supplies the test points, because the reverse could miss an overlap. With 0
    // to 10 and 4 to 5, the points 0, 5 and 10 of the long edge only reach an end of the short
    // one, while 4.5 lies inside the long one. Touching at the ends alone does not count, since
    // only the code On is accepted.
    bool thisLonger = getLength2D() >= other.getLength2D();
    const PolyEdge& reference = thisLonger ? *this : other;
    const PolyEdge& shorter = thisLonger ? other : *this;
    return reference.classifyPoint2D(shorter.getMidPoint(), kTolerance) == position::On ||
           reference.classifyPoint2D(shorter.start, kTolerance) == position::On ||
           reference.classifyPoint2D(shorter.end, kTolerance) == position::On;
}

// The edges must join in plan within kTolerance; the given tolerance applies to the angle only.
// The order matters, as the end of the previous edge is compared with the start of this one.
bool PolyEdge::followsSmoothly(const PolyEdge& previous, double tolerance) const {
    if (!start.CadPoint::isEqual2D(previous.end, kTolerance))
        return false;
    return isSameAngle(previous.getEndTangent(), getStartTangent(), tolerance);
}

void PolyEdge::movePolar(double length, double angle) {
    start.movePolar(length, angle);
    end.movePolar(length, angle);
}

void PolyEdge::movePolar3D(double length, double planAngle, double elevation) {
    start.movePolar3D(length, planAngle, elevation);
    end.movePolar3D(length, planAngle, elevation);
}

// The sweep changes sign because the same arc travelled backwards turns the other way.
void PolyEdge::reverse() {
    CadPoint oldStart = start;
    setCoordinates(start, end);
    setCoordinates(end, oldStart);
    end.sweep = -end.sweep;
}

// Radius, turning, centre and start angle are worked out once here, so that each comparison of a
// sort need not rebuild the arc. The centre and start angle are filled in for arcs only.
EdgeDistanceLess::EdgeDistanceLess(const PolyEdge& edge)
    : start(edge.start), signedRadius(edge.getRadius(true)), clockwise(edge.getSweep() < 0.0) {
    if (edge.isArc()) {
        CadArc arc = edge.toArc();
        centre = arc.centre;
        startAngle = arc.startAngle;
    }
}

// The part of the edge from its start to the point, measured along the edge's own circle in its
// turning direction, so that half circles and arcs beyond a half turn order correctly too.
double EdgeDistanceLess::distanceOf(const CadPoint& point) const {
    // A zero radius marks a straight edge, where the plan distance from the start gives the order.
    if (signedRadius == 0.0)
        return start.CadPoint::distance2D(point);
    // Without this, a point at the start could round to just under a full turn and be sorted last
    // instead of first.
    if (point.CadPoint::isEqual2D(start, kTolerance))
        return 0.0;
    double turned = normalisedAngle(centre.angleTo(point) - startAngle);
    // The angle is measured counter-clockwise, so a clockwise edge needs its complement: from a
    // start at 90 degrees to a point at 0 it reads 270, which becomes 90. Zero stays zero rather
    // than becoming a full turn.
    if (clockwise)
        turned = turned == 0.0 ? 0.0 : kTwoPi - turned;
    return turned * std::fabs(signedRadius);
}

bool EdgeDistanceLess::operator()(const CadPoint& p, const CadPoint& q) const {
    return distanceOf(p) < distanceOf(q);
}

} // namespace kestrova
