// Arbitrary bytes as an older notes file through the Schedule Notes Manager's import road: read into a copy
// of the working database, the older note records converted, the copy taken. No crash and no exception;
// the working database is untouched; a copy taken still holds every record the working database held,
// and every set's notes name records of the copy.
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
        out[key] = record ? std::string(record->getRecordName().getText()) + (record->isCut() ? " cut" : "") : "";
    return out;
}

[[noreturn]] void fail(const char* why) {
    std::fprintf(stderr, "%s\n", why);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    notesfuzz::Notes& fixture = notesfuzz::notes();
    const auto before = recordsOf(fixture.database);
    std::unique_ptr<joinery::PresetDatabase> copy;
    std::size_t imported = 0;
    try {
        copy = joinery::readNotesData(fixture.database, reinterpret_cast<const char*>(data), size, true, {}, imported);
    } catch (...) {
        fail("the import threw");
    }
    if (recordsOf(fixture.database) != before)
        fail("the working database changed");
    if (!copy)
        return 0;
    for (const auto& [key, name] : before)
        if (!copy->findRecord(key, false))
            fail("a record of the working database is gone");
    for (const auto& [key, record] : *copy) {
        const auto* set = dynamic_cast<const joinery::ScheduleNoteSet*>(record.get());
        if (!set)
            continue;
        const auto notes = set->getNotes(copy.get());
        if (!notes)
            fail("a set's notes do not resolve");
        for (const kestrova::Guid& note : *notes)
            if (!copy->findRecord(note, false))
                fail("a set names a record the copy lacks");
    }
    return 0;
}
