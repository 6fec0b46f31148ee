#pragma once
// PolyPathData: the state a poly-path input shares between its path, palette and rubber bander: the
// edge kind being entered, the construction clicks given for it so far and the pending arc.
//
// Edge kinds (modes): 0 straight, 1 arc tangent to the previous edge, 2 arc tangent to a vector the
// user gives (one construction click: the vector's end), 3 arc through three points (two construction
// clicks on the circle), 4 arc around a centre (one construction click: the centre). Construction
// clicks sit at the end of the path until their edge is finished.
#include <cstdint>
#include <optional>

#include "geometry/CadArc.h"
#include "geometry/CadPoint.h"

namespace kestrova {

class CadPolygon;

class PolyPathData {
public:
    PolyPathData() = default;
    PolyPathData(const PolyPathData&) = default;
    PolyPathData& operator=(const PolyPathData&) = default;
    virtual ~PolyPathData() = default;

    // The construction clicks an edge of the mode takes before its end click.
    static int constructionClicks(int mode);

    // Notes a change of the mode.
    void setMode(int value);
    // Forgets the construction clicks and the pending arc.
    void reset();
    void addPending() { ++pending; }

    CadArc arc;
    int mode = 0;
    bool modeChanged = false;
    CadPolygon* path = nullptr;
    std::int16_t pending = 0;
};

// The arc from start through end whose direction at start is the angle; none when end lies on the
// line through start at that angle (within 1e-5). Clockwise when end lies right of that line.
std::optional<CadArc> tangentArc(const CadPoint& start, double angle, const CadPoint& end);

} // namespace kestrova
