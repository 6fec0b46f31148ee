// The timber database through the stand-in, the add-on loaded: members placed with the Zadovirev tool
// on the plan and in a section, copied, stretched, dragged and changed as the user does, assemblies
// edited with groups suspended, and the database's own life.
#include "TimberFixture.h"

#include "timber/TimberDatabase.h"
#include "timber/TimberKinds.h"

#include "elements/CutPlaneReference.h"
#include "model/Project.h"
#include "model/Views.h"
#include "standin/DatabaseRegistry.h"
#include "standin/ElementDatabase.h"
#include "standin/Model.h"

#include <cmath>
#include <numbers>

namespace vazideviztest {
namespace {

constexpr double Pi = std::numbers::pi;
constexpr std::uint32_t kTool = 0x486C764B; // 'HlvK'
constexpr hostapi::Guid kSection{0x5EC7, 1};

class TimberDatabaseTest : public TimberTest {
protected:
    // Set in the constructor because TimberTest::SetUp reads the flag. With it false the fixture's
    // creators are not registered, and objects are read back through the add-on's own factories.
    TimberDatabaseTest() { fixtureCreators_ = false; }

    void SetUp() override {
        TimberTest::SetUp();
        standin::DatabaseRegistry& views = elements().registry();
        hostapi::DatabaseInfo section;
        section.kind = hostapi::dbkind::Section;
        section.databaseGuid = kSection;
        views.add(section);
        // Storey 1 lies at level 3.0 and is made current below. The section test depends on both
        // numbers: a point 1.5 above the project zero becomes level -1.5 on this storey.
        views.storeys = {{0, 1, 0.0, "", 0}, {1, 2, 3.0, "Ground", 0}};
        views.topLevel = 6.0;
        views.currentStorey = 1;
        // Comes after the registry is filled, so that nothing the Host cached while the project
        // was opened hides the new section and storeys.
        Host::instance().resetCaches();
    }

