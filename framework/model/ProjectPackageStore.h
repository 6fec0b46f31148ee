#pragma once
// The project's package store as the project model reaches it. The store lives in the shipping
// library (above the model), which installs this door when package support starts; until then the
// project has no packages.
#include <cstdint>

namespace kestrova {

class Package;

class ProjectPackageStore {
public:
    virtual ~ProjectPackageStore() = default;
    // The stored package with the code (no filtering); null when none.
    virtual Package* findPackage(std::uint32_t code) = 0;
    // A copy replaces the stored package with the same code; with publish the change is announced.
    virtual bool storePackageCopy(const Package& package, bool publish) = 0;
    // The store takes the package itself.
    virtual bool storePackage(Package* package, bool publish) = 0;
    // The selective reset: packages not kept on close go back to their defaults.
    virtual void resetPackages() = 0;
};

void setProjectPackageStore(ProjectPackageStore* store);
ProjectPackageStore* getProjectPackageStore();

} // namespace kestrova
