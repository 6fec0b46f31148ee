#pragma once
// Stair creation along a path. A stair placed with the stair tool is new: the creator deletes it, asks
// for its path (traced from a line, an arc or an open polyline when Space is held, otherwise entered node
// by node with the stair path palette and a preview of the stair) and creates it again on the path.
#include "data/StairPathGeometry.h"

#include "elements/DatabaseSubscriber.h"
#include "input/UserPolyPath.h"

#include <vector>

namespace kestrova {
class CadPolygon;
class Drawing;
class ElementLink;
class RadioControl;
} // namespace kestrova

namespace stairs {

class Stair;

// The stair path palette: the five edge kinds, then the kind of the next segment (Flight or Landing).
class StairCreatorPalette : public kestrova::PolyPathPalette {
public:
    static constexpr std::int16_t Resource = 32510;

    StairCreatorPalette();

    // StairPoint::Flight or StairPoint::Landing.
    int getKind() const { return kind; }
    // Items 2 to 4, the curved edges that need a tangent or construction clicks.
    void enableCurvedEdges(bool enabled);

    // A choice of kind notes whether the next segment changes kind; while it does, a segment can only be
    // straight.
    class FlightChange : public kestrova::ItemSubscriber {
    public:
        bool handleItem(kestrova::ItemEvent& event) override;
    };

protected:
    void createControls() override;

private:
    FlightChange flightChange;
    kestrova::RadioControl* kindControl = nullptr;
    int kind = StairPoint::Flight;
};

// The stair's path in input: its nodes are stair points of the palette's kind.
class StairPath : public kestrova::UserPolyPath {
public:
    // The path owns all of them.
    StairPath(StairCreatorPalette* palette, StairPathData* data);

    // A stair point at the point (z 0) of the palette's kind; the first node is a flight.
    kestrova::UserPoint* makeNode(const kestrova::PolyPoint& point) override;
    // After each node the kind is the node's own again and every edge kind is available.
    void inputDone() override;
};

// Divides the edges of a flight's side polygon (legs first to last, 1-based: leg i ends at vertex i) into
// treads equal steps by plan length, the remainder of one edge carried into the next; the steps' points
// go to points (the first leg's start first).
void divideFlightSide(const kestrova::CadPolygon& side, int firstLeg, int lastLeg, int treads,
                      std::vector<kestrova::CadPoint>& points);

// The stair's path: traced from the element under the stair's position when Space is held, otherwise
// entered in the floor plan. The path is offset by the stair's placement offset; the traced element's link
// goes to source; join: the path was traced. False when no path of at least 2 nodes came.
bool inputStairPath(kestrova::Drawing& drawing, const Stair& stair, StairNodes& path, kestrova::ElementLink& source,
                    bool& join);

// Gives each new stair its path, upgrades stairs of an older version, and has the host report changes
// of every placed or copied stair.
class StairCreator : public kestrova::DatabaseSubscriber {
public:
    StairCreator();
    bool handleElementEvent(kestrova::DatabaseEvent& event) override;
};

} // namespace stairs
