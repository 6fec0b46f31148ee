#pragma once
// UserTree: a hierarchy of the records of a user database, on a Boost adjacency list (vertices in a
// vector, edges in lists, in- and out-edges known). An edge runs from a parent to a child; the out-edges
// of a vertex keep the order they were added in, which is the order of the children. Each vertex
// carries its entry, the key it was first added under with the record (none for the root and for
// placeholders), and a visibility flag for the tree views, kept beside the graph in one array so that
// a view's pass over thousands of vertices writes few cache lines. Vertex 0 is the root.
#include <boost/graph/adjacency_list.hpp>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

namespace keynotes {

// The entry (key and record) of a vertex, kept as one pair so that the views read it in place.
struct vertex_entry_t {
    using kind = boost::vertex_property_tag;
};

// Gives an open-addressed table a fresh array of empty slots, a power of two of at least wanted (and 16),
// and answers the slots it held, to be placed again.
template <class Slot> std::vector<Slot> renewSlots(std::vector<Slot>& slots, std::size_t wanted) {
    std::size_t size = 16;
    while (size < wanted)
        size *= 2;
    std::vector<Slot> old;
    old.swap(slots);
    slots.assign(size, Slot());
    return old;
}

// A map of keys to values in one open-addressed array: no node per entry, which keeps the index of a large
// tree in a few cache lines per lookup. Keys are only added (the first value under a key stays) and the
// whole index is cleared at once. The null key (a default-made one) marks empty slots and is kept aside.
template <class Key, class Value, class Hash> class FlatIndex {
public:
    void clear() {
        slots_.clear();
        used_ = 0;
        hasNull_ = false;
    }
    void reserve(std::size_t count) {
        if (count * 2 > slots_.size())
            grow(count * 2);
    }
    // False when the key was there already (its value stays).
    bool emplace(const Key& key, const Value& value) {
        if (key == Key()) {
            if (hasNull_)
                return false;
            hasNull_ = true;
            nullValue_ = value;
            return true;
        }
        if ((used_ + 1) * 2 > slots_.size())
            grow(slots_.size() * 2);
        Slot& slot = find(key);
        if (!(slot.key == Key()))
            return false;
        slot = Slot{key, value};
        ++used_;
        return true;
    }
    const Value* get(const Key& key) const {
        if (key == Key())
            return hasNull_ ? &nullValue_ : nullptr;
        if (slots_.empty())
            return nullptr;
        const Slot& slot = const_cast<FlatIndex*>(this)->find(key);
        return slot.key == Key() ? nullptr : &slot.value;
    }
    bool contains(const Key& key) const { return get(key) != nullptr; }

private:
    struct Slot {
        Key key{};
        Value value{};
    };
    // The key's slot, or the empty slot where it would go.
    Slot& find(const Key& key) {
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t at = Hash()(key) & mask;; at = (at + 1) & mask) {
            Slot& slot = slots_[at];
            if (slot.key == key || slot.key == Key())
                return slot;
        }
    }
    void grow(std::size_t wanted) {
        const std::vector<Slot> old = renewSlots(slots_, wanted);
        used_ = 0;
        for (const Slot& slot : old) {
            if (!(slot.key == Key())) {
                find(slot.key) = slot;
                ++used_;
            }
        }
    }

    std::vector<Slot> slots_;
    std::size_t used_ = 0;
    bool hasNull_ = false;
    Value nullValue_{};
};

template <class Record, class Key>
using UserTreeProperties = boost::property<vertex_entry_t, std::pair<Key, std::shared_ptr<Record>>>;

template <class Record, class Key>
using UserTreeGraph =
    boost::adjacency_list<boost::listS, boost::vecS, boost::bidirectionalS, UserTreeProperties<Record, Key>>;

