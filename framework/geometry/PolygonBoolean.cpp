// Cutting polygons into pieces: split by a line, clip by another polygon, split into simple pieces.
// The crossing points are inserted as vertices into working copies, touching points are dropped,
// and each piece is traced from one crossing point to the next along one figure, then the other.
#include "geometry/CadArc.h"
#include "geometry/CadPolygon.h"
#include "geometry/Line.h"
#include "geometry/LinearEquation.h"
#include "geometry/PolyEdge.h"
#include "geometry/PolygonIndex.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

namespace kestrova {

namespace {

// Thrown inside a tracing that runs longer than its input allows (inconsistent intersection data).
struct TracingTripped {};

// Restores the result lists to their length before an operation that failed.
class ListGuard {
public:
    explicit ListGuard(PolyList* list) : list_(list), size_(list ? list->size() : 0) {}
    void restore() const {
        while (list_ && list_->size() > size_) {
            delete list_->back();
            list_->pop_back();
        }
    }

private:
    PolyList* list_;
    std::size_t size_;
};

// Whether every vertex of every contour has finite plan coordinates and sweep: tracing through a
// vertex that is not finite gives pieces of no meaning.
bool hasFiniteVertices(const CadPolygon& polygon) {
    for (int c = 0; c <= polygon.getHoleCount(); ++c)
        for (const PolyPoint* v : *polygon.getContour(c))
            if (!std::isfinite(v->x) || !std::isfinite(v->y) || !std::isfinite(v->sweep))
                return false;
    return true;
}

void appendOrDelete(PolyList* list, CadPolygon* piece) {
    if (list)
        list->append(piece);
    else
        delete piece;
}

bool isUsed(const InterPoint& point) {
    return point.firstTagA == kNotFound;
}

// Longest possible piece: every vertex of both figures and every crossing point, visited once.
std::size_t stepBound(const CadPolygon& a, const CadPolygon* b, const List<InterPoint>& points) {
    std::size_t n = std::size_t(a.countVertices(false)) + points.size() + 4;
    if (b)
        n += std::size_t(b->countVertices(false));
    return 2 * n;
}

// The side of the line a contour lies on: that of its first vertex off the line or, where every
// vertex lies on it (an arc over a chord along the line), that of the first edge whose middle is off
// it; the fallback where nothing is off the line.
int sideOfContour(const CadPolygon& contour, const LinearEquation& line, int fallback) {
    for (const PolyPoint* v : contour) {
        int c = line.classifyPoint(*v, kTolerance);
        if (c == position::Outside || c == position::Inside)
            return c;
    }
    for (int k = 0; k < contour.getVertexCount(); ++k) {
        int c = line.classifyPoint(CadPolygon::pointBesideVertex(contour, k, +1), kTolerance);
        if (c == position::Outside || c == position::Inside)
            return c;
    }
    return fallback;
}

} // namespace

// The crossing points by plan position: finds the first point in list order equal to a point in
// plan within the tolerance, as a walk from the start of the list would.
class CrossingLookup {
public:
    CrossingLookup(List<InterPoint>& points, double tolerance)
        : tolerance_(tolerance), cell_(std::max(tolerance, 1e-12)) {
        int position = 0;
        for (auto it = points.begin(); it != points.end(); ++it, ++position) {
            byPosition_.push_back(it);
            cells_[key(std::floor((*it)->getX() / cell_), std::floor((*it)->getY() / cell_))].push_back(position);
        }
        end_ = points.end();
    }

