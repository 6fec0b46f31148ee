// Large polygons go through the edge index: the indexed visits must give the same points, in the
// same order, with the same codes and tags, as the plain visits of every edge.
#include "PolygonTestSupport.h"

#include "geometry/CadArc.h"
#include "geometry/Line.h"
#include "geometry/PolyEdge.h"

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
