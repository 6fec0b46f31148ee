#pragma once
// Save Notes to Model ('TMBE', 'NTME'): copies the notes of the schedule objects back onto their doors and windows.
#include "data/JoineryEvents.h"

#include "Src/Environment/CommandTool.h"
#include "Src/Environment/HostEvents.h"
#include "presets/Transaction.h"

namespace kestrova {
class Drawing;
}

namespace joinery {

class NotesToModelTool : public kestrova::CommandTool {
public:
    NotesToModelTool() : CommandTool(kCategory, {kind::NotesToModel}) {}

    // Not consumed without the project's notes preferences ('SNTP'). Notes of an older version are migrated
    // first when the user agrees; declining ends the command.
    bool handleEvent(kestrova::Event& event) override;
};

// One undo step ("Notes To Model"): the notes of the current drawing's schedule objects (only the selected
// ones when something is selected) go to the doors and windows of the floor plan that their "kestTBGUID"
// rows name, into the data block and the "kestNotes" and "kestDescription" parameters. Rows that name no
// door or window, and openings that cannot be made editable, are skipped.
class NotesToModelTransaction : public kestrova::Transaction {
public:
    NotesToModelTransaction();

    // Takes the current drawing and the floor plan; false (nothing runs) without either.
    bool canRun() override;
    std::int32_t run() override;

private:
    kestrova::Drawing* current_ = nullptr;
    kestrova::Drawing* plan_ = nullptr;
};

} // namespace joinery
