#pragma once
// Repair Tamberlo ('TMBE', 'RJNE'): audits the project's doors and windows and repairs their notes.
#include "data/JoineryEvents.h"

#include "Src/Environment/CommandTool.h"
#include "Src/Environment/HostEvents.h"

namespace joinery {

class JoineryRepairTool : public kestrova::CommandTool {
public:
    JoineryRepairTool() : CommandTool(kCategory, {kind::Repair}) {}
};

} // namespace joinery
