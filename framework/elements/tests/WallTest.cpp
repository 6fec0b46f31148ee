// Walls through the stand-in host: connections from the relation record, the reference line's
// geometry, attributes by part, the plan polygon from the memo or the relation record, the host's
// quantities, and the windows and doors of a curved wall moved along it.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <utility>
#include <vector>

#include "elements/Wall.h"
#include "elements/tests/ConstructionFixture.h"
#include "geometry/CadPolygon.h"
#include "geometry/PolyEdge.h"
#include "model/Composite.h"
#include "model/ElementLinkList.h"
#include "model/Fill.h"
#include "model/Finish.h"
#include "model/LineStyle.h"
#include "model/Material.h"
#include "model/Pen.h"
#include "model/Storey.h"
#include "standin/ElementRoles.h"

using namespace kestrova;
using kestrova::testing::indexOf;

namespace {

constexpr double Pi = std::numbers::pi;

class WallTest : public kestrova::testing::ConstructionFixture {
protected:
    hostapi::Guid addWall(hostapi::Coord begin, hostapi::Coord end, double arcAngle = 0.0,
                          const standin::MemoParts& memo = {}) {
        hostapi::ElementRecord r = recordOf(hostapi::elemtype::Wall);
        r.wall.begin = begin;
        r.wall.end = end;
        r.wall.arcAngle = arcAngle;
        r.wall.thickness = 0.3;
        r.wall.height = 2.7;
        r.wall.material = Material;
        return db().addElement(r, memo);
    }
    hostapi::Guid addOpening(std::int16_t type, const hostapi::Guid& wall, double location) {
        hostapi::ElementRecord r = recordOf(type);
        r.opening.owner = wall;
        r.opening.objLoc = location;
        r.opening.width = 0.9;
        return db().addElement(r);
    }
    std::unique_ptr<Wall> wall(const hostapi::Guid& guid) { return read<Wall>(guid); }
    hostapi::WallRecord& stored(const hostapi::Guid& guid) { return db().stored(guid)->wall; }
    static standin::ElementRoles& roles() { return standin::elementRoles(); }

    // A 4 x 4 square outline with a 1 x 1 hole, in the memo's polygon handles.
    static standin::MemoParts squareWithHole() {
        standin::MemoParts memo;
        memo.set(&hostapi::ElementMemo::coords,
                 std::vector<hostapi::Coord>{
                     {0, 0}, {0, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 0}, {1, 1}, {1, 2}, {2, 2}, {2, 1}, {1, 1}});
        memo.set(&hostapi::ElementMemo::contourEnds, std::vector<std::int32_t>{0, 5, 10});
        return memo;
    }
};

} // namespace

TEST_F(WallTest, RelationsFollowTheFiveListsEachFromItsLastItem) {
    const hostapi::Guid w = addWall({0, 0}, {5, 0});
    std::vector<hostapi::Guid> others;
    for (int i = 0; i < 6; ++i)
        others.push_back(addWall({0, double(i + 1)}, {5, double(i + 1)}));
    standin::WallRelationFixture f;
    namespace c = hostapi::wallconn;
    f.lists[c::AtBegin] = {{others[0], false}, {others[1], true}};
    f.lists[c::AtEnd] = {{others[2], true}};
    f.lists[c::ReferenceSide] = {{others[3], true}};
    f.lists[c::OppositeSide] = {{others[4], false}};
    f.lists[c::Other] = {{others[5], false}};
    roles().setWallRelations(w, f);
    const int liveBefore = db().memory().liveHandles();

    auto connected = wall(w);
    ASSERT_EQ(connected->getRelationCount(), 6);
    const struct {
        int other, thisPart, otherPart;
    } expected[] = {{1, 2, 2}, {0, 2, 8}, {2, 8, 2}, {3, 2, 4}, {4, 4, 8}, {5, 4, 4}};
    for (int i = 0; i < 6; ++i) {
        const Wall::Relation* r = connected->getRelation(i);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->wall.getGuid(), Guid(others[std::size_t(expected[i].other)])) << i;
        EXPECT_EQ(r->thisPart, expected[i].thisPart) << i;
        EXPECT_EQ(r->otherPart, expected[i].otherPart) << i;
    }
    EXPECT_THROW(connected->getRelation(6), std::out_of_range);
    EXPECT_EQ(calls("EWRL"), 1u);                       // kept after the first read
    EXPECT_EQ(db().memory().liveHandles(), liveBefore); // the record was disposed of

    // Without connections nothing is kept: each call asks the host again.
    auto alone = wall(others[0]);
    EXPECT_EQ(alone->getRelationCount(), 0);
    EXPECT_EQ(alone->getRelationCount(), 0);
    EXPECT_EQ(calls("EWRL"), 3u);
    EXPECT_THROW(alone->getRelation(0), std::out_of_range);

    // A count beyond its list is inconsistent: nothing is loaded, nothing read past the handle.
    standin::WallRelationFixture bad;
    bad.lists[c::AtEnd] = {{others[2], true}};
    bad.counts[c::AtEnd] = 4;
    roles().setWallRelations(others[1], bad);
    auto inconsistent = wall(others[1]);
    EXPECT_EQ(inconsistent->getRelationCount(), 0);
    EXPECT_EQ(inconsistent->getRelation(0), nullptr);

    // A wall outside the project has no relations to read.
    Wall detached(*connected);
    detached.detach();
    EXPECT_EQ(detached.getRelationCount(), 0);
}

