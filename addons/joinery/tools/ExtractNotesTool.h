#pragma once
// The migration of older notes ('TMBE', 'EXNE'): turns the notes kept on doors, windows and schedule objects into note
// presets.
#include "data/JoineryEvents.h"

#include "Src/Environment/CommandTool.h"
#include "Src/Environment/HostEvents.h"

namespace joinery {

class ExtractNotesTool : public kestrova::CommandTool {
public:
    ExtractNotesTool() : CommandTool(kCategory, {kind::ExtractNotes}) {}
};

} // namespace joinery
