// Poly-roofs through the stand-in host: the pivot polygon with its own counts and pivot-edge entries,
// the decomposition into single-plane roofs (once, surviving reload, not copied), the average pitch and
// write-back of both polygons.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>

#include "RoofFixture.h"
#include "elements/ElementMemoStore.h"
#include "elements/PolyRoof.h"

using namespace kestrova;

namespace {

// Radians in one degree: 30 * Degree is about 0.5236.
constexpr double Degree = std::numbers::pi / 180;

class PolyRoofTest : public kestrova::testing::RoofFixture {
protected:
    // A poly-roof over a square contour (four vertices) with a triangular pivot polygon whose edges are
    // pitched as given (none: no pivot polygon).
    hostapi::Guid addPolyRoof(const std::vector<double>& pitches) {
        hostapi::ElementRecord r;
        r.header.typeID = hostapi::elemtype::Roof;
        r.header.homeDatabase = {hostapi::dbkind::FloorPlan, {}};
        // Class 1 is what makes this roof record a poly-roof. With the default class
        // PolyRoof::create refuses it, as the first test shows.
        r.roof.roofClass = 1;
        r.roof.thickness = 0.3;
        r.roof.contour = countsOf(4);
        standin::MemoParts memo;
        setPolygon(memo, {{0, 0}, {6, 0}, {6, 6}, {0, 6}});
        if (!pitches.empty()) {
            // The pivot polygon has counts of its own, since its three vertices differ in number
            // from the four of the contour.
            r.roof.pivotPolygon = countsOf(3);
            setPolygon(memo, {{1, 1}, {5, 1}, {3, 5}}, true);
            // Starts with one zero entry because polygon coordinates count from 1: the pitch at
            // index i belongs to coordinate i + 1.
            std::vector<hostapi::PivotEdge> edges(1);
            // The values differ by edge so that a mix-up shows. Edge 1 gets the side number 1 % 2
            // = 1 and the value 0.5 + 1 = 1.5, which later checks look for.
            for (std::size_t i = 0; i < pitches.size(); ++i)
                edges.push_back(hostapi::PivotEdge{pitches[i], int(i % 2), 0, 0.5 + double(i), 0.0});
            memo.set(&hostapi::ElementMemo::pivotEdges, edges);
        }
        return db().addElement(r, memo);
    }
    // The number of decomposition requests in the host's log. The tests use it to tell a kept list
    // of planes from a fresh request.
    std::size_t decompositions() { return host.log().count("request", "EDEC"); }
};

} // namespace

TEST_F(PolyRoofTest, PlanesFromTheDecomposition) {
    const hostapi::Guid guid = addPolyRoof({30 * Degree, 30 * Degree, 45 * Degree});
    hostapi::ElementRecord slab; // a generated part of another type is passed over
    slab.header.typeID = hostapi::elemtype::Slab;
    db().addDecompositionPart(guid, slab);
    auto roof = read<PolyRoof>(guid);
    ASSERT_NE(roof, nullptr);
    EXPECT_EQ(roof->getVariation(), 1);
    // The two classes exclude each other: a poly-roof's record is not read as a single-plane Roof,
    // and a single-plane record gives no PolyRoof.
    EXPECT_EQ(read<Roof>(guid), nullptr);
    hostapi::ElementRecord single;
    single.header.typeID = hostapi::elemtype::Roof;
    EXPECT_EQ(PolyRoof::create(single, ElementLink()), nullptr);
    EXPECT_EQ(PolyRoof::create(slab, ElementLink()), nullptr);

    // Reading and creating ask for nothing; the first call that needs the planes sends the
    // request.
    EXPECT_EQ(decompositions(), 0u);
    ASSERT_EQ(roof->getPlaneCount(), 3);
    // The mean over the planes: (30 + 30 + 45) / 3 = 35 degrees.
    EXPECT_NEAR(roof->getPitch(), 35 * Degree, 1e-12);
    // The plane stays with the poly-roof, so it is not deleted here. Index 1 is the second pivot
    // edge, from (5, 1) to (3, 5), which explains the side flag and the end of the pivot line
    // below.
    Roof* second = roof->getPlane(1);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->getPartId(), (hostapi::ElementPartId{1, 2}));
    EXPECT_TRUE(second->isSideFlag());
    EXPECT_EQ(second->getPivotLine().getEnd(), CadPoint(3, 5, 0));
    std::unique_ptr<CadPolygon> planeOutline(second->getFootprint());
    ASSERT_NE(planeOutline, nullptr);
    EXPECT_EQ(planeOutline->getVertexCount(), 4);
    // An index outside 0 to 2 gives null and sends no further request.
    EXPECT_EQ(roof->getPlane(3), nullptr);
    EXPECT_EQ(roof->getPlane(-1), nullptr);
    EXPECT_EQ(decompositions(), 1u);

    // The list survives reload; a copy has none until it is asked for a plane.
    roof->reload();
    EXPECT_EQ(roof->getPlaneCount(), 3);
    std::unique_ptr<PolyRoof> copy(roof->clone());
    EXPECT_EQ(decompositions(), 1u);
    // The copy's first use sends its own request, the second in the log; its later calls use the
    // list it then holds.
    EXPECT_NE(copy->getPlane(0), nullptr);
    EXPECT_EQ(decompositions(), 2u);
    EXPECT_EQ(copy->getPlaneCount(), 3);
    EXPECT_EQ(decompositions(), 2u);
}

