#include "geometry/PolyPoint.h"

#include "geometry/InterPoint.h"
#include "geometry/Line.h"
#include "geometry/LinearEquation.h"
#include "geometry/Tolerance.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <new>
#include <vector>

namespace kestrova {

#if KESTROVA_POINT_POOL
namespace detail {

thread_local constinit PointPool pointPool;

namespace {

constexpr std::size_t kSlotSize = sizeof(PolyPoint);
constexpr std::size_t kSlotsPerSlab = 4096;
static_assert(kSlotSize % alignof(PolyPoint) == 0);

// The slabs of every thread and the slots that exited threads left free. Slabs live as long as the
// program: a slot freed on another thread than the one that made it joins that thread's free slots.
struct Shared {
    std::mutex mutex;
    std::vector<std::unique_ptr<unsigned char[]>> slabs;
    std::vector<void*> free;
};

Shared& shared() {
    static Shared* state = new Shared; // never destroyed: vertices may be freed during exit
    return *state;
}

// Hands the thread's free slots (and the unused rest of its slab) to the shared list at thread exit.
struct Handover {
    bool armed = false;
    ~Handover() {
        PointPool& pool = pointPool;
        Shared& state = shared();
        std::lock_guard<std::mutex> lock(state.mutex);
        try {
            state.free.insert(state.free.end(), pool.free, pool.free + pool.count);
            for (; pool.next != pool.end; pool.next += kSlotSize)
                state.free.push_back(pool.next);
        } catch (...) {
            // Without memory for their records the slots stay unused.
        }
        std::free(pool.free);
        pool = PointPool();
        // Vertices deleted later on this thread (by destructors of the exit) go to the shared list.
        pool.closed = true;
    }
};
thread_local Handover handover;

} // namespace

void* takePointSlot(PointPool& pool) {
    if (!pool.closed)
        handover.armed = true;
    Shared& state = shared();
    std::lock_guard<std::mutex> lock(state.mutex);
    if (!state.free.empty()) {
        // A batch of the slots that ended threads left, so that the next takes need no lock.
        void* slot = state.free.back();
        state.free.pop_back();
        std::size_t batch = std::min(state.free.size(), kSlotsPerSlab);
        if (batch > pool.capacity && !pool.closed) {
            if (auto* grown = static_cast<void**>(std::realloc(pool.free, batch * sizeof(void*)))) {
                pool.free = grown;
                pool.capacity = batch;
            }
        }
        batch = std::min(batch, pool.capacity);
        std::copy(state.free.end() - static_cast<std::ptrdiff_t>(batch), state.free.end(), pool.free);
        pool.count = batch;
        state.free.resize(state.free.size() - batch);
        return slot;
    }
    state.slabs.emplace_back(new unsigned char[kSlotSize * kSlotsPerSlab]);
    pool.next = state.slabs.back().get() + kSlotSize;
    pool.end = state.slabs.back().get() + kSlotSize * kSlotsPerSlab;
    return state.slabs.back().get();
}

void givePointSlot(PointPool& pool, void* slot) noexcept {
    const std::size_t capacity = pool.capacity ? pool.capacity * 2 : kSlotsPerSlab;
    void** grown = nullptr;
    if (!pool.closed) {
        handover.armed = true;
        grown = static_cast<void**>(std::realloc(pool.free, capacity * sizeof(void*)));
    }
    if (grown) {
        pool.free = grown;
        pool.capacity = capacity;
        pool.free[pool.count++] = slot;
        return;
    }
    Shared& state = shared();
    std::lock_guard<std::mutex> lock(state.mutex);
    try {
        state.free.push_back(slot);
    } catch (...) {
        // Without memory for its record the slot stays unused.
    }
}

void takePointSlots(void** out, std::size_t n) {
    PointPool& pool = pointPool;
    std::size_t k = 0;
    try {
        while (k < n) {
            if (pool.count != 0) {
                const std::size_t batch = std::min(n - k, pool.count);
                void** top = pool.free + pool.count;
                for (std::size_t j = 0; j < batch; ++j)
                    out[k + j] = top[-1 - std::ptrdiff_t(j)];
                pool.count -= batch;
                k += batch;
            } else if (pool.next != pool.end) {
                out[k++] = pool.next;
                pool.next += kSlotSize;
            } else {
                out[k++] = takePointSlot(pool);
            }
        }
    } catch (...) {
        givePointSlots(out, k);
        throw;
    }
}

void givePointSlots(void* const* slots, std::size_t n) noexcept {
    PointPool& pool = pointPool;
    std::size_t k = 0;
    while (k < n) {
        if (pool.count == pool.capacity) {
            // The single path grows the stack (or hands the slot to the shared list).
            if (slots[k])
                givePointSlot(pool, slots[k]);
            ++k;
            continue;
        }
        const std::size_t room = std::min(n - k, pool.capacity - pool.count);
        void** top = pool.free + pool.count;
        std::size_t put = 0;
        for (std::size_t j = 0; j < room; ++j) {
            top[put] = slots[k + j];
            put += slots[k + j] != nullptr;
        }
        pool.count += put;
        k += room;
    }
}

} // namespace detail
#else
namespace detail {

void takePointSlots(void** out, std::size_t n) {
    std::size_t k = 0;
    try {
        for (; k < n; ++k)
            out[k] = ::operator new(sizeof(PolyPoint));
    } catch (...) {
        givePointSlots(out, k);
        throw;
    }
}

void givePointSlots(void* const* slots, std::size_t n) noexcept {
    for (std::size_t k = 0; k < n; ++k)
        if (slots[k])
            ::operator delete(slots[k], sizeof(PolyPoint));
}

} // namespace detail
#endif

PolyPoint* PolyPoint::clone() const {
    return new PolyPoint(*this);
}

double PolyPoint::distance2D(const CadPoint& other) const {
    return CadPoint::distance2D(other);
}

bool PolyPoint::isArc() const {
    return std::fabs(sweep) > kTolerance;
}

void PolyPoint::setSweepFromChord(const Line& centreToStart) {
    const CadPoint& centre = centreToStart.start;
    const CadPoint& startPoint = centreToStart.end;
    double radius = centre.CadPoint::distance2D(startPoint);
    if (CadPoint::operator==(startPoint)) {
        sweep = kTwoPi;
        return;
    }
    double d = startPoint.CadPoint::distance2D(*this);
    // A chord a rounding step longer than the diameter is the half circle, never NaN.
    double ratio = radius > 0.0 ? std::clamp(d / (2.0 * radius), -1.0, 1.0) : 1.0;
    sweep = 2.0 * std::asin(ratio);
    auto equation = LinearEquation::makeFromLine(centreToStart);
    if (equation && equation->classifyPoint(*this, kTolerance) == position::Inside)
        sweep = -sweep;
}

void PolyPoint::setSweepFromTangent(const Line& tangent) {
    auto equation = LinearEquation::makeFromLine(tangent);
    int side = equation ? equation->classifyPoint(*this, kTolerance) : position::None;
    if (side != position::Outside && side != position::Inside) {
        sweep = 0.0;
        return;
    }
    double theta = normalisedAngle(tangent.end.angleTo(*this) - tangent.getAngle());
    sweep = side == position::Outside ? 2.0 * theta : -2.0 * (kTwoPi - theta);
}

} // namespace kestrova
