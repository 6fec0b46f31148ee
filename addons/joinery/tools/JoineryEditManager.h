#pragma once
// Watches the edits of one element type's doors or windows ('HOST', 'DBSE').
#include "data/JoineryEvents.h"

#include "Src/Environment/CommandTool.h"
#include "Src/Environment/HostEvents.h"

#include <cstdint>

namespace joinery {

class JoineryEditManager : public kestrova::CommandTool {
public:
    explicit JoineryEditManager(std::int16_t elementType)
        : CommandTool({kestrova::EventType(kestrova::hostevent::Category, kestrova::hostevent::Database)}),
          elementType(elementType) {}

    // The host element type watched: 5 doors, 4 windows.
    std::int16_t elementType;
};

} // namespace joinery
