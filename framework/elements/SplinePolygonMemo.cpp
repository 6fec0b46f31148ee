/*
 * Carries a spline's direction entries between the memo's vector and the store's direction handle.
 * Reading fills the vector through makeVertex; writing sizes the handles in allocateHandles and
 * then copies entry by entry in vertexWritten. The vertex index ties coordinate, handle entry and
 * vector entry together, so the order of the vertices must stay the same on both sides.
 */
#include "elements/SplinePolygonMemo.h"

#include <cstring>

#include "Src/Environment/Memory.h"
#include "elements/HandleEntries.h"

namespace kestrova {

const hostapi::SplineDirection& SplinePolygonMemo::getDirection(int index) const {
    static const hostapi::SplineDirection none{};
    return index >= 0 && std::size_t(index) < directions.size() ? directions[std::size_t(index)] : none;
}

void SplinePolygonMemo::setDirection(int index, const hostapi::SplineDirection& entry) {
    if (index < 0)
        return;
    // Grows the vector up to the index: setting index 4 in an empty vector makes five entries, the
    // first four value-initialised.
    if (std::size_t(index) >= directions.size())
        directions.resize(std::size_t(index) + 1);
    directions[std::size_t(index)] = entry;
}

PolyPoint* SplinePolygonMemo::makeVertex(MemoStore& store, int index, const CadPoint& point, int id, double) {
    if (index == 0)
        directions.clear();
    char** handle = store.getSplineDirections();
    hostapi::SplineDirection entry{};
    // An index past the handle's end leaves the entry zeroed, and it is stored all the same, so
    // the vector keeps pace with the vertices read.
    if (index >= 0 && std::size_t(index) < handles::count<hostapi::SplineDirection>(handle))
        std::memcpy(&entry, *handle + std::size_t(index) * sizeof entry, sizeof entry);
    setDirection(index, entry);
    return new PolyPoint(point, 0.0, id);
}

void SplinePolygonMemo::vertexWritten(const PolyPoint&, MemoStore& store, int index) {
    char** handle = store.getSplineDirections();
    // The handle is not grown here: with room for 3 entries, indices 0 to 2 are written and index
    // 3 is skipped.
    if (index < 0 || std::size_t(index) >= handles::count<hostapi::SplineDirection>(handle))
        return;
    const hostapi::SplineDirection& entry = getDirection(index);
    std::memcpy(*handle + std::size_t(index) * sizeof entry, &entry, sizeof entry);
}

PolygonCounts SplinePolygonMemo::getSourceCounts(MemoStore& store) const {
    char** coords = store.getCoords();
    const std::size_t n = coords ? std::size_t(getHandleSize(coords)) / sizeof(hostapi::Coord) : 0;
    return PolygonCounts{std::int32_t(n), 1, 0};
}

bool SplinePolygonMemo::allocateHandles(MemoStore& store, const PolygonCounts& wanted, PolygonHandles& out) {
    if (wanted.coordinates < 1)
        return false;
    const auto n = std::size_t(wanted.coordinates);
    if (!hasNoDirections())
        handles::replace<hostapi::SplineDirection>(store.targetSplineDirections(), std::int64_t(n));
    handles::replace<hostapi::Coord>(store.targetCoords(), std::int64_t(n));
    // The coordinate pointer is taken after the replacement, since a pointer into the old handle
    // would be stale.
    return getHandles(store, wanted, out);
}

bool SplinePolygonMemo::getHandles(MemoStore& store, const PolygonCounts& wanted, PolygonHandles& out) {
    out = PolygonHandles{};
    char** coords = store.getCoords();
    if (wanted.coordinates < 1 || !coords || !*coords)
        return false;
    out.coords = reinterpret_cast<hostapi::Coord*>(*coords);
    out.coordCount = std::size_t(getHandleSize(coords)) / sizeof(hostapi::Coord);
    return true;
}

} // namespace kestrova
