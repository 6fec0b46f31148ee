#include "geometry/EdgeStepper.h"

#include "geometry/Tolerance.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <utility>

namespace kestrova {

EdgeStepper::EdgeStepper(const CadPoint& start, const PolyPoint& end, bool includeStart, bool includeEnd,
                         double chordTolerance)
    : straight(false), arc(start, end) {
    double r = arc.radius;
    double t = chordTolerance;
    // A tolerance that is not a positive number gives no step: the stepper is at its end at once.
    if (!(t > 0.0) || !std::isfinite(t) || !std::isfinite(r))
        return;
    if (!arc.valid(kTolerance) || std::fabs(r - 2.0 * t) <= kTolerance || 2.0 * t - r > kTolerance)
        return;
    double a = 2.0 * std::acos(r / (r + t));
    // Steps too fine for 32-bit indices are widened to a whole-turn count that fits.
    a = std::max(a, kTwoPi / kMaxStepsPerTurn);
    if (!(a > 0.0))
        return;
    if (std::fabs(std::fmod(kTwoPi, a)) > kTolerance)
        a = kTwoPi / (std::trunc(kTwoPi / a) + 1.0);
    stepAngle = a;

    bool counterClockwise = arc.sweep >= 0.0;
    double lo = counterClockwise ? arc.startAngle : arc.startAngle + arc.sweep;
    double hi = counterClockwise ? arc.startAngle + arc.sweep : arc.startAngle;
    if (hi < lo)
        hi += kTwoPi;
    // Angles beyond a few turns (a start angle set far out) are brought back near the first turn,
    // keeping the step grid, so that the indices stay small.
    if (std::fabs(lo) > 2.0 * kTwoPi || std::fabs(hi) > 2.0 * kTwoPi) {
        double turns = std::floor(lo / kTwoPi) * kTwoPi;
        if (!std::isfinite(turns) || hi - lo > 2.0 * kTwoPi)
            return;
        lo -= turns;
        hi -= turns;
    }
    bool includeLower = counterClockwise ? includeStart : includeEnd;
    bool includeUpper = counterClockwise ? includeEnd : includeStart;

    // Indices round toward minus infinity, so that the step next to a negative lower angle is the
    // one above it and no chord spans more than one step. A lower end that rounding puts just below
    // a step counts as on it: otherwise the included end and that step would give the same point
    // twice.
    double lowerIndex = lo / a;
    if (std::fabs(lowerIndex - std::round(lowerIndex)) <= 1e-9)
        lowerIndex = std::round(lowerIndex);
    first = static_cast<int>(std::floor(lowerIndex));
    if (!includeLower) {
        first += 1;
        lo = first * a;
    }
    double upperIndex = std::floor(hi / a);
    last = static_cast<int>(upperIndex);
    double u = std::fabs(hi - upperIndex * a);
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
    double length = edge.getLength();
    if (stepLength > kTolerance && std::isfinite(stepLength) && std::isfinite(length)) {
        // An edge of more steps than an index holds stops at the largest index.
        double steps = std::trunc(length / stepLength) + 1.0;
        last = steps < double(INT_MAX) ? static_cast<int>(steps) : INT_MAX;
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
