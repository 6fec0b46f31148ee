#pragma once
// The stand-in host: loads add-ons (shared libraries through their two exports, or linked into the
// test in process), hands each its own service table, drives the four callbacks, and serves every
// request from one in-memory model. It is headless and deterministic, records everything in one call
// log, and fails any service on demand. This header is also the test API: make a host, load, run the
// life cycle, play user actions, read what happened.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "hostapi/AddonServices.h"
#include "hostapi/Commands.h"
#include "hostapi/Entry.h"
#include "hostapi/Menus.h"
#include "hostapi/ModuleData.h"
#include "hostapi/Notifications.h"
#include "hostapi/Resources.h"
#include "hostapi/ServiceTable.h"
#include "hostapi/ToolSettings.h"
#include "hostapi/Undo.h"
#include "standin/CallLog.h"
#include "standin/Clock.h"
#include "standin/Dispatcher.h"
#include "standin/FailureInjector.h"
#include "standin/InputArea.h"
#include "standin/LibraryParts.h"
#include "standin/Model.h"
#include "standin/Model3D.h"

namespace standin {

class Host;
class AddonPort;
class Memory;
class Unicode;

// A library that is not an add-on, or one that cannot be loaded.
struct LoadError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

enum class AddonState { Loaded, Ready, Checked, Registered, Initialized, Freed };

struct MenuRecord {
    std::int16_t menuResId = 0;
    std::int16_t promptResId = 0;
    std::int32_t value1 = 0, value2 = 0;
    hostapi::MenuHandlerProc handler = nullptr;
    std::vector<std::string> items; // texts of the items (string list items 3 ...), verbatim
};

struct CommandRecord {
    bool registered = false;
    hostapi::CommandHandlerProc handler = nullptr;
};

// One loaded add-on: its library, entry record, resources and identity, its own service table, and
// everything it registered and installed.
class LoadedAddon {
public:
    LoadedAddon(Host& host, std::string name);
    ~LoadedAddon();
    LoadedAddon(const LoadedAddon&) = delete;
    LoadedAddon& operator=(const LoadedAddon&) = delete;

    const std::string& name() const { return name_; }
    const std::string& path() const { return path_; }
    // Where the host says the library lies (its own file); an add-on loaded in process has none until a
    // test gives one.
    void setPath(std::string path) { path_ = std::move(path); }
    AddonState state() const { return state_; }
    bool hasModuleId() const { return hasModuleId_; }
    hostapi::ModuleId moduleId() const { return moduleId_; }
    const hostapi::EntryRecord& entry() const { return entry_; }
    hostapi::ServiceTable& table() { return table_; }

    // Resources of the add-on's module.
    const void* findResource(std::uint32_t type, std::int32_t id, std::uint32_t* size) const;
    std::vector<std::string> stringList(std::int32_t listId) const; // empty when missing
    std::string resourceString(std::int32_t listId, std::int32_t index) const;

    // What the life cycle produced.
    hostapi::Result checkAnswer() const { return checkAnswer_; } // the add-on type, or 0
    const hostapi::EnvironmentRecord& environment() const { return environment_; }
    std::string environmentName() const;        // UTF-8
    std::string environmentDescription() const; // UTF-8
    int keepLoadedCount() const { return keepLoaded_; }
    int registrationCount() const { return registrations_; }

    const std::map<std::int16_t, MenuRecord>& menus() const { return menus_; }
    const std::map<std::pair<std::uint32_t, std::int32_t>, CommandRecord>& commands() const { return commands_; }
    std::uint32_t projectMask() const { return projectMask_; }
    bool hasProjectHandler() const { return projectHandler_ != nullptr; }
    int projectHandlerInstalls() const { return projectInstalls_; }
    bool moduleDataRegistered() const { return moduleDataRegistered_; }
    bool hasMergeHandler() const { return mergeHandler_ != nullptr; }
    // The host tools it registered, in order, and its tool notifications: the one tool-change handler
    // (and how often it was installed) and the defaults filters (nullopt: every kind).
    const std::vector<hostapi::ToolRegistration>& tools() const { return tools_; }
    bool hasToolChangeHandler() const { return toolChangeHandler_ != nullptr; }
    int toolChangeInstalls() const { return toolChangeInstalls_; }
    const std::vector<std::optional<hostapi::ToolKindRecord>>& defaultsFilters() const { return defaultsFilters_; }

private:
    friend class Host;
    friend class AddonPort;

