#include "standin/HostOwnedValues.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace standin {
namespace {

struct Outline {
    double signedArea = 0.0;
    double perimeter = 0.0;
};

// The contour of coordinates first..last (a closed contour repeats its first coordinate as the last);
// an arc of the memo turns the edge ending at its end index. Arcs of other contours are skipped.
Outline outlineOf(const std::vector<hostapi::Coord>& coords, const std::vector<hostapi::PolygonArc>& arcs,
                  std::size_t first, std::size_t last) {
    Outline out;
    for (std::size_t i = first; i < last; ++i) {
        const hostapi::Coord& p = coords[i];
        const hostapi::Coord& q = coords[i + 1];
        out.signedArea += (p.x * q.y - q.x * p.y) / 2.0;
        const double chord = std::hypot(q.x - p.x, q.y - p.y);
        double length = chord;
        for (const hostapi::PolygonArc& arc : arcs) {
            if (std::size_t(arc.endIndex) != i + 1 || std::fabs(arc.arcAngle) < 1e-9)
                continue;
            const double angle = arc.arcAngle;
            const double radius = chord / (2.0 * std::sin(std::fabs(angle) / 2.0));
            out.signedArea += radius * radius / 2.0 * (angle - std::sin(angle));
            length = radius * std::fabs(angle);
        }
        out.perimeter += length;
    }
    return out;
}

void recomputeZone(StoredElement& stored) {
    const MemoParts& memo = stored.memo;
    const auto coords = memo.get<hostapi::Coord>(&hostapi::ElementMemo::coords);
    const auto ends = memo.get<std::int32_t>(&hostapi::ElementMemo::contourEnds);
    const auto arcs = memo.get<hostapi::PolygonArc>(&hostapi::ElementMemo::arcs);
    hostapi::ZoneRecord& zone = stored.record.zone;
    zone.polygon.coordinates = coords.empty() ? 0 : std::int32_t(coords.size() - 1);
    zone.polygon.contours = ends.empty() ? 0 : std::int32_t(ends.size() - 1);
    zone.polygon.arcs = std::int32_t(arcs.size());

    double area = 0.0, holePerimeter = 0.0;
    for (std::size_t c = 1; c < ends.size(); ++c) {
        const std::size_t first = std::size_t(std::max(ends[c - 1], 0)) + 1;
        const std::size_t last = std::size_t(std::max(ends[c], 0));
        if (last >= coords.size() || first >= last)
            continue; // ends past the coordinates count nothing
        const Outline outline = outlineOf(coords, arcs, first, last);
        if (c == 1) {
            area += std::fabs(outline.signedArea);
        } else {
            area -= std::fabs(outline.signedArea);
            holePerimeter += outline.perimeter;
        }
    }
    hostapi::ElementQuantity::Zone& q = stored.quantities.zone;
    q.area = area;
    q.holePerimeter = holePerimeter;
    q.volume = area * zone.height;
}

// The host owns a marker's point count: on store it becomes the number of whole points of the
// section line the memo holds (0 without one).
void countSectionLine(hostapi::ElementRecord& record, const MemoParts& memo) {
    const std::int16_t type = record.header.typeID;
    if (type != hostapi::elemtype::CutPlane && type != hostapi::elemtype::Elevation)
        return;
    const Bytes* line = memo.part(&hostapi::ElementMemo::sectionSegments);
    record.cutPlane.pointCount = line ? std::int32_t(line->size() / sizeof(hostapi::Coord)) : 0;
}

} // namespace

// A wall's polygon counts are those of the polygon handles of its memo (coordinates and contour ends
// after their leading entry, and arcs).
void recomputeStoredCounts(hostapi::ElementRecord& record, const MemoParts& memo) {
    if (record.header.typeID != hostapi::elemtype::Wall)
        return;
    auto entries = [&](char** hostapi::ElementMemo::*member, std::size_t size) {
        const Bytes* bytes = memo.part(member);
        return bytes ? std::int32_t(bytes->size() / size) : 0;
    };
    hostapi::PolygonCountsRecord& counts = record.wall.polygon;
    counts.coordinates = std::max(0, entries(&hostapi::ElementMemo::coords, sizeof(hostapi::Coord)) - 1);
    counts.contours = std::max(0, entries(&hostapi::ElementMemo::contourEnds, sizeof(std::int32_t)) - 1);
    counts.arcs = entries(&hostapi::ElementMemo::arcs, sizeof(hostapi::PolygonArc));
}

void recomputeHostOwned(StoredElement& stored) {
    recomputeStoredCounts(stored.record, stored.memo);
    countSectionLine(stored.record, stored.memo);
    if (stored.record.header.typeID == hostapi::elemtype::Zone)
        recomputeZone(stored);
}

} // namespace standin
