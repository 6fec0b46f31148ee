/*
 * Computes with a circular arc in space, held as centre, radius, start angle, signed sweep and
 * normal. The angles are measured in a frame where the normal stands upright, so most queries
 * level the arc and their points through ArcFrame, work in plan and turn the result back. Lines in
 * the arc's plane meet it in circleLineHits, and two arcs of one plane in intersectArcInPlane; the
 * other intersections reduce to these or to a single point where a line pierces the plane. Found
 * points are appended to the caller's list with a position code for either figure, and its filters
 * decide which stay. Constructors given degenerate input return early and leave the remaining
 * fields at their defaults.
 */
#include "geometry/CadArc.h"

#include "geometry/Cube.h"
#include "geometry/Leveller.h"
#include "geometry/Line.h"
#include "geometry/LinearEquation.h"
#include "geometry/Matrix3x3.h"
#include "geometry/Plane.h"
#include "geometry/Tolerance.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace kestrova {

namespace {
// Zero gives 0, not 1, so an area of zero has no triangle taken off in getArea.
double sign(double v) {
    return v < 0.0 ? -1.0 : v > 0.0 ? 1.0 : 0.0;
}

// The leveller of a normal at z angle 1e-5; an upright normal levels nothing, so the common plan
// arc skips the rotations altogether.
struct ArcFrame {
    // While this is true the level and back methods do nothing and the optionals may be empty;
    // once it is false both are set, so they can be dereferenced without a check.
    bool identity = true;
    // Made only for an arc out of plan: an arc in plan, the usual one, levels nothing.
    std::optional<Leveller> leveller;
    std::optional<Leveller> inverse;

    explicit ArcFrame(const CadArc& arc) {
        const Vector3& n = arc.normal;
        // The comparison is exact on purpose: a normal such as (0, 0, 5) is upright whatever its
        // length, while a slight tilt, a downward normal or a zero one goes on to the leveller.
        if (n.x == 0.0 && n.y == 0.0 && n.z > 0.0)
            return;
        leveller.emplace();
        arc.setUpLeveller(*leveller, kTolerance);
        identity = leveller->isIdentity();
        if (!identity) {
            // The copy is taken before inverting, as both directions are needed: one to enter the
            // frame, one to leave it.
            inverse = leveller;
            inverse->invert();
        }
    }
    void level(CadPoint& p) const {
        if (!identity)
            leveller->levelPoint(p);
    }
    void level(Line& l) const {
        if (!identity)
            leveller->levelLine(l);
    }
    void level(CadArc& a) const {
        if (!identity)
            leveller->levelArc(a);
    }
    void back(CadPoint& p) const {
        if (!identity)
            inverse->levelPoint(p);
    }
};

// The point takes the centre's z, so the centre must already be in the frame in which the angle is
// measured.
CadPoint pointAt(const CadPoint& centre, double radius, double angle) {
    return CadPoint(centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle), centre.z);
}

// The filter that describes the figure a producer calls first (0) or second (1).
int filterIndex(const List<InterPoint>& list, int producerFigure) {
    return list.swapped ? 1 - producerFigure : producerFigure;
}

// Brings the points appended after `before` back into model space.
void bringBack(List<InterPoint>& list, std::size_t before, const ArcFrame& frame) {
    if (frame.identity)
        return;
    auto it = list.begin();
    std::advance(it, static_cast<std::ptrdiff_t>(before));
    for (; it != list.end(); ++it)
        frame.back(**it);
}

