// Zones through the stand-in host: the stamp from the category, pens by part, the polygon with holes,
// position and elevation, the top storey as an offset, the name and number fields, the host's
// quantities, and storing a zone and reading it back.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "elements/ElementMemoStore.h"
#include "elements/ZoneElement.h"
#include "elements/tests/OpeningFixture.h"
#include "geometry/CadPolygon.h"
#include "model/Finish.h"
#include "model/Pen.h"
#include "model/Storey.h"

using namespace kestrova;

namespace {

// The tests build their zones with addZone, which puts a record and memo straight into the host's
// database, and fetch them with read. Two reads of one guid give two separate objects, which the
// store test relies on to compare before with after.
class Zones : public kestrova::testing::OpeningFixture {
protected:
    // A 10 by 10 zone on storey 2 with two holes of 2 and 3 square metres, the first anticlockwise, the
    // second clockwise.
    hostapi::Guid addZone(bool withPolygon = true) {
        hostapi::ElementRecord r = planRecord(ZoneElement::TypeCode, 2);
        r.zone.category = officesIndex;
        r.zone.height = 2.5;
        r.zone.stampPosition = {3.0, 4.0};
        standin::MemoParts memo;
        if (withPolygon) {
            // Fifteen coordinates in three contours. The coordinate vector has sixteen entries
            // because entry 0 is a placeholder, and contourEnds holds the last entry of each
            // contour: 1 to 5 is the outline, 6 to 10 the first hole, 11 to 15 the second. Each
            // contour repeats its first point to close itself.
            r.zone.polygon = {15, 3, 0};
            memo.set(&hostapi::ElementMemo::coords, std::vector<hostapi::Coord>{{0, 0},
                                                                                {0, 0},
                                                                                {10, 0},
                                                                                {10, 10},
                                                                                {0, 10},
                                                                                {0, 0},
                                                                                {1, 1},
                                                                                {2, 1},
                                                                                {2, 3},
                                                                                {1, 3},
                                                                                {1, 1},
                                                                                {4, 4},
                                                                                {4, 7},
                                                                                {5, 7},
                                                                                {5, 4},
                                                                                {4, 4}});
            memo.set(&hostapi::ElementMemo::contourEnds, std::vector<std::int32_t>{0, 5, 10, 15});
        }
        const hostapi::Guid guid = db().addElement(r, memo);
        *db().parameters(guid) = host.library().part(stamp)->parameters;
        return guid;
    }
    std::unique_ptr<ZoneElement> read(const hostapi::Guid& guid) { return readAs<ZoneElement>(guid); }
};

// Equal contours but for where each starts: the polygon memo reads a contour from its second
// coordinate, so a polygon written and read again starts one vertex later (and its holes' vertex ids
// are made anew).
bool sameContours(const CadPolygon& a, const CadPolygon& b) {
    if (a.getHoleCount() != b.getHoleCount())
        return false;
    // Contour 0 is the outline and the holes follow from 1, so the bound is inclusive: two holes
    // make three contours.
    for (int c = 0; c <= a.getHoleCount(); ++c) {
        const CadPolygon& x = *a.getContour(c);
        const CadPolygon& y = *b.getContour(c);
        const int n = x.getVertexCount();
        if (y.getVertexCount() != n)
            return false;
        bool found = n == 0;
        // Tries the rotations of the second contour until one matches vertex for vertex. With a =
        // P, Q, R and b = Q, R, P, shift 2 matches, as b[2], b[0], b[1] is P, Q, R. The direction
        // must agree; a contour run backwards does not match by rotation alone.
        for (int shift = 0; shift < n && !found; ++shift) {
            found = true;
            for (int i = 0; i < n && found; ++i)
                found = x.vertexAt(i).isEqual(y.vertexAt((i + shift) % n), 1e-9);
        }
        if (!found)
            return false;
    }
    return true;
}

// Takes ownership of the attribute a getter hands out and frees it. A null pointer gives -1, so a
// test expecting 0 also proves that an attribute came back.
template <class A> std::int16_t indexOf(A* attribute) {
    const std::unique_ptr<A> owned(attribute);
    return owned ? owned->getIndex().index : std::int16_t(-1);
}

} // namespace