TEST_F(WallTest, StoredNumberRadiusLengthAndEnds) {
    auto w = wall(addWall({0, 0}, {10, 0}));
    EXPECT_EQ(w->getStoredNumber(), 0);
    EXPECT_EQ(w->setStoredNumber(5), 4700);
    EXPECT_EQ(w->getHostRecord().wall.storedNumber, 4700);
    EXPECT_EQ(w->getStoredNumber(), 5);

    const struct {
        double arcAngle, radius;
    } radii[] = {{0.0, 0.0}, {Pi / 2, 7.0710678}, {4.0, 5.4987509}, {-Pi / 2, -7.0710678}};
    for (const auto& c : radii) {
        w->setArcAngle(c.arcAngle);
        EXPECT_NEAR(w->getRadius(), c.radius, 1e-7) << c.arcAngle;
    }
    w->setArcAngle(0.0);

    w->setEndThickness(0.5);
    EXPECT_EQ(w->getEndThickness(), 0.3); // not a trapezoid
    w->getWritableHostRecord().wall.geometryKind = 1;
    EXPECT_EQ(w->getEndThickness(), 0.5);

    auto slanted = wall(addWall({1, 1}, {4, 5}));
    const double direction = slanted->getDirection();
    slanted->setLength(10.0);
    EXPECT_EQ(slanted->getPosition(), CadPoint(1, 1, 0));
    EXPECT_NEAR(slanted->getEndPoint().x, 7.0, 1e-9);
    EXPECT_NEAR(slanted->getEndPoint().y, 9.0, 1e-9);
    EXPECT_NEAR(slanted->getDirection(), direction, 1e-12);
    EXPECT_NEAR(slanted->getLength(), 10.0, 1e-9);

    // The begin moves to its projection on the reference line; the end stays.
    slanted->moveBeginTo(CadPoint(-3.6, -1.8, 0)); // projects onto (-2, -3)
    EXPECT_NEAR(slanted->getPosition().x, -2.0, 1e-9);
    EXPECT_NEAR(slanted->getPosition().y, -3.0, 1e-9);
    EXPECT_NEAR(slanted->getEndPoint().x, 7.0, 1e-9);

    // The centre line lies half the thickness from the side the reference line runs along.
    auto straight = wall(addWall({0, 0}, {10, 0}));
    const std::unique_ptr<PolyEdge> centre(straight->getCentreLine());
    EXPECT_NEAR(centre->getStart().y, -0.15, 1e-12);
    straight->getWritableHostRecord().wall.flipped = 1;
    const std::unique_ptr<PolyEdge> flipped(straight->getCentreLine());
    EXPECT_NEAR(flipped->getStart().y, 0.15, 1e-12);
}

