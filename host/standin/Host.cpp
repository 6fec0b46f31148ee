/*
 * Plays the host around its add-ons: it loads them, takes them through their life, delivers events
 * and user actions, and answers their requests. Calls into an add-on pass through callback, which
 * logs them, tracks nesting and turns exceptions into answers; many calls coming from add-ons are
 * wrapped in a Call, which logs them and applies injected failures. The process-wide areas hold
 * pointers and closures into the host, set in the constructor and taken back in the destructor.
 * Add-ons go through check, registration, initialisation and freeing before their library is
 * closed.
 */
#include "standin/Host.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <dlfcn.h>
#include <filesystem>
#include <sstream>

#include "standin/AddonPort.h"
#include "standin/CompactGuid.h"
#include "standin/ElementDatabaseAreas.h"
#include "standin/EnvironmentAreas.h"
#include "standin/HostOwnedValues.h"
#include "standin/IfcData.h"
#include "standin/ImageLibrary.h"
#include "standin/Memory.h"
#include "standin/ParamLists.h"
#include "standin/Polygon2DLibrary.h"
#include "standin/Unicode.h"

namespace standin {

using hostapi::Result;
namespace err = hostapi::err;

// The counterpart of fromUtf8 in the GDL driver: joins surrogate pairs, then encodes one code
// point at a time. A surrogate without its partner is handed to the encoder as it is.
std::string toUtf8(const hostapi::UniString& text) {
    std::string out;
    const auto& u = text.units;
    for (std::size_t i = 0; i < u.size(); ++i) {
        char32_t c = u[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < u.size() && u[i + 1] >= 0xDC00 && u[i + 1] <= 0xDFFF) {
            // For the units D83D and DE00, 0x3D shifted left by ten is 0xF400; with 0x200 and
            // 0x10000 added this gives U+1F600. The extra step of i skips the second half of the
            // pair.
            c = 0x10000 + ((c - 0xD800) << 10) + (u[i + 1] - 0xDC00);
            ++i;
        }
        // UTF-8 needs at most four bytes for a code point.
        char buf[4];
        out.append(buf, std::size_t(hostapi::utf8::encode(c, buf)));
    }
    return out;
}

// ---- LoadedAddon ----

LoadedAddon::LoadedAddon(Host& host, std::string name) : host_(host), name_(std::move(name)) {}
LoadedAddon::~LoadedAddon() = default;

// Walks the add-on's resource table and gives the first entry with this type and id. The pointer
// leads into the add-on's own data, so it must not be used after the add-on is unloaded.
const void* LoadedAddon::findResource(std::uint32_t type, std::int32_t id, std::uint32_t* size) const {
    // Set at once, so a caller that finds nothing reads a size of 0 with the null pointer.
    if (size)
        *size = 0;
    if (!entry_.resources)
        return nullptr;
    for (std::uint32_t i = 0; i < entry_.resources->count; ++i) {
        const auto& e = entry_.resources->entries[i];
        if (e.type == type && e.id == id) {
            if (size)
                *size = e.size;
            return e.data;
        }
    }
    return nullptr;
}

std::vector<std::string> LoadedAddon::stringList(std::int32_t listId) const {
    std::uint32_t size = 0;
    const void* data = findResource(hostapi::fourCC("STRS"), listId, &size);
    return decodeStringList(data, size);
}

std::string LoadedAddon::resourceString(std::int32_t listId, std::int32_t index) const {
    std::uint32_t size = 0;
    const void* data = findResource(hostapi::fourCC("STRS"), listId, &size);
    // The index counts from 1: index 1 reads the string at position 0. An index below 1 is stopped
    // here, before the subtraction could wrap round to a huge position, and one the decoder has no
    // string for gives an empty text.
    return index < 1 ? std::string() : decodeStringAt(data, size, std::size_t(index) - 1).value_or(std::string());
}

std::string LoadedAddon::environmentName() const {
    return toUtf8(environment_.name);
}
std::string LoadedAddon::environmentDescription() const {
    return toUtf8(environment_.description);
}

// ---- Host::Call ----

[[gnu::hot]] Host::Call::Call(Host& host, LoadedAddon* addon, std::string area, std::string service, std::string args)
    : host_(host), addon_(addon), area_(std::move(area)), service_(std::move(service)), args_(std::move(args)) {
    // Asked whether or not the log is on, so the rules' counters advance with each call. A call
    // without an add-on is checked under an empty name.
    rule_ = host_.injector_.check(area_, service_, addon_ ? addon_->name() : std::string());
    // A call made while the log is off is never completed into an entry made later.
    index_ = host_.log_.isEnabled() ? host_.log_.entries().size() : SIZE_MAX;
    // Entered before the service runs, so calls made inside it follow it in the log. The answer 0
    // is provisional until the entry is completed.
    host_.logEntry(area_, service_, addon_, args_, 0);
    if (rule_ && rule_->action == FailAction::Throw) {
        // A destructor doesn't run for an object whose constructor throws, so the entry has to be
        // completed here.
        host_.log_.complete(index_, args_ + " [injected throw]", 0);
        logged_ = true;
        throw InjectedFailure("injected failure of " + area_ + "/" + service_);
    }
}

[[gnu::hot]] Host::Call::~Call() {
    // Reached without done when an exception leaves the service or a path forgets to answer; the
    // entry then says so instead of showing a success.
    if (!logged_)
        host_.log_.complete(index_, args_ + " [did not return]", 0);
}

[[gnu::hot]] Result Host::Call::done(Result answer) {
    // The first answer stands: a second done leaves the entry alone. The answer is handed back so
    // that a service can end with a single return statement.
    if (!logged_) {
        host_.log_.complete(index_, rule_ ? args_ + " [injected]" : args_, answer);
        logged_ = true;
    }
    return answer;
}

// ---- Host ----

Host::Host() : Host(Options{}) {}

// Wires a new host into the process-wide areas. The closures below capture this, and the areas
// keep pointers to members, so the host must stay at one address and take them back before it
// goes.
Host::Host(Options options)
    : options_(options), guids_(options.guidSeed), memory_(std::make_unique<Memory>()),
      unicode_(std::make_unique<Unicode>()) {
    // The log and the injector each keep one bit of loud_, 1 and 2. While both are clear,
    // otherRequest can skip logging and injection with a single test.
    log_.watch(&loud_, 1);
    injector_.watch(&loud_, 2);
    installCoreRequests();
    installSettingsPages();
    // Drawn from the seeded sequence. reset draws it anew after reseeding, so the filter is there
    // again for the next test.
    model_.project.renovationFilter = guids_.next();
    const auto app = std::filesystem::temp_directory_path() / "kestrova-standin" / "Application";
    model_.specialFolders[6] = (std::filesystem::temp_directory_path() / "kestrova-standin" / "Data").string() + "/";
    model_.specialFolders[7] =
        (std::filesystem::temp_directory_path() / "kestrova-standin" / "Preferences").string() + "/";
    // The folders end in a slash, so a file name can be appended directly.
    model_.specialFolders[8] = app.string() + "/";
    environmentAreas().system.setClockSource([this] { return clock_.now(); });
    // Units ('GPRF') and the location dialog ('SLPD') answer through the one dispatcher, and the
    // file, code-page and system areas write into the one call log.
    installEnvironmentRequests(dispatcher_);
    installCompactGuidRequests(dispatcher_);
    // The areas don't know which add-on called them, so these entries carry no add-on name.
    environmentAreas().logger = [this](const std::string& area, const std::string& service, const std::string& args,
                                       Result answer) { logEntry(area, service, nullptr, args, answer); };
    environmentAreas().injector = [this](const std::string& area, const std::string& service) -> Result {
        // The name is empty here, so a rule limited to one add-on never fires for these areas.
        const auto rule = injector_.check(area, service, std::string());
        // 0 means that no failure fires, so a rule that answers 0 is turned into General. The
        // rule's action is not looked at: a Throw rule answers its code here as well.
        return rule ? (rule->answer != 0 ? rule->answer : err::General) : 0;
    };
    // Element notifications reach the add-ons through the same scheduler as every other callback.
    elementAreas().elements.setScheduler(
        [this](const void* owner, const char* kind, const std::function<Result()>& body) -> Result {
            // Static, so that a frequent notification doesn't build the same strings each time.
            static const std::string element = "element", noArgs;
            for (const auto& a : addons_)
                if (a.get() == owner) {
                    if (kind && std::strcmp(kind, "element") != 0)
                        return callback(*a, kind, noArgs, body);
                    return callback(*a, element, noArgs, body);
                }
            // An owner that is not a loaded add-on is called directly: no log entry, no nesting
            // and no catching of exceptions.
            return body();
        });
    elementAreas().elements.setPartBox([this](std::int32_t part, const std::vector<PartParameter>& parameters,
                                              const hostapi::Coord& position) -> std::optional<hostapi::Box> {
        // A part without a box rule gives no box rather than an empty one.
        if (const NamedBehaviour named = library_.inheritedBehaviour(part); named.box)
            return named.box(parameters, position);
        return std::nullopt;
    });
    // The element areas' calls go through the one call log and failure injector, and the element
    // database serves the views of this host's project.
    elementAreas().gate = [this](const void* owner, const char* area, const char* service,
                                 const std::function<Result()>& body) -> Result {
        // Stays null when the owner is not a loaded add-on; the call is then logged and checked
        // without a name.
        LoadedAddon* caller = nullptr;
        for (const auto& a : addons_)
            if (a.get() == owner)
                caller = a.get();
        Call c(*this, caller, area, service);
        // With an injected failure the body is not run. The empty kind still answers NoError, so
        // the caller sees a success that brought no data.
        if (c.failed())
            return c.done(c.empty() ? err::NoError : c.injected());
        return c.done(body());
    };
    // These addresses stay valid over reset and newProject, because both assign to the model in
    // place instead of replacing the object.
    elementAreas().elements.attachRegistry(&model_.project.views);
    elementAreas().elements.attachStore(&model_.project.elements);
    elementAreas().elements.attachGroupSuspension(&model_.groupsSuspended);
    elementAreas().elements.setMemory(memory_.get());
    installDatabaseRequests(*this);
    installNavigatorRequests(*this);
    installDialogHooks();
    installInputRequests();
    installElementRequests(*this);
    installProjectServices(*this);
    elementAreas().attributes.setMemory(memory_.get());
    elementAreas().attributes.attachStore(&model_.project.attributes);
    installAttributeRequests(dispatcher_);
    library_.install(*this);
    installIfcRequests(dispatcher_);
    model3D_.install(*this);
    // The 3D model follows the stored objects and lamps whose parts have a body rule.
    elementAreas().elements.setStoreHook([this](const hostapi::Guid& guid, const StoredElement* element) {
        // A null element means that it left the store, so its body leaves the 3D model too.
        if (!element) {
            model3D_.dropElement(guid);
            return;
        }
        const std::int16_t type = element->record.header.typeID;
        if (type != hostapi::elemtype::Object && type != hostapi::elemtype::Lamp)
            return;
        // An element on a storey that is not in the list is placed at level 0.
        double level = 0.0;
        for (const StoreyEntry& storey : elementAreas().elements.registry().storeys)
            if (storey.index == element->record.header.floorIndex)
                level = storey.level;
        model3D_.applyBodyRule(guid, element->record, element->parameters, library_, level);
    });
}

Host::~Host() {
    // The add-ons are unloaded while the areas are still wired, because their FreeData callbacks
    // may call services, and those calls need the log, the memory and the stores. Taking the
    // wiring down first would leave them without these.
    reset();
    resetEnvironmentAreas();
    elementAreas().gate = nullptr;
    elementAreas().attributes.setMemory(nullptr);
    elementAreas().attributes.attachStore(nullptr);
    // Another host may have attached its own views since, and those must stay.
    if (&elementAreas().elements.registry() == &model_.project.views)
        elementAreas().elements.attachRegistry(nullptr);
    elementAreas().elements.attachStore(nullptr);
    elementAreas().elements.attachGroupSuspension(nullptr);
    elementAreas().elements.setStoreHook(nullptr);
    elementAreas().elements.setMemory(nullptr);
    resetElementAreas();
    imageLibrary().logger = nullptr;
}

[[gnu::hot]] void Host::logEntry(const std::string& area, const std::string& service, const LoadedAddon* addon,
                                 const std::string& args, Result answer) {
    if (!log_.isEnabled())
        return; // the log would drop it: no entry is put together
    // The depth and the name of the running undo step are taken at this moment, so an entry shows
    // the nesting it was made in, not the one it was completed in.
    LogEntry e;
    e.area = area;
    e.service = service;
    e.addon = addon ? addon->name() : std::string();
    e.args = args;
    e.answer = answer;
    e.depth = depth_;
    e.undoStep = undoName_;
    log_.add(std::move(e));
}

namespace {
// Under AddressSanitizer an add-on stays mapped after its dlclose: LeakSanitizer's scan at exit reads the
// dynamic thread-local storage of every module a thread has used, and crashes on that of unmapped ones.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kAddonLoadFlags = RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE;
#else
// Resolving all symbols at once makes a missing one fail in load, with a message, rather than in
// the middle of a later call. Local scope keeps the symbols of one add-on from serving another.
constexpr int kAddonLoadFlags = RTLD_NOW | RTLD_LOCAL;
#endif
} // namespace

// Opens a library, checks its two exports and attaches it. Each way out by exception gives the
// handle back, so a refused library leaves no reference behind.
LoadedAddon& Host::load(const std::string& path) {
    void* lib = dlopen(path.c_str(), kAddonLoadFlags);
    if (!lib) {
        const char* why = dlerror();
        throw LoadError(path + ": cannot be loaded: " + (why ? why : "unknown error"));
    }
    // dlopen gives the same handle for a library that is already open and counts one more
    // reference. The match reveals the double load, and dlclose takes back just that extra
    // reference.
    for (const auto& a : addons_)
        if (a->library_ == lib) {
            dlclose(lib);
            throw LoadError(path + ": is already loaded");
        }
    auto get = reinterpret_cast<hostapi::GetExportedFuncAddrsProc>(dlsym(lib, hostapi::ExportedFuncsName));
    auto set = reinterpret_cast<hostapi::SetImportedFuncAddrsProc>(dlsym(lib, hostapi::ImportedFuncsName));
    if (!get || !set) {
        dlclose(lib);
        throw LoadError(path + ": is not an add-on (it lacks " + hostapi::ExportedFuncsName + " or " +
                        hostapi::ImportedFuncsName + ")");
    }
    // The add-on is named after its file without folder and extension: "/tools/Stairs.so" becomes
    // "Stairs".
    auto addon = std::make_unique<LoadedAddon>(*this, std::filesystem::path(path).stem().string());
    addon->path_ = path;
    addon->library_ = lib;
    try {
        return attach(std::move(addon), get, set);
    } catch (...) {
        dlclose(lib);
        throw;
    }
}

LoadedAddon& Host::loadInProcess(hostapi::GetExportedFuncAddrsProc getExported,
                                 hostapi::SetImportedFuncAddrsProc setImported, const std::string& name) {
    // Without a library handle, the import function serves as the identity of an in-process
    // add-on.
    for (const auto& a : addons_)
        if (!a->library_ && a->setImported_ == setImported)
            throw LoadError(name + ": is already loaded");
    return attach(std::make_unique<LoadedAddon>(*this, name), getExported, setImported);
}

LoadedAddon& Host::attach(std::unique_ptr<LoadedAddon> addon, hostapi::GetExportedFuncAddrsProc getExported,
                          hostapi::SetImportedFuncAddrsProc setImported) {
    // The reference stays good after the move into addons_ below, since the object itself stays
    // where it is and just its owner changes.
    LoadedAddon& a = *addon;
    const Result got = getExported(&a.entry_);
    logEntry("entry", hostapi::ExportedFuncsName, &a, "", got);
    // Checked before the add-on joins the list, so the rest of the host can call the four
    // callbacks without testing them.
    if (got != err::NoError || a.entry_.interfaceVersion != hostapi::InterfaceVersion || !a.entry_.checkEnvironment ||
        !a.entry_.registerInterface || !a.entry_.initialize || !a.entry_.freeData)
        throw LoadError(a.name() + ": its entry record is not one of interface version " +
                        std::to_string(hostapi::InterfaceVersion) + " with four callbacks");
    std::uint32_t size = 0;
    if (a.entry_.resources)
        for (std::uint32_t i = 0; i < a.entry_.resources->count; ++i) {
            const auto& e = a.entry_.resources->entries[i];
            // The first entry of this type with at least 8 bytes counts: bytes 0 to 3 are the
            // developer id and 4 to 7 the local id, in the machine's byte order. memcpy is used
            // because the data need not be aligned.
            if (e.type == hostapi::fourCC("MDID") && e.size >= 8) {
                std::memcpy(&a.moduleId_.developerId, e.data, 4);
                std::memcpy(&a.moduleId_.localId, e.data + 4, 4);
                a.hasModuleId_ = true;
                break;
            }
        }
    (void)size;
    // Commands find their target by module id and stop at the first match, so a second add-on with
    // the same id could never be reached. Add-ons without an id are not compared.
    for (const auto& other : addons_)
        if (a.hasModuleId_ && other->hasModuleId_ && other->moduleId_ == a.moduleId_)
            throw LoadError(a.name() + ": has the module id of " + other->name());
    a.setImported_ = setImported;
    a.port_ = std::make_unique<AddonPort>(*this, a);
    a.table_.memory = memory_.get();
    a.table_.unicode = unicode_.get();
    installEnvironmentAreas(a.table_);
    installElementAreas(a.table_, &a);
    a.table_.polygons = &polygonLibrary();
    a.table_.images = &imageLibrary();
    a.port_->fill(a.table_);
    // Listed before its import function runs, so services called from there can already match the
    // owner to this add-on.
    addons_.push_back(std::move(addon));
    const Result set = setImported(&a.table_);
    logEntry("entry", hostapi::ImportedFuncsName, &a, "", set);
    // The answer of the import function is logged but doesn't hold the add-on back.
    a.state_ = AddonState::Ready;
    return a;
}

// Loads the add-ons of a folder. When one of them is refused the exception goes on to the caller,
// and those loaded before it stay loaded.
std::vector<LoadedAddon*> Host::loadFolder(const std::string& folder) {
    std::vector<std::string> paths;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(folder, ec))
        if (e.is_regular_file() && e.path().extension() == ".so")
            paths.push_back(e.path().string());
    // If the folder cannot be opened, the iterator is already at its end, so the loop does nothing
    // and the error is seen here.
    if (ec)
        throw LoadError(folder + ": cannot be read as a folder of add-ons");
    // A folder is listed in no fixed order; sorting by path makes the load order, and with it the
    // order of callbacks, repeatable.
    std::sort(paths.begin(), paths.end());
    std::vector<LoadedAddon*> loaded;
    for (const auto& p : paths) {
        // A GDL extension (it exports SetACEnvAddrs) is the GDL driver's, not an add-on. The check keeps the
        // library open while it is loaded, so that an add-on is initialised once.
        void* open = dlopen(p.c_str(), RTLD_NOW | RTLD_LOCAL);
        const bool gdlExtension = open && dlsym(open, "SetACEnvAddrs");
        try {
            if (!gdlExtension)
                loaded.push_back(&load(p));
        } catch (...) {
            if (open)
                dlclose(open);
            throw;
        }
        // Gives back the reference of the check alone; an add-on that was loaded holds its own.
        if (open)
            dlclose(open);
    }
    return loaded;
}

