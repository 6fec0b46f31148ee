/*
 * Finds the handler for a request's family and code and calls it. The handlers sit in a hash table
 * with linear probing, where a slot without a function is free; both forms of add() fill it
 * through slotFor(), which grows it when needed. dispatchOther() remembers its last lookup, even
 * though it is const, and each registration discards that memory because slots may have moved. A
 * handler with a direct form gets the plain arguments; the others get a Request built by
 * callUnlogged().
 */
#include "standin/Dispatcher.h"

#include <bit>

namespace standin {

using hostapi::Result;

Dispatcher::Slot& Dispatcher::slotFor(std::uint64_t key) {
    // Keeps the table at most half full, so that probing always meets a free slot: with 64 slots,
    // the 33rd key makes it 128.
    if (2 * (used_ + 1) > slots_.size())
        grow();
    std::size_t i = slotOf(key);
    while (slots_[i].function && slots_[i].key != key)
        i = (i + 1) & mask_;
    Slot& slot = slots_[i];
    if (!slot.function) {
        slot.key = key;
        ++used_;
    }
    // The table may have grown (every slot moved), and the key's handler changes.
    forget();
    return slot;
}

void Dispatcher::add(hostapi::Family family, std::uint32_t code, RequestHandler handler) {
    // Allocated before the slot is claimed, so a failure here cannot leave a counted slot without
    // a function. On the heap the handler also keeps its address when the table grows, and context
    // points to it.
    auto owned = std::make_unique<RequestHandler>(std::move(handler));
    Slot& slot = slotFor(keyOf(family, code));
    slot.owned = std::move(owned);
    slot.direct = nullptr;
    slot.context = slot.owned.get();
    slot.function = [](void* context, Request& request) { return (*static_cast<RequestHandler*>(context))(request); };
}

// The context is stored but not owned, so it must outlive the registration.
void Dispatcher::add(hostapi::Family family, std::uint32_t code, HandlerFunction function, void* context,
                     DirectFunction direct) {
    if (!function)
        return; // a free slot has none
    Slot& slot = slotFor(keyOf(family, code));
    slot.owned.reset();
    slot.context = context;
    slot.function = function;
    slot.direct = direct;
}

[[gnu::hot]] Result Dispatcher::dispatchOther(LoadedAddon* caller, std::uint64_t key, void* p1, void* p2,
                                              void* p3) const {
    // A miss is remembered as well: a repeated unknown key gets its error without another search.
    if (!lastKnown_ || key != lastKey_) {
        lastKey_ = key;
        lastSlot_ = find(key);
        lastKnown_ = true;
    }
    const Slot* slot = lastSlot_;
    if (!slot)
        return hostapi::err::NoTableEntry;
    if (slot->direct) {
        directCode_ = std::uint32_t(key);
        directFamily_ = hostapi::Family(key >> 32);
        directForm_ = slot->direct;
        directContext_ = slot->context;
        return slot->direct(slot->context, directFamily_, std::uint32_t(key), p1, p2, p3);
    }
    return callUnlogged(*slot, caller, p1, p2, p3);
}

[[gnu::hot]] Result Dispatcher::callUnlogged(const Slot& slot, LoadedAddon* caller, void* p1, void* p2, void* p3) {
    Request r;
    r.family = hostapi::Family(slot.key >> 32);
    r.code = std::uint32_t(slot.key);
    r.p1 = p1;
    r.p2 = p2;
    r.p3 = p3;
    r.caller = caller;
    r.logged = false;
    return slot.function(slot.context, r);
}

void Dispatcher::grow() {
    std::vector<Slot> old = std::move(slots_);
    const std::size_t size = old.empty() ? 64 : 2 * old.size();
    slots_.clear();
    slots_.resize(size);
    // The mask and shift must match the new size before any key is placed again.
    mask_ = size - 1;
    shift_ = 64 - unsigned(std::countr_zero(size));
    for (Slot& slot : old) {
        if (!slot.function)
            continue;
        std::size_t i = slotOf(slot.key);
        // Keys in the old table are distinct, so only a free slot has to be found.
        while (slots_[i].function)
            i = (i + 1) & mask_;
        slots_[i] = std::move(slot);
    }
}

const char* familyName(hostapi::Family family) {
    switch (family) {
    case hostapi::Family::Environment:
        return "environment";
    case hostapi::Family::Database:
        return "database";
    case hostapi::Family::Goodies:
        return "goodies";
    case hostapi::Family::Automation:
        return "automation";
    case hostapi::Family::Interface:
        return "interface";
    case hostapi::Family::ElementTool:
        return "elementtool";
    case hostapi::Family::LibraryPart:
        return "librarypart";
    case hostapi::Family::Ifc:
        return "ifc";
    case hostapi::Family::Model3D:
        return "model3d";
    case hostapi::Family::Element:
        return "element";
    }
    return "unknown";
}

} // namespace standin
