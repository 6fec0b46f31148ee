// Doors and windows through the stand-in host: their factories, pens and surface choice, parts of
// their own kind only, parameters from the memo, the host's quantities, reading the record again, and
// storing them back.
#include <gtest/gtest.h>

#include <memory>

#include "elements/Door.h"
#include "elements/ElementMemoStore.h"
#include "elements/Wall.h"
#include "elements/Window.h"
#include "elements/tests/OpeningFixture.h"
#include "geometry/CadArc.h"
#include "geometry/PolyEdge.h"
#include "libraryparts/Parameter.h"
#include "model/Finish.h"
#include "model/Pen.h"

using namespace kestrova;

namespace {

// The tests put an opening record and its parameters straight into the host's database, read it
// back as a Door or Window object, and compare getters, setters and stored records with the
// numbers written here. 0.9, 2.0 and 0.1 come back in many expected values, so a change to
// addOpening shifts the results of tests further down.
class DoorsAndWindows : public kestrova::testing::OpeningFixture {
protected:
    // A door (or window) of the fixture's part with its parameters, 0.9 wide, at 2.0 with sill 0.1.
    hostapi::Guid addOpening(std::int16_t type, const hostapi::Guid& wall = {}) {
        hostapi::ElementRecord r = planRecord(type, 1);
        // A type other than the door's code gets the window part, so a new kind of opening would
        // need its own branch here.
        const std::int32_t part = type == Door::TypeCode ? door : window;
        r.opening.libraryPartIndex = part;
        r.opening.width = 0.9;
        r.opening.height = 2.1;
        r.opening.objLoc = 2.0;
        r.opening.sill = 0.1;
        r.opening.owner = wall;
        // The record has to go in first, because the parameters are kept under the Guid that
        // addElement returns. They start as those of the library part, and a test can then change
        // them for this one element.
        const hostapi::Guid guid = db().addElement(r);
        *db().parameters(guid) = host.library().part(part)->parameters;
        return guid;
    }
    // The kind is passed on unchecked, so a test can ask for a kind of 0 or for one that does not
    // match the part at that index.
    ComponentLink part(std::int32_t index, std::int32_t kind) {
        return ComponentLink(index, kind, Host::instance().getLibrary());
    }
};

// Takes ownership of the attribute that a getter hands out and frees it on return. A null
// attribute gives -1, so a result of 0 means that the getter made an attribute whose index is 0.
template <class A> std::int16_t indexOf(A* attribute) {
    const std::unique_ptr<A> owned(attribute);
    return owned ? owned->getIndex().index : std::int16_t(-1);
}

} // namespace

// Reading goes through the plan and shows that each type finds its class. The direct calls to
// create then show that a factory answers null, and does not make an object, for a type that is
// not its own.
TEST_F(DoorsAndWindows, EachFactoryTakesItsOwnTypeOnly) {
    auto d = readAs<Door>(addOpening(Door::TypeCode));
    ASSERT_NE(d, nullptr);
    // addOpening fills in the part's index and no kind, so the library kind seen here was supplied
    // when the element was read.
    EXPECT_EQ(d->getComponent().type, hostapi::libtype::Door);
    EXPECT_EQ(d->getComponent().index, door);
    auto w = readAs<Window>(addOpening(Window::TypeCode));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->getComponent().type, hostapi::libtype::Window);

    // The list holds the other opening type as well as an object, so it is not enough for a
    // factory to accept openings in general.
    for (std::int16_t other : {hostapi::elemtype::Object, hostapi::elemtype::Window, hostapi::elemtype::Skylight})
        EXPECT_EQ(Door::create(planRecord(other, 1), ElementLink()), nullptr) << other;
    for (std::int16_t other : {hostapi::elemtype::Object, hostapi::elemtype::Door, hostapi::elemtype::Zone})
        EXPECT_EQ(Window::create(planRecord(other, 1), ElementLink()), nullptr) << other;
    // clone hands out an Element. The cast to a reference throws if the copy has lost its class,
    // and the width shows that the record was copied with it.
    std::unique_ptr<Element> copy(d->clone());
    EXPECT_EQ(dynamic_cast<Door&>(*copy).getWidth(), 0.9);
}

