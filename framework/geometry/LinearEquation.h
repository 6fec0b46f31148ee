#pragma once
// LinearEquation: an infinite line in plan, a x + b y + c = 0, with direction (-b, a).
// a x + b y + c is negative left of the direction and positive right of it.
// Position codes of classifyPoint: 0 degenerate, 1 left, 4 on the line, 16 right.
#include "geometry/CadPoint.h"

#include <optional>

namespace kestrova {

// Position codes of a point against an equation.
namespace equationside {
constexpr int Degenerate = 0;
constexpr int Left = 1;
constexpr int On = 4;
constexpr int Right = 16;
} // namespace equationside

class InterPoint;
class Line;

class LinearEquation {
public:
    double a = 0.0;
    double b = -1.0;
    double c = 0.0;

    LinearEquation() = default; // the x axis
    LinearEquation(double angle, const CadPoint& point);
    LinearEquation(const CadPoint& point, double dx, double dy) { setDirection(point, dx, dy); }
    LinearEquation(const LinearEquation&) = default;
    LinearEquation& operator=(const LinearEquation&) = default;
    virtual ~LinearEquation() = default;

    // Sets the normalised equation through a point with a plan direction.
    void setDirection(const CadPoint& point, double dx, double dy);

    // Heap factories owned by the caller; null for points within 1e-5 of each other in x and y.
    static LinearEquation* fromPoints(const CadPoint& p, const CadPoint& q);
    static LinearEquation* fromPoints(const CadPoint& q);
    static LinearEquation* fromLine(const Line& line);
    // The same as values.
    static std::optional<LinearEquation> makeFromPoints(const CadPoint& p, const CadPoint& q);
    static std::optional<LinearEquation> makeFromLine(const Line& line);

    bool operator==(const LinearEquation& other) const;
    bool operator!=(const LinearEquation& other) const { return !(*this == other); }
    // By direction angle: not a strict weak ordering near equal angles; sort only with std::stable_sort.
    bool operator<(const LinearEquation& other) const { return getAngle() < other.getAngle(); }
    double getAngle() const;
    double angleTo(const LinearEquation& other) const;
    bool solveX(double y, double& x) const;
    bool solveY(double x, double& y) const;
    bool containsPoint(const CadPoint& point) const;
    int classifyPoint(const CadPoint& point, double tolerance) const;
    double getDistance(const CadPoint& point) const;
    CadPoint getClosestPoint(const CadPoint& point) const;
    LinearEquation* makePerpendicular(const CadPoint& point) const;
    LinearEquation* makeParallel(const CadPoint& point) const;
    LinearEquation* reversed() const;
    // The intersection with both position codes 0; null when parallel. Owned by the caller.
    InterPoint* intersect(const LinearEquation& other, double tolerance) const;
    bool isParallel(const LinearEquation& other, double tolerance) const;
    bool isPerpendicular(const LinearEquation& other, double tolerance) const;

    // Value forms of the factories above.
    LinearEquation perpendicular(const CadPoint& point) const;
    std::optional<CadPoint> intersection(const LinearEquation& other, double tolerance) const;
    double evaluate(const CadPoint& point) const { return a * point.x + b * point.y + c; }
};

} // namespace kestrova
