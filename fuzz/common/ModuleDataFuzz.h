#pragma once
// A whole product add-on loaded bare into the stand-in, for the targets that give the project arbitrary
// module data: each block is set, the project opened, and the add-on's migration requests counted. A
// block that starts as XML is read; any other block asks for the migration, once.
#include "Src/Environment/Entry/FrameworkFactories.h"
#include "Src/Environment/Host.h"
#include "Src/Environment/HostServices.h"
#include "shipping/PackageSupport.h"
#include "standin/EnvironmentAreas.h"
#include "standin/Host.h"
#include "standin/TestAddon.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>

#include <unistd.h>

namespace fuzzhost {

inline hostapi::Result installAddonHost(hostapi::ServiceTable* table) {
    kestrova::setHostServices(table);
    return 0;
}

// Counts the events of one type before any tool sees them, passing them on.
class EventCounter : public kestrova::Subscriber {
public:
    explicit EventCounter(kestrova::EventType type) : type(type) { setPriority(1); }
    void getEventTypes(kestrova::EventTypeList& types) override { types.push_back(type); }
    bool handleEvent(kestrova::Event&) override {
        ++count;
        return false;
    }
    kestrova::EventType type;
    int count = 0;
};

template <class ProductAddon> struct ModuleDataRun {
    standin::Host host;
    standin::ResourceBuilder resources;
    standin::LoadedAddon* addon = nullptr;
    EventCounter requests;
    std::string projectPath;

    // name: the add-on's; tag: the target's, naming the run's preference folder and its project file.
    ModuleDataRun(const char* name, const std::string& tag, kestrova::EventType migrationRequest,
                  standin::ResourceBuilder texts)
        : resources(std::move(texts)), requests(migrationRequest), projectPath("/tmp/kestrova-" + tag + ".pln") {
        // The user's preference file lies in a folder of the run's own, never the user's.
        standin::environmentAreas().system.setFolderRoot(
            (std::filesystem::temp_directory_path() / ("kestrova-" + tag + "-" + std::to_string(::getpid()))).string());
        addon = &standin::loadBareAddon(host, name, resources.module(), &installAddonHost);
        host.log().setEnabled(false);
        kestrova::registerFrameworkFactories();
        auto* product = new ProductAddon;
        kestrova::Host::instance().addon = product;
        product->initialise();
        product->registerInterface();
        product->initialize();
        product->subscribe(&requests);
    }

    void setBlock(const std::string& bytes) {
        standin::ModuleBlock block{1, hostapi::PlatformWindows, {}};
        block.bytes.assign(bytes.begin(), bytes.end());
        const hostapi::ModuleId id = addon->moduleId();
        host.model().project.moduleData[{id.developerId, id.localId, ""}] = block;
    }
    std::string savedBlock() {
        host.saveProject();
        const hostapi::ModuleId id = addon->moduleId();
        const auto& bytes = host.model().project.moduleData[{id.developerId, id.localId, ""}].bytes;
        return std::string(bytes.begin(), bytes.end());
    }

    // Opens the project with the block and aborts unless it went the way its start says; true for XML.
    bool openWith(const std::uint8_t* data, std::size_t size) {
        setBlock(std::string(reinterpret_cast<const char*>(data), size));
        requests.count = 0;
        host.model().alerts.clear();
        host.openProject(projectPath);
        const bool xml = kestrova::startsAsXml(reinterpret_cast<const char*>(data), size);
        if (xml == (requests.count != 0) || requests.count > 1) {
            std::fprintf(stderr, "the block went the wrong way: %d migration requests\n", requests.count);
            std::abort();
        }
        return xml;
    }

    void clearRecords() {
        host.model().undoSteps.clear();
        host.model().alerts.clear();
    }
};

} // namespace fuzzhost
