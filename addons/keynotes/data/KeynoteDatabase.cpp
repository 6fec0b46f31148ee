#include "data/KeynoteDatabase.h"

#include "Src/Environment/Host.h"
#include "data/KeynoteText.h"
#include "model/Project.h"
#include "presets/UserDatabaseNames.h"
#include "shipping/PackageSupport.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <unordered_set>

namespace keynotes {

using namespace kestrova;

namespace {

// The Guids met on a walk up the parents: a short list while the walk is short, a hash set beyond.
class GuidsMet {
public:
    // False when guid was met before.
    bool insert(const Guid& guid) {
        if (set_.empty()) {
            for (const Guid& met : list_) {
                if (met == guid)
                    return false;
            }
            list_.push_back(guid);
            if (list_.size() > kShort)
                set_.insert(list_.begin(), list_.end());
            return true;
        }
        return set_.insert(guid).second;
    }

private:
    static constexpr std::size_t kShort = 16;
    std::vector<Guid> list_;
    std::unordered_set<Guid, GuidHash> set_;
};

} // namespace

// The keys by the hash of their names, in one open-addressed table of (hash, key) slots. A name's slots
// may hold keys of other names and of renamed or erased entries (a key may stand twice): the caller
// checks every candidate.
class KeynoteDatabase::SourceNames {
public:
    explicit SourceNames(const KeynoteDatabase& database) {
        grow(database.size() * 2 + 16);
        for (const auto& entry : database.getRecords()) {
            if (entry.second)
                add(entry.first, entry.second->getRecordName());
        }
    }
    // The keys that hold name, alone.
    SourceNames(const std::vector<TaggedIndex>& holders, const String& name) {
        grow(holders.size() * 2 + 16);
        for (const TaggedIndex& key : holders)
            add(key, name);
    }
    void add(const TaggedIndex& key, const String& name) {
        if ((used_ + 1) * 2 > slots_.size())
            grow(slots_.size() * 2);
        place(Slot{hashOf(name), key.getGuid(), true});
    }
    // The keys that may hold name, in key order.
    void find(const String& name, std::vector<Guid>& out) const {
        out.clear();
        const std::size_t hash = hashOf(name);
        for (std::size_t at = hash & mask_; slots_[at].used; at = (at + 1) & mask_) {
            if (slots_[at].hash == hash)
                out.push_back(slots_[at].key);
        }
        std::sort(out.begin(), out.end());
        out.erase(std::unique(out.begin(), out.end()), out.end());
    }

private:
    struct Slot {
        std::size_t hash = 0;
        Guid key;
        bool used = false;
    };
    static std::size_t hashOf(const String& name) { return std::hash<std::string_view>()(userdb::bytesOf(name)); }
    void place(const Slot& slot) {
        std::size_t at = slot.hash & mask_;
        while (slots_[at].used)
            at = (at + 1) & mask_;
        slots_[at] = slot;
        ++used_;
    }
    void grow(std::size_t wanted) {
        const std::vector<Slot> old = renewSlots(slots_, wanted);
        mask_ = slots_.size() - 1;
        used_ = 0;
        for (const Slot& slot : old) {
            if (slot.used)
                place(slot);
        }
    }

    std::vector<Slot> slots_;
    std::size_t mask_ = 0;
    std::size_t used_ = 0;
};

KeynoteDatabase::SourceNamesScope::SourceNamesScope(KeynoteDatabase& database)
    : database_(database), owner_(!database.sourceNames_) {
    if (owner_)
        database_.sourceNames_ = std::make_shared<SourceNames>(database_);
}

KeynoteDatabase::SourceNamesScope::SourceNamesScope(KeynoteDatabase& database, const std::vector<TaggedIndex>& holders,
                                                    const String& name)
    : database_(database), owner_(!database.sourceNames_) {
    if (owner_)
        database_.sourceNames_ = std::make_shared<SourceNames>(holders, name);
}

KeynoteDatabase::SourceNamesScope::~SourceNamesScope() {
    if (owner_)
        database_.sourceNames_.reset();
}

void KeynoteDatabase::merge(const Package& other, PackageList& list) {
    if (!dynamic_cast<const KeynoteDatabase*>(&other))
        return;
    SourceNamesScope scope(*this);
    UserDatabase::merge(other, list);
}

namespace {

// The filtered view of the keynotes: the template's, with the index of source names held while the
// records are read through it (each record read is merged, and a new one is checked for a clash).
class KeynoteView : public KeynoteDatabase::FilteredProxy {
public:
    KeynoteView(KeynoteDatabase* database, const KeynoteDatabase::FilterList& filters)
        : FilteredProxy(database, filters), keynotes_(database) {}

