#pragma once
// The command subscribers of the menu, one class per command, each listening to its one command event.
// None acts yet: each consumes nothing, so its menu entry answers false until the command is built.
#include "data/HalvenkEvents.h"

#include "Src/Environment/CommandTool.h"

namespace halvenk {

// Detach Assembly.
class DetachAssembly : public kestrova::CommandTool {
public:
    DetachAssembly() : CommandTool(kCategory, {kind::DetachAssembly}) {}
};

// Assembly To Model.
class GotoModelAssembly : public kestrova::CommandTool {
public:
    GotoModelAssembly() : CommandTool(kCategory, {kind::GotoModelAssembly}) {}
};

// Assembly To Plan.
class GotoPlanAssembly : public kestrova::CommandTool {
public:
    GotoPlanAssembly() : CommandTool(kCategory, {kind::GotoPlanAssembly}) {}
};

// New Assembly.
class NewAssembly : public kestrova::CommandTool {
public:
    NewAssembly() : CommandTool(kCategory, {kind::NewAssembly}) {}
};

// New Profile.
class NewProfile : public kestrova::CommandTool {
public:
    NewProfile() : CommandTool(kCategory, {kind::NewProfile}) {}
};

// Align Selection and Align Again.
class Alignment : public kestrova::CommandTool {
public:
    Alignment() : CommandTool(kCategory, {kind::Alignment}) {}
};

// Set Assembly Model Home.
class SetModelAssembly : public kestrova::CommandTool {
public:
    SetModelAssembly() : CommandTool(kCategory, {kind::SetModelAssembly}) {}
};

// Set Assembly Plan Home.
class SetPlanAssembly : public kestrova::CommandTool {
public:
    SetPlanAssembly() : CommandTool(kCategory, {kind::SetPlanAssembly}) {}
};

// Update Assembly.
class UpdateAssembly : public kestrova::CommandTool {
public:
    UpdateAssembly() : CommandTool(kCategory, {kind::UpdateAssembly}) {}
};

// Change Profile.
class ChangeProfile : public kestrova::CommandTool {
public:
    ChangeProfile() : CommandTool(kCategory, {kind::ChangeProfile}) {}
};

// Extract Profile.
class ExtractProfile : public kestrova::CommandTool {
public:
    ExtractProfile() : CommandTool(kCategory, {kind::ExtractProfile}) {}
};

// Repair Object.
class UpdateSpotsTool : public kestrova::CommandTool {
public:
    UpdateSpotsTool() : CommandTool(kCategory, {kind::UpdateSpots}) {}
};

// Set Display Order.
class SetDisplayOrder : public kestrova::CommandTool {
public:
    SetDisplayOrder() : CommandTool(kCategory, {kind::DisplayOrder}) {}
};

// Upgrade Object.
class UpgradeProfile : public kestrova::CommandTool {
public:
    UpgradeProfile() : CommandTool(kCategory, {kind::UpgradeProfile}) {}
};

// Swap Object.
class SwapComponent : public kestrova::CommandTool {
public:
    SwapComponent() : CommandTool(kCategory, {kind::Swap}) {}
};

} // namespace halvenk
