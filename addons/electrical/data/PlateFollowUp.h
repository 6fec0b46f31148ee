#pragma once
// The follow-up of the user's own edits of the add-on's objects, handed over by the element observer:
// a copied plate gets components of its own, a moved plate takes its components along, a switch on a
// plate snaps back when it is dragged away, a hand-made height change becomes the component's placement
// height, a deleted component dissolves its plate, and a deleted plate or circuit releases its
// components. The handlers run inside the host's notification, so they write without an undo step.
#include <cstdint>

namespace kestrova {
class DatabaseEvent;
class Element;
class ElementLink;
class Plan;
} // namespace kestrova

namespace electrical {

class ElectricalCircuit;
class ElectricalComponent;

constexpr const char* kCheckModelViewName = "Kestrova Check Model View";

// Notification 2: a copied 'ELEC' object.
void elementCopied(kestrova::DatabaseEvent& event);
// Notifications 3 and 4: a changed or edited element.
void elementChanged(kestrova::DatabaseEvent& event);
// Notification 5: a deleted object or lamp; its related elements are released in the floor plan.
void elementDeleted(kestrova::DatabaseEvent& event);

// Keeps the component at its placement height, or takes a vertical move by hand as its new height. The
// caller writes the component.
void followPlacementHeight(kestrova::DatabaseEvent& event, ElectricalComponent& component);
// The work of a deletion for one element related to the deleted one, given as its last state (null: the
// host has none, and no relation to it is removed).
void releaseFromDeleted(kestrova::Plan& plan, const kestrova::ElementLink& related, const kestrova::Element* deleted);
// Runs the circuit's initialisation again over its related elements.
void rebuildCircuit(ElectricalCircuit& circuit);

// Non-zero when plates are displayed in the model view, as the check part's parameter script reports;
// 1 when the part or its parameters are missing.
std::int32_t queryPlateView();

} // namespace electrical
