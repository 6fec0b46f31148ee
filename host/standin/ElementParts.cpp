// The element database's connected elements, the decomposition of poly-roofs into single-plane roofs,
// and the values the host owns and recomputes when a roof or slab is stored.
#include <algorithm>
#include <cstring>

#include "standin/ElementDatabase.h"

namespace standin {
namespace {

using hostapi::Result;
namespace err = hostapi::err;

constexpr std::uint16_t CoreFaceBit = 0x20;

template <class T> std::size_t entries(const MemoParts& memo, char** hostapi::ElementMemo::*member) {
    const Bytes* bytes = memo.part(member);
    return bytes ? bytes->size() / sizeof(T) : 0;
}

// Counts from the polygon handles: the placeholder coordinate and the leading contour end are not counted.
hostapi::PolygonCountsRecord countsOf(const MemoParts& memo, char** hostapi::ElementMemo::*coords,
                                      char** hostapi::ElementMemo::*ends, char** hostapi::ElementMemo::*arcs) {
    const std::size_t c = entries<hostapi::Coord>(memo, coords);
    const std::size_t e = entries<std::int32_t>(memo, ends);
    return hostapi::PolygonCountsRecord{c > 0 ? std::int32_t(c - 1) : 0, e > 0 ? std::int32_t(e - 1) : 0,
                                        std::int32_t(entries<hostapi::PolygonArc>(memo, arcs))};
}

hostapi::PolygonCountsRecord contourCounts(const MemoParts& memo) {
    using M = hostapi::ElementMemo;
    return countsOf(memo, &M::coords, &M::contourEnds, &M::arcs);
}

} // namespace

void ElementDatabase::recomputeOwned(hostapi::ElementRecord& record, const MemoParts& memo) const {
    using M = hostapi::ElementMemo;
    if (record.header.typeID == hostapi::elemtype::Roof) {
        hostapi::RoofRecord& r = record.roof;
        if (r.roofClass == 1) {
            r.contour = contourCounts(memo);
            r.pivotPolygon = countsOf(memo, &M::pivotCoords, &M::pivotContourEnds, &M::pivotArcs);
        } else {
            r.polygon = contourCounts(memo);
        }
        return;
    }
    if (record.header.typeID != hostapi::elemtype::Slab)
        return;
    hostapi::SlabRecord& s = record.slab;
    s.polygon = contourCounts(memo);
    std::vector<hostapi::CompositeSkin> cores;
    if (s.structureKind == 1 && attributes_) {
        const std::int16_t index = std::int16_t(s.composite < 0 ? -s.composite : s.composite);
        if (const AttributeEntry* entry = attributes_->find(5, index)) {
            cores.resize(entry->definitions.skins.size() / sizeof(hostapi::CompositeSkin));
            if (!cores.empty())
                std::memcpy(cores.data(), entry->definitions.skins.data(), cores.size() * sizeof cores[0]);
        }
    }
    // The consecutive cores with the core-face bit, from the first or from the last.
    auto faceCores = [&](bool fromLast) {
        double sum = 0.0;
        for (std::size_t k = 0; k < cores.size(); ++k) {
            const hostapi::CompositeSkin& core = cores[fromLast ? cores.size() - 1 - k : k];
            if (!(core.flags & CoreFaceBit))
                break;
            sum += core.thickness;
        }
        return sum;
    };
    switch (s.referencePlane) {
    case 1:
        s.topDistance = faceCores(false);
        break;
    case 2:
        s.topDistance = s.structureKind == 1 ? s.thickness - faceCores(true) : 0.0;
        break;
    case 3:
        s.topDistance = s.thickness;
        break;
    default:
        s.topDistance = 0.0;
        break;
    }
}

Result ElementDatabase::connectedElements(const hostapi::Guid& guid, std::int16_t typeID,
                                          std::vector<hostapi::Guid>& out) {
    if (!elements_.count(guid))
        return err::General;
    if (typeID == hostapi::elemtype::Skylight)
        for (const auto& [g, stored] : elements_)
            if (stored.record.header.typeID == typeID && stored.record.skylight.owner == guid)
                out.push_back(g);
    return err::NoError;
}

void ElementDatabase::addDecompositionPart(const hostapi::Guid& guid, hostapi::ElementRecord part, MemoParts memo) {
    extraParts_[guid].emplace_back(std::move(part), std::move(memo));
}

Result ElementDatabase::decompose(const hostapi::Guid& guid, hostapi::ElementDecomposer& decomposer) {
    using M = hostapi::ElementMemo;
    auto it = elements_.find(guid);
    if (it == elements_.end() || it->second.record.header.typeID != hostapi::elemtype::Roof ||
        it->second.record.roof.roofClass != 1)
        return err::General;
    const StoredElement& roof = it->second;
    auto hand = [&](const hostapi::ElementPartId& id, const hostapi::ElementRecord& record, const MemoParts& parts) {
        hostapi::ElementMemo memo;
        writeMemoRecord(*memory_, parts, hostapi::memomask::All, memo);
        const Result answer = decomposer.generatePart(id, record, memo);
        freeMemoRecord(*memory_, memo);
        return answer;
    };

    // The contour's polygon handles go with every plane.
    MemoParts contour;
    for (char** M::*member : {&M::coords, &M::contourEnds, &M::arcs, &M::vertexIds})
        if (const Bytes* bytes = roof.memo.part(member))
            contour.setPart(member, *bytes);
    const std::vector<hostapi::Coord> pivots = roof.memo.get<hostapi::Coord>(&M::pivotCoords);
    const std::vector<std::int32_t> ends = roof.memo.get<std::int32_t>(&M::pivotContourEnds);
    const std::vector<hostapi::PivotEdge> edges = roof.memo.get<hostapi::PivotEdge>(&M::pivotEdges);
    // The first contour runs from coordinate 1 to its end (its last repeats its first).
    const std::size_t last = ends.size() > 1 && ends[1] > 0 ? std::min(std::size_t(ends[1]), pivots.size() - 1)
                             : pivots.empty()               ? 0
                                                            : pivots.size() - 1;
    std::int32_t number = 0;
    for (std::size_t i = 1; i < last; ++i) {
        hostapi::ElementRecord plane = roof.record;
        plane.header.guid = hostapi::Guid{};
        plane.header.hasMemo = true;
        hostapi::RoofRecord& r = plane.roof;
        r.roofClass = 0;
        const hostapi::PivotEdge entry = i < edges.size() ? edges[i] : hostapi::PivotEdge{};
        r.pitch = entry.pitch;
        r.side = entry.side;
        r.pivotBegin = pivots[i];
        r.pivotEnd = pivots[i + 1];
        r.polygon = contourCounts(contour);
        r.pivotPolygon = r.contour = hostapi::PolygonCountsRecord{};
        if (const Result answer = hand(hostapi::ElementPartId{1, ++number}, plane, contour); answer != err::NoError)
            return answer;
    }
    if (auto extra = extraParts_.find(guid); extra != extraParts_.end()) {
        std::int32_t n = 0;
        for (const auto& [record, parts] : extra->second)
            if (const Result answer = hand(hostapi::ElementPartId{2, ++n}, record, parts); answer != err::NoError)
                return answer;
    }
    return err::NoError;
}

} // namespace standin
