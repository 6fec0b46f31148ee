#pragma once
// What the keynote preference classes share in their member tables: the lookup of a tag among the member
// tags in member order, and a value proxy made enabled or not.
#include "Src/Environment/String.h"
#include "shipping/Package.h"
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

namespace keynotes::prefs {

// Package::assign for a package of class P: the values of other, when it is a P, through take (which
// copies every member, those held only in memory included: a read that fails gives a package back what
// it held through this).
template <class P, class Take> bool assignAs(P& self, const kestrova::Package& other, Take take) {
    const auto* from = dynamic_cast<const P*>(&other);
    if (!from)
        return false;
    if (from != &self)
        take(*from);
    return true;
}

} // namespace keynotes::prefs
