#pragma once
// The product's command events: category 'HLVK', one kind per command of the menu.
#include "Src/Environment/Event.h"

#include <cstdint>

namespace halvenk {

constexpr std::uint32_t kCategory = kestrova::fourCC("HLVK");

namespace kind {
constexpr std::uint32_t DetachAssembly = kestrova::fourCC("DEAS");
constexpr std::uint32_t GotoModelAssembly = kestrova::fourCC("GMAS");
constexpr std::uint32_t GotoPlanAssembly = kestrova::fourCC("GPAS");
constexpr std::uint32_t NewAssembly = kestrova::fourCC("NEAS");
constexpr std::uint32_t NewProfile = kestrova::fourCC("NEPF");
constexpr std::uint32_t RemoveCuts = kestrova::fourCC("RCTL");
constexpr std::uint32_t Alignment = kestrova::fourCC("ALGN");
constexpr std::uint32_t Rotate = kestrova::fourCC("ROTL");
constexpr std::uint32_t SetModelAssembly = kestrova::fourCC("SMAS");
constexpr std::uint32_t SetPlanAssembly = kestrova::fourCC("SPAS");
constexpr std::uint32_t Split = kestrova::fourCC("SPTL");
constexpr std::uint32_t UpdateAssembly = kestrova::fourCC("UPAS");
constexpr std::uint32_t ChangeProfile = kestrova::fourCC("UPPF");
constexpr std::uint32_t ExtractProfile = kestrova::fourCC("EXPF");
constexpr std::uint32_t UpdateSpots = kestrova::fourCC("USTL");
constexpr std::uint32_t DisplayOrder = kestrova::fourCC("DOTL");
constexpr std::uint32_t UpgradeProfile = kestrova::fourCC("UDPF");
constexpr std::uint32_t Swap = kestrova::fourCC("SWAP");
constexpr std::uint32_t BendProfile = kestrova::fourCC("BDPF");
constexpr std::uint32_t OffsetEnd = kestrova::fourCC("OETL");
} // namespace kind

} // namespace halvenk
