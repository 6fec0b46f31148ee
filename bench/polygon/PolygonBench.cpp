// Polygon operations beside Boost.Geometry in the same run:
// - "PolygonClip/kestrova/N": CadPolygon::clip of two wavy rings of N vertices (inside and outside
//   parts), against "PolygonClip/peer/N", bg::intersection and bg::difference of the same rings, and
//   against "PolygonClip/peer-overlay/N", bg::intersection alone (one overlay for our two parts);
//   "PolygonClipArcs/..." the same with every other edge an arc, flattened at 0.001 for the peer.
//   The counter "crossings" is the number of crossing points of the two outlines (n / 10). Before
//   timing both sides' inside and outside areas are compared (to rounding; with arcs within what
//   the flattening takes off); a difference skips both sides with what differs.
// - "ClassifyPoint/kestrova/N": classifyPoint of 100,000 points against a polygon of N vertices with
//   four holes, not classified before (its edge grid is built inside the timing), against
//   "ClassifyPoint/peer/N": an R-tree of the same edges built inside the timing, and a crossing
//   count of each point's ray towards the nearer side of the polygon's box over the edges the R-tree
//   gives. Both classify every
//   point once before timing and must agree point by point (points within 1e-9 of the boundary
//   excepted; a difference skips both sides). Ours classifies inside a PolygonFreeze, the caller's
//   promise that the polygon does not change meanwhile (as the peer's tree stands for the polygon
//   it was built from).
//   "ClassifyPoint/bg-within/N" is bg::within of each point, unpaired.
// - "SplitIntoSimple/kestrova/N": a self-intersecting ring of N vertices split into simple pieces.
#include "PairCheck.h"
#include "geometry/CadArc.h"
#include "geometry/CadPolygon.h"
#include "geometry/PolygonIndex.h"
#include "geometry/Tolerance.h"

#include <benchmark/benchmark.h>
// Boost.Geometry's rescaling and envelope code trips GCC's flow analysis; not about this file.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <boost/geometry.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/polygon.hpp>
#include <boost/geometry/index/rtree.hpp>
#include <boost/iterator/function_output_iterator.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace bg = boost::geometry;
namespace bgi = boost::geometry::index;
using BgPoint = bg::model::d2::point_xy<double>;
using BgPolygon = bg::model::polygon<BgPoint, false, true>;
using BgMulti = bg::model::multi_polygon<BgPolygon>;
using kestrova::CadPoint;
using kestrova::CadPolygon;
using kestrova::kTolerance;
using kestrova::kTwoPi;
using kestrova::PolyPoint;

// A counter-clockwise ring of n vertices about (cx, cy) whose radius waves n / 20 times, its vertices
// turned by a fraction of a step; with arcs, every other edge bulges outwards by a sweep of 0.5.
CadPolygon* wavyRing(int n, double cx, double cy, double radius, double phase, bool arcs, double turn = 0.0) {
    auto* ring = new CadPolygon(n, 0, true);
    double waves = n / 20;
    for (int i = 0; i < n; ++i) {
        double a = kTwoPi * (i + turn) / n;
        double r = radius + 0.5 * std::sin(a * waves + phase);
        ring->push_back(
            new PolyPoint(CadPoint(cx + r * std::cos(a), cy + r * std::sin(a), 0), arcs && i % 2 ? 0.5 : 0.0, 0));
    }
    return ring;
}

// The same contour for Boost.Geometry, arcs flattened at a chord tolerance of 0.001.
void appendRing(const CadPolygon& contour, bool reverse, std::vector<BgPoint>& ring) {
    int n = contour.getVertexCount();
    for (int i = 0; i < n; ++i) {
        const PolyPoint& end = contour.vertexAt(i + 1);
        const PolyPoint& start = contour.vertexAt(i);
        ring.push_back(BgPoint(start.x, start.y));
        if (std::fabs(end.sweep) > kTolerance) {
            kestrova::CadArc arc(start, end);
            double r = arc.getRadius();
            double step = 2.0 * std::acos(r / (r + 0.001));
            int steps = std::max(1, int(std::ceil(std::fabs(arc.getSweep()) / step)));
            for (int k = 1; k < steps; ++k) {
                double angle = arc.getStartAngle() + arc.getSweep() * k / steps;
                ring.push_back(
                    BgPoint(arc.getCentre().x + r * std::cos(angle), arc.getCentre().y + r * std::sin(angle)));
            }
        }
    }
    if (reverse)
        std::reverse(ring.begin(), ring.end());
    ring.push_back(ring.front());
}

