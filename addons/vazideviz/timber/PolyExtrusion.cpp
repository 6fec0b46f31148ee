/*
 * Writes a drawn path into an extrusion's parameters and has the part recalculate from them.
 * writePath checks the parameters, resets the orientation, stores node coordinates and arc
 * offsets, then calls requestRecalculation, which runs the part's parameter cycle for one named
 * parameter at a time. Each cycle goes through applyNamedParameter, which puts the other values
 * back, so the path just written survives it.
 */
#include "timber/PolyExtrusion.h"

#include <cmath>
#include <memory>
#include <vector>

#include "Src/Environment/Host.h"
#include "libraryparts/Library.h"
#include "libraryparts/ParameterLink.h"
#include "libraryparts/TypedParameters.h"
#include "presets/settings/NumberSettings.h"

using namespace kestrova;

namespace halvenk {

namespace {

constexpr std::int16_t kTextList = 32521;
constexpr int kTemplateName = 58;
// The FILE resource of the extrusion template.
constexpr std::int16_t kTemplateResource = 132;

// Sweeps up to this size, in radians, count as straight.
constexpr double kFlat = 1e-5;

// The arc offset of an edge of the chord and sweep: 0 for a straight edge.
double arcOffset(double chord, double sweep) {
    // A half circle over a chord of 2 has the sweep pi: -(2 * 0.5 * tan(pi / 4)) = -1, its radius
    // with the sign turned.
    return std::fabs(sweep) <= kFlat ? 0.0 : -(chord * 0.5 * std::tan(sweep * 0.25));
}

bool isInteger(const Parameter* p) {
    return dynamic_cast<const IntegerParameter*>(p) || dynamic_cast<const LongParameter*>(p);
}

} // namespace

PolyExtrusion::PolyExtrusion()
    : PolyExtrusion(ComponentLink(Host::instance().getResourceString(kTextList, kTemplateName),
                                  hostapi::libtype::Object, Host::instance().getLibrary())) {}

PolyExtrusion::PolyExtrusion(const ComponentLink& part) : Profiled(part, kExtrusionVariation) {}

PolyExtrusion::PolyExtrusion(const hostapi::ElementRecord& record, const ElementLink& link) : Profiled(record, link) {}

[[gnu::hot]] Element* PolyExtrusion::create(const hostapi::ElementRecord& record, const ElementLink& link) {
    return descendsFromTemplate(record, kTemplateResource) ? new PolyExtrusion(record, link) : nullptr;
}

bool PolyExtrusion::writePath(PolyExtrusion& extrusion, const CadPolygon& path) {
    CadPolygon copy(path);
    Parameter* edgeCount = extrusion.findParameter(String("pathNEdges"));
    auto* coordinates = dynamic_cast<LengthParameter*>(extrusion.findParameter(String("pathEdgeCoor")));
    auto* offsets = dynamic_cast<LengthParameter*>(extrusion.findParameter(String("pathEdgeArcOffset")));
    // Checked before any value is changed, as is the node count below, so a false answer leaves
    // the extrusion's values as they were.
    if (!isInteger(edgeCount) || !coordinates || !offsets)
        return false;
    const int nodes = copy.getVertexCount();
    if (nodes == 0)
        return false;
    // Four nodes make 4 edges when closed and 3 when open; a single open node makes none.
    const int edges = copy.isClosed() ? nodes : nodes - 1;
    extrusion.setSwivel(0.0);
    extrusion.setIncline(0.0);
    extrusion.Object::setAngle(0.0);
    const PolyPoint first = copy.vertexAt(0);
    copy -= CadPoint(first.getX(), first.getY(), first.getZ());

    edgeCount->setValue(Int32Setting(edges), 0, 0);
    coordinates->setDim2(3);
    coordinates->setDim1(std::uint64_t(nodes));
    // Keeps one row even for a path without edges.
    offsets->setDim1(std::uint64_t(std::max(edges, 1)));
    for (int i = 0; i < nodes; ++i) {
        const PolyPoint& node = copy.vertexAt(i);
        coordinates->putValue(node.getX(), std::uint64_t(i), 0);
        coordinates->putValue(node.getY(), std::uint64_t(i), 1);
        coordinates->putValue(node.getZ(), std::uint64_t(i), 2);
        // A node carries the sweep of the edge that arrives at it, so node 1 fills row 0.
        if (i >= 1)
            offsets->putValue(arcOffset(copy.vertexAt(i - 1).distance2D(node), node.getSweep()), std::uint64_t(i - 1),
                              0);
    }
    if (copy.isClosed() && edges >= 1) {
        // The closing edge, from the last node back to the first, carries the first node's sweep.
        const PolyPoint& closing = copy.vertexAt(0);
        // With 4 nodes the loop has filled rows 0 to 2; this is row 3.
        offsets->putValue(arcOffset(copy.vertexAt(nodes - 1).distance2D(closing), closing.getSweep()),
                          std::uint64_t(edges - 1), 0);
    }
    // Tested first because a part may lack it, in which case isNew() keeps answering true.
    if (extrusion.findParameter(String("isNew")))
        extrusion.Object::setValue(BooleanSetting(false), String("isNew"), 0, 0);
    extrusion.requestRecalculation();
    return true;
}

bool PolyExtrusion::isNew() {
    auto* p = dynamic_cast<BooleanParameter*>(findParameter(String("isNew")));
    return !p || p->getValue(0, 0);
}

bool PolyExtrusion::applyNamedParameter(const char* name) {
    // The cycle answers every value of the host's copy of the object, which lacks the changes not yet
    // stored (the path among them): those are kept, and only the named parameter takes the answer.
    const ParameterList kept(static_cast<const ParameterList&>(*this));
    const String changed(name);
    const bool ok = applyParameters({ParameterLink(changed)}, false, false);
    // Matched by name rather than position, since the cycle may leave a different list; a
    // parameter that is gone is skipped. This runs whether or not the cycle succeeded.
    for (std::uint64_t i = 0; i < kept.getCount(); ++i) {
        const Parameter& before = kept.at(i);
        if (before.getName() == changed)
            continue;
        if (Parameter* now = findParameter(before.getName()))
            now->copyFrom(before, true, true);
    }
    return ok;
}

void PolyExtrusion::requestRecalculation() {
    Parameter* editFraming = findParameter(String("editFraming"));
    Parameter* runCalculations = findParameter(String("runCalculations"));
    if (!isInteger(editFraming) || !dynamic_cast<BooleanParameter*>(runCalculations))
        return;
    Object::setValue(BooleanSetting(true), String("runCalculations"), 0, 0);
    applyNamedParameter("runCalculations");
    // Looked up again: the pointer from before the cycle may no longer be the list's parameter.
    editFraming = findParameter(String("editFraming"));
    std::unique_ptr<Setting> value(editFraming ? editFraming->makeSetting(0, 0) : nullptr);
    // Any value but 2 is left alone, and no second cycle runs.
    if (value && value->int32Value() == 2) {
        Object::setValue(Int32Setting(1), String("editFraming"), 0, 0);
        applyNamedParameter("editFraming");
    }
}

} // namespace halvenk
