/*
 * Turns a member by carrying its placement as a point and two direction vectors.
 * RotateMember::apply derives the length and -y directions from the member's angles, rotates them
 * with the position about the axis, and hands all three to placeMember, which converts the
 * directions back to plan angle, incline and swivel. The rotaters are fixed at construction, so
 * one instance can turn a series of members.
 */
#include "timber/RotateMember.h"

#include <cmath>
#include <numbers>

#include "geometry/Leveller.h"
#include "geometry/Vector3.h"
#include "interface/ProgressWindow.h"
#include "timber/Blob.h"

namespace halvenk {

namespace {

constexpr double kTolerance = 1e-5;

// The plan angle of the direction, from the origin.
double planAngle(const CadPoint& direction) {
    return CadPoint(0.0, 0.0, 0.0).angleTo(direction);
}

} // namespace

void placeMember(Crafted& member, const CadPoint& position, const CadPoint& u, CadPoint v) {
    const CadPoint zero(0.0, 0.0, 0.0);
    const double angle = planAngle(u);
    const double elevation = zero.elevationTo(u);
    // Levelled along the new length, the -y direction against the level one gives the swivel.
    const Leveller leveller(Vector3(u), 0.0, kTolerance);
    // The -y direction of an unswivelled level member at this plan angle: with u along (0, 1, 0)
    // the angle is 90 degrees and w is (1, 0, 0).
    CadPoint w(std::cos(angle - std::numbers::pi / 2.0), std::sin(angle - std::numbers::pi / 2.0), 0.0);
    leveller.levelPoint(v);
    leveller.levelPoint(w);
    member.setPosition(position);
    member.setAngle(angle);
    member.setIncline(-elevation);
    member.setSwivel(planAngle(v) - planAngle(w));
}

RotateMember::RotateMember(const Line& axis, double angle, std::shared_ptr<ProgressWindow> progress)
    : origin(axis.getStart()), toAxis(-axis.getAngle(), kTolerance), fromAxis(axis.getAngle(), kTolerance),
      turn(-angle, kTolerance), axisAngle(-axis.getAngle()), progress(std::move(progress)) {}

bool RotateMember::apply(Crafted& member) {
    member.refresh();
    double incline = 0.0, swivel = 0.0;
    if (member.getIncline(incline) && member.getSwivel(swivel)) {
        int spots = 0;
        if (dynamic_cast<Blob*>(&member) && member.getSpotCount(spots) && spots == 0)
            member.updateSpots(true);
        // The member's own x and -y directions, in the axis frame.
        CadPoint u(1.0, 0.0, 0.0), v(0.0, -1.0, 0.0);
        const XRotater ownSwivel(swivel, kTolerance);
        const YRotater ownIncline(-incline, kTolerance);
        // axisAngle is already negated, so a member at 90 degrees and an axis at 30 give 60. The
        // directions thus start in the axis frame, and only the position still needs toAxis.
        const ZRotater ownAngle(member.getAngle() + axisAngle, kTolerance);
        for (CadPoint* d : {&u, &v}) {
            ownSwivel.rotatePoint(*d);
            ownIncline.rotatePoint(*d);
            ownAngle.rotatePoint(*d);
        }
        CadPoint p = member.getPosition() - origin;
        toAxis.rotatePoint(p);
        for (CadPoint* d : {&p, &u, &v}) {
            turn.rotatePoint(*d);
            fromAxis.rotatePoint(*d);
        }
        placeMember(member, p + origin, u, v);
    }
    if (!progress)
        return false;
    progress->step();
    return progress->isCancelled();
}

void rotateMember(Crafted& member, const Line& axis, double angle) {
    RotateMember(axis, angle).apply(member);
}

} // namespace halvenk
