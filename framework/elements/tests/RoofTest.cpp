// Roofs through the stand-in host: the factories, attributes by part code, the roof plane and its
// thickness, elevations, skylights, per-edge data of the roof polygon, and storing and reading back.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>

#include "RoofFixture.h"
#include "elements/ElementMemoStore.h"
#include "elements/Roof.h"
#include "elements/Skylight.h"
#include "model/Composite.h"
#include "model/ElementLinkList.h"
#include "model/Fill.h"
#include "model/Finish.h"
#include "model/Pen.h"

using namespace kestrova;
using kestrova::testing::indexOf;

namespace {

// Pitches are held in radians, so a test passes 60 * Degree for sixty degrees.
constexpr double Degree = std::numbers::pi / 180;

Pen pen(std::int16_t index) {
    return Pen(AttributeLink(AttributeIndex(index), Pen::TypeCode));
}

class RoofTest : public kestrova::testing::RoofFixture {
protected:
    // A single-plane roof over a 5 x 4 rectangle on the storey, pivot line along the x axis.
    hostapi::Guid addRoof(std::int16_t storey = 0, double pitch = 30 * Degree, bool edgeData = true) {
        hostapi::ElementRecord r;
        r.header.typeID = hostapi::elemtype::Roof;
        r.header.floorIndex = storey;
        r.header.homeDatabase = {hostapi::dbkind::FloorPlan, {}};
        r.roof.pitch = pitch;
        r.roof.material = MaterialIndex;
        r.roof.pen = 1;
        r.roof.pen10 = 10;
        r.roof.pivotEnd = {5, 0};
        r.roof.thickness = 0.25;
        r.roof.elevation = 0.5;
        r.roof.polygon = countsOf(4);
        standin::MemoParts memo;
        // In the memo the corners become coordinates 1 to 4, and coordinate 5 repeats (0, 0) to
        // close the ring. The edge entries below are indexed by these numbers, with entry 0
        // unused.
        setPolygon(memo, {{0, 0}, {5, 0}, {5, 4}, {0, 4}});
        if (edgeData) {
            // Per-edge entries at coordinates 1 to 4; the trims stop short of the closing coordinate.
            memo.set(&hostapi::ElementMemo::edgeTrims,
                     std::vector<hostapi::EdgeTrim>{{}, {0, 1, 0.5}, {0, 2, 0.25}, {0, 3, 0.125}, {0, 4, 1.5}});
            // Kind 9 belongs to coordinate 3, the corner (5, 4). Kind 7 sits on coordinate 1,
            // which is not read as a vertex because the closing coordinate stands for (0, 0).
            memo.set(&hostapi::ElementMemo::edgeKinds, std::vector<std::int32_t>{0, 7, 0, 9});
            // This list ends at index 2, shorter than the kinds and the trims, so each of the
            // three handles runs out at a different coordinate.
            memo.set(&hostapi::ElementMemo::sideSurfaces,
                     std::vector<hostapi::EdgeSideSurface>{{}, {}, {4 | (1 << 16), 0}});
        }
        return db().addElement(r, memo);
    }
    // The skylight is tied to its roof by the owner GUID alone; the roof's record is not changed.
    hostapi::Guid addSkylight(const hostapi::Guid& roof) {
        hostapi::ElementRecord r;
        r.header.typeID = hostapi::elemtype::Skylight;
        r.header.homeDatabase = {hostapi::dbkind::FloorPlan, {}};
        r.opening.owner = roof;
        return db().addElement(r);
    }
    // The edge data of the polygon's vertex at a plan point.
    static BuiltPoint edgeAt(Roof& roof, double x, double y) {
        const PolyPoint* vertex = kestrova::testing::vertexAtPoint(roof.BorderedPolygonMemo::getPolygon(), x, y);
        const BuiltPoint* data = vertex ? roof.getBuiltPoint(*vertex) : nullptr;
        // A failed lookup gives -1 values, not a default BuiltPoint. Otherwise a missing vertex
        // would pass where zeroed edge data is expected, as at (0, 0).
        return data ? *data : BuiltPoint(hostapi::EdgeTrim{0, -1, -1.0}, -1, -1);
    }
};

} // namespace

