#pragma once
// The notes of one door, window or schedule object: ScheduleNoteList, an ordered list of note, set and
// category keys of a preset database, and JoineryNotes, the value an element carries: the notes and sets
// the architect attached, in order, a description, and optionally the architect's own order of the
// single notes. The value is stored as the element's data block ("joineryNotes" XML) and mirrored into
// the library-part parameters "kestNotes" (category, text rows) and "kestDescription"; elements of older
// versions carry only those parameters.
#include "data/ScheduleNotes.h"

#include "presets/PresetDatabase.h"
#include "presets/UserIndexList.h"

#include <map>
#include <memory>
#include <tuple>
#include <vector>

namespace kestrova {
class Element;
class MemoryBlock;
class ParameterList;
} // namespace kestrova

namespace joinery {

class ScheduleNoteList : public kestrova::UserIndexList<ScheduleNote, PresetDatabase> {
public:
    using Base = kestrova::UserIndexList<ScheduleNote, PresetDatabase>;

    // A null database: the project's, looked up at each use.
    explicit ScheduleNoteList(PresetDatabase* database = nullptr, const char* name = "scheduleNoteList")
        : Base(database, name) {}
    ScheduleNoteList(const ScheduleNoteList& other) = default;
    ScheduleNoteList& operator=(const ScheduleNoteList& other) = default;

    // The keys' records in list order, never sorted, fetched from the list's database: a key that names
    // nothing gets a cut note "Missing " inserted under it. A record that is no note gives an empty one.
    SharedEntryList getRecords(bool sorted, PresetDatabase* database = nullptr) const override;
    // The listed sets (each once) and the listed notes that none of those sets supplies, in list order.
    // Both empty without a database.
    void splitSets(ScheduleNoteList& sets, ScheduleNoteList& looseNotes) const;
    bool contains(const Guid& key) const;
    // The list's database, else the project's; null when neither exists.
    PresetDatabase* resolveDatabase() const { return findDatabase(nullptr); }
};

class JoineryNotes : public kestrova::XMLAssembly {
public:
    using SharedList = std::shared_ptr<const ScheduleNoteList>;

    explicit JoineryNotes(PresetDatabase* database = nullptr);
    // The copies share the sorted-notes list and the resolved lists with the source; no operation
    // changes a list in place, so a change through one value is never seen by the other.
    JoineryNotes(const JoineryNotes& other);
    JoineryNotes& operator=(const JoineryNotes& other);

    void setDatabase(PresetDatabase* database);
    PresetDatabase* getDatabase() const { return database_; }
    // Empties the notes, the description and the sorted notes, clears the legacy flag; the database stays.
    void clear() override;

    // From the element's data block when it holds more than 4 bytes, else from its "kestNotes" rows
    // (creating the notes they name). True when notes were read. A block is parsed once per element
    // object: what it gave is kept with the element until its block changes.
    bool readFromElement(kestrova::Element& element);
    // What readFromElement gives a value of no database of its own, shared with the element while its
    // block stays (a reader of many elements copies nothing); hasDatabase: whether the project has a
    // notes database, which the caller has found.
    static std::shared_ptr<const JoineryNotes> readShared(kestrova::Element& element, bool hasDatabase);
    // The block's "joineryNotes" XML; false for an empty block or text that does not parse (what was read
    // before the failure stays).
    bool readFromBlock(kestrova::MemoryBlock& block);
    // Appends the notes that the "kestNotes" rows (category, text) name, made when missing with create.
    // Cells are read within the parameter's rows and columns only: the parameters never change.
    void importLegacyParameters(kestrova::ParameterList& parameters, bool create);
    // The data block, and on a library-part element the "kestNotes" rows of the notes by category and
    // "kestDescription" (the element's memo is then marked changed). True when the block was written.
    bool writeToElement(kestrova::Element& element);
    bool writeToBlock(kestrova::MemoryBlock& block);

    // The attached list; with expand the notes of its sets follow (or, with an own order, the sets and
    // then the ordered notes), each once.
    std::shared_ptr<ScheduleNoteList> getNoteList(bool expand);
    // The live notes, each once: the own order when there is one, else list order with each set's notes
    // in its place; by category: the notes without a category first, then the categories in order of
    // first appearance. Null without a database.
    SharedList getResolvedNotes(bool byCategory);
    // Reconciled first; null when there is no own order.
    SharedList getSortedNotes();
    // The own order keeps the live notes that the list still supplies and gains the new ones at its end;
    // it is dropped when it becomes empty.
    void reconcileSortedNotes();

