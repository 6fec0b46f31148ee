#pragma once
// A grid over the edges of a polygon (every contour) for the intersection and classification
// operations. A query hands out the edges that may meet a box or a segment in the order in which the
// polygon operations visit edges (each contour's edges from the last down, the outline first and
// then the holes from the last to the first), so that indexed and plain visits give the same points
// in the same order.
#include "geometry/Cube.h"
#include "geometry/InterPoint.h"
#include "geometry/RayCrossings.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace kestrova {

class CadPolygon;
class Line;

class EdgeIndex {
public:
    struct Edge {
        int contour;           // 0 outline, k+1 hole k
        int end;               // the index of the edge's end vertex, as the visits stamp it
        double x0, y0, x1, y1; // plan bounds, grown by the index's margin
    };

    // Indexes every edge of every contour with bounds grown by margin.
    EdgeIndex(const CadPolygon& polygon, double margin);
    // Whether the polygon's coordinates are finite and its sweeps within a turn, so that indexed
    // visits give the plain visits' points; other polygons take the plain visits.
    static bool canIndex(const CadPolygon& polygon);

    double margin() const { return margin_; }
    std::size_t size() const { return edges_.size(); }
    // The edges (in visiting order) whose grown bounds meet the box.
    void query(double x0, double y0, double x1, double y1, std::vector<const Edge*>& out) const;
    // The edges (in visiting order) whose grown bounds may meet the segment.
    void querySegment(const CadPoint& p, const CadPoint& q, std::vector<const Edge*>& out) const;
    // A buffer for one query's edges, kept by the index so that repeated queries allocate nothing;
    // valid until the next query that fills it (queries on one index run one at a time, as the marks
    // of seen edges already require).
    std::vector<const Edge*>& results() const { return results_; }
    const Edge& edgeAt(std::size_t i) const { return edges_[i]; }
    std::size_t positionOf(const Edge* e) const { return std::size_t(e - edges_.data()); }
    // The distance from (x, y) to the far side of the grid along an axis: 0 +x, 1 +y, 2 -x, 3 -y.
    double reachAlong(double x, double y, int quarter) const {
        switch (quarter & 3) {
        case 0:
            return extentX_ - x;
        case 1:
            return extentY_ - y;
        case 2:
            return x - originX_;
        default:
            return y - originY_;
        }
    }
    // Calls visit(i) once for every edge i (a position in visiting order) registered in a cell that
    // the axis ray from (x, y) passes: 0 +x, 1 +y, 2 -x, 3 -y.
    template <class Visit> void alongAxis(double x, double y, int quarter, const Visit& visit) const {
        if (edges_.empty())
            return;
        nextEpoch();
        int cx = cellX(x), cy = cellY(y);
        auto cell = [&](int column, int row) {
            std::size_t c = std::size_t(row) * std::size_t(columns_) + std::size_t(column);
            for (int i = cellStart_[c]; i < cellStart_[c + 1]; ++i) {
                int edge = items_[std::size_t(i)];
                if (seen_[std::size_t(edge)] != epoch_) {
                    seen_[std::size_t(edge)] = epoch_;
                    visit(std::size_t(edge));
                }
            }
        };
        switch (quarter & 3) {
        case 0:
            for (int column = cx; column < columns_; ++column)
                cell(column, cy);
            break;
        case 1:
            for (int row = cy; row < rows_; ++row)
                cell(cx, row);
            break;
        case 2:
            for (int column = cx; column >= 0; --column)
                cell(column, cy);
            break;
        default:
            for (int row = cy; row >= 0; --row)
                cell(cx, row);
            break;
        }
    }

private:
    // Calls visit(cx0, cy0, cx1, cy1) for the cell ranges the segment passes through, until it
    // returns false.
    template <class Visit> void walkSegment(const CadPoint& p, const CadPoint& q, const Visit& visit) const;
    void collect(int cx0, int cy0, int cx1, int cy1) const;
    void finish(std::vector<const Edge*>& out, double x0, double y0, double x1, double y1) const;
    int cellX(double x) const {
        double c = std::floor((x - originX_) / cell_);
        return c >= 0.0 ? (c < double(columns_ - 1) ? int(c) : columns_ - 1) : 0;
    }
    int cellY(double y) const {
        double c = std::floor((y - originY_) / cell_);
        return c >= 0.0 ? (c < double(rows_ - 1) ? int(c) : rows_ - 1) : 0;
    }
    // A new mark for the edges seen by one query; the marks restart when the counter wraps.
    void nextEpoch() const {
        if (++epoch_ == 0) {
            std::fill(seen_.begin(), seen_.end(), 0u);
            epoch_ = 1;
        }
    }