// Where a line in the arc's plane meets the arc's circle, in the arc's levelled frame: hit(point,
// levelled arc, levelled line) for each point (the foot alone where the line touches); returns how
// many hit took.
template <class Hit>
int circleLineHits(const CadArc& self, const ArcFrame& frame, const Line& line, double tolerance, const Hit& hit) {
    CadArc arc(self);
    Line levelledLine(line);
    frame.level(arc);
    frame.level(levelledLine);
    const CadPoint& c = arc.centre;
    CadPoint f = levelledLine.getClosestPoint2D(c, kTolerance);
    // The closest point is found in plan and may carry the line's z; the arc's own z puts it in
    // the arc's plane.
    f.z = c.z;
    double b = c.CadPoint::distance2D(f);
    double r = self.radius;
    if (b - r > tolerance)
        return 0;
    int added = 0;
    // A foot on the circle, or one that rounding puts just beyond it, touches: one point.
    bool touching = std::fabs(b - r) <= tolerance / 100.0 || b >= r;
    double alpha = 0.0, d = 0.0;
    if (!touching) {
        // With the line through the centre the foot gives no direction. The line's own angle plus
        // a quarter turn stands in for it, and an alpha of a quarter turn then puts the points at
        // the line's angle and opposite it.
        if (b <= tolerance) {
            d = levelledLine.getAngle() + kHalfPi;
            alpha = kHalfPi;
        } else {
            // The foot, the centre and a crossing form a right triangle. With r = 5 and b = 3,
            // acos(0.6) is about 53.13 degrees, and the crossings lie that far to either side of
            // the foot's direction.
            alpha = std::acos(b / r);
            // The exact direction of the foot: angleTo snaps near-vertical directions to the
            // tolerance, which moves both points off a line passing close to the centre.
            d = std::atan2(f.y - c.y, f.x - c.x);
            // An alpha of zero would report one point twice, so it is handled as a touch.
            touching = alpha == 0.0;
        }
    }
    if (touching) {
        added += hit(f, arc, levelledLine) ? 1 : 0;
    } else {
        added += hit(pointAt(c, r, d + alpha), arc, levelledLine) ? 1 : 0;
        added += hit(pointAt(c, r, d - alpha), arc, levelledLine) ? 1 : 0;
    }
    return added;
}

// The line dropped along z onto the arc's plane, or none where an end cannot be.
std::optional<Line> dropOntoPlane(const CadArc& arc, const Line& line) {
    Plane plane = arc.getPlane();
    // The point and another 1.0 above it define the vertical through it, so x and y stay and just
    // z changes: onto the plane z = 2, (3, 4, 9) becomes (3, 4, 2). A plane standing upright
    // offers no such crossing, and the result is empty.
    auto drop = [&plane](const CadPoint& p) {
        return plane.intersectLinePoint(Line(p, CadPoint(p.getX(), p.getY(), p.getZ() + 1.0)), kTolerance);
    };
    auto s = drop(line.start);
    auto e = drop(line.end);
    if (!s || !e)
        return std::nullopt;
    return Line(*s, *e);
}
} // namespace

// The radius comes from the start point alone; the end gives merely a direction and need not be
// equally far from the centre. The raw difference of angles is then turned by a full circle if its
// sign disagrees with the direction: from 90 to 0 degrees is -90 clockwise and 270 anticlockwise.
// Equal directions leave a sweep of 0.
CadArc::CadArc(const CadPoint& centre, const CadPoint& start, const CadPoint& end, bool clockwise)
    : centre(centre.getX(), centre.getY(), centre.getZ()) {
    radius = this->centre.CadPoint::distance2D(start);
    startAngle = this->centre.angleTo(start);
    sweep = this->centre.angleTo(end) - startAngle;
    if (clockwise && sweep > 0.0)
        sweep -= kTwoPi;
    else if (!clockwise && sweep < 0.0)
        sweep += kTwoPi;
}

CadArc::CadArc(const CadPoint& p1, const CadPoint& p2, const CadPoint& p3) {
    // Three points on one line define no plane, and the arc keeps its defaults.
    auto plane = Plane::makeFromThreePoints(p1, p2, p3);
    if (!plane)
        return;
    // The plane's normal may point either way depending on the order of the points. Turned upward,
    // it makes the sign of the sweep mean the same for all arcs built here.
    Vector3 n = plane->normal;
    if (n.z < 0.0)
        n = Vector3(-n.x, -n.y, -n.z);
    Leveller leveller(n, 1e-8, kTolerance);
    Line first(p1, p2), second(p2, p3);
    leveller.levelLine(first);
    leveller.levelLine(second);
    auto e1 = LinearEquation::makeFromLine(first);
    auto e2 = LinearEquation::makeFromLine(second);
    if (!e1 || !e2)
        return;
    // The centre is equally far from the three points, so it lies where the perpendicular
    // bisectors of the two chords cross, both taken in the levelled plane.
    LinearEquation bisector1 = e1->perpendicular(first.getMidPoint());
    LinearEquation bisector2 = e2->perpendicular(second.getMidPoint());
    auto meet = bisector1.intersection(bisector2, kTolerance);
    if (!meet)
        return;
    const CadPoint& l1 = first.start;
    const CadPoint& l2 = first.end;
    const CadPoint& l3 = second.end;
    CadPoint c(meet->x, meet->y, l1.z);
    normal = n;
    radius = c.CadPoint::distance2D(l1);
    startAngle = c.angleTo(l1);
    // Adding a turn before the fmod makes the difference positive, so the sweep from p1 to p3 is
    // anticlockwise and below a full turn.
    sweep = std::fmod(c.angleTo(l3) - startAngle + kTwoPi, kTwoPi);
    // The side of the chord on which p2 lies tells whether the arc through it runs the other way.
    // If so, a turn is taken off: a sweep of pi becomes -pi, with the same ends but the opposite
    // half of the circle.
    auto chord = LinearEquation::makeFromPoints(l1, l3);
    if (chord && chord->classifyPoint(l2, kTolerance) == position::Outside)
        sweep -= kTwoPi;
    // From here the leveller leads back to model space, so the three points had to be levelled
    // before. Just the centre is turned back; the angles stay in the levelled frame, where the
    // other methods expect them.
    leveller.invert();
    leveller.levelPoint(c);
    centre = c;
}

