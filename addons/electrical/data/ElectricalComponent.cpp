/*
 * Wraps host records as component or circuit objects and carries data from one to the other:
 * parameters of a component's part decide what it is, and its position, angle and sizes fill a
 * numbered row of the circuit's arrays. Both creators share one filter, so a record cannot pass as
 * a component and as a circuit. Placement on walls runs from the nearest centre line through a
 * side test to the wall face. Elements fetched from the drawing are owned by a local pointer and
 * freed at the end of each step, except the circuit that findCircuit hands to its caller.
 */
#include "data/ElectricalComponent.h"

#include "data/PartParameters.h"
#include "data/WallLineIndex.h"

#include "Src/Environment/Host.h"
#include "geometry/CadArc.h"
#include "geometry/LinearEquation.h"
#include "geometry/PolyEdge.h"
#include "geometry/Tolerance.h"
#include "libraryparts/ComponentSource.h"
#include "libraryparts/Library.h"
#include "model/Drawing.h"
#include "model/ElementLinkList.h"

#include <cmath>
#include <memory>
#include <numbers>

using namespace kestrova;

namespace electrical {

namespace {

// Serves as a length tolerance in the side tests and the wall reach, and as the limit below which
// an edge's sweep counts as straight.
constexpr double kTol = 1e-5;
// The sides of a line as its classification gives them.
constexpr int kLeft = 1, kRight = 16, kInsideCircle = 16;

Drawing* currentDrawing() {
    return Host::instance().getCurrentDrawing();
}

bool isCircuitPart(ComponentElem& element) {
    return element.getPartName() == kCircuitPartName;
}

// The object of a creator's record that the add-on keeps: its part descends from the template family
// and is (or is not) the circuit-wiring part.
template <class T> Element* createKept(const hostapi::ElementRecord& record, const ElementLink& link, bool circuit) {
    // The cheap tests come first: without a library the family of the part could not be compared,
    // so nothing is built.
    if (record.header.typeID != Object::TypeCode || !Host::instance().getLibrary())
        return nullptr;
    auto element = std::make_unique<T>(record, link);
    // The source is tested before the family and the name are asked for. A rejected object is
    // freed on return; a kept one passes to the caller by release().
    if (!element->getSource() || !descendsFromTemplate(*element) || isCircuitPart(*element) != circuit)
        return nullptr;
    return element.release();
}

} // namespace

bool descendsFromTemplate(ComponentElem& element) {
    Library* library = Host::instance().getLibrary();
    if (!library)
        return false;
    const FamilyGuid family = element.getFamilyGuid();
    const FamilyGuid builtIn = library->getFamilyGuid(kTemplatePart);
    // Both Guids must be valid before the subtype test, so a part without a family does not count
    // as a descendant.
    return family.isValid() && builtIn.isValid() && family.isSubtypeOf(builtIn);
}

// ElectricalComponent

ElectricalComponent::ElectricalComponent(const hostapi::ElementRecord& record, const ElementLink& link)
    : Object(record, link) {}

ElectricalComponent::ElectricalComponent(const ComponentLink& part) : Object(part, std::int32_t(kVariation)) {}

ElectricalComponent::~ElectricalComponent() = default;

Element* ElectricalComponent::create(const hostapi::ElementRecord& record, const ElementLink& link) {
    return createKept<ElectricalComponent>(record, link, false);
}

bool ElectricalComponent::isPlate() {
    const auto n = integerValue(getParameters(), "nComponents");
    return n && *n > 0;
}

bool ElectricalComponent::isOnPlate() {
    const auto shown = booleanValue(getParameters(), "showInPlatesMVO");
    return shown && !*shown;
}

bool ElectricalComponent::isLinkedToCircuit() {
    const auto linked = booleanValue(getParameters(), "isLinkedToCircuit");
    return linked && *linked;
}

bool ElectricalComponent::isSwitchFamily() {
    const FamilyGuid family = getFamilyGuid();
    return family.isValid() && family.isSubtypeOf(FamilyGuid(String(kSwitchFamily)));
}

bool ElectricalComponent::isRemoteCircuit() {
    return getPartName().toLower() == String(kRemoteCircuitName).toLower();
}

int ElectricalComponent::switchCount() {
    return integerValue(getParameters(), "nSwitches").value_or(0);
}

// Walks the related elements in list order and stops at the first circuit. The other elements
// loaded on the way are freed one by one.
ElectricalCircuit* ElectricalComponent::findCircuit() {
    Drawing* drawing = currentDrawing();
    if (!drawing)
        return nullptr;
    ElementLinkList related;
    getRelatedElements(related);
    for (const ElementLink* link : related) {
        std::unique_ptr<Element> element(link ? drawing->getElement(*link) : nullptr);
        if (auto* circuit = dynamic_cast<ElectricalCircuit*>(element.get())) {
            // Gives up ownership before the return; without it the circuit would be deleted as the
            // pointer leaves scope.
            element.release();
            return circuit;
        }
    }
    return nullptr;
}

bool ElectricalComponent::copyPlacement(ElectricalComponent& source) {
    static const char* const names[] = {"alignToWall",           "presetFile_",           "presetGUID_",
                                        "placementHeightPreset", "placementHeightGUID",   "placementHeightCode",
                                        "placementHeight",       "placementHeightAnchor", "placementHeightText"};
    for (const char* name : names) {
        // The two preset parameters are limited to two rows, the rest are copied whole.
        const bool firstRows = String(name) == "presetFile_" || String(name) == "presetGUID_";
        copyParameter(&source, String(name), firstRows ? 2 : ParameterList::Every, ParameterList::Every);
    }
    // Only the height is taken over: a component at (1, 2, 0) with a source at height 1.1 ends at
    // (1, 2, 1.1).
    CadPoint position = getPosition();
    position.z = source.getPosition().z;
    setPosition(position);
    return true;
}

// Searches from the position plus its offset, in plan only, and keeps the height as placed.
// Example: an edge from (0, 0) to (10, 0), thickness 0.3, and a point at (4, -0.2) give q = (4, 0)
// and the right side; q moves 0.15 to (4, -0.15) and the angle becomes pi.
bool ElectricalComponent::alignToWall(Drawing& drawing) {
    const CadPoint placed = getPosition(), offset = getOffset();
    const CadPoint r(placed.x + offset.x, placed.y + offset.y, 0.0);
    CadPoint q;
    PolyEdge edge;
    double h = 0.0;
    if (!findNearestWallEdge(drawing, r, q, edge, h))
        return false;
    // On an arc the direction is the tangent at q, a quarter turn from the radius; on a straight
    // edge it is the edge's own angle.
    double b = edge.isArc() ? edge.getCentre().angleTo(q) + std::numbers::pi / 2 : edge.getAngle();
    const int k = edgeSide(r, edge);
    // The distance is measured from the centre line, so a thickness of 0.3 gives a reach of 0.25.
    // The test stands before the setters, which is why a refusal leaves the component unchanged.
    if (r.distance2D(q) > h / 2 + 0.1 + kTol)
        return false;
    if (k == kRight) {
        q.movePolar(h / 2, b - std::numbers::pi / 2);
        b += std::numbers::pi;
    } else {
        q.movePolar(h / 2, b + std::numbers::pi / 2);
    }
    setPosition(CadPoint(q.x, q.y, placed.z));
    setAngle(b);
    return true;
}

void ElectricalComponent::unmirror() {
    if (!isMirrored())
        return;
    // The angle as set while mirrored, taken before the flag changes how the record holds it.
    const double angle = getAngle();
    // With a stored angle of pi / 2 the result is 3 pi / 2.
    setMirrored(false);
    setAngle(2 * std::numbers::pi - angle);
}

// ElectricalCircuit

ElectricalCircuit::ElectricalCircuit(const hostapi::ElementRecord& record, const ElementLink& link)
    : Object(record, link) {}

ElectricalCircuit::ElectricalCircuit(const ComponentLink& part) : Object(part, std::int32_t(kVariation)) {}

ElectricalCircuit::~ElectricalCircuit() = default;

Element* ElectricalCircuit::create(const hostapi::ElementRecord& record, const ElementLink& link) {
    return createKept<ElectricalCircuit>(record, link, true);
}

// Fills the switch columns first, then the plate columns of the same row. Where the plate data
// comes from depends on the component: itself, the plate it sits on, or itself standing in as its
// own plate.
void ElectricalCircuit::addSwitch(ElectricalComponent& c, std::uint64_t i) {
    if (c.isPlate()) {
        addPlateSwitch(c, i);
        return;
    }
    ParameterList& out = getParameters();
    ParameterList& in = c.getParameters();
    const CadPoint position = c.getPosition();
    putCell<RealForm>(out, "switchX", i, position.x);
    putCell<RealForm>(out, "switchY", i, position.y);
    putCell<RealForm>(out, "switchQ", i, c.getAngle());
    copyCell(in, "symbolLength", out, "switchL", i);
    // Optional: when the part has no such parameter, the offset cells of the row keep what they
    // held.
    const auto wallOffset = electrical::lengthValue(in, "wallOffset");
    if (wallOffset)
        putCell<RealForm>(out, "switchOffset", i, *wallOffset);
    putCell<BoolForm>(out, "switchDeleted", i, false);

    // The first related plate supplies the plate columns. When none is found they are not written,
    // though the switch columns already are.
    if (c.isOnPlate()) {
        Drawing* drawing = currentDrawing();
        if (!drawing)
            return;
        ElementLinkList related;
        c.getRelatedElements(related);
        for (const ElementLink* link : related) {
            std::unique_ptr<Element> element(link ? drawing->getElement(*link) : nullptr);
            auto* plate = dynamic_cast<ElectricalComponent*>(element.get());
            if (plate && plate->isPlate()) {
                addPlateSwitch(*plate, i);
                return;
            }
        }
        return;
    }
    // A switch that stands alone is its own plate: same position and length, no sideways offset,
    // and its wall offset as the other one.
    putCell<RealForm>(out, "plateX", i, position.x);
    putCell<RealForm>(out, "plateY", i, position.y);
    if (findForm<RealForm>(in, "symbolLength"))
        copyCell(in, "symbolLength", out, "plateL", i);
    putCell<RealForm>(out, "plateOffsetX", i, 0.0);
    if (wallOffset)
        putCell<RealForm>(out, "plateOffsetY", i, *wallOffset);
}

void ElectricalCircuit::addPlateSwitch(ElectricalComponent& plate, std::uint64_t i) {
    ParameterList& out = getParameters();
    ParameterList& in = plate.getParameters();
    const CadPoint position = plate.getPosition();
    putCell<RealForm>(out, "plateX", i, position.x);
    putCell<RealForm>(out, "plateY", i, position.y);
    copyCell(in, "symbolLength", out, "plateL", i);
    // The first coordinate changes sign and the second does not: a symbolPos of 0.05 and 0.1 is
    // written as -0.05 and 0.1. A missing value leaves its cell alone.
    if (const auto x = cellValue<RealForm>(in, "symbolPos", 0))
        putCell<RealForm>(out, "plateOffsetX", i, -*x);
    if (const auto y = cellValue<RealForm>(in, "symbolPos", 1))
        putCell<RealForm>(out, "plateOffsetY", i, *y);
}

void ElectricalCircuit::addLight(Object& object, std::uint64_t j) {
    ParameterList& out = getParameters();
    const CadPoint position = object.getPosition();
    putCell<RealForm>(out, "lightX", j, position.x);
    putCell<RealForm>(out, "lightY", j, position.y);
    putCell<RealForm>(out, "lightQ", j, object.getAngle());
    putCell<BoolForm>(out, "lightM", j, object.isMirrored());
    putCell<BoolForm>(out, "lightDeleted", j, false);
}

// Switches and lights have separate counters, and entries that are not objects use up no number. A
// list of switch, light, switch gets the flags 0x5300, 0x4C00 and 0x5301, so the list order
// decides the numbers.
void ElectricalCircuit::linkComponents(const ElementLinkList& links) {
    Drawing* drawing = currentDrawing();
    if (!drawing)
        return;
    std::uint32_t s = 0, l = 0;
    for (const ElementLink* link : links) {
        std::unique_ptr<Element> element(link ? drawing->getElement(*link) : nullptr);
        auto* object = dynamic_cast<Object*>(element.get());
        if (!object)
            continue;
        auto* component = dynamic_cast<ElectricalComponent*>(object);
        // A remote circuit is numbered among the lights even if its family descends from the
        // switch family.
        const bool isSwitch = component && !component->isRemoteCircuit() && component->isSwitchFamily();
        const std::uint32_t flag = isSwitch ? (kSwitchLinkFlag | s++) : (kLightLinkFlag | l++);
        object->relateTo(*this, flag);
        relateTo(*object, flag);
        object->setObserved(true);
    }
}

const char* wiringText(int n) {
    // Any count other than 1 or 2, 0 included, gives the last text.
    return n == 1 ? "Single" : n == 2 ? "2-Way" : "Intermediate";
}

void setSwitchWiring(const ElementLinkList& links, int n) {
    Drawing* drawing = currentDrawing();
    if (!drawing)
        return;
    const String wiring(wiringText(n));
    for (const ElementLink* link : links) {
        std::unique_ptr<Element> element(link ? drawing->getElement(*link) : nullptr);
        auto* component = dynamic_cast<ElectricalComponent*>(element.get());
        TextForm* text = component ? findForm<TextForm>(component->getParameters(), "symbolWiring") : nullptr;
        // The empty test must precede front(). Components that already hold the text are passed
        // over, so they are not stored again.
        if (!text || text->getValues().empty() || text->getValues().front() == wiring)
            continue;
        text->putValue(wiring, 0, 0);
        drawing->storeElement(*component, false, true);
    }
}

bool findNearestWallEdge(Drawing& drawing, const CadPoint& point, CadPoint& nearest, PolyEdge& edge,
                         double& thickness) {
    // Without an index for the drawing the walls are walked directly; both ways fill the same
    // outputs.
    if (const WallLineIndex* index = seriesWallIndex(drawing))
        return index->findNearest(point, nearest, edge, thickness);
    return walkNearestWall(drawing, point, nearest, edge, thickness);
}

int edgeSide(const CadPoint& point, const PolyEdge& edge) {
    // The line runs through the edge's end points, so for an arc it is the chord.
    const std::unique_ptr<LinearEquation> line(LinearEquation::fromPoints(edge.getStart(), edge.getEnd()));
    if (!line)
        return kRight;
    if (std::abs(edge.getSweep()) <= kTol)
        return line->classifyPoint(point, kTol);
    const int bulge = line->classifyPoint(edge.getMidPoint(), kTol);
    // Between chord and arc a point lies on the bulge side of the chord although it is inside the
    // circle. Everything inside therefore gets the side opposite the bulge: a bulge on 16 gives 1.
    // Points outside are judged by the chord alone.
    if (edge.toArc().classifyPoint2D(point, kTol) == kInsideCircle)
        return bulge == kRight ? kLeft : kRight;
    return line->classifyPoint(point, kTol);
}

} // namespace electrical
