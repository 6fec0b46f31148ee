/*
 * Sorts a polygon's edges into a uniform grid and answers point classification and
 * nearest-boundary queries from the edges near the point instead of from the whole contours.
 * CadPolygon::classificationIndex decides when that pays: the first call keeps a bit copy of the
 * vertices, and a later call that finds them unchanged builds the grid, the bounds and the ray
 * data. Queries then mark edges with a per-query epoch, gather them from cells and sort them back
 * into visiting order. PolygonFreeze skips the vertex comparison for as long as it lives, so the
 * polygon must not change during that time.
 */
#include "geometry/PolygonIndex.h"

#include "geometry/CadArc.h"
#include "geometry/CadPolygon.h"
#include "geometry/Line.h"
#include "geometry/PolyEdge.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <utility>

namespace kestrova {

namespace {

// Caps the number of cells the grid aims for; a square polygon at the cap gets about 1024 by 1024.
constexpr int kMaxCells = 1 << 20;

// Starts from the box of the chord and widens it for an arc, so when the arc yields no box the
// chord's bounds remain.
void edgeBounds(const PolyPoint& start, const PolyPoint& end, double& x0, double& y0, double& x1, double& y1) {
    x0 = std::min(start.getX(), end.getX());
    x1 = std::max(start.getX(), end.getX());
    y0 = std::min(start.getY(), end.getY());
    y1 = std::max(start.getY(), end.getY());
    // An edge's sweep is stored on its end vertex, so the start vertex's sweep belongs to the edge
    // before it.
    if (std::fabs(end.sweep) > kTolerance) {
        if (auto box = CadArc(start, end).bounds()) {
            x0 = std::min({x0, box->min.getX(), box->max.getX()});
            x1 = std::max({x1, box->min.getX(), box->max.getX()});
            y0 = std::min({y0, box->min.getY(), box->max.getY()});
            y1 = std::max({y1, box->min.getY(), box->max.getY()});
        }
    }
}

} // namespace

// The sweep test is written as a negated comparison so that a NaN sweep, which fails every
// comparison, is rejected as well.
bool EdgeIndex::canIndex(const CadPolygon& polygon) {
    for (int c = 0; c <= polygon.getHoleCount(); ++c)
        for (const PolyPoint* v : *polygon.getContour(c))
            if (!std::isfinite(v->x) || !std::isfinite(v->y) || !(std::fabs(v->sweep) <= kTwoPi + 1e-9))
                return false;
    return true;
}

// Edges are stored in visiting order first; their position in edges_ is the number that the cells,
// the seen marks and PolygonIndex's ray edges all refer to.
EdgeIndex::EdgeIndex(const CadPolygon& polygon, double margin) : margin_(margin) {
    edges_.reserve(std::size_t(polygon.countVertices(false)));
    auto add = [&](const CadPolygon& contour, int number) {
        int n = contour.getVertexCount();
        if (n < 2)
            return;
        // The end index n stands for the closing edge, so a closed square gives ends 4, 3, 2, 1
        // and the same contour left open gives 3, 2, 1.
        for (int k = contour.isClosed() ? n : n - 1; k >= 1; --k) {
            Edge e{number, k, 0, 0, 0, 0};
            edgeBounds(contour.vertexAt(k - 1), contour.vertexAt(k), e.x0, e.y0, e.x1, e.y1);
            e.x0 -= margin;
            e.y0 -= margin;
            e.x1 += margin;
            e.y1 += margin;
            edges_.push_back(e);
        }
    };
    add(polygon, 0);
    for (int h = polygon.getHoleCount() - 1; h >= 0; --h)
        add(*polygon.getHole(h), h + 1);
    // Without edges cellStart_ stays empty, which is why every query tests edges_ before it
    // touches a cell.
    if (edges_.empty())
        return;
    double x0 = edges_[0].x0, y0 = edges_[0].y0, x1 = edges_[0].x1, y1 = edges_[0].y1;
    for (const Edge& e : edges_) {
        x0 = std::min(x0, e.x0);
        y0 = std::min(y0, e.y0);
        x1 = std::max(x1, e.x1);
        y1 = std::max(y1, e.y1);
    }
    // Taken before the grid's own extents may be replaced below, so query can still reject a box
    // by the true bounds.
    lowX_ = x0;
    lowY_ = y0;
    highX_ = x1;
    highY_ = y1;
    // The floor keeps a flat polygon, such as a single horizontal line with no margin, from
    // producing a cell size of zero and a division by it.
    double width = std::max(x1 - x0, 1e-12), height = std::max(y1 - y0, 1e-12);
    if (!std::isfinite(width) || !std::isfinite(height)) {
        // Bounds beyond the numbers: one cell holds every edge.
        x0 = y0 = 0.0;
        x1 = y1 = width = height = 1.0;
    }
    // Aims at one cell per edge. With 100 edges over 200 by 50 the cell side is sqrt(10000 / 100)
    // = 10, giving 20 columns and 5 rows. The second term in the cell size matters for long thin
    // polygons, where it holds the longer side to about 4096 cells.
    double cells = std::min<double>(kMaxCells, std::max<double>(1.0, double(edges_.size())));
    cell_ = std::max(std::sqrt(width * height / cells), std::max(width, height) / 4096.0);
    originX_ = x0;
    originY_ = y0;
    extentX_ = x1;
    extentY_ = y1;
    columns_ = std::max(1, std::min(4096, int(std::ceil(width / cell_))));
    rows_ = std::max(1, std::min(4096, int(std::ceil(height / cell_))));
    // One slot more than there are cells: each count goes into the slot after its cell, so the
    // running sum leaves every cell's start in its own slot. Cells with 2, 0 and 3 edges give 0,
    // 2, 0, 3 and then 0, 2, 2, 5.
    std::vector<int> counts(std::size_t(columns_) * std::size_t(rows_) + 1, 0);
    for (const Edge& e : edges_)
        for (int cy = cellY(e.y0); cy <= cellY(e.y1); ++cy)
            for (int cx = cellX(e.x0); cx <= cellX(e.x1); ++cx)
                ++counts[std::size_t(cy) * std::size_t(columns_) + std::size_t(cx) + 1];
    for (std::size_t i = 1; i < counts.size(); ++i)
        counts[i] += counts[i - 1];
    // The starts are copied here because the next pass uses counts as write positions and advances
    // them.
    cellStart_ = counts;
    items_.assign(std::size_t(counts.back()), 0);
    // Must compute the same cell ranges as the counting pass, or edges would be written into a
    // neighbouring cell's part of items_.
    for (std::size_t i = 0; i < edges_.size(); ++i) {
        const Edge& e = edges_[i];
        for (int cy = cellY(e.y0); cy <= cellY(e.y1); ++cy)
            for (int cx = cellX(e.x0); cx <= cellX(e.x1); ++cx)
                items_[std::size_t(counts[std::size_t(cy) * std::size_t(columns_) + std::size_t(cx)]++)] = int(i);
    }
    // Zero never equals a running epoch, since nextEpoch steps the counter before the first query
    // and skips zero on wrapping.
    seen_.assign(edges_.size(), 0);
}

// Adds the edges of an inclusive cell range to found_, each once per epoch even if it spans many
// cells. The caller has to start a new epoch and clear found_ first, and pass indices already
// clamped to the grid.
void EdgeIndex::collect(int cx0, int cy0, int cx1, int cy1) const {
    for (int cy = cy0; cy <= cy1; ++cy)
        for (int cx = cx0; cx <= cx1; ++cx) {
            std::size_t cell = std::size_t(cy) * std::size_t(columns_) + std::size_t(cx);
            for (int i = cellStart_[cell]; i < cellStart_[cell + 1]; ++i) {
                int edge = items_[std::size_t(i)];
                if (seen_[std::size_t(edge)] != epoch_) {
                    seen_[std::size_t(edge)] = epoch_;
                    found_.push_back(edge);
                }
            }
        }
}

// Sorting positions restores the visiting order that walking the cells lost. The box test then
// drops edges that merely share a cell with the query; bounds that only touch the box are kept.
void EdgeIndex::finish(std::vector<const Edge*>& out, double x0, double y0, double x1, double y1) const {
    std::sort(found_.begin(), found_.end());
    for (int i : found_) {
        const Edge& e = edges_[std::size_t(i)];
        if (e.x1 >= x0 && e.x0 <= x1 && e.y1 >= y0 && e.y0 <= y1)
            out.push_back(&e);
    }
}

void EdgeIndex::query(double x0, double y0, double x1, double y1, std::vector<const Edge*>& out) const {
    out.clear();
    // A box beside all the edges meets none; clamped to the grid it would collect a whole border row
    // or column (the nearest-edge search of a far point asks for hundreds of such boxes).
    if (edges_.empty() || x1 < lowX_ || x0 > highX_ || y1 < lowY_ || y0 > highY_)
        return;
    nextEpoch();
    found_.clear();
    collect(cellX(x0), cellY(y0), cellX(x1), cellY(y1));
    finish(out, x0, y0, x1, y1);
}

// Clips the segment to the grid, then steps along its longer axis, so that within one step it
// crosses about one cell at most in the other direction.
template <class Visit> void EdgeIndex::walkSegment(const CadPoint& p, const CadPoint& q, const Visit& visit) const {
    double px = p.getX(), py = p.getY(), dx = q.getX() - px, dy = q.getY() - py;
    // A millionth of a cell, added on all sides so that rounding at a cell border cannot skip the
    // neighbouring cell.
    double slack = cell_ * 1e-6;
    // Only the part of the segment over the grid (grown by the slack) meets cells of edges.
    double t0 = 0.0, t1 = 1.0;
    // Narrows the parameter range t0 to t1 to the part between low and high, and returns false
    // once nothing is left. For x running from -10 to 30 over a grid from 0 to 20, ignoring the
    // slack, the range becomes 0.25 to 0.75.
    auto clip = [&](double start, double delta, double low, double high) {
        if (delta == 0.0)
            return start >= low && start <= high;
        double a = (low - start) / delta, b = (high - start) / delta;
        if (a > b)
            std::swap(a, b);
        t0 = std::max(t0, a);
        t1 = std::min(t1, b);
        return t0 <= t1;
    };
    if (!clip(px, dx, originX_ - slack, extentX_ + slack) || !clip(py, dy, originY_ - slack, extentY_ + slack))
        return;
    // The start has to move before dx and dy are scaled, because t0 refers to the full segment.
    px += t0 * dx;
    py += t0 * dy;
    dx *= t1 - t0;
    dy *= t1 - t0;
    // Walk the cells the segment passes through, column by column or row by row.
    if (std::fabs(dx) >= std::fabs(dy)) {
        // Columns are visited from low to high x whatever the segment's direction, so visitors
        // cannot rely on order along the segment.
        double xa = std::min(px, px + dx), xb = std::max(px, px + dx);
        for (int cx = cellX(xa); cx <= cellX(xb); ++cx) {
            double c0 = std::max(xa, originX_ + cx * cell_) - slack,
                   c1 = std::min(xb, originX_ + (cx + 1) * cell_) + slack;
            // In this branch dx is zero only if dy is zero too, when the clipped segment is a
            // single point; the test avoids dividing by it.
            double ya = dx == 0 ? py : py + (c0 - px) / dx * dy, yb = dx == 0 ? py + dy : py + (c1 - px) / dx * dy;
            if (!visit(cx, cellY(std::min(ya, yb) - slack), cx, cellY(std::max(ya, yb) + slack)))
                return;
        }
    } else {
        double ya = std::min(py, py + dy), yb = std::max(py, py + dy);
        for (int cy = cellY(ya); cy <= cellY(yb); ++cy) {
            double r0 = std::max(ya, originY_ + cy * cell_) - slack,
                   r1 = std::min(yb, originY_ + (cy + 1) * cell_) + slack;
            // Here dy is strictly larger in magnitude than dx, so it cannot be zero.
            double xa = px + (r0 - py) / dy * dx, xb = px + (r1 - py) / dy * dx;
            if (!visit(cellX(std::min(xa, xb) - slack), cy, cellX(std::max(xa, xb) + slack), cy))
                return;
        }
    }
}

// The result may hold edges that miss the segment itself: the last filter compares boxes only, so
// callers still need an exact test.
void EdgeIndex::querySegment(const CadPoint& p, const CadPoint& q, std::vector<const Edge*>& out) const {
    out.clear();
    if (edges_.empty())
        return;
    nextEpoch();
    found_.clear();
    walkSegment(p, q, [&](int cx0, int cy0, int cx1, int cy1) {
        collect(cx0, cy0, cx1, cy1);
        return true;
    });
    finish(out, std::min(p.getX(), q.getX()), std::min(p.getY(), q.getY()), std::max(p.getX(), q.getX()),
           std::max(p.getY(), q.getY()));
}

// ---- the classification cache ----------------------------------------------------------------

namespace {

// Edge bounds in the classification index are grown by this much; classifiesWithIndex limits the
// tolerance to a quarter of it.
constexpr double kClassifyMargin = 1e-3;

// Vertex values are kept and compared as bit patterns: equal bits are equal values, and a loop of
// loads, exclusive ors and ors compares the most vertices in a call.
std::uint64_t bitsOf(double value) {
    // Bitwise comparison treats 0.0 and -0.0 as different, which costs only a rebuild, and a NaN
    // as equal to itself.
    return std::bit_cast<std::uint64_t>(value);
}

// Writes two words per contour and three per vertex, so a square without holes takes 14. The
// layout must stay in step with PolygonIndex::matches. Vertex ids and z are left out, so changing
// them does not count as a change.
void takeSnapshot(const CadPolygon& polygon, std::vector<std::uint64_t>& out) {
    out.clear();
    out.reserve(std::size_t(polygon.getHoleCount() + 1) * 2 + std::size_t(polygon.countVertices(false)) * 3);
    for (int c = 0; c <= polygon.getHoleCount(); ++c) {
        const CadPolygon& contour = *polygon.getContour(c);
        out.push_back(contour.size());
        out.push_back(contour.isClosed() ? 1 : 0);
        for (const PolyPoint* v : contour) {
            out.push_back(bitsOf(v->x));
            out.push_back(bitsOf(v->y));
            out.push_back(bitsOf(v->sweep));
        }
    }
}

} // namespace

// Only the snapshot is taken here; the other members are filled by classificationIndex when the
// same vertices come back.
PolygonIndex::PolygonIndex(const CadPolygon& polygon) {
    takeSnapshot(polygon, snapshot_);
}

// Reads the snapshot in the order it was written, checking sizes before values so that it never
// reads past the end when the polygon has gained vertices or holes.
bool PolygonIndex::matches(const CadPolygon& polygon) const {
    std::size_t at = 0;
    const std::size_t size = snapshot_.size();
    for (int c = 0; c <= polygon.getHoleCount(); ++c) {
        const CadPolygon& contour = *polygon.getContour(c);
        if (at + 2 > size || snapshot_[at] != contour.size() || snapshot_[at + 1] != (contour.isClosed() ? 1u : 0u))
            return false;
        at += 2;
        if (at + 3 * contour.size() > size)
            return false;
        // Every vertex is compared on every call, without a branch inside a contour.
        const std::uint64_t* kept = snapshot_.data() + at;
        std::uint64_t differs = 0;
        for (const PolyPoint* v : contour) {
            differs |= (kept[0] ^ bitsOf(v->x)) | (kept[1] ^ bitsOf(v->y)) | (kept[2] ^ bitsOf(v->sweep));
            kept += 3;
        }
        if (differs != 0)
            return false;
        at += 3 * contour.size();
    }
    // Words left over mean the polygon has lost holes since the snapshot.
    return at == size;
}

// Works in three steps, cheapest first: the bounds, then the boundary, then crossing parity. The
// polygon must be the one the index was built from, with its vertices unchanged, as edges are
// looked up in it by contour and end index.
int PolygonIndex::classifyPoint(const CadPolygon& polygon, const CadPoint& point, double tolerance) const {
    if (!bounds_ || bounds_->classifyPoint2D(point, tolerance) == position::Outside)
        return position::Outside;
    std::vector<const EdgeIndex::Edge*>& candidates = edges_->results();
    double x = point.getX(), y = point.getY();
    // The boundary test also looks at the closing edges of open contours.
    edges_->query(x - tolerance, y - tolerance, x + tolerance, y + tolerance, candidates);
    auto onEdge = [&](const CadPolygon& contour, int k) {
        int code = contour.edgeEndingAt(k).classifyPoint2D(point, tolerance);
        return code == position::Start || code == position::On || code == position::End;
    };
    for (const EdgeIndex::Edge* e : candidates)
        if (onEdge(*polygon.getContour(e->contour), e->end))
            return position::On;
    // The grid lacks the closing edge of an open contour and any contour of a single vertex, so
    // these are tested directly through the edge ending at vertex 0.
    for (int c = 0; c <= polygon.getHoleCount(); ++c) {
        const CadPolygon& contour = *polygon.getContour(c);
        int n = contour.getVertexCount();
        if (n >= 1 && (!contour.isClosed() || n == 1) && onEdge(contour, 0))
            return position::On;
    }
    int crossings = 0;
    if (allClosed_) {
        // Every ray gives the same parity: the axis ray leaving the grid soonest meets the fewest
        // cells.
        int quarter = 0;
        // For a point at (2, 5) in a grid from 0 to 10 both ways the distances are 8, 5, 2 and 5,
        // so the ray goes towards -x. Ties keep the lower number.
        for (int q = 1; q < 4; ++q)
            if (edges_->reachAlong(x, y, q) < edges_->reachAlong(x, y, quarter))
                quarter = q;
        RayFrame ray = RayFrame::axis(x, y, quarter);
        edges_->alongAxis(x, y, quarter, [&](std::size_t i) {
            const EdgeIndex::Edge& e = edges_->edgeAt(i);
            // Only edges whose bounds reach the ray's line ahead of the point can cross it.
            bool reaches = quarter == 0   ? e.y0 <= y && y <= e.y1 && e.x1 >= x
                           : quarter == 1 ? e.x0 <= x && x <= e.x1 && e.y1 >= y
                           : quarter == 2 ? e.y0 <= y && y <= e.y1 && e.x0 <= x
                                          : e.x0 <= x && x <= e.x1 && e.y0 <= y;
            if (reaches)
                crossings += edgeCrossings(ray, rayEdges_[i]);
        });
    } else {
        // The plain path's ray, long enough to leave the grid.
        double reach = 1.0;
        // For a point inside the grid the four distances add up to width plus height, which
        // exceeds the diagonal: a 10 by 4 grid gives a reach of 15.
        for (int q = 0; q < 4; ++q)
            reach += std::fabs(edges_->reachAlong(x, y, q));
        CadPoint far(x, y, point.getZ());
        far.movePolar(reach, rayDirection_);
        RayFrame ray(x, y, rayDirection_);
        edges_->querySegment(point, far, candidates);
        for (const EdgeIndex::Edge* e : candidates)
            crossings += edgeCrossings(ray, rayEdges_[edges_->positionOf(e)]);
    }
    // Hole edges count like outline edges: a point in a hole crosses an odd number of each, so the
    // sum is even and the point is outside.
    return crossings % 2 == 1 ? position::Inside : position::Outside;
}

// Searches square boxes around the point, four times larger each round, and keeps the nearest edge
// so far. The first vertex is the starting answer, and its distance bounds how far the search has
// to go.
InterPoint PolygonIndex::closestBoundaryPoint2D(const CadPolygon& polygon, const CadPoint& point, bool withHoles,
                                                double tolerance) const {
    InterPoint result(polygon.vertexAt(0), position::Start, 0);
    result.firstTagA = 1;
    double best = point.CadPoint::distance2D(polygon.vertexAt(0));
    int holes = polygon.getHoleCount();
    // The plain visit: holes from the last to the first, then the outline; edges from the last down.
    auto order = [holes](const EdgeIndex::Edge* e) {
        // A smaller key means an earlier visit. With two holes, contour 2 ranks 0, contour 1 ranks
        // 1 and the outline 2. The grid hands out the outline first, so ties cannot be settled by
        // candidate order.
        return std::make_pair(e->contour == 0 ? holes : holes - e->contour, -e->end);
    };
    std::vector<const EdgeIndex::Edge*>& candidates = edges_->results();
    const EdgeIndex::Edge* winner = nullptr;
    CadPoint winnerPoint;
    double winnerDistance = best;
    double x = point.getX(), y = point.getY();
    // An edge farther than the reach does not end the search: with a reach of 1 a box corner may
    // catch an edge at 1.4 while one at 1.1 lies just beyond a side.
    for (double reach = std::max(edges_->margin(), 1e-9);; reach *= 4.0) {
        edges_->query(x - reach, y - reach, x + reach, y + reach, candidates);
        for (const EdgeIndex::Edge* e : candidates) {
            if (!withHoles && e->contour != 0)
                continue;
            const CadPolygon& contour = *polygon.getContour(e->contour);
            CadPoint q = contour.edgeEndingAt(e->end).getClosestPointOnEdge2D(point, tolerance);
            double g = point.CadPoint::distance2D(q);
            // Until an edge has won, only one strictly nearer than the first vertex is accepted,
            // so an equal distance leaves the starting answer in place.
            if (g < winnerDistance || (winner && g == winnerDistance && order(e) < order(winner))) {
                winner = e;
                winnerPoint = q;
                winnerDistance = g;
            }
        }
        // Every edge nearer than the reach has been seen; nothing beyond the best can win.
        if ((winner && winnerDistance <= reach) || reach >= best)
            break;
    }
    if (winner) {
        PolyEdge edge = polygon.getContour(winner->contour)->edgeEndingAt(winner->end);
        // Start is tested first, so on an edge shorter than the tolerance a point near both ends
        // is reported as Start.
        int code = winnerPoint.isEqual2D(edge.getStart(), tolerance) ? position::Start
                   : winnerPoint.isEqual2D(edge.getEnd(), tolerance) ? position::End
                                                                     : position::On;
        result = InterPoint(winnerPoint, code, 0);
        result.firstTagA = winner->end;
        result.firstTagB = winner->contour;
    }
    return result;
}

PolygonFreeze::PolygonFreeze(const CadPolygon& polygon) : polygon_(polygon) {
    // The count is raised before the other conditions are looked at, so the destructor's decrement
    // balances even for small polygons. A nested freeze does nothing more.
    if (polygon.frozen_++ > 0 || polygon.getVertexCount() < 2 || polygon.countVertices(false) < 64)
        return;
    if (!polygon.index_ || !polygon.index_->matches(polygon))
        polygon.index_.reset(new PolygonIndex(polygon));
    // This may still return null when the coordinates cannot be indexed; the id map below is
    // filled either way.
    polygon.classificationIndex(); // builds the index now that the snapshot matches
    polygon.index_->ids_.clear();
    // A later vertex overwrites an earlier one with the same id.
    for (int i = 0; i < polygon.getVertexCount(); ++i)
        polygon.index_->ids_[polygon[std::size_t(i)]->id] = i;
}

// Only the last freeze to end clears the id map. The index stays, and later calls compare the
// vertices again before using it.
PolygonFreeze::~PolygonFreeze() {
    if (--polygon_.frozen_ == 0 && polygon_.index_)
        polygon_.index_->ids_.clear();
}

// Returns null whenever the caller should take the plain path: a small polygon, a first or changed
// sight of its vertices, or values that cannot be indexed.
const PolygonIndex* CadPolygon::classificationIndex() const {
    if (frozen_ > 0 && index_ && index_->edges_)
        return index_.get();
    // A polygon classified twice without a change gets an index; the first call only remembers
    // the vertices, so that a polygon classified once pays nothing more than a copy of them.
    if (getVertexCount() < 2 || countVertices(false) < 64)
        return nullptr;
    // A polygon that changes between calls ends here each time and never pays for building a grid.
    if (!index_ || !index_->matches(*this)) {
        index_.reset(new PolygonIndex(*this));
        return nullptr;
    }
    if (!index_->usable_)
        return nullptr;
    if (!index_->edges_) {
        // Coordinates that are not finite, or sweeps beyond a turn, are left to the plain paths.
        PolygonIndex& made = *index_;
        if (!EdgeIndex::canIndex(*this)) {
            // Remembered with the snapshot, so the check is not repeated until the vertices
            // change.
            made.usable_ = false;
            return nullptr;
        }
        for (int c = 0; c <= getHoleCount(); ++c) {
            const CadPolygon& contour = *getContour(c);
            made.allClosed_ = made.allClosed_ && contour.isClosed();
            for (const PolyPoint* v : contour)
                made.scale_ = std::max({made.scale_, std::fabs(v->x), std::fabs(v->y)});
        }
        made.bounds_.reset(getBounds());
        std::vector<double> angles;
        for (int c = getHoleCount(); c >= 0; --c) {
            const CadPolygon& contour = *getContour(c);
            for (int k = contour.getVertexCount() - 1; k >= 0; --k) {
                PolyEdge edge = contour.edgeEndingAt(k);
                // Arcs have no single direction and are skipped. The remainder by half a turn
                // makes edges at 45 and 225 degrees count as the same line direction.
                if (!edge.isArc())
                    angles.push_back(std::fmod(edge.getAngle(), kPi));
            }
        }
        made.rayDirection_ = rayDirection(angles);
        // A non-null edges_ is what marks the index as built, both here and in the frozen shortcut
        // above.
        made.edges_.reset(new EdgeIndex(*this, kClassifyMargin));
        made.rayEdges_.clear();
        made.rayEdges_.reserve(made.edges_->size());
        // Filled in the order of edges_, because classifyPoint looks up ray edges by grid
        // position.
        for (std::size_t i = 0; i < made.edges_->size(); ++i) {
            const EdgeIndex::Edge& e = made.edges_->edgeAt(i);
            const CadPolygon& contour = *getContour(e.contour);
            made.rayEdges_.push_back(rayEdgeOf(contour.vertexAt(e.end - 1), contour.vertexAt(e.end)));
        }
    }
    return index_.get();
}

bool CadPolygon::classifiesWithIndex(double tolerance) {
    // The largest tolerance accepted is 2.5e-4; serves sets the limit at the small end.
    return 4.0 * tolerance <= kClassifyMargin;
}

} // namespace kestrova
