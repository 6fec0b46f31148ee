// Arbitrary module data of a project opened with the whole Zadovirev add-on: a block is read (XML) or
// refused by the rule for unreadable project data; it never crashes, a block that reads is saved as a
// text that reads back to the same text, and the alignment package always holds its eleven presets.
#include "HalvenkAddon.h"
#include "data/AlignPrefs.h"

#include "ModuleDataFuzz.h"
#include "model/Project.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

standin::ResourceBuilder texts() {
    standin::ResourceBuilder resources;
    std::vector<std::string> alignment(27);
    const char* names[] = {"Default",          "Align Left",       "Align Centre (X)", "Align Right",
                           "Align Front",      "Align Centre (Y)", "Align Back",       "Align Bottom",
                           "Align Centre (Z)", "Align Top",        "Tabulate"};
    for (int i = 0; i < 11; ++i)
        alignment[std::size_t(16 + i)] = names[i];
    std::vector<std::string> profile(19);
    profile[0] = "0.075";
    profile[3] = profile[4] = "Untitled";
    profile[18] = "1.0";
    resources.strings(32700, standin::frameworkTexts())
        .strings(32528, {"Zadovirev", "Kestrova Zadovirev", "3D tools.", "", "", "", "An internal error."})
        .strings(32527, alignment)
        .strings(32525, profile)
        .moduleId(32500, 1262834515, 1514427986);
    return resources;
}

std::size_t presetCount() {
    kestrova::Project* project = kestrova::Host::instance().getProject();
    auto* align =
        project ? dynamic_cast<halvenk::AlignPrefs*>(project->findPackage(halvenk::AlignPrefs::kCode)) : nullptr;
    return align ? align->size() : 0;
}

void expectPresets() {
    if (presetCount() < halvenk::AlignPrefs::kDefaultCount) {
        std::fprintf(stderr, "the alignment package holds %zu presets\n", presetCount());
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // No migration: the counted event is one the add-on never publishes.
    static auto* running = new fuzzhost::ModuleDataRun<halvenk::HalvenkAddon>(
        "vazideviz", "vazideviz-prefs-fuzz", kestrova::EventType(kestrova::fourCC("NONE"), 0), texts());
    standin::Host& host = running->host;
    running->setBlock(std::string(reinterpret_cast<const char*>(data), size));
    host.model().alerts.clear();
    host.openProject(running->projectPath);
    expectPresets();
    if (host.model().alerts.empty()) {
        const std::string first = running->savedBlock();
        running->setBlock(first);
        host.openProject(running->projectPath);
        const std::string second = running->savedBlock();
        if (!host.model().alerts.empty() || second != first) {
            std::fprintf(stderr, "the saved block does not read back:\n%s\n%s\n", first.c_str(), second.c_str());
            std::abort();
        }
        expectPresets();
    }
    running->clearRecords();
    return 0;
}