TEST_F(PolyRoofTest, NothingDecomposedMeansNoPlanesAndNoPitch) {
    auto roof = read<PolyRoof>(addPolyRoof({}));
    EXPECT_EQ(roof->getPlaneCount(), 0);
    EXPECT_EQ(roof->getPlane(0), nullptr);
    // With no planes there is nothing to average, so the pitch is 0.
    EXPECT_EQ(roof->getPitch(), 0.0);
    // Even an explicit call sends no second request: the empty answer is remembered and reported
    // as false.
    EXPECT_FALSE(roof->decompose());
    EXPECT_EQ(decompositions(), 1u); // asked once, also when it gave nothing
}

TEST_F(PolyRoofTest, PivotPolygonWithItsOwnCountsAndEntries) {
    // Two pitches for three vertices, so the entries end one short and the last vertex has none.
    auto roof = read<PolyRoof>(addPolyRoof({10 * Degree, 20 * Degree}));
    const CadPolygon* pivot = roof->getPivotPolygon();
    ASSERT_NE(pivot, nullptr);
    // Three against the contour's four: each polygon is read with its own counts.
    EXPECT_EQ(pivot->getVertexCount(), 3);
    std::unique_ptr<CadPolygon> contour(roof->getFootprint());
    EXPECT_EQ(contour->getVertexCount(), 4);
    // Vertex (5, 1) is coordinate 2, (3, 5) coordinate 3, past the entries' end: a zero entry.
    const PivotPoint* second = roof->getPivotPoint(*kestrova::testing::vertexAtPoint(pivot, 5, 1));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->getEntry().pitch, 20 * Degree);
    const PivotPoint* third = roof->getPivotPoint(*kestrova::testing::vertexAtPoint(pivot, 3, 5));
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(third->getEntry().pitch, 0.0);

    std::uint64_t mask = 0;
    std::unique_ptr<hostapi::ElementMemo> memo(roof->makeMemoRecord(mask));
    ASSERT_NE(memo, nullptr);
    EXPECT_EQ(mask, 0x1u | 0x200000000u);
    // The temporary store takes over the released memo and ends with this statement.
    ElementMemoStore(memo.release());

    ASSERT_TRUE(plan().storeElement(*roof));
    auto back = read<PolyRoof>(roof->getLinkGuid().getRecord());
    std::unique_ptr<hostapi::ElementRecord> made(roof->makeHostRecord());
    EXPECT_EQ(back->getHostRecord().roof, made->roof);
    // The first count is one more than the vertices, for the closing point: 3 + 1 = 4 here and 4 +
    // 1 = 5 for the contour.
    EXPECT_EQ(made->roof.pivotPolygon, (hostapi::PolygonCountsRecord{4, 1, 0}));
    EXPECT_EQ(made->roof.contour, (hostapi::PolygonCountsRecord{5, 1, 0}));
    ASSERT_NE(back->getPivotPolygon(), nullptr);
    EXPECT_TRUE(kestrova::testing::sameRing(*back->getPivotPolygon(), *pivot));
    // Looked up again by its place, because the polygon read back has vertices of its own.
    const PolyPoint* vertex = kestrova::testing::vertexAtPoint(back->getPivotPolygon(), 5, 1);
    ASSERT_NE(vertex, nullptr);
    const PivotPoint* kept = back->getPivotPoint(*vertex);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->getEntry().pitch, 20 * Degree);
    // The value given to edge 1 in addPolyRoof, 0.5 + 1, so the entry kept more than its pitch on
    // the way through the host.
    EXPECT_EQ(kept->getEntry().value1, 1.5);
    std::unique_ptr<CadPolygon> backContour(back->getFootprint());
    EXPECT_TRUE(kestrova::testing::sameRing(*backContour, *contour));
}
