#pragma once
// The stand-in host's memory manager: pointer blocks and handles with hidden room for growth, live-block counts
// for leak checks, and failure injection for tests.
#include "hostapi/Memory.h"

#include <cstdint>

namespace standin {

class Memory : public hostapi::MemoryServices {
public:
    Memory() = default;
    Memory(const Memory&) = delete;
    Memory& operator=(const Memory&) = delete;
    ~Memory() override = default;

    char* allocatePtr(std::int64_t byteCount) override;
    char* resizePtr(char* block, std::int64_t byteCount) override;
    std::int64_t getPtrSize(const void* block) override;
    void killPtr(void* block) override;

    char** allocateHandle(std::int64_t byteCount) override;
    hostapi::Result resizeHandle(char** handle, std::int64_t byteCount) override;
    std::int64_t getHandleSize(char** handle) override;
    void killHandle(char** handle) override;

    hostapi::Result handleToHandle(char** from, char*** to) override;
    hostapi::Result ptrToHandle(const void* block, char*** to, std::int64_t byteCount) override;
    hostapi::Result handleAndHandle(char** from, char** to) override;
    hostapi::Result ptrAndHandle(const void* block, char** to, std::int64_t byteCount) override;

    void copyMemory(void* to, const void* from, std::int64_t byteCount) override;
    void fillMemory(void* block, std::int64_t byteCount, unsigned char value) override;

    hostapi::Result lastError() override { return lastError_; }

    // Test control. An allocation is every call that makes a block or makes one larger (growth within the hidden
    // room counts too), so that a test can fail the growth of a text or a handle at a known step.
    void failAllocation(int n = 1);                 // the n-th allocation from now fails, once
    void failAllocationsOfSize(std::int64_t bytes); // every allocation asking for exactly bytes fails
    void clearFailures();
    std::int64_t allocationCount() const { return allocations_; }

    // Leak checks: blocks and handles made and not yet freed.
    int livePointers() const { return livePointers_; }
    int liveHandles() const { return liveHandles_; }
    int liveBlocks() const { return livePointers_ + liveHandles_; }
    std::int64_t liveBytes() const { return liveBytes_; }

private:
    bool admit(std::int64_t byteCount); // counts an allocation and applies the injected failures
    bool fail(hostapi::Result code) {
        lastError_ = code;
        return false;
    }
    hostapi::Result failed(hostapi::Result code) {
        lastError_ = code;
        return code;
    }
    void ok() { lastError_ = hostapi::err::NoError; }
    struct HandleRecord;
    HandleRecord* record(char** handle);
    bool growHandle(HandleRecord& r, std::int64_t byteCount);

    hostapi::Result lastError_ = hostapi::err::NoError;
    std::int64_t allocations_ = 0;
    std::int64_t failAt_ = 0; // allocation number that fails, 0 for none
    std::int64_t failSize_ = -1;
    int livePointers_ = 0;
    int liveHandles_ = 0;
    std::int64_t liveBytes_ = 0;
};

} // namespace standin
