// A small add-on of the parameter tests, built twice. The sender's command 'SEND' exports the list
// {p: a length of 1.5 with a description, q: the text "door"} as command 5 of the receiver (module
// 1/12); the receiver writes what arrives to the report window, one line per parameter.
#include <string>
#include <typeinfo>

#include "Src/Environment/Addon.h"
#include "Src/Environment/Commands/CommandSubscriber.h"
#include "Src/Environment/Entry/FrameworkFactories.h"
#include "Src/Environment/Entry/ProductHooks.h"
#include "Src/Environment/Host.h"
#include "interface/Alert.h"

namespace {

using namespace kestrova;

// PEER_ROLE comes from the build and must be a string. "sender" selects the exporting side in
// createAddon, other text the receiving side.
const std::string role = PEER_ROLE;

class PeerAddon : public Addon {
public:
    PeerAddon() { product.name = Host::instance().getResourceString(32527, 1); }
    const Product& getProduct() const override { return product; }
    String getVersionText() const override { return String("1.00"); }
    String getBuildText() const override { return String("1"); }
    void handleException() override { reportInternalError(); }

private:
    Product product;
};

// Set by createAddon in the sender role only and used by ListSender; it stays null in the
// receiver.
EventExporter* exporter = nullptr;

class ListSender : public CommandSubscriber {
public:
    ListSender() : CommandSubscriber(fourCC("SEND"), 1) {}
    bool handleCommand(CommandEvent&) override {
        ParameterList list;
        list.addParameter(new LengthParameter(String("p"), String("The width"), 1.5, 0, 1, 1, false));
        list.addParameter(new StringParameter(String("q"), String("door")));
        // createAddon makes the exporter before it subscribes this command, so no null check is
        // needed.
        const bool sent = exporter->send(list, nullptr, 1, true);
        Host::instance().writeReport(String(sent ? "sent" : "not sent"));
        // The command counts as handled even when sending failed; only the report line tells the
        // difference.
        return true;
    }
};

// typeid compares the exact class, so an object of a derived class, or a LengthParameter, is
// reported as "other".
const char* className(const Parameter& p) {
    if (typeid(p) == typeid(LongParameter))
        return "LongParameter";
    if (typeid(p) == typeid(RealParameter))
        return "RealParameter";
    if (typeid(p) == typeid(StringParameter))
        return "StringParameter";
    return "other";
}

class ListReceiver : public CommandSubscriber {
public:
    // The 5 must match the command in the EventType that createAddon gives the exporter.
    ListReceiver() : CommandSubscriber(5, 1) {}
    bool handleCommand(CommandEvent& event) override {
        for (std::uint64_t i = 0; i < event.getCount(); ++i) {
            Parameter& p = *event.getParameter(i);
            // A line holds name, class, text and quoted description, such as q StringParameter
            // door "". Of an array only the value at (0, 0) is shown.
            const std::string line = std::string(p.getName().getText()) + " " + className(p) + " " +
                                     p.getText(0, 0).getText() + " \"" + p.getDescription().getText() + "\"";
            Host::instance().writeReport(String(line.c_str()));
        }
        return true;
    }
};

Subscriber* command = nullptr;

} // namespace

namespace kestrova {

int createAddon() {
    // A nonzero result goes back to the caller before anything has been allocated.
    if (const int r = registerFrameworkFactories(); r != 0)
        return r;
    Addon* addon = new PeerAddon;
    Host::instance().addon = addon;
    if (role == "sender") {
        command = new ListSender;
        exporter = new EventExporter(EventType(fourCC("PARM"), 5), 1, 12, 1);
        addon->subscribe(exporter);
    } else {
        command = new ListReceiver;
    }
    addon->subscribe(command);
    return 0;
}

int destroyAddon() {
    Host& host = Host::instance();
    // The add-on goes first, while the subscribers it was given still exist. Deleting the null
    // exporter of the receiver has no effect.
    delete host.addon;
    host.addon = nullptr;
    delete command;
    delete exporter;
    command = nullptr;
    exporter = nullptr;
    return releaseFrameworkFactories();
}

void reportInternalError() {
    ErrorAlert().show(Host::instance().getResourceString(32527, 3));
}

} // namespace kestrova
