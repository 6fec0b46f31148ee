// Point classification against polygons and the relations between polygons: containment,
// crossing, overlap, and the insertion of the crossing points of two polygons into both.
#include "geometry/CadArc.h"
#include "geometry/CadPolygon.h"
#include "geometry/Cube.h"
#include "geometry/Line.h"
#include "geometry/LinearEquation.h"
#include "geometry/PolyEdge.h"
#include "geometry/PolygonIndex.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <unordered_set>
#include <vector>

namespace kestrova {

namespace {

bool isArcSweep(double sweep, double tolerance = kTolerance) {
    return std::fabs(sweep) > tolerance;
}

// Contour numbers in visiting order: the holes from the last to the first, then the outline.
template <class Visit> void forContoursHolesFirst(const CadPolygon& polygon, bool withHoles, const Visit& visit) {
    if (withHoles)
        for (int h = polygon.getHoleCount() - 1; h >= 0; --h)
            visit(*polygon.getHole(h), h + 1);
    visit(polygon, 0);
}

// Every vertex of every contour.
template <class Test> bool anyVertex(const CadPolygon& polygon, const Test& test) {
    for (int c = 0; c <= polygon.getHoleCount(); ++c)
        for (const PolyPoint* v : *polygon.getContour(c))
            if (test(*v))
                return true;
    return false;
}

// Every edge of every contour, edges from vertex k-1 to vertex k for k from 0.
template <class Test> bool anyEdge(const CadPolygon& polygon, bool withHoles, const Test& test) {
    for (int c = 0; c <= (withHoles ? polygon.getHoleCount() : 0); ++c) {
        const CadPolygon& contour = *polygon.getContour(c);
        for (int k = 0; k < contour.getVertexCount(); ++k)
            if (test(contour.edgeEndingAt(k)))
                return true;
    }
    return false;
}

// Where insertVertexAt starts its search, found faster while a contour's ids are unique and below
// its id counter (so that every inserted id is unique too): the vertex with the id is then the
// only one, and it is looked for outward from the last one found in that contour.
class VertexFinder {
public:
    explicit VertexFinder(const CadPolygon& polygon) {
        for (int c = 0; c <= polygon.getHoleCount(); ++c) {
            const CadPolygon& contour = *polygon.getContour(c);
            std::unordered_set<int> ids;
            bool unique = true;
            for (const PolyPoint* v : contour)
                unique = unique && v->id <= contour.getLastVertexId() && ids.insert(v->id).second;
            unique_.push_back(unique);
            hints_.push_back(0);
        }
    }

