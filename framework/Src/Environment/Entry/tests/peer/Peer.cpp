// A small add-on for the life-cycle tests, built twice: peer "a" owns its supervisor link, peer "b"
// joins the link of peer "a" (module id 1/1). Each writes what its subscribers see to the report
// window, so that tests read it through the stand-in host.
#include <stdexcept>
#include <string>

#include "Src/Environment/Addon.h"
#include "Src/Environment/Commands/CommandSubscriber.h"
#include "Src/Environment/Entry/FrameworkFactories.h"
#include "Src/Environment/Entry/ProductHooks.h"
#include "Src/Environment/Host.h"
#include "Src/Environment/HostSubscribers.h"
#include "interface/Alert.h"
#include "presets/Transaction.h"

namespace {

using namespace kestrova;

// Any value other than "b" makes createAddon build the default add-on without an exporter.
const std::string peer = PEER_NAME;

// Prefixes each line with the peer's name, so reports of the two builds can be told apart in one
// window.
void report(const std::string& text) {
    Host::instance().writeReport(String((peer + " " + text).c_str()));
}

class PeerAddon : public Addon {
public:
    // Both constructors fill the name because getProduct hands out a reference to this member,
    // which stays valid only while the add-on lives.
    PeerAddon() { product.name = Host::instance().getResourceString(32527, 1); }
    PeerAddon(std::int32_t developerId, std::int32_t localId) : Addon(developerId, localId) {
        product.name = Host::instance().getResourceString(32527, 1);
    }
    const Product& getProduct() const override { return product; }
    String getVersionText() const override { return String("1.00"); }
    String getBuildText() const override { return String("7"); }
    bool needsHostRegistration() const override { return true; }
    void handleException() override { reportInternalError(); }

private:
    Product product;
};

// A product event that carries parameters, so an exporter can send it as a command.
class NoteEvent : public Event, public ParameterList {
public:
    // The type is the same pair that createAddon gives the exporter; the two must stay equal for
    // the exporter to match this event.
    NoteEvent() : Event(EventType(fourCC("PEER"), fourCC("EXPT"))) {
        addParameter(new StringParameter(String("note"), String("hello")));
    }
};

// A transaction that reports its undo name and number when run, and can run a second one from
// inside its own run(). The inner transaction is not owned and must outlive this one.
class StepTransaction : public Transaction {
public:
    // undoItem selects the string of list 32520 that becomes the undo name.
    StepTransaction(int undoItem, Transaction* inner = nullptr)
        : Transaction(Host::instance().getResourceString(32520, undoItem)), inner(inner) {}
    std::int32_t run() override {
        // Reported before the inner transaction starts, so the outer line comes first in the
        // window.
        report("runs \"" + std::string(getUndoName().getText()) + "\" as number " + std::to_string(getNumber()));
        if (inner)
            Host::instance().runTransaction(*inner);
        return 0;
    }
    Transaction* inner;
};

// Stays null in peer "a"; menu item 7 relies on that to decline there.
EventExporter* exporter = nullptr;

class PeerMenu : public MenuSubscriber {
public:
    PeerMenu() : MenuSubscriber(32500, 32510) {}
    // Each handled item drives one scenario and returns true, except item 3, which leaves by
    // exception. Items without a case, such as 5, return false.
    bool handleMenuEvent(MenuEvent& event) override {
        switch (event.itemIndex) {
        case 1: {
            StepTransaction step(1);
            report(Host::instance().runTransaction(step) ? "step done" : "step failed");
            return true;
        }
        case 2: {
            Event ping(EventType(fourCC("PEER"), fourCC("PING")));
            // PingCounter returns false for this event, so its "saw PING" line can appear together
            // with "ping not consumed".
            report(Host::instance().addon->publish(ping) ? "ping consumed" : "ping not consumed");
            return true;
        }
        case 3:
            throw std::runtime_error("a subscriber fails");
        case 4: {
            // Declared before outer, so it is destroyed after it and the pointer held by outer
            // stays good. The run lines appear in the order string 2, string 3, then the nested
            // result.
            StepTransaction inner(3);
            StepTransaction outer(2, &inner);
            report(Host::instance().runTransaction(outer) ? "nested done" : "nested failed");
            return true;
        }
        case 6: {
            NoteEvent note;
            report(Host::instance().addon->publish(note) ? "note consumed" : "note not consumed");
            return true;
        }
        case 7: {
            // Only peer "b" creates an exporter.
            if (!exporter)
                return false;
            NoteEvent note;
            // Sends straight through the exporter, while item 6 publishes the same kind of event
            // on the add-on's bus.
            report(exporter->send(note, nullptr, 1, false) ? "note queued" : "note refused");
            return true;
        }
        default:
            return false;
        }
    }
};

class PingCounter : public Subscriber {
public:
    // Must name the same pair that menu item 2 publishes, or the counter sees nothing.
    void getEventTypes(EventTypeList& types) override { types.emplace_back(fourCC("PEER"), fourCC("PING")); }
    bool handleEvent(Event&) override {
        report("saw PING");
        return false;
    }
};

class ProjectWatcher : public ProjectSubscriber {
public:
    bool handleProjectEvent(ProjectEvent& event) override {
        report("project " + std::to_string(event.getCode()));
        // Tries to start a transaction from within a notification; both outcomes are reported, so
        // a refusal is a visible result too.
        if (event.getCode() == 4) {
            StepTransaction step(1);
            report(Host::instance().runTransaction(step) ? "step in notification ran" : "step in notification refused");
        }
        return false;
    }
};

class CommandRecorder : public CommandSubscriber {
public:
    // The array reference accepts exactly four letters plus the terminator; a literal of another
    // length does not compile.
    CommandRecorder(const char (&code)[5]) : CommandSubscriber(fourCC(code), 1) {}
    bool handleCommand(CommandEvent& event) override {
        const std::uint32_t c = event.getCommandCode();
        // Undoes fourCC by taking the highest byte first: 'EXPT' is 0x45585054, which gives 'E',
        // 'X', 'P', 'T' and the closing zero.
        const char text[5] = {char(c >> 24), char(c >> 16), char(c >> 8), char(c), 0};
        std::string line = std::string("command ") + text + " v" + std::to_string(event.getVersion());
        // A missing parameter or one of another type yields null from the cast, so the command is
        // still reported, just without a note.
        if (auto* note = dynamic_cast<StringParameter*>(event.findParameter(String("note"))))
            line += std::string(" note ") + note->getValue(0, 0).getText();
        report(line);
        return true;
    }
};

// Kept at file scope because destroyAddon has to delete what createAddon allocated.
PeerMenu* menu = nullptr;
PingCounter* pings = nullptr;
ProjectWatcher* watcher = nullptr;
CommandRecorder* eventCommand = nullptr;
CommandRecorder* peerCommand = nullptr;
CommandRecorder* exportCommand = nullptr;

} // namespace

