// Host tools through the stand-in host: an add-on linked into the test subscribes tool subscribers,
// the host starts it, the user picks tools and the tool defaults change.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Src/Environment/Addon.h"
#include "Src/Environment/Host.h"
#include "Src/Environment/HostRequests.h"
#include "Src/Environment/HostServices.h"
#include "hostapi/Entry.h"
#include "hostapi/Requests.h"
#include "input/ToolSubscriber.h"
#include "standin/Host.h"

using namespace kestrova;

namespace {

constexpr std::uint32_t kPole = fourCC("POLE");
constexpr std::uint32_t kSleg = fourCC("SLEG");

class TestAddon : public Addon {
public:
    const Product& getProduct() const override { return product_; }
    String getVersionText() const override { return String("1.0"); }
    String getBuildText() const override { return String("1"); }

private:
    Product product_;
};

struct Seen {
    std::int32_t value;
    int type;
    std::uint32_t subtype;
    bool operator==(const Seen&) const = default;
};

// Records the tool events; with writeOnDefaults, writes the tool defaults of the kind it was told of
// inside each defaults change.
class Recorder : public ToolSubscriber {
public:
    using ToolSubscriber::ToolSubscriber;
    bool handleToolEvent(ToolChangeEvent& event) override {
        seen.push_back(
            {event.getValue(), event.getKind().getTypeID().elementType, std::uint32_t(event.getKind().hostVariation)});
        if (writeOnDefaults && event.getValue() == ToolChangeEvent::DefaultsChanged) {
            hostapi::ElementRecord record;
            record.header.typeID = event.getKind().getTypeID().elementType;
            record.header.variationID = std::uint32_t(event.getKind().hostVariation);
            hostapi::ElementMask mask = hostapi::ElementMask::all();
            writes.push_back(host::elementService(hostapi::code::ChangeDefaults, &record, nullptr, &mask));
        }
        return consume;
    }
    std::vector<Seen> seen;
    std::vector<hostapi::Result> writes;
    bool writeOnDefaults = false;
    bool consume = false;
};

std::vector<Subscriber*> gSubscribers;
bool gInitialized = false;

hostapi::Result checkEnvironment(hostapi::EnvironmentRecord*) {
    auto* addon = new TestAddon();
    Host::instance().addon = addon;
    for (Subscriber* s : gSubscribers)
        addon->subscribe(s);
    return 2;
}
hostapi::Result registerInterface() {
    return Host::instance().addon->registerInterface() ? 0 : 1;
}
hostapi::Result initialize() {
    gInitialized = Host::instance().addon->initialize();
    return 0;
}
hostapi::Result freeData() {
    delete Host::instance().addon;
    Host::instance().addon = nullptr;
    Host::instance().resetLife();
    return 0;
}
hostapi::Result getExported(hostapi::EntryRecord* record) {
    record->interfaceVersion = hostapi::InterfaceVersion;
    record->checkEnvironment = &checkEnvironment;
    record->registerInterface = &registerInterface;
    record->initialize = &initialize;
    record->freeData = &freeData;
    return 0;
}
hostapi::Result setImported(hostapi::ServiceTable* table) {
    setHostServices(table);
    Host::instance().resetLife();
    return 0;
}

ElementLink objectKind(std::uint32_t subtype) {
    return ElementLink(element_id(6), std::int32_t(subtype));
}

class ToolSubscribers : public ::testing::Test {
protected:
    ToolSubscribers() : previous_(hostServices()) {}
    ~ToolSubscribers() override {
        host_.reset();
        gSubscribers.clear();
        setHostServices(previous_);
    }
    standin::LoadedAddon& start() {
        for (auto& s : subscribers_)
            gSubscribers.push_back(s.get());
        host_ = std::make_unique<standin::Host>();
        standin::LoadedAddon& a = host_->loadInProcess(&getExported, &setImported, "tools");
        host_->startUp(a);
        return a;
    }
    Recorder& add(std::unique_ptr<Recorder> r) {
        subscribers_.push_back(std::move(r));
        return *subscribers_.back();
    }
    hostapi::ServiceTable* previous_;
    std::vector<std::unique_ptr<Recorder>> subscribers_;
    std::unique_ptr<standin::Host> host_;
};

TEST_F(ToolSubscribers, RegisterTheirToolAndInstallTheNotifications) {
    // The kind alone registers nothing; the full form registers its nine values as an object subtype.
    Recorder& listener = add(std::make_unique<Recorder>(ElementLink()));
    Recorder& tool = add(std::make_unique<Recorder>(ElementLink(element_id(2, 3), std::int32_t(kPole)),
                                                    std::int16_t(32541), std::int16_t(32606), std::int16_t(32607),
                                                    std::int16_t(132), std::int16_t(133), true, 0x12345, 1919));
    EXPECT_EQ(tool.getToolKind().getTypeID().elementType, 6);
    EXPECT_EQ(tool.getToolKind().getTypeID().variation, 0);
    standin::LoadedAddon& a = start();
    EXPECT_TRUE(gInitialized);
    ASSERT_EQ(a.tools().size(), 1u);
    const hostapi::ToolRegistration& r = a.tools()[0];
    EXPECT_EQ(r.subtype, kPole);
    EXPECT_EQ(r.templateFileId, 132);
    EXPECT_FALSE(r.registerFlag); // negated
    EXPECT_EQ(r.nameListId, 32541);
    EXPECT_EQ(r.smallIconId, 32606);
    EXPECT_EQ(r.largeIconId, 32607);
    EXPECT_EQ(r.toolboxGroup, 0x2345); // 16 bits
    EXPECT_EQ(r.toolFlags, 1919);
    EXPECT_EQ(r.descriptionId, 133);
    EXPECT_EQ(host_->log().count("addon", "registerTool"), 1u);

    // One tool-change handler for both; the default type's filter is every kind.
    EXPECT_TRUE(a.hasToolChangeHandler());
    EXPECT_EQ(a.toolChangeInstalls(), 2);
    ASSERT_EQ(a.defaultsFilters().size(), 2u);
    EXPECT_FALSE(a.defaultsFilters()[0].has_value());
    ASSERT_TRUE(a.defaultsFilters()[1].has_value());
    EXPECT_EQ(a.defaultsFilters()[1]->type, 6u);
    EXPECT_EQ(a.defaultsFilters()[1]->subtype, kPole);

    // A plain event of the pair is not consumed and does not reach the handler.
    listener.consume = true;
    Event plain(EventType(hostevent::Category, hostevent::ToolChange));
    EXPECT_FALSE(listener.handleEvent(plain));
    EXPECT_TRUE(listener.seen.empty());
}

TEST_F(ToolSubscribers, ARefusedRegistrationOrInstallFails) {
    add(std::make_unique<Recorder>(objectKind(kPole), std::int16_t(1), std::int16_t(2), std::int16_t(3),
                                   std::int16_t(132), std::int16_t(133), false, 0, 1919));
    gSubscribers.push_back(subscribers_[0].get());
    host_ = std::make_unique<standin::Host>();
    standin::LoadedAddon& a = host_->loadInProcess(&getExported, &setImported, "tools");
    host_->injector().failOnce("addon", "registerTool", 0x81060001, "tools");
    host_->injector().failOnce("notifications", "installToolChangeNotification", 0x81060001, "tools");
    host_->checkEnvironment(a);
    EXPECT_EQ(host_->registerInterface(a), 1);
    host_->initialize(a);
    EXPECT_FALSE(gInitialized);
    EXPECT_TRUE(a.tools().empty());
    EXPECT_EQ(host_->log().count("notifications", "installDefaultsChangeNotification"), 0u);
}

// Every tool subscriber gets every tool event once per change, whichever installed it.
TEST_F(ToolSubscribers, EveryToolEventReachesEverySubscriberOnce) {
    Recorder& listener = add(std::make_unique<Recorder>(ElementLink()));
    Recorder& pole =
        add(std::make_unique<Recorder>(objectKind(kPole), std::int16_t(1), std::int16_t(2), std::int16_t(3),
                                       std::int16_t(132), std::int16_t(133), true, 0, 1919));
    Recorder& sleg = add(std::make_unique<Recorder>(objectKind(kSleg)));
    start();

    host_->pickTool(6, kPole);
    const std::vector<Seen> picked{{1, 6, kPole}};
    EXPECT_EQ(listener.seen, picked);
    EXPECT_EQ(pole.seen, picked);
    EXPECT_EQ(sleg.seen, picked);

    // Storing new defaults for (6, 'SLEG'), as 'ECDF' does.
    for (auto* r : {&listener, &pole, &sleg})
        r->seen.clear();
    hostapi::ElementRecord record;
    record.header.typeID = 6;
    record.header.variationID = kSleg;
    hostapi::ElementMask mask = hostapi::ElementMask::all();
    ASSERT_EQ(host::elementService(hostapi::code::ChangeDefaults, &record, nullptr, &mask), 0);
    const std::vector<Seen> defaults{{2, 6, kSleg}};
    EXPECT_EQ(listener.seen, defaults);
    EXPECT_EQ(pole.seen, defaults);
    EXPECT_EQ(sleg.seen, defaults);

    // 'STBX' picks a tool too.
    for (auto* r : {&listener, &pole, &sleg})
        r->seen.clear();
    hostapi::ToolBoxItem item{6, kSleg};
    ASSERT_EQ(host::request(hostapi::Family::Environment, hostapi::code::SelectTool, &item), 0);
    EXPECT_EQ(listener.seen, (std::vector<Seen>{{1, 6, kSleg}}));
}

// Defaults written inside their own change notification do not come back to the writer; another
// add-on (the built Zadovirev, which listens to every kind) hears of them once, after the delivery.
// Zadovirev marks the slab-edge defaults new once, so the writer hears of that write and writes once
// more, and the exchange ends there.
TEST_F(ToolSubscribers, DefaultsWrittenInsideTheirNotificationDoNotComeBack) {
    Recorder& writer = add(std::make_unique<Recorder>(ElementLink()));
    writer.writeOnDefaults = true;
    for (auto& s : subscribers_)
        gSubscribers.push_back(s.get());
    host_ = std::make_unique<standin::Host>();
    standin::LoadedAddon& other = host_->load(std::string(KESTROVA_ADDON_DIR) + "/vazideviz.so");
    standin::LoadedAddon& a = host_->loadInProcess(&getExported, &setImported, "tools");
    host_->startUp(other);
    host_->startUp(a);

    const std::size_t before = host_->log().count("callback", "tool", "vazideviz");
    host_->toolDefaultsChanged(nullptr, 6, kSleg);
    EXPECT_EQ(writer.seen, (std::vector<Seen>{{2, 6, kSleg}, {2, 6, kSleg}}));
    EXPECT_EQ(writer.writes, (std::vector<hostapi::Result>{0, 0}));
    // Once for the change, once for each of the writer's writes.
    EXPECT_EQ(host_->log().count("callback", "tool", "vazideviz"), before + 3);
    EXPECT_FALSE(host_->toolDefaultsOverflowed());
}

} // namespace
