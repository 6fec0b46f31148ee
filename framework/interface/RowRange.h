#pragma once
// The clamps the row-holding controls (ListControl, ListViewControl) apply to a position and a count
// before they touch their host item.
#include <algorithm>
#include <cstdint>

namespace kestrova {

// Insertion: a position past the end pads the count up to it and starts at the end; a negative
// position shortens the count and starts at 0.
inline void clampInsert(std::int32_t& position, std::int32_t& n, std::int32_t size) {
    if (position > size) {
        n += position - size;
        position = size;
    } else if (position < 0) {
        n += position;
        position = 0;
    }
}

// Deletion: false when nothing is to be deleted; otherwise the range lies within the size.
inline bool clampDelete(std::int32_t& position, std::int32_t& n, std::int32_t size) {
    if (position >= size)
        return false;
    if (position < 0) {
        n += position;
        position = 0;
    }
    n = std::min(n, size - position);
    return n > 0;
}

} // namespace kestrova
