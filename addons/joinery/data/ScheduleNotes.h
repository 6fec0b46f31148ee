#pragma once
// The note records of the preset database: a schedule note ("KestNotes"), a note category ("Category")
// and a named set of notes ("NotesSet"). Each creates its fields when it is made; reading fills them.
#include "presets/PresetRecord.h"

namespace joinery {

using kestrova::String;

// A note: its text is the record's name. "category" holds the Guid of its category (null: none),
// "original" the (category name, note text) an older list of notes made it from, "kestNotes" the pairs
// of a note record of the older form (none on a note of the current form).
class ScheduleNote : public kestrova::PresetRecord {
public:
    static constexpr const char* kTypeName = "KestNotes";

    ScheduleNote();
    ScheduleNote(const ScheduleNote& other) = default;

    ScheduleNote* clone() const override { return new ScheduleNote(*this); }
    const char* getName() const override { return kTypeName; }
};

// A category of notes: its name is the record's name. It has no fields; its expanded state in the
// note lists is the record's marked flag (held in memory only), true when made.
class ScheduleNoteCategory : public kestrova::PresetRecord {
public:
    static constexpr const char* kTypeName = "Category";

    ScheduleNoteCategory() { setMarked(true); }
    ScheduleNoteCategory(const ScheduleNoteCategory& other) = default;

    ScheduleNoteCategory* clone() const override { return new ScheduleNoteCategory(*this); }
    const char* getName() const override { return kTypeName; }
};

// A named set of notes: "kestNotesGUID" holds the Guids of its notes in the set's order.
class ScheduleNoteSet : public kestrova::PresetRecord {
public:
    static constexpr const char* kTypeName = "NotesSet";

    ScheduleNoteSet();
    ScheduleNoteSet(const ScheduleNoteSet& other) = default;

    ScheduleNoteSet* clone() const override { return new ScheduleNoteSet(*this); }
    const char* getName() const override { return kTypeName; }
};

// Registers the three types with the preset registry (which brings the project package 'PSET'): their
// display names from STRS 32530 and the older files' group name of the notes.
void registerNoteTypes();

} // namespace joinery
