// The add-on object's packages by context: registration, collecting and distributing, the project's
// module data (read, store, merge) and the warning text of data that does not read.
#include "Src/Environment/Addon.h"
#include "Src/Environment/Event.h"
#include "Src/Environment/Host.h"
#include "Src/Environment/HostEvents.h"
#include "Src/Environment/HostServices.h"
#include "Src/Environment/MemoryBlock.h"
#include "hostapi/AddonServices.h"
#include "hostapi/Alerts.h"
#include "hostapi/ModuleData.h"
#include "hostapi/ServiceTable.h"
#include "shipping/AddonPrefs.h"
#include "shipping/PackageSupport.h"

#include <string>
#include <string_view>

namespace kestrova {

namespace {

AddonPackages* makeRegistry() {
    return new AddonPackageRegistry();
}

constexpr int kFrameworkTexts = 32700;
constexpr int kErrorTitleItem = 3;
// This add-on's data in this project could not be read and will not be saved.
constexpr int kUnreadableProjectDataItem = 40;
// A preference file could not be read: kept under another name, or left in place.
constexpr int kUnreadablePreferencesKeptItem = 41;
constexpr int kUnreadablePreferencesLeftItem = 42;

// Tells the user once that a preference file did not read, where it is and where its copy was kept. The
// placeholders are filled in one pass, so a path holding "$3" stays as it is.
void reportUnreadablePreferences(Addon& addon, const PreferenceFileRead& read) {
    const String form = frameworkText(kFrameworkTexts, read.keptAs.isEmpty() ? kUnreadablePreferencesLeftItem
                                                                             : kUnreadablePreferencesKeptItem);
    const String* values[] = {&addon.getProduct().name, &read.location, &read.keptAs};
    const std::string_view text(form.getText(), std::size_t(form.getByteLength()));
    std::string message;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '$' && i + 1 < text.size() && text[i + 1] >= '1' && text[i + 1] <= '3') {
            const String& value = *values[text[i + 1] - '1'];
            message.append(value.getText(), std::size_t(value.getByteLength()));
            ++i;
        } else {
            message += text[i];
        }
    }
    showErrorAlert(String(message.c_str(), int(message.size())));
}

} // namespace

void installPackageSupport() {
    if (!getAddonPackagesFactory())
        setAddonPackagesFactory(&makeRegistry);
    static constexpr PackageStoreHandling handling{
        [](const PackageStore& store) { return new PackageStore(store); },
        [](PackageStore* store) { delete store; },
    };
    setPackageStoreHandling(&handling);
    installProjectPackageStore();
}

AddonPackageRegistry* addonPackages() {
    Addon* addon = Host::instance().addon;
    return addon ? dynamic_cast<AddonPackageRegistry*>(addon->getPackages()) : nullptr;
}

void showErrorAlert(const String& message) {
    hostapi::ServiceTable* table = hostServices();
    if (!table || !table->alerts)
        return;
    const String title = frameworkText(kFrameworkTexts, kErrorTitleItem);
    table->alerts->alert(hostapi::alertkind::Error, title.getText(), message.getText(), "", "", "", "");
}

void publishPackageChange(std::uint32_t code) {
    Addon* addon = Host::instance().addon;
    if (!addon)
        return;
    Event event(EventType(code, 0));
    addon->publish(event);
}

bool ContextFilter::accept(const Package& package) const {
    if (!contexts_)
        return false;
    auto it = contexts_->find(package.getCode());
    return it != contexts_->end() && it->second == context_;
}

AddonPackageRegistry::AddonPackageRegistry() : linkStore_(std::make_unique<PackageStore>("frameworkPreferenceStore")) {}

// The add-on goes: its project packages go with it.
AddonPackageRegistry::~AddonPackageRegistry() {
    releaseProjectPackageStore();
}

void AddonPackageRegistry::registerPackage(Addon& addon, Package& package, int context) {
    const std::uint32_t code = package.getCode();
    if (context == 0) {
        addon.types->push_back(code);
        linkStore_->setPackage(package, false);
        projectPackageTemplates().setPackage(package, Host::instance().hasProject());
        return;
    }
    (*addon.contexts)[code] = context;
    if (!preferenceStore_)
        preferenceStore_ = std::make_unique<PackageStore>("frameworkPreferenceStore");
    preferenceStore_->setPackage(package, false);
}

