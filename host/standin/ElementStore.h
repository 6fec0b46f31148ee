#pragma once
// The elements of a project as the stand-in keeps them: by Guid, each with its record, memo parts,
// user data, library-part parameters and quantity fixtures. The project model holds one; the element
// database serves the one attached to it (its own until a host attaches the project's).
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <unordered_map>
#include <vector>

#include "hostapi/ElementRoles.h"
#include "hostapi/Elements.h"
#include "standin/ElementMemoParts.h"
#include "standin/LibraryParts.h"

namespace standin {

struct StoredElement {
    hostapi::ElementRecord record;
    MemoParts memo; // parameters are kept below
    std::optional<hostapi::UserData> userData;
    std::vector<PartParameter> parameters;
    hostapi::ElementQuantity quantities;
    std::vector<hostapi::CompositeQuantity> composites;
    // Observed by the add-ons' element observers ('attachObserver'): kept with the element, so saved and
    // opened with the project.
    bool observed = false;
};

using ElementMap = std::map<hostapi::Guid, StoredElement>;

// The library part an element is placed from, by its index in the library (0 for none): a label's, a
// window's or door's, else the object record's.
inline std::int32_t libraryPartIndexOf(const hostapi::ElementRecord& e) {
    switch (e.header.typeID) {
    case hostapi::elemtype::Label:
        return e.label.libraryPartIndex;
    case hostapi::elemtype::Window:
    case hostapi::elemtype::Door:
        return e.opening.libraryPartIndex;
    default:
        return e.object.libraryPartIndex;
    }
}

// An index over the elements that follows them lazily: a writer names the element it added, changed
// or erased, and the next answer looks at those again. An index that was never built, or whose element
// count no longer matches (a store filled by other hands, such as a project file read), is built afresh
// from the elements.
class LazyElementIndex {
public:
    virtual ~LazyElementIndex() = default;
    // The element's record was written in place: the next answer looks at it again.
    void changed(const hostapi::Guid& guid) {
        if (built_)
            pending_.insert(guid);
    }
    // An element was put into or taken out of the elements.
    void added(const hostapi::Guid& guid) {
        if (built_) {
            pending_.insert(guid);
            ++count_;
        }
    }
    void erased(const hostapi::Guid& guid) {
        if (built_) {
            pending_.insert(guid);
            --count_;
        }
    }
    void clear() {
        built_ = false;
        pending_.clear();
        forget();
    }

protected:
    // Brings the index up to date with the elements before an answer.
    void refresh(const ElementMap& elements);
    // The next answer builds the index afresh.
    void invalidate() { built_ = false; }
    // The element's entries replaced by those of its current state (null: erased).
    virtual void index(const hostapi::Guid& guid, const StoredElement* element) = 0;
    // Every entry dropped.
    virtual void forget() = 0;

private:
    bool built_ = false;
    std::size_t count_ = 0; // the element count the index expects: a different one was written by other hands
    std::set<hostapi::Guid> pending_;
};

// The openings of each owner: the windows and doors whose opening record names a wall, the skylights
// naming a roof or shell. The host answers a wall's window and door lists and a roof's skylights from
// it, so that walking a plan's walls does not scan the plan once per wall.
class OpeningIndex : public LazyElementIndex {
public:
    using Openings = std::map<hostapi::Guid, std::int16_t>; // opening Guid to its type, in Guid order

    // The openings whose owner is the element (null when it has none).
    const Openings* of(const ElementMap& elements, const hostapi::Guid& owner);

private:
    void index(const hostapi::Guid& guid, const StoredElement* element) override;
    void forget() override;

