#pragma once
// The Schedule Manager ('TMBE', 'ESDE'): opens the dialog over the project's schedules, with the
// schedule an EditScheduleEvent names chosen, and afterwards brings the double-clicked schedule's
// worksheet, or the drawing that was current before, to the front.
#include "data/JoineryEvents.h"

#include "Src/Environment/CommandTool.h"
#include "Src/Environment/Guid.h"
#include "Src/Environment/HostEvents.h"

namespace joinery {

// The command with the schedule to show first; the null Guid chooses none.
class EditScheduleEvent : public kestrova::Event {
public:
    explicit EditScheduleEvent(const kestrova::Guid& schedule = kestrova::Guid())
        : Event(kestrova::EventType(kCategory, kind::EditSchedules)), schedule_(schedule) {}
    const kestrova::Guid& getSchedule() const { return schedule_; }

private:
    kestrova::Guid schedule_;
};

class ScheduleEditor : public kestrova::CommandTool {
public:
    ScheduleEditor() : CommandTool(kCategory, {kind::EditSchedules}) {}
    bool handleEvent(kestrova::Event& event) override;
};

} // namespace joinery
