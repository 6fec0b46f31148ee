// Memo records built from arbitrary bytes for the readers that split a handle into entries: mesh level
// coordinates and ends, dimension entries, spline directions (with the spline's coordinates) and a
// marker's section line with its point count. Each handle is exactly as large as its bytes, so ASan sees
// any read past one; nothing may crash, and what is read must fit the handles: level entries only from
// the coordinates handle, one point per whole dimension entry, one vertex per whole coordinate, a section
// line of the count's points only when the handle holds them.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "FuzzHost.h"
#include "HandleBytes.h"
#include "Src/Environment/Memory.h"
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

std::size_t entries(char** handle, std::size_t size) {
    return handle ? std::size_t(kestrova::getHandleSize(handle)) / size : 0;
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
    return 0;
}