// The junction priority level and the settings of a plain copy: read from and written into the
// record, and kept by the host when the wall is written back.
TEST_F(WallTest, PriorityReferenceLineTypeAndOffsets) {
    auto w = wall(addWall({0, 0}, {5, 0}));
    for (const auto& [stored, level] : {std::pair{0, 0}, {-300, 0}, {4700, 5}, {4900, 7}, {5000, 8}}) {
        w->getWritableHostRecord().wall.junctionPriority = stored;
        EXPECT_EQ(w->getPriority(), level) << stored;
    }
    w->setPriority(7);
    EXPECT_EQ(w->getHostRecord().wall.junctionPriority, 4900);
    w->getWritableHostRecord().wall.referenceOffset = 0.05;
    w->getWritableHostRecord().wall.floorPlanDisplay = 3;
    EXPECT_EQ(w->getOffsetFromOutside(), 0.05);
    EXPECT_EQ(w->getFloorPlanDisplay(), 3);
    w->getWritableHostRecord().wall.referenceLine = 2;
    w->setReferenceLineLocation(0);
    w->setType(4);
    w->setOffset(0.05);
    ASSERT_TRUE(plan().storeElement(*w));
    const hostapi::WallRecord& kept = stored(w->getLinkGuid().getRecord());
    EXPECT_EQ(kept.junctionPriority, 4900);
    EXPECT_EQ(kept.referenceLine, 0);
    EXPECT_EQ(kept.wallType, 4);
    EXPECT_EQ(kept.offset, 0.05);
    EXPECT_EQ(kept.floorPlanDisplay, 3);
}

TEST_F(WallTest, AttributesByPartAndTheBuildingMaterial) {
    const hostapi::Guid g = addWall({0, 0}, {5, 0});
    hostapi::WallRecord& r = stored(g);
    r.cutFillPen = 61;
    r.cutFillBackgroundPen = 62;
    r.pen = 7;
    r.surfaces[1] = 12 | (1 << 16);
    r.surfaces[2] = 13; // not overridden
    auto w = wall(g);
    EXPECT_EQ(indexOf(w->getPen(1)), 7);
    EXPECT_EQ(indexOf(w->getPen(11)), 21); // the material's, whatever the record holds
    EXPECT_EQ(indexOf(w->getPen(12)), 22);
    EXPECT_EQ(indexOf(w->getPen(3)), 0);
    w->setOwnFillPens(true);
    EXPECT_EQ(indexOf(w->getPen(12)), 62);
    EXPECT_EQ(indexOf(w->getFinish(2)), 12);
    EXPECT_EQ(indexOf(w->getFinish(3)), 9);
    EXPECT_EQ(indexOf(w->getFinish(-1)), 9);
    EXPECT_EQ(w->getFill(2), nullptr);
    EXPECT_EQ(indexOf(w->getFill(3)), 5);

    w->setPen(Pen(AttributeLink(AttributeIndex(40), Pen::TypeCode)), 0);
    EXPECT_EQ(w->getHostRecord().wall.pen, 40);
    EXPECT_EQ(w->getHostRecord().wall.pen10, 40);
    EXPECT_EQ(w->getHostRecord().wall.cutFillBackgroundPen, 40);
    EXPECT_EQ(w->getHostRecord().wall.pen5, 0);

    // A composite wall answers its composite, a profile wall no fill and no material.
    w->setFill(Fill(AttributeLink(AttributeIndex(2), Fill::TypeCode)), 0);
    EXPECT_EQ(w->getStructureType(), 0); // a plain fill makes no composite
    w->setFill(Composite(AttributeLink(AttributeIndex(6), Composite::TypeCode)), 3);
    EXPECT_EQ(w->getStructureType(), 1);
    w->getWritableHostRecord().wall.composite = -6; // a negative index counts by its absolute value
    const std::unique_ptr<Pattern> composite(w->getFill(1));
    ASSERT_NE(dynamic_cast<Composite*>(composite.get()), nullptr);
    EXPECT_EQ(composite->getLink().index.index, 6);
    w->getWritableHostRecord().wall.structureType = 2;
    EXPECT_EQ(w->getFill(1), nullptr);
    EXPECT_EQ(indexOf(w->getMaterial(0)), 0);

    // A basic wall's material area: its area for its own material only.
    hostapi::ElementQuantity q;
    q.wall.quantityA = 12.5;
    q.wall.volume = 3.0;
    q.wall.wallQuantity9 = 7;
    db().setQuantities(g, q);
    auto basic = wall(g);
    EXPECT_EQ(basic->getMaterialArea(Material), 12.5);
    EXPECT_EQ(basic->getMaterialArea(OtherMaterial), 0.0);
    EXPECT_EQ(basic->getMaterialVolume(Material), 3.0);
    EXPECT_EQ(basic->getWallQuantity9(), 7);
    EXPECT_EQ(basic->getQuantityB(), 0.0);
}

