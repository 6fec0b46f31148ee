// The Zadovirev add-on in the test process: its tools in order, the host tools it registers, the
// notifications it installs, its menu, the internal error and the end of a life.
#include "VazidevizFixture.h"
#include "VazidevizMenu.h"
#include "data/HalvenkEvents.h"
#include "input/ToolSubscriber.h"
#include "timber/TimberDatabase.h"

#include "standin/CallLog.h"
#include "standin/EnvironmentAreas.h"

#include <algorithm>
#include <iterator>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <vector>

namespace vazideviztest {

namespace {

// The commands built so far: they consume a plain event of their pair (without a drawing they change
// nothing).
bool isBuiltCode(const std::string& code) {
    for (const char* built : {"NEPF", "UPPF", "EXPF", "UDPF", "USTL", "SWAP", "NEAS", "UPAS", "DEAS", "GPAS",
                              "GMAS", "SPAS", "SMAS", "ROTL", "SPTL", "BDPF", "OETL", "RCTL", "DOTL", "ALGN"})
        if (code == built)
            return true;
    return false;
}
bool actsOn(std::uint32_t kind) {
    return isBuiltCode(standin::fourCCText(kind));
}

// Records the command events of every menu code before the tools see them; answers as told, or
// throws on the code it is told to.
class Probe : public Subscriber {
public:
    Probe() { setPriority(1); }
    void getEventTypes(EventTypeList& types) override {
        for (std::int32_t item = 1; item <= VazidevizMenu::kHelpItem; ++item)
            if (const std::uint32_t k = VazidevizMenu::kindOfItem(item);
                k && std::find(types.begin(), types.end(), EventType(kCategory, k)) == types.end())
                types.emplace_back(kCategory, k);
    }
    bool handleEvent(Event& event) override {
        events.push_back(event.type);
        const auto* longEvent = dynamic_cast<LongEvent*>(&event);
        longValues.push_back(longEvent ? longEvent->value : -1);
        if (event.type.kind == throwOn)
            throw std::runtime_error("probe");
        return answer;
    }
    std::vector<EventType> events;
    std::vector<std::int32_t> longValues; // -1 for a plain event
    bool answer = false;
    std::uint32_t throwOn = 0;
};

class HalvenkAddonTest : public VazidevizTest {
protected:
    void SetUp() override {
        VazidevizTest::SetUp();
        halvenkAddon()->subscribe(&probe_);
    }
    void TearDown() override {
        if (Host::instance().addon)
            Host::instance().addon->unsubscribe(&probe_);
        VazidevizTest::TearDown();
    }
    VazidevizMenu& menu() const {
        for (Subscriber* tool : halvenkAddon()->getTools())
            if (auto* m = dynamic_cast<VazidevizMenu*>(tool))
                return *m;
        throw std::logic_error("no menu");
    }
    Probe probe_;
};

std::string nameOf(Subscriber* tool) {
    return typeid(*tool).name();
}

TEST_F(HalvenkAddonTest, StartsWithItsToolsInOrder) {
    EXPECT_EQ(addon_->environmentName(), "Kestrova Zadovirev");
    EXPECT_EQ(addon_->environmentDescription(),
              "Version 3.03 (build 116)\nAn add-on to provide essential 3D tools for ArchiCAD");
    EXPECT_EQ(halvenkAddon()->getProduct().name, "Kestrova Zadovirev");
    EXPECT_GE(addon_->keepLoadedCount(), 1);
    EXPECT_EQ(addon_->registrationCount(), 1);

    const EventType dbse(hostevent::Category, hostevent::Database), tvne(hostevent::Category, hostevent::ToolChange);
    struct Row {
        const char* name;
        EventType pair;
    };
    const Row rows[] = {
        {"Projector", {hostevent::Category, hostevent::Project}},
        {"VazidevizMenu", {hostevent::Category, hostevent::Menu}},
        {"DetachAssembly", {kCategory, fourCC("DEAS")}},
        {"GotoModelAssembly", {kCategory, fourCC("GMAS")}},
        {"GotoPlanAssembly", {kCategory, fourCC("GPAS")}},
        {"NewAssembly", {kCategory, fourCC("NEAS")}},
        {"NewProfile", {kCategory, fourCC("NEPF")}},
        {"RemoveCutsTool", {kCategory, fourCC("RCTL")}},
        {"Alignment", {kCategory, fourCC("ALGN")}},
        {"RotateTool", {kCategory, fourCC("ROTL")}},
        {"SetModelAssembly", {kCategory, fourCC("SMAS")}},
        {"SetPlanAssembly", {kCategory, fourCC("SPAS")}},
        {"SplitTool", {kCategory, fourCC("SPTL")}},
        {"UpdateAssembly", {kCategory, fourCC("UPAS")}},
        {"ChangeProfile", {kCategory, fourCC("UPPF")}},
        {"ExtractProfile", {kCategory, fourCC("EXPF")}},
        {"UpdateSpotsTool", {kCategory, fourCC("USTL")}},
        {"SetDisplayOrder", {kCategory, fourCC("DOTL")}},
        {"UpgradeProfile", {kCategory, fourCC("UDPF")}},
        {"SwapComponent", {kCategory, fourCC("SWAP")}},
        {"BendProfile", {kCategory, fourCC("BDPF")}},
        {"OffsetEndTool", {kCategory, fourCC("OETL")}},
        {"PolyExtrusionCreator", dbse},
        {"PolyExtrusionEditor", dbse},
        {"PolyExtrusionToolSubscriber", tvne},
        {"SlabEdgeCreator", dbse},
        {"SlabEdgeEditor", dbse},
        {"SlabEditor", dbse},
        {"SlabEdgeToolSubscriber", tvne},
        {"ToolSubscriber", tvne},
        {"ToolSubscriber", tvne},
        {"ToolSubscriber", tvne},
    };
    const auto& tools = halvenkAddon()->getTools();
    ASSERT_EQ(tools.size(), std::size(rows));
    std::size_t i = 0;
    for (Subscriber* tool : tools) {
        const Row& row = rows[i++];
        EXPECT_NE(nameOf(tool).find(row.name), std::string::npos) << i << " " << nameOf(tool);
        EventTypeList pairs;
        tool->getEventTypes(pairs);
        EXPECT_EQ(pairs, EventTypeList{row.pair}) << row.name;
        EXPECT_EQ(registrationsOf(*halvenkAddon(), tool), 1u) << row.name;
        Event plain(row.pair);
        EXPECT_EQ(tool->handleEvent(plain), actsOn(row.pair.kind)) << row.name;
    }

    // The three host tools with their nine values, the register flag negated.
    struct Tool {
        const char* subtype;
        std::int16_t file;
        bool flag;
        std::int16_t names, small, large, description;
    };
    const Tool registered[] = {{"HlvK", 131, true, 32540, 32604, 32605, 131},
                               {"POLE", 132, false, 32541, 32606, 32607, 133},
                               {"SLEG", 138, false, 32542, 32608, 32609, 132}};
    ASSERT_EQ(addon_->tools().size(), std::size(registered));
    for (std::size_t t = 0; t < std::size(registered); ++t) {
        const hostapi::ToolRegistration& r = addon_->tools()[t];
        const Tool& want = registered[t];
        EXPECT_EQ(standin::fourCCText(r.subtype), want.subtype) << t;
        EXPECT_EQ(r.templateFileId, want.file) << t;
        EXPECT_EQ(r.registerFlag, want.flag) << t;
        EXPECT_EQ(r.nameListId, want.names) << t;
        EXPECT_EQ(r.smallIconId, want.small) << t;
        EXPECT_EQ(r.largeIconId, want.large) << t;
        EXPECT_EQ(r.toolboxGroup, 0) << t;
        EXPECT_EQ(r.toolFlags, 1919) << t;
        EXPECT_EQ(r.descriptionId, want.description) << t;
        EXPECT_EQ(addon_->resourceString(want.names, 1).empty(), false) << t;
    }
    const standin::MenuRecord& m = addon_->menus().at(32500);
    EXPECT_EQ(m.promptResId, 32510);
    EXPECT_EQ(m.value1, 0);
    EXPECT_EQ(m.value2, 0);
    EXPECT_EQ(m.items.size(), 27u);

    // One tool-change handler for the five tool subscribers; the defaults filters of the three tools and
    // every kind for the two that only listen.
    EXPECT_TRUE(addon_->hasToolChangeHandler());
    std::vector<std::string> filters;
    for (const auto& f : addon_->defaultsFilters())
        filters.push_back(f ? std::to_string(f->type) + " " + standin::fourCCText(f->subtype) : "every kind");
    EXPECT_EQ(filters, (std::vector<std::string>{"every kind", "every kind", "6 HlvK", "6 POLE", "6 SLEG"}));
}

// The three built-in parts join the library once, in the add-on's own folder, named by the descriptions
// their tools give; each tool's defaults are on its template part.
TEST_F(HalvenkAddonTest, TheBuiltInPartsJoinTheLibraryOnce) {
    for (int life = 1; life <= 2; ++life) {
        SCOPED_TRACE(life);
        struct Part {
            const char* file;
            const char* name;
            const char* id;
            const char* subtype;
        };
        const Part parts[] = {{"Framing.gsm", "Regular Profile", "RECT-001", "HlvK"},
                              {"Extruded Path.gsm", "Extruded Scotia", "EXTR-001", "POLE"},
                              {"Kestrova Slab Edge.gsm", "Kestrova Counter Edge", "EDGE-001", "SLEG"}};
        ASSERT_EQ(host_->library().count(), 8);
        for (std::int32_t i = 1; i <= 3; ++i) {
            const standin::StoredPart& part = *host_->library().part(i);
            const Part& want = parts[i - 1];
            EXPECT_EQ(part.fileName, want.file);
            EXPECT_EQ(part.documentName, want.name);
            EXPECT_EQ(part.location, std::string("/built-in/vazideviz/") + want.file);
            // The framing part carries the whole timber table, the extruded path its path and the
            // timber table, the slab edge its edge, the slab's attributes and the timber table; each
            // the ID first.
            const std::size_t tables[] = {36u, 40u, 56u};
            ASSERT_EQ(part.parameters.size(), tables[i - 1]);
            EXPECT_EQ(part.parameters[0].name, "ID");
            ASSERT_EQ(part.parameters[0].texts.size(), 1u);
            EXPECT_EQ(part.parameters[0].texts[0], want.id);
            const auto& r = addon_->tools()[std::size_t(i - 1)];
            EXPECT_EQ(standin::fourCCText(r.subtype), want.subtype);
            const standin::ToolDefault* d = host_->model().project.findToolDefault(6, r.subtype);
            ASSERT_NE(d, nullptr);
            EXPECT_EQ(d->record.object.libraryPartIndex, i);
        }
        // The upgrade and profile templates, of no tool, are named by their own name lines.
        const char* templates[] = {"Upgrade Template", "Elevation Template", "Extrusion Template", "Lathe Template",
                                   "Extruded Path Template"};
        for (std::int32_t i = 4; i <= 8; ++i) {
            EXPECT_EQ(host_->library().part(i)->documentName, templates[i - 4]);
            EXPECT_EQ(host_->library().part(i)->location,
                      std::string("/built-in/vazideviz/") + templates[i - 4] + ".gsm");
        }
        EXPECT_TRUE(host_->library().folders().empty()); // no dialog offers the add-on's folder
        halvenkAddon()->unsubscribe(&probe_);
        host_->freeData(*addon_);
        host_->startUp(*addon_);
        halvenkAddon()->subscribe(&probe_);
    }
}

// The menu, one table: the command code each entry publishes (0: nothing); 24 a plain event and 25 a
// LongEvent of value 0, both 'ALGN'; the help entry opens its page and answers false.
TEST_F(HalvenkAddonTest, TheMenuPublishesOneCommandPerEntry) {
    const char* codes[] = {nullptr, "NEPF", "UPPF", "EXPF",  nullptr, "UDPF", "USTL",  "SWAP",  nullptr, "NEAS",
                           "UPAS",  "DEAS", "GPAS", "GMAS",  "SPAS",  "SMAS", nullptr, "ROTL",  "SPTL",  "BDPF",
                           "OETL",  "RCTL", "DOTL", nullptr, "ALGN",  "ALGN", nullptr, nullptr, nullptr};
    auto isBuilt = [&](std::int32_t item) { return codes[item] && isBuiltCode(codes[item]); };
    const auto& launches = standin::environmentAreas().system.launches();
    for (const bool answer : {false, true}) {
        probe_.answer = answer;
        for (std::int32_t item = 0; item <= 28; ++item) {
            SCOPED_TRACE(item);
            probe_.events.clear();
            probe_.longValues.clear();
            const std::size_t launched = launches.size();
            MenuEvent event(32500, item);
            const bool handled = menu().handleEvent(event);
            EXPECT_EQ(launches.size(), launched + (item == 27));
            if (!codes[item]) {
                EXPECT_TRUE(probe_.events.empty());
                EXPECT_FALSE(handled);
                continue;
            }
            ASSERT_EQ(probe_.events.size(), 1u);
            EXPECT_EQ(standin::fourCCText(probe_.events[0].kind), codes[item]);
            EXPECT_EQ(probe_.events[0].category, kCategory);
            EXPECT_EQ(probe_.longValues[0], item == 25 ? 0 : -1);
            EXPECT_EQ(handled, answer || isBuilt(item));
        }
    }
    probe_.events.clear();
    MenuEvent other(32501, 1);
    EXPECT_FALSE(menu().handleEvent(other));
    EXPECT_TRUE(probe_.events.empty());

    // The help entry by its text; its address.
    const std::size_t before = launches.size();
    EXPECT_EQ(host_->chooseMenuItem("Zadovirev Help"), 0);
    ASSERT_EQ(launches.size(), before + 1);
    ASSERT_EQ(launches.back().size(), 2u);
    EXPECT_EQ(launches.back()[1], VazidevizMenu::kHelpAddress);
    EXPECT_TRUE(probe_.events.empty());

    // Without the probe only the built commands are carried out.
    halvenkAddon()->unsubscribe(&probe_);
    for (std::int32_t item = 1; item <= 25; ++item) {
        MenuEvent event(32500, item);
        EXPECT_EQ(menu().handleEvent(event), isBuilt(item)) << item;
    }
}

TEST_F(HalvenkAddonTest, AToolThatThrowsShowsTheInternalError) {
    probe_.throwOn = kind::Rotate;
    EXPECT_EQ(host_->chooseMenuItem(32500, 17), 0);
    ASSERT_EQ(host_->alerts().size(), 1u);
    EXPECT_EQ(host_->alerts()[0].title, "");
    EXPECT_EQ(host_->alerts()[0].largeText, addon_->resourceString(32528, 7));
    EXPECT_EQ(host_->alerts()[0].largeText.rfind("An internal error has occurred in the Zadovirev add-on.", 0), 0u);
}

// Every tool leaves the publisher before it is deleted, after the tools before it.
TEST_F(HalvenkAddonTest, ToolsAreUnsubscribedBeforeTheyAreDeleted) {
    struct Last : Subscriber {
        Last(std::vector<std::string>& log, Publisher& publisher, const char* name)
            : log(log), publisher(publisher), name(name) {}
        ~Last() override { log.push_back(name + std::string(registrationsOf(publisher, this) ? " subscribed" : "")); }
        void getEventTypes(EventTypeList& types) override { types.emplace_back(kCategory, kind::Rotate); }
        bool handleEvent(Event&) override { return false; }
        std::vector<std::string>& log;
        Publisher& publisher;
        const char* name;
    };
    std::vector<std::string> log;
    auto& tools = const_cast<HalvenkAddon::ToolList&>(halvenkAddon()->getTools());
    // Before the first tool and after the last.
    tools.push_front(new Last(log, *halvenkAddon(), "first"));
    halvenkAddon()->subscribe(tools.front());
    tools.push_back(new Last(log, *halvenkAddon(), "last"));
    halvenkAddon()->subscribe(tools.back());
    halvenkAddon()->unsubscribe(&probe_);
    EXPECT_EQ(host_->freeData(*addon_), 0);
    EXPECT_EQ(log, (std::vector<std::string>{"first", "last"}));
}

// The timber database outlives the tools: its eighteen subscribers are still subscribed when the last
// tool goes, and gone from the publisher with the add-on.
TEST_F(HalvenkAddonTest, TheTimberDatabaseGoesAfterTheTools) {
    TimberDatabase* database = halvenkAddon()->getTimberDatabase();
    ASSERT_TRUE(database);
    for (Subscriber* s : database->getSubscribers())
        ASSERT_TRUE(s && registrationsOf(*halvenkAddon(), s));
    struct Last : Subscriber {
        Last(int& subscribed, Publisher& publisher, const TimberDatabase& database)
            : subscribed(subscribed), publisher(publisher), database(database) {}
        ~Last() override {
            for (Subscriber* s : database.getSubscribers())
                subscribed += registrationsOf(publisher, s) ? 1 : 0;
        }
        void getEventTypes(EventTypeList& types) override { types.emplace_back(kCategory, kind::Rotate); }
        bool handleEvent(Event&) override { return false; }
        int& subscribed;
        Publisher& publisher;
        const TimberDatabase& database;
    };
    int subscribed = 0;
    auto& tools = const_cast<HalvenkAddon::ToolList&>(halvenkAddon()->getTools());
    tools.push_back(new Last(subscribed, *halvenkAddon(), *database));
    halvenkAddon()->subscribe(tools.back());
    halvenkAddon()->unsubscribe(&probe_);
    EXPECT_EQ(host_->freeData(*addon_), 0);
    EXPECT_EQ(subscribed, 18);
}

} // namespace
} // namespace vazideviztest
