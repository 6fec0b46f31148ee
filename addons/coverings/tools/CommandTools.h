#pragma once
// The add-on's command subscribers and its element observer. A subscriber whose command is not
// carried out yet listens to its events and consumes none, so its menu item answers false.
#include "CoveringEvents.h"
#include "tools/UpdateCoverings.h"

#include "Src/Environment/CommandTool.h"
#include "Src/Environment/HostEvents.h"
#include "elements/DatabaseSubscriber.h"
#include "input/ToolSubscriber.h"
#include "model/Transformation.h"

#include <memory>

namespace coverings {

// Keeps coverings in step with their hosts from the host's element notifications of every observed
// element. It collects during a series and acts at its end: the coverings of deleted hosts are
// deleted; a move, rotation, mirror or elevation is given to the coverings of the moved hosts; other
// changes publish an update event for the hosts concerned. Consumes nothing.
class CoveringEditor : public kestrova::DatabaseSubscriber {
public:
    CoveringEditor();
    ~CoveringEditor() override;
    bool handleElementEvent(kestrova::DatabaseEvent& event) override;

private:
    void endOfSeries();

    std::unique_ptr<kestrova::ElementLinkList> deletedHosts;
    std::unique_ptr<kestrova::ElementLinkList> changed;
    std::unique_ptr<CoveringUpdateSet> updates;
    std::unique_ptr<kestrova::Transformation> transformation;
};

// The end of a series with an edit: shape changes rebuild the coverings of the changed elements'
// hosts; a rigid edit is given to each element linked to a changed host that was not edited with it,
// a covering moved on its own is rebuilt on its host, and an opening leads to its wall or roof.
void propagateEdit(kestrova::Drawing& plan, const kestrova::ElementLinkList& changed,
                   const kestrova::Transformation& transformation);

// Repair Vozidoziz.
class CoveringsRepairTool : public kestrova::CommandTool {
public:
    CoveringsRepairTool() : CommandTool(kCategory, {kind::RepairCoverings}) {}
    // Runs the repair transaction (tools/RepairCoverings.h); consumes the event.
    bool handleEvent(kestrova::Event& event) override;
};

// Edit Roof Edges: the edge editor over the selected roof coverings (tools/RoofEdgeEditing.h);
// consumes its command.
class RoofEdgeEditor : public kestrova::CommandTool {
public:
    RoofEdgeEditor() : CommandTool(kCategory, {kind::EditRoofEdges}) {}
    bool handleEvent(kestrova::Event& event) override;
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