    List<InterPoint>::iterator find(const CadPoint& point) const {
        double cx = std::floor(point.getX() / cell_), cy = std::floor(point.getY() / cell_);
        int best = -1;
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy) {
                auto cell = cells_.find(key(cx + dx, cy + dy));
                if (cell == cells_.end())
                    continue;
                for (int position : cell->second)
                    if ((best < 0 || position < best) &&
                        (*byPosition_[std::size_t(position)])->isEqual2D(point, tolerance_))
                        best = position;
            }
        return best < 0 ? end_ : byPosition_[std::size_t(best)];
    }

private:
    // Cell numbers of coordinates beyond the range of long long are clamped (nearby points still
    // share or neighbour a cell); a NaN, equal to nothing, takes the lowest.
    static long long cellOf(double c) {
        constexpr double kLimit = 4.0e18;
        return c == c ? static_cast<long long>(std::clamp(c, -kLimit, kLimit)) : LLONG_MIN;
    }
    static std::pair<long long, long long> key(double x, double y) { return {cellOf(x), cellOf(y)}; }
    struct Hash {
        std::size_t operator()(const std::pair<long long, long long>& k) const {
            return std::size_t(k.first) * 0x9E3779B97F4A7C15ull ^ std::size_t(k.second);
        }
    };
    double tolerance_, cell_;
    std::vector<List<InterPoint>::iterator> byPosition_;
    std::unordered_map<std::pair<long long, long long>, std::vector<int>, Hash> cells_;
    List<InterPoint>::iterator end_;
};

bool CadPolygon::walkContour(int start, List<InterPoint>::iterator& current, int step, CadPolygon& piece,
                             List<InterPoint>& points, double tolerance) const {
    return walkContourWith(start, current, step, piece, points, tolerance, nullptr);
}

bool CadPolygon::walkContourWith(int start, List<InterPoint>::iterator& current, int step, CadPolygon& piece,
                                 List<InterPoint>& points, double tolerance, const CrossingLookup* lookup) const {
    int n = getVertexCount();
    for (int walked = 0; walked <= n; ++walked) {
        int v = start + step;
        PolyPoint* clone = vertexAt(v).clone();
        if (step < 0)
            clone->sweep = -vertexAt(start).sweep;
        if (!piece.empty() && clone->isEqual2D(*piece.front(), tolerance)) {
            piece.front()->sweep = clone->sweep;
            delete clone;
            return true;
        }
        piece.push_back(clone);
        if (lookup) {
            auto found = lookup->find(*clone);
            if (found != points.end()) {
                current = found;
                return false;
            }
        } else {
            for (auto it = points.begin(); it != points.end(); ++it)
                if ((*it)->isEqual2D(*clone, tolerance)) {
                    current = it;
                    return false;
                }
        }
        start = v;
    }
    // A whole turn without meeting a crossing point or the piece's start: inconsistent data.
    current = points.end();
    return false;
}

// ---- split by a line -------------------------------------------------------------------------

bool CadPolygon::isTouchingSplitPoint(const LinearEquation& line, const InterPoint& point, double tolerance) const {
    if (point.firstCode == position::On)
        return false;
    const CadPolygon& contour = *getContour(point.firstTagB);
    int k = contour.findVertexById(point.firstTagA, nullptr);
    if (k == kNotFound)
        return true;
    CadPoint before = pointBesideVertex(contour, k, -1), after = pointBesideVertex(contour, k, +1);
    int c = line.classifyPoint(before, tolerance / 10.0), d = line.classifyPoint(after, tolerance / 10.0);
    if (c == position::On && d == position::On)
        return true;
    // Neighbours on either side cross. Neighbours on one side: the turn decides, for a hole as for
    // the outline (a hole whose corner only touches the line splits nothing, as the part of the
    // polygon beside it joins around the hole).
    if (c != position::On && d != position::On && c != d)
        return false;
    auto turn = LinearEquation::makeFromPoints(before, point);
    if (!turn)
        return true;
    int side = turn->classifyPoint(after, kTolerance);
    return point.firstTagB == 0 ? side == position::Inside : side == position::Outside;
}

