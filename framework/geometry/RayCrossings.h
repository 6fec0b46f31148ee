#pragma once
// The parity count of point classification: how many times a ray from a point crosses the edges of
// a polygon. Each edge is taken in the ray's frame (u along the ray, w across it, left positive) and
// a vertex counts as lying above the ray's line when its w is positive, below otherwise. An edge
// crosses when its ends lie on different sides; an arc is first cut at the points where it turns
// back across the ray's direction, so that every piece runs monotonically across, and its circle's
// ends are joined to its vertices by straight pieces (a closed path whatever rounding put between
// them, so that the parity does not depend on the ray's direction). A crossing counts
// when it lies ahead of the point (u > 0). Every passage of the boundary through the ray's line
// therefore counts once, whatever vertices or tangents lie on the line, and the parity is the true
// one for every point farther from the boundary than rounding: the boundary test comes first.
#include "geometry/Tolerance.h"

#include <cmath>

namespace kestrova {

class PolyPoint;

// The ray's frame: origin and unit direction.
struct RayFrame {
    double px, py, dc, ds, direction;

    RayFrame(double px, double py, double direction)
        : px(px), py(py), dc(std::cos(direction)), ds(std::sin(direction)), direction(direction) {}
    // One of the four axis directions exactly: 0 +x, 1 +y, 2 -x, 3 -y.
    static RayFrame axis(double px, double py, int quarter) {
        RayFrame f(px, py, 0.0);
        static constexpr double kCos[] = {1.0, 0.0, -1.0, 0.0};
        static constexpr double kSin[] = {0.0, 1.0, 0.0, -1.0};
        f.dc = kCos[quarter & 3];
        f.ds = kSin[quarter & 3];
        f.direction = (quarter & 3) * kHalfPi;
        return f;
    }
    double along(double x, double y) const { return dc * (x - px) + ds * (y - py); }
    double across(double x, double y) const { return dc * (y - py) - ds * (x - px); }
};

// A polygon edge for the count: its two vertices and, for an arc, its circle (from CadArc of the
// edge's chord and sweep); radius 0 stands for a straight edge.
struct RayEdge {
    double ax, ay, bx, by;
    double cx = 0.0, cy = 0.0, radius = 0.0, startAngle = 0.0, sweep = 0.0;
};

// The edge from start to end (end carries the sweep).
RayEdge rayEdgeOf(const PolyPoint& start, const PolyPoint& end);

// Crossings of a straight piece from (ua, wa) to (ub, wb) in the ray's frame.
inline int pieceCrossing(double ua, double wa, double ub, double wb) {
    if ((wa > 0.0) == (wb > 0.0))
        return 0;
    double u = ua + (ub - ua) * (wa / (wa - wb));
    return u > 0.0 ? 1 : 0;
}

inline int arcCrossings(const RayFrame& f, const RayEdge& e, double ua, double wa, double ub, double wb) {
    double cu = f.along(e.cx, e.cy), cw = f.across(e.cx, e.cy), r = e.radius;
    // The whole edge on one side of the line, or behind the point.
    if ((cw - r > 0.0 && wa > 0.0 && wb > 0.0) || (cw + r <= 0.0 && wa <= 0.0 && wb <= 0.0) ||
        !(std::fmax(cu + r, std::fmax(ua, ub)) > 0.0))
        return 0;
    // Angles relative to the ray: w = cw + r sin(phi), u = cu + r cos(phi); w turns back at
    // phi = pi/2 + k pi. The circle's own ends are joined to the vertices by straight pieces, so
    // that the edge stays one closed path with its neighbours whatever rounding (or the tolerance
    // of the chord's direction) put between a vertex and the circle.
    double from = e.startAngle - f.direction, to = from + e.sweep;
    double lo = std::fmin(from, to), hi = std::fmax(from, to);
    double kLo = std::floor((lo - kHalfPi) / kPi) + 1.0, kHi = std::ceil((hi - kHalfPi) / kPi) - 1.0;
    // A sweep of at most a turn turns back at most three times.
    if (!(kHi - kLo <= 3.0))
        kHi = kLo + 3.0;
    double half = std::sqrt(std::fmax(0.0, r * r - cw * cw));
    double phi = from, w = cw + r * std::sin(from);
    int count = pieceCrossing(ua, wa, cu + r * std::cos(from), w);
    auto piece = [&](double nextPhi, double nextW) {
        if ((w > 0.0) != (nextW > 0.0)) {
            double u = std::cos((phi + nextPhi) / 2.0) >= 0.0 ? cu + half : cu - half;
            count += u > 0.0 ? 1 : 0;
        }
        phi = nextPhi;
        w = nextW;
    };
    // Counted in whole steps: at angles so large that k + 1 == k a loop over k would never end.
    const int steps = kHi - kLo >= 0.0 ? int(std::fmin(3.0, kHi - kLo)) : -1;
    for (int i = 0; i <= steps; ++i) {
        double k = e.sweep >= 0.0 ? kLo + i : kHi - i;
        double at = kHalfPi + k * kPi;
        if (at > lo && at < hi)
            piece(at, std::fmod(std::fabs(k), 2.0) == 0.0 ? cw + r : cw - r);
    }
    double endW = cw + r * std::sin(to);
    piece(to, endW);
    return count + pieceCrossing(cu + r * std::cos(to), endW, ub, wb);
}

// Crossings of the ray with one edge.
inline int edgeCrossings(const RayFrame& f, const RayEdge& e) {
    double wa = f.across(e.ax, e.ay), wb = f.across(e.bx, e.by);
    if (e.radius > 0.0)
        return arcCrossings(f, e, f.along(e.ax, e.ay), wa, f.along(e.bx, e.by), wb);
    if ((wa > 0.0) == (wb > 0.0))
        return 0;
    return pieceCrossing(f.along(e.ax, e.ay), wa, f.along(e.bx, e.by), wb);
}

} // namespace kestrova
