#pragma once
// SplinePolygonMemo: the polygon of a spline with the host's direction entry per vertex, kept by the
// memo beside the polygon by vertex index (vertices are plain PolyPoints).
// A spline polygon is one open contour without arcs; its coordinates start at index 0 with no
// placeholder and no closing coordinate, and its direction handle holds one entry per vertex.
#include <vector>

#include "elements/PolygonMemo.h"
#include "geometry/PolyPoint.h"

namespace kestrova {

class SplinePolygonMemo : public PolygonMemo {
public:
    // Whether the element writes no direction entries (the owning element decides).
    virtual bool hasNoDirections() const = 0;

    // The direction entry of the vertex at the index (zeros for a vertex without one).
    const hostapi::SplineDirection& getDirection(int index) const;
    void setDirection(int index, const hostapi::SplineDirection& entry);
    void clearDirections() { directions.clear(); }

    // A vertex without sweep; the store's direction entry of the index (zeros past the handle's end or
    // without a handle) becomes its direction. Reading vertex 0 drops the directions held before.
    PolyPoint* makeVertex(MemoStore& store, int index, const CadPoint& point, int id, double angle) override;
    bool hasPlainVertices() const override { return false; }
    // The vertex's direction entry (zeros without one) when the store has a direction handle.
    void vertexWritten(const PolyPoint& vertex, MemoStore& store, int index) override;
    bool isClosed() const override { return false; }
    bool isOneBased() const override { return false; }
    bool skipsFirstCoordinate() const override { return false; }
    bool writesAllContours() const override { return false; }
    // One contour, no arcs, as many vertices as the store's coordinate handle holds.
    PolygonCounts getSourceCounts(MemoStore& store) const override;
    // False without vertices; the direction handle (unless hasNoDirections) and the coordinate handle.
    bool allocateHandles(MemoStore& store, const PolygonCounts& counts, PolygonHandles& out) override;
    // False without vertices or without coordinates; the spline has no contour ends and no arcs.
    bool getHandles(MemoStore& store, const PolygonCounts& counts, PolygonHandles& out) override;

private:
    std::vector<hostapi::SplineDirection> directions;
};

} // namespace kestrova
