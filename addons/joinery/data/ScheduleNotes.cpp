/*
 * Finds, makes and edits the note, category and note-set records of the preset database.
 * findOrCreateNote asks the shared NoteIndex first; on a miss it finds or makes the category,
 * inserts a record, fills it through the setters and hands the key to the index. The note setters
 * bump gNoteEdits, which the index compares before a lookup, so a change made through them leads
 * to a rebuild. Fields are reached by name through typedField, which gives null for a missing or
 * wrongly typed one.
 */
#include "data/ScheduleNotes.h"

#include "data/JoineryNotes.h"

#include "Src/Environment/Guid.h"
#include "Src/Environment/Host.h"
#include "model/Project.h"
#include "presets/PresetDatabase.h"
#include "presets/PresetField.h"
#include "presets/settings/IDSetting.h"

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>

namespace joinery {

using namespace kestrova;

namespace {

// Made on the first call and shared by later ones. The constructors below repeat these four names
// as literals, so a name changed here must change there too, or typedField no longer finds the
// field.
const String& categoryField() {
    static const String name("category");
    return name;
}
const String& originalField() {
    static const String name("original");
    return name;
}
const String& legacyField() {
    static const String name("kestNotes");
    return name;
}
const String& setField() {
    static const String name("kestNotesGUID");
    return name;
}

// Bumped by every change of a note's fields through its own setters; the note index compares it.
std::uint64_t gNoteEdits = 0;

// The two matching rules of findOrCreateNote over one database, indexed: the first note in key order by
// its "original" pair and by its (name, category name). It is rebuilt when the database's records, any
// record's name or a note's fields (through its setters) changed since it was built, so it answers as
// the scan of the records would.
class NoteIndex {
public:
    Guid find(PresetDatabase& database, const String& category, const String& text) {
        refresh(database);
        const Guid* byOriginal = lookup(byOriginal_, category, text);
        const Guid* byName = lookup(byName_, text, category);
        // Each map holds the first key for its own rule, so the smaller of two hits is the first
        // note that matches by either. If the original pair gives key 7 and the name gives key 3,
        // the answer is 3.
        if (byOriginal && byName)
            return *byName < *byOriginal ? *byName : *byOriginal;
        return byOriginal ? *byOriginal : byName ? *byName : Guid();
    }
    // Takes in a note just made for a pair that nothing matched, while the index was current: it
    // matches that pair by both rules, and its category (found or just made) changes no other match.
    void added(const PresetDatabase& database, const Guid& key, const String& category, const String& text) {
        byOriginal_.try_emplace(keyOf(category, text), key);
        if (!category.isEmpty())
            byName_.try_emplace(keyOf(text, category), key);
        // Making the note moved the edit count since the last refresh. Taking the new stamp spares
        // the next find a full rebuild for one added note; this holds only because find ran just
        // before and the changes since then belong to this note and its category.
        stamp_ = stampOf(database);
    }

private:
    using Key = std::pair<std::string, std::string>;
    struct KeyHash {
        std::size_t operator()(const Key& k) const {
            return std::hash<std::string>()(k.first) * 31 + std::hash<std::string>()(k.second);
        }
    };
    using Map = std::unordered_map<Key, Guid, KeyHash>;
    using Stamp = std::array<std::uint64_t, 4>;

    static Key keyOf(const String& a, const String& b) { return {std::string(a.getText()), std::string(b.getText())}; }
    static const Guid* lookup(const Map& map, const String& a, const String& b) {
        const auto found = map.find(keyOf(a, b));
        return found == map.end() ? nullptr : &found->second;
    }
    static Stamp stampOf(const PresetDatabase& database) {
        return {database.getInstance(), database.getRevision(), UserDataRecord::getRenameCount(), gNoteEdits};
    }
    void refresh(PresetDatabase& database) {
        const Stamp now = stampOf(database);
        if (now == stamp_)
            return;
        byOriginal_.clear();
        byName_.clear();
        // try_emplace keeps the entry already there, so with records visited in key order a later
        // duplicate loses: two notes with the same pair under keys 3 and 7 leave 3 in the map.
        for (const auto& [key, record] : database) {
            const auto* note = dynamic_cast<const ScheduleNote*>(record.get());
            // A note that still holds older pairs cannot be matched. clearLegacyNotes empties them
            // and bumps the edit count, so the note comes in at the next rebuild.
            if (!note || note->hasLegacyNotes())
                continue;
            String category, text;
            note->getSourceTexts(category, text);
            byOriginal_.try_emplace(keyOf(category, text), key);
            // The category may be null, gone or a record of another type. The cast then gives
            // null, and the note is entered by its original pair alone.
            const auto named = database.findRecord(note->getCategory(), false);
            if (dynamic_cast<const ScheduleNoteCategory*>(named.get()))
                byName_.try_emplace(keyOf(note->getRecordName(), named->getRecordName()), key);
        }
        stamp_ = now;
    }

