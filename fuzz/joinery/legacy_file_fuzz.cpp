// Arbitrary bytes as a schedule file of the older binary form, imported into the project's schedules:
// no crash and no hang; a file that is refused by its header adds nothing, and every record that results
// reads back from its XML.
#include "LegacyFuzz.h"

#include "Src/Environment/DataFile.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string path =
        (std::filesystem::temp_directory_path() / ("legacy-file-fuzz-" + std::to_string(::getpid()) + ".dat")).string();
    joinery::ScheduleDatabase& db = legacyfuzz::database();
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), std::streamsize(size));
    kestrova::DataFile file(kestrova::String(path.c_str()), 3, false);
    const bool read = db.importLegacyFile(file);
    std::size_t records = 0;
    for (const auto& entry : db)
        records += entry.second != nullptr;
    if (read && records != 1)
        std::abort();
    legacyfuzz::checkAndClear();
    return 0;
}
