#pragma once
// What the keynote preference classes share in their member tables: the lookup of a tag among the member
// tags in member order, and a value proxy made enabled or not.
#include "Src/Environment/String.h"
#include "shipping/XMLProxies.h"

#include <cstddef>

namespace keynotes::prefs {

// The index of tag among tags; -1 when it is none of them.
template <std::size_t N> int memberIndex(const kestrova::String& tag, const char* const (&tags)[N]) {
    for (std::size_t i = 0; i < N; ++i) {
        if (tag == tags[i])
            return int(i);
    }
    return -1;
}

template <class T> kestrova::Shipping* proxy(T* member, const char* tag, bool enabled = true) {
    auto* made = new kestrova::XMLTypeProxy<T>(member, tag);
    made->setEnabled(enabled);
    return made;
}

} // namespace keynotes::prefs
