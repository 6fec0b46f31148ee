// Slabs through the stand-in host: the top elevation through the reference plane and the composite's
// cores, the host's distance to the top recomputed on store, attributes by part and write-back.
#include <gtest/gtest.h>

#include <memory>

#include "RoofFixture.h"
#include "elements/ElementMemoStore.h"
#include "elements/Slab.h"
#include "model/Composite.h"
#include "model/Fill.h"
#include "model/Finish.h"
#include "model/Pen.h"

using namespace kestrova;
using kestrova::testing::indexOf;

namespace {

class SlabTest : public kestrova::testing::RoofFixture {
protected:
    // A 4 x 3 slab 0.2 thick on the storey: composite (index given) or basic, with edge data.
    hostapi::Guid addSlab(std::int16_t composite, std::int32_t referencePlane, std::int16_t storey = 0) {
        hostapi::ElementRecord r;
        r.header.typeID = hostapi::elemtype::Slab;
        r.header.floorIndex = storey;
        r.header.homeDatabase = {hostapi::dbkind::FloorPlan, {}};
        r.slab.thickness = 0.2;
        r.slab.structureKind = composite ? 1 : 0;
        r.slab.composite = composite;
        r.slab.material = MaterialIndex;
        r.slab.referencePlane = referencePlane;
        r.slab.polygon = countsOf(4);
        standin::MemoParts memo;
        setPolygon(memo, {{0, 0}, {4, 0}, {4, 3}, {0, 3}});
        memo.set(&hostapi::ElementMemo::edgeTrims, std::vector<hostapi::EdgeTrim>(6, {0, 2, 0.75}));
        memo.set(&hostapi::ElementMemo::sideSurfaces,
                 std::vector<hostapi::EdgeSideSurface>{{}, {}, {}, {3 | (1 << 16), 0}});
        memo.set(&hostapi::ElementMemo::edgeKinds, std::vector<std::int32_t>(6, 5)); // not a slab's
        return db().addElement(r, memo);
    }
};

} // namespace

TEST_F(SlabTest, TopElevationThroughTheReferencePlane) {
    struct Case {
        std::int16_t composite;
        std::int32_t referencePlane;
        double level;
    };
    // Cores 0.02 and 0.05 carry the core-face bit, 0.13 not; the slab is 0.2 thick.
    const Case cases[] = {{LayeredComposite, 1, 2.93},
                          {LayeredComposite, 2, 2.8},
                          {LayeredComposite, 3, 2.8},
                          {LayeredComposite, 0, 3.0},
                          {0, 1, 3.0},
                          {0, 2, 3.0},
                          {0, 3, 2.8},
                          {EmptyComposite, 1, 3.0}};
    for (const Case& c : cases) {
        auto slab = read<Slab>(addSlab(c.composite, c.referencePlane));
        ASSERT_NE(slab, nullptr);
        slab->setElevation(3.0, true);
        EXPECT_NEAR(slab->getHostRecord().slab.level, c.level, 1e-12) << c.composite << " " << c.referencePlane;
        // The host measures the top from the stored level: the elevation comes back.
        ASSERT_TRUE(plan().storeElement(*slab));
        auto back = read<Slab>(slab->getLinkGuid().getRecord());
        EXPECT_NEAR(back->getElevation(true), 3.0, 1e-12) << c.composite << " " << c.referencePlane;
    }

    // On storey 2 (level 3) only an absolute value loses the storey's level.
    auto upper = read<Slab>(addSlab(0, 0, 1));
    upper->setElevation(4.0, true);
    EXPECT_DOUBLE_EQ(upper->getHostRecord().slab.level, 1.0);
    upper->setElevation(1.0, false);
    EXPECT_DOUBLE_EQ(upper->getHostRecord().slab.level, 1.0);
    EXPECT_DOUBLE_EQ(upper->getElevation(true), 4.0);
    upper->setPosition(CadPoint(1, 1, 5));
    EXPECT_EQ(upper->getPosition(), CadPoint(1, 1, 5));
}

