// Memo records built from arbitrary bytes, read through the memo store's handle readers: the polygon
// of three borrowed handles (PolygonConstructor::makePolygon), and a whole owned record with vertex ids
// and heights read by a polygon memo and then disposed with the store. Nothing may crash, hang or read
// outside a handle (each handle is exactly as large as its bytes, so ASan sees any read past it). A
// polygon that is read must agree with the counts: one contour per counted contour, none empty.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "FuzzHost.h"
#include "HandleBytes.h"
#include "Src/Environment/Memory.h"
#include "elements/ElementMemoStore.h"
#include "elements/PolygonMemo.h"

namespace {

// A polygon memo whose element record gives the counts read with.
class RecordPolygon : public kestrova::PolygonMemo {
public:
    void fetch(std::uint64_t, kestrova::MemoStore*&) override {}
    kestrova::PolygonCounts getSourceCounts(kestrova::MemoStore&) const override { return source; }
    kestrova::PolygonCounts source;
};

void check(const kestrova::CadPolygon* made, const kestrova::PolygonCounts& counts) {
    if (!made)
        return;
    if (made->empty() || made->getHoleCount() != counts.contours - 1)
        std::abort();
    for (int i = 0; i < made->getHoleCount(); ++i)
        if (made->getHole(i)->empty())
            std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzhost::install();
    HandleBytes in(data, size, 1);
    const bool wholeRecord = in.byte() & 1;
    kestrova::PolygonCounts counts;
    counts.coordinates = in.count();
    counts.contours = in.count();
    counts.arcs = in.count();
    if (!wholeRecord) {
        char** coords = in.handle();
        char** ends = in.handle();
        char** arcs = in.handle();
        kestrova::PolygonConstructor constructor;
        std::unique_ptr<kestrova::CadPolygon> made(constructor.makePolygon(counts, coords, ends, arcs));
        check(made.get(), counts);
        for (char** h : {coords, ends, arcs})
            if (h)
                kestrova::freeHandle(&h);
        return 0;
    }
    // The store owns the record and disposes every handle of it.
    auto* record = new hostapi::ElementMemo;
    record->coords = in.handle();
    record->contourEnds = in.handle();
    record->arcs = in.handle();
    record->vertexIds = in.handle();
    record->heights = in.handle();
    kestrova::ElementMemoStore store(record);
    RecordPolygon memo;
    memo.source = counts;
    if (memo.readFrom(store) != memo.isLoaded())
        std::abort();
    check(memo.getPolygon(), counts);
    return 0;
}