TEST_F(DoorsAndWindows, PensAndSurfaceChoice) {
    auto d = readAs<Door>(addOpening(Door::TypeCode));
    d->setPen(Pen(AttributeLink(5, Pen::TypeCode)), 0);
    d->setPen(Pen(AttributeLink(8, Pen::TypeCode)), 1);
    // This refers into the record held by the door, so the checks further down see what later
    // setters write without fetching it again.
    const hostapi::OpeningRecord& o = d->getHostRecord().opening;
    EXPECT_EQ(o.pen, 8);
    // Part 0 was set first and put 5 into pen10 and both cut fill pens. Part 1 then put 8 into pen
    // and left those three alone.
    EXPECT_EQ(o.pen10, 5);
    EXPECT_EQ(o.cutFillPen, 5);
    EXPECT_EQ(o.cutFillBackgroundPen, 5);
    // Parts 2 and 5 have no pen of their own here: the getter answers with a pen of index 0, where
    // null would have given -1.
    EXPECT_EQ(indexOf(d->getPen(2)), 0);
    EXPECT_EQ(indexOf(d->getPen(5)), 0);

    const Finish oak(AttributeLink(6, Finish::TypeCode));
    // Starts at a value that is no attribute index, so it shows whether getSurfaceChoice writes to
    // it.
    std::int16_t index = -1;
    // The finish is given but kind 2 does not use it, so surfaceAttribute stays 0. With kinds 1
    // and 3 the same finish is kept and index 6 comes back.
    d->setSurfaceChoice(2, &oak);
    EXPECT_EQ(o.surfaceChoice, 2);
    EXPECT_EQ(o.surfaceAttribute, 0);
    EXPECT_EQ(d->getSurfaceChoice(index), 2);
    EXPECT_EQ(index, -1); // kind 2 names no attribute
    for (std::int32_t kind : {1, 3}) {
        d->setSurfaceChoice(kind, &oak);
        EXPECT_EQ(d->getSurfaceChoice(index), kind);
        EXPECT_EQ(index, 6);
    }
    // Kind 3 needs an attribute, and null stands for none: the 6 left by the loop above must be
    // cleared to 0.
    d->setSurfaceChoice(3, nullptr);
    EXPECT_EQ(o.surfaceAttribute, 0);

    // B lies between the two flags being set and must stay false, which shows that the flags do
    // not share a place in the record.
    d->setSideFlagA(true);
    d->setSideFlagC(true);
    EXPECT_TRUE(d->isSideFlagA());
    EXPECT_FALSE(d->isSideFlagB());
    d->setLengthE(0.25);
    EXPECT_EQ(d->getLengthE(), 0.25);
    // Length E is the fifth of the lengths, at index 4. The number is stored unchanged, so an
    // exact comparison holds.
    EXPECT_EQ(o.lengths[4], 0.25);
}

// A part of the wrong kind is dropped without an error or a return value, so the check is that the
// old part is still there afterwards.
TEST_F(DoorsAndWindows, OnlyPartsOfTheirOwnKindAreTaken) {
    auto w = readAs<Window>(addOpening(Window::TypeCode));
    w->setComponent(part(window, 0), true, true); // kind 0 becomes the window's
    EXPECT_EQ(w->getComponent().type, hostapi::libtype::Window);
    EXPECT_EQ(w->getComponent().index, window);
    w->setComponent(part(Chair, hostapi::libtype::Object), true, true); // an object's part: ignored
    EXPECT_EQ(w->getComponent().index, window);
    // The component and the record each hold the part's index. Both are checked, since a refusal
    // that reached one of them alone would leave the element pointing at two parts.
    EXPECT_EQ(w->getHostRecord().opening.libraryPartIndex, window);
    w->setComponent(part(door, hostapi::libtype::Door), true, true); // a door's: ignored too
    EXPECT_EQ(w->getComponent().index, window);

    auto d = readAs<Door>(addOpening(Door::TypeCode));
    d->setComponent(part(window, hostapi::libtype::Window), true, true);
    EXPECT_EQ(d->getComponent().index, door);
}

