/*
 * Shifts stair paths sideways, traces them from drawn elements and polygons, and corrects new
 * nodes while a path is being entered. A path's nodes are turned pair by pair into edges, an
 * edge's sweep being stored in its end node; the edges are then worked on and written back as
 * nodes. The offset relies on every segment starting where the one before it finally ended, so its
 * segments are handled strictly in path order. The node guide clones the path, appends the new
 * node and builds a trial StairDesign from it to learn the length of the last flight.
 */
#include "data/StairPathGeometry.h"

#include "data/Stair.h"

#include "elements/DraftingLines.h"
#include "elements/Element.h"
#include "elements/PolygonMemo.h"
#include "geometry/CadArc.h"
#include "geometry/CadPolygon.h"
#include "geometry/InterPoint.h"
#include "geometry/Line.h"
#include "geometry/Tolerance.h"
#include "input/UserPath.h"
#include "presets/settings/NumberSettings.h"

#include <algorithm>
#include <cmath>
#include <vector>

using namespace kestrova;

namespace stairs {

namespace {

// Two neighbouring offset segments whose facing ends are no further apart than this count as
// joined, and no crossing is searched for them.
constexpr double kJoinTolerance = 0.001;

PolyEdge edgeBetween(const UserPoint& from, const UserPoint& to) {
    return PolyEdge(from.getPoint(), to.getPoint());
}

CadPoint moved(const CadPoint& point, double direction, double distance) {
    return CadPoint(point.getX() + distance * std::cos(direction), point.getY() + distance * std::sin(direction),
                    point.getZ());
}

// The edge from start to the edge's end; an arc through start, its own middle and its end.
PolyEdge startingAt(const PolyEdge& edge, const CadPoint& start) {
    // A straight edge needs only its two ends. The rebuilt arc below may get another radius, and
    // its id is not copied; offsetStairPath puts the node ids back at the end.
    if (!edge.isArc())
        return PolyEdge(start, edge.end);
    PolyEdge rebuilt(CadArc(start, edge.getMidPoint(), edge.end));
    rebuilt.end.z = edge.end.z;
    return rebuilt;
}

// Sorts the half-open range from..to, moving items and keys in step. A comparison with a tolerance
// is not transitive (0 and 0.000008 count as equal, so do 0.000008 and 0.000016, but 0 and
// 0.000016 do not), so it does not meet the strict weak ordering that std::sort demands.
void mergeSort(std::vector<InterPoint*>& items, std::vector<double>& keys, std::size_t from, std::size_t to,
               std::vector<InterPoint*>& spareItems, std::vector<double>& spareKeys) {
    if (to - from < 2)
        return;
    const std::size_t middle = from + (to - from) / 2;
    mergeSort(items, keys, from, middle, spareItems, spareKeys);
    mergeSort(items, keys, middle, to, spareItems, spareKeys);
    std::size_t a = from, b = middle, out = from;
    while (a < middle && b < to) {
        // The right one goes first only when it is clearly nearer, so close distances keep their order.
        const bool takeRight = keys[b] < keys[a] - kTolerance;
        const std::size_t at = takeRight ? b++ : a++;
        spareItems[out] = items[at];
        spareKeys[out++] = keys[at];
    }
    for (; a < middle; ++a, ++out) {
        spareItems[out] = items[a];
        spareKeys[out] = keys[a];
    }
    for (; b < to; ++b, ++out) {
        spareItems[out] = items[b];
        spareKeys[out] = keys[b];
    }
    // The merged range must go back into items and keys, because the merge one level up reads its
    // two halves from there.
    for (std::size_t i = from; i < to; ++i) {
        items[i] = spareItems[i];
        keys[i] = spareKeys[i];
    }
}

} // namespace

PolyEdge offsetEdge(const PolyEdge& edge, double distance) {
    // Each point moves along the normal of its own tangent. On an arc that is along the radius, so
    // start, middle and end land on a concentric arc. A straight edge from (0, 0) to (2, 0) with
    // distance 1 becomes (0, 1) to (2, 1); a negative distance goes to the right.
    const auto shift = [&](const CadPoint& point) {
        return moved(point, edge.getTangentAngle(point) + kPi / 2, distance);
    };
    const CadPoint start = shift(edge.start), end = shift(edge.end);
    if (!edge.isArc())
        return PolyEdge(start, PolyPoint(end, 0.0, edge.end.id));
    PolyEdge arc(CadArc(start, shift(edge.getMidPoint()), end));
    arc.end.z = end.getZ();
    arc.end.id = edge.end.id;
    return arc;
}

void sortByDistance(List<InterPoint>& points, const CadPoint& point) {
    std::vector<InterPoint*> items;
    std::vector<double> keys;
    // The list is emptied and refilled with the same objects in their new order, and each distance
    // is computed once.
    while (!points.empty()) {
        InterPoint* p = points.front();
        points.pop_front();
        items.push_back(p);
        keys.push_back(p->CadPoint::distance2D(point));
    }
    std::vector<InterPoint*> spareItems(items.size());
    std::vector<double> spareKeys(items.size());
    mergeSort(items, keys, 0, items.size(), spareItems, spareKeys);
    for (InterPoint* p : items)
        points.push_back(p);
}

bool offsetStairPath(const CadPoint& p, StairNodes& path) {
    if (path.size() < 2 || std::fabs(p.getX()) > kTolerance || std::fabs(p.getY()) <= kTolerance)
        return true;
    const double d = p.getY();
    std::vector<PolyEdge> segments;
    // offsetEdge shifts to the left and p.y counts to the right, hence the minus sign. With p.y =
    // -0.5 the path (0, 0), (2, 0), (2, 2) gives the segments (0, 0.5) to (2, 0.5) and (1.5, 0) to
    // (1.5, 2).
    for (std::size_t i = 0; i + 1 < path.size(); ++i)
        segments.push_back(offsetEdge(edgeBetween(*path[i], *path[i + 1]), -d));

    for (std::size_t i = 0; i < segments.size(); ++i) {
        // The start is corrected before the end is trimmed, so that the crossing is searched on
        // the segment's final course. This also closes gaps within the join tolerance.
        if (i > 0)
            segments[i] = startingAt(segments[i], segments[i - 1].end);
        if (i + 1 == segments.size() || segments[i].end.CadPoint::distance2D(segments[i + 1].start) <= kJoinTolerance)
            continue;
        List<InterPoint> crossings;
        segments[i].intersectEdge2D(segments[i + 1], crossings, kTolerance);
        if (crossings.empty())
            return false;
        // A segment can be crossed more than once, for instance when an arc is involved; the
        // crossing nearest to its present end becomes the corner. In the example above that is
        // (1.5, 0.5).
        sortByDistance(crossings, segments[i].end);
        segments[i].moveEndTo(*crossings.front(), kTolerance);
    }

    // The first start and one end per segment give as many nodes as the path has. Nothing has been
    // written to the path up to here, which is why a failure leaves it unchanged.
    std::vector<PolyPoint> nodes{PolyPoint(segments.front().start, 0.0, path.front()->getPoint().id)};
    for (const PolyEdge& segment : segments)
        nodes.push_back(segment.end);
    if (nodes.size() != path.size())
        return false;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        // The id is read before setPoint replaces the whole point, then restored. Only the point
        // is exchanged, so a StairPoint keeps its kind.
        const int id = path[i]->getPoint().id;
        path[i]->setPoint(nodes[i]);
        path[i]->getPoint().id = id;
    }
    return true;
}

