/*
 * Wraps the host's memory manager so that callers deal in exceptions instead of error codes. The
 * functions fetch the services through host(), make their call and then judge it by its result, by
 * the host's last error or by both. That error belongs to the latest call, so it has to be read
 * before another one is made. Host sizes are 64-bit and are narrowed only where an int is handed
 * out.
 */
#include "Src/Environment/Memory.h"

#include "Src/Environment/HostServices.h"
#include "Src/Environment/String.h"
#include "hostapi/Memory.h"

#include <algorithm>
#include <limits>

namespace kestrova {
namespace {

hostapi::MemoryServices& host() {
    hostapi::ServiceTable* table = hostServices();
    if (!table || !table->memory)
        throwMemoryError(); // no host memory manager to serve the call
    return *table->memory;
}

// Throws when the host reports an error for the call just made.
void check(hostapi::MemoryServices& m) {
    if (m.lastError() != 0)
        throwMemoryError();
}

// Passes the result through, so an allocation can be tested within an assignment; a throw then
// happens before the holder is written.
template <typename T> T* checked(hostapi::MemoryServices& m, T* result) {
    if (!result || m.lastError() != 0)
        throwMemoryError();
    return result;
}

// The copy starts as null, so a host call that delivers nothing is caught by checked.
char** handleCopy(hostapi::MemoryServices& m, char** from) {
    char** copy = nullptr;
    m.handleToHandle(from, &copy);
    return checked(m, copy);
}

} // namespace

void throwMemoryError() {
    throw MemoryError();
}

char* allocatePointer(int byteCount) {
    hostapi::MemoryServices& m = host();
    return checked(m, m.allocatePtr(byteCount));
}

// A holder with a null block gets a fresh allocation, and an unchanged size skips the host's
// resize. The address the host returns replaces the old one, so other copies of the old pointer
// must not be relied on afterwards.
void resizePointer(char** holder, int byteCount) {
    if (!holder)
        throwMemoryError();
    if (!*holder) {
        *holder = allocatePointer(byteCount);
        return;
    }
    hostapi::MemoryServices& m = host();
    const std::int64_t old = m.getPtrSize(*holder);
    check(m);
    if (old == byteCount)
        return;
    *holder = checked(m, m.resizePtr(*holder, byteCount));
}

// The size stays 64-bit here, so the int limit of getPointerSize does not apply.
char* duplicatePointer(const void* block) {
    if (!block)
        return nullptr;
    hostapi::MemoryServices& m = host();
    const std::int64_t size = m.getPtrSize(block);
    check(m);
    char* copy = checked(m, m.allocatePtr(size));
    m.copyMemory(copy, block, size);
    return copy;
}

namespace {
// A host size as the framework's int sizes: a block the framework cannot address whole is a memory failure.
int sizeOf(std::int64_t size) {
    // A block of 3,000,000,000 bytes exceeds 2,147,483,647 and throws instead of turning into a
    // wrong int.
    if (size < 0 || size > std::numeric_limits<int>::max())
        throwMemoryError();
    return int(size);
}
} // namespace

int getPointerSize(const void* block) {
    if (!block)
        return 0;
    hostapi::MemoryServices& m = host();
    const std::int64_t size = m.getPtrSize(block);
    check(m);
    return sizeOf(size);
}

// The holder becomes null only after the host reports success, and a second call on the same
// holder then does nothing. If the host reports an error, the holder keeps the address.
[[gnu::hot]] void freePointer(char** holder) {
    if (!holder || !*holder)
        return;
    hostapi::MemoryServices& m = host();
    m.killPtr(*holder);
    check(m);
    *holder = nullptr;
}

char** allocateHandle(int byteCount) {
    hostapi::MemoryServices& m = host();
    return checked(m, m.allocateHandle(byteCount));
}

// A null or purged handle gives null here, whereas copyHandle gives a new handle of size 0 for it.
char** duplicateHandle(char** handle) {
    if (!handle || !*handle)
        return nullptr;
    return handleCopy(host(), handle);
}

void resizeHandle(char*** holder, int byteCount) {
    if (!holder)
        throwMemoryError();
    if (!*holder) {
        *holder = allocateHandle(byteCount);
        return;
    }
    hostapi::MemoryServices& m = host();
    const std::int64_t old = m.getHandleSize(*holder);
    check(m);
    if (old == byteCount)
        return;
    // The host resizes in place: the handle stays the same and keeps its first bytes.
    if (m.resizeHandle(*holder, byteCount) != 0)
        throwMemoryError();
}

// The text is emptied first, so it is also empty when the handle is null or when reading the size
// throws.
void copyHandleToString(char** handle, String& out) {
    out.clear();
    const int size = getHandleSize(handle);
    if (size > 0)
        out.assign(*handle, size);
}

[[gnu::hot]] int getHandleSize(char** handle) {
    if (!handle || !*handle)
        return 0;
    hostapi::MemoryServices& m = host();
    const std::int64_t size = m.getHandleSize(handle);
    check(m);
    return sizeOf(size);
}

[[gnu::hot]] void freeHandle(char*** holder) {
    if (!holder || !*holder)
        return;
    hostapi::MemoryServices& m = host();
    m.killHandle(*holder);
    check(m);
    *holder = nullptr;
}

// A null on either side throws even for a count of 0.
void copyMemory(void* to, const void* from, int byteCount) {
    if (!to || !from)
        throwMemoryError();
    hostapi::MemoryServices& m = host();
    m.copyMemory(to, from, byteCount);
    check(m);
}

void clearMemory(void* block, int byteCount) {
    if (byteCount <= 0)
        return;
    hostapi::MemoryServices& m = host();
    m.fillMemory(block, byteCount, 0);
    check(m);
}

// A count of 0 means the whole block: from 40 bytes, 0 copies 40, 16 copies the first 16, and 41
// throws. A null block gives an empty handle whatever the count. The block must come from the
// host's manager, which is asked for its size.
void pointerToHandle(const void* block, char*** out, int byteCount) {
    if (!out)
        throwMemoryError();
    hostapi::MemoryServices& m = host();
    char** handle = nullptr;
    if (!block) {
        handle = checked(m, m.allocateHandle(0));
    } else {
        const std::int64_t size = m.getPtrSize(block);
        check(m);
        if (byteCount < 0 || byteCount > size)
            throwMemoryError();
        if (m.ptrToHandle(block, &handle, byteCount == 0 ? size : byteCount) != 0 || !handle)
            throwMemoryError();
    }
    *out = handle;
}

// The new handle overwrites the one in the holder without freeing it, so the caller must keep
// track of an earlier handle.
void copyHandle(char** from, char*** out) {
    if (!out)
        throwMemoryError();
    hostapi::MemoryServices& m = host();
    *out = (from && *from) ? handleCopy(m, from) : checked(m, m.allocateHandle(0));
}

// The host takes the source first and the destination second, the reverse of this function's
// order.
void appendHandle(char** to, char** from) {
    hostapi::MemoryServices& m = host();
    if (m.handleAndHandle(from, to) != 0)
        throwMemoryError();
}

void appendPointerToHandle(const void* block, char** to, int byteCount) {
    if (byteCount <= 0)
        return;
    hostapi::MemoryServices& m = host();
    // A null block has size 0, so any positive count for it throws before the host is asked to
    // append.
    if (byteCount > getPointerSize(block) || m.ptrAndHandle(block, to, byteCount) != 0)
        throwMemoryError();
}

// Swaps in place, so 12 34 becomes 34 12. Working by bytes needs no alignment; the caller must
// provide the full width.
void reverseBytes2(void* bytes) {
    auto* b = static_cast<unsigned char*>(bytes);
    std::reverse(b, b + 2);
}

void reverseBytes4(void* bytes) {
    auto* b = static_cast<unsigned char*>(bytes);
    std::reverse(b, b + 4);
}

void reverseBytes8(void* bytes) {
    auto* b = static_cast<unsigned char*>(bytes);
    std::reverse(b, b + 8);
}

// Unlike the other calls this does not throw when the host has no memory manager; it gives 0, the
// same as no error.
int lastMemoryError() {
    hostapi::ServiceTable* table = hostServices();
    return (table && table->memory) ? table->memory->lastError() : 0;
}

} // namespace kestrova