    int startOf(const CadPolygon& contour, int number, int id) {
        if (id == 0)
            return 0;
        std::size_t c = std::size_t(number);
        int n = contour.getVertexCount();
        if (c < unique_.size() && unique_[c] && n > 0) {
            int hint = contour.wrapIndex(hints_[c]);
            for (int d = 0; d <= n / 2; ++d) {
                for (int at : {hint + d, hint - d}) {
                    int i = contour.wrapIndex(at);
                    if (contour[std::size_t(i)]->id == id)
                        return hints_[c] = i;
                }
            }
            return 0;
        }
        int found = contour.findVertexById(id, nullptr);
        return found == kNotFound ? 0 : found;
    }

private:
    std::vector<bool> unique_;
    std::vector<int> hints_;
};

} // namespace

int CadPolygon::classifyPoint(const CadPoint& point, double tolerance) const {
    if (classifiesWithIndex(tolerance))
        if (const PolygonIndex* index = classificationIndex())
            return index->classifyPoint(*this, point, tolerance);
    std::unique_ptr<Cube> bounds(getBounds());
    if (!bounds || bounds->classifyPoint2D(point, tolerance) == position::Outside)
        return position::Outside;
    // On the boundary? Meanwhile collect the directions of the straight edges modulo pi.
    std::vector<double> angles;
    bool onBoundary = false;
    forContoursHolesFirst(*this, true, [&](const CadPolygon& contour, int) {
        int n = contour.getVertexCount();
        for (int k = n - 1; k >= 0 && !onBoundary; --k) {
            PolyEdge edge = contour.edgeEndingAt(k);
            int code = edge.classifyPoint2D(point, tolerance);
            if (code == position::Start || code == position::On || code == position::End)
                onBoundary = true;
            if (!edge.isArc())
                angles.push_back(std::fmod(edge.getAngle(), kPi));
        }
    });
    if (onBoundary)
        return position::On;
    return classifyByRay(point, rayDirection(angles), *bounds, tolerance);
}

double CadPolygon::rayDirection(std::vector<double>& angles) {
    // The middle of the widest gap between the straight edges' directions; a later gap wins only
    // when it is wider by more than 1e-5.
    if (angles.empty())
        return 0.0;
    angles.push_back(kPi);
    std::sort(angles.begin(), angles.end());
    double previous = 0.0, gap = 0.0, direction = 0.0;
    for (double v : angles) {
        if ((v - previous) - gap > kTolerance) {
            gap = v - previous;
            direction = previous + gap / 2.0;
        }
        previous = v;
    }
    return direction;
}

int CadPolygon::classifyByRay(const CadPoint& point, double direction, const Cube& bounds, double tolerance) const {
    CadPoint far(point.getX(), point.getY(), point.getZ());
    far.movePolar(2.0 * bounds.min.CadPoint::distance2D(bounds.max), direction);
    Line ray(point, far);
    List<InterPoint> points(IntersectionFilter(position::OnFigure, 0, 0), IntersectionFilter(position::OnFigure, 0, 0));
    intersectLine(ray, points, tolerance);
    return countRayCrossings(ray, points, tolerance);
}

int CadPolygon::countRayCrossings(const Line& ray, List<InterPoint>& points, double tolerance) const {
    points.removeDuplicates(kTolerance);
    if (points.empty())
        return position::Outside;
    auto equation = LinearEquation::makeFromLine(ray);
    for (const InterPoint* p : points)
        if (p->secondCode == position::Start)
            return position::On;
    if (!equation) {
        int crossings = 0;
        for (const InterPoint* p : points)
            crossings += p->firstCode == position::On || p->firstCode == position::Start || p->firstCode == position::End;
        return crossings % 2 == 1 ? position::Inside : position::Outside;
    }
    // The passages of vertices (runs of vertices along the ray count once), and whether each one
    // crosses.
    std::vector<std::pair<int, int>> passages; // (contour, first vertex of the run)
    int crossings = 0;
    for (const InterPoint* p : points) {
        if (p->firstCode != position::Start && p->firstCode != position::End)
            continue;
        const CadPolygon& contour = *getContour(p->firstTagB);
        int vertex = p->firstCode == position::End ? p->firstTagA : p->firstTagA - 1;
        std::pair<int, int> key(p->firstTagB, contour.runStart(vertex, *equation));
        if (std::find(passages.begin(), passages.end(), key) != passages.end())
            continue;
        passages.push_back(key);
        if (!contour.isTouchingVertex(vertex, *equation, kTolerance))
            ++crossings;
    }
    // A ray passing within the tolerance of a vertex may meet one of its edges at the vertex and the
    // other at a point further away than the tolerance: that point is the vertex's passage again.
    // A line touching an arc's circle does not cross it.
    for (const InterPoint* p : points) {
        if (p->firstCode != position::On)
            continue;
        const CadPolygon& contour = *getContour(p->firstTagB);
        bool again = false;
        for (int vertex : {p->firstTagA, p->firstTagA - 1}) {
            std::pair<int, int> key(p->firstTagB, contour.runStart(vertex, *equation));
            again = again || (std::find(passages.begin(), passages.end(), key) != passages.end() &&
                              contour.isPassageOf(*p, vertex, *equation));
        }
        if (!again && !contour.isTangentHit(*p, *equation, tolerance))
            ++crossings;
    }
    return crossings % 2 == 1 ? position::Inside : position::Outside;
}

bool CadPolygon::isPassageOf(const InterPoint& hit, int vertex, const LinearEquation& line) const {
    const PolyPoint& v = vertexAt(vertex);
    if (line.classifyPoint(v, kTolerance) != position::On)
        return false;
    // The same passage when the edge between the vertex and the hit keeps to the line.
    CadPoint middle((v.getX() + hit.getX()) / 2.0, (v.getY() + hit.getY()) / 2.0, v.getZ());
    const PolyPoint& end = vertexAt(hit.firstTagA);
    if (isArcSweep(end.sweep)) {
        CadArc edge(vertexAt(hit.firstTagA - 1), end);
        const CadPoint& c = edge.getCentre();
        double from = std::atan2(v.getY() - c.getY(), v.getX() - c.getX());
        double to = std::atan2(hit.getY() - c.getY(), hit.getX() - c.getX());
        double half = std::remainder(to - from, kTwoPi) / 2.0;
        middle = CadPoint(c.getX() + edge.getRadius() * std::cos(from + half),
                          c.getY() + edge.getRadius() * std::sin(from + half), v.getZ());
    }
    return line.classifyPoint(middle, kTolerance) == position::On;
}

bool CadPolygon::isTangentHit(const InterPoint& hit, const LinearEquation& line, double tolerance) const {
    const PolyPoint& end = vertexAt(hit.firstTagA);
    if (!isArcSweep(end.sweep))
        return false;
    // The arc's intersection with a line gives one point where the line touches its circle.
    CadArc arc(vertexAt(hit.firstTagA - 1), end);
    double b = std::fabs(line.getDistance(arc.getCentre())), r = arc.getRadius();
    return std::fabs(b - r) <= tolerance / 100.0 || b >= r;
}

int CadPolygon::runStart(int v, const LinearEquation& line) const {
    // Back over the straight edges whose start lies on the line, as isTouchingVertex walks.
    int n = getVertexCount(), b = v;
    for (int steps = 0; steps < n; ++steps) {
        if (isArcSweep(vertexAt(b).sweep) || line.classifyPoint(vertexAt(b - 1), kTolerance) != position::On)
            break;
        --b;
    }
    return wrapIndex(b);
}

bool CadPolygon::containsPoint(const CadPoint& point, double tolerance) const {
    int code = classifyPoint(point, tolerance);
    return code == position::Inside || code == position::On;
}

bool CadPolygon::isTouchingVertex(int v, const LinearEquation& line, double tolerance) const {
    int n = getVertexCount();
    if (n == 0 || line.classifyPoint(vertexAt(v), tolerance) != position::On)
        return false;
    int b = v - 1;
    for (int steps = 0;; ++steps) {
        if (wrapIndex(b) == wrapIndex(v))
            return true; // every vertex lies on the line
        if (steps > n || isArcSweep(vertexAt(b + 1).sweep, tolerance) ||
            line.classifyPoint(vertexAt(b), tolerance) != position::On)
            break;
        --b;
    }
    int a = v + 1;
    for (int steps = 0; steps <= n; ++steps) {
        if (isArcSweep(vertexAt(a).sweep, tolerance) || line.classifyPoint(vertexAt(a), tolerance) != position::On)
            break;
        ++a;
    }
    PolyPoint after, before;
    getRunSidePoints(a, b, after, before, line, tolerance);
    return line.classifyPoint(before, tolerance) == line.classifyPoint(after, tolerance);
}

void CadPolygon::getRunSidePoints(int a, int b, PolyPoint& afterPoint, PolyPoint& beforePoint,
                                  const LinearEquation& line, double tolerance) const {
    auto parallel = [&](double theta) {
        double e = normalisedAngle(theta);
        double f = std::fmod(line.getAngle() - e, kPi);
        return std::fabs(f) <= tolerance || std::fabs(std::fabs(f) - kPi) <= tolerance;
    };
    beforePoint = vertexAt(b);
    afterPoint = vertexAt(a);
    if (isArcSweep(vertexAt(b + 1).sweep, tolerance)) {
        CadArc arc(vertexAt(b), vertexAt(b + 1));
        double theta = arc.getStartAngle() + arc.getSweep() + (arc.getSweep() > 0 ? -kHalfPi : kHalfPi);
        if (parallel(theta)) {
            beforePoint = PolyPoint(arc.getMidPoint(), 0.0, 0);
        } else {
            beforePoint = vertexAt(b + 1);
            beforePoint.movePolar(1.0, theta);
        }
    }
    if (isArcSweep(vertexAt(a).sweep, tolerance)) {
        CadArc arc(vertexAt(a - 1), vertexAt(a));
        double theta = arc.getStartAngle() + (arc.getSweep() > 0 ? kHalfPi : -kHalfPi);
        if (parallel(theta)) {
            afterPoint = PolyPoint(arc.getMidPoint(), 0.0, 0);
        } else {
            afterPoint = vertexAt(a - 1);
            afterPoint.movePolar(1.0, theta);
        }
    }
}

CadPoint CadPolygon::pointBesideVertex(const CadPolygon& contour, int vertex, int step) {
    if (step < 0)
        return PolyEdge(contour.vertexAt(vertex + step), contour.vertexAt(vertex)).getMidPoint();
    return PolyEdge(contour.vertexAt(vertex), contour.vertexAt(vertex + step)).getMidPoint();
}

InterPoint CadPolygon::closestBoundaryPoint2D(const CadPoint& point, bool withHoles, double tolerance) const {
    InterPoint result(CadPoint(), 0, 0);
    if (size() <= 1)
        return result;
    if (const PolygonIndex* index = classificationIndex())
        return index->closestBoundaryPoint2D(*this, point, withHoles, tolerance);
    result = InterPoint(vertexAt(0), position::Start, 0);
    result.firstTagA = 1;
    double best = point.CadPoint::distance2D(vertexAt(0));
    forContoursHolesFirst(*this, withHoles, [&](const CadPolygon& contour, int number) {
        int n = contour.getVertexCount();
        if (n == 0)
            return;
        for (int k = contour.isClosed() ? n : n - 1; k >= 1; --k) {
            PolyEdge edge = contour.edgeEndingAt(k);
            CadPoint q = edge.getClosestPointOnEdge2D(point, tolerance);
            double g = point.CadPoint::distance2D(q);
            if (g < best) {
                int code = q.isEqual2D(edge.getStart(), tolerance) ? position::Start
                           : q.isEqual2D(edge.getEnd(), tolerance) ? position::End
                                                                   : position::On;
                result = InterPoint(q, code, 0);
                result.firstTagA = k;
                result.firstTagB = number;
                best = g;
            }
        }
    });
    return result;
}

InterPoint CadPolygon::closestBoundaryPoint(const CadPoint& point, bool withHoles, double tolerance) const {
    InterPoint result(CadPoint(), 0, 0);
    if (size() <= 1)
        return result;
    result = InterPoint(vertexAt(0), isClosed() ? position::On : position::Start, 0);
    result.firstTagA = 1;
    double best = point.distance(vertexAt(0));
    forContoursHolesFirst(*this, withHoles, [&](const CadPolygon& contour, int number) {
        int n = contour.getVertexCount();
        if (n == 0)
            return;
        for (int k = contour.isClosed() ? n : n - 1; k >= 1; --k) {
            PolyEdge edge = contour.edgeEndingAt(k);
            CadPoint q = edge.getClosestPointOnEdge(point, tolerance);
            double g = point.distance(q);
            if (g < best) {
                int code = contour.isClosed() && k == n - 1 ? position::End : position::On;
                result = InterPoint(q, code, 0);
                result.firstTagA = k;
                result.firstTagB = number;
                best = g;
            }
        }
    });
    return result;
}

bool CadPolygon::crossesInterior(const Line& segment, double tolerance) const {
    List<InterPoint> points(IntersectionFilter(position::OnFigure, 0, 0), IntersectionFilter(position::OnFigure, 0, 0));
    intersectLine(segment, points, tolerance);
    points.push_back(new InterPoint(segment.getStart(), position::On, position::Start));
    points.push_back(new InterPoint(segment.getEnd(), position::On, position::End));
    points.sort([tolerance](const InterPoint* a, const InterPoint* b) {
        if (a->getX() < b->getX() - tolerance)
            return true;
        return std::fabs(a->getX() - b->getX()) <= tolerance && a->getY() < b->getY() - tolerance;
    });
    for (auto it = points.begin(); it != points.end(); ++it) {
        auto next = std::next(it);
        if (next == points.end())
            break;
        if (**it != **next && classifyPoint((**it + **next) / 2.0, kTolerance) == position::Inside)
            return true;
    }
    return false;
}

bool CadPolygon::containsPolygon(const CadPolygon& other, double tolerance) const {
    std::unique_ptr<Cube> mine(getBounds()), theirs(other.getBounds());
    if (!mine || !theirs || !mine->containsBox2D(*theirs, kTolerance))
        return false;
    if (anyVertex(other, [&](const PolyPoint& v) { return !containsPoint(v, tolerance); }))
        return false;
    if (anyVertex(*this, [&](const PolyPoint& v) { return other.classifyPoint(v, tolerance) == position::Inside; }))
        return false;
    CadPolygon a(*this), b(other);
    List<InterPoint> points(IntersectionFilter(position::OnFigure, 0, 0), IntersectionFilter(position::OnFigure, 0, 0));
    bool touching = a.insertIntersections(b, points, tolerance);
    bool inside = false;
    bool outside = anyEdge(b, true, [&](const PolyEdge& edge) {
        int code = classifyPoint(edge.getMidPoint(), tolerance);
        inside = inside || code == position::Inside;
        return code == position::Outside;
    });
    if (outside)
        return false;
    if (inside)
        return true;
    if (!touching)
        return false;
    return !anyEdge(a, false, [&](const PolyEdge& edge) {
        return other.classifyPoint(edge.getMidPoint(), tolerance) == position::Outside;
    });
}

bool CadPolygon::overlaps(const CadPolygon& other, double tolerance) const {
    std::unique_ptr<Cube> mine(getBounds()), theirs(other.getBounds());
    if (!mine || !theirs || !mine->overlaps2D(*theirs))
        return false;
    if (anyVertex(other, [&](const PolyPoint& v) { return classifyPoint(v, tolerance) == position::Inside; }) ||
        anyVertex(*this, [&](const PolyPoint& v) { return other.classifyPoint(v, tolerance) == position::Inside; }))
        return true;
    CadPolygon a(*this), b(other);
    List<InterPoint> points(IntersectionFilter(position::OnFigure, 0, 0), IntersectionFilter(position::OnFigure, 0, 0));
    bool touching = a.insertIntersections(b, points, tolerance);
    if (!points.empty())
        return true;
    bool outside = false;
    auto inside = [&](const CadPolygon& against) {
        return [&](const PolyEdge& edge) {
            int code = against.classifyPoint(edge.getMidPoint(), tolerance);
            outside = outside || code == position::Outside;
            return code == position::Inside;
        };
    };
    if (anyEdge(b, true, inside(a)) || anyEdge(a, true, inside(b)))
        return true;
    return !outside && touching;
}

bool CadPolygon::insertIntersections(CadPolygon& other, List<InterPoint>& points, double tolerance) {
    intersectPolygon(other, points, tolerance);
    bool outlinesMeet = false;
    for (const InterPoint* p : points)
        if (p->firstTagB == 0 && p->secondTagB == 0)
            outlinesMeet = true;
    for (InterPoint* p : points) {
        p->firstTagA = getContour(p->firstTagB)->vertexAt(p->firstTagA).id;
        p->secondTagA = other.getContour(p->secondTagB)->vertexAt(p->secondTagA).id;
    }
    points.removeDuplicates(kTolerance);
    VertexFinder mine(*this), theirs(other);
    for (InterPoint* p : points) {
        CadPolygon& contour = *getContour(p->firstTagB);
        int id = contour.insertVertexFrom(mine.startOf(contour, p->firstTagB, p->firstTagA), *p, tolerance);
        if (id != 0)
            p->firstTagA = id;
        CadPolygon& otherContour = *other.getContour(p->secondTagB);
        id = otherContour.insertVertexFrom(theirs.startOf(otherContour, p->secondTagB, p->secondTagA), *p, tolerance);
        if (id != 0)
            p->secondTagA = id;
    }
    PolygonFreeze frozenThis(*this), frozenOther(other);
    for (auto it = points.begin(); it != points.end();) {
        if (isTouchingIntersection(other, **it, tolerance)) {
            delete *it;
            it = points.erase(it);
        } else {
            ++it;
        }
    }
    return outlinesMeet;
}

bool CadPolygon::isTouchingIntersection(const CadPolygon& other, const InterPoint& point, double tolerance) const {
    const CadPolygon& contour = *other.getContour(point.secondTagB);
    int k = contour.findVertexById(point.secondTagA, nullptr);
    if (k == kNotFound)
        return true;
    // The sample beside the point is the midpoint of the neighbouring edge; when that edge is so short
    // that its midpoint still lies on this polygon's boundary (a crossing next to a vertex), the
    // sample moves on along the other contour, so that a crossing is not taken for a touch.
    auto inside = [&](int step) {
        int from = k, code = position::On;
        for (int moves = 0; moves < 8; ++moves) {
            code = classifyPoint(pointBesideVertex(contour, from, step), tolerance / 2.0);
            const PolyPoint& a = contour.vertexAt(from);
            const PolyPoint& b = contour.vertexAt(from + step);
            if (code != position::On || a.CadPoint::distance2D(b) >= 1000.0 * tolerance)
                break;
            from += step;
        }
        return code == position::Inside;
    };
    return inside(-1) == inside(+1);
}

} // namespace kestrova
