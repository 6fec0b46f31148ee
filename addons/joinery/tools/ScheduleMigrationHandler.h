#pragma once
// The schedule migration ('TMBE', 'RSME'): converts the schedules of project data in the older form.
#include "data/JoineryEvents.h"

#include "Src/Environment/CommandTool.h"
#include "Src/Environment/HostEvents.h"

namespace joinery {

class ScheduleMigrationHandler : public kestrova::CommandTool {
public:
    ScheduleMigrationHandler() : CommandTool(kCategory, {kind::RequestMigration}) {}
};

} // namespace joinery
