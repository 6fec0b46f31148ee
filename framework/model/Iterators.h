#pragma once
// The iterator templates over the project's containers (container, item, link, filter, link list):
// a position holds the current item (owned), a copy of the filter and, for containers that walk a
// snapshot of links, the snapshot shared between copies and the index in it. Containers without a
// snapshot step from the current item's link (IteratorTraits<Container>::next). In write mode every
// item visited is stored back through its container before the position moves on; the item current
// when the iterator is destroyed is not stored.
//
// IteratorTraits<Container> gives:
//   static Item* next(const Link& from, Filter* filter, bool forward);  // stepping containers
//   static Item* make(const Link& link, Filter* filter);                 // snapshot containers
//   static void store(Item& item);
//   static const Link& linkOf(const Item& item);
#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>

#include "Src/Environment/Memory.h"

namespace kestrova {

template <class Container> struct IteratorTraits;

template <class Container, class Item, class Link, class Filter, class List> class IteratorBase {
public:
    using Traits = IteratorTraits<Container>;

    // The end position.
    IteratorBase() = default;
    IteratorBase(const IteratorBase& other)
        : current(other.current ? static_cast<Item*>(other.current->clone()) : nullptr),
          filter(other.filter ? other.filter->clone() : nullptr), snapshot(other.snapshot), index(other.index),
          reverse(other.reverse) {}
    IteratorBase(IteratorBase&& other) noexcept { swap(other); }
    IteratorBase& operator=(const IteratorBase& other) {
        if (this != &other) {
            IteratorBase copy(other);
            swap(copy);
        }
        return *this;
    }
    IteratorBase& operator=(IteratorBase&& other) noexcept {
        if (this != &other) {
            IteratorBase gone;
            swap(other);
            other.swap(gone);
        }
        return *this;
    }
    virtual ~IteratorBase() {
        delete current;
        delete filter;
    }

    // Deletes the current item when deleteIt, and forgets it either way.
    virtual void dropCurrent(bool deleteIt) {
        if (deleteIt)
            delete current;
        current = nullptr;
    }

    Item& getCurrent() const {
        if (!current)
            throw std::out_of_range("");
        return *current;
    }
    Item* get() const { return current; }
    Item& operator*() const { return getCurrent(); }
    Item* operator->() const { return &getCurrent(); }
    const Filter* getFilter() const { return filter; }

    // Equal when neither holds an item, or both hold items with equal links.
    bool operator==(const IteratorBase& other) const {
        if (!current || !other.current)
            return !current && !other.current;
        return Traits::linkOf(*current) == Traits::linkOf(*other.current);
    }
    bool operator!=(const IteratorBase& other) const { return !(*this == other); }

protected:
    // A stepping position at its first item (null: the end).
    IteratorBase(Item* first, const Filter* walkFilter, bool reverse)
        : current(first), filter(walkFilter ? walkFilter->clone() : nullptr), reverse(reverse) {}
    // A snapshot position: loads the first item that passes.
    IteratorBase(std::shared_ptr<List> links, const Filter* walkFilter, bool reverse)
        : filter(walkFilter ? walkFilter->clone() : nullptr), snapshot(std::move(links)), reverse(reverse) {
        if (snapshot)
            index = reverse ? (snapshot->empty() ? 0 : snapshot->size() - 1) : 0;
        seek(true, !reverse);
    }

    // The previous item is gone (stored or dropped); moves to the next one.
    void step(bool deleteIt) {
        if (!snapshot) {
            if (!current)
                throw std::out_of_range("");
            const Link from = Traits::linkOf(*current);
            leaveCurrent(deleteIt);
            current = Traits::next(from, filter, !reverse);
            return;
        }
        leaveCurrent(deleteIt);
        // A reverse walk steps backward: below index 0 it ends.
        if (reverse) {
            if (index == 0) {
                snapshot.reset();
                return;
            }
            --index;
        } else if (++index >= snapshot->size()) {
            snapshot.reset();
            return;
        }
        seek(true, !reverse);
    }
    virtual void leaveCurrent(bool deleteIt) { dropCurrent(deleteIt); }

    void seek(bool allowEnd, bool forward) {
        while (snapshot && index < snapshot->size()) {
            const Link* link = (*snapshot)[index];
            if (!link || !filter)
                throwMemoryError();
            current = Traits::make(*link, filter);
            if (current)
                return;
            if (forward) {
                if (++index >= snapshot->size())
                    snapshot.reset();
            } else if (index > 0) {
                --index;
            } else {
                snapshot.reset();
            }
        }
        if (!allowEnd)
            throw std::out_of_range("");
    }

    void swap(IteratorBase& other) noexcept {
        std::swap(current, other.current);
        std::swap(filter, other.filter);
        std::swap(snapshot, other.snapshot);
        std::swap(index, other.index);
        std::swap(reverse, other.reverse);
    }

    Item* current = nullptr;
    Filter* filter = nullptr;
    std::shared_ptr<List> snapshot;
    std::uint64_t index = 0;
    bool reverse = false;
};

template <class Container, class Item, class Link, class Filter, class List>
class NonConstIteratorBase : public IteratorBase<Container, Item, Link, Filter, List> {
    using Base = IteratorBase<Container, Item, Link, Filter, List>;

public:
    NonConstIteratorBase() = default;