LoadedAddon* Host::find(const std::string& name) {
    for (const auto& a : addons_)
        if (a->name() == name)
            return a.get();
    return nullptr;
}

LoadedAddon* Host::find(hostapi::ModuleId id) {
    for (const auto& a : addons_)
        if (a->hasModuleId_ && a->moduleId_ == id)
            return a.get();
    return nullptr;
}

// Looks through the whole stack of running callbacks, so it is also true in a menu or command
// callback nested inside a project event.
bool Host::insideNotification() const {
    for (const auto& d : deliveries_)
        if (d.kind == "project")
            return true;
    return false;
}

// The way into add-on code: notes the delivery, logs it, runs body and turns an exception into the
// answer General. Because nothing is thrown past this point, the depth and the delivery stack are
// restored on each way out.
[[gnu::hot]] Result Host::callback(LoadedAddon& addon, const std::string& service, const std::string& args,
                                   const std::function<Result()>& body) {
    ++depth_;
    deliveries_.push_back({service, addon.name()});
    // The position the next entry will take. It has to be read before logEntry, and SIZE_MAX marks
    // that there is no entry to complete.
    const std::size_t index = log_.isEnabled() ? log_.entries().size() : SIZE_MAX;
    logEntry("callback", service, &addon, args, 0);
    Result r = 0;
    std::string note;
    try {
        r = body();
    } catch (const std::exception& e) {
        note = std::string(" [threw: ") + e.what() + "]";
        r = err::General;
    } catch (...) {
        note = " [threw]";
        r = err::General;
    }
    if (index != SIZE_MAX) // the entry's text is put together only for an entry the log holds
        log_.complete(index, note.empty() ? args : args + note, r);
    deliveries_.pop_back();
    --depth_;
    return r;
}