TEST_F(RoofTest, FactoriesTakeTheirOwnRecords) {
    auto roof = read<Roof>(addRoof());
    ASSERT_NE(roof, nullptr);
    EXPECT_EQ(roof->getVariation(), 0);
    EXPECT_EQ(roof->getPartId(), hostapi::ElementPartId{});

    hostapi::ElementRecord other;
    other.header.typeID = hostapi::elemtype::Slab;
    EXPECT_EQ(Roof::create(other, ElementLink()), nullptr);
    hostapi::ElementRecord poly;
    poly.header.typeID = hostapi::elemtype::Roof;
    // The type ID is the same for both kinds of roof, so the factory has to look at the roof class
    // as well.
    poly.roof.roofClass = 1;
    EXPECT_EQ(Roof::create(poly, ElementLink()), nullptr); // the poly-roof's
}

TEST_F(RoofTest, PensFinishesAndFillsByPart) {
    auto roof = read<Roof>(addRoof());
    roof->setPen(pen(12), 10);
    // This is a reference into the element's own record, so the checks below see each later setter
    // without fetching it again.
    const hostapi::RoofRecord& r = roof->getHostRecord().roof;
    EXPECT_EQ(r.pen10, 12);
    EXPECT_EQ(r.pen, 1);
    EXPECT_EQ(r.cutFillPen, 0);
    // Part code 0 sets several pens at once, overwriting the 12 just given to part 10, yet it
    // leaves pen5 alone.
    roof->setPen(pen(4), 0);
    EXPECT_EQ(r.pen, 4);
    EXPECT_EQ(r.pen10, 4);
    EXPECT_EQ(r.cutFillPen, 4);
    EXPECT_EQ(r.cutFillBackgroundPen, 4);
    EXPECT_EQ(r.pen5, 0);

    // Without flag A the building material's pens apply, whatever the own pens hold.
    EXPECT_EQ(indexOf(roof->getPen(11)), 21);
    EXPECT_EQ(indexOf(roof->getPen(12)), 22);
    roof->setFlagA(true);
    EXPECT_EQ(indexOf(roof->getPen(11)), 4);
    EXPECT_EQ(indexOf(roof->getPen(2)), 0);

    // A finish without its override byte gives the material's.
    roof->getWritableHostRecord().roof.finishes[1] = 5;
    // Bit 16 marks the override: 6 | (1 << 16) is 65542 and reads back as finish 6, while the bare
    // 5 above gives way to the material's finish 9.
    roof->getWritableHostRecord().roof.finishes[2] = 6 | (1 << 16);
    EXPECT_EQ(indexOf(roof->getFinish(5)), 9);
    EXPECT_EQ(indexOf(roof->getFinish(7)), 6);
    EXPECT_EQ(indexOf(roof->getFinish(3)), 9);

    // A plain fill changes nothing; a composite makes the structure composite.
    EXPECT_EQ(indexOf(roof->getFill(1)), 5);
    EXPECT_EQ(roof->getFill(2), nullptr);
    // A copy is needed here, since r follows the live record and would compare equal to itself
    // after any change.
    const hostapi::RoofRecord before = r;
    roof->setFill(Fill(AttributeLink(AttributeIndex(CoverFill), Fill::TypeCode)), 0);
    EXPECT_EQ(r, before);
    roof->setFill(Composite(AttributeLink(AttributeIndex(LayeredComposite), Composite::TypeCode)), 3);
    EXPECT_EQ(roof->getStructureType(), 1);
    EXPECT_EQ(r.composite, LayeredComposite);
    // A composite index may be stored negative; getFill still gives a composite with the positive
    // index.
    roof->getWritableHostRecord().roof.composite = -LayeredComposite;
    std::unique_ptr<Pattern> fill(roof->getFill(0));
    ASSERT_NE(dynamic_cast<Composite*>(fill.get()), nullptr);
    EXPECT_EQ(fill->getLink().index.index, LayeredComposite);
    // With a composite structure there is no single building material to report, so the index is
    // 0.
    EXPECT_EQ(indexOf(roof->getMaterial(0)), 0);

    EXPECT_EQ(roof->getFillKind(false), 512);
    roof->setFillFlags(true, false);
    // The first flag adds 1 to the base value 512. The bool of getFillKind picks one of two
    // separate sets, so the other one stays at 512.
    EXPECT_EQ(roof->getFillKind(false), 513);
    EXPECT_EQ(roof->getFillKind(true), 512);
    FillSettings settings;
    settings.settings.values[1] = 77;
    roof->setFillSettings(settings, true);
    EXPECT_EQ(roof->getFillSettings(true).settings.values[1], 77);
    EXPECT_EQ(roof->getFillKind(false), 513);
}

