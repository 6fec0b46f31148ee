#include "Src/Environment/AddonPackages.h"

namespace kestrova {

namespace {
// Constant-initialised, so a factory installed during static initialisation is never overwritten.
AddonPackagesFactory gFactory = nullptr;
} // namespace

void setAddonPackagesFactory(AddonPackagesFactory factory) {
    gFactory = factory;
}
AddonPackagesFactory getAddonPackagesFactory() {
    return gFactory;
}

} // namespace kestrova
