// Host handles cut from a fuzzer's bytes: each handle is exactly as large as its bytes, so AddressSanitizer
// sees any read past one.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "Src/Environment/Memory.h"

class HandleBytes {
public:
    // lengthBytes: how many big-endian bytes give each handle's length (1 or 2); the all-ones length
    // stands for a null handle.
    HandleBytes(const std::uint8_t* data, std::size_t size, int lengthBytes)
        : data_(data), size_(size), lengthBytes_(lengthBytes) {}
    std::uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
    std::int32_t count() { return std::int8_t(byte()); }
    char** handle() {
        int length = 0;
        for (int i = 0; i < lengthBytes_; ++i)
            length = length << 8 | byte();
        if (length == (1 << (8 * lengthBytes_)) - 1)
            return nullptr;
        const int take = int(std::min<std::size_t>(std::size_t(length), size_ - at_));
        char** h = kestrova::allocateHandle(take);
        if (take > 0)
            std::memcpy(*h, data_ + at_, std::size_t(take));
        at_ += std::size_t(take);
        return h;
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
    int lengthBytes_;
};