TEST_F(Zones, TheFactoryTakesZonesAndTheStampComesFromTheCategory) {
    auto zone = read(addZone());
    ASSERT_NE(zone, nullptr);
    EXPECT_EQ(zone->getComponent().type, hostapi::libtype::ZoneStamp);
    EXPECT_EQ(zone->getComponent().index, stamp);
    EXPECT_EQ(zone->getStampIndex(), stamp);
    EXPECT_EQ(zone->getCategory().getIndex().index, officesIndex);

    // The factory goes by the record's type: an Object record gives null instead of a zone.
    hostapi::ElementRecord object = planRecord(Object::TypeCode, 1);
    EXPECT_EQ(ZoneElement::create(object, ElementLink()), nullptr);
    // A category that is not a zone category names no stamp.
    EXPECT_FALSE(ZoneElement::makeStampLink(AttributeLink(42, ZoneCategory::TypeCode)).isValid());
}

TEST_F(Zones, PensAndFinishByPart) {
    auto zone = read(addZone());
    // Part 0 stands for the whole zone: one call sets the four pen fields checked below.
    zone->setPen(Pen(AttributeLink(7, Pen::TypeCode)), 0);
    const hostapi::ZoneRecord& z = zone->getHostRecord().zone;
    EXPECT_EQ(z.pen, 7);
    EXPECT_EQ(z.pen2, 7);
    EXPECT_EQ(z.pen6, 7);
    EXPECT_EQ(z.pen8, 7);
    // A single part changes alone: part 6 becomes 9 while parts 1 and 8 keep 7. Part 3 is ignored
    // when set and reads back as a pen of index 0, not as null.
    zone->setPen(Pen(AttributeLink(9, Pen::TypeCode)), 6);
    zone->setPen(Pen(AttributeLink(9, Pen::TypeCode)), 3); // no such part
    EXPECT_EQ(indexOf(zone->getPen(1)), 7);
    EXPECT_EQ(indexOf(zone->getPen(6)), 9);
    EXPECT_EQ(indexOf(zone->getPen(8)), 7);
    EXPECT_EQ(indexOf(zone->getPen(3)), 0);
    // Set through part 1 and read through part 0, the finish is the same one; part 2 has none and
    // gives index 0.
    zone->setFinish(Finish(AttributeLink(5, Finish::TypeCode)), 1);
    EXPECT_EQ(indexOf(zone->getFinish(0)), 5);
    EXPECT_EQ(indexOf(zone->getFinish(2)), 0);
}

TEST_F(Zones, HolesPositionAndElevation) {
    auto zone = read(addZone());
    EXPECT_EQ(zone->getHoleCount(), 2);
    EXPECT_DOUBLE_EQ(zone->getHoleArea(), 5.0);           // whatever the holes' orientation
    EXPECT_EQ(zone->getPosition(), CadPoint(10, 0, 3.0)); // a contour starts at its second coordinate

    // The relative value is stored as it is; the absolute one has storey 2's level taken off.
    zone->setElevation(1.0, false);
    EXPECT_EQ(zone->getHostRecord().zone.level, 1.0);
    // Storey 2 lies at 3.0, so an absolute 4.0 is stored as 4.0 - 3.0 = 1.0, the value the
    // relative call has just stored.
    zone->setElevation(4.0, true);
    EXPECT_EQ(zone->getHostRecord().zone.level, 1.0);
    EXPECT_EQ(zone->getElevation(true), 4.0);

    // The position moves from (10, 0) to (12, 3), so outline and holes shift by (2, 3). Vertex 2,
    // once (0, 10), becomes (2, 13), and the first hole's starting vertex (2, 1) becomes (4, 4).
    // The z of 5.0 is absolute and leaves a level of 2.0 above the storey.
    zone->setPosition(CadPoint(12, 3, 5.0));
    std::unique_ptr<CadPolygon> moved(zone->getFootprint());
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(moved->vertexAt(2).x, 2.0);
    EXPECT_EQ(moved->vertexAt(2).y, 13.0);
    EXPECT_EQ(moved->getHole(0)->vertexAt(0).y, 4.0);
    EXPECT_EQ(zone->getHostRecord().zone.level, 2.0);

    auto bare = read(addZone(false));
    EXPECT_EQ(bare->getFootprint(), nullptr);
    EXPECT_EQ(bare->getHoleCount(), 0);
    EXPECT_EQ(bare->getHoleArea(), 0.0);
    EXPECT_EQ(bare->getPosition(), CadPoint(3, 4, 3.0)); // the stamp's position
}

