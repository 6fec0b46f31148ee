#pragma once
// PolyPoint: a polygon vertex with the sweep of the edge that ends at it (the edge from the
// previous vertex) and a vertex id. A sweep within 1e-5 of 0 means a straight edge.
#include "geometry/CadPoint.h"
#include "geometry/Tolerance.h"

namespace kestrova {

class Line;

class PolyPoint : public CadPoint {
public:
    double sweep = 0.0;
    int id = 0;

    PolyPoint() = default;
    PolyPoint(const CadPoint& point, double sweep, int id) : CadPoint(point), sweep(sweep), id(id) {}
    PolyPoint(const hostapi::Coord& coord, double sweep, int id) : CadPoint(coord, 0.0), sweep(sweep), id(id) {}
    PolyPoint(const PolyPoint&) = default;
    PolyPoint& operator=(const PolyPoint&) = default;
    using CadPoint::operator=;
    ~PolyPoint() override = default;

    PolyPoint* clone() const override;
    double distance2D(const CadPoint& other) const override;

    double getSweep() const { return sweep; }
    void setSweep(double value) { sweep = value; }
    int getId() const { return id; }
    void setId(int value) { id = value; }
    bool isArc() const;

    // Makes this vertex the end of an arc whose centre is the line's start and whose start point
    // is the line's end.
    void setSweepFromChord(const Line& centreToStart);
    // Makes this vertex the end of an arc that leaves the line's end tangentially.
    void setSweepFromTangent(const Line& tangent);
};

} // namespace kestrova
