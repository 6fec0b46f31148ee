/*
 * Hands out, resizes, copies and frees two kinds of block: pointer blocks with a hidden header in
 * front, and handles, which are addresses of a master pointer inside a separate record. Each block
 * request sets the last error, to success or to the failure's code. Requests that make or enlarge
 * a block pass through admit, which applies injected failures before the block is touched. A magic
 * number marks a live block, and an owner field decides which manager's live counts a resize or
 * free adjusts.
 */
#include "standin/Memory.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace standin {
namespace {

using hostapi::Result;
namespace memerr = hostapi::memerr;

constexpr std::uint64_t PointerMagic = 0x4B53544E50545221ull; // live pointer block
constexpr std::uint64_t HandleMagic = 0x4B53544E48444C21ull;  // live handle
constexpr std::uint64_t DeadMagic = 0xDEADDEADDEADDEADull;

// Header in front of every pointer block; the block's bytes follow it (16-byte aligned).
struct alignas(16) PointerHeader {
    std::uint64_t magic;
    std::int64_t size;
    std::int64_t capacity;
    // The manager whose counts include this block. Another manager that resizes or frees it leaves
    // its own counts alone.
    const Memory* owner;
};

// Steps back one header from the block's first byte and compares the magic. It reads memory in
// front of block, so callers deal with null first; they turn a null result into BadBlock.
PointerHeader* headerOf(const void* block) {
    auto* h = reinterpret_cast<PointerHeader*>(const_cast<char*>(static_cast<const char*>(block))) - 1;
    return h->magic == PointerMagic ? h : nullptr;
}
char* bytesOf(PointerHeader* h) {
    return reinterpret_cast<char*>(h + 1);
}

// Room kept behind a block that has to grow: half as much again, so repeated growth is linear.
std::int64_t grownCapacity(std::int64_t capacity, std::int64_t wanted) {
    // Capacity 100 with 101 wanted gives 166, and with 500 wanted gives 500. The added 16 gives
    // tiny blocks room too: capacity 0 with 1 wanted gives 16.
    return std::max(wanted, capacity + capacity / 2 + 16);
}

} // namespace

struct Memory::HandleRecord {
    // Has to stay the first member: allocateHandle gives out its address, and record casts that
    // address straight back to the whole record. It is null in a handle made with 0 bytes.
    char* data; // the master pointer: a handle is its address
    std::int64_t size;
    std::int64_t capacity;
    std::uint64_t magic;
    const Memory* owner;
};

bool Memory::admit(std::int64_t byteCount) {
    // Refused requests count as well. With 7 counted so far, failAllocation(2) sets failAt_ to 9,
    // so the next request passes and the one after it fails.
    ++allocations_;
    if (failAt_ != 0 && allocations_ == failAt_) {
        failAt_ = 0;
        return fail(memerr::NotEnoughMemory);
    }
    // When a block grows, byteCount is its new total size, not the bytes added. Unlike the
    // numbered failure, this one stays armed until it is changed or cleared; a negative size turns
    // it off.
    if (failSize_ >= 0 && byteCount == failSize_)
        return fail(memerr::NotEnoughMemory);
    return true;
}

void Memory::failAllocation(int n) {
    failAt_ = n > 0 ? allocations_ + n : 0;
}
void Memory::failAllocationsOfSize(std::int64_t bytes) {
    failSize_ = bytes;
}
void Memory::clearFailures() {
    failAt_ = 0;
    failSize_ = -1;
}

// Pointer blocks.

char* Memory::allocatePtr(std::int64_t byteCount) {
    if (byteCount < 0) {
        fail(memerr::BadSize);
        return nullptr;
    }
    if (!admit(byteCount))
        return nullptr;
    // malloc and a clear rather than calloc: the C library's calloc passes by its cache of small freed
    // blocks, which makes the many small blocks of texts several times dearer.
    auto* h = static_cast<PointerHeader*>(std::malloc(sizeof(PointerHeader) + std::size_t(byteCount)));
    if (!h) {
        fail(memerr::NotEnoughMemory);
        return nullptr;
    }
    // New bytes always read as 0. A request for 0 bytes still has its header, so it returns a
    // non-null block that has to be freed.
    std::memset(bytesOf(h), 0, std::size_t(byteCount));
    *h = PointerHeader{PointerMagic, byteCount, byteCount, this};
    ++livePointers_;
    liveBytes_ += byteCount;
    ok();
    return bytesOf(h);
}

