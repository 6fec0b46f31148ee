/*
 * Keeps one host handle under single ownership on top of the framework's memory functions. A null
 * handle is the empty state, which the size, free and resize functions accept without special
 * cases here. Copying duplicates the bytes, moving hands the handle over and leaves the source
 * empty.
 */
#include "Src/Environment/MemoryBlock.h"

#include "Src/Environment/Memory.h"

#include <limits>
#include <utility>

namespace kestrova {

MemoryBlock::MemoryBlock(int size) {
    if (size > 0)
        handle_ = allocateHandle(size);
}

MemoryBlock::MemoryBlock(const void* bytes, int length) {
    if (!bytes || length <= 0)
        return;
    char** handle = allocateHandle(length);
    // The destructor does not run for a constructor that throws, so the new handle must be freed
    // here.
    try {
        copyMemory(*handle, bytes, length);
    } catch (...) {
        freeHandle(&handle);
        throw;
    }
    handle_ = handle;
}

MemoryBlock::MemoryBlock(const MemoryBlock& other) : handle_(duplicateHandle(other.handle_)) {}

MemoryBlock::MemoryBlock(MemoryBlock&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}

MemoryBlock& MemoryBlock::operator=(const MemoryBlock& other) {
    if (this == &other)
        return *this;
    // The copy is made first, so a failed copy leaves this block as it was.
    char** copy = nullptr;
    // An empty source leaves the copy null, so this block becomes empty without an allocation.
    if (other.handle_ && *other.handle_)
        copyHandle(other.handle_, &copy);
    freeHandle(&handle_);
    handle_ = copy;
    return *this;
}

MemoryBlock& MemoryBlock::operator=(MemoryBlock&& other) noexcept {
    if (this != &other) {
        // The new handle is in place before the old one is freed. Since the move is noexcept, an
        // error from that free is swallowed.
        char** old = std::exchange(handle_, std::exchange(other.handle_, nullptr));
        try {
            freeHandle(&old);
        } catch (...) {
        }
    }
    return *this;
}

MemoryBlock::~MemoryBlock() {
    try {
        freeHandle(&handle_);
    } catch (...) {
        // A destructor reports nothing; the host keeps its last error.
    }
}

MemoryBlock* MemoryBlock::clone() const {
    return new MemoryBlock(*this);
}

// Takes ownership. Without the early return, passing the block's own handle would free what it is
// about to keep. If freeing throws, the new handle still belongs to the caller.
void MemoryBlock::adopt(char** handle) {
    if (handle == handle_)
        return;
    freeHandle(&handle_);
    handle_ = handle;
}

void MemoryBlock::resize(int size) {
    resizeHandle(&handle_, size);
}

void MemoryBlock::append(const char* bytes, int length) {
    if (length <= 0)
        return;
    if (!bytes)
        throwMemoryError();
    const int old = getSize();
    // Subtracting avoids an overflowing sum: with 2,147,483,000 bytes held only 647 more fit, so
    // 1000 throws.
    if (length > std::numeric_limits<int>::max() - old)
        throwMemoryError();
    // Bytes of this block itself are found again after the growth, which may move them.
    const bool own = old > 0 && bytes >= *handle_ && bytes < *handle_ + old;
    const long offset = own ? long(bytes - *handle_) : 0;
    resizeHandle(&handle_, old + length);
    copyMemory(*handle_ + old, own ? *handle_ + offset : bytes, length);
}

void MemoryBlock::setHandle(char** handle) {
    adopt(handle);
}

// The caller must free the returned handle; the block is empty afterwards.
char** MemoryBlock::releaseHandle() {
    return std::exchange(handle_, nullptr);
}

int MemoryBlock::getSize() const {
    return getHandleSize(handle_);
}

} // namespace kestrova