bool CadPolygon::splitByLine(const LinearEquation& line, PolyList* rightParts, PolyList* leftParts,
                             double tolerance) const {
    if (!rightParts && !leftParts)
        return true;
    ListGuard rightGuard(rightParts), leftGuard(leftParts);
    try {
        CadPolygon p(*this);
        double theta = line.getAngle();
        CadPoint foot = line.getClosestPoint(CadPoint());
        CadPoint ahead = foot;
        ahead.movePolar(1.0, theta);
        Line carrier(foot, ahead);
        p.orient(1, true, false);
        for (int h = 0; h < p.getHoleCount(); ++h)
            p.getHole(h)->orient(2, true, false);
        p.renumberVertices(false);

        List<InterPoint> points(IntersectionFilter(position::OnFigure, 0, 0), IntersectionFilter(0, 0, 0));
        p.intersectLine(carrier, points, tolerance);
        for (InterPoint* q : points)
            q->firstTagA = p.getContour(q->firstTagB)->vertexAt(q->firstTagA).id;
        points.removeDuplicates(kTolerance);
        for (InterPoint* q : points) {
            int id = p.getContour(q->firstTagB)->insertVertexAt(q->firstTagA, *q, tolerance);
            if (id != 0)
                q->firstTagA = id;
        }
        for (auto it = points.begin(); it != points.end();) {
            if (p.isTouchingSplitPoint(line, **it, tolerance)) {
                delete *it;
                it = points.erase(it);
            } else {
                ++it;
            }
        }

        if (points.empty()) {
            int side = sideOfContour(*this, line, position::On);
            appendOrDelete(side == position::Outside ? leftParts : rightParts, clone());
            return true;
        }

        PolyList uncrossed;
        for (int h = 0; h < getHoleCount(); ++h) {
            bool crossed = false;
            for (const InterPoint* q : points)
                crossed = crossed || q->firstTagB == h + 1;
            if (!crossed)
                uncrossed.append(getHole(h)->clone());
        }
        points.sort([tolerance](const InterPoint* a, const InterPoint* b) {
            if (a->getX() < b->getX() - tolerance)
                return true;
            return std::fabs(a->getX() - b->getX()) <= tolerance && a->getY() < b->getY() - tolerance;
        });
        std::unique_ptr<CadPolygon> shape(makeTemplate());
        double c = std::cos(theta), s = std::sin(theta);
        int walkingSide = c > kTolerance    ? position::Outside
                          : c < -kTolerance ? position::Inside
                          : s > kTolerance  ? position::Outside
                                            : position::Inside;
        std::size_t bound = stepBound(p, nullptr, points);
        CrossingLookup lookup(points, tolerance);
        PolygonFreeze frozen(p);

        // A used point stays used and the working copy stays as it is while pieces are traced, so each
        // search for a start goes on from the last start.
        auto scanned = points.begin();
        for (;;) {
            auto start = points.end();
            for (auto it = scanned; it != points.end() && start == points.end(); ++it)
                if (!isUsed(**it) &&
                    p.getContour((*it)->firstTagB)->findVertexById((*it)->firstTagA, nullptr) != kNotFound)
                    start = it;
            if (start == points.end())
                break;
            scanned = start;
            // The side the contour takes after the point at vertex k: that of the edge leaving it,
            // or for an edge along the line the side opposite the edge arriving.
            auto sideAfter = [&](const CadPolygon& contour, int k) {
                int side = line.classifyPoint(pointBesideVertex(contour, k, +1), tolerance / 10.0);
                if (side == position::On)
                    side = line.classifyPoint(pointBesideVertex(contour, k, -1), tolerance / 10.0) == position::Outside
                               ? position::Inside
                               : position::Outside;
                return side;
            };
            const CadPolygon& first = *p.getContour((*start)->firstTagB);
            int u = sideAfter(first, first.findVertexById((*start)->firstTagA, nullptr));
            // A point on the line whose contour goes on to the other side (a reflex vertex kept as
            // a cut point, its neighbours beyond the line) is passed by along the line: this
            // side's piece runs straight through it.
            auto leavesThisSide = [&](List<InterPoint>::iterator at) {
                const CadPolygon& contour = *p.getContour((*at)->firstTagB);
                int vertex = contour.findVertex(**at, nullptr, kTolerance);
                return vertex == kNotFound || sideAfter(contour, vertex) == u;
            };

            std::unique_ptr<CadPolygon> piece(shape->clone());
            piece->push_back(new PolyPoint(**start, 0.0, 0));
            auto current = start;
            for (std::size_t steps = 0;; ++steps) {
                if (steps > bound)
                    throw TracingTripped{};
                (*current)->firstTagA = kNotFound;
                const CadPolygon& contour = *p.getContour((*current)->firstTagB);
                int vertex = contour.findVertex(**current, nullptr, kTolerance);
                if (vertex == kNotFound)
                    break;
                if (contour.walkContourWith(vertex, current, +1, *piece, points, tolerance, &lookup))
                    break;
                if (current == points.end())
                    throw TracingTripped{};
                bool ranOff = false;
                do {
                    if (u == walkingSide) {
                        if (current == points.begin()) {
                            ranOff = true;
                            break;
                        }
                        --current;
                    } else {
                        ++current;
                        if (current == points.end()) {
                            ranOff = true;
                            break;
                        }
                    }
                } while (!(*current)->isEqual2D(*piece->front(), tolerance) && !leavesThisSide(current));
                if (ranOff || (*current)->isEqual2D(*piece->front(), tolerance))
                    break;
                if (!piece->addVertex(new PolyPoint(**current, 0.0, 0), kNotFound))
                    break;
            }
            if (!piece->isValid(false, kTolerance))
                continue;
            // The piece goes by where it lies: a contour that runs within the tolerance along the
            // line (an arc tangent to it at a cut point) can leave a cut point on the side it did
            // not take.
            PolyList* target = sideOfContour(*piece, line, u) == position::Outside ? leftParts : rightParts;
            if (target) {
                piece->adoptHoles(uncrossed, kTolerance);
                target->append(piece.release());
            }
        }
        return true;
    } catch (const TracingTripped&) {
        rightGuard.restore();
        leftGuard.restore();
        return false;
    }
}