    double margin_;
    std::vector<Edge> edges_; // in visiting order
    double originX_ = 0, originY_ = 0, cell_ = 1;
    double extentX_ = 0, extentY_ = 0;                   // the far corner of the edges' grown bounds
    double lowX_ = 0, lowY_ = 0, highX_ = 0, highY_ = 0; // the grown bounds of all edges, as they are
    int columns_ = 1, rows_ = 1;
    std::vector<int> cellStart_; // CSR: edges of cell c are items_[cellStart_[c] .. cellStart_[c+1])
    std::vector<int> items_;
    mutable std::vector<unsigned> seen_;
    mutable unsigned epoch_ = 0;
    mutable std::vector<int> found_;
    mutable std::vector<const Edge*> results_;
};

// What classifyPoint keeps between calls on an unchanged polygon: its bounds, the ray direction
// and the edge index, with a copy of every vertex to tell whether the polygon changed.
class PolygonIndex {
public:
    // The index of the polygon, rebuilt when its vertices changed since the last call.
    static const PolygonIndex& of(const CadPolygon& polygon);

    // classifyPoint of a finite point through the edge grid. Answers as the plain path does: the
    // parity count is exact, so a ray along an axis, leaving the grid soonest, gives the plain
    // path's answer for every closed contour; with an open contour the plain path's ray is cast.
    int classifyPoint(const CadPolygon& polygon, const CadPoint& point, double tolerance) const;
    // Whether classification at the tolerance may go through the index: the tolerance is well
    // above the rounding of the polygon's coordinates.
    bool serves(double tolerance) const { return tolerance >= 1e-12 * (scale_ + 1.0); }
    // closestBoundaryPoint2D from the edges near the point: the same edge as the plain visit, ties
    // going to the edge visited first.
    InterPoint closestBoundaryPoint2D(const CadPolygon& polygon, const CadPoint& point, bool withHoles,
                                      double tolerance) const;

private:
    explicit PolygonIndex(const CadPolygon& polygon);
    bool matches(const CadPolygon& polygon) const;

    std::vector<std::uint64_t> snapshot_; // per contour: size, closed, then x, y, sweep of each vertex
    std::unique_ptr<Cube> bounds_;
    double rayDirection_ = 0.0;
    bool allClosed_ = true;
    bool usable_ = true; // false for coordinates that are not finite or sweeps beyond a turn
    double scale_ = 0.0; // the largest coordinate magnitude
    std::unique_ptr<EdgeIndex> edges_;
    std::vector<RayEdge> rayEdges_;    // the edges of edges_ by position, for the parity count
    std::unordered_map<int, int> ids_; // vertex id -> the last outline index carrying it
    friend class CadPolygon;
    friend class PolygonFreeze;
};

// Marks a polygon as unchanged for the scope of an operation that only reads it, so that its
// classification index is used without checking the vertices on every call.
class PolygonFreeze {
public:
    explicit PolygonFreeze(const CadPolygon& polygon);
    ~PolygonFreeze();
    PolygonFreeze(const PolygonFreeze&) = delete;
    PolygonFreeze& operator=(const PolygonFreeze&) = delete;

private:
    const CadPolygon& polygon_;
};

} // namespace kestrova