// The first parameter is changed in the host before the door is read, so getA must give 0.95 and
// not the value of the library part.
TEST_F(DoorsAndWindows, SizesComeFromTheParameterMemo) {
    const hostapi::Guid guid = addOpening(Door::TypeCode);
    (*db().parameters(guid))[0].values = {0.95};
    auto d = readAs<Door>(guid);
    // Cleared after the door has been read, so the count below covers what getA itself asks for.
    host.log().clear();
    EXPECT_DOUBLE_EQ(d->ComponentParameterMemo::getA(), 0.95);
    EXPECT_EQ(host.log().count("elements", "getMemo"), 0u); // read with the element
    d->setA(1.0);
    ASSERT_TRUE(plan().storeElement(*d));
    // A second object is read after storing, because the first would answer 1.0 from its own
    // memory even if nothing had reached the host.
    auto again = readAs<Door>(guid);
    EXPECT_DOUBLE_EQ(again->ComponentParameterMemo::getA(), 1.0);
}

TEST_F(DoorsAndWindows, QuantitiesOneMemberPerRequest) {
    const hostapi::Guid guid = addOpening(Door::TypeCode);
    hostapi::ElementQuantity values;
    // The values are given by position and all differ, so a getter that takes its neighbour's
    // member fails. 1.89 alone is expected twice, from getArea and from getOpeningArea.
    values.opening = {0.95, 2.15, 1.89, 1.7, 0.2, 0.25, 4.1};
    db().setQuantities(guid, values);
    auto d = readAs<Door>(guid);
    EXPECT_EQ(d->getNominalWidth(), 0.95);
    EXPECT_EQ(d->getNominalHeight(), 2.15);
    EXPECT_EQ(d->getArea(), 1.89);
    EXPECT_EQ(d->getOpeningArea(), 1.89);
    EXPECT_EQ(d->getLowerArea(), 1.7);
    EXPECT_EQ(d->getVolume(), 0.2);
    EXPECT_EQ(d->getGrossVolume(), 0.25);
    EXPECT_EQ(d->getSurfaceArea(), 4.1);
    // The area was 1.89 a moment ago. Getting 0.0 now shows that each call asks the host again and
    // that a failed request gives zero, not the last good value.
    host.injector().failOnce("elements", "getQuantities");
    EXPECT_EQ(d->getArea(), 0.0);
}

// The stored record is changed while the window object is alive. reload must take over the new
// width but keep the part the object already had.
TEST_F(DoorsAndWindows, ReloadKeepsTheElementsOwnPart) {
    const hostapi::Guid guid = addOpening(Window::TypeCode);
    auto w = readAs<Window>(guid);
    hostapi::ElementRecord changed;
    // getElement finds the record by the Guid in its header, so the Guid has to be filled in
    // before the call.
    changed.header.guid = guid;
    ASSERT_EQ(db().getElement(changed), hostapi::err::NoError);
    // A door's part is written into a window's record. After reload the record in the object must
    // still name the window part, while the width becomes 1.4.
    changed.opening.libraryPartIndex = door;
    changed.opening.width = 1.4;
    ASSERT_EQ(db().changeElement(changed, nullptr, 0), hostapi::err::NoError);
    w->reload();
    EXPECT_EQ(w->getWidth(), 1.4);
    EXPECT_EQ(w->getHostRecord().opening.libraryPartIndex, window);
    EXPECT_TRUE(w->getHostRecord().header.hasMemo);

    // An opening made from a component link has no stored record to start from, so its constructor
    // must fill in both the type code and the part's index.
    Window ofPart(part(window, hostapi::libtype::Window));
    EXPECT_EQ(ofPart.getHostRecord().header.typeID, Window::TypeCode);
    EXPECT_EQ(ofPart.getHostRecord().opening.libraryPartIndex, window);
    // The part is looked up by its name, and the index found goes into the component and the
    // record alike.
    Door byName(String("Door"), nullptr);
    EXPECT_EQ(byName.getComponent().index, door);
    EXPECT_EQ(byName.getHostRecord().opening.libraryPartIndex, door);
}