    Host& host_;
    std::string name_;
    std::string path_;
    void* library_ = nullptr;
    hostapi::SetImportedFuncAddrsProc setImported_ = nullptr;
    hostapi::EntryRecord entry_;
    hostapi::ModuleId moduleId_;
    bool hasModuleId_ = false;
    hostapi::ServiceTable table_;
    std::unique_ptr<AddonPort> port_;
    AddonState state_ = AddonState::Loaded;
    hostapi::EnvironmentRecord environment_;
    hostapi::Result checkAnswer_ = 0;
    int keepLoaded_ = 0;
    int registrations_ = 0;
    std::map<std::int16_t, MenuRecord> menus_;
    std::map<std::pair<std::uint32_t, std::int32_t>, CommandRecord> commands_;
    std::vector<std::tuple<hostapi::ModuleId, std::uint32_t, std::int32_t>> commandUses_;
    std::uint32_t projectMask_ = 0;
    hostapi::ProjectNotifyProc projectHandler_ = nullptr;
    int projectInstalls_ = 0;
    bool moduleDataRegistered_ = false;
    hostapi::ModuleMergeProc mergeHandler_ = nullptr;
    std::vector<hostapi::ToolRegistration> tools_;
    hostapi::ToolNotifyProc toolChangeHandler_ = nullptr;
    int toolChangeInstalls_ = 0;
    hostapi::ToolNotifyProc defaultsHandler_ = nullptr;
    std::vector<std::optional<hostapi::ToolKindRecord>> defaultsFilters_;
};

// A call from the event loop queue (deferred inter-add-on commands, later posted tasks).
struct PendingTask {
    std::string description;
    LoadedAddon* caller = nullptr;
    LoadedAddon* target = nullptr;
    std::function<void()> run;
    std::function<void()> cancel; // when the task is dropped (its add-on freed, the host reset)
};

class Host {
public:
    struct Options {
        std::int32_t hostKind = hostapi::hostkind::Host;
        std::uint64_t guidSeed = 1;
    };
    Host();
    explicit Host(Options options);
    ~Host(); // frees and unloads every add-on still loaded
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    // Loading. load binds the two exports of a shared library; loadInProcess takes them from an
    // add-on linked into the test. Both hand the add-on its service table (state Ready).
    LoadedAddon& load(const std::string& path);
    LoadedAddon& loadInProcess(hostapi::GetExportedFuncAddrsProc getExported,
                               hostapi::SetImportedFuncAddrsProc setImported, const std::string& name);
    // Every "*.so" of a folder in name order, GDL extensions passed over (GdlDriver loads those); any
    // other library that is not an add-on throws LoadError.
    std::vector<LoadedAddon*> loadFolder(const std::string& folder);
    LoadedAddon* find(const std::string& name);
    LoadedAddon* find(hostapi::ModuleId id);
    const std::vector<std::unique_ptr<LoadedAddon>>& addons() const { return addons_; }

    // The four callbacks, as the host calls them; each answer is logged.
    hostapi::Result checkEnvironment(LoadedAddon& addon);
    hostapi::Result registerInterface(LoadedAddon& addon);
    hostapi::Result initialize(LoadedAddon& addon);
    hostapi::Result freeData(LoadedAddon& addon);
    void startUp(LoadedAddon& addon); // check environment, register interface, initialise
    void startUpAll();
    void unload(LoadedAddon& addon); // free data when needed, then unload the library
    // The user quits: notification 64 to every add-on, then free data in reverse load order.
    void quit();
    // Back to a fresh host: unloads every add-on, clears the model, the log and the injector.
    void reset();

