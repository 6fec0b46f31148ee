/*
 * Bends members by turning one clicked point into two sagittas that all selected members receive.
 * BendProfile::handleEvent takes the first member's chord into the drawing's coordinates with
 * DrawingFrame, lets RubberBender preview the arc, and computes the arc's top from the click. The
 * top goes back to the model and offsetAcrossChord measures it in the member's axes;
 * BendElementsTransaction then writes the result. Preview and final result both pass through
 * snapBendPoint, so they agree.
 */
#include "tools/BendProfile.h"

#include <cmath>
#include <memory>
#include <utility>

#include "Src/Environment/Host.h"
#include "elements/CutPlaneReference.h"
#include "elements/Object.h"
#include "geometry/Line.h"
#include "geometry/Matrix3x3.h"
#include "geometry/Rotater.h"
#include "geometry/Tolerance.h"
#include "input/RubberLine.h"
#include "input/UserPath.h"
#include "interface/Alert.h"
#include "model/ElementLink.h"
#include "model/Views.h"
#include "timber/PolyExtrusion.h"

using namespace kestrova;

namespace halvenk {

namespace {

constexpr int kPromptList = 32522;
constexpr int kCurvaturePrompt = 7;
constexpr int kMessageList = 32524;
constexpr int kNotSectionProfile = 19;
constexpr int kUndoNames = 32526;
constexpr int kBendName = 45;
constexpr double kSnapDistance = 0.001;
// Both sagittas must be within this for a member to count as straight.
constexpr double kStraight = 1e-5;

// Its own inverse, so DrawingFrame uses it in both directions.
void swapYZ(CadPoint& p) {
    std::swap(p.yRef(), p.zRef());
}

CadPoint flat(const CadPoint& p) {
    return CadPoint(p.getX(), p.getY(), 0.0);
}

// The midpoint of the arc through the three points; the chord's midpoint when they lie on one line.
CadPoint arcMidPoint(const CadPoint& start, const CadPoint& through, const CadPoint& end) {
    // The through point need not be the top: from (0, 0) by (1, 3) to (10, 0) the circle has its
    // centre at (5, 0) and radius 5, so the answer is (5, 5). A radius of 0 is taken as no arc.
    const CadArc arc(start, through, end);
    return arc.getRadius() > 0.0 ? arc.getMidPoint() : Line(start, end).getMidPoint();
}

} // namespace

IsSectionProfile::IsSectionProfile() : Filter(6, element_id(std::uint8_t(Object::TypeCode)), true, true, true) {}

bool IsSectionProfile::accept(const Element& element) const {
    return dynamic_cast<const Profiled*>(&element) && !dynamic_cast<const PolyExtrusion*>(&element);
}

bool selectSectionProfiles(Drawing& drawing, ProfiledSelection& selection) {
    selection.offerAll(drawing, IsSectionProfile());
    if (!selection.empty())
        return true;
    ErrorAlert().show(Host::instance().getResourceString(kMessageList, kNotSectionProfile));
    return false;
}

void storeWithSpots(Drawing& drawing, Profiled& member) {
    drawing.storeElement(member, false, true);
    member.updateSpots(true);
    drawing.storeElement(member, false, true);
}

DrawingFrame::DrawingFrame(Drawing& drawing) {
    auto* view = dynamic_cast<CutPlane*>(&drawing);
    // Other drawings keep the defaults, with which toView and toModel leave points unchanged.
    if (!view)
        return;
    cutPlane = true;
    // The reference found is owned here and freed at the end; without one the direction is 0.
    const std::unique_ptr<CutPlaneReference> marker(view->findReference());
    direction = marker ? marker->getDirectionAngle() : 0.0;
}

// Turns about the model origin, then swaps, which leaves the depth in z. With a direction of 90
// degrees, (0, 5, 3) turns to (5, 0, 3) and becomes (5, 3, 0).
void DrawingFrame::toView(CadPoint& point) const {
    if (!cutPlane)
        return;
    ZRotater(-direction, 1e-5).rotatePoint(point);
    swapYZ(point);
}

void DrawingFrame::toModel(CadPoint& point) const {
    if (!cutPlane)
        return;
    // The steps of toView in reverse order: the height must be back in z before the turn about z.
    swapYZ(point);
    ZRotater(direction, 1e-5).rotatePoint(point);
}

void toChordAxes(const Matrix3x3& inverse, double planAngle, double elevation, CadPoint& point) {
    point.transform(inverse);
    ZRotater(-planAngle, 1e-5).rotatePoint(point);
    YRotater(elevation, 1e-5).rotatePoint(point);
}

// Both angles are measured after start and reference are in the member's own axes, since
// toChordAxes applies them there. With an identity matrix, start (0, 0, 0), reference (0, 5, 0)
// and point (-2, 5, 0), the plan angle is 90 degrees; the points turn to (5, 0, 0) and (5, 2, 0),
// and the answer is (0, 2, 0).
CadPoint offsetAcrossChord(const Matrix3x3& inverse, const CadPoint& start, CadPoint reference, CadPoint point) {
    CadPoint own = start, ownReference = reference;
    own.transform(inverse);
    ownReference.transform(inverse);
    const double planAngle = own.angleTo(ownReference), elevation = own.elevationTo(ownReference);
    toChordAxes(inverse, planAngle, elevation, point);
    toChordAxes(inverse, planAngle, elevation, reference);
    return CadPoint(0.0, point.getY() - reference.getY(), point.getZ() - reference.getZ());
}

void reselectInView(Drawing& drawing, bool cutPlane, ProfiledSelection& selection) {
    // The rebuild has to come before the selection, which is made in the rebuilt section.
    if (cutPlane)
        drawing.rebuild(false);
    drawing.selectFrom(selection);
    Host::instance().activateDatabase(&drawing);
}

// A click on an end would leave only two distinct points, which fix no circle. For a chord from
// (0, 0) to (10, 0), a click on the start gives (5, 5) and one on the end (5, -5). Heights are
// ignored in the comparison.
CadPoint snapBendPoint(const CadPoint& start, const CadPoint& end, const CadPoint& point) {
    const bool atStart = point.isEqual2D(start, kSnapDistance);
    if (!atStart && !point.isEqual2D(end, kSnapDistance))
        return point;
    CadPoint top = Line(start, end).getMidPoint();
    const double direction = start.angleTo(top) + (atStart ? kPi / 2.0 : -kPi / 2.0);
    top.movePolar(start.distance2D(end) / 2.0, direction);
    return top;
}

RubberBender::RubberBender(const CadPoint& start, const CadPoint& end) : start(flat(start)), end(flat(end)) {}

void RubberBender::draw(const CadPoint&, const PolyPoint& node, bool takeCursor, bool) {
    // Without takeCursor the arc kept from the previous call is drawn again.
    if (takeCursor)
        arc = CadArc(start, flat(snapBendPoint(start, end, node)), end);
    const RubberLine line(false, false);
    if (arc.getRadius() > 0.0)
        line.drawArc(arc);
    else
        line.drawLine(Line(start, end));
}

// The sagittas replace those a member had, they are not added. Only members left straight are made
// stretchy.
std::int32_t BendElementsTransaction::run() {
    const double h = offsets.getY(), v = offsets.getZ();
    const bool straight = std::fabs(h) <= kStraight && std::fabs(v) <= kStraight;
    for (std::size_t i = 0; i < selection.size(); ++i) {
        Profiled& member = *selection.at(i);
        member.setPathOffsets(h, v);
        member.setStretchy(straight);
        storeWithSpots(drawing, member);
    }
    return 0;
}

// Returns true on each path, also when nothing is selected or the input is cancelled.
bool BendProfile::handleEvent(Event&) {
    Host& host = Host::instance();
    Drawing* drawing = host.getCurrentDrawing();
    ProfiledSelection selection;
    if (!drawing || !selectSectionProfiles(*drawing, selection))
        return true;

    // The first member's chord and sagittas, in the drawing's coordinates.
    Profiled& first = *selection.at(0);
    Matrix3x3 rotation;
    first.getRotationMatrix(rotation);
    double h = 0.0, v = 0.0, hEnd = 0.0, vEnd = 0.0;
    first.getPathOffsets(h, v);
    first.getEnds(hEnd, vEnd);
    CadPoint start = first.getPosition();
    CadPoint end;
    first.getEndPoint(end);
    // The end offsets are in the member's own axes, so they are rotated into the model before they
    // are added.
    end += CadPoint(0.0, hEnd, vEnd).transformed(rotation);
    const DrawingFrame frame(*drawing);
    frame.toView(start);
    frame.toView(end);
    // From here v is the sagitta along the view's depth, the one a click cannot change: the
    // vertical one in plan, the sideways one in a section.
    if (frame.isCutPlane())
        std::swap(h, v);

    host.activateDatabase(drawing);
    CadPoint click;
    {
        UserPath path(new RubberBender(start, end));
        path.pointPrompt = host.getResourceString(kPromptList, kCurvaturePrompt);
        host.activateDrawing(drawing);
        // Cancelled input, or anything but exactly one node, ends the command with no member
        // changed.
        if (!path.inputPoint() || path.getNodeCount() != 1)
            return true;
        click = flat(snapBendPoint(start, end, path.getNode(0)));
    }

    // The arc's top and the chord's midpoint; the sagitta across the view stays.
    CadPoint top = arcMidPoint(flat(start), click, flat(end));
    CadPoint middle = Line(start, end).getMidPoint();
    // Puts the kept sagitta into the depth. In plan with both ends at height 3, v = 0.2 and a top
    // at (5, 2), the top becomes (5, 2, 3.2), and its distance from the middle gives back 0.2.
    top.zRef() = v + middle.getZ();
    // Needed before offsetAcrossChord, whose matrix leads from model coordinates to the member's
    // axes.
    for (CadPoint* p : {&start, &end, &top, &middle})
        frame.toModel(*p);
    const CadPoint sagittas = offsetAcrossChord(rotation.getInverse(), start, middle, top);

    // The members are stored in the drawing the first one belongs to, which can differ from the
    // one on screen. Without such a drawing nothing is stored, but the selection is still
    // restored.
    if (Drawing* home = first.getLink().getDrawing()) {
        BendElementsTransaction transaction(host.getResourceString(kUndoNames, kBendName), selection, sagittas, *home);
        host.runTransaction(transaction);
    }
    reselectInView(*drawing, frame.isCutPlane(), selection);
    return true;
}

} // namespace halvenk
