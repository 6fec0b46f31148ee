#pragma once
// UserDatabase: the keyed database of user records that lives in the project (or a preference file) as a
// Package. Records are shared: the RecordList maps each key to a shared record, so copies of a database
// hold the same record objects until an entry is replaced; copyFiltered is what clones. Every concrete
// database derives from one instance:
//
//   class NoteDatabase : public UserDatabase<Note, NoteDatabase> {
//   public:
//       static constexpr std::uint32_t kPackageCode = hostapi::fourCC("NTDB");
//       std::uint32_t getCode() const override { return kPackageCode; }
//       const char* getName() const override { return "noteDatabase"; }
//       void exportRecords(UserDatabaseCollection& c, bool copyFirst, const FilterList& f) override {
//           attachView(c, copyFirst, f, "notes");
//       }
//   };
//
// The template's clone copies the Database class (its copy constructor); a class derived further from a
// concrete database gives its own clone. A record class derives from UserDataRecord and gives its clone,
// element name and members; the record element read is made by makeRecordFor (element name), so a
// database of several record classes makes each one by its element name. Records are renamed through
// their setName; only a record just made while a merge or a view read runs takes its first name through
// its name member (member 2), stamped with the time read once for that step.
#include "Src/Environment/DateTime.h"
#include "Src/Environment/Guid.h"
#include "Src/Environment/String.h"
#include "presets/UserDatabaseNames.h"
#include "shipping/Package.h"
#include "shipping/PackageSupport.h"
#include "shipping/UserDataRecord.h"
#include "shipping/ValueUnits.h"
#include "shipping/XMLProxies.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace kestrova {

// The framework's texts of user databases (STRS 32703).
namespace userdbtext {
constexpr int kList = 32703;
constexpr int kMissing = 1;  // "Missing " (a placeholder's name, its trailing space kept)
constexpr int kUntitled = 2; // "Untitled"
constexpr int kDeleted = 23; // "Deleted"
} // namespace userdbtext

// What the databases need of a key type: null test, a new value, its Guid and its XML proxies. A key type
// with flags beside its Guid (the keynotes' key) specialises it to keep the flags when a Guid is made.
template <class Key> struct UserDatabaseKey {
    static bool isNull(const Key& key) { return key.isNull(); }
    static void generate(Key& key) { key = Key(Guid::generate()); }
    static Guid guidOf(const Key& key) { return Guid(key); }
    static Key fromGuid(const Guid& guid) { return Key(guid); }
    // A member proxy of a stored key (the "default" element, an index list's "index").
    static Shipping* makeProxy(Key* key, const char* tag) { return new XMLTypeProxy<Key>(key, tag); }
};

template <class Record, class Database, class Collection = UserDatabaseCollection, class Key = Guid>
class UserDatabase : public Package {
public:
    using RecordType = Record;
    using DatabaseType = Database;
    using CollectionType = Collection;
    using KeyType = Key;
    using KeyTraits = UserDatabaseKey<Key>;
    using RecordPtr = std::shared_ptr<Record>;
    using Pair = std::pair<Key, RecordPtr>;
    using PairList = std::vector<Pair>;
    using SharedPairList = std::shared_ptr<PairList>;
    using UnitKey = XMLUnitKey<Key>;

    // A record filter. candidate is the (key, record) written, copied or read; other is empty when writing
    // or copying, and (key, the record stored under it, empty when none) when reading.
    class Filter {
    public:
        virtual ~Filter() = default;
        virtual bool accept(const Pair& candidate, const Pair& other) const = 0;
    };
    using FilterPtr = std::shared_ptr<Filter>;
    using FilterList = std::vector<FilterPtr>;

    // A record element being read: a null key that the "key" attribute fills, and the record, which the
    // pair holds until the list or a view takes it out.
    class RecordPair : public XMLPair {
    public:
        explicit RecordPair(RecordPtr record)
            : XMLPair(new UnitKey(Key(), "key", true), new XMLAssemblyProxy(record.get())), record_(std::move(record)) {
        }
        const RecordPtr& getRecord() const { return record_; }
        RecordPtr takeRecord() { return std::move(record_); }

    private:
        RecordPtr record_;
    };

    // The records by key, in the host's Guid order; element "records", one record element per entry.
    // Every change goes through these operations, so that the writer's walk position stays valid.
    class RecordList : public XMLMap {
    public:
        using Map = std::map<Key, RecordPtr>;
        using iterator = typename Map::iterator;
        using const_iterator = typename Map::const_iterator;

