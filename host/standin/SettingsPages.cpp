// Pages of the element tool settings dialogs: the registration and handler requests, and the dialog
// that 'SETD' (or a test) opens over a working copy of the tool's default.
#include "standin/ElementDatabaseAreas.h"
#include "standin/ElementRoles.h"
#include "standin/Host.h"

#include <algorithm>
#include <charconv>

namespace standin {

using hostapi::Result;
namespace err = hostapi::err;

namespace {

// Writes a tool as type/variation, so type 5 with variation 7 becomes "5/7". The dialog title, the
// request arguments and the log entries share this form.
std::string toolText(std::int16_t type, std::uint32_t variation) {
    return std::to_string(type) + "/" + std::to_string(variation);
}

} // namespace

// One opening of a tool's settings dialog: the working copy, and per page its data and observers.
struct Host::SettingsDialog : hostapi::PanelObserver {
    struct Page;
    // The tool-settings data of one page, over the dialog's working copy.
    struct Data : hostapi::ToolSettingsData {
        // The add-on may be null: injected() then checks under an empty name.
        Data(SettingsDialog& dialog, LoadedAddon* addon) : dialog(dialog), addon(addon) {}

        // Built afresh from the dialog's type and variation, so lookups in the working copy
        // address the dialog's tool.
        hostapi::ElementHeader header() const {
            hostapi::ElementHeader h;
            h.typeID = dialog.type;
            h.variationID = dialog.variation;
            return h;
        }
        // Records the call twice, as plain text in settingsCalls_ and as a log entry with its
        // answer, then hands the answer back unchanged so that a method can return through it.
        Result called(const std::string& call, Result answer) {
            dialog.host.settingsCalls_.push_back(call + " " + toolText(dialog.type, dialog.variation));
            dialog.host.logEntry("settings", call, addon, toolText(dialog.type, dialog.variation), answer);
            return answer;
        }
        Result getUserData(hostapi::UserData& data) override {
            data = hostapi::UserData{};
            const Result r = ElementRoles::getDefaultUserData(dialog.working, header(), data);
            // A tool without user data is no error for a page: it gets the emptied structure and
            // NoError, while other failures pass through.
            return called("getUserData", r == err::NoData ? err::NoError : r);
        }
        // A failure a test injects for the call (area "settings"); 0 when none.
        Result injected(const char* call) {
            const auto rule = dialog.host.injector_.check("settings", call, addon ? addon->name() : std::string());
            // A rule that names no answer still has to fail the call, because 0 would read as
            // "nothing injected"; it becomes General.
            return rule ? (rule->answer != 0 ? rule->answer : err::General) : 0;
        }
        Result setUserData(const hostapi::UserData& data) override {
            // Checked before the working copy is touched, so an injected failure leaves both the
            // default and the changed flag as they were.
            if (const Result failed = injected("setUserData"))
                return called("setUserData", failed);
            const Result r = ElementRoles::setDefaultUserData(dialog.working, header(), data);
            // Once set, the flag stays set: a later failing call must not discard an earlier
            // successful edit.
            dialog.changed = dialog.changed || r == err::NoError;
            return called("setUserData", r);
        }
        Result getDefaultElement(hostapi::ElementRecord& record, hostapi::ElementMemo* memo) override {
            // The caller's record is emptied and given the dialog's header, so whatever type or
            // variation it held on entry has no effect on the lookup.
            record = hostapi::ElementRecord{};
            record.header = header();
            return called("getDefaultElement",
                          ElementRoles::getDefaults(dialog.working, record, memo, &dialog.host.memory()));
        }
        Result setDefaultElement(const hostapi::ElementRecord& record, const hostapi::ElementMemo* memo) override {
            if (const Result failed = injected("setDefaultElement"))
                return called("setDefaultElement", failed);
            // The change works on a copy because the incoming record is const and its header is
            // overwritten: a page can edit only the tool whose dialog is open.
            hostapi::ElementRecord own = record;
            own.header.typeID = dialog.type;
            own.header.variationID = dialog.variation;
            const hostapi::ElementMask all = hostapi::ElementMask::all();
            const Result r = ElementRoles::changeDefaults(dialog.working, own, memo, &all, &dialog.host.memory());
            // Logged before the notices go out, so the log shows the call ahead of the observer
            // callbacks it causes.
            called("setDefaultElement", r);
            if (r == err::NoError) {
                dialog.changed = true;
                // The notice goes to the observers of the made pages, including the page that made
                // the change. The second argument tells whether a memo came with the record.
                dialog.notify([&](hostapi::ToolSettingsObserver& o) { o.elementChanged(1, memo ? 1 : 0); },
                              "element changed");
            }
            return r;
        }
        Result attachObserver(hostapi::ToolSettingsObserver* observer) override {
            // An observer already in the list is not added again but still gets NoError, so one
            // detach is enough to remove it.
            if (observer && std::find(observers.begin(), observers.end(), observer) == observers.end())
                observers.push_back(observer);
            return called("attachObserver", observer ? err::NoError : err::BadParameter);
        }
        Result detachObserver(hostapi::ToolSettingsObserver* observer) override {
            // Detaching an observer that is not attached removes nothing and also answers NoError.
            observers.erase(std::remove(observers.begin(), observers.end(), observer), observers.end());
            return called("detachObserver", err::NoError);
        }

