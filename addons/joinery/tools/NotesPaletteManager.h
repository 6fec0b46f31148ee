#pragma once
// The Schedule Notes Palette ('TMBE', 'SNPE'), kept in step with the selection ('HOST', 'SELT'), element changes
// ('HOST', 'DBSE') and the preset database ('PSET', 0).
#include "data/JoineryEvents.h"

#include "Src/Environment/CommandTool.h"
#include "Src/Environment/HostEvents.h"

namespace joinery {

class NotesPaletteManager : public kestrova::CommandTool {
public:
    NotesPaletteManager()
        : CommandTool({kestrova::EventType(kestrova::hostevent::Category, kestrova::hostevent::Selection),
                       kestrova::EventType(kestrova::hostevent::Category, kestrova::hostevent::Database),
                       kestrova::EventType(kCategory, kind::NotesPalette),
                       kestrova::EventType(kestrova::fourCC("PSET"), 0)}) {}
};

} // namespace joinery
