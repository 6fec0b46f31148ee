/*
 * Cuts the selected timbers in two along a plane drawn by the user. The handler gathers the
 * objects and gets the plane from two clicks for the line and a third for the side, and the
 * transaction passes each timber to a MemberSplitter. The splitter takes the plane into the
 * member's own coordinates, measures an uncut template copy, and fits the member to one side and a
 * clone to the other. Its three lists, cuts, crossings and vertices, are shared by these steps,
 * with the new cut at index 0 throughout.
 */
#include "tools/SplitTool.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "Src/Environment/GroupSuspension.h"
#include "Src/Environment/Host.h"
#include "elements/CutPlaneReference.h"
#include "elements/Element.h"
#include "elements/Object.h"
#include "geometry/InterPoint.h"
#include "geometry/Tolerance.h"
#include "geometry/Vector3.h"
#include "input/RubberLine.h"
#include "input/UserPath.h"
#include "interface/ProgressWindow.h"
#include "libraryparts/Element3D.h"
#include "model/ElementLink.h"
#include "model/ElementLinkList.h"
#include "model/Views.h"
#include "timber/TimberCollection.h"

using namespace kestrova;

namespace halvenk {

namespace {

constexpr int kPromptList = 32522;
constexpr int kFirstCutPrompt = 12;
constexpr int kSecondCutPrompt = 13;
constexpr int kSidePrompt = 14;
constexpr int kProgressTitle = 30;
constexpr int kProgressPhase = 31;
constexpr int kUndoNames = 32526;
constexpr int kSplitName = 2;
constexpr double kTolerance = 1e-5;
// Crossings at an edge's start, inside it or at its end.
constexpr int kOnEdge = segmentposition::AtStart | segmentposition::Between | segmentposition::AtEnd;
// Plane::classifyPoint: the side the normal points to, and the other.
constexpr int kRemoved = 16;
constexpr int kKept = 1;

String prompt(int item) {
    return Host::instance().getResourceString(kPromptList, item);
}

// The same plane facing the other way.
Plane reversed(const Plane& plane) {
    // Normal and distance change sign together, so the plane keeps its points and only its two
    // sides swap.
    const Vector3& n = plane.getNormal();
    return Plane(-plane.getDistance(), Vector3(-n.x, -n.y, -n.z));
}

// The points where the edges of the body (all bodies with -1) cross the plane.
std::vector<CadPoint> crossingsOf(const Element3D& model, int body, const Plane& plane) {
    List<InterPoint> list(IntersectionFilter(kOnEdge, 0, 0), IntersectionFilter());
    if (body < 0)
        model.intersectPlane(plane, list, kTolerance);
    else
        model.getBody(body).intersectPlane(plane, list, kTolerance);
    std::vector<CadPoint> out;
    for (const InterPoint* p : list)
        out.emplace_back(p->getX(), p->getY(), p->getZ());
    return out;
}

} // namespace

void SideClick::draw(const CadPoint&, const PolyPoint&, bool, bool) {
    if (cutLine)
        RubberLine(false, false).drawLine(*cutLine);
}

bool inputCutPlane(Drawing& drawing, Plane& plane) {
    UserPath path;
    path.pointPrompt = prompt(kFirstCutPrompt);
    path.linePrompt = prompt(kSecondCutPrompt);
    if (!path.inputLine(false) || path.getNodeCount() != 2)
        return false;
    const Line cutLine(path.getNode(0), path.getNode(1));
    path.setRubberBander(new SideClick(&cutLine));
    path.pointPrompt = prompt(kSidePrompt);
    if (!path.inputPoint() || path.getNodeCount() != 3)
        return false;
    const double n = cutLine.getAngle() - kPi / 2.0;
    CadPoint through = path.getNode(0), side = path.getNode(2);
    Vector3 normal(std::cos(n), std::sin(n), 0.0);
    if (auto* view = dynamic_cast<CutPlane*>(&drawing)) {
        const std::unique_ptr<CutPlaneReference> marker(view->findReference());
        const double d = marker ? marker->getDirectionAngle() : 0.0;
        CadPoint up;
        up.movePolar3D(1.0, std::cos(n) >= 0.0 ? d : d + kPi, n);
        normal = Vector3(up.getX(), up.getY(), up.getZ());
        // A view point (x, y): x along the marker from the project origin, y the height.
        auto toModel = [d](const CadPoint& p) {
            CadPoint q(0.0, 0.0, p.getY());
            q.movePolar(p.getX(), d);
            return q;
        };
        through = toModel(through);
        side = toModel(side);
    }
    const std::optional<Plane> made = Plane::makeFromPointNormal(through, normal);
    if (!made)
        return false;
    // The clicked side ends up as the removed one. For a line from (0, 0) to (4, 0) in plan the
    // normal is (0, -1); a click at (1, 2) lies behind it, so the plane is reversed to face (0,
    // 1). A click on the plane itself also reverses it.
    plane = made->classifyPoint(side, kTolerance) == kRemoved ? *made : reversed(*made);
    return true;
}

Plane MemberSplitter::localPlane(Crafted& member) const {
    double incline = 0.0, swivel = 0.0;
    member.getIncline(incline);
    member.getSwivel(swivel);
    const ZRotater turn(-member.getAngle(), kTolerance);
    const YRotater tilt(incline, kTolerance);
    const XRotater roll(-swivel, kTolerance);
    Plane local = plane;
    CadPoint position = member.getPosition();
    turn.rotatePlane(local);
    tilt.rotatePlane(local);
    roll.rotatePlane(local);
    turn.rotatePoint(position);
    tilt.rotatePoint(position);
    roll.rotatePoint(position);
    // The position went through the same three turns as the plane, so subtracting it puts the
    // member's origin at zero. For an unturned member at (5, 0, 0) the plane x = 7 becomes x = 2.
    local += position * -1.0;
    // A mirrored member has its y axis reversed, which changes the normal's y but not the
    // distance.
    if (member.isMirrored()) {
        const Vector3& n = local.getNormal();
        local.setNormal(Vector3(n.x, -n.y, n.z));
    }
    return local;
}

bool MemberSplitter::markPlanes(Crafted& templateMember) {
    const std::shared_ptr<Element3D> model = templateMember.getElement3D();
    if (!model || model->isEmpty())
        return false;
    const Body body = model->getBody(0);
    for (int i = 0, n = body.getVertexCount(); i < n; ++i)
        vertices.push_back(Vertex{body.getVertex(i), 0, 0});
    for (int i = int(cuts.size()) - 1; i >= 0; --i) {
        const Plane& cut = cuts[std::size_t(i)].plane;
        cuts[std::size_t(i)].mark = false;
        for (const CadPoint& p : crossingsOf(*model, -1, cut))
            crossings.push_back(Crossing{p, i});
        for (Vertex& v : vertices)
            if (cut.classifyPoint(v.point, kTolerance) == kRemoved && v.removers++ == 0)
                v.firstRemover = i;
    }
    // A vertex removed by one plane alone would come back without it, so that plane is marked. A
    // vertex removed by planes 2 and 0 has a count of 2 and marks neither.
    for (const Vertex& v : vertices)
        if (v.removers == 1)
            cuts[std::size_t(v.firstRemover)].mark = true;
    return true;
}

void MemberSplitter::applyCuts(Crafted& member, const Plane& kept) {
    double length = 1.0;
    member.getLength(length);
    // Low above high means nothing found yet: with length 4 the lows start at 5 and the highs at
    // -1.
    double crossLow = length + 1.0, crossHigh = -1.0, vertexLow = length + 1.0, vertexHigh = -1.0;
    // A crossing counts if it lies on the new cut or on the side this piece keeps; its plane is
    // then needed and its x widens the range.
    for (const Crossing& c : crossings)
        if (c.plane == 0 || kept.classifyPoint(c.point, kTolerance) == kKept) {
            cuts[std::size_t(c.plane)].mark = true;
            crossLow = std::min(crossLow, c.point.getX());
            crossHigh = std::max(crossHigh, c.point.getX());
        }
    for (const Vertex& v : vertices) {
        const bool removed = std::any_of(cuts.begin(), cuts.end(), [&](const SplitPlane& cut) {
            return cut.mark && cut.plane.classifyPoint(v.point, kTolerance) == kRemoved;
        });
        if (!removed) {
            vertexLow = std::min(vertexLow, v.point.getX());
            vertexHigh = std::max(vertexHigh, v.point.getX());
        }
    }
    double start = 0.0;
    if (bool stretchy = false; member.isStretchy(stretchy) && stretchy) {
        // The tests tell a real vertex from the start value. With length 4 cut square at 2.5, the
        // piece with the vertices at 0 gets start 0 and end 2.5, the other start 2.5 and end 4, so
        // that one becomes 1.5 long and moves by 2.5.
        start = vertexLow <= length + kTolerance ? std::min(crossLow, vertexLow) : crossLow;
        const double end = vertexHigh >= -kTolerance ? std::max(crossHigh, vertexHigh) : crossHigh;
        double incline = 0.0;
        member.getIncline(incline);
        CadPoint position = member.getPosition();
        // An incline past a quarter turn is expressed as an elevation within 90 degrees and the
        // opposite plan direction: 120 degrees gives -60 and half a turn more.
        position.movePolar3D(start, member.getAngle() + (std::cos(incline) < 0.0 ? kPi : 0.0),
                             -std::asin(std::sin(incline)));
        member.setPosition(position);
        member.setLength(end - start, true);
    }
    CadPoint origin;
    member.getOffsets(origin, true);
    // The planes are still in the uncut member's coordinates, so the origin carries the shift of
    // the start.
    origin.xRef() += start;

    // The relevant planes of the lowest list indexes that the member has room for (the new cut, index 0,
    // always among them), written from the highest index down so that the new cut is the last.
    int capacity = 0;
    member.getCutCapacity(capacity);
    std::vector<std::size_t> relevant;
    for (std::size_t i = 0; i < cuts.size() && int(relevant.size()) < capacity; ++i)
        if (cuts[i].mark)
            relevant.push_back(i);
    // With room for 3 and planes 0, 1, 4 and 5 marked, 4, 1 and 0 are written to places 0, 1 and
    // 2. A plane that addCut refuses takes no place, and the final count covers only those
    // written.
    int written = 0;
    for (auto it = relevant.rbegin(); it != relevant.rend(); ++it)
        if (member.addCut(cuts[*it].plane, origin, written))
            ++written;
    member.setNumCuts(written);
}

bool MemberSplitter::split(Crafted& member) {
    // One splitter serves many members, so the last one's data must go first.
    cuts.clear();
    crossings.clear();
    vertices.clear();
    Drawing* drawing = member.getLink().getDrawing();
    const std::shared_ptr<Element3D> model = member.getElement3D();
    if (!drawing || !model || model->isEmpty())
        return false;
    bool crosses = false;
    for (int b = 0; b < model->getBodyCount() && !crosses; ++b)
        crosses = !crossingsOf(*model, b, plane).empty();
    if (!crosses)
        return false;

    // The uncut member at the origin gives the vertices and crossings in the member's own coordinates.
    std::unique_ptr<Crafted> templateMember(member.makeTemplateCopy());
    if (!templateMember)
        return false;
    templateMember->setNumCuts(0);
    if (!drawing->storeElement(*templateMember->asElement()))
        return false;
    const Plane local = localPlane(member);
    cuts.push_back(SplitPlane{local, false});
    member.getCutPlanes(cuts);
    const bool marked = markPlanes(*templateMember);
    // Deleted before the result is tested, so a failure leaves no template in the drawing.
    drawing->deleteElement(templateMember->asElement()->getLink());
    if (!marked)
        return false;

    // Cloned while the member is still whole; after applyCuts it would have only one half's length
    // and cuts.
    std::unique_ptr<Crafted> second(member.clone());
    second->detach();
    second->releaseElement3D();

    applyCuts(member, local);
    drawing->storeElement(*member.asElement());
    // Spots are to follow the model of the cut member, so it is stored and its old model released
    // first; the second store writes the spots.
    member.releaseElement3D();
    member.updateSpots(true);
    drawing->storeElement(*member.asElement());

    // The crossings and vertices are still those of the uncut member, so the other half only needs
    // the new cut turned round.
    cuts[0].plane = reversed(local);
    applyCuts(*second, cuts[0].plane);
    drawing->storeElement(*second->asElement());
    second->storeID();
    drawing->storeElement(*second->asElement());
    second->updateSpots(true);
    drawing->storeElement(*second->asElement());
    pieces.push_back(new ElementLink(second->getLink()));
    return true;
}

std::int32_t SplitElementTransaction::run() {
    Host& host = Host::instance();
    const std::shared_ptr<ProgressWindow> progress = ProgressWindow::create(prompt(kProgressTitle), 1);
    if (progress)
        progress->setPhase(prompt(kProgressPhase), selection.getCount());
    ElementLinkList pieces;
    {
        GroupSuspension suspension;
        drawing.clearSelection();
        TimberSelection timbers;
        collectTimbers(drawing, selection.members(), timbers, true);
        MemberSplitter splitter(plane, pieces);
        // Cancelling stops before the next member; those already split stay split.
        for (std::size_t i = 0; i < timbers.size() && !(progress && progress->isCancelled()); ++i) {
            splitter.split(*timbers.at(i));
            if (progress)
                progress->step();
        }
        drawing.rebuildDatabase();
    }
    if (dynamic_cast<CutPlane*>(&drawing)) {
        drawing.rebuild(false);
        if (Plan* plan = host.getPlan())
            plan->rebuild(true);
    }
    // Selects only the clones, that is, the pieces on the clicked side.
    drawing.setSelection(pieces);
    return 0;
}

bool SplitTool::handleEvent(Event&) {
    Host& host = Host::instance();
    Drawing* drawing = host.getCurrentDrawing();
    if (!drawing)
        return true;
    ObjectSelection selection;
    selectObjects(*drawing, selection, IsSplittable());
    if (selection.empty())
        return true;
    host.activateDatabase(drawing);
    Plane plane;
    if (inputCutPlane(*drawing, plane)) {
        SplitElementTransaction transaction(host.getResourceString(kUndoNames, kSplitName), selection, *drawing, plane);
        host.runTransaction(transaction);
    }
    host.activateDatabase(drawing);
    return true;
}

} // namespace halvenk
