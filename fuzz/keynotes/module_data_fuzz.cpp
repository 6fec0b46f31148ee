// Arbitrary module data of a project opened with the whole Vurovuza add-on: each block is read (XML),
// taken to the migration (anything else, which is then run), or refused by the rule for unreadable
// project data (an alert, nothing stored); it never crashes.
#include "ZevoreroRedez.h"
#include "data/KeynoteEvents.h"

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

#include <unistd.h>

namespace {

hostapi::Result installHost(hostapi::ServiceTable* table) {
    kestrova::setHostServices(table);
    return 0;
}

class Requests : public kestrova::Subscriber {
public:
    Requests() { setPriority(1); }
    void getEventTypes(kestrova::EventTypeList& types) override {
        types.emplace_back(keynotes::kCategory, keynotes::kind::RequestMigration);
    }
    bool handleEvent(kestrova::Event&) override {
        ++count;
        return false;
    }
    int count = 0;
};

struct Running {
    standin::Host host;
    standin::ResourceBuilder resources;
    standin::LoadedAddon* addon = nullptr;
    Requests requests;

    Running() {
        resources.strings(32700, standin::frameworkTexts())
            .strings(32527, {"Kestrova Vurovuza", "Keynotes.", "An internal error."})
            .strings(32526, {"", "", "", "", "", "", "", "", "", "", "", "", "Migrate Vurovuza Database"})
            .moduleId(32500, 1262834515, 1447449677);
        // The user's preference file lies in a folder of the run's own, never the user's.
        standin::environmentAreas().system.setFolderRoot(
            (std::filesystem::temp_directory_path() / ("kestrova-module-data-fuzz-" + std::to_string(::getpid())))
                .string());
        addon = &standin::loadBareAddon(host, "keynotes", resources.module(), &installHost);
        host.log().setEnabled(false);
        kestrova::registerFrameworkFactories();
        auto* vurovuza = new keynotes::ZevoreroRedez;
        kestrova::Host::instance().addon = vurovuza;
        vurovuza->initialise();
        vurovuza->registerInterface();
        vurovuza->initialize();
        vurovuza->subscribe(&requests);
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Running* running = new Running;
    standin::Host& host = running->host;
    standin::ModuleBlock block{1, hostapi::PlatformWindows, {}};
    block.bytes.assign(data, data + size);
    const hostapi::ModuleId id = running->addon->moduleId();
    host.model().project.moduleData[{id.developerId, id.localId, ""}] = block;
    running->requests.count = 0;
    host.model().alerts.clear();
    host.openProject("/tmp/kestrova-module-data-fuzz.pln");
    const bool xml = kestrova::startsAsXml(reinterpret_cast<const char*>(data), size);
    if (xml == (running->requests.count != 0) || running->requests.count > 1) {
        std::fprintf(stderr, "the block went the wrong way: %d migration requests\n", running->requests.count);
        std::abort();
    }
    host.runPendingTasks();
    host.saveProject();
    host.model().undoSteps.clear();
    host.model().alerts.clear();
    return 0;
}