    std::map<hostapi::Guid, Openings> byOwner_;
    std::map<hostapi::Guid, hostapi::Guid> ownerOf_; // indexed opening to its owner
};

// The relations between elements ('ELNK') by the element they start from, each element's in the order
// they were made: an element's related elements are asked for every element of a walk.
using ElementRelations = std::map<hostapi::Guid, std::vector<hostapi::ElementRelation>>;

// The items of each element ('EGIL' to 'ERIT'), in the order they were first written.
using ElementItems = std::map<hostapi::Guid, std::vector<hostapi::ElementItem>>;

// The elements of each home database, so that the filtered list of one database does not scan the
// elements of all of them. The plan's kinds (0, 1 and 4: floor plan and 3D model) share one home
// whatever their database Guid, as the host shows model elements in both.
class HomeIndex : public LazyElementIndex {
public:
    using Elements = std::set<hostapi::Guid>; // in Guid order

    // The home that elements of the database belong to: the plan's kinds as one.
    static hostapi::DatabaseId homeOf(const hostapi::DatabaseId& database) {
        const std::int32_t kind = database.kind;
        if (kind == 0 || kind == 1 || kind == 4)
            return hostapi::DatabaseId{1, {}};
        return database;
    }
    // The elements whose home is the database (null when it has none). A reader that finds an entry
    // whose element has another home (a record written in place by other hands) rebuilds the index.
    const Elements* of(const ElementMap& elements, const hostapi::DatabaseId& database);
    void rebuild(const ElementMap& elements) {
        invalidate();
        refresh(elements);
    }

private:
    struct Key {
        std::int32_t kind;
        hostapi::Guid guid;
        bool operator<(const Key& other) const { return kind != other.kind ? kind < other.kind : guid < other.guid; }
    };
    static Key keyOf(const hostapi::DatabaseId& database) {
        const hostapi::DatabaseId home = homeOf(database);
        return Key{home.kind, home.databaseGuid};
    }
    void index(const hostapi::Guid& guid, const StoredElement* element) override;
    void forget() override;

    std::map<Key, Elements> byHome_;
    std::map<hostapi::Guid, Key> homeOf_; // indexed element to its home
};

// A hash of the host's Guid for the stand-in's tables by Guid.
struct GuidHash {
    std::size_t operator()(const hostapi::Guid& g) const noexcept {
        return std::size_t((g.high ^ (g.low * 0x9E3779B97F4A7C15ull)) * 0xC2B2AE3D27D4EB4Full >> 7);
    }
};

// Map iterators by Guid in one array (open addressing, linear probing, at most half full): a lookup
// reads the line or two where its run starts, where a table of nodes reads a bucket, the node before
// and the node itself, each anywhere in memory.
class GuidSlots {
public:
    // Null when the Guid has none.
    const ElementMap::iterator* find(const hostapi::Guid& guid) const;
    // Nothing when the Guid has one already.
    void insert(const hostapi::Guid& guid, ElementMap::iterator it);
    void erase(const hostapi::Guid& guid);
    void clear() {
        slots_.clear();
        count_ = 0;
    }
    // Room for that many without growing.
    void reserve(std::size_t count);
    std::size_t size() const { return count_; }

private:
    struct Slot {
        hostapi::Guid guid;
        ElementMap::iterator it;
        bool used = false;
    };
    std::size_t start(const hostapi::Guid& guid) const { return GuidHash()(guid) & (slots_.size() - 1); }
    void resize(std::size_t slots);

    std::vector<Slot> slots_; // a power of two of them
    std::size_t count_ = 0;
};

// The elements by Guid through a hash table beside the ordered map that keeps them: a lookup meets a
// line or two instead of a walk down a tree of large nodes, which at tens of thousands of elements is
// a cache miss per level; the element found last is answered again without the table, as requests
// about one element (its record, its box, its user data) tend to come one after the other. It follows
// the table's writes; an element count that differs from its own
// (elements added or erased by other hands) builds it afresh, and a Guid it lacks is looked up in the
// map and, when found there, rebuilds it too. Its entries point into one map: a copied store starts
// without them.
class GuidLookup {
public:
    GuidLookup() = default;
    GuidLookup(const GuidLookup&) {}
    GuidLookup& operator=(const GuidLookup&) {
        clear();
        return *this;
    }
    ElementMap::iterator find(ElementMap& elements, const hostapi::Guid& guid);
    void added(ElementMap::iterator it) {
        if (built_)
            entries_.insert(it->first, it);
    }
    void erased(const hostapi::Guid& guid) {
        if (built_)
            entries_.erase(guid);
        if (hasLast_ && lastGuid_ == guid)
            hasLast_ = false;
    }
    void clear() {
        entries_.clear();
        built_ = false;
        hasLast_ = false;
    }

private:
    void rebuild(ElementMap& elements);