std::unique_ptr<CadPolygon> pathFromElement(Element& element) {
    std::unique_ptr<CadPolygon> path;
    if (auto* memo = dynamic_cast<PolygonMemo*>(&element)) {
        const CadPolygon* polygon = memo->getPolygon();
        if (polygon && polygon->getVertexCount() >= 2 && !polygon->isClosed())
            path = std::make_unique<CadPolygon>(*polygon);
    } else if (auto* line = dynamic_cast<LineElement*>(&element)) {
        path = std::make_unique<CadPolygon>(2, 0, false);
        path->addVertex(new PolyPoint(line->getPosition(), 0.0, 0), kNotFound);
        path->addVertex(new PolyPoint(line->getEndPoint(), 0.0, 0), kNotFound);
    } else if (auto* circle = dynamic_cast<Circle*>(&element)) {
        const CadArc arc = circle->getArc();
        // A full circle in either direction has no separate ends from which a path could start.
        if (std::fabs(std::fabs(arc.getSweep()) - kTwoPi) <= kTolerance)
            return nullptr;
        path = std::make_unique<CadPolygon>(2, 0, false);
        path->addVertex(new PolyPoint(arc.getStartPoint(), 0.0, 0), kNotFound);
        path->addVertex(new PolyPoint(arc.getEndPoint()), kNotFound);
    }
    if (path)
        path->setClosed(false);
    return path;
}

// Catches a quotient that falls just short of a whole number: 0.8399999 / 0.28 leaves 0.2799999,
// which is within 0.00001 of 0.28 and gives 0. A remainder slightly above 0 is returned as it is.
double roundedRemainder(double a, double b, double tolerance) {
    const double remainder = std::fmod(a, b);
    return std::fabs(std::fabs(remainder) - std::fabs(b)) <= tolerance ? 0.0 : remainder;
}