        explicit RecordList(UserDatabase* owner) : owner_(owner) {}
        RecordList(const RecordList& other, UserDatabase* owner)
            : Shipping(other), XMLShipping(other), XMLMap(other), map_(other.map_), owner_(owner) {}
        RecordList(const RecordList&) = delete;
        RecordList& operator=(const RecordList&) = delete;

        iterator begin() { return map_.begin(); }
        iterator end() { return map_.end(); }
        const_iterator begin() const { return map_.begin(); }
        const_iterator end() const { return map_.end(); }
        iterator find(const Key& key) { return map_.find(key); }
        const_iterator find(const Key& key) const { return map_.find(key); }
        std::size_t size() const { return map_.size(); }
        bool empty() const { return map_.empty(); }

        // Stores record under key, creating or replacing the entry.
        iterator put(const Key& key, RecordPtr record) {
            ++changes_;
            return map_.insert_or_assign(key, std::move(record)).first;
        }
        // The entry of key, made empty when the key is absent.
        iterator reserve(const Key& key) {
            auto [entry, made] = map_.try_emplace(key);
            if (made)
                ++changes_;
            return entry;
        }
        // The same, next to hint (the entry of key or the one after where it goes, when known).
        iterator reserve(const_iterator hint, const Key& key) {
            const std::size_t before = map_.size();
            iterator entry = map_.try_emplace(hint, key);
            if (map_.size() != before)
                ++changes_;
            return entry;
        }
        iterator lowerBound(const Key& key) { return map_.lower_bound(key); }
        std::uint64_t getChanges() const { return changes_; }
        // Stores record under key only when the key is absent; false when it is present.
        bool add(const Key& key, RecordPtr record) {
            ++changes_;
            return map_.emplace(key, std::move(record)).second;
        }
        iterator erase(iterator position) {
            ++changes_;
            return map_.erase(position);
        }
        void eraseAll() {
            ++changes_;
            map_.clear();
        }

        // The (key, record) pairs of every entry that holds a record, stably sorted by lower-case name.
        SharedPairList getSortedRecords() const {
            auto list = std::make_shared<PairList>();
            list->reserve(map_.size());
            for (const auto& entry : map_) {
                if (entry.second)
                    list->emplace_back(entry.first, entry.second);
            }
            userdb::sortByLowerName(
                *list, [](const Pair& p) { return p.second != nullptr; },
                [](const Pair& p) -> const String& { return p.second->getRecordName(); });
            return list;
        }

        // The lattice: member i is the i-th entry as a pair of its key (attribute "key") and its record.
        const char* getName() const override { return "records"; }
        std::uint64_t getCount() const override { return map_.size(); }
        Shipping* makeMember(std::uint64_t index, bool attributePass) override {
            // Entries are elements: the attribute pass learns that from the first null.
            if (attributePass || index >= map_.size())
                return nullptr;
            const_iterator entry = walkTo(index);
            if (!entry->second)
                return nullptr;
            return new XMLPair(new UnitKey(entry->first, "key", true), new XMLAssemblyProxy(entry->second.get()));
        }
        // A record element read: a cleared record of the database's making for that element name,
        // paired with a null key that the "key" attribute fills.
        Shipping* makeItem(const String& name, const String&) override {
            RecordPtr record = owner_->makeRecordFor(name);
            if (!record)
                return nullptr;
            record->clear();
            return new RecordPair(std::move(record));
        }
        // Keeps the first record read under a key. A second one under a known key, or a pair of another
        // key or value type, is discarded, and the read goes on.
        bool insertItem(Shipping* item) override {
            auto* pair = dynamic_cast<RecordPair*>(item);
            if (!pair)
                return true;
            auto* key = dynamic_cast<UnitKey*>(pair->getKey());
            if (!key || !pair->getRecord())
                return true;
            // Records are written in key order, so a read mostly appends: one comparison with the last
            // entry finds the place without a search.
            const Key& read = key->getKey();
            auto place = map_.end();
            if (!map_.empty() && !(std::prev(map_.end())->first < read)) {
                place = map_.lower_bound(read);
                if (place != map_.end() && !(read < place->first))
                    return true;
            }
            ++changes_;
            map_.emplace_hint(place, read, pair->takeRecord());
            return true;
        }
        // The reader clears a container before it reads into it: the entries stay (the database's reset
        // erases them), so a read through a filtered view merges into what is stored.
        void clear() override {}

