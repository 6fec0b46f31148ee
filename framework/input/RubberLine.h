#pragma once
// RubberLine: draws temporary feedback lines through the host while an input runs: straight lines,
// arcs (as chords) and polygons, solid or dashed, thin or thick. Dash and gap are screen pixels; a
// model length follows from the window's model length per pixel. Every operation answers false at
// the first line the host refuses (the rest is not drawn).
#include <cstdint>

#include "geometry/CadArc.h"
#include "geometry/CadPoint.h"
#include "geometry/CadPolygon.h"
#include "geometry/Line.h"
#include "geometry/PolyPoint.h"

namespace kestrova {

class RubberLine {
public:
    RubberLine(bool thick, bool dashed) : thick(thick), dashed(dashed) {}

    // One straight segment as it is.
    bool drawSegment(const Line& line) const;
    // Solid, or dashed: dashes of dash pixels with gaps of gap pixels from the start; a last dash
    // that would pass the end is left out.
    bool drawLine(const Line& line) const;
    // At most 36 chords, each drawn as a line; a dashed arc gets one chord per dash-and-gap period
    // and nothing when it has fewer than 3.
    bool drawArc(const CadArc& arc) const;
    // Straight when the end's sweep is within 1e-5 of 0, else the arc of that sweep.
    bool drawEdge(const CadPoint& start, const PolyPoint& end) const;
    // Every edge from the last towards the first; the closing edge only when closed.
    bool drawPolygon(const CadPolygon& polygon) const;

    bool thick = false;
    bool dashed = false;
    std::int16_t gapLength = 3;
    std::int16_t dashLength = 1;
};

} // namespace kestrova
