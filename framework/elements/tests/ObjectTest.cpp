// Objects placed from library parts through the stand-in host: angle and mirroring, sizes as ratios
// of the part's defaults, pens by part, memo loading without a host record, gables, the footprint,
// part changes, the object settings dialog, carrying edits over, and what the refresh after a tool
// command takes of each member's record.
#include <gtest/gtest.h>

#include <memory>
#include <numbers>
#include <stdexcept>
#include <string>
#include <vector>

#include "elements/ElementMemoStore.h"
#include "elements/ElementSelection.h"
#include "elements/Object.h"
#include "elements/ifc/IFCData.h"
#include "elements/ifc/tests/IfcFixture.h"
#include "elements/tests/ObjectFixture.h"
#include "geometry/CadPolygon.h"
#include "geometry/Cube.h"
#include "hostapi/ProjectServices.h"
#include "libraryparts/Parameter.h"
#include "libraryparts/TypedParameters.h"
#include "model/Pen.h"
#include "model/Views.h"

using namespace kestrova;

namespace {

constexpr double Pi = std::numbers::pi;

// Objects are made in two ways here: directly from chair(), which gives an object the host does
// not know, or with the fixture's placeChair and read, which give one with a stored record and
// memo. Which way a test takes decides whether host data such as bounds or quantities can be
// found.
class Objects : public kestrova::testing::ObjectFixture {
protected:
    ComponentLink chair() { return ComponentLink(Chair, hostapi::libtype::Object, Host::instance().getLibrary()); }
};

TEST_F(Objects, AngleIsStoredTurnedByAHalfTurnWhenMirrored) {
    struct Case {
        // The angle is brought into the range from 0 up to a full turn, and a mirrored object
        // stores it a half turn further on. Mirrored, Pi becomes 2 Pi and is stored as 0; not
        // mirrored, 5 Pi is stored as Pi. The getter takes the half turn off again, so a mirrored
        // -Pi / 2 is stored as Pi / 2 and read as 3 Pi / 2.
        bool mirrored;
        double set, stored, got;
    } cases[] = {
        {true, 0.0, Pi, 0.0},      {false, -Pi / 2.0, 3.0 * Pi / 2.0, 3.0 * Pi / 2.0}, {true, Pi, 0.0, Pi},
        {false, 5.0 * Pi, Pi, Pi}, {true, -Pi / 2.0, Pi / 2.0, 3.0 * Pi / 2.0},
    };
    for (const Case& c : cases) {
        Object o(chair());
        // Mirroring is set first, because setAngle adds the half turn by the state the object has
        // at that moment.
        o.setMirrored(c.mirrored);
        o.setAngle(c.set);
        EXPECT_NEAR(o.getHostRecord().object.angle, c.stored, 1e-12) << c.set;
        EXPECT_NEAR(o.getAngle(), c.got, 1e-12) << c.set;
    }
}

TEST_F(Objects, SizesAreRatiosOfThePartsDefaultsUnlessAbsolute) {
    Object o(chair());
    EXPECT_NEAR(o.getDefaultA(), 0.5, 1e-12);
    o.setSizeAbsolute(false);
    // As a ratio, 2.0 times the default A of 0.5 reads as 1.0. Setting works the other way: B 0.3
    // over its default of 0.6 is stored as 0.5.
    o.getWritableHostRecord().object.a = 2.0;
    EXPECT_NEAR(o.getA(), 1.0, 1e-12);
    o.setB(0.3);
    EXPECT_NEAR(o.getHostRecord().object.b, 0.5, 1e-12);
    EXPECT_NEAR(o.getB(), 0.3, 1e-12);
    // The switch does not convert the stored number: the 2.0 that was a ratio now counts as the
    // size itself.
    o.setSizeAbsolute(true);
    EXPECT_NEAR(o.getA(), 2.0, 1e-12);
    o.setA(0.7);
    EXPECT_NEAR(o.getHostRecord().object.a, 0.7, 1e-12);
    EXPECT_NEAR(o.ComponentParameterMemo::getA(), 0.7, 1e-12); // the parameter "A" follows
}

TEST_F(Objects, SetPenByPart) {
    struct Case {
        // The four columns after the pen are the record's members as they should be after setPen.
        // Part 0 sets all four of them, 6 and 11 share the section fill pen, 8 and 12 the section
        // background pen, and part 3 sets none.
        std::int32_t part;
        std::int16_t pen, seventh, fillPen, background;
    } cases[] = {
        {0, 9, 9, 9, 9}, {1, 9, 0, 0, 0},  {6, 0, 0, 9, 0},  {11, 0, 0, 9, 0},
        {8, 0, 0, 0, 9}, {12, 0, 0, 0, 9}, {10, 0, 9, 0, 0}, {3, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        Object o(chair());
        hostapi::ObjectRecord& r = o.getWritableHostRecord().object;
        // All four start at 0, so a 9 found afterwards was written by setPen.
        r.pen = r.seventhPen = r.sectionFillPen = r.sectionBackgroundPen = 0;
        // The index comes back for each part of the table, even for part 3, which stores it
        // nowhere, so the result does not tell whether a pen was set.
        EXPECT_EQ(o.setPen(Pen(AttributeLink(9, Pen::TypeCode)), c.part), 9);
        EXPECT_EQ(r.pen, c.pen) << c.part;
        EXPECT_EQ(r.seventhPen, c.seventh) << c.part;
        EXPECT_EQ(r.sectionFillPen, c.fillPen) << c.part;
        EXPECT_EQ(r.sectionBackgroundPen, c.background) << c.part;
        // Read back through the getter's part of that member.
        const std::int32_t getter = c.part == 0 || c.part == 8 ? 12 : c.part == 6 ? 11 : c.part;
        // Parts 0 and 8 are read back through 12 and part 6 through 11; the others use their own
        // number.
        std::unique_ptr<Pen> got(o.getPen(getter));
        EXPECT_EQ(got->getIndex().index, c.part == 3 ? 0 : 9) << c.part;
    }
}

TEST_F(Objects, ANewObjectTakesItsParametersFromThePartsDefaults) {
    // The object is built from a link to the part alone, so its parameters have to come from the
    // library part and not from a memo.
    Object o(chair());
    EXPECT_EQ(o.getHostRecord().object.libraryPartIndex, Chair);
    EXPECT_EQ(o.getHostRecord().object.flags[4], 1); // the part's fixed size
    const Parameter* leg = o.findParameter(String("legLength"));
    ASSERT_NE(leg, nullptr);
    EXPECT_EQ(std::uint64_t(o.getParameterCount()), host.library().part(Chair)->parameters.size());
    EXPECT_NEAR(o.getHeight(), 0.9, 1e-12);
    // Nothing was asked of the element database: the object is not in the host.
    EXPECT_EQ(host.log().count("elements", "getMemo"), 0u);
}

TEST_F(Objects, TheToolDefaultsGiveTheRecordOfANewObject) {
    // A reference into the host's table of tool defaults: what is written here is seen by the
    // objects made afterwards, so it has to be filled in before the first of them.
    standin::ToolDefault& tool = host.model().project.toolDefaults[{Object::TypeCode, 0}];
    tool.record.header.layer = Walls;
    tool.record.object.libraryPartIndex = Chair;
    tool.record.object.pen = 4;
    tool.record.object.offset = {1.0, 1.0};
    Object made(false, 0);
    EXPECT_EQ(made.getLayerIndex(), Walls);
    EXPECT_EQ(made.getHostRecord().object.pen, 4);
    EXPECT_EQ(made.getComponent().index, Chair);
    EXPECT_NEAR(made.getA(), 0.5, 1e-12); // reset to the part's defaults
    // An object made from a part link also begins with the tool's record, as the pen of 4 shows,
    // but does not keep its offset of (1, 1).
    Object ofPart(chair());
    EXPECT_EQ(ofPart.getHostRecord().object.offset.x, 0.0); // the offset is cleared
    EXPECT_EQ(ofPart.getHostRecord().object.pen, 4);
    // A default stored through the element family is the one the next object reads.
    made.getWritableHostRecord().object.pen = 6;
    // Storing replaces the tool's record with that of this object, so its pen of 6 takes the place
    // of the 4 set above.
    ASSERT_TRUE(made.storeAsDefault());
    EXPECT_EQ(Object(false, 0).getHostRecord().object.pen, 6);
}

TEST_F(Objects, GablesLoadWithTheObjectAndStoreBack) {
    hostapi::Guid guid = placeChair(1);
    hostapi::GableRecord first{1, 2, 3, 0.5, 0, 0, 1, 2};
    {
        // The inner block ends this object's life before the next read, so the gables checked
        // after it can only have come from the host.
        std::unique_ptr<Object> o = read(guid);
        ASSERT_TRUE(o);
        EXPECT_EQ(o->getGableCount(), 0u);
        // On an object without gables, index 0 gives null and does not throw; once there are
        // gables, an index past the end throws, as checked below.
        EXPECT_EQ(o->getGable(0), nullptr);
        o->addGable(new Gable(first));
        // The object takes over the gables it is given. This one goes in before the first, which
        // moves to index 1, and after storing and reading the two are found in that order.
        o->insertGable(new Gable(hostapi::GableRecord{9, 9, 9, 0, 0, 0, 0, 9}), 0);
        o->removeGable(7); // past the end: nothing
        ASSERT_EQ(o->getGableCount(), 2u);
        EXPECT_THROW(o->getGable(2), std::out_of_range);
        try {
            o->getGable(2);
        } catch (const std::out_of_range& e) {
            // The wording of the exception is checked too, so the plain at() of std::vector, whose
            // text depends on the standard library, may not do in its place.
            EXPECT_STREQ(e.what(), "invalid vector<T> subscript");
        }
        ASSERT_TRUE(project().getPlan()->storeElement(*o));
    }
    std::unique_ptr<Object> again = read(guid);
    ASSERT_EQ(again->getGableCount(), 2u);
    EXPECT_EQ(again->getGable(1)->record.zOrigin, 3.0);
    EXPECT_EQ(again->getGable(0)->record.d, 9.0);
    std::unique_ptr<Object> copy(again->clone());
    // The copy is made before the original's gables are cleared, so it can only keep its two if
    // they are its own.
    again->clearGables();
    EXPECT_EQ(copy->getGableCount(), 2u); // a deep copy
}

TEST_F(Objects, FootprintOfATurnedObjectLiesWhereItLies) {
    hostapi::Guid guid = placeChair(1);
    // The box runs from (1, 2) to (3, 6) in plan, so its centre is (2, 4), which is not the
    // object's position of (2, 3). The footprint takes its place from this centre and its size
    // from A and B.
    db().setBox(guid, hostapi::Box3D{1.0, 2.0, 0.0, 3.0, 6.0, 1.0});
    std::unique_ptr<Object> o = read(guid);
    o->setSizeAbsolute(true);
    o->setA(0.5);
    o->setB(0.6);
    o->setAngle(Pi / 2.0);
    std::unique_ptr<CadPolygon> footprint(o->getFootprint());
    ASSERT_TRUE(footprint);
    std::unique_ptr<Cube> box(footprint->getBounds());
    // The quarter turn swaps the sides: A 0.5 now runs along Y and B 0.6 along X.
    EXPECT_NEAR(box->getWidth(), 0.6, 1e-9);
    EXPECT_NEAR(box->getDepth(), 0.5, 1e-9);
    EXPECT_NEAR(box->getCentre().getX(), 2.0, 1e-9);
    EXPECT_NEAR(box->getCentre().getY(), 4.0, 1e-9);
    // Without bounds there is no footprint.
    Object loose(chair());
    // This object was never added to the host, so there is no box to take a centre from.
    EXPECT_EQ(loose.getFootprint(), nullptr);
}

TEST_F(Objects, OnlyObjectPartsOfKindFourOrFiveAreTaken) {
    Object o(chair());
    o.setComponent(ComponentLink(2, 0, nullptr), false, false); // kind 0 counts as an object
    EXPECT_EQ(o.getPartIndex(), 2);
    // The index is that of a proper object part, and the library type alone makes it unfit. A
    // refused link leaves the part set before, so 2 stays through this and the next call.
    o.setComponent(ComponentLink(Chair, hostapi::libtype::ZoneStamp, nullptr), false, false);
    EXPECT_EQ(o.getPartIndex(), 2);
    o.setComponent(ComponentLink(4, hostapi::libtype::Object, nullptr), false, false); // a macro
    EXPECT_EQ(o.getPartIndex(), 2);
    o.setComponent(ComponentLink(Chair, hostapi::libtype::Object, nullptr), true, false);
    EXPECT_EQ(o.getPartIndex(), Chair);
    // After the change the size is read from the new part, whose default A is 0.5.
    EXPECT_NEAR(o.getA(), 0.5, 1e-12);
    EXPECT_EQ(std::string(o.getPartName().getText()), "Chair");
}

TEST_F(Objects, ObjectSettingsDialogTakesTheAnsweredRecordAndParameters) {
    std::unique_ptr<Object> o = read(placeChair(1));
    // A cancelled dialog is an ordinary false and not an error, so the same object can open it
    // again below.
    EXPECT_FALSE(o->openToolSettings()); // no user: the dialog is cancelled
    // The script plays the user's part: it edits the request's record in place. It answers 0 only
    // if the mask is as large as a whole element record and parameters came with the request, so
    // the success below vouches for both.
    host.model().objectSettingsScript = [](hostapi::ObjectSettingsRequest& q) -> hostapi::Result {
        q.element.object.pen = 7;
        q.element.object.angle = 1.0;
        return q.mask.size() == sizeof(hostapi::ElementRecord) && q.parameters ? 0 : hostapi::err::General;
    };
    ASSERT_TRUE(o->openToolSettings());
    EXPECT_EQ(o->getHostRecord().object.pen, 7);
    EXPECT_NEAR(o->getAngle(), 1.0, 1e-12);
    // The object still has its parameters after it has taken the answer, as this one shows.
    EXPECT_NE(o->findParameter(String("legLength")), nullptr);
}

TEST_F(Objects, EditsCarryOverOnlyWhatChanged) {
    // All three start from the same state: previous is the object before the edit, edited the same
    // object after it, and target another object that is to take the edit over.
    std::unique_ptr<Object> previous = read(placeChair(1));
    std::unique_ptr<Object> edited(previous->clone());
    std::unique_ptr<Object> target(previous->clone());
    edited->setPen(Pen(AttributeLink(3, Pen::TypeCode)), 1);
    edited->setOnAllStoreys(true, false);
    // This change is made to the target alone. Edited and previous still have the same angle, so
    // there is no difference to carry over and the 2.0 must survive.
    target->setAngle(2.0);
    // The first argument is compared with the second, and what differs is written to the target:
    // the pen, 1 before and 3 now, and the all-storeys setting. Changing the order of the
    // arguments would carry the old values over.
    target->applyChanges(*edited, *previous);
    EXPECT_EQ(target->getHostRecord().object.pen, 3);
    EXPECT_TRUE(target->isOnAllStoreys());
    EXPECT_NEAR(target->getAngle(), 2.0, 1e-12); // unchanged in edited: kept
    // The edited object's IFC data is loaded; it holds none, so nothing more is read or copied.
    EXPECT_TRUE(edited->IFCMemo::isLoaded());
    EXPECT_FALSE(previous->IFCMemo::isLoaded());
    EXPECT_FALSE(target->IFCMemo::isLoaded());
}

TEST_F(Objects, ClearingTheRecordIdsDropsTheRelatedElementAndTheFirstExtraFlag) {
    std::unique_ptr<Object> o = read(placeChair(1));
    hostapi::ObjectRecord& r = o->getWritableHostRecord().object;
    r.related = {7, 9};
    r.extraFlags[0] = 1;
    // Set as well so that clearing the whole array of extra flags would be noticed; it must still
    // be 1 afterwards.
    r.extraFlags[1] = 1;
    std::unique_ptr<Object> copy(o->clone());
    copy->clearRecordIds();
    // The expected record starts as a full copy of the original's and differs in the two cleared
    // members only. Comparing whole records then catches a change in any other member.
    hostapi::ObjectRecord expected = r;
    expected.related = {};
    expected.extraFlags[0] = 0;
    EXPECT_EQ(copy->getHostRecord().object, expected); // nothing else changes
    EXPECT_TRUE(copy->getRelatedLink().getGuid().isNull());
}

TEST_F(Objects, RefreshAndPartNameAskTheHost) {
    hostapi::Guid guid = placeChair(1);
    std::unique_ptr<Object> o = read(guid);
    // The call has to reach the host, which notes the Guid of each refreshed element, so the list
    // holds exactly this object.
    EXPECT_TRUE(o->refresh());
    ASSERT_EQ(host.model().refreshed.size(), 1u);
    EXPECT_EQ(host.model().refreshed[0], guid);
    hostapi::ParameterOwner owner;
    bool useVariation = false;
    // A stored object is described by its Guid. One that is not in the host has none to give and
    // is described by its type and variation instead.
    o->describeParameterOwner(owner, useVariation);
    EXPECT_EQ(owner.guid, guid);
    Object loose(chair());
    // Set back to false so that the true checked below comes from the second call.
    useVariation = false;
    loose.describeParameterOwner(owner, useVariation);
    EXPECT_TRUE(useVariation);
    EXPECT_EQ(owner.typeID, Object::TypeCode);
}

} // namespace

namespace {

TEST_F(Objects, DefaultParametersOfTheToolGoToTheObject) {
    standin::ToolDefault& tool = host.model().project.toolDefaults[{Object::TypeCode, 0}];
    tool.record.object.libraryPartIndex = Chair;
    tool.parameters = host.library().part(Chair)->parameters;
    // Entry 3 is replaced by a leg length of 0.3, which differs from the 0.45 the chair was placed
    // with, so it can be told which value the object holds.
    tool.parameters[3] = standin::PartParameter::number("legLength", hostapi::paramtypeid::Length, 0.3);
    std::unique_ptr<Object> o = read(placeChair(1));
    // The parameter is looked up anew on each call, so no pointer is kept across
    // applyDefaultParameters, which may change the object's list.
    auto leg = [&] { return dynamic_cast<LengthParameter*>(o->findParameter(String("legLength")))->getValue(0, 0); };
    EXPECT_NEAR(leg(), 0.45, 1e-12);
    ASSERT_TRUE(o->applyDefaultParameters(true, true, true, true));
    EXPECT_NEAR(leg(), 0.3, 1e-12);
    // The defaults of another part are not taken when only the same part's are wanted.
    tool.record.object.libraryPartIndex = 2;
    // A third value, 0.2, so that defaults taken by mistake would not look like the 0.3 already
    // there.
    tool.parameters[3] = standin::PartParameter::number("legLength", hostapi::paramtypeid::Length, 0.2);
    EXPECT_FALSE(o->applyDefaultParameters(true, true, true, true));
    EXPECT_NEAR(leg(), 0.3, 1e-12);
}

TEST_F(Objects, QuantitiesOneMemberPerRequest) {
    hostapi::Guid guid = placeChair(1);
    hostapi::ElementQuantity q;
    // Surface and volume get different values, so an answer taken from the wrong member would
    // show.
    q.surface = 2.5;
    q.volume = 0.125;
    db().setQuantities(guid, q);
    std::unique_ptr<Object> o = read(guid);
    EXPECT_DOUBLE_EQ(o->getSurfaceArea(), 2.5);
    EXPECT_DOUBLE_EQ(o->getVolume(), 0.125);
}

} // namespace

namespace {

TEST_F(Objects, IfcDataLoadsOnFirstUseAndAllDataReadsAgain) {
    Object o(chair());
    EXPECT_FALSE(o.IFCMemo::isLoaded());
    // A look-up loads the data even when it finds nothing, and even for an object the host does
    // not hold. Afterwards the object counts as loaded, with an empty result.
    EXPECT_EQ(o.findAttribute(String("GlobalId")), nullptr);
    ASSERT_TRUE(o.IFCMemo::isLoaded());
    // A clone takes over the loaded state together with a list of its own, so it need not load
    // again.
    std::unique_ptr<Object> copy(o.clone());
    EXPECT_TRUE(copy->IFCMemo::isLoaded());
    EXPECT_NE(copy->getList(), o.getList()); // a list of its own
    // Turning all data on drops a list that was read without it, since that list may lack entries;
    // the next use has to load again.
    o.setAllData(true);
    EXPECT_FALSE(o.IFCMemo::isLoaded());
    // Loaded here by hand, so that the next call finds a list that was already read with all data.
    o.IFCMemo::load();
    o.setAllData(true); // already on: the list read with all data stays
    EXPECT_TRUE(o.IFCMemo::isLoaded());
    o.setAllData(false); // turning it off keeps the list
    EXPECT_TRUE(o.IFCMemo::isLoaded());
}

} // namespace

namespace {

TEST_F(Objects, IfcDataIsReadOnceKeptByCopiesAndStoredInTheHost) {
    using kestrova::testing::attribute, kestrova::testing::single, kestrova::testing::utf8, kestrova::testing::value;
    const hostapi::Guid guid = placeChair(0);
    // A reference to the host's side of the data. The test fills it before the object is read and
    // later looks through it for what setProperty and removeProperty have written.
    standin::ElementIfcData& data = standin::ifcStore().of(guid);
    data.properties.push_back(single("FireRating", "Pset_Common", value("IfcLabel", "REI 60")));
    data.attributes.push_back(attribute("Name", "IfcLabel", "Chair 1"));
    // Counts the requests by which the object reads its IFC data, taken from the host's log.
    auto reads = [this] { return host.log().count("request", "GIFA"); };
    {
        std::unique_ptr<Object> o = read(guid);
        // Taken after the object was read but before its first look-up, so the read counted below
        // is the one that the look-up causes.
        const std::size_t before = reads();
        ASSERT_NE(o->findAttribute(String("Name")), nullptr);
        ASSERT_NE(o->findProperty(String("FireRating"), String("Pset_Common")), nullptr);
        EXPECT_EQ(o->findAttribute(String("GlobalId")), nullptr);
        EXPECT_EQ(reads(), before + 1); // one read for every look-up

        std::unique_ptr<Object> copy(o->clone());
        const IFCAttribute* copied = copy->findAttribute(String("Name"));
        ASSERT_NE(copied, nullptr);
        // The copy has the same attribute as an object of its own, and the unchanged count below
        // shows that it was copied and not read again.
        EXPECT_NE(copied, o->findAttribute(String("Name")));
        EXPECT_EQ(reads(), before + 1);

        const StringSetting rating(String("REI 90"));
        // On success the object takes over the new property and writes it to the host at once,
        // without storeElement. A property of the same name and set is replaced, so the host still
        // has one, now with REI 90.
        EXPECT_TRUE(o->setProperty(new IFCSingleValue(&rating, "FireRating", "Pset_Common", "IfcLabel", "")));
        ASSERT_EQ(data.properties.size(), 1u);
        EXPECT_EQ(utf8(data.properties.front().singleValue.stringValue), "REI 90");
        // This one lives on the stack, so a refused property must not be kept or deleted by the
        // object; either would be undefined behaviour.
        IFCSingleValue orphan(&rating, "Note", "", "IfcLabel", ""); // no set: stays the caller's
        EXPECT_FALSE(o->setProperty(&orphan));
        EXPECT_EQ(o->findProperty(String("Note"), String()), nullptr);

        // Removing also reaches the host at once. The second call finds nothing left to remove and
        // answers false.
        EXPECT_TRUE(o->removeProperty(String("FireRating"), String("Pset_Common")));
        EXPECT_TRUE(data.properties.empty());
        EXPECT_FALSE(o->removeProperty(String("FireRating"), String("Pset_Common")));

        o->setAllData(true); // the next look-up reads again
        EXPECT_NE(o->findAttribute(String("Name")), nullptr);
        // One read for the first look-up and one for this: setting, removing and cloning in
        // between have read nothing.
        EXPECT_EQ(reads(), before + 2);
    }
    // Called after the block, when the object and its copy are gone.
    IFCData::releaseTables();
}

// The refresh after a one-step command takes each member's header, ID text and own part as the host
// has them now (changed by other hands here), for each class whose record is one part of the host's.
TEST_F(Objects, MembersReadAgainAfterAToolCommandTakeTheirHeaderIDTextAndPart) {
    using Record = hostapi::ElementRecord;
    // Each case pairs an element type with a function that picks the pen out of that class's own
    // part of the record, so one loop can check all the classes.
    struct Case {
        std::int16_t type;
        std::int16_t& (*pen)(Record&);
    } cases[] = {
        {Object::TypeCode, [](Record& r) -> std::int16_t& { return r.object.pen; }},
        {hostapi::elemtype::Wall, [](Record& r) -> std::int16_t& { return r.wall.pen; }},
        {hostapi::elemtype::Column, [](Record& r) -> std::int16_t& { return r.column.pen; }},
        {hostapi::elemtype::Beam, [](Record& r) -> std::int16_t& { return r.beam.pen; }},
        {hostapi::elemtype::Slab, [](Record& r) -> std::int16_t& { return r.slab.pen; }},
        {hostapi::elemtype::Roof, [](Record& r) -> std::int16_t& { return r.roof.pen; }},
        {hostapi::elemtype::Mesh, [](Record& r) -> std::int16_t& { return r.mesh.pen; }},
    };
    // Walls, slabs and the other construction types need their creators registered before the plan
    // can make elements of them.
    Element::registerConstructionCreators();
    Drawing& plan = *project().getPlan();
    ElementLinkList links;
    std::vector<hostapi::Guid> guids;
    for (const Case& c : cases) {
        Record r;
        r.header.typeID = c.type;
        r.header.homeDatabase = {hostapi::dbkind::FloorPlan, {}};
        r.header.floorIndex = 1;
        r.header.layer = 1;
        r.header.drawIndex = 5;
        r.object.libraryPartIndex = c.type == Object::TypeCode ? Chair : 0;
        guids.push_back(db().addElement(r));
        links.push_back(new ElementLink(Guid(guids.back()), &plan));
    }
    ElementSelection<Element> members;
    // All links must be taken, because the loops below match members.at(i) with cases[i] and
    // guids[i] by position.
    ASSERT_EQ(members.offerLinks(links), int(std::size(cases)));
    for (std::size_t i = 0; i < guids.size(); ++i) {
        // The stored record is changed directly in the database, behind the back of the members,
        // which still hold the old ID text and pen. The new values can reach them only by reading
        // again.
        Record& stored = *db().stored(guids[i]);
        stored.idText = "by other hands";
        cases[i].pen(stored) = 7;
    }

    // The command raises each draw index by one in the host, from 5 to 6, and then refreshes the
    // members, which brings in the ID text and pen changed above too.
    ASSERT_TRUE(plan.bringForward(members));
    for (std::size_t i = 0; i < guids.size(); ++i) {
        // A copy, because the pen functions take a record that is not const.
        Record own = members.at(i)->getHostRecord();
        EXPECT_EQ(own.header.drawIndex, 6) << cases[i].type;
        EXPECT_EQ(own.header.guid, guids[i]) << cases[i].type;
        EXPECT_EQ(own.idText, "by other hands") << cases[i].type;
        EXPECT_EQ(cases[i].pen(own), 7) << cases[i].type;
    }
}

// The refresh reads back the memo parts each member holds, as the host has them now, and asks no memo
// of a member that holds none. Each member's mask is the one its memo record would give.
TEST_F(Objects, MembersReadAgainAfterAToolCommandReadBackTheMemoPartsTheyHold) {
    Element::registerConstructionCreators();
    Drawing& plan = *project().getPlan();
    const hostapi::GableRecord gable{1, 2, 3, 0.5, 0, 0, 1, 2};
    standin::MemoParts withGables;
    withGables.set(&hostapi::ElementMemo::gables, std::vector<hostapi::GableRecord>{gable});
    auto add = [&](std::int16_t type, const standin::MemoParts& memo, bool parameters) {
        hostapi::ElementRecord r;
        r.header.typeID = type;
        r.header.homeDatabase = {hostapi::dbkind::FloorPlan, {}};
        r.header.floorIndex = 1;
        r.header.layer = 1;
        // Each record says it has a memo, even those given no memo parts, so the flag alone cannot
        // tell the refresh which members to ask for.
        r.header.hasMemo = true;
        r.object.libraryPartIndex = type == Object::TypeCode ? Chair : 0;
        const hostapi::Guid guid = db().addElement(r, memo);
        // The parameters can be filled in only after the element is added, since they are found by
        // the Guid the database gives it.
        if (parameters)
            *db().parameters(guid) = host.library().part(Chair)->parameters;
        return guid;
    };
    // The mask names the memo parts the member should hold after it was read, and so those the
    // refresh should ask for.
    struct Case {
        hostapi::Guid guid;
        std::uint64_t mask;
    } cases[] = {
        {add(Object::TypeCode, withGables, true), GableMemo::Mask | ParameterMemo::Mask},
        {add(Object::TypeCode, {}, true), ParameterMemo::Mask},
        {add(Object::TypeCode, {}, false), 0},
        {add(hostapi::elemtype::Column, withGables, false), GableMemo::Mask},
        {add(hostapi::elemtype::Beam, {}, false), 0},
    };
    ElementLinkList links;
    for (const Case& c : cases)
        links.push_back(new ElementLink(Guid(c.guid), &plan));
    ElementSelection<Element> members;
    ASSERT_EQ(members.offerLinks(links), int(std::size(cases)));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        Element& member = *members.at(i);
        std::uint64_t made = 0;
        std::unique_ptr<hostapi::ElementMemo> record{member.makeMemoRecord(made)};
        // Only the mask is of interest here, so the handles are released at once; the unique_ptr
        // then deletes the struct itself.
        if (record)
            db().disposeMemo(*record);
        EXPECT_EQ(member.heldMemoMask(), cases[i].mask) << i;
        EXPECT_EQ(made, cases[i].mask) << i;
    }
    // The host's leg length changes; the members' own gables and values change without being stored.
    for (standin::PartParameter& p : *db().parameters(cases[0].guid))
        if (p.name == "legLength")
            p.values = {0.3};
    auto leg = [&](std::size_t i) {
        return dynamic_cast<LengthParameter*>(dynamic_cast<Object*>(members.at(i))->findParameter(String("legLength")))
            ->getValue(0, 0);
    };
    // Changed in the member only, so the host's 0.45 must replace it.
    dynamic_cast<LengthParameter*>(dynamic_cast<Object*>(members.at(1))->findParameter(String("legLength")))
        ->assignValue(0.7, 0, 0);
    // The first object now holds two gables and the host one; reading back must replace the list
    // and not add to it.
    dynamic_cast<Object*>(members.at(0))->addGable(new Gable(gable));
    // GableMemo is a base that both the object and the column have, so the cast goes from the
    // element straight to it.
    dynamic_cast<GableMemo*>(members.at(3))->getGable(0)->record.zOrigin = 9.0;
    // Taken after the set-up and the edits, which may have asked for memos themselves, so the
    // difference below belongs to the refresh alone.
    const std::size_t memoReads = host.log().count("elements", "getMemo");

