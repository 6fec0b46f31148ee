/*
 * Holds the schedule notes of an element as keys of notes and note sets, with a description and an
 * optional explicit order of the single notes (sorted_). A value is read from the element's data
 * block through its XML form, or from text parameters when there is no such block, and the parsed
 * block is kept with the element for later reads. Questions about the notes resolve the keys in
 * the preset database and cache the result, so changes to the lists go together with dropCache,
 * while reconcileSortedNotes brings the explicit order back in line with notes_. Collation
 * compares category and note names, not keys.
 */
#include "data/JoineryNotes.h"

#include "Src/Environment/DataBufferIn.h"
#include "Src/Environment/DataBufferOut.h"
#include "Src/Environment/MemoryBlock.h"
#include "elements/ComponentElem.h"
#include "elements/Element.h"
#include "libraryparts/ParameterMemo.h"
#include "libraryparts/TypedParameters.h"
#include "presets/settings/StringSetting.h"
#include "shipping/XMLProxies.h"
#include "shipping/XMLReader.h"
#include "shipping/XMLWriter.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <set>

using namespace kestrova;

namespace joinery {

namespace {

const char kNotesTag[] = "scheduleNoteList";
const char kDescriptionTag[] = "description";
const char kSortedTag[] = "sortedNotes";

// A block of this size or less holds no notes.
constexpr int kSmallestBlock = 4;

// Null both when the key has no record and when its record is of another type, so a caller tests
// presence and type at once. With live false, cut records are found too.
template <class T> std::shared_ptr<T> recordAs(PresetDatabase& database, const Guid& key, bool live) {
    return std::dynamic_pointer_cast<T>(database.findRecord(key, live));
}

bool holds(const std::vector<Guid>& keys, const Guid& key) {
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

// The notes of the set under key (cut sets too); empty when the key names no set.
std::vector<Guid> setNotesOf(PresetDatabase& database, const Guid& key) {
    const auto set = recordAs<ScheduleNoteSet>(database, key, false);
    if (!set)
        return {};
    const auto notes = set->getNotes(&database);
    return notes ? std::vector<Guid>(notes->begin(), notes->end()) : std::vector<Guid>();
}

// The name of the note's category record (cut ones too); empty when there is none.
String categoryNameOf(PresetDatabase& database, const ScheduleNote& note) {
    const auto category = recordAs<ScheduleNoteCategory>(database, note.getCategory(), false);
    return category ? category->getRecordName() : String();
}

} // namespace

// ---- ScheduleNoteList

ScheduleNoteList::SharedEntryList ScheduleNoteList::getRecords(bool, PresetDatabase*) const {
    auto entries = std::make_shared<EntryList>();
    PresetDatabase* used = findDatabase(nullptr);
    if (!used)
        return entries;
    // A placeholder of a note list is a note.
    PresetDatabase::selectType(String(ScheduleNote::kTypeName), true);
    entries->reserve(size());
    // Each entry carries the key's place in this list, so a key that occurs twice gives two
    // entries.
    for (std::size_t i = 0; i < size(); ++i)
        entries->emplace_back(i, asRecord(used->getRecord((*this)[i], true)));
    return entries;
}

// Sorts the keys into sets and the notes that no listed set brings; a key whose record is neither
// is left out of both. For [N1, S, N3] with S holding N1 and N2, sets becomes [S] and looseNotes
// [N3]. Both outputs are emptied first, so neither may be this list itself, and without a database
// they stay empty.
void ScheduleNoteList::splitSets(ScheduleNoteList& sets, ScheduleNoteList& looseNotes) const {
    sets.clear();
    looseNotes.clear();
    PresetDatabase* used = findDatabase(nullptr);
    if (!used)
        return;
    std::set<Guid> seen;
    std::vector<Guid> candidates, setNotes;
    for (const Guid& key : *this) {
        if (!seen.insert(key).second)
            continue;
        const auto record = used->findRecord(key, false);
        if (dynamic_cast<const ScheduleNote*>(record.get())) {
            candidates.push_back(key);
        } else if (dynamic_cast<const ScheduleNoteSet*>(record.get())) {
            sets.push_back(key);
            for (const Guid& note : setNotesOf(*used, key))
                if (!holds(setNotes, note))
                    setNotes.push_back(note);
        }
    }
    // Decided only after the whole list is read, since a set may stand after a note it contains,
    // as S does after N1 in the example above.
    for (const Guid& key : candidates)
        if (!holds(setNotes, key))
            looseNotes.push_back(key);
}

bool ScheduleNoteList::contains(const Guid& key) const {
    return holds(*this, key);
}

// ---- JoineryNotes: the value

JoineryNotes::JoineryNotes(PresetDatabase* database) : notes_(database), database_(database) {
    clear();
}

// The order and both cached lists are shared with the copy, not duplicated. That is why code here
// replaces such a list by a new one instead of changing it in place.
JoineryNotes::JoineryNotes(const JoineryNotes& other)
    : Shipping(other), XMLShipping(other), XMLAssembly(other), notes_(other.notes_), description_(other.description_),
      sorted_(other.sorted_), database_(other.database_), resolved_(other.resolved_), byCategory_(other.byCategory_),
      legacy_(other.legacy_) {}

JoineryNotes& JoineryNotes::operator=(const JoineryNotes& other) {
    if (this == &other)
        return *this;
    notes_ = other.notes_;
    notes_.setEnabled(other.notes_.isEnabled());
    description_ = other.description_;
    sorted_ = other.sorted_;
    database_ = other.database_;
    resolved_ = other.resolved_;
    byCategory_ = other.byCategory_;
    legacy_ = other.legacy_;
    return *this;
}

void JoineryNotes::setDatabase(PresetDatabase* database) {
    database_ = database;
    notes_.setDatabase(database);
    // The cache was resolved in the former database.
    dropCache();
}

// The database is kept: readFromBytes clears the value before parsing, and the notes read must
// still resolve in the same database.
void JoineryNotes::clear() {
    notes_.clear();
    description_ = String();
    sorted_.reset();
    dropCache();
    legacy_ = false;
}

// To be called whenever notes_, sorted_ or the database changes, or getResolvedNotes goes on
// returning the former lists. Only this value's pointers are let go; copies that share the lists
// keep them.
void JoineryNotes::dropCache() {
    resolved_.reset();
    byCategory_.reset();
}

// ---- the element and its block

namespace {

// A data block as read, kept with its element so that each element's block is parsed once.
struct ReadBlock {
    // Carries the database it was read with, which findKept compares before it reuses the read.
    JoineryNotes notes;
    // Whether the parse succeeded. A failed one is kept as well, so that a block that cannot be
    // read is not parsed again each time.
    bool read = false;
};
// Only the address matters: it is the tag under which the read is kept with the element, and the
// value is never read. The casts in findKept and peekKept rely on nothing but a ReadBlock being
// kept under it.
const char kReadBlockKind = 0;

// The element's kept read of its data block with that database; null when there is none, or no block
// of notes.
std::shared_ptr<const ReadBlock> findKept(Element& element, const PresetDatabase* database) {
    element.loadUserData(false);
    // A read is kept only of a block of notes (keptBlockNotes), and goes whenever the block does: the
    // block itself need not be looked at.
    auto kept = std::static_pointer_cast<const ReadBlock>(element.findUserDataValue(&kReadBlockKind));
    return kept && kept->notes.getDatabase() == database ? kept : nullptr;
}

} // namespace

// Null means the element has no block of notes, and read is then left untouched. When nothing was
// kept, the block is parsed into this value and a copy is kept; when a read is found, this value
// does not change. The caller therefore has to take the notes from the result in both cases.
std::shared_ptr<const JoineryNotes> JoineryNotes::keptBlockNotes(Element& element, bool& read) {
    // What is read depends on the block and on the database the lists name.
    std::shared_ptr<const ReadBlock> kept = findKept(element, database_);
    if (!kept) {
        const MemoryBlock* block = element.heldUserData();
        // With a limit of 4, a block of 4 bytes gives null, and one of 5 bytes is parsed.
        if (!block || block->getSize() <= kSmallestBlock)
            return nullptr;
        const bool parsed = readFromBytes(block->getData(), block->getSize());
        kept = std::make_shared<const ReadBlock>(ReadBlock{*this, parsed});
        element.keepUserDataValue(&kReadBlockKind, kept);
    }
    read = kept->read;
    // Points at the notes inside the kept read but shares ownership of the whole, so the notes
    // stay valid even after the element drops its read.
    return std::shared_ptr<const JoineryNotes>(kept, &kept->notes);
}

// Gives the kept notes without copying them when a read made with a null database is there;
// otherwise it reads into a new value. The result is never null: a failed read is not reported,
// and the value made is returned all the same.
std::shared_ptr<const JoineryNotes> JoineryNotes::readShared(Element& element, bool hasDatabase) {
    if (hasDatabase)
        if (const auto kept = findKept(element, nullptr))
            return std::shared_ptr<const JoineryNotes>(kept, &kept->notes);
    auto made = std::make_shared<JoineryNotes>();
    made->readFromElement(element);
    return made;
}

bool JoineryNotes::readFromElement(Element& element) {
    if (!resolveDatabase())
        return false;
    // Has to come before the lists change, because importLegacyParameters adds to notes_ without
    // dropping the cache itself.
    dropCache();
    bool read = false;
    // A block of notes decides alone: even when it could not be parsed, the result is false and
    // the text parameters are not consulted.
    if (const auto kept = keptBlockNotes(element, read)) {
        *this = *kept;
        return read;
    }
    auto* parameters = dynamic_cast<ParameterMemo*>(&element);
    if (!parameters)
        return false;
    importLegacyParameters(*parameters, true);
    return true;
}

bool JoineryNotes::readFromBlock(MemoryBlock& block) {
    return readFromBytes(block.getData(), block.getSize());
}

bool JoineryNotes::readFromBytes(const char* bytes, int size) {
    // The value becomes what the bytes hold.
    clear();
    if (!bytes || size <= 0)
        return false;
    DataBufferIn in(bytes, size, 99);
    XMLReader reader(&in);
    return reader.read(this);
}

// Adds the rows of "kestNotes" to the notes already held, with the category in column 0 and the
// text in column 1. A key that is already listed is not added twice.
void JoineryNotes::importLegacyParameters(ParameterList& parameters, bool create) {
    PresetDatabase* database = resolveDatabase();
    if (!database)
        return;
    auto* rows = dynamic_cast<StringParameter*>(parameters.findParameter(String("kestNotes")));
    if (!rows)
        return;
    const std::uint64_t count = rows->getDim1();
    for (std::uint64_t i = 0; i < count; ++i) {
        const String category = textAt(*rows, i, 0);
        const String text = textAt(*rows, i, 1);
        // Only a row with both cells empty is skipped; one with just a category or just a text
        // still counts. This also passes over the blank row that writeToElement leaves when there
        // are no notes.
        if (category.isEmpty() && text.isEmpty())
            continue;
        // Set as soon as one filled row is met, even if no note is found or made for it.
        legacy_ = true;
        const Guid note = findOrCreateNote(database, category, text, create);
        if (!note.isNull() && !notes_.contains(note))
            notes_.push_back(note);
    }
}

bool JoineryNotes::writeToElement(Element& element) {
    auto block = std::make_unique<MemoryBlock>();
    const bool written = writeToBlock(*block);
    // The element takes over the block only after a successful write. Otherwise the block is freed
    // here and the element's former one stays, though the text parameters below are still written.
    if (written)
        element.setUserData(block.release());
    auto* part = dynamic_cast<ComponentElem*>(&element);
    if (!part)
        return written;
    auto* rows = dynamic_cast<StringParameter*>(part->findParameter(String("kestNotes")));
    if (rows) {
        // Blanks the first row before filling, so that without notes, or without a database, no
        // earlier text remains there.
        rows->setDim1(1);
        rows->setValue(StringSetting(String()), 0, 0);
        rows->setValue(StringSetting(String()), 0, 1);
        if (PresetDatabase* database = resolveDatabase()) {
            std::uint64_t row = 0;
            if (const SharedList notes = getResolvedNotes(true)) {
                for (const Guid& key : *notes) {
                    const auto note = recordAs<ScheduleNote>(*database, key, false);
                    // The row number advances only for notes that are found, so a key without a
                    // note record leaves no gap between the rows.
                    if (!note)
                        continue;
                    rows->setValue(StringSetting(note->getRecordName()), row, 1);
                    rows->setValue(StringSetting(categoryNameOf(*database, *note)), row, 0);
                    ++row;
                }
            }
        }
    }
    auto* description = dynamic_cast<StringParameter*>(part->findParameter(String("kestDescription")));
    if (description)
        description->setValue(StringSetting(description_), 0, 0);
    if (rows || description)
        element.setMemoChanged(true);
    return written;
}

bool JoineryNotes::writeToBlock(MemoryBlock& block) {
    // Done before writing so that the stored order names only live notes that notes_ still brings,
    // and is left out when none remain.
    reconcileSortedNotes();
    DataBufferOut out(&block);
    XMLWriter writer(&out);
    const bool written = writer.write(this, false, false, false, false);
    out.flush();
    return written;
}

// ---- the XML form

Shipping* JoineryNotes::makeMember(std::uint64_t index, bool attributePass) {
    if (attributePass)
        return nullptr;
    switch (index) {
    case 0: {
        auto* proxy = new XMLArrayProxy(&notes_, kNotesTag);
        proxy->setEnabled(!notes_.empty());
        return proxy;
    }
    case 1: {
        auto* proxy = new XMLTypeProxy<String>(&description_, kDescriptionTag);
        proxy->setEnabled(!description_.isEmpty());
        return proxy;
    }
    case 2:
        return sorted_ ? new XMLArrayProxy(sorted_.get(), kSortedTag) : nullptr;
    default:
        return nullptr;
    }
}

// Selects by tag and, unlike makeMember, leaves the proxies enabled even while the list or text is
// empty, since they are about to be filled.
Shipping* JoineryNotes::findMember(const String& tag, const String&) {
    if (tag == kNotesTag)
        return new XMLArrayProxy(&notes_, kNotesTag);
    if (tag == kDescriptionTag)
        return new XMLTypeProxy<String>(&description_, kDescriptionTag);
    if (tag == kSortedTag) {
        // Read into a list of this value's own.
        if (!sorted_ || sorted_.use_count() > 1)
            sorted_ = std::make_shared<ScheduleNoteList>(database_, kSortedTag);
        return new XMLArrayProxy(sorted_.get(), kSortedTag);
    }
    return nullptr;
}

// ---- lists

std::shared_ptr<ScheduleNoteList> JoineryNotes::getNoteList(bool expand) {
    // A copy, so the caller may change it without touching this value. Without expand, or without
    // a database, it holds the keys as they stand in notes_, sets included.
    auto result = std::make_shared<ScheduleNoteList>(notes_);
    PresetDatabase* database = resolveDatabase();
    if (!expand || !database)
        return result;
    if (sorted_)
        reconcileSortedNotes();
    // Checked again because reconciling drops the order when no note is left in it.
    if (sorted_) {
        ScheduleNoteList sets(database), loose(database);
        notes_.splitSets(sets, loose);
        result->clear();
        // Sets come first, then the single notes in their explicit order. The loose notes are not
        // added separately, as the reconciled order already has the live ones.
        for (const auto* part : {&sets, sorted_.get()})
            for (const Guid& key : *part)
                if (!result->contains(key))
                    result->push_back(key);
        return result;
    }
    for (const Guid& key : notes_)
        for (const Guid& note : setNotesOf(*database, key))
            if (!result->contains(note))
                result->push_back(note);
    return result;
}

// Makes sorted_ hold the live notes that notes_ brings, directly or through sets. Notes still
// expected keep their place, others go, and new ones are appended in the order of notes_. With
// sorted_ [C, A, X] and expected notes A, B and C, the result is [C, A, B]. Does nothing when
// there is no explicit order.
void JoineryNotes::reconcileSortedNotes() {
    PresetDatabase* database = resolveDatabase();
    if (!sorted_ || !database)
        return;
    std::vector<Guid> expected;
    for (const Guid& key : notes_) {
        const auto record = database->findRecord(key, false);
        if (dynamic_cast<const ScheduleNoteSet*>(record.get())) {
            for (const Guid& note : setNotesOf(*database, key))
                if (!holds(expected, note))
                    expected.push_back(note);
        } else if (dynamic_cast<const ScheduleNote*>(record.get()) && !holds(expected, key)) {
            expected.push_back(key);
        }
    }
    // The expected notes were gathered with cut records included, so both loops below have to test
    // for live ones.
    auto live = [&](const Guid& key) { return database->findRecord(key, true) != nullptr; };
    std::vector<Guid> kept;
    for (const Guid& key : *sorted_)
        if (holds(expected, key) && live(key))
            kept.push_back(key);
    for (const Guid& key : expected)
        if (live(key) && !holds(kept, key))
            kept.push_back(key);
    // An order without notes is dropped rather than kept empty, so getResolvedNotes falls back to
    // the order of notes_.
    if (kept.empty()) {
        sorted_.reset();
        return;
    }
    // A list shared with another value is replaced, never changed in place.
    if (!std::equal(kept.begin(), kept.end(), sorted_->begin(), sorted_->end())) {
        auto replaced = std::make_shared<ScheduleNoteList>(*sorted_);
        replaced->assign(kept.begin(), kept.end());
        sorted_ = std::move(replaced);
    }
}

JoineryNotes::SharedList JoineryNotes::getSortedNotes() {
    reconcileSortedNotes();
    return sorted_;
}

// Sets are replaced by their notes and each key is taken at its first appearance. Null only
// without a database; with no notes the list is empty. The result is cached and may be shared with
// copies, hence handed out as it is and not to be changed.
JoineryNotes::SharedList JoineryNotes::getResolvedNotes(bool byCategory) {
    PresetDatabase* database = resolveDatabase();
    if (!database)
        return nullptr;
    if (!resolved_) {
        auto resolved = std::make_shared<ScheduleNoteList>(database_);
        if (const SharedList sorted = getSortedNotes()) {
            resolved->assign(sorted->begin(), sorted->end());
        } else {
            std::set<Guid> seen;
            // One seen set serves keys and set notes alike: for [S, N1, N3] with S holding N1 and
            // N2, the list becomes [N1, N2, N3].
            for (const Guid& key : notes_) {
                if (!seen.insert(key).second)
                    continue;
                const auto record = database->findRecord(key, true);
                if (dynamic_cast<const ScheduleNote*>(record.get())) {
                    resolved->push_back(key);
                } else if (dynamic_cast<const ScheduleNoteSet*>(record.get())) {
                    for (const Guid& note : setNotesOf(*database, key))
                        if (seen.insert(note).second)
                            resolved->push_back(note);
                }
            }
        }
        resolved_ = std::move(resolved);
        // The category order is derived from resolved_, so it cannot outlive the list it was made
        // from.
        byCategory_.reset();
    }
    if (!byCategory)
        return resolved_;
    if (!byCategory_) {
        // Categories numbered in order of first appearance (a 16-bit count); notes without one first.
        std::map<Guid, std::uint16_t> numbers;
        std::uint16_t next = 0;
        std::vector<std::shared_ptr<ScheduleNote>> notes;
        for (const Guid& key : *resolved_) {
            notes.push_back(recordAs<ScheduleNote>(*database, key, false));
            // The number moves on only when a category is new. Notes of categories B, A, none and
            // B give B number 0 and A number 1, and the sorted order is none, B, B, A.
            if (notes.back() && !notes.back()->getCategory().isNull() &&
                numbers.emplace(notes.back()->getCategory(), next).second)
                ++next;
        }
        std::vector<std::size_t> order(resolved_->size());
        for (std::size_t i = 0; i < order.size(); ++i)
            order[i] = i;
        // Places are sorted instead of keys, so that the records fetched once in notes can be
        // compared. Keys without a note record come before everything else, and the stable sort
        // keeps notes of one category in their resolved order.
        std::stable_sort(order.begin(), order.end(), [&](std::size_t ia, std::size_t ib) {
            const ScheduleNote* a = notes[ia].get();
            const ScheduleNote* b = notes[ib].get();
            if (!a || !b)
                return !a && b;
            const Guid ca = a->getCategory(), cb = b->getCategory();
            if (ca == cb)
                return false;
            if (ca.isNull())
                return true;
            if (cb.isNull())
                return false;
            return numbers[ca] < numbers[cb];
        });
        auto sorted = std::make_shared<ScheduleNoteList>(*resolved_);
        for (std::size_t i = 0; i < order.size(); ++i)
            (*sorted)[i] = (*resolved_)[order[i]];
        byCategory_ = std::move(sorted);
    }
    return byCategory_;
}

// ---- changes

void JoineryNotes::setNoteList(const ScheduleNoteList& list) {
    dropCache();
    sorted_.reset();
    notes_ = list;
}

void JoineryNotes::assignNotes(const JoineryNotes& other) {
    dropCache();
    sorted_.reset();
    notes_ = other.notes_;
    // The order is copied into a list of this value's own. Asking for it reconciles the other
    // value first, which may replace the other's order despite the const.
    if (const SharedList sorted = const_cast<JoineryNotes&>(other).getSortedNotes())
        sorted_ = std::make_shared<ScheduleNoteList>(*sorted);
}

void JoineryNotes::addNotes(const ScheduleNoteList& list) {
    // Goes through a temporary value so that added keys follow the same rules as a merge of two
    // values.
    JoineryNotes added(database_);
    added.notes_.assign(list.begin(), list.end());
    merge(added);
}

void JoineryNotes::removeNotes(const ScheduleNoteList& list) {
    JoineryNotes removed(database_);
    removed.notes_.assign(list.begin(), list.end());
    remove(removed);
}

// Adds the other's keys that are missing, then removes category keys, repeated keys and notes that
// a listed set already brings. Merging [S, N3] into [N1], with S holding N1 and N2, gives [S, N3].
// A key without any record stays. The other value's description is not taken.
void JoineryNotes::merge(const JoineryNotes& other) {
    PresetDatabase* database = resolveDatabase();
    if (!database)
        return;
    dropCache();
    for (const Guid& key : other.notes_)
        if (!notes_.contains(key))
            notes_.push_back(key);
    std::erase_if(notes_,
                  [&](const Guid& key) { return recordAs<ScheduleNoteCategory>(*database, key, false) != nullptr; });
    reconcileSortedNotes();
    ScheduleNoteList sets(database), loose(database);
    notes_.splitSets(sets, loose);
    std::set<Guid> seen;
    std::erase_if(notes_, [&](const Guid& key) {
        if (!seen.insert(key).second)
            return true;
        return recordAs<ScheduleNote>(*database, key, false) != nullptr && !loose.contains(key);
    });
}

// Takes out the first occurrence of each key listed directly. A note that comes only through a set
// is not in notes_, so it stays until the set itself is removed.
void JoineryNotes::remove(const JoineryNotes& other) {
    if (!resolveDatabase())
        return;
    dropCache();
    for (const Guid& key : other.notes_)
        if (auto found = std::find(notes_.begin(), notes_.end(), key); found != notes_.end())
            notes_.erase(found);
    reconcileSortedNotes();
}

// Rebuilds both lists from one: single notes give the explicit order, while notes_ gets the sets
// and the notes outside them. From [N1, S, N3], with S holding N1 and N2, sorted_ becomes [N1, N3]
// and notes_ [S, N3]. N2 is appended at the next reconcile. The argument must not be this value's
// own notes_, which is cleared before the argument is read.
void JoineryNotes::setOrderedNotes(const ScheduleNoteList& ordered) {
    PresetDatabase* database = resolveDatabase();
    if (!database)
        return;
    dropCache();
    notes_.clear();
    auto sorted = std::make_shared<ScheduleNoteList>(database_, kSortedTag);
    std::vector<Guid> setNotes;
    for (const Guid& key : ordered) {
        const auto record = database->findRecord(key, false);
        if (dynamic_cast<const ScheduleNote*>(record.get())) {
            if (!sorted->contains(key))
                sorted->push_back(key);
            if (!holds(setNotes, key) && !notes_.contains(key))
                notes_.push_back(key);
        } else if (dynamic_cast<const ScheduleNoteSet*>(record.get())) {
            if (!notes_.contains(key))
                notes_.push_back(key);
            for (const Guid& note : setNotesOf(*database, key))
                if (!holds(setNotes, note))
                    setNotes.push_back(note);
        }
    }
    // Catches notes listed before the set that contains them; those listed after it were already
    // held back in the loop.
    std::erase_if(notes_, [&](const Guid& key) { return holds(setNotes, key); });
    sorted_ = std::move(sorted);
}

// ---- comparisons

bool JoineryNotes::operator==(const JoineryNotes& other) const {
    const SharedList mine = const_cast<JoineryNotes*>(this)->getResolvedNotes(false);
    const SharedList theirs = const_cast<JoineryNotes&>(other).getResolvedNotes(false);
    if (!mine || !theirs)
        return false;
    std::multiset<Guid> a(mine->begin(), mine->end()), b(theirs->begin(), theirs->end());
    return a == b;
}

// Pairs of category name and note name, sorted so that the order of the notes has no effect.
// Different notes with the same two names give equal pairs, so two values can be unequal under
// operator== while neither collates before the other. False only without a database.
bool JoineryNotes::canonicalPairs(Pairs& out) const {
    out.clear();
    PresetDatabase* database = resolveDatabase();
    const SharedList resolved = database ? const_cast<JoineryNotes*>(this)->getResolvedNotes(false) : nullptr;
    if (!resolved)
        return false;
    for (const Guid& key : *resolved)
        if (const auto note = recordAs<ScheduleNote>(*database, key, false))
            out.emplace_back(categoryNameOf(*database, *note), note->getRecordName());
    std::sort(out.begin(), out.end());
    return true;
}

// Resolves both sides anew at each call; for many comparisons the memo form below computes a value
// once per distinct set of lists.
bool JoineryNotes::operator<(const JoineryNotes& other) const {
    return getCollationValue() < other.getCollationValue();
}

JoineryNotes::CollationValue JoineryNotes::getCollationValue() const {
    CollationValue value;
    value.resolved = canonicalPairs(value.pairs);
    return value;
}

std::shared_ptr<const JoineryNotes::CollationValue> JoineryNotes::getCollationValue(CollationMemo& memo) const {
    static const std::vector<Guid> none;
    // Goes into the key beside the order itself, which is empty both when there is no explicit
    // order and when there is one without notes. The description is left out, as the collation
    // value does not depend on it.
    const bool ordered = sorted_ != nullptr;
    const std::vector<Guid>& order = ordered ? *sorted_ : none;
    const CollationKeyView lookup(database_, notes_, ordered, order);
    auto at = memo.lower_bound(lookup);
    // lower_bound gives the first key not less than the lookup, so it matches unless the lookup is
    // less than it. On a miss the same place serves as the hint for inserting.
    if (at == memo.end() || memo.key_comp()(lookup, at->first))
        at = memo.emplace_hint(at, CollationKey(database_, notes_, ordered, order),
                               std::make_shared<const CollationValue>(getCollationValue()));
    return at->second;
}

// Unlike findKept, it does not ask for the data to be loaded and does not compare databases; null
// when no read is kept.
const JoineryNotes* JoineryNotes::peekKept(const Element& element) {
    const auto* kept = static_cast<const ReadBlock*>(element.peekUserDataValue(&kReadBlockKind));
    return kept ? &kept->notes : nullptr;
}

// Meant to be called in steps: step 0 asks for the note keys and for the order's list object, and
// a later step reads that object to ask for its keys. Starting with the later step would wait for
// the object it reads.
void JoineryNotes::prefetchLists(int step) const {
    if (step == 0) {
        const std::vector<Guid>& notes = notes_;
        if (!notes.empty())
            __builtin_prefetch(notes.data());
        if (sorted_)
            __builtin_prefetch(sorted_.get());
    } else if (sorted_) {
        const std::vector<Guid>& order = *sorted_;
        if (!order.empty())
            __builtin_prefetch(order.data());
    }
}

// Unresolved values come before resolved ones and are equivalent among themselves. Then fewer
// pairs come first, whatever the names: one pair ("B", "z") precedes two pairs starting with ("A",
// "a"). Only equal counts are compared name by name.
bool JoineryNotes::CollationValue::operator<(const CollationValue& other) const {
    if (!resolved || !other.resolved)
        return !resolved && other.resolved;
    if (pairs.size() != other.pairs.size())
        return pairs.size() < other.pairs.size();
    return pairs < other.pairs;
}

} // namespace joinery
