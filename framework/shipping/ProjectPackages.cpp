// The project's package store: the add-on's packages of context 0. It holds every registered package
// from its registration on, and is reached as the project's store while the host has a project.
#include "Src/Environment/Host.h"
#include "model/ProjectPackageStore.h"
#include "shipping/PackageSupport.h"

namespace kestrova {

namespace {

std::unique_ptr<PackageStore>& projectStoreHolder() {
    static std::unique_ptr<PackageStore> store;
    return store;
}

bool hostHasProject() {
    return Host::instance().hasProject();
}

} // namespace

PackageStore& projectPackageTemplates() {
    auto& store = projectStoreHolder();
    if (!store)
        store = std::make_unique<PackageStore>();
    return *store;
}

PackageStore* projectPackageStore() {
    if (!hostHasProject())
        return nullptr;
    return &projectPackageTemplates();
}

bool storeProjectPackage(Package* package, bool publish) {
    PackageStore* store = projectPackageStore();
    if (!store || !package)
        return false;
    store->adoptPackage(package, publish);
    return true;
}

bool storeProjectPackageCopy(const Package& package, bool announce) {
    PackageStore* store = projectPackageStore();
    if (!store)
        return false;
    store->setPackage(package, announce);
    return true;
}

Package* findProjectPackage(std::uint32_t code) {
    PackageStore* store = projectPackageStore();
    return store ? store->findPackage(code, false) : nullptr;
}

void releaseProjectPackageStore() {
    projectStoreHolder().reset();
}

namespace {

// The door through which Project reaches this store.
class ProjectStoreDoor : public ProjectPackageStore {
public:
    Package* findPackage(std::uint32_t code) override { return findProjectPackage(code); }
    bool storePackageCopy(const Package& package, bool publish) override {
        return storeProjectPackageCopy(package, publish);
    }
    bool storePackage(Package* package, bool publish) override { return storeProjectPackage(package, publish); }
    void resetPackages() override {
        if (PackageStore* store = projectPackageStore())
            store->resetPackages(true);
    }
};

} // namespace

void installProjectPackageStore() {
    static ProjectStoreDoor door;
    setProjectPackageStore(&door);
}

} // namespace kestrova
