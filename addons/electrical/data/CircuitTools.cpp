/*
 * Links selected switches, plates and lights into a circuit element, and rebuilds circuits already
 * placed. The placing command checks the selection with alerts and then runs the initialisation
 * transaction, which validates again without alerts, numbers the components, links them and stores
 * the circuit. The update command goes through the same transaction, feeding it the elements
 * related to each selected circuit in place of the selection. The link is kept on both sides: the
 * circuit records its components, and each switch taken carries isLinkedToCircuit and
 * linkedCircuitGUID.
 */
#include "data/CircuitTools.h"

#include "presets/TransactionInPlace.h"

#include "ElectricalEvents.h"
#include "Src/Environment/GroupSuspension.h"
#include "data/PartParameters.h"

#include "Src/Environment/Addon.h"
#include "Src/Environment/Host.h"
#include "geometry/Cube.h"
#include "interface/Alert.h"
#include "libraryparts/Library.h"
#include "model/Drawing.h"
#include "model/Project.h"
#include "presets/KestrovaLibrary.h"
#include "presets/PresetDatabase.h"

#include <algorithm>
#include <cmath>
#include <memory>

using namespace kestrova;

namespace electrical {

namespace {

constexpr std::int16_t kNoSwitchOrLight = 32522;
constexpr std::int16_t kCannotTake = 32524;
constexpr std::int16_t kUndoNames = 32526;

void notify(std::int16_t list, std::int16_t item) {
    NotifyAlert().show(Host::instance().getResourceString(list, item));
}

// The related elements of an element, each read from the drawing; the caller owns them.
std::vector<std::unique_ptr<Element>> relatedElements(Drawing& drawing, const Element& element) {
    ElementLinkList links;
    element.getRelatedElements(links);
    std::vector<std::unique_ptr<Element>> elements;
    for (const ElementLink* link : links)
        if (Element* related = link ? drawing.getElement(*link) : nullptr)
            elements.emplace_back(related);
    return elements;
}

bool isRemoteCircuitPart(Object& object) {
    // Both names are lowered, so the comparison ignores case.
    return object.getPartName().toLower() == String(kRemoteCircuitName).toLower();
}

// A component of the switch family whose "isLinkedToCircuit" exists and is false.
bool isUnlinkedSwitch(Element& element) {
    auto* component = dynamic_cast<ElectricalComponent*>(&element);
    if (!component || !component->isSwitchFamily())
        return false;
    // The parameter can be missing, true or false. Only an existing false counts as unlinked, so a
    // component without the parameter is not taken for a free switch.
    const auto linked = booleanValue(component->getParameters(), "isLinkedToCircuit");
    return linked && !*linked;
}

} // namespace

// CircuitInitialisationTransaction

CircuitInitialisationTransaction::CircuitInitialisationTransaction(const ElectricalCircuit& circuit,
                                                                   const ElementLinkList& selection, bool wiring)
    : Transaction(Host::instance().getResourceString(kUndoNames, 1)), circuit(circuit), selection(selection),
      wiring(wiring) {}

// Works on the transaction's own copy of the selection, from which validateSelection may remove
// plates; run relies on that reduced list and on the drawing set here.
bool CircuitInitialisationTransaction::canRun() {
    if (!validateSelection(selection, platesTakenOut))
        return false;
    drawing = Host::instance().getCurrentDrawing();
    return drawing != nullptr;
}

// Needs at least one switch and one light, and takes out a plate whose switch is selected as well.
// Otherwise run could meet the same switch twice, once by itself and once through its plate, and
// number it twice.
bool CircuitInitialisationTransaction::validateSelection(ElementLinkList& links, ElementLinkList& plates) {
    Drawing* current = Host::instance().getCurrentDrawing();
    if (!current)
        return false;
    bool hasSwitch = false, hasLight = false;
    ElementLinkList selectedPlates, switchesOnPlates;
    for (const ElementLink* link : links) {
        std::unique_ptr<Element> element(link ? current->getElement(*link) : nullptr);
        auto* component = dynamic_cast<ElectricalComponent*>(element.get());
        if (component) {
            if (component->isSwitchFamily() || component->switchCount() != 0) {
                hasSwitch = true;
                if (component->isOnPlate())
                    switchesOnPlates.push_back(new ElementLink(*link));
            } else if (component->isPlate()) {
                selectedPlates.push_back(new ElementLink(*link));
                // A plate stands for a switch only if one of its components is unlinked; the
                // search is skipped once a switch is known.
                if (!hasSwitch)
                    for (const auto& related : relatedElements(*current, *component)) {
                        auto* onPlate = dynamic_cast<ElectricalComponent*>(related.get());
                        const auto linked =
                            onPlate ? booleanValue(onPlate->getParameters(), "isLinkedToCircuit") : std::nullopt;
                        if (linked && !*linked) {
                            hasSwitch = true;
                            break;
                        }
                    }
            } else {
                hasLight = true;
            }
        } else if (dynamic_cast<Object*>(element.get())) {
            // An object that is no electrical component still counts as a light; other elements
            // count as nothing.
            hasLight = true;
        }
    }
    // A second pass, because a plate may come after its switch in the selection and is only known
    // once the whole list has been read.
    for (const ElementLink* link : switchesOnPlates) {
        std::unique_ptr<Element> element(current->getElement(*link));
        auto* component = dynamic_cast<ElectricalComponent*>(element.get());
        if (!component || !component->isOnPlate())
            continue;
        ElementLinkList related;
        current->addRelatedElements(*link, related);
        for (const ElementLink* relatedLink : related) {
            std::unique_ptr<Element> candidate(relatedLink ? current->getElement(*relatedLink) : nullptr);
            auto* plate = dynamic_cast<ElectricalComponent*>(candidate.get());
            if (!plate || !plate->isPlate())
                continue;
            for (const ElementLink* selected : selectedPlates) {
                if (!(*selected == *relatedLink))
                    continue;
                plates.push_back(new ElementLink(*selected));
                const auto found = std::find_if(links.begin(), links.end(),
                                                [&](const ElementLink* l) { return l && *l == *selected; });
                // takeAt hands the link back to be deleted. With two switches on one plate, the
                // second no longer finds the plate in links, so nothing else is removed.
                if (found != links.end())
                    delete links.takeAt(std::size_t(found - links.begin()));
            }
        }
    }
    return hasSwitch && hasLight;
}

void CircuitInitialisationTransaction::takeSwitch(ElectricalComponent& component, std::uint64_t s,
                                                  ElementLinkList& taken) {
    // The store in the middle matters: a new circuit may have no Guid until it is stored, and the
    // component has to carry that Guid. The component is stored last, with both link cells filled.
    circuit.addSwitch(component, s);
    taken.push_back(new ElementLink(component.getLink()));
    putCell<BoolForm>(component.getParameters(), "isLinkedToCircuit", 0, true);
    drawing->storeElement(circuit, false, true);
    putCell<TextForm>(component.getParameters(), "linkedCircuitGUID", 0, circuit.getLinkGuid().toString());
    drawing->storeElement(component, false, true);
}

std::int32_t CircuitInitialisationTransaction::run() {
    GroupSuspension groups;
    editManager.makeEditable(circuit, true, true, true);
    // The box starts at the origin and only grows, so it spans from there to the components:
    // bounds from x 2 to 5 give a width of 5, in line with the position at the origin set below.
    Cube box{CadPoint(), CadPoint()};
    ElementLinkList taken;
    std::uint64_t s = 0, l = 0;
    int extra = 0;
    for (const ElementLink* link : selection) {
        std::unique_ptr<Element> element(link ? drawing->getElement(*link) : nullptr);
        auto* object = dynamic_cast<Object*>(element.get());
        if (!object)
            continue;
        if (const std::unique_ptr<Cube> bounds(object->getBounds(false)); bounds)
            box.includeBox(*bounds);
        const bool remote = isRemoteCircuitPart(*object);
        // A remote part with nSwitches = 3 adds 2 here; with two ordinary switches counted in s,
        // setSwitchWiring later gets 2 + 2 = 4.
        if (const auto n = integerValue(object->getParameters(), "nSwitches"); remote && n)
            extra += *n - 1;
        auto* component = dynamic_cast<ElectricalComponent*>(object);
        if (component && !remote && component->isSwitchFamily()) {
            takeSwitch(*component, s++, taken);
        } else if (component && component->isPlate()) {
            // At most one component of a plate: one linked to this circuit, or one not linked yet.
            for (const auto& related : relatedElements(*drawing, *component)) {
                auto* onPlate = dynamic_cast<ElectricalComponent*>(related.get());
                ParameterList* parameters = onPlate ? &onPlate->getParameters() : nullptr;
                const auto linked = parameters ? booleanValue(*parameters, "isLinkedToCircuit") : std::nullopt;
                const auto guid = parameters ? textValue(*parameters, "linkedCircuitGUID") : std::nullopt;
                // Both parameters must exist, since the choice below needs the flag and the Guid.
                if (!linked || !guid)
                    continue;
                // Gives a new circuit its Guid before the comparison. The Guid match covers a
                // rebuild, where the plate's switch is already linked to this circuit.
                drawing->storeElement(circuit, false, true);
                if (Guid(*guid) == circuit.getLinkGuid() || !*linked) {
                    takeSwitch(*onPlate, s++, taken);
                    break;
                }
            }
        } else {
            // Objects that are neither an ordinary switch nor a plate land here, remote parts
            // included.
            circuit.addLight(*object, l++);
            taken.push_back(new ElementLink(*link));
        }
    }

    ParameterList& parameters = circuit.getParameters();
    putCell<IntegerForm>(parameters, "nSwitches", 0, short(s));
    putCell<IntegerForm>(parameters, "nLights", 0, short(l));
    // The row arrays only grow: with three lights, two rows become three, while five rows stay
    // five.
    for (const char* name : {"lightR", "lightDx", "lightDy"})
        if (Parameter* rows = parameters.findParameter(String(name)); rows && rows->getDim1() < l)
            rows->setDim1(l);
    putCell<BoolForm>(parameters, "updatePresets", 0, true);

    circuit.setPosition(CadPoint(0.0, 0.0, 0.0));
    circuit.setA(std::abs(box.getMax().x - box.getMin().x));
    circuit.setB(std::abs(box.getMax().y - box.getMin().y));
    circuit.setAngle(0.0);
    circuit.setMirrored(false);
    // A circuit that took no switch may still be without a Guid, which the elementGUID cell needs
    // next.
    if (circuit.getLinkGuid().isNull())
        drawing->storeElement(circuit, false, true);
    putCell<TextForm>(parameters, "elementGUID", 0, circuit.getLinkGuid().toString());
    if (wiring)
        setSwitchWiring(taken, extra + int(s));
    circuit.linkComponents(taken);
    circuit.setObserved(true);

    Addon* addon = Host::instance().addon;
    const KestrovaLibrary* presets = addon ? addon->getKestrovaLibrary() : nullptr;
    Project* project = Host::instance().getProject();
    auto* database =
        project ? dynamic_cast<PresetDatabase*>(project->findPackage(PresetDatabase::kPackageCode)) : nullptr;
    // Done before the last store, so that whatever it writes to the parameters is saved with the
    // circuit. Without the library or the project's preset package the step is skipped.
    if (presets && database)
        presets->updateElementPresets(parameters, circuit.getComponent().index, *database);
    // The value of this store is what runCircuitInitialisation hands to its caller.
    result = drawing->storeElement(circuit, false, true);
    if (!platesTakenOut.empty())
        drawing->deselect(platesTakenOut);
    return 0;
}

bool runCircuitInitialisation(const ElectricalCircuit& circuit, const ElementLinkList& selection, bool wiring) {
    CircuitInitialisationTransaction transaction(circuit, selection, wiring);
    // Inside a host notification (the follow-up of a moved or released component) the host refuses undoable
    // commands: the circuit is rebuilt in place, within the user's own edit.
    Host& host = Host::instance();
    if (host.canRunTransaction())
        host.runTransaction(transaction);
    else
        runTransactionInPlace(transaction);
    return transaction.getResult();
}

// CircuitUpdateTransaction

CircuitUpdateTransaction::CircuitUpdateTransaction() : Transaction(Host::instance().getResourceString(kUndoNames, 5)) {}

bool CircuitUpdateTransaction::canRun() {
    drawing = Host::instance().getCurrentDrawing();
    return drawing != nullptr;
}

std::int32_t CircuitUpdateTransaction::run() {
    GroupSuspension groups;
    const ElementLinkList* selected = drawing->getSelection();
    if (!selected)
        return 0;
    // A copy, because the nested initialisation can change the drawing's selection while this loop
    // runs.
    const ElementLinkList links(*selected);
    for (const ElementLink* link : links) {
        std::unique_ptr<Element> element(link ? drawing->getElement(*link) : nullptr);
        auto* circuit = dynamic_cast<ElectricalCircuit*>(element.get());
        if (!circuit || circuit->getPartName() != kCircuitPartName)
            continue;
        editManager.makeEditable(*circuit, true, true, true);
        ParameterList& parameters = circuit->getParameters();
        putCell<BoolForm>(parameters, "recalculateLinks", 0, true);
        drawing->storeElement(*circuit, false, true);
        // Set after the store, so it reaches the drawing only when the initialisation stores its
        // own copy of the circuit.
        putCell<BoolForm>(parameters, "autoUpdateLinks", 0, true);
        ElementLinkList related;
        circuit->getRelatedElements(related);
        // The related elements serve as the selection, which is why validateSelection, unlike
        // checkSelection, lets a switch that already belongs to a circuit pass.
        runCircuitInitialisation(*circuit, related, true);
    }
    return 0;
}

// PlaceCircuitTool

void PlaceCircuitTool::getEventTypes(EventTypeList& types) {
    types.emplace_back(kCategory, kind::PlaceCircuit);
}

// getEventTypes asks for one event type only, so the event itself is not examined. It counts as
// handled on every path, even when nothing is placed.
bool PlaceCircuitTool::handleEvent(Event&) {
    Host& host = Host::instance();
    Library* library = host.getLibrary();
    Drawing* drawing = host.getCurrentDrawing();
    if (!library || !drawing)
        return true;
    ElectricalCircuit circuit(ComponentLink(String(kCircuitPartName), 0, library));
    // Without the circuit part loaded nothing happens, silently.
    if (!circuit.getSource() || !checkSelection())
        return true;
    if (const ElementLinkList* selection = drawing->getSelection()) {
        const ElementLinkList links(*selection);
        runCircuitInitialisation(circuit, links, true);
    }
    return true;
}

// Stops at once with an alert at an object found to be in a circuit already, while unsuitable
// elements are gathered, deselected together and reported once. That report comes before the one
// for a missing switch or light, so the user sees one alert per attempt.
bool PlaceCircuitTool::checkSelection() {
    GroupSuspension groups;
    Drawing* drawing = Host::instance().getCurrentDrawing();
    if (!drawing)
        return false;
    const ElementLinkList* selected = drawing->getSelection();
    if (!selected) {
        notify(kCannotTake, 1);
        return false;
    }
    const ElementLinkList links(*selected);
    bool hasSwitch = false, hasLight = false;
    ElementLinkList rejected;
    const auto isCircuit = [](const std::unique_ptr<Element>& e) {
        return dynamic_cast<ElectricalCircuit*>(e.get()) != nullptr;
    };
    for (const ElementLink* link : links) {
        std::unique_ptr<Element> element(link ? drawing->getElement(*link) : nullptr);
        auto* object = dynamic_cast<Object*>(element.get());
        if (!object) {
            if (link)
                rejected.push_back(new ElementLink(*link));
            continue;
        }
        const auto related = relatedElements(*drawing, *object);
        if (auto* component = dynamic_cast<ElectricalComponent*>(object)) {
            if (component->isSwitchFamily() || component->switchCount() != 0) {
                if (std::any_of(related.begin(), related.end(), isCircuit)) {
                    notify(kCannotTake, 2);
                    return false;
                }
                hasSwitch = true;
            } else if (component->isPlate()) {
                // A plate with no unlinked switch is accepted but counts neither as a switch nor
                // as a light.
                hasSwitch = hasSwitch || std::any_of(related.begin(), related.end(),
                                                     [](const auto& e) { return isUnlinkedSwitch(*e); });
            } else {
                hasLight = true;
            }
            continue;
        }
        hasLight = true;
        // A plain object may have one related element that is not a circuit. A single related
        // circuit refuses the whole selection, and more than one related element gets the object
        // deselected.
        if (related.size() == 1 && isCircuit(related.front())) {
            notify(kCannotTake, 2);
            return false;
        }
        if (related.size() > 1)
            rejected.push_back(new ElementLink(*link));
    }
    if (!rejected.empty()) {
        drawing->deselect(rejected);
        notify(kCannotTake, 1);
        return false;
    }
    if (!hasSwitch) {
        notify(kNoSwitchOrLight, 1);
        return false;
    }
    if (!hasLight) {
        notify(kNoSwitchOrLight, 2);
        return false;
    }
    return true;
}

// UpdateCircuitTool

void UpdateCircuitTool::getEventTypes(EventTypeList& types) {
    types.emplace_back(kCategory, kind::UpdateCircuit);
}

bool UpdateCircuitTool::handleEvent(Event&) {
    CircuitUpdateTransaction transaction;
    Host::instance().runTransaction(transaction);
    return true;
}

} // namespace electrical
