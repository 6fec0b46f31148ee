#pragma once
// The iterator templates over a container of items reached through links and a filter: IteratorBase
// holds the current item (owned), an owned clone of the filter, a shared list of links (none when the
// container steps itself) and a position; NonConstIteratorBase adds the write mode, in which an item
// is stored back before the iterator moves past it. iterator walks forward, reverse_iterator backward.
// The container answers step (start link, forward, filter) with the next item or null, and storeItem.
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <utility>

namespace kestrova {

template <class Container, class Item, class Link, class Filter, class LinkList> class IteratorBase {
public:
    IteratorBase() = default;
    IteratorBase(const IteratorBase&) = delete;
    IteratorBase& operator=(const IteratorBase&) = delete;
    IteratorBase(IteratorBase&& other) noexcept
        : container(other.container), current(other.current), filter(other.filter), links(std::move(other.links)),
          position(other.position) {
        other.current = nullptr;
        other.filter = nullptr;
    }
    IteratorBase& operator=(IteratorBase&& other) noexcept {
        if (this != &other) {
            std::swap(container, other.container);
            std::swap(current, other.current);
            std::swap(filter, other.filter);
            std::swap(links, other.links);
            std::swap(position, other.position);
        }
        return *this;
    }
    virtual ~IteratorBase() {
        delete current;
        delete filter;
    }

    // Deletes the current item when asked, and forgets it either way.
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
    Item* operator->() const { return &getCurrent(); }
    Item& operator*() const { return getCurrent(); }
    bool atEnd() const { return current == nullptr; }
    // Two positions are equal at the end, or on items with equal links.
    bool operator==(const IteratorBase& other) const {
        if (!current || !other.current)
            return !current && !other.current;
        return current->getLink() == other.current->getLink();
    }
    bool operator!=(const IteratorBase& other) const { return !(*this == other); }

protected:
    Container* container = nullptr;
    Item* current = nullptr;
    Filter* filter = nullptr;
    std::shared_ptr<LinkList> links;
    std::uint64_t position = 0;
};

template <class Container, class Item, class Link, class Filter, class LinkList>
class NonConstIteratorBase : public IteratorBase<Container, Item, Link, Filter, LinkList> {
    using Base = IteratorBase<Container, Item, Link, Filter, LinkList>;

public:
    // Stores the current item back first when in write mode.
    virtual void storeCurrent(bool deleteIt) {
        if (this->current && writeMode && this->container)
            this->container->storeItem(*this->current);
        Base::dropCurrent(deleteIt);
    }
    void dropCurrent(bool deleteIt) override { storeCurrent(deleteIt); }
    virtual bool isWriteMode() const { return writeMode; }
    virtual void setWriteMode(bool mode) { writeMode = mode; }

protected:
    // Takes the container, a clone of the filter and the first item.
    void start(Container& owner, const Filter& walkFilter, Item* first) {
        this->container = &owner;
        this->filter = walkFilter.clone();
        this->current = first;
    }
    void step(bool forward, bool deleteIt) {
        if (!this->current || !this->container)
            throw std::out_of_range("");
        const Link at = this->current->getLink();
        storeCurrent(deleteIt);
        this->current = this->container->step(at, forward, *this->filter);
        ++this->position;
    }

    bool writeMode = true;
};

template <class Container, class Item, class Link, class Filter, class LinkList>
class iterator : public NonConstIteratorBase<Container, Item, Link, Filter, LinkList> {
public:
    iterator() = default;
    iterator(Container& owner, const Filter& walkFilter, Item* first, bool writeMode) {
        this->start(owner, walkFilter, first);
        this->writeMode = writeMode;
    }
    // Moves to the next item that passes the filter (the end when none); deleteIt false leaves the
    // previous item to the caller.
    void advance(bool deleteIt = true) { this->step(true, deleteIt); }
    iterator& operator++() {
        advance();
        return *this;
    }
};

template <class Container, class Item, class Link, class Filter, class LinkList>
class reverse_iterator : public NonConstIteratorBase<Container, Item, Link, Filter, LinkList> {
public:
    reverse_iterator() = default;
    reverse_iterator(Container& owner, const Filter& walkFilter, Item* first) { this->start(owner, walkFilter, first); }
    void advance(bool deleteIt = true) { this->step(false, deleteIt); }
    reverse_iterator& operator++() {
        advance();
        return *this;
    }
};

} // namespace kestrova
