// The polygon memo: writing a polygon into host polygon handles and reading it back, and reading
// handles that are inconsistent or belong to someone else.
#include <gtest/gtest.h>

#include <algorithm>

#include <cstring>
#include <memory>
#include <vector>

#include "Src/Environment/HostServices.h"
#include "Src/Environment/Memory.h"
#include "elements/ElementMemoStore.h"
#include "elements/PolygonMemo.h"
#include "elements/tests/RecordPolygon.h"
#include "standin/MemoryAndUnicode.h"

using namespace kestrova;
using kestrova::testing::RecordPolygon;

namespace {

// An element's polygon memo whose record keeps the counts it last wrote.
template <class T> std::vector<T> contents(char** handle) {
    // Integer division drops trailing bytes that do not fill a whole T. The entries are copied
    // out, so the result stays valid after the handle is resized or freed.
    std::vector<T> out(std::size_t(getHandleSize(handle)) / sizeof(T));
    // An empty vector's data() may be null, which memcpy must not be given even for zero bytes.
    if (!out.empty())
        std::memcpy(out.data(), *handle, out.size() * sizeof(T));
    return out;
}

template <class T> char** handleOf(const std::vector<T>& items) {
    // Allocates a handle of exactly the items' bytes. The caller owns it and has to free it with
    // freeHandle.
    char** h = allocateHandle(int(items.size() * sizeof(T)));
    if (!items.empty())
        std::memcpy(*h, items.data(), items.size() * sizeof(T));
    return h;
}

// The square (0,0), (4,0), (4,4), (0,4) with arc angle 0.5 on (4,4), and the hole (1,1), (2,1), (2,2).
CadPolygon* squareWithHole() {
    // The callers here pass the result to setPolygon and do not delete it themselves. The ids run
    // from 1 to 7 across both contours, because outline and hole share one id range.
    auto* outline = new CadPolygon(4, 1);
    outline->push_back(new PolyPoint(CadPoint(0, 0, 0), 0, 1));
    outline->push_back(new PolyPoint(CadPoint(4, 0, 0), 0, 2));
    // The angle belongs to the edge arriving at this vertex, so the edge from (4,0) to (4,4) is
    // the arc.
    outline->push_back(new PolyPoint(CadPoint(4, 4, 0), 0.5, 3));
    outline->push_back(new PolyPoint(CadPoint(0, 4, 0), 0, 4));
    auto* hole = new CadPolygon(3);
    hole->push_back(new PolyPoint(CadPoint(1, 1, 0), 0, 5));
    hole->push_back(new PolyPoint(CadPoint(2, 1, 0), 0, 6));
    hole->push_back(new PolyPoint(CadPoint(2, 2, 0), 0, 7));
    outline->addHole(hole);
    outline->setLastVertexId(7);
    return outline;
}

// Takes the plan points of one contour in their stored order. Holes are not visited, so a test has
// to pass each hole separately.
std::vector<std::pair<double, double>> points(const CadPolygon& p) {
    std::vector<std::pair<double, double>> out;
    for (const PolyPoint* v : p)
        out.emplace_back(v->x, v->y);
    return out;
}

// Every test runs on its own fixture object and so on its own BasicServices. TearDown clears the
// global pointer before that object is destroyed, so no later code reaches a dead table.
class PolygonMemoTest : public ::testing::Test {
protected:
    void SetUp() override { setHostServices(basics.table()); }
    void TearDown() override { setHostServices(nullptr); }
    standin::BasicServices basics;
};

} // namespace