    Shipping* makeMember(std::uint64_t index, bool attributePass) override {
        if (index == 1)
            return new Records(this, *keynotes_);
        return FilteredProxy::makeMember(index, attributePass);
    }

private:
    class Records : public RecordProxy {
    public:
        Records(FilteredProxy* view, KeynoteDatabase& keynotes) : RecordProxy(view), keynotes_(keynotes) {}
        bool insertItem(Shipping* item) override {
            if (!scope_)
                scope_ = std::make_unique<KeynoteDatabase::SourceNamesScope>(keynotes_);
            return RecordProxy::insertItem(item);
        }

    private:
        KeynoteDatabase& keynotes_;
        std::unique_ptr<KeynoteDatabase::SourceNamesScope> scope_;
    };

    KeynoteDatabase* keynotes_;
};

} // namespace

TaggedIndex KeynoteDatabase::insertRecord(const TaggedIndex& sourceKey, const String& name, const TaggedIndex& key) {
    const String passed = !sourceKey.isValid() && name.isEmpty() ? keynoteText(keynotetext::kFirstName) : name;
    const TaggedIndex used = UserDatabase::insertRecord(sourceKey, passed, key);
    // The keynote that addRecord reserves a name with is replaced at once: it needs no title.
    if (reserving_)
        return used;
    if (const RecordPtr stored = findRecord(used, false); stored && stored->getCasedTitle().isEmpty()) {
        // The add-on's own text, read once: an import inserts thousands of keynotes.
        static String untitled;
        if (untitled.isEmpty())
            untitled = keynoteText(keynotetext::kUntitled);
        stored->setTitle(untitled);
    }
    return used;
}

void KeynoteDatabase::exportRecords(UserDatabaseCollection& collection, bool copyFirst, const FilterList& filters) {
    collection.setName("keynotesAttributes");
    if (copyFirst) {
        KeynoteDatabase* copy = copyFiltered(FilterPtr());
        collection.addDatabase(new KeynoteView(copy, filters), copy);
    } else {
        collection.addDatabase(new KeynoteView(this, filters), nullptr);
    }
}

TaggedIndex KeynoteDatabase::findSourceNameClash(DatabaseSource source, const TaggedIndex& specification,
                                                 const String& name, const TaggedIndex& excluded) const {
    auto matches = [&](const TaggedIndex& key, const Keynote& keynote) {
        return key != excluded && (source == DatabaseSource::defaultSource || keynote.getSource() == source) &&
               keynote.getSpecificationId().getGuid() == specification.getGuid() && keynote.getRecordName() == name;
    };
    if (sourceNames_) {
        thread_local std::vector<Guid> keys;
        sourceNames_->find(name, keys);
        for (const Guid& key : keys) {
            auto entry = getRecords().find(TaggedIndex(key));
            if (entry != getRecords().end() && entry->second && matches(entry->first, *entry->second))
                return entry->first;
        }
        return TaggedIndex();
    }
    for (const auto& entry : getRecords()) {
        if (entry.second && matches(entry.first, *entry.second))
            return entry.first;
    }
    return TaggedIndex();
}

void KeynoteDatabase::makeNameUnique(const RecordPtr& record) {
    if (!record)
        return;
    if (!findSourceNameClash(record->getSource(), record->getSpecificationId(), record->getRecordName(), TaggedIndex())
             .isValid())
        return;
    if (!sourceNames_) {
        UserDatabase::makeNameUnique(record);
        return;
    }
    // A stored keynote of that name may be renamed (the swap with a cut one): it is indexed again.
    const String wanted = record->getRecordName();
    std::vector<Guid> holders;
    sourceNames_->find(wanted, holders);
    UserDatabase::makeNameUnique(record);
    for (const Guid& key : holders) {
        if (const RecordPtr held = findRecord(TaggedIndex(key), false); held && !(held->getRecordName() == wanted))
            sourceNames_->add(TaggedIndex(key), held->getRecordName());
    }
}

void KeynoteDatabase::renameKeynote(const TaggedIndex& key, const String& name) {
    const RecordPtr record = findRecord(key, false);
    if (!record || record->getRecordName() == name)
        return;
    renameRecord(record, name);
    if (sourceNames_)
        sourceNames_->add(key, name);
}

void KeynoteDatabase::addRecord(const Pair& pair) {
    if (!pair.second)
        return;
    const Keynote& keynote = *pair.second;
    if (pair.first.isNull() ||
        findSourceNameClash(keynote.getSource(), keynote.getSpecificationId(), keynote.getRecordName(), TaggedIndex())
            .isValid()) {
        reserving_ = true;
        struct Done {
            bool& flag;
            ~Done() { flag = false; }
        } done{reserving_};
        UserDatabase::addRecord(pair);
        return;
    }
    storeRecord(pair.first, pair.second);
}

KeynoteDatabase::RecordPtr KeynoteDatabase::makeReservingRecord(const Keynote& incoming) const {
    RecordPtr record = makeRecord();
    record->setSource(incoming.getSource());
    record->setSpecificationId(incoming.getSpecificationId());
    return record;
}

void KeynoteDatabase::replaceRecord(iterator position, const Pair& pair, const RecordPtr& record) {
    UserDatabase::replaceRecord(position, pair, record);
    if (sourceNames_ && record)
        sourceNames_->add(position->first, record->getRecordName());
}

KeynoteDatabase::SharedPairList KeynoteDatabase::selectRecords(DatabaseSource source, const TaggedIndex& specification,
                                                               bool sort) const {
    auto list = std::make_shared<PairList>();
    list->reserve(size());
    const bool anySource = source == DatabaseSource::defaultSource;
    const bool anySpecification = !specification.isValid();
    for (const auto& entry : getRecords()) {
        if (!entry.second)
            continue;
        if (!anySource && entry.second->getSource() != source)
            continue;
        if (!anySpecification && entry.second->getSpecificationId().getGuid() != specification.getGuid())
            continue;
        list->emplace_back(entry.first, entry.second);
    }
    if (sort)
        KeynoteOrder::sort(*this, *list);
    return list;
}

template <class Visit> bool KeynoteDatabase::walkAncestors(const TaggedIndex& key, Visit visit) const {
    const RecordPtr keynote = findRecord(key, false);
    if (!keynote)
        return true;
    GuidsMet met;
    met.insert(key.getGuid());
    const TaggedIndex* parent = &keynote->getParent();
    while (parent->isValid()) {
        if (!met.insert(parent->getGuid()))
            return true;
        auto entry = getRecords().find(*parent);
        if (entry == getRecords().end() || !entry->second)
            return false;
        visit(*entry->second);
        parent = &entry->second->getParent();
    }
    return true;
}

bool KeynoteDatabase::getCategoryPath(const TaggedIndex& key, CategoryPath& out) const {
    out.clear();
    const bool whole = walkAncestors(
        key, [&](const Keynote& category) { out.emplace_back(category.getRecordName(), category.getCasedTitle()); });
    if (!whole)
        out.clear();
    return whole;
}

bool KeynoteDatabase::getAncestorNames(const TaggedIndex& key, std::vector<const String*>& out) const {
    const std::size_t start = out.size();
    const bool whole = walkAncestors(key, [&](const Keynote& category) { out.push_back(&category.getRecordName()); });
    if (!whole)
        out.resize(start);
    return whole;
}

namespace {

// Whether the hierarchy of the entries (in key order, each with a keynote) needs the repair: a cut
// keynote, whose cut spreads down, or a keynote among its own ancestors. Without either, the tree
// build, the recovery and the cut leave every keynote as it is.
bool needsRepair(const std::vector<const KeynoteEntry*>& entries) {
    enum : char { kUnseen, kOnPath, kDone };
    std::vector<char> state(entries.size(), kUnseen);
    const auto indexOf = [&](const TaggedIndex& key) -> std::size_t {
        const auto at =
            std::lower_bound(entries.begin(), entries.end(), key,
                             [](const KeynoteEntry* entry, const TaggedIndex& k) { return entry->first < k; });
        return at != entries.end() && (*at)->first == key ? std::size_t(at - entries.begin()) : entries.size();
    };
    std::vector<std::size_t> path;
    for (std::size_t start = 0; start < entries.size(); ++start) {
        if (entries[start]->second->isCut())
            return true;
        // Up the parents until a keynote already walked, a missing parent or the top.
        path.clear();
        for (std::size_t at = start; at < entries.size() && state[at] != kDone;) {
            if (state[at] == kOnPath)
                return true;
            state[at] = kOnPath;
            path.push_back(at);
            const TaggedIndex& parent = entries[at]->second->getParent();
            at = parent.isValid() ? indexOf(parent) : entries.size();
        }
        for (const std::size_t walked : path)
            state[walked] = kDone;
    }
    return false;
}

} // namespace

void KeynoteDatabase::removeEmptyEntries() {
    // One walk of the entries erases the empty ones and collects the rest for the build and the
    // recovery, which then run over an array rather than the map's nodes.
    std::vector<const KeynoteEntry*> entries;
    entries.reserve(size());
    for (auto entry = getRecords().begin(); entry != getRecords().end();) {
        if (entry->second) {
            entries.push_back(&*entry);
            ++entry;
        } else {
            entry = getRecords().erase(entry);
        }
    }
    if (!needsRepair(entries))
        return;
    KeynoteTree tree;
    tree.build(entries);
    // The recovery moves the cycles' vertices in the tree as it moves their keynotes, which gives the
    // hierarchy a second build of the repaired database would.
    recoverCycles(tree, entries);
    tree.cutBelowCutKeynotes();
}

bool KeynoteDatabase::canRecoverInto(const TaggedIndex& key, const std::vector<TaggedIndex>& cycle) const {
    GuidsMet met;
    const TaggedIndex* at = &key;
    while (at->isValid() && met.insert(at->getGuid())) {
        if (std::find(cycle.begin(), cycle.end(), *at) != cycle.end())
            return false;
        const RecordPtr keynote = findRecord(*at, false);
        if (!keynote)
            break;
        // The cut spreads down after the recovery: whatever lies below a cut keynote is cut with it.
        if (keynote->isCut())
            return false;
        at = &keynote->getParent();
    }
    return true;
}

bool KeynoteDatabase::recoverCycles(KeynoteTree& tree, const std::vector<const KeynoteEntry*>& entries) {
    const std::vector<std::vector<long>> cycles = tree.findCycles();
    bool recovered = false;
    // The keys named "Recovered Notes", in key order, found once; each is checked again when used.
    std::vector<TaggedIndex> categories;
    bool categoriesFound = false;
    for (const std::vector<long>& cycle : cycles) {
        std::vector<KeynotePtr> keynotes;
        std::vector<TaggedIndex> keys;
        std::vector<long> vertices;
        for (const long v : cycle) {
            auto entry = tree.getEntry(v);
            if (!entry.second)
                continue;
            keys.push_back(entry.first);
            keynotes.push_back(entry.second);
            vertices.push_back(v);
        }
        if (keynotes.empty())
            continue;
        if (!categoriesFound) {
            // Every keynote's name is read once: the keynotes a few entries on are fetched early.
            for (std::size_t i = 0; i < entries.size(); ++i) {
                if (i + 8 < entries.size() && entries[i + 8]->second)
                    __builtin_prefetch(entries[i + 8]->second.get());
                const KeynoteEntry* entry = entries[i];
                if (entry->second && entry->second->getRecordName() == kRecoveredNotes)
                    categories.push_back(entry->first);
            }
            categoriesFound = true;
        }
        // The first keynote of that name in key order; it takes the cycle only when neither it nor a
        // category above it is cut or one of the cycle's keynotes.
        TaggedIndex category;
        for (const TaggedIndex& candidate : categories) {
            const RecordPtr found = findRecord(candidate, false);
            if (!found || !(found->getRecordName() == kRecoveredNotes))
                continue;
            if (canRecoverInto(candidate, keys))
                category = candidate;
            break;
        }
        if (!category.isValid()) {
            // Every keynote of the name is among the categories found: the insert's clash check looks at
            // them alone rather than walking every entry.
            const String name(kRecoveredNotes);
            SourceNamesScope scope(*this, categories, name);
            category = insertRecord(TaggedIndex(), name, TaggedIndex());
            const RecordPtr made = findRecord(category, false);
            if (!made)
                continue;
            made->setDescription(keynoteText(keynotetext::kRecoveredInfo));
            made->setTitle(String());
            categories.insert(std::lower_bound(categories.begin(), categories.end(), category), category);
        }
        for (const KeynotePtr& keynote : keynotes)
            keynote->setParent(category);
        long under = tree.findVertex(category);
        if (under == -1)
            under = tree.addVertex(tree.getRoot(), category, findRecord(category, false));
        for (const long v : vertices)
            tree.moveVertex(v, under);
        recovered = true;
    }
    return recovered;
}

void KeynoteDatabase::updateDeletedRecords(DeletedDatabase* deleted) {
    if (!deleted)
        deleted = findProjectDeletedRecords();
    if (deleted)
        deleted->reflagRecords(*this);
}

void KeynoteDatabase::sweepDeletedRecords() {
    if (DeletedDatabase* deleted = findProjectDeletedRecords())
        deleted->sweepRecords(*this);
}

namespace {
kestrova::Package* findProjectPackageOf(std::uint32_t code) {
    kestrova::Project* project = kestrova::Host::instance().getProject();
    return project ? project->findPackage(code) : nullptr;
}
} // namespace

KeynoteDatabase* findProjectKeynotes() {
    return dynamic_cast<KeynoteDatabase*>(findProjectPackageOf(KeynoteDatabase::kPackageCode));
}

DeletedDatabase* findProjectDeletedRecords() {
    return dynamic_cast<DeletedDatabase*>(findProjectPackageOf(DeletedDatabase::kPackageCode));
}

} // namespace keynotes
