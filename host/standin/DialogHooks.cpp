// The dialog manager joins the host: resource modules name their add-on, deliveries go through the
// one scheduler, calls into the one call log, palette actions onto the event loop, and the progress
// window's requests into the one dispatcher.
#include "standin/ElementDatabaseAreas.h"
#include "standin/EnvironmentAreas.h"
#include "standin/Host.h"
#include "standin/ImageLibrary.h"
#include "standin/NativeContext.h"

namespace standin {

// Fills the callback members of elementAreas().dialogs with lambdas that lead back into this host.
// They hold a bare this pointer, so the host must stay alive for as long as the manager can call
// them.
void Host::installDialogHooks() {
    DialogManager& dialogs = elementAreas().dialogs;
    // Turns the manager's opaque owner pointer back into an add-on by comparing addresses. The
    // pointer is not dereferenced, so an owner that is not in addons_ simply gives null.
    const auto addonOf = [this](const void* owner) -> LoadedAddon* {
        for (const auto& a : addons_)
            if (a.get() == owner)
                return a.get();
        return nullptr;
    };
    // The returned address is the owner token that addonOf later recognises. A null module matches
    // no add-on, even one whose own resources pointer is null.
    dialogs.ownerOf = [this](const hostapi::ResourceModule* module) -> const void* {
        for (const auto& a : addons_)
            if (module && a->entry_.resources == module)
                return a.get();
        return nullptr;
    };
    dialogs.scheduler = [this, addonOf](const void* owner, const char* kind,
                                        const std::function<hostapi::Result()>& body) -> hostapi::Result {
        // An owner that is not a loaded add-on has nothing to be scheduled under, so its body runs
        // directly and its own result is the answer.
        if (LoadedAddon* a = addonOf(owner))
            return callback(*a, kind, "", body);
        return body();
    };
    dialogs.logger = [this, addonOf](const void* owner, const std::string& service, const std::string& args,
                                     hostapi::Result answer) {
        logEntry("dialogs", service, addonOf(owner), args, answer);
    };
    dialogs.logging = [this] { return log_.isEnabled(); };
    // Caller and target are the same add-on, or both null when the owner is unknown.
    dialogs.poster = [this, addonOf](const void* owner, const std::string& description, std::function<void()> run) {
        PendingTask task;
        task.description = description;
        task.caller = task.target = addonOf(owner);
        task.run = std::move(run);
        post(std::move(task));
    };
    // True means the step was carried out. Action kinds without a case here answer false.
    dialogs.hostStep = [this](const DialogAction& action) {
        switch (action.kind) {
        case DialogAction::Kind::RunTasks:
            runPendingTasks();
            return true;
        case DialogAction::Kind::Wait:
            // A negative wait would turn the clock back, so it is refused before the clock is
            // touched.
            if (action.number < 0)
                return false;
            // Widened before the multiplication: 3000 becomes 3,000,000,000, which a signed 32-bit
            // number cannot hold.
            clock().advance(std::int64_t(action.number) * 1000000);
            return true;
        case DialogAction::Kind::SettingsIdle:
            return sendSettingsIdle();
        case DialogAction::Kind::EditDefault: {
            // Splits at the first equals sign, so "a=b=c" sets "a" to "b=c". Text without one is
            // refused.
            const std::size_t equals = action.text.find('=');
            return equals != std::string::npos &&
                   editSettingsParameter(action.text.substr(0, equals), action.text.substr(equals + 1));
        }
        default:
            return false;
        }
    };
    // Image calls carry no owner, so their entries name no add-on.
    imageLibrary().logger = [this](const std::string& service, const std::string& args, hostapi::Result answer) {
        logEntry("images", service, nullptr, args, answer);
    };
    for (const char* code : {"IPWD", "CPWD", "SPRV", "IPRV", "SPRP", "CANC"}) {
        // Packs four letters with the first in the highest byte: "IPWD" becomes 0x49505744.
        const std::uint32_t c = (std::uint32_t(code[0]) << 24) | (std::uint32_t(code[1]) << 16) |
                                (std::uint32_t(code[2]) << 8) | std::uint32_t(code[3]);
        // One handler serves all six codes, so the code is passed on for progressRequest to tell
        // them apart.
        dispatcher_.add(hostapi::Family::Interface, c,
                        [](Request& r) { return elementAreas().dialogs.progressRequest(r.code, r.p1, r.p2); });
    }
    // User controls become attribute choosers; the mouse state reports the system's modifier keys.
    dispatcher_.add(hostapi::Family::Interface, hostapi::fourCC("SUCC"), [](Request& r) {
        return elementAreas().dialogs.registerUserControl(static_cast<const hostapi::UserControlRecord*>(r.p1));
    });
    // Searches from the end of the list, so when an item has several records the last one in the
    // list wins.
    dialogs.userItemDrawing = [](std::int16_t panelId, std::int16_t itemId) -> std::shared_ptr<DrawRecord> {
        const auto& records = elementAreas().drawing.records();
        for (auto it = records.rbegin(); it != records.rend(); ++it)
            if ((*it)->fromUserItem && (*it)->panelId == panelId && (*it)->itemId == itemId)
                return *it;
        return nullptr;
    };
    dialogs.modifierState = [] { return environmentAreas().system.modifiers(); };
    // The count starts at 0, so a query that leaves it untouched makes PickAttribute refuse every
    // pick from a list other than pens.
    dialogs.attributeCount = [](std::uint8_t type) {
        std::int16_t count = 0;
        elementAreas().attributes.getAttributeCount(type, count);
        return std::int32_t(count);
    };
}

} // namespace standin
