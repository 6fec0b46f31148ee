#pragma once
// Boost.Geometry as the peer of the polygon tests: rings of fine waves, and polygons handed over with
// their arcs flattened. The warning the Boost headers trip stays off in the including test file, where
// their templates are instantiated.
#include "PolygonTestSupport.h"

#include "geometry/CadArc.h"

// Boost.Geometry's rescaling and envelope code trips GCC's flow analysis; not about the tests.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <boost/geometry.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/polygon.hpp>

#include <algorithm>
#include <cmath>

namespace kestrova::testing {

namespace bg = boost::geometry;
using BgPoint = bg::model::d2::point_xy<double>;
using BgPolygon = bg::model::polygon<BgPoint, false, true>;
using BgMulti = bg::model::multi_polygon<BgPolygon>;

// A counter-clockwise ring of n vertices about (cx, cy) whose radius waves n / 20 times, its vertices
// turned by a fraction of a step; with arcs, every other edge bulges outwards by a sweep of 0.5.
inline CadPolygon* wavyRing(int n, double cx, double cy, double phase, double turn, bool arcs) {
    auto* ring = new CadPolygon(n, 0, true);
    double waves = n / 20;
    for (int i = 0; i < n; ++i) {
        double a = kTwoPi * (i + turn) / n;
        double r = 10.0 + 0.5 * std::sin(a * waves + phase);
        ring->push_back(
            new PolyPoint(CadPoint(cx + r * std::cos(a), cy + r * std::sin(a), 0), arcs && i % 2 ? 0.5 : 0.0, 0));
    }
    return ring;
}

// The outline for Boost.Geometry, arcs flattened at the chord tolerance.
inline BgPolygon flattened(const CadPolygon& ring, double chordTolerance) {
    BgPolygon out;
    int n = ring.getVertexCount();
    for (int i = 0; i < n; ++i) {
        const PolyPoint& start = ring.vertexAt(i);
        const PolyPoint& end = ring.vertexAt(i + 1);
        out.outer().push_back(BgPoint(start.x, start.y));
        if (std::fabs(end.sweep) > kTolerance) {
            CadArc arc(start, end);
            double r = arc.getRadius();
            double step = 2.0 * std::acos(r / (r + chordTolerance));
            int steps = std::max(1, int(std::ceil(std::fabs(arc.getSweep()) / step)));
            for (int k = 1; k < steps; ++k) {
                double angle = arc.getStartAngle() + arc.getSweep() * k / steps;
                out.outer().push_back(
                    BgPoint(arc.getCentre().x + r * std::cos(angle), arc.getCentre().y + r * std::sin(angle)));
            }
        }
    }
    out.outer().push_back(out.outer().front());
    bg::correct(out);
    return out;
}

} // namespace kestrova::testing
