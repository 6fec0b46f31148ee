/*
 * Makes each Guid by hashing the seed with a counter, so reseeding replays the same sequence.
 */
#include "standin/Clock.h"

namespace standin {

static std::uint64_t splitmix64(std::uint64_t x) {
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

hostapi::Guid GuidGenerator::next() {
    const std::uint64_t n = counter_++;
    hostapi::Guid g;
    // The factor sets neighbouring seeds about 2^40 inputs apart, so their sequences do not soon
    // meet.
    g.high = splitmix64(seed_ * 0x100000001B3ull + 2 * n);
    g.low = splitmix64(seed_ * 0x100000001B3ull + 2 * n + 1);
    g.high = (g.high & ~0xF000ull) | 0x4000ull;               // version 4
    g.low = (g.low & ~(0xC000ull << 48)) | (0x8000ull << 48); // variant 10
    return g;
}

} // namespace standin