        SettingsDialog& dialog;
        LoadedAddon* addon;
        // Borrowed pointers, called in the order of attachment.
        std::vector<hostapi::ToolSettingsObserver*> observers;
    };
    struct Page {
        SettingsPage page;
        hostapi::PanelHandlerRecord handler;
        // Held by pointer because the page's create receives the raw address, which has to stay
        // the same until the dialog is gone.
        std::unique_ptr<Data> data;
        // Set once create has answered NoError; it decides whether the page gets notices and a
        // destroy call.
        bool made = false;
    };

    SettingsDialog(Host& host, std::int16_t type, std::uint32_t variation)
        : host(host), type(type), variation(variation) {}

    // Each page's observers in page order, every notice through the host's scheduler.
    template <class F> void notify(F&& f, const char* notice) {
        for (Page& p : pages) {
            // While pages are still being created, the ones not yet made are passed over. If the
            // second page changes the default inside its create, the first page hears of it but
            // the second does not.
            if (!p.made || !p.data)
                continue;
            // Iterates over a copy, because an observer may attach or detach from inside its
            // callback and that would invalidate iterators of the live list.
            const std::vector<hostapi::ToolSettingsObserver*> observers = p.data->observers;
            for (hostapi::ToolSettingsObserver* o : observers)
                host.callback(*p.page.addon, "settings page", notice, [&]() -> Result {
                    f(*o);
                    return err::NoError;
                });
        }
    }
    // The dialog's close request: every page observer may refuse it.
    std::int32_t panelMessage(const hostapi::DialogMessage& message) override {
        // Its OK and Cancel buttons ask to close.
        if (message.code == hostapi::dgmsg::Click && (message.itemId == 1 || message.itemId == 2)) {
            // The click only posts a request; the page observers are asked when the Close message
            // arrives below.
            elementAreas().dialogs.postCloseRequest(message.panelId, message.itemId);
            return 0;
        }
        if (message.code != hostapi::dgmsg::Close)
            return 0;
        // One flag is shared by the whole round, and a refusal does not stop the remaining
        // observers from being asked. With no observers it stays true and the dialog may close.
        bool allow = true;
        const bool accepted = message.value == 1;
        notify([&](hostapi::ToolSettingsObserver& o) { o.closeRequested(accepted, allow); }, "close requested");
        return allow ? 1 : 0;
    }

