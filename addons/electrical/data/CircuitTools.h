#pragma once
// Placing and updating circuits: the transaction that builds a circuit from a list of switches and
// lights (its arrays, counts, box and links), the Place Circuit command with its selection check, and
// the Update Circuit command that rebuilds every selected circuit from the elements still linked to it.
#include "data/ElectricalComponent.h"

#include "Src/Environment/Subscriber.h"
#include "model/ElementLinkList.h"
#include "presets/Transaction.h"

#include <cstdint>

namespace electrical {

class CircuitInitialisationTransaction : public kestrova::Transaction {
public:
    // Copies of the template circuit and of the list.
    CircuitInitialisationTransaction(const ElectricalCircuit& circuit, const kestrova::ElementLinkList& selection,
                                     bool wiring);

    // The selection validated (its plates whose switch is selected too taken out), then the current
    // drawing; false declines.
    bool canRun() override;
    // Builds the circuit; 0 whatever the host refused (the final write is the result).
    std::int32_t run() override;

    // True when the selection gives at least one switch and one light. A selected plate whose selected
    // switch sits on it leaves the selection for the plates list.
    bool validateSelection(kestrova::ElementLinkList& selection, kestrova::ElementLinkList& platesTakenOut);

    bool getResult() const { return result; }
    const ElectricalCircuit& getCircuit() const { return circuit; }

private:
    // Switch s from the component: its row, its link, its flag and circuit Guid, the circuit written.
    void takeSwitch(ElectricalComponent& component, std::uint64_t s, kestrova::ElementLinkList& taken);

    ElectricalCircuit circuit;
    kestrova::ElementLinkList selection;
    kestrova::ElementLinkList platesTakenOut{kestrova::ElementLinkList::DefaultCapacity};
    bool wiring;
    bool result = false;
    kestrova::Drawing* drawing = nullptr;
};

// Builds a circuit from the template and the elements as one undo step ("Create Circuit"), or within the
// transaction that runs; inside a host notification, in place without an undo step of its own. The result
// of the circuit's final write.
bool runCircuitInitialisation(const ElectricalCircuit& circuit, const kestrova::ElementLinkList& selection,
                              bool wiring);

class CircuitUpdateTransaction : public kestrova::Transaction {
public:
    CircuitUpdateTransaction();
    // The current drawing; false without one.
    bool canRun() override;
    // Every selected circuit flagged for recalculation and rebuilt from its related elements; 0.
    std::int32_t run() override;

private:
    kestrova::Drawing* drawing = nullptr;
};

// ('ATME', 'DLSE'): the circuit of the selected switches and lights, when the circuit part is loaded and
// the selection passes the check.
class PlaceCircuitTool : public virtual kestrova::Subscriber {
public:
    void getEventTypes(kestrova::EventTypeList& types) override;
    // True.
    bool handleEvent(kestrova::Event& event) override;
    // The selection holds a switch and a light and nothing else; otherwise a notification says what
    // is wrong (elements that cannot be taken are deselected) and false.
    bool checkSelection();
};

// ('ATME', 'DUCI'): one "Update Circuit" undo step over the selected circuits.
class UpdateCircuitTool : public virtual kestrova::Subscriber {
public:
    void getEventTypes(kestrova::EventTypeList& types) override;
    // True.
    bool handleEvent(kestrova::Event& event) override;
};

} // namespace electrical
