// Memo records built from arbitrary bytes, read by the memos whose vertices carry per-edge entries: a
// bordered polygon (edge trims, edge kinds, side surfaces) and a pivot polygon (pivot-edge entries).
// Nothing may crash, hang or read outside a handle (each handle is exactly as large as its bytes, so ASan
// sees any read past one). A polygon that is read writes itself into a new record and reads back with
// the same edge data on the same vertices.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "FuzzHost.h"
#include "HandleBytes.h"
#include "elements/BorderedPolygonMemo.h"
#include "elements/ElementMemoStore.h"
#include "elements/PolyRoof.h"

namespace {

class Bordered : public kestrova::BorderedPolygonMemo {
public:
    void fetch(std::uint64_t, kestrova::MemoStore*&) override {}
    kestrova::PolygonCounts getSourceCounts(kestrova::MemoStore&) const override { return source; }
    bool hasEdgeKinds() const override { return kinds; }
    kestrova::PolygonCounts source;
    bool kinds = true;
};

// The edge data of each vertex of a's polygon is that of the vertex b read it as: a polygon read back
// starts each contour one vertex on (its first coordinate is skipped, the closing one read).
template <class Memo, class Same> void sameData(Memo& a, Memo& b, Same same) {
    const kestrova::CadPolygon* pa = a.getPolygon();
    const kestrova::CadPolygon* pb = b.getPolygon();
    if (!pa || !pb || pa->getHoleCount() != pb->getHoleCount())
        std::abort();
    for (int c = 0; c <= pa->getHoleCount(); ++c) {
        const kestrova::CadPolygon* ca = pa->getContour(c);
        const kestrova::CadPolygon* cb = pb->getContour(c);
        const int n = ca->getVertexCount();
        if (n != cb->getVertexCount())
            std::abort();
        for (int k = 0; k < n; ++k)
            if (!same(a, ca->vertexAt((k + 1) % n), b, cb->vertexAt(k)))
                std::abort();
    }
}

bool sameBits(const void* a, const void* b, std::size_t size) {
    return std::memcmp(a, b, size) == 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzhost::install();
    HandleBytes in(data, size, 1);
    const std::uint8_t mode = in.byte();
    kestrova::PolygonCounts counts;
    counts.coordinates = in.count();
    counts.contours = in.count();
    counts.arcs = in.count();
    auto* record = new hostapi::ElementMemo;
    kestrova::ElementMemoStore store(record);
    if (mode & 1) {
        record->pivotCoords = in.handle();
        record->pivotContourEnds = in.handle();
        record->pivotArcs = in.handle();
        record->pivotVertexIds = in.handle();
        record->pivotEdges = in.handle();
        kestrova::PivotPolygonMemo memo;
        memo.setPivotCounts(counts);
        if (memo.readFrom(store) != memo.isLoaded())
            std::abort();
        if (!memo.isLoaded() || !memo.isValid())
            return 0;
        kestrova::ElementMemoStore written;
        if (!memo.writeTo(written))
            return 0;
        kestrova::PivotPolygonMemo back;
        back.setPivotCounts(memo.getCounts());
        if (!back.readFrom(written))
            std::abort();
        sameData(memo, back, [](auto& ma, const kestrova::PolyPoint& va, auto& mb, const kestrova::PolyPoint& vb) {
            const kestrova::PivotPoint* pa = ma.getPivotPoint(va);
            const kestrova::PivotPoint* pb = mb.getPivotPoint(vb);
            const hostapi::PivotEdge zero;
            if (!pa && !pb)
                return true;
            return pb && sameBits(pa ? &pa->entry : &zero, &pb->entry, sizeof zero);
        });
        return 0;
    }
    record->coords = in.handle();
    record->contourEnds = in.handle();
    record->arcs = in.handle();
    record->vertexIds = in.handle();
    record->edgeTrims = in.handle();
    record->edgeKinds = in.handle();
    record->sideSurfaces = in.handle();
    Bordered memo;
    memo.source = counts;
    memo.kinds = mode & 2;
    if (memo.readFrom(store) != memo.isLoaded())
        std::abort();
    if (!memo.isLoaded() || !memo.isValid())
        return 0;
    kestrova::ElementMemoStore written;
    if (!memo.writeTo(written))
        return 0;
    Bordered back;
    back.source = memo.getCounts();
    back.kinds = memo.kinds;
    if (!back.readFrom(written))
        std::abort();
    sameData(memo, back, [](auto& ma, const kestrova::PolyPoint& va, auto& mb, const kestrova::PolyPoint& vb) {
        const kestrova::BuiltPoint* a = ma.getBuiltPoint(va);
        const kestrova::BuiltPoint* b = mb.getBuiltPoint(vb);
        if (!a)
            return !b;
        return b && a->getSideKind() == b->getSideKind() &&
               sameBits(&a->trim.sideAngle, &b->trim.sideAngle, sizeof(double)) && a->edgeKind == b->edgeKind &&
               a->getSideSurfaceIndex() == b->getSideSurfaceIndex();
    });
    return 0;
}
