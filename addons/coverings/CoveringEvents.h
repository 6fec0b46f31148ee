#pragma once
// The product's command events: category 'COVE', one kind per command of the menu.
#include "Src/Environment/Event.h"

#include <cstdint>

namespace coverings {

constexpr std::uint32_t kCategory = kestrova::fourCC("COVE");

namespace kind {
constexpr std::uint32_t ColumnCoverings = kestrova::fourCC("PCCE");
constexpr std::uint32_t RoofCoverings = kestrova::fourCC("PRCE");
constexpr std::uint32_t SlabCoverings = kestrova::fourCC("PSCE");
constexpr std::uint32_t WallCoverings = kestrova::fourCC("PWCE");
constexpr std::uint32_t EditRoofEdges = kestrova::fourCC("EREE");
constexpr std::uint32_t UpdateCoverings = kestrova::fourCC("UPCE");
constexpr std::uint32_t RepairCoverings = kestrova::fourCC("RPCE");
} // namespace kind

} // namespace coverings
