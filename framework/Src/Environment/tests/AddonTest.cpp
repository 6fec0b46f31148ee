// The add-on object's host-event path and the Host's single requests, through a stand-in host whose
// service table is installed as the framework's door.
#include <gtest/gtest.h>

#include <stdexcept>

#include "Src/Environment/Addon.h"
#include "Src/Environment/Directory.h"
#include "Src/Environment/Host.h"
#include "Src/Environment/HostServices.h"
#include "Src/Environment/HostSubscribers.h"
#include "standin/Host.h"

namespace {

using namespace kestrova;

// A bare add-on for the stand-in: its service table becomes the framework's.
const unsigned char list[] = {2, 0, 0, 0, 'A', 0, 'B', 0};
const unsigned char menu[] = {4, 0, 0, 0, 'M', 0, 'M', 0, 'O', 'n', 'e', 0, 'T', 'w', 'o', 0};
const unsigned char mdid[] = {7, 0, 0, 0, 8, 0, 0, 0};
const hostapi::ResourceEntry entries[] = {{fourCC("STRS"), 100, list, sizeof list},
                                          {fourCC("STRS"), 101, menu, sizeof menu},
                                          {fourCC("MDID"), 32500, mdid, sizeof mdid}};
const hostapi::ResourceModule module{entries, 3};
hostapi::Result none() {
    return 0;
}
hostapi::Result check(hostapi::EnvironmentRecord*) {
    return 0;
}
hostapi::Result getExported(hostapi::EntryRecord* r) {
    r->interfaceVersion = hostapi::InterfaceVersion;
    r->checkEnvironment = &check;
    r->registerInterface = r->initialize = r->freeData = &none;
    r->resources = &module;
    return 0;
}
hostapi::Result setImported(hostapi::ServiceTable* t) {
    setHostServices(t);
    return 0;
}

class TestAddon : public Addon {
public:
    const Product& getProduct() const override { return product; }
    String getVersionText() const override { return String("1.00"); }
    String getBuildText() const override { return String("1"); }
    void handleException() override { ++exceptions; }
    bool afterHostEvent(Event& e) override {
        ++afterEvents;
        return Addon::afterHostEvent(e);
    }
    Product product{String("Test Product")};
    int exceptions = 0;
    int afterEvents = 0;
};

struct Watcher : ProjectSubscriber {
    bool handleProjectEvent(ProjectEvent&) override {
        couldRun = Host::instance().canRunTransaction();
        if (fail)
            throw std::runtime_error("watcher");
        return consume;
    }
    bool couldRun = true;
    bool consume = true;
    bool fail = false;
};

class AddonTest : public ::testing::Test {
protected:
    void SetUp() override {
        bare = &host.loadInProcess(&getExported, &setImported, "bare");
        made = std::make_unique<TestAddon>(); // texts need the host's memory
        Host::instance().addon = made.get();
        made->subscribe(&watcher);
    }
    void TearDown() override {
        Host::instance().addon = nullptr;
        made.reset();
        Host::instance().resetCaches();
        setHostServices(nullptr);
    }
    standin::Host host;
    standin::LoadedAddon* bare = nullptr;
    std::unique_ptr<TestAddon> made;
    TestAddon& addon() { return *made; }
    Watcher watcher;
};

TEST_F(AddonTest, HostEventsAreNeverConsumedAndAfterHostEventRuns) {
    ProjectEvent e(8);
    EXPECT_FALSE(addon().publish(e));
    EXPECT_EQ(addon().afterEvents, 1);
}

TEST_F(AddonTest, TransactionsAreRefusedOnlyWhileAProjectEventIsPublished) {
    ProjectEvent e(4);
    addon().dispatchHostEvent(e, false);
    EXPECT_FALSE(watcher.couldRun);
    EXPECT_TRUE(Host::instance().canRunTransaction());
    EXPECT_FALSE(addon().isInNotification());
}

TEST_F(AddonTest, AThrowingSubscriberIsHandledAndTheStateRestored) {
    watcher.fail = true;
    ProjectEvent e(4);
    addon().dispatchHostEvent(e, true);
    EXPECT_EQ(addon().exceptions, 1);
    EXPECT_FALSE(addon().isInNotification());
    EXPECT_EQ(addon().getNesting(), 0);
}

TEST_F(AddonTest, TheOutermostCallbackResetsTheHostCaches) {
    Host::instance().transactionCounter = 5;
    MenuEvent menu(1, 1);
    addon().dispatchHostEvent(menu, true);
    EXPECT_EQ(Host::instance().transactionCounter, 0);
    Host::instance().transactionCounter = 5;
    addon().nesting = 1; // inside another callback: a nested project event keeps the caches
    ProjectEvent e(8);
    addon().dispatchHostEvent(e, false);
    EXPECT_EQ(Host::instance().transactionCounter, 5);
    EXPECT_EQ(addon().getNesting(), 1);
}

TEST_F(AddonTest, ReceivingChangesFollowsTheProjectCodes) {
    struct Case {
        std::vector<std::int32_t> codes; // -1 and -2 are element-series markers
        bool receiving;
    };
    const Case cases[] = {
        {{0x10000}, true}, {{0x10000, 4, 8}, true},    {{0x10000, 128}, false},         {{0x10000, 0x8000}, false},
        {{4}, false},      {{0x10000, -1, 128}, true}, {{0x10000, -1, -2, 128}, false},
    };
    for (const auto& c : cases) {
        addon().receivingChanges = false;
        addon().inElementEvents = false;
        for (std::int32_t code : c.codes) {
            if (code < 0) {
                HostEvent d(hostevent::Database, code); // an element-series marker
                addon().dispatchHostEvent(d, true);
            } else {
                ProjectEvent e(code);
                addon().dispatchHostEvent(e, false);
            }
        }
        EXPECT_EQ(addon().isReceivingChanges(), c.receiving) << "after " << c.codes.size() << " codes";
    }
}

TEST_F(AddonTest, TheBatchAndSelectionFlagsHoldWhileTheirCallbacksRun) {
    // Records, for each host event it gets, whether the add-on says it is inside a batch or the selection
    // callback.
    struct Watcher : Subscriber {
        explicit Watcher(Addon& addon) : addon(addon) {}
        void getEventTypes(EventTypeList& types) override {
            types.emplace_back(hostevent::Category, hostevent::Selection);
            types.emplace_back(hostevent::Category, hostevent::Database);
        }
        bool handleEvent(Event&) override {
            seen.emplace_back(addon.isInElementEvents(), addon.isInSelectionCallback());
            return false;
        }
        Addon& addon;
        std::vector<std::pair<bool, bool>> seen;
    } watcher(addon());
    addon().subscribe(&watcher);
    HostEvent begin(hostevent::Database, -1), selection(hostevent::Selection, 0), end(hostevent::Database, -2);
    for (HostEvent* e : {&begin, &selection, &end, &selection})
        addon().dispatchHostEvent(*e, true);
    addon().unsubscribe(&watcher);
    EXPECT_EQ(watcher.seen,
              (std::vector<std::pair<bool, bool>>{{true, false}, {true, true}, {false, false}, {false, true}}));
    EXPECT_FALSE(addon().isInSelectionCallback());
    EXPECT_FALSE(addon().isInElementEvents());
}

TEST_F(AddonTest, AnUnconsumedEventOfAnAddonAloneGivesFalse) {
    Event e(EventType(fourCC("PROD"), fourCC("NONE")));
    EXPECT_FALSE(addon().publish(e));
}

// Takes events of one product kind; while it handles one it may publish another of its add-on's own.
struct Relay : Subscriber {
    explicit Relay(std::uint32_t kind) : kind(kind) {}
    void getEventTypes(EventTypeList& types) override { types.emplace_back(fourCC("PROD"), kind); }
    bool handleEvent(Event&) override {
        ++seen;
        if (publishFrom) {
            Event own(EventType(fourCC("PROD"), fourCC("OWN ")));
            publishFrom->publish(own);
        }
        return false;
    }
    std::uint32_t kind;
    Addon* publishFrom = nullptr;
    int seen = 0;
};

// Two add-ons on one link: an event is never bounced back, but an event a member publishes of its own
// while a forward runs still reaches the other members.
TEST_F(AddonTest, AForwardStopsOnlyThatEventFromGoingRoundAgain) {
    TestAddon other;
    delete other.link; // other joins this add-on's link, as the 'GSUP' call does
    other.link = addon().getLink();
    other.ownsLink = false;
    addon().getLink()->addMember(&other);

    Relay firstHere(fourCC("FRST")), ownHere(fourCC("OWN ")), firstThere(fourCC("FRST"));
    firstThere.publishFrom = &other;
    addon().subscribe(&firstHere);
    addon().subscribe(&ownHere);
    other.subscribe(&firstThere);
    Event first(EventType(fourCC("PROD"), fourCC("FRST")));
    EXPECT_FALSE(addon().publish(first));
    EXPECT_EQ(firstHere.seen, 1); // not bounced back from the other add-on
    EXPECT_EQ(firstThere.seen, 1);
    EXPECT_EQ(ownHere.seen, 1); // the other add-on's own event came through
    addon().unsubscribe(&firstHere);
    addon().unsubscribe(&ownHere);
    other.unsubscribe(&firstThere);
}

TEST_F(AddonTest, QuittingGivesTheAddonANewLinkOfItsOwn) {
    AddonLink* before = addon().getLink();
    ASSERT_TRUE(addon().ownsTheLink());
    ProjectEvent quit(64);
    addon().dispatchHostEvent(quit, false);
    EXPECT_NE(addon().getLink(), nullptr);
    EXPECT_TRUE(addon().ownsTheLink());
    EXPECT_EQ(addon().getLink()->getMembers(), (std::vector<Addon*>{&addon()}));
    (void)before;
}

TEST_F(AddonTest, MenuItemFlagsAreWrittenOnlyWhenTheyChange) {
    ASSERT_EQ(bare->table().menus->registerMenu(101, 0, 0, 0), 0);
    ASSERT_EQ(bare->menus().at(101).items.size(), 2u);
    Host& h = Host::instance();
    h.setMenuItemEnabled(101, 1, true); // already enabled
    EXPECT_EQ(host.log().count("request", "SMIF"), 0u);
    h.setMenuItemEnabled(101, 1, false);
    h.setMenuItemChecked(101, 1, true);
    EXPECT_EQ(host.log().count("request", "SMIF"), 2u);
    EXPECT_EQ(host.model().menuItems.at({"bare", 101, 1}).flags,
              hostapi::menuflag::Disabled | hostapi::menuflag::Checked);
    h.setMenuItemChecked(101, 1, true);
    EXPECT_EQ(host.log().count("request", "SMIF"), 2u);
    h.setMenuItemText(101, 2, String("Renamed"));
    EXPECT_EQ(host.model().menuItems.at({"bare", 101, 2}).text, "Renamed");
}

TEST_F(AddonTest, TheEnvironmentTextsAreCutAtWholeCharacters) {
    std::string name(255, 'n');
    name += "\xC3\xA9"; // 257 bytes: the two-byte character does not fit in 256
    std::string description;
    while (description.size() < 2000)
        description += "d\xE2\x82\xAC"; // "d" and a three-byte character
    hostapi::EnvironmentRecord record;
    EXPECT_EQ(addon().fillEnvironment(String(name.c_str()), String(description.c_str()), &record), 2);
    EXPECT_EQ(standin::toUtf8(record.name), std::string(255, 'n'));
    const std::string written = standin::toUtf8(record.description);
    EXPECT_LE(written.size(), 1024u);
    EXPECT_GT(written.size(), 1020u);
    const std::string full = " 1.00 ( 1)\n" + description; // no list 32700 in this add-on's resources
    EXPECT_EQ(full.compare(0, written.size(), written), 0);
    EXPECT_NE(static_cast<unsigned char>(full[written.size()]) & 0xC0, 0x80); // cut before a character

    hostapi::EnvironmentRecord other;
    other.hostKind = 2;
    EXPECT_EQ(addon().fillEnvironment(String(name.c_str()), String(description.c_str()), &other), 0);
    EXPECT_TRUE(other.name.isEmpty());
    EXPECT_EQ(addon().fillEnvironment(String(name.c_str()), String(description.c_str()), nullptr), 0);
}

TEST_F(AddonTest, SingleRequestsFailQuietly) {
    Host& h = Host::instance();
    EXPECT_EQ(h.getResourceString(100, 2), String("B"));
    EXPECT_TRUE(h.getResourceString(100, 0).isEmpty());
    EXPECT_TRUE(h.getResourceString(100, 3).isEmpty());
    hostapi::ModuleId id;
    ASSERT_TRUE(h.getModuleId(id, 32500));
    EXPECT_EQ(id, (hostapi::ModuleId{7, 8}));
    EXPECT_FALSE(h.getModuleId(id, 1));

    host.model().language = "DEU";
    EXPECT_EQ(h.getLanguageCode(), String("DEU"));
    host.injector().failOnce("request", "APPL");
    EXPECT_EQ(h.getLanguageCode(), String("INT"));

    EXPECT_TRUE(h.hasProject());
    host.injector().failOnce("request", "PROJ", hostapi::err::General);
    EXPECT_TRUE(h.hasProject()); // only "no project" means none
    host.closeProject();
    EXPECT_FALSE(h.hasProject());

    EXPECT_FALSE(h.getFilterGuid().isNull());
    host.injector().failOnce("request", "GARF");
    EXPECT_TRUE(h.getFilterGuid().isNull());

    host.injector().failOnce("request", "GTBX");
    EXPECT_EQ(h.getActiveTool(), Host::DefaultTool);
    EXPECT_TRUE(h.selectTool(6, 0));
    EXPECT_EQ(h.getActiveTool(), 6);

    EXPECT_TRUE(h.areGroupsEnabled());
    host.model().groupsSuspended = true;
    EXPECT_FALSE(h.areGroupsEnabled());

    std::unique_ptr<Directory> addOns(h.getAddOnsFolder());
    ASSERT_TRUE(addOns);
    h.writeReport(String("line"));
    h.debugPrint(String("debug"));
    EXPECT_EQ(host.reportLines(), (std::vector<std::string>{"line"}));
    EXPECT_EQ(host.debugLines(), (std::vector<std::string>{"debug"}));
}

} // namespace
