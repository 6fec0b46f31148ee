// Arbitrary user preference files holding the update add-on's package: the add-on starts on each, and
// the file is read or refused by the persistence rule, never a crash. The versions address is plain http
// to a host that is not loopback, refused before any connection, so no check leaves the process.
#include "standin/EnvironmentAreas.h"
#include "standin/Host.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

extern "C" hostapi::Result GetExportedFuncAddrs(hostapi::EntryRecord* record);
extern "C" hostapi::Result SetImportedFuncAddrs(hostapi::ServiceTable* table);

namespace {

const std::filesystem::path& root() {
    static const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("kestrova-update-prefs-fuzz-" + std::to_string(::getpid()));
    return folder;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ::setenv("KESTROVA_UPDATE_VERSIONS_URL", "http://versions.invalid/21.xml", 1);
    const std::filesystem::path file = root() / "home/.local/share/Kestrova/com.kestrovagroup.kestrovaupdate.xml";
    // A refused file is moved aside under the next free number: without emptying the folder, the
    // files of earlier inputs pile up and every later start searches past all of them.
    std::filesystem::remove_all(file.parent_path());
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), std::streamsize(size));
    standin::environmentAreas().system.setFolderRoot(root().string());
    // One host for the run (its set-up and tear-down took a sixth of each input): its reset unloads
    // the add-on (FreeData first) and clears the model, as a fresh host would have it.
    static standin::Host* host = [] {
        auto* made = new standin::Host; // kept to the end of the run
        made->log().setEnabled(false);
        return made;
    }();
    standin::LoadedAddon& addon = host->loadInProcess(&GetExportedFuncAddrs, &SetImportedFuncAddrs, "update");
    host->startUp(addon);
    host->reset();
    return 0;
}
