#pragma once
// The notes list of every notes dialog, page and palette: an icon column and a text column over a
// ScheduleNoteList, showing the sets first, then the notes without a category, then each category as a
// grey bold header row followed by its notes. Filling arranges the list into that order first, so the
// positions the rows carry refer to the arranged list. NoteTextFilter keeps the rows that match a search
// text (a category also when one of its listed notes matches); CollapsedCategoryFilter hides the notes
// of closed categories.
#include "data/JoineryNotes.h"

#include "Src/Environment/Guid.h"
#include "presets/UserDataListView.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace joinery {

// One fill's entries in display order, each record and each note's category looked up once, so that
// the filters of that fill ask nothing of the database again. While the view asks its filters about
// an entry, at is that entry's position.
struct NotesFillPass {
    struct Entry {
        PresetDatabase::Pair pair;
        Guid category; // a note's; null for the other records
        bool isNote = false;
    };
    const ScheduleNoteList* list = nullptr; // the list filled, in the order of the entries
    std::vector<Entry> entries;
    std::size_t at = 0;

    // The entry being asked about when it is the candidate's; null otherwise.
    const Entry* current(const PresetDatabase::Pair& candidate) const {
        return at < entries.size() && entries[at].pair.second == candidate.second ? &entries[at] : nullptr;
    }
};

// A filter that reads the fill's entries while the view fills (null between fills).
class NotesFillPassUser {
public:
    virtual ~NotesFillPassUser() = default;
    virtual void usePass(const NotesFillPass* pass) = 0;
};

class ScheduleNotesListView : public kestrova::UserDataListView<ScheduleNoteList> {
public:
    static constexpr std::int16_t IconColumn = 0, TextColumn = 1;
    static constexpr std::int16_t NoteIcon = 32642, ElementNoteIcon = 32646, SetIcon = 32643;
    static constexpr std::int16_t OpenCategoryIcon = 32348, ClosedCategoryIcon = 32349;

    explicit ScheduleNotesListView(const kestrova::ControlLink& link);
    ScheduleNotesListView(const ScheduleNotesListView&) = default;
    ~ScheduleNotesListView() override = default;

    // The template's fill by database and requested key stays callable beside the list's own.
    using kestrova::UserDataListView<ScheduleNoteList>::fill;

    // Arranges the list, then gives a row to every entry whose record exists and that every filter
    // accepts, in list order; the row of the selected position is selected. No rows without a database.
    virtual std::int16_t fill(ScheduleNoteList& list, long selected);
    // Fills without a selection, then selects the row of the first entry equal to the key.
    virtual std::int16_t selectRecord(ScheduleNoteList& list, const Guid& key);
    // The note rows of the picked sets' notes on the orange background, every other note row white;
    // the records are the database's.
    void markSetNotes(const ScheduleNoteList& picked, PresetDatabase* database);
    // Whether the sets, the categories and each group's notes are sorted by name; the element and set
    // lists keep their own order within each group.
    virtual bool isSortedByName() const { return true; }
    // Reorders the list into display order, dropping keys that name no note, category or set and
    // listing each once. Nothing without a database (the list's, else the project's).
    virtual void arrange(ScheduleNoteList& list) const;
    virtual std::int16_t getNoteIcon() const { return NoteIcon; }
    virtual std::int16_t getSetIcon() const { return SetIcon; }
    virtual std::int16_t getCategoryIcon(const ScheduleNoteCategory& category) const;

    // The row of the base list, then the icon; a category row gets the header look.
    std::int16_t insertRow(const Pair& pair, std::size_t position) override;
    // The key shown in the row; null for no row.
    Guid getRowKey(std::int16_t row) const;
    kestrova::DialogControl* clone() const override { return new ScheduleNotesListView(*this); }

private:
    // arrange, keeping each entry's record and a note's category; false without a database.
    bool arrangeEntries(ScheduleNoteList& list, std::vector<NotesFillPass::Entry>& out) const;
};

// Keeps the notes and sets whose name the search text matches (every one without a matcher), and the
// categories whose name matches or that have a matching note in the list shown. Within a fill the
// categories with a matching note are found in one walk of the list.
class NoteTextFilter : public kestrova::UserDatabaseStringFilter<PresetDatabase>,
                       public kestrova::UserDataFillPass,
                       public NotesFillPassUser {
public:
    NoteTextFilter(std::shared_ptr<kestrova::UserDataStringFilter> matcher, const ScheduleNoteList* shown);

    bool accept(const PresetDatabase::Pair& candidate, const PresetDatabase::Pair& other) const override;
    void beginPass() override;
    void endPass() override { inPass_ = false; }
    void usePass(const NotesFillPass* pass) override { fill_ = pass; }

private:
    bool matches(const kestrova::PresetRecord& record) const;
    // The categories of the list's notes that match; false without a database.
    bool collectMatchingCategories(std::unordered_set<Guid, kestrova::GuidHash>& out) const;

    const ScheduleNoteList* shown_;
    bool inPass_ = false;
    bool passHasDatabase_ = false;
    std::unordered_set<Guid, kestrova::GuidHash> passCategories_;
    // The fill's entries, and per entry whether it is a matching note, when the list filled is the one shown.
    const NotesFillPass* fill_ = nullptr;
    std::vector<char> passMatched_;
};

// Hides the notes of closed categories; a note whose category record is gone is kept. Refuses everything
// without a database (the list's, else the project's). Within a fill each category is looked up once.
class CollapsedCategoryFilter : public PresetDatabase::Filter,
                                public kestrova::UserDataFillPass,
                                public NotesFillPassUser {
public:
    explicit CollapsedCategoryFilter(const ScheduleNoteList* shown) : shown_(shown) {}

    bool accept(const PresetDatabase::Pair& candidate, const PresetDatabase::Pair& other) const override;
    void beginPass() override {
        passOpen_.clear();
        inPass_ = true;
    }
    void endPass() override { inPass_ = false; }
    void usePass(const NotesFillPass* pass) override { fill_ = pass; }

private:
    const ScheduleNoteList* shown_;
    const NotesFillPass* fill_ = nullptr;
    bool inPass_ = false;
    mutable std::unordered_map<Guid, bool, kestrova::GuidHash> passOpen_;
};

// Narrows a notes list to the selected sets, their live notes and the categories of those notes; with no
// set selected it keeps everything. The records are those of the project's preset database.
class SetNotesFilter : public PresetDatabase::Filter {
public:
    // The sets of the list, each followed by its notes not taken yet, and those notes' categories.
    // Empty without a project database.
    void setSelection(const ScheduleNoteList& selection);
    bool accept(const PresetDatabase::Pair& candidate, const PresetDatabase::Pair& other) const override;

    const ScheduleNoteList& getSelected() const { return selected_; }
    const ScheduleNoteList& getCategories() const { return categories_; }

private:
    ScheduleNoteList selected_, categories_;
};

} // namespace joinery
