// The Riravozuzo add-on in the test process: its identity, its project package, its subscribers and the
// 'ELEC' tool in order, its menu, and the recognition of its objects.
#include "ElectricalEvents.h"
#include "ElectricalFixture.h"
#include "ElectricalMenu.h"
#include "data/ElectricalPrefs.h"
#include "input/ToolSubscriber.h"

#include "Src/Environment/HostEvents.h"
#include "standin/CallLog.h"
#include "standin/EnvironmentAreas.h"

#include <iterator>
#include <stdexcept>
#include <string>
#include <typeinfo>

namespace electricaltest {
namespace {

using Probe = standin::MenuProbe<ElectricalMenu>;

class ElectricalAddonTest : public ElectricalTest {
protected:
    void SetUp() override {
        ElectricalTest::SetUp();
        electricalAddon()->subscribe(&probe_);
    }
    void TearDown() override {
        if (Host::instance().addon)
            Host::instance().addon->unsubscribe(&probe_);
        ElectricalTest::TearDown();
    }
    static ElectricalMenu& menu() {
        for (Subscriber* tool : electricalAddon()->getTools())
            if (auto* m = dynamic_cast<ElectricalMenu*>(tool))
                return *m;
        throw std::logic_error("no menu");
    }
    static ElectricalPrefs* prefs() { return dynamic_cast<ElectricalPrefs*>(projectPackage(ElectricalPrefs::kCode)); }
    Probe probe_;
};

std::string nameOf(Subscriber* tool) {
    return typeid(*tool).name();
}

TEST_F(ElectricalAddonTest, StartsWithItsSubscribersAndToolInOrder) {
    EXPECT_EQ(addon_->environmentName(), "Kestrova Riravozuzo");
    EXPECT_EQ(addon_->environmentDescription(),
              "Version 4.02 (build 26)\nAn add-on to provide electrical component objects, managing their "
              "placement and connections");
    EXPECT_EQ(fourCC("ATME"), 0x41544D45u);
    EXPECT_EQ(ElectricalPrefs::kCode, 0x454C4350u);
    EXPECT_EQ(kVariation, 0x454C4543u);

    const EventType selt(hostevent::Category, hostevent::Selection);
    const EventType tvne(hostevent::Category, hostevent::ToolChange);
    struct Row {
        const char* name;
        EventTypeList pairs;
    };
    const Row rows[] = {
        {"ElectricalMenu", {{hostevent::Category, hostevent::Menu}}},
        {"SelectionManager", {selt}},
        {"ElectricalObserver", {{hostevent::Category, hostevent::Database}}},
        {"PlateSelector", {{kCategory, kind::PlateSelector}, selt}},
        {"PlaceCircuitTool", {{kCategory, kind::PlaceCircuit}}},
        {"UpdateCircuitTool", {{kCategory, kind::UpdateCircuit}}},
        {"ToolSubscriber", {tvne}},
        {"PresetSettingsPanel", {}},
    };
    const auto& tools = electricalAddon()->getTools();
    ASSERT_EQ(tools.size(), std::size(rows));
    std::size_t i = 0;
    for (Subscriber* tool : tools) {
        const Row& row = rows[i++];
        EXPECT_NE(nameOf(tool).find(row.name), std::string::npos) << i << " " << nameOf(tool);
        EventTypeList pairs;
        tool->getEventTypes(pairs);
        EXPECT_EQ(pairs, row.pairs) << row.name;
        EXPECT_GE(registrationsOf(*electricalAddon(), tool), 1u) << row.name;
    }

    ASSERT_EQ(addon_->tools().size(), 1u);
    const hostapi::ToolRegistration& r = addon_->tools()[0];
    EXPECT_EQ(standin::fourCCText(r.subtype), "ELEC");
    EXPECT_EQ(r.nameListId, 32411);
    EXPECT_EQ(r.smallIconId, 32602);
    EXPECT_EQ(r.largeIconId, 32603);
    EXPECT_EQ(r.templateFileId, 132);
    EXPECT_EQ(r.descriptionId, 132);
    EXPECT_FALSE(r.registerFlag); // the host records the flag 1 negated
    EXPECT_EQ(r.toolboxGroup, 0);
    EXPECT_EQ(r.toolFlags, 1919);
    EXPECT_EQ(addon_->resourceString(32411, 7), "Click to place Riravozuzo Component...");
    // The Styles page of the 'ELEC' tool, with the add-on's own copy of the page icon.
    ASSERT_EQ(host_->settingsPages().size(), 1u);
    const hostapi::SettingsPanelRecord& page = host_->settingsPages()[0].record;
    EXPECT_EQ(page.elementType, Object::TypeCode);
    EXPECT_EQ(standin::fourCCText(page.variation), "ELEC");
    EXPECT_EQ(page.pageResourceId, 32605);
    EXPECT_EQ(page.iconId, 32391);
    EXPECT_EQ(page.titleListId, 32528);
    std::uint32_t iconSize = 0;
    EXPECT_NE(addon_->findResource(hostapi::fourCC("GICN"), 32391, &iconSize), nullptr);
    EXPECT_GT(iconSize, 0u);
    EXPECT_EQ(addon_->resourceString(32528, 1), "Riravozuzo Styles");
    const standin::MenuRecord& m = addon_->menus().at(32500);
    EXPECT_EQ(m.promptResId, 32510);
}

// The package is in the project, writes an empty element whatever its list holds, and reads back empty;
// a clone copies the list, a reset empties it.
TEST_F(ElectricalAddonTest, ThePreferencesPackageIsTransient) {
    ElectricalPrefs* held = prefs();
    ASSERT_NE(held, nullptr);
    EXPECT_TRUE(held->links.empty());
    EXPECT_EQ(held->links.capacity(), ElementLinkList::DefaultCapacity);
    EXPECT_FALSE(held->links.sorted);
    auto lamp = placeLamp(1, 1);
    held->links.push_back(new ElementLink(lamp->getLink()));

    const std::unique_ptr<Package> copy(held->clone());
    const auto& cloned = dynamic_cast<const ElectricalPrefs&>(*copy).links;
    ASSERT_EQ(cloned.size(), 1u);
    EXPECT_TRUE(*cloned[0] == lamp->getLink());

    host_->saveProject();
    const std::string saved = block();
    EXPECT_NE(saved.find("<electricalPrefs/>"), std::string::npos) << saved;
    setBlock(saved);
    host_->openProject("/tmp/riravozuzo.pln");
    ASSERT_NE(prefs(), nullptr);
    EXPECT_TRUE(prefs()->links.empty());

    prefs()->links.push_back(new ElementLink(lamp->getLink()));
    prefs()->reset();
    EXPECT_TRUE(prefs()->links.empty());
}

// The menu, one table: items 1, 2, 3, 5 and 6 publish their pair once and answer what publishing answered;
// the separators, items past the help item and the help item answer true; the help item opens its page.
TEST_F(ElectricalAddonTest, TheMenuPublishesItsCommands) {
    for (Subscriber* tool : electricalAddon()->getTools())
        electricalAddon()->unsubscribe(tool);
    const std::pair<const char*, const char*> events[] = {
        {nullptr, nullptr}, {"ATME", "DLCE"},   {"ATME", "DLSE"},   {"ATME", "DUCI"},   {nullptr, nullptr},
        {"HOST", "EPDB"},   {"HOST", "UEPR"},   {nullptr, nullptr}, {nullptr, nullptr}, {nullptr, nullptr},
        {nullptr, nullptr}, {nullptr, nullptr}, {nullptr, nullptr}};
    const auto& launches = standin::environmentAreas().system.launches();
    for (const bool answer : {false, true}) {
        probe_.answer = answer;
        for (std::int32_t item = 1; item <= 12; ++item) {
            SCOPED_TRACE(item);
            probe_.events.clear();
            const std::size_t launched = launches.size();
            MenuEvent event(32500, item);
            const bool handled = menu().handleEvent(event);
            EXPECT_EQ(launches.size(), launched + (item == 8));
            if (!events[item].first) {
                EXPECT_TRUE(probe_.events.empty());
                EXPECT_TRUE(handled);
                continue;
            }
            ASSERT_EQ(probe_.events.size(), 1u);
            EXPECT_EQ(standin::fourCCText(probe_.events[0].category), events[item].first);
            EXPECT_EQ(standin::fourCCText(probe_.events[0].kind), events[item].second);
            // The framework's preset editor and updater answer the two Styles items too.
            EXPECT_EQ(handled, answer || item == 5 || item == 6);
        }
    }
    ASSERT_FALSE(launches.empty());
    EXPECT_EQ(launches.back().back(), ElectricalMenu::kHelpAddress);
    MenuEvent other(32501, 1);
    EXPECT_FALSE(menu().handleEvent(other));
}

// Recognition, one table: the circuit-wiring part is a circuit and never a component; the other
// descendants of the template family are components; the wall plate is a plate; a lamp and an object of
// another family are neither.
TEST_F(ElectricalAddonTest, RecognisesItsObjects) {
    standin::addFixtureLibrary(host_->library());
    const struct {
        const char* part;
        bool circuit, component, plate;
    } rows[] = {{"Kestrova Circuit Wiring", true, false, false},
                {"Switch", false, true, false},
                {"Socket", false, true, false},
                {"Kestrova Remote Circuit", false, true, false},
                {"Kestrova Riravozuzo Wall Plate", false, true, true},
                {"Ceiling Lamp", false, false, false},
                {"Chair", false, false, false}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.part);
        Object placed(String(row.part), &library(), std::int32_t(kVariation));
        ASSERT_TRUE(plan().storeElement(placed, true));
        std::unique_ptr<Element> read(plan().getElement(placed.getLink()));
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(dynamic_cast<ElectricalCircuit*>(read.get()) != nullptr, row.circuit);
        EXPECT_EQ(dynamic_cast<ElectricalComponent*>(read.get()) != nullptr, row.component);
        EXPECT_EQ(dynamic_cast<ElectricalPlate*>(read.get()) != nullptr, row.plate);
    }
}

} // namespace
} // namespace electricaltest