TEST_F(RoofTest, PlaneThicknessAndElevation) {
    auto roof = read<Roof>(addRoof(1, 60 * Degree));
    roof->setThickness(0.3);
    // The value read is the one set divided by the cosine of the pitch: 0.3 / cos 60° = 0.6. On a
    // sloping roof the setter and getter are therefore not inverses.
    EXPECT_NEAR(roof->getThickness(), 0.6, 1e-12);

    // The plane rises from the pivot line to one side or the other; flat, the side flag plays no part.
    const Vector3 up = roof->getRoofPlane().getNormal();
    // The side flag mirrors the slope about the pivot line: y of the normal changes sign, from
    // 0.866 to -0.866, while z is the cosine of the pitch, 0.5.
    roof->setSideFlag(true);
    const Vector3 down = roof->getRoofPlane().getNormal();
    EXPECT_NEAR(up.y, std::sin(60 * Degree), 1e-12);
    EXPECT_NEAR(down.y, -std::sin(60 * Degree), 1e-12);
    EXPECT_NEAR(up.z, 0.5, 1e-12);
    roof->setPitch(0.0);
    for (bool side : {false, true}) {
        roof->setSideFlag(side);
        const Vector3 flat = roof->getRoofPlane().getNormal();
        EXPECT_GE(flat.y, 0.0);
        EXPECT_NEAR(flat.z, 1.0, 1e-12);
    }

    // On storey 2 (level 3): an absolute elevation is stored relative to the storey, a relative one as is.
    EXPECT_DOUBLE_EQ(roof->getElevation(true), 3.5);
    roof->setElevation(4.0, true);
    EXPECT_DOUBLE_EQ(roof->getHostRecord().roof.elevation, 1.0);
    roof->setElevation(1.5, false);
    EXPECT_DOUBLE_EQ(roof->getHostRecord().roof.elevation, 1.5);
    EXPECT_DOUBLE_EQ(roof->getPivotLine().getStart().z, 4.5);
    // The line's z is absolute, so 6 - 3 = 3 is stored as the elevation, and its end point
    // replaces the pivot end in the record.
    roof->setPivotLine(Line(CadPoint(1, 1, 6), CadPoint(2, 1, 6)));
    EXPECT_DOUBLE_EQ(roof->getHostRecord().roof.elevation, 3.0);
    EXPECT_EQ(roof->getHostRecord().roof.pivotEnd, (hostapi::Coord{2, 1}));

    // The move is measured from the polygon's first vertex, (5, 0), not from the pivot line. The
    // shift is (5, 20), which takes the corner (0, 4) to (5, 24).
    roof->setPosition(CadPoint(10, 20, 7));
    EXPECT_EQ(roof->getPosition(), CadPoint(10, 20, 7));
    std::unique_ptr<CadPolygon> moved(roof->getFootprint());
    EXPECT_NE(kestrova::testing::vertexAtPoint(moved.get(), 5, 24), nullptr);
    EXPECT_EQ(roof->getPlaneCount(), 1);
    // A single-plane roof is its own plane 0. The pointer is the roof itself, so a caller must not
    // delete it; past the count the result is null.
    EXPECT_EQ(roof->getPlane(0), roof.get());
    EXPECT_EQ(roof->getPlane(1), nullptr);
}