Result Host::checkEnvironment(LoadedAddon& addon) {
    // A fresh record, so the name and description of an earlier life don't show through when the
    // add-on fills in less this time.
    addon.environment_ = hostapi::EnvironmentRecord{};
    addon.environment_.hostKind = options_.hostKind;
    const Result r = callback(addon, "CheckEnvironment", "host kind " + std::to_string(options_.hostKind),
                              [&] { return addon.entry_.checkEnvironment(&addon.environment_); });
    // The answer is kept for the caller to look at; the state moves on whatever it is.
    addon.checkAnswer_ = r;
    addon.state_ = AddonState::Checked;
    return r;
}

Result Host::registerInterface(LoadedAddon& addon) {
    const Result r = callback(addon, "RegisterInterface", "", [&] { return addon.entry_.registerInterface(); });
    // Runs after the add-on's own registration, and also when that answered with an error.
    addBuiltInParts(addon);
    addon.state_ = AddonState::Registered;
    return r;
}

Result Host::initialize(LoadedAddon& addon) {
    const Result r = callback(addon, "Initialize", "", [&] { return addon.entry_.initialize(); });
    addon.state_ = AddonState::Initialized;
    return r;
}

Result Host::freeData(LoadedAddon& addon) {
    // Tasks are cancelled before FreeData, so none of them can run for an add-on that has let go
    // of its data.
    cancelTasksOf(addon);
    const Result r = callback(addon, "FreeData", "", [&] { return addon.entry_.freeData(); });
    // A life ends here: the host forgets what the add-on registered and installed, so that a second
    // life registers and installs afresh and nothing points into a library about to be unloaded.
    addon.menus_.clear();
    addon.commands_.clear();
    addon.commandUses_.clear();
    addon.projectMask_ = 0;
    addon.projectHandler_ = nullptr;
    addon.moduleDataRegistered_ = false;
    addon.mergeHandler_ = nullptr;
    addon.tools_.clear();
    addon.toolChangeHandler_ = nullptr;
    addon.toolChangeInstalls_ = 0;
    addon.defaultsHandler_ = nullptr;
    addon.defaultsFilters_.clear();
    forgetElementHandlers(&addon);
    addon.state_ = AddonState::Freed;
    return r;
}

