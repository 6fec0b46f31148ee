#pragma once
// PolyPathBander: the feedback of a poly-path input: the fixed edges thin, and the edge being entered
// by its kind: a thick line to the cursor, the tangent arc it would make, or the circle of a
// three-point or centred arc with the pending arc to the cursor. The pending arc goes to the shared
// data, where the path takes it when the edge is finished.
//
// The direction of an arc to the cursor follows the cursor's moves across the start: into the quarter
// clockwise of the start makes it clockwise, into the quarter counter-clockwise of it the opposite.
#include "geometry/CadArc.h"
#include "geometry/CadPolygon.h"
#include "input/RubberBander.h"

namespace kestrova {

class PolyPathData;

class PolyPathBander : public RubberBander {
public:
    explicit PolyPathBander(PolyPathData* data = nullptr);
    PolyPathBander(const PolyPathBander&) = default;
    PolyPathBander& operator=(const PolyPathBander&) = default;
    ~PolyPathBander() override = default;

    // Only lastPosition and node are used.
    void draw(const CadPoint& lastPosition, const PolyPoint& node, bool takeCursor, bool accepted) override;

    PolyPathData* data = nullptr;
    CadPolygon sectorA{5, 0, true};
    CadPolygon sectorB{5, 0, true};
    int lastSide = 0;
    bool clockwise = true;

private:
    void clearSectors();
    // 2 in the quarter clockwise of the start, 4 in the one counter-clockwise of it, 6 in both, 0 in
    // neither; the sectors are built on first use for the circle and start.
    int classifySide(const CadPoint& point, const CadPoint& centre, const CadPoint& start);
    void drawArcToCursor(const CadPoint& centre, const CadPoint& start, const CadPoint& cursor);
};

} // namespace kestrova