// ---- clip ------------------------------------------------------------------------------------

int classifyCrossing(const InterPoint& point, const CadPolygon& a, const CadPolygon& b, double tolerance) {
    if (isUsed(point))
        return 0;
    const CadPolygon& contour = *a.getContour(point.firstTagB);
    int k = contour.findVertexById(point.firstTagA, nullptr);
    if (k == kNotFound)
        return 0;
    CadPoint before = CadPolygon::pointBesideVertex(contour, k, -1);
    CadPoint after = CadPolygon::pointBesideVertex(contour, k, +1);
    InterPoint nearBefore = b.closestBoundaryPoint2D(before, true, tolerance);
    InterPoint nearAfter = b.closestBoundaryPoint2D(after, true, tolerance);
    bool beforeCounts = nearBefore.firstCode != 0, afterCounts = nearAfter.firstCode != 0;
    if (!beforeCounts && !afterCounts)
        return 0;
    if (afterCounts &&
        (!beforeCounts || before.CadPoint::distance2D(nearBefore) <= after.CadPoint::distance2D(nearAfter)))
        return b.classifyPoint(after, tolerance / 10.0);
    return b.classifyPoint(before, tolerance / 10.0) == position::Inside ? position::Outside : position::Inside;
}

void CadPolygon::adoptHoles(PolyList& holeList, double tolerance) {
    for (auto it = holeList.begin(); it != holeList.end();) {
        if (containsPolygon(**it, tolerance))
            addHole(holeList.takeAt(it));
        else
            ++it;
    }
}

