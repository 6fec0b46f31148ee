/*
 * Finds the wall whose centre line is nearest to a point, either by walking all walls of a drawing
 * or through a grid built once for many queries. Both ways measure and compare with
 * NearestWallRule, and the index replays its candidates in the walk's order so that ties come out
 * the same. Walls the grid cannot hold well are kept in everywhere_ and evaluated for every point.
 * The index holds copies of the wall lines, so it knows nothing of later changes; an open series
 * shares one index until it is dropped, closed or asked for another drawing.
 */
#include "data/WallLineIndex.h"

#include "elements/DrawingIterator.h"
#include "elements/Wall.h"
#include "geometry/CadArc.h"
#include "model/Drawing.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <numbers>

using namespace kestrova;

namespace electrical {

namespace {

constexpr double kTol = 1e-5;
constexpr std::uint32_t kWallFilterBits = 0x10000406;
// A line's nearest point lies on it within the kernel's tolerance; the boxes are grown well beyond that.
constexpr double kMargin = 1e-3;
// A wall whose box covers more cells than this is evaluated for every point instead.
constexpr long kMaxCellsPerWall = 64;
// Bounds the grid's memory, at 1024 by 1024 cells at the most.
constexpr int kMaxCellsPerAxis = 1024;

template <class Visit> void forEachWallLine(Drawing& drawing, const Visit& visit) {
    Drawing::Filter walls(kWallFilterBits, element_id(Wall::TypeCode), false, false, false);
    // The centre line and thickness come from the record alone.
    walls.recordOnly = true;
    for (auto it = drawing.makeIterator(walls, false); Element* element = it.get(); it.advance(true))
        if (const auto* wall = dynamic_cast<const Wall*>(element)) {
            // The line lives only for the visit, so a visitor that wants to keep it must copy it.
            // The order of this iteration is the walk's order, which decides between walls at
            // equal distance.
            const std::unique_ptr<PolyEdge> line(wall->getCentreLine());
            visit(*line, wall->getThickness());
        }
}

bool finite(const CadPoint& p) {
    return std::isfinite(p.x) && std::isfinite(p.y);
}

struct Box {
    // The box starts inside out, so the first point added sets all four sides.
    double x0 = HUGE_VAL, y0 = HUGE_VAL, x1 = -HUGE_VAL, y1 = -HUGE_VAL;
    void add(const CadPoint& p) {
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
};

// Whether the angle lies in the arc's range, taken generously: a point wrongly included only grows the box.
bool withinSweep(const CadArc& arc, double angle) {
    constexpr double slack = 1e-3;
    const double twoPi = 2 * std::numbers::pi;
    // The range is always measured counter-clockwise, so an arc with a negative sweep starts from
    // its end angle.
    const double from = arc.getSweep() > 0 ? arc.getStartAngle() : arc.getStartAngle() + arc.getSweep();
    // fmod keeps the sign of its first argument, hence the second round to bring the result into 0
    // to 2 pi. For a start of 90 degrees and a sweep of -180, from is -90: angle 0 has turned 90
    // and lies inside, angle 180 has turned 270 and lies outside.
    const double turned = std::fmod(std::fmod(angle - from, twoPi) + twoPi, twoPi);
    // The second test catches an angle just before the start, which comes out close to a full
    // turn.
    return turned <= std::abs(arc.getSweep()) + slack || turned >= twoPi - slack;
}

// The plan box of every point the line can give as its nearest, grown by the margin; false when it has
// none to trust (the wall is then evaluated for every point).
bool nearestPointBox(const PolyEdge& line, Box& box) {
    if (!finite(line.getStart()) || !finite(line.getEnd()) || !std::isfinite(line.getSweep()))
        return false;
    box.add(line.getStart());
    box.add(line.getEnd());
    if (line.isArc()) {
        const CadArc arc = line.toArc();
        if (!arc.valid(kTol) || !finite(arc.getCentre()) || !std::isfinite(arc.getRadius()) ||
            !std::isfinite(arc.getStartAngle()))
            return false;
        box.add(arc.getStartPoint());
        box.add(arc.getEndPoint());
        const CadPoint& c = arc.getCentre();
        const double r = arc.getRadius();
        // Besides its ends, an arc can reach furthest only at these four points of its circle, and
        // only where its sweep passes them.
        const std::array<std::pair<double, CadPoint>, 4> extremes{
            {{0.0, CadPoint(c.x + r, c.y, 0)},
             {std::numbers::pi / 2, CadPoint(c.x, c.y + r, 0)},
             {std::numbers::pi, CadPoint(c.x - r, c.y, 0)},
             {3 * std::numbers::pi / 2, CadPoint(c.x, c.y - r, 0)}}};
        for (const auto& [angle, point] : extremes)
            if (withinSweep(arc, angle))
                box.add(point);
    }
    // The second term follows the rounding of large coordinates: at 1e6 it adds another 1e-3, so
    // the box grows by 2e-3 in all.
    const double grow =
        kMargin + 1e-9 * std::max({std::abs(box.x0), std::abs(box.y0), std::abs(box.x1), std::abs(box.y1)});
    box.x0 -= grow;
    box.y0 -= grow;
    box.x1 += grow;
    box.y1 += grow;
    return std::isfinite(box.x0) && std::isfinite(box.y0) && std::isfinite(box.x1) && std::isfinite(box.y1);
}

double distanceToRect(const CadPoint& p, double x0, double y0, double x1, double y1) {
    // Each term is 0 while the point lies between the two sides, so a point inside the rectangle
    // has distance 0.
    const double dx = std::max({x0 - p.x, 0.0, p.x - x1});
    const double dy = std::max({y0 - p.y, 0.0, p.y - y1});
    return std::hypot(dx, dy);
}

} // namespace

// NearestWallRule

bool NearestWallRule::measure(const PolyEdge& line, CadPoint& nearest, double& distance) const {
    nearest = line.getClosestPointOnEdge2D(point, kTol);
    // A straight wall counts only where the point projects between its ends. For a wall from (0,
    // 0) to (5, 0), the point (3, 1) measures 1, while (7, 1) has its nearest point at the end and
    // is refused. Arcs are exempt from this.
    if (!line.isArc() && (nearest.isEqual2D(line.getStart(), kTol) || nearest.isEqual2D(line.getEnd(), kTol)))
        return false;
    distance = point.distance2D(nearest);
    return true;
}

bool NearestWallRule::offer(double distance) {
    // A later wall up to kTol farther than the best still takes over, so the order of the offers
    // matters. After 2.0, a distance of 2.000005 is accepted and 2.00002 is refused.
    if (any && distance > best + kTol)
        return false;
    // The best only ever goes down; otherwise a chain of near ties could drift away from the true
    // minimum.
    if (!any || distance < best)
        best = distance;
    any = true;
    return true;
}

bool walkNearestWall(Drawing& drawing, const CadPoint& point, CadPoint& nearest, PolyEdge& edge, double& thickness) {
    NearestWallRule rule(point);
    forEachWallLine(drawing, [&](const PolyEdge& line, double h) {
        CadPoint q;
        double d = 0.0;
        // Each accepted wall overwrites the one before, so the last accepted is the answer. The
        // outputs stay untouched when no wall is accepted.
        if (!rule.measure(line, q, d) || !rule.offer(d))
            return;
        nearest = q;
        edge = line;
        thickness = h;
    });
    return rule.found();
}

// WallLineIndex

WallLineIndex::WallLineIndex(Drawing& drawing) : drawing_(&drawing) {
    forEachWallLine(drawing, [&](const PolyEdge& line, double h) {
        walls_.push_back(WallLine{line, h, 0.0, 0.0, 0.0, 0.0});
    });
    // One mark per wall, compared with stamp_ to tell whether the current query has already
    // evaluated it.
    seen_.assign(walls_.size(), 0);
    buildGrid();
}

void WallLineIndex::buildGrid() {
    Box extent;
    std::vector<std::uint32_t> boxed;
    for (std::uint32_t i = 0; i < walls_.size(); ++i) {
        Box box;
        if (!nearestPointBox(walls_[i].line, box)) {
            // A wall without a usable box is never placed in a cell, so each query must look at it
            // directly.
            everywhere_.push_back(i);
            continue;
        }
        WallLine& w = walls_[i];
        w.x0 = box.x0;
        w.y0 = box.y0;
        w.x1 = box.x1;
        w.y1 = box.y1;
        extent.add(CadPoint(box.x0, box.y0, 0));
        extent.add(CadPoint(box.x1, box.y1, 0));
        boxed.push_back(i);
    }
    if (boxed.empty())
        return;
    originX_ = extent.x0;
    originY_ = extent.y0;
    const double width = extent.x1 - extent.x0, height = extent.y1 - extent.y0;
    // About one wall per cell.
    const double side = std::sqrt(width * height / double(boxed.size()));
    const auto cells = [&](double length) {
        return int(std::clamp(std::ceil(length / side), 1.0, double(kMaxCellsPerAxis)));
    };
    nx_ = cells(width);
    ny_ = cells(height);
    // Cells are square, and the larger quotient is taken so that the grid covers the extent in
    // both directions.
    cell_ = std::max(width / nx_, height / ny_);
    if (!(cell_ > 0.0) || !std::isfinite(cell_)) {
        // A grid the walls cannot be placed on: every wall is evaluated.
        everywhere_.insert(everywhere_.end(), boxed.begin(), boxed.end());
        std::sort(everywhere_.begin(), everywhere_.end());
        // Zero columns tell findNearest that there is no grid.
        nx_ = ny_ = 0;
        return;
    }
    // The clamp brings a box that ends exactly on the far border into the last column instead of
    // one past it.
    const auto column = [&](double x) { return std::clamp(int(std::floor((x - originX_) / cell_)), 0, nx_ - 1); };
    const auto row = [&](double y) { return std::clamp(int(std::floor((y - originY_) / cell_)), 0, ny_ - 1); };
    // Two passes: the counts per cell, then the walls in their cells (each cell's walls in the walk's order).
    cellStart_.assign(std::size_t(nx_) * std::size_t(ny_) + 1, 0);
    std::vector<std::uint32_t> placed;
    for (std::uint32_t i : boxed) {
        const WallLine& w = walls_[i];
        const int i0 = column(w.x0), i1 = column(w.x1), j0 = row(w.y0), j1 = row(w.y1);
        // A box over 8 by 8 cells is still placed; one over 9 by 8, with 72 cells, is not.
        if (long(i1 - i0 + 1) * long(j1 - j0 + 1) > kMaxCellsPerWall) {
            everywhere_.push_back(i);
            continue;
        }
        placed.push_back(i);
        for (int j = j0; j <= j1; ++j)
            for (int c = i0; c <= i1; ++c)
                ++cellStart_[std::size_t(j) * std::size_t(nx_) + std::size_t(c) + 1];
    }
    std::sort(everywhere_.begin(), everywhere_.end());
    // Counts were stored one place further on, so the running sum turns them into start positions.
    // Counts of 2, 0 and 3 become 0, 2, 2, 5, and the third cell owns entries 2 to 4.
    for (std::size_t k = 1; k < cellStart_.size(); ++k)
        cellStart_[k] += cellStart_[k - 1];
    cellWalls_.resize(cellStart_.back());
    // A moving write position per cell, kept apart so that cellStart_ itself stays intact for the
    // queries.
    std::vector<std::uint32_t> fill(cellStart_.begin(), cellStart_.end() - 1);
    for (std::uint32_t i : placed) {
        const WallLine& w = walls_[i];
        // The cells must be worked out just as in the counting pass, or the entries would run into
        // the next cell's range.
        for (int j = row(w.y0); j <= row(w.y1); ++j)
            for (int c = column(w.x0); c <= column(w.x1); ++c)
                cellWalls_[fill[std::size_t(j) * std::size_t(nx_) + std::size_t(c)]++] = i;
    }
}

void WallLineIndex::nextStamp() const {
    // When the counter wraps to 0, old marks could equal a new stamp, so all are reset and
    // counting restarts at 1.
    if (++stamp_ == 0) {
        std::fill(seen_.begin(), seen_.end(), 0);
        stamp_ = 1;
    }
}

void WallLineIndex::evaluate(std::uint32_t wall, const NearestWallRule& rule, std::vector<Candidate>& out,
                             double& best) const {
    // A wall can lie in several cells but becomes a candidate once per query. The marks belong to
    // the index, so two queries on the same index must not overlap.
    if (seen_[wall] == stamp_)
        return;
    seen_[wall] = stamp_;
    Candidate c{wall, 0.0, CadPoint()};
    if (!rule.measure(walls_[wall].line, c.nearest, c.distance))
        return;
    // A distance that is not a number gives the walk's rule no order to prune by.
    if (!std::isfinite(c.distance))
        best = std::nan("");
    else if (!std::isnan(best))
        best = std::min(best, c.distance);
    out.push_back(c);
}

double WallLineIndex::reachBeyond(const CadPoint& p, int bx0, int by0, int bx1, int by1) const {
    double reach = -1.0;
    const auto rect = [&](int c0, int r0, int c1, int r1) {
        if (c0 > c1 || r0 > r1)
            return;
        const double d = distanceToRect(p, originX_ + c0 * cell_, originY_ + r0 * cell_, originX_ + (c1 + 1) * cell_,
                                        originY_ + (r1 + 1) * cell_);
        reach = reach < 0.0 ? d : std::min(reach, d);
    };
    // The cells outside the block are split into four rectangles: everything left, everything
    // right, and the strips below and above it. On a 5 by 4 grid with a block of columns 1 to 2 in
    // row 1, these are column 0, columns 3 to 4, row 0 and rows 2 to 3. The result stays -1 when
    // the block covers the whole grid.
    rect(0, 0, bx0 - 1, ny_ - 1);
    rect(bx1 + 1, 0, nx_ - 1, ny_ - 1);
    rect(bx0, 0, bx1, by0 - 1);
    rect(bx0, by1 + 1, bx1, ny_ - 1);
    return reach;
}

bool WallLineIndex::findNearest(const CadPoint& point, CadPoint& nearest, PolyEdge& edge, double& thickness) const {
    if (walls_.empty())
        return false;
    NearestWallRule rule(point);
    std::vector<Candidate> candidates;
    double best = HUGE_VAL;
    nextStamp();
    const bool gridded = nx_ > 0 && finite(point);
    if (!gridded) {
        for (std::uint32_t i = 0; i < walls_.size(); ++i)
            evaluate(i, rule, candidates, best);
    } else {
        for (std::uint32_t i : everywhere_)
            evaluate(i, rule, candidates, best);
        // Allows for rounding in the cell borders and distances, so that the search does not stop
        // one ring too early.
        const double guard = 1e-6 + 1e-12 * (std::abs(point.x) + std::abs(point.y) + cell_ * (nx_ + ny_));
        // The comparison is made on doubles, since a point far off the grid could exceed the range
        // of int. Such a point starts from the nearest border cell.
        const auto clampedCell = [](double at, int count) {
            return at < 0.0 ? 0 : at >= double(count) ? count - 1 : int(at);
        };
        const int ci = clampedCell(std::floor((point.x - originX_) / cell_), nx_);
        const int cj = clampedCell(std::floor((point.y - originY_) / cell_), ny_);
        const auto visitCell = [&](int c, int r) {
            if (c < 0 || c >= nx_ || r < 0 || r >= ny_)
                return;
            const std::size_t k = std::size_t(r) * std::size_t(nx_) + std::size_t(c);
            for (std::uint32_t at = cellStart_[k]; at < cellStart_[k + 1]; ++at)
                evaluate(cellWalls_[at], rule, candidates, best);
        };
        // Rings of cells about the point's cell until no wall left unseen can come within the tolerance
        // of the nearest seen.
        for (int k = 0;; ++k) {
            // Only the border of the square is visited, as the inside was done in earlier rounds:
            // 1 cell for k = 0, 8 for k = 1, 16 for k = 2.
            for (int r = cj - k; r <= cj + k; ++r) {
                if (r == cj - k || r == cj + k) {
                    for (int c = ci - k; c <= ci + k; ++c)
                        visitCell(c, r);
                } else {
                    visitCell(ci - k, r);
                    visitCell(ci + k, r);
                }
            }
            const double reach = reachBeyond(point, std::max(ci - k, 0), std::max(cj - k, 0), std::min(ci + k, nx_ - 1),
                                             std::min(cj + k, ny_ - 1));
            // Ends when no cells remain, when pruning is impossible, or when every unvisited cell
            // is farther than any wall that could still win. With a best of 3.0, unvisited cells
            // at 2.5 call for another ring, and at 3.5 they end the search. Without a candidate
            // the rings go on to the grid's edge.
            if (reach < 0.0 || std::isnan(best) || (!candidates.empty() && reach - guard > best + kTol))
                break;
        }
    }
    if (gridded && std::isnan(best)) {
        candidates.clear();
        // A new stamp lets the walls already seen be evaluated again, so the list becomes
        // complete.
        nextStamp();
        for (std::uint32_t i = 0; i < walls_.size(); ++i)
            evaluate(i, rule, candidates, best);
    }
    // The walk's rule over every wall that can be its answer, in the walk's order.
    std::sort(candidates.begin(), candidates.end(),
              [](const Candidate& a, const Candidate& b) { return a.wall < b.wall; });
    // The rule has received no offers so far. Walls left out are farther than the best by more
    // than the tolerance, so they could not be the final answer of the full walk.
    const Candidate* taken = nullptr;
    for (const Candidate& c : candidates)
        if (rule.offer(c.distance))
            taken = &c;
    if (!taken)
        return false;
    nearest = taken->nearest;
    edge = walls_[taken->wall].line;
    thickness = walls_[taken->wall].thickness;
    return true;
}

// The index of the open series

namespace {
struct WallSeries {
    bool open = false;
    std::unique_ptr<WallLineIndex> index;
};
WallSeries& wallSeries() {
    // One series for the whole add-on, created on first use.
    static WallSeries series;
    return series;
}
} // namespace

const WallLineIndex* seriesWallIndex(Drawing& drawing) {
    WallSeries& series = wallSeries();
    // Null outside a series, so the caller must be ready to search without an index.
    if (!series.open)
        return nullptr;
    // Built on the first request and again for another drawing. The returned pointer is valid only
    // until the index is replaced or dropped.
    if (!series.index || !series.index->isFor(drawing))
        series.index = std::make_unique<WallLineIndex>(drawing);
    return series.index.get();
}

void openWallSeries() {
    wallSeries().open = true;
    // An index left from before is discarded, so a new series starts from the walls as they are at
    // its first request.
    wallSeries().index.reset();
}

void closeWallSeries() {
    wallSeries().open = false;
    wallSeries().index.reset();
}

void dropWallIndex() {
    // The series stays open, and the next request builds a new index; this is how walls changed
    // during a series come to be seen.
    wallSeries().index.reset();
}

} // namespace electrical
