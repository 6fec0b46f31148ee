#include "standin/Dispatcher.h"

#include <bit>

namespace standin {

void Dispatcher::add(hostapi::Family family, std::uint32_t code, RequestHandler handler) {
    const std::uint64_t key = keyOf(family, code);
    if (2 * (used_ + 1) > slots_.size())
        grow();
    std::size_t i = slotOf(key);
    while (slots_[i].used && slots_[i].key != key)
        i = (i + 1) & mask_;
    Slot& slot = slots_[i];
    if (!slot.used) {
        slot.used = true;
        slot.key = key;
        ++used_;
    }
    slot.handler = std::move(handler);
}

void Dispatcher::grow() {
    std::vector<Slot> old = std::move(slots_);
    const std::size_t size = old.empty() ? 64 : 2 * old.size();
    slots_.assign(size, Slot());
    mask_ = size - 1;
    shift_ = 64 - unsigned(std::countr_zero(size));
    for (Slot& slot : old) {
        if (!slot.used)
            continue;
        std::size_t i = slotOf(slot.key);
        while (slots_[i].used)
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
