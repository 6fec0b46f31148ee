#pragma once
// The add-on object's packages by preference context (0 the project, 1 the user, 2 all users), the
// project's package store, the project's module data and the preference files. Installed into the
// add-on core through its AddonPackages interface.
#include "Src/Environment/AddonPackages.h"
#include "shipping/Package.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>

namespace kestrova {

class DataFile;
class MemoryBlock;

// Item index (from 1) of the running add-on's string list listId ("" when missing or without host).
String frameworkText(int listId, int index);

// Shows an error alert with the framework's title "Error" (STRS 32700 item 3).
void showErrorAlert(const String& message);

// Installs the package support factory into the add-on core (done by every Package's construction).
void installPackageSupport();

// The open project's package store; null when the host has no project.
PackageStore* projectPackageStore();
// The same store whether or not a project is open: registration puts the packages there, so that the
// project that opens next holds them.
PackageStore& projectPackageTemplates();
// Stores package in the project's store with ownership; false (package not taken) without a project.
bool storeProjectPackage(Package* package, bool publish);
// Stores a copy of package in the project's store; with announce, publishes its change event.
bool storeProjectPackageCopy(const Package& package, bool announce);
Package* findProjectPackage(std::uint32_t code);
// Drops the project's store (the stand-in's reset between tests and the add-on's unload).
void releaseProjectPackageStore();
// Makes this store the one Project::findPackage and its kin reach (done with installPackageSupport).
void installProjectPackageStore();

// A store filter that shows the packages of one context.
class ContextFilter : public PackageStore::Filter {
public:
    ContextFilter(int context, const std::map<std::uint32_t, std::int32_t>* contexts)
        : context_(context), contexts_(contexts) {}
    bool accept(const Package& package) const override;

private:
    int context_;
    const std::map<std::uint32_t, std::int32_t>* contexts_;
};

// The preference file of a context (1 user, 2 common): "com.kestrovagroup." + the product's name in
// lower case without white space + ".xml" in the folder "Kestrova" of the application-data folder.
// Null for other contexts or when the folder or file is not available; the caller owns the file.
DataFile* getPreferenceFile(Addon& addon, int context, bool create);
// The file name for a product name.
String preferenceFileName(const String& productName);
// What reading a preference file came to.
struct PreferenceFileRead {
    bool read = true; // the file was read into the store, or there was none
    String location;  // the file that did not read
    String keptAs;    // where it was moved aside; empty when it could not be moved and stays in place
};
// Reads the context's file into store. A file that does not read leaves the store as it was and is
// moved aside under the first free name of "<name>.bad", "<name>.1.bad", ... (never over an earlier one).
PreferenceFileRead loadPreferenceFile(Addon& addon, PackageStore& store, int context);
// Writes store to the context's file (empty: deletes the file). The text goes to a temporary file in
// the same folder that replaces the old file only once it is complete.
bool savePreferenceFile(Addon& addon, PackageStore& store, int context, bool empty);

// The add-on's module data named "": the block, its version and platform (1 'MM', 2 otherwise).
void readModuleData(MemoryBlock& block, int& version, int& platform);
// Whether the bytes are XML text: their first byte is "<" once a UTF-8 byte-order mark and the XML white
// space (space, tab, CR, LF) before it are passed over, as a tool that re-saves the text may leave them.
bool startsAsXml(const char* bytes, std::size_t size);
// readModuleData, then whether the block is the framework's package store: not empty and XML text
// (startsAsXml); anything else, or nothing, is an older form.
bool readModuleDataIsXml(MemoryBlock& block, int& version, int& platform);

// The add-on's packages by context.
class AddonPackageRegistry : public AddonPackages {
public:
    AddonPackageRegistry();
    ~AddonPackageRegistry() override;

    void registerPackage(Addon& addon, Package& package, int context) override;
    void putPackage(Addon& addon, Package& package, int context, bool announce) override;
    bool isPackageRegistered(const Addon& addon, std::uint32_t code, bool inContexts) const override;
    Package* findPackageInContext(Addon& addon, std::uint32_t code, int context) override;
    void collectPackages(Addon& addon, PackageStore& store, int context, bool cleared) override;
    void distributePackages(Addon& addon, PackageStore& store, int context) override;
    void ensureAddonPrefs(Addon& addon) override;
    void loadPreferences(Addon& addon, int context) override;
    void savePreferences(Addon& addon, int context) override;
    void mergeModuleData(Addon& addon, ModuleEvent& event) override;
    hostapi::Result mergeCallback(Addon& addon, std::int32_t mode, const hostapi::ModuleData* source1,
                                  const hostapi::ModuleData* source2, hostapi::ModuleData* destination) override;
    void projectClosed(Addon& addon) override;
    void releasePackages(Addon& addon) override;
    PackageStore* getPreferenceStore() const override { return preferenceStore_.get(); }

    bool hasPackagesOfContext(const Addon& addon, PackageStore& store, int context) const override;
    PackageStore* getLinkStore() const { return linkStore_.get(); }
    // True after this project's module data failed to read: the add-on then stores none until the
    // project is opened again, so that the stored block stays as it was.
    bool isModuleDataLocked() const { return moduleDataLocked_; }
    // Why the project's module data last failed to read (empty after a read that worked): the reader's
    // package, element path, line and column, or that the data is not XML. The host is told it too.
    const String& getLastLoadError() const { return lastLoadError_; }
    // Whether the preferences of context 1 or 2 were loaded; until then they are never saved, so a
    // failed initialise writes nothing over the files at quit.
    bool isPreferenceLoaded(int context) const { return context >= 0 && context < 3 && preferenceLoaded_[context]; }

private:
    std::unique_ptr<PackageStore> preferenceStore_;
    std::unique_ptr<PackageStore> linkStore_;
    bool moduleDataLocked_ = false;
    String lastLoadError_;
    bool preferenceLoaded_[3] = {false, false, false};
};

// The package support of the running add-on (Host::addon), null without one.
AddonPackageRegistry* addonPackages();

} // namespace kestrova