void CadPolygon::clipOutline(CadPolygon& b, PolyList* insideParts, PolyList* outsideParts, double tolerance) {
    CadPolygon& a = *this;
    a.orient(1, true, false);
    for (int h = 0; h < a.getHoleCount(); ++h)
        a.getHole(h)->orient(2, true, false);
    a.renumberVertices(false);
    b.orient(1, true, false);
    b.setFlag(false);
    b.setHoles(nullptr);
    b.renumberVertices(false);

    List<InterPoint> points(IntersectionFilter(position::OnFigure, 0, 0), IntersectionFilter(position::OnFigure, 0, 0));
    bool outlinesApart = !a.insertIntersections(b, points, tolerance);

    if (!points.empty()) {
        std::unique_ptr<CadPolygon> base(a.clone());
        base->setHoles(nullptr);
        std::unique_ptr<CadPolygon> rest(outlinesApart ? base->clone() : nullptr);
        base->deleteAll();
        PolyList uncrossed;
        for (int h = a.getHoleCount() - 1; h >= 0; --h) {
            bool crossed = false;
            for (const InterPoint* q : points)
                crossed = crossed || q->firstTagB == h + 1;
            if (crossed)
                continue;
            if (outlinesApart)
                rest->addHole(a.getHole(h)->clone());
            else
                uncrossed.append(a.getHole(h)->clone());
        }
        std::size_t bound = stepBound(a, &b, points);
        CrossingLookup lookup(points, tolerance);
        PolygonFreeze frozenA(a), frozenB(b);
        // A point that classifies as no start stays one: a used point stays used, and the others'
        // classification reads only the point and the two figures, which the tracing leaves alone. So
        // each search for a start goes on from where the last one found its start.
        auto scanned = points.begin();
        for (;;) {
            auto start = points.end();
            int e = 0;
            for (auto it = scanned; it != points.end(); ++it) {
                e = classifyCrossing(**it, a, b, tolerance);
                if (e != 0) {
                    start = it;
                    break;
                }
            }
            if (start == points.end())
                break;
            scanned = start;
            std::unique_ptr<CadPolygon> piece(base->clone());
            piece->push_back(new PolyPoint(**start, 0.0, 0));
            auto current = start;
            for (std::size_t steps = 0;; ++steps) {
                if (steps > bound)
                    throw TracingTripped{};
                const CadPolygon& contourA = *a.getContour((*current)->firstTagB);
                int k = contourA.findVertexById((*current)->firstTagA, nullptr);
                if (k == kNotFound)
                    break;
                (*current)->firstTagA = kNotFound;
                if (contourA.walkContourWith(k, current, +1, *piece, points, tolerance, &lookup))
                    break;
                if (current == points.end())
                    throw TracingTripped{};
                const CadPolygon& contourB = *b.getContour((*current)->secondTagB);
                int kb = contourB.findVertexById((*current)->secondTagA, nullptr);
                if (kb == kNotFound)
                    break;
                if (contourB.walkContourWith(kb, current, e == position::Inside ? +1 : -1, *piece, points, tolerance,
                                             &lookup))
                    break;
                if (current == points.end())
                    throw TracingTripped{};
            }
            if (!piece->isValid(false, kTolerance))
                continue;
            if (outlinesApart) {
                if (!(e == position::Inside && b.containsPolygon(*piece, kTolerance))) {
                    rest->addHole(piece.release());
                    continue;
                }
            }
            PolyList* target = e == position::Inside ? insideParts : outsideParts;
            if (target) {
                piece->adoptHoles(uncrossed, kTolerance);
                target->append(piece.release());
            }
        }
        if (outlinesApart)
            appendOrDelete(outsideParts, rest.release());
        return;
    }

    if (b.containsPolygon(a, tolerance)) {
        appendOrDelete(insideParts, a.clone());
        return;
    }
    // The outside part is worked out whether or not it is asked for: the inside part of a cover
    // of holes comes out of the same analysis.
    bool aContainsB = a.containsPolygon(b, kTolerance);
    {
        CadPolygon* rest = a.clone();
        if (aContainsB) {
            rest->addHole(b.clone());
        } else if (rest->getHoleCount() > 0 && a.overlaps(b, kTolerance)) {
            std::unique_ptr<PolyVector> taken(rest->takeHoles());
            PolyList stayedOut;
            bool inHole = false;
            while (!taken->empty()) {
                CadPolygon* hole = taken->take(0);
                bool holeContainsB = hole->containsPolygon(b, kTolerance);
                if (b.overlaps(*hole, kTolerance) && !holeContainsB) {
                    stayedOut.append(hole);
                } else {
                    inHole = inHole || holeContainsB;
                    rest->addHole(hole);
                }
            }
            if (!inHole) {
                if (!stayedOut.empty()) {
                    rest->addHole(b.clone());
                    CadPolygon* inner = b.clone();
                    inner->setHoles(nullptr);
                    while (!stayedOut.empty()) {
                        auto it = stayedOut.begin();
                        inner->addHole(stayedOut.takeAt(it));
                    }
                    appendOrDelete(insideParts, inner);
                } else if (insideParts) {
                    CadPolygon* inner = b.clone();
                    inner->setHoles(nullptr);
                    insideParts->append(inner);
                }
            }
        }
        appendOrDelete(outsideParts, rest);
    }
    if (aContainsB && insideParts)
        insideParts->append(b.clone());
}