CadArc::CadArc(const CadPoint& start, const PolyPoint& end) {
    double s = end.sweep;
    // No sweep or no chord means a straight or empty piece. Returning here also keeps the sine
    // below from being zero for a sweep of zero.
    if (std::fabs(s) <= kTolerance || start.CadPoint::isEqual2D(end, kTolerance))
        return;
    sweep = s;
    double chord = start.CadPoint::distance2D(end);
    // A chord is 2 * r * sin(sweep / 2), solved here for r. From (1, 0) to (0, 1) with a sweep of
    // pi / 2 the chord is 1.414 and the radius 1.
    radius = chord / (2.0 * std::sin(std::fabs(s) / 2.0));
    centre = CadPoint(start.getX(), start.getY(), start.getZ());
    // Seen from the start, the centre lies off the chord by a quarter turn less half the sweep, to
    // the left for a positive sweep and to the right for a negative one. In the same example the
    // chord runs at 135 degrees, 45 more give 180, and a step of 1 from (1, 0) reaches (0, 0).
    centre.movePolar(radius, start.angleTo(end) + sign(s) * (kHalfPi - std::fabs(s) / 2.0));
    startAngle = centre.angleTo(start);
}

CadPoint CadArc::getStartPoint() const {
    // The centre is levelled, the point is set off at the start angle and then turned back. The
    // end and middle points are found in the same way, differing just in the angle.
    ArcFrame frame(*this);
    CadPoint c(centre);
    frame.level(c);
    CadPoint p = pointAt(c, radius, startAngle);
    frame.back(p);
    return p;
}

PolyPoint CadArc::getEndPoint() const {
    ArcFrame frame(*this);
    CadPoint c(centre);
    frame.level(c);
    CadPoint p = pointAt(c, radius, startAngle + sweep);
    frame.back(p);
    // The sweep travels with the end point, which together with the start point is what the
    // constructor from a PolyPoint takes.
    return PolyPoint(p, sweep, 0);
}

CadPoint CadArc::getMidPoint() const {
    ArcFrame frame(*this);
    CadPoint c(centre);
    frame.level(c);
    // Half the signed sweep keeps the point on the arc for clockwise arcs and for those longer
    // than a half circle.
    CadPoint p = pointAt(c, radius, startAngle + sweep / 2.0);
    frame.back(p);
    return p;
}

double CadArc::isValid(double tolerance) const {
    // A NaN radius or sweep fails its comparison, so such an arc counts as not valid.
    return (radius > tolerance && std::fabs(sweep) > tolerance && !normal.isZero(tolerance)) ? 1.0 : 0.0;
}

Plane CadArc::getPlane() const {
    auto plane = Plane::makeFromPointNormal(centre, normal);
    // Without a usable normal this is a default plane that says nothing about the arc, so callers
    // such as classifyPoint test the normal for zero themselves.
    return plane ? *plane : Plane();
}

