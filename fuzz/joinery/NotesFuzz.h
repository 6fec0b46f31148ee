#pragma once
// What the note targets share: the whole Ruzevuv add-on loaded bare, a project opened once, and a preset
// database of its own holding the categories "A" and "B", the notes "A1" (A), "B1" (B), "N" (none), the
// cut note "X" and the set "S" = [A1, N], under fixed Guids that the seeds name.
#include "JoineryAddon.h"
#include "data/JoineryEvents.h"
#include "data/JoineryNotes.h"

#include "ModuleDataFuzz.h"

#include <memory>

namespace notesfuzz {

using kestrova::Guid;
using kestrova::String;

inline standin::ResourceBuilder texts() {
    standin::ResourceBuilder resources;
    resources.strings(32700, standin::frameworkTexts())
        .strings(32527, {"Kestrova Tamberlo", "Schedules.", "An internal error."})
        .strings(32530, {"", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "Notes", "Sets", "Category"})
        .moduleId(32500, 1262834515, 1414349394);
    return resources;
}

// The fixed key n: {00000000-0000-0000-0000-00000000000n}.
inline Guid key(int n) {
    char text[40];
    std::snprintf(text, sizeof text, "{00000000-0000-0000-0000-%012d}", n);
    return Guid(String(text));
}

struct Notes {
    fuzzhost::ModuleDataRun<joinery::JoineryAddon> run{
        "joinery", "notes-fuzz", kestrova::EventType(joinery::kCategory, joinery::kind::RequestMigration), texts()};
    joinery::PresetDatabase database;
    Guid a1 = key(3), b1 = key(4), n = key(5), x = key(6), s = key(7);

    Notes() {
        run.setBlock("<x/>");
        run.host.openProject(run.projectPath);
        const Guid a = insert(joinery::ScheduleNoteCategory::kTypeName, "A", key(1));
        const Guid b = insert(joinery::ScheduleNoteCategory::kTypeName, "B", key(2));
        note("A1", a, a1);
        note("B1", b, b1);
        note("N", Guid(), n);
        note("X", Guid(), x);
        database.setRecordCut(x, true);
        insert(joinery::ScheduleNoteSet::kTypeName, "S", s);
        joinery::ScheduleNoteList notes(&database);
        notes.assign({a1, n});
        dynamic_cast<joinery::ScheduleNoteSet&>(*database.findRecord(s, false)).setNotes(notes);
    }
    Guid insert(const char* type, const char* name, const Guid& at) {
        joinery::PresetDatabase::selectType(String(type), true);
        return database.insertRecord(Guid(), String(name), at);
    }
    void note(const char* name, const Guid& category, const Guid& at) {
        insert(joinery::ScheduleNote::kTypeName, name, at);
        dynamic_cast<joinery::ScheduleNote&>(*database.findRecord(at, false)).setCategory(category);
    }
};

inline Notes& notes() {
    static auto* made = new Notes;
    return *made;
}

} // namespace notesfuzz
