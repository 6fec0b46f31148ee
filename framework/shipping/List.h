#pragma once
// List<T>: a std::list of pointers to T that owns its elements. Copies are deep: every element is
// cloned through T's clone(). ListBase<T> carries the owning behaviour so that a specialised
// List<T> (with fields of its own) can share it. The nodes come from the allocator given (a
// PoolAllocator puts those of one pass into its pool); a copy's come from a default allocator.
#include "shipping/Vector.h"

#include <list>
#include <memory>

namespace kestrova {

template <class T, class Allocator = std::allocator<T*>>
class ListBase : public detail::OwningSequence<T, std::list<T*, Allocator>> {
public:
    using Base = std::list<T*, Allocator>;
    using detail::OwningSequence<T, Base>::OwningSequence;

    // Detaches the element at a position (the caller owns it), erases the node and moves the
    // position to the next node. Null when the position is the end.
    T* takeAt(typename Base::iterator& position) {
        if (position == Base::end())
            return nullptr;
        T* element = *position;
        position = Base::erase(position);
        return element;
    }
};

template <class T, class Allocator = std::allocator<T*>> class List : public ListBase<T, Allocator> {
public:
    using ListBase<T, Allocator>::ListBase;
};

} // namespace kestrova