// The three steps follow each other whatever they answer. A caller that wants to stop at a refused
// check has to call the steps one by one.
void Host::startUp(LoadedAddon& addon) {
    checkEnvironment(addon);
    registerInterface(addon);
    initialize(addon);
}

void Host::startUpAll() {
    // Works on a copy of the list, because a callback that loads an add-on would upset a loop over
    // addons_. Such a late add-on is not started here.
    std::vector<LoadedAddon*> all;
    for (const auto& a : addons_)
        all.push_back(a.get());
    // One step for all before the next step for any, so by the time an add-on is initialised the
    // others have registered what they offer.
    for (auto* a : all)
        checkEnvironment(*a);
    for (auto* a : all)
        registerInterface(*a);
    for (auto* a : all)
        initialize(*a);
}

void Host::unload(LoadedAddon& addon) {
    // An add-on that was never started, or is already freed, gets no FreeData.
    if (addon.state_ != AddonState::Freed && addon.state_ != AddonState::Loaded && addon.state_ != AddonState::Ready)
        freeData(addon);
    // A second time, because FreeData itself may have queued tasks.
    cancelTasksOf(addon);
    // Read out now, since erasing the add-on below destroys the record that holds it.
    void* lib = addon.library_;
    forgetElementHandlers(&addon);
    std::erase_if(settingsPages_, [&](const SettingsPage& page) { return page.addon == &addon; });
    std::erase_if(settingsHandlers_, [&](const SettingsHandler& handler) { return handler.addon == &addon; });
    elementAreas().ports.erase(&addon);
    elementAreas().areaPorts.erase(&addon);
    logEntry("entry", "unload", &addon, addon.path_, 0);
    auto it = std::find_if(addons_.begin(), addons_.end(), [&](const auto& p) { return p.get() == &addon; });
    if (it != addons_.end())
        addons_.erase(it);
    // Comes last: the record and the handlers that point into the library have to be gone before
    // its code is unmapped.
    if (lib)
        dlclose(lib);
}

