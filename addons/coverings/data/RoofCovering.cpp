/*
 * Derives a roof covering from one plane of a host roof: position from the pivot line, outline
 * from the parent roof's 3D model, and parameters from the plane's pitch, thickness and finishes.
 * The methods extend the steps of Covering and stop with false when the host is not a Roof or a
 * base step fails. The parent roof must be set before geometry is built, because the faces and
 * skylights come from it and not from the host plane.
 */
#include "data/RoofCovering.h"

#include "data/Attributes.h"

#include "Src/Environment/Host.h"
#include "Src/Environment/MemoryBlock.h"
#include "elements/PolyRoof.h"
#include "elements/Roof.h"
#include "elements/Skylight.h"
#include "geometry/CadPolygon.h"
#include "geometry/Cube.h"
#include "geometry/Line.h"
#include "geometry/Plane.h"
#include "libraryparts/Element3D.h"
#include "libraryparts/TypedParameters.h"
#include "model/ElementLinkList.h"
#include "model/Views.h"

#include <cmath>
#include <memory>
#include <string>

namespace coverings {

using namespace kestrova;

std::int16_t RoofCovering::getHostType() const {
    return Shelter::RoofType;
}

bool RoofCovering::placeFromHost(const Element& host) {
    const auto* roof = dynamic_cast<const Roof*>(&host);
    if (!roof || !Covering::placeFromHost(host))
        return false;
    // The start of the pivot line becomes the origin and its direction the x axis of the
    // covering's frame, which the plane definition in setParametersFromHost relies on.
    const Line pivot = roof->getPivotLine();
    setPosition(pivot.getStart());
    setAngle(pivot.getAngle());
    return true;
}

void RoofCovering::removeForeignHoles(CadPolygon& face) const {
    Plan* plan = Host::instance().getPlan();
    if (!plan || !parentRoof)
        return;
    ElementLinkList skylights;
    parentRoof->getSkylights(skylights);
    for (ElementLink* link : skylights) {
        if (!link)
            continue;
        std::unique_ptr<Element> skylight(plan->getElement(*link));
        // A skylight that shares the covering's phase keeps its hole. One that cannot be loaded is
        // passed over, so its hole stays as well.
        if (!skylight || phasesCoexist(*this, *skylight))
            continue;
        std::unique_ptr<Cube> box(skylight->getBounds(false));
        if (!box)
            continue;
        const CadPoint centre = box->getCentre();
        for (int h = 0; h < face.getHoleCount(); ++h)
            if (face.getHole(h)->classifyPoint(centre, kTolerance) == 16) {
                // Removing a hole renumbers those after it, so the search stops here: one skylight
                // takes away at most one hole of this face.
                face.removeHole(h);
                break;
            }
    }
}

int RoofCovering::readOutlines(PolyList& list, const Element& host) const {
    const auto* roof = dynamic_cast<const Roof*>(&host);
    if (!roof || !parentRoof)
        return 0;
    const std::shared_ptr<Element3D> model = parentRoof->getElement3D();
    if (!model)
        return 0;
    const CadPolygon* outline = roof->BorderedPolygonMemo::getPolygon();
    if (!outline)
        return int(list.size());
    const CadPolygon plan(*outline);
    Plane top = roof->getRoofPlane();
    // The thickness is measured square to the plane, so adding it to the plane's distance moves
    // from the roof plane to the top surface, where the faces are collected.
    top.distance += roof->getThickness();
    PolyList faces;
    model->collectPlaneFaces(top, faces, true, false, kTolerance);
    PolyList kept;
    for (CadPolygon* face : faces) {
        if (!face || !face->overlaps(plan, kTolerance))
            continue;
        // Holes are cut from a copy, so the collected face keeps its own.
        auto* copy = new CadPolygon(*face);
        removeForeignHoles(*copy);
        kept.append(copy);
    }
    list.mergeNested(kept);
    return int(list.size());
}

bool RoofCovering::setGeometryFromHost(const Element& host) {
    const auto* roof = dynamic_cast<const Roof*>(&host);
    if (!roof || !Covering::setGeometryFromHost(host) || !parentRoof)
        return false;
    PolyList faces;
    // No face over this plane means there is nothing to clad, and the step fails instead of
    // leaving old coordinates in use.
    if (readOutlines(faces, host) == 0)
        return false;
    if (const CadPolygon* outline = roof->BorderedPolygonMemo::getPolygon())
        setEdgeCoordinates(faces, *outline, roof);
    return true;
}

bool RoofCovering::setParametersFromHost(const Element& host) {
    auto* roof = dynamic_cast<Roof*>(const_cast<Element*>(&host));
    if (!roof)
        return false;
    const double pitch = roof->getPitch();
    // The part takes the thickness measured vertically. A roof 0.2 thick at a pitch of 60 degrees
    // gives 0.2 / 0.5 = 0.4.
    putLength("ac_thickness", roof->getThickness() / std::cos(pitch));
    putAngle("ac_pitch", roof->isSideFlag() ? pitch : -pitch);
    putLength("ac_ref_height", 0.0);
    const Line pivot = roof->getPivotLine();
    if (auto* plane = dynamic_cast<LengthParameter*>(findParameter(String("ac_plane_definition")));
        plane && plane->getDim1() > 5) {
        // Rows 0 to 2 are a point on the pivot line's level and rows 3 to 5 a unit vector square
        // to the slope. At 30 degrees the vector is (0, -0.5, 0.866).
        const double values[6] = {
            0.0, 0.0, pivot.getStart().getZ(), 0.0, std::cos(pitch + kHalfPi), std::sin(pitch + kHalfPi)};
        for (std::uint64_t r = 0; r < 6; ++r)
            plane->assignValue(values[r], r, 0);
    }
    if (auto* ref = dynamic_cast<LengthParameter*>(findParameter(String("ac_ref_coords"))); ref && ref->getDim2() > 3) {
        // Unlike the plane definition, these are the pivot line's ends in plan as the host gives
        // them, one row of x, y, x, y. A part with fewer columns is left alone.
        const double values[4] = {pivot.getStart().getX(), pivot.getStart().getY(), pivot.getEnd().getX(),
                                  pivot.getEnd().getY()};
        for (std::uint64_t c = 0; c < 4; ++c)
            ref->assignValue(values[c], 0, c);
    }
    putFinish(*this, "ac_top_mat", host, 6);
    putFinish(*this, "ac_bottom_mat", host, 7);
    putFinish(*this, "ac_side_mat", host, 5);
    return true;
}

bool RoofCovering::updateFromHost(const Element& host) {
    if (!Covering::updateFromHost(host))
        return false;
    // The unchecked cast needs a host that is a Roof; placeFromHost and the two set steps are
    // where that is tested.
    const auto& roof = static_cast<const Roof&>(host);
    const hostapi::ElementPartId& ids = roof.getPartId();
    if (ids.main != 0 || ids.sub != 0) {
        // Identifiers 12 and 3 are stored as the text "12 3". When both are 0, any earlier data
        // block is left as it is.
        const std::string text = std::to_string(ids.main) + " " + std::to_string(ids.sub);
        setUserData(new MemoryBlock(text.data(), int(text.size())));
        setUserDataFlags(0);
    }
    if (parentRoof) {
        // The further count of the roof's visibility is its relative-storey link.
        StoreyVisibility visibility = parentRoof->getStoreyVisibility();
        visibility.relativeStorey = 0;
        setStoreyVisibility(visibility);
    }
    return true;
}

// Gives null for a record of another element type or another variation.
Element* RoofCovering::create(const hostapi::ElementRecord& record, const ElementLink& link) {
    return record.header.typeID == TypeCode && std::int32_t(record.header.variationID) == Variation
               ? new RoofCovering(record, link)
               : nullptr;
}

} // namespace coverings
