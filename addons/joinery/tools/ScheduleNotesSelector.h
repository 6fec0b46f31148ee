#pragma once
// The notes selection ('TMBE', 'SBTE'): lets the user choose notes to add and replies the choice to the sender.
#include "data/JoineryEvents.h"

#include "Src/Environment/CommandTool.h"
#include "Src/Environment/HostEvents.h"

namespace joinery {

class ScheduleNotesSelector : public kestrova::CommandTool {
public:
    ScheduleNotesSelector() : CommandTool(kCategory, {kind::SelectNotes}) {}
};

} // namespace joinery
