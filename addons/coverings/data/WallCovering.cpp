/*
 * Fits a covering to one side of a wall by measuring copies of the wall rather than the wall
 * itself. An update copies the host and at most one joined wall per end to a clear spot in the
 * plan, finds the copy's face edge on the side of the covering's side point, and moves the result
 * back to set position, angle, parameters and face geometry. The copies must stay in the plan
 * until the face geometry is set and are deleted on leaving the update. Creation runs the same
 * update, then stores the covering and copies the host's links and relations.
 */
#include "data/WallCovering.h"

#include "data/WallFaces.h"

#include "Src/Environment/Host.h"
#include "elements/Wall.h"
#include "geometry/CadPolygon.h"
#include "geometry/Cube.h"
#include "geometry/LinearEquation.h"
#include "geometry/PolyEdge.h"
#include "libraryparts/TypedParameters.h"
#include "model/ElementLinkList.h"
#include "model/Views.h"
#include "presets/settings/NumberSettings.h"

#include <cmath>
#include <memory>

namespace coverings {

using namespace kestrova;

namespace {

// Null when the list has no parameter of that name or has one of another kind, so callers can test
// for both at once.
template <class Kind> Kind* own(ParameterList& list, const char* name) {
    return dynamic_cast<Kind*>(list.findParameter(String(name)));
}

// The cast is needed because the lookup takes a non-const list; the source is only read here. A
// null source gives null, which callers treat as "use the defaults".
template <class Kind> Kind* sourceOf(const WallCovering* source, const char* name) {
    return source ? own<Kind>(const_cast<WallCovering&>(*source), name) : nullptr;
}

template <class Kind> void zeroEveryValue(Kind& parameter) {
    for (std::uint64_t r = 0; r < parameter.getDim1(); ++r)
        for (std::uint64_t c = 0; c < parameter.getDim2(); ++c)
            parameter.assignValue(0.0, r, c);
}

} // namespace

WallCovering::WallCovering() : Covering(Variation) {
    takeJoinSettingsFrom(nullptr);
}

// The copy starts with its join settings at zero instead of those of the covering it was cloned
// from. The caller owns it.
WallCovering* WallCovering::clone() const {
    auto* copy = new WallCovering(*this);
    copy->takeJoinSettingsFrom(nullptr);
    return copy;
}

// The phase is taken before the wall is measured, so it stays taken even when the update fails.
bool WallCovering::updateFromHost(const Element& host) {
    takePhaseFrom(host, true);
    return updateFromWall(host);
}

bool WallCovering::createFromHost(const Element& host) {
    Plan* plan = Host::instance().getPlan();
    if (!plan)
        return false;
    takePhaseFrom(host, false);
    if (!updateFromWall(host))
        return false;
    if (Storey* storey = getStorey())
        plan->setCurrentStorey(*storey, false);
    setDrawing(*plan);
    if (!plan->storeElement(*this, false, true))
        return false;
    // Links and relations are copied only once the covering is in the plan, so a failed update or
    // store leaves none behind.
    copyElementLinks(host.getLink(), true);
    copyRelations(host);
    return true;
}

std::int16_t WallCovering::getHostType() const {
    return Wall::TypeCode;
}

namespace {

constexpr double kTol = 1e-5;

// Deletes the temporary elements from the plan in one request when it goes, on every way out.
class Temporaries {
public:
    explicit Temporaries(Drawing& plan) : plan(plan) {}
    ~Temporaries() {
        // An empty list sends no request, which covers an update that fails before the first copy
        // is stored.
        if (!links.empty())
            plan.deleteElements(links);
    }
    Temporaries(const Temporaries&) = delete;
    Temporaries& operator=(const Temporaries&) = delete;

