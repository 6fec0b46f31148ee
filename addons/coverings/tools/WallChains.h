#pragma once
// Wall Vozidoziz: the selected walls in groups joined end to end, each group ordered into a chain,
// the side of each chain picked with one click while a rubber line shows the covering line, and one
// wall covering per wall of a group that got its side.
#include "tools/CreateCovering.h"

#include "data/WallCovering.h"

#include "geometry/CadPoint.h"
#include "geometry/PolyEdge.h"
#include "input/RubberBander.h"
#include "model/ElementLink.h"

#include <map>
#include <vector>

namespace kestrova {
class Plan;
}

namespace coverings {

// A wall's centre edge in the chain's direction and the wall.
struct ChainEdge {
    kestrova::PolyEdge edge;
    kestrova::ElementLink wall;
};

using WallGroup = std::vector<kestrova::ElementLink>;
// The side points by wall Guid.
using SidePoints = std::map<kestrova::Guid, kestrova::CadPoint>;

// The walls among the elements in groups joined end to end (a T joint joins nothing), merged until no
// group touches another; a wall may be appended to several groups before they merge.
std::vector<WallGroup> buildWallGroups(const std::vector<const kestrova::Element*>& selected);
// The group as a chain from a free end (either way round), or round a ring from its first wall; the
// largest thickness of its walls, and whether the chain returns to its first wall.
void buildWallChain(const WallGroup& group, std::vector<ChainEdge>& chain, double& thickness, bool& closed);
// For each group of the selected walls: the group selected, one click for its side, and every wall of
// the group given the side point of its offset edge; a cancelled click gives the group none.
void pickWallSides(const kestrova::ElementSelection<kestrova::Element>& hosts, kestrova::Plan& plan, SidePoints& sides);

// Draws the chain's edges moved to the cursor's side, at least half the thickness plus 0.01 and at most
// the larger of three thicknesses and 0.5 from the centre lines, neighbours joined at their crossing.
class WallChainBander : public kestrova::RubberBander {
public:
    WallChainBander(const std::vector<ChainEdge>& chain, double thickness, bool closed);
    void draw(const kestrova::CadPoint& lastPosition, const kestrova::PolyPoint& node, bool takeCursor,
              bool accepted) override;
    // Moves the offset edges to the cursor point (the drawing without the host).
    void offsetTo(const kestrova::CadPoint& cursor);
    // The midpoint of the wall's offset edge as the last draw left it; the origin for a wall not in the chain.
    kestrova::CadPoint getSidePoint(const kestrova::ElementLink& wall) const;
    const std::vector<kestrova::PolyEdge>& getOffsetEdges() const { return offsets; }

private:
    struct Record {
        kestrova::PolyEdge edge;
        kestrova::CadPoint middle;
    };
    std::vector<Record> records;
    std::vector<kestrova::ElementLink> walls;
    std::vector<kestrova::PolyEdge> offsets;
    double thickness = 0.0;
    bool closed = false;
};

class WallCoveringTransaction : public CreateCoveringTransaction {
public:
    explicit WallCoveringTransaction(const kestrova::String& undoName) : CreateCoveringTransaction(undoName, wall) {}
    // Only from the floor plan, silently otherwise; the template's arrays reset, then the base's checks.
    bool canRun() override;
    // The sides picked first; 1 (a failure) when no group got one.
    std::int32_t run() override;
    bool makeCoverings(kestrova::Element& host, std::vector<std::unique_ptr<Covering>>& coverings) override;
    void afterCreate(kestrova::Plan& plan, kestrova::Element& host) override;
    std::int16_t getPartResourceId() const override { return 135; }
    std::int16_t getSelectMessageIndex() const override { return 4; }
    std::int16_t getMissingPartMessageIndex() const override { return 7; }

private:
    kestrova::Plan* plan = nullptr;
    WallCovering wall;
    SidePoints sides;
};

} // namespace coverings
