#pragma once
// ViewIterator: an iterator over the rows, items or pages of a control. It owns a heap copy of a node
// (the control's row or item proxy) and a walk mode; the node knows how to step in that mode. Equal
// when both are at their end or both stand on the same key; an iterator at its end orders before a
// valid one, and nothing orders before one at its end. Dereferencing or stepping an iterator at its
// end throws std::out_of_range.
#include <cstdint>
#include <stdexcept>
#include <type_traits>
#include <utility>

namespace kestrova {

template <class Node> class ViewIterator {
public:
    using Mutable = std::remove_const_t<Node>;

    ViewIterator() = default;
    ViewIterator(Mutable* node, int mode) : node(node), mode(mode) {} // takes the node
    ViewIterator(const ViewIterator& other) : node(other.node ? new Mutable(*other.node) : nullptr), mode(other.mode) {}
    // Takes the other's node, which is left at its end.
    ViewIterator(ViewIterator&& other) noexcept : node(std::exchange(other.node, nullptr)), mode(other.mode) {}
    // A const iterator from a plain one.
    template <class Other, class = std::enable_if_t<std::is_same_v<std::remove_const_t<Other>, Mutable> &&
                                                    !std::is_same_v<Other, Node>>>
    ViewIterator(const ViewIterator<Other>& other)
        : node(other.getNode() ? new Mutable(*other.getNode()) : nullptr), mode(other.getMode()) {}
    ViewIterator& operator=(const ViewIterator& other) {
        if (this != &other) {
            Mutable* copy = other.node ? new Mutable(*other.node) : nullptr;
            delete node;
            node = copy;
            mode = other.mode;
        }
        return *this;
    }
    ViewIterator& operator=(ViewIterator&& other) noexcept {
        if (this != &other) {
            delete node;
            node = std::exchange(other.node, nullptr);
            mode = other.mode;
        }
        return *this;
    }
    virtual ~ViewIterator() { delete node; }

    template <class Other> bool operator==(const ViewIterator<Other>& other) const {
        const bool end = atEnd(), otherEnd = other.atEnd();
        if (end || otherEnd)
            return end && otherEnd;
        return node->key() == other.getNode()->key();
    }
    template <class Other> bool operator!=(const ViewIterator<Other>& other) const { return !(*this == other); }
    template <class Other> bool operator<(const ViewIterator<Other>& other) const {
        if (other.atEnd())
            return false;
        if (atEnd())
            return true;
        return node->key() < other.getNode()->key();
    }

    Node& operator*() const {
        if (atEnd())
            throw std::out_of_range("");
        return *node;
    }
    Node* operator->() const { return &**this; }
    ViewIterator& operator++() {
        if (atEnd())
            throw std::out_of_range("");
        node->next(mode);
        return *this;
    }
    ViewIterator operator++(int) {
        ViewIterator before(*this);
        ++*this;
        return before;
    }

    bool atEnd() const { return !node || node->isEnd(); }
    int getMode() const { return mode; }
    Mutable* getNode() const { return node; }

protected:
    Mutable* node = nullptr;
    int mode = 0;
};

// The walks of the list-like controls over count entries (rows, items). Kinds 0, 1 and 3 visit every
// entry and walk as 0; kind 2 visits the selected ones; no entries, a negative kind or one above 3 start
// at the end (-1) with the kind kept. walkBegin and walkLast give the starting entry and set the kind
// the walk goes on with; firstSelected(from) is the first selected entry at or after from (-1 none).
template <class FirstSelected> int walkBegin(int count, int& kind, FirstSelected firstSelected) {
    if (count <= 0 || kind < 0 || kind > 3)
        return -1;
    if (kind == 2)
        return firstSelected(0);
    kind = 0;
    return 0;
}

template <class IsSelected> int walkLast(int count, int& kind, IsSelected isSelected) {
    if (count <= 0 || kind < 0 || kind > 3)
        return -1;
    if (kind != 2) {
        kind = 0;
        return count - 1;
    }
    for (int entry = count - 1; entry >= 0; --entry)
        if (isSelected(entry))
            return entry;
    return -1;
}

// One step forward or back in a kind from an entry; onEntry(entry) says whether it is a valid entry.
template <class FirstSelected> int walkNext(int entry, int kind, FirstSelected firstSelected) {
    return kind == 2 ? firstSelected(entry + 1) : entry + 1;
}

template <class OnEntry, class IsSelected>
int walkPrevious(int entry, int kind, OnEntry onEntry, IsSelected isSelected) {
    --entry;
    if (kind == 2)
        while (onEntry(entry) && !isSelected(entry))
            --entry;
    return entry;
}

// The node of a list-like control: an owner and the entry it stands on (-1 none); it does not follow
// insertions or deletions. Derived gives the owner's selection through static
// firstSelectedFrom(owner, from) (-1 none) and entrySelected(owner, entry).
template <class Derived, class Owner> class EntryNode {
public:
    EntryNode(const Owner* owner, std::int16_t entry) : owner(owner), entry(entry) {}

    bool isEnd() const { return !owner || entry < 0 || entry >= owner->getCount(); }
    // Steps in the walk kind (2: selected entries only); throws std::out_of_range off an entry. True
    // while the node is on an entry.
    bool next(int kind) {
        if (isEnd())
            throw std::out_of_range("");
        entry =
            std::int16_t(walkNext(entry, kind, [this](int from) { return Derived::firstSelectedFrom(*owner, from); }));
        return !isEnd();
    }
    bool previous(int kind) {
        if (isEnd())
            throw std::out_of_range("");
        entry = std::int16_t(walkPrevious(
            entry, kind, [this](int e) { return e >= 0 && e < owner->getCount(); },
            [this](int e) { return Derived::entrySelected(*owner, e); }));
        return !isEnd();
    }
    std::int16_t key() const { return entry; }

protected:
    Owner* target() const { return const_cast<Owner*>(owner); }
    const Owner* owner;
    std::int16_t entry;
};

} // namespace kestrova