    GuidSlots entries_;
    bool built_ = false;
    bool hasLast_ = false;
    hostapi::Guid lastGuid_;
    ElementMap::iterator last_;
};

struct ElementStore {
    ElementMap elements;
    GuidLookup lookup;
    OpeningIndex openings;
    // The project's relations, saved and opened with its elements.
    ElementRelations relations;
    // The elements' items, saved and opened with them too.
    ElementItems items;
    HomeIndex homes;
};

// The attached store's elements under the map operations the element database uses. Adding, erasing
// and clearing keep the store's indexes right; a write into a stored element names it with changed().
class ElementTable {
public:
    using Map = ElementMap;
    explicit ElementTable(ElementStore* store) : store_(store) {}
    void attach(ElementStore* store) { store_ = store; }
    Map::iterator find(const hostapi::Guid& g) { return store_->lookup.find(store_->elements, g); }
    Map::const_iterator find(const hostapi::Guid& g) const { return store_->lookup.find(store_->elements, g); }
    Map::iterator begin() { return store_->elements.begin(); }
    Map::iterator end() { return store_->elements.end(); }
    Map::const_iterator begin() const { return store_->elements.begin(); }
    Map::const_iterator end() const { return store_->elements.end(); }
    std::size_t count(const hostapi::Guid& g) const { return find(g) != end() ? 1 : 0; }
    StoredElement& operator[](const hostapi::Guid& g) {
        // A stored element is found through the hash table, not by a walk down the map.
        if (const auto found = find(g); found != end())
            return found->second;
        auto [it, added] = store_->elements.try_emplace(g);
        if (added) {
            store_->lookup.added(it);
            store_->openings.added(g);
            store_->homes.added(g);
        }
        return it->second;
    }
    // Stores the element under the Guid, in place of one stored there: a new one is made from it
    // directly, without a default element first.
    StoredElement& put(const hostapi::Guid& g, StoredElement&& element) {
        if (const auto found = find(g); found != end())
            return found->second = std::move(element);
        auto [it, added] = store_->elements.try_emplace(g, std::move(element));
        store_->lookup.added(it);
        store_->openings.added(g);
        store_->homes.added(g);
        return it->second;
    }
    Map::iterator erase(Map::iterator it) {
        store_->lookup.erased(it->first);
        store_->openings.erased(it->first);
        store_->homes.erased(it->first);
        return store_->elements.erase(it);
    }
    void clear() {
        store_->elements.clear();
        store_->lookup.clear();
        store_->openings.clear();
        store_->relations.clear();
        store_->items.clear();
        store_->homes.clear();
    }
    std::size_t size() const { return store_->elements.size(); }
    ElementRelations& relations() { return store_->relations; }
    const ElementRelations& relations() const { return store_->relations; }
    ElementItems& items() { return store_->items; }
    const ElementItems& items() const { return store_->items; }
    void changed(const hostapi::Guid& g) {
        store_->openings.changed(g);
        store_->homes.changed(g);
    }
    // The openings whose owner is the element, in Guid order (null when none).
    const OpeningIndex::Openings* openingsOf(const hostapi::Guid& owner) {
        return store_->openings.of(store_->elements, owner);
    }
    // The elements whose home is the database, in Guid order (null when none).
    const HomeIndex::Elements* elementsOf(const hostapi::DatabaseId& database) {
        return store_->homes.of(store_->elements, database);
    }
    // An entry of elementsOf was found stale: the home index is built afresh.
    void rebuildHomes() { store_->homes.rebuild(store_->elements); }

private:
    ElementStore* store_;
};

} // namespace standin
