/*
 * Keeps plates, their components and circuits consistent after the host reports a copy, a change
 * or a deletion. Each handler reads the element from the event's link, corrects the objects in
 * memory and stores them back. The event's parent element serves as the earlier state, or as the
 * source of a copy, and decides what the user did. Changes to components spread along the
 * relations: a plate to its components, and a component or lamp to its circuits, which are then
 * initialised again.
 */
#include "data/PlateFollowUp.h"

#include "data/CircuitTools.h"
#include "data/ElectricalComponent.h"
#include "data/ElectricalPlate.h"
#include "data/ElectricalPrefs.h"
#include "data/PartParameters.h"
#include "data/PlateMatching.h"

#include "Src/Environment/GroupSuspension.h"
#include "Src/Environment/Host.h"
#include "elements/DatabaseEvent.h"
#include "elements/Lamp.h"
#include "libraryparts/ComponentSource.h"
#include "libraryparts/Library.h"
#include "libraryparts/ParameterLink.h"
#include "model/Drawing.h"
#include "model/EditManager.h"
#include "model/ElementLinkList.h"
#include "model/Project.h"
#include "model/Views.h"

#include <cmath>
#include <memory>
#include <optional>

using namespace kestrova;

namespace electrical {

namespace {

// The limit itself counts as dragged away: a move of 1.0 is undone, while one of 0.99 stays.
constexpr double kSnapBackDistance = 1.0;
// Two elevations no further apart than this count as equal, so rounding is not taken for a move.
constexpr double kElevationTolerance = 1e-5;
constexpr double kHandMadeHeightStatus = 8.0;
constexpr const char* kSingleWiring = "Single";

bool isObjectLink(const ElementLink& link) {
    return link.getTypeID().toCode() == Object::TypeCode;
}

// The element of the link read from the drawing, when it is of the class (the caller owns it).
template <class T> std::unique_ptr<T> readAs(Drawing& drawing, const ElementLink& link) {
    std::unique_ptr<Element> element(drawing.getElement(link));
    auto* typed = dynamic_cast<T*>(element.get());
    if (!typed)
        return nullptr;
    element.release();
    return std::unique_ptr<T>(typed);
}

// The component is observed and written (changed in the host).
void observeAndStore(Drawing& drawing, ElectricalComponent& component) {
    component.setObserved(true);
    drawing.storeElement(component, false, true);
}

// A switch on a plate dragged 1.0 or more away goes back to where it was; the plates it sits on follow
// its placement.
void holdSwitchOnPlate(Drawing& drawing, DatabaseEvent& event, ElectricalComponent& component) {
    // Taken before the position is restored and set again afterwards, so only the position goes
    // back and the switch keeps its present angle.
    const double angle = component.getAngle();
    ElementLinkList related;
    component.getRelatedElements(related);
    std::unique_ptr<Element> parent(event.getParentElement(true));
    if (auto* previous = dynamic_cast<Object*>(parent.get());
        previous && previous->getPosition().distance2D(component.getPosition()) >= kSnapBackDistance) {
        component.setPosition(previous->getPosition());
        component.setAngle(angle);
        drawing.storeElement(component, false, true);
    }
    // Runs whether or not the switch was put back, and after that decision, so the plates copy
    // from its final state.
    for (const ElementLink* link : related) {
        std::unique_ptr<ElectricalComponent> plate(link ? readAs<ElectricalComponent>(drawing, *link) : nullptr);
        if (plate && plate->isPlate()) {
            plate->copyPlacement(component);
            drawing.storeElement(*plate, false, true);
        }
    }
}

// A moved plate takes its components along, laid out from its position by the number of all its
// related elements, each from the last one placed. The plate is written first, mirrored or not, so that
// its aligned place and the components laid out from it agree in the project.
void layOutPlateComponents(Drawing& drawing, EditManager& edits, ElectricalComponent& plate) {
    // The sign of symbolPos changes only together with the unmirroring, for example from 0.05 to
    // -0.05. A plate that is no longer mirrored skips this, so repeated changes do not flip it
    // back and forth.
    if (plate.isMirrored()) {
        plate.unmirror();
        if (const auto pos = lengthValue(plate.getParameters(), "symbolPos"))
            putCell<RealForm>(plate.getParameters(), "symbolPos", 0, -*pos);
    }
    drawing.storeElement(plate, false, true);
    CadPoint point = plate.getPosition();
    const double s = lengthValue(plate.getParameters(), "componentSpacing").value_or(0.0);
    ElementLinkList related;
    // The same formula as plateOffset, but with the count of relations in place of nComponents: 5
    // related elements spaced 0.07 apart give -0.14. Relations to elements that are not components
    // count too, though the loop skips them.
    const int f = plate.getRelatedElements(related);
    const double d = -double(f / 2) * s;
    const double angle = plate.getAngle();
    for (const ElementLink* link : related) {
        std::unique_ptr<ElectricalComponent> component(link ? readAs<ElectricalComponent>(drawing, *link) : nullptr);
        if (!component)
            continue;
        component->unmirror();
        point.movePolar(d, angle);
        component->setPosition(point);
        component->setAngle(angle);
        component->copyPlacement(plate);
        edits.makeEditable(*component, true, true, true);
        drawing.storeElement(*component, false, true);
        point = component->getPosition();
        // The circuit is rebuilt after its component has been stored, so that it finds the new
        // position. A circuit shared by several components is rebuilt for each of them.
        if (component->isLinkedToCircuit())
            if (std::unique_ptr<ElectricalCircuit> circuit(component->findCircuit()); circuit)
                rebuildCircuit(*circuit);
    }
}

} // namespace

// A circuit without related elements is left as it is, since there is nothing to initialise it
// from.
void rebuildCircuit(ElectricalCircuit& circuit) {
    ElementLinkList related;
    if (circuit.getRelatedElements(related) > 0)
        runCircuitInitialisation(circuit, related, false);
}

// Decides whether the parameter or the elevation was changed, and lets the changed one win. With a
// height of 1.2 and an elevation of 1.5: if the earlier elevation was also 1.5, the parameter was
// edited and the component moves to 1.2. If it was 1.2, the component was moved, and
// placementHeight becomes 1.5. Only the object in memory changes, so the caller has to store it.
void followPlacementHeight(DatabaseEvent& event, ElectricalComponent& component) {
    ParameterList& parameters = component.getParameters();
    const auto h = lengthValue(parameters, "placementHeight");
    if (!h)
        return;
    const double z = component.getElevation(false);
    if (std::abs(z - *h) <= kElevationTolerance)
        return;
    std::unique_ptr<Element> parent(event.getParentElement(true));
    auto* previous = dynamic_cast<Object*>(parent.get());
    // Without an earlier state there is no sign of a move, so the parameter wins.
    if (!previous || std::abs(previous->getElevation(false) - z) <= kElevationTolerance) {
        component.setElevation(*h, false);
        return;
    }
    // The preset and the picked code described the old height; they are emptied so that they do
    // not contradict the new number.
    for (const char* name :
         {"placementHeightPreset", "placementHeightEcho", "placementHeightGUID", "placementHeightCode"})
        putCell<TextForm>(parameters, name, 0, String());
    putCell<RealForm>(parameters, "placementHeightStatus", 0, kHandMadeHeightStatus);
    putCell<RealForm>(parameters, "placementHeight", 0, z);
}

void elementCopied(DatabaseEvent& event) {
    const ElementLink& link = event.getElement();
    if (!isObjectLink(link) || std::uint32_t(link.hostVariation) != kVariation)
        return;
    Drawing* drawing = link.getDrawing();
    if (!drawing)
        return;
    std::unique_ptr<ElectricalComponent> copy(readAs<ElectricalComponent>(*drawing, link));
    if (!copy)
        return;
    copy->alignToWall(*drawing);
    observeAndStore(*drawing, *copy);
    // For a copy this is the element copied from. The height is compared only when that was a
    // component too.
    std::unique_ptr<Element> source(event.getParentElement(true));
    if (dynamic_cast<ElectricalComponent*>(source.get()))
        followPlacementHeight(event, *copy);
    // A copied plate never shares the components of its source: the relations to them that the copy took
    // from its source are dropped before it gets components of its own.
    if (copy->isPlate()) {
        // The relations are gathered into a list of their own first, so dropping them does not
        // disturb the loop. Only the copy's side is dropped; the components stay related to the
        // source plate.
        ElementLinkList inherited;
        copy->getRelatedElements(inherited);
        for (const ElementLink* other : inherited)
            if (auto shared = other ? readAs<ElectricalComponent>(*drawing, *other) : nullptr)
                copy->unrelateFrom(*shared);
        createPlateComponents(*copy);
    }
    // Writes what changed since the first store, such as a height taken over by
    // followPlacementHeight.
    drawing->storeElement(*copy, false, true);
}

// Has no variation test at the start, because the second half also serves objects that are not
// components, such as circuits. The component's own corrections come first, so the circuits are
// rebuilt from stored positions.
void elementChanged(DatabaseEvent& event) {
    const ElementLink& link = event.getElement();
    Drawing* drawing = link.getDrawing();
    if (!drawing)
        return;
    EditManager edits(true, true);
    // Optional so that groups are suspended only when they are enabled; the suspension then lasts
    // until the function returns.
    std::optional<GroupSuspension> groups;
    if (Host::instance().areGroupsEnabled())
        groups.emplace();
    std::unique_ptr<Element> element(drawing->getElement(link));
    if (auto* component = dynamic_cast<ElectricalComponent*>(element.get())) {
        component->alignToWall(*drawing);
        component->setObserved(true);
        followPlacementHeight(event, *component);
        if (component->isSwitchFamily() && component->isOnPlate())
            holdSwitchOnPlate(*drawing, event, *component);
        if (component->isPlate()) {
            layOutPlateComponents(*drawing, edits, *component);
        } else {
            // Unmirrored here and not before the branch: layOutPlateComponents must still see the
            // mirrored state of a plate to turn its symbolPos.
            component->unmirror();
            drawing->storeElement(*component, false, true);
        }
    }
    if (element && isObjectLink(link)) {
        auto* changedCircuit = dynamic_cast<ElectricalCircuit*>(element.get());
        ElementLinkList related;
        element->getRelatedElements(related);
        for (const ElementLink* other : related) {
            std::unique_ptr<Element> r(other ? drawing->getElement(*other) : nullptr);
            // Related components are passed over, which leaves circuits and elements such as
            // lamps. A related circuit is rebuilt itself, while a changed circuit is rebuilt on
            // account of the other element.
            if (!r || dynamic_cast<ElectricalComponent*>(r.get()))
                continue;
            if (auto* circuit = dynamic_cast<ElectricalCircuit*>(r.get()))
                rebuildCircuit(*circuit);
            if (changedCircuit)
                rebuildCircuit(*changedCircuit);
        }
    }
    edits.finish(false);
}

void releaseFromDeleted(Plan& plan, const ElementLink& related, const Element* deleted) {
    std::unique_ptr<Element> element(plan.getElement(related));
    if (auto* component = dynamic_cast<ElectricalComponent*>(element.get())) {
        if (component->isPlate()) {
            // Read while the plate still exists. Its components are set to this height below;
            // without the parameter they keep their elevation.
            const auto height = lengthValue(component->getParameters(), "placementHeight");
            ElementLinkList onPlate;
            component->getRelatedElements(onPlate);
            for (const ElementLink* link : onPlate) {
                std::unique_ptr<ElectricalComponent> y(link ? readAs<ElectricalComponent>(plan, *link) : nullptr);
                if (!y)
                    continue;
                // Undoes both relations that linkToPlate made. The component then shows in the
                // plate view by itself again, since no plate represents it any longer.
                y->unrelateFrom(*component);
                component->unrelateFrom(*y);
                putCell<BoolForm>(y->getParameters(), "showInPlatesMVO", 0, true);
                if (height)
                    y->setElevation(*height, false);
                observeAndStore(plan, *y);
            }
            // Losing one related element dissolves the whole plate. It is deleted last, once the
            // components that could be read have been released and stored.
            plan.deleteElement(related);
            return;
        }
        // Without a last state there is no object to unrelate from, but the rest of the update
        // still takes place.
        if (deleted)
            component->unrelateFrom(*deleted);
        if (component->isOnPlate())
            putCell<BoolForm>(component->getParameters(), "showInPlatesMVO", 0, true);
        // Written only when the parameter exists and holds something other than Single.
        if (const auto wiring = textValue(component->getParameters(), "symbolWiring");
            wiring && *wiring != String(kSingleWiring))
            putCell<TextForm>(component->getParameters(), "symbolWiring", 0, String(kSingleWiring));
        observeAndStore(plan, *component);
        return;
    }
    if (auto* circuit = dynamic_cast<ElectricalCircuit*>(element.get()))
        rebuildCircuit(*circuit);
}

void elementDeleted(DatabaseEvent& event) {
    const ElementLink& link = event.getElement();
    const auto type = link.getTypeID().toCode();
    if (type != Object::TypeCode && type != Lamp::TypeCode)
        return;
    Plan* plan = Host::instance().getPlan();
    if (!plan)
        return;
    ElementLinkList related;
    // The relations are asked for by link, since the deleted element can no longer be read itself.
    plan->addRelatedElements(link, related);
    // The deleted element's last state: the host gives the element itself no more.
    std::unique_ptr<Element> last(event.getParentElement(true));
    for (const ElementLink* other : related)
        if (other)
            releaseFromDeleted(*plan, *other, last.get());
    // Copies are appended because the local list ends with this function, while the package keeps
    // its links until they are selected. Without the package nothing is kept.
    if (dynamic_cast<ElectricalCircuit*>(last.get()))
        if (ElectricalPrefs* prefs = findElectricalPrefs())
            prefs->links.appendCopies(related);
}

// Asks a library part for the plate view by setting a request parameter, applying it and reading
// the answer from the same part. The result is 1 when the library, the part, the request parameter
// or the answer is missing, so callers cannot tell a failure from a real 1.
std::int32_t queryPlateView() {
    Library* library = Host::instance().getLibrary();
    if (!library)
        return 1;
    std::unique_ptr<ComponentSource> source(library->getSource(ComponentLink(String(kCheckModelViewName), 0, library)));
    auto* part = dynamic_cast<ParametricSource*>(source.get());
    if (!part || !putCell<BoolForm>(part->getParameters(), "getPlateView", 0, true))
        return 1;
    // Must come between the write and the read: plateView is taken from the part's own parameters
    // after the request has been applied.
    part->applyParameter(ParameterLink(String("getPlateView")), false, false);
    return integerValue(part->getParameters(), "plateView").value_or(1);
}

} // namespace electrical