TEST_F(Zones, TopStoreyIsAnOffsetFromTheZonesOwn) {
    auto zone = read(addZone());
    // An offset of 0 means no top storey, so the getter gives null.
    EXPECT_EQ(zone->getTopStorey(), nullptr);
    zone->setTopStorey(&storey(4));
    EXPECT_EQ(zone->getHostRecord().zone.topStoreyOffset, 2);
    ASSERT_NE(zone->getTopStorey(), nullptr);
    EXPECT_EQ(zone->getTopStorey()->getIndex().index, 4);
    // Storey 2 is the zone's own and storey 1 would give -1; both are stored as 0, since the
    // offset does not go below zero.
    for (std::int16_t atOrBelow : {2, 1}) {
        zone->setTopStorey(&storey(atOrBelow));
        EXPECT_EQ(zone->getHostRecord().zone.topStoreyOffset, 0) << atOrBelow;
    }
    // Storey 3 gives an offset other than 0 first, so that the null pointer is seen to clear it.
    zone->setTopStorey(&storey(3));
    zone->setTopStorey(nullptr);
    EXPECT_EQ(zone->getHostRecord().zone.topStoreyOffset, 0);
}

TEST_F(Zones, NameAndNumberKeepWholeCharactersWithinTheirFields) {
    ZoneElement zone;
    zone.setName(String(std::string(300, 'n').c_str()));
    // The field holds 255 units and a closing zero, so 300 characters are cut at index 254 and
    // index 255 ends the text.
    EXPECT_EQ(zone.getName().getLength(), 255);
    EXPECT_EQ(zone.getHostRecord().zone.name[254], u'n');
    EXPECT_EQ(zone.getHostRecord().zone.name[255], 0);
    // A character of two units that would end at unit 256 is left out whole.
    zone.setName(String((std::string(254, 'a') + "\xF0\x9F\x8F\xA0").c_str()));
    // The pair would fill units 254 and 255 and leave no room for the closing zero, so the text
    // ends at 254 instead of keeping half a character.
    EXPECT_EQ(zone.getName().getLength(), 254);
    EXPECT_EQ(zone.getHostRecord().zone.name[254], 0);
    zone.setNumber(String("A-101"));
    EXPECT_EQ(std::string(zone.getNumber().getText()), "A-101");
    zone.setNumber(String(std::string(40, '7').c_str()));
    EXPECT_EQ(zone.getNumber().getLength(), 31);
    zone.setName(String("Office \xC3\xA9"));
    EXPECT_EQ(std::string(zone.getName().getText()), "Office \xC3\xA9");
}

TEST_F(Zones, QuantitiesComeFromTheHostWhichRecomputesAreasOnStore) {
    const hostapi::Guid guid = addZone();
    hostapi::ElementQuantity values;
    values.zone.quantityC = 3;
    values.zone.quantityD = -4;
    values.zone.quantityS = 8.5;
    values.zone.area = 1.0;
    // The values are planted in the host before the zone is read; the area of 1.0 is deliberately
    // not the polygon's, so that a recomputation shows.
    db().setQuantities(guid, values);
    auto zone = read(guid);
    EXPECT_EQ(zone->getQuantityC(), 3.0);
    EXPECT_EQ(zone->getQuantityD(), -4.0);
    EXPECT_EQ(zone->getQuantityS(), 8.5);
    EXPECT_EQ(zone->getArea(), 1.0); // the fixture's until the zone is stored
    EXPECT_EQ(zone->getEdgeArea(), 1.0);

    ASSERT_TRUE(plan().storeElement(*zone));
    // The outline's 10 by 10 less holes of 2 and 3 gives 95. The hole perimeters are 2 * (1 + 2) =
    // 6 and 2 * (1 + 3) = 8, together 14, and the volume uses the height of 2.5 set in addZone.
    EXPECT_DOUBLE_EQ(zone->getArea(), 95.0);
    EXPECT_DOUBLE_EQ(zone->getLowerArea(), 95.0);
    EXPECT_DOUBLE_EQ(zone->getHolePerimeter(), 14.0);
    EXPECT_DOUBLE_EQ(zone->getVolume(), 95.0 * 2.5);
    EXPECT_EQ(zone->getQuantityC(), 3.0); // the fixture's own stay

    // The next host call fails and the getter answers 0.0, which shows that it asks the host when
    // called and does not fall back on the 95 it gave before.
    host.injector().failOnce("elements", "getQuantities");
    EXPECT_EQ(zone->getArea(), 0.0);
}