bool CadPolygon::clip(const CadPolygon& other, PolyList* insideParts, PolyList* outsideParts, double tolerance) const {
    if (!insideParts && !outsideParts)
        return true;
    if (!hasFiniteVertices(*this) || !hasFiniteVertices(other))
        return false;
    ListGuard insideGuard(insideParts), outsideGuard(outsideParts);
    try {
        std::unique_ptr<CadPolygon> shape(makeTemplate());
        PolyList inner;
        {
            std::unique_ptr<CadPolygon> a(clone());
            std::unique_ptr<CadPolygon> b(shape->clone());
            *b = other;
            a->clipOutline(*b, &inner, outsideParts, tolerance);
        }
        for (int h = other.getHoleCount() - 1; h >= 0; --h) {
            std::unique_ptr<CadPolygon> hole(shape->clone());
            *hole = *other.getHole(h);
            PolyList rest;
            while (!inner.empty()) {
                auto it = inner.begin();
                std::unique_ptr<CadPolygon> q(inner.takeAt(it));
                q->clipOutline(*hole, outsideParts, &rest, tolerance);
            }
            inner = std::move(rest);
        }
        if (insideParts)
            while (!inner.empty()) {
                auto it = inner.begin();
                insideParts->append(inner.takeAt(it));
            }
        return true;
    } catch (const TracingTripped&) {
        insideGuard.restore();
        outsideGuard.restore();
        return false;
    }
}

// ---- split into simple pieces ----------------------------------------------------------------

bool CadPolygon::splitAtSelfIntersection(PolyList& out, double tolerance) const {
    std::unique_ptr<CadPolygon> p(clone());
    p->setHoles(nullptr);
    bool changed = p->removeRepeatedVertices2D(tolerance);
    p->renumberVertices(false);
    int n = p->getVertexCount();
    std::unique_ptr<EdgeIndex> index;
    auto indexEdges = [&] {
        index.reset(n >= 32 && EdgeIndex::canIndex(*p) ? new EdgeIndex(*p, 8.0 * tolerance + 1e-9) : nullptr);
    };
    indexEdges();
    // Vertices inserted at a point that gives no cut (a vertex touching another edge) change the
    // polygon: the scan starts again on it, a bounded number of times.
    int restarts = 2 * n + 8;
    for (int k = n - 1; k >= 0 && n >= 2; --k) {
        PolyEdge edge = p->edgeEndingAt(k);
        List<InterPoint> points(IntersectionFilter(position::OnFigure, 0, 0),
                                IntersectionFilter(position::OnFigure, 0, 0));
        if (edge.isArc()) {
            CadArc arc = edge.toArc();
            p->intersectFigure(index.get(), nullptr, &arc, points, tolerance);
        } else {
            Line line = edge.toLine();
            p->intersectFigure(index.get(), &line, nullptr, points, tolerance);
        }
        // Beside collinear neighbours there is no joint point, so a single point may be a crossing.
        const InterPoint* cross = nullptr;
        for (const InterPoint* q : points) {
            bool joint = (q->firstCode == position::End && p->wrapIndex(q->firstTagA) == p->wrapIndex(k - 1)) ||
                         (q->firstCode == position::Start && p->wrapIndex(q->firstTagA) == p->wrapIndex(k + 1));
            if (!joint) {
                cross = q;
                break;
            }
        }
        if (!cross)
            continue;
        int testedId = p->vertexAt(k).id, crossedId = p->vertexAt(cross->firstTagA).id;
        int fId = p->insertVertexAt(testedId, *cross, tolerance);
        int gId = p->insertVertexAt(crossedId, *cross, tolerance);
        int f = fId != 0 ? p->findVertexById(fId, nullptr) : kNotFound;
        int g = gId != 0 ? p->findVertexById(gId, nullptr) : kNotFound;
        if (f == kNotFound || g == kNotFound || f == g) {
            if (p->getVertexCount() != n && restarts-- > 0) {
                changed = true;
                n = p->getVertexCount();
                indexEdges();
                k = n;
            } else if (p->getVertexCount() != n) {
                break; // the edge indices no longer hold
            }
            continue;
        }
        int m = p->getVertexCount();
        int count = p->wrapIndex(g + m - f);
        std::unique_ptr<CadPolygon> loop(p->makeTemplate());
        std::vector<bool> moved(std::size_t(m), false);
        for (int i = 1; i <= count; ++i) {
            int index = p->wrapIndex(f + i);
            moved[std::size_t(index)] = true;
            loop->push_back((*p)[std::size_t(index)]);
        }
        std::vector<PolyPoint*> kept;
        for (int i = 0; i < m; ++i)
            if (!moved[std::size_t(i)])
                kept.push_back((*p)[std::size_t(i)]);
        static_cast<std::vector<PolyPoint*>&>(*p).assign(kept.begin(), kept.end());
        if (loop->isValid(false, kTolerance))
            out.append(loop.release());
        if (p->isValid(false, kTolerance))
            out.append(p.release());
        return true;
    }
    if (changed && p->isValid(false, kTolerance))
        out.append(p.release());
    return changed;
}

