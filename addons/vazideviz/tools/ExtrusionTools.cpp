#include "tools/ExtrusionTools.h"

#include <cmath>

#include "Src/Environment/Host.h"
#include "Src/Environment/System.h"
#include "elements/DatabaseEvent.h"
#include "elements/DraftingLines.h"
#include "elements/DrawingIterator.h"
#include "elements/Object.h"
#include "elements/PolygonMemo.h"
#include "geometry/Tolerance.h"
#include "input/IsPolygon.h"
#include "input/LengthText.h"
#include "input/PolyPathBander.h"
#include "interface/Controls.h"
#include "libraryparts/TypedParameters.h"
#include "model/Drawing.h"
#include "model/ElementLinkList.h"
#include "model/Views.h"
#include "presets/settings/NumberSettings.h"
#include "timber/PolyExtrusion.h"

using namespace kestrova;

namespace halvenk {

namespace {

constexpr std::int16_t kPaletteResource = 32530;
constexpr std::int16_t kLabelItem = 7;
constexpr std::int16_t kValueItem = 8;
constexpr std::int16_t kTextList = 32521;
constexpr int kValueText = 61;
constexpr std::int16_t kPromptList = 32522;
constexpr int kNodePrompt = 42;
constexpr int kSpaceKey = 1;

// Element notifications of new and copied elements, and of changed and edited ones.
constexpr std::int32_t kNewElement = 1;
constexpr std::int32_t kCopiedElement = 2;
constexpr std::int32_t kChangedElement = 3;
constexpr std::int32_t kEditedElement = 4;

ElementLink extrusionKind() {
    return ElementLink(element_id(std::uint8_t(Object::TypeCode)), kExtrusionVariation);
}

PolyPoint node(const CadPoint& p, double sweep) {
    return PolyPoint(CadPoint(p.getX(), p.getY(), p.getZ()), sweep, 0);
}

// The element of the event's link in the current drawing, when it is an extrusion outside a hotlinked
// module; the drawing goes to drawingOut.
std::unique_ptr<PolyExtrusion> extrusionOf(DatabaseEvent& event, Drawing*& drawingOut) {
    drawingOut = Host::instance().getCurrentDrawing();
    if (!drawingOut)
        return nullptr;
    std::unique_ptr<Element> element(drawingOut->getElement(event.getElement()));
    auto* extrusion = dynamic_cast<PolyExtrusion*>(element.get());
    if (!extrusion)
        return nullptr;
    element.release();
    return std::unique_ptr<PolyExtrusion>(extrusion);
}

} // namespace

// ---- The palette and the path

CoordinatePalette::CoordinatePalette() : PolyPathPalette(kPaletteResource) {}

CoordinatePalette::~CoordinatePalette() = default;

void CoordinatePalette::createControls() {
    valueLabel = new StaticText(ControlLink(kLabelItem, this));
    valueField = new LengthText(ControlLink(kValueItem, this));
    valueLabel->setItemText(String(useY ? "Y " : "Z ") + Host::instance().getResourceString(kTextList, kValueText));
    if (!useY)
        valueField->setReal(initialValue);
    PolyPathPalette::createControls();
}

double CoordinatePalette::getValue() const {
    return valueField ? valueField->getReal() : 0.0;
}

ExtrusionPath::ExtrusionPath(RubberBander* bander, CoordinatePalette* palette)
    : UserPolyPath(bander, nullptr, nullptr, nullptr, palette), coordinatePalette(palette) {}

UserPoint* ExtrusionPath::makeNode(const PolyPoint& point) {
    PolyPoint at = point;
    if (coordinatePalette)
        at.z = coordinatePalette->getValue();
    return new UserPoint(at);
}

// ---- Paths from elements and from the user

CadPolygon* pathFromElement(const Element& element) {
    if (const auto* circle = dynamic_cast<const Circle*>(&element)) {
        const CadArc arc = circle->getArc();
        auto* path = new CadPolygon(3, 0, false);
        if (std::fabs(std::fabs(arc.getSweep()) - kTwoPi) <= 1e-5) {
            const CadPoint& c = arc.getCentre();
            const double r = arc.getRadius();
            const CadPoint east(c.getX() + r, c.getY(), c.getZ());
            const CadPoint west(c.getX() - r, c.getY(), c.getZ());
            path->push_back(new PolyPoint(node(east, 0.0)));
            path->push_back(new PolyPoint(node(west, kPi)));
            path->push_back(new PolyPoint(node(east, kPi)));
        } else {
            path->push_back(new PolyPoint(node(arc.getStartPoint(), 0.0)));
            path->push_back(new PolyPoint(node(arc.getEndPoint(), arc.getSweep())));
        }
        return path;
    }
    if (const auto* line = dynamic_cast<const LineElement*>(&element)) {
        auto* path = new CadPolygon(2, 0, false);
        path->push_back(new PolyPoint(node(line->getPosition(), 0.0)));
        path->push_back(new PolyPoint(node(line->getEndPoint(), 0.0)));
        return path;
    }
    if (const auto* memo = dynamic_cast<const PolygonMemo*>(&element))
        if (const CadPolygon* polygon = memo->getPolygon(); polygon && polygon->getVertexCount() >= 2)
            return new CadPolygon(*polygon);
    return nullptr;
}

bool inputExtrusionPath(Drawing& drawing, PolyExtrusion& extrusion, CadPolygon& path, ElementLink& source) {
    const CadPoint p = extrusion.getPosition();
    const bool plan = dynamic_cast<Plan*>(&drawing) != nullptr;
    if (System::isKeyDown(kSpaceKey)) {
        const IsPolygon filter(plan ? 6 : 2, element_id(), false, true, false);
        for (auto it = drawing.makeIterator(filter, false); Element* element = it.get(); it.advance(true)) {
            std::unique_ptr<CadPolygon> found(pathFromElement(*element));
            if (!found || (found->classifyPoint(p, 1e-5) & 4) == 0)
                continue;
            source = element->getLink();
            path = *found;
            if (path.getVertexCount() > 0) {
                const PolyPoint& first = path.vertexAt(0);
                extrusion.setPosition(CadPoint(first.getX(), first.getY(), p.getZ()));
            }
            return true;
        }
    }
    Host::instance().activateDrawing(&drawing);
    Host::instance().activateDatabase(&drawing);
    const double z = extrusion.getElevation(false);
    path.clear(false, false);
    path.push_back(new PolyPoint(CadPoint(p.getX(), p.getY(), z), 0.0, 0));
    CoordinatePalette* palette = nullptr;
    if (plan) {
        palette = new CoordinatePalette;
        palette->initialValue = z;
        palette->useY = false;
    }
    {
        ExtrusionPath input(new PolyPathBander, palette);
        input.setShowFeedback(true);
        input.linePrompt = Host::instance().getResourceString(kPromptList, kNodePrompt);
        input.addNode(input.makeNode(PolyPoint(CadPoint(p.getX(), p.getY(), z), 0.0, 0)));
        if (input.inputPolygon(false, false))
            for (int i = 1; i < input.getNodeCount(); ++i)
                path.push_back(new PolyPoint(input.vertexAt(i)));
    }
    return path.getVertexCount() > 1;
}

// ---- The subscribers

PolyExtrusionCreator::PolyExtrusionCreator() : DatabaseSubscriber(extrusionKind(), true) {}

bool PolyExtrusionCreator::handleElementEvent(DatabaseEvent& event) {
    const std::int32_t kind = event.getCode();
    if (kind != kNewElement && kind != kCopiedElement)
        return false;
    Drawing* drawing = nullptr;
    std::unique_ptr<PolyExtrusion> extrusion = extrusionOf(event, drawing);
    if (!extrusion || !extrusion->getHotlinkGuid().isNull())
        return false;
    if (kind == kNewElement && extrusion->isNew()) {
        drawing->deleteElement(event.getElement());
        CadPolygon path(0, 0, false);
        ElementLink source;
        if (inputExtrusionPath(*drawing, *extrusion, path, source)) {
            extrusion->detach();
            PolyExtrusion::writePath(*extrusion, path);
            drawing->storeElement(*extrusion);
            extrusion->requestRecalculation();
            if (Drawing* home = extrusion->getLink().getDrawing())
                home->storeElement(*extrusion);
            extrusion->storeID();
            drawing->selectElement(extrusion->getLink());
            if (source.isValid()) {
                std::unique_ptr<Element> sourceElement(drawing->getElement(source));
                if (sourceElement)
                    extrusion->relateTo(*sourceElement, 0);
                ElementLinkList list;
                list.push_back(new ElementLink(extrusion->getLink()));
                drawing->relateElementsTo(source, list);
            }
        }
    }
    if (extrusion->getLink().isValid())
        extrusion->setObserved(true);
    return false;
}

PolyExtrusionEditor::PolyExtrusionEditor() : DatabaseSubscriber(extrusionKind(), true) {}

bool PolyExtrusionEditor::handleElementEvent(DatabaseEvent& event) {
    const std::int32_t kind = event.getCode();
    Drawing* drawing = nullptr;
    std::unique_ptr<PolyExtrusion> extrusion = extrusionOf(event, drawing);
    if (!extrusion || (kind != kCopiedElement && kind != kChangedElement && kind != kEditedElement))
        return false;
    extrusion->requestRecalculation();
    drawing->storeElement(*extrusion);
    return false;
}

bool PolyExtrusionToolSubscriber::handleToolEvent(ToolChangeEvent& event) {
    if (event.getValue() != ToolChangeEvent::DefaultsChanged)
        return false;
    const ElementLink& kind = event.getKind();
    if (kind.getTypeID().elementType != Object::TypeCode || kind.hostVariation != kExtrusionVariation)
        return false;
    Object defaults(true, kExtrusionVariation);
    if (!dynamic_cast<BooleanParameter*>(defaults.findParameter(String("isNew"))))
        return false;
    defaults.setValue(BooleanSetting(true), String("isNew"), 0, 0);
    defaults.storeAsDefault();
    return false;
}

} // namespace halvenk