TEST_F(Zones, StoredZonesReadBackAlike) {
    const hostapi::Guid guid = addZone();
    auto zone = read(guid);
    zone->setName(String("Meeting"));
    zone->setNumber(String("2.14"));
    zone->setTopStorey(&storey(3));
    zone->setValueA(1.5);
    zone->setSecondPoint(CadPoint(6, 7, 0));
    zone->setA(1.75); // a stamp parameter
    std::uint64_t mask = 0;
    std::unique_ptr<hostapi::ElementMemo> memo(zone->makeMemoRecord(mask));
    ASSERT_NE(memo, nullptr);
    // The memo's contents are released here, while the unique_ptr deletes just the structure
    // itself. The mask is a separate variable and can still be checked afterwards.
    disposeMemoRecord(*memo);
    EXPECT_TRUE(mask & hostapi::memomask::Polygon);
    EXPECT_TRUE(mask & hostapi::memomask::Parameters);
    // No bit above the lowest three may be set, so the memo announces nothing beyond them.
    EXPECT_EQ(mask & ~std::uint64_t(7), 0u);
    ASSERT_TRUE(plan().storeElement(*zone));

    auto again = read(guid);
    std::unique_ptr<hostapi::ElementRecord> before(zone->makeHostRecord());
    std::unique_ptr<hostapi::ElementRecord> after(again->makeHostRecord());
    // The comparison is of raw bytes, so unused ends of the text fields and any padding have to
    // agree as well, not just the visible values.
    EXPECT_EQ(std::memcmp(&before->zone, &after->zone, sizeof before->zone), 0);
    EXPECT_EQ(std::string(again->getName().getText()), "Meeting");
    EXPECT_EQ(again->getTopStorey()->getIndex().index, 3);
    std::unique_ptr<CadPolygon> a(zone->getFootprint()), b(again->getFootprint());
    ASSERT_TRUE(a && b);
    EXPECT_EQ(b->getHoleCount(), 2);
    EXPECT_TRUE(sameContours(*a, *b));
    EXPECT_DOUBLE_EQ(again->ComponentParameterMemo::getA(), 1.75);
}

TEST_F(Zones, CategoryChangesTheStamp) {
    ZoneCategory other;
    other.setName(String("Plain"));
    // Storing gives the category its index, which is read from the same object below, so this has
    // to come before setCategory.
    ASSERT_TRUE(spec().storeAttribute(other)); // a category without a stamp name
    auto zone = read(addZone());
    zone->setCategory(other);
    EXPECT_EQ(zone->getHostRecord().zone.category, other.getIndex().index);
    EXPECT_EQ(zone->getStampIndex(), 0);
    zone->setCategory(ZoneCategory(std::int32_t{officesIndex}));
    EXPECT_EQ(zone->getStampIndex(), stamp);
    EXPECT_EQ(zone->getComponent().type, hostapi::libtype::ZoneStamp);

    ZoneElement fromCategory{ZoneCategory(std::int32_t{officesIndex})};
    EXPECT_EQ(fromCategory.getHostRecord().zone.category, officesIndex);
    EXPECT_EQ(fromCategory.getStampIndex(), stamp);
    ZoneElement byName(String("Zone Stamp"), nullptr);
    EXPECT_EQ(byName.getStampIndex(), stamp);
    std::unique_ptr<Element> copy(byName.clone());
    // The cast to a reference throws if the clone is not a ZoneElement, so the line also checks
    // the type of the copy.
    EXPECT_EQ(dynamic_cast<ZoneElement&>(*copy).getStampIndex(), stamp);
}
