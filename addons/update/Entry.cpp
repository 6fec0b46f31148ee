// The add-on's create and destroy functions, which the framework's entry layer calls.
#include "SoftwareUpdateAddon.h"

#include "Src/Environment/Entry/ProductEntry.h"
#include "Src/Environment/Entry/ProductHooks.h"

namespace update {

int createSoftwareUpdateAddon() {
    return kestrova::createProductAddon<SoftwareUpdateAddon>();
}

} // namespace update

namespace kestrova {

int createAddon() {
    return update::createSoftwareUpdateAddon();
}

int destroyAddon() {
    return destroyProductAddon();
}

} // namespace kestrova
