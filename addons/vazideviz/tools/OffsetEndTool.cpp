/*
 * Lets the user click a new place for the end of the first selected member and gives the resulting
 * offsets to the whole selection. The member's points go to view coordinates for the rubber lines
 * and the click, the click receives a depth there, and all return to model coordinates to be
 * measured. A transaction then stores the members under one undo name.
 */
#include "tools/OffsetEndTool.h"

#include <cmath>
#include <utility>

#include "Src/Environment/Host.h"
#include "geometry/LinearEquation.h"
#include "geometry/Matrix3x3.h"
#include "geometry/Plane.h"
#include "geometry/Tolerance.h"
#include "input/RubberLine.h"
#include "input/UserPath.h"
#include "model/ElementLink.h"
#include "model/Views.h"

using namespace kestrova;

namespace halvenk {

namespace {

constexpr int kPromptList = 32522;
constexpr int kEndPrompt = 49;
constexpr int kUndoNames = 32526;
constexpr int kOffsetName = 46;
constexpr double kLevel = 1e-5;

} // namespace

// In this initialiser list start and end are the parameters, not the members. The level test
// therefore sees the real heights; on the flattened members it would always be true.
RubberOffset::RubberOffset(const CadPoint& start, const CadPoint& end)
    : start(start.getX(), start.getY(), 0.0), end(end.getX(), end.getY(), 0.0), across(start.angleTo(end) + kPi / 2.0),
      level(start.getZ() == end.getZ()) {}

void RubberOffset::draw(const CadPoint&, const PolyPoint& node, bool takeCursor, bool) {
    if (takeCursor) {
        CadPoint at(node.getX(), node.getY(), 0.0);
        // For a level member from (0, 0) to (10, 0), a cursor at (12, 3) is pulled to (10, 3).
        if (level)
            at = LinearEquation(across, end).getClosestPoint(at);
        fromStart = Line(start, at);
        fromEnd = Line(end, at);
    }
    const RubberLine line(false, false);
    line.drawLine(fromStart);
    line.drawLine(fromEnd);
}

std::int32_t OffsetElementsTransaction::run() {
    for (std::size_t i = 0; i < selection.size(); ++i) {
        Profiled& member = *selection.at(i);
        member.setEnds(offsets.getY(), offsets.getZ());
        storeWithSpots(drawing, member);
    }
    return 0;
}

bool OffsetEndTool::handleEvent(Event&) {
    Host& host = Host::instance();
    Drawing* drawing = host.getCurrentDrawing();
    ProfiledSelection selection;
    if (!drawing || !selectSectionProfiles(*drawing, selection))
        return true;

    // The first member's start, straight end and end offset, in the drawing's coordinates.
    Profiled& first = *selection.at(0);
    Matrix3x3 rotation;
    first.getRotationMatrix(rotation);
    double hEnd = 0.0, vEnd = 0.0;
    first.getEnds(hEnd, vEnd);
    CadPoint offset = CadPoint(0.0, hEnd, vEnd).transformed(rotation);
    CadPoint start = first.getPosition();
    CadPoint end;
    first.getEndPoint(end);
    const DrawingFrame frame(*drawing);
    for (CadPoint* p : {&start, &end, &offset})
        frame.toView(*p);

    host.activateDatabase(drawing);
    CadPoint click;
    {
        UserPath path;
        path.addNode(new UserPoint(PolyPoint(end, 0.0, 0)));
        path.setRubberBander(new RubberOffset(start, end));
        path.linePrompt = host.getResourceString(kPromptList, kEndPrompt);
        host.activateDrawing(drawing);
        // The path must hold exactly the preset end and one click; otherwise the tool stops with
        // the members unchanged.
        if (!path.inputLine(false) || path.getNodeCount() != 2)
            return true;
        const PolyPoint node = path.getNode(1);
        click = CadPoint(node.getX(), node.getY(), 0.0);
    }

    // The click's depth: a level member's end keeps its offset's; otherwise the click lies in the plane
    // through the end square to the member.
    if (std::fabs(start.getZ() - end.getZ()) <= kLevel) {
        click.zRef() = end.getZ() + offset.getZ();
    } else {
        const CadPoint axis = end - start;
        // A member from (0, 0, 0) to (3, 0, 4) clicked at (1, 0) gets z = 5.5, from 3 * (1 - 3) +
        // 4 * (z - 4) = 0.
        click.zRef() = Plane(end, Vector3(axis.getX(), axis.getY(), axis.getZ())).getZAt(click, 1e-5);
    }
    for (CadPoint* p : {&start, &end, &click})
        frame.toModel(*p);
    // The rotation is the member's in model coordinates, so the points had to be converted back
    // first.
    const CadPoint ends = offsetAcrossChord(rotation.getInverse(), start, end, click);

    if (Drawing* home = first.getLink().getDrawing()) {
        // The transaction keeps a reference to the selection, which must outlive the run.
        OffsetElementsTransaction transaction(host.getResourceString(kUndoNames, kOffsetName), selection, ends, *home);
        host.runTransaction(transaction);
    }
    reselectInView(*drawing, frame.isCutPlane(), selection);
    return true;
}

} // namespace halvenk
