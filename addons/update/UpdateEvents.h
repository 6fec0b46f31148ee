#pragma once
// The update add-on's events (category 'CHKE'): the check for updates by hand and at start-up, the tip
// of the day by hand and at start-up, and the preferences.
#include "Src/Environment/Event.h"

#include <cstdint>

namespace update {

constexpr std::uint32_t kCategory = kestrova::fourCC("CHKE");

namespace kind {
constexpr std::uint32_t CheckForUpdates = kestrova::fourCC("CUPE");
constexpr std::uint32_t AutoCheckForUpdates = kestrova::fourCC("ACUE");
constexpr std::uint32_t TipOfTheDay = kestrova::fourCC("TODE");
constexpr std::uint32_t AutoTipOfTheDay = kestrova::fourCC("ATDE");
constexpr std::uint32_t EditPreferences = kestrova::fourCC("EPRE");
} // namespace kind

} // namespace update
