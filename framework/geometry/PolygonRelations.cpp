// Point classification against polygons and the relations between polygons: containment,
// crossing, overlap, and the insertion of the crossing points of two polygons into both.
#include "geometry/CadArc.h"
#include "geometry/CadPolygon.h"
#include "geometry/Cube.h"
#include "geometry/Line.h"
#include "geometry/LinearEquation.h"
#include "geometry/PolyEdge.h"
#include "geometry/PolygonIndex.h"
#include "geometry/RayCrossings.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <unordered_map>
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

// Whether a contour's ids are unique and within its id counter, so that every id inserted into it
// is unique too: the vertex with an id is then the only one.
bool hasUniqueIds(const CadPolygon& contour) {
    std::unordered_set<int> ids;
    for (const PolyPoint* v : contour)
        if (v->id > contour.getLastVertexId() || !ids.insert(v->id).second)
            return false;
    return true;
}

// Inserts points into a contour of unique ids one after another exactly as insertVertexAt does,
// without moving the vertex array for each point: the vertices inserted before each original vertex
// wait in a list of their own, and the contour is rebuilt once by finish(). A position (j, p) is the
// p-th vertex waiting before original vertex j, or original vertex j itself for p equal to the
// number waiting; (0, 0) is the contour's index 0.
class ContourInserter {
public:
    explicit ContourInserter(CadPolygon& contour)
        : contour_(contour), original_(contour.begin(), contour.end()), waiting_(original_.size()) {
        for (std::size_t j = 0; j < original_.size(); ++j)
            byId_.emplace(original_[j]->id, int(j));
    }
    ContourInserter(const ContourInserter&) = delete;
    ContourInserter& operator=(const ContourInserter&) = delete;

    int insert(int startId, const CadPoint& point, double tolerance) {
        if (original_.empty())
            return 0;
        Position s{0, 0};
        if (startId != 0) {
            auto found = byId_.find(startId);
            if (found != byId_.end())
                s = Position{found->second, int(waiting_[std::size_t(found->second)].size())};
        }
        int total = int(original_.size()) + added_;
        Position target{-1, 0}, touched{-1, 0};
        int touchCode = 0;
        Position end = s;
        for (int k = 0; k < total; ++k, end = previous(end)) {
            if (!contour_.isClosed() && end.j == 0 && end.p == 0)
                continue;
            int code = PolyEdge(at(previous(end)), at(end)).classifyPoint2D(point, tolerance);
            if (code == position::On) {
                target = end;
                break;
            }
            if (touched.j < 0 && (code == position::Start || code == position::End)) {
                touched = end;
                touchCode = code;
            }
        }
        if (target.j < 0) {
            if (touched.j < 0)
                return 0;
            return touchCode == position::Start ? at(previous(touched)).id : at(touched).id;
        }
        PolyPoint& endVertex = at(target);
        PolyPoint* added = endVertex.clone();
        added->id = contour_.makeVertexId();
        added->x = point.getX();
        added->y = point.getY();
        added->z = point.getZ();
        added->sweep = 0.0;
        if (isArcSweep(endVertex.sweep)) {
            const PolyPoint& startVertex = at(previous(target));
            CadArc arc(startVertex, endVertex);
            CadArc part(arc.getCentre(), startVertex, point, endVertex.sweep < 0.0);
            added->sweep = part.getSweep();
            endVertex.sweep -= added->sweep;
        }
        std::vector<PolyPoint*>& list = waiting_[std::size_t(target.j)];
        list.insert(list.begin() + target.p, added);
        ++added_;
        return added->id;
    }

    // Puts the waiting vertices into the contour.
    void finish() {
        if (added_ == 0)
            return;
        std::vector<PolyPoint*> all;
        all.reserve(original_.size() + std::size_t(added_));
        for (std::size_t j = 0; j < original_.size(); ++j) {
            all.insert(all.end(), waiting_[j].begin(), waiting_[j].end());
            all.push_back(original_[j]);
            waiting_[j].clear();
        }
        static_cast<std::vector<PolyPoint*>&>(contour_).assign(all.begin(), all.end());
        added_ = 0;
    }

private:
    struct Position {
        int j, p;
    };
    PolyPoint& at(const Position& q) const {
        const std::vector<PolyPoint*>& list = waiting_[std::size_t(q.j)];
        return std::size_t(q.p) < list.size() ? *list[std::size_t(q.p)] : *original_[std::size_t(q.j)];
    }
    Position previous(const Position& q) const {
        if (q.p > 0)
            return Position{q.j, q.p - 1};
        int j = q.j == 0 ? int(original_.size()) - 1 : q.j - 1;
        return Position{j, int(waiting_[std::size_t(j)].size())};
    }

    CadPolygon& contour_;
    std::vector<PolyPoint*> original_;
    std::vector<std::vector<PolyPoint*>> waiting_;
    std::unordered_map<int, int> byId_;
    int added_ = 0;
};