    private:
        // The writer asks for the entries in index order: walk on from the last one asked.
        const_iterator walkTo(std::uint64_t index) const {
            if (cursorChanges_ != changes_ || cursorIndex_ > index || cursorIndex_ == kNoCursor) {
                cursor_ = map_.begin();
                cursorIndex_ = 0;
                cursorChanges_ = changes_;
            }
            for (; cursorIndex_ < index; ++cursorIndex_)
                ++cursor_;
            return cursor_;
        }

        static constexpr std::uint64_t kNoCursor = ~std::uint64_t(0);
        Map map_;
        UserDatabase* owner_;
        std::uint64_t changes_ = 0;
        mutable const_iterator cursor_{};
        mutable std::uint64_t cursorIndex_ = kNoCursor;
        mutable std::uint64_t cursorChanges_ = 0;
    };

    using iterator = typename RecordList::iterator;
    using const_iterator = typename RecordList::const_iterator;

    class FilteredProxy;

    UserDatabase() : records_(this), instance_(nextInstance()) {}
    UserDatabase(const UserDatabase& other)
        : Shipping(other), XMLShipping(other), Package(other), records_(other.records_, this),
          instance_(nextInstance()), defaultKey_(other.defaultKey_) {}
    UserDatabase& operator=(const UserDatabase&) = delete;

    // Package operations.
    Shipping* findMember(const String& name, const String&) override {
        if (name == kTags[0])
            return makeMember(0, false);
        if (name == kTags[1])
            return makeMember(1, false);
        return nullptr;
    }
    Package* clone() const override { return new Database(static_cast<const Database&>(*this)); }
    // An empty database of the concrete class.
    Package* cloneCleared() const override { return new Database(); }
    Package* makeExportCopy() const override { return clone(); }
    // Merges another database of this instance record by record (mergeRecord); others change nothing.
    void merge(const Package& other, PackageList&) override {
        const auto* source = dynamic_cast<const UserDatabase*>(&other);
        if (!source || source == this || source->records_.empty())
            return;
        NameIndexScope scope(*this);
        for (const auto& entry : source->records_)
            mergeRecord(Pair(entry.first, entry.second));
    }

    // A new database of the concrete class holding clones of the records the filter accepts (all of
    // them without a filter); its default key is null.
    virtual Database* copyFiltered(const FilterPtr& filter) const {
        auto copy = std::unique_ptr<Database>(static_cast<Database*>(cloneCleared()));
        const Pair none;
        for (const auto& entry : records_) {
            if (!entry.second)
                continue;
            const Pair candidate(entry.first, entry.second);
            if (!filter || filter->accept(candidate, none))
                copy->records_.put(entry.first, cloneRecord(*entry.second));
        }
        return copy.release();
    }

    virtual iterator begin() { return records_.begin(); }
    virtual const_iterator begin() const { return records_.begin(); }
    virtual iterator end() { return records_.end(); }
    virtual const_iterator end() const { return records_.end(); }

