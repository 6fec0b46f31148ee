/*
 * Answers the service calls of one add-on on the host's behalf. A typical method opens a
 * Host::Call with a group, a name and an argument text, returns the injected result if that call
 * is set to fail, and otherwise changes the add-on's record or the host's model and closes with
 * done(). Requests, direct command calls, undoable steps and alerts go straight to the host
 * instead. A menu or command must be registered before its handler can be installed, and queued
 * tasks hold pointers to the host and the add-on until they run or are cancelled.
 */
#include "standin/AddonPort.h"

#include <cstring>
#include <sstream>

#include "hostapi/InputOutput.h"
#include "standin/DialogManager.h"
#include "standin/Host.h"
#include "standin/Memory.h"
#include "standin/ParamLists.h"

namespace standin {

using hostapi::Result;
namespace err = hostapi::err;

// One port serves all these slots, and each receives its own address, so the port must stay alive
// and in place for as long as the add-on uses the table.
void AddonPort::fill(hostapi::ServiceTable& t) {
    t.requests = this;
    t.addon = this;
    t.resources = this;
    t.menus = this;
    t.commands = this;
    t.notifications = this;
    t.moduleData = this;
    t.undo = this;
    t.alerts = this;
    t.guids = this;
    t.messageLoop = this;
}

// Gives the developer id, a slash and the local id, so {12, 3} becomes "12/3" in the argument
// texts of the command calls.
static std::string idText(hostapi::ModuleId id) {
    return std::to_string(id.developerId) + "/" + std::to_string(id.localId);
}

// Host::request with its quiet road inline: the port stays in its register for the other road, so
// that both end in a jump (a model is read by the thousand through here).
[[gnu::hot]] Result AddonPort::request(hostapi::Family family, std::uint32_t code, void* p1, void* p2, void* p3) {
    Host& host = host_;
    // Counted ahead of the branch, so that a request counts whichever road it takes.
    ++host.requestCount_;
    // callRemembered relies on this test having just succeeded for the same family and code; it is
    // given neither the add-on nor a key.
    if (host.quietRemembered(family, code)) [[likely]]
        return host.dispatcher_.callRemembered(family, code, p1, p2, p3);
    return otherRequest(*this, family, code, p1, p2, p3);
}

// The port comes as the first argument, where request has its own this, so the remaining arguments
// keep their places and the call can end in a jump. It stays out of line so that building the key
// does not weigh on the quiet road.
[[gnu::noinline]] Result AddonPort::otherRequest(AddonPort& port, hostapi::Family family, std::uint32_t code, void* p1,
                                                 void* p2, void* p3) {
    return port.host_.otherRequest(&port.addon_, Dispatcher::keyOf(family, code), p1, p2, p3);
}

[[gnu::hot]] Result AddonPort::keepLoaded(bool keep) {
    Host::Call c(host_, &addon_, "addon", "keepLoaded", keep ? "true" : "false");
    if (c.failed())
        return c.done(c.injected());
    ++addon_.keepLoaded_;
    return c.done(err::NoError);
}

Result AddonPort::registerAddon() {
    Host::Call c(host_, &addon_, "addon", "registerAddon");
    if (c.failed())
        return c.done(c.injected());
    // A count rather than a flag, so that a repeated registration can be told from a single one.
    ++addon_.registrations_;
    return c.done(err::NoError);
}

Result AddonPort::writeReport(const char* text, bool withDialog) {
    const std::string t = text ? text : "";
    Host::Call c(host_, &addon_, "output", "writeReport", t + (withDialog ? " [dialog]" : ""));
    if (c.failed())
        return c.done(c.injected());
    // The report gets the bare text; the dialog mark stands only in the call's argument text. A
    // null text has become an empty line by now.
    host_.model().report.push_back(t);
    return c.done(err::NoError);
}

// There is no result to hand back, so failed() is not asked and the text is recorded in every
// case. sleep and noteLoadError work the same way.
void AddonPort::debugPrint(const char* text) {
    const std::string t = text ? text : "";
    Host::Call c(host_, &addon_, "output", "debugPrint", t);
    host_.model().debugOutput.push_back(t);
    c.done(err::NoError);
}

void AddonPort::sleep(std::int32_t milliseconds) {
    Host::Call c(host_, &addon_, "output", "sleep", std::to_string(milliseconds));
    // Nothing waits here: the requested time is only noted in the model, in the order of the
    // calls.
    host_.model().sleeps.push_back(milliseconds);
    c.done(err::NoError);
}

void AddonPort::noteLoadError(const char* text) {
    const std::string t = text ? text : "";
    Host::Call c(host_, &addon_, "output", "noteLoadError", t);
    // The add-on's name goes with the text, because the list belongs to the host's model and not
    // to this add-on.
    host_.model().loadErrors.push_back({addon_.name(), t});
    c.done(err::NoError);
}

Result AddonPort::registerTool(const hostapi::ToolRegistration& tool) {
    std::ostringstream args;
    args << "'" << fourCCText(tool.subtype) << "' file " << tool.templateFileId << ", flag " << tool.registerFlag
         << ", names " << tool.nameListId << ", icons " << tool.smallIconId << " " << tool.largeIconId << ", group "
         << tool.toolboxGroup << ", flags " << tool.toolFlags << ", description " << tool.descriptionId;
    Host::Call c(host_, &addon_, "addon", "registerTool", args.str());
    if (c.failed())
        return c.done(c.injected());
    // Earlier entries are not searched, so a tool registered twice stands in the list twice.
    addon_.tools_.push_back(tool);
    return c.done(err::NoError);
}

Result AddonPort::getOwnFilePath(std::string& path) {
    // Set before the call opens, because the path is also the call's argument text. The caller's
    // string is therefore overwritten even when the call then fails.
    path = addon_.path();
    Host::Call c(host_, &addon_, "addon", "getOwnFilePath", path);
    if (c.failed())
        return c.done(c.injected());
    return c.done(path.empty() ? hostapi::ioerr::NotFound : err::NoError);
}

Result AddonPort::getIndString(std::int32_t listId, std::int32_t index, char* buffer, std::int32_t bufferSize) {
    Host::Call c(host_, &addon_, "resources", "getIndString", std::to_string(listId) + "/" + std::to_string(index));
    // Emptied before any return, so that a caller who ignores the result still reads a terminated,
    // empty text.
    if (buffer && bufferSize > 0)
        buffer[0] = 0;
    // An injected failure of the empty sort reports success while the buffer stays empty, which
    // lets a caller meet a blank string without an error code.
    if (c.failed())
        return c.done(c.empty() ? err::NoError : c.injected());
    if (!buffer || bufferSize <= 0)
        return c.done(err::BadParameter);
    std::uint32_t size = 0;
    const void* list = addon_.findResource(hostapi::fourCC("STRS"), listId, &size);
    // Items count from 1 for the caller and from 0 for the decoder. The test for index < 1 must
    // come before the cast, since 0 - 1 in std::size_t would wrap to a huge position.
    const std::optional<std::string> found =
        index < 1 ? std::nullopt : decodeStringAt(list, size, std::size_t(index) - 1);
    if (!found)
        return c.done(err::NoData);
    const std::string& s = *found;
    std::size_t n = 0;
    // Copies whole UTF-8 characters only, keeping one byte for the terminator. With bufferSize 5
    // and "abcé", n reaches 3; the last character needs 2 bytes, 3 + 2 exceeds 4, and the result
    // is "abc". A cut text still returns NoError. A length of 0 or less must also end the loop, or
    // n would stand still for ever.
    while (n < s.size()) {
        const int k = hostapi::utf8::charBytes(s.c_str() + n);
        if (k <= 0 || n + std::size_t(k) > std::size_t(bufferSize - 1))
            break;
        n += std::size_t(k);
    }
    std::memcpy(buffer, s.data(), n);
    buffer[n] = 0;
    return c.done(err::NoError);
}

const void* AddonPort::findResource(std::uint32_t type, std::int32_t id, std::uint32_t* size) {
    Host::Call c(host_, &addon_, "resources", "findResource", fourCCText(type) + " " + std::to_string(id));
    if (size)
        *size = 0;
    // The pointer is all the caller gets, so the error code goes only into the call's record; an
    // injected failure and a missing resource both look like nullptr with size 0.
    if (c.failed()) {
        c.done(c.injected());
        return nullptr;
    }
    const void* data = addon_.findResource(type, id, size);
    c.done(data ? err::NoError : err::NoData);
    return data;
}

Result AddonPort::registerMenu(std::int16_t menuResId, std::int16_t promptResId, std::int32_t value1,
                               std::int32_t value2) {
    std::ostringstream args;
    args << menuResId << " prompt " << promptResId << " (" << value1 << ", " << value2 << ")";
    Host::Call c(host_, &addon_, "menus", "registerMenu", args.str());
    if (c.failed())
        return c.done(c.injected());
    auto items = addon_.stringList(menuResId);
    if (items.empty())
        return c.done(err::NoData); // the menu's string list is missing
    // Registering the same id again updates the existing record: the values and items are
    // replaced, while a handler already installed stays.
    MenuRecord& m = addon_.menus_[menuResId];
    m.menuResId = menuResId;
    m.promptResId = promptResId;
    m.value1 = value1;
    m.value2 = value2;
    // The first two strings of the list are not menu items: a list of 5 gives 3 items. The size
    // test keeps begin() + 2 from passing the end when the list has fewer than two strings.
    m.items.assign(items.size() > 2 ? items.begin() + 2 : items.end(), items.end());
    return c.done(err::NoError);
}

Result AddonPort::installMenuHandler(std::int16_t menuResId, hostapi::MenuHandlerProc handler) {
    Host::Call c(host_, &addon_, "menus", "installMenuHandler", std::to_string(menuResId));
    if (c.failed())
        return c.done(c.injected());
    auto it = addon_.menus_.find(menuResId);
    if (it == addon_.menus_.end())
        return c.done(err::General); // not registered
    // The argument text is extended while the call is still open, so the record shows that an
    // earlier handler was displaced.
    if (it->second.handler)
        c.args() += " [replaces]";
    it->second.handler = handler;
    return c.done(err::NoError);
}

Result AddonPort::registerCommand(std::uint32_t code, std::int32_t version) {
    Host::Call c(host_, &addon_, "commands", "registerCommand", fourCCText(code) + " v" + std::to_string(version));
    if (c.failed())
        return c.done(c.injected());
    // Code and version form the key together, so two versions of one code are separate commands
    // with separate handlers. Registering a pair again leaves its handler as it was.
    addon_.commands_[{code, version}].registered = true;
    return c.done(err::NoError);
}

Result AddonPort::installCommandHandler(std::uint32_t code, std::int32_t version, hostapi::CommandHandlerProc handler) {
    Host::Call c(host_, &addon_, "commands", "installCommandHandler",
                 fourCCText(code) + " v" + std::to_string(version));
    if (c.failed())
        return c.done(c.injected());
    auto it = addon_.commands_.find({code, version});
    if (it == addon_.commands_.end() || !it->second.registered)
        return c.done(err::General);
    if (it->second.handler)
        c.args() += " [replaces]";
    it->second.handler = handler;
    return c.done(err::NoError);
}

Result AddonPort::registerCommandUse(hostapi::ModuleId target, std::uint32_t code, std::int32_t version) {
    Host::Call c(host_, &addon_, "commands", "registerCommandUse",
                 fourCCText(code) + " v" + std::to_string(version) + " of " + idText(target));
    if (c.failed())
        return c.done(c.injected());
    // Only noted: the target need not be loaded or offer the command at this point.
    // isCommandAvailable does that check.
    addon_.commandUses_.emplace_back(target, code, version);
    return c.done(err::NoError);
}

Result AddonPort::isCommandAvailable(hostapi::ModuleId target, std::uint32_t code, std::int32_t version) {
    Host::Call c(host_, &addon_, "commands", "isCommandAvailable",
                 fourCCText(code) + " v" + std::to_string(version) + " of " + idText(target));
    if (c.failed())
        return c.done(c.injected());
    LoadedAddon* a = host_.find(target);
    if (!a)
        return c.done(err::MissingModule);
    auto it = a->commands_.find({code, version});
    // Registration alone is not enough: until a handler is installed the answer is MissingCommand,
    // the same as for an unknown code or version.
    return c.done(it != a->commands_.end() && it->second.handler ? err::NoError : err::MissingCommand);
}

Result AddonPort::callCommand(hostapi::ModuleId target, std::uint32_t code, std::int32_t version,
                              hostapi::ParamList* params, void* resultData, bool silent) {
    // No Host::Call is opened here; the host gets this add-on as the caller, as it also does when
    // a queued command runs later.
    return host_.callCommand(target, code, version, params, resultData, silent, &addon_);
}

Result AddonPort::callCommandFromEventLoop(hostapi::ModuleId target, std::uint32_t code, std::int32_t version,
                                           hostapi::ParamList* params, bool silent,
                                           hostapi::CommandCompletionProc completion) {
    const std::string what = fourCCText(code) + " v" + std::to_string(version) + " of " + idText(target);
    Host::Call c(host_, &addon_, "commands", "callCommandFromEventLoop", what);
    if (c.failed())
        return c.done(c.injected());
    LoadedAddon* targetAddon = host_.find(target);
    if (!targetAddon)
        return c.done(err::MissingModule);
    // The target must be loaded when the call is queued, and NoError means only that it was
    // queued. The command's own result reaches the add-on through the completion, if one was
    // given.
    PendingTask t;
    t.description = what;
    t.caller = &addon_;
    t.target = targetAddon;
    Host* host = &host_;
    LoadedAddon* caller = &addon_;
    // Captures by value, because this method has returned by the time the task runs. The target is
    // kept as an id and looked up again by callCommand, whereas the caller and the parameter list
    // are plain pointers that must still be valid then.
    t.run = [host, caller, target, code, version, params, silent, completion] {
        const Result r = host->callCommand(target, code, version, params, nullptr, silent, caller);
        if (completion)
            host->callbackCompletion(*caller, params, r, completion);
    };
    // A cancelled call never reaches its completion (its add-on may be gone): the host frees the list.
    t.cancel = [host, params] { host->freeParamList(params); };
    host_.post(std::move(t));
    return c.done(err::NoError);
}

Result AddonPort::postTask(hostapi::LoopTask* task, const char* description) {
    const std::string what = description ? description : "";
    Host::Call c(host_, &addon_, "eventloop", "postTask", what);
    if (c.failed())
        return c.done(c.injected());
    // On this and the injected error the task is neither run nor released here, so it stays with
    // whoever posted it.
    if (!task)
        return c.done(err::General);
    PendingTask t;
    t.description = what;
    t.caller = t.target = &addon_;
    Host* host = &host_;
    LoadedAddon* addon = &addon_;
    // Once queued, the task is released on either way out: after its run here, or by cancel
    // without having run. The release must follow the callback, which still uses the task.
    t.run = [host, addon, task, what] {
        host->callback(*addon, "task", what, [task] {
            task->run();
            return Result(0);
        });
        task->release();
    };
    t.cancel = [task] { task->release(); };
    host_.post(std::move(t));
    return c.done(err::NoError);
}

Result AddonPort::installProjectNotification(std::uint32_t mask, hostapi::ProjectNotifyProc handler) {
    std::ostringstream args;
    args << "mask 0x" << std::hex << mask << (handler ? "" : " (remove)");
    Host::Call c(host_, &addon_, "notifications", "installProjectNotification", args.str());
    if (c.failed())
        return c.done(c.injected());
    if (addon_.projectHandler_ && handler)
        c.args() += " [replaces]";
    // A null handler means removal, so the mask is cleared with it whatever the caller passed.
    // There is one handler per add-on, and a new one takes the place of the old.
    addon_.projectMask_ = handler ? mask : 0;
    addon_.projectHandler_ = handler;
    // Counts installations only; a removal leaves the number unchanged.
    if (handler)
        ++addon_.projectInstalls_;
    return c.done(err::NoError);
}

Result AddonPort::installToolChangeNotification(hostapi::ToolNotifyProc handler) {
    Host::Call c(host_, &addon_, "notifications", "installToolChangeNotification", handler ? "" : "(remove)");
    if (c.failed())
        return c.done(c.injected());
    addon_.toolChangeHandler_ = handler;
    if (handler)
        ++addon_.toolChangeInstalls_;
    return c.done(err::NoError);
}

Result AddonPort::installDefaultsChangeNotification(const hostapi::ToolKindRecord* filter,
                                                    hostapi::ToolNotifyProc handler) {
    const std::string args =
        filter ? "type " + std::to_string(filter->type & 0xFF) + " '" + fourCCText(filter->subtype) + "'"
               : "every kind";
    Host::Call c(host_, &addon_, "notifications", "installDefaultsChangeNotification", args);
    if (c.failed())
        return c.done(c.injected());
    // One handler but many filters: each installation replaces the handler and adds its filter to
    // those before it. Installing for kind A and then for kind B leaves both filters with the
    // second handler. An empty filter entry stands for every kind, and a null handler drops them
    // all.
    addon_.defaultsHandler_ = handler;
    if (!handler)
        addon_.defaultsFilters_.clear();
    else if (filter)
        addon_.defaultsFilters_.push_back(*filter);
    else
        addon_.defaultsFilters_.push_back(std::nullopt);
    return c.done(err::NoError);
}

Result AddonPort::registerModuleData(std::int32_t flags) {
    Host::Call c(host_, &addon_, "moduleData", "registerModuleData", std::to_string(flags));
    if (c.failed())
        return c.done(c.injected());
    addon_.moduleDataRegistered_ = true;
    return c.done(err::NoError);
}

Result AddonPort::installMergeHandler(hostapi::ModuleMergeProc handler) {
    Host::Call c(host_, &addon_, "moduleData", "installMergeHandler");
    if (c.failed())
        return c.done(c.injected());
    addon_.mergeHandler_ = handler;
    return c.done(err::NoError);
}

// The add-on's identity is part of the key, so two add-ons can use the same block name without
// meeting. A null name and an empty one lead to the same block.
static std::tuple<std::int32_t, std::int32_t, std::string> blockKey(const LoadedAddon& a, const char* name) {
    return {a.moduleId().developerId, a.moduleId().localId, name ? name : ""};
}

Result AddonPort::getModuleData(const char* name, hostapi::ModuleData* out) {
    Host::Call c(host_, &addon_, "moduleData", "getModuleData", std::string("\"") + (name ? name : "") + "\"");
    if (c.failed())
        return c.done(c.injected());
    if (!out)
        return c.done(err::BadParameter);
    const auto& blocks = host_.model().project.moduleData;
    auto it = blocks.find(blockKey(addon_, name));
    // A missing block is no error: the caller gets a handle of size 0 with version and platform
    // sign 0, and NoError.
    const std::size_t n = it == blocks.end() ? 0 : it->second.bytes.size();
    char** h = host_.memory().allocateHandle(std::int64_t(n));
    if (!h)
        return c.done(err::General);
    // The bytes are copied into a new handle, so changes the add-on makes there reach the project
    // only through storeModuleData. The test also keeps the end iterator from being read when no
    // block was found.
    if (n)
        std::memcpy(*h, it->second.bytes.data(), n);
    out->dataHandle = h;
    out->dataVersion = it == blocks.end() ? 0 : it->second.dataVersion;
    out->platformSign = it == blocks.end() ? 0 : it->second.platformSign;
    return c.done(err::NoError);
}

Result AddonPort::storeModuleData(const char* name, std::int32_t dataVersion, std::uint16_t platformSign,
                                  char** dataHandle) {
    Host::Call c(host_, &addon_, "moduleData", "storeModuleData",
                 std::string("\"") + (name ? name : "") + "\" v" + std::to_string(dataVersion));
    if (c.failed())
        return c.done(c.injected());
    ModuleBlock b;
    b.dataVersion = dataVersion;
    b.platformSign = platformSign;
    // A null or empty handle stores a block without bytes rather than removing it, and the version
    // and sign are still kept. The handle is only read here, not freed.
    const std::int64_t n = dataHandle ? host_.memory().getHandleSize(dataHandle) : 0;
    if (n > 0)
        b.bytes.assign(*dataHandle, *dataHandle + n);
    host_.model().project.moduleData[blockKey(addon_, name)] = std::move(b);
    return c.done(err::NoError);
}

Result AddonPort::runUndoable(const char* undoName, hostapi::UndoableProc proc, void* context) {
    return host_.runUndoable(addon_, undoName, proc, context);
}

std::int16_t AddonPort::alert(std::int16_t kind, const char* title, const char* largeText, const char* smallText,
                              const char* button1, const char* button2, const char* button3) {
    AlertRecord a;
    a.kind = kind;
    a.title = title ? title : "";
    a.largeText = largeText ? largeText : "";
    a.smallText = smallText ? smallText : "";
    // The first button falls back to "OK", so an alert has at least one button; the other two are
    // added only when they have a text.
    a.buttons.push_back(button1 && *button1 ? button1 : "OK");
    if (button2 && *button2)
        a.buttons.push_back(button2);
    if (button3 && *button3)
        a.buttons.push_back(button3);
    return host_.showAlert(&addon_, a);
}

hostapi::Guid AddonPort::newGuid() {
    Host::Call c(host_, &addon_, "guids", "newGuid");
    const hostapi::Guid g = host_.guids().next();
    // The id exists only after the call has opened, so the argument text is filled in afterwards,
    // before done().
    c.args() = hostapi::guidToText(g);
    c.done(err::NoError);
    return g;
}

} // namespace standin
