// The add-on's create and destroy functions, which the framework's entry layer calls.
#include "ZevoreroRedez.h"

#include "Src/Environment/Entry/FrameworkFactories.h"
#include "Src/Environment/Entry/ProductHooks.h"
#include "Src/Environment/Host.h"

namespace kestrova {

int createAddon() {
    if (const int r = registerFrameworkFactories(); r != 0)
        return r;
    auto* addon = new keynotes::ZevoreroRedez;
    Host::instance().addon = addon;
    addon->initialise();
    return 0;
}

int destroyAddon() {
    Host& host = Host::instance();
    delete host.addon;
    host.addon = nullptr;
    return releaseFrameworkFactories();
}

} // namespace kestrova