    // Inserts a record under key (a new Guid for a null key) and answers the key: a clone of the record
    // under sourceKey when there is one (its name too), else a new record named name ("Untitled" for
    // an empty name). The name is made unique.
    virtual Key insertRecord(const Key& sourceKey, const String& name, const Key& key) {
        const RecordPtr source = findRecord(sourceKey, false);
        RecordPtr record;
        if (source) {
            record = cloneRecord(*source);
        } else {
            const Record* reservingFor = std::exchange(reservingFor_, nullptr);
            record = reservingFor ? makeReservingRecord(*reservingFor) : makeRecord();
            if (!record)
                return Key();
            nameNewRecord(*record, name.isEmpty() ? frameworkText(userdbtext::kList, userdbtext::kUntitled) : name);
        }
        Key used = key;
        if (KeyTraits::isNull(used))
            makeGuid(used);
        makeNameUnique(record);
        storeRecord(used, record);
        return used;
    }
    // Sets the record's cut flag (the record stamps its edit time when the flag changes); false for a
    // key without a record.
    virtual bool setRecordCut(const Key& key, bool cut) {
        auto entry = findRecordNode(key);
        if (entry == end() || !entry->second)
            return false;
        entry->second->setCut(cut);
        return true;
    }
    // Erases the entry; false when the key is absent.
    virtual bool removeRecord(const Key& key) {
        auto entry = findRecordNode(key);
        if (entry == end())
            return false;
        eraseNode(entry);
        return true;
    }
    // Attaches the database (or, with copyFirst, a full copy of it that the collection then owns) to the
    // collection as a filtered view; most databases name the collection's root element too.
    virtual void exportRecords(Collection& collection, bool copyFirst, const FilterList& filters) = 0;
    // Moves every package the collection holds into the project's package store.
    virtual bool commitCollection(Collection& collection) { return collection.movePackagesToProject(); }
    virtual void removeEmptyEntries() {
        for (auto entry = records_.begin(); entry != records_.end();) {
            if (entry->second)
                ++entry;
            else
                entry = records_.erase(entry);
        }
    }
    virtual SharedPairList getSortedRecords() const { return records_.getSortedRecords(); }
    // Gives the record a name no other record has, by numbering its trailing digit run; when the name
    // it wanted belongs to a cut record, the cut record takes the number and this one keeps the name.
    virtual void makeNameUnique(const RecordPtr& record) {
        if (!record)
            return;
        const String wanted = record->getRecordName();
        iterator clash = end();
        const String unique = makeUniqueName(wanted, kNameMember, clash);
        const RecordPtr other = clash != end() ? clash->second : RecordPtr();
        if (other && other != record && other->isCut()) {
            // The cut record moves out of the way. A placeholder keeps its empty edit time, so that the
            // real record still replaces it when it is merged in.
            const DateTime before = other->getEditTime();
            renameRecord(other, unique);
            if (before == DateTime())
                other->setEditTime(before);
        } else {
            renameRecord(record, unique);
        }
    }
    virtual void makeGuid(Key& key) { KeyTraits::generate(key); }
    // Adds a record under a new key; replaces the stored one only when that has the earlier edit time.
    virtual void mergeRecord(const Pair& pair) {
        if (KeyTraits::isNull(pair.first) || !pair.second)
            return;
        auto entry = records_.lowerBound(pair.first);
        if (entry != end() && entry->first == pair.first && !entry->second)
            entry = eraseNode(entry);
        if (entry == end() || !(entry->first == pair.first)) {
            // Where the key goes: insertRecord stores it there without searching again.
            insertHint_ = entry;
            insertHintChanges_ = records_.getChanges();
            addRecord(pair);
        } else if (entry->second->isOlderThan(*pair.second)) {
            replaceRecord(entry, pair, pair.second);
        } else if (entry->second->isOlderThan(*pair.second))
            replaceRecord(entry, pair, pair.second);
    }
    // Stores the pair's record itself under its key, with the unique name that insertRecord reserves
    // for it (with a record made by makeReservingRecord, so the name is checked as the pair's own).
    virtual void addRecord(const Pair& pair) {
        if (!pair.second)
            return;
        reservingFor_ = pair.second.get();
        struct Reserved {
            const Record*& slot;
            ~Reserved() { slot = nullptr; }
        } reserved{reservingFor_};
        const Key key = insertRecord(Key(), pair.second->getRecordName(), pair.first);
        if (KeyTraits::isNull(key))
            return;
        auto entry = findStored(key);
        if (entry == end())
            return;
        const String name = entry->second ? entry->second->getRecordName() : pair.second->getRecordName();
        renameRecord(pair.second, name);
        replaceRecord(entry, pair, pair.second);
    }
    virtual iterator findRecordNode(const Key& key) { return records_.find(key); }
    virtual const_iterator findRecordNode(const Key& key) const { return records_.find(key); }
    virtual iterator eraseNode(iterator position) {
        if (position->second)
            unindex(position->first, *position->second);
        return records_.erase(position);
    }
    // The entry at the position now holds record (the pair is not used).
    virtual void replaceRecord(iterator position, const Pair&, const RecordPtr& record) {
        ++replacements_;
        if (names_ && position->second && record && position->second->getRecordName() == record->getRecordName()) {
            names_->replace(position->first, *record);
            position->second = record;
            return;
        }
        if (position->second)
            unindex(position->first, *position->second);
        position->second = record;
        if (record)
            index(position->first, *record);
    }
    // The record that reserves a name for incoming (addRecord): a new default record, or one that
    // carries what the database's names are unique within (a source, a type).
    virtual RecordPtr makeReservingRecord(const Record& /*incoming*/) const { return makeRecord(); }
    // A new default record of the database.
    virtual RecordPtr makeRecord() const {
        if constexpr (std::is_default_constructible_v<Record>)
            return std::make_shared<Record>();
        else
            return RecordPtr();
    }
    // The record to read an element of that name into, or none when the database does not take the
    // element (it is then skipped). One record class answers for its own element name.
    virtual RecordPtr makeRecordFor(const String& elementName) const {
        RecordPtr record = makeRecord();
        if (!record || !(elementName == record->getName()))
            return RecordPtr();
        return record;
    }

