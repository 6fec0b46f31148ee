#pragma once
// ElectricalPlate: a wall plate, the component of the wall-plate family that carries other components in
// its slots ("componentName", one part name per slot, "componentSpacing" apart). A plate and each of its
// components are related both ways with the flag 0x5000 + the slot's index.
#include "data/ElectricalComponent.h"
#include "presets/Transaction.h"

#include <cstdint>

namespace kestrova {
class ComponentSource;
class Drawing;
class ElementLinkList;
} // namespace kestrova

namespace electrical {

constexpr const char* kPlateFamily = "{A8BAD280-3046-48A7-863D-FD68AB25C37A}-{78451C7C-61B4-4371-9626-024FE40F4588}";
constexpr const char* kPlatePartName = "Kestrova Riravozuzo Wall Plate";
constexpr std::uint32_t kPlateLinkFlag = 0x5000;

class ElectricalPlate : public ElectricalComponent {
public:
    ElectricalPlate(const hostapi::ElementRecord& record, const kestrova::ElementLink& link);
    // A new object of variation 'ELEC', not yet in the project.
    ElectricalPlate();
    ElectricalPlate(const ElectricalPlate& other) = default;
    ~ElectricalPlate() override;

    ElectricalPlate* clone() const override { return new ElectricalPlate(*this); }
};

// The creator, ahead of the component's: a plate for an object of the wall plate (its family and its
// name); null otherwise.
kestrova::Element* createElectricalPlate(const hostapi::ElementRecord& record, const kestrova::ElementLink& link);
// A new plate of the wall-plate part (the caller owns it).
ElectricalPlate* makePlate(const kestrova::ComponentSource& source);

// Makes the selected components the plate's: the plate takes the first one's placement, position and
// angle and is created; each slot takes the first unused component of its name, laid out along the
// plate's angle, linked and observed. The plate stays the caller's.
class PlateInitialisationTransaction : public kestrova::Transaction {
public:
    PlateInitialisationTransaction(ElectricalPlate& plate, const kestrova::ElementLinkList& selection);

    // The current drawing; false without one.
    bool canRun() override;
    // 0 whatever the host refused.
    std::int32_t run() override;

private:
    ElectricalPlate& plate;
    const kestrova::ElementLinkList& selection;
    kestrova::Drawing* drawing = nullptr;
};

// Runs the plate initialisation as one undo step ("Intialise Plate").
void initialisePlate(ElectricalPlate& plate, const kestrova::ElementLinkList& selection);
// Creates a new component for every slot of a plate in the host, laid out as the initialisation lays them
// out; false only without a current drawing or library.
bool createPlateComponents(ElectricalComponent& plate);

// While the initialisation creates its plate: the host reports that creation as a new element, which is
// not a plate placed with the tool and must not get components of its own.
bool isCreatingInitialisedPlate();

// The layout offset of a plate of n slots, spacing s apart: -(n div 2) x s.
double plateOffset(int n, double s);

} // namespace electrical
