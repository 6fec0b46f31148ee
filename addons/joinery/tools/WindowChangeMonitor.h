#pragma once
// Watches the front window ('HOST', 'PRJT'): a schedule's worksheet that comes to the front is rebuilt when the
// schedule asks for it.
#include "data/JoineryEvents.h"

#include "Src/Environment/CommandTool.h"
#include "Src/Environment/HostEvents.h"

namespace joinery {

class WindowChangeMonitor : public kestrova::CommandTool {
public:
    WindowChangeMonitor()
        : CommandTool({kestrova::EventType(kestrova::hostevent::Category, kestrova::hostevent::Project)}) {}
};

} // namespace joinery
