#pragma once
// The stand-in's clock and Guid source: both deterministic, both set by tests (the runner lets the clock run).
#include <chrono>
#include <cstdint>

#include "hostapi/Guid.h"

namespace standin {

// Microseconds since 1970-01-01 00:00:00 UTC, with a fixed time zone. Starts at 2024-01-01 00:00:00
// UTC, offset 0, and moves only when told to (set, advance) or, with a step, by that step on each read.
// A running clock (the runner's) starts at the system's time and moves with the system's steady clock.
class Clock {
public:
    static constexpr std::int64_t DefaultStart = 1704067200LL * 1000000LL;
    std::int64_t now() {
        const std::int64_t t = now_ + (running_ ? steadyMicroseconds() - runningSince_ : 0);
        now_ += step_;
        return t;
    }
    void set(std::int64_t microseconds) {
        now_ = microseconds;
        running_ = false;
    }
    // From now on the clock reads the system's time and runs (set stops it again).
    void run() {
        now_ =
            std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::system_clock::now().time_since_epoch())
                .count();
        runningSince_ = steadyMicroseconds();
        running_ = true;
    }
    bool running() const { return running_; }
    void advance(std::int64_t microseconds) { now_ += microseconds; }
    void setStep(std::int64_t microseconds) { step_ = microseconds; }
    int utcOffsetMinutes() const { return utcOffset_; }
    void setUtcOffsetMinutes(int minutes) { utcOffset_ = minutes; }

private:
    static std::int64_t steadyMicroseconds() {
        return std::chrono::duration_cast<std::chrono::microseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }
    std::int64_t now_ = DefaultStart;
    std::int64_t step_ = 0;
    int utcOffset_ = 0;
    bool running_ = false;
    std::int64_t runningSince_ = 0;
};

// Guids from a seed: the n-th Guid is splitmix64(seed, 2n) and splitmix64(seed, 2n + 1) with the
// version-4 and variant bits set, so one seed always gives the same sequence. Their order is the
// Guid order of hostapi/Guid.h (high, then low), not the order of generation.
class GuidGenerator {
public:
    explicit GuidGenerator(std::uint64_t seed = 1) : seed_(seed) {}
    void reseed(std::uint64_t seed) {
        seed_ = seed;
        counter_ = 0;
    }
    hostapi::Guid next();
    std::uint64_t generated() const { return counter_; }

private:
    std::uint64_t seed_;
    std::uint64_t counter_ = 0;
};

} // namespace standin
