/*
 * Turns a newly placed stair into one that follows a path, and previews that stair while the path
 * is entered. StairCreator receives the element event, removes the placed stair, gets a path from
 * inputStairPath, and stores the same object again with the design written by Stair::applyPath.
 * During input, StairPath, its palette and StairBander share one StairPathData: the palette sets
 * the kind of the next node and which edges are allowed, and the bander draws the entered nodes
 * plus the cursor. The preview cuts its treads with the same StairDesign class that later fills
 * the part's parameters. Path nodes stay in world coordinates until StairCreator moves them to
 * start at the origin.
 */
#include "data/StairCreation.h"

#include "data/Stair.h"

#include "Src/Environment/Host.h"
#include "Src/Environment/System.h"
#include "elements/DatabaseEvent.h"
#include "elements/DrawingIterator.h"
#include "geometry/CadPolygon.h"
#include "geometry/Line.h"
#include "geometry/PolyEdge.h"
#include "geometry/Tolerance.h"
#include "input/IsPolygon.h"
#include "input/PolyPathBander.h"
#include "input/RubberLine.h"
#include "interface/CheckboxControl.h"
#include "interface/InterfaceEvent.h"
#include "model/Drawing.h"
#include "model/ElementLinkList.h"
#include "model/Views.h"

#include <cmath>
#include <memory>

using namespace kestrova;

namespace stairs {

namespace {

constexpr std::int16_t kKindItem = 7;
constexpr std::int16_t kKindGroup = 2;
constexpr std::int16_t kPrompts = 32522;
constexpr int kNodePrompt = 2;
constexpr int kSpaceKey = 1;
// The two event codes handleElementEvent acts on; it leaves every other code alone.
constexpr std::int32_t kNewElement = 1;
constexpr std::int32_t kCopiedElement = 2;
// A cursor this near the last node adds no segment to the preview.
constexpr double kPreviewGap = 0.3;

CadPolygon polygonOf(const StairNodes& nodes) {
    CadPolygon polygon(int(nodes.size()), 0, false);
    for (const auto& node : nodes)
        polygon.addVertex(new PolyPoint(node->getPoint()), kNotFound);
    polygon.setClosed(false);
    return polygon;
}

// offsetStairPath changes the nodes it is given, so each side of the preview starts from its own
// clones and the centre path stays as it was.
StairNodes copyOf(const StairNodes& nodes) {
    StairNodes copy;
    for (const auto& node : nodes)
        copy.emplace_back(node->clone());
    return copy;
}

// The stair's preview while its path is entered: the two sides thin and solid, the treads of every
// flight dashed.
class StairBander : public PolyPathBander {
public:
    void draw(const CadPoint& lastPosition, const PolyPoint& node, bool takeCursor, bool accepted) override {
        PolyPathBander::draw(lastPosition, node, takeCursor, accepted);
        auto* stairData = dynamic_cast<StairPathData*>(data);
        auto* path = stairData ? dynamic_cast<StairPath*>(stairData->path) : nullptr;
        if (!path)
            return;
        // The last pending nodes are construction clicks of an unfinished curved segment, not
        // points of the path, so they are left out.
        StairNodes nodes = nodesOf(*path, path->getNodeCount() - stairData->pending);
        if (nodes.empty())
            return;
        std::unique_ptr<UserPoint> cursor(path->makeNode(node));
        const auto* cursorNode = dynamic_cast<const StairPoint*>(cursor.get());
        if (!cursorNode)
            return;
        if (cursorNode->getPoint().distance2D(nodes.back()->getPoint()) > kPreviewGap) {
            // In mode 0 the segment ends at the cursor. In the other modes it ends where the
            // constructed arc ends, and that arc is used only once all its construction clicks are
            // made; until then just the entered path is drawn.
            if (stairData->mode == 0) {
                nodes.emplace_back(cursor.release());
            } else if (stairData->pending == PolyPathData::constructionClicks(stairData->mode)) {
                PolyPoint end = stairData->arc.getEndPoint();
                end.setSweep(stairData->arc.getSweep());
                nodes.emplace_back(new StairPoint(PolyPoint(CadPoint(end.getX(), end.getY(), 0), end.getSweep(), 0),
                                                  cursorNode->kind));
            }
        }
        // The user enters the path along the stair's middle or along one of its edges. For an
        // edge, the nodes are moved by half the width so that drawPreview, which spreads half the
        // width to both sides, starts from the middle line.
        const double half = stairData->width / 2;
        if (stairData->side == 1)
            offsetStairPath(CadPoint(0, half, 0), nodes);
        else if (stairData->side == 2)
            offsetStairPath(CadPoint(0, -half, 0), nodes);
        drawPreview(nodes, *stairData);
    }

