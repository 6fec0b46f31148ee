#pragma once
// The migration of older notes ('TMBE', 'EXNE'): turns the notes kept on doors, windows and schedule objects into note
// presets, and remembers in the project that it was done.
#include "data/JoineryEvents.h"
#include "data/NoteEvents.h"

#include "Src/Environment/CommandTool.h"
#include "Src/Environment/HostEvents.h"

#include <cstdint>

namespace joinery {

class ScheduleNotesPrefs;

// The migration into the given preset database (null: the project's).
class ExtractNotesEvent : public PresetDatabaseEvent {
public:
    explicit ExtractNotesEvent(kestrova::PresetDatabase* database = nullptr)
        : PresetDatabaseEvent(kestrova::EventType(kCategory, kind::ExtractNotes), database) {}
};

class ExtractNotesTool : public kestrova::CommandTool {
public:
    ExtractNotesTool() : CommandTool(kCategory, {kind::ExtractNotes}) {}

    // Migrates into the database an ExtractNotesEvent names, else the project's, then marks the project's
    // notes migrated ("extracted" of 'SNTP'). Always consumed.
    bool handleEvent(kestrova::Event& event) override;
};

// Before a command moves notes about: while the project's notes are not marked migrated, asks whether to
// migrate them first ("Migrate Schedule Notes": item question of string list 32522, the buttons "Migrate"
// and "Cancel") and on "Migrate" runs the migration ('EXNE', handled before this returns). False when the
// user declines, and the command stops.
bool migrateNotesFirst(const ScheduleNotesPrefs& prefs, std::int16_t question);

} // namespace joinery
