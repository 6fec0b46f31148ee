#pragma once
// The host's memory manager: pointer blocks (char*) and relocatable handles (char**, a pointer to the host's master
// pointer of the block). One allocator serves the host and every add-on, since blocks and handles pass between them.
//
// Every call sets the last error (lastError): 0 after success, one of memerr below after a failure; a failed call
// changes nothing it was given. Sizes are the sizes asked for; the host may keep hidden room behind a block so that
// growing it again and again stays linear. Bytes a block gains (new blocks, growth) read as 0.
#include "hostapi/Codes.h"

#include <cstdint>

namespace hostapi {

namespace memerr {
constexpr Result NotEnoughMemory = -108; // the allocation could not be served (or was made to fail by a test)
constexpr Result NilHandle = -109;       // a null handle or pointer where a block is needed
constexpr Result BadBlock = -111;        // not a live block of this memory manager
constexpr Result BadSize = -50;          // a negative size, or a count beyond the block
} // namespace memerr

struct MemoryServices {
    virtual ~MemoryServices() = default;

    // Pointer blocks. allocatePtr gives null on failure; resizePtr keeps the first min(old, new) bytes and gives
    // the (possibly moved) block, or null with the old block untouched.
    virtual char* allocatePtr(std::int64_t byteCount) = 0;
    virtual char* resizePtr(char* block, std::int64_t byteCount) = 0;
    virtual std::int64_t getPtrSize(const void* block) = 0; // 0 for null
    virtual void killPtr(void* block) = 0;                  // nothing for null

    // Handles. A handle's block pointer may be null (size 0). resizeHandle keeps the handle and the first bytes.
    virtual char** allocateHandle(std::int64_t byteCount) = 0;
    virtual Result resizeHandle(char** handle, std::int64_t byteCount) = 0;
    virtual std::int64_t getHandleSize(char** handle) = 0; // 0 for null or an empty handle
    virtual void killHandle(char** handle) = 0;            // nothing for null

    // A new handle with a copy of from (of size 0 for an empty from) into *to.
    virtual Result handleToHandle(char** from, char*** to) = 0;
    // A new handle with byteCount bytes of block into *to (byteCount beyond a known pointer block fails).
    virtual Result ptrToHandle(const void* block, char*** to, std::int64_t byteCount) = 0;
    // Appends the bytes of from, or byteCount bytes of block, to the handle to.
    virtual Result handleAndHandle(char** from, char** to) = 0;
    virtual Result ptrAndHandle(const void* block, char** to, std::int64_t byteCount) = 0;

    virtual void copyMemory(void* to, const void* from, std::int64_t byteCount) = 0; // overlapping ranges allowed
    virtual void fillMemory(void* block, std::int64_t byteCount, unsigned char value) = 0;

    virtual Result lastError() = 0;
};

} // namespace hostapi
