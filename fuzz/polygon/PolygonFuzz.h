#pragma once
// Polygons decoded from arbitrary bytes go through clip, splitIntoSimple, splitByLine and
// classifyPoint: nothing may crash or hang; for valid simple sources clip's pieces never cover more
// than their sources and every piece of splitByLine lies on its side of the line; the indexed
// classification of a polygon (its later calls) answers as the plain one (a fresh copy's first call),
// for at most six points near the vertices of each contour. An input goes through one of the
// operations, picked by two of its bits.
//
// Two targets share this: polygon_small_fuzz decodes small polygons on a coarse grid, vertex by vertex
// (up to 64, collinear, repeated and touching vertices common), fast; polygon_large_fuzz builds large
// ones from a compact description (a seed and shape parameters for a generator). Further bits of the
// first byte put numbers that are not finite or huge sweeps into a polygon or a point.
//
// The geometry takes its large-polygon paths from fixed vertex counts: the edge index of the
// intersections, the validity check and the self-intersection split from 32 vertices, the
// classification index (and the boolean operations' frozen index) from 64 over all contours. Above
// them it does the same per edge, so more vertices only cost time (quadratically in the plain paths
// the oracles compare with). The large polygons stay a little above those counts: the first 64 to
// 79 vertices (its hole 8 to 23 more), the other 16 to 79, on both sides of each threshold.
#include "geometry/CadArc.h"
#include "geometry/CadPolygon.h"
#include "geometry/LinearEquation.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <memory>
#include <vector>

