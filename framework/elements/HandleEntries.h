#pragma once
// Typed views of memo handles for the memo parts that keep per-vertex entries: the handle of an optional
// store member (null when the store has none), its whole entries, and a new handle (zero-filled or not).
#include <climits>
#include <cstddef>
#include <cstdint>
#include <new>

#include "Src/Environment/Memory.h"

namespace kestrova::handles {

// The handle a store accessor gives, null when the store's record has no such member.
template <class Get> char** optional(Get get) {
    try {
        return get();
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

// The whole entries of T a handle holds (0 for none).
template <class T> std::size_t count(char** handle) {
    return handle && *handle ? std::size_t(getHandleSize(handle)) / sizeof(T) : 0;
}

template <class T> T* data(char** handle) {
    return handle && *handle ? reinterpret_cast<T*>(*handle) : nullptr;
}

// Replaces the member's handle by a new one of count entries of T, for a writer that fills every entry
// (the host's memory is not cleared again). MemoryError for a size beyond the host's or none given.
template <class T> T* replace(char*** member, std::int64_t entries) {
    const std::int64_t bytes = entries * std::int64_t(sizeof(T));
    if (entries < 0 || bytes > INT_MAX)
        throwMemoryError();
    if (*member)
        freeHandle(member);
    *member = allocateHandle(int(bytes));
    if (!*member)
        throwMemoryError();
    return data<T>(*member);
}

// Replaces the member's handle by a new zero-filled one of count entries of T.
template <class T> T* make(char*** member, std::int64_t entries) {
    T* made = replace<T>(member, entries);
    if (entries > 0)
        clearMemory(made, int(entries * std::int64_t(sizeof(T))));
    return made;
}

} // namespace kestrova::handles
