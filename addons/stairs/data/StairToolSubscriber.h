#pragma once
// StairToolSubscriber: keeps the stair tool's defaults marking a new stair of this version, so that every
// stair the user places asks for its path. It registers no tool and hears every tool's events.
#include "input/ToolSubscriber.h"

namespace stairs {

class StairToolSubscriber : public kestrova::ToolSubscriber {
public:
    StairToolSubscriber() : ToolSubscriber(kestrova::ElementLink()) {}

    // On a change of the stair tool's defaults: "isNew" true and "kestVersionNumber" 1, written back only
    // when either changed. False, so that the event goes on.
    bool handleToolEvent(kestrova::ToolChangeEvent& event) override;
};

} // namespace stairs
