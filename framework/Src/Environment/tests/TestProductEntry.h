#pragma once
// The entry layer of an in-process test product, as the framework's entry layer drives an add-on: the
// product's own checkEnvironment creates its add-on into Host::instance().addon, its freeData calls
// releaseAddon() and then undoes what else it set up; the rest is the same for every test product.
#include "Src/Environment/Entry/ProductHooks.h"
#include "Src/Environment/Host.h"
#include "Src/Environment/HostServices.h"
#include "hostapi/Entry.h"

namespace kestrova::testentry {

inline hostapi::Result registerInterface() {
    Host::instance().addon->registerInterface();
    return 0;
}
inline hostapi::Result initialize() {
    Host::instance().addon->initialize();
    return 0;
}
inline void releaseAddon() {
    delete Host::instance().addon;
    Host::instance().addon = nullptr;
}
// Fills the entry record with the product's two own functions and the shared ones.
inline void exportEntry(hostapi::EntryRecord* record, hostapi::Result (*checkEnvironment)(hostapi::EnvironmentRecord*),
                        hostapi::Result (*freeData)()) {
    record->interfaceVersion = hostapi::InterfaceVersion;
    record->checkEnvironment = checkEnvironment;
    record->registerInterface = &registerInterface;
    record->initialize = &initialize;
    record->freeData = freeData;
    record->resources = &addonResourceModule();
}
// The usual product: checkEnvironment makes a ProductAddon and calls its initialiseProduct(); freeData
// deletes the add-on object and ends the framework's life (a product with more to undo passes its own).
template <class ProductAddon> hostapi::Result checkEnvironmentOf(hostapi::EnvironmentRecord*) {
    auto* addon = new ProductAddon();
    Host::instance().addon = addon;
    addon->initialiseProduct();
    return 2;
}
inline hostapi::Result plainFreeData() {
    releaseAddon();
    Host::instance().resetLife();
    return 0;
}
template <class ProductAddon, hostapi::Result (*FreeData)() = &plainFreeData>
hostapi::Result exportProduct(hostapi::EntryRecord* record) {
    exportEntry(record, &checkEnvironmentOf<ProductAddon>, FreeData);
    return 0;
}
inline hostapi::Result setImported(hostapi::ServiceTable* table) {
    setHostServices(table);
    Host::instance().resetLife();
    return 0;
}

} // namespace kestrova::testentry
