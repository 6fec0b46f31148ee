#pragma once
// The Schedule Manager ('TMBE', 'ESDE'): opens the dialog over the project's schedules.
#include "data/JoineryEvents.h"

#include "Src/Environment/CommandTool.h"
#include "Src/Environment/HostEvents.h"

namespace joinery {

class ScheduleEditor : public kestrova::CommandTool {
public:
    ScheduleEditor() : CommandTool(kCategory, {kind::EditSchedules}) {}
};

} // namespace joinery