void Host::quit() {
    // The event goes out while the add-ons are still alive; they are then freed in the reverse of
    // their load order, so a later one can still rely on those before it. They stay loaded until
    // unload or reset.
    raiseProjectEvent(hostapi::projectevent::Quit);
    for (auto it = addons_.rbegin(); it != addons_.rend(); ++it)
        if ((*it)->state_ != AddonState::Freed && (*it)->state_ != AddonState::Ready)
            freeData(**it);
}

void Host::reset() {
    // unload removes the add-on from the list, so the loop takes the last one until none is left.
    // This comes first because FreeData may still use the model, the log and the parameter lists.
    while (!addons_.empty())
        unload(*addons_.back());
    // What is left belongs to no loaded add-on, but still has to be cancelled so that it can
    // release what it holds.
    for (auto& t : tasks_)
        if (t.cancel)
            t.cancel();
    tasks_.clear();
    // Lists that add-ons never gave back are freed here.
    for (const auto* l : paramLists_)
        delete l;
    paramLists_.clear();
    model_ = Model{};
    guids_.reseed(options_.guidSeed);
    model_.project.renovationFilter = guids_.next();
    library_.reset();
    ifcStore().clear();
    model3D_.reset();
    input_.reset();
    injector_.clear();
    // Cleared after the unloading, so the entries this wrote are dropped as well.
    log_.clear();
    clock_ = Clock{};
    depth_ = 0;
    deliveries_.clear();
    undoDepth_ = 0;
    undoName_.clear();
    settingsPages_.clear();
    settingsHandlers_.clear();
    settingsCalls_.clear();
}

// Takes out the tasks the add-on queued and those aimed at it. cancel runs before the erase, since
// the task it belongs to is destroyed there.
void Host::cancelTasksOf(LoadedAddon& addon) {
    for (auto it = tasks_.begin(); it != tasks_.end();) {
        if (it->caller == &addon || it->target == &addon) {
            logEntry("eventloop", "cancelled", &addon, it->description, err::Cancelled);
            if (it->cancel)
                it->cancel();
            it = tasks_.erase(it);
        } else {
            ++it;
        }
    }
}

// Runs tasks from the front and gives their number. Tasks queued meanwhile are run in the same
// round, so with a negative maxTasks, which means no limit, a task that keeps queueing another
// never lets it end.
int Host::runPendingTasks(int maxTasks) {
    int n = 0;
    while (!tasks_.empty() && (maxTasks < 0 || n < maxTasks)) {
        // Moved out of the queue before it runs, because the task may add to the queue or cancel
        // tasks.
        PendingTask t = std::move(tasks_.front());
        tasks_.pop_front();
        logEntry("eventloop", "run", t.caller, t.description, 0);
        if (t.run)
            t.run();
        ++n;
    }
    return n;
}

// ---- user actions ----

Result Host::deliverMenu(LoadedAddon& addon, MenuRecord& menu, std::int32_t itemIndex) {
    const std::string args = std::to_string(menu.menuResId) + "/" + std::to_string(itemIndex);
    const auto state = model_.menuItems.find({addon.name(), menu.menuResId, itemIndex});
    // Items count from 1. An item with no stored state counts as enabled.
    if (itemIndex < 1 || std::size_t(itemIndex) > menu.items.size() ||
        (state != model_.menuItems.end() && (state->second.flags & hostapi::menuflag::Disabled))) {
        logEntry("user", "chooseMenuItem", &addon, args + " [not available]", err::General);
        return err::General;
    }
    if (!menu.handler) {
        logEntry("user", "chooseMenuItem", &addon, args + " [no handler]", err::General);
        return err::General;
    }
    logEntry("user", "chooseMenuItem", &addon, args, 0);
    // A copy, because the handler may clear or change the menu it was taken from while it runs.
    auto handler = menu.handler;
    const hostapi::MenuParams params{menu.menuResId, itemIndex};
    return callback(addon, "menu", args, [&] { return handler(&params); });
}

