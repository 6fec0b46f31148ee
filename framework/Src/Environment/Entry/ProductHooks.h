#pragma once
// What each product gives the entry layer (one set per add-on).
#include "hostapi/Resources.h"

namespace kestrova {

// 0 on success: calls registerFrameworkFactories first (returning its result when not 0), makes the
// product's add-on object, stores it in Host::addon and runs the product's initialise operation.
int createAddon();
// Deletes the add-on object, clears Host::addon, gives releaseFrameworkFactories's result.
int destroyAddon();
// The internal-error alert: title "Error", message STRS 32527 item 3.
void reportInternalError();

// The add-on's resource module, compiled from its resource files (kestrova_add_resources).
const hostapi::ResourceModule& addonResourceModule();

} // namespace kestrova
