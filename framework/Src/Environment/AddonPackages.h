#pragma once
// The add-on object's packages, preference files and project module data. The add-on core only knows
// this interface: its implementation lives in the shipping library (above the core, since it needs
// packages, stores and the XML reader and writer), which installs its factory as soon as a package
// exists. An add-on without packages has no package support, and its package operations do nothing.
#include <cstdint>

#include "hostapi/ModuleData.h"

namespace kestrova {

class Addon;
class Directory;
class ModuleEvent;
class Package;
class PackageStore;

class AddonPackages {
public:
    virtual ~AddonPackages() = default;

    virtual void registerPackage(Addon& addon, Package& package, int context) = 0;
    virtual void putPackage(Addon& addon, Package& package, int context, bool announce) = 0;
    virtual bool isPackageRegistered(const Addon& addon, std::uint32_t code, bool inContexts) const = 0;
    virtual Package* findPackageInContext(Addon& addon, std::uint32_t code, int context) = 0;
    virtual void collectPackages(Addon& addon, PackageStore& store, int context, bool cleared) = 0;
    virtual void distributePackages(Addon& addon, PackageStore& store, int context) = 0;
    virtual void ensureAddonPrefs(Addon& addon) = 0;
    // Whether a code registered with the context is in store, passes its filter and has content.
    virtual bool hasPackagesOfContext(const Addon& addon, PackageStore& store, int context) const = 0;
    virtual void loadPreferences(Addon& addon, int context) = 0;
    virtual void savePreferences(Addon& addon, int context) = 0;
    virtual void mergeModuleData(Addon& addon, ModuleEvent& event) = 0;
    // The host's module-data merge callback: reads the two source records into stores of the add-on's
    // context-0 packages (the first over their current values, the second over cleared ones), raises
    // the ModuleEvent with them through Addon::dispatchHostEvent (outermost) and answers the host.
    // Without a destination it answers MergeNoDestination and raises nothing.
    virtual hostapi::Result mergeCallback(Addon& addon, std::int32_t mode, const hostapi::ModuleData* source1,
                                          const hostapi::ModuleData* source2, hostapi::ModuleData* destination) = 0;
    // The host closed the project (code 32): the project's packages not kept on close are reset.
    virtual void projectClosed(Addon& addon) = 0;
    // Just before the add-on object goes: Package::release of every preference package.
    virtual void releasePackages(Addon& addon) = 0;
    // The preference store (contexts 1 and 2), null until a package is registered for one of them.
    virtual PackageStore* getPreferenceStore() const = 0;
};

using AddonPackagesFactory = AddonPackages* (*)();

// Installed by the shipping library; null until then.
void setAddonPackagesFactory(AddonPackagesFactory factory);
AddonPackagesFactory getAddonPackagesFactory();

// How the core deep-copies and deletes the package stores it carries (a ModuleEvent owns two). Installed
// by the shipping library together with its factory, so it is there whenever a store exists.
struct PackageStoreHandling {
    PackageStore* (*copy)(const PackageStore& store);
    void (*destroy)(PackageStore* store);
};
void setPackageStoreHandling(const PackageStoreHandling* handling);
const PackageStoreHandling* getPackageStoreHandling();

} // namespace kestrova