Result Host::chooseMenuItem(std::int16_t menuResId, std::int32_t itemIndex) {
    for (const auto& a : addons_) {
        // Menu ids can repeat between add-ons; the one loaded first wins. The overload that takes
        // an add-on settles this.
        auto it = a->menus_.find(menuResId);
        if (it != a->menus_.end())
            return deliverMenu(*a, it->second, itemIndex);
    }
    logEntry("user", "chooseMenuItem", nullptr, std::to_string(menuResId) + " [no such menu]", err::General);
    return err::General;
}

Result Host::chooseMenuItem(LoadedAddon& addon, std::int16_t menuResId, std::int32_t itemIndex) {
    auto it = addon.menus_.find(menuResId);
    if (it == addon.menus_.end()) {
        logEntry("user", "chooseMenuItem", &addon, std::to_string(menuResId) + " [no such menu]", err::General);
        return err::General;
    }
    return deliverMenu(addon, it->second, itemIndex);
}

static std::string menuLabel(const std::string& text) {
    // Cuts the text at the first caret and then drops blanks before it: "Place Lamp ^L" becomes
    // "Place Lamp". Without a caret the whole text is kept, since substr accepts npos as a length.
    std::string s = text.substr(0, text.find('^'));
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.pop_back();
    return s;
}

Result Host::chooseMenuItem(const std::string& itemText) {
    for (const auto& a : addons_)
        for (auto& [id, menu] : a->menus_)
            for (std::size_t i = 0; i < menu.items.size(); ++i) {
                const auto state = model_.menuItems.find({a->name(), id, std::int32_t(i + 1)});
                // A text set while running replaces the one from the resource, so the item is
                // found by what the user would see. The first match is final, even when it turns
                // out to be disabled.
                const std::string shown =
                    state != model_.menuItems.end() && !state->second.text.empty() ? state->second.text : menu.items[i];
                if (menuLabel(shown) == itemText)
                    return deliverMenu(*a, menu, std::int32_t(i + 1));
            }
    logEntry("user", "chooseMenuItem", nullptr, "\"" + itemText + "\" [no such item]", err::General);
    return err::General;
}

// Tells the add-ons whose mask holds this event's bit and gives the number told. Their answers go
// to the log alone and stop nothing.
int Host::raiseProjectEvent(std::int32_t code, std::int32_t param) {
    // Chosen before the first call, so a handler installed during the event doesn't hear of it.
    std::vector<LoadedAddon*> targets;
    for (const auto& a : addons_)
        if (a->projectHandler_ && (a->projectMask_ & std::uint32_t(code)))
            targets.push_back(a.get());
    std::ostringstream args;
    args << "0x" << std::hex << code;
    logEntry("notify", "project", nullptr, args.str(), 0);
    int n = 0;
    for (auto* a : targets) {
        if (!a->projectHandler_) // freed meanwhile
            continue;
        auto handler = a->projectHandler_;
        callback(*a, "project", args.str(), [&] { return handler(code, param); });
        ++n;
    }
    return n;
}

bool Host::bringToFront(std::int32_t kind, const hostapi::Guid& guid) {
    std::string args = "kind " + std::to_string(kind);
    if (!guid.isNull())
        args += " " + hostapi::guidToText(guid);
    Call call(*this, nullptr, "user", "bringToFront", args);
    if (call.failed()) {
        call.done(call.injected());
        return false;
    }
    if (!model_.project.views.bringToFront(kind, guid)) {
        call.done(err::General);
        return false;
    }
    // Completed before the event is raised, so the entry has its answer before the handlers add
    // theirs.
    call.done(err::NoError);
    raiseProjectEvent(hostapi::projectevent::ChangeWindow);
    return true;
}

void Host::pickTool(std::int16_t type, std::uint32_t subtype) {
    // Set before the handlers are told, so one that asks for the active tool gets the new one.
    model_.activeTool.typeId = type;
    model_.activeTool.variation = subtype;
    std::vector<LoadedAddon*> targets;
    for (const auto& a : addons_)
        if (a->toolChangeHandler_)
            targets.push_back(a.get());
    const std::string args = "type " + std::to_string(type) + " '" + fourCCText(subtype) + "'";
    logEntry("notify", "tool", nullptr, args, 0);
    const hostapi::ToolKindRecord kind{std::uint32_t(std::uint8_t(type)), subtype};
    for (auto* a : targets) {
        auto handler = a->toolChangeHandler_;
        if (!handler) // freed meanwhile
            continue;
        callback(*a, "tool", args, [&] { return handler(kind); });
    }
}

// Places an element as a user would with the tool's current defaults, while the given keys are
// held. Gives the null guid when the tool has no defaults.
hostapi::Guid Host::placeWithTool(std::int16_t type, std::uint32_t variation, hostapi::Coord at,
                                  const std::vector<std::pair<std::string, double>>& values,
                                  const std::vector<int>& keys) {
    const ToolDefault* tool = model_.project.findToolDefault(type, variation);
    if (!tool)
        return hostapi::Guid{};
    ElementDatabase& elements = elementAreas().elements;
    // A copy: type, position and parameter values are changed for this element, and the tool's
    // defaults stay as they are.
    hostapi::ElementRecord record = tool->record;
    record.header.typeID = type;
    record.header.variationID = variation;
    record.header.floorIndex = elements.registry().currentStorey;
    record.object.position = at;
    std::vector<PartParameter> parameters = tool->parameters;
    assignParameterValues(parameters, values);
    System& system = environmentAreas().system;
    // The keys are down just for the creation, so that notifications delivered inside it can read
    // them.
    for (int key : keys)
        system.setKeyDown(key, true);
    const hostapi::Guid made = elements.userCreates(record, tool->memo, std::move(parameters), tool->userData);
    for (int key : keys)
        system.setKeyDown(key, false);
    return made;
}