TEST_F(WallTest, StoreysElevationAndTopLink) {
    hostapi::ElementRecord r = recordOf(hostapi::elemtype::Wall, 1); // level 3
    r.wall.bottomOffset = 0.5;
    r.wall.height = 4.0;
    const hostapi::Guid g = db().addElement(r);
    auto w = wall(g);
    EXPECT_EQ(w->getElevation(false), 0.5);
    EXPECT_EQ(w->getElevation(true), 3.5);
    EXPECT_EQ(w->getPosition().z, 3.5);
    w->setElevation(w->getElevation(false), false);
    EXPECT_EQ(w->getElevation(false), 0.5);
    w->setElevation(4.0, true);
    EXPECT_EQ(w->getElevation(false), 1.0);
    w->setElevation(0.5, false);

    // From 3.5 to 7.5: on storeys 1 (3 to 6) and 2 (6 to 9.5) when shown on all relevant storeys.
    Storey* s0 = plan().getStorey(0);
    Storey* s2 = plan().getStorey(2);
    ASSERT_TRUE(s0 && s2);
    EXPECT_FALSE(w->isOnStorey(*s2, 1e-5));
    w->getWritableHostRecord().wall.allRelevantStoreys = 1;
    EXPECT_FALSE(w->isUnflagged());
    EXPECT_TRUE(w->isOnStorey(*s2, 1e-5));
    EXPECT_FALSE(w->isOnStorey(*s0, 1e-5));
    EXPECT_FALSE(w->isOnStorey(*s2, 1.6)); // overlaps storey 2 by 1.5 only

    w->setTopLinkStorey(s2);
    EXPECT_EQ(w->getHostRecord().wall.topLink, 1);
    ASSERT_NE(w->getTopLinkStorey(), nullptr);
    EXPECT_EQ(w->getTopLinkStorey()->getIndex().index, 2);
    w->setTopLinkStorey(s0);
    EXPECT_EQ(w->getHostRecord().wall.topLink, 0);
    EXPECT_EQ(w->getTopLinkStorey(), nullptr);

    // Written back and read again, the record is the same.
    w->setStoredNumber(9);
    w->setTopLinkStorey(s2);
    ASSERT_TRUE(plan().storeElement(*w));
    auto back = wall(g);
    EXPECT_EQ(back->getHostRecord().wall, w->getHostRecord().wall);

    std::unique_ptr<Wall> found(Wall::fromElement(*w));
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->getStoredNumber(), 9);
    hostapi::ElementRecord door = recordOf(hostapi::elemtype::Door);
    const std::unique_ptr<Element> opening(read<Element>(db().addElement(door)));
    EXPECT_EQ(Wall::fromElement(*opening), nullptr);
}

