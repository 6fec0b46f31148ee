// Clip and classification of large rings with fine arc edges against Boost.Geometry on the same
// rings with their arcs flattened finely: rays and crossings pass within the tolerance of vertices
// and graze small arcs here, which a count of crossings must not take for extra crossings.
#include "PolygonPeer.h"

#include <memory>
#include <vector>

namespace kestrova::testing {
namespace {

struct RingPair {
    int n;
    double cx, cy, turnA, turnB;
};

// Pairs whose clip once gave pieces with about 40 more area than the source.
const RingPair kPairs[] = {
    {680, 0.05, 0.03, 0.0, 0.0},
    {2000, 0.0, 0.0, 0.0, 0.0},
    {1000, 0.0, 0.0, 0.25, 0.75},
};

TEST(PolygonArcClipTest, ClipOfFineArcRingsMatchesTheFlattenedPeer) {
    constexpr double kChord = 1e-5; // flattening changes the areas by about 1e-3 at this chord
    for (const RingPair& pair : kPairs) {
        std::unique_ptr<CadPolygon> a(wavyRing(pair.n, 0, 0, 0.0, pair.turnA, true));
        std::unique_ptr<CadPolygon> b(wavyRing(pair.n, pair.cx, pair.cy, 1.5, pair.turnB, true));
        PolyList inside, outside;
        ASSERT_TRUE(a->clip(*b, &inside, &outside, kTolerance)) << pair.n;
        double in = totalArea(inside), out = totalArea(outside), area = a->getArea(true, false);
        EXPECT_NEAR(in + out, area, 1e-6) << pair.n;

        BgPolygon peerA = flattened(*a, kChord), peerB = flattened(*b, kChord);
        BgMulti peerIn, peerOut;
        bg::intersection(peerA, peerB, peerIn);
        bg::difference(peerA, peerB, peerOut);
        EXPECT_NEAR(area, bg::area(peerA), 5e-3) << pair.n;
        EXPECT_NEAR(in, bg::area(peerIn), 5e-3) << pair.n;
        EXPECT_NEAR(out, bg::area(peerOut), 5e-3) << pair.n;
        EXPECT_EQ(inside.size(), peerIn.size()) << pair.n;
        EXPECT_EQ(outside.size(), peerOut.size()) << pair.n;
    }
}

TEST(PolygonArcClipTest, ClassificationBesideTheCrossingsMatchesThePeer) {
    // The midpoints of the other ring's edges next to each crossing, as clip samples them: they lie
    // close to this ring's boundary, and the fixed ray direction grazes the waves, so that rays pass
    // within the tolerance of vertices and touch small arcs.
    constexpr double kChord = 1e-5;
    for (const RingPair& pair : kPairs) {
        std::unique_ptr<CadPolygon> a(wavyRing(pair.n, 0, 0, 0.0, pair.turnA, true));
        std::unique_ptr<CadPolygon> b(wavyRing(pair.n, pair.cx, pair.cy, 1.5, pair.turnB, true));
        a->orient(1, true, false);
        b->orient(1, true, false);
        b->renumberVertices(true);
        List<InterPoint> points(IntersectionFilter(position::OnFigure, 0, 0),
                                IntersectionFilter(position::OnFigure, 0, 0));
        a->intersectPolygon(*b, points, kTolerance);
        std::vector<int> inserted;
        for (const InterPoint* p : points)
            if (int id = b->insertVertexAt(b->vertexAt(p->secondTagA).id, *p, kTolerance))
                inserted.push_back(id);
        BgPolygon peer = flattened(*a, kChord);
        int checked = 0;
        for (int id : inserted) {
            for (int step : {-1, 1}) {
                CadPoint p = CadPolygon::pointBesideVertex(*b, b->findVertexById(id), step);
                BgPoint q(p.x, p.y);
                if (bg::distance(q, peer.outer()) < 1e-4)
                    continue; // too close to tell through the flattening
                int expected = bg::within(q, peer) ? position::Inside : position::Outside;
                EXPECT_EQ(a->classifyPoint(p, kTolerance / 2.0), expected)
                    << pair.n << ": (" << p.x << ", " << p.y << ")";
                ++checked;
            }
        }
        EXPECT_GT(checked, pair.n / 20);
    }
}

} // namespace
} // namespace kestrova::testing