void Host::deliverToolDefaults(LoadedAddon* except, std::int16_t type, std::uint32_t variation) {
    const hostapi::ToolKindRecord kind{std::uint32_t(std::uint8_t(type)), variation};
    auto matches = [&kind](const LoadedAddon& a) {
        // An empty filter lets each tool through; a filled one has to agree in both type and
        // subtype. An add-on with a handler but no filter is not told.
        for (const auto& filter : a.defaultsFilters_)
            if (!filter || (std::uint8_t(filter->type) == kind.type && filter->subtype == kind.subtype))
                return true;
        return false;
    };
    std::vector<LoadedAddon*> targets;
    for (const auto& a : addons_)
        if (a.get() != except && a->defaultsHandler_ && matches(*a))
            targets.push_back(a.get());
    const std::string args = "defaults type " + std::to_string(type) + " '" + fourCCText(variation) + "'";
    logEntry("notify", "tool", nullptr, args, 0);
    for (auto* a : targets) {
        auto handler = a->defaultsHandler_;
        if (!handler)
            continue;
        // While this is above 0, toolDefaultsChanged queues writes instead of delivering them,
        // which keeps handlers from nesting inside one another.
        ++defaultsDelivering_;
        callback(*a, "tool", args, [&] { return handler(kind); });
        --defaultsDelivering_;
    }
}

void Host::toolDefaultsChanged(LoadedAddon* writer, std::int16_t type, std::uint32_t variation) {
    if (defaultsDelivering_ > 0) {
        // Told when the delivery ends, and never to the add-on that wrote.
        defaultsWrites_.emplace_back(writer, type, variation);
        return;
    }
    // A write from outside a delivery is told to its writer too, as no one is left out here.
    deliverToolDefaults(nullptr, type, variation);
    for (int round = 0; !defaultsWrites_.empty(); ++round) {
        // Two add-ons that answer each other's writes would go on for ever. After 64 rounds, 0 to
        // 63, the remaining writes are dropped and the flag records it.
        if (round == 64) {
            toolDefaultsOverflow_ = true;
            defaultsWrites_.clear();
            break;
        }
        // Taken out first, because the deliveries below add new writes to defaultsWrites_; those
        // wait for the next round.
        const auto writes = std::move(defaultsWrites_);
        defaultsWrites_.clear();
        for (const auto& [by, t, v] : writes)
            deliverToolDefaults(by, t, v);
    }
}

void Host::newProject() {
    if (model_.project.open)
        raiseProjectEvent(hostapi::projectevent::Close);
    // The filter's guid belongs to the host rather than to one project, so it is carried over the
    // fresh model.
    const auto filter = model_.project.renovationFilter;
    model_.project = ProjectModel{};
    model_.project.renovationFilter = filter;
    raiseProjectEvent(hostapi::projectevent::New);
}

std::vector<hostapi::Guid> Host::openProject(const std::string& path) {
    if (model_.project.open)
        raiseProjectEvent(hostapi::projectevent::Close);
    // Recounted before the Open event, so handlers already see the new figures. The guids this
    // gave are returned to the caller.
    std::vector<hostapi::Guid> recounted = recountOnLoad(model_.project.elements.elements);
    model_.project.open = true;
    model_.project.untitled = false;
    model_.project.location = path;
    elementAreas().elements.storedAll();
    raiseProjectEvent(hostapi::projectevent::Open);
    return recounted;
}

void Host::saveProject() {
    // Raised before the writer runs, so what handlers store now still gets into the file; Save
    // follows once it is written.
    raiseProjectEvent(hostapi::projectevent::PreSave);
    if (projectWriter)
        projectWriter(model_.project.location);
    raiseProjectEvent(hostapi::projectevent::Save);
}

void Host::closeProject() {
    raiseProjectEvent(hostapi::projectevent::Close);
    // Changed after the event, so a handler can still read the module data of the project being
    // closed.
    model_.project.open = false;
    model_.project.moduleData.clear();
}

Result Host::callCommand(hostapi::ModuleId target, std::uint32_t code, std::int32_t version, hostapi::ParamList* params,
                         void* resultData, bool silent, LoadedAddon* caller) {
    std::ostringstream args;
    args << fourCCText(code) << " v" << version << " to " << target.developerId << "/" << target.localId;
    Call c(*this, caller, "commands", "callCommand", args.str());
    if (c.failed())
        return c.done(c.injected());
    LoadedAddon* a = find(target);
    if (!a)
        return c.done(err::MissingModule);
    // Code and version have to match together: a command registered as version 1 is not found for
    // version 2.
    auto it = a->commands_.find({code, version});
    if (it == a->commands_.end() || !it->second.handler)
        return c.done(err::MissingCommand);
    // Copied, because the command may change the add-on's registrations while it runs.
    auto handler = it->second.handler;
    return c.done(callback(*a, "command", args.str(), [&] { return handler(params, resultData, silent); }));
}

// The completion function gives no answer of its own, so the wrapper supplies NoError. An
// exception in it ends in the log and not with the caller.
void Host::callbackCompletion(LoadedAddon& caller, hostapi::ParamList* params, Result answer,
                              hostapi::CommandCompletionProc completion) {
    callback(caller, "completion", std::to_string(answer), [&] {
        completion(params, answer);
        return err::NoError;
    });
}

