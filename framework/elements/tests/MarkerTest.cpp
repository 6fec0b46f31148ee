// Section and elevation markers through the stand-in host: the section line read by its count (and
// refused beyond its handle), direction and position, elevations over the home storey, the height,
// a marker stored and read back, and the views finding their markers on the floor plan.
#include <gtest/gtest.h>

#include <memory>
#include <numbers>
#include <vector>

#include "elements/CutPlaneReference.h"
#include "elements/tests/ObjectFixture.h"
#include "model/ElementAreas.h"
#include "model/Pen.h"
#include "model/Views.h"
#include "standin/ElementMemoParts.h"

using namespace kestrova;

namespace {

constexpr double Pi = std::numbers::pi;

class MarkerTest : public kestrova::testing::ObjectFixture {
protected:
    // A marker on the floor plan's storey 1 (level 3.0) generating the view, its section line in the
    // memo and pointCount in the record.
    hostapi::Guid placeMarker(std::int16_t type, const hostapi::Guid& view, const std::vector<hostapi::Coord>& line,
                              std::int32_t pointCount, double base = 4.0) {
        hostapi::ElementRecord r;
        r.header.typeID = type;
        r.header.homeDatabase = {hostapi::dbkind::FloorPlan, {}};
        r.header.floorIndex = 1;
        r.cutPlane.base = base;
        // The top lies 3.0 over the base, so a marker placed with the default base spans 4.0 to
        // 7.0.
        r.cutPlane.top = base + 3.0;
        // The count is passed on as given and not taken from line.size(), so a test can name more
        // or fewer points than the memo holds.
        r.cutPlane.pointCount = pointCount;
        r.cutPlane.databaseGuid = view;
        standin::MemoParts memo;
        // An empty line leaves the memo without a section handle at all, which is not the same as
        // a handle with no points.
        if (!line.empty())
            memo.set(&hostapi::ElementMemo::sectionSegments, line);
        return db().addElement(r, std::move(memo));
    }
    std::unique_ptr<CutPlaneReference> read(const hostapi::Guid& guid) {
        Plan* plan = project().getPlan();
        Element* e = plan->getElement(ElementLink(Guid(guid), plan));
        // The plan hands out an element the caller owns. When it is not a marker the cast gives
        // null and the element would leak, so it is deleted here; deleting a null element does
        // nothing.
        auto* marker = dynamic_cast<CutPlaneReference*>(e);
        if (!marker)
            delete e;
        return std::unique_ptr<CutPlaneReference>(marker);
    }
    // Returns a new polygon for the caller to hand to setSectionLine, after which the tests do not
    // delete it.
    static CadPolygon* openLine(const std::vector<CadPoint>& points) {
        auto* line = new CadPolygon(0, 0, false);
        for (const CadPoint& p : points)
            line->push_back(new PolyPoint(p, 0.0, 0));
        return line;
    }
};

TEST_F(MarkerTest, DirectionPositionAndMove) {
    std::unique_ptr<CutPlaneReference> marker(
        read(placeMarker(SectionReference::TypeCode, SectionA, {{2, 0}, {2, 5}}, 2)));
    ASSERT_NE(dynamic_cast<SectionReference*>(marker.get()), nullptr);
    // The line runs from (2, 0) to (2, 5), straight along Y, so its direction is a quarter turn.
    EXPECT_NEAR(marker->getDirectionAngle(), Pi / 2.0, 1e-12);
    // The position is put together from two places: x and y from the first point of the section
    // line, z from the record's base.
    const CadPoint at = marker->getPosition();
    EXPECT_EQ(at.getX(), 2.0);
    EXPECT_EQ(at.getY(), 0.0);
    EXPECT_EQ(at.getZ(), 4.0);

    // The move shifts the whole line by the way its first point goes: from (2, 0) to (3, 1) is (1,
    // 1), so the second point (2, 5) lands on (3, 6). The z goes into the record's base.
    marker->setPosition(CadPoint(3, 1, 2.5));
    const CadPolygon* line = marker->getSectionLine();
    ASSERT_NE(line, nullptr);
    ASSERT_EQ(line->getVertexCount(), 2);
    EXPECT_EQ(line->vertexAt(0).getX(), 3.0);
    EXPECT_EQ(line->vertexAt(0).getY(), 1.0);
    EXPECT_EQ(line->vertexAt(1).getX(), 3.0);
    EXPECT_EQ(line->vertexAt(1).getY(), 6.0);
    EXPECT_EQ(marker->getHostRecord().cutPlane.base, 2.5);
}

TEST_F(MarkerTest, ElevationsOverTheHomeStoreyAndHeight) {
    std::unique_ptr<CutPlaneReference> marker(
        read(placeMarker(ElevationReference::TypeCode, ElevationGuid, {{0, 0}, {1, 0}}, 2, 4.0)));
    ASSERT_NE(dynamic_cast<ElevationReference*>(marker.get()), nullptr);
    // Storey 1 lies at 3.0, so the stored base of 4.0 is 1.0 over the home storey; with true the
    // stored value comes back as it is.
    EXPECT_EQ(marker->getElevation(false), 1.0);
    EXPECT_EQ(marker->getElevation(true), 4.0);
    // The reverse way adds the storey level again: 1.0 + 3.0 is stored as 4.0.
    marker->setElevation(1.0, false);
    EXPECT_EQ(marker->getHostRecord().cutPlane.base, 4.0);
    // The height is measured from the base, so 4.0 + 2.0 moves the top from 7.0 to 6.0 and leaves
    // the base alone.
    marker->setHeight(2.0);
    EXPECT_EQ(marker->getHostRecord().cutPlane.top, 6.0);
    EXPECT_EQ(marker->getHeight(), 2.0);

    // Without a home storey the stored value, absolute or not.
    SectionReference loose;
    loose.setElevation(1.5, false);
    EXPECT_EQ(loose.getElevation(false), 1.5);
    EXPECT_EQ(loose.getElevation(true), 1.5);
}

TEST_F(MarkerTest, SectionLineNeedsTwoPointsWithinItsHandle) {
    // The count goes into the record and the line into the memo; each case makes the two unfit for
    // a section line in a different way.
    struct Case {
        const char* name;
        std::vector<hostapi::Coord> line;
        std::int32_t count;
    } cases[] = {
        {"one point", {{1, 1}, {2, 2}}, 1},
        {"count beyond the handle", {{1, 1}, {2, 2}}, 5},
        {"no handle", {}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<CutPlaneReference> marker(
            read(placeMarker(SectionReference::TypeCode, SectionA, c.line, c.count)));
        // A line that cannot be read does not cost the marker itself: it is still made, and
        // answers 0 for its position's x and for its direction.
        ASSERT_NE(marker, nullptr);
        EXPECT_EQ(marker->getSectionLine(), nullptr);
        EXPECT_EQ(marker->getPosition().getX(), 0.0);
        EXPECT_EQ(marker->getDirectionAngle(), 0.0);
        // The mask starts at 1 so that the 0 afterwards shows makeMemoRecord clearing it even when
        // it returns no memo.
        std::uint64_t mask = 1;
        EXPECT_EQ(marker->makeMemoRecord(mask), nullptr);
        EXPECT_EQ(mask, 0u);
    }
    // The count may name fewer points than the handle holds.
    std::unique_ptr<CutPlaneReference> marker(
        read(placeMarker(SectionReference::TypeCode, SectionA, {{0, 0}, {1, 1}, {2, 0}}, 2)));
    // Here the handle has three points and the record names two, so the line gets two vertices:
    // the count decides as long as it stays within the handle.
    ASSERT_NE(marker->getSectionLine(), nullptr);
    EXPECT_EQ(marker->getSectionLine()->getVertexCount(), 2);
}

TEST_F(MarkerTest, StoredMarkerReadsBack) {
    SectionReference marker;
    EXPECT_TRUE(marker.getHostRecord().header.hasMemo);
    marker.setPen(Pen(AttributeLink(std::int16_t(6), Pen::TypeCode)), 1);
    // getPen makes a new Pen on each call, so the temporary unique_ptr deletes it. The pen set for
    // part 1 also answers for part 0, while part 8 keeps index 0.
    EXPECT_EQ(std::unique_ptr<Pen>(marker.getPen(0))->getIndex().index, 6);
    EXPECT_EQ(std::unique_ptr<Pen>(marker.getPen(8))->getIndex().index, 0);
    marker.setSectionLine(openLine({CadPoint(0, 0, 0), CadPoint(4, 0, 0), CadPoint(4, 4, 0)}));
    marker.getWritableHostRecord().cutPlane.databaseGuid = SectionB;
    std::uint64_t mask = 0;
    hostapi::ElementMemo* memo = marker.makeMemoRecord(mask);
    ASSERT_NE(memo, nullptr);
    EXPECT_EQ(mask, 0x8000u);
    // The memo must be disposed of before it is deleted, because disposeMemo needs the struct to
    // find the handles in it. A handle left behind fails the fixture's count of live host blocks
    // at tear-down.
    host::elements()->disposeMemo(*memo);
    delete memo;

    // The store comes first because the read after it looks the marker up by the Guid in the
    // marker's link.
    ASSERT_TRUE(project().getPlan()->storeElement(marker));
    std::unique_ptr<CutPlaneReference> back(read(marker.getLinkGuid().getRecord()));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->getHostRecord().cutPlane.pointCount, 3); // counted by the host
    ASSERT_NE(back->getSectionLine(), nullptr);
    EXPECT_EQ(back->getSectionLine()->vertexAt(2).getY(), 4.0);
    EXPECT_EQ(back->getDatabaseGuid(), Guid(SectionB));
    EXPECT_EQ(std::unique_ptr<Pen>(back->getPen(1))->getIndex().index, 6);

    // Made by the creator alone, the marker reads its line from the host on first use.
    hostapi::ElementRecord stored;
    // Only the Guid is set; getElement finds the record by it and fills in the rest.
    stored.header.guid = marker.getLinkGuid().getRecord();
    ASSERT_EQ(db().getElement(stored), 0);
    std::unique_ptr<Element> made(Element::create(stored, ElementLink(stored.header, project().getPlan())));
    auto* lazy = dynamic_cast<SectionReference*>(made.get());
    ASSERT_NE(lazy, nullptr);
    ASSERT_NE(lazy->getSectionLine(), nullptr);
    EXPECT_EQ(lazy->getSectionLine()->getVertexCount(), 3);

    // A copy keeps its own line.
    std::unique_ptr<Element> copy(back->clone());
    // Dropping the original's line after the clone shows that the two do not share one polygon.
    back->setSectionLine(nullptr);
    EXPECT_EQ(dynamic_cast<SectionReference&>(*copy).getSectionLine()->getVertexCount(), 3);
}

TEST_F(MarkerTest, ViewsFindTheirMarkerOnThePlan) {
    Section* section = project().getSection(SectionA);
    Elevation* elevation = project().getElevation(ElevationGuid);
    ASSERT_NE(section, nullptr);
    ASSERT_NE(elevation, nullptr);
    EXPECT_EQ(section->findReference(), nullptr);

    // A marker for another section is placed first, so a search that took the first section marker
    // it met would fail.
    placeMarker(SectionReference::TypeCode, SectionB, {{0, 0}, {1, 0}}, 2);
    const hostapi::Guid wanted = placeMarker(SectionReference::TypeCode, SectionA, {{0, 0}, {0, 1}}, 2);
    // An elevation marker naming the section's Guid is not the section's.
    placeMarker(ElevationReference::TypeCode, SectionA, {{0, 0}, {1, 0}}, 2);
    std::unique_ptr<CutPlaneReference> found(section->findReference());
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->getLinkGuid(), Guid(wanted));
    // The wanted marker's line runs along Y and those of the other markers along X, so the
    // direction confirms the right line as well as the right Guid.
    EXPECT_NEAR(found->getDirectionAngle(), Pi / 2.0, 1e-12);
    // The one elevation marker placed so far names the section's Guid, so the elevation has no
    // marker yet.
    EXPECT_EQ(elevation->findReference(), nullptr);

