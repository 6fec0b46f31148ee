#pragma once
// The input of a fuzz target read front to back: bytes (zeros past its end) and reals that are mostly
// small values, and with the first byte's top bit set any 8 bytes (NaN and infinities too).
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace fuzzinput {

class Input {
public:
    Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    std::uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
    // Mostly a small value; with the first byte's top bit set any 8 bytes (NaN and infinities too).
    double real() {
        const std::uint8_t first = byte();
        if (!(first & 0x80))
            return double(std::int8_t(first << 1) / 2) / 8.0;
        std::uint8_t bytes[8];
        for (std::uint8_t& b : bytes)
            b = byte();
        double value;
        std::memcpy(&value, bytes, sizeof value);
        return value;
    }
    bool done() const { return at_ >= size_; }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

} // namespace fuzzinput
