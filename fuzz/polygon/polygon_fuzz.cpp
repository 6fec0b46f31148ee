// Polygons decoded from arbitrary bytes go through clip, splitIntoSimple and classifyPoint: nothing
// may crash or hang, and for valid simple sources clip's pieces never cover more than their sources.
#include "geometry/CadPolygon.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {

class Bytes {
public:
    Bytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    int next() { return at_ < size_ ? data_[at_++] : 0; }
    bool empty() const { return at_ >= size_; }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

// Vertices on a coarse grid (so that collinear, repeated and touching vertices are common), with an
// arc now and then.
kestrova::CadPolygon* decode(Bytes& in, int maxVertices) {
    int n = 1 + in.next() % maxVertices;
    auto* polygon = new kestrova::CadPolygon(n, 0, true);
    for (int i = 0; i < n && !in.empty(); ++i) {
        double x = (in.next() % 33) / 4.0, y = (in.next() % 33) / 4.0;
        int s = in.next();
        double sweep = (s & 0xE0) == 0xE0 ? ((s & 0x1F) - 16) / 8.0 : 0.0;
        polygon->push_back(new kestrova::PolyPoint(kestrova::CadPoint(x, y, 0.0), sweep, 0));
    }
    return polygon;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kestrova;
    Bytes in(data, size);
    int flags = in.next();
    std::unique_ptr<CadPolygon> a(decode(in, 12)), b(decode(in, 12));
    if (flags & 1)
        a->addHole(decode(in, 6));
    const double tolerance = kTolerance;

    PolyList inside, outside;
    a->clip(*b, &inside, &outside, tolerance);
    // Simple: no self-crossing, no repeated vertex (a zero-length edge), an area.
    auto isSimple = [&](const CadPolygon& p) {
        CadPolygon copy(p);
        return p.isValid(true, tolerance) && !copy.removeRepeatedVertices2D(tolerance) &&
               p.getArea(true, false) > 10.0 * tolerance;
    };
    bool simple = a->getHoleCount() == 0 && isSimple(*a) && isSimple(*b);
    if (simple) {
        double in = 0.0, out = 0.0;
        for (const CadPolygon* p : inside)
            in += p->getArea(true, false);
        for (const CadPolygon* p : outside)
            out += p->getArea(true, false);
        double slack = 1e-6 * (1.0 + a->getArea(true, false));
        if (in > a->getArea(true, false) + slack || in > b->getArea(true, false) + slack ||
            out > a->getArea(true, false) + slack)
            std::abort();
    }

    PolyList pieces;
    a->splitIntoSimple(pieces, tolerance);
    for (int i = 0; i < 4; ++i)
        a->classifyPoint(CadPoint((in.next() % 37) / 4.0 - 0.5, (in.next() % 37) / 4.0 - 0.5, 0.0), tolerance);
    return 0;
}