    // The stored record; empty for a null or absent key, and for a cut record when skipCut is set.
    RecordPtr findRecord(const Key& key, bool skipCut) const {
        if (KeyTraits::isNull(key))
            return RecordPtr();
        auto entry = records_.find(key);
        if (entry == records_.end() || !entry->second)
            return RecordPtr();
        if (skipCut && entry->second->isCut())
            return RecordPtr();
        return entry->second;
    }
    // As findRecord with cut records; with createMissing an absent key gets a cut placeholder named
    // "Missing " with the empty (earliest) edit time, which any real record merged in later replaces.
    RecordPtr getRecord(const Key& key, bool createMissing) {
        if (KeyTraits::isNull(key))
            return RecordPtr();
        if (RecordPtr found = findRecord(key, false); found || !createMissing)
            return found;
        insertRecord(Key(), frameworkText(userdbtext::kList, userdbtext::kMissing), key);
        RecordPtr placeholder = findRecord(key, false);
        if (placeholder) {
            placeholder->setCut(true);
            placeholder->setEditTime(DateTime());
        }
        return placeholder;
    }
    // The text to use for member memberIndex of a record when proposed is wanted: proposed itself when
    // no record has it, else its base numbered one above the largest number any record's text has after
    // that base. clash is the last entry in key order whose text is proposed (end() when none).
    String makeUniqueName(const String& proposed, std::uint64_t memberIndex, iterator& clash) {
        clash = end();
        const std::string_view wanted = userdb::bytesOf(proposed);
        const userdb::NameParts parts = userdb::splitName(wanted);
        const std::string_view base = parts.digits.size() == wanted.size() ? std::string_view() : parts.base;
        const std::size_t width = base.empty() ? 0 : parts.digits.size();
        userdb::DigitMaximum maximum;
        if (memberIndex == kNameMember && names_) {
            const Key* last = names_->lastWithName(wanted);
            if (!last)
                return proposed;
            clash = records_.find(*last);
            maximum.offer(names_->largestNumber(base));
        } else {
            for (auto entry = records_.begin(); entry != records_.end(); ++entry) {
                if (!entry->second)
                    continue;
                const String text = memberIndex == kNameMember ? entry->second->getRecordName()
                                                               : memberText(*entry->second, memberIndex);
                const std::string_view t = userdb::bytesOf(text);
                if (!base.empty() && t.substr(0, base.size()) != base)
                    continue;
                if (text == proposed)
                    clash = entry;
                const std::string_view rest = t.substr(base.size());
                if (userdb::allDigits(rest))
                    maximum.offer(rest);
            }
        }
        if (clash == end())
            return proposed;
        return userdb::numberedName(base, maximum.get(), width);
    }
    // The text of member memberIndex of the record at the position (member 2 is the name); empty when the
    // member is not a unit value.
    String getMemberText(const_iterator position, std::uint64_t memberIndex) const {
        if (position == end() || !position->second)
            return String();
        return memberText(*position->second, memberIndex);
    }
    // The key of the first entry in key order, other than excluded, whose record is named name (cut
    // records count); null when there is none. While a NameIndexScope holds the index of names, it answers
    // from the index.
    Key findNameClash(const String& name, const Key& excluded) const {
        if (names_) {
            const Key* first = names_->firstWithName(userdb::bytesOf(name), excluded);
            return first ? *first : Key();
        }
        for (const auto& entry : records_) {
            if (entry.second && !(entry.first == excluded) && entry.second->getRecordName() == name)
                return entry.first;
        }
        return Key();
    }
    // The default key, repaired first when it names no live record: the first live record in key order
    // becomes the default (stored), or null when there is none.
    Key getDefaultKey() {
        if (!KeyTraits::isNull(defaultKey_) && findRecord(defaultKey_, true))
            return defaultKey_;
        defaultKey_ = Key();
        for (const auto& entry : records_) {
            if (entry.second && !entry.second->isCut() && !KeyTraits::isNull(entry.first)) {
                defaultKey_ = entry.first;
                break;
            }
        }
        return defaultKey_;
    }
    // The default key as stored, without the repair of getDefaultKey.
    const Key& getStoredDefaultKey() const { return defaultKey_; }
    // Makes key the default only when it names a live record.
    void setDefaultKey(const Key& key) {
        if (findRecord(key, true))
            defaultKey_ = key;
    }

