#pragma once
// The stand-in's 2D shape primitives of elements: per element Guid, the primitives its drawing is made
// of, in drawing order. 'ESPR' (element family) streams them to the add-on's receiver: the kinds 1 to
// 7 and 10 to 13, one callback each (through the host's scheduler, so logged and nested), the data
// in host pointer blocks made for the call and freed after it; the receiver's first answer other
// than 0 ends the stream and is the request's answer.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "hostapi/Elements.h"
#include "hostapi/Primitives.h"

namespace standin {

class Host;
class Memory;

struct ShapePrimitive {
    // The kind's record. A record of kinds 1 to 7 is delivered with its own kind in the header; a
    // header alone stands for the markers (10 to 13) and is delivered only with one of their kinds.
    using Record =
        std::variant<hostapi::PrimitiveHeader, hostapi::PrimitiveHotspotRecord, hostapi::PrimitiveLineRecord,
                     hostapi::PrimitiveArcRecord, hostapi::PrimitiveTextRecord, hostapi::PrimitivePolylineRecord,
                     hostapi::PrimitiveTriangleRecord, hostapi::PrimitivePolygonRecord>;
    ShapePrimitive() = default;
    template <class R> explicit ShapePrimitive(const R& kindRecord) : record(kindRecord) {}

    Record record;
    // Polylines and polygons: coordinates as handed out (entry 0 unused), contour ends, arcs; an
    // empty list is handed out as a null pointer.
    std::vector<hostapi::Coord> coords;
    std::vector<std::int32_t> contourEnds;
    std::vector<hostapi::PolygonArc> arcs;
    // Texts: the 8-bit and the 16-bit text (each handed out with a closing 0, or null when absent).
    std::optional<std::string> text8;
    std::optional<std::u16string> text16;
    // Hatch starts: the fill record (null when absent).
    std::optional<hostapi::PrimitiveFillRecord> fill;

    // The kind delivered: the record's own, or the header's for a marker.
    std::int32_t kind() const;
};

class ShapePrimitives {
public:
    void set(const hostapi::Guid& element, std::vector<ShapePrimitive> primitives) {
        primitives_[element] = std::move(primitives);
    }
    const std::vector<ShapePrimitive>* of(const hostapi::Guid& element) const;
    // Streams the element's primitives to the receiver (on behalf of the add-on owner, through the
    // element database's scheduler), the data in blocks of the memory.
    hostapi::Result stream(Memory& memory, const hostapi::Guid& element, hostapi::ShapePrimitiveProc receiver,
                           const void* owner);
    void reset() { primitives_.clear(); }

private:
    std::map<hostapi::Guid, std::vector<ShapePrimitive>> primitives_;
};

// The process-wide fixtures (cleared by resetElementAreas).
ShapePrimitives& shapePrimitives();
void installShapePrimitiveRequests(Host& host);

} // namespace standin
