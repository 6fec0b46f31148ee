#pragma once
// The request dispatch: one table keyed by (family, four-character code). Each area registers its
// handlers here; a code without a handler answers err::NoTableEntry and is logged like any other.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "hostapi/Requests.h"

namespace standin {

class LoadedAddon;

struct Request {
    hostapi::Family family = hostapi::Family::Environment;
    std::uint32_t code = 0;
    void* p1 = nullptr;
    void* p2 = nullptr;
    void* p3 = nullptr;
    LoadedAddon* caller = nullptr; // null for the host's own use
    std::string args;              // readable arguments; handlers append what the log should show
    bool logged = true;            // false while the call log is off: nothing reads args then
};

using RequestHandler = std::function<hostapi::Result(Request&)>;

class Dispatcher {
public:
    // Registering a code again replaces its handler (later areas may refine a core answer).
    void add(hostapi::Family family, std::uint32_t code, RequestHandler handler);
    bool has(hostapi::Family family, std::uint32_t code) const { return find(keyOf(family, code)) != nullptr; }
    hostapi::Result dispatch(Request& request) const {
        const RequestHandler* handler = find(keyOf(request.family, request.code));
        return handler ? (*handler)(request) : hostapi::err::NoTableEntry;
    }

private:
    static std::uint64_t keyOf(hostapi::Family family, std::uint32_t code) {
        return (std::uint64_t(std::uint32_t(family)) << 32) | code;
    }
    // Every request of an add-on looks its handler up here: an open-addressed table of a power-of-two
    // size at most half full, probed linearly from the key's Fibonacci hash.
    struct Slot {
        std::uint64_t key = 0;
        bool used = false;
        RequestHandler handler;
    };
    std::size_t slotOf(std::uint64_t key) const { return std::size_t((key * 0x9E3779B97F4A7C15ull) >> shift_); }
    const RequestHandler* find(std::uint64_t key) const {
        if (slots_.empty())
            return nullptr;
        for (std::size_t i = slotOf(key);; i = (i + 1) & mask_) {
            const Slot& slot = slots_[i];
            if (!slot.used)
                return nullptr;
            if (slot.key == key)
                return &slot.handler;
        }
    }
    void grow();

    std::vector<Slot> slots_;
    std::size_t mask_ = 0; // the table's size - 1
    std::size_t used_ = 0;
    unsigned shift_ = 64;
};

const char* familyName(hostapi::Family family);

} // namespace standin
