#include "elements/PrimitiveCollect.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "Src/Environment/Host.h"
#include "Src/Environment/HostRequests.h"
#include "Src/Environment/Memory.h"
#include "Src/Environment/String.h"
#include "elements/Element.h"
#include "elements/PolygonMemo.h"
#include "hostapi/Elements.h"
#include "libraryparts/PrimitiveArc.h"
#include "libraryparts/PrimitiveHatch.h"
#include "libraryparts/PrimitiveLine.h"
#include "libraryparts/PrimitivePoint.h"
#include "libraryparts/PrimitivePolygon.h"
#include "libraryparts/PrimitiveText.h"
#include "model/Views.h"

namespace kestrova {
namespace {

namespace primkind = hostapi::primkind;

constexpr double ArcTolerance = 1e-5;

// The process-wide state of the collection under way; collector is null outside one.
struct Collection {
    PrimitiveList* collector = nullptr;
    hostapi::PrimitiveFillRecord hatchRecord;
    bool inHatch = false;
    bool hatchValid = false;
    bool inFillLines = false;
    bool includeFillLines = false;
};
Collection collection;

void clearHatchRecord() {
    std::memset(static_cast<void*>(&collection.hatchRecord), 0, sizeof collection.hatchRecord);
}

// Ends the collection however the call leaves.
struct CollectionScope {
    CollectionScope(PrimitiveList& list, bool includeFillLines) {
        collection.collector = &list;
        clearHatchRecord();
        collection.inHatch = collection.hatchValid = collection.inFillLines = false;
        collection.includeFillLines = includeFillLines;
    }
    CollectionScope(const CollectionScope&) = delete;
    CollectionScope& operator=(const CollectionScope&) = delete;
    ~CollectionScope() {
        collection.collector = nullptr;
        collection.inHatch = collection.hatchValid = collection.inFillLines = false;
    }
};

// The size of a host pointer block; 0 for null or for a pointer that is no block.
std::size_t blockBytes(const void* block) {
    if (!block)
        return 0;
    try {
        return std::size_t(getPointerSize(block));
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

template <class T> std::size_t blockEntries(const void* block) {
    return blockBytes(block) / sizeof(T);
}

// The 8-bit text of a block up to its first 0; bytes that are not UTF-8 are read as Latin-1.
String text8Of(const void* block) {
    const auto* text = static_cast<const char*>(block);
    const std::size_t size = blockBytes(block);
    const std::size_t n = text ? std::size_t(std::find(text, text + size, '\0') - text) : 0;
    if (n == 0)
        return String();
    if (String::isWellFormed(text, int(n)))
        return String(text, int(n));
    hostapi::UniString units;
    units.units.assign(reinterpret_cast<const unsigned char*>(text), reinterpret_cast<const unsigned char*>(text) + n);
    return String(units);
}

// The 16-bit text of a block up to its first 0 unit.
String text16Of(const void* block) {
    const std::size_t units = blockEntries<unsigned short>(block);
    const auto* text = static_cast<const unsigned short*>(block);
    const std::size_t n = units ? std::size_t(std::find(text, text + units, 0) - text) : 0;
    return n ? String(text, unsigned(n * 2)) : String();
}

CadPoint pointOf(const hostapi::Coord& c) {
    return CadPoint(c.x, c.y, 0.0);
}

std::shared_ptr<Primitive> makeText(const hostapi::PrimitiveTextRecord& record, const void* text8, const void* text16) {
    const String text = text16 ? text16Of(text16) : text8Of(text8);
    return std::make_shared<PrimitiveText>(record, text, AttributeIndex(record.header.lineType), true);
}

std::shared_ptr<Primitive> makePolyline(const hostapi::PrimitivePolylineRecord& record, const void* coordBlock,
                                        const void* arcBlock) {
    const std::int64_t n = record.coordCount;
    if (!coordBlock || n <= 0)
        return nullptr;
    const auto* coords = static_cast<const hostapi::Coord*>(coordBlock);
    if (std::int64_t(blockEntries<hostapi::Coord>(coordBlock)) < n + 1)
        return nullptr; // the count reaches past the coordinates
    const auto* arcs = static_cast<const hostapi::PolygonArc*>(arcBlock);
    const std::size_t arcCount =
        record.arcCount > 0 ? std::min(blockEntries<hostapi::PolygonArc>(arcBlock), std::size_t(record.arcCount)) : 0;
    const AttributeIndex pen(record.header.pen), lineType(record.header.lineType);
    if (n == 1)
        return std::make_shared<PrimitivePoint>(pointOf(coords[1]), 0, pen, true, false);
    if (n == 2) {
        if (arcCount == 0 || std::fabs(arcs[0].arcAngle) <= ArcTolerance)
            return std::make_shared<PrimitiveLine>(pointOf(coords[1]), pointOf(coords[2]), 0, pen, lineType, true,
                                                   false);
        const CadArc arc(pointOf(coords[1]), PolyPoint(coords[2], arcs[0].arcAngle, 0));
        return std::make_shared<PrimitiveArc>(arc, 0, pen, lineType, true, false);
    }
    // Vertex i takes the angle of the first arc from i - 1 to i.
    std::vector<double> sweeps(std::size_t(n) + 1, 0.0);
    std::vector<bool> given(std::size_t(n) + 1, false);
    for (std::size_t a = 0; a < arcCount; ++a) {
        const hostapi::PolygonArc& arc = arcs[a];
        if (arc.endIndex >= 2 && arc.endIndex <= n && arc.begIndex == arc.endIndex - 1 &&
            !given[std::size_t(arc.endIndex)]) {
            given[std::size_t(arc.endIndex)] = true;
            sweeps[std::size_t(arc.endIndex)] = arc.arcAngle;
        }
    }
    CadPolygon polygon(int(n), 0, false);
    for (std::int64_t i = 1; i <= n; ++i)
        polygon.push_back(new PolyPoint(coords[i], sweeps[std::size_t(i)], 0));
    polygon.renumberVertices(true);
    return std::make_shared<PrimitivePolygon>(record, polygon, true, false);
}

std::shared_ptr<Primitive> makeTriangle(const hostapi::PrimitiveTriangleRecord& record) {
    CadPolygon polygon(3, 0, true);
    for (const hostapi::Coord& corner : record.corners)
        polygon.push_back(new PolyPoint(corner, 0.0, 0));
    polygon.renumberVertices(true);
    return std::make_shared<PrimitivePolygon>(record, polygon, true, false);
}

// A host handle with a copy of a block's bytes, freed with the holder.
struct HandleCopy {
    char** handle = nullptr;
    HandleCopy(const void* block, std::size_t bytes) {
        if (block)
            pointerToHandle(block, &handle, int(bytes));
    }
    HandleCopy(const HandleCopy&) = delete;
    HandleCopy& operator=(const HandleCopy&) = delete;
    ~HandleCopy() { freeHandle(&handle); }
};

std::shared_ptr<Primitive> makePolygon(const hostapi::PrimitivePolygonRecord& record, const void* coordBlock,
                                       const void* endBlock, const void* arcBlock) {
    if (!coordBlock || !endBlock || record.coordCount < 1 || record.contourCount < 1)
        return nullptr;
    const std::size_t coordBytes = blockBytes(coordBlock), endBytes = blockBytes(endBlock);
    if (coordBytes / sizeof(hostapi::Coord) < std::size_t(record.coordCount) + 1 ||
        endBytes / sizeof(std::int32_t) < std::size_t(record.contourCount) + 1)
        return nullptr; // the counts reach past the data
    const HandleCopy coords(coordBlock, coordBytes);
    const HandleCopy ends(endBlock, endBytes);
    const HandleCopy arcs(record.arcCount > 0 ? arcBlock : nullptr, blockBytes(arcBlock));
    PolygonConstructor constructor;
    std::unique_ptr<CadPolygon> polygon(
        constructor.makePolygon(PolygonCounts{record.coordCount, record.contourCount, record.arcCount}, coords.handle,
                                ends.handle, arcs.handle));
    if (!polygon || polygon->getVertexCount() < 2)
        return nullptr;
    if (polygon->isClosed() && collection.inHatch && collection.hatchValid) {
        if (collection.hatchRecord.distortion != 0)
            return std::make_shared<PrimitiveDistortedHatch>(record, collection.hatchRecord, *polygon, true, false);
        return std::make_shared<PrimitiveHatch>(record, collection.hatchRecord, *polygon, true, false);
    }
    if (polygon->getVertexCount() == 2)
        return std::make_shared<PrimitiveLine>(*(*polygon)[0], *(*polygon)[1], 0, AttributeIndex(record.header.pen),
                                               AttributeIndex(record.header.lineType), true, false);
    return std::make_shared<PrimitivePolygon>(record, *polygon, AttributeIndex(0), true, false);
}

// The record behind a header of the given kind.
template <class R> const R& recordOf(const hostapi::PrimitiveHeader* header) {
    return *reinterpret_cast<const R*>(header);
}

} // namespace

namespace {

// One host primitive into the collection; may throw.
void collect(const hostapi::PrimitiveHeader* header, const void* data1, const void* data2, const void* data3) {
    std::shared_ptr<Primitive> made;
    switch (header->kind) {
    case primkind::Hotspot:
        made = std::make_shared<PrimitivePoint>(recordOf<hostapi::PrimitiveHotspotRecord>(header), true, false);
        break;
    case primkind::Line:
        made = std::make_shared<PrimitiveLine>(recordOf<hostapi::PrimitiveLineRecord>(header), true, false);
        break;
    case primkind::Arc:
        made = std::make_shared<PrimitiveArc>(recordOf<hostapi::PrimitiveArcRecord>(header), true, false);
        break;
    case primkind::Text:
        made = makeText(recordOf<hostapi::PrimitiveTextRecord>(header), data1, data2);
        break;
    case primkind::Polyline:
        made = makePolyline(recordOf<hostapi::PrimitivePolylineRecord>(header), data1, data3);
        break;
    case primkind::Triangle:
        made = makeTriangle(recordOf<hostapi::PrimitiveTriangleRecord>(header));
        break;
    case primkind::Polygon:
        made = makePolygon(recordOf<hostapi::PrimitivePolygonRecord>(header), data1, data2, data3);
        break;
    case primkind::HatchStart:
        collection.inHatch = true;
        collection.hatchValid = data1 != nullptr;
        if (data1)
            collection.hatchRecord = *static_cast<const hostapi::PrimitiveFillRecord*>(data1);
        break;
    case primkind::HatchEnd:
        collection.inHatch = collection.hatchValid = false;
        break;
    case primkind::FillLinesStart:
        collection.inFillLines = true;
        break;
    case primkind::FillLinesEnd:
        collection.inFillLines = false;
        break;
    default:
        break;
    }
    if (made && (!collection.inFillLines || collection.includeFillLines)) {
        made->hatchLine = collection.inFillLines;
        made->insideFill = collection.inHatch;
        collection.collector->push_back(std::move(made));
    }
}

} // namespace

hostapi::Result collectShapePrimitive(const hostapi::PrimitiveHeader* header, const void* data1, const void* data2,
                                      const void* data3) {
    if (!collection.collector)
        return hostapi::err::PrimitiveCallback;
    if (!header)
        return hostapi::err::NoError;
    // Nothing thrown crosses back into the host: a primitive that cannot be made ends the stream.
    try {
        collect(header, data1, data2, data3);
    } catch (...) {
        return hostapi::err::General;
    }
    return hostapi::err::NoError;
}

bool Element::collectPrimitives(PrimitiveList& list, bool includeFillLines) const {
    if (Host::instance().getProject())
        if (Plan* plan = Host::instance().getPlan())
            Host::instance().activateDrawing(plan);
    const CollectionScope scope(list, includeFillLines);
    try {
        hostapi::ElementHeader header = link.makeHostHeader();
        return host::elementService(hostapi::code::ShapePrimitives, &header,
                                    reinterpret_cast<void*>(&collectShapePrimitive)) == hostapi::err::NoError;
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace kestrova
