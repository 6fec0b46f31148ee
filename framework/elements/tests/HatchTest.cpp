// Hatches through the stand-in host: pens, fill and material by kind and override flags, and the
// outline with holes stored and read back.
#include <gtest/gtest.h>

#include <memory>

#include "elements/Hatch.h"
#include "elements/tests/AnnotationFixture.h"
#include "model/Fill.h"
#include "model/LineStyle.h"
#include "model/Material.h"
#include "model/Pen.h"
#include "shipping/TextStyle.h"
#include "standin/AttributeTable.h"
#include "standin/ElementDatabaseAreas.h"

using namespace kestrova;

namespace {

// The tests make hatches either straight from a record through hatch() or from a polygon that is
// stored in the host. SetUp puts the building material into the host's attribute table first, and
// hatch() refers to it, so a getter has two possible sources for its answer: the hatch's record or
// the material.
class HatchTest : public kestrova::testing::AnnotationFixture {
protected:
    void SetUp() override {
        AnnotationFixture::SetUp();
        // Building material 1: fill 2, pens 3 and 4.
        hostapi::AttributeRecord brick;
        brick.header.typeID = 17;
        // This index must match the buildingMaterial that hatch() writes, or the hatches would not
        // find this fill and these pens.
        brick.header.index = 1;
        brick.buildingMaterial = {2, 3, 4, 0, 0.0, 0.0, 0.0};
        standin::elementAreas().attributes.setAttribute(brick);
    }

