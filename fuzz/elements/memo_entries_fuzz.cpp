// Memo records built from arbitrary bytes for the readers that split a handle into entries: mesh level
// coordinates and ends, dimension entries, spline directions (with the spline's coordinates), a marker's
// section line with its point count, the five curtain-wall part arrays and a segment's contour in the
// curtain-wall block. Each handle is exactly as large as its bytes, so ASan sees any read past one; nothing
// may crash, and what is read must fit the handles: level entries only from the coordinates handle, one
// point per whole dimension entry, one vertex per whole coordinate, a section line of the count's points
// only when the handle holds them, one part per whole part entry.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "FuzzHost.h"
#include "HandleBytes.h"
#include "Src/Environment/Memory.h"
#include "elements/CurtainWallParts.h"
#include "elements/DimensionMemo.h"
#include "elements/ElementMemoStore.h"
#include "elements/Mesh.h"
#include "elements/SectionLineMemo.h"
#include "elements/SplinePolygonMemo.h"

namespace {

template <class Part> class Loose : public Part {
public:
    void fetch(std::uint64_t, kestrova::MemoStore*&) override {}
};

class Spline : public Loose<kestrova::SplinePolygonMemo> {
public:
    bool hasNoDirections() const override { return false; }
};

class SectionLine : public Loose<kestrova::SectionLineMemo> {
public:
    explicit SectionLine(std::int32_t count) : count(count) {}
    kestrova::PolygonCounts getCountRecord() const override { return {count, 0, 0}; }

private:
    std::int32_t count;
};

// A part list of no element: its parts are made without a drawing.
template <class List> class LooseParts : public Loose<List> {
public:
    const kestrova::ElementLink& getLink() const override { return link; }

private:
    kestrova::ElementLink link;
};

std::size_t entries(char** handle, std::size_t size) {
    return handle ? std::size_t(kestrova::getHandleSize(handle)) / size : 0;
}

// Reads the list from the store, checks one part per whole entry, and writes it back.
template <class List, class Entry> void readParts(kestrova::ElementMemoStore& store, char** handle) {
    LooseParts<List> parts;
    parts.readFrom(store);
    if (parts.getPartCount() != entries(handle, sizeof(Entry)))
        std::abort();
    kestrova::ElementMemoStore written;
    parts.writeTo(written);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzhost::install();
    HandleBytes in(data, size, 2);
    kestrova::ElementMemoStore store;
    hostapi::ElementMemo& record = store.getTarget();
    record.meshLevelCoords = in.handle();
    record.meshLevelEnds = in.handle();
    record.dimensionPoints = in.handle();
    record.coords = in.handle();
    record.splineDirections = in.handle();
    record.cwSegments = in.handle();
    record.cwFrames = in.handle();
    record.cwPanels = in.handle();
    record.cwJunctions = in.handle();
    record.cwAccessories = in.handle();
    if (in.byte() & 1) {
        hostapi::CurtainWallContour* block = store.targetCurtainWallContour();
        block->coordinateCount = in.count();
        block->contourCount = in.count();
        block->arcCount = in.count();
        block->coords = in.handle();
        block->contourEnds = in.handle();
        block->arcs = in.handle();
        block->vertexIds = in.handle();
    }

    Loose<kestrova::MeshMemo> levels;
    levels.readFrom(store);
    if (std::size_t(levels.getLevelPointCount(true)) > entries(record.meshLevelCoords, sizeof(hostapi::MeshLevelCoord)))
        std::abort();

    Loose<kestrova::DimensionMemo> dimension;
    dimension.readFrom(store);
    if (dimension.getPointCount() != entries(record.dimensionPoints, sizeof(hostapi::DimensionPoint)))
        std::abort();

    Spline spline;
    if (spline.readFrom(store)) {
        const kestrova::CadPolygon* polygon = spline.getPolygon();
        if (!polygon || std::size_t(polygon->getVertexCount()) != entries(record.coords, sizeof(hostapi::Coord)))
            std::abort();
        spline.writeTo(store);
    }

    record.sectionSegments = in.handle();
    SectionLine line(in.count());
    const std::size_t points = entries(record.sectionSegments, sizeof(hostapi::Coord));
    if (line.readFrom(store)) {
        const kestrova::CadPolygon* read = line.getSectionLine();
        if (!read || read->getVertexCount() < 2 || std::size_t(read->getVertexCount()) > points)
            std::abort();
        line.writeTo(store);
    }

    readParts<kestrova::SegmentMemo, hostapi::CurtainWallSegmentEntry>(store, record.cwSegments);
    readParts<kestrova::FrameMemo, hostapi::CurtainWallFrameEntry>(store, record.cwFrames);
    readParts<kestrova::PanelMemo, hostapi::CurtainWallPanelEntry>(store, record.cwPanels);
    readParts<kestrova::JunctionMemo, hostapi::CurtainWallJunctionEntry>(store, record.cwJunctions);
    readParts<kestrova::AccessoryMemo, hostapi::CurtainWallAccessoryEntry>(store, record.cwAccessories);

    Loose<kestrova::CurtainWallSegmentContour> contour;
    if (contour.readFrom(store)) {
        const kestrova::CadPolygon* polygon = contour.getPolygon();
        const hostapi::CurtainWallContour* block = record.curtainWallContour;
        if (!polygon || !block ||
            std::size_t(polygon->getVertexCount()) >= entries(block->coords, sizeof(hostapi::Coord)))
            std::abort();
        kestrova::ElementMemoStore written;
        contour.writeTo(written);
    }
    return 0;
}
