#pragma once
// The project's notes preference on project notifications ('HOST', 'PRJT').
#include "data/JoineryEvents.h"

#include "Src/Environment/CommandTool.h"
#include "Src/Environment/HostEvents.h"

namespace joinery {

class PreferencesManager : public kestrova::CommandTool {
public:
    PreferencesManager()
        : CommandTool({kestrova::EventType(kestrova::hostevent::Category, kestrova::hostevent::Project)}) {}
};

} // namespace joinery
