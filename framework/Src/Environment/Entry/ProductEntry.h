#pragma once
// The usual bodies of a product's entry hooks (ProductHooks.h): a product's createAddon and
// destroyAddon hand over to these, so that the order of the steps is written once.
#include "FrameworkFactories.h"

#include "Src/Environment/Host.h"

namespace kestrova {

// Registers the framework factories (returning their result when not 0), makes the product's add-on
// object, stores it in Host::addon and runs its initialise operation; 0 on success.
template <class ProductAddon> int createProductAddon() {
    if (const int r = registerFrameworkFactories(); r != 0)
        return r;
    auto* addon = new ProductAddon;
    Host::instance().addon = addon;
    addon->initialise();
    return 0;
}

// Deletes the add-on object and clears Host::addon, then runs releaseHeld (when given) for what the
// product keeps for as long as it is loaded, and gives releaseFrameworkFactories's result.
int destroyProductAddon(void (*releaseHeld)() = nullptr);

} // namespace kestrova
