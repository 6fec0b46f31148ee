#pragma once
// Vector<T>: a std::vector of pointers to T that owns its elements. Copies are deep: every element
// is cloned through T's clone(), so elements of classes derived from T keep their class.
#include <cstddef>
#include <utility>
#include <vector>

namespace kestrova {

namespace detail {
// The owning behaviour shared by Vector<T> and List<T>: deep copies through T::clone(), moves,
// and deleting every element (on destruction and by deleteAll).
template <class T, class Sequence> class OwningSequence : public Sequence {
public:
    using allocator_type = typename Sequence::allocator_type;

    OwningSequence() = default;
    explicit OwningSequence(const allocator_type& allocator) : Sequence(allocator) {}
    OwningSequence(const OwningSequence& other) : Sequence() { copyFrom(other); }
    OwningSequence(OwningSequence&& other) noexcept : Sequence(std::move(static_cast<Sequence&>(other))) {
        other.Sequence::clear();
    }
    OwningSequence& operator=(const OwningSequence& other) {
        if (this != &other) {
            OwningSequence copy(other);
            deleteAll();
            Sequence::swap(copy);
        }
        return *this;
    }
    OwningSequence& operator=(OwningSequence&& other) noexcept {
        if (this != &other) {
            deleteAll();
            Sequence::swap(other);
        }
        return *this;
    }
    virtual ~OwningSequence() { deleteAll(); }

    // Deletes every element and empties the container.
    void deleteAll() {
        for (T* element : *this)
            delete element;
        Sequence::clear();
    }

private:
    void copyFrom(const OwningSequence& other) {
        if constexpr (requires(Sequence & s) { s.reserve(std::size_t()); })
            Sequence::reserve(other.size());
        try {
            for (const T* element : other)
                Sequence::push_back(element ? static_cast<T*>(element->clone()) : nullptr);
        } catch (...) {
            deleteAll();
            throw;
        }
    }
};
} // namespace detail

template <class T> class Vector : public detail::OwningSequence<T, std::vector<T*>> {
public:
    using Base = std::vector<T*>;

    Vector() = default;
    explicit Vector(std::size_t reserve) { Base::reserve(reserve); }

    // Detaches the element at a position (the caller owns it) and erases the position; std::out_of_range
    // past the end.
    T* takeAt(std::size_t index) {
        T* element = Base::at(index);
        Base::erase(Base::begin() + static_cast<std::ptrdiff_t>(index));
        return element;
    }
};

} // namespace kestrova
