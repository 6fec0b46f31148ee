/*
 * Keeps extra data for polygon edges (trim, kind and side surface) in a side table looked up by
 * vertex, next to the polygon of the base class. On reading, makeVertex() picks the entries at the
 * vertex's index out of the host arrays; on writing, prepareStore() must first create the arrays
 * that vertexWritten() then fills. The table has to follow the polygon, so copying and replacing
 * the polygon both update it.
 */
#include "elements/BorderedPolygonMemo.h"

#include <cstdint>

#include "elements/HandleEntries.h"

namespace kestrova {

BorderedPolygonMemo::BorderedPolygonMemo(const BorderedPolygonMemo& other) : PolygonMemo(other) {
    // The base has to copy the polygon first, because entries are carried over from the vertices
    // of one polygon to those of the other.
    edges.copyFrom(other.edges, other.polygon.get(), polygon.get());
}

BorderedPolygonMemo& BorderedPolygonMemo::operator=(const BorderedPolygonMemo& other) {
    if (this != &other) {
        PolygonMemo::operator=(other);
        edges.copyFrom(other.edges, other.polygon.get(), polygon.get());
    }
    return *this;
}

BorderedPolygonMemo::~BorderedPolygonMemo() = default;

std::uint64_t BorderedPolygonMemo::getLoadMask() const {
    namespace mm = hostapi::memomask;
    // Edge kinds are requested just for classes that have them.
    return mm::Polygon | mm::EdgeTrims | (hasEdgeKinds() ? mm::EdgeKinds : 0);
}

BorderedPolygonMemo::Handles BorderedPolygonMemo::handlesOf(char** trims, char** kinds, char** surfaces) {
    Handles h;
    h.trims = handles::data<hostapi::EdgeTrim>(trims);
    h.trimCount = handles::count<hostapi::EdgeTrim>(trims);
    h.kinds = handles::data<std::int32_t>(kinds);
    h.kindCount = handles::count<std::int32_t>(kinds);
    h.surfaces = handles::data<hostapi::EdgeSideSurface>(surfaces);
    h.surfaceCount = handles::count<hostapi::EdgeSideSurface>(surfaces);
    return h;
}

BorderedPolygonMemo::Handles BorderedPolygonMemo::sourceHandles(MemoStore& store) const {
    return handlesOf(handles::optional([&] { return store.getAfterGables(); }),
                     hasEdgeKinds() ? handles::optional([&] { return store.getEdgeKinds(); }) : nullptr,
                     handles::optional([&] { return store.getSideSurfaces(); }));
}

BorderedPolygonMemo::Handles BorderedPolygonMemo::targetHandles(MemoStore& store) const {
    return handlesOf(*store.targetAfterGables(), *store.targetEdgeKinds(), *store.targetSideSurfaces());
}

PolyPoint* BorderedPolygonMemo::makeVertex(MemoStore& store, int index, const CadPoint& point, int id, double angle) {
    PolyPoint* vertex = PolygonMemo::makeVertex(store, index, point, id, angle);
    // During a read, the arrays captured at its start serve for the vertices; at other times they
    // are looked up in the store on each call.
    const Handles h = inRead ? reading : sourceHandles(store);
    if (!h.any())
        return vertex;
    // A negative index becomes the largest size, which fails the count checks below, so the vertex
    // gets default edge data.
    const std::size_t i = index < 0 ? SIZE_MAX : std::size_t(index);
    BuiltPoint data;
    if (i < h.trimCount)
        data.trim = h.trims[i];
    if (i < h.kindCount)
        data.edgeKind = h.kinds[i];
    // Keeps the low 24 bits: 0x01000005 becomes 5.
    if (i < h.surfaceCount)
        data.sideSurface = h.surfaces[i].finish & 0xFFFFFF;
    edges.set(*vertex, data);
    return vertex;
}

bool BorderedPolygonMemo::readFrom(MemoStore& store) {
    edges.clear();
    // The arrays are captured and the flag set before the base reads, so that makeVertex() finds
    // them ready.
    reading = sourceHandles(store);
    inRead = true;
    // Clears the flag on every way out, exceptions included, so later calls do not use arrays
    // captured from this store.
    struct Leave {
        bool& flag;
        ~Leave() { flag = false; }
    } leave{inRead};
    return PolygonMemo::readFrom(store);
}

void BorderedPolygonMemo::setPolygon(CadPolygon* made) {
    // Setting the polygon already held keeps its edge data; another one, or null, drops entries
    // that belong to the old vertices.
    if (made != polygon.get())
        edges.clear();
    if (made)
        made->setClosed(true);
    PolygonMemo::setPolygon(made);
}

const BuiltPoint* BorderedPolygonMemo::getBuiltPoint(const PolyPoint& vertex) const {
    return edges.find(vertex);
}

void BorderedPolygonMemo::setBuiltPoint(const PolyPoint& vertex, const BuiltPoint& data) {
    edges.set(vertex, data);
}

bool BorderedPolygonMemo::prepareStore(const PolygonCounts& wanted, MemoStore& store) {
    if (!polygon)
        return false;
    // Trims are written as soon as some vertex has edge data, even if it is all default, whereas
    // surfaces and kinds need a nonzero value.
    const bool anyBuilt = edges.any(*polygon, [](const BuiltPoint&) { return true; });
    const bool anySurface = edges.any(*polygon, [](const BuiltPoint& b) { return b.getSideSurfaceIndex() != 0; });
    const bool anyKind = edges.any(*polygon, [](const BuiltPoint& b) { return b.edgeKind != 0; });
    // One entry more than the coordinates: 5 coordinates give 6 entries, with indices 0 to 5.
    // Widening first keeps the addition from overflowing.
    const std::int64_t entries = std::int64_t(wanted.coordinates) + 1;
    if (anyBuilt)
        handles::make<hostapi::EdgeTrim>(store.targetAfterGables(), entries);
    if (anySurface)
        handles::make<hostapi::EdgeSideSurface>(store.targetSideSurfaces(), entries);
    if (hasEdgeKinds() && anyKind)
        handles::make<std::int32_t>(store.targetEdgeKinds(), entries);
    return true;
}

void BorderedPolygonMemo::vertexWritten(const PolyPoint& vertex, MemoStore& store, int index) {
    const Handles h = targetHandles(store);
    if (!h.any() || index < 0)
        return;
    const std::size_t i = std::size_t(index);
    const BuiltPoint* found = getBuiltPoint(vertex);
    // A vertex without data writes defaults, so its entries are set like the others.
    const BuiltPoint data = found ? *found : BuiltPoint();
    if (i < h.surfaceCount)
        h.surfaces[i].finish = data.sideSurface & 0xFFFFFF;
    if (i < h.kindCount)
        h.kinds[i] = data.edgeKind;
    if (i < h.trimCount) {
        // Copies these two fields and leaves the rest of the host's trim entry as it is.
        h.trims[i].sideKind = data.trim.sideKind;
        h.trims[i].sideAngle = data.trim.sideAngle;
    }
}

} // namespace kestrova
