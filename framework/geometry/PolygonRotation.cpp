// Rotating and levelling whole polygons: the outline and every hole.
#include "geometry/CadPolygon.h"
#include "geometry/Leveller.h"
#include "geometry/Rotater.h"

namespace kestrova {

namespace {
// Visits the polygon's own vertices in place, then recurses into each hole, so a hole's own holes
// are reached too.
template <class Visit> void visitVertices(CadPolygon& polygon, const Visit& visit) {
    for (PolyPoint* vertex : polygon)
        visit(*vertex);
    for (int i = 0; i < polygon.getHoleCount(); ++i)
        visitVertices(*polygon.getHole(i), visit);
}
} // namespace

// Does nothing while inactive. The callback receives each vertex as a CadPoint, so the arc sweep
// held by PolyPoint is not adjusted here.
void Rotater::rotatePolygon(CadPolygon& polygon) const {
    if (active)
        visitVertices(polygon, [this](CadPoint& point) { rotatePoint(point); });
}

void Leveller::levelPolygon(CadPolygon& polygon) const {
    visitVertices(polygon, [this](CadPoint& point) { levelPoint(point); });
}

} // namespace kestrova
