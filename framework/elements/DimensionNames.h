#pragma once
// The text names of the dimension enumerations: a table indexed by the host's code.
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace kestrova::dimensionnames {

// The name of a code; null outside the table.
template <std::size_t N> const char* nameOf(const char* const (&names)[N], std::int32_t code) {
    return code >= 0 && std::size_t(code) < N ? names[code] : nullptr;
}

// The code of a name; false (value unchanged) for a text not in the table.
template <std::size_t N, class Enum> bool codeOf(const char* const (&names)[N], const char* name, Enum& value) {
    if (!name)
        return false;
    for (std::size_t i = 0; i < N; ++i)
        if (std::strcmp(names[i], name) == 0) {
            value = Enum(i);
            return true;
        }
    return false;
}

} // namespace kestrova::dimensionnames
