#pragma once
// The command subscribers of the menu, one class per command, each listening to its one command event.
// A command not built yet consumes nothing, so its menu entry answers false.
#include "data/HalvenkEvents.h"

#include "Src/Environment/CommandTool.h"

namespace halvenk {

// Detach Assembly.
class DetachAssembly : public kestrova::CommandTool {
public:
    DetachAssembly() : CommandTool(kCategory, {kind::DetachAssembly}) {}
    // Dissolves the selected assemblies' groups in one undo step (tools/Assemblies.cpp).
    bool handleEvent(kestrova::Event& event) override;
};

// Assembly To Model.
class GotoModelAssembly : public kestrova::CommandTool {
public:
    GotoModelAssembly() : CommandTool(kCategory, {kind::GotoModelAssembly}) {}
    // Carries the selected assemblies to their model homes in one undo step (tools/AssemblyHomes.cpp).
    bool handleEvent(kestrova::Event& event) override;
};

// Assembly To Plan.
class GotoPlanAssembly : public kestrova::CommandTool {
public:
    GotoPlanAssembly() : CommandTool(kCategory, {kind::GotoPlanAssembly}) {}
    // Carries the selected assemblies to their plan homes in one undo step (tools/AssemblyHomes.cpp).
    bool handleEvent(kestrova::Event& event) override;
};

// New Assembly.
class NewAssembly : public kestrova::CommandTool {
public:
    NewAssembly() : CommandTool(kCategory, {kind::NewAssembly}) {}
    // Groups the selected timbers with a new assembly object in one undo step (tools/Assemblies.cpp).
    bool handleEvent(kestrova::Event& event) override;
};

// New Profile.
class NewProfile : public kestrova::CommandTool {
public:
    NewProfile() : CommandTool(kCategory, {kind::NewProfile}) {}
    bool handleEvent(kestrova::Event& event) override; // ProfileTools.cpp
};

// Align Selection and Align Again.
class Alignment : public kestrova::CommandTool {
public:
    Alignment() : CommandTool(kCategory, {kind::Alignment}) {}
    // Lines up or spreads the selection with the settings the user confirms (tools/Alignment.cpp).
    bool handleEvent(kestrova::Event& event) override;
};

// Set Assembly Model Home.
class SetModelAssembly : public kestrova::CommandTool {
public:
    SetModelAssembly() : CommandTool(kCategory, {kind::SetModelAssembly}) {}
    // Stores the selected assemblies' placements as their model homes (tools/AssemblyHomes.cpp).
    bool handleEvent(kestrova::Event& event) override;
};

// Set Assembly Plan Home.
class SetPlanAssembly : public kestrova::CommandTool {
public:
    SetPlanAssembly() : CommandTool(kCategory, {kind::SetPlanAssembly}) {}
    // Stores the selected assemblies' placements as their plan homes (tools/AssemblyHomes.cpp).
    bool handleEvent(kestrova::Event& event) override;
};

// Update Assembly.
class UpdateAssembly : public kestrova::CommandTool {
public:
    UpdateAssembly() : CommandTool(kCategory, {kind::UpdateAssembly}) {}
    // Remakes the selected assembly's group from the selection in one undo step (tools/Assemblies.cpp).
    bool handleEvent(kestrova::Event& event) override;
};

// Change Profile.
class ChangeProfile : public kestrova::CommandTool {
public:
    ChangeProfile() : CommandTool(kCategory, {kind::ChangeProfile}) {}
    bool handleEvent(kestrova::Event& event) override; // ProfileTools.cpp
};

// Extract Profile.
class ExtractProfile : public kestrova::CommandTool {
public:
    ExtractProfile() : CommandTool(kCategory, {kind::ExtractProfile}) {}
    bool handleEvent(kestrova::Event& event) override; // ProfileTools.cpp
};

// Repair Object.
class UpdateSpotsTool : public kestrova::CommandTool {
public:
    UpdateSpotsTool() : CommandTool(kCategory, {kind::UpdateSpots}) {}
    // The menu command, or a published timber selection repaired at once (tools/RepairObject.cpp).
    bool handleEvent(kestrova::Event& event) override;
};

// Set Display Order.
class SetDisplayOrder : public kestrova::CommandTool {
public:
    SetDisplayOrder() : CommandTool(kCategory, {kind::DisplayOrder}) {}
    // Reorders every ordered element of the current drawing in one undo step (tools/DisplayOrder.cpp).
    bool handleEvent(kestrova::Event& event) override;
};

// Upgrade Object.
class UpgradeProfile : public kestrova::CommandTool {
public:
    UpgradeProfile() : CommandTool(kCategory, {kind::UpgradeProfile}) {}
    bool handleEvent(kestrova::Event& event) override; // ProfileTools.cpp
};

// Swap Object.
class SwapComponent : public kestrova::CommandTool {
public:
    SwapComponent() : CommandTool(kCategory, {kind::Swap}) {}
    // Swaps the selected elements' parts in one undo step (tools/SwapComponent.cpp).
    bool handleEvent(kestrova::Event& event) override;
};

} // namespace halvenk