TEST_F(WallTest, PolygonalWallFootprintFromTheMemoOrTheRelationRecord) {
    hostapi::ElementRecord r = recordOf(hostapi::elemtype::Wall);
    r.wall.geometryKind = 2;
    const hostapi::Guid g = db().addElement(r, squareWithHole());
    EXPECT_EQ(stored(g).polygon.coordinates, 10); // the host's counts of the memo polygon
    EXPECT_EQ(stored(g).polygon.contours, 2);

    auto w = wall(g);
    std::unique_ptr<CadPolygon> footprint(w->getFootprint());
    ASSERT_NE(footprint, nullptr);
    EXPECT_EQ(footprint->getVertexCount(), 4);
    EXPECT_EQ(w->getFootprintCount(), 1);
    EXPECT_NEAR(w->getQuantityE(), 4.0, 1e-12);
    EXPECT_EQ(calls("EWRL"), 0u);

    // Stored back with a changed outline: the host recomputes the counts from the handles.
    CadPolygon* outline = w->getMemoPolygon();
    outline->getHole(0)->vertexAt(2).x = 3.0;
    outline->push_back(new PolyPoint(CadPoint(-1, 2, 0), 0.0, 0));
    ASSERT_TRUE(plan().storeElement(*w));
    EXPECT_EQ(stored(g).polygon.coordinates, 11);
    auto back = wall(g);
    std::unique_ptr<CadPolygon> again(back->getFootprint());
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->getVertexCount(), 5);
    EXPECT_NEAR(back->getQuantityE(), 4.0 + std::sqrt(2.0), 1e-12);

    // Without a memo polygon the relation record's handles give it, read with the record's own counts.
    hostapi::ElementRecord bare = recordOf(hostapi::elemtype::Wall);
    bare.wall.geometryKind = 2;
    const hostapi::Guid withoutMemo = db().addElement(bare);
    standin::WallRelationFixture f;
    f.polygon = standin::WallRelationFixture::Polygon{
        {{0, 0}, {0, 0}, {3, 0}, {3, 1}, {0, 1}, {0, 0}}, {0, 5}, {{2, 3, 0.5}}, {5, 1, 1}};
    roles().setWallRelations(withoutMemo, f);
    const int liveBefore = db().memory().liveHandles();
    auto fromRelation = wall(withoutMemo);
    std::unique_ptr<CadPolygon> relationPlan(fromRelation->getFootprint());
    ASSERT_NE(relationPlan, nullptr);
    EXPECT_EQ(relationPlan->getVertexCount(), 4);
    EXPECT_NEAR(relationPlan->vertexAt(1).getSweep(), 0.5, 1e-12); // the edge ending at coordinate 3
    EXPECT_EQ(fromRelation->getFootprintCount(), 0);
    EXPECT_EQ(db().memory().liveHandles(), liveBefore);

    // A wall with neither has no footprint.
    auto none = wall(db().addElement(bare));
    EXPECT_EQ(none->getFootprint(), nullptr);
    EXPECT_EQ(none->getQuantityE(), 0.0);

    // A copy's polygon memo starts empty: a copied and detached polygonal wall cannot be created.
    Wall copy(*w);
    copy.detach();
    EXPECT_FALSE(plan().storeElement(copy, true));
}

TEST_F(WallTest, CurvedWallMovesItsWindowAndDoorAlong) {
    const hostapi::Guid curved = addWall({0, 0}, {10, 0}, Pi / 2);
    stored(curved).referenceLine = 1;
    const hostapi::Guid window = addOpening(hostapi::elemtype::Window, curved, 2.0);
    const hostapi::Guid door = addOpening(hostapi::elemtype::Door, curved, 6.0);
    addOpening(hostapi::elemtype::Door, addWall({0, 5}, {5, 5}), 1.0); // another wall's

    auto w = wall(curved);
    EXPECT_EQ(w->getReferenceLineLocation(), 1);
    ElementLinkList windows, doors;
    w->getWindows(windows);
    w->getDoors(doors);
    ASSERT_EQ(windows.size(), 1u);
    ASSERT_EQ(doors.size(), 1u);
    EXPECT_EQ(windows[0]->getGuid(), Guid(window));
    EXPECT_EQ(doors[0]->getGuid(), Guid(door));
    EXPECT_EQ(w->getWindowCount(), 1);
    EXPECT_EQ(w->getDoorCount(), 1);
    EXPECT_EQ(wall(addWall({9, 9}, {9, 12}))->getDoorCount(), 0);

    EXPECT_TRUE(w->shiftOpenings(0.5));
    EXPECT_EQ(db().stored(window)->opening.objLoc, 2.5);
    EXPECT_EQ(db().stored(door)->opening.objLoc, 6.5);

    // The window cannot be read: the door still moves, and the shift reports the failure.
    host.injector().failOnce("request", "GEFA");
    host.injector().failOnce("elements", "getElement");
    EXPECT_FALSE(w->shiftOpenings(0.5));
    EXPECT_EQ(db().stored(window)->opening.objLoc, 2.5);
    EXPECT_EQ(db().stored(door)->opening.objLoc, 7.0);

    // A wall without openings has nothing to move.
    EXPECT_TRUE(wall(addWall({9, 0}, {9, 3}))->shiftOpenings(1.0));
}
