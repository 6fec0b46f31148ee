#pragma once
// RotateMember: turns timber members rigidly about an axis in space. It recomputes each member's
// position, plan angle, incline and swivel so that the member lands where the rotation takes it; the
// library part redraws itself from those values. Members change in memory only: writing them back is
// the caller's work.
#include <memory>

#include "geometry/CadPoint.h"
#include "geometry/Line.h"
#include "geometry/Rotater.h"

namespace kestrova {
class ProgressWindow;
}

namespace halvenk {

using namespace kestrova;

class Crafted;

class RotateMember {
public:
    // The axis runs from its start along its plan direction; the angle turns about it (radians). With a
    // progress window, each member is one step.
    RotateMember(const Line& axis, double angle, std::shared_ptr<ProgressWindow> progress = nullptr);

    // Turns the member (one without "incline" or "swivel" stays as it was); true when the user
    // cancelled the progress window.
    bool apply(Crafted& member);

private:
    CadPoint origin;
    ZRotater toAxis;
    ZRotater fromAxis;
    XRotater turn;
    double axisAngle;
    std::shared_ptr<ProgressWindow> progress;
};

// Places the member at the position with its length along u and its -y direction along v (model
// directions): its plan angle, incline and swivel follow; in memory only.
void placeMember(Crafted& member, const CadPoint& position, const CadPoint& u, CadPoint v);

// Turns one member about the axis, without a progress window.
void rotateMember(Crafted& member, const Line& axis, double angle);

} // namespace halvenk
