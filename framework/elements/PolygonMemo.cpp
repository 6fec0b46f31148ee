#include "elements/PolygonMemo.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "Src/Environment/Memory.h"
#include "elements/ElementMemoStore.h"
#include "elements/HandleEntries.h"

namespace kestrova {
namespace {

constexpr double ArcTolerance = 1e-5;
// How many vertices ahead the walks over a polygon fetch vertex memory (each vertex is a heap object).
constexpr int PrefetchAhead = 16;

} // namespace

PolygonMemo::PolygonMemo(const PolygonMemo& other)
    : Memo(other), polygon(other.polygon ? std::make_unique<CadPolygon>(*other.polygon) : nullptr),
      counts(other.counts), hasVertexIds(other.hasVertexIds) {}

PolygonMemo& PolygonMemo::operator=(const PolygonMemo& other) {
    if (this != &other) {
        Memo::operator=(other);
        polygon = other.polygon ? std::make_unique<CadPolygon>(*other.polygon) : nullptr;
        counts = other.counts;
        hasVertexIds = other.hasVertexIds;
    }
    return *this;
}

PolygonMemo::~PolygonMemo() = default;

bool PolygonMemo::isValid() const {
    return polygon && polygon->isValid(false, 1e-5);
}

void PolygonMemo::setPolygon(CadPolygon* made) {
    if (made != polygon.get())
        polygon.reset(made);
    loaded = 1;
}

CadPolygon* PolygonMemo::setPolygonCopy(const CadPolygon& source) {
    polygon = std::make_unique<CadPolygon>(source);
    loaded = 1;
    return polygon.get();
}

PolyPoint* PolygonMemo::makeVertex(MemoStore&, int, const CadPoint& point, int id, double angle) {
    return new PolyPoint(point, angle, id);
}

bool PolygonMemo::prepareStore(const PolygonCounts&, MemoStore&) {
    return true;
}

void PolygonMemo::vertexWritten(const PolyPoint&, MemoStore&, int) {}

CadPolygon* PolygonMemo::getPolygon() {
    load(getLoadMask());
    return polygon.get();
}

const CadPolygon* PolygonMemo::getPolygon() const {
    return const_cast<PolygonMemo*>(this)->getPolygon();
}

void PolygonMemo::computeCounts(PolygonCounts& out) {
    out = PolygonCounts{};
    if (!load(getLoadMask()) || !polygon)
        return;
    const int contours = writesAllContours() ? polygon->getHoleCount() + 1 : 1;
    out.contours = contours;
    // One walk over the vertices counts the arcs and checks the ids (when they lie within a few times
    // the vertex count; otherwise the polygon's own check runs after it).
    std::size_t vertices = 0;
    for (int c = 0; c <= polygon->getHoleCount(); ++c)
        vertices += (c == 0 ? *polygon : *polygon->getHole(c - 1)).size();
    VertexIdMarks marks(polygon->getLastVertexId(), vertices);
    for (int c = 0; c <= polygon->getHoleCount(); ++c) {
        const CadPolygon& contour = c == 0 ? *polygon : *polygon->getHole(c - 1);
        const bool counted = c < contours;
        if (counted)
            out.coordinates += contour.getVertexCount() + (writesAllContours() ? 1 : 0);
        const std::size_t size = contour.size();
        for (std::size_t k = 0; k < size; ++k) {
            const PolyPoint* v = contour[k];
            if (k + PrefetchAhead < size)
                __builtin_prefetch(contour[k + PrefetchAhead]);
            if (marks.fits())
                marks.note(v ? v->id : 0);
            if (v && counted && std::fabs(v->sweep) > ArcTolerance)
                ++out.arcs;
        }
    }
    if (!hasUniqueIds(marks, vertices))
        polygon->renumberVertices(false);
}

bool PolygonMemo::hasUniqueIds(const VertexIdMarks& marks, std::size_t vertices) const {
    if (vertices == 0)
        return true;
    return marks.fits() ? marks.unique() : polygon->hasUniqueVertexIds();
}

bool PolygonMemo::allocateHandles(MemoStore& store, const PolygonCounts& wanted, PolygonHandles& out) {
    if (wanted.coordinates < 1 || wanted.contours < 1)
        return false;
    const std::int64_t coordinates = std::int64_t(wanted.coordinates) + 1;
    handles::replace<std::uint32_t>(store.targetVertexIds(), coordinates);
    handles::replace<hostapi::Coord>(store.targetCoords(), coordinates);
    handles::replace<std::int32_t>(store.targetContourEnds(), std::int64_t(wanted.contours) + 1);
    if (wanted.arcs > 0)
        handles::replace<hostapi::PolygonArc>(store.targetArcs(), wanted.arcs);
    if (char** heights = handles::optional([&] { return store.getHeights(); })) {
        char** resized = heights;
        resizeHandle(&resized, int(coordinates * std::int64_t(sizeof(double))));
        *store.targetHeights() = resized;
    }
    return getHandles(store, wanted, out);
}

bool PolygonMemo::getHandles(MemoStore& store, const PolygonCounts& wanted, PolygonHandles& out) {
    out = PolygonHandles{};
    if (wanted.coordinates < 1 || wanted.contours < 1)
        return false;
    char** coords = store.getCoords();
    char** ends = store.getContourEnds();
    char** arcs = wanted.arcs > 0 ? store.getArcs() : nullptr;
    if (!coords || !*coords || !ends || !*ends || (wanted.arcs > 0 && (!arcs || !*arcs)))
        return false;
    out.coords = handles::data<hostapi::Coord>(coords);
    out.coordCount = handles::count<hostapi::Coord>(coords);
    out.contourEnds = handles::data<std::int32_t>(ends);
    out.endCount = handles::count<std::int32_t>(ends);
    out.arcs = handles::data<hostapi::PolygonArc>(arcs);
    out.arcCount = handles::count<hostapi::PolygonArc>(arcs);
    char** ids = handles::optional([&] { return store.getVertexIds(); });
    out.vertexIds = handles::data<std::uint32_t>(ids);
    out.idCount = handles::count<std::uint32_t>(ids);
    char** heights = handles::optional([&] { return store.getHeights(); });
    out.heights = handles::data<double>(heights);
    out.heightCount = handles::count<double>(heights);
    return true;
}

bool PolygonMemo::allocateArcHandle(MemoStore& store, std::int32_t count, PolygonHandles& out) {
    handles::replace<hostapi::PolygonArc>(store.targetArcs(), count);
    char** arcs = store.getArcs();
    out.arcs = handles::data<hostapi::PolygonArc>(arcs);
    out.arcCount = handles::count<hostapi::PolygonArc>(arcs);
    return out.arcs != nullptr;
}

bool PolygonMemo::writeTo(MemoStore& store) {
    if (!load(getLoadMask()) || !isValid())
        return false;
    if (hasPlainVertices() && isClosed() && writesAllContours())
        return writeInOneWalk(store);
    return writeCounted(store);
}

namespace {

// One walk over the first contourCount contours of a polygon into its handles from coordinate first on:
// coordinates (a closed contour's first vertex again at its end), vertex ids, heights and contour ends.
// vertex(v, c, repeat) is called for every coordinate c written (repeat for the closing one) and
// arc(begin, end, sweep) for every edge with a sweep; with idsOnly only the ids are written.
template <class Vertex, class Arc>
void walkContours(const CadPolygon& polygon, int contourCount, bool closed, std::size_t first, const PolygonHandles& h,
                  bool idsOnly, Vertex&& vertex, Arc&& arc) {
    std::size_t c = first;
    for (int contourIndex = 0; contourIndex < contourCount; ++contourIndex) {
        const CadPolygon& contour = contourIndex == 0 ? polygon : *polygon.getHole(contourIndex - 1);
        const std::size_t n = contour.size();
        const std::size_t steps = n + (closed ? 1 : 0);
        for (std::size_t k = 0; k < steps && c < h.coordCount; ++k, ++c) {
            if (k + PrefetchAhead < n)
                __builtin_prefetch(contour[k + PrefetchAhead]);
            const PolyPoint& v = *contour[k < n ? k : 0];
            if (h.vertexIds && c < h.idCount)
                h.vertexIds[c] = std::uint32_t(v.id);
            if (idsOnly)
                continue;
            h.coords[c] = hostapi::Coord{v.x, v.y};
            if (h.heights && c < h.heightCount)
                h.heights[c] = v.z;
            if (k > 0 && std::fabs(v.sweep) > ArcTolerance)
                arc(std::int32_t(c - 1), std::int32_t(c), v.sweep);
            vertex(v, c, k == n);
        }
        if (!idsOnly && std::size_t(contourIndex) + 1 < h.endCount)
            h.contourEnds[contourIndex + 1] = std::int32_t(c - 1);
    }
}

// The first entries of the handles: the id counter, the placeholder coordinate, the leading contour end
// and height.
void writeLeadingEntries(const PolygonHandles& h, bool oneBased, bool closed) {
    if (oneBased)
        h.coords[0] = closed ? hostapi::Coord{0, 0} : hostapi::Coord{-1, 0};
    if (h.contourEnds) // an open single-contour polygon may have no contour ends
        h.contourEnds[0] = 0;
    if (h.heights && h.heightCount > 0)
        h.heights[0] = 0;
}

} // namespace

bool PolygonMemo::writeCounted(MemoStore& store) {
    computeCounts(counts);
    PolygonHandles h;
    if (!prepareStore(counts, store) || !allocateHandles(store, counts, h))
        return false;
    if (h.vertexIds && h.idCount > 0)
        h.vertexIds[0] = std::uint32_t(polygon->getLastVertexId());
    writeLeadingEntries(h, isOneBased(), isClosed());
    std::size_t arcs = 0;
    walkContours(
        *polygon, counts.contours, isClosed(), isOneBased() ? 1 : 0, h, false,
        [&](const PolyPoint& v, std::size_t c, bool) { vertexWritten(v, store, int(c)); },
        [&](std::int32_t begin, std::int32_t end, double sweep) {
            if (arcs < h.arcCount)
                h.arcs[arcs++] = hostapi::PolygonArc{begin, end, sweep};
        });
    releaseHandles(store);
    return true;
}

// The counted write reads every vertex twice (counting, then writing), which for a large polygon means
// fetching its vertex memory twice. Here the vertices are read once: the coordinate, id and contour-end
// handles are made from the vertex counts alone, the arcs gathered on the way go into their handle at the
// end, and the ids are checked as they are written (rewritten in the rare case they need renumbering).
bool PolygonMemo::writeInOneWalk(MemoStore& store) {
    const int contourCount = polygon->getHoleCount() + 1;
    counts = PolygonCounts{};
    counts.contours = contourCount;
    std::size_t vertices = 0;
    for (int c = 0; c < contourCount; ++c) {
        const CadPolygon& contour = c == 0 ? *polygon : *polygon->getHole(c - 1);
        vertices += contour.size();
        counts.coordinates += contour.getVertexCount() + 1;
    }
    PolygonHandles h;
    if (!allocateHandles(store, counts, h))
        return false;
    // Kept between calls: a large polygon does not grow a new list each time.
    thread_local std::vector<hostapi::PolygonArc> arcs;
    arcs.clear();
    VertexIdMarks marks(polygon->getLastVertexId(), vertices);
    writeLeadingEntries(h, isOneBased(), true);
    const std::size_t first = isOneBased() ? 1 : 0;
    walkContours(
        *polygon, contourCount, true, first, h, false,
        [&](const PolyPoint& v, std::size_t, bool repeat) {
            if (!repeat && marks.fits())
                marks.note(v.id);
        },
        [&](std::int32_t begin, std::int32_t end, double sweep) {
            arcs.push_back({begin, end, sweep});
        });
    if (!hasUniqueIds(marks, vertices)) {
        polygon->renumberVertices(false);
        walkContours(
            *polygon, contourCount, true, first, h, true, [](const PolyPoint&, std::size_t, bool) {},
            [](std::int32_t, std::int32_t, double) {});
    }
    if (h.vertexIds && h.idCount > 0)
        h.vertexIds[0] = std::uint32_t(polygon->getLastVertexId());
    counts.arcs = std::int32_t(arcs.size());
    if (!prepareStore(counts, store))
        return false;
    if (!arcs.empty()) {
        if (!allocateArcHandle(store, counts.arcs, h))
            return false;
        std::copy_n(arcs.begin(), std::min(arcs.size(), h.arcCount), h.arcs);
    }
    releaseHandles(store);
    return true;
}

bool PolygonMemo::readFrom(MemoStore& store) {
    loaded = 0;
    polygon.reset();
    const PolygonCounts source = getSourceCounts(store);
    hasVertexIds = handles::optional([&] { return store.getVertexIds(); }) ? 1 : 0;
    PolygonHandles h;
    if (!getHandles(store, source, h))
        return false;
    const std::size_t present = h.coordCount;
    const std::size_t contours = h.contourEnds ? std::size_t(source.contours) : 1;
    if (h.contourEnds && h.endCount < contours + 1) {
        releaseHandles(store);
        return false; // contour ends the count needs are not in the handle
    }
    // The first arc (in the arcs' order) ending at each coordinate, among the arcs the handle holds.
    // Arcs in the order of their end indices (as written) are met by a cursor, as the coordinates are
    // visited in increasing order; others through an index by end index.
    const std::size_t arcCount = std::min(h.arcCount, std::size_t(std::max(source.arcs, 0)));
    bool ordered = true;
    for (std::size_t a = 1; a < arcCount && ordered; ++a)
        ordered = h.arcs[a - 1].endIndex <= h.arcs[a].endIndex;
    std::vector<std::int32_t> arcAt(ordered ? 0 : present, -1);
    if (!ordered)
        for (std::size_t a = 0; a < arcCount; ++a) {
            const std::int32_t end = h.arcs[a].endIndex;
            if (end >= 0 && std::size_t(end) < present && arcAt[std::size_t(end)] < 0)
                arcAt[std::size_t(end)] = std::int32_t(a);
        }
    std::size_t cursor = 0;
    const auto angleAt = [&](std::size_t i) {
        if (!ordered)
            return arcAt[i] >= 0 ? h.arcs[std::size_t(arcAt[i])].arcAngle : 0.0;
        while (cursor < arcCount && h.arcs[cursor].endIndex < std::int64_t(i))
            ++cursor;
        return cursor < arcCount && h.arcs[cursor].endIndex == std::int64_t(i) ? h.arcs[cursor].arcAngle : 0.0;
    };
    const bool plain = hasPlainVertices();
    std::size_t i = isOneBased() ? 1 : 0;
    std::unique_ptr<CadPolygon> made;
    for (std::size_t c = 0; c < contours; ++c) {
        std::int64_t n = h.contourEnds ? std::int64_t(h.contourEnds[c + 1]) - std::int64_t(h.contourEnds[c])
                                       : std::int64_t(source.coordinates);
        if (c > 0 || skipsFirstCoordinate()) {
            ++i;
            --n;
        }
        if (n < 1 || present < i || std::int64_t(present - i) < n) {
            releaseHandles(store);
            return false;
        }
        auto contour = std::make_unique<CadPolygon>(plain ? 0 : int(n), c == 0 ? int(contours - 1) : 0, true);
        if (plain) {
            const std::size_t first = i;
            contour->appendVertices(std::size_t(n), [&](std::size_t k) {
                const std::size_t at = first + k;
                const int id = h.vertexIds && at < h.idCount ? int(h.vertexIds[at]) : 0;
                const double height = h.heights && at < h.heightCount ? h.heights[at] : 0.0;
                return PolyPoint(CadPoint(h.coords[at].x, h.coords[at].y, height), angleAt(at), id);
            });
            i += std::size_t(n);
        } else {
            for (std::int64_t k = 0; k < n; ++k, ++i) {
                const int id = h.vertexIds && i < h.idCount ? int(h.vertexIds[i]) : 0;
                const double angle = angleAt(i);
                const double height = h.heights && i < h.heightCount ? h.heights[i] : 0.0;
                contour->push_back(
                    makeVertex(store, int(i), CadPoint(h.coords[i].x, h.coords[i].y, height), id, angle));
            }
        }
        if (c == 0)
            made = std::move(contour);
        else
            made->addHole(contour.release());
    }
    made->setClosed(isClosed());
    if (h.vertexIds && h.idCount > 0)
        made->setLastVertexId(int(h.vertexIds[0]));
    else
        made->renumberVertices(true);
    releaseHandles(store);
    polygon = std::move(made);
    loaded = 1;
    return true;
}

CadPolygon* PolygonConstructor::makePolygon(const PolygonCounts& given, char** coords, char** contourEnds,
                                            char** arcs) {
    source = given;
    hostapi::ElementMemo record;
    record.coords = coords;
    record.contourEnds = contourEnds;
    record.arcs = arcs;
    ElementMemoStore borrowed(&record);
    borrowed.release(); // the handles stay with their owner
    if (!readFrom(borrowed))
        return nullptr;
    loaded = 0;
    return polygon.release();
}

} // namespace kestrova
