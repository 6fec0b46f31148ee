#pragma once
// Addon: the base of every product's add-on object, one per loaded add-on. A Publisher: the product
// subscribes its menu handler, tools and observers to it and every host callback reaches them
// through dispatchHostEvent. It also keeps the nesting of host callbacks, the guard that refuses
// transactions inside project notifications, the supervisor link shared with other add-ons, and the
// add-on's packages (through AddonPackages, above the core).
#include <cstdint>
#include <map>
#include <vector>

#include "Src/Environment/HostEvents.h"
#include "Src/Environment/Product.h"
#include "Src/Environment/Publisher.h"
#include "Src/Environment/String.h"
#include "hostapi/Entry.h"

namespace kestrova {

class Addon;
class AddonPackages;
class DataFile;
class Directory;
class KestrovaLibrary;
class Package;
class PackageStore;

// The host kind and version that getPlatformSignature gives (the shipped form is the shipping
// library's PlatformSignature, built from these two values).
struct AddonPlatform {
    std::int32_t hostKind = 1; // "ArchiCAD"
    std::int32_t hostVersion = 21;
};

class TypeList : public std::vector<std::uint32_t> {
public:
    virtual ~TypeList() = default;
};

// The supervisor link: shared by the add-ons that joined it, so that an event none of one add-on's
// subscribers consumed is offered to the others. Holds no code pointers, so it may outlive the
// library that made it as long as its owner detaches the members first.
class AddonLink {
public:
    explicit AddonLink(Addon* first);
    AddonLink(const AddonLink&) = delete;
    AddonLink& operator=(const AddonLink&) = delete;
    ~AddonLink();

    void addMember(Addon* member);
    void removeMember(Addon* member);
    const std::vector<Addon*>& getMembers() const { return members; }
    // Offers the event to every member but the sender (all are asked); true when one consumed it.
    // While it runs, no member forwards that event again, so two add-ons on one link never bounce it;
    // other events a member publishes meanwhile are forwarded as usual.
    bool forward(Event& event, Addon* sender);
    bool isForwarding(const Event& event) const;

    PackageStore* store = nullptr; // the members' project packages; kept by the package support

private:
    std::vector<Addon*> members;          // not owned, in joining order
    std::vector<const Event*> forwarding; // the events being forwarded, innermost last
};

class Addon : public Publisher {
public:
    Addon();
    // Joins the link of another add-on of the system (its module identity) through its 'GSUP'
    // command; works alone with its own link when that fails.
    Addon(std::int32_t developerId, std::int32_t localId);
    Addon(const Addon&) = delete;
    Addon& operator=(const Addon&) = delete;
    ~Addon() override;

    bool registerInterface() override;
    bool initialize() override;
    bool publish(Event& event) override;
    virtual std::int32_t fillEnvironment(const String& name, const String& description,
                                         hostapi::EnvironmentRecord* record);
    virtual void resetHostCaches();
    // The reset a callback makes before it builds its event (to read the host's current state for it).
    // The callback's entry then takes it as its own reset: nothing runs between that could change what
    // the caches hold, so the current state read for the event stays known.
    void resetHostCachesBeforeEntry();
    // Drops the note of resetHostCachesBeforeEntry when its callback is not entered after all.
    void forgetResetBeforeEntry() { resetBeforeEntry = false; }
    virtual void syncPackages() {}
    virtual void handleException() {}
    virtual const Product& getProduct() const = 0;
    virtual String getVersionText() const = 0;
    virtual String getBuildText() const = 0;
    // The name and description the host shows for the add-on: STRS 32527 items 1 and 2 unless the
    // product keeps its identity elsewhere.
    virtual String getEnvironmentName() const;
    virtual String getEnvironmentDescription() const;
    virtual AddonPlatform getPlatformSignature() const { return AddonPlatform{}; }
    virtual std::int32_t getAddonType() const { return 2; }
    virtual bool needsHostRegistration() const { return false; }
    virtual bool usesPresets() const { return false; }
    virtual bool usesZoomImages() const { return false; }
    virtual bool storesAddonPrefs() const { return false; }
    virtual Directory* getUserDataFolder() const;
    virtual Directory* getCommonDataFolder() const;
    // The add-on's own library file where the host loaded it from (the caller owns it); null when the host
    // gives no location.
    DataFile* getOwnFile() const;
    virtual void registerPackage(Package& package, int context);
    virtual void loadPreferences(int context);
    virtual void savePreferences(int context);
    virtual void collectPackages(PackageStore& store, int context, bool cleared);
    virtual bool handleHostEvent(Event& event);
    virtual bool afterHostEvent(Event& event);
    virtual void mergeModuleData(ModuleEvent& event);
    virtual void afterModuleMerge() {}