    // User actions.
    hostapi::Result chooseMenuItem(std::int16_t menuResId, std::int32_t itemIndex); // first add-on with the menu
    hostapi::Result chooseMenuItem(LoadedAddon& addon, std::int16_t menuResId, std::int32_t itemIndex);
    hostapi::Result chooseMenuItem(const std::string& itemText); // by the item's text before any "^" markup
    // Delivers a project notification to every add-on whose mask holds the code, in load order
    // (nested when another callback runs). Gives the number of deliveries.
    int raiseProjectEvent(std::int32_t code, std::int32_t param = 0);
    void newProject(); // 32 when a project is open, then 1
    // 32 when a project is open, then 4. The host recomputes the elements' polygon counts from their
    // memos first (they are its own values) and gives the elements whose given counts it replaced.
    std::vector<hostapi::Guid> openProject(const std::string& path);
    void saveProject();  // 8, then 16
    void closeProject(); // 32
    // The user brings a database's window to the front (kind and Guid as the registry finds them): it
    // becomes current as well, then every add-on asking for it gets project notification 0x80000. An
    // add-on's own 'CHWD' raises none. False, with nothing changed or raised, for a database the project
    // lacks (or when the injector fails "user" "bringToFront").
    bool bringToFront(std::int32_t kind, const hostapi::Guid& guid = {});
    // The user picks a tool: the tool-change notification to every add-on that installed it.
    void pickTool(std::int16_t type, std::uint32_t subtype);
    // The user places an element with the tool (type, variation) at a point of the current database: the
    // tool's default element (record, memo, parameters with the values the user set in the tool's
    // settings, data block), on the plan's current storey; in a section or elevation the view is its
    // home and the point is in the view's coordinates (x along the marker's direction from the project
    // origin, y the height). The keys (virtual key codes) are held down while the series is delivered
    // and released after it. The new element; the null Guid when the tool has no default.
    hostapi::Guid placeWithTool(std::int16_t type, std::uint32_t variation, hostapi::Coord at,
                                const std::vector<std::pair<std::string, double>>& values,
                                const std::vector<int>& keys = {});
    // The tool defaults of (type, variation) changed, written by writer (null: the host or the user):
    // the defaults notification to every add-on with a matching filter, once each. A write made while
    // such a notification is delivered reaches the other add-ons when the delivery ends, not the writer;
    // follow-ups stop after 64 rounds and set the overflow flag.
    void toolDefaultsChanged(LoadedAddon* writer, std::int16_t type, std::uint32_t variation);
    bool toolDefaultsOverflowed() const { return toolDefaultsOverflow_; }
    // ---- Pages of the element tool settings dialogs (SettingsPages.cpp) ----
    struct SettingsPage {
        LoadedAddon* addon = nullptr;
        hostapi::SettingsPanelRecord record;
    };
    struct SettingsHandler {
        LoadedAddon* addon = nullptr;
        hostapi::PanelHandlerRecord record;
    };
    const std::vector<SettingsPage>& settingsPages() const { return settingsPages_; }
    const std::vector<SettingsHandler>& settingsHandlers() const { return settingsHandlers_; }
    // Every call of the pages' tool-settings data, in order ("getUserData 5/0", "setDefaultElement 5/0", ...).
    const std::vector<std::string>& settingsCalls() const { return settingsCalls_; }
    // The tool's settings dialog with every page registered for it (a page of variation 0 serves every
    // variation) whose add-on installed its handler: the working copy of the tool's default, the pages
    // made, opened and played, and on OK the copy made the default. Nothing (no dialog) without a page;
    // else whether the dialog was accepted.
    std::optional<bool> openToolSettingsDialog(std::int16_t type, std::uint32_t variation);
    // The dialog open now sends its pages the idle notice; false when none is open.
    bool sendSettingsIdle();
    // The user sets a parameter of the open dialog's element (a text, or a number for the first cell of
    // any other type): the dialog's pages get the element-changed notice. False without a dialog or such
    // a parameter.
    bool editSettingsParameter(const std::string& name, const std::string& value);
    // The host calling an add-on's command directly (as another add-on would).
    hostapi::Result callCommand(hostapi::ModuleId target, std::uint32_t code, std::int32_t version,
                                hostapi::ParamList* params, void* resultData, bool silent = true,
                                LoadedAddon* caller = nullptr);
    int runPendingTasks(int maxTasks = -1); // gives the number run
    // The module-data merge (teamwork receive): calls the add-on's merge handler with the two sources
    // (null: none) and, with a destination, stores what the handler wrote there as its block "".
    hostapi::Result mergeModuleData(LoadedAddon& addon, std::int32_t mode, const ModuleBlock* source1,
                                    const ModuleBlock* source2, bool withDestination = true);
    std::size_t pendingTaskCount() const { return tasks_.size(); }
    const std::deque<PendingTask>& pendingTasks() const { return tasks_; }

    // Answers the user gives.
    void queueAlertAnswer(std::int16_t button) { model_.alertAnswers.push_back(button); }
    void queueLayerChoice(std::int16_t layerIndex) { model_.layerChoices.push_back(layerIndex); }