// The block may move, so the caller has to go on with the returned address. On a null result for
// an existing block, the old block keeps its address, size and contents.
char* Memory::resizePtr(char* block, std::int64_t byteCount) {
    if (!block)
        return allocatePtr(byteCount);
    PointerHeader* h = headerOf(block);
    if (!h) {
        fail(memerr::BadBlock);
        return nullptr;
    }
    if (byteCount < 0) {
        fail(memerr::BadSize);
        return nullptr;
    }
    const std::int64_t old = h->size;
    // Shrinking is not counted as an allocation, so no injected failure can hit it.
    if (byteCount > old && !admit(byteCount))
        return nullptr;
    if (byteCount > h->capacity) {
        const std::int64_t capacity = grownCapacity(h->capacity, byteCount);
        auto* moved = static_cast<PointerHeader*>(std::realloc(h, sizeof(PointerHeader) + std::size_t(capacity)));
        if (!moved) {
            fail(memerr::NotEnoughMemory);
            return nullptr;
        }
        // The header moves along with the bytes, so magic, size and owner carry over and only the
        // capacity needs updating.
        h = moved;
        h->capacity = capacity;
    }
    // Clearing starts at the old size because hidden room can hold stale bytes. A block of 10 cut
    // to 4 and grown to 8 needs no new room, yet its bytes 4 to 7 must read as 0 again.
    if (byteCount > old)
        std::memset(bytesOf(h) + old, 0, std::size_t(byteCount - old));
    h->size = byteCount;
    if (h->owner == this)
        liveBytes_ += byteCount - old;
    ok();
    return bytesOf(h);
}

// A result of 0 can mean null, an empty block or a bad one; only the last error tells the bad
// block apart.
std::int64_t Memory::getPtrSize(const void* block) {
    if (!block) {
        ok();
        return 0;
    }
    PointerHeader* h = headerOf(block);
    if (!h) {
        fail(memerr::BadBlock);
        return 0;
    }
    ok();
    return h->size;
}

void Memory::killPtr(void* block) {
    if (!block) {
        ok();
        return;
    }
    PointerHeader* h = headerOf(block);
    if (!h) {
        fail(memerr::BadBlock);
        return;
    }
    if (h->owner == this) {
        --livePointers_;
        liveBytes_ -= h->size;
    }
    h->magic = DeadMagic;
    std::free(h);
    ok();
}

// Handles.

Memory::HandleRecord* Memory::record(char** handle) {
    if (!handle) {
        fail(memerr::NilHandle);
        return nullptr;
    }
    auto* r = reinterpret_cast<HandleRecord*>(handle);
    if (r->magic != HandleMagic) {
        fail(memerr::BadBlock);
        return nullptr;
    }
    return r;
}

// Also serves shrinking, which changes only the size and keeps the room. The bytes may move but
// the record does not, so the handle stays valid while addresses read from it earlier may not.
// Success does not reset the last error; callers do that.
bool Memory::growHandle(HandleRecord& r, std::int64_t byteCount) {
    if (byteCount > r.size && !admit(byteCount))
        return false;
    if (byteCount > r.capacity) {
        // A handle still without bytes gets exactly what is asked for; extra room comes only with
        // later growth.
        const std::int64_t capacity = r.data ? grownCapacity(r.capacity, byteCount) : byteCount;
        auto* moved = static_cast<char*>(std::realloc(r.data, std::size_t(capacity)));
        if (!moved)
            return fail(memerr::NotEnoughMemory);
        r.data = moved;
        r.capacity = capacity;
    }
    if (byteCount > r.size)
        std::memset(r.data + r.size, 0, std::size_t(byteCount - r.size));
    if (r.owner == this)
        liveBytes_ += byteCount - r.size;
    r.size = byteCount;
    return true;
}

[[gnu::hot]] char** Memory::allocateHandle(std::int64_t byteCount) {
    if (byteCount < 0) {
        fail(memerr::BadSize);
        return nullptr;
    }
    if (!admit(byteCount))
        return nullptr;
    // Record and bytes are separate allocations, which lets the bytes move while the handle keeps
    // its address.
    auto* r = static_cast<HandleRecord*>(std::malloc(sizeof(HandleRecord)));
    char* data = byteCount > 0 ? static_cast<char*>(std::calloc(1, std::size_t(byteCount))) : nullptr;
    // Either allocation may have failed alone. Freeing null does nothing, so both can be released
    // without asking which.
    if (!r || (byteCount > 0 && !data)) {
        std::free(r);
        std::free(data);
        fail(memerr::NotEnoughMemory);
        return nullptr;
    }
    *r = HandleRecord{data, byteCount, byteCount, HandleMagic, this};
    ++liveHandles_;
    liveBytes_ += byteCount;
    ok();
    return &r->data;
}

Result Memory::resizeHandle(char** handle, std::int64_t byteCount) {
    HandleRecord* r = record(handle);
    if (!r)
        return lastError_;
    if (byteCount < 0)
        return failed(memerr::BadSize);
    if (!growHandle(*r, byteCount))
        return lastError_;
    ok();
    return lastError_;
}

