#pragma once
// The command subscribers whose commands are not carried out yet: each listens to its events and
// consumes none, so its menu item answers false until the command is built.
#include "CoveringEvents.h"

#include "Src/Environment/CommandTool.h"
#include "Src/Environment/HostEvents.h"
#include "input/ToolSubscriber.h"

namespace coverings {

// Keeps coverings in step with their hosts from the host's element notifications.
class CoveringEditor : public kestrova::CommandTool {
public:
    CoveringEditor()
        : CommandTool({kestrova::EventType(kestrova::hostevent::Category, kestrova::hostevent::Database)}) {}
};

// Repair Vozidoziz.
class CoveringsRepairTool : public kestrova::CommandTool {
public:
    CoveringsRepairTool() : CommandTool(kCategory, {kind::RepairCoverings}) {}
};

// Edit Roof Edges.
class RoofEdgeEditor : public kestrova::CommandTool {
public:
    RoofEdgeEditor() : CommandTool(kCategory, {kind::EditRoofEdges}) {}
};

// Update Vozidoziz: the menu command refreshes the coverings of the selection's hosts as one undo
// step; the covering editor's update event refreshes those of its set inside the host's notification,
// with no undo step of its own. Consumes nothing.
class UpdateCoveringTool : public kestrova::CommandTool {
public:
    UpdateCoveringTool() : CommandTool(kCategory, {kind::UpdateCoverings}) {}
    bool handleEvent(kestrova::Event& event) override;
};

// Wall Vozidoziz: a tool subscriber that registers no host tool of its own; it listens to the tool
// notifications and to its command (tools/WallChains.h).
class WallCoveringTool : public kestrova::ToolSubscriber {
public:
    WallCoveringTool() : ToolSubscriber(kestrova::ElementLink()) {}
    void getEventTypes(kestrova::EventTypeList& types) override {
        ToolSubscriber::getEventTypes(types);
        types.emplace_back(kCategory, kind::WallCoverings);
    }
    // Tool notifications go to the tool subscriber; the command runs the wall covering transaction and
    // is consumed.
    bool handleEvent(kestrova::Event& event) override;
    // When the wall covering tool's defaults change, a default without a data block (or with an
    // empty one) gets the marker block: the 32-bit integer 1. Consumes nothing.
    bool handleToolEvent(kestrova::ToolChangeEvent& event) override;
};

} // namespace coverings
