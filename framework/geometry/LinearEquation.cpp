/*
 * Holds a plan line as coefficients a, b and c, with a sign that records its direction, and
 * answers questions of side, distance, angle and intersection from them. setDirection scales the
 * coefficients, and getAngle reads the direction back from their signs. The make functions that
 * return an optional do the work for the pointer versions, whose results belong to the caller.
 * Points computed on a line have height 0.
 */
#include "geometry/LinearEquation.h"

#include "geometry/InterPoint.h"
#include "geometry/Line.h"
#include "geometry/Tolerance.h"

#include <algorithm>
#include <cmath>

namespace kestrova {

LinearEquation::LinearEquation(double angle, const CadPoint& point) {
    setDirection(point, std::cos(angle), std::sin(angle));
}

void LinearEquation::setDirection(const CadPoint& point, double dx, double dy) {
    double x0 = point.x, y0 = point.y;
    // Nearly vertical and nearly level lines get exact unit coefficients, which also keeps the
    // divisions below away from tiny values. The signs put points to the left of the direction on
    // the negative side.
    if (std::fabs(dx) <= kTolerance) {
        a = dy >= 0.0 ? 1.0 : -1.0;
        b = 0.0;
        c = -a * x0;
    } else if (std::fabs(dy) <= kTolerance) {
        double s = dx >= 0.0 ? 1.0 : -1.0;
        a = 0.0;
        b = -s;
        c = s * y0;
    } else {
        // Scales the smaller of the two coefficients to size 1. The direction (3, 4) gives k =
        // 1/3, a = 4/3 and b = -1.
        double k = std::max(std::fabs(1.0 / dx), std::fabs(1.0 / dy));
        a = k * dy;
        b = -k * dx;
        c = -(a * x0) - b * y0;
    }
}

std::optional<LinearEquation> LinearEquation::makeFromPoints(const CadPoint& p, const CadPoint& q) {
    double dx = q.x - p.x, dy = q.y - p.y;
    if (std::fabs(dx) <= kTolerance && std::fabs(dy) <= kTolerance)
        return std::nullopt;
    return LinearEquation(p, dx, dy);
}

std::optional<LinearEquation> LinearEquation::makeFromLine(const Line& line) {
    return makeFromPoints(line.start, line.end);
}

LinearEquation* LinearEquation::fromPoints(const CadPoint& p, const CadPoint& q) {
    auto equation = makeFromPoints(p, q);
    return equation ? new LinearEquation(*equation) : nullptr;
}

LinearEquation* LinearEquation::fromPoints(const CadPoint& q) {
    return fromPoints(CadPoint(), q);
}

LinearEquation* LinearEquation::fromLine(const Line& line) {
    return fromPoints(line.start, line.end);
}

// Compares signed coefficients, so the same line with opposite direction is not equal.
bool LinearEquation::operator==(const LinearEquation& other) const {
    return std::fabs(a - other.a) <= kTolerance && std::fabs(b - other.b) <= kTolerance &&
           std::fabs(c - other.c) <= kTolerance;
}

double LinearEquation::getAngle() const {
    if (std::fabs(b) <= kTolerance)
        return a > 0.0 ? kHalfPi : kThreeHalfPi;
    if (std::fabs(a) <= kTolerance)
        return b < 0.0 ? 0.0 : kPi;
    // The arctangent covers only half a turn; the sign of b tells the halves apart. For the
    // direction (-1, 1), a and b are both 1, the arctangent is -45 degrees, and adding half a turn
    // gives 135.
    double t = std::atan(-a / b);
    if (b > 0.0)
        return t + kPi;
    if (t < -kTolerance)
        return t + kTwoPi;
    return t;
}

double LinearEquation::angleTo(const LinearEquation& other) const {
    double d = other.getAngle() - getAngle();
    return d < 0.0 ? d + kTwoPi : d;
}

// A level line has no single x for a given y: the result is false and x stays untouched. solveY
// does the same for a vertical line.
bool LinearEquation::solveX(double y, double& x) const {
    if (std::fabs(a) <= kTolerance)
        return false;
    x = (-c - y * b) / a;
    return true;
}

bool LinearEquation::solveY(double x, double& y) const {
    if (std::fabs(b) <= kTolerance)
        return false;
    y = (-c - x * a) / b;
    return true;
}

bool LinearEquation::containsPoint(const CadPoint& p) const {
    if (std::fabs(a) <= kTolerance) {
        if (std::fabs(b) <= kTolerance)
            return false;
        return std::fabs(p.y - (-c - p.x * a) / b) <= kTolerance;
    }
    // The gap is measured along x, not square to the line. At 45 degrees a gap of 1 along x is a
    // distance of only about 0.71.
    return std::fabs(p.x - (-c - p.y * b) / a) <= kTolerance;
}

int LinearEquation::classifyPoint(const CadPoint& point, double tolerance) const {
    // Must come before the distance test: getDistance returns 0 for an equation with zero a and b,
    // which would read as On.
    if (std::fabs(a) <= tolerance && std::fabs(b) <= tolerance)
        return position::None;
    if (getDistance(point) <= tolerance)
        return position::On;
    return evaluate(point) < 0.0 ? position::Outside : position::Inside;
}

// The foot of the perpendicular and its distance in closed form: the same point as the
// intersection of this line with its perpendicular through the point.
double LinearEquation::getDistance(const CadPoint& point) const {
    double nn = a * a + b * b;
    if (nn <= 0.0)
        return 0.0;
    return std::fabs(evaluate(point)) / std::sqrt(nn);
}

CadPoint LinearEquation::getClosestPoint(const CadPoint& point) const {
    double nn = a * a + b * b;
    if (nn <= 0.0)
        return CadPoint(point.x, point.y, point.z);
    double k = evaluate(point) / nn;
    return CadPoint(point.x - k * a, point.y - k * b, 0.0);
}

LinearEquation LinearEquation::perpendicular(const CadPoint& p) const {
    LinearEquation result;
    // The normal (a, b) turned by a right angle. For the level line a = 0, b = -1 and the point
    // (5, 0), this gives a = -1, b = 0, c = 5, which is x = 5.
    result.a = b;
    result.b = -a;
    result.c = -(result.a * p.x) - result.b * p.y;
    return result;
}

LinearEquation* LinearEquation::makePerpendicular(const CadPoint& point) const {
    return new LinearEquation(perpendicular(point));
}

LinearEquation* LinearEquation::makeParallel(const CadPoint& point) const {
    double theta = getAngle();
    return fromPoints(point, CadPoint(point.x + std::cos(theta), point.y + std::sin(theta), point.z));
}

// Describes the same points, but left and right change places and the angle turns by half a turn.
LinearEquation* LinearEquation::reversed() const {
    LinearEquation* result = new LinearEquation(*this);
    result->a = -a;
    result->b = -b;
    result->c = -c;
    return result;
}

bool LinearEquation::isParallel(const LinearEquation& other, double tolerance) const {
    bool vertical1 = std::fabs(b) <= tolerance;
    bool vertical2 = std::fabs(other.b) <= tolerance;
    if (vertical1 && vertical2)
        return true;
    // The quotient a / b is the same for both directions of a line, so opposite lines count as
    // parallel.
    if (!vertical1 && !vertical2)
        return std::fabs(a / b - other.a / other.b) <= tolerance;
    return false;
}

std::optional<CadPoint> LinearEquation::intersection(const LinearEquation& other, double tolerance) const {
    if (isParallel(other, tolerance))
        return std::nullopt;
    // The parallel check above keeps the divisor from being 0. For y = 2 (0, -1, 2) and x = 3 (1,
    // 0, -3), y is -2 / -1 = 2; as the first line is level, x comes from the other equation, 3 / 1
    // = 3.
    double y = (a * other.c - c * other.a) / (other.a * b - a * other.b);
    double x = std::fabs(a) > kTolerance ? (-c - b * y) / a : (-other.c - other.b * y) / other.a;
    return CadPoint(x, y, 0.0);
}

InterPoint* LinearEquation::intersect(const LinearEquation& other, double tolerance) const {
    auto point = intersection(other, tolerance);
    return point ? new InterPoint(*point, 0, 0) : nullptr;
}

bool LinearEquation::isPerpendicular(const LinearEquation& other, double tolerance) const {
    // Checks for a normal turned by a right angle either way. It compares coefficients directly,
    // so it relies on both equations having the same scale, as setDirection gives them: (3, 4)
    // yields 4/3 and -1, (-4, 3) yields 1 and 4/3, and the first pair of tests holds.
    return (std::fabs(a - other.b) <= tolerance && std::fabs(other.a + b) <= tolerance) ||
           (std::fabs(a + other.b) <= tolerance && std::fabs(b - other.a) <= tolerance);
}

} // namespace kestrova