BgPolygon toBoost(const CadPolygon& polygon) {
    BgPolygon out;
    std::vector<BgPoint> outer;
    appendRing(polygon, false, outer);
    out.outer().assign(outer.begin(), outer.end());
    for (int h = 0; h < polygon.getHoleCount(); ++h) {
        std::vector<BgPoint> inner;
        appendRing(*polygon.getHole(h), false, inner);
        out.inners().push_back(BgPolygon::ring_type(inner.begin(), inner.end()));
    }
    bg::correct(out);
    return out;
}

struct ClipInput {
    std::unique_ptr<CadPolygon> a, b;
    BgPolygon bgA, bgB;
    int crossings = 0;
};

const ClipInput& clipInput(int n, bool arcs) {
    static std::map<std::pair<int, bool>, ClipInput> inputs;
    auto it = inputs.find({n, arcs});
    if (it != inputs.end())
        return it->second;
    ClipInput& in = inputs[{n, arcs}];
    // Two rings about one centre whose waves are out of phase: they cross twice per wave.
    in.a.reset(wavyRing(n, 0, 0, 10, 0.0, arcs, 0.25));
    in.b.reset(wavyRing(n, 0, 0, 10, 1.5, arcs, 0.75));
    in.bgA = toBoost(*in.a);
    in.bgB = toBoost(*in.b);
    kestrova::List<kestrova::InterPoint> points(kestrova::IntersectionFilter(kestrova::position::OnFigure, 0, 0),
                                                kestrova::IntersectionFilter(kestrova::position::OnFigure, 0, 0));
    in.crossings = in.a->intersectPolygon(*in.b, points, kTolerance);
    return in;
}

struct ClipAreas {
    double inside = 0, outside = 0;
};

ClipAreas clipAreasOurs(const ClipInput& in) {
    kestrova::PolyList inside, outside;
    in.a->clip(*in.b, &inside, &outside, kTolerance);
    ClipAreas areas;
    for (const CadPolygon* p : inside)
        areas.inside += p->getArea(true, false);
    for (const CadPolygon* p : outside)
        areas.outside += p->getArea(true, false);
    return areas;
}

ClipAreas clipAreasPeer(const ClipInput& in) {
    BgMulti inside, outside;
    bg::intersection(in.bgA, in.bgB, inside);
    bg::difference(in.bgA, in.bgB, outside);
    return ClipAreas{bg::area(inside), bg::area(outside)};
}

double insideAreaPeer(const ClipInput& in) {
    BgMulti inside;
    bg::intersection(in.bgA, in.bgB, inside);
    return bg::area(inside);
}

// Both sides' inside and outside areas agree: to rounding for straight rings, and for arcs within
// what flattening at 0.001 takes off (under 2/3 of the sagitta along the arcs).
std::string compareClip(int n, bool arcs) {
    const ClipInput& in = clipInput(n, arcs);
    ClipAreas ours = clipAreasOurs(in), peer = clipAreasPeer(in);
    double slack = arcs ? 0.001 * 0.7 * bg::perimeter(in.bgA) : 1e-7 * bg::area(in.bgA);
    if (std::fabs(ours.inside - peer.inside) <= slack && std::fabs(ours.outside - peer.outside) <= slack)
        return "";
    char text[200];
    std::snprintf(text, sizeof text, "inside %.9g, outside %.9g against %.9g and %.9g", ours.inside, ours.outside,
                  peer.inside, peer.outside);
    return text;
}

void clipOurs(benchmark::State& state, bool arcs) {
    if (!paircheck::agreedAtSize(state, arcs ? "PolygonClipArcs" : "PolygonClip",
                                 [&] { return compareClip(int(state.range(0)), arcs); }))
        return;
    const ClipInput& in = clipInput(int(state.range(0)), arcs);
    double area = 0;
    for (auto _ : state) {
        area = clipAreasOurs(in).inside;
        benchmark::DoNotOptimize(area);
    }
    state.counters["crossings"] = in.crossings;
    state.counters["insideArea"] = area;
}

// The peer with both overlays, or with the intersection alone.
void clipPeer(benchmark::State& state, bool arcs, bool bothParts) {
    if (!paircheck::agreedAtSize(state, arcs ? "PolygonClipArcs" : "PolygonClip",
                                 [&] { return compareClip(int(state.range(0)), arcs); }))
        return;
    const ClipInput& in = clipInput(int(state.range(0)), arcs);
    double area = 0;
    for (auto _ : state) {
        area = bothParts ? clipAreasPeer(in).inside : insideAreaPeer(in);
        benchmark::DoNotOptimize(area);
    }
    state.counters["crossings"] = in.crossings;
    state.counters["insideArea"] = area;
}

// Edges of the polygon for the R-tree peer: a box around each segment.
using BgBox = bg::model::box<BgPoint>;
using BgSegment = bg::model::segment<BgPoint>;
using EdgeTree = bgi::rtree<std::pair<BgBox, BgSegment>, bgi::rstar<16>>;

