/*
 * Builds wall plates and fills their slots with components. The host's creator recognises a stored
 * plate, and makePlate starts a new one. Slots are filled in two ways: the initialisation
 * transaction moves already placed components onto the plate, while createPlateComponents makes
 * new ones. Both read the slots from the plate's parameters, step along the plate's angle, copy
 * the plate's values and finish by relating the two sides. A file-wide flag marks the moment the
 * transaction stores its plate, so that notifications arriving during that store can be told
 * apart.
 */
#include "data/ElectricalPlate.h"

#include "Src/Environment/GroupSuspension.h"
#include "data/PartParameters.h"

#include "Src/Environment/Host.h"
#include "elements/ElementSelection.h"
#include "libraryparts/ComponentSource.h"
#include "libraryparts/Library.h"
#include "model/Drawing.h"
#include "model/ElementLinkList.h"
#include "model/Layer.h"

#include <memory>
#include <vector>

using namespace kestrova;

namespace electrical {

namespace {

// The resource list and, with kInitialiseUndoItem, the entry that give the transaction its title.
constexpr std::int16_t kUndoNames = 32526;

// True only while PlateInitialisationTransaction::run stores its plate, so it answers for
// notifications delivered inside that call and for none that come later.
bool creatingInitialisedPlate = false;
constexpr std::int16_t kInitialiseUndoItem = 2;

// The slots of a plate: their part names, the spacing and the layout offset.
struct PlateSlots {
    // Reads the plate once, so later parameter writes do not change the slots held here. A missing
    // or negative count gives no slots.
    explicit PlateSlots(ElectricalComponent& plate) {
        ParameterList& parameters = plate.getParameters();
        const int n = std::max(0, int(integerValue(parameters, "nComponents").value_or(0)));
        spacing = lengthValue(parameters, "componentSpacing").value_or(0.0);
        offset = plateOffset(n, spacing);
        // A cell that is missing becomes an empty name instead of being left out, so that an index
        // into names stays the slot's index, on which the link flag is built.
        for (int i = 0; i < n; ++i)
            names.push_back(cellValue<TextForm>(parameters, "componentName", std::uint64_t(i)).value_or(String()));
    }
    std::vector<String> names;
    double spacing = 0.0;
    double offset = 0.0;
};

// The values a component on the plate takes from the plate, after its placement: the plate's pole count
// and current rating when it has them, the layout offset, the plate's angle, and no plate view of its own.
void takePlateValues(ElectricalComponent& component, ElectricalComponent& plate, double offset, double angle) {
    // putCell does nothing where the component lacks a parameter, so parts without poles or a
    // rating can be passed in as well.
    ParameterList& from = plate.getParameters();
    ParameterList& to = component.getParameters();
    if (const auto poles = integerValue(from, "symbolNPoles"))
        putCell<IntegerForm>(to, "symbolNPoles", 0, *poles);
    putCell<RealForm>(to, "placementPlateOffset", 0, offset);
    component.setAngle(angle);
    putCell<BoolForm>(to, "showInPlatesMVO", 0, false);
    if (const auto rating = integerValue(from, "plateCurrentRating"))
        putCell<IntegerForm>(to, "plateCurrentRating", 0, *rating);
}

// The next point along the plate's angle: moved by the offset from the last component placed.
void placeNext(ElectricalComponent& component, CadPoint& point, double offset, double angle) {
    // The point belongs to the caller and is carried from one component to the next. It is read
    // back after the move, so the next step starts from the position the component really has.
    point.movePolar(offset, angle);
    component.setPosition(point);
    point = component.getPosition();
}

// Both relations carry the same flag, so either side identifies the slot: slot 2 gives 0x5002.
// Code that takes a component off its plate has to drop both directions.
void linkToPlate(ElectricalComponent& component, ElectricalComponent& plate, std::size_t slot) {
    const std::uint32_t flag = kPlateLinkFlag + std::uint32_t(slot);
    component.relateTo(plate, flag);
    plate.relateTo(component, flag);
    component.setObserved(true);
}

} // namespace

bool isCreatingInitialisedPlate() {
    return creatingInitialisedPlate;
}

// The integer division comes first, so 4 and 5 slots at 0.1 both give -0.2, and a single slot
// gives no offset.
double plateOffset(int n, double s) {
    return -double(n / 2) * s;
}

ElectricalPlate::ElectricalPlate(const hostapi::ElementRecord& record, const ElementLink& link)
    : ElectricalComponent(record, link) {}

ElectricalPlate::ElectricalPlate() : ElectricalComponent(ComponentLink()) {}

ElectricalPlate::~ElectricalPlate() = default;

Element* createElectricalPlate(const hostapi::ElementRecord& record, const ElementLink& link) {
    // The cheap checks come first: no object is built for another element type or while no library
    // is loaded.
    if (record.header.typeID != Object::TypeCode || !Host::instance().getLibrary())
        return nullptr;
    ElementLink elec(link);
    // The link passed in is const, so the variation is set on a copy.
    elec.hostVariation = std::int32_t(kVariation);
    auto plate = std::make_unique<ElectricalPlate>(record, elec);
    // The source is tested before the family and the name. The unique_ptr destroys a candidate
    // that fails, and only an accepted plate is released to the caller.
    if (!plate->getSource() || !plate->getFamilyGuid().isSubtypeOf(FamilyGuid(String(kPlateFamily))) ||
        plate->getPartName() != kPlatePartName)
        return nullptr;
    return plate.release();
}

ElectricalPlate* makePlate(const ComponentSource& source) {
    auto* plate = new ElectricalPlate;
    plate->setComponent(source.getLink(), true, true);
    return plate;
}

// The plate and the selection are kept by reference, so both must outlive the transaction.
PlateInitialisationTransaction::PlateInitialisationTransaction(ElectricalPlate& plate, const ElementLinkList& selection)
    : Transaction(Host::instance().getResourceString(kUndoNames, kInitialiseUndoItem)), plate(plate),
      selection(selection) {}

// Also fetches the drawing that run() uses without a further test, so run() must not be called
// unless this has returned true.
bool PlateInitialisationTransaction::canRun() {
    drawing = Host::instance().getCurrentDrawing();
    return drawing != nullptr;
}

std::int32_t PlateInitialisationTransaction::run() {
    GroupSuspension groups;
    editManager.makeEditable(plate, true, true, true);
    std::vector<std::unique_ptr<ElectricalComponent>> candidates;
    for (const ElementLink* link : selection) {
        // Each element read is owned here. A component passes on to candidates, and any other
        // element is destroyed at the end of its turn.
        std::unique_ptr<Element> element(link ? drawing->getElement(*link) : nullptr);
        if (auto* component = dynamic_cast<ElectricalComponent*>(element.get())) {
            element.release();
            candidates.emplace_back(component);
        }
    }
    // The palette starts the initialisation only for a selection that fills the plate's slots.
    if (candidates.empty())
        return 0;

    ElectricalComponent& first = *candidates.front();
    plate.copyPlacement(first);
    plate.setPosition(first.getPosition());
    // Kept as a value, because the first component may be destroyed in the slot loop once a slot
    // has taken it.
    const double angle = first.getAngle();
    plate.setAngle(angle);
    ParameterList& parameters = plate.getParameters();
    putCell<BoolForm>(parameters, "updatePresets", 0, true);
    {
        // The destructor clears the flag even when the store throws. The inner block keeps the
        // flag from staying set during the component stores further down.
        const struct Creating {
            Creating() { creatingInitialisedPlate = true; }
            ~Creating() { creatingInitialisedPlate = false; }
        } creating;
        drawing->storeElement(plate, true, true);
    }
    putCell<IntegerForm>(parameters, "updateElectrical", 0, 1);
    putCell<TextForm>(parameters, "elementGUID", 0, plate.getLinkGuid().toString());
    // The plate is not observed while its slots are filled; observation is turned on again as the
    // last step.
    plate.setObserved(false);

    const PlateSlots slots(plate);
    CadPoint point = plate.getPosition();
    ElementSelection<ElectricalComponent> grouped;
    for (std::size_t i = 0; i < slots.names.size(); ++i) {
        // The first match in selection order wins. Since a used component is erased, two slots of
        // the same name take two different components.
        auto found = std::find_if(candidates.begin(), candidates.end(),
                                  [&](const auto& c) { return c->getPartName() == slots.names[i]; });
        // An unmatched slot does not move the point, yet later slots keep their own index. With
        // slots A, B, A and only two A components selected, the flags are 0x5000 and 0x5002, and
        // the second component lies one step after the first.
        if (found == candidates.end())
            continue;
        ElectricalComponent& component = **found;
        editManager.makeEditable(component, true, true, true);
        component.copyPlacement(plate);
        takePlateValues(component, plate, slots.offset, angle);
        placeNext(component, point, slots.offset, angle);
        // A clone is offered because the component itself is destroyed by the erase below, while
        // the ungrouping waits until after the loop.
        if (!component.getGroupGuid().isNull())
            grouped.offer(component.clone());
        drawing->storeElement(component, false, true);
        linkToPlate(component, plate, i);
        // Destroys the component and invalidates both found and the reference to it, so this must
        // stay the last step of the turn.
        candidates.erase(found);
    }
    if (!grouped.empty())
        drawing->ungroup(grouped);
    plate.setObserved(true);
    return 0;
}

void initialisePlate(ElectricalPlate& plate, const ElementLinkList& selection) {
    PlateInitialisationTransaction transaction(plate, selection);
    Host::instance().runTransaction(transaction);
}

// Unlike the initialisation, every slot gets a component and a step along the plate, whatever its
// name. The plate itself is related to the new components but not stored here; elementCopied, for
// one, stores it afterwards.
bool createPlateComponents(ElectricalComponent& plate) {
    Host& host = Host::instance();
    Drawing* drawing = host.getCurrentDrawing();
    Library* library = host.getLibrary();
    if (!drawing || !library)
        return false;
    GroupSuspension groups;
    const PlateSlots slots(plate);
    const double angle = plate.getAngle();
    CadPoint point = plate.getPosition();
    for (std::size_t i = 0; i < slots.names.size(); ++i) {
        // A local object that lives for one turn; what remains is the element in the drawing and
        // its relations.
        ElectricalComponent component(ComponentLink(slots.names[i], 0, library));
        component.setLayer(plate.getLayer());
        if (Storey* storey = plate.getStorey())
            component.setStorey(*storey, true);
        // A slot naming no loaded part is still tried: the host refuses it, and the next slot follows.
        drawing->storeElement(component, false, true);
        ParameterList& parameters = component.getParameters();
        putCell<IntegerForm>(parameters, "updateElectrical", 0, 1);
        component.copyPlacement(plate);
        takePlateValues(component, plate, slots.offset, angle);
        putCell<TextForm>(parameters, "elementGUID", 0, component.getLinkGuid().toString());
        placeNext(component, point, slots.offset, angle);
        // The first store created the component with only its layer and storey. This second one
        // carries the parameters, placement and position set since then.
        drawing->storeElement(component, false, true);
        linkToPlate(component, plate, i);
    }
    return true;
}

} // namespace electrical
