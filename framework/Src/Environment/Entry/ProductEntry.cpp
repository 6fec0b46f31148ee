/*
 * Takes a product's add-on down in order: the object, then releaseHeld, then the framework
 * factories.
 */
#include "ProductEntry.h"

#include "Src/Environment/Addon.h"

namespace kestrova {

int destroyProductAddon(void (*releaseHeld)()) {
    Host& host = Host::instance();
    delete host.addon;
    host.addon = nullptr;
    if (releaseHeld)
        releaseHeld();
    return releaseFrameworkFactories();
}

} // namespace kestrova
