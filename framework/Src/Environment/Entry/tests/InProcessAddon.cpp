// The add-on linked into this test executable: its framework globals live as long as the process, so
// it shows what several hosts in a row, and several lives in one host, do to them.
#include "InProcessAddon.h"

#include "Src/Environment/Addon.h"
#include "Src/Environment/Entry/FrameworkFactories.h"
#include "Src/Environment/Entry/ProductHooks.h"
#include "Src/Environment/Host.h"
#include "Src/Environment/HostSubscribers.h"
#include "interface/Alert.h"

namespace inprocess {

using namespace kestrova;

int projectEvents = 0;
int created = 0;

namespace {

class InProcessAddon : public Addon {
public:
    const Product& getProduct() const override { return product; }
    String getVersionText() const override { return String("2.50"); }
    String getBuildText() const override { return String("3"); }
    void handleException() override { reportInternalError(); }
    Product product{String("Test In Process")};
};

class Counter : public ProjectSubscriber {
public:
    bool handleProjectEvent(ProjectEvent&) override {
        ++projectEvents;
        return false;
    }
};

Counter* counter = nullptr;

} // namespace

} // namespace inprocess

namespace kestrova {

int createAddon() {
    if (const int r = registerFrameworkFactories(); r != 0)
        return r;
    auto* addon = new inprocess::InProcessAddon;
    Host::instance().addon = addon;
    inprocess::counter = new inprocess::Counter;
    addon->subscribe(inprocess::counter);
    ++inprocess::created;
    return 0;
}

int destroyAddon() {
    Host& host = Host::instance();
    delete host.addon;
    host.addon = nullptr;
    delete inprocess::counter;
    inprocess::counter = nullptr;
    return releaseFrameworkFactories();
}

void reportInternalError() {
    ErrorAlert().show(Host::instance().getResourceString(32527, 3));
}

} // namespace kestrova
