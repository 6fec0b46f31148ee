/*
 * Places a covering on a host slab and fills it with the model faces at the slab's highest level.
 * The placement, geometry and parameter steps each refuse an element that is not a slab, and the
 * first two also run the base class step before their own. Placement stands the covering at the
 * start of the longest polygon edge, turned along it, and geometry collects the faces; both take
 * their height from the top of the slab's bounding box, so they agree. The parameter step needs
 * neither result.
 */
#include "data/SlabCovering.h"

#include "data/Attributes.h"

#include "elements/Slab.h"
#include "geometry/CadPolygon.h"
#include "geometry/Cube.h"
#include "geometry/Plane.h"
#include "geometry/PolyEdge.h"
#include "libraryparts/Element3D.h"

#include <memory>
#include <optional>

namespace coverings {

using namespace kestrova;

namespace {

// Of the edges of every contour, scanned from the last hole back to the outline and within a contour
// from the edge ending at the last vertex down to the closing edge: the first of the longest, a later
// one winning only when longer by more than the tolerance.
std::optional<PolyEdge> longestEdge(const CadPolygon& polygon) {
    std::optional<PolyEdge> best;
    double bestLength = 0.0;
    for (int c = polygon.getHoleCount(); c >= 0; --c) {
        const CadPolygon& contour = *polygon.getContour(c);
        for (int i = contour.getVertexCount() - 1; i >= 0; --i) {
            PolyEdge edge = contour.edgeEndingAt(i);
            const double length = edge.getLength2D();
            // The first edge is taken whatever its length, so the result is empty only when no
            // contour has a vertex. The tolerance keeps near-equal edges from swapping the choice:
            // in a 6 by 4 rectangle the first 6 scanned stays, since the other is not longer by
            // more than the tolerance.
            if (!best || length > bestLength + kTolerance) {
                best = edge;
                bestLength = length;
            }
        }
    }
    return best;
}

} // namespace

std::int16_t SlabCovering::getHostType() const {
    return Slab::SlabType;
}

bool SlabCovering::placeFromHost(const Element& host) {
    const auto* slab = dynamic_cast<const Slab*>(&host);
    if (!slab || !Covering::placeFromHost(host))
        return false;
    const CadPolygon* polygon = slab->BorderedPolygonMemo::getPolygon();
    if (!polygon)
        return false;
    const std::optional<PolyEdge> edge = longestEdge(*polygon);
    if (!edge)
        return false;
    CadPoint at = edge->start;
    // The edge supplies x and y and the box top supplies z; without a box the edge's own z stays.
    if (const std::unique_ptr<Cube> box(host.getBounds(false)); box) {
        box->normalise();
        at.zRef() = box->getMax().getZ();
    }
    setMirrored(false);
    setPosition(at);
    setAngle(edge->getAngle());
    return true;
}

bool SlabCovering::setGeometryFromHost(const Element& host) {
    const auto* slab = dynamic_cast<const Slab*>(&host);
    if (!slab || !Covering::setGeometryFromHost(host))
        return false;
    const std::shared_ptr<Element3D> model = slab->getElement3D();
    const std::unique_ptr<Cube> box(host.getBounds(false));
    const CadPolygon* polygon = slab->BorderedPolygonMemo::getPolygon();
    if (!model || !box || !polygon)
        return false;
    box->normalise();
    // The plane is level at the box's top; when the model yields no face on it, the step fails
    // before any edge coordinates are set.
    const Plane top(box->getMax().getZ(), Vector3(0.0, 0.0, 1.0));
    PolyList faces;
    if (model->collectPlaneFaces(top, faces, true, false, kTolerance) == 0)
        return false;
    setEdgeCoordinates(faces, CadPolygon(*polygon), slab);
    return true;
}

bool SlabCovering::setParametersFromHost(const Element& host) {
    const auto* slab = dynamic_cast<const Slab*>(&host);
    if (!slab)
        return false;
    putLength("ac_thickness", slab->getThickness());
    putFinish(*this, "ac_top_mat", host, 6);
    putFinish(*this, "ac_bottom_mat", host, 7);
    putFinish(*this, "ac_side_mat", host, 5);
    putPen(*this, "ac_slab_pen", host, 1);
    putPen(*this, "ac_cont_pen", host, 10);
    putPen(*this, "ac_back_pen", host, 8);
    putPen(*this, "ac_fill_pen", host, 6);
    putLineStyle(*this, "ac_line_type", host, 1);
    putFill(*this, "ac_fill_type", host, 1);
    return true;
}

// Both the element type and the variation must match; a record of another kind gives null.
Element* SlabCovering::create(const hostapi::ElementRecord& record, const ElementLink& link) {
    return record.header.typeID == TypeCode && std::int32_t(record.header.variationID) == Variation
               ? new SlabCovering(record, link)
               : nullptr;
}

} // namespace coverings
