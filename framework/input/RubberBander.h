#pragma once
// RubberBander: draws the feedback of an interactive input while the cursor moves. A path calls
// reset before each host input request and draw on every cursor move; the base draws nothing.
#include "geometry/CadPoint.h"
#include "geometry/PolyPoint.h"

namespace kestrova {

class RubberBander {
public:
    RubberBander() = default;
    RubberBander(const RubberBander&) = default;
    RubberBander& operator=(const RubberBander&) = default;
    virtual ~RubberBander() = default;

    // Banders that keep state clear it here.
    virtual void reset();
    // lastPosition: the path's last node as reported for the pending node; node: the pending node;
    // takeCursor: the position comes from a cursor move (otherwise draw what was drawn before);
    // accepted: the guide's verdict on the node.
    virtual void draw(const CadPoint& lastPosition, const PolyPoint& node, bool takeCursor, bool accepted);
};

} // namespace kestrova
