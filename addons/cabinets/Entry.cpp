// The add-on's create and destroy functions, which the framework's entry layer calls.
#include "CabinetsAddon.h"

#include "Src/Environment/Entry/ProductEntry.h"
#include "Src/Environment/Entry/ProductHooks.h"

namespace kestrova {

int createAddon() {
    return createProductAddon<cabinets::CabinetsAddon>();
}

int destroyAddon() {
    return destroyProductAddon();
}

} // namespace kestrova
