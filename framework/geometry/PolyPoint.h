#pragma once
// PolyPoint: a polygon vertex with the sweep of the edge that ends at it (the edge from the
// previous vertex) and a vertex id. A sweep within 1e-5 of 0 means a straight edge.
#include "geometry/CadPoint.h"
#include "geometry/Tolerance.h"

#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
#define KESTROVA_POINT_POOL 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KESTROVA_POINT_POOL 0
#endif
#endif
#ifndef KESTROVA_POINT_POOL
#define KESTROVA_POINT_POOL 1
#endif

namespace kestrova {

class Line;

namespace detail {
// One thread's vertex slots: a stack of free ones, then the untouched rest of its newest slab.
struct PointPool {
    void** free = nullptr;
    std::size_t count = 0;
    std::size_t capacity = 0;
    unsigned char* next = nullptr;
    unsigned char* end = nullptr;
    bool closed = false; // the thread has handed its slots over (it is ending)
};
#if KESTROVA_POINT_POOL
extern thread_local constinit PointPool pointPool;
// The slow paths: a new slab or the slots exited threads left; room for more free slots.
void* takePointSlot(PointPool& pool);
void givePointSlot(PointPool& pool, void* slot) noexcept;
#endif
// Many vertex slots at once, for building or dropping a contour in one step: out[0..n) receives n
// slots (the ones freed last first, then fresh ones; std::bad_alloc leaves none taken), and the slots
// of an array go back (nulls skipped). Under AddressSanitizer each slot is a heap allocation of its own.
void takePointSlots(void** out, std::size_t n);
void givePointSlots(void* const* slots, std::size_t n) noexcept;
} // namespace detail

// Final: vertices are deleted without a virtual call, so that dropping a polygon need not read them.
class PolyPoint final : public CadPoint {
public:
    double sweep = 0.0;
    int id = 0;

    PolyPoint() = default;
    PolyPoint(const CadPoint& point, double sweep, int id) : CadPoint(point), sweep(sweep), id(id) {}
    PolyPoint(const hostapi::Coord& coord, double sweep, int id) : CadPoint(coord, 0.0), sweep(sweep), id(id) {}
    PolyPoint(const PolyPoint&) = default;
    PolyPoint& operator=(const PolyPoint&) = default;
    using CadPoint::operator=;
    ~PolyPoint() override = default;

    // Vertices come from a per-thread pool of slabs rather than one malloc each: a polygon of many
    // vertices is made and dropped in a few slab allocations, and its vertices lie side by side. A
    // vertex may be deleted on any thread. Under AddressSanitizer every vertex comes from the global
    // heap, so that misuse is still caught.
    static void* operator new(std::size_t size);
    static void operator delete(void* memory, std::size_t size) noexcept;

    PolyPoint* clone() const override;
    double distance2D(const CadPoint& other) const override;

    double getSweep() const { return sweep; }
    void setSweep(double value) { sweep = value; }
    int getId() const { return id; }
    void setId(int value) { id = value; }
    bool isArc() const;

    // Makes this vertex the end of an arc whose centre is the line's start and whose start point
    // is the line's end.
    void setSweepFromChord(const Line& centreToStart);
    // Makes this vertex the end of an arc that leaves the line's end tangentially.
    void setSweepFromTangent(const Line& tangent);
};

#if KESTROVA_POINT_POOL
inline void* PolyPoint::operator new(std::size_t size) {
    if (size != sizeof(PolyPoint))
        return ::operator new(size);
    detail::PointPool& pool = detail::pointPool;
    if (pool.count != 0) {
        // A slot freed long ago is mostly out of the cache: the one taken a few calls later is
        // fetched now, so that filling a polygon does not wait on each slot's memory in turn.
        constexpr std::size_t ahead = 8;
        if (pool.count > ahead)
            __builtin_prefetch(pool.free[pool.count - 1 - ahead], 1);
        return pool.free[--pool.count];
    }
    if (pool.next != pool.end) {
        void* slot = pool.next;
        pool.next += sizeof(PolyPoint);
        return slot;
    }
    return detail::takePointSlot(pool);
}

inline void PolyPoint::operator delete(void* memory, std::size_t size) noexcept {
    if (!memory)
        return;
    if (size != sizeof(PolyPoint)) {
        ::operator delete(memory, size);
        return;
    }
    detail::PointPool& pool = detail::pointPool;
    if (pool.count == pool.capacity)
        detail::givePointSlot(pool, memory);
    else
        pool.free[pool.count++] = memory;
}
#else
inline void* PolyPoint::operator new(std::size_t size) {
    return ::operator new(size);
}

inline void PolyPoint::operator delete(void* memory, std::size_t size) noexcept {
    ::operator delete(memory, size);
}
#endif

} // namespace kestrova
