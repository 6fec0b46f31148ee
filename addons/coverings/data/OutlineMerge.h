#pragma once
// mergeOutlineVertices: makes every vertex of q that lies on an edge of a contour of p a vertex of that
// contour too (an arc edge is split into two arcs), so that per-edge data can be given on both. With
// levelToPlane, the vertices met take the height of the plane through p's first three vertices.
namespace kestrova {
class CadPolygon;
}

namespace coverings {

void mergeOutlineVertices(kestrova::CadPolygon& p, const kestrova::CadPolygon& q, bool levelToPlane);

} // namespace coverings