    Map byOriginal_, byName_;
    Stamp stamp_{};
};

NoteIndex& noteIndex() {
    static NoteIndex index;
    return index;
}

// The record's field of that name when it has the expected type, else null.
template <class Field> Field* typedField(PresetRecord& record, const String& name) {
    return dynamic_cast<Field*>(record.findField(name, String()));
}
template <class Field> const Field* typedField(const PresetRecord& record, const String& name) {
    return dynamic_cast<const Field*>(record.findField(name, String()));
}

} // namespace

Guid ScheduleNote::getCategory() const {
    const auto* field = typedField<IDField>(*this, categoryField());
    return field ? field->getTypedValue(0) : Guid();
}

void ScheduleNote::setCategory(const Guid& category) {
    auto* field = typedField<IDField>(*this, categoryField());
    if (!field)
        return;
    field->setValue(IDSetting(category, true), 0);
    touch();
    // Without this the index could go on answering from the old category, as its stamp might not
    // show the change.
    ++gNoteEdits;
}

void ScheduleNote::getSourceTexts(String& category, String& text) const {
    // Emptied first, so the caller's old texts do not survive an early return or a field with
    // fewer than two values.
    category = String();
    text = String();
    const auto* field = typedField<StringField>(*this, originalField());
    if (!field)
        return;
    if (field->getValueCount() > 0)
        category = field->getTypedValue(0);
    if (field->getValueCount() > 1)
        text = field->getTypedValue(1);
}

void ScheduleNote::setSourceTexts(const String& category, const String& text) {
    auto* field = typedField<StringField>(*this, originalField());
    if (!field)
        return;
    field->setTypedValue(category, 0);
    field->setTypedValue(text, 1);
    touch();
    ++gNoteEdits;
}

bool ScheduleNote::hasLegacyNotes() const {
    const auto* field = typedField<StringField>(*this, legacyField());
    return field && field->getValueCount() > 0;
}

bool ScheduleNote::getLegacyNotes(LegacyPairs& out) const {
    out.clear();
    const auto* field = typedField<StringField>(*this, legacyField());
    if (!field || field->getValueCount() == 0)
        return false;
    const std::uint64_t count = field->getValueCount();
    // Values alternate between category and text. Five values give three pairs: 0 with 1, 2 with
    // 3, and 4 with the empty text.
    for (std::uint64_t i = 0; i < count; i += 2)
        out.emplace_back(field->getTypedValue(i), i + 1 < count ? field->getTypedValue(i + 1) : String());
    return true;
}

void ScheduleNote::clearLegacyNotes() {
    auto* field = typedField<StringField>(*this, legacyField());
    if (!field)
        return;
    field->resize(0);
    touch();
    ++gNoteEdits;
}

ScheduleNote::ScheduleNote() {
    auto* legacy = new StringField(String(), 1);
    // Emptied at once, because a value count above zero marks the older form and the index would
    // pass the new note over.
    legacy->resize(0);
    addField(String("kestNotes"), legacy);
    addField(String("category"), new IDField(Guid(), 1));
    addField(String("original"), new StringField(String(), 1));
}

ScheduleNoteSet::ScheduleNoteSet() {
    addField(String("kestNotesGUID"), new IDField(Guid(), 1));
}

std::shared_ptr<ScheduleNoteList> ScheduleNoteSet::getNotes(PresetDatabase* database) const {
    PresetDatabase* used = findPresetDatabase(database);
    const auto* field = typedField<IDField>(*this, setField());
    if (!used || !field)
        return nullptr;
    auto notes = std::make_shared<ScheduleNoteList>(database);
    // The set keeps Guids, not records, so a listed note may have been cut or removed since. Such
    // keys are skipped while the field stays as it is: five Guids with one cut note give a list of
    // four.
    for (std::uint64_t i = 0; i < field->getValueCount(); ++i) {
        const Guid key = field->getTypedValue(i);
        const auto record = used->findRecord(key, false);
        if (record && !record->isCut() && dynamic_cast<const ScheduleNote*>(record.get()))
            notes->push_back(key);
    }
    return notes;
}

void ScheduleNoteSet::setNotes(const ScheduleNoteList& notes) {
    auto* field = typedField<IDField>(*this, setField());
    if (!field)
        return;
    // Sized first, so a shorter list leaves no old Guids behind: going from five notes to three
    // keeps three values. gNoteEdits stays put because the index does not read sets.
    field->resize(notes.size());
    for (std::size_t i = 0; i < notes.size(); ++i)
        field->setTypedValue(notes[i], i);
    touch();
}

PresetDatabase* findPresetDatabase(PresetDatabase* database) {
    if (database)
        return database;
    Project* project = Host::instance().getProject();
    return project ? dynamic_cast<PresetDatabase*>(project->findPackage(PresetDatabase::kPackageCode)) : nullptr;
}

Guid findOrCreateCategory(PresetDatabase* database, const String& name, bool create) {
    PresetDatabase* used = findPresetDatabase(database);
    if (!used || name.isEmpty())
        return Guid();
    for (const auto& [key, record] : *used)
        if (dynamic_cast<const ScheduleNoteCategory*>(record.get()) && record->getRecordName() == name)
            return key;
    // The type has to be selected before insertRecord, which is not told what kind of record to
    // make.
    if (!create || !PresetDatabase::selectType(String(ScheduleNoteCategory::kTypeName), true))
        return Guid();
    return used->insertRecord(Guid(), name, Guid());
}

Guid findNoteSet(PresetDatabase* database, const String& name) {
    PresetDatabase* used = findPresetDatabase(database);
    if (!used || name.isEmpty())
        return Guid();
    for (const auto& [key, record] : *used)
        if (dynamic_cast<const ScheduleNoteSet*>(record.get()) && record->getRecordName() == name)
            return key;
    return Guid();
}

Guid findOrCreateNote(PresetDatabase* database, const String& category, const String& text, bool create) {
    PresetDatabase* used = findPresetDatabase(database);
    if (!used)
        return Guid();
    NoteIndex& index = noteIndex();
    // The lookup runs even when a note is wanted anyway, since it also brings the index up to
    // date, which the later call of added relies on.
    if (const Guid found = index.find(*used, category, text); !found.isNull() || !create)
        return found;
    // This comes before the note type is selected, because making a category selects the category
    // type and insertRecord would then follow the wrong one. An empty category name gives the null
    // Guid, so the note has no category.
    const Guid categoryKey = findOrCreateCategory(used, category, true);
    if (!PresetDatabase::selectType(String(ScheduleNote::kTypeName), true))
        return Guid();
    const Guid key = used->insertRecord(Guid(), text, Guid());
    auto* note = dynamic_cast<ScheduleNote*>(used->findRecord(key, false).get());
    if (!note)
        return Guid();
    note->setCategory(categoryKey);
    note->setName(text);
    // The stored pair lets a later call with the same texts find this note even after it was
    // renamed or moved to another category.
    note->setSourceTexts(category, text);
    index.added(*used, key, category, text);
    return key;
}

void registerNoteTypes() {
    Host& host = Host::instance();
    PresetDatabase::registerType(new ScheduleNote, host.getResourceString(32530, 17), String("KT TBB Preset - Notes"),
                                 0);
    PresetDatabase::registerType(new ScheduleNoteCategory, host.getResourceString(32530, 19), String(), 1);
    PresetDatabase::registerType(new ScheduleNoteSet, host.getResourceString(32530, 18), String(), 1);
}

} // namespace joinery
