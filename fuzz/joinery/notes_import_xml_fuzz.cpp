// Arbitrary text as a "presets" notes file through the Schedule Notes Manager's import with roll-back: no
// crash and no exception; the working database is untouched whatever the text, and a copy is given only
// for a text that read records.
#include "NotesFuzz.h"

#include "data/NoteFiles.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>

namespace {

std::map<kestrova::Guid, std::string> recordsOf(const joinery::PresetDatabase& database) {
    std::map<kestrova::Guid, std::string> out;
    for (const auto& [key, record] : database)
        out[key] = record ? std::string(record->getRecordName().getText()) + (record->isCut() ? " cut" : "") +
                                std::to_string(record->getEditTime().toSeconds())
                          : "";
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    notesfuzz::Notes& fixture = notesfuzz::notes();
    const auto before = recordsOf(fixture.database);
    const joinery::PresetDatabase::FilterList filters{std::make_shared<joinery::RollbackFilter>()};
    std::unique_ptr<joinery::PresetDatabase> copy;
    std::size_t imported = 0;
    try {
        copy = joinery::readNotesData(fixture.database, reinterpret_cast<const char*>(data), size, false, filters,
                                      imported);
    } catch (...) {
        std::fprintf(stderr, "the import threw\n");
        std::abort();
    }
    if (recordsOf(fixture.database) != before) {
        std::fprintf(stderr, "the working database changed\n");
        std::abort();
    }
    if (copy && copy->size() < fixture.database.size()) {
        std::fprintf(stderr, "the copy lost records\n");
        std::abort();
    }
    return 0;
}
