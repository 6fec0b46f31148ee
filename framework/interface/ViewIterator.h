#pragma once
// ViewIterator: an iterator over the rows, items or pages of a control. It owns a heap copy of a node
// (the control's row or item proxy) and a walk mode; the node knows how to step in that mode. Equal
// when both are at their end or both stand on the same key; an iterator at its end orders before a
// valid one, and nothing orders before one at its end. Dereferencing or stepping an iterator at its
// end throws std::out_of_range.
#include <stdexcept>
#include <type_traits>

namespace kestrova {

template <class Node> class ViewIterator {
public:
    using Mutable = std::remove_const_t<Node>;

    ViewIterator() = default;
    ViewIterator(Mutable* node, int mode) : node(node), mode(mode) {} // takes the node
    ViewIterator(const ViewIterator& other) : node(other.node ? new Mutable(*other.node) : nullptr), mode(other.mode) {}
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

} // namespace kestrova
