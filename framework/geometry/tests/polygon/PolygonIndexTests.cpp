// Large polygons go through the edge index: the indexed visits must give the same points, in the
// same order, with the same codes and tags, as the plain visits of every edge.
#include "PolygonTestSupport.h"

#include "geometry/CadArc.h"
#include "geometry/Line.h"
#include "geometry/PolyEdge.h"

#include <cmath>
#include <memory>
#include <random>

namespace kestrova::testing {
namespace {

// A wavy ring of n vertices about (cx, cy), with a few arc edges.
CadPolygon* wavy(int n, double cx, double cy, double phase, bool arcs) {
    auto* p = new CadPolygon(n, 0, true);
    for (int i = 0; i < n; ++i) {
        double a = kTwoPi * i / n;
        double r = 10.0 + 0.6 * std::sin(a * 17.0 + phase);
        double sweep = arcs && i % 7 == 3 ? 0.05 : 0.0;
        p->push_back(new PolyPoint(CadPoint(cx + r * std::cos(a), cy + r * std::sin(a), 0), sweep, 0));
    }
    return p;
}

bool samePoints(const List<InterPoint>& a, const List<InterPoint>& b) {
    if (a.size() != b.size())
        return false;
    auto j = b.begin();
    for (const InterPoint* p : a) {
        const InterPoint* q = *j++;
        if (p->x != q->x || p->y != q->y || p->firstCode != q->firstCode || p->secondCode != q->secondCode ||
            p->firstTagA != q->firstTagA || p->firstTagB != q->firstTagB || p->secondTagA != q->secondTagA ||
            p->secondTagB != q->secondTagB)
            return false;
    }
    return true;
}

TEST(PolygonIndexTest, IndexedPolygonIntersectionMatchesThePlainVisit) {
    for (bool arcs : {false, true}) {
        std::unique_ptr<CadPolygon> a(wavy(400, 0, 0, 0.0, arcs)), b(wavy(300, 0.4, 0.2, 1.0, arcs));
        CadPolygon* hole = b->addHole(wavy(120, 0, 0, 2.0, false));
        *hole *= 0.3;
        List<InterPoint> indexed(IntersectionFilter(position::OnFigure, 0, 0),
                                 IntersectionFilter(position::OnFigure, 0, 0));
        a->intersectPolygon(*b, indexed, kTolerance);
        List<InterPoint> plain(IntersectionFilter(position::OnFigure, 0, 0),
                               IntersectionFilter(position::OnFigure, 0, 0));
        plain.toggleSwapped();
        for (int k = a->getVertexCount(); k >= 1; --k) {
            plain.getFilter(0).tagA = k;
            PolyEdge edge = a->edgeEndingAt(k);
            if (edge.isArc())
                b->intersectArc(edge.toArc(), plain, kTolerance);
            else
                b->intersectLine(edge.toLine(), plain, kTolerance);
        }
        EXPECT_GT(indexed.size(), 20u);
        EXPECT_TRUE(samePoints(indexed, plain)) << arcs;
        EXPECT_TRUE(a->isValid(true, kTolerance));
    }
}

// A list that keeps points on both figures only passes over an edge beyond the figure's reach
// without making its arc; a list that keeps every code visits every edge in full, and its points on
// both figures must be exactly the other's. Figures at distances about the tolerance from arc edges
// of many sweeps (just above the tolerance, up to a half turn, a major arc) and from straight edges,
// beside the apex and beyond the ends.
TEST(PolygonIndexTest, AnEdgeBeyondTheFiguresReachKeepsNoPointOfTheFullVisit) {
    auto* ring = new CadPolygon(8, 0, true);
    const double sweeps[] = {1.5e-5, 0.01, 0.4, 1.5, kPi, 3.5, 0.0, -0.7};
    for (int i = 0; i < 8; ++i) {
        const double a = kTwoPi * i / 8;
        ring->push_back(new PolyPoint(CadPoint(5 * std::cos(a), 5 * std::sin(a), 0), sweeps[i], 0));
    }
    std::unique_ptr<CadPolygon> polygon(ring);
    const double t = kTolerance;
    auto onFigures = [](const List<InterPoint>& all) {
        List<InterPoint> kept(IntersectionFilter(position::Any, 0, 0), IntersectionFilter(position::Any, 0, 0));
        for (const InterPoint* p : all)
            if ((p->firstCode & position::OnFigure) && (p->secondCode & position::OnFigure))
                kept.push_back(new InterPoint(*p));
        return kept;
    };
    int compared = 0, met = 0;
    auto check = [&](const Line* line, const CadArc* arc) {
        List<InterPoint> full(IntersectionFilter(position::Any, 0, 0), IntersectionFilter(position::Any, 0, 0));
        List<InterPoint> kept(IntersectionFilter(position::OnFigure, 0, 0),
                              IntersectionFilter(position::OnFigure, 0, 0));
        if (line) {
            polygon->intersectLine(*line, full, t);
            polygon->intersectLine(*line, kept, t);
        } else {
            polygon->intersectArc(*arc, full, t);
            polygon->intersectArc(*arc, kept, t);
        }
        ++compared;
        met += kept.empty() ? 0 : 1;
        EXPECT_TRUE(samePoints(onFigures(full), kept)) << compared;
    };
    for (int k = 1; k <= polygon->getVertexCount(); ++k) {
        const PolyEdge edge = polygon->edgeEndingAt(k);
        const CadPoint mid = edge.getMidPoint(), start = edge.getStart(), end = edge.getEnd();
        // Outwards at the edge's middle, and along it beyond its ends.
        double ux = mid.x, uy = mid.y;
        const double u = std::hypot(ux, uy);
        ux /= u, uy /= u;
        const double ex = end.x - start.x, ey = end.y - start.y, e = std::hypot(ex, ey);
        for (double d : {-3 * t, -t, 0.0, 0.5 * t, t, 1.5 * t, 2 * t, 2.5 * t, 3 * t, 5 * t, 1e-4, 1e-3}) {
            const CadPoint apex(mid.x + ux * d, mid.y + uy * d, 0);
            const Line tangent(CadPoint(apex.x - uy, apex.y + ux, 0), CadPoint(apex.x + uy, apex.y - ux, 0));
            const Line outwards(apex, CadPoint(apex.x + ux, apex.y + uy, 0));
            const CadPoint past(end.x + ex / e * d, end.y + ey / e * d, 0);
            const Line beyond(past, CadPoint(past.x + ex / e, past.y + ey / e, 0));
            const Line across(CadPoint(past.x - ey / e, past.y + ex / e, 0),
                              CadPoint(past.x + ey / e, past.y - ex / e, 0));
            for (const Line* line : {&tangent, &outwards, &beyond, &across})
                check(line, nullptr);
            // Circles touching the edge from outside at the apex, and about a point beyond its end.
            const CadPoint centre(apex.x + ux * 0.5, apex.y + uy * 0.5, 0);
            const CadArc touching(centre, 0.5, kTwoPi * 0.75, std::atan2(-uy, -ux) - kTwoPi * 0.375, Vector3(0, 0, 1));
            const CadArc small(centre, 0.5, 0.3, std::atan2(-uy, -ux) - 0.15, Vector3(0, 0, 1));
            const CadArc round(past, 0.25, -2.0, 0.4, Vector3(0, 0, 1));
            for (const CadArc* arc : {&touching, &small, &round})
                check(nullptr, arc);
        }
    }
    EXPECT_GT(met, 100);
}

TEST(PolygonIndexTest, EveryMaskGivesThePlainVisitsPoints) {
    // A triangle against a 40-gon (indexed from 32 vertices): lists that accept codes off the
    // figures get the points on the carriers too.
    std::unique_ptr<CadPolygon> triangle(makePolygon({{-20, -20}, {25, -18}, {0, 22}}));
    std::unique_ptr<CadPolygon> ring(wavy(40, 0.3, 0.1, 0.5, true));
    for (int mask : {position::OnFigure, position::Any, position::OnOrEnd, 0, position::Outside}) {
        for (int other : {position::OnFigure, position::Any}) {
            List<InterPoint> indexed(IntersectionFilter(mask, 0, 0), IntersectionFilter(other, 0, 0));
            triangle->intersectPolygon(*ring, indexed, kTolerance);
            List<InterPoint> plain(IntersectionFilter(mask, 0, 0), IntersectionFilter(other, 0, 0));
            plain.toggleSwapped();
            for (int k = triangle->getVertexCount(); k >= 1; --k) {
                plain.getFilter(0).tagA = k;
                ring->intersectLine(triangle->edgeEndingAt(k).toLine(), plain, kTolerance);
            }
            EXPECT_TRUE(samePoints(indexed, plain))
                << mask << "/" << other << ": " << indexed.size() << " against " << plain.size();
        }
    }
}

TEST(PolygonIndexTest, RepeatedClassificationMatchesAFreshPolygon) {
    std::unique_ptr<CadPolygon> p(wavy(500, 0, 0, 0.0, true));
    p->addHole(makePolygon({{-2, -2}, {-2, 2}, {2, 2}, {2, -2}}));
    std::mt19937 random(7);
    for (int i = 0; i < 3000; ++i) {
        CadPoint q(double(random() % 2401) / 100.0 - 12.0, double(random() % 2401) / 100.0 - 12.0, 0);
        if (i % 10 == 0)
            q = p->vertexAt(int(random() % 500));      // on the boundary
        std::unique_ptr<CadPolygon> fresh(p->clone()); // classified once: the plain walk
        ASSERT_EQ(p->classifyPoint(q, kTolerance), fresh->classifyPoint(q, kTolerance)) << q.x << ", " << q.y;
    }
    // The nearest boundary point through the index is the plain visit's, ties included.
    for (int i = 0; i < 500; ++i) {
        CadPoint q(double(random() % 2401) / 100.0 - 12.0, double(random() % 2401) / 100.0 - 12.0, 0);
        for (bool withHoles : {true, false}) {
            std::unique_ptr<CadPolygon> fresh(p->clone());
            InterPoint indexed = p->closestBoundaryPoint2D(q, withHoles, kTolerance);
            InterPoint plain = fresh->closestBoundaryPoint2D(q, withHoles, kTolerance);
            ASSERT_TRUE(indexed.x == plain.x && indexed.y == plain.y && indexed.firstCode == plain.firstCode &&
                        indexed.firstTagA == plain.firstTagA && indexed.firstTagB == plain.firstTagB)
                << q.x << ", " << q.y;
        }
    }
    // A change of a vertex is seen at once.
    EXPECT_EQ(p->classifyPoint(CadPoint(0, 0, 0), kTolerance), position::Outside);
    p->getHole(0)->vertexAt(0).x = -1.0;
    p->getHole(0)->vertexAt(1).x = -1.0;
    p->getHole(0)->vertexAt(2).x = -1.5;
    p->getHole(0)->vertexAt(3).x = -1.5;
    EXPECT_EQ(p->classifyPoint(CadPoint(0, 0, 0), kTolerance), position::Inside);
}

TEST(PolygonIndexTest, NearestBoundaryPointOfAFarPointIsThePlainOne) {
    // Points far beyond the polygon (and a vertex far out, which stretches the grid) find the plain
    // visit's edge once the search box has grown over every edge.
    for (double far : {0.0, 1e18, -1e300}) {
        std::unique_ptr<CadPolygon> p(wavy(80, 0, 0, 0.3, true));
        if (far != 0.0)
            p->vertexAt(20).y = far;
        for (const CadPoint& q : {CadPoint(-1e300, 3, 0), CadPoint(3, 1e308, 0), CadPoint(1e18, -2, 0),
                                  CadPoint(40, 40, 0), CadPoint(0.5, far, 0)}) {
            p->classifyPoint(q, kTolerance); // the second query on goes through the index
            for (bool withHoles : {true, false}) {
                std::unique_ptr<CadPolygon> fresh(p->clone());
                InterPoint indexed = p->closestBoundaryPoint2D(q, withHoles, kTolerance);
                InterPoint plain = fresh->closestBoundaryPoint2D(q, withHoles, kTolerance);
                EXPECT_TRUE(indexed.x == plain.x && indexed.y == plain.y && indexed.firstCode == plain.firstCode &&
                            indexed.firstTagA == plain.firstTagA && indexed.firstTagB == plain.firstTagB)
                    << far << ": " << q.x << ", " << q.y;
            }
        }
    }
}

TEST(PolygonIndexTest, SplitOfALargeSelfIntersectingRing) {
    // A ring of two turns whose radii cross 7 times: 8 loops.
    auto* p = new CadPolygon(600, 0, true);
    for (int i = 0; i < 600; ++i) {
        double a = 2.0 * kTwoPi * i / 600;
        p->push_back(new PolyPoint(
            CadPoint((10 + 3 * std::cos(a * 3.5)) * std::cos(a), (10 + 3 * std::cos(a * 3.5)) * std::sin(a), 0), 0, 0));
    }
    std::unique_ptr<CadPolygon> ring(p);
    PolyList pieces;
    EXPECT_GT(ring->splitIntoSimple(pieces, kTolerance), 1);
    for (const CadPolygon* piece : pieces)
        EXPECT_TRUE(piece->isValid(true, kTolerance));
}

} // namespace
} // namespace kestrova::testing