int CadPolygon::splitIntoSimple(PolyList& out, double tolerance) const {
    std::size_t before = out.size();
    ListGuard guard(&out);
    PolyList current;
    if (!splitAtSelfIntersection(current, tolerance))
        return 0;
    PolyList finals;
    for (int round = 0; round < getVertexCount() && !current.empty(); ++round) {
        PolyList next;
        while (!current.empty()) {
            auto it = current.begin();
            std::unique_ptr<CadPolygon> piece(current.takeAt(it));
            if (!piece->splitAtSelfIntersection(next, tolerance))
                finals.append(piece.release());
        }
        current = std::move(next);
    }
    // Pieces the rounds could not finish go out as they are.
    while (!current.empty()) {
        auto it = current.begin();
        finals.append(current.takeAt(it));
    }
    double total = 0.0;
    for (auto it = finals.begin(); it != finals.end();) {
        double area = (*it)->getArea(true, false);
        if (area <= 10.0 * tolerance) {
            delete *it;
            it = finals.erase(it);
        } else {
            total += area;
            ++it;
        }
    }
    if (getHoleCount() > 0) {
        PolyList holePieces;
        for (int h = 0; h < getHoleCount(); ++h) {
            PolyList pieces;
            int made = getHole(h)->splitIntoSimple(pieces, tolerance);
            if (made < 0)
                pieces.deleteAll();
            if (made > 0) {
                while (!pieces.empty()) {
                    auto it = pieces.begin();
                    holePieces.append(pieces.takeAt(it));
                }
            } else {
                holePieces.append(getHole(h)->clone());
            }
        }
        for (const CadPolygon* hole : holePieces) {
            double area = hole->getArea(true, false);
            if (area <= 10.0 * tolerance || area > total + kTolerance)
                continue;
            PolyList cut;
            for (const CadPolygon* f : finals)
                if (!f->clip(*hole, nullptr, &cut, tolerance)) {
                    // Inconsistent crossing data: the polygon comes back as it was.
                    guard.restore();
                    out.append(clone());
                    return -1;
                }
            finals = std::move(cut);
        }
    }
    while (!finals.empty()) {
        auto it = finals.begin();
        out.append(finals.takeAt(it));
    }
    return int(out.size() - before);
}

} // namespace kestrova
