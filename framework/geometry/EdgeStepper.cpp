#include "geometry/EdgeStepper.h"

#include "geometry/Tolerance.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace kestrova {

EdgeStepper::EdgeStepper(const CadPoint& start, const PolyPoint& end, bool includeStart, bool includeEnd,
                         double chordTolerance)
    : straight(false), arc(start, end) {
    double r = arc.radius;
    double t = chordTolerance;
    if (!arc.valid(kTolerance) || std::fabs(r - 2.0 * t) <= kTolerance || 2.0 * t - r > kTolerance)
        return;
    double a = 2.0 * std::acos(r / (r + t));
    if (std::fabs(std::fmod(kTwoPi, a)) > kTolerance)
        a = kTwoPi / (std::trunc(kTwoPi / a) + 1.0);
    stepAngle = a;

    bool counterClockwise = arc.sweep >= 0.0;
    double lo = counterClockwise ? arc.startAngle : arc.startAngle + arc.sweep;
    double hi = counterClockwise ? arc.startAngle + arc.sweep : arc.startAngle;
    if (hi < lo)
        hi += kTwoPi;
    bool includeLower = counterClockwise ? includeStart : includeEnd;
    bool includeUpper = counterClockwise ? includeEnd : includeStart;

    // A lower end that rounding puts just below a step counts as on it: otherwise the included
    // end and that step would give the same point twice.
    double lowerIndex = lo / a;
    if (std::fabs(lowerIndex - std::round(lowerIndex)) <= 1e-9)
        lowerIndex = std::round(lowerIndex);
    first = static_cast<int>(std::trunc(lowerIndex));
    if (!includeLower) {
        first = static_cast<int>(std::trunc(lowerIndex)) + 1;
        lo = first * a;
    }
    last = static_cast<int>(std::trunc(hi / a));
    double u = std::fabs(std::fmod(hi, a));
    if (!includeUpper) {
        if (u <= kTolerance)
            last -= 1;
        hi = last * a;
    } else if (u > kTolerance) {
        last += 1;
    }
    if (lo > hi)
        lo = hi;
    last = std::max(last, first);
    if (!counterClockwise) {
        std::swap(first, last);
        std::swap(lo, hi);
    }
    arc.startAngle = lo;
    arc.sweep = hi - lo;
}

EdgeStepper::EdgeStepper(const CadPoint& start, const PolyPoint& end, double step)
    : straight(true), edge(start, end), stepLength(std::fabs(step)) {
    if (stepLength > kTolerance) {
        double length = edge.getLength();
        last = static_cast<int>(std::trunc(length / stepLength)) + 1;
        remainder = std::fmod(length, stepLength);
        if (std::fabs(remainder - stepLength) <= kTolerance)
            remainder = 0.0;
    }
}

CadPoint EdgeStepper::getStraightPoint() const {
    PolyEdge walked(edge);
    walked.reverse();
    walked.extend(-current * stepLength);
    walked.reverse();
    return walked.start;
}

} // namespace kestrova