TEST_F(DoorsAndWindows, NewDoorsTakeTheDefaultsAndTheirMemo) {
    Door prototype(part(door, hostapi::libtype::Door));
    prototype.setWidth(1.1);
    prototype.setA(1.1);
    // From here on the host holds door defaults with width 1.1. The doors constructed below start
    // from them, while windows have none stored.
    ASSERT_TRUE(prototype.storeAsDefault());

    Door plain;
    EXPECT_EQ(plain.getWidth(), 1.1);
    EXPECT_EQ(plain.getComponent().index, door);
    EXPECT_EQ(plain.getComponent().type, hostapi::libtype::Door);
    host.log().clear();
    Door withMemo(true);
    EXPECT_EQ(withMemo.getComponent().index, door);
    EXPECT_EQ(withMemo.getHostRecord().opening.libraryPartIndex, door);
    // Made with true, the door also holds the parameters, so A can be found by name without a
    // stored element behind it.
    EXPECT_NE(withMemo.findParameter(String("A")), nullptr);

    Window fresh;
    EXPECT_EQ(fresh.getHostRecord().header.typeID, Window::TypeCode); // no window defaults: a zero record
    EXPECT_EQ(fresh.getWidth(), 0.0);
}

TEST_F(DoorsAndWindows, StoredDoorsAndWindowsReadBackAlike) {
    for (std::int16_t type : {Door::TypeCode, Window::TypeCode}) {
        const hostapi::Guid guid = addOpening(type);
        // One test body serves both types by reading them as Ruzevuv, to which Door and Window
        // objects both convert.
        std::unique_ptr<Ruzevuv> opening(readAs<Ruzevuv>(guid));
        ASSERT_NE(opening, nullptr);
        opening->setLengthB(0.3);
        opening->setSideFlagB(true);
        opening->setFlagD(true);
        opening->setSurfaceChoice(1, nullptr);
        opening->setFill(Fill(AttributeLink(3, Fill::TypeCode)), 3);
        opening->setA(0.8);
        // makeMemoRecord reports through the mask which parts of the memo it filled. The
        // parameters must be marked in it, as the new value of A travels there and not in the
        // record.
        std::uint64_t mask = 0;
        std::unique_ptr<hostapi::ElementMemo> memo(opening->makeMemoRecord(mask));
        ASSERT_NE(memo, nullptr);
        // Two things have to be freed: disposeMemoRecord gives back the blocks the memo refers to,
        // and the unique_ptr then frees the memo itself.
        disposeMemoRecord(*memo);
        EXPECT_TRUE(mask & hostapi::memomask::Parameters) << type;
        ASSERT_TRUE(plan().storeElement(*opening));

        std::unique_ptr<Ruzevuv> again(readAs<Ruzevuv>(guid));
        // Each record is a new one that the caller owns. Comparing the whole opening part also
        // covers members that the test does not set.
        std::unique_ptr<hostapi::ElementRecord> a(opening->makeHostRecord()), b(again->makeHostRecord());
        EXPECT_TRUE(a->opening == b->opening) << type;
        EXPECT_EQ(b->header.typeID, type);
        EXPECT_DOUBLE_EQ(again->ComponentParameterMemo::getA(), 0.8);
    }
}