    // The notes list becomes a copy of the list (with its database); the own order goes.
    void setNoteList(const ScheduleNoteList& list);
    // The other's notes and own order; the description stays.
    void assignNotes(const JoineryNotes& other);
    void addNotes(const ScheduleNoteList& list);
    // Appends the other's entries not yet listed, drops categories and the notes that a listed set
    // supplies, and each entry listed twice.
    void merge(const JoineryNotes& other);
    void removeNotes(const ScheduleNoteList& list);
    // Removes the first occurrence of each of the other's entries.
    void remove(const JoineryNotes& other);
    // A new order of notes and sets: the notes become the own order, and the list keeps the sets and
    // the notes that no set supplies.
    void setOrderedNotes(const ScheduleNoteList& ordered);

    // The same resolved notes, in any order; false when either has no database.
    bool operator==(const JoineryNotes& other) const;
    // The collation order: by the sorted (category name, note text) pairs of the resolved notes; a value
    // without a database first, then fewer notes first. Equivalent values collate together.
    bool operator<(const JoineryNotes& other) const;

    using Pairs = std::vector<std::pair<String, String>>;
    // What the collation order reads, taken once (a key compares many times).
    struct CollationValue {
        bool resolved = false; // false without a database
        Pairs pairs;
        bool operator<(const CollationValue& other) const;
    };
    CollationValue getCollationValue() const;
    // Collation values by what decides them (the database asked for, the list, the own order), for a
    // pass over many values during which the notes database does not change.
    using CollationKey = std::tuple<const PresetDatabase*, std::vector<Guid>, bool, std::vector<Guid>>;
    // A lookup's key: the same values, the lists not copied.
    using CollationKeyView =
        std::tuple<const PresetDatabase*, const std::vector<Guid>&, bool, const std::vector<Guid>&>;
    struct CollationKeyLess {
        using is_transparent = void;
        template <class A, class B> bool operator()(const A& a, const B& b) const { return a < b; }
    };
    using CollationMemo = std::map<CollationKey, std::shared_ptr<const CollationValue>, CollationKeyLess>;
    std::shared_ptr<const CollationValue> getCollationValue(CollationMemo& memo) const;
    // For a reader that fetches ahead what a lookup of the collation value reads (the processor's
    // prefetch): step 0 asks for the list's entries and the own order, step 1 for the own order's entries.
    // Reads only this value (and at step 1 the own order).
    void prefetchLists(int step) const;
    // The element's kept read of its data block (keptBlockNotes) as it stands, not shared: null when none is
    // kept. For a reader that fetches ahead; reads only the element's own fields.
    static const JoineryNotes* peekKept(const kestrova::Element& element);

    const ScheduleNoteList& getNotes() const { return notes_; }
    const String& getDescription() const { return description_; }
    void setDescription(const String& description) { description_ = description; }
    bool isLegacy() const { return legacy_; }

    const char* getName() const override { return "joineryNotes"; }
    std::uint64_t getCount() const override { return 3; }
    kestrova::Shipping* makeMember(std::uint64_t index, bool attributePass) override;
    kestrova::Shipping* findMember(const String& tag, const String& prefix) override;

private:
    PresetDatabase* resolveDatabase() const { return findPresetDatabase(database_); }
    void dropCache();
    bool readFromBytes(const char* bytes, int size);
    // The notes of the element's data block read with this value's database: parsed into this value
    // once per block and kept with the element, read telling whether they parsed; null without a block
    // of notes.
    std::shared_ptr<const JoineryNotes> keptBlockNotes(kestrova::Element& element, bool& read);
    // The resolved notes as sorted (category name, note text) pairs; false without a database.
    bool canonicalPairs(Pairs& out) const;

    ScheduleNoteList notes_;
    String description_;
    std::shared_ptr<ScheduleNoteList> sorted_;
    PresetDatabase* database_ = nullptr;
    // The resolved notes in plain order and by category; rebuilt after any change.
    mutable SharedList resolved_;
    mutable SharedList byCategory_;
    bool legacy_ = false;
};

} // namespace joinery
