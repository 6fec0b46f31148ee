// The element database's connected elements and the decomposition of poly-roofs into single-plane roofs.
#include <algorithm>

#include "standin/ElementDatabase.h"
#include "standin/HostOwnedValues.h"

namespace standin {

using hostapi::Result;
namespace err = hostapi::err;

// Matches are appended to what out already holds. Only skylights are looked up; another type on a
// known element succeeds and adds nothing.
Result ElementDatabase::connectedElements(const hostapi::Guid& guid, std::int16_t typeID,
                                          std::vector<hostapi::Guid>& out) {
    if (!elements_.count(guid))
        return err::General;
    if (typeID == hostapi::elemtype::Skylight)
        if (const OpeningIndex::Openings* openings = elements_.openingsOf(guid))
            for (const auto& [g, type] : *openings)
                if (type == typeID)
                    out.push_back(g);
    return err::NoError;
}

void ElementDatabase::addDecompositionPart(const hostapi::Guid& guid, hostapi::ElementRecord part, MemoParts memo,
                                           std::optional<hostapi::ElementPartId> id) {
    // Counts the parts already held, including those given an explicit id. With one part present,
    // the next default id is {2, 2}.
    const std::int32_t n = std::int32_t(extraParts_[guid].size()) + 1;
    extraParts_[guid].push_back({std::move(part), std::move(memo), id.value_or(hostapi::ElementPartId{2, n})});
}

// Hands the decomposer one plane per pivot edge, then the parts added by addDecompositionPart. The
// first answer other than NoError stops the walk and is returned.
Result ElementDatabase::decompose(const hostapi::Guid& guid, hostapi::ElementDecomposer& decomposer) {
    using M = hostapi::ElementMemo;
    auto it = elements_.find(guid);
    if (it == elements_.end() || it->second.record.header.typeID != hostapi::elemtype::Roof ||
        it->second.record.roof.roofClass != 1)
        return err::General;
    const StoredElement& roof = it->second;
    // The memo is lent for the length of the call: it is built anew for each part and freed as
    // soon as generatePart returns, whatever the answer.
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
        // The plane starts as a copy of the whole roof, so the Guid is cleared to keep it from
        // passing as the stored element.
        plane.header.guid = hostapi::Guid{};
        plane.header.hasMemo = true;
        hostapi::RoofRecord& r = plane.roof;
        r.roofClass = 0;
        // Entry i belongs to the edge that starts at coordinate i. A missing entry falls back to a
        // default PivotEdge, so the plane is still delivered.
        const hostapi::PivotEdge entry = i < edges.size() ? edges[i] : hostapi::PivotEdge{};
        r.pitch = entry.pitch;
        r.side = entry.side;
        r.pivotBegin = pivots[i];
        r.pivotEnd = pivots[i + 1];
        // The counts copied from the poly-roof are dropped before recomputing, which is given only
        // the shared contour parts.
        r.pivotPolygon = r.contour = hostapi::PolygonCountsRecord{};
        recomputeStoredCounts(plane, contour);
        // Planes are numbered {1, 1}, {1, 2} and so on, apart from the default ids of added parts,
        // which start with 2.
        if (const Result answer = hand(hostapi::ElementPartId{1, ++number}, plane, contour); answer != err::NoError)
            return answer;
    }
    // Uses find because indexing would create an empty entry for a roof without added parts.
    if (auto extra = extraParts_.find(guid); extra != extraParts_.end()) {
        for (const auto& [record, parts, id] : extra->second)
            if (const Result answer = hand(id, record, parts); answer != err::NoError)
                return answer;
    }
    return err::NoError;
}

} // namespace standin
