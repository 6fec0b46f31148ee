/*
 * Ties a covering object to the host element it covers. Creating and updating run the same
 * overridable steps in order: placement, geometry, parameters. Geometry is written in the
 * covering's own frame, so position and angle must be settled before it. setEdgeCoordinates writes
 * the outline as rows of ac_coords and getEdges reads those rows back as edges, so the two must
 * agree on the row format.
 */
#include "data/Covering.h"

#include "data/OutlineMerge.h"

#include "Src/Environment/Host.h"
#include "elements/BorderedPolygonMemo.h"
#include "geometry/CadPolygon.h"
#include "geometry/Cube.h"
#include "geometry/PolyEdge.h"
#include "geometry/Rotater.h"
#include "libraryparts/TypedParameters.h"
#include "model/Phase.h"
#include "model/Views.h"
#include "presets/settings/NumberSettings.h"

#include <cmath>
#include <memory>

namespace coverings {

using namespace kestrova;

namespace {

// Column 0 of an outline row holds one unit for a vertex and two for the row that closes a
// contour.
constexpr double kClosingCode = 2.0 * Covering::kIntegerUnit;
// Consecutive vertices closer than this are one.
constexpr double kDuplicateDistance = 0.001;
// The outline's rows, read for every edge list (a roof's edges are matched pair by pair).
const ParameterName kCoords("ac_coords");

template <class Kind> Kind* parameterOf(ParameterList& list, const char* name) {
    // Null means that the parameter is missing or of another kind; callers have to test for it.
    return dynamic_cast<Kind*>(list.findParameter(String(name)));
}

// Moves the polygon into a frame at origin turned by angle.
void toFrame(CadPolygon& polygon, const CadPoint& origin, double angle) {
    // The shift comes first, so that the turn is about the frame's origin.
    polygon -= CadPoint(origin.getX(), origin.getY(), origin.getZ());
    ZRotater(-angle, 0.0).rotatePolygon(polygon);
}

} // namespace

Covering::Covering(std::int32_t variation) : Object(true, variation) {}

Covering::Covering(const hostapi::ElementRecord& record, const ElementLink& link) : Object(record, link) {}

void Covering::takePhaseFrom(const Element& host, bool always) {
    const std::int32_t status = host.getPhase().getIndex().index;
    // Unless forced, only statuses 2 and 3 are taken over; with others the covering keeps the
    // phase it has.
    if (always || status == 2 || status == 3)
        setPhase(host.getPhase());
}

bool Covering::updateFromHost(const Element& host) {
    takePhaseFrom(host, true);
    // The first failing step stops the chain, but changes made by then, including the phase,
    // remain on the object.
    return placeFromHost(host) && setGeometryFromHost(host) && setParametersFromHost(host);
}

bool Covering::createFromHost(const Element& host) {
    Plan* plan = Host::instance().getPlan();
    if (!plan)
        return false;
    takePhaseFrom(host, false);
    if (!placeFromHost(host) || !setGeometryFromHost(host) || !setParametersFromHost(host))
        return false;
    // The storey set during placement is made current before the element is stored.
    if (Storey* storey = getStorey())
        plan->setCurrentStorey(*storey, false);
    setDrawing(*plan);
    // From here on the steps work on a stored element, so a failed store skips the parameter
    // script, links and relations.
    if (!plan->storeElement(*this, false, true))
        return false;
    plan->runParameterScript(getLink());
    copyElementLinks(host.getLink(), true);
    copyRelations(host);
    return true;
}

bool Covering::placeFromHost(const Element& host) {
    Storey* storey = host.getStorey();
    if (!storey)
        return false;
    setStorey(*storey, true);
    return true;
}

// Writes the bounding rectangle of the host's footprint, not its true outline. It is measured
// after the polygon is moved into the covering's frame, so its sides follow the covering's axes.
// Returns false without a footprint, a box or the parameter.
bool Covering::setGeometryFromHost(const Element& host) {
    std::unique_ptr<CadPolygon> polygon(host.getFootprint());
    if (!polygon)
        return false;
    toFrame(*polygon, getPosition(), getAngle());
    std::unique_ptr<Cube> box(polygon->getBounds());
    auto* whole = parameterOf<LengthParameter>(*this, "ac_whole_poly");
    if (!box || !whole)
        return false;
    box->normalise();
    const CadPoint& lo = box->getMin();
    const CadPoint& hi = box->getMax();
    // Corners run from the low one through low x, high y: a box from (0, 0) to (4, 3) gives 0,0,
    // 0,3, 4,3, 4,0 in one row of eight.
    const double corners[8] = {lo.getX(), lo.getY(), lo.getX(), hi.getY(), hi.getX(), hi.getY(), hi.getX(), lo.getY()};
    whole->setDim1(1);
    whole->setDim2(8);
    for (std::uint64_t c = 0; c < 8; ++c)
        whole->assignValue(corners[c], 0, c);
    return true;
}

bool Covering::setParametersFromHost(const Element&) {
    return true;
}

void Covering::setDrawing(Drawing& drawing) {
    // The link is changed as a copy and set back whole, which keeps its other contents.
    ElementLink moved = getLink();
    moved.setDrawing(&drawing);
    setLink(moved);
}

void Covering::setEdgeCoordinates(const PolyList& faces, const CadPolygon& hostPolygon,
                                  const BorderedPolygonMemo* trims) {
    auto* coords = parameterOf<LengthParameter>(*this, "ac_coords");
    auto* angles = parameterOf<AngleParameter>(*this, "ac_edge_angle");
    if (!coords)
        return;
    const CadPoint origin = getPosition();
    const double angle = getAngle();
    PolyList local;
    // Rows are counted in a first pass so that the arrays can be sized before values are assigned.
    // Each contour takes one row per vertex plus a closing row: a square with a triangular hole
    // needs 5 + 4 = 9.
    std::uint64_t rows = 0;
    for (const CadPolygon* face : faces) {
        auto* polygon = new CadPolygon(*face);
        local.append(polygon);
        // Cleaning and merging happen in model coordinates, where hostPolygon lies, and before
        // counting because they can change the number of vertices.
        polygon->removeRepeatedVertices2D(kDuplicateDistance);
        mergeOutlineVertices(*polygon, hostPolygon, false);
        toFrame(*polygon, origin, angle);
        for (int c = 0; c <= polygon->getHoleCount(); ++c)
            if (const int n = polygon->getContour(c)->getVertexCount(); n > 0) // an empty contour has no rows
                rows += std::uint64_t(n) + 1;
    }
    coords->setDim2(3);
    coords->setDim1(rows);
    if (angles)
        angles->setDim1(rows);
    const ZRotater back(angle, 0.0);
    std::uint64_t row = 0;
    for (CadPolygon* polygon : local) {
        polygon->orient(2, true, true);
        for (int c = 0; c <= polygon->getHoleCount(); ++c) {
            const CadPolygon& contour = *polygon->getContour(c);
            const int n = contour.getVertexCount();
            if (n == 0)
                continue;
            // The extra pass, i equal to n, wraps round to vertex 0 and repeats it as the closing
            // row.
            for (int i = 0; i <= n; ++i, ++row) {
                const PolyPoint& vertex = contour.vertexAt(i % n);
                coords->assignValue(i == n ? kClosingCode : kIntegerUnit, row, 0);
                coords->assignValue(vertex.getX(), row, 1);
                coords->assignValue(vertex.getY(), row, 2);
                if (!angles || !trims)
                    continue;
                // The vertex is in the covering's frame by now. Turning and then shifting it
                // undoes toFrame, so that it can be looked up in the host polygon.
                CadPoint model(vertex.getX(), vertex.getY(), vertex.getZ());
                back.rotatePoint(model);
                model = model + origin;
                int contourOf = 0;
                const int found = hostPolygon.findVertex(model, &contourOf, kTolerance);
                // A vertex with no match on the host gets no angle written to its row.
                if (found == kNotFound)
                    continue;
                const CadPolygon* hostContour = hostPolygon.getContour(contourOf);
                if (const BuiltPoint* built = trims->getBuiltPoint(hostContour->vertexAt(found)))
                    angles->assignValue(built->getSideAngle(), row, 0);
            }
        }
    }
}

// Appends to the vector without clearing it. Coordinates stay in the covering's frame unless
// inModel is set.
void Covering::getEdges(std::vector<PolyEdge>& edges, bool inModel) const {
    const auto* coords = dynamic_cast<const LengthParameter*>(findParameter(kCoords));
    if (!coords || coords->getDim1() <= 1)
        return;
    const std::vector<double>& v = coords->getValues();
    const std::uint64_t columns = coords->getDim2();
    if (columns < 3)
        return;
    const std::uint64_t rows = coords->getDim1();
    const CadPoint origin = getPosition();
    const ZRotater turn(getAngle(), 0.0);
    // Each row pairs with the next, so a triangle's four rows give three edges.
    for (std::uint64_t i = 0; i + 1 < rows; ++i) {
        const double* a = &v[std::size_t(i * columns)];
        const double* b = &v[std::size_t((i + 1) * columns)];
        // A closing row ends its contour; pairing it with the next row would draw an edge across
        // to another contour.
        if (std::fabs(a[0] - kClosingCode) <= kTolerance)
            continue;
        CadPoint start(a[1], a[2], 0.0), end(b[1], b[2], 0.0);
        if (inModel) {
            turn.rotatePoint(start);
            turn.rotatePoint(end);
            start = start + origin;
            end = end + origin;
        }
        // Edges are built straight, with zero for the end point's two remaining values.
        edges.emplace_back(start, PolyPoint(end, 0.0, 0));
    }
}

// Like the other put methods, this writes at index 0, 0 and returns whether the value was set.
bool Covering::putLength(const char* name, double value) {
    return setValue(LengthSetting(value), String(name), 0, 0);
}

bool Covering::putAngle(const char* name, double value) {
    return setValue(RealSetting(value), String(name), 0, 0);
}

bool Covering::putBool(const char* name, bool value) {
    return setValue(BooleanSetting(value), String(name), 0, 0);
}

bool Covering::putInt(const char* name, std::int32_t value) {
    return setValue(Int32Setting(value), String(name), 0, 0);
}

// The order of the arguments matters: statuses 3 and 1 give true, 1 and 3 give false. Two elements
// of status 3 coexist, while 3 with 2 do not, whichever comes first.
bool phasesCoexist(const Element& a, const Element& b) {
    const std::int32_t sa = a.getPhase().getIndex().index;
    const std::int32_t sb = b.getPhase().getIndex().index;
    if (sa == 3 && sb == 2)
        return false;
    return !(sa != 3 && sb == 3);
}

} // namespace coverings
