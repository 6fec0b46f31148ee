#pragma once
// Update Schedule's rebuild: one undo step that gathers the floor plan's doors and windows once, lets
// each recompute its parameters, and then, schedule by schedule, empties the schedule's worksheet and
// lays it out again (page layout, collated schedule objects, dimensions, page flow).
#include "data/ScheduleDatabase.h"

#include "elements/ElementSelection.h"
#include "elements/Ruzevuv.h"
#include "presets/Transaction.h"

#include <memory>

namespace kestrova {
class Object;
class Plan;
class Project;
class ProgressWindow;
} // namespace kestrova

namespace joinery {

// The schedules to rebuild, in rebuild order: (schedule Guid, schedule) pairs shared by the update,
// its event and the transaction.
using ScheduleList = ScheduleDatabase::PairList;
using SharedScheduleList = ScheduleDatabase::SharedPairList;
using JoinerySelection = kestrova::ElementSelection<kestrova::Ruzevuv>;

// Sets "updateAll" to 1 on every door and window and runs its part's script for that parameter where the
// part has it; one progress step each, until cancelled. Nothing is written back.
void auditJoinery(JoinerySelection& joinery, kestrova::ProgressWindow* progress);

// Deletes every element of the worksheet, unlocking and showing layers as needed; false, deleting
// nothing, when some element cannot be edited. An old page-layout object's values go onto pageLayout;
// a detached copy of the old schedule object nearest the top left becomes templateObject.
bool clearScheduleWorksheet(kestrova::Drawing& worksheet, kestrova::EditManager& edits, kestrova::Object& pageLayout,
                            std::shared_ptr<kestrova::Object>& templateObject);

// For each pair in order: an existing worksheet takes the schedule's name and code; a missing one is
// found again or made (Schedule::locateWorksheet), and the database's own record, when there is one,
// takes the worksheet's Guid.
void syncScheduleWorksheets(ScheduleList& schedules, ScheduleDatabase* database);

class RebuildScheduleTransaction : public kestrova::Transaction {
public:
    explicit RebuildScheduleTransaction(SharedScheduleList schedules);

    // Takes the project and its floor plan; false (nothing runs) without either.
    bool canRun() override;
    std::int32_t run() override;
    // Back to the database that was current when the transaction began.
    void finish(bool success) override;

    SharedScheduleList schedules;
    kestrova::Project* project = nullptr;
    kestrova::Plan* plan = nullptr;
};

} // namespace joinery
