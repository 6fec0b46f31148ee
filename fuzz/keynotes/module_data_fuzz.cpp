// Arbitrary module data of a project opened with the whole Vurovuza add-on: each block is read (XML),
// taken to the migration (anything else, which is then run), or refused by the rule for unreadable
// project data (an alert, nothing stored); it never crashes.
#include "ZevoreroRedez.h"
#include "data/KeynoteEvents.h"

#include "ModuleDataFuzz.h"

#include <cstdint>

namespace {

standin::ResourceBuilder texts() {
    standin::ResourceBuilder resources;
    resources.strings(32700, standin::frameworkTexts())
        .strings(32527, {"Kestrova Vurovuza", "Keynotes.", "An internal error."})
        .strings(32526, {"", "", "", "", "", "", "", "", "", "", "", "", "Migrate Vurovuza Database"})
        .moduleId(32500, 1262834515, 1447449677);
    return resources;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static auto* running = new fuzzhost::ModuleDataRun<keynotes::ZevoreroRedez>(
        "keynotes", "module-data-fuzz", kestrova::EventType(keynotes::kCategory, keynotes::kind::RequestMigration),
        texts());
    running->openWith(data, size);
    running->host.runPendingTasks();
    running->host.saveProject();
    running->clearRecords();
    return 0;
}
