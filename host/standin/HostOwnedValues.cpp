/*
 * Derives the values of a stored element that follow from its memo handles and, for composite
 * slabs, from the attribute table, overwriting whatever the record held. recomputeHostOwned is the
 * full pass: polygon counts, a marker's points, then zone or slab figures by element type.
 * recountOnLoad runs only the polygon counts over a whole element map and reports which records
 * had stated something else. Results are computed from the memo, the attributes and inputs such as
 * height and thickness, not from earlier results, so repeating a pass changes nothing.
 */
#include "standin/HostOwnedValues.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <vector>

namespace standin {
namespace {

// The area is positive for a contour running counterclockwise and negative for a clockwise one;
// callers take the absolute value where direction must not matter.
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
        // Shoelace term of one edge; the terms add up to the area only because the contour is
        // closed. The unit square from (0,0) counterclockwise gives 0 + 0.5 + 0.5 + 0 = 1.
        out.signedArea += (p.x * q.y - q.x * p.y) / 2.0;
        const double chord = std::hypot(q.x - p.x, q.y - p.y);
        double length = chord;
        for (const hostapi::PolygonArc& arc : arcs) {
            // An arc belongs to the edge whose end coordinate it names, hence i + 1. A nearly zero
            // angle leaves the edge straight, which also keeps the radius division below away from
            // zero.
            if (std::size_t(arc.endIndex) != i + 1 || std::fabs(arc.arcAngle) < 1e-9)
                continue;
            const double angle = arc.arcAngle;
            const double halfSine = std::sin(std::fabs(angle) / 2.0);
            if (std::fabs(halfSine) < 1e-12)
                continue; // a full turn has no circle through the chord
            // Half the chord is the radius times the sine of half the angle. A chord of 2 turned
            // by pi gives radius 1, a segment area of pi / 2 and a length of pi.
            const double radius = chord / (2.0 * halfSine);
            // The angle keeps its sign here, so a counterclockwise arc adds its circular segment
            // and a clockwise one takes it away, matching the sign of the shoelace terms.
            out.signedArea += radius * radius / 2.0 * (angle - std::sin(angle));
            length = radius * std::fabs(angle);
        }
        out.perimeter += length;
    }
    return out;
}

// Needs the whole stored element because it writes both the record's polygon counts and the
// separate quantities.
void recomputeZone(StoredElement& stored) {
    const MemoParts& memo = stored.memo;
    const auto coords = memo.get<hostapi::Coord>(&hostapi::ElementMemo::coords);
    const auto ends = memo.get<std::int32_t>(&hostapi::ElementMemo::contourEnds);
    const auto arcs = memo.get<hostapi::PolygonArc>(&hostapi::ElementMemo::arcs);
    hostapi::ZoneRecord& zone = stored.record.zone;
    // Entry 0 is a leading entry, not a point, so it is not counted. The empty test comes first
    // because size() - 1 would wrap around on an empty list.
    zone.polygon.coordinates = coords.empty() ? 0 : std::int32_t(coords.size() - 1);
    zone.polygon.contours = ends.empty() ? 0 : std::int32_t(ends.size() - 1);
    zone.polygon.arcs = std::int32_t(arcs.size());

    double area = 0.0, holePerimeter = 0.0;
    for (std::size_t c = 1; c < ends.size(); ++c) {
        // A contour starts right after the end of the one before: ends {0, 5, 10} give coordinates
        // 1..5 and 6..10. Negative ends are clamped to 0 so that the unsigned conversion cannot
        // turn them into huge indexes.
        const std::size_t first = std::size_t(std::max(ends[c - 1], 0)) + 1;
        const std::size_t last = std::size_t(std::max(ends[c], 0));
        if (last >= coords.size() || first >= last)
            continue; // ends past the coordinates count nothing
        const Outline outline = outlineOf(coords, arcs, first, last);
        // The first contour is the outer boundary and later ones are holes. Absolute areas make
        // the result independent of the direction in which each was drawn.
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
    // The integer division drops an incomplete point at the end of the handle.
    record.cutPlane.pointCount = line ? std::int32_t(line->size() / sizeof(hostapi::Coord)) : 0;
}

// The counts of polygon handles: coordinates and contour ends after their leading entry, and arcs.
hostapi::PolygonCountsRecord countsOf(const MemoParts& memo, char** hostapi::ElementMemo::*coords,
                                      char** hostapi::ElementMemo::*ends, char** hostapi::ElementMemo::*arcs) {
    auto entries = [&](char** hostapi::ElementMemo::*member, std::size_t size) {
        const Bytes* bytes = memo.part(member);
        return bytes ? std::int32_t(bytes->size() / size) : 0;
    };
    // A missing handle counts 0 entries, and 0 - 1 is raised back to 0. Arcs have no leading
    // entry, so 6 coordinates, 2 ends and 1 arc give 5, 1 and 1.
    return hostapi::PolygonCountsRecord{std::max(0, entries(coords, sizeof(hostapi::Coord)) - 1),
                                        std::max(0, entries(ends, sizeof(std::int32_t)) - 1),
                                        entries(arcs, sizeof(hostapi::PolygonArc))};
}

hostapi::PolygonCountsRecord polygonCounts(const MemoParts& memo) {
    using M = hostapi::ElementMemo;
    return countsOf(memo, &M::coords, &M::contourEnds, &M::arcs);
}

// A slab's distance from its reference plane up to its top: location 0 gives 0, 3 the thickness, 1 the
// composite's consecutive cores with the core-face bit (0x20) from the first, 2 the thickness less those
// from the last; a basic slab on a core face gives 0.
void recomputeSlabTop(hostapi::SlabRecord& slab, const AttributeTable* attributes) {
    constexpr std::uint16_t CoreFaceBit = 0x20;
    std::vector<hostapi::CompositeSkin> cores;
    const bool composite = slab.structureKind == 1;
    if (composite && attributes) {
        // A composite index may be stored negative; the lookup uses its magnitude.
        const std::int16_t index = std::int16_t(slab.composite < 0 ? -slab.composite : slab.composite);
        if (const AttributeEntry* entry = attributes->find(5, index)) {
            // The definition holds the skins as raw bytes, so whole records are copied into typed
            // ones. Without a table, an entry or skins the list stays empty and faceCores gives 0.
            cores.resize(entry->definitions.skins.size() / sizeof(hostapi::CompositeSkin));
            if (!cores.empty())
                std::memcpy(cores.data(), entry->definitions.skins.data(), cores.size() * sizeof cores[0]);
        }
    }
    // Adds thicknesses from one side until the first skin without the bit. With skins 0.02, 0.20
    // and 0.03 of which only the outer two carry it, the sum is 0.02 from the first and 0.03 from
    // the last.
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
    switch (slab.referencePlane) {
    case 1:
        slab.topDistance = faceCores(false);
        break;
    case 2:
        // The composite test is needed: a basic slab has no cores, and the subtraction would give
        // its full thickness instead of 0.
        slab.topDistance = composite ? slab.thickness - faceCores(true) : 0.0;
        break;
    case 3:
        slab.topDistance = slab.thickness;
        break;
    default:
        slab.topDistance = 0.0;
        break;
    }
}

} // namespace