    // Stores the current item when there is one and the position is in write mode, then drops it.
    virtual void storeCurrent(bool deleteIt) {
        if (this->current && writeMode)
            Base::Traits::store(*this->current);
        this->dropCurrent(deleteIt);
    }
    virtual bool isWriteMode() const { return writeMode; }
    virtual void setWriteMode(bool on) { writeMode = on; }

    // Moves to the next item (storing the current one in write mode); deleteIt false leaves the
    // current item to the caller. Throws std::out_of_range at the end.
    void advance(bool deleteIt = true) { this->step(deleteIt); }

protected:
    using Base::Base;
    void leaveCurrent(bool deleteIt) override { storeCurrent(deleteIt); }
    bool writeMode = true;
};

template <class Container, class Item, class Link, class Filter, class List>
class iterator : public NonConstIteratorBase<Container, Item, Link, Filter, List> {
    using Base = NonConstIteratorBase<Container, Item, Link, Filter, List>;

public:
    iterator() = default;
    iterator(Item* first, const Filter* filter) : Base(first, filter, false) {}
    iterator(std::shared_ptr<List> links, const Filter* filter) : Base(std::move(links), filter, false) {}
    iterator& operator++() {
        this->advance(true);
        return *this;
    }
};

template <class Container, class Item, class Link, class Filter, class List>
class reverse_iterator : public NonConstIteratorBase<Container, Item, Link, Filter, List> {
    using Base = NonConstIteratorBase<Container, Item, Link, Filter, List>;

public:
    reverse_iterator() = default;
    reverse_iterator(Item* first, const Filter* filter) : Base(first, filter, true) {}
    reverse_iterator(std::shared_ptr<List> links, const Filter* filter) : Base(std::move(links), filter, true) {}
    reverse_iterator& operator++() {
        this->advance(true);
        return *this;
    }
};

// A position that never writes back; made from an iterator, it shares the snapshot and holds copies of
// the current item and the filter.
template <class Container, class Item, class Link, class Filter, class List>
class const_iterator : public IteratorBase<Container, Item, Link, Filter, List> {
    using Base = IteratorBase<Container, Item, Link, Filter, List>;

public:
    const_iterator() = default;
    const_iterator(std::shared_ptr<List> links, const Filter* filter) : Base(std::move(links), filter, false) {}
    const_iterator(const iterator<Container, Item, Link, Filter, List>& from) : Base(from) {}
    void advance(bool deleteIt = true) { this->step(deleteIt); }
    const_iterator& operator++() {
        this->advance(true);
        return *this;
    }
};

} // namespace kestrova
