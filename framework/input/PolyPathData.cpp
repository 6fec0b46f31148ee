/*
 * Keeps the state of the edge being entered and finds tangent arcs by intersecting two lines that
 * both hold the centre.
 */
#include "input/PolyPathData.h"

#include "geometry/LinearEquation.h"
#include "geometry/Tolerance.h"

namespace kestrova {

int PolyPathData::constructionClicks(int mode) {
    switch (mode) {
    case 2:
    case 4:
        return 1;
    case 3:
        return 2;
    default:
        return 0;
    }
}

void PolyPathData::setMode(int value) {
    if (value == mode)
        return;
    modeChanged = true;
    mode = value;
}

void PolyPathData::reset() {
    pending = 0;
    arc = CadArc();
}

std::optional<CadArc> tangentArc(const CadPoint& start, double angle, const CadPoint& end) {
    // The centre lies on the normal to the tangent at start and on the chord's perpendicular
    // bisector: start (0,0), angle 0 and end (1,1) give centre (0,1), counter-clockwise.
    const LinearEquation radius(angle + kPi / 2.0, start);
    const CadPoint middle((start.getX() + end.getX()) / 2.0, (start.getY() + end.getY()) / 2.0, start.getZ());
    const LinearEquation bisector(start.angleTo(end) + kPi / 2.0, middle);
    const std::optional<CadPoint> centre = radius.intersection(bisector, 1e-5);
    if (!centre)
        return std::nullopt;
    const bool clockwise = LinearEquation(angle, start).classifyPoint(end, 1e-5) == equationside::Right;
    return CadArc(*centre, start, end, clockwise);
}

} // namespace kestrova
