#pragma once
// Slabs: storage for the many small objects of a text table (fields, records). Objects of one class are cut
// from shared slabs, and each one can still be deleted alone, in any order and on any thread.
//
// Slabs are SlabBytes aligned to their size, so an object finds its slab by its address. A slab's count
// starts at every slot plus one for the thread cutting from it; when the thread moves on, it gives back the
// slots it did not cut and its own one, and each object deleted gives back its slot. The slab goes when the
// count reaches 0.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <new>

namespace kestrova::detail {

template <class T> class Slabs {
public:
    static void* take() {
        if (cutter.cut == SlotsPerSlab)
            return takeFromNewSlab();
        return reinterpret_cast<char*>(cutter.slab) + FirstSlot + SlotBytes * cutter.cut++;
    }

    static void give(void* object) noexcept {
        const auto address = reinterpret_cast<std::uintptr_t>(object);
        release(reinterpret_cast<Header*>(address & ~std::uintptr_t(SlabBytes - 1)), 1);
    }

private:
    static constexpr std::size_t SlabBytes = std::size_t(1) << 15;
    static constexpr std::size_t SlotBytes = (sizeof(T) + alignof(T) - 1) / alignof(T) * alignof(T);

    struct alignas(std::max_align_t) Header {
        std::atomic<std::size_t> count;
    };

    static constexpr std::size_t FirstSlot =
        (sizeof(Header) + alignof(std::max_align_t) - 1) / alignof(std::max_align_t) * alignof(std::max_align_t);
    static constexpr std::size_t SlotsPerSlab = (SlabBytes - FirstSlot) / SlotBytes;

    // The slab a thread cuts from. Plain data, so reaching it costs no guard; the object that gives the
    // slab back when the thread ends is reached only when a new slab is cut.
    struct Cutter {
        Header* slab;
        std::size_t cut;
    };
    struct Retirement {
        bool armed = false;
        ~Retirement() { retire(); }
    };
    static constinit inline thread_local Cutter cutter{nullptr, SlotsPerSlab};
    static inline thread_local Retirement retirement;

    static void release(Header* slab, std::size_t slots) noexcept {
        if (slab->count.fetch_sub(slots, std::memory_order_acq_rel) == slots) {
            slab->~Header();
            ::operator delete(static_cast<void*>(slab), std::align_val_t(SlabBytes));
        }
    }

    static void retire() noexcept {
        if (cutter.slab)
            release(cutter.slab, SlotsPerSlab - cutter.cut + 1);
        cutter.slab = nullptr;
        cutter.cut = SlotsPerSlab;
    }

    [[gnu::noinline]] static void* takeFromNewSlab() {
        retirement.armed = true;
        retire();
        void* block = ::operator new(SlabBytes, std::align_val_t(SlabBytes));
        cutter.slab = new (block) Header{{SlotsPerSlab + 1}};
        cutter.cut = 1;
        return reinterpret_cast<char*>(cutter.slab) + FirstSlot;
    }
};

} // namespace kestrova::detail
