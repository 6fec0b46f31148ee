// The add-on's create and destroy functions, which the framework's entry layer calls.
#include "JoineryAddon.h"
#include "data/Schedule.h"
#include "data/ScheduleFilter.h"

#include "Src/Environment/Entry/FrameworkFactories.h"
#include "Src/Environment/Entry/ProductHooks.h"
#include "Src/Environment/Host.h"

namespace kestrova {

int createAddon() {
    if (const int r = registerFrameworkFactories(); r != 0)
        return r;
    auto* addon = new joinery::JoineryAddon;
    Host::instance().addon = addon;
    addon->initialise();
    return 0;
}

int destroyAddon() {
    Host& host = Host::instance();
    delete host.addon;
    host.addon = nullptr;
    // What the add-on holds for as long as it is loaded goes with it, so that a next life starts afresh.
    joinery::releaseDefaultMasterLayout();
    joinery::ScheduleFilter::releaseLabels();
    return releaseFrameworkFactories();
}

} // namespace kestrova