TEST_F(RoofTest, QuantitiesAndSkylights) {
    const hostapi::Guid guid = addRoof();
    hostapi::ElementQuantity q;
    q.roof.area = 21;
    q.roof.lowerArea = 20;
    q.roof.grossVolume = 6;
    q.roof.quantityL = 12;
    db().setQuantities(guid, q);
    auto roof = read<Roof>(guid);
    EXPECT_EQ(roof->getArea(), 21.0);
    EXPECT_EQ(roof->getBottomArea(), 20.0);
    EXPECT_EQ(roof->getGrossVolume(), 6.0);
    EXPECT_EQ(roof->getQuantityL(), 12.0);
    // The net volume was not set in the host's quantities and reads as 0; it is not derived from
    // the gross volume.
    EXPECT_EQ(roof->getVolume(), 0.0);

    const hostapi::Guid skylight = addSkylight(guid);
    // A skylight in a second roof, which the list for the first one must leave out.
    addSkylight(addRoof());
    ElementLinkList list;
    roof->getSkylights(list);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0]->getGuid(), Guid(skylight));
}

TEST_F(RoofTest, SkylightsSitInTheirRoof) {
    const hostapi::Guid roof = addRoof();
    const hostapi::Guid guid = addSkylight(roof);
    hostapi::ElementQuantity q;
    q.skylight = {0.8, 1.2, 0.96, 0.15};
    db().setQuantities(guid, q);
    auto skylight = read<Skylight>(guid);
    ASSERT_NE(skylight, nullptr);
    // Each call makes a new element that the caller owns, so the roof is compared by GUID and not
    // by pointer.
    std::unique_ptr<Shelter> host(skylight->getHostRoof());
    ASSERT_NE(dynamic_cast<Roof*>(host.get()), nullptr);
    EXPECT_EQ(host->getLinkGuid(), Guid(roof));
    EXPECT_EQ(skylight->getOwnerLink().getGuid(), Guid(roof));
    EXPECT_EQ(skylight->getNominalWidth(), 0.8);
    EXPECT_EQ(skylight->getNominalHeight(), 1.2);
    EXPECT_EQ(skylight->getArea(), 0.96);
    // Area and lower area give the same host value, and so do volume and gross volume below.
    EXPECT_EQ(skylight->getLowerArea(), 0.96);
    EXPECT_EQ(skylight->getVolume(), 0.15);
    EXPECT_EQ(skylight->getGrossVolume(), 0.15);

    // In an element that is not a roof, or in none, there is no host roof.
    skylight->setHostRoof(ElementLink(Guid(addSkylight(roof)), &plan()));
    EXPECT_EQ(skylight->getHostRoof(), nullptr);
    skylight->setHostRoof(ElementLink());
    EXPECT_EQ(skylight->getHostRoof(), nullptr);

    skylight->setAnchor(CadPoint(1, 2, 3));
    skylight->setKindB(4);
    skylight->setLengthB(0.5);
    std::unique_ptr<hostapi::ElementRecord> made(skylight->makeHostRecord());
    // The setters show up in the host record: the anchor as a 3D coordinate, kind B at index 1 of
    // the kinds and length B at index 1 of the lengths.
    EXPECT_EQ(made->opening.anchor, (hostapi::Coord3D{1, 2, 3}));
    EXPECT_EQ(made->opening.kinds[1], 4);
    EXPECT_EQ(made->header.guid, guid);
    ASSERT_TRUE(plan().storeElement(*skylight));
    auto back = read<Skylight>(guid);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->getHostRecord().opening.lengths[1], 0.5);
    EXPECT_EQ(back->getAnchor(), CadPoint(1, 2, 3));

    // A part of any kind is taken, an object's too.
    skylight->setComponent(ComponentLink(7, hostapi::libtype::Object, nullptr), true, true);
    EXPECT_EQ(skylight->getOpeningPart().libraryPartIndex, 7);
    EXPECT_EQ(skylight->getComponent().type, hostapi::libtype::Object);

    hostapi::ElementRecord other;
    other.header.typeID = hostapi::elemtype::Window;
    EXPECT_EQ(Skylight::create(other, ElementLink()), nullptr);
}