    // A member placed with the Zadovirev tool at the point of the current database.
    hostapi::Guid placeMember(double wide, double deep, double length, hostapi::Coord at = {1, 2}) {
        return host_->placeWithTool(6, kTool, at, {{"profWide", wide}, {"profDeep", deep}, {"length", length}});
    }
    static double angleOf(const hostapi::Guid& guid) { return elements().stored(guid)->object.angle; }
    static double value(const hostapi::Guid& guid, const std::string& name) { return stored(guid, name).value(); }
};

TEST_F(TimberDatabaseTest, ANewMemberTakesItsIdentifierAndItsLongestSideAsLength) {
    struct Case {
        double wide, deep, length;
        double newLength, newWide, newDeep, turn, incline;
    };
    // In the first row the width 0.5 is the longest side: it trades places with the length 0.3 and
    // the member is turned by pi/2 in plan. In the third the depth 0.5 trades with the length and
    // the incline becomes -pi/2 instead. The second row is the limit of the rule: a width of 0.24
    // against a length of 0.2 is longer, yet nothing is exchanged or turned.
    const Case cases[] = {
        {0.5, 0.1, 0.3, 0.5, 0.3, 0.1, Pi / 2.0, 0.0},
        {0.24, 0.1, 0.2, 0.2, 0.24, 0.1, 0.0, 0.0},
        {0.1, 0.5, 0.3, 0.5, 0.1, 0.3, 0.0, -Pi / 2.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wide);
        const hostapi::Guid guid = placeMember(c.wide, c.deep, c.length);
        ASSERT_FALSE(guid.isNull());
        // All three members stand in one project and differ in size, and still each expects the
        // same identifier, so the number does not count placements.
        EXPECT_EQ(dataOf(guid), "RECT-001");
        EXPECT_NEAR(value(guid, "length"), c.newLength, 1e-12);
        EXPECT_NEAR(value(guid, "profWide"), c.newWide, 1e-12);
        EXPECT_NEAR(value(guid, "profDeep"), c.newDeep, 1e-12);
        EXPECT_NEAR(angleOf(guid), c.turn, 1e-12);
        EXPECT_NEAR(value(guid, "incline"), c.incline, 1e-12);
        EXPECT_TRUE(elements().isObserved(guid));
    }
}

TEST_F(TimberDatabaseTest, AMemberDrawnInASectionMovesOntoThePlan) {
    // The section's marker runs from the project origin along the plan angle pi/2.
    hostapi::ElementRecord marker;
    marker.header.typeID = SectionReference::TypeCode;
    marker.header.homeDatabase = {hostapi::dbkind::FloorPlan, {}};
    marker.header.floorIndex = 1;
    marker.cutPlane.pointCount = 2;
    // Ties the marker on the plan to the section database registered in SetUp; the marker's line
    // gives the place and direction that a point in the section is carried back to.
    marker.cutPlane.databaseGuid = kSection;
    standin::MemoParts line;
    line.set(&hostapi::ElementMemo::sectionSegments, std::vector<hostapi::Coord>{{0, 0}, {0, 5}});
    elements().addElement(marker, std::move(line));

    Project& project = *Host::instance().getProject();
    Drawing* section = project.getDrawing(DrawingLink(hostapi::dbkind::Section, Guid(kSection)));
    ASSERT_TRUE(section);
    // Placing goes to the current database, so the section has to be active before the tool is
    // used.
    ASSERT_TRUE(Host::instance().activateDrawing(section));
    // The redraws and rebuilds, each with the kind of the database it went to (and the flag).
    std::vector<std::pair<int, bool>> redraws, rebuilds;
    // Both handlers note the current database at the moment of the call, which shows when the
    // add-on switched between plan and section. A redraw has no flag to record, so false fills the
    // pair.
    host_->dispatcher().add(hostapi::Family::Database, hostapi::code::RedrawDatabase, [&](standin::Request&) {
        redraws.emplace_back(elements().currentDatabase().kind, false);
        return hostapi::Result(0);
    });
    host_->dispatcher().add(hostapi::Family::Automation, hostapi::code::Rebuild, [&](standin::Request& r) {
        rebuilds.emplace_back(elements().currentDatabase().kind, *static_cast<const bool*>(r.p1));
        return hostapi::Result(0);
    });
    // The section point reads as 3 along the marker's line and 1.5 up. The line runs along +y from
    // the origin, so 3 becomes the plan's y and 1.5 goes into the level.
    const hostapi::Guid placed = placeMember(0.1, 0.2, 2.0, {3, 1.5});

    // The member on the plan is a new element with its own guid, so it has to be found by listing
    // the objects.
    EXPECT_FALSE(elements().contains(placed));
    std::vector<hostapi::Guid> members;
    elements().listElements(Object::TypeCode, members);
    ASSERT_EQ(members.size(), 1u);
    const hostapi::Guid moved = members[0];
    const hostapi::ElementRecord& r = *elements().stored(moved);
    EXPECT_EQ(r.header.homeDatabase.kind, hostapi::dbkind::FloorPlan);
    EXPECT_EQ(r.header.floorIndex, 1);
    // At the height of the view point: 1.5 above the project's zero, the storey's level 3 below it.
    EXPECT_NEAR(r.object.level, 1.5 - 3.0, 1e-12);
    std::unique_ptr<FramingMember> member = read(moved);
    ASSERT_TRUE(member);
    // Its reach to -y before it was turned by the marker's angle.
    member->setAngle(0.0);
    const double reach = member->getNegativeYReach();
    EXPECT_GT(reach, 0.0);
    EXPECT_NEAR(r.object.position.x, -reach, 1e-9);
    EXPECT_NEAR(r.object.position.y, 3.0, 1e-9);
    EXPECT_NEAR(r.object.angle, Pi / 2.0, 1e-9);
    EXPECT_EQ(dataOf(moved), "RECT-001");
    // One redraw on the plan and one rebuild back in the section: the add-on returns to the
    // database the user was working in.
    EXPECT_EQ(redraws, (std::vector<std::pair<int, bool>>{{hostapi::dbkind::FloorPlan, false}}));
    EXPECT_EQ(rebuilds, (std::vector<std::pair<int, bool>>{{hostapi::dbkind::Section, true}}));
    EXPECT_EQ(elements().registry().currentStorey, 1);
}

TEST_F(TimberDatabaseTest, CopiesTakeTheirOwnIdentifiers) {
    const hostapi::Guid a = placeMember(0.1, 0.2, 2.0), b = placeMember(0.1, 0.2, 2.0);
    // Each part's identifier differs: the copies' are their own.
    for (const auto& [guid, id] : {std::pair{a, "rect-a"}, std::pair{b, "rect-b"}}) {
        // The ID parameters are made different while both data blocks get the same text, so a copy
        // that took its identifier from the copied block would show RECT-001. The expected RECT-A
        // from "rect-a" also shows the change to upper case.
        for (standin::PartParameter& p : *elements().parameters(guid))
            if (p.name == "ID")
                p.texts = {id};
        setData(guid, "RECT-001");
    }
    const std::vector<hostapi::Guid> copies = elements().copyElements({a, b}, 2.0, 0.0);
    ASSERT_EQ(copies.size(), 2u);
    EXPECT_EQ(dataOf(copies[0]), "RECT-A");
    EXPECT_EQ(dataOf(copies[1]), "RECT-B");
    EXPECT_TRUE(elements().isObserved(copies[0]));
}

TEST_F(TimberDatabaseTest, StretchedAndChangedTimbersAreRefreshedButADragWritesNothing) {
    const hostapi::Guid guid = placeMember(0.1, 0.2, 2.0);
    // A pending request of the part shows whether the timber was refreshed: the refresh takes the
    // shift into the offsets.
    auto request = [&] {
        for (standin::PartParameter& p : *elements().parameters(guid))
            if (p.name == "shiftAnchorUVW")
                p.values = {0.5, 0, 0};
    };
    const double x = value(guid, "xOffset");

    request();
    // A drag must leave the request pending. It is not set again before the stretch below, so the
    // stretch takes in this same shift of 0.5.
    elements().stretchElements({guid}, 0.0, 0.0, hostapi::fourCC("DRAG"), {});
    EXPECT_EQ(value(guid, "xOffset"), x);

    elements().stretchElements({guid}, 0.0, 0.0, hostapi::fourCC("STRE"), {{"length", 2.5}});
    EXPECT_NEAR(value(guid, "xOffset"), x - 0.5, 1e-12);
    EXPECT_EQ(value(guid, "length"), 2.5);

    request();
    // The second request brings another 0.5, so the offset ends 1.0 below its start. The width
    // just set must survive the refresh.
    ASSERT_TRUE(elements().setParameters(guid, {{"profWide", 0.15}}));
    EXPECT_NEAR(value(guid, "xOffset"), x - 1.0, 1e-12);
    EXPECT_EQ(value(guid, "profWide"), 0.15);
}

TEST_F(TimberDatabaseTest, EditedAssembliesWarnOnceWhileGroupsAreSuspended) {
    const std::int32_t part = addPart("Assembly Part", "parameter: morvia_version integer value 3\n"
                                                       "parameter: ID text value \"ASSM-1\"\n");
    std::vector<hostapi::Guid> assemblies{place(part), place(part)};
    for (const hostapi::Guid& g : assemblies) {
        setData(g, "ASSM-1");
        // These parts are placed by adding the element directly, not with the tool, so the
        // observer is attached by hand; the drag below has to reach the add-on through it.
        ASSERT_EQ(elements().attachObserver(g), hostapi::err::NoError);
    }
    const std::string warning = addon_->resourceString(32523, 2);
    EXPECT_EQ(warning,
              "An assembly anchor has been edited with groups suspended. Use 'Undo' immediately if this is unintended");
    for (bool suspended : {false, true}) {
        SCOPED_TRACE(suspended);
        host_->model().groupsSuspended = suspended;
        const std::size_t before = host_->alerts().size();
        elements().dragElements(assemblies, 1.0, 0.0);
        // Two assemblies are dragged in one go and the count rises by one, not two. The pass
        // without suspension runs first and expects no alert.
        ASSERT_EQ(host_->alerts().size(), before + (suspended ? 1 : 0));
        if (suspended) {
            EXPECT_EQ(host_->alerts().back().title, "");
            EXPECT_EQ(host_->alerts().back().largeText, warning);
        }
    }
}

TEST_F(TimberDatabaseTest, AnObjectWithoutIdentifierIsLeftAlone) {
    const std::int32_t part = addPart("Plain", "parameter: length length value 1\n");
    // The tool default needs both the part index and that part's parameters, as the new object is
    // to have a length and no ID.
    host_->model().project.toolDefault(6, 0).record.object.libraryPartIndex = part;
    host_->model().project.toolDefault(6, 0).parameters = host_->library().part(part)->parameters;
    const hostapi::Guid guid = host_->placeWithTool(6, 0, {0, 0}, {});
    ASSERT_FALSE(guid.isNull());
    // dataOf gives an empty string both for a missing block and for an empty one, so either passes
    // here.
    EXPECT_EQ(dataOf(guid), "");
}

TEST_F(TimberDatabaseTest, ThereIsOneDatabase) {
    ASSERT_TRUE(halvenkAddon()->getTimberDatabase());
    // The add-on already holds its database, so a second creation yields null.
    EXPECT_EQ(createTimberDatabase(), nullptr);
    // A fixed count: adding or removing a subscriber means changing this number too.
    EXPECT_EQ(halvenkAddon()->getTimberDatabase()->getSubscribers().size(), 18u);
}

} // namespace
} // namespace vazideviztest
