// A small add-on for the runner's tests: its menu asks for a name in the framework's name request
// dialog, for a file in the host's open dialog, or for the points of a path, and writes the answer to the
// report window.
#include "Src/Environment/Addon.h"
#include "Src/Environment/DataFile.h"
#include "Src/Environment/Entry/FrameworkFactories.h"
#include "Src/Environment/Entry/ProductHooks.h"
#include "Src/Environment/Host.h"
#include "Src/Environment/HostSubscribers.h"
#include "input/RubberLine.h"
#include "input/UserPath.h"
#include "interface/Alert.h"
#include "interface/NameRequest.h"

#include <memory>
#include <sstream>
#include <string>

namespace dialogdemo {

using namespace kestrova;

// Rejects exactly "bad", case included; "Bad" or an empty name passes this filter. The second
// parameter is left untouched.
class NoBadNames : public NameRequest::Filter {
public:
    bool check(const String& name, String&) override { return std::string(name.getText()) != "bad"; }
};

// A dashed line from the path's last node to the cursor.
class LineBander : public RubberBander {
public:
    void draw(const CadPoint& last, const PolyPoint& node, bool, bool) override {
        RubberLine(false, true).drawLine(Line(last, node));
    }
};

class NameMenu : public MenuSubscriber {
public:
    NameMenu() : MenuSubscriber(32500, 32501) {}
    bool handleMenuEvent(MenuEvent& event) override {
        // Items 2 and 3 have their own handlers; any other index falls through to the name
        // request. Each branch returns true, even when the user cancels.
        if (event.itemIndex == 2)
            return openFile();
        if (event.itemIndex == 3)
            return inputPath();
        // Declared before the request, which receives its address, so the filter is destroyed
        // after it.
        NoBadNames filter;
        NameRequest request(&filter, String(), String(), String("first"));
        const String name = request.getName();
        // The cancelled state is checked after getName has returned, and in that case the name is
        // ignored.
        Host::instance().writeReport(request.isCancelled() ? String("cancelled")
                                                           : String((std::string("name: ") + name.getText()).c_str()));
        return true;
    }

private:
    // Lines until the user cancels; the nodes go to the report window.
    bool inputPath() {
        UserPath path(new LineBander);
        path.pointPrompt = String("Start of the path");
        path.linePrompt = String("Next point");
        path.setCursorForm(36, 0);
        // The body is empty because inputLine does the work: each true result asks for another
        // line, and the first false one ends the loop. The nodes collect in path and are read
        // afterwards.
        while (path.inputLine(false)) {
        }
        std::ostringstream text;
        // Two nodes at (0, 0) and (10, 5) give "path: 2 nodes (0, 0) (10, 5)"; with no nodes the
        // line ends after "path: 0 nodes".
        text << "path: " << path.getNodeCount() << " nodes";
        for (int i = 0; i < path.getNodeCount(); ++i)
            text << " (" << path.getNode(i).getX() << ", " << path.getNode(i).getY() << ")";
        Host::instance().writeReport(String(text.str().c_str()));
        return true;
    }

    bool openFile() {
        // Read again after the dialog, so the report shows whatever value the call left here.
        unsigned filter = 0;
        // The braced lists run in parallel, one entry per file type: "CSV" goes with "csv", "Text"
        // with "txt". Adding a type means extending each of them. The returned object is owned
        // here and deleted on return; a null result is reported as cancelled.
        std::unique_ptr<DataFile> file(
            DataFile::chooseOpenFile(String("Open Demo File"), {String("CSV"), String("Text")}, filter, nullptr,
                                     {String("csv"), String("txt")}, {0, 0}, DataFile::DefaultMode));
        Host::instance().writeReport(
            file ? String(("file: " + std::string(file->getLocation().getText()) + " filter " + std::to_string(filter))
                              .c_str())
                 : String("cancelled"));
        return true;
    }
};

// Holds the menu by value, so the menu lives exactly as long as the add-on. It is public because
// createAddon subscribes it from outside.
class DemoAddon : public Addon {
public:
    // Reads the product name from the host's resources, so the host must be able to serve strings
    // before this object is built.
    DemoAddon() { product.name = Host::instance().getResourceString(32527, 1); }
    const Product& getProduct() const override { return product; }
    String getVersionText() const override { return String("1.0"); }
    String getBuildText() const override { return String("1"); }
    void handleException() override { reportInternalError(); }
    NameMenu menu;

private:
    Product product;
};

} // namespace dialogdemo

namespace kestrova {

// Registers the factories first and passes a nonzero result straight back, before anything is
// allocated. On success the host's addon pointer holds the new object until destroyAddon deletes
// it.
int createAddon() {
    if (const int r = registerFrameworkFactories(); r != 0)
        return r;
    auto* addon = new dialogdemo::DemoAddon;
    Host::instance().addon = addon;
    addon->subscribe(&addon->menu);
    return 0;
}

// Undoes createAddon in reverse: the add-on goes first, while the factories are still registered.
// Clearing the pointer leaves nothing dangling, and deleting a null one does nothing. The result
// is that of releasing the factories.
int destroyAddon() {
    Host& host = Host::instance();
    delete host.addon;
    host.addon = nullptr;
    return releaseFrameworkFactories();
}

// Also the target of DemoAddon::handleException. The text comes from the same string resource as
// the product name, at index 3 instead of 1.
void reportInternalError() {
    ErrorAlert().show(Host::instance().getResourceString(32527, 3));
}

} // namespace kestrova
