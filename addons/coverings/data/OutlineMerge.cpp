/*
 * Carries the vertices of one polygon over to the contours of another, so that both have matching
 * edges, and can lift the added vertices onto the first polygon's plane.
 */
#include "data/OutlineMerge.h"

#include "geometry/CadPolygon.h"
#include "geometry/Plane.h"

#include <optional>

namespace coverings {

using namespace kestrova;

void mergeOutlineVertices(CadPolygon& p, const CadPolygon& q, bool levelToPlane) {
    std::optional<Plane> plane;
    // Taken before the first insertion, since new vertices may change which three come first.
    if (levelToPlane && p.getVertexCount() > 2)
        plane = Plane::makeFromThreePoints(p.vertexAt(0), p.vertexAt(1), p.vertexAt(2));
    // Contour 0 is the outline and the holes follow, hence the inclusive bound.
    for (int i = 0; i <= p.getHoleCount(); ++i) {
        CadPolygon& target = *p.getContour(i);
        for (int j = 0; j <= q.getHoleCount(); ++j) {
            const CadPolygon& source = *q.getContour(j);
            for (int k = 0; k < source.getVertexCount(); ++k) {
                const int id = target.insertVertexAt(0, source.vertexAt(k), kTolerance);
                if (id == 0 || !plane)
                    continue;
                // An insertion shifts positions, so the vertex is found again by its identifier.
                const int at = target.findVertexById(id);
                if (at == kNotFound)
                    continue;
                PolyPoint& vertex = target.vertexAt(at);
                vertex.zRef() = plane->getZAt(vertex, kTolerance);
            }
        }
    }
}

} // namespace coverings
