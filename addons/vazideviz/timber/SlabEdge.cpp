/*
 * Fits a profiled member to one edge of a slab polygon and gives it the slab's look. placeOnEdge
 * turns the edge into position, angle and length and describes both neighbouring edges in the
 * member's frame; copySlabAttributes takes over level, finishes, pens and fills. The two do not
 * depend on each other, and the results go into the member's own placement and its library part's
 * parameters, with no further state kept in the class.
 */
#include "timber/SlabEdge.h"

#include <cmath>
#include <memory>

#include "Src/Environment/Host.h"
#include "elements/Slab.h"
#include "geometry/PolyEdge.h"
#include "libraryparts/Library.h"
#include "libraryparts/TypedParameters.h"
#include "model/Composite.h"
#include "model/Finish.h"
#include "model/Material.h"
#include "model/Pen.h"
#include "model/Storey.h"
#include "presets/settings/NumberSettings.h"

using namespace kestrova;

namespace halvenk {

namespace {

// The FILE resource of the slab-edge template.
constexpr std::int16_t kTemplateResource = 138;

// The point turned about the origin by the angle.
CadPoint turned(const CadPoint& p, double angle) {
    const double c = std::cos(angle), s = std::sin(angle);
    return CadPoint(c * p.getX() - s * p.getY(), s * p.getX() + c * p.getY(), p.getZ());
}

// A missing attribute gives index 0, so the parameter is still written rather than keeping an
// earlier slab's value.
std::int32_t indexOf(const Attribute* attribute) {
    return attribute ? attribute->getIndex().index : 0;
}

} // namespace

SlabEdge::SlabEdge(const hostapi::ElementRecord& record, const ElementLink& link) : Profiled(record, link) {}

[[gnu::hot]] Element* SlabEdge::create(const hostapi::ElementRecord& record, const ElementLink& link) {
    return descendsFromTemplate(record, kTemplateResource) ? new SlabEdge(record, link) : nullptr;
}

void SlabEdge::writeInteger(const char* name, std::int32_t value) {
    if (findParameter(String(name)))
        Object::setValue(Int32Setting(value), String(name), 0, 0);
}

void SlabEdge::writeReal(const char* name, double value, std::uint64_t row) {
    if (findParameter(String(name)))
        Object::setValue(RealSetting(value), String(name), row, 0);
}

bool SlabEdge::placeOnEdge(const CadPolygon& polygon, int edgeId) {
    Parameter* index = findParameter(String("edge_index"));
    // An absent parameter is a null pointer and fails both casts, so this covers a missing
    // "edge_index" as well as one of another type.
    if (!dynamic_cast<IntegerParameter*>(index) && !dynamic_cast<LongParameter*>(index))
        return false;
    if (edgeId == -1) {
        std::unique_ptr<Setting> value(index->makeSetting(0, 0));
        edgeId = value ? value->int32Value() : 0;
    } else {
        Object::setValue(Int32Setting(edgeId), String("edge_index"), 0, 0);
    }
    int contourNumber = 0;
    const int b = polygon.findVertexById(edgeId, &contourNumber);
    if (b == kNotFound || contourNumber == kNotFound)
        return false;
    const CadPolygon& contour = *polygon.getContour(contourNumber);
    const int n = contour.getVertexCount();
    if (n < 2)
        return false;
    // Wraps any index around the contour, negative ones included: with n = 4 and b = 0, at(b - 1)
    // is vertex 3 and at(b - 2) is vertex 2, so the edge runs 3 to 0 after the previous edge 2 to
    // 3.
    auto at = [&](int i) -> const PolyPoint& { return contour.vertexAt(((i % n) + n) % n); };
    PolyEdge edge(at(b - 1), at(b));
    PolyEdge previous(at(b - 2), at(b - 1));
    PolyEdge next(at(b), at(b + 1));

    const bool counterClockwise = contour.getOrientation() == 2;
    // The slab lies to the left of the edges of a counter-clockwise outline but to the right of
    // those of a counter-clockwise hole. Mirroring in the opposite cases keeps the slab on the
    // same side of the member for outlines and holes alike.
    const bool mirrored = contourNumber == 0 ? !counterClockwise : counterClockwise;
    setMirrored(mirrored);
    const CadPoint start(edge.getStart().getX(), edge.getStart().getY(), edge.getStart().getZ());
    const double angle = edge.getAngle();
    setPosition(start);
    Object::setAngle(angle);

    // The edges in the member's frame.
    const CadPoint previousStart = turned(previous.getStart() - start, -angle);
    const CadPoint nextEnd = turned(next.getEnd() - start, -angle);
    const CadPoint end = turned(edge.getEnd() - start, -angle);
    setA(end.getX());

    const double sign = mirrored ? -1.0 : 1.0;
    writeReal("ac_edge_angle", sign * edge.getSweep());
    // Row 0 holds x and row 1 holds y. Only y and the sweeps take the sign, since mirroring across
    // the member's own axis leaves x as it is.
    writeReal("ac_prev_edge", previousStart.getX(), 0);
    writeReal("ac_prev_edge", sign * previousStart.getY(), 1);
    writeReal("ac_prev_edge_angle", sign * previous.getSweep());
    writeReal("ac_next_edge", nextEnd.getX(), 0);
    writeReal("ac_next_edge", sign * nextEnd.getY(), 1);
    writeReal("ac_next_edge_angle", sign * next.getSweep());
    writeInteger("editFraming", 1);
    // Once this is cleared, isNew() answers false for the placed member.
    if (findParameter(String("isNew")))
        Object::setValue(BooleanSetting(false), String("isNew"), 0, 0);
    return true;
}

void SlabEdge::copySlabAttributes(const Slab& slab) {
    const Storey* storey = slab.getStorey(); // the plan's
    if (storey)
        setStorey(*storey, true);
    const double level = storey ? storey->getLevel() : 0.0;
    const double absolute = slab.getElevation(true);
    // The height is made relative to the storey: an absolute elevation of 3.2 with thickness 0.2
    // on a storey at 3.0 gives 0.0. Without a storey the level counts as 0.
    setElevation(absolute - slab.getThickness() - level, false);

    writeReal("ac_thickness", slab.getThickness());
    const std::unique_ptr<Finish> top(slab.getFinish(6));
    const std::unique_ptr<Finish> bottom(slab.getFinish(7));
    const std::unique_ptr<Finish> side(slab.getFinish(5));
    writeInteger("ac_top_mat", indexOf(top.get()));
    writeInteger("ac_bottom_mat", indexOf(bottom.get()));
    // A composite slab whose side is not overridden shows its top finish on the side.
    const bool sideOverridden = ((slab.getHostRecord().slab.sideMaterial >> 16) & 0xFF) != 0;
    writeInteger("ac_side_mat",
                 slab.getStructureType() == 1 && !sideOverridden ? indexOf(top.get()) : indexOf(side.get()));
    const struct {
        const char* name;
        int part;
    } pens[] = {{"ac_slab_pen", 1}, {"ac_floor_fill_pen", 6}, {"ac_floor_back_pen", 8}};
    for (const auto& p : pens) {
        std::unique_ptr<Pen> pen(slab.getPen(p.part));
        writeInteger(p.name, indexOf(pen.get()));
    }
    // Unlike the pens, a missing fill leaves the parameter at its present value instead of writing
    // 0.
    if (std::unique_ptr<Pattern> fill(slab.getFill(2)); fill)
        writeInteger("ac_floor_fill", fill->getIndex().index);
    // The slab's switch for its floor-plan fill is its record's flag B.
    if (findParameter(String("ac_use_floor_fill")))
        Object::setValue(BooleanSetting(slab.isFlagB()), String("ac_use_floor_fill"), 0, 0);
    const struct {
        const char* name;
        int part;
    } sectionPens[] = {{"ac_cont_pen", 10}, {"ac_fill_pen", 11}, {"ac_back_pen", 12}};
    for (const auto& p : sectionPens) {
        std::unique_ptr<Pen> pen(slab.getPen(p.part));
        writeInteger(p.name, indexOf(pen.get()));
    }
    // A composite slab's cut fill is the fill of its first skin's building material.
    if (std::unique_ptr<Pattern> fill(slab.getFill(3)); fill) {
        std::int32_t index = fill->getIndex().index;
        if (auto* composite = dynamic_cast<Composite*>(fill.get())) {
            // A composite without skins, or one whose first skin cannot be had, writes fill index
            // 0; a plain fill keeps its own index.
            const ConstructionMemo::Core* first = composite->getCoreCount() > 0 ? composite->getCore(0) : nullptr;
            index = first ? Material(std::int32_t{first->record.buildingMaterial}).getFill().getIndex().index : 0;
        }
        writeInteger("ac_sect_fill", index);
    }
}

bool SlabEdge::isNew() {
    // The cast also makes an "isNew" of another type count as absent.
    auto* p = dynamic_cast<BooleanParameter*>(findParameter(String("isNew")));
    return p && p->getValue(0, 0);
}

} // namespace halvenk
