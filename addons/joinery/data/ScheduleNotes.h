#pragma once
// The note records of the preset database: a schedule note ("KestNotes"), a note category ("Category")
// and a named set of notes ("NotesSet"). Each creates its fields when it is made; reading fills them.
#include "Src/Environment/Guid.h"
#include "presets/PresetRecord.h"

#include <memory>
#include <utility>
#include <vector>

namespace kestrova {
class PresetDatabase;
}

namespace joinery {

using kestrova::Guid;
using kestrova::PresetDatabase;
using kestrova::String;

class ScheduleNoteList;

// A note: its text is the record's name. "category" holds the Guid of its category (null: none),
// "original" the (category name, note text) an older list of notes made it from, "kestNotes" the pairs
// of a note record of the older form (none on a note of the current form). Each operation uses a field
// only when it has its expected type; a setter on a missing field changes nothing and keeps the edit time.
class ScheduleNote : public kestrova::PresetRecord {
public:
    static constexpr const char* kTypeName = "KestNotes";
    using LegacyPair = std::pair<String, String>; // (category name, note text)
    using LegacyPairs = std::vector<LegacyPair>;

    ScheduleNote();
    ScheduleNote(const ScheduleNote& other) = default;

    ScheduleNote* clone() const override { return new ScheduleNote(*this); }
    const char* getName() const override { return kTypeName; }

    // The null Guid when the note has no category (or no "category" field).
    Guid getCategory() const;
    // Stores the category and stamps the edit time.
    void setCategory(const Guid& category);
    // The (category name, note text) the note was made from; empty texts where "original" has no value.
    void getSourceTexts(String& category, String& text) const;
    // Stores the pair as the first two values of "original" and stamps the edit time.
    void setSourceTexts(const String& category, const String& text);
    bool hasLegacyNotes() const;
    // The pairs of a note of the older form; an odd last value pairs with the empty text. False when
    // there is none.
    bool getLegacyNotes(LegacyPairs& out) const;
    // Drops the older pairs and stamps the edit time.
    void clearLegacyNotes();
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

    // The live notes the set lists, in its order (a note listed twice comes twice); null, not an empty
    // list, when there is no database (given, else the project's) or no "kestNotesGUID" field. The list
    // is bound to the given database; without one it resolves against the project's.
    std::shared_ptr<ScheduleNoteList> getNotes(PresetDatabase* database) const;
    // The set lists the list's Guids in order; stamps the edit time.
    void setNotes(const ScheduleNoteList& notes);
};

// The given database, else the project's preset database; null when neither exists.
PresetDatabase* findPresetDatabase(PresetDatabase* database);
// The first note in key order that is of the current form and whose "original" pair is (category, text),
// or whose name is the text and whose category record bears the category name (exact comparisons). With
// create, a missing note is made: named by the text, in the category of that name (found or made), with
// "original" set to the pair. Otherwise, and without a database, the null Guid. The lookups are indexed:
// the index follows the database's records, every record's name and the changes of notes made through
// their operations (a field changed directly is not seen until the records next change).
Guid findOrCreateNote(PresetDatabase* database, const String& category, const String& text, bool create);
// The first category of that name in key order, or with create a new one; the null Guid for an empty
// name and without a database.
Guid findOrCreateCategory(PresetDatabase* database, const String& name, bool create);
// The first note set of that name in key order; the null Guid for an empty name and without a database.
Guid findNoteSet(PresetDatabase* database, const String& name);

// Registers the three types with the preset registry (which brings the project package 'PSET'): their
// display names from STRS 32530 and the older files' group name of the notes.
void registerNoteTypes();

} // namespace joinery
