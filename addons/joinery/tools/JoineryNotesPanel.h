#pragma once
// The notes page of one element type's settings dialog (doors or windows). It takes no events yet, so it is registered
// under (0, 0) and receives none.
#include "data/JoineryEvents.h"

#include "Src/Environment/CommandTool.h"
#include "Src/Environment/HostEvents.h"

#include <cstdint>

namespace joinery {

class JoineryNotesPanel : public kestrova::CommandTool {
public:
    JoineryNotesPanel(std::int16_t elementType, std::int16_t pageImage, std::int32_t value, bool flag)
        : CommandTool({}), elementType(elementType), pageImage(pageImage), value(value), flag(flag) {}

    std::int16_t elementType; // 5 doors, 4 windows
    std::int16_t pageImage;   // the page's icon resource
    std::int32_t value;
    bool flag;
};

} // namespace joinery
