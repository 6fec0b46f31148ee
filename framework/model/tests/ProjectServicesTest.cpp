// The project's host services through the stand-in host: the tool layer check with its alert, the
// location, notes and preferences, the tools' user data, the users, and the reservations and lockable
// sets of a shared project.
#include <gtest/gtest.h>

#include <memory>
#include <numbers>
#include <string>

#include "AttributeFixture.h"
#include "Src/Environment/DataFile.h"
#include "Src/Environment/MemoryBlock.h"
#include "model/City.h"
#include "model/ElementLinkList.h"
#include "model/Layer.h"
#include "model/LayerCombination.h"
#include "standin/EnvironmentAreas.h"

using namespace kestrova;

namespace {

constexpr std::int16_t WallTool = 1;

// The wall tool starts each test on the layer "Walls", which is locked. checkToolLayer therefore
// fails until a test picks another layer, changes the flags or answers the alert.
class ProjectServices : public kestrova::testing::AttributeFixture {
protected:
    void SetUp() override {
        AttributeFixture::SetUp();
        toolLayer(Walls);
    }
    void TearDown() override {
        // The caches belong to the shared Host instance, so values read in one test would
        // otherwise show up in the next.
        Host::instance().resetCaches();
        AttributeFixture::TearDown();
    }
    // The lookup creates the tool's entry when there is none, so the helper doesn't depend on
    // defaults being there already.
    void toolLayer(std::int16_t layer) { host.model().project.toolDefaults[{WallTool, 0}].record.header.layer = layer; }
    static ElementLink tool() { return ElementLink(element_id(WallTool), 0); }
    // Call it only after a check that has shown an alert: there is no last record in an empty
    // list.
    const standin::AlertRecord& lastAlert() { return host.alerts().back(); }
    // Makes Bob, user 2, the current user, with Ann, user 1, as the other one. Elements and sets
    // held by 1 are therefore someone else's in the tests below. Once the users have been read,
    // the caches have to be reset before this takes effect.
    void share() {
        host.model().project.teamwork = true;
        host.model().project.userId = 2;
        host.model().project.users = {{{0xA, 1}, "Ann", "Ames", 1, false}, {{0xB, 2}, "Bob", "Burns", 2, true}};
    }
};

TEST_F(ProjectServices, ToolLayerAlertNamesTheLayerAndItsFix) {
    // Locked and hidden layers get a third button because the check can change those flags itself.
    // For a layer outside the workspace or one that no longer exists, the user can just choose
    // another layer or cancel.
    struct Case {
        std::uint16_t flags;
        std::int16_t layer;
        const char* message;
        std::vector<std::string> buttons;
    } cases[] = {
        {hostapi::layerflag::Locked,
         Walls,
         "The layer named \"Walls\" is locked. Please unlock it or choose another layer for this tool.",
         {"Choose Layer", "Cancel", "Unlock Layer"}},
        {hostapi::layerflag::Hidden,
         Walls,
         "The layer named \"Walls\" is hidden. Please show it or choose another layer for this tool.",
         {"Choose Layer", "Cancel", "Show Layer"}},
        {hostapi::layerflag::OutsideWorkspace,
         Walls,
         "The layer named \"Walls\" is not in your workspace. Please choose another layer for this tool.",
         {"Choose Layer", "Cancel"}},
        {0,
         99,
         "The layer previously selected for this tool is missing. Please choose another layer for this tool.",
         {"Choose Layer", "Cancel"}},
    };
    for (const Case& c : cases) {
        // Sets the flags anew for each row, so those of the row before don't carry over. In the
        // last row the layer is in order and it is the tool that points to the absent layer 99.
        table().setLayer(Walls, "Walls", c.flags);
        toolLayer(c.layer);
        // Answers count the buttons from 1, so 2 is "Cancel", 1 is "Choose Layer" and 3 is the
        // button that changes the layer.
        host.model().alertAnswers = {2};
        EXPECT_FALSE(project().checkToolLayer(tool(), false)) << c.message;
        EXPECT_EQ(lastAlert().title, "Editing");
        EXPECT_EQ(lastAlert().largeText, c.message);
        EXPECT_EQ(lastAlert().buttons, c.buttons) << c.message;
    }
}

TEST_F(ProjectServices, QuietCheckShowsNoAlert) {
    EXPECT_FALSE(project().checkToolLayer(tool(), true));
    EXPECT_TRUE(host.alerts().empty());
    // Layer 1 is usable, so the check passes and stays silent even though alerts are allowed this
    // time.
    toolLayer(1);
    EXPECT_TRUE(project().checkToolLayer(tool(), false));
    EXPECT_TRUE(host.alerts().empty());
}

TEST_F(ProjectServices, ChoosingALayerInTheToolSettingsPassesOnTheNextRound) {
    // Plays the user who picks layer 1 and confirms the dialog. The check then reads the tool's
    // layer again instead of trusting the answer, and passes in its second round after one alert
    // and one dialog.
    host.model().toolSettingsScript = [this](const hostapi::ToolBoxItem& item) {
        EXPECT_EQ(item.typeId, WallTool);
        toolLayer(1);
        return true;
    };
    host.model().alertAnswers = {1};
    EXPECT_TRUE(project().checkToolLayer(tool(), false));
    EXPECT_EQ(host.alerts().size(), 1u);
    EXPECT_EQ(host.model().toolSettingsOpened.size(), 1u);
    // A cancelled settings dialog ends the check.
    toolLayer(Walls);
    host.model().toolSettingsScript = [](const hostapi::ToolBoxItem&) { return false; };
    host.model().alertAnswers = {1};
    EXPECT_FALSE(project().checkToolLayer(tool(), false));
}

TEST_F(ProjectServices, UnlockLayerStoresTheLayerAndReportsTheStore) {
    host.model().alertAnswers = {3};
    EXPECT_TRUE(project().checkToolLayer(tool(), false));
    EXPECT_EQ(table().find(2, Walls)->record.header.flags & hostapi::layerflag::Locked, 0);
    table().setLayer(Walls, "Walls", hostapi::layerflag::Hidden);
    host.model().alertAnswers = {3};
    // The layer is unhidden by storing the changed attribute. When that store fails, the check
    // fails too although the user chose the right button, and the host's record keeps its Hidden
    // flag.
    host.injector().failOnce("attributes", "modifyAttribute");
    EXPECT_FALSE(project().checkToolLayer(tool(), false));
    EXPECT_NE(table().find(2, Walls)->record.header.flags & hostapi::layerflag::Hidden, 0);
}

TEST_F(ProjectServices, ToolWithoutDefaultsFailsTheCheck) {
    // Without defaults there is no layer to judge, so the check fails before it gets to an alert,
    // even though alerts are allowed.
    host.model().project.toolDefaults.clear();
    EXPECT_FALSE(project().checkToolLayer(tool(), false));
    EXPECT_TRUE(host.alerts().empty());
}

TEST_F(ProjectServices, LocationAngleAndCity) {
    // Without a location the angle falls back to a quarter turn, pi / 2, while setting the angle
    // fails and getLocation gives null.
    EXPECT_DOUBLE_EQ(project().getLocationAngle(), 1.5707963267948966);
    EXPECT_FALSE(project().setLocationAngle(1.0));
    EXPECT_EQ(project().getLocation(), nullptr);
    host.model().project.geoLocation = hostapi::LocationRecord{{0.0, 19.05, 47.5, 120.0, 0.25}, 7};
    host.model().project.notes.city = "Budapest";
    EXPECT_DOUBLE_EQ(project().getLocationAngle(), 0.25);
    EXPECT_TRUE(project().setLocationAngle(0.5));
    EXPECT_DOUBLE_EQ(host.model().project.geoLocation->values[4], 0.5);
    std::unique_ptr<City> city(project().getLocation());
    ASSERT_TRUE(city);
    EXPECT_EQ(std::string(city->getName().getText()), "Budapest");
    // The city takes its first angle from values[2] and its second from values[1], the reverse of
    // their order in the record. The tolerance is one minute of arc, 1/60 of a degree.
    EXPECT_NEAR(city->getAngle1(), 47.5, 1.0 / 60.0);
    EXPECT_NEAR(city->getAngle2(), 19.05, 1.0 / 60.0);
    EXPECT_EQ(city->getValue3(), 7);
    // Stored, the same location finds it.
    ASSERT_TRUE(spec().storeAttribute(*city));
    std::unique_ptr<City> found(project().getLocation());
    ASSERT_TRUE(found);
    // Before the city was stored it was built from the location alone. Now getLocation returns the
    // stored attribute, and its index is the one that findCity gives for the same two angles.
    EXPECT_NE(found->getIndex().index, 0);
    EXPECT_EQ(found->getIndex().index, spec().findCity(19.05, 47.5).index);
}

TEST_F(ProjectServices, NotesPreferencesAndFile) {
    host.model().project.notes.projectName = std::string(300, 'x');
    host.model().project.notes.text7 = "seven";
    host.model().project.notes.text8 = "eight";
    // The 300 characters of the host's note are cut to 256 bytes.
    EXPECT_EQ(project().getName().getByteLength(), 256);
    EXPECT_EQ(std::string(project().getNoteText7().getText()), "seven");
    EXPECT_EQ(std::string(project().getNoteText8().getText()), "eight");
    host.injector().failOnce("request", "GPRN");
    EXPECT_TRUE(project().getCityName().isEmpty());

    standin::environmentAreas().unitPreferences.values5[1] = 42;
    EXPECT_EQ(project().getPreferenceValue(), 42);
    standin::environmentAreas().unitPreferences.values5[1] = 43;
    EXPECT_EQ(project().getPreferenceValue(), 42); // read once until the next reset
    EXPECT_TRUE(project().usesMetricUnits());
    // The unit is asked for again at each call, unlike the preference value above, so the change
    // to 3 shows without a reset.
    standin::environmentAreas().unitPreferences.lengthUnit = 3;
    EXPECT_FALSE(project().usesMetricUnits());

    // An untitled project has no file, so the result is null until the project has been given a
    // location on disk.
    EXPECT_EQ(project().getProjectFile(), nullptr);
    host.model().project.untitled = false;
    host.model().project.location = "/tmp/kestrova-project.pln";
    std::unique_ptr<DataFile> file(project().getProjectFile());
    ASSERT_TRUE(file);
}

TEST_F(ProjectServices, CurrentLayerCombinationAndItsMap) {
    EXPECT_EQ(project().getCurrentLayerCombination(), nullptr);
    std::unique_ptr<LayerMap> all(project().getCurrentLayerMap()); // every layer of the project
    EXPECT_EQ(all->getCount(), 4);
    EXPECT_EQ(all->getStatus(Layer(AttributeLink(Walls, Layer::TypeCode))).flags & hostapi::layerflag::Locked,
              hostapi::layerflag::Locked);
    host.model().project.layerCombination = 2;
    std::unique_ptr<LayerCombination> current(project().getCurrentLayerCombination());
    ASSERT_TRUE(current);
    EXPECT_EQ(std::string(current->getName().getText()), "Structure");
    std::unique_ptr<LayerMap> map(project().getCurrentLayerMap());
    // With a combination in force the map holds the status saved in it, not the layer's own flags,
    // which the first map returned.
    EXPECT_EQ(map->getStatus(Layer(AttributeLink(Walls, Layer::TypeCode))), Layer::Status(1, 7));
    host.model().project.layerCombination = 1; // a combination without states: all layers
    std::unique_ptr<LayerMap> fallback(project().getCurrentLayerMap());
    EXPECT_EQ(fallback->getCount(), 4);
}

TEST_F(ProjectServices, ToolUserData) {
    std::int32_t flags = -1, version = -1, platform = -1;
    std::unique_ptr<MemoryBlock> none(project().getToolUserData(tool(), &flags, &version, &platform));
    ASSERT_TRUE(none); // no data (0x8106006D) counts as success
    EXPECT_TRUE(none->isEmpty());
    const char bytes[] = {1, 2, 3};
    MemoryBlock block(bytes, 3);
    // The three numbers are stored along with the bytes and come back through the pointers passed
    // to getToolUserData.
    EXPECT_TRUE(project().setToolUserData(tool(), &block, false, 12, 1, 0x5757));
    std::unique_ptr<MemoryBlock> read(project().getToolUserData(tool(), &flags, &version, &platform));
    ASSERT_EQ(read->getSize(), 3);
    EXPECT_EQ(flags, 12);
    EXPECT_EQ(version, 1);
    EXPECT_EQ(platform, 0x5757);
    EXPECT_TRUE(project().setToolUserData(tool(), nullptr, false, 0, 0, 0));
    // A null block removes the stored data. The extra parentheses keep the comma in the braces
    // from splitting the macro's argument.
    EXPECT_FALSE((host.model().project.toolDefaults[{WallTool, 0}].userData.has_value()));
    host.injector().failOnce("request", "GTUD", hostapi::err::General);
    // A real host error gives null, whereas a tool without data gives an empty block, so callers
    // can tell the two apart. The three out pointers may be null.
    EXPECT_EQ(project().getToolUserData(tool(), nullptr, nullptr, nullptr), nullptr);
}

TEST_F(ProjectServices, UsersOnlyInASharedProject) {
    // The record lists a user, but teamwork is off, so the project reports none.
    host.model().project.users = {{{0xA, 1}, "Ann", "Ames", 1, false}};
    EXPECT_EQ(project().getUserCount(), 0);
    Host::instance().resetCaches();
    share();
    ASSERT_EQ(project().getUserCount(), 2);
    const User* bob = project().getUserAt(1);
    EXPECT_EQ(std::string(bob->firstName.getText()), "Burns"); // the record's second name first
    EXPECT_EQ(std::string(bob->secondName.getText()), "Bob");
    EXPECT_EQ(bob->userId, 2);
    EXPECT_EQ(bob->otherValue, 1);
    EXPECT_EQ(project().getUserAt(2), nullptr);
    EXPECT_EQ(Host::instance().getUser()->getId(), 2);
}

TEST_F(ProjectServices, ReservationsOfElements) {
    share();
    ElementLinkList empty;
    const std::size_t before = calls("TWRE");
    EXPECT_TRUE(project().reserveElements(empty));
    EXPECT_TRUE(project().releaseElements(empty));
    // Comparing the sum of both counts with the earlier TWRE count shows that neither empty list
    // led to a request of either kind.
    EXPECT_EQ(calls("TWRE") + calls("TWRL"), before);

    hostapi::ElementRecord r;
    r.header.typeID = 1;
    r.header.homeDatabase = {hostapi::dbkind::FloorPlan, {}};
    const hostapi::Guid free = standin::elementAreas().elements.addElement(r);
    // Clears the Guid so that the second element doesn't carry the first one's. Owner 1 is Ann,
    // which puts this element out of Bob's reach.
    r.header.guid = {};
    r.header.teamworkOwner = 1;
    const hostapi::Guid held = standin::elementAreas().elements.addElement(r);
    ElementLinkList one, both;
    one.push_back(new ElementLink(Guid(free), project().getPlan()));
    both.push_back(new ElementLink(Guid(free), project().getPlan()));
    both.push_back(new ElementLink(Guid(held), project().getPlan()));
    // One element held by someone else refuses the whole list: the free one isn't reserved on its
    // own.
    EXPECT_FALSE(project().reserveElements(both)); // a conflict with Ann
    EXPECT_TRUE(host.model().project.reserved.empty());
    EXPECT_TRUE(project().reserveElements(one));
    EXPECT_EQ(host.model().project.reserved.size(), 1u);
    EXPECT_TRUE(project().releaseElements(one));
    EXPECT_TRUE(host.model().project.reserved.empty());
    host.injector().failOnce("request", "TWRE");
    EXPECT_FALSE(project().reserveElements(one));
}

TEST_F(ProjectServices, LayerSettingsSet) {
    EXPECT_FALSE(project().reserveAttributeSet(Layer::TypeCode)); // no such set in a plain project
    share();
    host.model().project.lockableSets["LayerSettingsDialog"] = {{0x5E7, 1}, 0};
    EXPECT_FALSE(project().reserveAttributeSet(7));               // only layers have a set
    EXPECT_FALSE(project().releaseAttributeSet(Layer::TypeCode)); // status 1: not ours to release
    EXPECT_TRUE(project().reserveAttributeSet(Layer::TypeCode));
    // Reserving isn't repeatable: it also returns false when the user already holds the set, so
    // false doesn't mean that somebody else has it.
    EXPECT_FALSE(project().reserveAttributeSet(Layer::TypeCode)); // status 2 now
    EXPECT_TRUE(project().releaseAttributeSet(Layer::TypeCode));
    host.model().project.lockableSets["LayerSettingsDialog"].holder = 1;
    EXPECT_FALSE(project().reserveAttributeSet(Layer::TypeCode)); // held by Ann: no right
}

} // namespace
