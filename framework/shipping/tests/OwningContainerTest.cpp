// The owning containers: detaching an element by position; containers whose nodes come from a pool.
#include "shipping/List.h"
#include "shipping/NodePool.h"
#include "shipping/Package.h"
#include "shipping/Vector.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

namespace {

struct Item {
    explicit Item(int v) : value(v) {}
    Item* clone() const { return new Item(*this); }
    int value;
};

TEST(OwningContainers, TakeAtDetachesOrThrowsPastTheEnd) {
    kestrova::Vector<Item> items;
    items.push_back(new Item(1));
    items.push_back(new Item(2));
    std::unique_ptr<Item> taken(items.takeAt(0));
    EXPECT_EQ(taken->value, 1);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0]->value, 2);
    EXPECT_THROW(items.takeAt(1), std::out_of_range);
    EXPECT_THROW(items.takeAt(static_cast<std::size_t>(-1)), std::out_of_range);
    EXPECT_EQ(items.size(), 1u);
}

using kestrova::NodePool;
using kestrova::PoolAllocator;

// An owned value made in a pool, whose constructor can be made to throw.
struct Pooled : kestrova::PoolAllocated {
    explicit Pooled(int v, bool fail = false) : value(v) {
        if (fail)
            throw std::runtime_error("refused");
    }
    Pooled* clone() const { return new Pooled(*this); }
    int value;
    std::string padding = std::string(40, 'x'); // a block of its own on the heap
};

using PooledList = kestrova::List<Pooled, PoolAllocator<Pooled*>>;
using PooledMap = kestrova::Map<int, Pooled, PoolAllocator<std::pair<const int, Pooled*>>>;

TEST(NodePool, BlocksAreReusedBySizeAndLargeOrAlignedOnesTakeTheHeap) {
    NodePool pool;
    void* small = pool.allocate(24, 8);
    void* line = pool.allocate(300, 8);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(small) % NodePool::Alignment, 0u);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(line) % NodePool::LineAlignment, 0u);
    pool.deallocate(small, 24, 8);
    EXPECT_EQ(pool.allocate(32, 8), small); // the same size class
    EXPECT_NE(pool.allocate(24, 8), small);
    pool.deallocate(line, 300, 8);
    EXPECT_EQ(pool.allocate(290, 8), line);
    // Beyond the size classes and the pool's alignment: the heap, given back there.
    void* large = pool.allocate(NodePool::MaxPooled + 1, 8);
    void* aligned = pool.allocate(64, 64);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(aligned) % 64, 0u);
    pool.deallocate(large, NodePool::MaxPooled + 1, 8);
    pool.deallocate(aligned, 64, 64);
    // Many blocks fill several chunks, each block apart from the others.
    std::vector<int*> blocks;
    for (int i = 0; i < 5000; ++i) {
        blocks.push_back(static_cast<int*>(pool.allocate(48, 8)));
        *blocks.back() = i;
    }
    for (int i = 0; i < 5000; ++i)
        ASSERT_EQ(*blocks[std::size_t(i)], i);
}

TEST(NodePool, PooledContainersAndObjectsGoBackWhereTheyCameFrom) {
    NodePool pool;
    PooledMap copied;
    PooledList heapList;
    heapList.push_back(new Pooled(9));
    {
        PooledMap map{PooledMap::allocator_type(&pool)};
        PooledList list{PooledList::allocator_type(&pool)};
        list.push_back(new (pool) Pooled(1));
        list.push_back(new Pooled(2)); // the heap, in a pooled list
        EXPECT_EQ(list.get_allocator().pool(), &pool);
        map.emplace(1, new (pool) Pooled(3));
        // A constructor that throws gives its block back to the pool: the next one takes it.
        Pooled* before = new (pool) Pooled(4);
        delete before;
        EXPECT_THROW(new (pool) Pooled(5, true), std::runtime_error);
        Pooled* after = new (pool) Pooled(6);
        EXPECT_EQ(after, before);
        delete after;

        // A copy takes the heap: it outlives the pool's nodes.
        const PooledList copy(list);
        EXPECT_EQ(copy.get_allocator().pool(), nullptr);
        PooledMap mapCopy(map);
        EXPECT_EQ(mapCopy.get_allocator().pool(), nullptr);
        ASSERT_EQ(copy.size(), 2u);
        EXPECT_EQ(copy.front()->value, 1);
        // Swapping carries each list's allocator with its nodes.
        PooledList other{PooledList::allocator_type(&pool)};
        other.push_back(new (pool) Pooled(7));
        heapList.swap(other);
        EXPECT_EQ(heapList.get_allocator().pool(), &pool);
        EXPECT_EQ(other.get_allocator().pool(), nullptr);
        heapList = std::move(other);
        EXPECT_EQ(heapList.get_allocator().pool(), nullptr);
        copied.swap(mapCopy);
    }
    ASSERT_EQ(heapList.size(), 1u);
    EXPECT_EQ(heapList.front()->value, 9);
    ASSERT_EQ(copied.size(), 1u);
    EXPECT_EQ(copied.begin()->second->value, 3);
}

} // namespace
