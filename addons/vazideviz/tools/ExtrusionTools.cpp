/*
 * Handles the host's notifications for extrusions, slab edges and slabs, and replaces each newly
 * placed object by elements bound to a path or a slab. A new extrusion is deleted and stored again
 * on a path taken from an element or entered by the user. A new slab edge waits in a list until
 * the notification batch ends, and is then used as a template along the slab's boundary. Relations
 * written at that moment, in both directions, are what the later edit and delete handlers follow.
 * The "isNew" flag starts this work, so the tool handlers keep it set in the defaults.
 */
#include "tools/ExtrusionTools.h"

#include <cmath>

#include "Src/Environment/GroupSuspension.h"
#include "Src/Environment/Host.h"
#include "Src/Environment/System.h"
#include "elements/DatabaseEvent.h"
#include "elements/DraftingLines.h"
#include "elements/DrawingIterator.h"
#include "elements/Object.h"
#include "elements/PolygonMemo.h"
#include "elements/Slab.h"
#include "geometry/InterPoint.h"
#include "geometry/Tolerance.h"
#include "input/IsPolygon.h"
#include "input/LengthText.h"
#include "input/PolyPathBander.h"
#include "interface/Alert.h"
#include "interface/Controls.h"
#include "libraryparts/TypedParameters.h"
#include "model/Drawing.h"
#include "model/EditManager.h"
#include "model/ElementLinkList.h"
#include "model/Transformation.h"
#include "model/Views.h"
#include "presets/settings/NumberSettings.h"
#include "timber/PolyExtrusion.h"
#include "timber/SlabEdge.h"
#include "timber/TimberDatabase.h"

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

// Element type and variation together name the kind, because the extrusion shares its type with
// other library objects.
ElementLink extrusionKind() {
    return ElementLink(element_id(std::uint8_t(Object::TypeCode)), kExtrusionVariation);
}

PolyPoint node(const CadPoint& p, double sweep) {
    return PolyPoint(CadPoint(p.getX(), p.getY(), p.getZ()), sweep, 0);
}

// The element of the event's link in the current drawing, when it is an extrusion outside a hotlinked
// module; the drawing goes to drawingOut.
std::unique_ptr<PolyExtrusion> extrusionOf(DatabaseEvent& event, Drawing*& drawingOut) {
    // The drawing is handed out before the element is checked, so it can be set while the result
    // is null. A non-null result guarantees a non-null drawing, which is why callers test only the
    // extrusion.
    drawingOut = Host::instance().getCurrentDrawing();
    if (!drawingOut)
        return nullptr;
    std::unique_ptr<Element> element(drawingOut->getElement(event.getElement()));
    auto* extrusion = dynamic_cast<PolyExtrusion*>(element.get());
    if (!extrusion)
        return nullptr;
    // Ownership moves to the typed pointer only after the cast has succeeded; on the failing path
    // the first pointer still deletes the element.
    element.release();
    return std::unique_ptr<PolyExtrusion>(extrusion);
}

} // namespace

// ---- The palette and the path

CoordinatePalette::CoordinatePalette() : PolyPathPalette(kPaletteResource) {}

CoordinatePalette::~CoordinatePalette() = default;

// Both useY and initialValue are read here, so they must be set before the controls are created.
// The initial value is written to the field only in the Z case.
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

ExtrusionPath::ExtrusionPath(RubberBander* bander, CoordinatePalette* palette, double z)
    : UserPolyPath(bander, nullptr, nullptr, nullptr, palette), coordinatePalette(palette), fixedZ(z) {}

// The field is read at the moment a node is made, so changing the palette affects later nodes and
// leaves the earlier ones at their height. The z that comes in with the point is always replaced.
UserPoint* ExtrusionPath::makeNode(const PolyPoint& point) {
    PolyPoint at = point;
    at.z = coordinatePalette ? coordinatePalette->getValue() : fixedZ;
    return new UserPoint(at);
}

// ---- Paths from elements and from the user