std::optional<Cube> CadArc::bounds() const {
    // The quarter points below are extremes in x and y just for an arc lying flat, so a tilted arc
    // has no bounds here.
    if (!normal.isParallel(Vector3(0.0, 0.0, 1.0), kTolerance))
        return std::nullopt;
    Cube box(getStartPoint(), getEndPoint());
    double lo = startAngle, hi = startAngle + sweep;
    if (sweep < 0.0)
        std::swap(lo, hi);
    if (lo > hi)
        hi += kTwoPi;
    // An infinite end would keep the loop below from ending, so the box of the two end points is
    // returned.
    if (!std::isfinite(lo) || !std::isfinite(hi))
        return box;
    // The angles are taken into the first turn, and a sweep of a turn or more is the whole circle,
    // so that at most five quarter points are visited however large the angles are.
    double extent = std::min(hi - lo, kTwoPi);
    lo = normalisedAngle(lo);
    hi = lo + extent;
    // The angle past the last quarter point. For an arc from 30 to 120 degrees it is 30, so the
    // first candidate is 30 - 30 + 90 = 90, which is included, and the next, 180, is beyond the
    // end.
    double c = std::fmod(lo + kTwoPi, kHalfPi);
    // Rounding can leave a start on a quarter point just short of a full quarter; it then counts
    // as zero and the start itself is the first candidate.
    if (std::fabs(c - kHalfPi) <= kTolerance)
        c = 0.0;
    double candidate = std::fabs(c) <= kTolerance ? lo : lo - c + kHalfPi;
    for (; candidate < hi; candidate += kHalfPi)
        box.includePoint(pointAt(centre, radius, candidate));
    return box;
}

// The caller owns the box; null means that the arc does not lie flat.
Cube* CadArc::getBounds() const {
    auto box = bounds();
    return box ? new Cube(*box) : nullptr;
}

double CadArc::getArea(bool segmentOnly, bool isSigned) const {
    // The sector's area, negative for a clockwise arc.
    double area = radius * radius * sweep / 2.0;
    if (segmentOnly) {
        double chord = getStartPoint().CadPoint::distance2D(getEndPoint());
        // The triangle between centre and chord is taken off the sector. With radius 1 and sweep
        // pi / 2 that is 0.785 - 0.5 = 0.285. Beyond a half circle the cosine is negative and the
        // triangle is added instead, and the sign makes it work alike for clockwise arcs.
        area -= sign(area) * chord * radius * std::cos(sweep / 2.0) / 2.0;
    }
    return isSigned ? area : std::fabs(area);
}

CadArc CadArc::operator+(const CadPoint& point) const {
    CadArc copy(*this);
    copy += point;
    return copy;
}

CadArc& CadArc::operator+=(const CadPoint& point) {
    // A shift changes neither radius, angles nor normal, so moving the centre is enough.
    centre += point;
    return *this;
}

CadArc CadArc::operator-(const CadPoint& point) const {
    CadArc copy(*this);
    copy -= point;
    return copy;
}

CadArc& CadArc::operator-=(const CadPoint& point) {
    centre -= point;
    return *this;
}

CadArc CadArc::transformed(const Matrix3x3& matrix) const {
    CadArc copy(*this);
    copy.transform(matrix);
    return copy;
}

CadArc CadArc::operator*(double factor) const {
    CadArc copy(*this);
    copy *= factor;
    return copy;
}

void CadArc::transform(const Matrix3x3& matrix) {
    // The start point is derived from the centre and normal, so it has to be taken before either
    // changes. Its distance from the centre after the transformation is the new radius, which thus
    // follows any scaling in the matrix.
    CadPoint s = getStartPoint();
    s.transform(matrix);
    centre.transform(matrix);
    normal *= matrix;
    radius = centre.distance(s);
}

CadArc& CadArc::operator*=(double factor) {
    // Scaling is about the origin, so the centre moves as well: centre (2, 0) and radius 1 times 3
    // become (6, 0) and 3.
    centre *= factor;
    radius *= factor;
    return *this;
}

double CadArc::getLength() const {
    return std::fabs(sweep) * radius;
}

double CadArc::getLength2D() const {
    return std::fabs(sweep) * radius;
}

bool CadArc::isEqual(const CadArc& other, double tolerance) const {
    // The arc's anticlockwise beginning, so direction does not matter: a start of 0 with sweep 90
    // degrees and a start of 90 with sweep -90 both begin at 0 and compare equal.
    double ccw = sweep < 0.0 ? startAngle + sweep : startAngle;
    double otherCcw = other.sweep < 0.0 ? other.startAngle + other.sweep : other.startAngle;
    return centre.isEqual(other.centre, tolerance) && normal.isParallel(other.normal, tolerance) &&
           std::fabs(radius - other.radius) <= tolerance &&
           std::fabs(std::fabs(sweep) - std::fabs(other.sweep)) <= tolerance && std::fabs(ccw - otherCcw) <= tolerance;
}