    // Grows with every entry made, erased or given another record, so that a view can tell whether the
    // records it sorted are still the database's (renames are not counted: records rename themselves).
    std::uint64_t getRevision() const { return records_.getChanges() + replacements_; }
    // A number no other database object of the process had, so that a view never takes a new database
    // made at the address of a deleted one for it.
    std::uint64_t getInstance() const { return instance_; }

    RecordList& getRecords() { return records_; }
    const RecordList& getRecords() const { return records_; }
    std::size_t size() const { return records_.size(); }
    // The records held, those marked deleted included; with liveOnly only the ones not marked deleted.
    std::size_t countRecords(bool liveOnly = false) const {
        if (!liveOnly)
            return records_.size();
        std::size_t live = 0;
        for (const auto& entry : records_)
            live += entry.second && !entry.second->isCut() ? 1 : 0;
        return live;
    }

    // The lattice: member 0 the default key ("default", written only when not null), member 1 the records.
    std::uint64_t getCount() const override { return 2; }
    Shipping* makeMember(std::uint64_t index, bool) override {
        if (index == 0) {
            Shipping* proxy = KeyTraits::makeProxy(&defaultKey_, kTags[0]);
            proxy->setEnabled(!KeyTraits::isNull(defaultKey_));
            return proxy;
        }
        if (index == 1)
            return new XMLMapProxy(&records_, kTags[1]);
        return nullptr;
    }
    // Before a read: the records are erased and the default key becomes null.
    void reset() override {
        records_.eraseAll();
        clear();
    }
    void clear() override { defaultKey_ = Key(); }
    bool validate() override {
        removeEmptyEntries();
        return true;
    }

protected:
    static constexpr std::uint64_t kNameMember = 2;

    // What exportRecords does in every database: the collection's root name (when given) and a filtered
    // view over this database or over a full copy of it, which the collection then owns.
    void attachView(Collection& collection, bool copyFirst, const FilterList& filters, const char* rootName) {
        if (rootName)
            collection.setName(rootName);
        if (copyFirst) {
            Database* copy = copyFiltered(FilterPtr());
            collection.addDatabase(new FilteredProxy(copy, filters), copy);
        } else {
            collection.addDatabase(new FilteredProxy(this, filters), nullptr);
        }
    }

    static RecordPtr cloneRecord(const Record& record) {
        std::unique_ptr<UserDataRecord> copy(record.clone());
        auto* typed = dynamic_cast<Record*>(copy.get());
        if (!typed)
            throw std::logic_error("a record's clone is of another class");
        copy.release();
        return RecordPtr(typed);
    }

    // Stores record under key, keeping the index of names current.
    void storeRecord(const Key& key, const RecordPtr& record) {
        const bool hinted = insertHintChanges_ == records_.getChanges();
        insertHintChanges_ = ~std::uint64_t(0);
        auto entry = hinted ? records_.reserve(insertHint_, key) : records_.reserve(key);
        replaceRecord(entry, Pair(), record);
        lastStored_ = entry;
        lastStoredChanges_ = records_.getChanges();
    }
    // The entry of key, found again after insertRecord stored it.
    iterator findStored(const Key& key) {
        if (lastStoredChanges_ == records_.getChanges() && lastStored_ != records_.end() && lastStored_->first == key)
            return lastStored_;
        return findRecordNode(key);
    }
    // Names a record just made: as its setName would (the name, and the edit time stamped with now), but
    // while a merge or view read runs with the time read once for that step, not once per record.
    void nameNewRecord(Record& record, const String& name) {
        if (record.getRecordName() == name)
            return;
        if (names_) {
            std::unique_ptr<Shipping> member(record.makeMember(kNameMember, false));
            if (member && member->setText(name) && record.getRecordName() == name) {
                if (!nowRead_) {
                    now_.setToNow();
                    nowRead_ = true;
                }
                record.setEditTime(now_);
                return;
            }
        }
        record.setName(name);
    }
    // Renames a record (through the record, so it stamps its edit time when the name changes), keeping
    // the index of names current for every key the record is stored under.
    void renameRecord(const RecordPtr& record, const String& name) {
        if (record->getRecordName() == name)
            return;
        if (!names_) {
            record->setName(name);
            return;
        }
        const std::vector<Key> keys = names_->keysOf(userdb::bytesOf(record->getRecordName()), record.get());
        for (const Key& key : keys)
            unindex(key, *record);
        record->setName(name);
        for (const Key& key : keys)
            index(key, *record);
    }

private:
    static constexpr const char* kTags[2] = {"default", "records"};

