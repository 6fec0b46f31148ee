#include "standin/Polygon2DGeometry.h"

// Boost.Geometry's envelope code trips GCC's flow analysis; the warning is not about this file.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <boost/geometry.hpp>
#include <boost/geometry/geometries/multi_polygon.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/polygon.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <unordered_map>

namespace standin::polygon2d {

namespace bg = boost::geometry;
using hostapi::Box;
using hostapi::Coord;
using hostapi::Polygon2DArc;
using hostapi::Polygon2DData;
using hostapi::Polygon2DList;
using hostapi::Result;

namespace {

using BPoint = bg::model::d2::point_xy<double>;
using BPolygon = bg::model::polygon<BPoint, false, true>; // outer counter-clockwise, closed
using BMulti = bg::model::multi_polygon<BPolygon>;
using BRing = BPolygon::ring_type;

constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 6.283185307179586;
constexpr double kSweepTolerance = 1e-5; // a smaller sweep is a straight edge

// A circular arc: centre, radius, start angle and signed sweep, with the step of its flattening.
struct Arc {
    double cx = 0.0, cy = 0.0, r = 0.0, a0 = 0.0, sweep = 0.0, step = 0.0;
    double slack = 0.0; // how far the points made from it may lie off its circle, beyond the chords

    double angleOf(double x, double y) const { return std::atan2(y - cy, x - cx); }
    // Signed angle from a to b in the arc's turning direction, in (-2pi, 2pi).
    double turn(double a, double b) const {
        double d = std::fmod(b - a, kTwoPi);
        if (sweep > 0.0 && d < 0.0)
            d += kTwoPi;
        if (sweep < 0.0 && d > 0.0)
            d -= kTwoPi;
        return d;
    }
};

// The arc of a chord and a sweep: the centre lies left of the chord for a counter-clockwise arc.
std::optional<Arc> arcOfChord(Coord s, Coord e, double sweep) {
    double c = std::hypot(e.x - s.x, e.y - s.y);
    if (std::fabs(sweep) <= kSweepTolerance || c <= 1e-12)
        return std::nullopt;
    Arc arc;
    arc.sweep = sweep;
    arc.r = c / (2.0 * std::sin(std::fabs(sweep) / 2.0));
    double chordAngle = std::atan2(e.y - s.y, e.x - s.x);
    double toCentre = chordAngle + (sweep > 0 ? 1.0 : -1.0) * (kPi / 2.0 - std::fabs(sweep) / 2.0);
    arc.cx = s.x + arc.r * std::cos(toCentre);
    arc.cy = s.y + arc.r * std::sin(toCentre);
    arc.a0 = arc.angleOf(s.x, s.y);
    double raw = 2.0 * std::acos(arc.r / (arc.r + kFlatteningTolerance));
    arc.step = std::max(raw, kTwoPi / kMaxStepsPerTurn);
    return arc;
}

// One vertex of a contour in working form: the sweep of the edge that ends at it, and where its
// vertex data comes from (a record and its entry, or none).
struct Vertex {
    double x = 0.0, y = 0.0;
    double sweep = 0.0;
    const Polygon2DData* record = nullptr;
    int entry = 0;
};
using Contour = std::vector<Vertex>;

int contourStart(const Polygon2DData& d, int c) {
    return d.contourEnds[std::size_t(c - 1)] + 1;
}
int contourEnd(const Polygon2DData& d, int c) {
    return d.contourEnds[std::size_t(c)];
}

// The sweep of the arc record whose end index is the entry (the last such record), else 0.
std::vector<double> sweepsByEnd(const Polygon2DData& d) {
    std::vector<double> sweeps(std::size_t(d.nVertices) + 1, 0.0);
    for (int a = 1; a <= d.nArcs; ++a) {
        const Polygon2DArc& arc = d.arcs[std::size_t(a)];
        if (arc.endIndex >= 1 && arc.endIndex <= d.nVertices)
            sweeps[std::size_t(arc.endIndex)] = arc.arcAngle;
    }
    return sweeps;
}

// Contour c (1-based) of a record: its entries without the closing repetition; the first vertex
// takes the sweep of the closing edge.
Contour readContour(const Polygon2DData& d, int c, const std::vector<double>& sweeps) {
    Contour contour;
    int s = contourStart(d, c), e = contourEnd(d, c);
    for (int j = s; j < e; ++j) {
        const Coord& p = d.vertices[std::size_t(j)];
        contour.push_back({p.x, p.y, j == s ? sweeps[std::size_t(e)] : sweeps[std::size_t(j)], &d, j});
    }
    return contour;
}

double signedArea(const Contour& c) {
    double a = 0.0;
    std::size_t n = c.size();
    for (std::size_t i = 0; i < n; ++i) {
        const Vertex& p = c[(i + n - 1) % n];
        const Vertex& q = c[i];
        a += (p.x * q.y - q.x * p.y) / 2.0;
        if (auto arc = arcOfChord({p.x, p.y}, {q.x, q.y}, q.sweep)) {
            double sector = arc->r * arc->r * arc->sweep / 2.0;
            double triangle = arc->r * arc->r * std::sin(arc->sweep) / 2.0;
            a += sector - triangle;
        }
    }
    return a;
}

void reverseContour(Contour& c) {
    std::size_t n = c.size();
    if (n < 2)
        return;
    std::vector<double> sweeps(n);
    for (std::size_t i = 0; i < n; ++i)
        sweeps[i] = c[i].sweep;
    std::reverse(c.begin(), c.end());
    // The edge from u to w (sweep at w) becomes the edge from w to u (sweep at u), negated.
    for (std::size_t i = 0; i < n; ++i) {
        std::size_t original = n - 1 - i;       // index of this vertex before reversing
        std::size_t after = (original + 1) % n; // the vertex that followed it
        c[i].sweep = -sweeps[after];
    }
}

struct PointKey {
    std::uint64_t x, y;
    bool operator==(const PointKey& o) const { return x == o.x && y == o.y; }
};
struct PointKeyHash {
    std::size_t operator()(const PointKey& k) const {
        return std::size_t(k.x * 0x9E3779B97F4A7C15ull ^ (k.y + 0x632BE59BD9B4E019ull));
    }
};
PointKey keyOf(double x, double y) {
    PointKey k;
    x += 0.0; // -0 and +0 are the same point
    y += 0.0;
    std::memcpy(&k.x, &x, sizeof x);
    std::memcpy(&k.y, &y, sizeof y);
    return k;
}

// Where a point handed to Boost.Geometry came from.
struct Origin {
    const Polygon2DData* record = nullptr; // a vertex: its record and entry
    int entry = 0;
    int arc = -1; // a point inside an arc (index into Workspace::arcs)
};

// The arcs and point origins of one operation.
class Workspace {
public:
    std::vector<Arc> arcs;