    // Parameter lists the host made (what 'ICLP' gives), for tests that call commands.
    hostapi::ParamList* newParamList();
    void freeParamList(hostapi::ParamList* list);
    bool isParamList(const hostapi::ParamList* list) const { return paramLists_.count(list) > 0; }
    std::size_t liveParamLists() const { return paramLists_.size(); }

    // What happened, and the controls.
    Model& model() { return model_; }
    CallLog& log() { return log_; }
    FailureInjector& injector() { return injector_; }
    // The requests add-ons made through the dispatcher so far (benchmarks report them per item).
    std::size_t requestCount() const { return requestCount_; }
    Dispatcher& dispatcher() { return dispatcher_; }
    Clock& clock() { return clock_; }
    GuidGenerator& guids() { return guids_; }
    Memory& memory() { return *memory_; }
    // The library of library parts (fixtures, folders, behaviours and the exchange record).
    LibraryParts& library() { return library_; }
    Model3D& model3D() { return model3D_; }
    // The interactive input: its script of user steps, the requests and the rubber lines.
    InputArea& input() { return input_; }
    const std::vector<UndoStep>& undoSteps() const { return model_.undoSteps; }
    const std::vector<std::string>& reportLines() const { return model_.report; }
    const std::vector<std::string>& debugLines() const { return model_.debugOutput; }
    const std::vector<AlertRecord>& alerts() const { return model_.alerts; }
    const std::vector<LoadErrorRecord>& loadErrors() const { return model_.loadErrors; }
    int depth() const { return depth_; } // callbacks in progress
    // The callbacks in progress, outermost first: what kind ("menu", "project", "command", ...) and to
    // whom; insideNotification tells whether a notification is being delivered now.
    // A running callback; both texts outlive it (the callback's service and the add-on's name).
    struct Delivery {
        std::string_view kind;
        std::string_view addon;
    };
    const std::vector<Delivery>& deliveries() const { return deliveries_; }
    bool insideNotification() const;
    const std::string& currentUndoStep() const { return undoName_; }
    std::int32_t hostKind() const { return options_.hostKind; }
    void setHostKind(std::int32_t kind) { options_.hostKind = kind; }

    // Hooks the runner sets: reading a project file at 'OPEN' and writing one at 'SAVE'.
    std::function<hostapi::Result(const std::string& path)> projectReader;
    std::function<hostapi::Result(const std::string& path)> projectWriter;

    // Services the per-add-on ports call (through the log and the injector).
    struct Call;
    // With the log off and no failure to inject there is no entry to put together: the request goes
    // straight to its handler, through the dispatcher's remembered direct form when it has one.
    hostapi::Result request(LoadedAddon* caller, hostapi::Family family, std::uint32_t code, void* p1, void* p2,
                            void* p3) {
        ++requestCount_;
        if (quietRemembered(family, code)) [[likely]]
            return dispatcher_.callRemembered(family, code, p1, p2, p3);
        return otherRequest(caller, Dispatcher::keyOf(family, code), p1, p2, p3);
    }
    hostapi::Result runUndoable(LoadedAddon& caller, const char* name, hostapi::UndoableProc proc, void* context);
    std::int16_t showAlert(LoadedAddon* caller, const AlertRecord& alert);
    void post(PendingTask task) { tasks_.push_back(std::move(task)); }
    void callbackCompletion(LoadedAddon& caller, hostapi::ParamList* params, hostapi::Result answer,
                            hostapi::CommandCompletionProc completion);
    void logEntry(const std::string& area, const std::string& service, const LoadedAddon* addon,
                  const std::string& args, hostapi::Result answer);

private:
    friend class AddonPort;
    static Request requestOf(LoadedAddon* caller, hostapi::Family family, std::uint32_t code, void* p1, void* p2,
                             void* p3, bool logged) {
        Request r;
        r.family = family;
        r.code = code;
        r.p1 = p1;
        r.p2 = p2;
        r.p3 = p3;
        r.caller = caller;
        r.logged = logged;
        return r;
    }
    // The quiet road's test: the log off, nothing to inject, and the code the dispatcher remembers.
    bool quietRemembered(hostapi::Family family, std::uint32_t code) const {
        return loud_ == 0 && dispatcher_.remembers(family, code);
    }
    // Every request but a quiet one of the remembered code: logged, or through Dispatcher::dispatchOther.
    hostapi::Result otherRequest(LoadedAddon* caller, std::uint64_t key, void* p1, void* p2, void* p3);
    // A request with its log entry and the failure injector's say.
    hostapi::Result loggedRequest(LoadedAddon* caller, hostapi::Family family, std::uint32_t code, void* p1, void* p2,
                                  void* p3);
    LoadedAddon& attach(std::unique_ptr<LoadedAddon> addon, hostapi::GetExportedFuncAddrsProc getExported,
                        hostapi::SetImportedFuncAddrsProc setImported);
    void cancelTasksOf(LoadedAddon& addon);
    hostapi::Result deliverMenu(LoadedAddon& addon, MenuRecord& menu, std::int32_t itemIndex);
    // Runs one callback into an add-on at depth + 1, logging it; an exception that escapes the
    // add-on answers err::General.
    hostapi::Result callback(LoadedAddon& addon, const std::string& service, const std::string& args,
                             const std::function<hostapi::Result()>& body);
    void installCoreRequests();
    // At the end of an add-on's register-interface pass: every FILE part its FLDR 128 lists joins the
    // library once, in a folder of the add-on's own, and each registered tool's defaults take its
    // template part (BuiltInParts.cpp).
    void addBuiltInParts(LoadedAddon& addon);
    void installDialogHooks();   // DialogHooks.cpp
    void installInputRequests(); // InputArea.cpp

