// PolygonMemo writing a polygon of N vertices (an outline and 1,000 octagonal holes, every third edge an
// arc) into host polygon handles and reading it back, against Boost.Geometry building a
// bg::model::polygon from the same coordinate arrays (each ring reserved) and reading its points back.
// A second reference, "peer-vertices", does only the peer's task with our own polygon: a CadPolygon
// built from the coordinate arrays and read back. It is the floor of the memo's round (which does that
// and more) with a vertex an object of its own behind a pointer. Before timing, the three sides'
// coordinate sums are compared.
#include "PairCheck.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <boost/geometry.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/polygon.hpp>

#include "Src/Environment/HostServices.h"
#include "elements/ElementMemoStore.h"
#include "elements/PolygonMemo.h"
#include "standin/MemoryAndUnicode.h"

namespace {

namespace bg = boost::geometry;
using BgPoint = bg::model::d2::point_xy<double>;
using BgPolygon = bg::model::polygon<BgPoint>;
using namespace kestrova;

constexpr int Holes = 1000;
constexpr int HoleVertices = 8;

class RecordPolygon : public PolygonMemo {
public:
    void fetch(std::uint64_t, MemoStore*&) override {}
    PolygonCounts getSourceCounts(MemoStore&) const override { return source; }
    bool prepareStore(const PolygonCounts& written, MemoStore&) override {
        source = written;
        return true;
    }
    PolygonCounts source;
};

// The contours as coordinate arrays (outline first) and the same as a CadPolygon.
struct Shape {
    explicit Shape(int total) {
        const int outline = total - Holes * HoleVertices;
        const double radius = 1000.0;
        contours.emplace_back();
        for (int i = 0; i < outline; ++i) {
            const double a = 2 * M_PI * i / outline;
            contours[0].push_back({radius * std::cos(a), radius * std::sin(a)});
        }
        for (int h = 0; h < Holes; ++h) {
            const double cx = -600 + (h % 40) * 30.0, cy = -600 + (h / 40) * 30.0;
            contours.emplace_back();
            for (int k = 0; k < HoleVertices; ++k) {
                const double a = -2 * M_PI * k / HoleVertices;
                contours.back().push_back({cx + 5 * std::cos(a), cy + 5 * std::sin(a)});
            }
        }
        int index = 0;
        polygon = std::make_unique<CadPolygon>(outline, Holes);
        for (std::size_t c = 0; c < contours.size(); ++c) {
            CadPolygon* target = c == 0 ? polygon.get() : new CadPolygon(HoleVertices);
            for (const hostapi::Coord& p : contours[c]) {
                ++index;
                target->push_back(new PolyPoint(CadPoint(p.x, p.y, 0), index % 3 == 1 ? 0.001 : 0.0, index));
            }
            if (c > 0)
                polygon->addHole(target);
        }
        polygon->setLastVertexId(index);
    }
    std::vector<std::vector<hostapi::Coord>> contours;
    std::unique_ptr<CadPolygon> polygon;
};

// The element's memo holds its polygon; one round writes it into new handles and reads them back.
double ourRound(RecordPolygon& memo) {
    ElementMemoStore store;
    memo.writeTo(store);
    RecordPolygon back;
    back.source = memo.source;
    back.readFrom(store);
    double sum = 0;
    const CadPolygon* read = back.getPolygon();
    for (int c = 0; c <= read->getHoleCount(); ++c)
        for (const PolyPoint* v : c == 0 ? *read : *read->getHole(c - 1))
            sum += v->x + v->y;
    return sum;
}

double peerRound(const Shape& shape) {
    BgPolygon polygon;
    polygon.outer().reserve(shape.contours[0].size());
    for (const hostapi::Coord& p : shape.contours[0])
        bg::append(polygon.outer(), BgPoint(p.x, p.y));
    polygon.inners().resize(shape.contours.size() - 1);
    for (std::size_t c = 1; c < shape.contours.size(); ++c) {
        polygon.inners()[c - 1].reserve(shape.contours[c].size());
        for (const hostapi::Coord& p : shape.contours[c])
            bg::append(polygon.inners()[c - 1], BgPoint(p.x, p.y));
    }
    double sum = 0;
    for (const BgPoint& p : polygon.outer())
        sum += p.x() + p.y();
    for (const auto& ring : polygon.inners())
        for (const BgPoint& p : ring)
            sum += p.x() + p.y();
    return sum;
}

double verticesRound(const Shape& shape) {
    CadPolygon polygon(0, int(shape.contours.size()) - 1);
    for (std::size_t c = 0; c < shape.contours.size(); ++c) {
        const std::vector<hostapi::Coord>& from = shape.contours[c];
        CadPolygon* target = c == 0 ? &polygon : new CadPolygon;
        target->appendVertices(from.size(), [&](std::size_t k) { return PolyPoint(from[k], 0.0, 0); });
        if (c > 0)
            polygon.addHole(target);
    }
    double sum = 0;
    for (int c = 0; c <= polygon.getHoleCount(); ++c)
        for (const PolyPoint* v : c == 0 ? polygon : *polygon.getHole(c - 1))
            sum += v->x + v->y;
    return sum;
}

enum class Side { Ours, Peer, Vertices };

void PolygonMemoRound(benchmark::State& state, Side side) {
    static standin::BasicServices basics;
    setHostServices(basics.table());
    const Shape shape(int(state.range(0)));
    RecordPolygon memo;
    memo.setPolygonCopy(*shape.polygon);
    if (!paircheck::agreedAtSize(state, "PolygonMemoRound", [&] {
            const double peer = peerRound(shape);
            return std::fabs(ourRound(memo) - peer) >= 1e-6         ? "the memo's coordinates"
                   : std::fabs(verticesRound(shape) - peer) >= 1e-6 ? "the vertices' coordinates"
                                                                    : "";
        }))
        return;
    for (auto _ : state)
        benchmark::DoNotOptimize(side == Side::Ours   ? ourRound(memo)
                                 : side == Side::Peer ? peerRound(shape)
                                                      : verticesRound(shape));
}

} // namespace

BENCHMARK_CAPTURE(PolygonMemoRound, kestrova, Side::Ours)->Arg(100000)->Arg(200000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PolygonMemoRound, peer, Side::Peer)->Arg(100000)->Arg(200000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PolygonMemoRound, vertices, Side::Vertices)
    ->Name("PolygonMemoRound/peer-vertices")
    ->Arg(100000)
    ->Arg(200000)
    ->Unit(benchmark::kMillisecond);