// The crossing points inserted into the contours of one polygon: through a ContourInserter for a
// contour of unique ids, else by insertVertexAt.
class PolygonInserter {
public:
    explicit PolygonInserter(CadPolygon& polygon) : polygon_(polygon) {
        int contours = polygon.getHoleCount() + 1;
        inserters_.resize(std::size_t(contours));
        for (int c = 0; c < contours; ++c)
            if (hasUniqueIds(*polygon.getContour(c)))
                inserters_[std::size_t(c)] = std::make_unique<ContourInserter>(*polygon.getContour(c));
    }
    int insert(int contour, int startId, const CadPoint& point, double tolerance) {
        if (ContourInserter* inserter = inserters_[std::size_t(contour)].get())
            return inserter->insert(startId, point, tolerance);
        return polygon_.getContour(contour)->insertVertexAt(startId, point, tolerance);
    }
    void finish() {
        for (auto& inserter : inserters_)
            if (inserter)
                inserter->finish();
    }

private:
    CadPolygon& polygon_;
    std::vector<std::unique_ptr<ContourInserter>> inserters_;
};

std::uint64_t contourVertexKey(int contour, int id) {
    return std::uint64_t(std::uint32_t(contour)) << 32 | std::uint32_t(id);
}

// Whether the other boundary only touches this polygon at the point: its samples on both sides of
// the point's vertex classify alike. The sample beside the vertex is the midpoint of the
// neighbouring edge; when that edge is so short that its midpoint still lies on this polygon's
// boundary (a crossing next to a vertex), the sample moves on along the other contour, so that a
// crossing is not taken for a touch; it moves on past an edge of a few tolerances whatever its
// midpoint shows, as that is too close to both ends to tell a side. Crossing vertices joined by
// such short edges (the boundaries running within the tolerance of each other) are one passage:
// the first of them along the other contour decides it from the samples beyond them all, and the
// others count as touches.
bool touchesAt(const CadPolygon& polygon, const Cube& bounds, const CadPolygon& other, const InterPoint& point,
               const std::unordered_set<std::uint64_t>* crossingVertices, double tolerance) {
    const CadPolygon& contour = *other.getContour(point.secondTagB);
    int k = contour.findVertexById(point.secondTagA, nullptr);
    if (k == kNotFound)
        return true;
    bool followsCrossing = false;
    auto inside = [&](int step) {
        int from = k, code = position::On;
        for (int moves = 0; moves < 8; ++moves) {
            code = polygon.classifyPointWithin(bounds, CadPolygon::pointBesideVertex(contour, from, step),
                                               tolerance / 2.0);
            const PolyPoint& a = contour.vertexAt(from);
            const PolyPoint& b = contour.vertexAt(from + step);
            double length = a.CadPoint::distance2D(b);
            if ((code != position::On && length >= 4.0 * tolerance) || length >= 1000.0 * tolerance)
                break;
            if (step < 0 && crossingVertices && b.id != point.secondTagA &&
                crossingVertices->count(contourVertexKey(point.secondTagB, b.id)))
                followsCrossing = true;
            from += step;
        }
        return code == position::Inside;
    };
    bool before = inside(-1);
    return followsCrossing || before == inside(+1);
}

} // namespace

int CadPolygon::classifyPoint(const CadPoint& point, double tolerance) const {
    // Points that are not finite take the plain path.
    if (std::isfinite(point.getX()) && std::isfinite(point.getY()) && classifiesWithIndex(tolerance))
        if (const PolygonIndex* index = classificationIndex())
            if (index->serves(tolerance))
                return index->classifyPoint(*this, point, tolerance);
    Cube bounds;
    if (!getBoundsInto(bounds))
        return position::Outside;
    return classifyPlain(bounds, point, tolerance);
}

int CadPolygon::classifyPointWithin(const Cube& bounds, const CadPoint& point, double tolerance) const {
    if (std::isfinite(point.getX()) && std::isfinite(point.getY()) && classifiesWithIndex(tolerance))
        if (const PolygonIndex* index = classificationIndex())
            if (index->serves(tolerance))
                return index->classifyPoint(*this, point, tolerance);
    return empty() ? position::Outside : classifyPlain(bounds, point, tolerance);
}

