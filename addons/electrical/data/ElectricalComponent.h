#pragma once
// The add-on's objects: every one is a library-part object of variation 'ELEC' whose part descends from
// the add-on's template family (its built-in part 132). A circuit is the object of the part "Kestrova
// Circuit Wiring"; every other such object is a component (a switch, socket, light symbol, remote
// circuit or wall plate). A circuit records its switches and lights in array parameters and is tied to
// each of them by host links both ways.
#include "Src/Environment/Event.h"
#include "elements/Object.h"

#include <cstdint>

namespace kestrova {
class Drawing;
class ElementLinkList;
class PolyEdge;
} // namespace kestrova

namespace electrical {

constexpr std::uint32_t kVariation = kestrova::fourCC("ELEC");
constexpr std::int16_t kTemplatePart = 132;
constexpr const char* kCircuitPartName = "Kestrova Circuit Wiring";
constexpr const char* kRemoteCircuitName = "Kestrova Remote Circuit";
constexpr const char* kSwitchFamily = "{6A77918A-F48C-4CE4-BC38-5228EAF48484}-{20510D9E-DD1D-4E4F-876C-1C1B5A263F62}";

// The link flags: a switch's and a light's number in the low byte.
constexpr std::uint32_t kSwitchLinkFlag = 0x5300;
constexpr std::uint32_t kLightLinkFlag = 0x4C00;

class ElectricalComponent : public kestrova::Object {
public:
    ElectricalComponent(const hostapi::ElementRecord& record, const kestrova::ElementLink& link);
    // A new object of the part, variation 'ELEC'.
    explicit ElectricalComponent(const kestrova::ComponentLink& part);
    ElectricalComponent(const ElectricalComponent& other) = default;
    ~ElectricalComponent() override;

    ElectricalComponent* clone() const override { return new ElectricalComponent(*this); }

    // The creator: a component for an object of a descendant of the template family other than the
    // circuit-wiring part; null otherwise.
    static kestrova::Element* create(const hostapi::ElementRecord& record, const kestrova::ElementLink& link);

    // "nComponents" above 0.
    bool isPlate();
    // "showInPlatesMVO" exists and is false.
    bool isOnPlate();
    // "isLinkedToCircuit" exists and is true.
    bool isLinkedToCircuit();
    // The part's family descends from the switch family.
    bool isSwitchFamily();
    // The part is named "Kestrova Remote Circuit", in any letter case.
    bool isRemoteCircuit();
    // "nSwitches", 0 when missing.
    int switchCount();

    // The first related element that is a circuit (the caller owns it); null without a current drawing.
    class ElectricalCircuit* findCircuit();
    // The source's placement parameters (both present; "presetFile_" and "presetGUID_" their first
    // two rows), then the source's elevation; true.
    bool copyPlacement(ElectricalComponent& source);
    // Onto the face of the nearest wall on the component's side, facing along it; false (unchanged)
    // when no wall centre line is within half its thickness plus 0.1.
    bool alignToWall(kestrova::Drawing& drawing);
    // A mirrored component is unmirrored and its angle becomes 2 pi minus the angle.
    void unmirror();
};

class ElectricalCircuit : public kestrova::Object {
public:
    ElectricalCircuit(const hostapi::ElementRecord& record, const kestrova::ElementLink& link);
    explicit ElectricalCircuit(const kestrova::ComponentLink& part);
    ElectricalCircuit(const ElectricalCircuit& other) = default;
    ~ElectricalCircuit() override;

    ElectricalCircuit* clone() const override { return new ElectricalCircuit(*this); }

    // The creator: a circuit for an object of the circuit-wiring part of the template family.
    static kestrova::Element* create(const hostapi::ElementRecord& record, const kestrova::ElementLink& link);

    // Row i of the switch arrays from the component; a plate writes only its plate row.
    void addSwitch(ElectricalComponent& component, std::uint64_t i);
    // Row i of the plate arrays from the plate.
    void addPlateSwitch(ElectricalComponent& plate, std::uint64_t i);
    // Row j of the light arrays from any object.
    void addLight(kestrova::Object& object, std::uint64_t j);
    // Relates each listed object and the circuit both ways (a switch 0x5300 | s, anything else
    // 0x4C00 | l) and observes it; nothing without a current drawing.
    void linkComponents(const kestrova::ElementLinkList& links);
};

// Writes the wiring kind of n switches ("Single", "2-Way", "Intermediate") into every listed component
// whose "symbolWiring" holds another text, and stores those.
void setSwitchWiring(const kestrova::ElementLinkList& links, int n);
// The wiring text of n switches.
const char* wiringText(int n);

// The wall centre line nearest to the point, its nearest point and the wall's thickness; false (the
// outputs untouched) when no wall qualifies. A nearest point at a straight line's end does not count;
// of equal distances the last wins. Inside a notification series the series' wall index answers.
bool findNearestWallEdge(kestrova::Drawing& drawing, const kestrova::CadPoint& point, kestrova::CadPoint& nearest,
                         kestrova::PolyEdge& edge, double& thickness);
// The side of the edge's line the point lies on: 1 or 16 (for an arc, 16 is the side away from its
// bulge inside the circle), 4 on the line, 16 when the edge gives no line.
int edgeSide(const kestrova::CadPoint& point, const kestrova::PolyEdge& edge);

// The component's and the circuit's test of an object's part: it descends from the template family.
bool descendsFromTemplate(kestrova::ComponentElem& element);

} // namespace electrical
