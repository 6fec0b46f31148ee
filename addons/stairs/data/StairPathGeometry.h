#pragma once
// The geometry of stair paths: the sideways offset of a path, the tracing of a path from a line, an arc
// or an open polyline, and the node guide of path input (a segment of a new kind continues the previous
// one straight on; a flight measured by goings snaps to a whole number of them).
#include "data/StairDesign.h"
#include "geometry/PolyEdge.h"
#include "input/PathGuide.h"
#include "input/PolyPathData.h"
#include "shipping/List.h"

#include <memory>

namespace kestrova {
class CadPolygon;
class Element;
class InterPoint;
class UserPath;
} // namespace kestrova

namespace stairs {

// Moves the path p.y to the right of travel when p.x is 0. True when offset or when nothing was to do
// (fewer than 2 nodes, p.x not 0, p.y 0); false when two offset segments do not meet, the path unchanged.
bool offsetStairPath(const kestrova::CadPoint& p, StairNodes& path);
// The edge moved sideways by distance along its tangent + pi/2 (to the left of travel); an arc through its
// moved start, middle and end.
kestrova::PolyEdge offsetEdge(const kestrova::PolyEdge& edge, double distance);
// Nearest to the point first (plan distance); points whose distances differ by 1e-5 or less keep their order.
void sortByDistance(kestrova::List<kestrova::InterPoint>& points, const kestrova::CadPoint& point);
// The open path of a line, an arc that is not a full circle, or an open polygon of at least 2 vertices;
// null for anything else.
std::unique_ptr<kestrova::CadPolygon> pathFromElement(kestrova::Element& element);
// The remainder of a / b (sign of a), or 0 when it lies within the tolerance of |b|.
double roundedRemainder(double a, double b, double tolerance);

class Stair;

// The state the stair path input shares between its path, palette, guide and preview: the poly-path
// input's own, the stair's width, the side of the stair the clicks run along (0 the centre, 1 the left
// edge, 2 the right edge), whether the next segment changes kind, and the stair's going setting.
class StairPathData : public kestrova::PolyPathData {
public:
    StairPathData() = default;
    // The width and going setting of the stair.
    StairPathData(const Stair& stair, int side);

    double width = 0.0;
    int side = 0;
    bool kindChanged = false;
    int goingMeasurement = 0;
    int treadCount = 8;
    double defaultGoing = 0.28;
};

// The nodes of a path in input, cloned; a vertex without a node becomes a plain node (a design of it is
// empty). The first count nodes (all when negative).
StairNodes nodesOf(const kestrova::UserPath& path, int count = -1);

// Adjusts each new node of a stair path before it is added.
class StairGuide : public kestrova::PathGuide {
public:
    // data: the input's shared state, whose path is read at every node; not owned.
    explicit StairGuide(const StairPathData* data) : data(data) {}

    void adjust(kestrova::UserPoint& node) override;
    // The adjustment of a node that would follow the path; none in a curved-edge mode.
    static void adjustNode(const StairNodes& path, StairPoint& node, const StairPathData& data);

private:
    const StairPathData* data;
};

} // namespace stairs