bool CadArc::isEqual2D(const CadArc& other, double tolerance) const {
    double ccw = sweep < 0.0 ? startAngle + sweep : startAngle;
    double otherCcw = other.sweep < 0.0 ? other.startAngle + other.sweep : other.startAngle;
    return centre.CadPoint::isEqual2D(other.centre, tolerance) && normal.isParallel(other.normal, tolerance) &&
           std::fabs(radius - other.radius) <= tolerance &&
           std::fabs(std::fabs(sweep) - std::fabs(other.sweep)) <= tolerance && std::fabs(ccw - otherCcw) <= tolerance;
}

CadPoint CadArc::getClosestPointOnArc(const CadPoint& point, double tolerance) const {
    if (!valid(tolerance))
        return getStartPoint();
    ArcFrame frame(*this);
    CadArc levelled(*this);
    frame.level(levelled);
    CadPoint p(point.getX(), point.getY(), point.getZ());
    frame.level(p);
    if (p.CadPoint::isEqual2D(levelled.centre, tolerance))
        return getStartPoint(); // on the axis every point of the circle is equally near
    CadPoint onCircle = pointAt(levelled.centre, radius, levelled.centre.angleTo(p));
    // A nearest point of the circle may lie beyond the arc's ends, and then the nearer end is the
    // answer, the start on a tie. For the quarter from (1, 0) to (0, 1), the point (2, -1)
    // projects below the x axis and gives (1, 0).
    int code = levelled.classifyPoint2D(onCircle, kTolerance);
    CadPoint result;
    if (code == position::Start || code == position::On || code == position::End) {
        result = onCircle;
    } else {
        CadPoint s = levelled.getStartPoint();
        CadPoint e = levelled.getEndPoint();
        result = s.distance(onCircle) <= e.distance(onCircle) ? s : e;
    }
    frame.back(result);
    return result;
}

// Works on the full circle: the sweep is ignored, so the result may lie off the arc, unlike that
// of getClosestPointOnArc.
CadPoint CadArc::projectToCircle(const CadPoint& point) const {
    ArcFrame frame(*this);
    CadPoint c(centre), p(point.getX(), point.getY(), point.getZ());
    frame.level(c);
    frame.level(p);
    CadPoint result = pointAt(c, radius, c.angleTo(p));
    frame.back(result);
    return result;
}

CadPoint CadArc::getClosestPoint2D(const CadPoint& point, double tolerance) const {
    if (!valid(tolerance) || point.CadPoint::isEqual2D(centre, tolerance))
        return getStartPoint();
    // The points where the line from the centre through the point meets the circle, each with its
    // position on the arc, as intersectLine2D finds them (a point of no position is left out).
    std::optional<Line> ray = normal.isZero(kTolerance) ? std::nullopt : dropOntoPlane(*this, Line(centre, point));
    if (!ray || !valid(kTolerance))
        return getStartPoint();
    ArcFrame frame(*this);
    CadPoint hits[2];
    int codes[2] = {0, 0}, count = 0;
    circleLineHits(*this, frame, *ray, tolerance, [&](const CadPoint& p, const CadArc& arc, const Line&) {
        // The hit is classified while it is still in the levelled frame of the arc passed in; the
        // points are turned back after the search.
        int code = arc.classifyPoint2D(p, tolerance);
        if (code == position::None || count == 2)
            return false;
        hits[count] = p;
        codes[count++] = code;
        return true;
    });
    if (count == 0)
        return getStartPoint();
    for (int i = 0; i < count; ++i)
        frame.back(hits[i]);
    // The line runs through the centre and so leaves the circle on the far side too. For radius 1
    // and the point (3, 0) the hits are (1, 0) and (-1, 0), and the one nearer to the point in
    // plan is kept.
    int which = count == 2 && hits[1].CadPoint::distance2D(point) < hits[0].CadPoint::distance2D(point) ? 1 : 0;
    const CadPoint& best = hits[which];
    int code = codes[which];
    if (code == position::Start || code == position::On || code == position::End)
        return CadPoint(best.x, best.y, best.z);
    CadPoint s = getStartPoint();
    PolyPoint e = getEndPoint();
    return s.CadPoint::distance2D(best) <= e.CadPoint::distance2D(best) ? s : CadPoint(e.x, e.y, e.z);
}

