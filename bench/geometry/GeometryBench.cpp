// The geometry kernel beside its peers in the same run:
// - "EdgeIntersection/kestrova": 1,000 x 1,000 straight edges intersected in plan (PolyEdge::intersectEdge2D
//   into a filtered List<InterPoint>, which first tests the edges' boxes), against "EdgeIntersection/peer",
//   bg::intersection of the same segment pairs whose envelopes are not disjoint (the same box test), and
//   against "EdgeIntersection/peer-unboxed", bg::intersection of every pair;
// - "ArcStepping/kestrova": 10,000 arc edges faceted at 0.002 by EdgeStepper (start included, end excluded),
//   against "ArcStepping/peer", a plain cos/sin loop over the same angles that yields the same points.
// Before timing, each pair's outputs are compared once (the number of points; for the stepping also
// their sum); a difference skips both sides with what differs.
#include "PairCheck.h"
#include "geometry/EdgeStepper.h"
#include "geometry/InterPoint.h"
#include "geometry/PolyEdge.h"
#include "geometry/Tolerance.h"

#include <benchmark/benchmark.h>
#include <boost/geometry.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/segment.hpp>

#include <cmath>
#include <string>
#include <vector>

namespace {

namespace bg = boost::geometry;
using BgPoint = bg::model::d2::point_xy<double>;
using BgSegment = bg::model::segment<BgPoint>;
using BgBox = bg::model::box<BgPoint>;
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

std::size_t edgeHitsOurs(const Segments& s) {
    std::size_t hits = 0;
    kestrova::List<kestrova::InterPoint> list(kestrova::IntersectionFilter(14, 0, 0),
                                              kestrova::IntersectionFilter(14, 0, 0));
    for (const PolyEdge& a : s.first) {
        for (const PolyEdge& b : s.second)
            a.intersectEdge2D(b, list, kestrova::kTolerance);
        hits += list.size();
        list.deleteAll();
    }
    return hits;
}

// The peer intersects the pairs whose envelopes meet, or every pair.
std::size_t edgeHitsPeer(const Segments& s, bool boxed) {
    std::size_t hits = 0;
    std::vector<BgPoint> out;
    for (const BgSegment& a : s.bgFirst) {
        const BgBox boxA = bg::return_envelope<BgBox>(a);
        for (const BgSegment& b : s.bgSecond) {
            if (boxed && bg::disjoint(boxA, bg::return_envelope<BgBox>(b)))
                continue;
            out.clear();
            bg::intersection(a, b, out);
            hits += out.size();
        }
    }
    return hits;
}

// Both sides find the same number of crossing points, with the box test and without.
std::string compareEdgeHits() {
    const long long ours = static_cast<long long>(edgeHitsOurs(segments()));
    const std::string boxed =
        paircheck::difference(ours, static_cast<long long>(edgeHitsPeer(segments(), true)), "crossing points");
    return !boxed.empty() ? boxed
                          : paircheck::difference(ours, static_cast<long long>(edgeHitsPeer(segments(), false)),
                                                  "crossing points of every pair");
}

void edgeIntersectionOurs(benchmark::State& state) {
    if (!paircheck::agreed(state, "EdgeIntersection", compareEdgeHits))
        return;
    std::size_t hits = 0;
    for (auto _ : state) {
        hits = edgeHitsOurs(segments());
        benchmark::DoNotOptimize(hits);
    }
    state.counters["hits"] = double(hits);
}

void edgeIntersectionPeer(benchmark::State& state, bool boxed) {
    if (!paircheck::agreed(state, "EdgeIntersection", compareEdgeHits))
        return;
    std::size_t hits = 0;
    for (auto _ : state) {
        hits = edgeHitsPeer(segments(), boxed);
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

// The points of every walk, summed (x + y), and their number.
struct Stepped {
    double sum = 0;
    std::size_t points = 0;
};

Stepped stepOurs(const Arcs& a) {
    Stepped out;
    for (int i = 0; i < ArcCount; ++i) {
        kestrova::EdgeStepper stepper(a.starts[i], a.ends[i], true, false, 0.002);
        CadPoint p = stepper.getPoint();
        out.sum += p.x + p.y;
        ++out.points;
        while (!stepper.isAtEnd()) {
            stepper.advance();
            p = stepper.getPoint();
            out.sum += p.x + p.y;
            ++out.points;
        }
    }
    return out;
}

Stepped stepPeer(const Arcs& a) {
    Stepped out;
    for (const Arcs::Walk& w : a.walks) {
        int direction = w.steps < 0 ? -1 : 1;
        int count = w.steps * direction;
        for (int k = 0; k <= count; ++k) {
            double angle = k == 0 ? w.firstAngle : k == count ? w.lastAngle : (w.first + direction * k) * w.step;
            out.sum += w.cx + w.radius * std::cos(angle) + w.cy + w.radius * std::sin(angle);
            ++out.points;
        }
    }
    return out;
}

// Both sides give the same points: as many, and their sum to rounding.
std::string compareStepping() {
    Stepped ours = stepOurs(arcs()), peer = stepPeer(arcs());
    if (ours.points != peer.points)
        return paircheck::difference(static_cast<long long>(ours.points), static_cast<long long>(peer.points),
                                     "points");
    if (std::fabs(ours.sum - peer.sum) > 1e-9 * (1.0 + std::fabs(peer.sum)))
        return "the points' sums " + std::to_string(ours.sum) + " against " + std::to_string(peer.sum);
    return "";
}

void arcSteppingOurs(benchmark::State& state) {
    if (!paircheck::agreed(state, "ArcStepping", compareStepping))
        return;
    Stepped out;
    for (auto _ : state) {
        out = stepOurs(arcs());
        benchmark::DoNotOptimize(out.sum);
    }
    state.counters["points"] = double(out.points);
}

void arcSteppingPeer(benchmark::State& state) {
    if (!paircheck::agreed(state, "ArcStepping", compareStepping))
        return;
    Stepped out;
    for (auto _ : state) {
        out = stepPeer(arcs());
        benchmark::DoNotOptimize(out.sum);
    }
    state.counters["points"] = double(out.points);
}

} // namespace

BENCHMARK(edgeIntersectionOurs)->Name("EdgeIntersection/kestrova")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(edgeIntersectionPeer, boxed, true)->Name("EdgeIntersection/peer")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(edgeIntersectionPeer, unboxed, false)
    ->Name("EdgeIntersection/peer-unboxed")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(arcSteppingOurs)->Name("ArcStepping/kestrova")->Unit(benchmark::kMillisecond);
BENCHMARK(arcSteppingPeer)->Name("ArcStepping/peer")->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
