/*
 * Declares the object through which a single add-on reaches the host. One class inherits eleven
 * service interfaces, so calls for requests, menus, commands, notifications, module data and the
 * rest arrive at the same object and share two references: the host and the calling add-on. None
 * of the service signatures names the caller, so the port itself is what identifies it. Construct
 * the port with both references first; fill then works on a service table for it.
 */
#pragma once
// One add-on's door into the stand-in: it implements every area of the core for that add-on, so the
// host knows who calls (resources, menus, commands and module data are per add-on).
#include "hostapi/AddonServices.h"
#include "hostapi/Alerts.h"
#include "hostapi/Commands.h"
#include "hostapi/Guid.h"
#include "hostapi/Menus.h"
#include "hostapi/MessageLoop.h"
#include "hostapi/ModuleData.h"
#include "hostapi/Notifications.h"
#include "hostapi/Requests.h"
#include "hostapi/Resources.h"
#include "hostapi/ServiceTable.h"
#include "hostapi/Undo.h"

namespace standin {

class Host;
class LoadedAddon;

// Each base is a separate subobject with its own virtual table, so converting a port pointer to
// one of the interfaces may change the address. Convert through the typed base and not through a
// void pointer, or calls land in the wrong table.
class AddonPort : public hostapi::RequestServices,
                  public hostapi::AddonServices,
                  public hostapi::ResourceServices,
                  public hostapi::MenuServices,
                  public hostapi::CommandServices,
                  public hostapi::NotificationServices,
                  public hostapi::ModuleDataServices,
                  public hostapi::UndoServices,
                  public hostapi::AlertServices,
                  public hostapi::GuidServices,
                  public hostapi::MessageLoopServices {
public:
    AddonPort(Host& host, LoadedAddon& addon) : host_(host), addon_(addon) {}
    void fill(hostapi::ServiceTable& table);

    // The three pointers carry no type; their meaning hangs on family and code together. The
    // Goodies handler for TextLineLength, for one, casts p1 to a text line record and p2 to the
    // double it fills.
    hostapi::Result request(hostapi::Family family, std::uint32_t code, void* p1, void* p2, void* p3) override;

    hostapi::Result keepLoaded(bool keep) override;
    hostapi::Result registerAddon() override;
    hostapi::Result writeReport(const char* text, bool withDialog) override;
    void debugPrint(const char* text) override;
    void sleep(std::int32_t milliseconds) override;
    void noteLoadError(const char* text) override;
    hostapi::Result registerTool(const hostapi::ToolRegistration& tool) override;
    hostapi::Result getOwnFilePath(std::string& path) override;

    hostapi::Result getIndString(std::int32_t listId, std::int32_t index, char* buffer,
                                 std::int32_t bufferSize) override;
    // Returns a bare pointer and not a Result, so a lookup has no error code to give; the length
    // travels separately through size.
    const void* findResource(std::uint32_t type, std::int32_t id, std::uint32_t* size) override;

    hostapi::Result registerMenu(std::int16_t menuResId, std::int16_t promptResId, std::int32_t value1,
                                 std::int32_t value2) override;
    hostapi::Result installMenuHandler(std::int16_t menuResId, hostapi::MenuHandlerProc handler) override;

    hostapi::Result registerCommand(std::uint32_t code, std::int32_t version) override;
    hostapi::Result installCommandHandler(std::uint32_t code, std::int32_t version,
                                          hostapi::CommandHandlerProc handler) override;
    hostapi::Result registerCommandUse(hostapi::ModuleId target, std::uint32_t code, std::int32_t version) override;
    hostapi::Result isCommandAvailable(hostapi::ModuleId target, std::uint32_t code, std::int32_t version) override;
    // A command is addressed by target module, code and version together. resultData is untyped,
    // so the caller and the handler must agree on what it points to.
    hostapi::Result callCommand(hostapi::ModuleId target, std::uint32_t code, std::int32_t version,
                                hostapi::ParamList* params, void* resultData, bool silent) override;
    hostapi::Result postTask(hostapi::LoopTask* task, const char* description) override;
    // Takes a completion procedure where callCommand takes resultData, so there is no result
    // pointer that would have to stay valid until the event loop runs.
    hostapi::Result callCommandFromEventLoop(hostapi::ModuleId target, std::uint32_t code, std::int32_t version,
                                             hostapi::ParamList* params, bool silent,
                                             hostapi::CommandCompletionProc completion) override;

    hostapi::Result installProjectNotification(std::uint32_t mask, hostapi::ProjectNotifyProc handler) override;
    hostapi::Result installToolChangeNotification(hostapi::ToolNotifyProc handler) override;
    hostapi::Result installDefaultsChangeNotification(const hostapi::ToolKindRecord* filter,
                                                      hostapi::ToolNotifyProc handler) override;

    hostapi::Result registerModuleData(std::int32_t flags) override;
    hostapi::Result installMergeHandler(hostapi::ModuleMergeProc handler) override;
    hostapi::Result getModuleData(const char* name, hostapi::ModuleData* out) override;
    hostapi::Result storeModuleData(const char* name, std::int32_t dataVersion, std::uint16_t platformSign,
                                    char** dataHandle) override;

    hostapi::Result runUndoable(const char* undoName, hostapi::UndoableProc proc, void* context) override;

    std::int16_t alert(std::int16_t kind, const char* title, const char* largeText, const char* smallText,
                       const char* button1, const char* button2, const char* button3) override;

    hostapi::Guid newGuid() override;

private:
    // Host::request for every request but a quiet one of the code the dispatcher remembers.
    static hostapi::Result otherRequest(AddonPort& port, hostapi::Family family, std::uint32_t code, void* p1, void* p2,
                                        void* p3);

    // Both members are references: the port owns neither object, both must outlive it, and it
    // cannot be assigned to.
    Host& host_;
    LoadedAddon& addon_;
};

} // namespace standin