struct ClassifyInput {
    std::unique_ptr<CadPolygon> polygon;
    BgPolygon bgPolygon;
    std::vector<CadPoint> points;
    std::vector<BgPoint> bgPoints;
    double minX = 0, maxX = 0;
};

// An outline of 90 % of n vertices and four holes of 2.5 % each.
const ClassifyInput& classifyInput(int n) {
    static std::map<int, ClassifyInput> inputs;
    auto it = inputs.find(n);
    if (it != inputs.end())
        return it->second;
    ClassifyInput& made = inputs[n];
    made.polygon.reset(wavyRing(n * 9 / 10, 0, 0, 10, 0.0, false));
    for (int h = 0; h < 4; ++h) {
        std::unique_ptr<CadPolygon> hole(wavyRing(n / 40, h % 2 ? 4 : -4, h / 2 ? 4 : -4, 1.5, 0.0, false));
        hole->reverse();
        made.polygon->addHole(hole.release());
    }
    made.bgPolygon = toBoost(*made.polygon);
    const BgBox box = bg::return_envelope<BgBox>(made.bgPolygon);
    made.minX = box.min_corner().x() - 1.0;
    made.maxX = box.max_corner().x() + 1.0;
    unsigned state = 20261221u;
    auto next = [&] {
        state = state * 1664525u + 1013904223u;
        return (state >> 8) / double(1u << 24);
    };
    for (int i = 0; i < 100000; ++i) {
        double x = next() * 22 - 11, y = next() * 22 - 11;
        made.points.emplace_back(x, y, 0.0);
        made.bgPoints.emplace_back(x, y);
    }
    return made;
}

// The peer: an R-tree of the polygon's edges, built from the polygon, and for each point a count
// of the edges that its ray towards the nearer side of the polygon's box crosses, the ray's box
// being the smaller (a vertex counts as above the ray when its y is greater than the point's).
EdgeTree edgeTree(const BgPolygon& polygon) {
    std::vector<std::pair<BgBox, BgSegment>> edges;
    auto add = [&](const BgPolygon::ring_type& ring) {
        for (std::size_t i = 0; i + 1 < ring.size(); ++i) {
            BgSegment segment(ring[i], ring[i + 1]);
            edges.emplace_back(bg::return_envelope<BgBox>(segment), segment);
        }
    };
    add(polygon.outer());
    for (const auto& inner : polygon.inners())
        add(inner);
    return EdgeTree(edges.begin(), edges.end());
}

bool peerInside(const EdgeTree& tree, const BgPoint& p, double minX, double maxX) {
    int crossings = 0;
    const bool towardsPlus = maxX - p.x() <= p.x() - minX;
    BgBox ray = towardsPlus ? BgBox(p, BgPoint(maxX, p.y())) : BgBox(BgPoint(minX, p.y()), p);
    tree.query(bgi::intersects(ray), boost::make_function_output_iterator([&](const auto& value) {
                   const BgPoint &a = value.second.first, &b = value.second.second;
                   if ((a.y() > p.y()) != (b.y() > p.y())) {
                       double x = a.x() + (b.x() - a.x()) * (p.y() - a.y()) / (b.y() - a.y());
                       crossings += (towardsPlus ? x > p.x() : x < p.x()) ? 1 : 0;
                   }
               }));
    return crossings % 2 == 1;
}

double boundaryDistance(const BgPolygon& polygon, const BgPoint& p) {
    double best = bg::distance(p, bg::model::linestring<BgPoint>(polygon.outer().begin(), polygon.outer().end()));
    for (const auto& inner : polygon.inners())
        best = std::min(best, bg::distance(p, bg::model::linestring<BgPoint>(inner.begin(), inner.end())));
    return best;
}

// Both sides classify every point once, as they are timed, point by point. A point within 1e-9 of
// the boundary may go either way; ours answers "on the boundary" only within its tolerance.
std::string compareClassifications(int n) {
    const ClassifyInput& in = classifyInput(n);
    CadPolygon ours(*in.polygon);
    kestrova::PolygonFreeze frozen(ours);
    EdgeTree tree = edgeTree(in.bgPolygon);
    int differ = 0;
    char first[200] = "";
    for (std::size_t i = 0; i < in.points.size(); ++i) {
        int code = ours.classifyPoint(in.points[i], kTolerance);
        bool peer = peerInside(tree, in.bgPoints[i], in.minX, in.maxX);
        if (code != kestrova::position::On && (code == kestrova::position::Inside) == peer)
            continue;
        double d = boundaryDistance(in.bgPolygon, in.bgPoints[i]);
        if (d <= 1e-9 || (code == kestrova::position::On && d <= kTolerance))
            continue;
        if (differ++ == 0)
            std::snprintf(first, sizeof first, "point (%.17g, %.17g): ours %d, the peer's %s, %.3g from the boundary",
                          in.points[i].x, in.points[i].y, code, peer ? "inside" : "outside", d);
    }
    return differ == 0 ? "" : std::to_string(differ) + " points classified differently, the first " + first;
}

