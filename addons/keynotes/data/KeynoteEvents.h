#pragma once
// The product's command events: category 'KNDE', one kind per command of the menu and the tools.
#include "Src/Environment/Event.h"

namespace keynotes {

constexpr std::uint32_t kCategory = kestrova::fourCC("KNDE");

namespace kind {
constexpr std::uint32_t Palette = kestrova::fourCC("KNPE");
constexpr std::uint32_t RepeatLabel = kestrova::fourCC("KNPL");
constexpr std::uint32_t LabelAttributes = kestrova::fourCC("PLAT");
constexpr std::uint32_t AuditLabels = kestrova::fourCC("AKNE");
constexpr std::uint32_t CreateSchedule = kestrova::fourCC("CSDE");
constexpr std::uint32_t AddToSchedule = kestrova::fourCC("ATSE");
constexpr std::uint32_t UpdateSchedules = kestrova::fourCC("USDE");
constexpr std::uint32_t TemplateSchedule = kestrova::fourCC("MDSE");
constexpr std::uint32_t Manager = kestrova::fourCC("MNGE");
constexpr std::uint32_t TextCase = kestrova::fourCC("PRDE");
constexpr std::uint32_t Import = kestrova::fourCC("IKNE");
constexpr std::uint32_t Link = kestrova::fourCC("LKNE");
constexpr std::uint32_t Export = kestrova::fourCC("EKNE");
constexpr std::uint32_t ExportReferences = kestrova::fourCC("EKNR");
// The project's data is in the older form: the migration is asked for.
constexpr std::uint32_t RequestMigration = kestrova::fourCC("RSME");
// The migration command of the add-on itself, called from the host's event loop.
constexpr std::uint32_t Migrate = kestrova::fourCC("MJSE");
} // namespace kind

} // namespace keynotes