    ASSERT_TRUE(plan.bringForward(members));
    // One request each for members 0, 1 and 3, whose masks are not 0; members 2 and 4 hold nothing
    // and cause none.
    EXPECT_EQ(host.log().count("elements", "getMemo") - memoReads, 3u);
    EXPECT_NEAR(leg(0), 0.3, 1e-12);
    EXPECT_NEAR(leg(1), 0.45, 1e-12);
    EXPECT_EQ(dynamic_cast<Object*>(members.at(0))->getGableCount(), 1u);
    ASSERT_EQ(dynamic_cast<GableMemo*>(members.at(3))->getGableCount(), 1u);
    // The host still has the gable as it was added, with a zOrigin of 3, so the 9 set in the
    // member is gone.
    EXPECT_EQ(dynamic_cast<GableMemo*>(members.at(3))->getGable(0)->record.zOrigin, 3.0);
}

// An object that also reads its memo's coordinates in its memo load.
class TracedObject : public Object {
public:
    TracedObject(const hostapi::ElementRecord& record, const ElementLink& link) : Object(record, link) {}
    // As a factory does, the plain object's parameters are read first.
    static Element* create(const hostapi::ElementRecord& record, const ElementLink& link) {
        if (record.header.typeID != Object::TypeCode)
            return nullptr;
        // Asking this temporary object for its parameter count makes it load them before the
        // TracedObject exists.
        Object plain(record, link);
        return plain.getParameterCount() > 0 ? new TracedObject(record, link) : nullptr;
    }
    void loadMemo(std::uint64_t mask, ElementMemoStore*& store) override {
        // The base loads first: store is a reference to a pointer, which the base may fill in, and
        // the coordinates are read from it afterwards. With no store the count is 0.
        Object::loadMemo(mask, store);
        // The handle's size is in bytes, so dividing by the size of one coordinate gives their
        // number.
        coordinates = store ? std::size_t(getHandleSize(store->getCoords())) / sizeof(hostapi::Coord) : 0;
    }
    std::size_t coordinates = 0;

protected:
    // The base's parts stay in the mask, so gables and parameters are still fetched. Without the
    // added part the coordinates would not be asked for.
    std::uint64_t memoPartsRead() const override { return Object::memoPartsRead() | hostapi::memomask::Polygon; }
};

// An object read from the plan brings its gables and parameters from one memo request of just those
// parts; a class that reads more parts gets them too, after a factory read the parameters alone.
TEST_F(Objects, AnObjectReadFetchesTheMemoPartsItsClassReads) {
    Drawing& plan = *project().getPlan();
    standin::MemoParts memo;
    memo.set(&hostapi::ElementMemo::gables, std::vector<hostapi::GableRecord>{{1, 2, 3, 0.5, 0, 0, 1, 2}});
    // Three coordinates that a plain Object does not read; only the traced class shows whether
    // they were fetched.
    memo.set<hostapi::Coord>(&hostapi::ElementMemo::coords, {{0, 0}, {1, 0}, {1, 1}});
    hostapi::ElementRecord r;
    r.header.typeID = Object::TypeCode;
    r.header.homeDatabase = {hostapi::dbkind::FloorPlan, {}};
    r.header.floorIndex = 1;
    r.header.hasMemo = true;
    r.object.libraryPartIndex = Chair;
    const hostapi::Guid guid = db().addElement(r, memo);
    *db().parameters(guid) = host.library().part(Chair)->parameters;
    const std::size_t parameterCount = host.library().part(Chair)->parameters.size();

    const std::size_t before = host.log().count("elements", "getMemo");
    std::unique_ptr<Element> read(plan.getElement(ElementLink(Guid(guid), &plan)));
    auto* object = dynamic_cast<Object*>(read.get());
    ASSERT_NE(object, nullptr);
    // Gables and parameters must share a single request. The count is checked again after both
    // were used, so neither getter may have caused another.
    EXPECT_EQ(host.log().count("elements", "getMemo") - before, 1u);
    EXPECT_EQ(object->getGableCount(), 1u);
    EXPECT_EQ(std::size_t(object->getParameterCount()), parameterCount);
    EXPECT_EQ(host.log().count("elements", "getMemo") - before, 1u);

    // From here on the plan makes objects through this creator, so the same stored element is read
    // once more as the class that wants more parts.
    Element::registerCreator(Object::TypeCode, &TracedObject::create, true);
    std::unique_ptr<Element> traced(plan.getElement(ElementLink(Guid(guid), &plan)));
    auto* tracedObject = dynamic_cast<TracedObject*>(traced.get());
    ASSERT_NE(tracedObject, nullptr);
    // A memo fetched for the parameters alone would have no coordinates, and this would be 0; so
    // the earlier read must not stand in for the full one.
    EXPECT_EQ(tracedObject->coordinates, 3u);
    EXPECT_EQ(tracedObject->getGableCount(), 1u);
    EXPECT_EQ(std::size_t(tracedObject->getParameterCount()), parameterCount);
}

} // namespace
