#include "elements/SplinePolygonMemo.h"

#include <cstring>

#include "Src/Environment/Memory.h"

namespace kestrova {
namespace {

std::size_t directionCount(char** handle) {
    return handle && *handle ? std::size_t(getHandleSize(handle)) / sizeof(hostapi::SplineDirection) : 0;
}

void replaceHandle(char*** member, std::size_t bytes) {
    if (*member)
        freeHandle(member);
    *member = allocateHandle(int(bytes));
    if (!*member)
        throwMemoryError();
}

} // namespace

PolyPoint* SplinePolygonMemo::makeVertex(MemoStore& store, int index, const CadPoint& point, int id, double) {
    char** directions = store.getSplineDirections();
    hostapi::SplineDirection entry;
    if (index >= 0 && std::size_t(index) < directionCount(directions))
        std::memcpy(&entry, *directions + std::size_t(index) * sizeof entry, sizeof entry);
    auto* vertex = new SplinePoint(point, &entry);
    vertex->setId(id);
    return vertex;
}

void SplinePolygonMemo::vertexWritten(const PolyPoint& vertex, MemoStore& store, int index) {
    char** directions = store.getSplineDirections();
    if (index < 0 || std::size_t(index) >= directionCount(directions))
        return;
    const auto* spline = dynamic_cast<const SplinePoint*>(&vertex);
    const hostapi::SplineDirection entry = spline ? spline->getDirectionEntry() : hostapi::SplineDirection{};
    std::memcpy(*directions + std::size_t(index) * sizeof entry, &entry, sizeof entry);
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
        replaceHandle(store.targetSplineDirections(), n * sizeof(hostapi::SplineDirection));
    replaceHandle(store.targetCoords(), n * sizeof(hostapi::Coord));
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
