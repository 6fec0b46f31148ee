/*
 * Carries out the two railing commands, placing and updating. handleEvent runs a transaction for
 * either: its canRun gathers the plan, the window and the selected stairs, and its run does the
 * edits. Placing lets the user point at a side of each stair through StairBander, fits a new
 * railing and relates it and the stair to each other. refitRailings later follows those relations,
 * both for the update command and for ObjectObserver.
 */
#include "data/RailingEditor.h"

#include "StairsMenu.h"
#include "data/Railing.h"
#include "data/Stair.h"

#include "Src/Environment/GroupSuspension.h"
#include "Src/Environment/Host.h"
#include "elements/ProxyElem.h"
#include "geometry/InterPoint.h"
#include "geometry/PolyEdge.h"
#include "geometry/Tolerance.h"
#include "input/RubberLine.h"
#include "input/UserPath.h"
#include "interface/Alert.h"
#include "model/EditManager.h"
#include "model/ElementLinkList.h"
#include "model/Project.h"
#include "model/Storey.h"
#include "model/Views.h"

#include <memory>

using namespace kestrova;

namespace stairs {

namespace {

constexpr std::int16_t kUndoNames = 32526;
constexpr std::int16_t kErrors = 32524;
constexpr std::int16_t kPrompts = 32522;
constexpr int kSidePrompt = 1;
constexpr int kPickCursor = 36;
constexpr double kPickPixels = 10.0;
constexpr double kPickWithoutWindow = 0.1;

ElementLink railingTool() {
    return ElementLink(element_id(Object::TypeCode), std::int32_t(Railing::Variation));
}

} // namespace

bool collectStairs(Drawing& window, Vector<Stair>& stairs) {
    if (ElementLinkList* selection = window.getSelection())
        for (const ElementLink* link : *selection) {
            std::unique_ptr<Element> element(link ? window.getElement(*link) : nullptr);
            // A proxy is replaced by the element it shows. getShownElement runs before reset
            // deletes the proxy, so the order is sound.
            if (auto* proxy = dynamic_cast<ProxyElem*>(element.get()))
                element.reset(proxy->getShownElement());
            if (auto* stair = dynamic_cast<Stair*>(element.get())) {
                // The unique_ptr gives the stair up, so that it outlives this pass of the loop and
                // stays usable through the vector.
                element.release();
                stairs.push_back(stair);
            }
        }
    if (!stairs.empty())
        return true;
    ErrorAlert().show(Host::instance().getResourceString(kErrors, 1));
    return false;
}

// Railings are read from fetchFrom but stored in the plan. The current storey is switched to the
// stair's for storing and put back at the end.
void refitRailings(Plan& plan, Drawing& fetchFrom, Stair& stair, EditManager& edits) {
    Storey* before = plan.getCurrentStorey();
    ElementLinkList related;
    stair.getRelatedElements(related);
    for (const ElementLink* link : related) {
        std::unique_ptr<Element> element(link ? fetchFrom.getElement(*link) : nullptr);
        auto* railing = dynamic_cast<Railing*>(element.get());
        if (!railing)
            continue;
        edits.makeEditable(*railing, true, true, true);
        railing->updateFromStair(stair, railing->isLeftSide() ? 1 : 0, true);
        if (Storey* storey = stair.getStorey())
            plan.setCurrentStorey(*storey, false);
        // Stored twice on purpose: first the fitted nodes, then the outcome of setUpdateAll. If
        // the first store fails, the second step is skipped.
        if (plan.storeElement(*railing)) {
            railing->setUpdateAll();
            plan.storeElement(*railing);
        }
    }
    if (before)
        plan.setCurrentStorey(*before, false);
}

void StairBander::draw(const CadPoint&, const PolyPoint& node, bool, bool) {
    // The choice is made anew on each draw, so the flags match the sides last highlighted.
    pickSides(node);
    if (chosenA)
        drawSide(a);
    if (chosenB)
        drawSide(b);
}

void StairBander::pickSides(const CadPoint& c) {
    Drawing* window = Host::instance().getWindowDrawing();
    const double t = window ? kPickPixels * window->getModelLengthPerPixel() : kPickWithoutWindow;
    const CadPoint qA = a.closestBoundaryPoint2D(c, false, kTolerance);
    const CadPoint qB = b.closestBoundaryPoint2D(c, false, kTolerance);
    const double toA = c.distance2D(qA), toB = c.distance2D(qB);
    chosenA = chosenB = false;
    // Side A is tested first, so where both sides are within reach A alone is chosen.
    if (toA <= t) {
        chosenA = true;
        return;
    }
    if (toB <= t) {
        chosenB = true;
        return;
    }
    // Where the way from side A to the cursor crosses side B: the cursor before it lies between the sides.
    const PolyEdge toCursor(qA, PolyPoint(c, 0.0, 0));
    const CadPoint middle = toCursor.getMidPoint();
    List<InterPoint> crossings;
    b.intersectEdge(toCursor, crossings, kTolerance);
    const InterPoint* nearest = nullptr;
    for (const InterPoint* x : crossings)
        if (x && (!nearest || x->distance2D(middle) < nearest->distance2D(middle) - kTolerance))
            nearest = x;
    // Example with straight sides A at y = 0 and B at y = 1 and a reach of 0.1: a cursor at 0.5
    // meets no crossing and takes both sides. At 1.5 the way crosses B at 1, short of the cursor,
    // so the nearer side decides, which is B.
    if (!nearest || PolyEdge(qA, PolyPoint(*nearest, 0.0, 0)).containsPoint2D(c, kTolerance)) {
        chosenA = chosenB = true;
        return;
    }
    // Equal distances, within the tolerance, go to side B.
    if (toB - toA > kTolerance)
        chosenA = true;
    else
        chosenB = true;
}

void StairBander::drawSide(const CadPolygon& side) {
    const RubberLine line(true, false);
    // Draws the edges between neighbouring vertices without a closing one; fewer than two vertices
    // draw nothing.
    for (int i = 1; i < side.getVertexCount(); ++i)
        line.drawEdge(side.vertexAt(i - 1), side.vertexAt(i));
}

PlaceRailingTransaction::PlaceRailingTransaction() : Transaction(Host::instance().getResourceString(kUndoNames, 1)) {}

bool PlaceRailingTransaction::canRun() {
    Host& host = Host::instance();
    plan = host.getPlan();
    window = host.getWindowDrawing();
    if (!plan || !window || !collectStairs(*window, stairs))
        return false;
    // The defaults are stored before the settings open, and run builds its Railing from the tool's
    // values after they have been accepted. Refusing the settings ends the command here.
    Railing().storeAsDefault();
    Project* project = host.getProject();
    return host.openToolSettings(Object::TypeCode, Railing::Variation) && project &&
           project->checkToolLayer(railingTool(), false);
}

std::int32_t PlaceRailingTransaction::run() {
    Host& host = Host::instance();
    const Railing defaults; // the settings just accepted
    {
        const GroupSuspension groups;
        for (Stair* stair : stairs) {
            Storey* storey = stair->getStorey();
            std::vector<CadPolygon> sides;
            // Stairs without a storey or without exported sides are skipped, and the others still
            // get their turn.
            if (!storey || !stair->exportRailingLegs(sides))
                continue;
            host.activateDatabase(plan);
            plan->setCurrentStorey(*storey, false);
            plan->clearSelection();
            ElementLinkList only;
            only.push_back(new ElementLink(stair->getLink()));
            plan->setSelection(only);
            plan->sendDoom();

            // The order matters: below, chosenA stands for side 1 and chosenB for side 0. The
            // flags are read after inputPoint, while input is still in scope.
            auto* picker = new StairBander(sides[1], sides[0]);
            UserPath input(picker);
            input.setCursorForm(kPickCursor, 0);
            input.pointPrompt = host.getResourceString(kPrompts, kSidePrompt);
            // Cancelling the input skips this stair only; railings already placed stay and the
            // next stair is offered.
            if (!input.inputPoint())
                continue;
            for (const int side : {1, 0}) {
                if (!(side == 1 ? picker->chosenA : picker->chosenB))
                    continue;
                // A fresh copy for each side, so that the nodes fitted for side 1 do not carry
                // over to side 0.
                Railing railing(defaults);
                railing.detach();
                railing.updateFromStair(*stair, side, false);
                if (!plan->storeElement(railing))
                    continue;
                railing.setUpdateAll();
                plan->storeElement(railing);
                // Both directions are needed: refitRailings finds railings through the stair, and
                // ObjectObserver finds the stair through the railing, marking a railing without
                // one as detached.
                stair->relateTo(railing, 0);
                railing.relateTo(*stair, 0);
                railing.setObserved(true);
            }
        }
        host.activateDatabase(window);
    }
    return 0;
}

UpdateRailingTransaction::UpdateRailingTransaction() : Transaction(Host::instance().getResourceString(kUndoNames, 2)) {}

bool UpdateRailingTransaction::canRun() {
    Host& host = Host::instance();
    plan = host.getPlan();
    window = host.getWindowDrawing();
    return plan && window && collectStairs(*window, stairs);
}

std::int32_t UpdateRailingTransaction::run() {
    Host& host = Host::instance();
    // Uses the transaction's own EditManager, whereas ObjectObserver creates and finishes one for
    // each stair.
    for (Stair* stair : stairs)
        refitRailings(*plan, *window, *stair, getEditManager());
    host.activateDrawing(window);
    host.activateDatabase(window);
    window->rebuildDatabase();
    if (dynamic_cast<CutPlane*>(window))
        window->rebuild(false);
    // When the window is the plan itself, it has already been rebuilt above.
    if (window != plan)
        plan->rebuildDatabase();
    // Activated again after the plan's rebuild, so that the command ends with the window's
    // database active.
    host.activateDatabase(window);
    return 0;
}

void RailingEditor::getEventTypes(EventTypeList& types) {
    // The kinds listed here must match those that handleEvent compares.
    types.emplace_back(command::Category, command::PlaceRailings);
    types.emplace_back(command::Category, command::UpdateRailings);
}

bool RailingEditor::handleEvent(Event& event) {
    if (event.type == EventType(command::Category, command::PlaceRailings)) {
        PlaceRailingTransaction transaction;
        Host::instance().runTransaction(transaction);
        // The event counts as handled even if the transaction was refused or cancelled.
        return true;
    }
    if (event.type != EventType(command::Category, command::UpdateRailings))
        return false;
    UpdateRailingTransaction transaction;
    Host::instance().runTransaction(transaction);
    return true;
}

} // namespace stairs