    static String memberText(Record& record, std::uint64_t memberIndex) {
        if (memberIndex == kNameMember)
            return record.getRecordName();
        std::unique_ptr<Shipping> member(record.makeMember(memberIndex, false));
        if (!member)
            member.reset(record.makeMember(memberIndex, true));
        String text;
        if (auto* unit = dynamic_cast<ShippingUnit*>(member.get()))
            unit->getText(text);
        return text;
    }

    // The names of the records while one merge, or one read through a view, runs: which keys hold each
    // name, and the largest digit run that follows each base. It answers what the walk over every entry
    // would, and is kept current by the database's own renames within that time; it is not kept beyond,
    // since records are renamed through themselves between operations. Names are held as the records'
    // own texts (an indexed record is renamed only after it leaves the index), in one open-addressing
    // table, so building it costs no allocation per record.
    class NameIndex {
    public:
        explicit NameIndex(std::size_t entries) : slots_(tableSize(entries)) {}

        void add(const Key& key, const Record& record) {
            if (3 * (used_ + 1) > 2 * slots_.size())
                grow();
            const std::string_view name = userdb::bytesOf(record.getRecordName());
            place(Slot{hashOf(name), &record, key, kFull});
            const userdb::NameParts parts = numbered(name);
            if (parts.digits.empty())
                return;
            auto group = groups_.find(parts.base);
            if (group == groups_.end())
                group = groups_.try_emplace(std::string(parts.base)).first;
            group->second.add(parts.digits);
        }
        void remove(const Key& key, const Record& record) {
            const std::string_view name = userdb::bytesOf(record.getRecordName());
            if (Slot* slot = find(name, [&](const Slot& s) { return s.record == &record && s.key == key; }))
                slot->state = kRemoved;
            const userdb::NameParts parts = numbered(name);
            if (parts.digits.empty())
                return;
            auto group = groups_.find(parts.base);
            if (group != groups_.end())
                group->second.remove(parts.digits);
        }
        // The entry under key now holds record, of the same name as the one it held.
        void replace(const Key& key, const Record& record) {
            const std::string_view name = userdb::bytesOf(record.getRecordName());
            if (Slot* slot = find(name, [&](const Slot& s) { return s.key == key; }))
                slot->record = &record;
        }
        // The last key in key order whose record has this name; null when none has.
        const Key* lastWithName(std::string_view name) {
            const Key* last = nullptr;
            find(name, [&](const Slot& s) {
                if (!last || *last < s.key)
                    last = &s.key;
                return false;
            });
            return last;
        }
        // The first key in key order, other than excluded, whose record has this name; null when none has.
        const Key* firstWithName(std::string_view name, const Key& excluded) {
            const Key* first = nullptr;
            find(name, [&](const Slot& s) {
                if (!(s.key == excluded) && (!first || s.key < *first))
                    first = &s.key;
                return false;
            });
            return first;
        }
        // The largest digit run after base among the names that are base followed by digits only.
        std::string_view largestNumber(std::string_view base) {
            auto group = groups_.find(base);
            if (group == groups_.end())
                return std::string_view();
            if (!group->second.known)
                recount();
            return group->second.max;
        }
        std::vector<Key> keysOf(std::string_view name, const Record* record) {
            std::vector<Key> keys;
            find(name, [&](const Slot& s) {
                if (s.record == record)
                    keys.push_back(s.key);
                return false;
            });
            return keys;
        }

    private:
        static constexpr unsigned char kEmpty = 0, kFull = 1, kRemoved = 2;
        struct Slot {
            std::uint64_t hash = 0;
            const Record* record = nullptr;
            Key key{};
            unsigned char state = kEmpty;
        };
        // The digit runs after one base: the largest, and how many names have it. When the last of those
        // goes, the largest is found again from the table the next time it is asked for.
        struct Group {
            void add(std::string_view digits) {
                if (!known)
                    return;
                const int order = userdb::compareDigits(digits, max);
                if (order > 0) {
                    max.assign(digits);
                    atMax = 1;
                } else if (order == 0) {
                    ++atMax;
                }
            }
            void remove(std::string_view digits) {
                if (known && userdb::compareDigits(digits, max) == 0 && --atMax == 0)
                    known = false;
            }
            std::string max;
            std::size_t atMax = 0;
            bool known = true;
        };
        struct BaseHash {
            using is_transparent = void;
            std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>()(text); }
        };