template <class Record, class Key, class KeyHash> class UserTree : public UserTreeGraph<Record, Key> {
public:
    using Graph = UserTreeGraph<Record, Key>;
    using RecordPtr = std::shared_ptr<Record>;
    using Entry = std::pair<Key, RecordPtr>;
    using Vertex = typename boost::graph_traits<Graph>::vertex_descriptor;

    // Walks the vertices after the root in index order; the end has no tree, index -1 and an empty entry.
    class iterator {
    public:
        iterator() = default;
        iterator(const UserTree* tree, long index) : tree_(tree), index_(index) { load(); }
        virtual ~iterator() = default;
        virtual bool operator==(const iterator& other) const { return index_ == other.index_; }
        virtual bool operator!=(const iterator& other) const { return index_ != other.index_; }

        const Entry& operator*() const { return entry_; }
        const Entry* operator->() const { return &entry_; }
        iterator& operator++() {
            if (tree_ && index_ + 1 < static_cast<long>(boost::num_vertices(*tree_)))
                ++index_;
            else
                index_ = -1;
            load();
            return *this;
        }
        long getIndex() const { return index_; }

    private:
        void load() {
            if (index_ < 0) {
                tree_ = nullptr;
                entry_ = Entry();
            } else {
                entry_ = tree_->getEntry(index_);
            }
        }

        const UserTree* tree_ = nullptr;
        long index_ = -1;
        Entry entry_;
    };
    using const_iterator = iterator;

    UserTree() = default;
    virtual ~UserTree() = default;

    virtual iterator begin() { return const_cast<const UserTree*>(this)->begin(); }
    virtual const_iterator begin() const { return boost::num_vertices(*this) >= 2 ? iterator(this, 1) : iterator(); }
    virtual iterator end() { return iterator(); }
    virtual const_iterator end() const { return iterator(); }
    // The key and the record of a vertex.
    virtual Entry getEntry(long index) const { return entryAt(index); }
    // The same, in place: valid until a vertex is added or removed.
    const Entry& entryAt(long index) const { return boost::get(vertex_entry_t(), *this, static_cast<Vertex>(index)); }

    // The first vertex whose key has the Guid of key; -1 when there is none.
    long findVertex(const Key& key) const {
        const Vertex* found = firstOf_.get(key.getGuid());
        return found ? static_cast<long>(*found) : -1;
    }
    // A new vertex with the key and the record, not visible; with a parent index, under that vertex.
    long addVertex(long parent, const Key& key, const RecordPtr& record) {
        const Vertex v = boost::add_vertex(UserTreeProperties<Record, Key>(Entry(key, record)), *this);
        firstOf_.emplace(key.getGuid(), v);
        ++shapeStamp_;
        if (parent != -1)
            boost::add_edge(static_cast<Vertex>(parent), v, *this);
        return static_cast<long>(v);
    }
    void setRecord(long index, const RecordPtr& record) {
        boost::get(vertex_entry_t(), *this, static_cast<Vertex>(index)).second = record;
        ++shapeStamp_;
    }
    // Moves a vertex under another: its in-edges go, an edge from parent comes.
    void moveVertex(long index, long parent) {
        boost::clear_in_edges(static_cast<Vertex>(index), *this);
        boost::add_edge(static_cast<Vertex>(parent), static_cast<Vertex>(index), *this);
        ++shapeStamp_;
    }
    const Key& getKey(long index) const { return entryAt(index).first; }
    RecordPtr getRecord(long index) const { return entryAt(index).second; }
    bool isVisible(long index) const {
        return index >= 0 && static_cast<std::size_t>(index) < visible_.size() &&
               visible_[static_cast<std::size_t>(index)];
    }
    void setVisible(long index, bool flag) {
        if (index < 0 || index >= getVertexCount())
            return;
        if (static_cast<std::size_t>(index) >= visible_.size())
            visible_.resize(static_cast<std::size_t>(getVertexCount()), 0);
        visible_[static_cast<std::size_t>(index)] = flag;
    }
    // Every vertex not visible.
    void clearVisible() { visible_.assign(static_cast<std::size_t>(getVertexCount()), 0); }
    // Moves whenever a vertex, an edge or a vertex's entry changes through the tree's operations: what
    // is derived from the tree's shape holds while it stays.
    std::uint64_t getShapeStamp() const { return shapeStamp_; }
    long getVertexCount() const { return static_cast<long>(boost::num_vertices(*this)); }
    bool hasChildren(long index) const { return boost::out_degree(static_cast<Vertex>(index), *this) != 0; }
    // Asks visit about each child in order until it answers true; whether one did.
    template <class Visit> bool anyChild(long index, Visit visit) const {
        auto [first, last] = boost::out_edges(static_cast<Vertex>(index), *this);
        for (; first != last; ++first)
            if (visit(static_cast<long>(boost::target(*first, *this))))
                return true;
        return false;
    }
    // The source of the vertex's first in-edge; -1 when it has none.
    long getParent(long index) const {
        auto [first, last] = boost::in_edges(static_cast<Vertex>(index), *this);
        return first == last ? -1 : static_cast<long>(boost::source(*first, *this));
    }

protected:
    // Room for count vertices.
    void reserve(std::size_t count) {
        this->m_vertices.reserve(count);
        firstOf_.reserve(count);
    }
    // Drops every vertex and edge.
    void removeAll() {
        Graph::clear();
        firstOf_.clear();
        visible_.clear();
        ++shapeStamp_;
    }
    // Removes a vertex with its edges; the vertices after it move down by one. The Guid index is left
    // for reindex, once the removals are done.
    void removeVertex(long index) {
        const auto v = static_cast<Vertex>(index);
        boost::clear_vertex(v, *this);
        boost::remove_vertex(v, *this);
        if (static_cast<std::size_t>(index) < visible_.size())
            visible_.erase(visible_.begin() + index);
        ++shapeStamp_;
    }
    // The index from Guid to the first vertex of that Guid, made again after a renumbering.
    void reindex() {
        firstOf_.clear();
        const long n = getVertexCount();
        for (long i = 0; i < n; ++i)
            firstOf_.emplace(getKey(i).getGuid(), static_cast<Vertex>(i));
    }

private:
    // The first vertex of each Guid.
    FlatIndex<std::decay_t<decltype(std::declval<Key>().getGuid())>, Vertex, KeyHash> firstOf_;
    std::vector<char> visible_; // by vertex; vertices past its end are not visible
    std::uint64_t shapeStamp_ = 0;
};

} // namespace keynotes
