#pragma once
// Save Notes to Model ('TMBE', 'NTME'): copies the notes of the schedule objects back onto their doors and windows.
#include "data/JoineryEvents.h"

#include "Src/Environment/CommandTool.h"
#include "Src/Environment/HostEvents.h"

namespace joinery {

class NotesToModelTool : public kestrova::CommandTool {
public:
    NotesToModelTool() : CommandTool(kCategory, {kind::NotesToModel}) {}
};

} // namespace joinery