    Drawing& plan;
    ElementLinkList links;
};

// The displacement for the copies of the wall and of the walls joined to it: (200, 200), or the
// smallest multiple of 200 that keeps the copies' box 1 m clear of the plan's extent.
Displacement chooseDisplacement(Drawing& plan, const Wall& host) {
    Displacement d;
    std::unique_ptr<Cube> extent(plan.getExtent(true));
    std::unique_ptr<CadPolygon> footprint(host.getFootprint());
    if (!extent)
        return d;
    // The copies lie within the host wall's box grown by the lengths of the walls joined to it.
    double xMin = std::min(host.getPosition().x, host.getEndPoint().x),
           xMax = std::max(host.getPosition().x, host.getEndPoint().x);
    double yMin = std::min(host.getPosition().y, host.getEndPoint().y),
           yMax = std::max(host.getPosition().y, host.getEndPoint().y);
    double reach = host.getThickness();
    for (int i = 0; host.getDrawing() && i < host.getRelationCount(); ++i) {
        std::unique_ptr<Element> other(host.getDrawing()->getElement(host.getRelation(i)->wall));
        // A joined wall can reach away from the host by its whole length, so the largest length
        // plus thickness is used as the margin on all four sides. It overestimates, which only
        // moves the copies further than needed.
        if (auto* w = dynamic_cast<Wall*>(other.get()))
            reach = std::max(reach, w->getLength() + w->getThickness());
    }
    if (footprint) {
        std::unique_ptr<Cube> box(footprint->getBounds());
        if (box) {
            xMin = std::min(xMin, box->min.x);
            xMax = std::max(xMax, box->max.x);
            yMin = std::min(yMin, box->min.y);
            yMax = std::max(yMax, box->max.y);
        }
    }
    xMin -= reach, yMin -= reach, xMax += reach, yMax += reach;
    const double gap = 1.0;
    // Being clear along one axis is enough. With a host box grown to x from -5 to 30 and a plan
    // extent in x and y from 0 to 300, 200 fails since 195 is not beyond 301, and 400 passes since
    // 395 is. If no multiple below 1000 passes, the default distance stays.
    for (int k = 1; k < 1000; ++k) {
        const double m = 200.0 * k;
        const bool clear = xMin + m > extent->max.x + gap || xMax + m < extent->min.x - gap ||
                           yMin + m > extent->max.y + gap || yMax + m < extent->min.y - gap;
        if (clear) {
            d.distance = m;
            break;
        }
    }
    return d;
}

// Makes the plan current for its life and the drawing that was current again afterwards.
class CurrentDrawing {
public:
    // The current drawing is read in the initialiser, before the plan is activated; the other
    // order would remember the plan itself.
    explicit CurrentDrawing(Drawing* plan) : before(Host::instance().getCurrentDrawing()) {
        Host::instance().activateDrawing(plan);
    }
    ~CurrentDrawing() {
        if (before)
            Host::instance().activateDrawing(before);
    }
    CurrentDrawing(const CurrentDrawing&) = delete;
    CurrentDrawing& operator=(const CurrentDrawing&) = delete;

private:
    Drawing* before;
};

// The wall of the list with the highest priority (the first on a tie); the only one when there is one.
const Wall* choose(const std::vector<std::unique_ptr<Element>>& walls) {
    if (walls.size() == 1)
        return dynamic_cast<const Wall*>(walls.front().get());
    const Wall* best = nullptr;
    // The strict comparison keeps the first wall on a tie, and elements that are not walls are
    // passed over, so the result can be null.
    for (const auto& e : walls)
        if (auto* w = dynamic_cast<const Wall*>(e.get()); w && (!best || w->getPriority() > best->getPriority()))
            best = w;
    return best;
}

// A point on the line within the tolerance counts as not left, the same as one on the right.
bool onLeftOf(const PolyEdge& edge, const CadPoint& point) {
    const LinearEquation line(edge.getStart(), edge.getEnd().x - edge.getStart().x,
                              edge.getEnd().y - edge.getStart().y);
    return line.classifyPoint(point, kTol) == equationside::Left;
}

// Whether the face edge runs against the wall's direction. Its ends' distances from the wall's start
// do not tell: a joint's trim can carry the face behind the start (two walls leaving one point in
// nearly the same direction), and the edge's far end then lies nearer the start than its near end.
bool runsAgainst(const PolyEdge& edge, const Wall& wall) {
    const std::unique_ptr<PolyEdge> centre(wall.getCentreLine());
    if (!centre || !(edge.getLength2D() > kTol))
        return false;
    const CadPoint middle = edge.getMidPoint();
    const double along = edge.getTangentAngle(middle);
    const double wallAlong = centre->getTangentAngle(centre->getClosestPoint2D(middle, kTol));
    // The cosine is negative when the directions differ by more than a quarter turn, and it needs
    // no angle normalising: 350 and 10 degrees differ by 340, whose cosine is about 0.94, so they
    // count as the same direction.
    return std::cos(along - wallAlong) < 0.0;
}

// A side point on a straight wall's centre line (the chain tool's line at no offset) stands for the
// wall's right side: it is moved there by the thickness, so that the face edge, ac_refside and the face
// geometry all take the same side.
CadPoint sideOffTheCentreLine(const Wall& wall, const CadPoint& point) {
    const std::unique_ptr<PolyEdge> centre(wall.getCentreLine());
    const double length = centre ? centre->getLength2D() : 0.0;
    if (!centre || centre->isArc() || length <= kTol)
        return point;
    const LinearEquation line(centre->getStart(), centre->getEnd().x - centre->getStart().x,
                              centre->getEnd().y - centre->getStart().y);
    if (line.classifyPoint(point, kTol) != equationside::On)
        return point;
    // Dividing by the length turns the centre line's vector into a step of one thickness. For a
    // wall from (0, 0) to (10, 0) with thickness 0.3, k is 0.03 and the point moves by (0, -0.3),
    // to the right of the direction. A wall without thickness uses a step of 1 so that the point
    // still leaves the line.
    const double k = (wall.getThickness() > kTol ? wall.getThickness() : 1.0) / length;
    CadPoint moved = point;
    moved.x += (centre->getEnd().y - centre->getStart().y) * k;
    moved.y -= (centre->getEnd().x - centre->getStart().x) * k;
    return moved;
}

} // namespace

Wall* makeWallCopy(const Wall& wall, std::int32_t priority, const Displacement& displacement) {
    Plan* plan = Host::instance().getPlan();
    if (!plan)
        return nullptr;
    std::unique_ptr<Wall> copy(wall.clone());
    copy->reloadMemo();
    copy->detach();
    copy->clearHeaderGuid();
    // Both ends move by the same displacement, so length and direction are kept, and walls copied
    // with one displacement keep their places relative to each other.
    const CadPoint start = displacement.out(copy->getPosition());
    const CadPoint end = displacement.out(copy->getEndPoint());
    copy->setPosition(start);
    copy->setEndPoint(end);
    copy->setThickness(copy->getThickness());
    copy->setReferenceLineLocation(0);
    copy->setType(0);
    copy->setOffset(copy->getOffsetFromOutside());
    copy->setPriority(priority);
    ElementLink into = copy->getLink();
    into.setDrawing(plan);
    copy->setLink(into);
    if (!plan->storeElement(*copy, false, true))
        return nullptr;
    // The wall is read back from the plan, so the caller gets the stored element and not the
    // object that was sent. Ownership passes to the caller only if the cast succeeds; otherwise
    // the element is freed here.
    std::unique_ptr<Element> read(plan->getElement(copy->getLink()));
    auto* made = dynamic_cast<Wall*>(read.get());
    if (made)
        read.release();
    return made;
}

bool WallCovering::makeTemporaryWalls(const Wall& host, ElementLinkList& copies, const Displacement& displacement) {
    Plan* plan = Host::instance().getPlan();
    if (!plan)
        return false;
    std::vector<std::unique_ptr<Element>> starts, ends;
    for (int i = 0; i < host.getRelationCount(); ++i) {
        const Wall::Relation* r = host.getRelation(i);
        if (!(r->thisPart & (2 | 8)))
            continue;
        std::unique_ptr<Element> other(plan->getElement(r->wall));
        if (!other || !phasesCoexist(host, *other))
            continue;
        ((r->thisPart & 2) ? starts : ends).push_back(std::move(other));
    }
    // The host goes first so that its copy is the first link in the list, which the update relies
    // on when it reads the temporary wall back.
    std::vector<const Wall*> walls{&host};
    for (const auto* list : {&starts, &ends})
        if (const Wall* chosen = list->empty() ? nullptr : choose(*list))
            walls.push_back(chosen);
    CurrentDrawing current(plan);
    bool hostCopied = false;
    for (std::size_t i = 0; i < walls.size(); ++i) {
        // Every copy gets the same priority, so the differences between the original walls do not
        // carry over to the copies.
        std::unique_ptr<Wall> copy(makeWallCopy(*walls[i], 7, displacement));
        if (!copy)
            continue;
        if (i == 0)
            hostCopied = true;
        copies.push_back(copy->getLink().clone());
    }
    // A joined wall that cannot be copied is left out, but without the host's copy the result is
    // false. Links already added stay in the list so that the caller can still delete those
    // copies.
    return hostCopied;
}

// The centre line's arc, lengthened at both ends by twice the thickness; an empty arc for a
// straight wall.
CadArc wallArc(const Wall& wall) {
    if (std::fabs(wall.getArcAngle()) <= kTol)
        return CadArc();
    const std::unique_ptr<PolyEdge> centre(wall.getCentreLine());
    CadArc arc = centre->toArc();
    for (double extension = 2.0 * wall.getThickness(); extension >= kTol; extension /= 2.0)
        if (arc.radius > kTol) {
            // The turn takes the sign of the sweep, so both ends move outward in either direction.
            // With radius 5 and thickness 0.3 the extension is 0.6, the turn 0.12 rad and the
            // sweep grows by 0.24 rad.
            const double turn = (arc.sweep < 0 ? -1.0 : 1.0) * extension / arc.radius;
            arc.startAngle -= turn;
            arc.sweep += 2.0 * turn;
            return arc;
        }
    return CadArc();
}

// The edge starts as the centre line and stays so when the footprint is unusable or no edge lies
// wholly on the point's side. The wall must have a centre line.
void WallCovering::getSideEdge(const Wall& wall, const CadPoint& point, PolyEdge& edge) {
    const std::unique_ptr<PolyEdge> centre(wall.getCentreLine());
    edge = *centre;
    std::unique_ptr<CadPolygon> polygon(wall.getFootprint());
    if (!polygon || polygon->getVertexCount() < 2)
        return;
    const bool curved = centre->isArc();
    const CadArc arc = wallArc(wall);
    auto side = [&](const CadPoint& p) {
        return curved ? arc.classifyPoint2D(p, kTol) == arcposition::InsideCircle : onLeftOf(*centre, p);
    };
    const bool wanted = side(point);
    const int n = polygon->getVertexCount();
    // The scan begins with the closing edge, from the last vertex to the first, hence the modulo,
    // and the first match wins.
    for (int i = n - 1; i >= 0; --i) {
        const PolyPoint& a = *polygon->at(std::size_t(i));
        const PolyPoint& b = *polygon->at(std::size_t((i + 1) % n));
        const PolyEdge candidate(a, b);
        // The ends and the middle must all agree with the point. An edge that crosses from one
        // side of the wall to the other, as at its ends, has ends that disagree and is rejected.
        if (side(a) == wanted && side(candidate.getMidPoint()) == wanted && side(b) == wanted) {
            edge = candidate;
            return;
        }
    }
}

bool WallCovering::updateFromWall(const Element& element) {
    Host& hostApp = Host::instance();
    Plan* plan = hostApp.getPlan();
    auto* host = dynamic_cast<const Wall*>(&element);
    if (!plan || hostApp.getCurrentDrawing() != plan || !host)
        return false;
    // A wall of no length has no face to cover.
    if (const std::unique_ptr<PolyEdge> centre(host->getCentreLine()); !centre || !(centre->getLength2D() > kTol))
        return false;
    setUserData(nullptr);
    const Displacement displacement = chooseDisplacement(*plan, *host);
    // Declared before the wall read back below, so that object is freed first and the plan's
    // copies are deleted last. It also covers a partly failed copying.
    Temporaries temporaries(*plan);
    if (!makeTemporaryWalls(*host, temporaries.links, displacement) || temporaries.links.empty())
        return false;
    std::unique_ptr<Element> read(plan->getElement(*temporaries.links.front()));
    auto* temporary = dynamic_cast<Wall*>(read.get());
    if (!temporary)
        return false;
    // The side point belongs to the host's place in the plan, so it is moved along with the copies
    // before it is compared with them.
    const CadPoint side = sideOffTheCentreLine(*temporary, displacement.out(sidePoint));
    PolyEdge edge;
    getSideEdge(*temporary, side, edge);
    // The edge is turned along the wall before its start is used, since that start becomes the
    // covering's position and the side test below depends on its direction.
    if (runsAgainst(edge, *temporary))
        edge.reverse();
    CadPoint position = displacement.back(edge.getStart());
    position.z = host->getElevation(false);
    // Only a covering whose link has no GUID gets the flag; one that has a GUID keeps its own
    // visibility setting on an update.
    if (getLinkGuid().isNull()) {
        StoreyVisibility visibility = getStoreyVisibility();
        visibility.linkFlag = true;
        setStoreyVisibility(visibility);
    }
    if (Storey* storey = host->getStorey())
        setStorey(*storey, false);
    setMirrored(false);
    setPosition(position);
    setElevation(position.z, false);
    // An arc has no single direction, so its tangent at the start is used; a straight face takes
    // the host's direction.
    setAngle(edge.isArc() ? edge.getTangentAngle(edge.getStart()) : host->getDirection());
    setValue(Int32Setting(host->getFloorPlanDisplay()), String("floorPlanDisplay"), 0, 0);
    putLength("ac_wall_radius", edge.isArc() ? std::fabs(edge.getRadius(false)) : 0.0);
    // True for a point not inside the circle of a curved wall, or not left of a straight face
    // edge. For a wall along +x with its right face at y = -0.15, a side point at y = -0.3 gives
    // true.
    const bool refSide = edge.isArc() ? wallArc(*temporary).classifyPoint2D(side, kTol) != arcposition::InsideCircle
                                      : !onLeftOf(edge, side);
    putBool("ac_refside", refSide);
    putLength("ac_wall_length", edge.getLength2D());
    putLength("ac_wall_height", host->getHeight());
    // This comes last because it works with the temporary walls, which are deleted when this
    // method returns.
    setWallFaceGeometry(*this, *host, *temporary, edge, side, temporaries.links, displacement);
    return true;
}

// Copies the join settings from the source, or zeroes them when the source is null or lacks the
// parameter. A parameter this covering does not have is skipped.
void WallCovering::takeJoinSettingsFrom(const WallCovering* source) {
    if (auto* thick = own<LengthParameter>(*this, "joiningWallThick")) {
        if (auto* from = sourceOf<LengthParameter>(source, "joiningWallThick")) {
            thick->copyFrom(*from, true, true);
        } else {
            // Two rows must exist before both are zeroed below; a larger array keeps its size and
            // its further rows.
            if (thick->getDim1() < 2)
                thick->setDim1(2);
            thick->assignValue(0.0, 0, 0);
            thick->assignValue(0.0, 1, 0);
        }
    }
    if (auto* mitres = own<AngleParameter>(*this, "adjust_mitres")) {
        if (auto* from = sourceOf<AngleParameter>(source, "adjust_mitres"))
            mitres->copyFrom(*from, true, true);
        else
            zeroEveryValue(*mitres);
    }
    if (auto* ends = own<LengthParameter>(*this, "offset_ends")) {
        if (auto* from = sourceOf<LengthParameter>(source, "offset_ends"))
            ends->copyFrom(*from, true, true);
        else
            zeroEveryValue(*ends);
    }
    for (const char* name : {"left_offset", "right_offset"})
        if (auto* offset = own<LengthParameter>(*this, name)) {
            auto* from = sourceOf<LengthParameter>(source, name);
            // Only the first value is taken over, and a source array without rows counts as 0.
            offset->assignValue(from && from->getDim1() > 0 ? from->getValue(0, 0) : 0.0, 0, 0);
        }
}

Element* WallCovering::create(const hostapi::ElementRecord& record, const ElementLink& link) {
    return record.header.typeID == TypeCode && std::int32_t(record.header.variationID) == Variation
               ? new WallCovering(record, link)
               : nullptr;
}

} // namespace coverings