void AddonPackageRegistry::putPackage(Addon& addon, Package& package, int context, bool announce) {
    const std::uint32_t code = package.getCode();
    if (context == 0) {
        if (std::find(addon.types->begin(), addon.types->end(), code) == addon.types->end())
            addon.types->push_back(code);
        storeProjectPackageCopy(package, announce);
        return;
    }
    (*addon.contexts)[code] = context;
    if (!preferenceStore_)
        preferenceStore_ = std::make_unique<PackageStore>("frameworkPreferenceStore");
    preferenceStore_->setPackage(package, announce);
}

bool AddonPackageRegistry::isPackageRegistered(const Addon& addon, std::uint32_t code, bool inContexts) const {
    if (inContexts)
        return addon.contexts->count(code) != 0;
    return std::find(addon.types->begin(), addon.types->end(), code) != addon.types->end();
}

Package* AddonPackageRegistry::findPackageInContext(Addon& addon, std::uint32_t code, int context) {
    if (!preferenceStore_)
        return nullptr;
    auto it = addon.contexts->emplace(code, 0).first;
    if (it->second != context)
        return nullptr;
    return preferenceStore_->findPackage(code, false);
}

void AddonPackageRegistry::collectPackages(Addon& addon, PackageStore& store, int context, bool cleared) {
    auto copyOf = [cleared](const Package& package) { return cleared ? package.cloneCleared() : package.clone(); };
    if (context != 0) {
        if (!preferenceStore_)
            return;
        for (const auto& [code, packageContext] : *addon.contexts) {
            if (packageContext != context)
                continue;
            if (Package* package = preferenceStore_->findPackage(code, false))
                store.adoptPackage(copyOf(*package), false);
        }
        return;
    }
    ensureAddonPrefs(addon);
    if (!Host::instance().hasProject())
        return;
    const PackageCodes types = *addon.types;
    for (std::uint32_t code : types) {
        if (Package* package = findProjectPackage(code))
            store.adoptPackage(copyOf(*package), false);
    }
}

void AddonPackageRegistry::distributePackages(Addon& addon, PackageStore& store, int context) {
    if (context != 0) {
        if (preferenceStore_) {
            for (const auto& [code, packageContext] : *addon.contexts) {
                if (packageContext != context)
                    continue;
                if (Package* package = store.findPackage(code, false))
                    preferenceStore_->setPackage(*package, false);
            }
        }
    } else {
        if (Host::instance().hasProject()) {
            const PackageCodes types = *addon.types;
            for (std::uint32_t code : types) {
                if (Package* package = store.findPackage(code, false))
                    storeProjectPackageCopy(*package, false);
            }
        }
        ensureAddonPrefs(addon);
    }
    addon.syncPackages();
}

void AddonPackageRegistry::ensureAddonPrefs(Addon& addon) {
    if (!Host::instance().hasProject() || !addon.storesAddonPrefs())
        return;
    if (dynamic_cast<AddonPrefs*>(findProjectPackage(AddonPrefs::kCode)))
        return;
    AddonPrefs prefs;
    addon.registerPackage(prefs, 0);
}

void AddonPackageRegistry::loadPreferences(Addon& addon, int context) {
    PackageStore store("frameworkPreferenceStore");
    addon.collectPackages(store, context, false);
    if (context == 0) {
        MemoryBlock block;
        int version = 0, platform = 0;
        readModuleData(block, version, platform);
        // A block that is not XML is no data of ours to read over; it counts as one that does not read.
        const bool xml = block.getSize() <= 0 || startsAsXml(block.getData(), std::size_t(block.getSize()));
        lastLoadError_ = xml ? String() : String("the data is not XML: it does not begin with \"<\"");
        if (!xml || !store.readPackages(block, false, &lastLoadError_)) {
            // Nothing changes, and nothing is stored until the project is opened again, so the data
            // the project holds stays as it is.
            moduleDataLocked_ = true;
            // The reader's own words go to the host for the one who mends the data, not into the alert.
            if (hostapi::ServiceTable* table = hostServices(); table && table->addon)
                table->addon->noteLoadError(lastLoadError_.getText());
            String message = frameworkText(kFrameworkTexts, kUnreadableProjectDataItem);
            message.replaceAll(String("$1"), addon.getProduct().name);
            showErrorAlert(message);
            return;
        }
        moduleDataLocked_ = false;
    } else if (context == 1 || context == 2) {
        const PreferenceFileRead read = loadPreferenceFile(addon, store, context);
        // A file that did not read and could not be moved aside is never written over.
        preferenceLoaded_[context] = read.read || !read.keptAs.isEmpty();
        if (!read.read) {
            reportUnreadablePreferences(addon, read);
            return;
        }
    }
    distributePackages(addon, store, context);
}

