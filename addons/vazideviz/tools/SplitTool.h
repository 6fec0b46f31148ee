#pragma once
// Split: cuts the selected timbers, and other selected objects with a 3D model, in two along a plane
// the user draws as a cut line, as one undo step.
#include "data/HalvenkEvents.h"

#include "Src/Environment/CommandTool.h"

namespace halvenk {

class SplitTool : public kestrova::CommandTool {
public:
    SplitTool() : CommandTool(kCategory, {kind::Split}) {}
};

} // namespace halvenk
