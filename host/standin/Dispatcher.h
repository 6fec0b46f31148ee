#pragma once
// The request dispatch: one table keyed by (family, four-character code). Each area registers its
// handlers here; a code without a handler answers err::NoTableEntry and is logged like any other.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>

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
    bool has(hostapi::Family family, std::uint32_t code) const;
    hostapi::Result dispatch(Request& request) const;

private:
    static std::uint64_t keyOf(hostapi::Family family, std::uint32_t code) {
        return (std::uint64_t(std::uint32_t(family)) << 32) | code;
    }
    // Hashed: every request of an add-on looks its handler up here.
    std::unordered_map<std::uint64_t, RequestHandler> table_;
};

const char* familyName(hostapi::Family family);

} // namespace standin
