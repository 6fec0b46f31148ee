#pragma once
// The request dispatch: one table keyed by (family, four-character code). Each area registers its
// handlers here; a code without a handler answers err::NoTableEntry and is logged like any other.
#include <cstdint>
#include <functional>
#include <memory>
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
// A handler as a plain function with the context it was registered with: what every request calls.
using HandlerFunction = hostapi::Result (*)(void* context, Request& request);
// A handler's direct form, for requests made by the thousand (a 3D model is read one component per
// request): the request's own arguments with the context in the caller's place, called while nothing
// reads log arguments. Taking them as the port takes them lets the quiet road end in a jump that moves
// only the context.
using DirectFunction = hostapi::Result (*)(void* context, hostapi::Family family, std::uint32_t code, void* p1,
                                           void* p2, void* p3);

class Dispatcher {
public:
    Dispatcher() = default;
    Dispatcher(const Dispatcher&) = delete;
    Dispatcher& operator=(const Dispatcher&) = delete;

    // Registering a code again replaces its handler (later areas may refine a core answer). A
    // std::function handler is kept here and called through a plain function; a null function adds nothing.
    void add(hostapi::Family family, std::uint32_t code, RequestHandler handler);
    // A direct form given answers dispatchDirect; it must answer as the function does.
    void add(hostapi::Family family, std::uint32_t code, HandlerFunction function, void* context,
             DirectFunction direct = nullptr);
    bool has(hostapi::Family family, std::uint32_t code) const { return find(keyOf(family, code)) != nullptr; }
    hostapi::Result dispatch(Request& request) const {
        const Slot* slot = find(keyOf(request.family, request.code));
        return slot ? slot->function(slot->context, request) : hostapi::err::NoTableEntry;
    }
    // A request whose log arguments nothing reads (Request::logged false): through the handler's
    // direct form when it has one, else as dispatch.
    hostapi::Result dispatchDirect(LoadedAddon* caller, hostapi::Family family, std::uint32_t code, void* p1, void* p2,
                                   void* p3) const {
        if (remembers(family, code)) [[likely]]
            return callRemembered(family, code, p1, p2, p3);
        return dispatchOther(caller, keyOf(family, code), p1, p2, p3);
    }
    // dispatchDirect in its two parts: the code remembered as the last one asked for that has a direct
    // form is answered by that form, any other one by dispatchOther (its key in one value, so that the
    // call takes no more arguments than a request and a road may end in a jump to it).
    bool remembers(hostapi::Family family, std::uint32_t code) const {
        return std::uint64_t(code) == directCode_ && family == directFamily_;
    }
    hostapi::Result callRemembered(hostapi::Family family, std::uint32_t code, void* p1, void* p2, void* p3) const {
        return directForm_(directContext_, family, code, p1, p2, p3);
    }
    hostapi::Result dispatchOther(LoadedAddon* caller, std::uint64_t key, void* p1, void* p2, void* p3) const;
    static std::uint64_t keyOf(hostapi::Family family, std::uint32_t code) {
        return (std::uint64_t(std::uint32_t(family)) << 32) | code;
    }

private:
    // Every request of an add-on looks its handler up here: an open-addressed table of a power-of-two
    // size at most half full, probed linearly from the key's Fibonacci hash.
    struct Slot {
        std::uint64_t key = 0;
        HandlerFunction function = nullptr; // null: a free slot
        DirectFunction direct = nullptr;
        void* context = nullptr;
        std::unique_ptr<RequestHandler> owned; // the std::function handler the context points to
    };
    std::size_t slotOf(std::uint64_t key) const { return std::size_t((key * 0x9E3779B97F4A7C15ull) >> shift_); }
    const Slot* find(std::uint64_t key) const {
        if (slots_.empty())
            return nullptr;
        for (std::size_t i = slotOf(key);; i = (i + 1) & mask_) {
            const Slot& slot = slots_[i];
            if (!slot.function)
                return nullptr;
            if (slot.key == key)
                return &slot;
        }
    }
    Slot& slotFor(std::uint64_t key);
    // The request of the slot's key (six arguments, so that the quiet road can end in a jump).
    static hostapi::Result callUnlogged(const Slot& slot, LoadedAddon* caller, void* p1, void* p2, void* p3);
    // Every slot may have moved or changed its handler: nothing is remembered.
    void forget() {
        directCode_ = NoCode;
        lastKnown_ = false;
    }
    void grow();

    std::vector<Slot> slots_;
    std::size_t mask_ = 0; // the table's size - 1
    std::size_t used_ = 0;
    unsigned shift_ = 64;
    // The last code dispatchDirect was asked for that has a direct form (a model is read by one code
    // many times over), with that form and its context. The code is held in 64 bits so that none
    // (NoCode) matches no request. add forgets it.
    static constexpr std::uint64_t NoCode = std::uint64_t(1) << 32;
    mutable std::uint64_t directCode_ = NoCode;
    mutable hostapi::Family directFamily_ = hostapi::Family::Environment;
    mutable DirectFunction directForm_ = nullptr;
    mutable void* directContext_ = nullptr;
    // The slot of the last other key asked for (null: it has no handler), while lastKnown_.
    mutable bool lastKnown_ = false;
    mutable std::uint64_t lastKey_ = 0;
    mutable const Slot* lastSlot_ = nullptr;
};

const char* familyName(hostapi::Family family);

} // namespace standin
