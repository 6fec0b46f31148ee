// Clip where the outlines meet twice within a few tolerances: a vertex of one within the tolerance
// of the other's edge (so that both of its edges report the crossing), or a crossing next to such a
// vertex. Each such cluster is one crossing or one touch, never two crossings; and rays grazing
// vertices on the way must still count right. Checked against Boost.Geometry on the same polygons.
#include "PolygonPeer.h"

#include <memory>
#include <string>
#include <vector>

namespace kestrova::testing {
namespace {

// The areas within the margin of the peer's (the crossing points are vertices shared within the
// tolerance, and arcs are flattened for the peer at a chord of 1e-5); the number of pieces within the slack: a piece
// of the width of the tolerance may be found on one side only.
void expectClipMatchesPeer(const CadPolygon& a, const CadPolygon& b, double margin, std::size_t slack,
                           const std::string& label) {
    PolyList inside, outside;
    ASSERT_TRUE(a.clip(b, &inside, &outside, kTolerance)) << label;
    double in = totalArea(inside), out = totalArea(outside), area = a.getArea(true, false);
    EXPECT_NEAR(in + out, area, margin) << label;
    BgPolygon peerA = flattened(a, 1e-5), peerB = flattened(b, 1e-5);
    BgMulti peerIn, peerOut;
    bg::intersection(peerA, peerB, peerIn);
    bg::difference(peerA, peerB, peerOut);
    EXPECT_NEAR(in, bg::area(peerIn), margin) << label;
    EXPECT_NEAR(out, bg::area(peerOut), margin) << label;
    EXPECT_LE(inside.size(), peerIn.size() + slack) << label;
    EXPECT_GE(inside.size() + slack, peerIn.size()) << label;
    EXPECT_LE(outside.size(), peerOut.size() + slack) << label;
    EXPECT_GE(outside.size() + slack, peerOut.size()) << label;
}

struct Fixture {
    const char* label;
    std::vector<V> a, b;
};

CadPolygon* fromVertices(const std::vector<V>& vertices) {
    auto* polygon = new CadPolygon(int(vertices.size()), 0, true);
    for (const V& v : vertices)
        polygon->push_back(new PolyPoint(CadPoint(v.x, v.y, 0.0), v.sweep, v.id));
    return polygon;
}

// Pieces of two wavy rings cut out around close crossings, closed by two points further in.
const Fixture kFixtures[] = {
    // A's second vertex lies within 6e-6 of B's first edge: A's two edges there cross B's edge
    // 1.3e-5 apart. Once traced as two inside pieces, the inside twice.
    {"vertex on an edge",
     {{6.529242354323924, -8.1686331893840851},
      {6.5653698507898106, -8.1909166347941298},
      {6.5711986509014304, -8.1753310323602157},
      {5.9447069667396217, -7.3959029281221786},
      {5.9048776333719406, -7.3875002332040554}},
     {{6.5390517051088555, -8.191235039257549},
      {6.5666038014520902, -8.2030434936655592},
      {6.5639052651491987, -8.1766247394269573},
      {5.9378965202940028, -7.3968087025536295},
      {5.9151677564864178, -7.4097180409451164}}},
    // A's edge crosses B's edge 9e-5 before A's next vertex, which lies within 6e-6 of that edge:
    // one crossing, once taken for two "outside" ones.
    {"crossing beside a touching vertex",
     {{0.84570869355824785, -9.5094658921451547},
      {0.85409573529155836, -9.465354298726627},
      {0.86677973117524276, -9.4694084501963776},
      {0.88390038865304821, -9.521108007755382},
      {0.79146199961080554, -8.5253896016629387},
      {0.75712496056802314, -8.5133971584477663}},
     {{0.83297152648265704, -9.5434618582353696},
      {0.83907284573500895, -9.4672247936376035},
      {0.84883192893427117, -9.436650478925225},
      {0.86267231096571473, -9.4546045782904322},
      {0.88062080421792999, -9.5192196639223496},
      {0.78850436519016631, -8.5234714218145147},
      {0.74602019689263077, -8.5472492974419776}}},
};

TEST(PolygonCloseCrossingTest, ClipOfCloseCrossingsMatchesThePeer) {
    for (const Fixture& fixture : kFixtures) {
        std::unique_ptr<CadPolygon> a(fromVertices(fixture.a)), b(fromVertices(fixture.b));
        expectClipMatchesPeer(*a, *b, 1e-6, 0, fixture.label);
    }
}

struct RingPair {
    int n;
    double cx, cy;
    bool arcs;
};

// Whole rings whose clip once went wrong, by tens of units of area: a vertex within the tolerance of
// an edge (4610, 4870; with arcs 4940, and 4570 the other way round), crossing points joined by
// edges of a few tolerances (5050 with arcs), and rays from the samples beside a crossing passing
// within the tolerance of a vertex, one of its edges met at the vertex and the other further on
// (4090, 4630, 4950; with arcs 3200, where an arc runs within the tolerance of the ray beside it).
const RingPair kRings[] = {
    {4610, 0.05, 0.03, false}, {4870, 0.05, 0.03, false}, {4950, 0.05, 0.03, false},
    {4090, 0.0, 0.0, false},   {4630, 0.0, 0.0, false},   {3200, 0.0, 0.0, true},
    {4570, 0.05, 0.03, true},  {4940, 0.05, 0.03, true},  {5050, 0.05, 0.03, true},
};

TEST(PolygonCloseCrossingTest, ClipOfWavyRingsMatchesThePeer) {
    for (const RingPair& pair : kRings) {
        std::unique_ptr<CadPolygon> a(wavyRing(pair.n, 0, 0, 0.0, 0.25, pair.arcs));
        std::unique_ptr<CadPolygon> b(wavyRing(pair.n, pair.cx, pair.cy, 1.5, 0.75, pair.arcs));
        expectClipMatchesPeer(*a, *b, pair.arcs ? 5e-3 : 1e-3, 1,
                              std::to_string(pair.n) + (pair.arcs ? " with arcs" : ""));
    }
}

} // namespace
} // namespace kestrova::testing
