#pragma once
// A small table of what was found once per dynamic type (casts kept as offsets from a base), for the
// XML reader and writer: the casts depend on the type alone, so dynamic_cast runs once per type and
// thread, and a record of many member types keeps them all.
#include <array>
#include <cstddef>
#include <cstdint>
#include <typeinfo>

namespace kestrova {

// Entry: a struct with a `const std::type_info* type` member. At most Size entries; a new type takes a
// free entry, or the oldest one.
template <class Entry, std::size_t Size = 64> class TypeCastTable {
    static_assert(Size > 0 && Size < 256, "slots hold an entry number in one byte");

public:
    // The entry of type; a new one is reset, given the type and handed to fill. Valid until the next
    // call (a new type may take the entry).
    template <class Fill> const Entry& find(const std::type_info& type, Fill&& fill) {
        // The same type mostly has the same type_info object: a slot by its address names the entry
        // last found for it; then the entries are compared by address, then by name.
        unsigned char& slot = slots_[(reinterpret_cast<std::uintptr_t>(&type) >> 4) % slots_.size()];
        if (slot && entries_[slot - 1u].type == &type)
            return entries_[slot - 1u];
        for (std::size_t i = 0; i < count_; ++i) {
            if (entries_[i].type == &type) {
                slot = static_cast<unsigned char>(i + 1);
                return entries_[i];
            }
        }
        for (std::size_t i = 0; i < count_; ++i) {
            if (*entries_[i].type == type) {
                slot = static_cast<unsigned char>(i + 1);
                return entries_[i];
            }
        }
        const std::size_t entry = count_ < Size ? count_++ : next_++ % Size;
        slot = static_cast<unsigned char>(entry + 1);
        Entry& e = entries_[entry];
        e = Entry();
        e.type = &type;
        fill(e);
        return e;
    }

private:
    std::array<Entry, Size> entries_{};
    std::array<unsigned char, 2 * Size> slots_{}; // entry + 1 by type_info address, 0 for none
    std::size_t count_ = 0;
    std::size_t next_ = 0;
};

} // namespace kestrova