[[gnu::hot]] std::int64_t Memory::getHandleSize(char** handle) {
    if (!handle) {
        ok();
        return 0;
    }
    HandleRecord* r = record(handle);
    if (!r)
        return 0;
    ok();
    return r->data ? r->size : 0;
}

[[gnu::hot]] void Memory::killHandle(char** handle) {
    if (!handle) {
        ok();
        return;
    }
    HandleRecord* r = record(handle);
    if (!r)
        return;
    if (r->owner == this) {
        --liveHandles_;
        liveBytes_ -= r->size;
    }
    r->magic = DeadMagic;
    // The bytes go first, since their address is held in the record.
    std::free(r->data);
    std::free(r);
    ok();
}

// A null source yields a new empty handle. The target is written only on success, and the copy
// gets room for the source's size, not for its hidden room.
Result Memory::handleToHandle(char** from, char*** to) {
    if (!to)
        return failed(memerr::NilHandle);
    std::int64_t size = 0;
    if (from) {
        HandleRecord* r = record(from);
        if (!r)
            return lastError_;
        size = r->data ? r->size : 0;
    }
    char** copy = allocateHandle(size);
    if (!copy)
        return lastError_;
    if (size > 0)
        std::memcpy(*copy, *from, std::size_t(size));
    *to = copy;
    ok();
    return lastError_;
}

Result Memory::ptrToHandle(const void* block, char*** to, std::int64_t byteCount) {
    if (!to)
        return failed(memerr::NilHandle);
    if (byteCount < 0)
        return failed(memerr::BadSize);
    if (!block && byteCount > 0)
        return failed(memerr::NilHandle);
    if (block) {
        PointerHeader* h = headerOf(block);
        if (!h)
            return failed(memerr::BadBlock);
        // Checked against the size rather than the capacity, so bytes in the hidden room are never
        // copied out.
        if (byteCount > h->size)
            return failed(memerr::BadSize);
    }
    char** copy = allocateHandle(byteCount);
    if (!copy)
        return lastError_;
    if (byteCount > 0)
        std::memcpy(*copy, block, std::size_t(byteCount));
    *to = copy;
    ok();
    return lastError_;
}

Result Memory::handleAndHandle(char** from, char** to) {
    HandleRecord* target = record(to);
    if (!target)
        return lastError_;
    // A null source appends nothing and succeeds, whereas a null target has already failed above.
    HandleRecord* source = from ? record(from) : nullptr;
    if (from && !source)
        return lastError_;
    const std::int64_t count = source && source->data ? source->size : 0;
    if (count == 0) {
        ok();
        return lastError_;
    }
    // Taken before growHandle changes the size. Appending a handle of 6 bytes to itself has old
    // and count both 6, grows it to 12 and copies bytes 0 to 5 onto 6 to 11.
    const std::int64_t old = target->size;
    // from may be to itself: the source bytes are read after growth, from their (possibly moved) place.
    if (!growHandle(*target, old + count))
        return lastError_;
    std::memmove(target->data + old, source->data, std::size_t(count));
    ok();
    return lastError_;
}

Result Memory::ptrAndHandle(const void* block, char** to, std::int64_t byteCount) {
    HandleRecord* target = record(to);
    if (!target)
        return lastError_;
    if (byteCount < 0)
        return failed(memerr::BadSize);
    // Decided before the block is looked at, so appending 0 bytes succeeds even with a null block.
    if (byteCount == 0) {
        ok();
        return lastError_;
    }
    if (!block)
        return failed(memerr::NilHandle);
    PointerHeader* h = headerOf(block);
    if (!h)
        return failed(memerr::BadBlock);
    if (byteCount > h->size)
        return failed(memerr::BadSize);
    const std::int64_t old = target->size;
    if (!growHandle(*target, old + byteCount))
        return lastError_;
    std::memmove(target->data + old, block, std::size_t(byteCount));
    ok();
    return lastError_;
}

// Works on plain addresses without looking for a header, so the caller answers for both ranges.
// They may overlap. A count of 0 or less succeeds without touching either address, even null ones.
void Memory::copyMemory(void* to, const void* from, std::int64_t byteCount) {
    if (byteCount <= 0) {
        ok();
        return;
    }
    if (!to || !from) {
        fail(memerr::NilHandle);
        return;
    }
    std::memmove(to, from, std::size_t(byteCount));
    ok();
}

void Memory::fillMemory(void* block, std::int64_t byteCount, unsigned char value) {
    if (byteCount <= 0) {
        ok();
        return;
    }
    if (!block) {
        fail(memerr::NilHandle);
        return;
    }
    std::memset(block, value, std::size_t(byteCount));
    ok();
}

} // namespace standin