    const hostapi::Guid north = placeMarker(ElevationReference::TypeCode, ElevationGuid, {{0, 0}, {1, 0}}, 2);
    std::unique_ptr<CutPlaneReference> mark(elevation->findReference());
    ASSERT_NE(dynamic_cast<ElevationReference*>(mark.get()), nullptr);
    EXPECT_EQ(mark->getLinkGuid(), Guid(north));
}

TEST_F(MarkerTest, FactoriesTakeTheirOwnType) {
    hostapi::ElementRecord r;
    const ElementLink link;
    r.header.typeID = SectionReference::TypeCode;
    // A creator answers null for a record of another type and makes nothing; for its own type it
    // returns a new element that the caller must delete.
    EXPECT_EQ(ElevationReference::create(r, link), nullptr);
    std::unique_ptr<Element> section(SectionReference::create(r, link));
    EXPECT_NE(dynamic_cast<SectionReference*>(section.get()), nullptr);
    r.header.typeID = ElevationReference::TypeCode;
    EXPECT_EQ(SectionReference::create(r, link), nullptr);

    // The linked marker, in the marker's own drawing.
    const hostapi::Guid other = placeMarker(ElevationReference::TypeCode, ElevationGuid, {{0, 0}, {1, 0}}, 2);
    std::unique_ptr<CutPlaneReference> marker(read(placeMarker(ElevationReference::TypeCode, ElevationGuid, {}, 0)));
    // The record holds just the Guid of the linked marker, so getLinkedMarker has to add the
    // drawing, and takes the plan this marker was read from.
    marker->getWritableHostRecord().cutPlane.linkedMarker = other;
    const ElementLink linked = marker->getLinkedMarker();
    EXPECT_EQ(linked.getGuid(), Guid(other));
    EXPECT_EQ(linked.getDrawing(), project().getPlan());
}

} // namespace