namespace kestrova {

// Registers the factories, stores the add-on in the host, then creates and subscribes the
// handlers. A failed registration returns its code before anything here is allocated.
int createAddon() {
    if (const int r = registerFrameworkFactories(); r != 0)
        return r;
    Addon* addon = peer == "b" ? static_cast<Addon*>(new PeerAddon(1, 1)) : new PeerAddon;
    // Menu items 2 and 6 publish through this pointer, so it must be set before a handler runs.
    Host::instance().addon = addon;
    menu = new PeerMenu;
    pings = new PingCounter;
    watcher = new ProjectWatcher;
    eventCommand = new CommandRecorder("EVNT");
    peerCommand = new CommandRecorder("PCMD");
    exportCommand = new CommandRecorder("EXPT");
    for (Subscriber* s :
         std::initializer_list<Subscriber*>{menu, pings, watcher, eventCommand, peerCommand, exportCommand})
        addon->subscribe(s);
    if (peer == "b") { // sends its notes to peer A's command 'EXPT'
        // Matches the type of NoteEvent.
        exporter = new EventExporter(EventType(fourCC("PEER"), fourCC("EXPT")), 1, 1, 1);
        addon->subscribe(exporter);
    }
    report(addon->ownsTheLink() ? "owns its link" : "joined a link");
    return 0;
}

// Undoes createAddon: the add-on goes first, while the subscribers it was given still exist, then
// the subscribers, and the factories last. In peer "a" the exporter is null and deleting it does
// nothing.
int destroyAddon() {
    Host& host = Host::instance();
    delete host.addon;
    host.addon = nullptr;
    for (Subscriber* s :
         std::initializer_list<Subscriber*>{menu, pings, watcher, eventCommand, peerCommand, exportCommand, exporter})
        delete s;
    // With the pointers cleared, a repeated call deletes only nulls.
    exporter = nullptr;
    exportCommand = nullptr;
    menu = nullptr;
    pings = nullptr;
    watcher = nullptr;
    eventCommand = peerCommand = nullptr;
    return releaseFrameworkFactories();
}

// Reached through PeerAddon::handleException; the text is item 3 of the list whose item 1 is the
// product name.
void reportInternalError() {
    ErrorAlert().show(Host::instance().getResourceString(32527, 3));
}

} // namespace kestrova