// A full round trip: the handles are checked entry by entry after the write, then a second memo
// reads the same store.
TEST_F(PolygonMemoTest, WritesAndReadsASquareWithAnArcAndAHole) {
    RecordPolygon memo;
    memo.setPolygon(squareWithHole());
    ElementMemoStore store;
    ASSERT_TRUE(memo.writeTo(store));
    // Each contour is counted with its first vertex repeated at the end: 4 + 1 for the outline and
    // 3 + 1 for the hole give 9 coordinates. The placeholder at index 0 is not counted, so the
    // handle holds 10 entries.
    EXPECT_EQ(memo.getCounts(), (PolygonCounts{9, 2, 1}));

    std::vector<std::pair<double, double>> coords;
    for (const hostapi::Coord& c : contents<hostapi::Coord>(store.getTarget().coords))
        coords.emplace_back(c.x, c.y);
    const std::vector<std::pair<double, double>> expected = {{0, 0}, {0, 0}, {4, 0}, {4, 4}, {0, 4},
                                                             {0, 0}, {1, 1}, {2, 1}, {2, 2}, {1, 1}};
    EXPECT_EQ(coords, expected);
    // Entry k is the index of contour k's last coordinate, and entry 0 is a 0 that lets contour 1
    // start at 0 + 1. The outline is therefore 1 to 5 and the hole 6 to 9.
    EXPECT_EQ(contents<std::int32_t>(store.getTarget().contourEnds), (std::vector<std::int32_t>{0, 5, 9}));
    const std::vector<hostapi::PolygonArc> arcs = contents<hostapi::PolygonArc>(store.getTarget().arcs);
    ASSERT_EQ(arcs.size(), 1u);
    // Arc indices address the coordinates with the placeholder included: (4,0) is coordinate 2 and
    // (4,4) coordinate 3.
    EXPECT_EQ(arcs[0].begIndex, 2);
    EXPECT_EQ(arcs[0].endIndex, 3);
    EXPECT_EQ(arcs[0].arcAngle, 0.5);
    const std::vector<std::uint32_t> ids = contents<std::uint32_t>(store.getTarget().vertexIds);
    // The ids run parallel to the coordinates, 10 entries for 10. Slot 0 has no vertex to describe
    // and carries the polygon's last vertex id instead.
    ASSERT_EQ(ids.size(), 10u);
    EXPECT_EQ(ids[0], 7u);

    RecordPolygon back;
    // Reading takes its counts from getSourceCounts, which answers this field. A new memo has not
    // written anything, so the counts of the writing memo must be copied before readFrom.
    back.source = memo.source;
    ASSERT_TRUE(back.readFrom(store));
    const CadPolygon* read = back.getPolygon();
    ASSERT_NE(read, nullptr);
    // Reading starts at a contour's second coordinate and ends with the closing one. The ring is
    // the same, but (0,0) moves from first to last, so vertex i of the outline is coordinate i +
    // 2.
    EXPECT_EQ(points(*read), (std::vector<std::pair<double, double>>{{4, 0}, {4, 4}, {0, 4}, {0, 0}}));
    EXPECT_EQ((*read)[1]->getSweep(), 0.5);
    EXPECT_EQ((*read)[0]->getSweep(), 0.0);
    EXPECT_EQ((*read)[1]->getId(), 3);
    EXPECT_EQ(read->getLastVertexId(), 7);
    ASSERT_EQ(read->getHoleCount(), 1);
    // The hole turns in the same way: it starts at coordinate 7, (2,1), and ends with the closing
    // coordinate 9, (1,1).
    EXPECT_EQ(points(*read->getHole(0)), (std::vector<std::pair<double, double>>{{2, 1}, {2, 2}, {1, 1}}));
    EXPECT_TRUE(back.getHasVertexIds());
}

