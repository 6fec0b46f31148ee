// Arbitrary bytes as a "Tamberlo Schedule File" through the Schedule Manager's reader and take into its
// working copy, which holds three schedules: no crash and no exception; a failed import leaves the copy
// as it was, and a taken one keeps the three keys.
#include "ScheduleFuzz.h"

#include "data/ScheduleDatabase.h"
#include "presets/PresetDatabase.h"
#include "tools/ScheduleDialog.h"

#include "Src/Environment/DataFile.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include <unistd.h>

namespace {

struct Manager {
    schedulefuzz::Project project;
    kestrova::Guid keys[3];
    // In the run's own folder (scripts/fuzz sets TMPDIR), one file per process.
    std::string path = (std::filesystem::temp_directory_path() /
                        ("kestrova-schedule-file-fuzz-" + std::to_string(::getpid()) + ".tbschedule"))
                           .string();

    Manager() {
        joinery::ScheduleDatabase& schedules = *joinery::findProjectSchedules();
        const char* names[] = {"A", "B", "C"};
        for (int i = 0; i < 3; ++i)
            keys[i] = schedules.insertRecord(kestrova::Guid(), kestrova::String(names[i]), kestrova::Guid());
    }
    // The preset registry's texts live in the host's memory: released while the project still runs.
    ~Manager() { kestrova::PresetDatabase::releaseRegistry(); }
};

Manager& manager() {
    static Manager made;
    return made;
}

std::map<kestrova::Guid, std::string> recordsOf(const joinery::ScheduleDatabase& database) {
    std::map<kestrova::Guid, std::string> out;
    for (const auto& [key, record] : database)
        out[key] = record ? std::string(record->getRecordName().getText()) + (record->isCut() ? " cut" : "") : "";
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Manager& m = manager();
    std::ofstream(m.path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), std::streamsize(size));
    joinery::ScheduleDialog dialog;
    const auto before = recordsOf(*dialog.getWorkingCopy());
    bool taken = false;
    try {
        kestrova::DataFile file(kestrova::String(m.path.c_str()), 3, false);
        kestrova::UserDatabaseCollection collection;
        dialog.attachDatabase(collection, true, {});
        const kestrova::String kindName = kestrova::frameworkText(dialog.getFileTypeList(), dialog.getFileTypeIndex());
        taken =
            dialog.readFile(collection, file, kindName, dialog.getFileExtension()) && dialog.takeImported(collection);
        file.close();
    } catch (...) {
        std::fprintf(stderr, "the import threw\n");
        std::abort();
    }
    const joinery::ScheduleDatabase* copy = dialog.getWorkingCopy();
    if (!copy) {
        std::fprintf(stderr, "the working copy is gone\n");
        std::abort();
    }
    if (!taken && recordsOf(*copy) != before) {
        std::fprintf(stderr, "a failed import changed the working copy\n");
        std::abort();
    }
    for (const kestrova::Guid& key : m.keys)
        if (!copy->findRecord(key, false)) {
            std::fprintf(stderr, "the import lost a schedule\n");
            std::abort();
        }
    return 0;
}