    Options options_;
    Model model_;
    CallLog log_;
    FailureInjector injector_;
    // Bit 1 while the log records, bit 2 while the injector holds a rule (both keep it so): a request
    // takes the quiet road while it is 0.
    std::uint8_t loud_ = 0;
    std::size_t requestCount_ = 0;
    Dispatcher dispatcher_;
    Clock clock_;
    GuidGenerator guids_;
    std::unique_ptr<Memory> memory_;
    LibraryParts library_;
    Model3D model3D_;
    InputArea input_;
    std::unique_ptr<Unicode> unicode_;
    std::vector<std::unique_ptr<LoadedAddon>> addons_;
    std::deque<PendingTask> tasks_;
    std::set<const hostapi::ParamList*> paramLists_;
    int depth_ = 0;
    std::vector<Delivery> deliveries_;
    int undoDepth_ = 0;
    std::string undoName_;
    // The defaults notifications in delivery, and the writes made meanwhile (writer, type, variation).
    int defaultsDelivering_ = 0;
    std::vector<std::tuple<LoadedAddon*, std::int16_t, std::uint32_t>> defaultsWrites_;
    bool toolDefaultsOverflow_ = false;
    void deliverToolDefaults(LoadedAddon* except, std::int16_t type, std::uint32_t variation);
    void installSettingsPages();
    std::vector<SettingsPage> settingsPages_;
    std::vector<SettingsHandler> settingsHandlers_;
    std::vector<std::string> settingsCalls_;
    struct SettingsDialog;
    SettingsDialog* settingsDialog_ = nullptr; // the one open now
};

// A host service call as the ports make it: checks the injector (a Throw rule throws InjectedFailure
// here), and logs the answer once when done.
struct Host::Call {
    Call(Host& host, LoadedAddon* addon, std::string area, std::string service, std::string args = {});
    ~Call();
    bool failed() const { return rule_.has_value(); }
    bool empty() const { return rule_ && rule_->action == FailAction::Empty; }
    hostapi::Result injected() const { return rule_ ? rule_->answer : 0; }
    hostapi::Result done(hostapi::Result answer);
    std::string& args() { return args_; }

private:
    Host& host_;
    LoadedAddon* addon_;
    std::string area_, service_, args_;
    std::optional<FailureRule> rule_;
    std::size_t index_ = 0;
    bool logged_ = false;
};

std::string toUtf8(const hostapi::UniString& text);

// Where the add-ons' built-in parts are located: the folder of add-on n is kBuiltInFolder + n + "/".
inline constexpr const char* kBuiltInFolder = "/built-in/";

// The request codes of the project's databases (standin/DatabaseRequests.cpp), served from the
// element database's registry.
void installDatabaseRequests(Host& host);
// The element requests of the dispatcher ('GEFA', 'RPAS'): standin/ElementRequests.cpp.
void installElementRequests(Host& host);
// The project navigator's request codes (standin/NavigatorRequests.cpp), served from the project
// model's NavigatorTree.
void installNavigatorRequests(Host& host);
// Team work, project notes, location, layer combination, tool defaults, object settings, part
// names and refresh: standin/ProjectServices.cpp.
void installProjectServices(Host& host);

} // namespace standin
