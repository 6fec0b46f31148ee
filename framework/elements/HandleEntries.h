#pragma once
// Typed views of memo handles for the memo parts that keep per-vertex entries: the handle of an optional
// store member (null when the store has none), its whole entries, and a new zero-filled handle.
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

// Replaces the member's handle by a new zero-filled one of count entries of T.
template <class T> T* make(char*** member, std::int64_t entries) {
    if (*member)
        freeHandle(member);
    const int bytes = int(entries * std::int64_t(sizeof(T)));
    *member = allocateHandle(bytes);
    if (!*member)
        throwMemoryError();
    if (bytes > 0)
        clearMemory(**member, bytes);
    return data<T>(*member);
}

} // namespace kestrova::handles
