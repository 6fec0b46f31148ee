#pragma once
// List<T>: a std::list of pointers to T that owns its elements. Copies are deep: every element is
// cloned through T's clone(). ListBase<T> carries the owning behaviour so that a specialised
// List<T> (with fields of its own) can share it.
#include "shipping/Vector.h"

#include <list>

namespace kestrova {

template <class T> class ListBase : public detail::OwningSequence<T, std::list<T*>> {
public:
    using Base = std::list<T*>;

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

template <class T> class List : public ListBase<T> {
public:
    using ListBase<T>::ListBase;
};

} // namespace kestrova
