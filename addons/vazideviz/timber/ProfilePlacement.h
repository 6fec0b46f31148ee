#pragma once
// Fitting a drawn polygon into a profile part: the user clicks the anchor (and, by type, the primary
// axis or the lathe axis and the side of the shape to lathe), the polygon is turned and moved into the
// part's frame, its block is written, the part's sizes, anchor and offsets are set and the part is
// stored. The caller places the new timber at the anchor with the plan angle given back plus a quarter
// turn.
#include "geometry/CadPolygon.h"
#include "input/RubberBander.h"

namespace kestrova {
class ObjectSource;
}

namespace halvenk {

using namespace kestrova;

// The lathe axis while the user picks the side: the held polygon drawn thick and solid.
class RubberSide : public RubberBander {
public:
    explicit RubberSide(const CadPolygon& held) : held(held) {}
    void draw(const CadPoint& lastPosition, const PolyPoint& node, bool takeCursor, bool accepted) override;

    CadPolygon held;
};

// value: the thickness (elevation), the length (section, poly-extrusion) or the sweep in radians
// (lathe). point receives the anchor, angle the plan angle less a quarter turn. False when an input
// is cancelled (the part is then neither changed nor stored) or the store fails.
bool placeProfile(ObjectSource& part, CadPolygon& polygon, int type, double value, CadPoint& point, double& angle);

// The steps after the clicks: the polygon (with P, the anchor) already turned by the type's axis,
// turned a quarter clockwise, moved to the origin, written and sized. Stores the part; its result.
bool fitProfile(ObjectSource& part, CadPolygon& polygon, int type, double value, CadPoint& point, CadPoint anchor,
                double angle);

// A new part of the profile type's template, detached from it: all its sections read, the first details
// byte set, the template's family as its parent and the all-zero own family, first part flag off and
// second on. Owned by the caller; null for a type outside 0 to 3 or a template that is not loaded.
ObjectSource* makeProfileSource(int type);

} // namespace halvenk
