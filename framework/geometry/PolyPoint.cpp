#include "geometry/PolyPoint.h"

#include "geometry/InterPoint.h"
#include "geometry/Line.h"
#include "geometry/LinearEquation.h"
#include "geometry/Tolerance.h"

#include <algorithm>
#include <cmath>

namespace kestrova {

PolyPoint* PolyPoint::clone() const {
    return new PolyPoint(*this);
}

double PolyPoint::distance2D(const CadPoint& other) const {
    return CadPoint::distance2D(other);
}

bool PolyPoint::isArc() const {
    return std::fabs(sweep) > kTolerance;
}

void PolyPoint::setSweepFromChord(const Line& centreToStart) {
    const CadPoint& centre = centreToStart.start;
    const CadPoint& startPoint = centreToStart.end;
    double radius = centre.CadPoint::distance2D(startPoint);
    if (CadPoint::operator==(startPoint)) {
        sweep = kTwoPi;
        return;
    }
    double d = startPoint.CadPoint::distance2D(*this);
    // A chord a rounding step longer than the diameter is the half circle, never NaN.
    double ratio = radius > 0.0 ? std::clamp(d / (2.0 * radius), -1.0, 1.0) : 1.0;
    sweep = 2.0 * std::asin(ratio);
    auto equation = LinearEquation::makeFromLine(centreToStart);
    if (equation && equation->classifyPoint(*this, kTolerance) == position::Inside)
        sweep = -sweep;
}

void PolyPoint::setSweepFromTangent(const Line& tangent) {
    auto equation = LinearEquation::makeFromLine(tangent);
    int side = equation ? equation->classifyPoint(*this, kTolerance) : position::None;
    if (side != position::Outside && side != position::Inside) {
        sweep = 0.0;
        return;
    }
    double theta = normalisedAngle(tangent.end.angleTo(*this) - tangent.getAngle());
    sweep = side == position::Outside ? 2.0 * theta : -2.0 * (kTwoPi - theta);
}

} // namespace kestrova
