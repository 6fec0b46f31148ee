// Columns and beams through the stand-in host: the factories, a circular column's section, pens and
// materials by part, the host's quantities of both, and a beam's elevation, slant and material area.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>

#include "elements/Beam.h"
#include "elements/Column.h"
#include "elements/Wall.h"
#include "elements/tests/ConstructionFixture.h"
#include "geometry/CadPolygon.h"
#include "geometry/Cube.h"
#include "geometry/PolyEdge.h"
#include "model/Fill.h"
#include "model/Finish.h"
#include "model/LineStyle.h"
#include "model/Material.h"
#include "model/Pen.h"

using namespace kestrova;
using kestrova::testing::indexOf;

namespace {

constexpr double Pi = std::numbers::pi;

class ColumnBeamTest : public kestrova::testing::ConstructionFixture {
protected:
    hostapi::Guid addColumn(double width, double depth, double veneer, bool circular) {
        hostapi::ElementRecord r = recordOf(hostapi::elemtype::Column);
        hostapi::ColumnRecord& c = r.column;
        c.width = width;
        c.depth = depth;
        c.veneerThickness = veneer;
        c.circular = circular ? 1 : 0;
        c.origin = {2, 3};
        c.height = 3.0;
        c.material = Material;
        c.veneerMaterial = OtherMaterial;
        c.cutFillBackgroundPen = 62;
        return db().addElement(r);
    }
    hostapi::Guid addBeam(std::int16_t storey, double width) {
        hostapi::ElementRecord r = recordOf(hostapi::elemtype::Beam, storey);
        hostapi::BeamRecord& b = r.beam;
        b.begin = {0, 0};
        b.end = {3, 4};
        b.width = width;
        b.height = 0.5;
        b.material = Material;
        return db().addElement(r);
    }
};

Pen pen(std::int16_t index) {
    return Pen(AttributeLink(AttributeIndex(index), Pen::TypeCode));
}

} // namespace

TEST_F(ColumnBeamTest, FactoriesTakeTheirOwnTypeOnly) {
    EXPECT_NE(read<Column>(addColumn(0.4, 0.4, 0, false)), nullptr);
    EXPECT_NE(read<Beam>(addBeam(0, 0.2)), nullptr);
    EXPECT_NE(read<Wall>(db().addElement(recordOf(hostapi::elemtype::Wall))), nullptr);
    const hostapi::ElementRecord slab = recordOf(hostapi::elemtype::Slab);
    for (Element::Creator create : {&Wall::create, &Column::create, &Beam::create})
        EXPECT_EQ(create(slab, ElementLink()), nullptr);
}

TEST_F(ColumnBeamTest, DefaultElementsTakeTheHostsToolDefaults) {
    auto wall = read<Wall>(db().addElement(recordOf(hostapi::elemtype::Wall)));
    wall->setThickness(0.25);
    ASSERT_TRUE(wall->storeAsDefault());
    auto column = read<Column>(addColumn(0.6, 0.6, 0, false));
    ASSERT_TRUE(column->storeAsDefault());
    auto beam = read<Beam>(addBeam(0, 0.35));
    ASSERT_TRUE(beam->storeAsDefault());

    const Wall freshWall;
    const Column freshColumn;
    const Beam freshBeam;
    EXPECT_EQ(freshWall.getThickness(), 0.25);
    EXPECT_EQ(freshColumn.getWidth(), 0.6);
    EXPECT_EQ(freshBeam.getBeamWidth(), 0.35);
    for (const Element* e : {static_cast<const Element*>(&freshWall), static_cast<const Element*>(&freshColumn),
                             static_cast<const Element*>(&freshBeam)}) {
        EXPECT_TRUE(e->getHostRecord().header.hasMemo);
        EXPECT_TRUE(e->getLinkGuid().isNull());
    }
    EXPECT_EQ(freshBeam.getTypeID(), hostapi::elemtype::Beam);
}