    static void drawPreview(const StairNodes& path, const StairPathData& settings) {
        const double w = settings.width;
        StairNodes left = copyOf(path), right = copyOf(path);
        offsetStairPath(CadPoint(0, -w / 2, 0), left);
        offsetStairPath(CadPoint(0, w / 2, 0), right);
        const CadPolygon sides[] = {polygonOf(left), polygonOf(right)};
        const RubberLine outline(false, false);
        for (const CadPolygon& side : sides)
            outline.drawPolygon(side);
        // Treads join points of the same leg on both sides, so leg numbers must mean the same on
        // each. When the offset gave the sides different node counts, only the outline is drawn.
        if (left.size() != right.size())
            return;
        RubberLine treads(false, true);
        treads.gapLength = 5;
        treads.dashLength = 5;
        // join is false here, as it is for a path entered by hand, so the flights are split as
        // applyPath will split them.
        const StairDesign design(path, false, settings.goingMeasurement, settings.treadCount, settings.defaultGoing);
        for (std::size_t f = 0; f < design.flights.size(); ++f) {
            const StairFlight& flight = *design.flights[f];
            if (flight.kind == StairPoint::Landing)
                continue;
            const int n = flight.getTreadCount();
            std::vector<CadPoint> a, b;
            divideFlightSide(sides[0], flight.getFirstLegIndex(), flight.getLastLegIndex(), n, a);
            divideFlightSide(sides[1], flight.getFirstLegIndex(), flight.getLastLegIndex(), n, b);
            // divideFlightSide also returns the flight's end point. Between flights that line is
            // drawn, but at the end of the whole path it is dropped.
            if (f + 1 == design.flights.size()) {
                if (!a.empty())
                    a.pop_back();
                if (!b.empty())
                    b.pop_back();
            }
            for (std::size_t j = 0; j < a.size() && j < b.size(); ++j)
                treads.drawLine(Line(a[j], b[j]));
        }
    }
};

} // namespace

// ---- The palette

StairCreatorPalette::StairCreatorPalette() : PolyPathPalette(Resource) {}

// The second radio item carries value 1, which handleItem reads as Landing; any other selection
// means Flight. The starting check and kind must agree, because kind is otherwise updated only by
// a change of the control.
void StairCreatorPalette::createControls() {
    kindControl = new RadioControl(ControlLink(kKindItem, this), 2, kKindGroup);
    kindControl->bindItem(kKindItem + 1, 1);
    kindControl->check(true, 0);
    kind = StairPoint::Flight;
    kindControl->subscribe(&flightChange);
    PolyPathPalette::createControls();
}

void StairCreatorPalette::enableCurvedEdges(bool enabled) {
    for (int mode = 1; mode <= 3; ++mode)
        enableMode(mode, enabled);
}

// A node's kind is the kind of the segment that ends at it, so the last node tells what the path
// is currently in. The first node is a flight: choosing Landing right after it is a change of kind
// and switches the curved edges off, and choosing Flight again switches them back on. With no node
// yet there is nothing to compare, and only the choice is kept.
bool StairCreatorPalette::FlightChange::handleItem(ItemEvent& event) {
    auto* palette = dynamic_cast<StairCreatorPalette*>(event.getPanel());
    if (!palette || !palette->kindControl)
        return true;
    palette->kind = palette->kindControl->getSelected() == 1 ? StairPoint::Landing : StairPoint::Flight;
    auto* data = dynamic_cast<StairPathData*>(palette->getData());
    auto* path = data ? dynamic_cast<UserPath*>(data->path) : nullptr;
    if (!path || path->getNodeCount() == 0)
        return true;
    const auto* last = dynamic_cast<const StairPoint*>(path->nodeAt(path->getNodeCount() - 1));
    data->kindChanged = last && last->kind != palette->kind;
    palette->enableCurvedEdges(!data->kindChanged);
    return true;
}

// ---- The path

StairPath::StairPath(StairCreatorPalette* palette, StairPathData* data)
    : UserPolyPath(new StairBander, new StairGuide(data), new StairPoint, data, palette) {}

// The first node ignores the palette, since no segment ends at it. Z is dropped because the path
// is a plan figure; the sweep and id are kept.
UserPoint* StairPath::makeNode(const PolyPoint& point) {
    const auto* palette = dynamic_cast<const StairCreatorPalette*>(getPalette());
    const int kind = palette && getNodeCount() > 0 ? palette->getKind() : StairPoint::Flight;
    return new StairPoint(PolyPoint(CadPoint(point.getX(), point.getY(), 0), point.getSweep(), point.id), kind);
}

// The node just entered already has the palette's kind, so the next segment no longer counts as a
// change and the restriction set by handleItem is lifted.
void StairPath::inputDone() {
    UserPolyPath::inputDone();
    if (auto* data = dynamic_cast<StairPathData*>(&getData()))
        data->kindChanged = false;
    if (auto* palette = dynamic_cast<StairCreatorPalette*>(getPalette()))
        palette->enableCurvedEdges(true);
}

void divideFlightSide(const CadPolygon& side, int firstLeg, int lastLeg, int treads, std::vector<CadPoint>& points) {
    if (treads < 1 || firstLeg < 1 || lastLeg >= side.getVertexCount() || firstLeg > lastLeg)
        return;
    std::vector<PolyEdge> edges;
    double sum = 0.0;
    for (int i = firstLeg; i <= lastLeg; ++i) {
        edges.emplace_back(side.vertexAt(i - 1), side.vertexAt(i));
        sum += edges.back().getLength2D();
    }
    const double step = sum / treads;
    points.push_back(edges.front().getStart());
    double at = step; // along the current edge
    for (const PolyEdge& edge : edges) {
        const double length = edge.getLength2D();
        // A step that falls on an edge's end within the tolerance is left to the next edge, so a
        // corner is not added twice. The size limit keeps rounding from adding an extra point just
        // before the end.
        for (; at < length - kTolerance && int(points.size()) < treads; at += step) {
            // at - length is negative here, so the copy of the edge is shortened until it ends at
            // the step. Working on the edge itself keeps the point on the curve of an arc.
            PolyEdge part = edge;
            part.extend(at - length);
            points.push_back(part.end);
        }
        at -= length;
    }
    points.push_back(edges.back().end);
}

// ---- The path input

bool inputStairPath(Drawing& drawing, const Stair& stair, StairNodes& path, ElementLink& source, bool& join) {
    CadPoint position = stair.getPosition();
    const CadPoint offset = stair.getOffset();
    // Turning the offset by minus the stair's angle expresses it in the stair's own axes. With an
    // angle of 90 degrees and an offset of (-0.5, 0), local becomes (0, 0.5).
    const double angle = -stair.getAngle();
    const CadPoint local(offset.getX() * std::cos(angle) - offset.getY() * std::sin(angle),
                         offset.getX() * std::sin(angle) + offset.getY() * std::cos(angle), 0);
    // No offset along the stair's x axis means that the placing point lies on the start line, at
    // the middle or to one side. Only then is the offset added to the start position.
    const bool onEdge = std::fabs(local.getX()) <= kTolerance;
    if (System::isKeyDown(kSpaceKey)) {
        const CadPoint at = onEdge ? position + offset : position;
        const IsPolygon filter(6, element_id(), false, true, false);
        for (auto it = drawing.makeIterator(filter, false); Element* element = it.get(); it.advance(true)) {
            std::unique_ptr<CadPolygon> found = pathFromElement(*element);
            // The first element with an open path that meets the point test is used. From here the
            // result depends on that element alone: when its path fails, the function returns
            // false and does not go on to input by hand. If no element matches, input by hand
            // follows.
            if (!found || (found->classifyPoint(at, kTolerance) & 4) == 0)
                continue;
            source = element->getLink();
            join = true;
            return stair.pathFromPolygon(*found, path) && offsetStairPath(local, path);
        }
    }
    if (!dynamic_cast<Plan*>(&drawing))
        return false;
    join = false;
    path.clear();
    int side = 0;
    if (onEdge) {
        position += offset;
        // Tells the preview on which side of the entered line the stair lies: a local y of 0.5
        // gives 1 and -0.5 gives 2. The finished path is moved by the full local offset at the
        // end.
        side = local.getY() > kTolerance ? 1 : local.getY() < -kTolerance ? 2 : 0;
    }
    {
        auto* data = new StairPathData(stair, side);
        StairPath input(new StairCreatorPalette, data);
        input.linePrompt = Host::instance().getResourceString(kPrompts, kNodePrompt);
        // The stair's own position is the first node, so the user enters only the nodes after it.
        input.addNode(input.makeNode(PolyPoint(CadPoint(position.getX(), position.getY(), 0), 0.0, 0)));
        if (input.inputPolygon(false, false))
            path = nodesOf(input);
    }
    return path.size() >= 2 && offsetStairPath(local, path);
}

// ---- The creator

StairCreator::StairCreator()
    : DatabaseSubscriber(ElementLink(element_id(Object::TypeCode), std::int32_t(Stair::Variation)), true) {}

// Returns false in each case, whether or not it changed the stair. A copied stair skips both the
// upgrade and the path input and is only set to be observed.
bool StairCreator::handleElementEvent(DatabaseEvent& event) {
    const std::int32_t kind = event.getCode();
    Drawing* drawing = Host::instance().getCurrentDrawing();
    if ((kind != kNewElement && kind != kCopiedElement) || !dynamic_cast<Plan*>(drawing))
        return false;
    // The handler owns this object, so it remains usable after the placed stair is deleted from
    // the drawing and can be stored again from it.
    std::unique_ptr<Element> element(drawing->getElement(event.getElement()));
    auto* stair = dynamic_cast<Stair*>(element.get());
    if (!stair)
        return false;
    if (kind == kNewElement) {
        // The version is tested first because a part without the isNew parameter counts as new; an
        // older stair is thus marked and stored where it stands instead of being asked for a path.
        if (stair->getVersionNumber() < 1) {
            stair->setNew(false);
            stair->setVersionNumber();
            drawing->storeElement(*stair);
        } else if (stair->isNew()) {
            // The stair made again keeps the ID the user gave the placed one.
            const String id = stair->getInfoString(false);
            // The deletion comes before the input. When the user gives no usable path, nothing is
            // stored in its place.
            drawing->deleteElement(event.getElement());
            StairNodes path;
            ElementLink source;
            bool join = false;
            if (inputStairPath(*drawing, *stair, path, source, join) && path.size() >= 2) {
                // A copy, because the loop below sets the front node itself to 0 in its first
                // pass.
                const CadPoint first = path.front()->getPoint();
                // The design keeps only leg lengths and the turns between legs, so the direction
                // of the first leg has to be kept as the stair's angle.
                const double angle = PolyEdge(path[0]->getPoint(), path[1]->getPoint()).getAngle();
                for (auto& node : path) {
                    node->getPoint().x -= first.getX();
                    node->getPoint().y -= first.getY();
                }
                stair->detach();
                stair->setInfoString(id);
                stair->setMirrored(false);
                // inputStairPath has already moved the path by the placement offset, so keeping it
                // on the stair as well would count it twice.
                stair->setOffset(CadPoint(0, 0, 0));
                stair->setPosition(CadPoint(first.getX(), first.getY(), stair->getElevation(true)));
                stair->setAngle(angle);
                if (stair->applyPath(path, join) && drawing->storeElement(*stair)) {
                    // The part works on a placed stair's stored parameters: committed again now that the
                    // design is stored, it builds the stair and its sides from the design.
                    stair->setNew(false);
                    drawing->storeElement(*stair);
                    drawing->selectElement(stair->getLink());
                    // source is valid only for a traced path. The relation is then made from both
                    // ends, stair to traced element and traced element to stair.
                    if (source.isValid()) {
                        if (std::unique_ptr<Element> traced(drawing->getElement(source)); traced)
                            stair->relateTo(*traced, 0);
                        ElementLinkList list;
                        list.push_back(new ElementLink(stair->getLink()));
                        drawing->relateElementsTo(source, list);
                    }
                }
            }
        }
    }
    if (stair->getLink().isValid())
        stair->setObserved(true);
    return false;
}

} // namespace stairs