namespace {

class OpeningsInWalls : public DoorsAndWindows {
protected:
    // A wall on storey 2 (level 3) from (0, 0) to (5, 0), 0.3 thick, its base 0.5 over the storey.
    hostapi::Guid addWall(double arcAngle = 0.0, std::int32_t referenceLine = 0) {
        hostapi::ElementRecord r = planRecord(hostapi::elemtype::Wall, 2);
        r.wall.begin = {0.0, 0.0};
        r.wall.end = {5.0, 0.0};
        r.wall.thickness = 0.3;
        r.wall.height = 2.7;
        r.wall.bottomOffset = 0.5;
        r.wall.arcAngle = arcAngle;
        r.wall.referenceLine = referenceLine;
        r.wall.referenceOffset = referenceLine == 1 ? 0.15 : 0.0;
        return db().addElement(r);
    }
    // addOpening makes its record with its own storey, so the record is read back, moved to storey
    // 2 and written again. The opening must be on the wall's storey for the elevations expected
    // below.
    hostapi::Guid addOpeningOnStorey2(std::int16_t type, const hostapi::Guid& wall) {
        const hostapi::Guid guid = addOpening(type, wall);
        hostapi::ElementRecord r;
        r.header.guid = guid;
        db().getElement(r);
        r.header.floorIndex = 2;
        db().changeElement(r, nullptr, 0);
        return guid;
    }
};

} // namespace

// The location is the middle of the opening: 2.0 - 0.9 / 2 = 1.55 to 2.0 + 0.9 / 2 = 2.45 along a
// wall that starts at x = 0.
TEST_F(OpeningsInWalls, OnAStraightWallTheEdgeIsTheWidthAroundTheLocation) {
    const hostapi::Guid wall = addWall();
    auto d = readAs<Door>(addOpeningOnStorey2(Door::TypeCode, wall));
    // getHostWall makes a new Wall that the caller must free.
    std::unique_ptr<Wall> host(d->getHostWall());
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(d->getOwnerLink().getGuid(), Guid(wall));

    PolyEdge edge;
    double thickness = 0.0;
    ASSERT_TRUE(d->getOpeningEdge(edge, thickness));
    EXPECT_EQ(thickness, 0.3);
    EXPECT_NEAR(edge.start.x, 1.55, 1e-12);
    EXPECT_NEAR(edge.end.x, 2.45, 1e-12);
    EXPECT_NEAR(edge.getLength2D(), 0.9, 1e-12);
    EXPECT_FALSE(edge.isArc());
    EXPECT_NEAR(edge.start.z, 3.0 + 0.5 + 0.1, 1e-12); // lifted to the sill

    EXPECT_NEAR(d->getElevation(false), 0.6, 1e-12); // the sill over the wall's elevation
    // The absolute elevation adds the storey's level: 3.0 + 0.5 for the wall's base + 0.1 for the
    // sill = 3.6.
    EXPECT_NEAR(d->getElevation(true), 3.6, 1e-12);
    const CadPoint position = d->getPosition();
    EXPECT_NEAR(position.x, 1.55, 1e-12);
    EXPECT_NEAR(std::fabs(position.y - edge.start.y), 0.15, 1e-12); // half the thickness aside
}

