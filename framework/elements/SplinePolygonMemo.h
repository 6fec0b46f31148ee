#pragma once
// SplinePolygonMemo: the polygon of a spline with the host's direction entry per vertex (SplinePoint).
// A spline polygon is one open contour without arcs; its coordinates start at index 0 with no
// placeholder and no closing coordinate, and its direction handle holds one entry per vertex.
#include "elements/PolygonMemo.h"
#include "geometry/PolyPoint.h"

namespace kestrova {

class SplinePoint : public PolyPoint {
public:
    SplinePoint() = default;
    SplinePoint(const CadPoint& point, const hostapi::SplineDirection* entry)
        : PolyPoint(point, 0.0, 0), direction(entry ? *entry : hostapi::SplineDirection{}) {}
    SplinePoint(const CadPoint& point, double lenPrev, double lenNext, double angle)
        : PolyPoint(point, 0.0, 0), direction{lenPrev, lenNext, angle} {}
    SplinePoint* clone() const override { return new SplinePoint(*this); }

    virtual hostapi::SplineDirection* getDirection() { return &direction; }
    const hostapi::SplineDirection& getDirectionEntry() const { return direction; }

private:
    hostapi::SplineDirection direction;
};

class SplinePolygonMemo : public PolygonMemo {
public:
    // Whether the element writes no direction entries (the owning element decides).
    virtual bool hasNoDirections() const = 0;

    // A SplinePoint with the store's direction entry of the index (zeros past the handle's end or
    // without a handle).
    PolyPoint* makeVertex(MemoStore& store, int index, const CadPoint& point, int id, double angle) override;
    // The vertex's direction entry (zeros for a plain PolyPoint) when the store has a direction handle.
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
};

} // namespace kestrova
