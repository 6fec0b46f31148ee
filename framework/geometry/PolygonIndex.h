#pragma once
// A grid over the edges of a polygon (every contour) for the intersection and classification
// operations. A query hands out the edges that may meet a box or a segment in the order in which the
// polygon operations visit edges (each contour's edges from the last down, the outline first and
// then the holes from the last to the first), so that indexed and plain visits give the same points
// in the same order.
#include "geometry/Cube.h"
#include "geometry/InterPoint.h"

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

    double margin() const { return margin_; }
    std::size_t size() const { return edges_.size(); }
    // The edges (in visiting order) whose grown bounds meet the box.
    void query(double x0, double y0, double x1, double y1, std::vector<const Edge*>& out) const;
    // The edges (in visiting order) whose grown bounds may meet the segment.
    void querySegment(const CadPoint& p, const CadPoint& q, std::vector<const Edge*>& out) const;

private:
    // Calls visit(cx0, cy0, cx1, cy1) for the cell ranges the segment passes through, until it
    // returns false.
    template <class Visit> void walkSegment(const CadPoint& p, const CadPoint& q, const Visit& visit) const;
    void collect(int cx0, int cy0, int cx1, int cy1) const;
    void finish(std::vector<const Edge*>& out, double x0, double y0, double x1, double y1) const;
    int cellX(double x) const;
    int cellY(double y) const;

    double margin_;
    std::vector<Edge> edges_; // in visiting order
    double originX_ = 0, originY_ = 0, cell_ = 1;
    double extentX_ = 0, extentY_ = 0; // the far corner of the edges' grown bounds
    int columns_ = 1, rows_ = 1;
    std::vector<int> cellStart_; // CSR: edges of cell c are items_[cellStart_[c] .. cellStart_[c+1])
    std::vector<int> items_;
    mutable std::vector<unsigned> seen_;
    mutable unsigned epoch_ = 0;
    mutable std::vector<int> found_;
};

// What classifyPoint keeps between calls on an unchanged polygon: its bounds, the ray direction
// and the edge index, with a copy of every vertex to tell whether the polygon changed.
class PolygonIndex {
public:
    // The index of the polygon, rebuilt when its vertices changed since the last call.
    static const PolygonIndex& of(const CadPolygon& polygon);

    int classifyPoint(const CadPolygon& polygon, const CadPoint& point, double tolerance) const;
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
    // The ray directions to choose from: the ray direction, then the middles of the gaps between
    // the straight edges' directions nearest to it turned by a quarter, a half and three quarters of
    // a half turn; each also reversed.
    std::vector<double> rayDirections_;
    std::unique_ptr<EdgeIndex> edges_;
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
