// Arbitrary module data of a project opened with the whole Ruzevuv add-on: each block is read (XML),
// kept for the migration (anything else), or refused by the rule for unreadable project data (an
// alert, nothing stored); it never crashes, and a block that reads is saved as a text that reads back
// to the same text.
#include "JoineryAddon.h"
#include "data/JoineryEvents.h"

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
        types.emplace_back(joinery::kCategory, joinery::kind::RequestMigration);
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
            .strings(32527, {"Kestrova Tamberlo", "Schedules.", "An internal error."})
            .strings(32530,
                     {"", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "Notes", "Sets", "Category"})
            .moduleId(32500, 1262834515, 1414349394);
        // The user's preference file lies in a folder of the run's own, never the user's.
        standin::environmentAreas().system.setFolderRoot(
            (std::filesystem::temp_directory_path() / ("kestrova-joinery-data-fuzz-" + std::to_string(::getpid())))
                .string());
        addon = &standin::loadBareAddon(host, "joinery", resources.module(), &installHost);
        host.log().setEnabled(false);
        kestrova::registerFrameworkFactories();
        auto* joinery = new joinery::JoineryAddon;
        kestrova::Host::instance().addon = joinery;
        joinery->initialise();
        joinery->registerInterface();
        joinery->initialize();
        joinery->subscribe(&requests);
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
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Running* running = new Running;
    standin::Host& host = running->host;
    running->setBlock(std::string(reinterpret_cast<const char*>(data), size));
    running->requests.count = 0;
    host.model().alerts.clear();
    host.openProject("/tmp/kestrova-joinery-data-fuzz.pln");
    const bool xml = kestrova::startsAsXml(reinterpret_cast<const char*>(data), size);
    if (xml == (running->requests.count != 0) || running->requests.count > 1) {
        std::fprintf(stderr, "the block went the wrong way: %d migration requests\n", running->requests.count);
        std::abort();
    }
    if (xml && host.model().alerts.empty()) {
        const std::string first = running->savedBlock();
        running->setBlock(first);
        host.openProject("/tmp/kestrova-joinery-data-fuzz.pln");
        const std::string second = running->savedBlock();
        if (!host.model().alerts.empty() || second != first) {
            std::fprintf(stderr, "the saved block does not read back:\n%s\n%s\n", first.c_str(), second.c_str());
            std::abort();
        }
    }
    host.model().undoSteps.clear();
    host.model().alerts.clear();
    return 0;
}
