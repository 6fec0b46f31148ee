/*
 * Rotates the selected objects about an axis given by clicks. The handler gathers the objects,
 * widened by their groups, then asks for axis and angle with one routine for section views and
 * another for the rest, and runs a transaction only if both were given. The transaction collects
 * the timbers of those objects, turns them one after the other with a single RotateMember, and
 * stores them in a second pass. Groups are switched off meanwhile, and put back if they were on.
 */
#include "tools/RotateTool.h"

#include <cmath>
#include <memory>

#include "Src/Environment/Host.h"
#include "elements/CutPlaneReference.h"
#include "elements/Object.h"
#include "geometry/Tolerance.h"
#include "input/RubberLine.h"
#include "input/UserPath.h"
#include "interface/ProgressWindow.h"
#include "libraryparts/Element3D.h"
#include "model/ElementLink.h"
#include "model/Storey.h"
#include "model/Views.h"
#include "timber/RotateMember.h"
#include "timber/TimberCollection.h"

using namespace kestrova;

namespace halvenk {

namespace {

constexpr int kPromptList = 32522;
constexpr int kFirstAxisPrompt = 9;
constexpr int kSecondAxisPrompt = 10;
constexpr int kAnglePrompt = 11;
constexpr int kProgressTitle = 32;
constexpr int kProgressPhase = 33;
constexpr int kUndoNames = 32526;
constexpr int kRotateName = 1;
constexpr std::uint32_t kObjectFilterBits = 19;
constexpr int kEllipseChords = 36;

String prompt(int item) {
    return Host::instance().getResourceString(kPromptList, item);
}

} // namespace

IsRotateable::IsRotateable() : Filter(kObjectFilterBits, element_id(), true, true, false) {}

bool IsRotateable::accept(const Element& element) const {
    if (dynamic_cast<const Crafted*>(&element))
        return true;
    return dynamic_cast<const Object*>(&element) && element.getElement3D() != nullptr;
}

void selectObjects(Drawing& drawing, ObjectSelection& selection, const Drawing::Filter& filter) {
    selection.offerAll(drawing, filter);
    if (Host::instance().areGroupsEnabled()) {
        // The caller's filter is const, so the group search gets a clone of its own, which lasts
        // only for this call.
        const std::unique_ptr<Drawing::Filter> fresh(filter.clone());
        addGroupedTimbers(drawing, selection, *fresh);
    }
}

RubberRotater::RubberRotater(const Line& axis, double length)
    : origin(axis.getStart()), toPlan(axis.getAngle(), 1e-5), length(length) {}

void RubberRotater::draw(const CadPoint&, const PolyPoint& node, bool takeCursor, bool) {
    // Calls without takeCursor redraw with the angle of the last one that had it.
    if (takeCursor)
        angle = node.sweep;
    // The circle seen from above: half its long axis is length, half its short axis is length
    // times the sine of the angle. Length 2 at 30 degrees gives f 1; at 0 the ellipse collapses to
    // a line.
    const double f = length * std::sin(angle);
    auto place = [&](double x, double y) {
        CadPoint p(x, y, origin.getZ());
        toPlan.rotatePoint(p);
        return CadPoint(p.getX() + origin.getX(), p.getY() + origin.getY(), origin.getZ());
    };
    const RubberLine line(false, false);
    const double step = 2.0 * kPi / kEllipseChords;
    for (int k = 0; k < kEllipseChords; ++k)
        line.drawLine(Line(place(length * std::cos(step * k), f * std::sin(step * k)),
                           place(length * std::cos(step * (k + 1)), f * std::sin(step * (k + 1)))));
    line.drawLine(Line(place(0.0, 0.0), place(0.0, f)));
    // The tilt: from the tip towards the ends of the long axis, or past a quarter turn from the origin.
    const double b = std::atan2(f, length), half = length / 2.0;
    const bool past = std::cos(angle) < -1e-5;
    const CadPoint from = past ? CadPoint(0.0, 0.0, 0.0) : CadPoint(0.0, f, 0.0);
    // Length 2 at 30 degrees makes b about 26.6 degrees, so from the tip (0, 1) the lines head for
    // (2, 0) and (-2, 0) at -26.6 and 206.6. At 150 degrees f is again 1, but the lines leave the
    // origin at 26.6 and 153.4, which tells the two tilts apart.
    const double directions[2] = {past ? b : b + kPi, past ? kPi - b : -b};
    for (double direction : directions)
        line.drawLine(Line(place(from.getX(), from.getY()),
                           place(from.getX() + half * std::cos(direction), from.getY() + half * std::sin(direction))));
}

bool inputPlanAxis(Line& axis, double& angle) {
    UserPath path;
    path.pointPrompt = prompt(kFirstAxisPrompt);
    path.linePrompt = prompt(kSecondAxisPrompt);
    if (!path.inputLine(false) || path.getNodeCount() != 2)
        return false;
    // Stays 0 when there is no plan or no current storey.
    double level = 0.0;
    if (Plan* plan = Host::instance().getPlan())
        if (Storey* storey = plan->getCurrentStorey())
            level = storey->getLevel();
    const CadPoint first(path.getNode(0), level), second(path.getNode(1), level);
    axis = Line(first, second);
    // Set only now, since it needs the finished axis. The axis is already written to the caller's
    // variable even if the angle is then cancelled, so only the return value tells whether it
    // counts.
    path.setRubberBander(new RubberRotater(axis, first.distance2D(second)));
    path.arcPrompt = prompt(kAnglePrompt);
    if (!path.inputArc() || path.getNodeCount() != 3)
        return false;
    angle = path.getNode(2).sweep;
    return true;
}

bool inputSectionAxis(Drawing& drawing, Line& axis, double& angle) {
    UserPath path;
    path.pointPrompt = prompt(kFirstAxisPrompt);
    path.linePrompt = prompt(kSecondAxisPrompt);
    if (!path.inputLine(false) || path.getNodeCount() != 2)
        return false;
    path.arcPrompt = prompt(kAnglePrompt);
    if (!path.inputArc() || path.getNodeCount() != 3)
        return false;
    angle = path.getNode(2).sweep;
    double direction = 0.0;
    if (auto* view = dynamic_cast<CutPlane*>(&drawing)) {
        const std::unique_ptr<CutPlaneReference> marker(view->findReference());
        direction = marker ? marker->getDirectionAngle() : 0.0;
    }
    // The view's x runs along the marker from the project origin, its y is the height.
    const PolyPoint first = path.getNode(0);
    // The second click only serves the angle input. With direction 0 and a first click at (3, 2),
    // the line starts at (0, 0, 2) pointing along y and is then moved to (3, 0, 2).
    axis = Line(CadPoint(0.0, 0.0, first.getY()), 1.0, direction + kPi / 2.0);
    axis.movePolar(first.getX(), direction);
    return true;
}

std::int32_t RotateElementTransaction::run() {
    Host& host = Host::instance();
    const bool groups = host.areGroupsEnabled();
    if (groups)
        host.setGroupsEnabled(false);
    drawing.clearSelection();
    const std::shared_ptr<ProgressWindow> progress = ProgressWindow::create(prompt(kProgressTitle), 1);
    if (progress)
        progress->setPhase(prompt(kProgressPhase), selection.getCount());

    TimberSelection timbers;
    collectTimbers(drawing, selection.members(), timbers, true);
    RotateMember rotate(axis, angle, progress);
    // A true result ends the turning; the loop below still stores every collected timber that has
    // a drawing, so those already turned are kept.
    for (std::size_t i = 0; i < timbers.size(); ++i)
        if (rotate.apply(*timbers.at(i)))
            break;
    for (std::size_t i = 0; i < timbers.size(); ++i)
        if (Drawing* home = timbers.at(i)->getLink().getDrawing())
            home->storeElement(*timbers.at(i)->asElement(), false, true);

    host.activateDatabase(&drawing);
    if (groups)
        host.setGroupsEnabled(true);
    if (dynamic_cast<CutPlane*>(&drawing)) {
        drawing.rebuild(false);
        if (Plan* plan = host.getPlan())
            plan->rebuild(true);
    }
    drawing.selectFrom(timbers);
    return 0;
}

bool RotateTool::handleEvent(Event&) {
    Host& host = Host::instance();
    Drawing* drawing = host.getCurrentDrawing();
    if (!drawing)
        return true;
    ObjectSelection selection;
    selectObjects(*drawing, selection, IsRotateable());
    if (selection.empty())
        return true;
    host.activateDatabase(drawing);
    Line axis;
    double angle = 0.0;
    const bool given =
        dynamic_cast<CutPlane*>(drawing) ? inputSectionAxis(*drawing, axis, angle) : inputPlanAxis(axis, angle);
    // A cancelled input runs no transaction, so the drawing stays as it was.
    if (given) {
        RotateElementTransaction transaction(host.getResourceString(kUndoNames, kRotateName), selection, *drawing, axis,
                                             angle);
        host.runTransaction(transaction);
    }
    host.activateDatabase(drawing);
    return true;
}

} // namespace halvenk