int CadArc::classifyPoint2D(const CadPoint& point, double tolerance) const {
    if (!valid(tolerance))
        return position::None;
    // Distance from the circle is settled first, then the ends, then the angle. The ends go before
    // the angle because they also lie within the sweep and would otherwise be reported as On.
    double d = centre.CadPoint::distance2D(point);
    if (d - radius > tolerance)
        return position::Outside;
    if (radius - d > tolerance)
        return position::Inside;
    if (point.CadPoint::isEqual2D(getStartPoint(), tolerance))
        return position::Start;
    if (point.CadPoint::isEqual2D(getEndPoint(), tolerance))
        return position::End;
    double phi = centre.angleTo(point);
    // The arc taken counter-clockwise from a start reduced into [0, 2pi).
    double b = sweep > 0.0 ? normalisedAngle(startAngle) : normalisedAngle(startAngle + sweep);
    double e = b + std::fabs(sweep);
    // An arc may run past the zero angle. One from 350 degrees with a sweep of 40 ends at 390; a
    // point at 10 is below 350, is taken as 370 and falls on the arc.
    if (phi < b)
        phi += kTwoPi;
    // The tolerance is a length, so it is divided by the radius to give an angle: 0.01 at radius 2
    // is 0.005 radians.
    double epsilon = tolerance / radius;
    return (b - epsilon <= phi && phi <= e + epsilon) ? position::On : position::OnCircle;
}

int CadArc::classifyPoint(const CadPoint& point, double tolerance) const {
    if (!valid(tolerance) || normal.isZero(kTolerance))
        return position::None;
    // Off the plane there is no position at all, so None is returned and not Outside, which is
    // kept for points in the plane.
    if (std::fabs(getPlane().signedDistance(point)) > tolerance)
        return position::None;
    // Classified in the arc's own levelled plane, where its angles are measured.
    ArcFrame frame(*this);
    if (frame.identity)
        return classifyPoint2D(point, tolerance);
    CadArc levelled(*this);
    frame.level(levelled);
    CadPoint p(point.getX(), point.getY(), point.getZ());
    frame.level(p);
    return levelled.classifyPoint2D(p, tolerance);
}

bool CadArc::isConcentric(const CadArc& other, double tolerance) const {
    return centre.isEqual(other.centre, tolerance) && normal.isParallel(other.normal, tolerance);
}

bool CadArc::containsInDisc(const CadPoint& point, double tolerance) const {
    if (normal.isZero(kTolerance))
        return false;
    if (std::fabs(getPlane().signedDistance(point)) > tolerance)
        return false;
    double d = centre.distance(point);
    // The two conditions together accept distances up to the radius plus the tolerance. The sweep
    // plays no part: the disc is that of the full circle.
    return std::fabs(d - radius) <= tolerance || d < radius - tolerance;
}

bool CadArc::isSameCircle(const CadArc& other, double tolerance) const {
    return isConcentric(other, tolerance) && std::fabs(radius - other.radius) <= tolerance;
}

bool CadArc::isConcentric2D(const CadArc& other, double tolerance) const {
    return centre.CadPoint::isEqual2D(other.centre, tolerance);
}

bool CadArc::containsPoint2D(const CadPoint& point, double tolerance) const {
    int code = classifyPoint2D(point, tolerance);
    // Inside means within the full circle, not within the sector. A point on the circle but beyond
    // the sweep has the code OnCircle and is not contained.
    return code == position::Start || code == position::On || code == position::End || code == position::Inside;
}

bool CadArc::isSameCircle2D(const CadArc& other, double tolerance) const {
    return isConcentric2D(other, tolerance) && std::fabs(radius - other.radius) <= kTolerance &&
           std::fmod(normal.getAngle(), kPi) == std::fmod(other.normal.getAngle(), kPi) &&
           std::fabs(normal.getElevationAngle()) == std::fabs(other.normal.getElevationAngle());
}

void CadArc::movePolar(double length, double angle) {
    centre.movePolar(length, angle);
}

void CadArc::movePolar3D(double length, double planAngle, double elevation) {
    centre.movePolar3D(length, planAngle, elevation);
}

void CadArc::reverse() {
    // The old end becomes the start, so this must use the sweep before its sign is turned: 0 with
    // +90 degrees becomes 90 with -90.
    startAngle += sweep;
    sweep = -sweep;
}

void CadArc::setUpLeveller(Leveller& leveller, double zAngle) const {
    leveller.setDirection(normal, zAngle, kTolerance);
}

bool CadArc::isPlanNormal() const {
    return ArcFrame(*this).identity;
}

