#pragma once
// The older forms of schedule notes turned into note records: note records of older preset files, each
// holding several (category, text) pairs, become one note per pair (and a set of them for two or more
// pairs); notes held only in the parameters of doors, windows and schedule objects become records of the
// database. Both do nothing without a database (the given one, else the project's).
#include "Src/Environment/Guid.h"

#include <unordered_set>

namespace kestrova {
class PresetDatabase;
}

namespace joinery {

// Converts the older note records of the database and removes them. The database normally holds only
// what an older file brought: a note of the current form is removed too, unless its key is among kept
// (the records the database held before the file was read into it).
void convertLegacyNoteRecords(kestrova::PresetDatabase* database,
                              const std::unordered_set<kestrova::Guid, kestrova::GuidHash>* kept = nullptr);
// Reads the notes of every door and window of the plan and of every schedule object of the worksheets,
// so that notes held in their parameters become records of the database; the elements are not changed.
// A progress window shows the two phases.
void migrateScheduleNotes(kestrova::PresetDatabase* database);

} // namespace joinery
