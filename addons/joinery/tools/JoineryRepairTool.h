#pragma once
// Repair Tamberlo ('TMBE', 'RJNE'): the selected doors, windows and schedule objects, or, after a question,
// every door and window of the plan and every worksheet's schedule objects, are brought up to date: their
// notes take the current form and doors and windows rebuild themselves.
#include "data/JoineryEvents.h"
#include "data/ScheduleRebuild.h"

#include "Src/Environment/CommandTool.h"
#include "elements/Object.h"
#include "presets/Transaction.h"

namespace joinery {

class JoineryRepairTool : public kestrova::CommandTool {
public:
    JoineryRepairTool() : CommandTool(kCategory, {kind::Repair}) {}

    // Runs the repair; true.
    bool handleEvent(kestrova::Event& event) override;
};

// The undo step "Audit Ruzevuv".
class JoineryRepairTransaction : public kestrova::Transaction {
public:
    JoineryRepairTransaction();

    // The selection of the current drawing, or with nothing of it selected everything after the user
    // agrees; false when there is nothing to repair or the user declines.
    bool canRun() override;
    std::int32_t run() override;
    // The current drawing again, rebuilt after a successful run.
    void finish(bool success) override;

private:
    kestrova::Drawing* current_ = nullptr;
    kestrova::Drawing* searched_ = nullptr;
    JoinerySelection joinery_;
    kestrova::ElementSelection<kestrova::Object> scheduleObjects_;
};

// Adds the drawing's schedule objects (parts of the schedule-object family), the selected ones only when
// asked.
void collectScheduleObjects(kestrova::Drawing& drawing, kestrova::ElementSelection<kestrova::Object>& objects,
                            bool selectedOnly);
// An element's notes in the current form: its block's notes joined by those its "kestNotes" rows still
// name, "kestNotes" refilled from them. Nothing for an element without part parameters.
void repairElementNotes(kestrova::Element& element);

} // namespace joinery
