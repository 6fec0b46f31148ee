// Arbitrary module data of a project opened with the whole Ruzevuv add-on: each block is read (XML),
// kept for the migration (anything else), or refused by the rule for unreadable project data (an
// alert, nothing stored); it never crashes, and a block that reads is saved as a text that reads back
// to the same text.
#include "JoineryAddon.h"
#include "data/JoineryEvents.h"

#include "ModuleDataFuzz.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

standin::ResourceBuilder texts() {
    standin::ResourceBuilder resources;
    resources.strings(32700, standin::frameworkTexts())
        .strings(32527, {"Kestrova Tamberlo", "Schedules.", "An internal error."})
        .strings(32530, {"", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "Notes", "Sets", "Category"})
        .moduleId(32500, 1262834515, 1414349394);
    return resources;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static auto* running = new fuzzhost::ModuleDataRun<joinery::JoineryAddon>(
        "joinery", "joinery-data-fuzz", kestrova::EventType(joinery::kCategory, joinery::kind::RequestMigration),
        texts());
    standin::Host& host = running->host;
    const bool xml = running->openWith(data, size);
    if (xml && host.model().alerts.empty()) {
        const std::string first = running->savedBlock();
        running->setBlock(first);
        host.openProject(running->projectPath);
        const std::string second = running->savedBlock();
        if (!host.model().alerts.empty() || second != first) {
            std::fprintf(stderr, "the saved block does not read back:\n%s\n%s\n", first.c_str(), second.c_str());
            std::abort();
        }
    }
    running->clearRecords();
    return 0;
}
