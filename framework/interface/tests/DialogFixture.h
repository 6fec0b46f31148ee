/*
 * Loads an add-on into the host before each test and resets the host afterwards, so that dialogs
 * can be driven by scripted user actions. SetUp hands getExported to the host; it passes on
 * checkEnvironment and freeData, which build and tear down the state that Host and the panel
 * registries share across the process. A test queues its script first, then opens the dialog,
 * since a modal dialog without a script is cancelled. Results are read back from the dialog
 * records, the call log and the Recorder subscribers.
 */
#pragma once
// The dialog tests' product, loaded into a stand-in host in process: its resources (TestDialogs.resources
// and the framework's shared ones, dialog 32600 among them) come from the test executable's module,
// and its life starts and ends the framework's panel registry as the real entry layer does.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <boost/make_shared.hpp>

#include "Src/Environment/Addon.h"
#include "Src/Environment/Host.h"
#include "Src/Environment/Subscriber.h"
#include "Src/Environment/tests/TestProductEntry.h"
#include "interface/InterfacePanel.h"
#include "interface/ItemReceiver.h"
#include "interface/ProgressWindow.h"
#include "standin/ElementDatabaseAreas.h"
#include "standin/Host.h"

namespace dialogtest {

using namespace kestrova;

class TestAddon : public Addon {
public:
    TestAddon() { product_.name = String("Kestrova Dialog Tests"); }
    const Product& getProduct() const override { return product_; }
    String getVersionText() const override { return String("1.0"); }
    String getBuildText() const override { return String("1"); }

private:
    Product product_;
};

// The registries exist before the add-on is made. The add-on is stored in Host as a raw pointer
// and stays there until freeData gives it up.
inline hostapi::Result checkEnvironment(hostapi::EnvironmentRecord*) {
    InterfacePanel::createRegistries();
    Host::instance().addon = new TestAddon();
    return 2;
}
// Undoes checkEnvironment in reverse: the add-on goes while the registries still exist. The window
// flag and the Host state outlive a single test in this process, so they are reset for the next
// load.
inline hostapi::Result freeData() {
    testentry::releaseAddon();
    InterfacePanel::destroyRegistries();
    ProgressWindow::resetWindowFlag();
    Host::instance().resetLife();
    return 0;
}
inline hostapi::Result getExported(hostapi::EntryRecord* record) {
    testentry::exportEntry(record, &checkEnvironment, &freeData);
    Host::instance().resourceModule = record->resources;
    return 0;
}
using testentry::setImported;

// Records the interface events it is given and answers as it is told.
class Recorder : public Subscriber {
public:
    explicit Recorder(std::uint32_t kind) : kind(kind) {}
    void getEventTypes(EventTypeList& types) override { types.push_back(EventType(InterfaceCategory, kind)); }
    // The event is recorded before onEvent runs, so a callback already finds it in the lists. The
    // first three lists grow with each interface event, the others with matching events alone, so
    // their indexes need not line up.
    bool handleEvent(Event& event) override {
        auto* e = dynamic_cast<InterfaceEvent*>(&event);
        if (!e)
            return false;
        subKinds.push_back(e->getSubKind());
        items.push_back(e->getItemId());
        values.push_back(e->getValue());
        // Taken before this recorder replies, so it shows the value the event arrived with.
        if (auto* receiver = dynamic_cast<ItemReceiver*>(e->getReceiver()))
            startValues.push_back(receiver->value);
        if (auto* key = dynamic_cast<KeyEvent*>(e))
            characters.push_back(key->getCharCode());
        if (auto* resize = dynamic_cast<ResizeEvent*>(e))
            phases.push_back(resize->code);
        // A drop event without data is noted as -1, which keeps one entry for each drop event.
        if (auto* drop = dynamic_cast<DropEvent*>(e))
            dropPhases.push_back(drop->getDropData() ? drop->getDropData()->phase : -1);
        if (onEvent)
            onEvent(*e);
        // Tests whether a reply is set, not its number: a reply of 0, the veto in these tests, is
        // sent too.
        if (reply)
            event.reply(boost::make_shared<ItemMessage>(*reply));
        return consume;
    }

    std::uint32_t kind;
    std::vector<std::int32_t> subKinds, items;
    std::vector<std::uint64_t> values;
    std::vector<std::int16_t> startValues, characters, phases, dropPhases;
    std::optional<std::int16_t> reply;
    bool consume = false;
    std::function<void(InterfaceEvent&)> onEvent;
};

class DialogFixture : public ::testing::Test {
protected:
    void SetUp() override {
        standin::LoadedAddon& addon = host.loadInProcess(&getExported, &setImported, "dialogs");
        host.startUp(addon);
    }
    // The host member is destroyed after TearDown, so the global services pointer is cleared here
    // and does not stay set beyond the test.
    void TearDown() override {
        host.reset();
        setHostServices(nullptr);
    }
    standin::DialogManager& dialogs() { return standin::elementAreas().dialogs; }
    // A script for the next dialog of the resource.
    void script(std::int16_t resourceId, std::vector<standin::DialogAction> actions) {
        // The script is matched by resource id here; the middle field, a title, stays empty. A
        // script can also name its dialog by title with id 0, as the name request test does.
        dialogs().script(standin::DialogScript{resourceId, {}, std::move(actions)});
    }
    static standin::DialogAction ok() { return {standin::DialogAction::Kind::Ok}; }
    static standin::DialogAction cancel() { return {standin::DialogAction::Kind::Cancel}; }
    static standin::DialogAction click(std::int16_t item) {
        standin::DialogAction a{standin::DialogAction::Kind::Click};
        a.item = item;
        return a;
    }
    static standin::DialogAction type(std::int16_t item, std::string text, bool perKeystroke = false) {
        standin::DialogAction a{standin::DialogAction::Kind::Type};
        a.item = item;
        a.text = std::move(text);
        a.perKeystroke = perKeystroke;
        return a;
    }
    // The meaning of number depends on the kind: for SwitchTab it is the page counted from 1, for
    // ClickTreeItem the tree item.
    static standin::DialogAction with(standin::DialogAction::Kind kind, std::int16_t item, std::int32_t number = 0,
                                      std::int16_t x = 0, std::int16_t y = 0) {
        standin::DialogAction a{kind};
        a.item = item;
        a.number = number;
        a.x = x;
        a.y = y;
        return a;
    }
    // How often the call log holds a dialog-area service whose arguments contain the text.
    std::size_t logged(const std::string& service, const std::string& text = {}) {
        // Counts over the whole life of the log, so a test that opens several dialogs compares
        // with an earlier count. Without a text each call of the service counts, because an empty
        // string is found in any arguments.
        std::size_t n = 0;
        for (const auto& e : host.log().entries())
            if (e.area == "dialogs" && e.service == service && e.args.find(text) != std::string::npos)
                ++n;
        return n;
    }

    standin::Host host;
};

} // namespace dialogtest