    // The entry of every host callback.
    void dispatchHostEvent(HostEvent& event, bool outermost);
    bool enterHostCallback(bool outermost);
    // Ends a callback entered with enterHostCallback.
    void leaveHostCallback() { --nesting; }

    AddonLink* getLink() const { return link; }
    bool ownsTheLink() const { return ownsLink; }
    AddonPackages* getPackages() const { return packages; }
    // Package contexts (the package support above the core does the work; without it they do nothing).
    void putPackage(Package& package, int context, bool announce);
    bool isPackageRegistered(std::uint32_t code, bool inContexts) const;
    Package* findPackageInContext(std::uint32_t code, int context);
    void distributePackages(PackageStore& store, int context);
    void ensureAddonPrefs();
    bool hasPackagesOfContext(PackageStore& store, int context) const;
    bool isInNotification() const { return inNotification; }
    bool isReceivingChanges() const { return receivingChanges; }
    // Between the -1 and -2 of an element notification series.
    bool isInElementEvents() const { return inElementEvents; }
    // While the host's selection callback is delivered.
    bool isInSelectionCallback() const { return inSelectionCallback; }
    std::int32_t getNesting() const { return nesting; }

    // How the core makes the 'GSUP' subscriber (the commands library installs it at start-up).
    using SupervisorLinkFactory = Subscriber* (*)();
    static void setSupervisorLinkFactory(SupervisorLinkFactory factory);

    // How the core reaches the library set-up and the library configuration, which lie above it (the
    // entry layer installs them at start-up; without them the hooks do nothing).
    struct LibrarySupport {
        KestrovaLibrary* (*makeLibrary)();
        void (*deleteLibrary)(KestrovaLibrary*);
        void (*setUpProjectLibrary)(Addon&); // a new or opened project: interface images, starter presets
        void (*reloadLibrary)(Addon&);       // the loaded libraries changed: the configuration is read again
    };
    static void setLibrarySupport(const LibrarySupport* support);
    // The library configuration, made on first use and deleted with the add-on object; null without the
    // installed support.
    KestrovaLibrary* getKestrovaLibrary();

    AddonLink* link = nullptr;
    Subscriber* linkSubscriber = nullptr;                      // owned; null in an add-on that joined another's link
    TypeList* types = nullptr;                                 // owned
    std::map<std::uint32_t, std::int32_t>* contexts = nullptr; // owned
    std::int32_t nesting = 0;
    bool ownsLink = false;
    bool receivingChanges = false;
    bool inElementEvents = false;
    bool inNotification = false;
    bool inSelectionCallback = false;
    bool resetBeforeEntry = false;        // resetHostCachesBeforeEntry ran and no callback has been entered since
    HostEvent* dispatchedEvent = nullptr; // the event dispatchHostEvent is publishing (known to be a host event)

protected:
    // Reactions to new projects and library changes, through the installed library support.
    void setUpProjectLibrary();
    void reloadLibrary();

private:
    // The package support, made on first need when the shipping library installed its factory.
    AddonPackages* makePackageSupport();
    void leaveLink(); // detaches from the link; an owner detaches every member first
    void makeOwnLink();
    AddonPackages* packages = nullptr;  // owned, made when the first package is registered
    KestrovaLibrary* library = nullptr; // owned, made on first use
};

// A host callback entered outside the framework's own entries (a palette's item notifications, which
// arrive outside any command): counted while it runs, so that notifications its writes raise find it
// running and keep the drawings it holds; the first one entered drops the host caches as every
// outermost callback does.
class HostCallbackScope {
public:
    explicit HostCallbackScope(Addon* entered) : addon(entered) {
        if (addon)
            addon->enterHostCallback(false);
    }
    ~HostCallbackScope() {
        if (addon)
            addon->leaveHostCallback();
    }
    HostCallbackScope(const HostCallbackScope&) = delete;
    HostCallbackScope& operator=(const HostCallbackScope&) = delete;

private:
    Addon* addon;
};

} // namespace kestrova
