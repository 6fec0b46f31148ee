// The add-on's create and destroy functions, which the framework's entry layer calls.
#include "ElectricalAddon.h"

#include "Src/Environment/Entry/ProductEntry.h"
#include "Src/Environment/Entry/ProductHooks.h"

namespace kestrova {

int createAddon() {
    return createProductAddon<electrical::ElectricalAddon>();
}

int destroyAddon() {
    return destroyProductAddon();
}

} // namespace kestrova
