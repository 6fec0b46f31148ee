#pragma once
// ParameterPositions: where a fixed set of names stands in parameter lists, for a reader that asks the
// same few names of many lists of a few layouts (the placed elements of a handful of parts). It keeps the
// positions of each name layout it has met (ParameterNameLayout): a list of a kept layout takes its
// positions without a name read, and they are always those findIndex gives.
#include <cstdint>
#include <memory>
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
    // the next find.
    const std::vector<std::uint64_t>& find(const ParameterList& list);
    // The parameter of the name (its place among the names) in the list as it now is, given the position
    // find gave for it: the one findIndex finds, null when the list has none of that name.
    Parameter* confirm(ParameterList& list, std::size_t name, std::uint64_t position) const;

private:
    struct Wanted {
        ParameterName name;
        std::string folded;
        bool wellFormed = false;
    };
    struct Layout {
        std::shared_ptr<const ParameterNameLayout> names;
        std::vector<std::uint64_t> positions;
    };

    // Enough for the parts of one schedule; a list of yet another layout is searched each time.
    static constexpr std::size_t MaxLayouts = 32;
    std::vector<Wanted> wanted;
    std::vector<Layout> layouts;
    std::vector<std::uint64_t> found;
};

} // namespace kestrova
