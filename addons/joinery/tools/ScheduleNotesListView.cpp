/*
 * Turns a loose list of note, category and set keys into grouped rows and decides which of them
 * are shown. A fill first rearranges the caller's list in place, keeping every record it looked
 * up, then lends those entries to the filters that can use them until the fill ends. Row positions
 * therefore index the rearranged list, not the order the caller had. Outside a fill the same
 * filters still answer, but by asking the database.
 */
#include "tools/ScheduleNotesListView.h"

#include "interface/Image.h"
#include "presets/Colour.h"
#include "presets/UserDatabaseNames.h"

#include <unordered_map>
#include <utility>
#include <vector>

namespace joinery {

using namespace kestrova;

namespace {

// The grey of a category row (57599 on the host's 16-bit channels).
const Colour kHeaderBackground(std::uint16_t(57599), std::uint16_t(57599), std::uint16_t(57599), std::uint16_t(65535));
// The double arguments make 1.0 a full channel here, while the neighbours' casts select the 16-bit
// form where 65535 is full.
const Colour kPlainBackground(1.0, 1.0, 1.0, 1.0);
const Colour kSetNoteBackground(std::uint16_t(65535), std::uint16_t(42495), std::uint16_t(255), std::uint16_t(65535));

using Pair = PresetDatabase::Pair;

void sortByName(std::vector<NotesFillPass::Entry>& entries) {
    userdb::sortByLowerName(
        entries, [](const NotesFillPass::Entry& e) { return e.pair.second != nullptr; },
        [](const NotesFillPass::Entry& e) -> const String& { return e.pair.second->getRecordName(); });
}

} // namespace

ScheduleNotesListView::ScheduleNotesListView(const ControlLink& link) : UserDataListView(link, TextColumn, 2) {
    setColumnLayout(IconColumn, 0.0, 20);
    setColumnLayout(TextColumn, 1.0, 0);
}

std::int16_t ScheduleNotesListView::fill(ScheduleNoteList& list, long selected) {
    NotesFillPass pass;
    if (arrangeEntries(list, pass.entries)) {
        pass.list = &list;
        // The filters read the pass only while this fill runs, also when it ends by an exception.
        struct Shared {
            const FilterList& filters;
            void share(const NotesFillPass* pass) const {
                for (const FilterPtr& filter : filters)
                    if (auto* user = dynamic_cast<NotesFillPassUser*>(filter.get()))
                        user->usePass(pass);
            }
            // Takes the pointer back on every way out of fill; a filter that kept it would read
            // the local pass after it is gone.
            ~Shared() { share(nullptr); }
        } shared{filters};
        shared.share(&pass);
        return fillPairs(
            pass.entries.size(),
            [&pass](std::size_t position) -> const Pair& {
                // The position is set before the pair is handed out, so a filter asked about this
                // pair finds its entry through current().
                pass.at = position;
                return pass.entries[position].pair;
            },
            selected);
    }
    // The rows and the row map are emptied together, so that no old row keeps pointing into a list
    // that was not arranged.
    enableDraw(false);
    resize(0, columns);
    clearRowMap();
    enableDraw(true);
    return -1;
}

// Repaints rows that are already there and neither adds nor hides any, so it belongs after a fill.
void ScheduleNotesListView::markSetNotes(const ScheduleNoteList& picked, PresetDatabase* database) {
    if (!database)
        return;
    ScheduleNoteList sets(database), loose(database), setNotes;
    picked.splitSets(sets, loose);
    for (const Guid& key : sets)
        if (const auto* set = dynamic_cast<const ScheduleNoteSet*>(database->findRecord(key, false).get()))
            if (const auto notes = set->getNotes(database))
                for (const Guid& note : *notes)
                    if (!setNotes.contains(note))
                        setNotes.push_back(note);
    for (std::int16_t row = 0; row < getRowCount(); ++row) {
        const Guid key = getRowKey(row);
        // The test is on the record's type, so category rows keep their grey and set rows are left
        // as they are.
        if (dynamic_cast<const ScheduleNote*>(database->findRecord(key, false).get()))
            setBackgroundColour(setNotes.contains(key) ? kSetNoteBackground : kPlainBackground, row);
    }
}

std::int16_t ScheduleNotesListView::selectRecord(ScheduleNoteList& list, const Guid& key) {
    // The fill reorders the list, so the key's position is looked up only afterwards; one found
    // earlier could name another entry.
    fill(list, -1);
    for (std::size_t position = 0; position < list.size(); ++position)
        if (list[position] == key)
            return selectPosition(position);
    return -1;
}

// Only the reordering of the list is wanted here; the entries are thrown away.
void ScheduleNotesListView::arrange(ScheduleNoteList& list) const {
    std::vector<NotesFillPass::Entry> entries;
    arrangeEntries(list, entries);
}

// One walk sorts the keys into buckets, then the buckets are poured back into list and out in
// step, so the same index names the same record in both. For the keys n1 (category A), n2 (no
// category) and set S, the result is S, n2, A, n1: A gets its header although it was not in the
// list. Without a database the list stays untouched and out is empty.
bool ScheduleNotesListView::arrangeEntries(ScheduleNoteList& list, std::vector<NotesFillPass::Entry>& out) const {
    out.clear();
    PresetDatabase* database = list.resolveDatabase();
    if (!database)
        return false;
    using Entry = NotesFillPass::Entry;
    std::vector<Entry> sets, categories;
    // The notes of each group by the group's place: 0 the notes without a category, n the n-th category.
    std::vector<std::vector<Entry>> groups(1);
    std::unordered_map<Guid, std::size_t, GuidHash> groupOf;
    // Catches repeated notes and sets; repeated categories are caught by groupOf.
    std::unordered_set<Guid, GuidHash> listed;
    const auto groupFor = [&](const Guid& key, const PresetDatabase::RecordPtr& record) -> std::size_t {
        // The size is read before the new group is added, so the first category gets 1, the second
        // 2, and each category's place in categories is one less. For a known key emplace changes
        // nothing and returns the old place.
        const auto [at, added] = groupOf.emplace(key, groups.size());
        if (added) {
            categories.push_back(Entry{Pair(key, record), Guid(), false});
            groups.emplace_back();
        }
        return at->second;
    };
    for (const Guid& key : list) {
        PresetDatabase::RecordPtr record = database->findRecord(key, false);
        if (!record)
            continue;
        if (const auto* note = dynamic_cast<const ScheduleNote*>(record.get())) {
            const Guid categoryKey = note->getCategory();
            // A category met before needs no second lookup.
            std::size_t group = 0;
            if (const auto known = groupOf.find(categoryKey); known != groupOf.end()) {
                group = known->second;
            } else if (!categoryKey.isNull()) {
                // A key that names no category leaves group at 0: the note is shown among those
                // without a category, though its entry keeps the key.
                PresetDatabase::RecordPtr category = database->findRecord(categoryKey, false);
                if (dynamic_cast<const ScheduleNoteCategory*>(category.get()))
                    group = groupFor(categoryKey, category);
            }
            if (listed.insert(key).second)
                groups[group].push_back(Entry{Pair(key, std::move(record)), categoryKey, true});
        } else if (dynamic_cast<const ScheduleNoteCategory*>(record.get())) {
            // Called for its side effect: a listed category gets its header even without notes,
            // and one already met through a note is not added again.
            groupFor(key, record);
        } else if (dynamic_cast<const ScheduleNoteSet*>(record.get())) {
            if (listed.insert(key).second)
                sets.push_back(Entry{Pair(key, std::move(record)), Guid(), false});
        }
    }
    // Unsorted, the sets and each group's notes keep the order of the incoming list, and the
    // categories the order in which they were first met.
    const bool sorted = isSortedByName();
    if (sorted) {
        sortByName(sets);
        for (std::vector<Entry>& group : groups)
            sortByName(group);
    }
    // The category order after its groups were placed by first appearance.
    std::vector<std::size_t> order(categories.size());
    for (std::size_t c = 0; c < categories.size(); ++c)
        order[c] = c;
    if (sorted) {
        // Sorting categories itself would break its tie to groups, so pointers are sorted together
        // with the old places. If Windows was met first and Doors second, order becomes 1, 0, and
        // Doors is followed by groups[2].
        std::vector<std::pair<const Entry*, std::size_t>> byName;
        byName.reserve(categories.size());
        for (std::size_t c = 0; c < categories.size(); ++c)
            byName.emplace_back(&categories[c], c);
        userdb::sortByLowerName(
            byName, [](const auto& p) { return p.first->pair.second != nullptr; },
            [](const auto& p) -> const String& { return p.first->pair.second->getRecordName(); });
        for (std::size_t c = 0; c < byName.size(); ++c)
            order[c] = byName[c].second;
    }
    out.reserve(list.size());
    // The walk above reads the list, so it is emptied only once every key to be kept sits in an
    // entry.
    list.clear();
    const auto add = [&](std::vector<Entry>& entries) {
        for (Entry& entry : entries) {
            // The key is copied before the entry is moved away on the next line.
            list.push_back(entry.pair.first);
            out.push_back(std::move(entry));
        }
    };
    add(sets);
    add(groups[0]);
    for (const std::size_t c : order) {
        list.push_back(categories[c].pair.first);
        out.push_back(std::move(categories[c]));
        // Shifted by one because groups[0] holds the notes without a category.
        add(groups[c + 1]);
    }
    return true;
}

// The mark that picks the icon is the one CollapsedCategoryFilter reads, so an open icon and
// visible notes go together.
std::int16_t ScheduleNotesListView::getCategoryIcon(const ScheduleNoteCategory& category) const {
    return category.isMarked() ? OpenCategoryIcon : ClosedCategoryIcon;
}

std::int16_t ScheduleNotesListView::insertRow(const Pair& pair, std::size_t position) {
    const std::int16_t row = UserDataListView::insertRow(pair, position);
    // A negative row means that no row was made, so there is nothing to decorate.
    if (row < 0)
        return row;
    const PresetRecord* record = pair.second.get();
    if (dynamic_cast<const ScheduleNote*>(record)) {
        setImage(Image(getNoteIcon()), row, IconColumn);
    } else if (dynamic_cast<const ScheduleNoteSet*>(record)) {
        setImage(Image(getSetIcon()), row, IconColumn);
    } else if (const auto* category = dynamic_cast<const ScheduleNoteCategory*>(record)) {
        setImage(Image(getCategoryIcon(*category)), row, IconColumn);
        setBackgroundColour(kHeaderBackground, row);
        TextStyle header(0, RowTextSize);
        styleRow(pair, header);
        // Set after styleRow, so the header is bold whatever that call chose.
        header.setFaceBit1(true);
        setTextStyle(header, row, TextColumn);
    }
    return row;
}

Guid ScheduleNotesListView::getRowKey(std::int16_t row) const {
    return getRecordKey(row);
}

// The list is held by bare pointer and must outlive the filter.
NoteTextFilter::NoteTextFilter(std::shared_ptr<UserDataStringFilter> matcher, const ScheduleNoteList* shown)
    : UserDatabaseStringFilter(std::move(matcher)), shown_(shown) {}

bool NoteTextFilter::matches(const PresetRecord& record) const {
    return !filter || filter->matchesText(record.getRecordName());
}

bool NoteTextFilter::collectMatchingCategories(std::unordered_set<Guid, GuidHash>& out) const {
    PresetDatabase* database = shown_ ? shown_->resolveDatabase() : nullptr;
    if (!database)
        return false;
    for (const Guid& key : *shown_) {
        const auto record = database->findRecord(key, false);
        const auto* note = dynamic_cast<const ScheduleNote*>(record.get());
        if (note && matches(*note))
            out.insert(note->getCategory());
    }
    // True even if nothing matched; false is kept for a missing database.
    return true;
}

void NoteTextFilter::beginPass() {
    passCategories_.clear();
    passMatched_.clear();
    inPass_ = true;
    // The entries serve only if the list being filled is the very object this filter was given.
    // For any other list the categories come from a walk of shown_, and passMatched_ stays empty,
    // which sends accept to the names.
    if (!fill_ || fill_->list != shown_) {
        passHasDatabase_ = collectMatchingCategories(passCategories_);
        return;
    }
    // The fill's entries are the list shown: each note matched once, here.
    passHasDatabase_ = true;
    passMatched_.reserve(fill_->entries.size());
    for (const NotesFillPass::Entry& entry : fill_->entries) {
        // Every entry gets an element, 0 for sets and categories too, so the fill's position
        // indexes passMatched_ directly.
        const bool matched = entry.isNote && matches(*entry.pair.second);
        passMatched_.push_back(matched);
        if (matched)
            passCategories_.insert(entry.category);
    }
}

bool NoteTextFilter::accept(const Pair& candidate, const Pair&) const {
    const PresetRecord* record = candidate.second.get();
    if (!record)
        return false;
    // If the candidate is not the entry at the current position, the stored answer does not apply
    // and the name is matched below.
    if (inPass_ && !passMatched_.empty())
        if (const NotesFillPass::Entry* entry = fill_->current(candidate); entry && entry->isNote)
            return passMatched_[fill_->at] != 0;
    if (!dynamic_cast<const ScheduleNoteCategory*>(record))
        return matches(*record);
    if (matches(*record))
        return true;
    if (inPass_)
        return passHasDatabase_ && passCategories_.count(candidate.first) != 0;
    // Outside a pass nothing is remembered, so each category whose own name fails costs a walk of
    // the whole list.
    std::unordered_set<Guid, GuidHash> categories;
    return collectMatchingCategories(categories) && categories.count(candidate.first) != 0;
}

bool CollapsedCategoryFilter::accept(const Pair& candidate, const Pair&) const {
    PresetDatabase* database = shown_ ? shown_->resolveDatabase() : nullptr;
    if (!database)
        return false;
    Guid key;
    if (const NotesFillPass::Entry* entry = fill_ ? fill_->current(candidate) : nullptr) {
        key = entry->category;
    } else if (const auto* note = dynamic_cast<const ScheduleNote*>(candidate.second.get())) {
        key = note->getCategory();
    }
    // Sets, categories and notes without a category all arrive here with a null key and stay
    // visible.
    if (key.isNull())
        return true;
    // Remembered only within a pass, since a category may be opened or closed before the next one.
    if (inPass_)
        if (const auto known = passOpen_.find(key); known != passOpen_.end())
            return known->second;
    const auto category = database->findRecord(key, false);
    const bool open = !category || category->isMarked();
    if (inPass_)
        passOpen_.emplace(key, open);
    return open;
}

void SetNotesFilter::setSelection(const ScheduleNoteList& selection) {
    selected_.clear();
    categories_.clear();
    PresetDatabase* database = findPresetDatabase(nullptr);
    if (!database)
        return;
    for (const Guid& key : selection) {
        const auto* set = dynamic_cast<const ScheduleNoteSet*>(database->findRecord(key, false).get());
        if (!set)
            continue;
        selected_.push_back(key);
        // Sets and notes share one list, so a note in two sets is taken once: A with n1, n2 and B
        // with n2, n3 give A, n1, n2, B, n3.
        if (const auto notes = set->getNotes(nullptr))
            for (const Guid& note : *notes)
                if (!selected_.contains(note))
                    selected_.push_back(note);
    }
    for (const Guid& key : selected_) {
        const auto* note = dynamic_cast<const ScheduleNote*>(database->findRecord(key, false).get());
        if (note && !note->getCategory().isNull() && !categories_.contains(note->getCategory()))
            categories_.push_back(note->getCategory());
    }
}

bool SetNotesFilter::accept(const PresetDatabase::Pair& candidate, const PresetDatabase::Pair&) const {
    // Nothing selected means no narrowing at all. Sets and notes are settled by key alone; only
    // categories need the lookup below.
    if (selected_.empty() || selected_.contains(candidate.first))
        return true;
    PresetDatabase* database = findPresetDatabase(nullptr);
    return database && dynamic_cast<const ScheduleNoteCategory*>(database->findRecord(candidate.first, false).get()) &&
           categories_.contains(candidate.first);
}

} // namespace joinery