bool CadArc::addLineIntersection(const CadPoint& point, const CadArc& arc, const Line& line, List<InterPoint>& list,
                                 double tolerance) const {
    // A code is worked out just where a filter will look at it and is 0 otherwise. The point, arc
    // and line must all be in the same levelled frame.
    int first = list.isFilteredForProducer(0) ? arc.classifyPoint2D(point, tolerance) : 0;
    int second = list.isFilteredForProducer(1) ? line.classifyPoint2D(point, tolerance) : 0;
    return list.addPoint(point, first, second);
}

bool CadArc::addArcIntersection(const CadPoint& point, const CadArc& first, const CadArc& second,
                                List<InterPoint>& list, double tolerance) const {
    int firstCode = list.isFilteredForProducer(0) ? first.classifyPoint2D(point, tolerance) : 0;
    int secondCode = list.isFilteredForProducer(1) ? second.classifyPoint2D(point, tolerance) : 0;
    return list.addPoint(point, firstCode, secondCode);
}

int CadArc::intersectLineInPlane(const Line& line, List<InterPoint>& list, double tolerance) const {
    if (!valid(kTolerance))
        return 0;
    ArcFrame frame(*this);
    // The size before the search marks where the new points begin, which bringBack needs to leave
    // earlier ones alone.
    std::size_t before = list.size();
    int added =
        circleLineHits(*this, frame, line, tolerance, [&](const CadPoint& point, const CadArc& arc, const Line& l) {
            return addLineIntersection(point, arc, l, list, tolerance);
        });
    bringBack(list, before, frame);
    return added;
}

int CadArc::intersectArcInPlane(const CadArc& other, List<InterPoint>& list, double tolerance) const {
    ArcFrame frame(*this);
    CadArc first(*this), second(other);
    frame.level(first);
    // Both arcs go through this arc's frame, so their centres can be compared in plan; the two
    // must share a plane.
    frame.level(second);
    const CadPoint& c = first.centre;
    double a = c.CadPoint::distance2D(second.centre);
    // Circles about one centre either coincide or never meet, so there are no single points to
    // report.
    if (a <= tolerance)
        return 0;
    double e = radius, f = other.radius;
    // Nothing meets where the circles are too far apart or one lies wholly within the other.
    if (a - (e + f) > tolerance || std::fabs(e - f) - a > kTolerance)
        return 0;
    double theta = c.angleTo(second.centre);
    std::size_t before = list.size();
    int added = 0;
    bool outsideTouch = std::fabs(a - (e + f)) <= tolerance;
    bool insideTouch = std::fabs(a - std::fabs(e - f)) <= tolerance;
    // The law of cosines gives the angle at this centre between the other centre and a crossing.
    // With both radii 5 and the centres 6 apart it is (36 - 25 + 25) / 12 / 5 = 0.6, so the points
    // lie 3 along and 4 to either side.
    double cosine = (a * a - f * f + e * e) / (2.0 * a) / e;
    if (outsideTouch || insideTouch || std::fabs(cosine) >= 1.0) {
        // One point; rounding beyond +-1 is the limiting touch, never NaN.
        double angle = theta;
        // Where this circle touches a larger one from within, the point lies away from the other
        // centre. Radius 1 at the origin inside radius 3 at (2, 0) touches at (-1, 0), half a turn
        // from the direction to that centre.
        if ((insideTouch && !outsideTouch && f > e) || (!outsideTouch && !insideTouch && cosine <= -1.0))
            angle = theta + kPi;
        added += addArcIntersection(pointAt(c, e, angle), first, second, list, tolerance) ? 1 : 0;
    } else {
        double alpha = std::acos(cosine);
        added += addArcIntersection(pointAt(c, e, theta + alpha), first, second, list, tolerance) ? 1 : 0;
        added += addArcIntersection(pointAt(c, e, theta - alpha), first, second, list, tolerance) ? 1 : 0;
    }
    bringBack(list, before, frame);
    return added;
}

int CadArc::intersectLine(const Line& line, List<InterPoint>& list, double tolerance) const {
    Vector3 direction(line);
    Plane plane = getPlane();
    if (normal.isPerpendicular(direction, tolerance)) {
        // Parallel to the arc's plane: only a line in the plane meets the arc.
        if (!normal.isZero(kTolerance) && std::fabs(plane.signedDistance(line.start)) > tolerance)
            return 0;
        return intersectLineInPlane(line, list, tolerance);
    }
    // A line not parallel to the plane pierces it at one point. That point is offered even when it
    // lies inside the circle and not on it; its code lets the list's filter decide.
    auto hit = plane.intersectLinePoint(line, tolerance);
    if (!hit)
        return 0;
    int code = classifyPoint(*hit, kTolerance);
    if (code == position::None || code == position::Outside)
        return 0;
    int second = list.isFilteredForProducer(1) ? line.classifyPoint(*hit, kTolerance) : 0;
    return list.addPoint(*hit, code, second) ? 1 : 0;
}

