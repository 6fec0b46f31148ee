#include "shipping/TextField.h"

#include <atomic>
#include <cstdint>
#include <locale>
#include <new>
#include <sstream>
#include <string>

namespace kestrova {
namespace {

template <class T> void extract(const String& text, T& value) {
    std::istringstream in(std::string(text.getText(), static_cast<std::size_t>(text.getByteLength())));
    in.imbue(std::locale::classic());
    in >> value;
}

template <class T> void insert(String& text, T value) {
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out << value;
    const std::string s = out.str();
    text.assign(s.data(), static_cast<int>(s.size()));
}

// Fields are cut from slabs of SlabBytes aligned to their size, so a field finds its slab by its address.
// The slab's count starts at every slot plus one for the thread cutting from it; when the thread moves
// on, it gives back the slots it did not cut and its own one, and each field deleted gives back its
// slot (from any thread). The slab goes when the count reaches 0.
constexpr std::size_t SlabBytes = std::size_t(1) << 15;
constexpr std::size_t SlotBytes =
    (sizeof(TextField) + alignof(TextField) - 1) / alignof(TextField) * alignof(TextField);

struct alignas(std::max_align_t) SlabHeader {
    std::atomic<std::size_t> count;
};

constexpr std::size_t FirstSlot =
    (sizeof(SlabHeader) + alignof(std::max_align_t) - 1) / alignof(std::max_align_t) * alignof(std::max_align_t);
constexpr std::size_t SlotsPerSlab = (SlabBytes - FirstSlot) / SlotBytes;

void release(SlabHeader* slab, std::size_t slots) {
    if (slab->count.fetch_sub(slots, std::memory_order_acq_rel) == slots) {
        slab->~SlabHeader();
        ::operator delete(static_cast<void*>(slab), std::align_val_t(SlabBytes));
    }
}

struct Cutter {
    SlabHeader* slab = nullptr;
    std::size_t cut = 0;
    ~Cutter() { retire(); }
    void retire() {
        if (slab)
            release(slab, SlotsPerSlab - cut + 1);
        slab = nullptr;
    }
    void* take() {
        if (!slab || cut == SlotsPerSlab) {
            retire();
            void* block = ::operator new(SlabBytes, std::align_val_t(SlabBytes));
            slab = new (block) SlabHeader{{SlotsPerSlab + 1}};
            cut = 0;
        }
        return reinterpret_cast<char*>(slab) + FirstSlot + SlotBytes * cut++;
    }
};

thread_local Cutter cutter;

} // namespace

void* TextField::operator new(std::size_t size) {
    if (size != sizeof(TextField))
        return ::operator new(size);
    return cutter.take();
}

void TextField::operator delete(void* field, std::size_t size) noexcept {
    if (!field)
        return;
    if (size != sizeof(TextField)) {
        ::operator delete(field);
        return;
    }
    auto address = reinterpret_cast<std::uintptr_t>(field);
    release(reinterpret_cast<SlabHeader*>(address & ~std::uintptr_t(SlabBytes - 1)), 1);
}

void TextField::get(unsigned short& value) const {
    extract(text, value);
}
void TextField::get(double& value) const {
    extract(text, value);
}
void TextField::get(unsigned int& value) const {
    extract(text, value);
}
void TextField::get(int& value) const {
    extract(text, value);
}
void TextField::get(short& value) const {
    extract(text, value);
}
void TextField::get(bool& value) const {
    extract(text, value);
}

void TextField::set(double value) {
    insert(text, value);
}
void TextField::set(unsigned int value) {
    insert(text, value);
}
void TextField::set(int value) {
    insert(text, value);
}
void TextField::set(short value) {
    insert(text, value);
}
void TextField::set(bool value) {
    insert(text, value);
}

} // namespace kestrova
