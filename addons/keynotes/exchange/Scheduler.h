#pragma once
// Scheduler: creates keynote schedules, adds keynotes to one and updates them.
#include "data/KeynoteEvents.h"

namespace keynotes {

class Scheduler : public CommandTool {
public:
    Scheduler() : CommandTool(kCategory, {kind::CreateSchedule, kind::AddToSchedule, kind::UpdateSchedules}) {}
};

} // namespace keynotes
