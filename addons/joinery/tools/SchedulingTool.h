#pragma once
// Update Schedule ('TMBE', 'CSHE') and Redimension Schedule Item ('TMBE', 'UDME'): rebuilds schedules and redimensions
// the selected schedule items; it tells the two apart by the kind.
#include "data/JoineryEvents.h"

#include "Src/Environment/CommandTool.h"
#include "Src/Environment/HostEvents.h"

namespace joinery {

class SchedulingTool : public kestrova::CommandTool {
public:
    SchedulingTool() : CommandTool(kCategory, {kind::UpdateSchedules, kind::Redimension}) {}
};

} // namespace joinery