TEST_F(ColumnBeamTest, CircularColumnSectionIsTheCircleAroundItsOrigin) {
    auto column = read<Column>(addColumn(0.4, 0.4, 0.05, true));
    const CadPolygon* section = column->getSectionPolygon();
    ASSERT_NE(section, nullptr);
    ASSERT_EQ(section->getVertexCount(), 4);
    for (int i = 0; i < 4; ++i) {
        const PolyPoint& v = section->vertexAt(i);
        EXPECT_NEAR(v.getSweep(), Pi / 2, 1e-12) << i;
        EXPECT_NEAR(v.distance2D(CadPoint(2, 3, 0)), 0.25, 1e-12) << i;
    }
    EXPECT_EQ(column->getDiameter(), 0.4);
    EXPECT_NEAR(column->getTotalWidth(), 0.5, 1e-12);
    // Made once: the setters leave it as it is.
    column->setWidth(1.0);
    EXPECT_EQ(column->getSectionPolygon(), section);
    EXPECT_NEAR(section->vertexAt(0).distance2D(CadPoint(2, 3, 0)), 0.25, 1e-12);
    std::unique_ptr<CadPolygon> footprint(column->getFootprint());
    EXPECT_NE(footprint.get(), section);
    EXPECT_EQ(footprint->getVertexCount(), 4);
    EXPECT_EQ(column->getFootprintCount(), 0);

    EXPECT_EQ(read<Column>(addColumn(0.4, 0.5, 0.05, true))->getDiameter(), 0.0);
    EXPECT_EQ(read<Column>(addColumn(0.4, 0.4, 0.05, false))->getDiameter(), 0.0);

    // A rectangular column turned by a quarter: its width runs along y.
    hostapi::ElementRecord r = recordOf(hostapi::elemtype::Column);
    r.column.width = 2.0;
    r.column.depth = 1.0;
    r.column.rotation = Pi / 2;
    auto turned = read<Column>(db().addElement(r));
    const std::unique_ptr<Cube> box(turned->getSectionPolygon()->getBounds());
    EXPECT_NEAR(box->getWidth(), 1.0, 1e-9);
    EXPECT_NEAR(box->getDepth(), 2.0, 1e-9);
    const std::unique_ptr<PolyEdge> axis(turned->getAxisLine(false));
    EXPECT_NEAR(axis->getStart().y, -1.0, 1e-12);
    EXPECT_NEAR(axis->getEnd().y, 1.0, 1e-12);
    const std::unique_ptr<PolyEdge> across(turned->getAxisLine(true));
    EXPECT_NEAR(across->getStart().x, 0.5, 1e-12);
}

TEST_F(ColumnBeamTest, ColumnPensMaterialsAndQuantities) {
    const hostapi::Guid g = addColumn(0.4, 0.4, 0.05, false);
    hostapi::ElementQuantity q;
    q.column.quantityA = 1.5; // the veneer's area
    q.column.coreVolume = 0.4;
    q.column.veneerVolume = 0.1;
    q.column.coreArea = 2.0;
    q.column.columnQuantity4 = 9.0;
    db().setQuantities(g, q);
    auto column = read<Column>(g);
    EXPECT_EQ(indexOf(column->getPen(12)), 22); // the core material's second pen
    column->getWritableHostRecord().column.ownCutFillPens = 1;
    EXPECT_EQ(indexOf(column->getPen(12)), 62); // the record's background pen
    EXPECT_EQ(indexOf(column->getPen(13)), 32); // the veneer material's second pen
    EXPECT_EQ(indexOf(column->getFill(2)), 6);
    EXPECT_EQ(indexOf(column->getFill(3)), 5);
    EXPECT_EQ(indexOf(column->getFinish(5)), 9);
    column->setPen(pen(44), 0);
    EXPECT_EQ(indexOf(column->getPen(10)), 44);
    EXPECT_EQ(indexOf(column->getPen(5)), 0);

    EXPECT_NEAR(column->getVolume(), 0.5, 1e-12);
    EXPECT_EQ(column->getSurfaceArea(), 1.5);
    EXPECT_EQ(column->getColumnQuantity4(), 9.0);
    EXPECT_EQ(column->getMaterialVolume(Material), 0.4);
    EXPECT_EQ(column->getMaterialVolume(OtherMaterial), 0.1);
    EXPECT_EQ(column->getMaterialArea(Material), 2.0);
    EXPECT_EQ(column->getMaterialArea(OtherMaterial), 1.5);
    column->setStructureType(1);
    EXPECT_EQ(column->getMaterialArea(Material), 0.0);
    EXPECT_EQ(indexOf(column->getVeneerMaterial()), 0);
}

