/*
 * Takes an add-on through the host's callbacks and shares its own events with other add-ons over
 * an AddonLink. A host event enters through dispatchHostEvent, which saves the state of any
 * callback it interrupts, lets enterHostCallback refresh the host caches at the outermost level,
 * and calls publish. There handleHostEvent acts before the subscribers and afterHostEvent after
 * them, so preferences are loaded before subscribers hear of a project and saved once they have
 * reacted. Other events go to the add-on's own subscribers and, if not consumed, over the link.
 * Packages and the library are handled by optional helpers that are made on demand.
 */
#include "Src/Environment/Addon.h"

#include <algorithm>
#include <string>
#include <utility>

#include "Src/Environment/AddonPackages.h"
#include "Src/Environment/DataFile.h"
#include "Src/Environment/Directory.h"
#include "Src/Environment/Host.h"
#include "Src/Environment/HostAreas.h"
#include "Src/Environment/HostProject.h"
#include "Src/Environment/HostRequests.h"
#include "Src/Environment/HostSubscribers.h"

namespace kestrova {

namespace {
// Read by the default constructor, so it takes effect for add-ons built after it is set.
Addon::SupervisorLinkFactory gSupervisorLinkFactory = nullptr;
// Just the pointer is kept. The object must outlive the add-ons that have a library, because their
// destructor calls deleteLibrary through it.
const Addon::LibrarySupport* gLibrarySupport = nullptr;

// A host parameter list holding the command's identity, as every inter-add-on call of the
// framework carries it; null when the host gives none.
hostapi::ParamList* commandIdentity(std::uint32_t code, std::int32_t version) {
    // The caller owns the returned list and gives it back with FreeParams.
    hostapi::ParamList* list = nullptr;
    if (host::goodies(hostapi::code::CreateParams, &list) != hostapi::err::NoError || !list)
        return nullptr;
    hostapi::CommandParam id;
    id.name = "command_id";
    id.integer = std::int32_t(code);
    hostapi::CommandParam v;
    v.name = "command_version";
    v.integer = version;
    host::goodies(hostapi::code::AppendParam, list, &id);
    host::goodies(hostapi::code::AppendParam, list, &v);
    return list;
}
} // namespace

// ---- AddonLink ----

AddonLink::AddonLink(Addon* first) {
    if (first)
        members.push_back(first);
}

AddonLink::~AddonLink() = default;

// Null and an add-on already in the list are ignored, so forward asks no member twice.
void AddonLink::addMember(Addon* member) {
    if (member && std::find(members.begin(), members.end(), member) == members.end())
        members.push_back(member);
}

void AddonLink::removeMember(Addon* member) {
    members.erase(std::remove(members.begin(), members.end(), member), members.end());
}

// Compares addresses, not contents: another event with the same type and values still counts as a
// new one.
bool AddonLink::isForwarding(const Event& event) const {
    return std::find(forwarding.begin(), forwarding.end(), &event) != forwarding.end();
}

bool AddonLink::forward(Event& event, Addon* sender) {
    // The event is taken off the list by a destructor, so this also happens when a member throws.
    // Forwards nest strictly inside each other, so the last entry is the guard's own.
    struct Guard {
        std::vector<const Event*>& events;
        Guard(std::vector<const Event*>& list, const Event* e) : events(list) { events.push_back(e); }
        ~Guard() { events.pop_back(); }
    } guard(forwarding, &event);
    const std::vector<Addon*> asked = members; // a member may leave while it is asked
    bool consumed = false;
    // Each member is looked up again in the current list before it is called, because an earlier
    // one may have left or been destroyed meanwhile; one that joins during the loop is not asked.
    // publish stands before consumed in the expression, so later members still get the event after
    // one has consumed it.
    for (Addon* member : asked)
        if (member != sender && std::find(members.begin(), members.end(), member) != members.end())
            consumed = member->publish(event) || consumed;
    return consumed;
}

// ---- Addon ----

void Addon::setLibrarySupport(const LibrarySupport* support) {
    gLibrarySupport = support;
}

// The library is made at the first request. Without library support the answer is null, and the
// next call tries again.
KestrovaLibrary* Addon::getKestrovaLibrary() {
    if (!library && gLibrarySupport)
        library = gLibrarySupport->makeLibrary();
    return library;
}

void Addon::setUpProjectLibrary() {
    if (gLibrarySupport && gLibrarySupport->setUpProjectLibrary)
        gLibrarySupport->setUpProjectLibrary(*this);
}

void Addon::reloadLibrary() {
    if (gLibrarySupport && gLibrarySupport->reloadLibrary)
        gLibrarySupport->reloadLibrary(*this);
}

void Addon::setSupervisorLinkFactory(SupervisorLinkFactory factory) {
    gSupervisorLinkFactory = factory;
}

Addon::Addon() : types(new TypeList), contexts(new std::map<std::uint32_t, std::int32_t>) {
    makeOwnLink();
    if (gSupervisorLinkFactory) {
        linkSubscriber = gSupervisorLinkFactory();
        subscribe(linkSubscriber);
    }
}

Addon::Addon(std::int32_t developerId, std::int32_t localId)
    : types(new TypeList), contexts(new std::map<std::uint32_t, std::int32_t>) {
    // These starting values stand for failure, so without a command service the add-on falls
    // through to a link of its own.
    AddonLink* received = nullptr;
    hostapi::Result answer = hostapi::err::General;
    if (auto* c = host::commands()) {
        hostapi::ParamList* params = commandIdentity(fourCC("GSUP"), 1);
        answer = c->callCommand({developerId, localId}, fourCC("GSUP"), 1, params, &received, false);
        // The list is needed just for the call and is released whatever the answer was.
        if (params)
            host::goodies(hostapi::code::FreeParams, params);
    }
    // Success alone is not enough, a link must have been delivered too. It belongs to the other
    // add-on, so ownsLink is false and leaveLink will take this add-on off it instead of deleting
    // it.
    if (answer == hostapi::err::NoError && received) {
        link = received;
        ownsLink = false;
        link->addMember(this);
    } else {
        makeOwnLink();
    }
}

// The helpers go first, while the add-on they are handed still has its link, contexts and types.
// The link subscriber is unsubscribed before it is deleted, so the publisher keeps no pointer to
// it.
Addon::~Addon() {
    if (library && gLibrarySupport)
        gLibrarySupport->deleteLibrary(library);
    library = nullptr;
    if (packages) {
        packages->releasePackages(*this);
        delete packages;
        packages = nullptr;
    }
    if (linkSubscriber) {
        unsubscribe(linkSubscriber);
        delete linkSubscriber;
        linkSubscriber = nullptr;
    }
    leaveLink();
    delete contexts;
    delete types;
}

// Overwrites link without freeing it, so it may be called just when there is none: in a
// constructor or after leaveLink.
void Addon::makeOwnLink() {
    link = new AddonLink(this);
    ownsLink = true;
}

void Addon::leaveLink() {
    if (!link)
        return;
    if (ownsLink) {
        // Never free a link under the add-ons that joined it: each of them gets a link of its own
        // first, so none keeps a pointer into the freed one (nor into this library once unloaded).
        const std::vector<Addon*> others = link->getMembers();
        // Works on a copy of the member list. If two add-ons had joined, each ends with a link
        // holding itself alone, so those two no longer reach each other either. A member that
        // already has another link is left as it is.
        for (Addon* member : others)
            if (member != this && member->link == link) {
                member->link = new AddonLink(member);
                member->ownsLink = true;
            }
        delete link;
    } else {
        link->removeMember(this);
    }
    link = nullptr;
    ownsLink = false;
}

namespace {
// A project event's type is the one its constructor gives (nothing assigns an event's type): an event of
// another type is no project event, which spares the cast for every element notification.
[[gnu::hot]] ProjectEvent* asProjectEvent(Event& event) {
    if (event.type != EventType(hostevent::Category, hostevent::Project))
        return nullptr;
    return dynamic_cast<ProjectEvent*>(&event);
}
} // namespace

[[gnu::hot]] bool Addon::enterHostCallback(bool outermost) {
    // The flag is cleared as it is read, so a reset done beforehand spares exactly one entry.
    const bool alreadyReset = std::exchange(resetBeforeEntry, false);
    // A callback the host makes from inside a running one (a notification of the add-on's own element
    // write) is nested whatever it says: the running code still holds the project's drawings.
    if (outermost && nesting <= 0)
        nesting = 1;
    else
        ++nesting;
    try {
        host::keepLoaded();
        // Level 1 is reached from rest whether or not the host says outermost. If a callback is
        // running at level 1, the new one gets level 2 and the caches stay, since the running code
        // still uses them.
        if (nesting == 1 && !alreadyReset)
            resetHostCaches();
    } catch (...) {
        handleException();
        return false;
    }
    return true;
}

[[gnu::hot]] void Addon::dispatchHostEvent(HostEvent& event, bool outermost) {
    // A callback may arrive while another is still running (the host notifies again from inside it):
    // each keeps the nesting and the notification flag of the one it interrupts and gives them back
    // when it ends, so the outer callback goes on as it was.
    const std::int32_t outerNesting = nesting;
    const bool outerInNotification = inNotification;
    const bool outerInSelection = inSelectionCallback;
    // On failure the event is dropped; only the nesting has changed so far, so it alone is put
    // back.
    if (!enterHostCallback(outermost)) {
        nesting = outerNesting;
        return;
    }
    if (event.type == EventType(hostevent::Category, hostevent::Database)) { // an element notification
        // Switched on by the value -1 and off by -2, and unchanged by others: the values -1, 7, -2
        // give true, true, false. Unlike the flags restored below, it lasts from one callback to
        // the next.
        inElementEvents = inElementEvents ? event.value != -2 : event.value == -1;
        // The host takes no undoable command while it delivers one (Host::canRunTransaction).
        inNotification = true;
    }
    if (event.type == EventType(hostevent::Category, hostevent::Selection))
        inSelectionCallback = true;
    if (auto* project = asProjectEvent(event)) {
        inNotification = true;
        const std::int32_t code = project->getCode();
        // Set by code 0x10000 and kept over later callbacks until 0x8000 or 128 arrives. While
        // element events are running, even those two codes leave it set.
        if (receivingChanges)
            receivingChanges = inElementEvents || (code != 0x8000 && code != 128);
        else
            receivingChanges = code == 0x10000;
    }
    // Lets publish recognise this event by its address. The previous pointer is put back
    // afterwards, since a nested callback has an event of its own.
    HostEvent* const outerEvent = std::exchange(dispatchedEvent, &event);
    try {
        publish(event);
    } catch (...) {
        // An exception thrown by the handler itself is swallowed, so the lines that restore the
        // state run in any case and nothing is thrown into the host.
        try {
            handleException();
        } catch (...) {
        }
    }
    dispatchedEvent = outerEvent;
    inNotification = outerInNotification;
    inSelectionCallback = outerInSelection;
    nesting = outerNesting;
}

[[gnu::hot]] bool Addon::publish(Event& event) {
    // The address test spares the cast for the event being dispatched. A host event published in
    // another way is still found by the cast, and null means the event is not from the host.
    const HostEvent* host = &event == dispatchedEvent ? dispatchedEvent : dynamic_cast<HostEvent*>(&event);
    if (host) {
        // A true answer keeps the event from the subscribers, but afterHostEvent runs either way.
        // Host events do not go over the link.
        if (!handleHostEvent(event))
            publishEvent(event, host);
        afterHostEvent(event);
        return false;
    }
    if (Publisher::publish(event))
        return true;
    // An event the link is forwarding is not forwarded again by the member that receives it.
    if (!link || link->isForwarding(event))
        return false;
    return link->forward(event, this);
}

String Addon::getEnvironmentName() const {
    return Host::instance().getResourceString(32527, 1);
}

String Addon::getEnvironmentDescription() const {
    return Host::instance().getResourceString(32527, 2);
}

std::int32_t Addon::fillEnvironment(const String& name, const String& description, hostapi::EnvironmentRecord* record) {
    host::keepLoaded();
    if (!record || record->hostKind != hostapi::hostkind::Host)
        return 0;
    name.copyToUniString(record->name, 256);
    Host& h = Host::instance();
    String text = h.getResourceString(32700, 21);
    text += " ";
    text += getVersionText();
    text += " (";
    text += h.getResourceString(32700, 22);
    text += " ";
    text += getBuildText();
    text += ")\n";
    text += description;
    text.copyToUniString(record->description, 1024);
    // The record is filled in before the check, so name and description are there even when the
    // answer is 0.
    return Publisher::checkEnvironment() ? getAddonType() : 0;
}

bool Addon::registerInterface() {
    host::keepLoaded();
    if (needsHostRegistration())
        if (auto* a = host::addonServices())
            a->registerAddon();
    AddonProjectSub projectSub;
    projectSub.registerInterface();
    AddonModuleSub moduleSub;
    moduleSub.registerInterface();
    return Publisher::registerInterface();
}

bool Addon::initialize() {
    host::keepLoaded();
    // An add-on that keeps its AddonPrefs in the project needs its package support before the first
    // project event, even when it registers no package of its own.
    if (storesAddonPrefs())
        makePackageSupport();
    AddonProjectSub projectSub;
    projectSub.initialize();
    AddonModuleSub moduleSub;
    moduleSub.initialize();
    if (!Publisher::initialize())
        return false;
    // Tested after Publisher::initialize, because a package registered in the meantime may have
    // created the support. A failed initialization returns before any preferences are loaded.
    if (packages && packages->getPreferenceStore()) {
        loadPreferences(2);
        loadPreferences(1);
    }
    return true;
}

void Addon::resetHostCaches() {
    Host::instance().resetCaches();
}

// Does the reset ahead of a callback and tells the next enterHostCallback to skip its own. If the
// reset throws, the flag stays false and that entry does it again.
[[gnu::hot]] void Addon::resetHostCachesBeforeEntry() {
    resetBeforeEntry = false; // set only once the reset has run through
    resetHostCaches();
    resetBeforeEntry = true;
}

// Gives null when there is no system service, the query fails or the path is empty. Otherwise the
// caller owns the new Directory.
static Directory* appDataFolder(int which) {
    auto* system = host::system();
    std::string path;
    if (!system || system->getSpecialFolder(which, path) != hostapi::err::NoError || path.empty())
        return nullptr;
    return new Directory(String(path.c_str()), false);
}

Directory* Addon::getUserDataFolder() const {
    return appDataFolder(hostapi::sysfolder::UserAppData);
}
Directory* Addon::getCommonDataFolder() const {
    return appDataFolder(hostapi::sysfolder::CommonAppData);
}

DataFile* Addon::getOwnFile() const {
    hostapi::AddonServices* services = host::addonServices();
    std::string path;
    if (!services || services->getOwnFilePath(path) != hostapi::err::NoError || path.empty())
        return nullptr;
    return new DataFile(String(path.c_str()), 1, false);
}

// Creates the support once. It can still return null when no factory is set, so callers test the
// result. Registering and putting packages go through here, while the lookups further down use
// packages as it is and create nothing.
AddonPackages* Addon::makePackageSupport() {
    if (!packages)
        if (auto factory = getAddonPackagesFactory())
            packages = factory();
    return packages;
}

void Addon::registerPackage(Package& package, int context) {
    if (makePackageSupport())
        packages->registerPackage(*this, package, context);
}

void Addon::putPackage(Package& package, int context, bool announce) {
    if (makePackageSupport())
        packages->putPackage(*this, package, context, announce);
}

bool Addon::isPackageRegistered(std::uint32_t code, bool inContexts) const {
    return packages && packages->isPackageRegistered(*this, code, inContexts);
}

Package* Addon::findPackageInContext(std::uint32_t code, int context) {
    return packages ? packages->findPackageInContext(*this, code, context) : nullptr;
}

void Addon::distributePackages(PackageStore& store, int context) {
    if (packages)
        packages->distributePackages(*this, store, context);
}

void Addon::ensureAddonPrefs() {
    if (storesAddonPrefs())
        makePackageSupport();
    if (packages)
        packages->ensureAddonPrefs(*this);
}

bool Addon::hasPackagesOfContext(PackageStore& store, int context) const {
    return packages && packages->hasPackagesOfContext(*this, store, context);
}

void Addon::loadPreferences(int context) {
    if (packages)
        packages->loadPreferences(*this, context);
}

void Addon::savePreferences(int context) {
    if (packages)
        packages->savePreferences(*this, context);
}

void Addon::collectPackages(PackageStore& store, int context, bool cleared) {
    if (packages)
        packages->collectPackages(*this, store, context, cleared);
}

void Addon::mergeModuleData(ModuleEvent& event) {
    if (packages)
        packages->mergeModuleData(*this, event);
}

[[gnu::hot]] bool Addon::handleHostEvent(Event& event) {
    auto* project = asProjectEvent(event);
    if (!project)
        return false;
    switch (project->getCode()) {
    case 4:
    case 0x10000:
        loadPreferences(0);
        setUpProjectLibrary();
        break;
    case 1:
        setUpProjectLibrary();
        break;
    // With package support the helper does the closing work; without it the project's packages are
    // reset directly, provided there is a project.
    case 32:
        if (packages)
            packages->projectClosed(*this);
        else if (Host::instance().project)
            Host::instance().project->resetPackages();
        break;
    case 64:
        // Other add-ons are detached from this one's link here, before the subscribers get the
        // event. A new link follows at once, because leaveLink leaves the pointer null.
        leaveLink();
        makeOwnLink();
        break;
    case 0x200000:
        if (usesPresets())
            reloadLibrary();
        break;
    default:
        break;
    }
    // False in every case, so the subscribers also receive the events handled here.
    return false;
}

[[gnu::hot]] bool Addon::afterHostEvent(Event& event) {
    if (event.type.category != hostevent::Category)
        return false;
    if (event.type.kind == hostevent::Project) {
        if (auto* project = asProjectEvent(event)) {
            const std::int32_t code = project->getCode();
            // Runs after the subscribers, so what they change in answer to the event is still
            // saved. Codes 8 and 0x8000 save context 0, and code 64 saves contexts 1 and 2, the
            // two that initialize loads.
            if (code == 8 || code == 0x8000) {
                savePreferences(0);
            } else if (code == 64) {
                savePreferences(1);
                savePreferences(2);
            }
        }
    } else if (event.type.kind == hostevent::Module) {
        // The cheap comparison of the kind comes first, so the cast is made for module events
        // alone, and of those just the value 1 leads to a merge.
        if (auto* module = dynamic_cast<ModuleEvent*>(&event); module && module->value == 1)
            mergeModuleData(*module);
    }
    return false;
}

} // namespace kestrova
