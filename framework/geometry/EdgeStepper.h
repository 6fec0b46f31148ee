#pragma once
// EdgeStepper: walks one edge in equal steps. An arc is stepped by angle so that chords stay within
// a tolerance of the arc (index k stands for the angle k * step from +x, so arcs on one circle share
// their intermediate points); a straight edge is stepped by length and reports the remainder after
// the last whole step, for callers walking a chain at constant spacing.
#include "geometry/CadArc.h"
#include "geometry/PolyEdge.h"

#include <cmath>

namespace kestrova {

class EdgeStepper {
public:
    // The finest arc step: a whole turn of at most this many steps keeps every index within 32 bits.
    static constexpr double kMaxStepsPerTurn = double(1 << 28);

    // An arc walk of the edge start -> end (end carries the sweep).
    EdgeStepper(const CadPoint& start, const PolyPoint& end, bool includeStart, bool includeEnd, double chordTolerance);
    // A straight walk by length.
    EdgeStepper(const CadPoint& start, const PolyPoint& end, double stepLength);
    EdgeStepper(const EdgeStepper&) = default;
    EdgeStepper& operator=(const EdgeStepper&) = default;
    ~EdgeStepper() = default;

    void advance() {
        int target = last - first;
        if (current != target)
            current += target < 0 ? -1 : 1;
    }
    EdgeStepper& operator++() {
        advance();
        return *this;
    }
    EdgeStepper operator++(int) {
        EdgeStepper copy(*this);
        advance();
        return copy;
    }
    bool isAtEnd() const { return current == last - first; }
    CadPoint getPoint() const {
        if (straight)
            return getStraightPoint();
        double angle = current == last - first ? arc.startAngle + arc.sweep
                       : current == 0          ? arc.startAngle
                                               : (first + current) * stepAngle;
        // The centre moved by the radius along the angle (CadPoint::movePolar).
        return CadPoint(arc.centre.x + arc.radius * std::cos(angle), arc.centre.y + arc.radius * std::sin(angle),
                        arc.centre.z);
    }

    bool isStraight() const { return straight; }
    const PolyEdge& getEdge() const { return edge; }
    double getStepLength() const { return stepLength; }
    double getRemainder() const { return remainder; }
    const CadArc& getArc() const { return arc; }
    double getStepAngle() const { return stepAngle; }
    int getCurrent() const { return current; }
    int getFirst() const { return first; }
    int getLast() const { return last; }

private:
    CadPoint getStraightPoint() const;

    bool straight = false;
    PolyEdge edge;
    double stepLength = 0.0;
    double remainder = 0.0;
    CadArc arc;
    double stepAngle = 0.0;
    int current = 0;
    int first = 0;
    int last = 0;
};

} // namespace kestrova