namespace polygonfuzz {

using namespace kestrova;

class Bytes {
public:
    Bytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    int next() { return at_ < size_ ? data_[at_++] : 0; }
    std::uint32_t next32() {
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i)
            v = v << 8 | std::uint32_t(next());
        return v;
    }
    bool empty() const { return at_ >= size_; }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

// Vertices on a coarse grid, with an arc now and then.
CadPolygon* decodeSmall(Bytes& in, int maxVertices) {
    int n = 1 + in.next() % maxVertices;
    auto* polygon = new CadPolygon(n, 0, true);
    for (int i = 0; i < n && !in.empty(); ++i) {
        double x = (in.next() % 33) / 4.0, y = (in.next() % 33) / 4.0;
        int s = in.next();
        double sweep = (s & 0xE0) == 0xE0 ? ((s & 0x1F) - 16) / 8.0 : 0.0;
        polygon->push_back(new PolyPoint(CadPoint(x, y, 0.0), sweep, 0));
    }
    return polygon;
}

// A ring of minimum to minimum + mask vertices about (cx, cy) from a description: vertices at rising
// angles (or, for the self-crossing kind, two turns), the radius waving and jittered, optionally snapped
// to a grid (collinear runs, repeated vertices), some edges arcs.
CadPolygon* generate(Bytes& in, double cx, double cy, double scale, int minimum, int mask) {
    std::uint32_t state = in.next32() | 1u;
    auto random = [&state] {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return double(state) / 4294967296.0;
    };
    int n = minimum + (in.next() & mask);
    int kind = in.next();
    double waves = double(1 + kind % 24), amplitude = (kind >> 5) / 8.0; // up to 0.875 of the radius
    int detail = in.next();
    double jitter = (detail & 7) / 64.0;
    double grid = (detail & 0x18) == 0x18 ? 0.25 * (1 + (detail >> 5)) * scale : 0.0;
    int arcs = in.next() % 5; // one edge in 2^arcs - 1 is an arc, 0 none
    bool twoTurns = (kind & 0x10) != 0 && (detail & 0x80) != 0;
    auto* ring = new CadPolygon(n, 0, true);
    for (int i = 0; i < n; ++i) {
        double a = (twoTurns ? 2.0 : 1.0) * kTwoPi * (i + 0.5 * random()) / n;
        double r = scale * (1.0 + amplitude * std::sin(waves * a) + jitter * (random() - 0.5));
        double x = cx + r * std::cos(a), y = cy + r * std::sin(a);
        if (grid > 0) {
            x = std::round(x / grid) * grid;
            y = std::round(y / grid) * grid;
        }
        double sweep = arcs > 0 && int(random() * 16) % ((1 << arcs) - 1) == 0 ? (random() - 0.5) * 0.8 : 0.0;
        ring->push_back(new PolyPoint(CadPoint(x, y, 0.0), sweep, 0));
    }
    return ring;
}

// No self-crossing, no repeated vertex (a zero-length edge), an area, for the outline and every hole,
// and each hole's vertices inside the outline: the sources the oracles hold for.
bool isSimpleContour(const CadPolygon& contour, double tolerance) {
    CadPolygon copy(contour);
    return contour.isValid(true, tolerance) && !copy.removeRepeatedVertices2D(tolerance) &&
           std::fabs(contour.getArea(true, false)) > 10.0 * tolerance;
}

bool isSimple(const CadPolygon& p, double tolerance) {
    std::unique_ptr<CadPolygon> outline(p.getContour(0)->clone());
    while (outline->getHoleCount() > 0)
        outline->removeHole(0);
    if (!p.isValid(true, tolerance) || !isSimpleContour(*outline, tolerance) ||
        !(p.getArea(true, false) > 10.0 * tolerance))
        return false;
    for (int h = 0; h < p.getHoleCount(); ++h) {
        const CadPolygon& hole = *p.getHole(h);
        if (!isSimpleContour(hole, tolerance))
            return false;
        for (const PolyPoint* v : hole)
            if (outline->classifyPoint(*v, tolerance) != position::Inside)
                return false;
    }
    return true;
}

// Coordinates of a size the tolerance means something at, sweeps within a turn.
bool isModest(const CadPolygon& p) {
    for (int c = 0; c <= p.getHoleCount(); ++c)
        for (const PolyPoint* v : *p.getContour(c))
            if (!(std::fabs(v->x) <= 1e6) || !(std::fabs(v->y) <= 1e6) || !(std::fabs(v->sweep) <= kTwoPi))
                return false;
    return true;
}

// A number that is not finite, or huge, by the byte.
double badNumber(int b) {
    switch (b % 6) {
    case 0:
        return std::numeric_limits<double>::quiet_NaN();
    case 1:
        return std::numeric_limits<double>::infinity();
    case 2:
        return -std::numeric_limits<double>::infinity();
    case 3:
        return 1e18;
    case 4:
        return -1e300;
    default:
        return 1e308;
    }
}

void spoil(Bytes& in, CadPolygon& p) {
    if (p.empty())
        return;
    int what = in.next();
    PolyPoint& v = p.vertexAt(in.next() % p.getVertexCount());
    double bad = badNumber(what >> 2);
    switch (what & 3) {
    case 0:
        v.x = bad;
        break;
    case 1:
        v.y = bad;
        break;
    default:
        v.sweep = (what & 1) ? bad : -bad;
        break;
    }
}

// Points near the vertices of every contour, some of them level with a vertex.
std::vector<CadPoint> pointsNear(Bytes& in, const CadPolygon& p) {
    std::vector<CadPoint> points;
    for (int c = 0; c <= p.getHoleCount(); ++c) {
        const CadPolygon& contour = *p.getContour(c);
        int n = contour.getVertexCount();
        for (int k = 0; k < 6 && n > 0; ++k) {
            const PolyPoint& v = contour.vertexAt(in.next() % n);
            int o = in.next();
            double dx = ((o & 15) - 8) * 1.3e-4, dy = o & 0x80 ? ((o >> 4 & 7) - 4) * 3e-6 : ((o >> 4) - 8) * 1.1e-4;
            points.emplace_back(v.x + dx, v.y + dy, 0.0);
        }
    }
    return points;
}

// A polygon of fewer vertices than this is never indexed: each of its classifications is a plain one.
constexpr int IndexedFrom = 64;

void checkClassifications(Bytes& in, const CadPolygon& polygon, double tolerance) {
    std::vector<CadPoint> points = pointsNear(in, polygon);
    std::unique_ptr<CadPolygon> indexed(polygon.clone());
    for (const CadPoint& p : points)
        indexed->classifyPoint(p, tolerance); // from the second call on, through the index
    // The plain answers, each from a fresh copy, only where the index answers: for a small polygon the
    // copies (most of a small input's time) would compare the plain path with itself.
    const bool compare = polygon.countVertices(false) >= IndexedFrom;
    for (const CadPoint& p : points) {
        if (compare) {
            std::unique_ptr<CadPolygon> fresh(polygon.clone());
            if (fresh->classifyPoint(p, tolerance) != indexed->classifyPoint(p, tolerance))
                std::abort();
        }
        indexed->closestBoundaryPoint2D(p, true, tolerance);
    }
}

void checkSplitByLine(Bytes& in, const CadPolygon& polygon, double tolerance) {
    int n = polygon.getVertexCount();
    if (n == 0)
        return;
    // A line through a vertex (cut points at vertices are the delicate ones) or through a point of
    // the grid, in one of sixteen directions.
    int pick = in.next(), turn = in.next();
    CadPoint through =
        pick & 1 ? CadPoint(polygon.vertexAt(pick >> 1)) : CadPoint((pick % 33) / 4.0, (turn % 33) / 4.0, 0);
    double angle = kTwoPi * (turn % 16) / 16.0;
    LinearEquation line(through, std::cos(angle), std::sin(angle));
    PolyList right, left;
    if (!polygon.splitByLine(line, &right, &left, tolerance))
        return;
    if (!polygon.isClosed() || !isModest(polygon) || !isSimple(polygon, tolerance))
        return;
    for (const PolyList* list : {&right, &left}) {
        int wrong = list == &right ? position::Outside : position::Inside;
        for (const CadPolygon* piece : *list)
            for (int c = 0; c <= piece->getHoleCount(); ++c) {
                const CadPolygon& contour = *piece->getContour(c);
                for (int k = 0; k < contour.getVertexCount(); ++k) {
                    if (line.classifyPoint(contour.vertexAt(k), tolerance) == wrong)
                        std::abort();
                    const PolyPoint& end = contour.vertexAt(k);
                    if (std::fabs(end.sweep) > kTolerance &&
                        line.classifyPoint(CadArc(contour.vertexAt(k - 1), end).getMidPoint(), tolerance) == wrong)
                        std::abort();
                }
            }
    }
}

// One input: large polygons from generated descriptions, or small ones vertex by vertex.
inline int runPolygonInput(const std::uint8_t* data, std::size_t size, bool large) {
    Bytes in(data, size);
    int flags = in.next();
    flags = large ? flags | 2 : flags & ~2;
    const double tolerance = kTolerance;
    std::unique_ptr<CadPolygon> a, b;
    // One of the four operations an input, picked by the large polygon's shape byte or the first
    // byte's high bits: the operations only read the polygons (their classification caches aside), so
    // an input through all four meets little that four inputs, one through each, do not, and takes four
    // times as long (a large polygon's operation takes milliseconds under the sanitizers).
    int operation = flags >> 4 & 3;
    if (flags & 2) {
        a.reset(generate(in, 0.0, 0.0, 10.0, IndexedFrom, 0x0f)); // indexed from its second classification
        b.reset(generate(in, 0.5 * ((flags >> 4) & 3), 0.25 * ((flags >> 6) & 3), 9.0, 16, 0x3f));
        if (flags & 1) {
            std::unique_ptr<CadPolygon> hole(generate(in, 0.0, 0.0, 2.5, 8, 0x0f));
            hole->reverse();
            a->addHole(hole.release());
        }
        const int shape = in.next();
        if (shape & 1)
            a->setClosed(false);
        operation = shape >> 1 & 3;
    } else {
        a.reset(decodeSmall(in, 64));
        b.reset(decodeSmall(in, 64));
        if (flags & 1)
            a->addHole(decodeSmall(in, 16));
    }
    if (flags & 4)
        spoil(in, *a);
    if (flags & 8)
        spoil(in, *b);

    const auto runs = [operation](int which) { return operation == which; };
    if (runs(0)) {
        PolyList inside, outside;
        a->clip(*b, &inside, &outside, tolerance);
        bool simple = a->getHoleCount() == 0 && a->isClosed() && isModest(*a) && isModest(*b) &&
                      isSimple(*a, tolerance) && isSimple(*b, tolerance);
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
    }
    if (runs(1)) {
        PolyList pieces;
        a->splitIntoSimple(pieces, tolerance);
    }
    if (runs(2))
        checkSplitByLine(in, *a, tolerance);
    if (runs(3)) {
        checkClassifications(in, *a, tolerance);
        checkClassifications(in, *b, tolerance);
    }
    for (int i = 0; i < 4; ++i) {
        int c = in.next();
        CadPoint p((c % 37) / 4.0 - 0.5, (in.next() % 37) / 4.0 - 0.5, 0.0);
        if (c >= 250)
            p.x = badNumber(c); // a point that is not finite or huge
        a->classifyPoint(p, tolerance);
        a->closestBoundaryPoint2D(p, true, tolerance);
    }
    return 0;
}

} // namespace polygonfuzz
