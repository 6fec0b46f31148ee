#pragma once
// NodePool: memory for the many small blocks of one pass (container nodes, the objects they own) that
// are made one after another and mostly go together. Blocks are cut from large chunks in the order
// asked, so that what one pass makes lies side by side; a block given back is kept for the next
// request of its size class; the chunks are freed with the pool. Blocks too large or too strictly
// aligned for a size class come from the heap.
// PoolAllocator<T>: a standard allocator over a pool, or over the heap when made without one (as a
// container made by default is), so a container copied out of a pass does not depend on its pool. The
// allocator travels with the nodes on copy assignment, move and swap.
// PoolAllocated: a base for objects that a pass makes in its pool (new (pool) T(...), the pool given by
// reference, which no other new takes) and an owner later
// deletes as usual: each block remembers where it came from, so delete gives it back there (a plain new
// takes the heap). An object made in a pool lasts no longer than the pool.
#include <cstddef>
#include <memory>
#include <new>
#include <type_traits>
#include <vector>

namespace kestrova {

class NodePool {
public:
    NodePool() = default;
    NodePool(const NodePool&) = delete;
    NodePool& operator=(const NodePool&) = delete;
    ~NodePool() {
        for (std::byte* chunk : chunks_)
            ::operator delete(chunk, std::align_val_t(LineAlignment));
    }

    // Blocks of up to MaxPooled bytes are cut from the chunks; those of 256 bytes or more start a cache
    // line, so a node's first fields share the line with its links.
    static constexpr std::size_t Alignment = 16;
    static constexpr std::size_t LineAlignment = 64;
    static constexpr std::size_t MaxPooled = 1024;

    void* allocate(std::size_t bytes, std::size_t alignment) {
        if (!pooled(bytes, alignment))
            return ::operator new(bytes, std::align_val_t(alignment < Alignment ? Alignment : alignment));
        const std::size_t size = roundedSize(bytes);
        Free*& head = free_[size / Alignment - 1];
        if (head) {
            Free* block = head;
            head = block->next;
            return block;
        }
        const std::size_t line = size >= 256 ? LineAlignment : Alignment;
        std::size_t at = (used_ + line - 1) & ~(line - 1);
        if (chunks_.empty() || at + size > chunkSize_) {
            newChunk(size + line);
            at = 0;
        }
        used_ = at + size;
        return chunks_.back() + at;
    }

    void deallocate(void* block, std::size_t bytes, std::size_t alignment) noexcept {
        if (!block)
            return;
        if (!pooled(bytes, alignment)) {
            ::operator delete(block, std::align_val_t(alignment < Alignment ? Alignment : alignment));
            return;
        }
        Free*& head = free_[roundedSize(bytes) / Alignment - 1];
        head = ::new (block) Free{head};
    }

private:
    struct Free {
        Free* next;
    };
    static bool pooled(std::size_t bytes, std::size_t alignment) {
        return bytes != 0 && bytes <= MaxPooled && alignment <= Alignment;
    }
    static std::size_t roundedSize(std::size_t bytes) { return (bytes + Alignment - 1) & ~(Alignment - 1); }
    // Chunks double from 16 KiB to 1 MiB, and fit at least the block asked for.
    void newChunk(std::size_t least) {
        std::size_t size = chunks_.empty() ? FirstChunk : chunkSize_ * 2;
        if (size > LastChunk)
            size = LastChunk;
        if (size < least)
            size = least;
        chunks_.reserve(chunks_.size() + 1);
        chunks_.push_back(static_cast<std::byte*>(::operator new(size, std::align_val_t(LineAlignment))));
        chunkSize_ = size;
    }

    static constexpr std::size_t FirstChunk = std::size_t(16) << 10;
    static constexpr std::size_t LastChunk = std::size_t(1) << 20;
    std::vector<std::byte*> chunks_;
    std::size_t chunkSize_ = 0;
    std::size_t used_ = 0;
    Free* free_[MaxPooled / Alignment] = {};
};

template <class T> class PoolAllocator {
public:
    using value_type = T;
    using propagate_on_container_copy_assignment = std::true_type;
    using propagate_on_container_move_assignment = std::true_type;
    using propagate_on_container_swap = std::true_type;
    using is_always_equal = std::false_type;

    PoolAllocator() noexcept = default;
    explicit PoolAllocator(NodePool* pool) noexcept : pool_(pool) {}
    template <class U> PoolAllocator(const PoolAllocator<U>& other) noexcept : pool_(other.pool()) {}

    T* allocate(std::size_t count) {
        if (count > std::size_t(-1) / sizeof(T))
            throw std::bad_array_new_length();
        if (!pool_)
            return std::allocator<T>().allocate(count);
        return static_cast<T*>(pool_->allocate(count * sizeof(T), alignof(T)));
    }
    void deallocate(T* block, std::size_t count) noexcept {
        if (!pool_)
            std::allocator<T>().deallocate(block, count);
        else
            pool_->deallocate(block, count * sizeof(T), alignof(T));
    }
    // A copy of a container made by its copy constructor takes the heap, not its source's pool.
    PoolAllocator select_on_container_copy_construction() const noexcept { return PoolAllocator(); }

    NodePool* pool() const noexcept { return pool_; }
    template <class U> bool operator==(const PoolAllocator<U>& other) const noexcept { return pool_ == other.pool(); }

private:
    NodePool* pool_ = nullptr;
};

class PoolAllocated {
public:
    static void* operator new(std::size_t bytes) { return make(bytes, nullptr); }
    static void* operator new(std::size_t bytes, NodePool& pool) { return make(bytes, &pool); }
    static void operator delete(void* object) noexcept { release(object); }
    // Called when a constructor throws after new (pool).
    static void operator delete(void* object, NodePool&) noexcept { release(object); }

private:
    // The pool (null: the heap) and the block's size, in a header before the object that keeps the
    // object's alignment.
    struct Header {
        NodePool* pool;
        std::size_t bytes;
    };
    static constexpr std::size_t HeaderBytes = NodePool::Alignment;
    static_assert(sizeof(Header) <= HeaderBytes);

    static void* make(std::size_t bytes, NodePool* pool) {
        const std::size_t total = bytes + HeaderBytes;
        void* block = pool ? pool->allocate(total, NodePool::Alignment)
                           : ::operator new(total, std::align_val_t(NodePool::Alignment));
        ::new (block) Header{pool, total};
        return static_cast<std::byte*>(block) + HeaderBytes;
    }
    static void release(void* object) noexcept {
        if (!object)
            return;
        void* block = static_cast<std::byte*>(object) - HeaderBytes;
        const Header header = *static_cast<Header*>(block);
        if (header.pool)
            header.pool->deallocate(block, header.bytes, NodePool::Alignment);
        else
            ::operator delete(block, std::align_val_t(NodePool::Alignment));
    }
};

} // namespace kestrova