TEST_F(OpeningsInWalls, OnACurvedWallTheEdgeIsAnArcWhoseChordIsTheWidth) {
    // Either way the wall turns, the opening lies on it at its location, turning with it.
    for (const double sweep : {std::numbers::pi / 2.0, -std::numbers::pi / 2.0}) {
        const hostapi::Guid wall = addWall(sweep, 1); // the reference line along the middle
        auto w = readAs<Window>(addOpeningOnStorey2(Window::TypeCode, wall));
        std::unique_ptr<Wall> host(w->getHostWall());
        ASSERT_NE(host, nullptr);
        const CadArc reference(host->getPosition(), host->getEndPoint());
        // A chord of 5 under a quarter turn gives 2.5 / sin 45 degrees, about 3.54. As the
        // reference line is the middle line here, the opening's edge must have this same radius.
        const double radius = reference.getRadius();

        PolyEdge edge;
        double thickness = 0.0;
        ASSERT_TRUE(w->getOpeningEdge(edge, thickness));
        EXPECT_TRUE(edge.isArc());
        EXPECT_NEAR(edge.getRadius(false), radius, 1e-9);
        EXPECT_NEAR(edge.start.distance2D(edge.end), 0.9, 1e-9); // the chord is the width
        EXPECT_NEAR(edge.start.distance2D(reference.getCentre()), radius, 1e-9);
        const double middle = reference.getCentre().angleTo(edge.getMidPoint());
        // The location is a length along the arc, so it becomes an angle when divided by the
        // radius: 2.0 / 3.54 is about 0.57, counted against the angles when the wall turns the
        // other way.
        const double expected = reference.getStartAngle() + (sweep > 0 ? 2.0 : -2.0) / radius;
        // Two equal directions can differ by a full turn as numbers. The remainder removes whole
        // turns before the comparison.
        EXPECT_NEAR(std::remainder(middle - expected, 2.0 * std::numbers::pi), 0.0, 1e-9) << sweep;
        EXPECT_GT(edge.getSweep() * sweep, 0.0) << sweep;
    }
}

TEST_F(OpeningsInWalls, WithoutAWallThereIsNoEdge) {
    const hostapi::Guid notAWall = db().addElement(planRecord(hostapi::elemtype::Zone, 2));
    // Three ways to have no wall: no owner at all, an owner that is a zone, and a Guid that no
    // element has.
    for (const hostapi::Guid& owner : {hostapi::Guid{}, notAWall, hostapi::Guid{0x77, 7}}) {
        auto d = readAs<Door>(addOpeningOnStorey2(Door::TypeCode, owner));
        EXPECT_EQ(d->getHostWall(), nullptr);
        PolyEdge edge;
        // A negative thickness cannot come from a wall, so finding it again shows that a failed
        // call leaves the output alone.
        double thickness = -1.0;
        EXPECT_FALSE(d->getOpeningEdge(edge, thickness));
        EXPECT_EQ(thickness, -1.0);
        EXPECT_EQ(d->getPosition(), CadPoint());
        // Without a wall there is no base offset to add, so the sill's 0.1 is all that remains
        // over the storey.
        EXPECT_NEAR(d->getElevation(false), 0.1, 1e-12);
        EXPECT_NEAR(d->getElevation(true), 3.1, 1e-12); // over storey 2's level
    }
}

TEST_F(OpeningsInWalls, OnACurvedWallWithTheReferenceLineAtASideTheEdgeRunsAlongTheMiddle) {
    const hostapi::Guid wall = addWall(std::numbers::pi / 2.0, 0);
    auto w = readAs<Window>(addOpeningOnStorey2(Window::TypeCode, wall));
    std::unique_ptr<Wall> host(w->getHostWall());
    ASSERT_NE(host, nullptr);
    // About 3.54, as in the test above, but now it belongs to one face of the wall. The middle
    // line lies half the thickness inside it, at about 3.39.
    const double radius = CadArc(host->getPosition(), host->getEndPoint()).getRadius();
    const double h = 0.3;
    // Side flags alike: the width spans the arc h inside the reference line; else the reference line.
    for (const bool differ : {false, true}) {
        w->setSideFlagA(differ);
        PolyEdge edge;
        double thickness = 0.0;
        ASSERT_TRUE(w->getOpeningEdge(edge, thickness));
        EXPECT_NEAR(edge.getRadius(false), radius - h / 2.0, 1e-9) << differ;
        // The width is measured on one arc and carried over to the middle one in the ratio of
        // their radii. With flags alike 0.9 * 3.39 / 3.24 is about 0.94; with differing flags 0.9
        // * 3.39 / 3.54 is about 0.86.
        const double spanned = differ ? radius : radius - h;
        EXPECT_NEAR(edge.start.distance2D(edge.end), 0.9 * (radius - h / 2.0) / spanned, 1e-9) << differ;
    }
}