    // The record's own pens 11 and 12 and fill 7 differ from the material's 3, 4 and 2, so an
    // index alone tells which source answered. The link is empty, so the host knows no element for
    // such a hatch.
    static Hatch hatch(std::int32_t kind, std::uint8_t flags) {
        hostapi::ElementRecord r;
        r.header.typeID = hostapi::elemtype::Hatch;
        r.hatch.hatchKind = kind;
        r.hatch.overrideFlags = flags;
        r.hatch.buildingMaterial = 1;
        r.hatch.fillPen = 11;
        r.hatch.backgroundPen = 12;
        r.hatch.fill = 7;
        return Hatch(r, ElementLink());
    }
    // getPen gives a new pen that the caller owns, so it is deleted here once its index is read.
    // There is no null check: a part without a pen still answers one of index 0, as part 3 does in
    // SettersByPart.
    static std::int16_t penOf(const Hatch& h, int part) {
        return std::unique_ptr<Pen>(h.getPen(part))->getIndex().index;
    }
};

TEST_F(HatchTest, FillPensFollowKindAndOverrideFlags) {
    struct Case {
        std::int32_t kind;
        std::uint8_t flags;
        std::int16_t fillPen, backgroundPen;
    };
    // For kind 1 bit 4 of the flags picks the record's fill pen and bit 8 its background pen; a
    // cleared bit leaves the material's. Flags 4 thus give 11 and 4, flags 8 give 3 and 12. Kind 0
    // takes the record's pens even with flags 0.
    for (const Case& c :
         {Case{1, 0, 3, 4}, Case{1, 12, 11, 12}, Case{1, 4, 11, 4}, Case{1, 8, 3, 12}, Case{0, 0, 11, 12}}) {
        // The flags are widened to int because a uint8_t would be streamed as a character.
        SCOPED_TRACE(::testing::Message() << c.kind << " " << int(c.flags));
        const Hatch h = hatch(c.kind, c.flags);
        EXPECT_EQ(penOf(h, 6), c.fillPen);
        EXPECT_EQ(penOf(h, 8), c.backgroundPen);
    }
    // The fill and the material come from the building material for kind 1 only.
    const Hatch byMaterial = hatch(1, 0), own = hatch(0, 0);
    EXPECT_EQ(std::unique_ptr<Pattern>(byMaterial.getFill(0))->getIndex().index, 2);
    EXPECT_EQ(std::unique_ptr<Pattern>(own.getFill(1))->getIndex().index, 7);
    EXPECT_EQ(own.getFill(6), nullptr);
    EXPECT_EQ(std::unique_ptr<Material>(byMaterial.getMaterial(0))->getIndex().index, 1);
    // The record names material 1 here too, yet kind 0 answers a material of index 0 rather than
    // null.
    EXPECT_EQ(std::unique_ptr<Material>(own.getMaterial(0))->getIndex().index, 0);
}

TEST_F(HatchTest, SettersByPart) {
    Hatch h = hatch(0, 0);
    // Part 0 sets all three pens. The contour and fill pens keep the low three bytes, 0x010009,
    // without the top byte 0x7F; the background pen keeps just the index 9.
    h.setPen(Pen(AttributeLink(AttributeIndex::fromInt(0x7F010009), Pen::TypeCode)), 0);
    EXPECT_EQ(h.getHostRecord().hatch.contourPen, 0x010009);
    EXPECT_EQ(h.getHostRecord().hatch.fillPen, 0x010009);
    EXPECT_EQ(h.getHostRecord().hatch.backgroundPen, 9);
    h.setPen(Pen(AttributeLink(std::int16_t(5), Pen::TypeCode)), 6);
    h.setPen(Pen(AttributeLink(std::int16_t(6), Pen::TypeCode)), 8);
    // Part 1 sets the contour pen alone. It comes after parts 6 and 8, so their 5 and 6 below also
    // show that it does not spread as part 0 does.
    h.setPen(Pen(AttributeLink(std::int16_t(2), Pen::TypeCode)), 1);
    EXPECT_EQ(penOf(h, 0), 2);
    EXPECT_EQ(penOf(h, 6), 5);
    EXPECT_EQ(penOf(h, 8), 6);
    EXPECT_EQ(penOf(h, 3), 0);

    // A fill of index 0 is ignored, so the 7 from hatch() stays.
    h.setFill(Fill(AttributeLink(std::int16_t(0), Fill::TypeCode)), 0);
    EXPECT_EQ(h.getHostRecord().hatch.fill, 7);
    h.setFill(Fill(AttributeLink(std::int16_t(3), Fill::TypeCode)), 0);
    EXPECT_EQ(h.getHostRecord().hatch.fill, 3);
    h.setLineStyle(LineStyle(4), 0);
    EXPECT_EQ(std::unique_ptr<LineStyle>(h.getLineStyle(1))->getIndex().index, 4);

    TextStyle style(0, 2.75);
    style.pen = Pen(AttributeLink(std::int16_t(8), Pen::TypeCode));
    h.setTextStyle(style, 0);
    std::unique_ptr<TextStyle> got(h.getTextStyle(1));
    EXPECT_EQ(got->size, 2.75);
    EXPECT_EQ(got->pen.getIndex().index, 8);
    EXPECT_EQ(h.getTextStyle(16), nullptr);
}

TEST_F(HatchTest, OutlineWithHolesGoesThroughTheHost) {
    // An open polygon given to a hatch is closed; its hole survives the host.
    auto* outline = new CadPolygon(4, 1, false);
    for (auto [x, y] : {std::pair{0.0, 0.0}, {4.0, 0.0}, {4.0, 4.0}, {0.0, 4.0}})
        outline->addVertex(new PolyPoint(CadPoint(x, y, 0), 0.0, 0), kNotFound);
    CadPolygon hole(4, 0, true);
    for (auto [x, y] : {std::pair{1.0, 1.0}, {1.0, 2.0}, {2.0, 2.0}, {2.0, 1.0}})
        hole.addVertex(new PolyPoint(CadPoint(x, y, 0), 0.0, 0), kNotFound);
    // The hole is a local object, so the outline is given a copy. It runs the opposite way round
    // to the outline.
    outline->addHole(hole.clone());
    Hatch made(outline);
    EXPECT_TRUE(made.getHostRecord().header.hasMemo);
    ASSERT_TRUE(plan().storeElement(made));
    // The element is looked up by its Guid, so it must have been stored before. The variable back
    // owns it; read is only a typed view of it.
    std::unique_ptr<Element> back(plan().getElement(ElementLink(made.getLinkGuid(), &plan())));
    auto* read = dynamic_cast<Hatch*>(back.get());
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->getFootprintCount(), 1);
    std::unique_ptr<CadPolygon> got(read->getFootprint());
    ASSERT_NE(got, nullptr);
    EXPECT_TRUE(got->isClosed());
    // The hole is taken off: 4 x 4 for the outline less 1 x 1 gives 15.
    EXPECT_NEAR(got->getArea(true, false), 15.0, 1e-9);
}

TEST_F(HatchTest, QuantitiesComeFromTheHostsHatchSection) {
    auto* square = new CadPolygon(4, 0, true);
    for (auto [x, y] : {std::pair{0.0, 0.0}, {4.0, 0.0}, {4.0, 4.0}, {0.0, 4.0}})
        square->addVertex(new PolyPoint(CadPoint(x, y, 0), 0.0, 0), kNotFound);
    Hatch made(square);
    ASSERT_TRUE(plan().storeElement(made));
    hostapi::ElementQuantity values;
    values.hatch = {12.5, 14.0, 6.0, 2.25};
    values.area = 99.0; // another section's member is not taken
    // The quantities are filed under the stored hatch's Guid, so this has to follow storeElement.
    // The getters below take the first, third and fourth values of the hatch section.
    standin::elementAreas().elements.setQuantities(made.getLinkGuid().getRecord(), values);
    const Element& e = made;
    EXPECT_EQ(e.getModelSurfaceArea(), 12.5);
    EXPECT_EQ(e.getQuantityE(), 6.0);
    EXPECT_EQ(e.getQuantityC(), 2.25);
    // An element the host does not know has none.
    EXPECT_EQ(hatch(0, 0).getModelSurfaceArea(), 0.0);
}

} // namespace
