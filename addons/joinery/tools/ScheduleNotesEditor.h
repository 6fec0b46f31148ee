#pragma once
// The Schedule Notes Manager ('TMBE', 'EDSN'): opens the dialog over the project's notes, categories and sets.
#include "data/JoineryEvents.h"

#include "Src/Environment/CommandTool.h"
#include "Src/Environment/HostEvents.h"

namespace joinery {

class ScheduleNotesEditor : public kestrova::CommandTool {
public:
    ScheduleNotesEditor() : CommandTool(kCategory, {kind::EditNotes}) {}
    // Runs the dialog modally; consumed whatever the user does.
    bool handleEvent(kestrova::Event& event) override;
};

} // namespace joinery