TEST_F(PolygonMemoTest, InconsistentHandlesGiveNoPolygon) {
    const std::vector<hostapi::Coord> square = {{0, 0}, {0, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 0}};
    // Both arcs end at coordinate 3 but begin at different ones, so the expected 0.5 shows that
    // the end index picks the vertex and the earlier entry wins.
    const std::vector<hostapi::PolygonArc> arc = {{2, 3, 0.5}, {1, 3, 0.25}};
    struct Case {
        const char* name;
        PolygonCounts counts;
        std::vector<std::int32_t> ends;
        bool arcs;
        std::size_t vertices; // 0: no polygon
    };
    // Coordinates and arcs stay the same while counts and ends vary. Two contours need three ends
    // entries, so {0, 5} is too short for them, and {0, 5, 5} leaves the second contour the empty
    // range from 6 to 5.
    const Case cases[] = {
        {"consistent", {5, 1, 2}, {0, 5}, true, 4},
        {"ends beyond the coordinates", {5, 1, 0}, {0, 9}, false, 0},
        {"a contour without coordinates", {5, 2, 0}, {0, 5, 5}, false, 0},
        {"ends the contour count needs are missing", {5, 2, 0}, {0, 5}, false, 0},
        {"arcs counted, no arcs handle", {5, 1, 1}, {0, 5}, false, 0},
        {"no coordinates counted", {0, 1, 0}, {0, 5}, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        char** coords = handleOf(square);
        char** ends = handleOf(c.ends);
        char** arcs = c.arcs ? handleOf(arc) : nullptr;
        PolygonConstructor constructor;
        std::unique_ptr<CadPolygon> made(constructor.makePolygon(c.counts, coords, ends, arcs));
        // Five counted coordinates make four vertices, because the closing one repeats the first.
        // A null result counts as 0.
        EXPECT_EQ(made ? made->size() : 0u, c.vertices);
        if (made) {
            // The first arc whose end index is the vertex's; fresh ids without a vertex-id handle.
            EXPECT_EQ((*made)[1]->getSweep(), 0.5);
            EXPECT_NE((*made)[0]->getId(), 0);
        }
        // The handles stayed with their owner.
        EXPECT_EQ(getHandleSize(coords), int(square.size() * sizeof(hostapi::Coord)));
        freeHandle(&coords);
        freeHandle(&ends);
        if (arcs)
            freeHandle(&arcs);
    }
}

TEST_F(PolygonMemoTest, WrittenVertexIdsAreUnique) {
    // Ids of the square's four vertices and of the hole's three, and the last id the polygon holds;
    // whether the memo keeps them.
    struct Case {
        const char* name;
        std::vector<int> ids;
        int last;
        bool kept;
    };
    // Ids are kept only when they are all different and lie between 1 and the last id. One
    // offender in either contour is enough to lose that, as the outline's 2 repeated in the hole
    // shows.
    const Case cases[] = {
        {"unique", {1, 2, 3, 4, 5, 6, 7}, 7, true},
        {"a hole repeats an outline id", {1, 2, 3, 4, 5, 2, 7}, 7, false},
        {"an id above the last", {1, 2, 3, 4, 5, 6, 9}, 7, false},
        {"an id 0", {1, 2, 0, 4, 5, 6, 7}, 7, false},
        {"ids far apart, unique", {10, 2000, 3, 4, 5, 6, 7}, 5000, true},
        {"ids far apart, repeated", {10, 2000, 3, 4, 5, 6, 2000}, 5000, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CadPolygon* polygon = squareWithHole();
        // Indices 0 to 3 address the outline and 4 to 6 the hole's vertices 0 to 2, so one flat
        // list of ids covers both contours.
        for (int v = 0; v < 7; ++v)
            (v < 4 ? *(*polygon)[std::size_t(v)] : *(*polygon->getHole(0))[std::size_t(v - 4)]).id =
                c.ids[std::size_t(v)];
        polygon->setLastVertexId(c.last);
        RecordPolygon memo;
        memo.setPolygon(polygon);
        ElementMemoStore store;
        ASSERT_TRUE(memo.writeTo(store));
        const std::vector<std::uint32_t> ids = contents<std::uint32_t>(store.getTarget().vertexIds);
        ASSERT_EQ(ids.size(), 10u);
        // Coordinates 1 to 5 are the outline from its first vertex, closed; 6 to 9 the hole.
        const std::vector<std::uint32_t> written = {ids[1], ids[2], ids[3], ids[4], ids[6], ids[7], ids[8]};
        // Sorting works on a copy, since the comparison for kept ids below needs the written
        // order. Once sorted, equal ids are neighbours and the first and last entries bound the
        // range.
        std::vector<std::uint32_t> sorted = written;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end());
        EXPECT_GE(sorted.front(), 1u);
        // The upper bound is the last id as written to the handle, not the case's own value, so it
        // also fits a write that renumbers.
        EXPECT_LE(sorted.back(), ids[0]);
        if (c.kept) {
            EXPECT_EQ(written, std::vector<std::uint32_t>(c.ids.begin(), c.ids.end()));
        }
    }
}

TEST_F(PolygonMemoTest, TheOneWalkWriteGivesTheCountedWritesHandles) {
    // A memo whose vertices are plain writes a closed polygon in one walk; one that answers otherwise
    // counts first. Both must leave the same counts, handles and vertex ids.
    class Counted : public RecordPolygon {
    public:
        bool hasPlainVertices() const override { return false; }
    };
    struct Case {
        const char* name;
        std::vector<int> ids; // of the square's four vertices and the hole's three
        std::vector<double> sweeps;
        bool heights;
    };
    // A sweep on a contour's first vertex bends the edge from the last vertex back to it. In the
    // second case 0.25 and -0.5 sit on vertices 0 and 4, so both closing edges are arcs.
    const Case cases[] = {
        {"ids unique, an arc", {1, 2, 3, 4, 5, 6, 7}, {0, 0, 0.5, 0, 0, 0, 0}, false},
        {"the closing edges are arcs", {1, 2, 3, 4, 5, 6, 7}, {0.25, 0, 0.5, 0, -0.5, 0, 0}, true},
        {"repeated ids renumbered", {1, 2, 3, 2, 5, 6, 2}, {0, 0.1, 0, 0, 0, 0.2, 0}, true},
        {"no arcs, ids far apart", {10, 2000, 3, 4, 5, 6, 7}, {0, 0, 0, 0, 0, 0, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Builds a new polygon on each call, so that neither memo sees ids the other's write has
        // changed.
        const auto make = [&] {
            CadPolygon* polygon = squareWithHole();
            for (int v = 0; v < 7; ++v) {
                PolyPoint& p = v < 4 ? *(*polygon)[std::size_t(v)] : *(*polygon->getHole(0))[std::size_t(v - 4)];
                p.id = c.ids[std::size_t(v)];
                p.sweep = c.sweeps[std::size_t(v)];
                p.z = v * 0.5;
            }
            // Only the case with id 2000 gets 5000. In the others 7 covers the highest id, so a
            // renumbering there comes from repeats alone.
            polygon->setLastVertexId(c.ids[1] > 7 ? 5000 : 7);
            return polygon;
        };
        RecordPolygon walked;
        Counted counted;
        walked.setPolygon(make());
        counted.setPolygon(make());
        ElementMemoStore walkedStore, countedStore;
        if (c.heights) {
            walkedStore.getTarget().heights = allocateHandle(0);
            countedStore.getTarget().heights = allocateHandle(0);
        }
        ASSERT_TRUE(walked.writeTo(walkedStore));
        ASSERT_TRUE(counted.writeTo(countedStore));
        EXPECT_EQ(walked.getCounts(), counted.getCounts());
        EXPECT_EQ(walked.source, counted.source);
        const hostapi::ElementMemo& w = walkedStore.getTarget();
        const hostapi::ElementMemo& k = countedStore.getTarget();
        // Sizes are compared first, so memcmp stays within both blocks, and empty handles are
        // equal without being dereferenced. The comparison is bytewise: doubles have to match
        // exactly, not within a tolerance.
        const auto same = [](char** a, char** b) {
            return getHandleSize(a) == getHandleSize(b) &&
                   (getHandleSize(a) == 0 || std::memcmp(*a, *b, std::size_t(getHandleSize(a))) == 0);
        };
        EXPECT_TRUE(same(w.coords, k.coords));
        EXPECT_TRUE(same(w.contourEnds, k.contourEnds));
        EXPECT_TRUE(same(w.arcs, k.arcs));
        EXPECT_TRUE(same(w.vertexIds, k.vertexIds));
        EXPECT_TRUE(same(w.heights, k.heights));
        EXPECT_EQ(walked.getPolygon()->getLastVertexId(), counted.getPolygon()->getLastVertexId());
    }
}

TEST_F(PolygonMemoTest, EachVertexTakesTheFirstArcEndingAtIt) {
    // Coordinates 2 to 5 are the square's vertices (4,0), (4,4), (0,4), (0,0).
    const std::vector<hostapi::Coord> square = {{0, 0}, {0, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 0}};
    struct Case {
        const char* name;
        std::vector<hostapi::PolygonArc> arcs;
        std::vector<double> sweeps; // of the four vertices
    };
    // An arc ending at coordinate e belongs to vertex e - 2, so only ends 2 to 5 count. In the
    // first case two arcs end at 2 and vertex 0 takes 0.1, not 0.9; none ends at 3, so vertex 1
    // stays straight.
    const Case cases[] = {
        {"in end order, repeated ends", {{1, 2, 0.1}, {1, 2, 0.9}, {3, 4, 0.3}, {4, 5, 0.4}}, {0.1, 0, 0.3, 0.4}},
        {"in end order, ends outside the vertices",
         {{0, 0, 0.7}, {0, 1, 0.7}, {2, 3, 0.2}, {5, 9, 0.7}},
         {0, 0.2, 0, 0}},
        {"out of order, repeated ends",
         {{3, 4, 0.3}, {2, 3, 0.2}, {3, 4, 0.8}, {-1, -1, 0.7}, {1, 2, 0.1}},
         {0.1, 0.2, 0.3, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        char** coords = handleOf(square);
        char** ends = handleOf(std::vector<std::int32_t>{0, 5});
        char** arcs = handleOf(c.arcs);
        PolygonConstructor constructor;
        std::unique_ptr<CadPolygon> made(
            constructor.makePolygon(PolygonCounts{5, 1, std::int32_t(c.arcs.size())}, coords, ends, arcs));
        ASSERT_TRUE(made);
        // Stops the test here on a wrong size, because the loop below indexes four vertices.
        ASSERT_EQ(made->size(), 4u);
        for (std::size_t v = 0; v < 4; ++v)
            EXPECT_EQ((*made)[v]->getSweep(), c.sweeps[v]) << v;
        freeHandle(&coords);
        freeHandle(&ends);
        freeHandle(&arcs);
    }
}

TEST_F(PolygonMemoTest, HeightsTravelWhenTheRecordHasThem) {
    RecordPolygon memo;
    auto* triangle = new CadPolygon(3);
    triangle->push_back(new PolyPoint(CadPoint(0, 0, 1), 0, 0));
    triangle->push_back(new PolyPoint(CadPoint(3, 0, 2), 0, 0));
    triangle->push_back(new PolyPoint(CadPoint(0, 3, 3), 0, 0));
    memo.setPolygon(triangle);
    ElementMemoStore store;
    // The handle starts with room for one height, and the write has to grow it to one per
    // coordinate.
    store.getTarget().heights = allocateHandle(int(sizeof(double)));
    ASSERT_TRUE(memo.writeTo(store));
    // Five heights for three vertices: the placeholder's 0, then 1, 2 and 3, then the first
    // vertex's 1 again for the closing coordinate.
    EXPECT_EQ(contents<double>(store.getTarget().heights), (std::vector<double>{0, 1, 2, 3, 1}));
    RecordPolygon back;
    back.source = memo.source;
    ASSERT_TRUE(back.readFrom(store));
    // The first vertex read is coordinate 2, the triangle's second, whose height is 2.
    EXPECT_EQ((*back.getPolygon())[0]->z, 2);
}

TEST_F(PolygonMemoTest, VertexIdsAndHeightsPastTheirHandlesEndReadAsZero) {
    RecordPolygon memo;
    memo.setPolygon(squareWithHole());
    ElementMemoStore store;
    store.getTarget().heights = allocateHandle(0);
    ASSERT_TRUE(memo.writeTo(store));
    // Ids for coordinates 0 to 2 only; heights for 0 to 3.
    resizeHandle(&store.getTarget().vertexIds, int(3 * sizeof(std::uint32_t)));
    resizeHandle(&store.getTarget().heights, int(4 * sizeof(double)));
    // The square is flat, so a height other than 0 is planted in the last remaining slot to show
    // that it is still read. The handle is dereferenced after the resize, which may move its
    // block.
    reinterpret_cast<double*>(*store.getTarget().heights)[3] = 2.5;
    RecordPolygon back;
    back.source = memo.source;
    ASSERT_TRUE(back.readFrom(store));
    const CadPolygon& read = *back.getPolygon();
    EXPECT_EQ(read[0]->getId(), 2); // coordinate 2
    EXPECT_EQ(read[1]->getId(), 0); // coordinate 3, past the ids
    EXPECT_EQ(read[1]->z, 2.5);
    // Vertex 2 is coordinate 4, the first one past the four remaining heights.
    EXPECT_EQ(read[2]->z, 0.0);
    // The hole's coordinates, 6 to 9, lie past the end of both shortened handles, yet its three
    // vertices are still made.
    EXPECT_EQ(read.getHole(0)->size(), 3u);
}