CadPolygon* pathFromElement(const Element& element) {
    if (const auto* circle = dynamic_cast<const Circle*>(&element)) {
        const CadArc arc = circle->getArc();
        auto* path = new CadPolygon(3, 0, false);
        // A full circle starts and ends at the same point, so a single arc between its ends would
        // have a chord of zero length. The absolute value lets circles of either direction
        // qualify.
        if (std::fabs(std::fabs(arc.getSweep()) - kTwoPi) <= 1e-5) {
            const CadPoint& c = arc.getCentre();
            const double r = arc.getRadius();
            const CadPoint east(c.getX() + r, c.getY(), c.getZ());
            const CadPoint west(c.getX() - r, c.getY(), c.getZ());
            // A node's sweep belongs to the segment that arrives at it, so the first node has
            // none. Centre (0, 0) and radius 2 give (2, 0), then (-2, 0) and (2, 0), each of these
            // two with a sweep of pi.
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
    // The memo keeps its own polygon and the caller receives a copy. A polygon with fewer than two
    // vertices has no segment to follow and counts as no path.
    if (const auto* memo = dynamic_cast<const PolygonMemo*>(&element))
        if (const CadPolygon* polygon = memo->getPolygon(); polygon && polygon->getVertexCount() >= 2)
            return new CadPolygon(*polygon);
    return nullptr;
}

bool inputExtrusionPath(Drawing& drawing, PolyExtrusion& extrusion, CadPolygon& path, ElementLink& source) {
    const CadPoint p = extrusion.getPosition();
    const bool plan = dynamic_cast<Plan*>(&drawing) != nullptr;
    // Space held only tries the pick first: when no element fits, control falls through to the
    // node input below.
    if (System::isKeyDown(kSpaceKey)) {
        const IsPolygon filter(plan ? 6 : 2, element_id(), false, true, false);
        for (auto it = drawing.makeIterator(filter, false); Element* element = it.get(); it.advance(true)) {
            // Each candidate path is a new object, so it is held here and freed when the point
            // does not match it.
            std::unique_ptr<CadPolygon> found(pathFromElement(*element));
            if (!found || (found->classifyPoint(p, 1e-5) & 4) == 0)
                continue;
            source = element->getLink();
            path = *found;
            if (path.getVertexCount() > 0) {
                const PolyPoint& first = path.vertexAt(0);
                // The extrusion moves to the path's first vertex in plan but keeps its own height.
                // Placed at (5, 0, 3) on a line starting at (0, 0, 0), it ends up at (0, 0, 3).
                extrusion.setPosition(CadPoint(first.getX(), first.getY(), p.getZ()));
            }
            return true;
        }
    }
    Host::instance().activateDrawing(&drawing);
    Host::instance().activateDatabase(&drawing);
    const double z = extrusion.getElevation(false);
    path.clear(false, false);
    // The first node is built from z directly and not through the palette, whose getValue gives 0
    // as long as its field has not been created.
    path.push_back(new PolyPoint(CadPoint(p.getX(), p.getY(), z), 0.0, 0));
    CoordinatePalette* palette = nullptr;
    if (plan) {
        palette = new CoordinatePalette;
        palette->initialValue = z;
        palette->useY = false;
    }
    {
        // Without the palette (in a section or elevation) every node keeps the object's elevation.
        ExtrusionPath input(new PolyPathBander, palette, z);
        input.setShowFeedback(true);
        input.linePrompt = Host::instance().getResourceString(kPromptList, kNodePrompt);
        // The input needs the placed point as its own first node to draw from. That point is
        // already in the path, so the copying loop starts at 1; otherwise it would appear twice.
        input.addNode(input.makeNode(PolyPoint(CadPoint(p.getX(), p.getY(), z), 0.0, 0)));
        if (input.inputPolygon(false, false))
            for (int i = 1; i < input.getNodeCount(); ++i)
                path.push_back(new PolyPoint(input.vertexAt(i)));
    }
    // After a cancelled input the path holds just the starting node, so this yields false and the
    // creator stores nothing.
    return path.getVertexCount() > 1;
}

// ---- The subscribers

PolyExtrusionCreator::PolyExtrusionCreator() : DatabaseSubscriber(extrusionKind(), true) {}

// Only new and copied extrusions outside hotlinks get past the first checks. Of these, one that is
// new and still flagged "isNew" goes through the path input, while a copy keeps the path it has
// and goes straight to the observing step at the end.
bool PolyExtrusionCreator::handleElementEvent(DatabaseEvent& event) {
    const std::int32_t kind = event.getCode();
    if (kind != kNewElement && kind != kCopiedElement)
        return false;
    Drawing* drawing = nullptr;
    std::unique_ptr<PolyExtrusion> extrusion = extrusionOf(event, drawing);
    if (!extrusion || !extrusion->getHotlinkGuid().isNull())
        return false;
    if (kind == kNewElement && extrusion->isNew()) {
        // The placed element goes before the user is asked, so a cancelled input leaves nothing in
        // the drawing. The object in memory lives on and carries the settings into its
        // replacement.
        drawing->deleteElement(event.getElement());
        CadPolygon path(0, 0, false);
        ElementLink source;
        if (inputExtrusionPath(*drawing, *extrusion, path, source)) {
            // Without detaching, the object would still refer to the element just deleted;
            // detached, it can be stored as a new one.
            extrusion->detach();
            PolyExtrusion::writePath(*extrusion, path);
            drawing->storeElement(*extrusion);
            const bool section = dynamic_cast<CutPlane*>(drawing) != nullptr;
            if (section)
                moveTimberToPlan(*drawing, *extrusion);
            extrusion->requestRecalculation();
            // The link is asked for its drawing again because the move to the plan may have
            // changed it. This second store takes along what changed after the first.
            if (Drawing* home = extrusion->getLink().getDrawing())
                home->storeElement(*extrusion);
            extrusion->storeID();
            if (section) {
                // The extrusion now lives on the plan; its link keeps the section it was drawn in.
                ElementLink link(extrusion->getLink());
                link.setLinkedDrawing(drawing);
                extrusion->setLink(link);
                if (Plan* plan = Host::instance().getPlan())
                    plan->sendRedraw();
                drawing->rebuild(false);
            }
            drawing->selectElement(extrusion->getLink());
            // The source is valid only after a pick, so a path clicked node by node gets no
            // relation. For a picked one the relation is written from both sides, extrusion to
            // source and source to extrusion.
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

// New extrusions are left out because the creator requests their recalculation itself. The request
// is made on the object in memory, so it has to precede the store.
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

namespace {

// The tool defaults of the variation marked new. Defaults already new are not written again: each write
// tells the other add-ons, and one that writes in its turn would tell us back without end.
void markDefaultsNew(const ToolChangeEvent& event, std::int32_t variation) {
    // Other tool changes, and defaults of another type or variation, end here or at the next
    // check, before a defaults object is built.
    if (event.getValue() != ToolChangeEvent::DefaultsChanged)
        return;
    const ElementLink& kind = event.getKind();
    if (kind.getTypeID().elementType != Object::TypeCode || kind.hostVariation != variation)
        return;
    Object defaults(true, variation);
    // The object takes its part's values; the tool's own values come after.
    if (!defaults.applyDefaultParameters(false, false, true, true))
        return;
    auto* isNew = dynamic_cast<BooleanParameter*>(defaults.findParameter(String("isNew")));
    // Missing parameter and flag already set end the same way, without a write.
    if (!isNew || isNew->getValue(0, 0))
        return;
    defaults.setValue(BooleanSetting(true), String("isNew"), 0, 0);
    defaults.storeAsDefault();
}

} // namespace

bool PolyExtrusionToolSubscriber::handleToolEvent(ToolChangeEvent& event) {
    markDefaultsNew(event, kExtrusionVariation);
    return false;
}

bool SlabEdgeToolSubscriber::handleToolEvent(ToolChangeEvent& event) {
    markDefaultsNew(event, kSlabEdgeVariation);
    return false;
}

// ---- Slab edges

namespace {

constexpr std::int16_t kMessageList = 32524;
constexpr int kNoSlabMessage = 25;
constexpr int kHotlinkedSlabMessage = 26;
constexpr int kUneditableSlabMessage = 27;
constexpr std::int32_t kDeletedElement = 5;
constexpr std::int32_t kBatchStart = -1;
constexpr std::int32_t kBatchEnd = -2;

ElementLink slabEdgeKind() {
    return ElementLink(element_id(std::uint8_t(Object::TypeCode)), kSlabEdgeVariation);
}

// Reads an element and hands it over only when it has the wanted type. A missing element and one
// of another type both give null, and the latter is freed here.
template <class T> std::unique_ptr<T> elementAs(Drawing& drawing, const ElementLink& link) {
    std::unique_ptr<Element> element(drawing.getElement(link));
    auto* typed = dynamic_cast<T*>(element.get());
    if (!typed)
        return nullptr;
    element.release();
    return std::unique_ptr<T>(typed);
}

// The slab edges related to the element, read from the floor plan.
std::vector<std::unique_ptr<SlabEdge>> relatedSlabEdges(Drawing& plan, const ElementLinkList& related) {
    // Each link is rebuilt from the Guid with the plan as its drawing, so the edges are read from
    // the plan even if the relation was found in another drawing. Related elements of other kinds
    // drop out in the cast.
    std::vector<std::unique_ptr<SlabEdge>> out;
    for (const ElementLink* link : related)
        if (auto edge = elementAs<SlabEdge>(plan, ElementLink(link->getGuid(), &plan)))
            out.push_back(std::move(edge));
    return out;
}

// One slab edge per edge the click picks: the clicked edge, or every edge of the clicked vertex's
// contour from the one leaving it, each from the template on the slab.
void createEdges(Drawing& drawing, SlabEdge& placed, EditManager& editing) {
    // The position is copied before the placed element is deleted. The deletion happens in every
    // case, also when no slab is found or the slab can't be edited; placed then serves only as the
    // template.
    const CadPoint at = placed.getPosition();
    drawing.deleteElement(placed.getLink());
    // The search has already told the user when it finds nothing, so no second message is needed.
    std::unique_ptr<Slab> slab(findSlabAt(drawing, at));
    if (!slab)
        return;
    // The slab itself is written to below, when it is observed and related to its edges, so it has
    // to be editable before any edge is made.
    if (!editing.makeEditable(*slab, true, true, false)) {
        const int message = slab->getHotlinkGuid().isNull() ? kUneditableSlabMessage : kHotlinkedSlabMessage;
        ErrorAlert().show(Host::instance().getResourceString(kMessageList, message));
        return;
    }
    slab->setObserved(true);
    // The polygon belongs to the slab, which therefore has to stay alive until the loop is done.
    const CadPolygon* polygon = slab->getPolygon();
    const InterPoint nearest = polygon->closestBoundaryPoint2D(at, true, 1e-5);
    const CadPolygon& contour = *polygon->getContour(nearest.firstTagB);
    const int n = contour.getVertexCount();
    const bool atVertex = nearest.firstCode == position::Start || nearest.firstCode == position::End;
    // A click on a vertex goes once round the contour, a click inside an edge makes a single slab
    // edge. With 4 vertices and a click at the end of edge 3, b starts at 4 and the passes use
    // vertices 0, 1, 2 and 3.
    const int count = atVertex ? n : 1;
    int b = nearest.firstTagA;
    if (nearest.firstCode == position::End)
        b += 1; // the edge leaving the clicked vertex
    ElementLinkList made;
    for (int k = 0; k < count; ++k, ++b) {
        // The same object is stored once per pass, so it is detached each time to become a further
        // element instead of overwriting the previous one.
        placed.detach();
        // The double remainder keeps the index within 0 to n - 1 even for a negative b: with n =
        // 4, 5 becomes 1 and -1 becomes 3. The vertex id, not the index, is passed on. An edge
        // that can't be placed is skipped and the others continue.
        if (!placed.placeOnEdge(*polygon, contour.vertexAt(((b % n) + n) % n).getId()))
            continue;
        placed.copySlabAttributes(*slab);
        if (!drawing.storeElement(placed))
            continue;
        placed.storeID();
        made.push_back(new ElementLink(placed.getLink()));
        placed.setObserved(true);
        placed.relateTo(*slab, 0);
        // Both directions are needed: the slab edge editor finds the slab from the edge, and the
        // slab editor finds the edges from the slab.
        slab->relateTo(placed, 0);
        slab->requestLink(placed, fourCC("SSUB"), false);
    }
    drawing.select(made);
}

} // namespace

Slab* findSlabAt(Drawing& drawing, const CadPoint& point) {
    const bool plan = dynamic_cast<Plan*>(&drawing) != nullptr;
    const Drawing::Filter filter(plan ? 6 : 2, element_id(std::uint8_t(hostapi::elemtype::Slab)), false, true, false);
    for (auto it = drawing.makeIterator(filter, false); Element* element = it.get(); it.advance(true)) {
        auto* slab = dynamic_cast<Slab*>(element);
        const CadPolygon* polygon = slab ? slab->getPolygon() : nullptr;
        // Polygons without at least one segment are passed over before the point is classified.
        // The first match wins, and a clone is returned so that the caller's slab does not depend
        // on the iterator.
        if (polygon && polygon->getVertexCount() > 1 && polygon->classifyPoint(point, 1e-5) == 4)
            return slab->clone();
    }
    NotifyAlert().show(Host::instance().getResourceString(kMessageList, kNoSlabMessage));
    return nullptr;
}

// Owns the elements read during a batch until its end. One slab can be in watched several times,
// once per copied edge, which merely repeats the same setting.
struct SlabEdgeCreator::Lists {
    std::vector<std::unique_ptr<SlabEdge>> created;
    std::vector<std::unique_ptr<Slab>> watched;
    std::vector<std::unique_ptr<SlabEdge>> deleted;
};

SlabEdgeCreator::SlabEdgeCreator() : DatabaseSubscriber(slabEdgeKind(), true) {}

SlabEdgeCreator::~SlabEdgeCreator() = default;

bool SlabEdgeCreator::handleElementEvent(DatabaseEvent& event) {
    const std::int32_t kind = event.getCode();
    if (kind == kBatchStart) {
        // A second start replaces lists left by a batch that never ended, and their contents are
        // dropped.
        lists = std::make_unique<Lists>();
        return false;
    }
    if (kind == kBatchEnd) {
        if (!lists)
            return false; // an end without a start
        // The lists are taken out of the member first, so creation events raised by the work below
        // find no batch and are ignored instead of being added to the lists being walked.
        std::unique_ptr<Lists> batch = std::move(lists);
        if (Drawing* drawing = Host::instance().getCurrentDrawing()) {
            const GroupSuspension groups;
            {
                // The new edges get their own edit manager, finished and destroyed before the
                // deletions start with another.
                EditManager editing(true, true);
                for (auto& edge : batch->created)
                    createEdges(*drawing, *edge, editing);
                editing.finish(false);
            }
            for (auto& slab : batch->watched)
                slab->setObserved(true);
            EditManager editing(true, true);
            for (auto& edge : batch->deleted) {
                editing.makeEditable(*edge, true, true, false);
                drawing->deleteElement(edge->getLink());
            }
            editing.finish(false);
        }
        return false;
    }
    if ((kind != kNewElement && kind != kCopiedElement) || !lists)
        return false; // outside a batch: ignored
    Drawing* drawing = Host::instance().getCurrentDrawing();
    if (!drawing)
        return false;
    auto edge = elementAs<SlabEdge>(*drawing, event.getElement());
    if (!edge || !edge->getHotlinkGuid().isNull())
        return false;
    ElementLinkList related;
    edge->getRelatedElements(related);
    // An edge with no relations is either freshly placed, with "isNew" set, and becomes a
    // template, or it has lost its slab and is to be deleted.
    if (related.empty()) {
        (edge->isNew() ? lists->created : lists->deleted).push_back(std::move(edge));
        return false;
    }
    // The first related element that resolves to a slab in this drawing is enough to keep the
    // edge. If none does, the loop runs out and the edge is listed for deletion.
    for (const ElementLink* link : related)
        if (auto slab = elementAs<Slab>(*drawing, ElementLink(link->getGuid(), drawing))) {
            lists->watched.push_back(std::move(slab));
            return false;
        }
    lists->deleted.push_back(std::move(edge));
    return false;
}

SlabEdgeEditor::SlabEdgeEditor() : DatabaseSubscriber(slabEdgeKind(), true) {}

bool SlabEdgeEditor::handleElementEvent(DatabaseEvent& event) {
    const std::int32_t kind = event.getCode();
    if (kind != kCopiedElement && kind != kChangedElement && kind != kEditedElement)
        return false;
    Drawing* drawing = Host::instance().getCurrentDrawing();
    if (!drawing)
        return false;
    auto edge = elementAs<SlabEdge>(*drawing, event.getElement());
    if (!edge)
        return false;
    const GroupSuspension groups;
    ElementLinkList related;
    if (edge->getRelatedElements(related) == 0 || related.empty())
        return false;
    // Only the first related element is tried as the slab; if it is something else, the edge stays
    // as it is.
    auto slab = elementAs<Slab>(*drawing, ElementLink(related.front()->getGuid(), drawing));
    // Unlike at creation, no vertex id is given here: -1 refits the object to the edge it already
    // has. Nothing is stored when that fails.
    if (slab && slab->getPolygon() && edge->placeOnEdge(*slab->getPolygon(), -1)) {
        edge->copySlabAttributes(*slab);
        drawing->storeElement(*edge);
    }
    return false;
}

SlabEditor::SlabEditor()
    : DatabaseSubscriber(ElementLink(element_id(std::uint8_t(hostapi::elemtype::Slab)), 0), false) {}

bool SlabEditor::handleElementEvent(DatabaseEvent& event) {
    const std::int32_t kind = event.getCode();
    Drawing* drawing = Host::instance().getCurrentDrawing();
    Plan* plan = Host::instance().getPlan();
    // The slab is read from the current drawing but its edges from the plan, so both are required.
    if (!drawing || !plan)
        return false;
    if (kind != kDeletedElement && kind != kCopiedElement && kind != kChangedElement && kind != kEditedElement)
        return false;
    const GroupSuspension groups;
    if (kind == kDeletedElement) {
        ElementLinkList related;
        // The event's own link: the deleted slab can no longer be looked up by its Guid.
        plan->addRelatedElements(event.getElement(), related);
        if (!related.empty())
            plan->deleteElements(related);
        return false;
    }
    auto slab = elementAs<Slab>(*drawing, event.getElement());
    const CadPolygon* polygon = slab ? slab->getPolygon() : nullptr;
    if (!polygon)
        return false;
    ElementLinkList related;
    slab->getRelatedElements(related);
    if (related.empty())
        return false;
    std::vector<std::unique_ptr<SlabEdge>> edges = relatedSlabEdges(*plan, related);
    if (auto* edit = dynamic_cast<ElementEditEvent*>(&event)) {
        std::unique_ptr<Transformation> transformation(edit->getTransformation());
        // An edit without a transformation gets type 0, which matches none of the codes below and
        // so leads to the refit.
        const std::uint32_t type = transformation ? transformation->getType() : 0;
        // These four types carry the whole slab along, so the edges take the same transformation
        // and the refit is skipped.
        if (type == fourCC("DRAG") || type == fourCC("ELEV") || type == fourCC("MIRR") || type == fourCC("ROTZ")) {
            for (auto& edge : edges)
                plan->copyElement(*edge, *transformation);
            return false;
        }
    }
    // After any other change the outline may differ, so each edge is fitted anew; one that no
    // longer finds a place is deleted instead of being left detached from the slab.
    for (auto& edge : edges) {
        if (edge->placeOnEdge(*polygon, -1)) {
            edge->copySlabAttributes(*slab);
            plan->storeElement(*edge);
        } else {
            plan->deleteElement(edge->getLink());
        }
    }
    return false;
}

} // namespace halvenk
