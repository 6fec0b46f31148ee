#include "Src/Environment/AddonPackages.h"

namespace kestrova {

namespace {
// Constant-initialised, so a factory installed during static initialisation is never overwritten.
AddonPackagesFactory gFactory = nullptr;
const PackageStoreHandling* gStoreHandling = nullptr;
} // namespace

void setAddonPackagesFactory(AddonPackagesFactory factory) {
    gFactory = factory;
}
AddonPackagesFactory getAddonPackagesFactory() {
    return gFactory;
}

void setPackageStoreHandling(const PackageStoreHandling* handling) {
    gStoreHandling = handling;
}
const PackageStoreHandling* getPackageStoreHandling() {
    return gStoreHandling;
}

} // namespace kestrova