bool Stair::pathFromPolygon(const CadPolygon& polygon, StairNodes& path) const {
    path.clear();
    const int count = polygon.getVertexCount();
    if (polygon.isClosed() || count < 2)
        return false;
    const CadPoint position = getPosition();
    // The walk begins at the end nearer to the stair's position; on a tie within the tolerance the
    // polygon's own order stands.
    const bool backwards = polygon[0]->CadPoint::distance2D(position) >
                           polygon[std::size_t(count - 1)]->CadPoint::distance2D(position) + kTolerance;
    // The edges in walking order; walking backwards reverses each edge, an arc keeping its shape.
    std::vector<PolyEdge> edges;
    for (int i = 0; i + 1 < count; ++i) {
        const int a = backwards ? count - 1 - i : i, b = backwards ? a - 1 : a + 1;
        const PolyPoint& from = *polygon[std::size_t(a)];
        const PolyPoint& to = *polygon[std::size_t(b)];
        // The sweep sits in the vertex that ends the edge in polygon order. Walking backwards,
        // that is the vertex the edge now leaves, and the turn has the opposite sign.
        const double sweep = backwards ? -from.sweep : to.sweep;
        edges.emplace_back(from, PolyPoint(to, sweep, to.id));
    }
    path.push_back(std::make_unique<StairPoint>(PolyPoint(edges.front().start, 0.0, 0), StairPoint::Flight));
    int kind = StairPoint::Flight;
    for (std::size_t i = 0; i < edges.size(); ++i) {
        // Running straight on switches the kind, while a corner keeps it: three edges in one line
        // become flight, landing, flight.
        if (i > 0 && isSameAngle(edges[i - 1].getEndTangent(), edges[i].getStartTangent(), 0.001))
            kind = kind == StairPoint::Flight ? StairPoint::Landing : StairPoint::Flight;
        path.push_back(std::make_unique<StairPoint>(edges[i].end, kind));
    }
    return path.size() >= 2;
}

StairPathData::StairPathData(const Stair& stair, int side) : width(stair.getWidth()), side(side) {
    std::unique_ptr<Setting> setting;
    goingMeasurement = stair.getDefaultGoingSetting(setting);
    // The measurement decides how the setting is read: a length for 0 and 1, a whole number for 2.
    // What is not read keeps its default from the class.
    if (goingMeasurement == 0 || goingMeasurement == 1) {
        if (auto* length = dynamic_cast<LengthSetting*>(setting.get()))
            length->getReal(defaultGoing);
    } else if (goingMeasurement == 2 && setting && setting->getKind() == Setting::Int32) {
        std::int32_t count = 0;
        setting->getInt32(count);
        treadCount = count;
    }
}

StairNodes nodesOf(const UserPath& path, int count) {
    // A count beyond the end of the path is cut to the number of nodes.
    const int n = count < 0 ? path.getNodeCount() : std::min(count, path.getNodeCount());
    StairNodes nodes;
    for (int i = 0; i < n; ++i) {
        const UserPoint* node = path.nodeAt(i);
        nodes.emplace_back(node ? node->clone() : new UserPoint(path.vertexAt(i)));
    }
    return nodes;
}

void StairGuide::adjust(UserPoint& node) {
    auto* stairNode = dynamic_cast<StairPoint*>(&node);
    const auto* path = data ? dynamic_cast<const UserPath*>(data->path) : nullptr;
    if (stairNode && path)
        adjustNode(nodesOf(*path), *stairNode, *data);
}

void StairGuide::adjustNode(const StairNodes& path, StairPoint& node, const StairPathData& settings) {
    if (settings.mode != 0)
        return;
    // A direction to continue needs a previous segment, hence two nodes. This projection comes
    // before the snap to goings, which measures the flight with the node already in its new place.
    if (settings.kindChanged && path.size() >= 2) {
        const PolyEdge last = edgeBetween(*path[path.size() - 2], *path.back());
        const CadPoint& from = path.back()->getPoint();
        const double direction = last.getEndTangent();
        const Line ahead(from, moved(from, direction, 1.0));
        const CadPoint foot = ahead.getClosestPoint(node.getPoint(), kTolerance);
        node.getPoint().x = foot.getX();
        node.getPoint().y = foot.getY();
    }
    if (node.kind != StairPoint::Flight || path.empty())
        return;
    // The design takes its nodes from one list, so the new node is tried on a copy and the real
    // path stays untouched.
    StairNodes extended;
    for (const auto& p : path)
        extended.emplace_back(p->clone());
    extended.emplace_back(node.clone());
    const StairDesign design(extended, false, settings.goingMeasurement, settings.treadCount, settings.defaultGoing);
    if (design.flights.empty())
        return;
    const StairFlight& flight = *design.flights.back();
    if (flight.getGoingMeasurement() != 1)
        return;
    const double b = flight.defaultGoing;
    const double c = std::fabs(roundedRemainder(flight.getLength(), b, kTolerance));
    if (c <= kTolerance)
        return;
    const CadPoint& from = path.back()->getPoint();
    const double direction = from.angleTo(node.getPoint());
    // Goes to the nearer whole number of goings, an exact half going up. With a going of 0.28, a
    // length of 0.9 leaves 0.06 and shrinks to 0.84; a length of 1.0 leaves 0.16 and grows by 0.12
    // to 1.12. The node moves along the last leg, which is straight here because a flight with an
    // arc has already returned.
    const double step = b / 2 - c > kTolerance ? -c : b - c;
    const CadPoint to = moved(node.getPoint(), direction, step);
    node.getPoint().x = to.getX();
    node.getPoint().y = to.getY();
}

} // namespace stairs
