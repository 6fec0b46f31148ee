#pragma once
// Guid: the host's 128-bit identifier, with its text form (36 upper-case hexadecimal digits in the groups
// 8-4-4-4-12, no braces); a text that is no Guid reads as the null Guid. A new Guid is the null Guid.
#include <cstddef>
#include <cstdint>

#include "Src/Environment/String.h"
#include "hostapi/Guid.h"

namespace kestrova {

class Guid {
public:
    Guid() = default;
    Guid(const hostapi::Guid& record) : record_(record) {}
    explicit Guid(const String& text) { setText(text); }

    void setText(const String& text);
    // A new value from the host's generator; the null Guid without a host.
    static Guid generate();

    bool isValid() const { return !record_.isNull(); }
    bool isNull() const { return record_.isNull(); }
    // The Guid's hash cut to 16 bits.
    std::uint16_t hash() const;
    // The text form into a caller's buffer of at least 37 bytes (the framework passes 256); returns it.
    char* toChars(char* buffer) const;
    // The text form into out (through a 256-byte buffer).
    void getText(String& out) const;
    String toString() const;

    const hostapi::Guid& getRecord() const { return record_; }
    bool operator==(const Guid& other) const { return record_ == other.record_; }
    bool operator!=(const Guid& other) const { return !(record_ == other.record_); }
    bool operator<(const Guid& other) const { return record_ < other.record_; }

private:
    hostapi::Guid record_;
};

// Hash of a whole Guid, for the unordered indexes kept beside ordered maps.
struct GuidHash {
    std::size_t operator()(const Guid& guid) const noexcept {
        const hostapi::Guid& g = guid.getRecord();
        std::uint64_t h = g.high * 0x9E3779B97F4A7C15ull ^ g.low;
        h ^= h >> 29;
        h *= 0xBF58476D1CE4E5B9ull;
        return static_cast<std::size_t>(h ^ (h >> 32));
    }
};

} // namespace kestrova
