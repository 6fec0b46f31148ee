#pragma once
// The add-on's own command events: category 'ATME', one kind per menu command.
#include "Src/Environment/Event.h"

#include <cstdint>

namespace electrical {

constexpr std::uint32_t kCategory = kestrova::fourCC("ATME");

namespace kind {
constexpr std::uint32_t PlateSelector = kestrova::fourCC("DLCE");
constexpr std::uint32_t PlaceCircuit = kestrova::fourCC("DLSE");
constexpr std::uint32_t UpdateCircuit = kestrova::fourCC("DUCI");
} // namespace kind

} // namespace electrical