    // The flattened ring of a contour; its vertices and arc points are remembered.
    BRing flatten(const Contour& c) {
        BRing ring;
        std::size_t n = c.size();
        for (std::size_t i = 0; i < n; ++i) {
            const Vertex& p = c[(i + n - 1) % n];
            const Vertex& q = c[i];
            if (auto arc = arcOfChord({p.x, p.y}, {q.x, q.y}, q.sweep)) {
                int index = int(arcs.size());
                arcs.push_back(*arc);
                int steps = std::max(1, int(std::ceil(std::fabs(arc->sweep) / arc->step - 1e-9)));
                for (int k = 1; k < steps; ++k) {
                    double a = arc->a0 + arc->sweep * k / steps;
                    double x = arc->cx + arc->r * std::cos(a), y = arc->cy + arc->r * std::sin(a);
                    remember(x, y, Origin{nullptr, 0, index});
                    ring.push_back(BPoint(x, y));
                }
            }
            remember(q.x, q.y, Origin{q.record, q.entry, -1});
            ring.push_back(BPoint(q.x, q.y));
        }
        if (!ring.empty())
            ring.push_back(ring.front());
        return ring;
    }

    void remember(double x, double y, Origin origin) { origins_.emplace(keyOf(x, y), origin); }
    const Origin* find(double x, double y) const {
        auto it = origins_.find(keyOf(x, y));
        return it == origins_.end() ? nullptr : &it->second;
    }
    // The point lies on the arc's circle (within what the flattening allows) and within its angles.
    bool onArc(int arc, double x, double y) const {
        const Arc& a = arcs[std::size_t(arc)];
        double d = std::hypot(x - a.cx, y - a.cy);
        double off = a.r * 1e-9 + 2.0 * (a.r + a.slack) * (1.0 - std::cos(a.step / 2.0));
        if (a.r <= 0.0 || std::fabs(d - a.r) > std::max(4.0 * kFlatteningTolerance, off))
            return false;
        double t = a.turn(a.a0, a.angleOf(x, y));
        double slack = 1e-9 + a.step * 1e-6;
        return std::fabs(t) <= std::fabs(a.sweep) + slack || std::fabs(std::fabs(t) - kTwoPi) <= slack;
    }

private:
    std::unordered_map<PointKey, Origin, PointKeyHash> origins_;
};

// The working contours of a record: outline first; contours with fewer than 2 vertices are left out.
std::vector<Contour> readContours(const Polygon2DData& d) {
    std::vector<Contour> contours;
    std::vector<double> sweeps = sweepsByEnd(d);
    for (int c = 1; c <= d.nContours; ++c)
        contours.push_back(readContour(d, c, sweeps));
    return contours;
}

// The region of working contours (outline counter-clockwise, holes clockwise) as a polygon.
BPolygon toPolygon(Workspace& ws, std::vector<Contour> contours) {
    BPolygon poly;
    for (std::size_t c = 0; c < contours.size(); ++c) {
        Contour& contour = contours[c];
        double area = signedArea(contour);
        if ((c == 0 && area < 0.0) || (c > 0 && area > 0.0))
            reverseContour(contour);
        BRing ring = ws.flatten(contour);
        if (c == 0)
            poly.outer() = ring;
        else
            poly.inners().push_back(ring);
    }
    return poly;
}

// A ring handed back by Boost.Geometry as a contour: origins found again, chord runs on one arc
// re-fitted into that arc.
Contour refit(const Workspace& ws, const BRing& ring) {
    Contour pts;
    for (const BPoint& p : ring) {
        if (!pts.empty() && pts.back().x == p.x() && pts.back().y == p.y())
            continue;
        pts.push_back({p.x(), p.y(), 0.0, nullptr, 0});
    }
    if (pts.size() > 1 && pts.front().x == pts.back().x && pts.front().y == pts.back().y)
        pts.pop_back();
    std::size_t n = pts.size();
    if (n < 2)
        return pts;
    // The arcs each point lies on: its own arc, or the arcs that end or start at a vertex, or the
    // arcs of its neighbours that it lies on (a point made by Boost.Geometry on a chord).
    std::vector<std::vector<int>> member(n);
    std::vector<int> ownArc(n, -1);
    for (std::size_t i = 0; i < n; ++i) {
        if (const Origin* o = ws.find(pts[i].x, pts[i].y)) {
            pts[i].record = o->record;
            pts[i].entry = o->entry;
            ownArc[i] = o->arc;
        }
    }
    for (std::size_t i = 0; i < n; ++i) {
        auto consider = [&](int arc) {
            if (arc >= 0 && std::find(member[i].begin(), member[i].end(), arc) == member[i].end() &&
                ws.onArc(arc, pts[i].x, pts[i].y))
                member[i].push_back(arc);
        };
        consider(ownArc[i]);
        consider(ownArc[(i + 1) % n]);
        consider(ownArc[(i + n - 1) % n]);
    }
    // Edge i (from point i to point i+1) lies on an arc when both ends do and the chord is one step.
    std::vector<int> edgeArc(n, -1);
    std::vector<double> edgeTurn(n, 0.0);
    for (std::size_t i = 0; i < n; ++i) {
        std::size_t j = (i + 1) % n;
        for (int arc : member[i]) {
            if (std::find(member[j].begin(), member[j].end(), arc) == member[j].end())
                continue;
            const Arc& a = ws.arcs[std::size_t(arc)];
            double t = std::remainder(a.angleOf(pts[j].x, pts[j].y) - a.angleOf(pts[i].x, pts[i].y), kTwoPi);
            if (std::fabs(t) > 1e-12 && std::fabs(t) <= a.step * 1.001 + 1e-12) {
                edgeArc[i] = arc;
                edgeTurn[i] = t;
                break;
            }
        }
    }
    // Start at a point where a run begins; a ring made of one arc is cut in two halves.
    std::size_t begin = n;
    for (std::size_t i = 0; i < n && begin == n; ++i)
        if (edgeArc[i] < 0 || edgeArc[(i + n - 1) % n] != edgeArc[i] ||
            (edgeTurn[i] > 0) != (edgeTurn[(i + n - 1) % n] > 0))
            begin = i;
    std::vector<bool> keep(n, false);
    if (begin == n) {
        begin = 0;
        keep[n / 2] = true;
    }
    for (std::size_t k = 0; k < n; ++k) {
        std::size_t i = (begin + k) % n, prev = (i + n - 1) % n;
        if (edgeArc[i] < 0 || edgeArc[prev] != edgeArc[i] || (edgeTurn[i] > 0) != (edgeTurn[prev] > 0))
            keep[i] = true;
    }
    keep[begin] = true;
    Contour out;
    double turn = 0.0;
    int runArc = -1;
    for (std::size_t k = 0; k <= n; ++k) {
        std::size_t i = (begin + k) % n;
        if (k > 0 && keep[i]) {
            Vertex v = pts[i];
            if (runArc >= 0 && std::fabs(turn) > kSweepTolerance) {
                v.sweep = turn;
                if (!v.record) { // a point made on a chord: put it on the circle
                    const Arc& a = ws.arcs[std::size_t(runArc)];
                    double angle = a.angleOf(v.x, v.y);
                    v.x = a.cx + a.r * std::cos(angle);
                    v.y = a.cy + a.r * std::sin(angle);
                }
            }
            if (k == n)
                out.front().sweep = v.sweep;
            else
                out.push_back(v);
            turn = 0.0;
            runArc = -1;
        } else if (k == 0) {
            out.push_back(pts[i]);
        }
        if (k < n) {
            turn += edgeTurn[i];
            runArc = edgeArc[i];
        }
    }
    // Points the operation made on a straight run (the ends of the buffer's offset sides) go.
    for (bool removed = true; removed && out.size() > 3;) {
        removed = false;
        for (std::size_t i = 0; i < out.size() && out.size() > 3; ++i) {
            const Vertex& p = out[(i + out.size() - 1) % out.size()];
            const Vertex& v = out[i];
            const Vertex& q = out[(i + 1) % out.size()];
            if (v.record || std::fabs(v.sweep) > kSweepTolerance || std::fabs(q.sweep) > kSweepTolerance)
                continue;
            double cross = (v.x - p.x) * (q.y - v.y) - (v.y - p.y) * (q.x - v.x);
            double len = std::hypot(q.x - p.x, q.y - p.y);
            double dot = (v.x - p.x) * (q.x - v.x) + (v.y - p.y) * (q.y - v.y);
            if (len > 0 && std::fabs(cross) / len <= 1e-9 * std::max(1.0, len) && dot >= 0) {
                out.erase(out.begin() + std::ptrdiff_t(i));
                removed = true;
                --i;
            }
        }
    }
    return out;
}

// Appends a contour to a record: its vertices, the closing repetition, its arcs and vertex data.
void appendContour(Polygon2DData& d, const Contour& c) {
    int first = d.nVertices + 1;
    std::size_t size = std::size_t(d.vertexDataSize);
    auto push = [&](const Vertex& v) {
        d.vertices.push_back({v.x, v.y});
        ++d.nVertices;
        std::size_t at = d.vertexData.size();
        d.vertexData.resize(at + size, 0);
        if (v.record && v.record->vertexDataSize == d.vertexDataSize && size > 0)
            std::memcpy(d.vertexData.data() + at, v.record->vertexData.data() + std::size_t(v.entry) * size, size);
    };
    for (const Vertex& v : c)
        push(v);
    push(c.front());
    for (std::size_t i = 1; i <= c.size(); ++i) {
        double sweep = i == c.size() ? c.front().sweep : c[i].sweep;
        if (std::fabs(sweep) > kSweepTolerance) {
            d.arcs.push_back({first + int(i) - 1, first + int(i), sweep});
            ++d.nArcs;
        }
    }
    d.contourEnds.push_back(d.nVertices);
    ++d.nContours;
}

// A new record shaped like the template (vertex data size, polygon data) for the given contours.
Polygon2DData makeRecord(const Polygon2DData& shape, const std::vector<Contour>& contours) {
    Polygon2DData d;
    d.vertexDataSize = shape.vertexDataSize;
    d.polygonData = shape.polygonData;
    d.vertices.assign(1, Coord{});
    d.contourEnds.assign(1, 0);
    d.arcs.assign(1, Polygon2DArc{});
    d.vertexData.assign(std::size_t(std::max(0, d.vertexDataSize)), 0);
    for (const Contour& c : contours)
        appendContour(d, c);
    boundBox(d, d.box);
    d.status = 7;
    return d;
}

void appendResults(const Workspace& ws, const Polygon2DData& shape, const BMulti& multi, Polygon2DList& results) {
    for (const BPolygon& poly : multi) {
        std::vector<Contour> contours;
        Contour outer = refit(ws, poly.outer());
        if (outer.size() < 2)
            continue;
        contours.push_back(outer);
        for (const BRing& inner : poly.inners()) {
            Contour hole = refit(ws, inner);
            if (hole.size() >= 2)
                contours.push_back(hole);
        }
        results.push_back(makeRecord(shape, contours));
    }
}

// Offset carriers of edges: a line (point and unit direction) or a circle.
struct Carrier {
    bool circle = false;
    double px = 0.0, py = 0.0, dx = 0.0, dy = 0.0; // line
    double cx = 0.0, cy = 0.0, r = 0.0;            // circle
};

// The carrier of the edge from p to q, moved by distance to the right of its direction.
Carrier carrierOf(const Vertex& p, const Vertex& q, double distance) {
    Carrier k;
    if (auto arc = arcOfChord({p.x, p.y}, {q.x, q.y}, q.sweep)) {
        k.circle = true;
        k.cx = arc->cx;
        k.cy = arc->cy;
        // A counter-clockwise arc has its centre on its left: moving right leaves the centre.
        k.r = arc->r + (arc->sweep > 0 ? distance : -distance);
        return k;
    }
    double len = std::hypot(q.x - p.x, q.y - p.y);
    k.dx = len > 0 ? (q.x - p.x) / len : 1.0;
    k.dy = len > 0 ? (q.y - p.y) / len : 0.0;
    k.px = p.x + k.dy * distance;
    k.py = p.y - k.dx * distance;
    return k;
}

std::vector<Coord> intersect(const Carrier& a, const Carrier& b) {
    std::vector<Coord> out;
    if (!a.circle && !b.circle) {
        double den = a.dx * b.dy - a.dy * b.dx;
        if (std::fabs(den) < 1e-12)
            return out;
        double t = ((b.px - a.px) * b.dy - (b.py - a.py) * b.dx) / den;
        out.push_back({a.px + t * a.dx, a.py + t * a.dy});
        return out;
    }
    if (a.circle && b.circle) {
        double dx = b.cx - a.cx, dy = b.cy - a.cy, d = std::hypot(dx, dy);
        if (d < 1e-12 || d > a.r + b.r + 1e-9 || d < std::fabs(a.r - b.r) - 1e-9)
            return out;
        double along = (d * d + a.r * a.r - b.r * b.r) / (2 * d);
        double h = std::sqrt(std::max(0.0, a.r * a.r - along * along));
        double mx = a.cx + along * dx / d, my = a.cy + along * dy / d;
        out.push_back({mx - h * dy / d, my + h * dx / d});
        out.push_back({mx + h * dy / d, my - h * dx / d});
        return out;
    }
    const Carrier& line = a.circle ? b : a;
    const Carrier& circle = a.circle ? a : b;
    double fx = line.px - circle.cx, fy = line.py - circle.cy;
    double along = -(fx * line.dx + fy * line.dy);
    double footX = line.px + along * line.dx, footY = line.py + along * line.dy;
    double dist = std::hypot(footX - circle.cx, footY - circle.cy);
    if (dist > circle.r + 1e-9)
        return out;
    double h = std::sqrt(std::max(0.0, circle.r * circle.r - dist * dist));
    out.push_back({footX - h * line.dx, footY - h * line.dy});
    out.push_back({footX + h * line.dx, footY + h * line.dy});
    return out;
}

std::optional<Coord> nearest(const std::vector<Coord>& candidates, Coord to) {
    std::optional<Coord> best;
    double bestDistance = std::numeric_limits<double>::infinity();
    for (const Coord& c : candidates) {
        double d = std::hypot(c.x - to.x, c.y - to.y);
        if (d < bestDistance) {
            bestDistance = d;
            best = c;
        }
    }
    return best;
}

// The right normal of the edge from p to q at its end (atEnd) or start.
Coord rightNormal(const Vertex& p, const Vertex& q, bool atEnd) {
    if (auto arc = arcOfChord({p.x, p.y}, {q.x, q.y}, q.sweep)) {
        const Vertex& at = atEnd ? q : p;
        double rx = (at.x - arc->cx) / arc->r, ry = (at.y - arc->cy) / arc->r;
        return arc->sweep > 0 ? Coord{rx, ry} : Coord{-rx, -ry};
    }
    double len = std::hypot(q.x - p.x, q.y - p.y);
    if (len <= 0)
        return {0, 0};
    return {(q.y - p.y) / len, -(q.x - p.x) / len};
}

// The sweep, in the direction of the old sweep, of the arc about the old centre from s to e.
double sweepAbout(const Vertex& oldStart, const Vertex& oldEnd, Coord s, Coord e) {
    auto arc = arcOfChord({oldStart.x, oldStart.y}, {oldEnd.x, oldEnd.y}, oldEnd.sweep);
    if (!arc)
        return 0.0;
    double t = arc->turn(arc->angleOf(s.x, s.y), arc->angleOf(e.x, e.y));
    if (std::fabs(t) <= kSweepTolerance && std::fabs(arc->sweep) > kPi)
        t = arc->sweep > 0 ? kTwoPi : -kTwoPi;
    return t;
}

// The buffer distance without Boost.Geometry's simplification of the input ring, which would
// drop the fine chords of flattened arcs.
struct UnsimplifiedDistance : bg::strategy::buffer::distance_symmetric<double> {
    using bg::strategy::buffer::distance_symmetric<double>::distance_symmetric;
    double simplify_distance() const { return 0.0; }
};

bool isValidRegion(const BPolygon& poly) {
    return bg::is_valid(poly) && bg::area(poly) > 0.0;
}

} // namespace

bool isWellFormed(const Polygon2DData& d) {
    if (d.nVertices < 0 || d.nContours < 1 || d.nArcs < 0 || d.vertexDataSize < 0)
        return false;
    if (d.vertices.size() < std::size_t(d.nVertices) + 1 || d.contourEnds.size() < std::size_t(d.nContours) + 1 ||
        d.arcs.size() < std::size_t(d.nArcs) + 1)
        return false;
    if (d.vertexDataSize > 0 && d.vertexData.size() < (std::size_t(d.nVertices) + 1) * std::size_t(d.vertexDataSize))
        return false;
    if (d.contourEnds[0] != 0)
        return false;
    for (int c = 1; c <= d.nContours; ++c)
        if (d.contourEnds[std::size_t(c)] - d.contourEnds[std::size_t(c - 1)] < 3 ||
            d.contourEnds[std::size_t(c)] > d.nVertices)
            return false;
    for (int i = 1; i <= d.nVertices; ++i)
        if (!std::isfinite(d.vertices[std::size_t(i)].x) || !std::isfinite(d.vertices[std::size_t(i)].y))
            return false;
    return true;
}

void boundBox(const Polygon2DData& d, Box& box) {
    auto include = [&](double x, double y) {
        box.xMin = std::min(box.xMin, x);
        box.yMin = std::min(box.yMin, y);
        box.xMax = std::max(box.xMax, x);
        box.yMax = std::max(box.yMax, y);
    };
    for (int i = 1; i <= d.nVertices && std::size_t(i) < d.vertices.size(); ++i)
        include(d.vertices[std::size_t(i)].x, d.vertices[std::size_t(i)].y);
    for (int a = 1; a <= d.nArcs && std::size_t(a) < d.arcs.size(); ++a) {
        const Polygon2DArc& rec = d.arcs[std::size_t(a)];
        if (rec.begIndex < 1 || rec.endIndex < 1 || rec.begIndex > d.nVertices || rec.endIndex > d.nVertices)
            continue;
        auto arc =
            arcOfChord(d.vertices[std::size_t(rec.begIndex)], d.vertices[std::size_t(rec.endIndex)], rec.arcAngle);
        if (!arc)
            continue;
        // The quadrant points that the arc passes.
        for (int q = -8; q <= 8; ++q) {
            double a = q * kPi / 2.0;
            double t = arc->turn(arc->a0, a);
            if (std::fabs(t) <= std::fabs(arc->sweep))
                include(arc->cx + arc->r * std::cos(a), arc->cy + arc->r * std::sin(a));
        }
    }
}

void orient(Polygon2DData& d) {
    std::vector<double> sweeps = sweepsByEnd(d);
    std::vector<Contour> contours;
    bool changed = false;
    for (int c = 1; c <= d.nContours; ++c) {
        Contour contour = readContour(d, c, sweeps);
        double area = signedArea(contour);
        if ((c == 1 && area < 0.0) || (c > 1 && area > 0.0)) {
            reverseContour(contour);
            changed = true;
        }
        contours.push_back(std::move(contour));
    }
    if (!changed)
        return;
    Polygon2DData copy = d; // the vertex data read by appendContour lives in the copy
    for (Contour& contour : contours)
        for (Vertex& v : contour)
            v.record = &copy;
    Polygon2DData result = makeRecord(copy, contours);
    result.box = d.box;
    result.status = d.status;
    d = std::move(result);
}

Result unify(const Polygon2DData& first, const Polygon2DData& second, Polygon2DList& results) {
    Workspace ws;
    BPolygon a = toPolygon(ws, readContours(first));
    BPolygon b = toPolygon(ws, readContours(second));
    if (!isValidRegion(a) || !isValidRegion(b))
        return hostapi::err::General;
    BMulti out;
    bg::union_(a, b, out);
    appendResults(ws, first, out, results);
    return results.empty() ? hostapi::err::General : hostapi::err::NoError;
}

Result offsetEdge(const Polygon2DData& d, int edgeIndex, double distance, Polygon2DList& results) {
    int contourIndex = 0;
    for (int c = 1; c <= d.nContours; ++c)
        if (edgeIndex >= contourStart(d, c) && edgeIndex < contourEnd(d, c))
            contourIndex = c;
    if (contourIndex == 0)
        return hostapi::err::General;
    std::vector<Contour> contours = readContours(d);
    Contour& contour = contours[std::size_t(contourIndex - 1)];
    std::size_t n = contour.size();
    std::size_t qi = std::size_t(edgeIndex + 1 - contourStart(d, contourIndex)) % n; // the edge's end
    std::size_t pi = (qi + n - 1) % n;
    std::size_t before = (pi + n - 1) % n, after = (qi + 1) % n;
    // Away from the area is right of the direction when the contour runs the standard way.
    double area = signedArea(contour);
    double side = ((contourIndex == 1) == (area > 0.0)) ? 1.0 : -1.0;
    double move = side * distance;
    Vertex p = contour[pi], q = contour[qi];
    Carrier moved = carrierOf(p, q, move);
    if (moved.circle && moved.r <= 1e-9)
        return hostapi::err::General;
    Carrier previous = carrierOf(contour[before], p, 0.0);
    Carrier next = carrierOf(q, contour[after], 0.0);
    Coord np = rightNormal(p, q, false), nq = rightNormal(p, q, true);
    Coord guessP{p.x + np.x * move, p.y + np.y * move}, guessQ{q.x + nq.x * move, q.y + nq.y * move};
    std::optional<Coord> newP = nearest(intersect(moved, previous), guessP);
    std::optional<Coord> newQ = nearest(intersect(moved, next), guessQ);
    // Without a meeting point (parallel neighbours) the edge is joined to its old end by a step.
    bool stepP = !newP, stepQ = !newQ;
    Coord mp = newP.value_or(guessP), mq = newQ.value_or(guessQ);
    Contour result;
    for (std::size_t i = 0; i < n; ++i) {
        Vertex v = contour[i];
        if (i == pi) {
            if (stepP) {
                result.push_back(v);
                result.push_back({mp.x, mp.y, 0.0, nullptr, 0});
            } else {
                v.sweep = std::fabs(v.sweep) > kSweepTolerance
                              ? sweepAbout(contour[before], p, {contour[before].x, contour[before].y}, mp)
                              : 0.0;
                v.x = mp.x;
                v.y = mp.y;
                result.push_back(v);
            }
        } else if (i == qi) {
            Vertex w = v;
            w.x = mq.x;
            w.y = mq.y;
            w.sweep = std::fabs(q.sweep) > kSweepTolerance ? sweepAbout(p, q, mp, mq) : 0.0;
            if (stepQ) {
                w.record = nullptr;
                w.entry = 0;
                result.push_back(w);
                Vertex old = v;
                old.sweep = 0.0;
                result.push_back(old);
            } else {
                result.push_back(w);
            }
        } else if (i == after && !stepQ && std::fabs(contour[after].sweep) > kSweepTolerance) {
            v.sweep = sweepAbout(q, contour[after], mq, {v.x, v.y});
            result.push_back(v);
        } else {
            result.push_back(v);
        }
    }
    // Step vertices may sit on the old ones when the distance is 0: drop repeats.
    Contour cleaned;
    for (const Vertex& v : result)
        if (cleaned.empty() || std::hypot(v.x - cleaned.back().x, v.y - cleaned.back().y) > 1e-12)
            cleaned.push_back(v);
        else if (std::fabs(v.sweep) > kSweepTolerance)
            cleaned.back().sweep = v.sweep;
    while (cleaned.size() > 1 &&
           std::hypot(cleaned.front().x - cleaned.back().x, cleaned.front().y - cleaned.back().y) <= 1e-12)
        cleaned.pop_back();
    if (cleaned.size() < 2)
        return hostapi::err::General;
    Workspace ws;
    Contour moving = cleaned;
    BPolygon region;
    {
        std::vector<Contour> single{moving};
        region = toPolygon(ws, single);
    }
    if (!isValidRegion(region))
        return hostapi::err::General; // the moved edge runs across its own contour
    // The moved contour against the others: an outline cut by the holes, a hole cut out of the rest.
    std::vector<Contour> others;
    BMulti out;
    if (contourIndex == 1) {
        BMulti holes;
        for (std::size_t c = 1; c < contours.size(); ++c) {
            std::vector<Contour> single{contours[c]};
            holes.push_back(toPolygon(ws, single));
        }
        if (holes.empty())
            out.push_back(region);
        else
            bg::difference(region, holes, out);
    } else {
        std::vector<Contour> rest;
        for (std::size_t c = 0; c < contours.size(); ++c)
            if (c != std::size_t(contourIndex - 1))
                rest.push_back(contours[c]);
        BPolygon remaining = toPolygon(ws, rest);
        bg::difference(remaining, region, out);
    }
    appendResults(ws, d, out, results);
    return results.empty() ? hostapi::err::General : hostapi::err::NoError;
}

Result resizeContour(const Polygon2DData& d, int contourIndex, double distance, Polygon2DList& results) {
    if (contourIndex < 1 || contourIndex > d.nContours)
        return hostapi::err::General;
    std::vector<Contour> contours = readContours(d);
    Contour contour = contours[std::size_t(contourIndex - 1)];
    // The contour alone, as a counter-clockwise region; growing the area shrinks a hole.
    if (signedArea(contour) < 0.0)
        reverseContour(contour);
    double grow = contourIndex == 1 ? distance : -distance;
    Workspace ws;
    std::vector<Contour> single{contour};
    BPolygon region = toPolygon(ws, single);
    if (!isValidRegion(region))
        return hostapi::err::General;

    // The exact offset contour: at every vertex the mitre corner of the two moved edges (an arc is
    // extended along its end tangent), preceded and followed by the moved ends of its arc edges.
    struct Anchor {
        Coord at;
        Origin origin;
        double reach; // how far the buffer's own point may lie from it
    };
    std::vector<Anchor> anchors;
    std::size_t n = contour.size();
    double scale = std::fabs(grow);
    for (const Vertex& v : contour)
        scale = std::max({scale, std::fabs(v.x), std::fabs(v.y)});
    double tight = 1e-7 * std::max(1.0, scale);
    for (std::size_t i = 0; i < n; ++i) {
        const Vertex& p = contour[(i + n - 1) % n];
        const Vertex& v = contour[i];
        const Vertex& q = contour[(i + 1) % n];
        auto inArc = arcOfChord({p.x, p.y}, {v.x, v.y}, v.sweep);
        auto outArc = arcOfChord({v.x, v.y}, {q.x, q.y}, q.sweep);
        Coord n1 = rightNormal(p, v, true), n2 = rightNormal(v, q, false);
        Coord t1{-n1.y, n1.x}, t2{-n2.y, n2.x};
        Coord pIn{v.x + n1.x * grow, v.y + n1.y * grow}, pOut{v.x + n2.x * grow, v.y + n2.y * grow};
        double reach = tight;
        if (inArc)
            reach = std::max(reach, 4.0 * (inArc->r + std::fabs(grow)) * inArc->step);
        if (outArc)
            reach = std::max(reach, 4.0 * (outArc->r + std::fabs(grow)) * outArc->step);
        Coord corner = pIn;
        double turn = t1.x * t2.y - t1.y * t2.x, along = t1.x * t2.x + t1.y * t2.y;
        if (std::fabs(turn) > 1e-12 || along < 0.0) {
            Carrier a, b;
            a.px = pIn.x, a.py = pIn.y, a.dx = t1.x, a.dy = t1.y;
            b.px = pOut.x, b.py = pOut.y, b.dx = t2.x, b.dy = t2.y;
            std::vector<Coord> c = intersect(a, b);
            if (!c.empty())
                corner = c.front();
        }
        auto far = [&](Coord a, Coord b) { return std::hypot(a.x - b.x, a.y - b.y) > tight; };
        if (inArc && far(pIn, corner))
            anchors.push_back({pIn, Origin{}, reach});
        anchors.push_back({corner, Origin{v.record, v.entry, -1}, reach});
        if (outArc && far(pOut, corner))
            anchors.push_back({pOut, Origin{}, reach});
    }
    // Arcs keep their centres and sweeps; their radii change by the distance.
    Workspace moved;
    moved.arcs = ws.arcs;
    for (Arc& arc : moved.arcs) {
        arc.r += arc.sweep > 0 ? grow : -grow;
        arc.slack = std::fabs(grow);
    }

    UnsimplifiedDistance distanceStrategy(grow);
    bg::strategy::buffer::join_miter joinStrategy(1e6);
    bg::strategy::buffer::end_flat endStrategy;
    bg::strategy::buffer::point_square pointStrategy;
    bg::strategy::buffer::side_straight sideStrategy;
    BMulti buffered;
    bg::buffer(region, buffered, distanceStrategy, sideStrategy, joinStrategy, endStrategy, pointStrategy);

    // Each exact point takes the place of the buffer's point nearest to it.
    std::vector<BPoint*> points;
    for (BPolygon& poly : buffered) {
        for (BPoint& pt : poly.outer())
            points.push_back(&pt);
        for (BRing& inner : poly.inners())
            for (BPoint& pt : inner)
                points.push_back(&pt);
    }
    for (const Anchor& anchor : anchors) {
        double best = anchor.reach;
        std::vector<BPoint*> hits; // a ring's closing point is the same point as its first
        for (BPoint* pt : points) {
            double d = std::hypot(pt->x() - anchor.at.x, pt->y() - anchor.at.y);
            if (d < best - 1e-15) {
                best = d;
                hits.assign(1, pt);
            } else if (!hits.empty() && pt->x() == hits.front()->x() && pt->y() == hits.front()->y()) {
                hits.push_back(pt);
            }
        }
        for (BPoint* pt : hits)
            *pt = BPoint(anchor.at.x, anchor.at.y);
        if (!hits.empty() && anchor.origin.record)
            moved.remember(anchor.at.x, anchor.at.y, anchor.origin);
    }
    // The buffer's points along the moved arcs belong to them.
    std::size_t outlineArcs = moved.arcs.size();
    for (BPoint* pt : points) {
        if (moved.find(pt->x(), pt->y()))
            continue;
        for (std::size_t a = 0; a < outlineArcs; ++a)
            if (moved.onArc(int(a), pt->x(), pt->y())) {
                moved.remember(pt->x(), pt->y(), Origin{nullptr, 0, int(a)});
                break;
            }
    }
    bg::correct(buffered);

    BMulti out;
    if (contourIndex == 1) {
        BMulti holes;
        for (std::size_t c = 1; c < contours.size(); ++c) {
            std::vector<Contour> hole{contours[c]};
            holes.push_back(toPolygon(moved, hole));
        }
        if (holes.empty())
            out = buffered;
        else
            bg::difference(buffered, holes, out);
    } else {
        std::vector<Contour> rest;
        for (std::size_t c = 0; c < contours.size(); ++c)
            if (c != std::size_t(contourIndex - 1))
                rest.push_back(contours[c]);
        BPolygon remaining = toPolygon(moved, rest);
        bg::difference(remaining, buffered, out);
    }
    appendResults(moved, d, out, results);
    return results.empty() ? hostapi::err::General : hostapi::err::NoError;
}

} // namespace standin::polygon2d

#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