int CadPolygon::classifyPlain(const Cube& bounds, const CadPoint& point, double tolerance) const {
    if (bounds.classifyPoint2D(point, tolerance) == position::Outside)
        return position::Outside;
    // On the boundary? Meanwhile collect the directions of the straight edges modulo pi.
    std::vector<double> angles;
    angles.reserve(std::size_t(countVertices(false)) + 1); // one per edge and rayDirection's end mark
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
    return classifyByRay(RayFrame(point.getX(), point.getY(), rayDirection(angles)));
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

RayEdge rayEdgeOf(const PolyPoint& start, const PolyPoint& end) {
    RayEdge e{start.getX(), start.getY(), end.getX(), end.getY()};
    if (isArcSweep(end.sweep)) {
        CadArc arc(start, end);
        if (arc.radius > 0.0 && std::isfinite(arc.radius)) {
            e.cx = arc.centre.getX();
            e.cy = arc.centre.getY();
            e.radius = arc.radius;
            e.startAngle = arc.startAngle;
            e.sweep = arc.sweep;
        }
    }
    return e;
}

int CadPolygon::classifyByRay(const RayFrame& ray) const {
    // The edges that intersectLine visits: every contour of two vertices or more, the closing edge
    // of closed ones.
    int crossings = 0;
    for (int c = 0; c <= getHoleCount(); ++c) {
        const CadPolygon& contour = *getContour(c);
        int n = contour.getVertexCount();
        if (n < 2)
            continue;
        for (int k = contour.isClosed() ? n : n - 1; k >= 1; --k)
            crossings += edgeCrossings(ray, rayEdgeOf(contour.vertexAt(k - 1), contour.vertexAt(k)));
    }
    return crossings % 2 == 1 ? position::Inside : position::Outside;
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
    if (std::isfinite(point.getX()) && std::isfinite(point.getY()))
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
    // Both bounds serve every classification below: neither polygon changes (the crossings go into copies).
    Cube mine, theirs;
    if (!getBoundsInto(mine) || !other.getBoundsInto(theirs) || !mine.containsBox2D(theirs, kTolerance))
        return false;
    if (anyVertex(other, [&](const PolyPoint& v) {
            int code = classifyPointWithin(mine, v, tolerance);
            return code != position::Inside && code != position::On;
        }))
        return false;
    if (anyVertex(*this, [&](const PolyPoint& v) {
            return other.classifyPointWithin(theirs, v, tolerance) == position::Inside;
        }))
        return false;
    CadPolygon a(*this), b(other);
    List<InterPoint> points(IntersectionFilter(position::OnFigure, 0, 0), IntersectionFilter(position::OnFigure, 0, 0));
    bool touching = a.insertIntersections(b, points, tolerance);
    bool inside = false;
    bool outside = anyEdge(b, true, [&](const PolyEdge& edge) {
        int code = classifyPointWithin(mine, edge.getMidPoint(), tolerance);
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
        return other.classifyPointWithin(theirs, edge.getMidPoint(), tolerance) == position::Outside;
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
    if (&other == this) {
        for (InterPoint* p : points) {
            int id = getContour(p->firstTagB)->insertVertexAt(p->firstTagA, *p, tolerance);
            if (id != 0)
                p->firstTagA = id;
            id = getContour(p->secondTagB)->insertVertexAt(p->secondTagA, *p, tolerance);
            if (id != 0)
                p->secondTagA = id;
        }
    } else {
        PolygonInserter mine(*this), theirs(other);
        for (InterPoint* p : points) {
            int id = mine.insert(p->firstTagB, p->firstTagA, *p, tolerance);
            if (id != 0)
                p->firstTagA = id;
            id = theirs.insert(p->secondTagB, p->secondTagA, *p, tolerance);
            if (id != 0)
                p->secondTagA = id;
        }
        mine.finish();
        theirs.finish();
    }
    PolygonFreeze frozenThis(*this), frozenOther(other);
    // The other figure's vertices at crossing points, taken before any point is dropped.
    std::unordered_set<std::uint64_t> crossingVertices;
    for (const InterPoint* p : points)
        crossingVertices.insert(contourVertexKey(p->secondTagB, p->secondTagA));
    Cube bounds; // untouched without vertices, where every classification answers outside
    getBoundsInto(bounds);
    for (auto it = points.begin(); it != points.end();) {
        if (touchesAt(*this, bounds, other, **it, &crossingVertices, tolerance)) {
            delete *it;
            it = points.erase(it);
        } else {
            ++it;
        }
    }
    // A vertex of the other figure within the tolerance of two neighbouring vertices of this one
    // (its two edges meeting an edge of this one a little apart) is one crossing: the first point
    // stays.
    std::unordered_map<std::uint64_t, const InterPoint*> passed;
    auto neighbours = [&](const InterPoint& p, const InterPoint& q) {
        if (p.firstTagB != q.firstTagB)
            return false;
        const CadPolygon& contour = *getContour(p.firstTagB);
        int i = contour.findVertexById(p.firstTagA, nullptr), j = contour.findVertexById(q.firstTagA, nullptr);
        if (i == kNotFound || j == kNotFound)
            return false;
        int d = contour.wrapIndex(i - j);
        return d <= 1 || d == contour.getVertexCount() - 1;
    };
    for (auto it = points.begin(); it != points.end();) {
        auto [at, first] = passed.emplace(contourVertexKey((*it)->secondTagB, (*it)->secondTagA), *it);
        if (!first && neighbours(*at->second, **it)) {
            delete *it;
            it = points.erase(it);
        } else {
            ++it;
        }
    }
    return outlinesMeet;
}

bool CadPolygon::isTouchingIntersection(const CadPolygon& other, const InterPoint& point, double tolerance) const {
    Cube bounds;
    getBoundsInto(bounds);
    return touchesAt(*this, bounds, other, point, nullptr, tolerance);
}

} // namespace kestrova
