#pragma once
// Update Schedule ('TMBE', 'CSHE') and Redimension Schedule Item ('TMBE', 'UDME'): rebuilds schedules and redimensions
// the selected schedule items; it tells the two apart by the kind. Notes of an older version are migrated first.
#include "data/JoineryEvents.h"
#include "data/ScheduleRebuild.h"

#include "Src/Environment/CommandTool.h"
#include "Src/Environment/HostEvents.h"

namespace joinery {

// Update Schedule for exactly the listed schedules: no question is asked and the schedule database is
// not consulted.
class SchedulingEvent : public kestrova::Event {
public:
    explicit SchedulingEvent(SharedScheduleList schedules)
        : Event(kestrova::EventType(kCategory, kind::UpdateSchedules)), schedules_(std::move(schedules)) {}

    SharedScheduleList getSchedules() const { return schedules_; }

private:
    SharedScheduleList schedules_;
};

class SchedulingTool : public kestrova::CommandTool {
public:
    SchedulingTool() : CommandTool(kCategory, {kind::UpdateSchedules, kind::Redimension}) {}

    // Not consumed without the project's notes preferences ('SNTP').
    bool handleEvent(kestrova::Event& event) override;
    // The schedules of a SchedulingEvent; else the current worksheet's schedule, or all of them when the
    // user agrees. Their worksheets are checked, the rebuild runs, and the current view and a worksheet's
    // zoom come back. Without schedules to rebuild the Schedule Manager opens.
    void updateSchedules(kestrova::Event& event);
};

} // namespace joinery