void AddonPackageRegistry::savePreferences(Addon& addon, int context) {
    if (context == 0) {
        if (moduleDataLocked_)
            return;
        PackageStore store("frameworkPreferenceStore");
        addon.collectPackages(store, context, false);
        store.saveToModuleData();
        return;
    }
    if (context != 1 && context != 2)
        return;
    // Preferences never loaded (a failed initialise) are never written over the files.
    if (!preferenceLoaded_[context])
        return;
    PackageStore store("frameworkPreferenceStore");
    addon.collectPackages(store, context, false);
    store.setFilter(new ContextFilter(context, addon.contexts));
    savePreferenceFile(addon, store, context, !hasPackagesOfContext(addon, store, context));
    store.setFilter(nullptr);
}

bool AddonPackageRegistry::hasPackagesOfContext(const Addon& addon, PackageStore& store, int context) const {
    for (const auto& [code, packageContext] : *addon.contexts) {
        if (packageContext != context)
            continue;
        if (Package* package = store.findPackage(code, true); package && package->hasContent())
            return true;
    }
    return false;
}

void AddonPackageRegistry::mergeModuleData(Addon& addon, ModuleEvent& event) {
    PackageStore* first = event.firstStore;
    PackageStore* second = event.secondStore;
    if (!first || !second)
        return;
    first->mergeStore(*second);
    distributePackages(addon, *first, 0);
    addon.afterModuleMerge();
    addon.collectPackages(*first, 0, false);
    if (!moduleDataLocked_)
        first->saveToModuleData();
    auto* destination = event.destination;
    std::unique_ptr<MemoryBlock> block(first->writePackages(nullptr));
    if (!destination || block->getSize() <= 0)
        return;
    MemoryBlock copy(*block);
    destination->dataVersion = 1;
    destination->platformSign = hostapi::PlatformWindows;
    destination->dataHandle = copy.releaseHandle();
}

namespace {

// Reads a source record of a merge into store, through a view of its handle that the block gives back.
bool readSource(PackageStore& store, const hostapi::ModuleData* source) {
    if (!source || !source->dataHandle)
        return true;
    // The handle stays the host's: the view gives it back on every path, a throw from the read included.
    struct Lent {
        MemoryBlock view;
        ~Lent() { view.releaseHandle(); }
    } lent;
    MemoryBlock& view = lent.view;
    view.adopt(source->dataHandle);
    return view.getSize() <= 0 || startsAsXml(view.getData(), std::size_t(view.getSize()))
               ? store.readPackages(view, false)
               : false;
}

} // namespace

hostapi::Result AddonPackageRegistry::mergeCallback(Addon& addon, std::int32_t mode, const hostapi::ModuleData* source1,
                                                    const hostapi::ModuleData* source2,
                                                    hostapi::ModuleData* destination) {
    if (!destination)
        return hostapi::err::MergeNoDestination;
    auto first = std::make_unique<PackageStore>("frameworkPreferenceStore");
    addon.collectPackages(*first, 0, false);
    readSource(*first, source1); // a first source that does not read keeps the project's values
    auto second = std::make_unique<PackageStore>("frameworkPreferenceStore");
    addon.collectPackages(*second, 0, true);
    if (!readSource(*second, source2))
        second->getPackages().deleteAll(); // a second source that does not read adds nothing
    ModuleEvent event(first.release(), second.release(), mode, destination);
    addon.dispatchHostEvent(event, true);
    return hostapi::err::NoError;
}

void AddonPackageRegistry::projectClosed(Addon&) {
    if (PackageStore* store = projectPackageStore())
        store->resetPackages(true);
    moduleDataLocked_ = false;
}

void AddonPackageRegistry::releasePackages(Addon&) {
    if (preferenceStore_)
        preferenceStore_->releasePackages();
}

} // namespace kestrova