        static std::size_t tableSize(std::size_t entries) {
            std::size_t size = 16;
            while (size < 2 * entries + 2)
                size *= 2;
            return size;
        }
        static std::uint64_t hashOf(std::string_view name) { return std::hash<std::string_view>()(name); }
        // A name's base and digit run as the numbering reads them, the run without its leading zeros; a
        // run of value 0 counts for nothing (the largest number starts at 0), so it gives an empty run.
        static userdb::NameParts numbered(std::string_view name) {
            userdb::NameParts parts = userdb::splitName(name);
            const std::size_t first = parts.digits.find_first_not_of('0');
            parts.digits = first == std::string_view::npos ? std::string_view() : parts.digits.substr(first);
            return parts;
        }

        void place(const Slot& slot) {
            const std::size_t mask = slots_.size() - 1;
            std::size_t at = slot.hash & mask;
            while (slots_[at].state == kFull)
                at = (at + 1) & mask;
            if (slots_[at].state == kEmpty)
                ++used_;
            slots_[at] = slot;
        }
        // Calls match with each live slot holding name until it answers true; that slot, or null.
        template <class Match> Slot* find(std::string_view name, Match match) {
            const std::uint64_t hash = hashOf(name);
            const std::size_t mask = slots_.size() - 1;
            for (std::size_t at = hash & mask; slots_[at].state != kEmpty; at = (at + 1) & mask) {
                Slot& slot = slots_[at];
                if (slot.state == kFull && slot.hash == hash && userdb::bytesOf(slot.record->getRecordName()) == name &&
                    match(slot))
                    return &slot;
            }
            return nullptr;
        }
        void grow() {
            std::vector<Slot> old(tableSize(slots_.size()));
            old.swap(slots_);
            used_ = 0;
            for (const Slot& slot : old) {
                if (slot.state == kFull)
                    place(slot);
            }
        }
        // Finds the largest digit run again for every group that lost it.
        void recount() {
            std::vector<Group*> lost;
            for (auto& entry : groups_) {
                if (!entry.second.known) {
                    entry.second = Group();
                    lost.push_back(&entry.second);
                }
            }
            for (const Slot& slot : slots_) {
                if (slot.state != kFull)
                    continue;
                const userdb::NameParts parts = numbered(userdb::bytesOf(slot.record->getRecordName()));
                if (parts.digits.empty())
                    continue;
                Group& group = groups_.find(parts.base)->second;
                if (std::find(lost.begin(), lost.end(), &group) != lost.end())
                    group.add(parts.digits);
            }
        }

        std::vector<Slot> slots_;
        std::size_t used_ = 0; // slots not empty (live or removed)
        std::unordered_map<std::string, Group, BaseHash, std::equal_to<>> groups_;
    };

public:
    // Keeps the index of names for its lifetime (nested scopes share one index).
    class NameIndexScope {
    public:
        explicit NameIndexScope(UserDatabase& database) : database_(database) { database_.beginNameIndex(); }
        ~NameIndexScope() { database_.endNameIndex(); }
        NameIndexScope(const NameIndexScope&) = delete;
        NameIndexScope& operator=(const NameIndexScope&) = delete;

    private:
        UserDatabase& database_;
    };

private:
    void beginNameIndex() {
        if (nameIndexUsers_++ > 0)
            return;
        nowRead_ = false;
        names_ = std::make_unique<NameIndex>(records_.size());
        for (const auto& entry : records_) {
            if (entry.second)
                names_->add(entry.first, *entry.second);
        }
    }
    void endNameIndex() {
        if (--nameIndexUsers_ == 0)
            names_.reset();
    }
    void index(const Key& key, const Record& record) {
        if (names_)
            names_->add(key, record);
    }
    void unindex(const Key& key, const Record& record) {
        if (names_)
            names_->remove(key, record);
    }

    static std::uint64_t nextInstance() {
        static std::uint64_t last = 0;
        return ++last;
    }

    RecordList records_;
    std::uint64_t instance_;
    std::uint64_t replacements_ = 0;
    Key defaultKey_;
    iterator lastStored_{};
    std::uint64_t lastStoredChanges_ = ~std::uint64_t(0);
    iterator insertHint_{};
    std::uint64_t insertHintChanges_ = ~std::uint64_t(0);
    std::unique_ptr<NameIndex> names_;
    int nameIndexUsers_ = 0;
    DateTime now_;
    bool nowRead_ = false;
    const Record* reservingFor_ = nullptr; // the incoming record while addRecord reserves its name
};

} // namespace kestrova

#include "presets/FilteredProxy.h"
