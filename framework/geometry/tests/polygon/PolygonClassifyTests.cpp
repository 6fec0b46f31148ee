// Point classification near vertices against Boost.Geometry, and the same answers from the first
// (plain) and the later (indexed) calls on one polygon.
#include "PolygonPeer.h"

#include "geometry/Cube.h"

#include <memory>
#include <random>
#include <vector>

namespace kestrova::testing {
namespace {

// A simple star-shaped polygon of n vertices about (cx, cy): vertices at rising angles, radii at
// random; with arcs, some edges bulge a little.
CadPolygon* star(std::mt19937& random, int n, double cx, double cy, bool arcs) {
    auto* polygon = new CadPolygon(n, 0, true);
    for (int i = 0; i < n; ++i) {
        double angle = kTwoPi * (i + double(random() % 100) / 200.0) / n;
        double radius = 2.0 + double(random() % 1000) / 250.0;
        double sweep = arcs && random() % 4 == 0 ? (double(random() % 21) - 10.0) / 100.0 : 0.0;
        polygon->push_back(
            new PolyPoint(CadPoint(cx + radius * std::cos(angle), cy + radius * std::sin(angle), 0.0), sweep, 0));
    }
    return polygon;
}

double segmentDistance(const CadPoint& p, const PolyPoint& a, const PolyPoint& b) {
    double dx = b.x - a.x, dy = b.y - a.y, length = dx * dx + dy * dy;
    double t = length > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / length, 0.0, 1.0) : 0.0;
    return std::hypot(p.x - a.x - t * dx, p.y - a.y - t * dy);
}

double boundaryDistance(const CadPolygon& polygon, const CadPoint& p) {
    double best = INFINITY;
    for (int c = 0; c <= polygon.getHoleCount(); ++c) {
        const CadPolygon& contour = *polygon.getContour(c);
        for (int k = 0; k < contour.getVertexCount(); ++k)
            best = std::min(best, segmentDistance(p, contour.vertexAt(k - 1), contour.vertexAt(k)));
    }
    return best;
}

// Points within 1e-3 of the vertices, some of them level with a vertex.
std::vector<CadPoint> pointsNearVertices(std::mt19937& random, const CadPolygon& polygon, int perVertex) {
    std::vector<CadPoint> points;
    std::uniform_real_distribution<double> offset(-1e-3, 1e-3);
    for (int c = 0; c <= polygon.getHoleCount(); ++c)
        for (const PolyPoint* v : *polygon.getContour(c))
            for (int k = 0; k < perVertex; ++k) {
                double dx = offset(random), dy = k % 3 == 0 ? (double(random() % 9) - 4.0) * 3e-6 : offset(random);
                if (k % 4 == 1) { // within a few tolerances
                    dx *= 0.02;
                    dy *= 0.02;
                }
                points.emplace_back(v->x + dx, v->y + dy, 0.0);
            }
    return points;
}

TEST(PolygonClassifyTest, PointsNearVerticesMatchBoostGeometry) {
    std::mt19937 random(20261227);
    int compared = 0;
    for (int round = 0; round < 120; ++round) {
        int n = round % 3 == 0 ? 80 + int(random() % 120) : 3 + int(random() % 20);
        std::unique_ptr<CadPolygon> polygon(star(random, n, 0.0, 0.0, false));
        if (round % 4 == 1) {
            std::unique_ptr<CadPolygon> hole(star(random, 3 + int(random() % 8), 0.0, 0.0, false));
            *hole *= 0.3;
            hole->reverse();
            polygon->addHole(hole.release());
        }
        BgPolygon peer;
        for (int c = 0; c <= polygon->getHoleCount(); ++c) {
            BgPolygon::ring_type ring;
            for (const PolyPoint* v : *polygon->getContour(c))
                ring.push_back(BgPoint(v->x, v->y));
            ring.push_back(ring.front());
            if (c == 0)
                peer.outer() = ring;
            else
                peer.inners().push_back(ring);
        }
        bg::correct(peer);
        for (const CadPoint& p : pointsNearVertices(random, *polygon, 12)) {
            int code = polygon->classifyPoint(p, kTolerance);
            if (boundaryDistance(*polygon, p) <= 1e-6)
                continue;
            if (code == position::On)
                continue; // within the tolerance of the boundary
            ++compared;
            ASSERT_EQ(code == position::Inside, bg::within(BgPoint(p.x, p.y), peer))
                << "round " << round << " point " << p.x << ", " << p.y;
        }
    }
    EXPECT_GT(compared, 20000);
}

TEST(PolygonClassifyTest, FirstAndLaterCallsAgree) {
    // Polygons of 64 vertices or more get an index from their second classification on; a fresh
    // copy is classified by the plain walk.
    std::mt19937 random(4242);
    for (int round = 0; round < 12; ++round) {
        bool arcs = round % 2 == 1;
        std::unique_ptr<CadPolygon> polygon(star(random, 64 + int(random() % 300), 0.0, 0.0, arcs));
        if (round % 3 == 0) {
            std::unique_ptr<CadPolygon> hole(star(random, 70, 0.0, 0.0, arcs));
            *hole *= 0.3;
            hole->reverse();
            polygon->addHole(hole.release());
        }
        if (round == 5)
            polygon->setClosed(false); // an open outline: the plain path's ray is cast
        if (round % 4 == 2) {
            // Short, nearly upright arc edges: their chord's direction snaps to the vertical within
            // the tolerance, so that their circles pass a little beside their ends.
            for (int i = polygon->getVertexCount() - 1; i >= 0; i -= 5) {
                const PolyPoint& v = polygon->vertexAt(i);
                polygon->insert(polygon->begin() + i + 1, new PolyPoint(CadPoint(v.x + 2e-6, v.y + 4e-4, 0), 0.4, 0));
            }
        }
        std::vector<CadPoint> points = pointsNearVertices(random, *polygon, 4);
        for (double tolerance : {kTolerance, kTolerance / 10.0}) {
            std::vector<int> first;
            for (const CadPoint& p : points) {
                std::unique_ptr<CadPolygon> fresh(polygon->clone());
                first.push_back(fresh->classifyPoint(p, tolerance));
            }
            for (int pass = 0; pass < 2; ++pass)
                for (std::size_t i = 0; i < points.size(); ++i)
                    ASSERT_EQ(polygon->classifyPoint(points[i], tolerance), first[i])
                        << "round " << round << " pass " << pass << " point " << points[i].x << ", " << points[i].y;
        }
    }
}

TEST(PolygonClassifyTest, NumbersThatAreNotFinite) {
    std::mt19937 random(99);
    std::unique_ptr<CadPolygon> polygon(star(random, 100, 0.0, 0.0, true));
    const double nan = std::nan(""), inf = INFINITY;
    for (int pass = 0; pass < 3; ++pass) // plain, then indexed
        for (const CadPoint& p :
             {CadPoint(nan, 0, 0), CadPoint(0, nan, 0), CadPoint(inf, 0, 0), CadPoint(-inf, inf, 0)}) {
            EXPECT_EQ(polygon->classifyPoint(p, kTolerance), position::Outside);
            InterPoint nearest = polygon->closestBoundaryPoint2D(p, true, kTolerance);
            EXPECT_EQ(nearest.firstTagA, 1);
        }
    EXPECT_EQ(polygon->classifyPoint(CadPoint(0, 0, 0), kTolerance), position::Inside);
    // Huge sweeps: bounds, classification and the rest end.
    for (double sweep : {1e18, -1e18, -3e16, 1e300, -1e300}) {
        std::unique_ptr<CadPolygon> swept(polygon->clone());
        swept->vertexAt(3).sweep = sweep;
        std::unique_ptr<Cube> bounds(swept->getBounds());
        EXPECT_NE(bounds, nullptr);
        for (int pass = 0; pass < 3; ++pass)
            swept->classifyPoint(CadPoint(0.5, 0.5, 0), kTolerance);
        PolyList pieces;
        swept->splitIntoSimple(pieces, kTolerance);
    }
    // A polygon with a coordinate that is not finite answers as the plain path does, every call.
    for (double bad : {nan, inf}) {
        std::unique_ptr<CadPolygon> broken(polygon->clone());
        broken->vertexAt(7).y = bad;
        std::unique_ptr<CadPolygon> fresh(broken->clone());
        for (const CadPoint& p : {CadPoint(0, 0, 0), CadPoint(1, 1, 0), CadPoint(50, 0, 0)}) {
            int plain = fresh->classifyPoint(p, kTolerance);
            for (int pass = 0; pass < 3; ++pass) {
                EXPECT_EQ(broken->classifyPoint(p, kTolerance), plain);
                broken->closestBoundaryPoint2D(p, true, kTolerance);
            }
        }
        // The other operations that index edges visit such a polygon plainly, without a fault.
        broken->isValid(true, kTolerance);
        List<InterPoint> points(IntersectionFilter(position::OnFigure, 0, 0),
                                IntersectionFilter(position::OnFigure, 0, 0));
        polygon->intersectPolygon(*broken, points, kTolerance);
        PolyList inside, outside, pieces;
        polygon->clip(*broken, &inside, &outside, kTolerance);
        broken->clip(*polygon, &inside, &outside, kTolerance);
        broken->splitIntoSimple(pieces, kTolerance);
    }
}

} // namespace
} // namespace kestrova::testing
