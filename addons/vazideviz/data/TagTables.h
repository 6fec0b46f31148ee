#pragma once
// What the add-on's packages share for their members' tags and their word-valued members.
#include "Src/Environment/NumberText.h"
#include "Src/Environment/String.h"

#include <cstddef>
#include <cstdint>

namespace halvenk {

// The index of tag among tags; -1 when it is none of them.
template <std::size_t N> int indexOfTag(const kestrova::String& tag, const char* const (&tags)[N]) {
    for (std::size_t i = 0; i < N; ++i)
        if (tag == tags[i])
            return int(i);
    return -1;
}

// value clamped into 0 to top.
inline std::int32_t clampedInto(std::int32_t value, std::int32_t top) {
    return value < 0 ? 0 : value > top ? top : value;
}

// The number of one of the words; else a whole number from 0 to lastNumber; else fallback.
template <std::size_t N>
std::int32_t readWord(const kestrova::String& text, const char* const (&words)[N], std::int32_t fallback,
                      std::int32_t lastNumber) {
    const int word = indexOfTag(text, words);
    if (word >= 0)
        return word;
    const kestrova::ParseResult<int> number = kestrova::parseInt(text);
    return number.valid && number.value >= 0 && number.value <= lastNumber ? number.value : fallback;
}

} // namespace halvenk
