// The add-on's create and destroy functions, which the framework's entry layer calls.
#include "JoineryAddon.h"
#include "data/Schedule.h"
#include "data/ScheduleFilter.h"

#include "Src/Environment/Entry/ProductEntry.h"
#include "Src/Environment/Entry/ProductHooks.h"

namespace kestrova {

int createAddon() {
    return createProductAddon<joinery::JoineryAddon>();
}

int destroyAddon() {
    // What the add-on holds for as long as it is loaded goes with it, so that a next life starts afresh.
    return destroyProductAddon([] {
        joinery::releaseDefaultMasterLayout();
        joinery::ScheduleFilter::releaseLabels();
    });
}

} // namespace kestrova
