#pragma once
// The product's command events: category 'TMBE', one kind per command of the menu, the palette, the
// Schedule Manager and the tools.
#include "Src/Environment/Event.h"

#include <cstdint>

namespace joinery {

constexpr std::uint32_t kCategory = kestrova::fourCC("TMBE");

namespace kind {
constexpr std::uint32_t EditSchedules = kestrova::fourCC("ESDE");
constexpr std::uint32_t UpdateSchedules = kestrova::fourCC("CSHE");
constexpr std::uint32_t EditNotes = kestrova::fourCC("EDSN");
constexpr std::uint32_t NotesPalette = kestrova::fourCC("SNPE");
constexpr std::uint32_t NotesToModel = kestrova::fourCC("NTME");
constexpr std::uint32_t Redimension = kestrova::fourCC("UDME");
constexpr std::uint32_t Repair = kestrova::fourCC("RJNE");
// The project's data is in the older form: the migration of its schedules is asked for.
constexpr std::uint32_t RequestMigration = kestrova::fourCC("RSME");
constexpr std::uint32_t ExtractNotes = kestrova::fourCC("EXNE");
constexpr std::uint32_t SelectNotes = kestrova::fourCC("SBTE");
// The migration command of the add-on itself (a host command code, no event).
constexpr std::uint32_t Migrate = kestrova::fourCC("MJSE");
// The automatic rebuild of a schedule whose worksheet came to the front (a host command code, no event).
constexpr std::uint32_t AutoRebuild = kestrova::fourCC("ARBE");
} // namespace kind

} // namespace joinery