TEST_F(ColumnBeamTest, BeamElevationSlantAndMaterialArea) {
    auto beam = read<Beam>(addBeam(1, 0.0)); // storey level 3
    EXPECT_EQ(beam->getMaterialArea(Material), 0.0);

    beam->setElevation(1.0, false);
    EXPECT_EQ(beam->getHostRecord().beam.bottomOffset, 1.0);
    EXPECT_EQ(beam->getElevation(true), 4.0);
    beam->setElevation(beam->getElevation(false), false);
    EXPECT_EQ(beam->getElevation(false), 1.0);
    beam->setElevation(5.0, true);
    EXPECT_EQ(beam->getElevation(false), 2.0);

    EXPECT_EQ(beam->getEndPoint().z, 5.0);
    beam->getWritableHostRecord().beam.slanted = 1;
    beam->getWritableHostRecord().beam.slantAngle = Pi / 6;
    EXPECT_NEAR(beam->getEndPoint().z, 5.0 + 5.0 * std::tan(Pi / 6), 1e-12);
    EXPECT_NEAR(beam->getLength(), 5.0 / std::cos(Pi / 6), 1e-9);
    EXPECT_EQ(beam->getFootprint(), nullptr);
    EXPECT_EQ(beam->getFootprintCount(), 0);

    const hostapi::Guid wide = addBeam(0, 0.25);
    hostapi::ElementQuantity q;
    q.beam.volume = 0.5;
    q.beam.beamQuantity6 = 3.0;
    db().setQuantities(wide, q);
    auto measured = read<Beam>(wide);
    EXPECT_EQ(measured->getMaterialArea(Material), 2.0);
    EXPECT_EQ(measured->getMaterialArea(OtherMaterial), 0.0);
    EXPECT_EQ(measured->getBeamQuantity6(), 3.0);
    EXPECT_EQ(measured->getQuantityA(), 0.0);
}

TEST_F(ColumnBeamTest, BeamSurfacesAndPensByPart) {
    auto beam = read<Beam>(addBeam(0, 0.2));
    const Finish finish(std::int32_t(11 | (1 << 16)));
    beam->setMaterial(finish, 0);
    for (int part : {0, 1, 2, 3, 5, 7})
        EXPECT_EQ(indexOf(beam->getFinish(part)), 11) << part;
    EXPECT_EQ(indexOf(beam->getFinish(4)), 9); // the building material's
    beam->setMaterial(Finish(std::int32_t(12 | (1 << 16))), 7);
    beam->setMaterial(Finish(std::int32_t(13 | (1 << 16))), 6);
    EXPECT_EQ(indexOf(beam->getFinish(7)), 12);
    EXPECT_EQ(indexOf(beam->getFinish(1)), 13);
    EXPECT_EQ(indexOf(beam->getFinish(2)), 11);

    beam->setPen(pen(50), 0);
    EXPECT_EQ(indexOf(beam->getPen(2)), 50);
    EXPECT_EQ(indexOf(beam->getPen(4)), 0);
    EXPECT_EQ(indexOf(beam->getPen(11)), 21); // the material's without own cut-fill pens
    beam->setLineStyle(LineStyle(AttributeLink(AttributeIndex(6), LineStyle::TypeCode)), 2);
    EXPECT_EQ(indexOf(beam->getLineStyle(2)), 6);
    EXPECT_EQ(indexOf(beam->getLineStyle(1)), 0);

    // Written back and read again, the record is the same.
    ASSERT_TRUE(plan().storeElement(*beam));
    EXPECT_EQ(read<Beam>(beam->getLinkGuid().getRecord())->getHostRecord().beam, beam->getHostRecord().beam);
}
