#pragma once
// ParameterPositions: where a fixed set of names stands in parameter lists, for a reader that asks the
// same few names of many lists of a few layouts (the placed elements of a handful of parts). It keeps the
// layouts it has searched: each position's folded-name hash and the names' positions. A list whose
// positions hash as a kept layout's takes that layout's positions after a byte check of each found name;
// any other list is searched name by name. A layout is kept only when hashes alone rule out a name
// elsewhere in it (every name well-formed, no other position with a wanted name's hash), so the
// positions are always those findIndex gives.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "libraryparts/ParameterList.h"

namespace kestrova {

class ParameterPositions {
public:
    explicit ParameterPositions(const std::vector<std::string_view>& names);
    ParameterPositions(const ParameterPositions&) = delete;
    ParameterPositions& operator=(const ParameterPositions&) = delete;

    // One position per name, in the order given: the first parameter of that name with letter case
    // folded, ParameterList::NoPosition when there is none. A memo's list is loaded first. Valid until
    // the next find. The names of the bits set in unchecked (bit i: the i-th name) may be given
    // unchecked: the caller takes the parameter at such a position through confirm.
    const std::vector<std::uint64_t>& find(const ParameterList& list, std::uint32_t unchecked = 0);
    // The parameter of the name (its place among the names) in the list as find left it, given the
    // position find gave for it; null when the list has none of that name.
    Parameter* confirm(ParameterList& list, std::size_t name, std::uint64_t position) const;

private:
    struct Wanted {
        ParameterName name;
        std::string folded;
        std::uint64_t hash = 0;
        bool wellFormed = false;
        bool ascii = false; // folded is ASCII
    };
    struct Layout {
        std::vector<std::uint64_t> hashes;
        std::vector<std::uint64_t> positions;
    };
    // Whether the parameter at the position bears the name (its place among the names).
    bool isAt(const ParameterList& list, std::size_t name, std::uint64_t at) const;
    // Searched name by name; the layout kept when it may serve again.
    const std::vector<std::uint64_t>& search(const ParameterList& list, bool wellFormed);

    // Enough for the parts of one schedule; a list of yet another layout is searched each time.
    static constexpr std::size_t MaxLayouts = 32;
    std::vector<Wanted> wanted;
    std::vector<Layout> layouts;
    std::vector<std::uint64_t> seen;
    std::vector<std::uint64_t> found;
};

} // namespace kestrova
