#pragma once
// The notes selection ('TMBE', 'SBTE'): lets the user choose notes to add and replies the choice to the sender.
// It opens the notes selection dialog over the database a SelectNotesEvent names (the project's for any
// other event) and, on OK, replies a ScheduleNoteList message with the chosen notes and sets; Cancel
// replies nothing.
#include "data/JoineryEvents.h"

#include "Src/Environment/CommandTool.h"
#include "Src/Environment/HostEvents.h"

namespace joinery {

class ScheduleNotesSelector : public kestrova::CommandTool {
public:
    ScheduleNotesSelector() : CommandTool(kCategory, {kind::SelectNotes}) {}
    // Consumed whatever the user does.
    bool handleEvent(kestrova::Event& event) override;
};

} // namespace joinery
