#pragma once
// Freed blocks kept per thread and handed out again to the next allocation of the same size, for objects
// a road makes and lets go many times in a row (an element read's memo stores, the add-ons' element
// classes). Each Tag keeps its own blocks, matched by their exact size; a block given back when the
// thread's blocks are full, or after they were destroyed at the thread's exit, goes to the heap.
#include <cstddef>
#include <new>

namespace kestrova {

template <class Tag, int Most = 8> class KeptBlocks {
public:
    // A kept block of exactly size bytes, or null.
    [[gnu::hot]] static void* takeKept(std::size_t size) noexcept {
        if (gone)
            return nullptr;
        Blocks& k = blocks;
        for (int i = k.count; i-- > 0;) {
            if (k.sizes[i] != size)
                continue;
            void* block = k.blocks[i];
            --k.count;
            k.blocks[i] = k.blocks[k.count];
            k.sizes[i] = k.sizes[k.count];
            return block;
        }
        return nullptr;
    }
    // A kept block, else one of the heap (std::bad_alloc as new throws it).
    [[gnu::hot]] static void* take(std::size_t size) {
        if (void* block = takeKept(size))
            return block;
        return ::operator new(size);
    }
    // The same, null where the heap has none.
    static void* tryTake(std::size_t size) noexcept {
        if (void* block = takeKept(size))
            return block;
        return ::operator new(size, std::nothrow);
    }
    // Keeps a block taken for size bytes, or frees it.
    [[gnu::hot]] static void give(void* block, std::size_t size) noexcept {
        if (!block)
            return;
        if (!gone) {
            Blocks& k = blocks;
            if (k.count < Most) {
                k.blocks[k.count] = block;
                k.sizes[k.count] = size;
                ++k.count;
                return;
            }
        }
        ::operator delete(block);
    }

private:
    struct Blocks {
        void* blocks[Most];
        std::size_t sizes[Most];
        int count = 0;
        ~Blocks() {
            gone = true;
            while (count > 0)
                ::operator delete(blocks[--count]);
        }
    };
    static inline thread_local bool gone = false;
    static inline thread_local Blocks blocks;
};

} // namespace kestrova
