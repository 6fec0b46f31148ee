/*
 * Redraws the feedback for one cursor position: draw shows the fixed edges, then branches on the
 * shared mode and on how many construction clicks are pending. Arcs around a known centre go
 * through drawArcToCursor, which asks classifySide where the arc's end lies and writes the result
 * to data->arc. The sectors, lastSide and clockwise persist between calls, because the direction
 * depends on earlier cursor positions; modes 0 to 2 and the earlier stages of modes 3 and 4 clear
 * them.
 */
#include "input/PolyPathBander.h"

#include <cmath>
#include <vector>

#include "geometry/Line.h"
#include "geometry/PolyEdge.h"
#include "geometry/Tolerance.h"
#include "input/PolyPathData.h"
#include "input/RubberLine.h"

namespace kestrova {

namespace {

CadPoint plain(const CadPoint& p) {
    return CadPoint(p.getX(), p.getY(), p.getZ());
}

// The whole circle around the centre through the point.
CadArc fullCircle(const CadPoint& centre, const CadPoint& through) {
    return CadArc(centre, centre.distance2D(through), kTwoPi, centre.angleTo(through), Vector3(0.0, 0.0, 1.0));
}

// The sweep belongs to the edge that ends at the point, so a sector's quarter arc is stored on its
// second vertex.
void addVertex(CadPolygon& polygon, const CadPoint& point, double sweep) {
    polygon.push_back(new PolyPoint(point, sweep, 0));
}

} // namespace

PolyPathBander::PolyPathBander(PolyPathData* data) : data(data) {}

// The sectors fit one centre and start only, so they must be cleared before another arc; that arc
// then begins clockwise.
void PolyPathBander::clearSectors() {
    sectorA.clear(true, false);
    sectorB.clear(true, false);
    lastSide = 0;
    clockwise = true;
}

int PolyPathBander::classifySide(const CadPoint& point, const CadPoint& centre, const CadPoint& start) {
    const bool building = sectorA.getVertexCount() == 0;
    if (building) {
        const double r = centre.distance2D(start);
        // For centre (0,0) and start (1,0), u is 3π/2, so q is (0,-1) and qOpposite is (0,1), a
        // quarter turn to either side of the start.
        const double u = start.angleTo(centre) + kPi / 2.0;
        const CadPoint q(centre.getX() + r * std::cos(u), centre.getY() + r * std::sin(u), centre.getZ());
        const CadPoint qOpposite(centre.getX() - r * std::cos(u), centre.getY() - r * std::sin(u), centre.getZ());
        addVertex(sectorA, q, 0.0);
        addVertex(sectorA, start, kPi / 2.0);
        addVertex(sectorA, centre, 0.0);
        addVertex(sectorB, start, 0.0);
        addVertex(sectorB, qOpposite, kPi / 2.0);
        addVertex(sectorB, centre, 0.0);
    }
    const bool inA = sectorA.classifyPoint(point, 1e-5) != 1;
    const bool inB = sectorB.classifyPoint(point, 1e-5) != 1;
    const int side = (inA ? 2 : 0) + (inB ? 4 : 0);
    // The first position has no predecessor, so it is stored as its own and cannot change the
    // direction.
    if (building)
        lastSide = side;
    return side;
}

void PolyPathBander::drawArcToCursor(const CadPoint& centre, const CadPoint& start, const CadPoint& cursor) {
    const double r = centre.distance2D(start);
    // Returning here leaves the pending arc and lastSide as they were.
    if (centre.distance2D(cursor) <= kTolerance || r <= kTolerance)
        return; // the line from the centre through the cursor is undefined
    const double a = centre.angleTo(cursor);
    // The arc ends where the ray from the centre to the cursor meets the circle, whatever the
    // cursor's distance.
    const CadPoint end(centre.getX() + r * std::cos(a), centre.getY() + r * std::sin(a), centre.getZ());
    const int side = classifySide(end, centre, start);
    // Only a direct step between the two quarters sets the direction: 2 then 4 makes it
    // counter-clockwise. Going the long way round, as 4, 0, 2, keeps it, so the arc can grow past
    // half a turn.
    if ((side == 2 || side == 4) && (lastSide == 2 || lastSide == 4) && side != lastSide)
        clockwise = side == 2;
    lastSide = side;
    data->arc = CadArc(centre, start, end, clockwise);
    const RubberLine thick(true, false);
    thick.drawLine(Line(start, centre));
    thick.drawLine(Line(centre, end));
    RubberLine(false, true).drawLine(Line(end, cursor));
    RubberLine(false, false).drawArc(data->arc);
}

void PolyPathBander::draw(const CadPoint& lastPosition, const PolyPoint& node, bool, bool) {
    if (!data || !data->path)
        return;
    const CadPolygon& path = *data->path;
    // With 5 vertices and 2 pending, nodes 0 to 2 are fixed, and 3 and 4 are construction clicks.
    const int fixed = path.getVertexCount() - data->pending; // the fixed nodes
    const RubberLine thin(false, false);
    const RubberLine thick(true, false);
    for (int i = 0; i + 1 < fixed; ++i)
        thin.drawEdge(path.vertexAt(i), path.vertexAt(i + 1));
    if (fixed < 1)
        return;
    const CadPoint last = plain(path.vertexAt(fixed - 1));
    const CadPoint cursor = plain(node);
    switch (data->mode) {
    case 0:
        clearSectors();
        thick.drawLine(Line(lastPosition, cursor));
        break;
    case 1: {
        clearSectors();
        const int n = path.getVertexCount();
        // The tangent comes from a previous edge, which takes two nodes.
        if (n < 2)
            break;
        const PolyEdge previous(path.vertexAt(n - 2), path.vertexAt(n - 1));
        const CadPoint end = plain(previous.getEnd());
        if (auto arc = tangentArc(end, previous.getTangentAngle(end), cursor)) {
            data->arc = *arc;
            thin.drawArc(*arc);
        }
        thick.drawLine(Line(end, cursor));
        break;
    }
    case 2:
        clearSectors();
        thick.drawLine(Line(last, cursor));
        if (data->pending == 1) {
            const CadPoint vector = plain(path.vertexAt(path.getVertexCount() - 1));
            if (auto arc = tangentArc(last, last.angleTo(vector), cursor)) {
                data->arc = *arc;
                thin.drawArc(*arc);
            }
        }
        break;
    case 3: {
        if (data->pending == 0) {
            thick.drawLine(Line(last, cursor));
            clearSectors();
            break;
        }
        // The order is the last fixed node, the clicks from newest to oldest, then the cursor: 3
        // points after one click, 4 after two.
        std::vector<CadPoint> points{last};
        for (int i = path.getVertexCount() - 1; i >= fixed; --i)
            points.push_back(plain(path.vertexAt(i)));
        points.push_back(cursor);
        if (points.size() == 3) {
            thick.drawLine(Line(points[0], points[1]));
            thick.drawLine(Line(points[1], points[2]));
            const CadArc circle(points[0], points[1], points[2]);
            thin.drawArc(fullCircle(circle.getCentre(), points[0]));
            clearSectors();
        } else if (points.size() == 4) {
            // With both clicks given, the circle no longer depends on the cursor, which now only
            // picks the arc's end.
            const CadArc circle(points[0], points[1], points[2]);
            drawArcToCursor(plain(circle.getCentre()), last, cursor);
        }
        break;
    }
    case 4:
        if (data->pending == 0) {
            thick.drawLine(Line(last, cursor));
            // Until the centre is clicked the cursor stands in for it, and the circle runs through
            // the last fixed node.
            thin.drawArc(fullCircle(cursor, last));
            clearSectors();
        } else if (data->pending == 1) {
            drawArcToCursor(plain(path.vertexAt(path.getVertexCount() - 1)), last, cursor);
        }
        break;
    default:
        break;
    }
}

} // namespace kestrova