TEST_F(SlabTest, AttributesByPart) {
    auto slab = read<Slab>(addSlab(EmptyComposite, 0));
    EXPECT_EQ(indexOf(slab->getPen(11)), 0); // a composite without cores, flag A clear
    auto layered = read<Slab>(addSlab(LayeredComposite, 0));
    EXPECT_EQ(indexOf(layered->getFinish(0)), 0); // core material 7 is not in the table
    auto basic = read<Slab>(addSlab(0, 0));
    EXPECT_EQ(indexOf(basic->getPen(11)), 21);
    EXPECT_EQ(indexOf(basic->getPen(12)), 22);
    EXPECT_EQ(indexOf(basic->getFinish(7)), 9);
    basic->setFinish(Finish(std::int32_t(8 | (1 << 16))), 7);
    EXPECT_EQ(indexOf(basic->getFinish(7)), 8);
    EXPECT_EQ(basic->getHostRecord().slab.bottomMaterial, 8 | (1 << 16));
    basic->setPen(Pen(AttributeLink(AttributeIndex(6), Pen::TypeCode)), 0);
    const hostapi::SlabRecord& s = basic->getHostRecord().slab;
    EXPECT_EQ(s.pen, 6);
    EXPECT_EQ(s.pen10, 6);
    EXPECT_EQ(s.sectionBackgroundPen, 6);
    EXPECT_EQ(s.pen6, 0);

    // A plain fill is the cover fill on part 2 and nothing on the cut parts.
    const Fill plain(AttributeLink(AttributeIndex(CoverFill), Fill::TypeCode));
    basic->setFill(plain, 0);
    basic->setFill(plain, 3);
    EXPECT_EQ(s.fill, 0);
    EXPECT_EQ(basic->getStructureType(), 0);
    basic->setFill(plain, 2);
    EXPECT_EQ(indexOf(basic->getFill(2)), CoverFill);
    EXPECT_EQ(indexOf(basic->getFill(1)), 5);
    basic->setFill(Composite(AttributeLink(AttributeIndex(LayeredComposite), Composite::TypeCode)), 0);
    EXPECT_EQ(basic->getStructureType(), 1);
    EXPECT_EQ(basic->getFill(-1), nullptr);

    EXPECT_EQ(basic->getFillKind(true), 256);
    basic->setFillFlags(true, true);
    EXPECT_EQ(basic->getFillKind(true), 257);
    EXPECT_EQ(basic->getFillAxisX().x, 0.0);
    basic->getWritableHostRecord().slab.orientationSet = 1;
    basic->getWritableHostRecord().slab.fillAxisX = {0.6, 0.8};
    EXPECT_EQ(basic->getFillAxisX().y, 0.8);
}

TEST_F(SlabTest, WriteBackWithoutEdgeKinds) {
    auto slab = read<Slab>(addSlab(0, 3));
    const CadPolygon* outline = slab->BorderedPolygonMemo::getPolygon();
    ASSERT_NE(outline, nullptr);
    // The first vertex is that of coordinate 2, (4, 0).
    const BuiltPoint* first = slab->getBuiltPoint(outline->vertexAt(0));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->edgeKind, 0); // kinds do not travel with a slab's outline
    EXPECT_EQ(first->getSideSurfaceIndex(), 0);

    std::uint64_t mask = 0;
    std::unique_ptr<hostapi::ElementMemo> memo(slab->makeMemoRecord(mask));
    EXPECT_EQ(mask, 0x1u | 0x8u | 0x100000000u);
    ElementMemoStore(memo.release());

    slab->setThickness(0.3);
    ASSERT_TRUE(plan().storeElement(*slab));
    auto back = read<Slab>(slab->getLinkGuid().getRecord());
    std::unique_ptr<hostapi::ElementRecord> made(slab->makeHostRecord());
    hostapi::SlabRecord expected = made->slab;
    expected.topDistance = 0.3; // the host's, for the bottom reference plane
    EXPECT_EQ(back->getHostRecord().slab, expected);
    EXPECT_DOUBLE_EQ(back->getTopOffset(), 0.3);
    std::unique_ptr<CadPolygon> before(slab->getFootprint()), after(back->getFootprint());
    EXPECT_TRUE(kestrova::testing::sameRing(*after, *before));
    const PolyPoint* vertex = kestrova::testing::vertexAtPoint(back->BorderedPolygonMemo::getPolygon(), 4, 3);
    ASSERT_NE(vertex, nullptr);
    const BuiltPoint* kept = back->getBuiltPoint(*vertex);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->getSideKind(), 2);
    EXPECT_EQ(kept->getSideAngle(), 0.75);
    EXPECT_EQ(back->getHoleCount(), 0);

    hostapi::ElementRecord other;
    other.header.typeID = hostapi::elemtype::Roof;
    EXPECT_EQ(Slab::create(other, ElementLink()), nullptr);
}
