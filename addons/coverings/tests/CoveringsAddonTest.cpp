// The Vozidoziz add-on in the test process: its identity, its tools in order, the host tools and
// templates it registers, its menu and the recognition of covering objects.
#include "CoveringEvents.h"
#include "CoveringsFixture.h"
#include "CoveringsMenu.h"
#include "data/RoofCovering.h"
#include "input/ToolSubscriber.h"
#include "tools/CommandTools.h"
#include "tools/CreateCovering.h"

#include "elements/Object.h"
#include "model/Project.h"
#include "model/Views.h"
#include "standin/CallLog.h"
#include "standin/EnvironmentAreas.h"

#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <vector>

namespace coveringstest {

namespace {

using Probe = standin::MenuProbe<CoveringsMenu>;

// Adds a probe to the running add-on, so that a test can read the events a menu item publishes and
// choose what the probe answers to them.
class CoveringsAddonTest : public CoveringsTest {
protected:
    // The base class goes first because the probe subscribes to the add-on which that step starts.
    void SetUp() override {
        CoveringsTest::SetUp();
        coveringsAddon()->subscribe(&probe_);
    }
    void TearDown() override {
        // GoogleTest runs TearDown even after a fatal failure in SetUp, so the add-on may be
        // absent here. The probe is a member of the fixture and has to leave the add-on before it
        // is destroyed.
        if (Host::instance().addon)
            Host::instance().addon->unsubscribe(&probe_);
        CoveringsTest::TearDown();
    }
    // Searches the add-on's own tools, so the tests drive the instance that was registered. If
    // there is none, the exception fails the running test instead of handing out a null reference.
    CoveringsMenu& menu() const {
        for (Subscriber* tool : coveringsAddon()->getTools())
            if (auto* m = dynamic_cast<CoveringsMenu*>(tool))
                return *m;
        throw std::logic_error("no menu");
    }
    Probe probe_;
};

// Dereferencing makes typeid give the dynamic type of the tool. The text is implementation-defined
// and may be mangled, so callers search it for a class name and don't compare it whole.
std::string nameOf(Subscriber* tool) {
    return typeid(*tool).name();
}

TEST_F(CoveringsAddonTest, StartsWithItsToolsInOrder) {
    EXPECT_EQ(addon_->environmentName(), "Kestrova Vozidoziz");
    EXPECT_EQ(addon_->environmentDescription(), "Version 4.05 (build 55)\n" + addon_->resourceString(32527, 2));
    // With a start position of 0, rfind can match only at the beginning, so this is a prefix
    // check.
    EXPECT_EQ(
        addon_->resourceString(32527, 2).rfind("Provides features for attaching coverings to elements. \r\n\r\n", 0),
        0u);

    const EventType tvne(hostevent::Category, hostevent::ToolChange);
    struct Row {
        const char* name;
        EventTypeList pairs;
    };
    // The position of a row is part of the check: a tool that is added or moved needs its row at
    // the same place. An empty list means that the tool names no event types.
    const Row rows[] = {
        {"ToolSubscriber", {tvne}},
        {"ToolSubscriber", {tvne}},
        {"ToolSubscriber", {tvne}},
        {"ToolSubscriber", {tvne}},
        {"ColumnCoveringTool", {{kCategory, kind::ColumnCoverings}}},
        {"CoveringEditor", {{hostevent::Category, hostevent::Database}}},
        {"CoveringsMenu", {{hostevent::Category, hostevent::Menu}}},
        {"CoveringsRepairTool", {{kCategory, kind::RepairCoverings}}},
        {"RoofCoveringTool", {{kCategory, kind::RoofCoverings}}},
        {"RoofEdgeEditor", {{kCategory, kind::EditRoofEdges}}},
        {"SlabCoveringTool", {{kCategory, kind::SlabCoverings}}},
        {"UpdateCoveringTool", {{kCategory, kind::UpdateCoverings}}},
        {"WallCoveringTool", {tvne, {kCategory, kind::WallCoverings}}},
        {"PresetSettingsPanel", {}},
        {"PresetSettingsPanel", {}},
        {"PresetSettingsPanel", {}},
        {"PresetSettingsPanel", {}},
    };
    const auto& tools = coveringsAddon()->getTools();
    // Has to stop the test on a mismatch, because the loop below takes one row per tool and would
    // run past the array.
    ASSERT_EQ(tools.size(), std::size(rows));
    std::size_t i = 0;
    for (Subscriber* tool : tools) {
        const Row& row = rows[i++];
        // The index has already moved on, so the message counts tools from 1. A substring match
        // can't tell the four ToolSubscriber rows apart.
        EXPECT_NE(nameOf(tool).find(row.name), std::string::npos) << i << " " << nameOf(tool);
        EventTypeList pairs;
        tool->getEventTypes(pairs);
        EXPECT_EQ(pairs, row.pairs) << row.name;
        // Holds for the panels with an empty event list too: naming no events doesn't mean being
        // unregistered.
        EXPECT_GE(registrationsOf(*coveringsAddon(), tool), 1u) << row.name;
    }

    // The four host tools with their values, in order.
    struct Tool {
        const char* subtype;
        std::int16_t names, small, part;
    };
    // The order matters beyond this loop, as the settings pages below are compared with the same
    // rows by index.
    const Tool registered[] = {{"CCCV", 32411, 32651, 132},
                               {"CRCV", 32412, 32653, 133},
                               {"CSCV", 32413, 32655, 134},
                               {"CWCV", 32414, 32657, 135}};
    ASSERT_EQ(addon_->tools().size(), std::size(registered));
    for (std::size_t t = 0; t < std::size(registered); ++t) {
        const hostapi::ToolRegistration& r = addon_->tools()[t];
        const Tool& want = registered[t];
        EXPECT_EQ(standin::fourCCText(r.subtype), want.subtype) << t;
        EXPECT_EQ(r.nameListId, want.names) << t;
        EXPECT_EQ(r.smallIconId, want.small) << t;
        // Icons come in pairs of neighbouring ids: 32651 is the small one of CCCV and 32652 its
        // large one.
        EXPECT_EQ(r.largeIconId, want.small + 1) << t;
        EXPECT_EQ(r.templateFileId, want.part) << t;
        // One number serves as both template file id and description id, 132 for CCCV.
        EXPECT_EQ(r.descriptionId, want.part) << t;
        EXPECT_FALSE(r.registerFlag) << t; // the host records the flag 1 negated
        EXPECT_EQ(r.toolboxGroup, 0) << t;
        EXPECT_EQ(r.toolFlags, 1919) << t;
    }
    // The Styles page of each covering tool.
    ASSERT_EQ(host_->settingsPages().size(), std::size(registered));
    for (std::size_t t = 0; t < std::size(registered); ++t) {
        const hostapi::SettingsPanelRecord& page = host_->settingsPages()[t].record;
        EXPECT_EQ(page.elementType, kestrova::Object::TypeCode) << t;
        // All four pages belong to the same element type, so the variation alone ties a page to
        // its tool.
        EXPECT_EQ(standin::fourCCText(page.variation), registered[t].subtype) << t;
        EXPECT_EQ(page.pageResourceId, 32605) << t;
        EXPECT_EQ(page.iconId, 32391) << t;
        EXPECT_EQ(page.titleListId, 32528) << t;
    }
    EXPECT_EQ(addon_->resourceString(32414, 5), "Wall Covering Objects Link To Walls");
    const standin::MenuRecord& m = addon_->menus().at(32500);
    EXPECT_EQ(m.promptResId, 32510);
    EXPECT_EQ(m.value1, 0);
    EXPECT_EQ(m.value2, 0);
    EXPECT_EQ(m.items.size(), 13u);
}

// The folder list and the descriptors as the host reads them; the four templates join the library in
// the add-on's folder, named by their descriptors, each the default part of its tool.
TEST_F(CoveringsAddonTest, TheTemplatesJoinTheLibrary) {
    // A missing resource becomes an empty string, which the callers' comparisons then reject. The
    // size is passed along because the data contains zero bytes that would otherwise end the
    // string early.
    auto resource = [this](std::uint32_t type, std::int32_t id) {
        std::uint32_t size = 0;
        const void* bytes = addon_->findResource(type, id, &size);
        return bytes ? std::string(static_cast<const char*>(bytes), size) : std::string();
    };
    const std::string folder = resource(fourCC("FLDR"), 128);
    ASSERT_EQ(folder.size(), 2110u);
    // The first two bytes hold a length, low byte first, that leaves out 4 bytes: 2110 - 4 = 2106.
    // The casts to an unsigned byte prevent sign extension where char is signed.
    EXPECT_EQ(std::uint32_t(std::uint8_t(folder[0])) | std::uint32_t(std::uint8_t(folder[1])) << 8, 2106u);
    std::string firstName;
    // The name starts at offset 6 in a field of 524 bytes, two bytes per character. Only the low
    // byte of each is taken, which is enough for this ASCII name, and a zero or the end of the
    // field stops the loop.
    for (std::size_t b = 6; b < 6 + 524 && folder[b]; b += 2)
        firstName += folder[b];
    EXPECT_EQ(firstName, "Column (NZ Accessory).gsm");
    // The byte right behind the name field is the template file id of the first tool.
    EXPECT_EQ(std::uint8_t(folder[6 + 524]), 132);
    const std::string roof = resource(fourCC("ACP0"), 133);
    // The explicit length of 35 keeps the embedded zeros: 23 + 2 + 3 + 7 characters. The literal
    // is split after each \0 because a digit directly behind it, as in \07, would be read as part
    // of the octal escape.
    EXPECT_EQ(roof.substr(4, 35), std::string("Kestrova Roof Covering\0"
                                              "7\0"
                                              "47\0"
                                              "RC-001\0",
                                              35));

    struct Part {
        const char* name;
        const char* family;
        const char* subtype;
    };
    const Part parts[] = {
        {"Column Footing", "{DC778350-D674-450B-936D-4F5261FBEFC7}-{00000000-0000-0000-0000-000000000000}", "CCCV"},
        {"Kestrova Roof Covering", "{7A0FAC30-E5CA-4939-9F5E-5E49954E97AA}-{00000000-0000-0000-0000-000000000000}",
         "CRCV"},
        {"Kestrova Decking", "{E2AC45A2-C752-4F5B-BD3A-57F760A0F318}-{00000000-0000-0000-0000-000000000000}", "CSCV"},
        {"Kestrova Wall Covering", "{408EBF1B-C78D-432C-8E34-2BDB8C27CF9A}-{00000000-0000-0000-0000-000000000000}",
         "CWCV"}};
    ASSERT_EQ(host_->library().count(), 4);
    // Library parts count from 1, while the expected rows and the add-on's tools count from 0,
    // hence the i - 1 below.
    for (std::int32_t i = 1; i <= 4; ++i) {
        SCOPED_TRACE(i);
        const standin::StoredPart& part = *host_->library().part(i);
        EXPECT_EQ(part.documentName, parts[i - 1].name);
        EXPECT_EQ(part.ownId, parts[i - 1].family);
        // One parent family of ours for the four.
        EXPECT_EQ(part.parentId, host_->library().part(1)->parentId);
        const auto& r = addon_->tools()[std::size_t(i - 1)];
        const standin::ToolDefault* d = host_->model().project.findToolDefault(6, r.subtype);
        ASSERT_NE(d, nullptr);
        // The default of each tool points at its own template: CRCV is the second tool, so its
        // index is 2.
        EXPECT_EQ(d->record.object.libraryPartIndex, i);
    }
    // Four empty ids would also have passed the equality check in the loop.
    EXPECT_FALSE(host_->library().part(1)->parentId.empty());
}

// The menu, one table: the event each item publishes (none for 5, 9 and 12, the help item and items out
// of range); the help item opens its page and answers false; another menu is not handled.
TEST_F(CoveringsAddonTest, TheMenuPublishesOneEventPerItem) {
    // Only the probe answers the items: the creation tools, the wall tool and the repair leave.
    for (Subscriber* tool : coveringsAddon()->getTools())
        if (dynamic_cast<CreateCoveringTool*>(tool) || dynamic_cast<WallCoveringTool*>(tool) ||
            dynamic_cast<CoveringsRepairTool*>(tool))
            coveringsAddon()->unsubscribe(tool);
    // Indexed by item number, 0 to 14. The first and last entries lie outside the 13 items of the
    // menu, and a null pair means that no event is expected.
    const std::pair<const char*, const char*> events[] = {
        {nullptr, nullptr}, {"COVE", "PCCE"}, {"COVE", "PRCE"},   {"COVE", "PSCE"},   {"COVE", "PWCE"},
        {nullptr, nullptr}, {"COVE", "EREE"}, {"COVE", "UPCE"},   {"COVE", "RPCE"},   {nullptr, nullptr},
        {"HOST", "EPDB"},   {"HOST", "UEPR"}, {nullptr, nullptr}, {nullptr, nullptr}, {nullptr, nullptr}};
    const auto& launches = standin::environmentAreas().system.launches();
    // Both answers are tried to show that the result of the subscribers comes back through the
    // menu: item 1 is handled only when the probe says so.
    for (const bool answer : {false, true}) {
        probe_.answer = answer;
        for (std::int32_t item = 0; item <= 14; ++item) {
            SCOPED_TRACE(item);
            probe_.events.clear();
            const std::size_t launched = launches.size();
            MenuEvent event(32500, item);
            const bool handled = menu().handleEvent(event);
            // The comparison adds 1 for item 13 alone, so every other item must leave the launch
            // count unchanged.
            EXPECT_EQ(launches.size(), launched + (item == 13));
            if (!events[item].first) {
                EXPECT_TRUE(probe_.events.empty());
                EXPECT_FALSE(handled);
                continue;
            }
            // Stops the test before the first event is read from an empty list.
            ASSERT_EQ(probe_.events.size(), 1u);
            EXPECT_EQ(standin::fourCCText(probe_.events[0].category), events[item].first);
            EXPECT_EQ(standin::fourCCText(probe_.events[0].kind), events[item].second);
            // The framework's preset commands answer the two Styles items too, and the edge editor
            // its item (with nothing selected it opens nothing).
            EXPECT_EQ(handled, answer || item == 6 || item == 10 || item == 11);
        }
    }
    ASSERT_FALSE(launches.empty());
    EXPECT_EQ(launches.back().back(), CoveringsMenu::kHelpAddress);
    probe_.events.clear();
    // Item 1 publishes an event under menu 32500, so here the menu id alone accounts for the
    // refusal.
    MenuEvent other(32501, 1);
    EXPECT_FALSE(menu().handleEvent(other));
    EXPECT_TRUE(probe_.events.empty());
}

// An object of the roof covering's variation is read as a roof covering, though the framework's object
// creator takes every object; another variation stays an object.
TEST_F(CoveringsAddonTest, ReadsCoveringObjectsAsCoverings) {
    hostapi::ElementRecord record;
    record.header.typeID = Object::TypeCode;
    record.header.variationID = std::uint32_t(fourCC("CRCV"));
    const ElementLink link(element_id(Object::TypeCode), 0);
    std::unique_ptr<Element> roof(Element::create(record, link));
    EXPECT_NE(dynamic_cast<RoofCovering*>(roof.get()), nullptr);
    // Only the variation changes between the two reads, so the difference in type comes from it.
    record.header.variationID = std::uint32_t(fourCC("XXXX"));
    std::unique_ptr<Element> other(Element::create(record, link));
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(dynamic_cast<Covering*>(other.get()), nullptr);
    // Compares the exact type, where a dynamic_cast to Object would also accept a derived class.
    // The null check above has to come first, since typeid throws on a dereferenced null pointer.
    EXPECT_EQ(typeid(*other), typeid(Object));
}

// Changed defaults of the wall covering tool get the marker block unless they carry a block already;
// the defaults of another covering tool are left alone.
TEST_F(CoveringsAddonTest, TheWallCoveringToolMarksItsDefaults) {
    const auto wall = std::uint32_t(fourCC("CWCV"));
    // An absent optional means no block at all, which is distinct from a block without bytes: the
    // second case starts with the latter and still expects the marker.
    struct Case {
        const char* what;
        std::uint32_t variation;
        std::optional<std::vector<std::uint8_t>> block;
        std::optional<std::vector<std::uint8_t>> after;
    };
    const std::vector<std::uint8_t> marker{1, 0, 0, 0}, own{9, 8};
    const Case cases[] = {{"no block", wall, std::nullopt, marker},
                          {"an empty block", wall, std::vector<std::uint8_t>{}, marker},
                          {"a block of its own", wall, own, own},
                          {"another tool", std::uint32_t(fourCC("CRCV")), std::nullopt, std::nullopt}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        standin::ToolDefault& d = host_->model().project.toolDefault(Object::TypeCode, c.variation);
        // Three cases share the default of the wall tool, so the block left by the previous case
        // has to go first.
        d.userData.reset();
        if (c.block)
            d.userData = hostapi::UserData{3, 0x4D4D, 5, *c.block};
        // The block is stored directly in the project, so the tool hears of the change only
        // through this notification.
        host_->toolDefaultsChanged(nullptr, Object::TypeCode, c.variation);
        const auto& data = host_->model().project.toolDefault(Object::TypeCode, c.variation).userData;
        ASSERT_EQ(data.has_value(), c.after.has_value());
        if (!c.after)
            continue;
        EXPECT_EQ(data->data, *c.after);
        // The starting values 3, 5 and 0x4D4D differ from the marker's 1, 12 and 0x5757. A block
        // that was kept therefore shows it in its header fields as well as in its bytes.
        const bool marked = c.after == marker;
        EXPECT_EQ(data->dataVersion, marked ? 1 : 3);
        EXPECT_EQ(data->flags, marked ? 12u : 5u);
        EXPECT_EQ(data->platformSign, marked ? 0x5757 : 0x4D4D);
    }
}

} // namespace
} // namespace coveringstest
