// The Ziduva add-on in the test process: its subscribers in order, the two host tools and their built-in
// parts, and its menu.
#include "Src/Environment/Entry/ProductHooks.h"
#include "StairsFixture.h"
#include "StairsMenu.h"
#include "data/StairToolSubscriber.h"
#include "input/ToolSubscriber.h"

#include "standin/CallLog.h"
#include "standin/EnvironmentAreas.h"

#include <cstring>
#include <iterator>
#include <string>
#include <typeinfo>
#include <vector>

namespace stairstest {

namespace {

// Records the add-on's two commands before any subscriber of the add-on sees them.
class Probe : public Subscriber {
public:
    Probe() { setPriority(1); }
    void getEventTypes(EventTypeList& types) override {
        types.emplace_back(command::Category, command::PlaceRailings);
        types.emplace_back(command::Category, command::UpdateRailings);
    }
    // Returns what the test has set, so the menu test can run the dispatch both with the probe
    // claiming the event and with it declining.
    bool handleEvent(Event& event) override {
        events.push_back(event.type);
        return answer;
    }
    std::vector<EventType> events;
    bool answer = false;
};

class StairsAddonTest : public StairsTest {
protected:
    void SetUp() override {
        StairsTest::SetUp();
        // The base set-up has to come first, since it starts the add-on that the probe subscribes
        // to.
        stairsAddon()->subscribe(&probe_);
    }
    void TearDown() override {
        // The add-on was given a pointer to this member, so the probe is withdrawn before it is
        // destroyed; the check covers a host whose add-on is already gone.
        if (Host::instance().addon)
            Host::instance().addon->unsubscribe(&probe_);
        StairsTest::TearDown();
    }
    Probe probe_;
};

// typeid on the dereferenced pointer gives the class of the object itself. The text of name()
// depends on the compiler, so the test only looks for the class name within it.
std::string nameOf(Subscriber* tool) {
    return typeid(*tool).name();
}

TEST_F(StairsAddonTest, StartsWithItsSubscribersAndToolsInOrder) {
    EXPECT_EQ(addon_->environmentName(), "Kestrova Ziduva");
    // rfind from position 0 matches only at the start, so more text may follow in the description.
    EXPECT_EQ(addon_->environmentDescription().rfind("Version 7.03 (build 69)", 0), 0u)
        << addon_->environmentDescription();
    EXPECT_EQ(stairsAddon()->getProduct().name, "Kestrova Ziduva");

    const EventType tvne(hostevent::Category, hostevent::ToolChange), dbse(hostevent::Category, hostevent::Database);
    const struct {
        const char* name;
        EventType pair;
    } rows[] = {{"StairsMenu", {hostevent::Category, hostevent::Menu}},
                {"RailingEditor", {command::Category, command::PlaceRailings}},
                {"ObjectObserver", dbse},
                {"ObjectObserver", dbse},
                {"StairCreator", dbse},
                {"StairToolSubscriber", tvne},
                {"ToolSubscriber", tvne},
                {"ToolSubscriber", tvne}};
    const auto& tools = stairsAddon()->getTools();
    // The sizes are compared first, because the loop reads one row for each tool.
    ASSERT_EQ(tools.size(), std::size(rows));
    std::size_t i = 0;
    for (Subscriber* tool : tools) {
        const auto& row = rows[i++];
        EXPECT_NE(nameOf(tool).find(row.name), std::string::npos) << i << " " << nameOf(tool);
        EventTypeList pairs;
        tool->getEventTypes(pairs);
        ASSERT_FALSE(pairs.empty()) << row.name;
        EXPECT_EQ(pairs.front(), row.pair) << row.name;
        // Only the railing editor listens to two pairs, one per command. row.name is compared with
        // a std::string so that the text counts and not the pointer.
        EXPECT_EQ(pairs.size(), row.name == std::string("RailingEditor") ? 2u : 1u) << row.name;
        EXPECT_EQ(registrationsOf(*stairsAddon(), tool), pairs.size()) << row.name; // once per pair
    }

    // The stair tool and the railing tool with their values; each template part's descriptor shares its
    // resource id.
    const struct {
        const char* subtype;
        std::int16_t names, small, large, part;
    } registered[] = {{"STRT", 32411, 32600, 32601, 132}, {"RLGT", 32412, 32602, 32603, 133}};
    ASSERT_EQ(addon_->tools().size(), std::size(registered));
    for (std::size_t t = 0; t < std::size(registered); ++t) {
        const hostapi::ToolRegistration& r = addon_->tools()[t];
        const auto& want = registered[t];
        EXPECT_EQ(standin::fourCCText(r.subtype), want.subtype) << t;
        EXPECT_EQ(r.nameListId, want.names) << t;
        EXPECT_EQ(r.smallIconId, want.small) << t;
        EXPECT_EQ(r.largeIconId, want.large) << t;
        EXPECT_EQ(r.templateFileId, want.part) << t;
        EXPECT_EQ(r.descriptionId, want.part) << t;
        EXPECT_EQ(r.toolboxGroup, 0) << t;
        EXPECT_EQ(r.toolFlags, 1919) << t;
    }
    const standin::MenuRecord& m = addon_->menus().at(32500);
    EXPECT_EQ(m.promptResId, 32510);
    EXPECT_EQ(m.value1, 0);
    EXPECT_EQ(m.value2, 0);
    // Two commands, a separator and the help entry, numbered 1 to 4.
    EXPECT_EQ(m.items.size(), 4u);
}

// The two built-in parts join the library under their descriptors' names; the folder list's length
// field counts what follows it.
TEST_F(StairsAddonTest, TheBuiltInPartsJoinTheLibrary) {
    std::uint32_t size = 0;
    const void* folder = addon_->findResource(hostapi::fourCC("FLDR"), 128, &size);
    ASSERT_NE(folder, nullptr);
    std::int32_t length = 0;
    std::int16_t count = 0;
    // The folder starts with a 4-byte length and a 2-byte count. The length leaves itself out, so
    // the whole resource is 1054 + 4 = 1058 bytes. memcpy reads the fields without asking for any
    // alignment of the data.
    std::memcpy(&length, folder, 4);
    std::memcpy(&count, static_cast<const char*>(folder) + 4, 2);
    EXPECT_EQ(length, 1054);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(size, 1058u);

    const struct {
        const char* file;
        const char* name;
        std::uint32_t subtype;
    } parts[] = {{"Kestrova Ziduva.gsm", "Kestrova Stair", fourCC("STRT")},
                 {"Kestrova Railings.gsm", "Kestrova Railing", fourCC("RLGT")}};
    ASSERT_EQ(host_->library().count(), 2);
    // Library indexes start at 1 and the table at 0, hence i - 1. The default of each tool must
    // point at its own part: STRT at 1, RLGT at 2.
    for (std::int32_t i = 1; i <= 2; ++i) {
        const standin::StoredPart& part = *host_->library().part(i);
        EXPECT_EQ(part.fileName, parts[i - 1].file);
        EXPECT_EQ(part.documentName, parts[i - 1].name);
        const standin::ToolDefault* d = host_->model().project.findToolDefault(6, parts[i - 1].subtype);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->record.object.libraryPartIndex, i);
    }
}

// The menu, one table: entries 1 and 2 publish their command once, with its answer; the help entry opens
// its page and publishes nothing; the separator and another menu answer false.
TEST_F(StairsAddonTest, TheMenuPublishesTheRailingCommands) {
    // A reference to the live list, so its size can be read before and after a choice.
    const auto& launches = standin::environmentAreas().system.launches();
    // Indexed by menu item; 0 marks one that publishes no command. Items 0 and 5 lie outside the
    // four entries, 3 is the separator and 4 the help entry.
    const std::uint32_t kinds[] = {0, command::PlaceRailings, command::UpdateRailings, 0, 0, 0};
    for (const bool answer : {false, true}) {
        probe_.answer = answer;
        for (std::int32_t item = 0; item <= 5; ++item) {
            SCOPED_TRACE(item);
            probe_.events.clear();
            const std::size_t launched = launches.size();
            MenuEvent event(32500, item);
            // The menu subscriber is the first tool, as the order test checks, and is called
            // directly here with the item number.
            const bool handled = stairsAddon()->getTools().front()->handleEvent(event);
            // Only item 4 adds a launch; the comparison counts as 0 or 1.
            EXPECT_EQ(launches.size(), launched + (item == 4));
            if (!kinds[item]) {
                EXPECT_TRUE(probe_.events.empty());
                EXPECT_FALSE(handled);
                continue;
            }
            ASSERT_EQ(probe_.events.size(), 1u);
            EXPECT_EQ(probe_.events[0], EventType(command::Category, kinds[item]));
            // The railing editor carries out both commands whatever the probe answered.
            EXPECT_TRUE(handled);
        }
    }
    // The list starts empty here, so the comparison at the end shows that exactly the two railing
    // commands were published: nothing came from menu 32501 or from the help entry.
    probe_.events.clear();
    MenuEvent other(32501, 1);
    EXPECT_FALSE(stairsAddon()->getTools().front()->handleEvent(other));

    // Through the host, by the entries' texts.
    EXPECT_EQ(host_->chooseMenuItem("Place Railings…"), 0);
    EXPECT_EQ(host_->chooseMenuItem("Update Railings"), 0);
    const std::size_t before = launches.size();
    EXPECT_EQ(host_->chooseMenuItem("Ziduva Help"), 0);
    ASSERT_EQ(launches.size(), before + 1);
    // The last element of the last launch is the address of the help page.
    EXPECT_EQ(launches.back().back(), StairsMenu::kHelpAddress);
    EXPECT_EQ(probe_.events, (std::vector<EventType>{{command::Category, command::PlaceRailings},
                                                     {command::Category, command::UpdateRailings}}));
}

// The alert count is asserted before alerts()[0] is read, and only the opening of the text is
// compared.
TEST_F(StairsAddonTest, AnInternalErrorShowsTheAddonsText) {
    kestrova::reportInternalError();
    ASSERT_EQ(host_->alerts().size(), 1u);
    EXPECT_EQ(host_->alerts()[0].largeText.rfind("An internal error has occurred in the Ziduva add-on.", 0), 0u);
}

} // namespace
} // namespace stairstest