// Dispatches on the element type and leaves other types untouched. Zones are among those: their
// counts are set in recomputeZone together with the area.
void recomputeStoredCounts(hostapi::ElementRecord& record, const MemoParts& memo) {
    using M = hostapi::ElementMemo;
    switch (record.header.typeID) {
    case hostapi::elemtype::Wall:
        record.wall.polygon = polygonCounts(memo);
        break;
    case hostapi::elemtype::Slab:
        record.slab.polygon = polygonCounts(memo);
        break;
    case hostapi::elemtype::Roof:
        // A roof of class 1 has two polygons from two sets of handles; for other classes the main
        // handles fill the single polygon and the pivot handles are not read.
        if (record.roof.roofClass == 1) {
            record.roof.contour = polygonCounts(memo);
            record.roof.pivotPolygon = countsOf(memo, &M::pivotCoords, &M::pivotContourEnds, &M::pivotArcs);
        } else {
            record.roof.polygon = polygonCounts(memo);
        }
        break;
    default:
        break;
    }
}

std::vector<hostapi::Guid> recountOnLoad(ElementMap& elements) {
    using C = hostapi::PolygonCountsRecord;
    // Collects the five count records in a fixed order whatever the element type, so before and
    // after can be compared index by index. Counts the recompute did not touch compare equal.
    const auto stated = [](const hostapi::ElementRecord& r) {
        return std::vector<C>{r.wall.polygon, r.slab.polygon, r.roof.polygon, r.roof.contour, r.roof.pivotPolygon};
    };
    std::vector<hostapi::Guid> replaced;
    for (auto& [guid, stored] : elements) {
        const std::vector<C> before = stated(stored.record);
        recomputeStoredCounts(stored.record, stored.memo);
        const std::vector<C> after = stated(stored.record);
        bool given = false, differ = false;
        for (std::size_t k = 0; k < before.size(); ++k) {
            given = given || !(before[k] == C{});
            differ = differ || !(before[k] == after[k]);
        }
        // Counts that were all zero are filled in without being reported: {0, 0, 0} becoming {5,
        // 1, 0} is silent, while {4, 1, 0} becoming {5, 1, 0} lists the element. The record is
        // updated in either case.
        if (given && differ)
            replaced.push_back(guid);
    }
    return replaced;
}

// With a null attribute table a composite slab counts as having no core faces, so its top distance
// is 0 for location 1 and the full thickness for location 2.
void recomputeHostOwned(StoredElement& stored, const AttributeTable* attributes) {
    recomputeStoredCounts(stored.record, stored.memo);
    countSectionLine(stored.record, stored.memo);
    if (stored.record.header.typeID == hostapi::elemtype::Zone)
        recomputeZone(stored);
    if (stored.record.header.typeID == hostapi::elemtype::Slab)
        recomputeSlabTop(stored.record.slab, attributes);
}

} // namespace standin
