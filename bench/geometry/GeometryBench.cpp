// The geometry kernel beside its peers in the same run:
// - "EdgeIntersection/kestrova": 1,000 x 1,000 straight edges intersected in plan (PolyEdge::intersectEdge2D
//   into a filtered List<InterPoint>), against "EdgeIntersection/peer", bg::intersection of the same segment pairs;
// - "ArcStepping/kestrova": 10,000 arc edges faceted at 0.002 by EdgeStepper (start included, end excluded),
//   against "ArcStepping/peer", a plain cos/sin loop over the same angles that yields the same points.
// Before either side is timed, both sides' points are compared, one by one (bench/README.md).
#include "geometry/EdgeStepper.h"
#include "geometry/InterPoint.h"
#include "geometry/PolyEdge.h"
#include "geometry/Tolerance.h"

#include <benchmark/benchmark.h>
#include <boost/geometry.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/segment.hpp>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "PairCheck.h"

namespace {

namespace bg = boost::geometry;
using BgPoint = bg::model::d2::point_xy<double>;
using BgSegment = bg::model::segment<BgPoint>;
using kestrova::CadPoint;
using kestrova::PolyEdge;
using kestrova::PolyPoint;

constexpr int EdgeCount = 1000;
constexpr int ArcCount = 10000;

// A deterministic generator, the same on every machine.
struct Random {
    unsigned state = 20261221u;
    double next() {
        state = state * 1664525u + 1013904223u;
        return (state >> 8) / double(1u << 24);
    }
};

struct Segments {
    std::vector<PolyEdge> first, second;
    std::vector<BgSegment> bgFirst, bgSecond;
};

// Segments of length up to 12 scattered over a 100 x 100 square: a few percent of the pairs cross.
const Segments& segments() {
    static Segments s = [] {
        Segments made;
        Random random;
        for (int set = 0; set < 2; ++set)
            for (int i = 0; i < EdgeCount; ++i) {
                double x = random.next() * 100, y = random.next() * 100;
                double angle = random.next() * kestrova::kTwoPi, length = 1 + random.next() * 11;
                double x2 = x + length * std::cos(angle), y2 = y + length * std::sin(angle);
                PolyEdge edge(CadPoint(x, y, 0), PolyPoint(CadPoint(x2, y2, 0), 0.0, 0));
                BgSegment segment(BgPoint(x, y), BgPoint(x2, y2));
                (set == 0 ? made.first : made.second).push_back(edge);
                (set == 0 ? made.bgFirst : made.bgSecond).push_back(segment);
            }
        return made;
    }();
    return s;
}

// Each side's intersections of every pair, first edge by first edge; keep(x, y) sees every point in that
// order (a no-op while timed) and the count is returned.
template <class Keep> std::size_t intersectOurs(const Segments& s, Keep&& keep) {
    std::size_t hits = 0;
    kestrova::List<kestrova::InterPoint> list(kestrova::IntersectionFilter(14, 0, 0),
                                              kestrova::IntersectionFilter(14, 0, 0));
    for (const PolyEdge& a : s.first) {
        for (const PolyEdge& b : s.second)
            a.intersectEdge2D(b, list, kestrova::kTolerance);
        hits += list.size();
        for (const kestrova::InterPoint* p : list)
            keep(p->getX(), p->getY());
        list.deleteAll();
    }
    return hits;
}

template <class Keep> std::size_t intersectPeer(const Segments& s, Keep&& keep) {
    std::size_t hits = 0;
    std::vector<BgPoint> out;
    for (const BgSegment& a : s.bgFirst)
        for (const BgSegment& b : s.bgSecond) {
            out.clear();
            bg::intersection(a, b, out);
            hits += out.size();
            for (const BgPoint& p : out)
                keep(p.x(), p.y());
        }
    return hits;
}

const auto skip = [](double, double) {};

// "" when both sides give the same number of points and the same points, in the same order, to 1e-9.
std::string samePoints(const std::vector<double>& ours, const std::vector<double>& peer, const char* what) {
    if (ours.size() != peer.size())
        return paircheck::difference((long long)(ours.size() / 2), (long long)(peer.size() / 2), what);
    for (std::size_t i = 0; i < ours.size(); ++i)
        if (std::fabs(ours[i] - peer[i]) > 1e-9) {
            char text[160];
            std::snprintf(text, sizeof text, "%s: point %zu at (%.17g, %.17g) against (%.17g, %.17g)", what, i / 2,
                          ours[i & ~std::size_t(1)], ours[i | 1], peer[i & ~std::size_t(1)], peer[i | 1]);
            return text;
        }
    return "";
}

std::string compareIntersections() {
    std::vector<double> ours, peer;
    intersectOurs(segments(), [&](double x, double y) { ours.insert(ours.end(), {x, y}); });
    intersectPeer(segments(), [&](double x, double y) { peer.insert(peer.end(), {x, y}); });
    return samePoints(ours, peer, "intersection points");
}

void edgeIntersectionOurs(benchmark::State& state) {
    if (!paircheck::agreed(state, "EdgeIntersection", compareIntersections))
        return;
    std::size_t hits = 0;
    for (auto _ : state) {
        hits = intersectOurs(segments(), skip);
        benchmark::DoNotOptimize(hits);
    }
    state.counters["hits"] = double(hits);
}

void edgeIntersectionPeer(benchmark::State& state) {
    if (!paircheck::agreed(state, "EdgeIntersection", compareIntersections))
        return;
    std::size_t hits = 0;
    for (auto _ : state) {
        hits = intersectPeer(segments(), skip);
        benchmark::DoNotOptimize(hits);
    }
    state.counters["hits"] = double(hits);
}

struct Arcs {
    std::vector<CadPoint> starts;
    std::vector<PolyPoint> ends;
    // What the peer loop is given: the circle and the angles of every point.
    struct Walk {
        double cx, cy, z, radius, firstAngle, lastAngle, step;
        int first, steps;
    };
    std::vector<Walk> walks;
};

const Arcs& arcs() {
    static Arcs a = [] {
        Arcs made;
        Random random;
        for (int i = 0; i < ArcCount; ++i) {
            double cx = random.next() * 100, cy = random.next() * 100, radius = 0.5 + random.next() * 4.5;
            double start = random.next() * kestrova::kTwoPi;
            double sweep = (random.next() * 2 - 1) * kestrova::kTwoPi * 0.9;
            if (std::fabs(sweep) < 0.1)
                sweep = 0.1;
            CadPoint s(cx + radius * std::cos(start), cy + radius * std::sin(start), 0);
            PolyPoint e(CadPoint(cx + radius * std::cos(start + sweep), cy + radius * std::sin(start + sweep), 0),
                        sweep, 0);
            made.starts.push_back(s);
            made.ends.push_back(e);
            kestrova::EdgeStepper stepper(s, e, true, false, 0.002);
            const kestrova::CadArc& arc = stepper.getArc();
            made.walks.push_back({arc.centre.x, arc.centre.y, arc.centre.z, arc.radius, arc.startAngle,
                                  arc.startAngle + arc.sweep, stepper.getStepAngle(), stepper.getFirst(),
                                  stepper.getLast() - stepper.getFirst()});
        }
        return made;
    }();
    return a;
}

// Each side's points of every arc, in order; keep(x, y) sees each (a no-op while timed). Gives the
// number of points and adds x + y of each to sum.
template <class Keep> std::size_t stepOurs(const Arcs& a, double& sum, Keep&& keep) {
    std::size_t points = 0;
    for (int i = 0; i < ArcCount; ++i) {
        kestrova::EdgeStepper stepper(a.starts[i], a.ends[i], true, false, 0.002);
        CadPoint p = stepper.getPoint();
        sum += p.x + p.y;
        keep(p.x, p.y);
        ++points;
        while (!stepper.isAtEnd()) {
            stepper.advance();
            p = stepper.getPoint();
            sum += p.x + p.y;
            keep(p.x, p.y);
            ++points;
        }
    }
    return points;
}

template <class Keep> std::size_t stepPeer(const Arcs& a, double& sum, Keep&& keep) {
    std::size_t points = 0;
    for (const Arcs::Walk& w : a.walks) {
        int direction = w.steps < 0 ? -1 : 1;
        int count = w.steps * direction;
        for (int k = 0; k <= count; ++k) {
            double angle = k == 0 ? w.firstAngle : k == count ? w.lastAngle : (w.first + direction * k) * w.step;
            const double x = w.cx + w.radius * std::cos(angle), y = w.cy + w.radius * std::sin(angle);
            sum += x + y;
            keep(x, y);
            ++points;
        }
    }
    return points;
}

std::string compareArcPoints() {
    std::vector<double> ours, peer;
    double sum = 0;
    stepOurs(arcs(), sum, [&](double x, double y) { ours.insert(ours.end(), {x, y}); });
    stepPeer(arcs(), sum, [&](double x, double y) { peer.insert(peer.end(), {x, y}); });
    return samePoints(ours, peer, "arc points");
}

void arcSteppingOurs(benchmark::State& state) {
    if (!paircheck::agreed(state, "ArcStepping", compareArcPoints))
        return;
    std::size_t points = 0;
    for (auto _ : state) {
        double sum = 0;
        points = stepOurs(arcs(), sum, skip);
        benchmark::DoNotOptimize(sum);
    }
    state.counters["points"] = double(points);
}

void arcSteppingPeer(benchmark::State& state) {
    if (!paircheck::agreed(state, "ArcStepping", compareArcPoints))
        return;
    std::size_t points = 0;
    for (auto _ : state) {
        double sum = 0;
        points = stepPeer(arcs(), sum, skip);
        benchmark::DoNotOptimize(sum);
    }
    state.counters["points"] = double(points);
}

} // namespace

BENCHMARK(edgeIntersectionOurs)->Name("EdgeIntersection/kestrova")->Unit(benchmark::kMillisecond);
BENCHMARK(edgeIntersectionPeer)->Name("EdgeIntersection/peer")->Unit(benchmark::kMillisecond);
BENCHMARK(arcSteppingOurs)->Name("ArcStepping/kestrova")->Unit(benchmark::kMillisecond);
BENCHMARK(arcSteppingPeer)->Name("ArcStepping/peer")->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