TEST_F(RoofTest, EdgeDataReadByTheHandlesRealLength) {
    // The vertices of coordinates 2 to 5: (5, 0), (5, 4), (0, 4) and the closing (0, 0).
    auto roof = read<Roof>(addRoof());
    EXPECT_EQ(edgeAt(*roof, 5, 0), BuiltPoint(hostapi::EdgeTrim{0, 2, 0.25}, 0, 4 | (1 << 16)));
    EXPECT_EQ(edgeAt(*roof, 5, 4), BuiltPoint(hostapi::EdgeTrim{0, 3, 0.125}, 9, 0));
    // Past the end of a handle the entries read as zero: kinds and side surfaces here, all of them on
    // the closing coordinate.
    EXPECT_EQ(edgeAt(*roof, 0, 4), BuiltPoint(hostapi::EdgeTrim{0, 4, 1.5}, 0, 0));
    // The closing vertex is coordinate 5, beyond all three handles. Coordinate 1 lies on the same
    // point, but its trim of 0.5 and kind 7 are not taken over.
    EXPECT_EQ(edgeAt(*roof, 0, 0), BuiltPoint());

    // A copy keeps the edge data on its own vertices.
    std::unique_ptr<Roof> copy(roof->clone());
    // The vertex is looked up in the copy's own polygon, so this fails if the edge data stays
    // bound to the original's vertices.
    EXPECT_EQ(edgeAt(*copy, 5, 4), BuiltPoint(hostapi::EdgeTrim{0, 3, 0.125}, 9, 0));

    auto plain = read<Roof>(addRoof(0, 0.1, false));
    const CadPolygon* polygon = plain->BorderedPolygonMemo::getPolygon();
    ASSERT_NE(polygon, nullptr);
    // With no edge handles at all the result is null, unlike a handle that is too short, which
    // gives zeros.
    EXPECT_EQ(plain->getBuiltPoint(polygon->vertexAt(0)), nullptr);
}

TEST_F(RoofTest, WriteBackKeepsRecordPolygonAndEdgeData) {
    auto roof = read<Roof>(addRoof());
    // The mask needs 64 bits, because 0x100000000 is bit 32.
    std::uint64_t mask = 0;
    std::unique_ptr<hostapi::ElementMemo> memo(roof->makeMemoRecord(mask));
    ASSERT_NE(memo, nullptr);
    // Bit 0x1 is the polygon, which remains when a roof has no edge data; the other three bits
    // come with the edge data.
    EXPECT_EQ(mask, 0x1u | 0x8u | 0x80000000u | 0x100000000u);
    ElementMemoStore(memo.release()); // disposed

    roof->setValueC(5);
    ASSERT_TRUE(plan().storeElement(*roof));
    auto back = read<Roof>(roof->getLinkGuid().getRecord());
    ASSERT_NE(back, nullptr);
    std::unique_ptr<hostapi::ElementRecord> made(roof->makeHostRecord());
    EXPECT_EQ(back->getHostRecord().roof, made->roof);
    // Four corners make five coordinates, as the closing one is counted, in one contour.
    EXPECT_EQ(back->getHostRecord().roof.polygon, (hostapi::PolygonCountsRecord{5, 1, 0}));
    std::unique_ptr<CadPolygon> before(roof->getFootprint()), after(back->getFootprint());
    ASSERT_NE(after, nullptr);
    EXPECT_TRUE(kestrova::testing::sameRing(*after, *before));
    // Vertices are matched by plan point, since reading starts at coordinate 2 and the ring may
    // begin at another corner after a round trip.
    for (const PolyPoint* v : *before)
        EXPECT_EQ(edgeAt(*back, v->x, v->y), edgeAt(*roof, v->x, v->y)) << v->x << " " << v->y;

    // Without side surfaces or kinds those handles are not written.
    auto plain = read<Roof>(addRoof(0, 0.1, false));
    // The mask still holds the bits of the first roof. The result 0x1 shows that makeMemoRecord
    // replaces the value and does not add to it.
    std::unique_ptr<hostapi::ElementMemo> bare(plain->makeMemoRecord(mask));
    EXPECT_EQ(mask, 0x1u);
    ElementMemoStore(bare.release());
}