// Lets the add-on merge two blocks into one. The sources are copied into memory handles, an absent
// one is passed as null, and the result replaces the stored block when the handler answers
// NoError.
Result Host::mergeModuleData(LoadedAddon& addon, std::int32_t mode, const ModuleBlock* source1,
                             const ModuleBlock* source2, bool withDestination) {
    if (!addon.mergeHandler_) {
        logEntry("moduleData", "merge", &addon, "[no merge handler]", err::General);
        return err::General;
    }
    auto makeRecord = [&](const ModuleBlock* b, hostapi::ModuleData& r) {
        if (!b)
            return;
        r.dataVersion = b->dataVersion;
        r.platformSign = b->platformSign;
        r.dataHandle = memory_->allocateHandle(std::int64_t(b->bytes.size()));
        // The allocation can fail, and an empty block has nothing to copy.
        if (r.dataHandle && !b->bytes.empty())
            std::memcpy(*r.dataHandle, b->bytes.data(), b->bytes.size());
    };
    hostapi::ModuleData s1, s2, dest;
    makeRecord(source1, s1);
    makeRecord(source2, s2);
    auto handler = addon.mergeHandler_;
    const Result r = callback(addon, "merge", "mode " + std::to_string(mode), [&] {
        return handler(mode, "", source1 ? &s1 : nullptr, source2 ? &s2 : nullptr, withDestination ? &dest : nullptr);
    });
    if (withDestination && r == err::NoError) {
        ModuleBlock b;
        b.dataVersion = dest.dataVersion;
        b.platformSign = dest.platformSign;
        // A handler that leaves the destination without a handle stores a block with no bytes.
        const std::int64_t n = dest.dataHandle ? memory_->getHandleSize(dest.dataHandle) : 0;
        if (n > 0)
            b.bytes.assign(*dest.dataHandle, *dest.dataHandle + n);
        model_.project.moduleData[{addon.moduleId_.developerId, addon.moduleId_.localId, ""}] = std::move(b);
    }
    // All three handles end here whatever the answer was, also the one the handler made for the
    // destination; its bytes were copied above.
    for (auto* h : {s1.dataHandle, s2.dataHandle, dest.dataHandle})
        if (h)
            memory_->killHandle(h);
    return r;
}

hostapi::ParamList* Host::newParamList() {
    auto* l = new hostapi::ParamList;
    paramLists_.insert(l);
    return l;
}

void Host::freeParamList(hostapi::ParamList* list) {
    // Deletes just what newParamList gave out and still holds, so a null, foreign or already freed
    // pointer does nothing.
    if (paramLists_.erase(list))
        delete list;
}

[[gnu::hot]] Result Host::otherRequest(LoadedAddon* caller, std::uint64_t key, void* p1, void* p2, void* p3) {
    // The key carries the family in its upper 32 bits and the code in its lower 32. The detour is
    // taken when the log is on or a failure rule is held.
    if (loud_ != 0)
        return loggedRequest(caller, hostapi::Family(key >> 32), std::uint32_t(key), p1, p2, p3);
    return dispatcher_.dispatchOther(caller, key, p1, p2, p3);
}

Result Host::loggedRequest(LoadedAddon* caller, hostapi::Family family, std::uint32_t code, void* p1, void* p2,
                           void* p3) {
    Call c(*this, caller, "request", fourCCText(code), familyName(family));
    if (c.failed())
        return c.done(c.empty() ? err::NoError : c.injected());
    Request r = requestOf(caller, family, code, p1, p2, p3, log_.isEnabled());
    const Result answer = dispatcher_.dispatch(r);
    if (!r.args.empty())
        c.args() += " " + r.args;
    // A handler may give this answer too, so the note is added just when none is registered.
    if (answer == err::NoTableEntry && !dispatcher_.has(family, code))
        c.args() += " [no table entry]";
    return c.done(answer);
}

// Runs proc as one undo step named by the add-on. A call made inside a running step becomes part
// of it: one step, one name and one answer, those of the outer call.
Result Host::runUndoable(LoadedAddon& caller, const char* name, hostapi::UndoableProc proc, void* context) {
    const std::string undoName = name ? name : "";
    Call c(*this, &caller, "undo", "runUndoable", "\"" + undoName + "\"");
    if (c.failed())
        return c.done(c.injected());
    // No new undo step while an element notification is delivered (a running step is joined).
    if (undoDepth_ == 0 && elementAreas().elements.insideNotification())
        return c.done(err::Refused);
    // An exception becomes an answer here, so the depth and the name below are always set back. A
    // null proc counts as done.
    auto run = [&]() -> Result {
        try {
            return proc ? proc(context) : err::NoError;
        } catch (...) {
            return err::UndoableThrew;
        }
    };
    if (undoDepth_ > 0) { // joins the outer step
        c.args() += " [joins \"" + undoName_ + "\"]";
        return c.done(run());
    }
    UndoStep step;
    step.order = int(model_.undoSteps.size()) + 1;
    step.name = undoName;
    step.addon = caller.name();
    // Stored before proc runs, so the step already exists while it is under way; its answer is
    // filled in by index afterwards.
    model_.undoSteps.push_back(step);
    const std::size_t index = model_.undoSteps.size() - 1;
    ++undoDepth_;
    // From here on log entries carry this name, which ties them to the step. The entry of this
    // call was made before and doesn't.
    undoName_ = undoName;
    const Result r = run();
    --undoDepth_;
    undoName_.clear();
    model_.undoSteps[index].answer = r;
    return c.done(r);
}

std::int16_t Host::showAlert(LoadedAddon* caller, const AlertRecord& alert) {
    AlertRecord rec = alert;
    rec.addon = caller ? caller->name() : std::string();
    // An alert without buttons counts as having one, so there is always a valid answer.
    const auto buttons = std::int16_t(std::max<std::size_t>(1, rec.buttons.size()));
    std::string note;
    // Each alert uses up one queued answer; without one it takes the first button and is marked as
    // defaulted.
    if (model_.alertAnswers.empty()) {
        rec.answer = 1;
        rec.defaulted = true;
        note = " [no queued answer: 1]";
    } else {
        rec.answer = model_.alertAnswers.front();
        model_.alertAnswers.pop_front();
        if (rec.answer < 1 || rec.answer > buttons) {
            // The note is made before the answer is changed, so it shows the queued value. With
            // three buttons a queued 5 becomes 3 and a 0 becomes 1.
            note = " [queued answer " + std::to_string(rec.answer) + " has no button]";
            rec.answer = std::clamp<std::int16_t>(rec.answer, 1, buttons);
        }
    }
    model_.alerts.push_back(rec);
    logEntry("alerts", "alert", caller, "\"" + rec.title + "\" \"" + rec.largeText + "\"" + note, rec.answer);
    return rec.answer;
}

} // namespace standin