int CadArc::intersectLine2D(const Line& line, List<InterPoint>& list, double tolerance) const {
    if (normal.isZero(kTolerance))
        return 0;
    auto dropped = dropOntoPlane(*this, line);
    // The drop along z fails for an arc whose plane stands upright, and then there are no points.
    return dropped ? intersectLineInPlane(*dropped, list, tolerance) : 0;
}

int CadArc::intersectArc(const CadArc& other, List<InterPoint>& list, double tolerance) const {
    if (centre.isEqual(other.centre, tolerance) || normal.isZero(kTolerance) || other.normal.isZero(kTolerance))
        return 0;
    Plane plane = getPlane();
    Plane otherPlane = other.getPlane();
    if (plane.isParallel(otherPlane, kTolerance)) {
        if (std::fabs(plane.signedDistance(other.centre)) <= tolerance)
            return intersectArcInPlane(other, list, tolerance);
        return 0;
    }
    auto common = plane.intersectPlaneLine(otherPlane);
    if (!common)
        return 0;
    int otherFilter = filterIndex(list, 1);
    int savedMask = list.filters[otherFilter].mask;
    // The search below runs against the line common to both planes, so a code for the second
    // figure would describe that line and not the other arc. That filter is switched off meanwhile
    // and restored before accepts consults it.
    list.filters[otherFilter].mask = 0;
    std::size_t before = list.size();
    intersectLineInPlane(*common, list, tolerance);
    list.filters[otherFilter].mask = savedMask;
    int kept = 0;
    auto it = list.begin();
    std::advance(it, static_cast<std::ptrdiff_t>(before));
    while (it != list.end()) {
        InterPoint* point = *it;
        // The points are back in model space by now, so they can be classified against the other
        // arc in its own plane. The code goes into the field matching the list's order of figures.
        int code = other.classifyPoint(*point, kTolerance);
        if (otherFilter == 0)
            point->firstCode = code;
        else
            point->secondCode = code;
        if (list.accepts(otherFilter, code)) {
            ++kept;
            ++it;
        } else {
            // The list holds plain pointers, so a refused point is deleted by hand before its
            // entry goes; erase returns the next position, which keeps the walk valid.
            delete point;
            it = list.erase(it);
        }
    }
    return kept;
}

int CadArc::intersectArc2D(const CadArc& other, List<InterPoint>& list, double tolerance) const {
    if (centre.CadPoint::isEqual2D(other.centre, tolerance) || normal.isZero(kTolerance) ||
        other.normal.isZero(kTolerance))
        return 0;
    Plane plane = getPlane();
    Plane otherPlane = other.getPlane();
    if (!plane.isParallel(otherPlane, kTolerance))
        return 0;
    // The copy is lifted along z onto the other arc's plane. The planes are parallel, so moving
    // the centre suffices: from z = 0 onto the plane z = 5, radius and angles stay as they are.
    CadArc copy(*this);
    if (std::fabs(otherPlane.signedDistance(centre)) > tolerance) {
        auto dropped =
            otherPlane.intersectLinePoint(Line(centre, CadPoint(centre.x, centre.y, centre.z + 1.0)), kTolerance);
        if (dropped)
            copy.centre = *dropped;
    }
    return copy.intersectArcInPlane(other, list, tolerance);
}

int CadArc::intersectPlane(const Plane& plane, List<InterPoint>& list, double tolerance) const {
    auto common = getPlane().intersectPlaneLine(plane);
    if (!common)
        return 0;
    int otherFilter = filterIndex(list, 1);
    // The second figure is a plane, while the search runs against a line lying in it, so the
    // caller's filter must not judge codes made for that line. The filter is set aside whole and
    // put back afterwards.
    IntersectionFilter saved = list.filters[otherFilter];
    list.filters[otherFilter] = IntersectionFilter(0, 0, 0);
    int added = intersectLine(*common, list, tolerance);
    list.filters[otherFilter] = saved;
    return added;
}

} // namespace kestrova