// The input of a ClassifyPoint benchmark, or null (the benchmark skipped) when the sides disagree.
const ClassifyInput* checkedClassifyInput(benchmark::State& state) {
    int n = int(state.range(0));
    if (!paircheck::agreedAtSize(state, "ClassifyPoint", [n] { return compareClassifications(n); }))
        return nullptr;
    return &classifyInput(n);
}

void classifyOurs(benchmark::State& state) {
    const ClassifyInput* checked = checkedClassifyInput(state);
    if (!checked)
        return;
    const ClassifyInput& in = *checked;
    int inside = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // A polygon not classified before: its index is built inside the timing.
        auto polygon = std::make_unique<CadPolygon>(*in.polygon);
        state.ResumeTiming();
        {
            // The caller's promise that the polygon stays unchanged while it classifies.
            kestrova::PolygonFreeze frozen(*polygon);
            inside = 0;
            for (const CadPoint& p : in.points)
                inside += polygon->classifyPoint(p, kTolerance) == kestrova::position::Inside ? 1 : 0;
            benchmark::DoNotOptimize(inside);
        }
        state.PauseTiming();
        polygon.reset();
        state.ResumeTiming();
    }
    state.counters["inside"] = inside;
}

void classifyPeer(benchmark::State& state) {
    const ClassifyInput* checked = checkedClassifyInput(state);
    if (!checked)
        return;
    const ClassifyInput& in = *checked;
    int inside = 0;
    for (auto _ : state) {
        EdgeTree tree = edgeTree(in.bgPolygon);
        inside = 0;
        for (const BgPoint& p : in.bgPoints)
            inside += peerInside(tree, p, in.minX, in.maxX) ? 1 : 0;
        benchmark::DoNotOptimize(inside);
    }
    state.counters["inside"] = inside;
}

// The one-query-at-a-time peer: bg::within of each point, walking every edge.
void classifyWithin(benchmark::State& state) {
    const ClassifyInput& in = classifyInput(int(state.range(0)));
    int inside = 0;
    for (auto _ : state) {
        inside = 0;
        for (const BgPoint& p : in.bgPoints)
            inside += bg::within(p, in.bgPolygon) ? 1 : 0;
        benchmark::DoNotOptimize(inside);
    }
    state.counters["inside"] = inside;
}

// A ring of two turns whose radii cross about n / 100 times.
CadPolygon* twoTurnRing(int n) {
    auto* ring = new CadPolygon(n, 0, true);
    double waves = n / 200 + 0.5;
    for (int i = 0; i < n; ++i) {
        double a = 2.0 * kTwoPi * i / n;
        double r = 10 + 3 * std::cos(a * waves);
        ring->push_back(new PolyPoint(CadPoint(r * std::cos(a), r * std::sin(a), 0), 0.0, 0));
    }
    return ring;
}

void splitOurs(benchmark::State& state) {
    std::unique_ptr<CadPolygon> ring(twoTurnRing(int(state.range(0))));
    std::size_t pieces = 0;
    for (auto _ : state) {
        kestrova::PolyList out;
        ring->splitIntoSimple(out, kTolerance);
        pieces = out.size();
    }
    state.counters["pieces"] = double(pieces);
}

} // namespace

BENCHMARK_CAPTURE(clipOurs, straight, false)
    ->Name("PolygonClip/kestrova")
    ->Arg(2500)
    ->Arg(5000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(clipPeer, straight, false, true)
    ->Name("PolygonClip/peer")
    ->Arg(2500)
    ->Arg(5000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(clipPeer, straightOverlay, false, false)
    ->Name("PolygonClip/peer-overlay")
    ->Arg(2500)
    ->Arg(5000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(clipOurs, arcs, true)
    ->Name("PolygonClipArcs/kestrova")
    ->Arg(2500)
    ->Arg(5000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(clipPeer, arcs, true, true)
    ->Name("PolygonClipArcs/peer")
    ->Arg(2500)
    ->Arg(5000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(clipPeer, arcsOverlay, true, false)
    ->Name("PolygonClipArcs/peer-overlay")
    ->Arg(2500)
    ->Arg(5000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(classifyOurs)->Name("ClassifyPoint/kestrova")->Arg(10000)->Arg(40000)->Unit(benchmark::kMillisecond);
BENCHMARK(classifyPeer)->Name("ClassifyPoint/peer")->Arg(10000)->Arg(40000)->Unit(benchmark::kMillisecond);
BENCHMARK(classifyWithin)->Name("ClassifyPoint/bg-within")->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(splitOurs)->Name("SplitIntoSimple/kestrova")->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();

#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