    Host& host;
    std::int16_t type;
    std::uint32_t variation;
    ProjectModel working; // only its tool defaults are used
    // Together with acceptance, this decides whether the working copy is written back to the
    // project.
    bool changed = false;
    std::vector<Page> pages;
};

// Pages and handlers go into two separate lists that are joined by add-on and reference number
// when a dialog opens, so an add-on may register them in either order.
void Host::installSettingsPages() {
    dispatcher_.add(hostapi::Family::Interface, hostapi::code::RegisterSettingsPanel, [this](Request& r) -> Result {
        const auto* record = static_cast<const hostapi::SettingsPanelRecord*>(r.p1);
        if (!record || !r.caller)
            return err::BadParameter;
        r.args = toolText(record->elementType, record->variation) + " page " + std::to_string(record->pageResourceId) +
                 " ref " + std::to_string(record->refNumber);
        settingsPages_.push_back({r.caller, *record});
        return err::NoError;
    });
    dispatcher_.add(hostapi::Family::Interface, hostapi::code::InstallPanelHandler, [this](Request& r) -> Result {
        const auto* record = static_cast<const hostapi::PanelHandlerRecord*>(r.p1);
        // Both functions are required here because opening a dialog calls them without checking
        // again.
        if (!record || !r.caller || !record->create || !record->destroy)
            return err::BadParameter;
        r.args = "ref " + std::to_string(record->refNumber);
        settingsHandlers_.push_back({r.caller, *record});
        return err::NoError;
    });
}

// Returns nothing when no registered page with a handler fits the tool, false when a dialog is
// already open or this one was not accepted, and true when it was accepted, even if nothing
// changed.
std::optional<bool> Host::openToolSettingsDialog(std::int16_t type, std::uint32_t variation) {
    if (settingsDialog_)
        return false; // one settings dialog at a time
    SettingsDialog dialog(*this, type, variation);
    for (const SettingsPage& page : settingsPages_) {
        // A page registered with variation 0 serves each variation of its type: registered as 5/0,
        // it appears for 5/0 and for 5/7, while a 5/3 page appears for 5/3 alone.
        if (page.record.elementType != type || (page.record.variation != 0 && page.record.variation != variation))
            continue;
        // The add-on must match too, since two add-ons may use the same reference number. The
        // first matching handler wins, and a page without one is left out.
        const auto handler = std::find_if(settingsHandlers_.begin(), settingsHandlers_.end(), [&](const auto& h) {
            return h.addon == page.addon && h.record.refNumber == page.record.refNumber;
        });
        if (handler != settingsHandlers_.end())
            dialog.pages.push_back({page, handler->record, nullptr, false});
    }
    if (dialog.pages.empty())
        return std::nullopt;
    ProjectModel& project = model_.project;
    // Pages edit this copy, so the project keeps its current default until the dialog is accepted.
    if (const ToolDefault* current = project.findToolDefault(type, variation))
        dialog.working.toolDefaults[{type, variation}] = *current;
    dialog.working.toolDefault(type, variation);

    DialogManager& dialogs = elementAreas().dialogs;
    const auto button = [](std::int16_t id, std::int32_t left, const char* text) {
        hostapi::DialogItem i;
        i.id = id;
        i.kind = hostapi::dgitem::Button;
        i.rect = {left, 420, left + 80, 444};
        i.text = text;
        return i;
    };
    hostapi::DialogItem tab;
    tab.id = 100; // clear of the ids of the pages' items, which scripts address
    tab.kind = hostapi::dgitem::TabControl;
    tab.rect = {10, 10, 590, 410};
    const std::int16_t panelId = dialogs.createHostDialog(dialog.pages.front().page.record.pageResourceId,
                                                          "Settings " + toolText(type, variation), 600, 454,
                                                          {button(1, 510, "OK"), button(2, 420, "Cancel"), tab});
    dialogs.attachObserver(panelId, &dialog);
    // Points at a local object, so it must be cleared before this function returns. It is set
    // before the pages are created, which makes a nested attempt to open a dialog return false.
    settingsDialog_ = &dialog;
    std::int16_t pageNumber = 0;
    for (auto& p : dialog.pages) {
        p.data = std::make_unique<SettingsDialog::Data>(dialog, p.page.addon);
        // Page numbers start at 1 and follow the list; a page whose create fails still uses up its
        // number.
        const hostapi::SettingsTabControl where{panelId, tab.id, ++pageNumber};
        std::int16_t pageId = 0;
        const Result made =
            callback(*p.page.addon, "settings page", "create ref " + std::to_string(p.handler.refNumber),
                     [&] { return p.handler.create(p.handler.refNumber, where, p.data.get(), &pageId); });
        p.made = made == err::NoError;
    }
    // Sent after the whole creation loop, so an observer hears it when the other pages have been
    // set up as well.
    dialog.notify([](hostapi::ToolSettingsObserver& o) { o.pageOpened(); }, "page opened");
    bool accepted = false;
    dialogs.invoke(panelId, accepted);
    // Runs before the write-back below, so a default that a page sets from its destroy still
    // counts. The page data is still alive at this point.
    for (auto& p : dialog.pages)
        if (p.made)
            callback(*p.page.addon, "settings page", "destroy ref " + std::to_string(p.handler.refNumber),
                     [&] { return p.handler.destroy(p.handler.refNumber); });
    dialogs.detachObserver(panelId);
    dialogs.destroyDialog(panelId);
    settingsDialog_ = nullptr;
    // A cancelled or untouched dialog leaves the project's default alone and announces no change.
    if (accepted && dialog.changed) {
        project.toolDefaults[{type, variation}] = dialog.working.toolDefault(type, variation);
        toolDefaultsChanged(nullptr, type, variation);
    }
    return accepted;
}

bool Host::sendSettingsIdle() {
    if (!settingsDialog_)
        return false;
    settingsDialog_->notify([](hostapi::ToolSettingsObserver& o) { o.idle(); }, "idle");
    return true;
}

// Plays a user's edit of one parameter on the working copy. It returns false when no dialog is
// open, the name is not found or a number cannot be read; the match is case-sensitive.
bool Host::editSettingsParameter(const std::string& name, const std::string& value) {
    if (!settingsDialog_)
        return false;
    ToolDefault& working = settingsDialog_->working.toolDefault(settingsDialog_->type, settingsDialog_->variation);
    const auto parameter = std::find_if(working.parameters.begin(), working.parameters.end(),
                                        [&](const PartParameter& p) { return p.name == name; });
    if (parameter == working.parameters.end())
        return false;
    if (parameter->typeID == hostapi::paramtypeid::Text) {
        // Makes sure entry 0 exists without shortening a longer list; the edit replaces that first
        // entry and keeps the others.
        parameter->texts.resize(std::max<std::size_t>(parameter->texts.size(), 1));
        parameter->texts[0] = value;
    } else {
        parameter->values.resize(std::max<std::size_t>(parameter->values.size(), 1));
        double number = 0.0;
        // Reads with a decimal point whatever the locale: "1.5" gives 1.5, while "abc" returns
        // false before the edit is logged or announced.
        if (std::from_chars(value.data(), value.data() + value.size(), number).ec != std::errc())
            return false;
        parameter->values[0] = number;
    }
    logEntry("user", "editDefault", nullptr, name + " = " + value, err::NoError);
    settingsDialog_->changed = true;
    settingsDialog_->notify([](hostapi::ToolSettingsObserver& o) { o.elementChanged(1, 1); }, "element changed");
    return true;
}

} // namespace standin
