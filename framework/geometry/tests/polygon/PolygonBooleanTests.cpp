// Cutting polygons: split by a line, clip by another polygon, split into simple pieces.
#include "PolygonTestSupport.h"

#include "geometry/Cube.h"
#include "geometry/LinearEquation.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace kestrova::testing {
namespace {

LinearEquation lineThrough(double x0, double y0, double x1, double y1) {
    return *LinearEquation::makeFromPoints(CadPoint(x0, y0, 0), CadPoint(x1, y1, 0));
}

TEST(PolygonBooleanTest, ClipOfOverlappingSquares) {
    std::unique_ptr<CadPolygon> a(rectangle(0, 0, 2, 2)), b(rectangle(1, 1, 3, 3));
    PolyList inside, outside;
    EXPECT_TRUE(a->clip(*b, &inside, &outside, kTolerance));
    ASSERT_EQ(inside.size(), 1u);
    ASSERT_EQ(outside.size(), 1u);
    EXPECT_NEAR(inside.front()->getArea(true, false), 1.0, kExact);
    EXPECT_NEAR(outside.front()->getArea(true, false), 3.0, kExact);
    EXPECT_EQ(outside.front()->getVertexCount(), 6); // the L shape
    EXPECT_EQ(a->getVertexCount(), 4);               // the polygons themselves are unchanged
}

TEST(PolygonBooleanTest, ClipCasesWithoutCrossings) {
    std::unique_ptr<CadPolygon> a(rectangle(0, 0, 2, 2));
    std::unique_ptr<CadPolygon> far(rectangle(5, 5, 6, 6)), around(rectangle(-1, -1, 3, 3)),
        within(rectangle(0.5, 0.5, 1, 1));
    PolyList in1, out1;
    a->clip(*far, &in1, &out1, kTolerance);
    EXPECT_TRUE(in1.empty());
    ASSERT_EQ(out1.size(), 1u);
    EXPECT_NEAR(out1.front()->getArea(true, false), 4.0, kExact);
    PolyList in2, out2;
    a->clip(*around, &in2, &out2, kTolerance);
    ASSERT_EQ(in2.size(), 1u);
    EXPECT_TRUE(out2.empty());
    PolyList in3, out3;
    a->clip(*within, &in3, &out3, kTolerance);
    ASSERT_EQ(in3.size(), 1u);
    EXPECT_NEAR(in3.front()->getArea(true, false), 0.25, kExact);
    ASSERT_EQ(out3.size(), 1u);
    EXPECT_EQ(out3.front()->getHoleCount(), 1);
    EXPECT_NEAR(out3.front()->getArea(true, false), 3.75, kExact);
}

TEST(PolygonBooleanTest, ClipOfACoveringByAnOverlappingPolygonSumsToTheOriginal) {
    // An outline with an arc edge and a hole, clipped by a polygon that crosses the arc and the hole.
    std::unique_ptr<CadPolygon> p(makePolygon({{0, 0}, {10, 0}, {10, 6}, {0, 6, kHalfPi}}));
    p->addHole(makePolygon({{2, 2}, {2, 4}, {4, 4}, {4, 2}}));
    std::unique_ptr<CadPolygon> other(makePolygon({{3, -1}, {12, -1}, {12, 12}, {3, 12}}));
    PolyList inside, outside;
    ASSERT_TRUE(p->clip(*other, &inside, &outside, kTolerance));
    EXPECT_FALSE(inside.empty());
    EXPECT_FALSE(outside.empty());
    EXPECT_NEAR(totalArea(inside) + totalArea(outside), p->getArea(true, false), 1e-6);
    // The part left of x = 3 is what a split along x = 3 leaves on its left.
    PolyList right, left;
    ASSERT_TRUE(p->splitByLine(lineThrough(3, -1, 3, 12), &right, &left, kTolerance));
    EXPECT_NEAR(totalArea(outside), totalArea(left), 1e-6);
    EXPECT_NEAR(totalArea(inside), totalArea(right), 1e-6);
    for (const CadPolygon* q : inside)
        EXPECT_GT(q->countArcs(true), 0);
}

TEST(PolygonBooleanTest, ClipByAPolygonWithAHole) {
    // The other polygon's hole lies inside this square: that part joins the outside.
    std::unique_ptr<CadPolygon> a(rectangle(0, 0, 10, 10));
    std::unique_ptr<CadPolygon> ring(squareWithHole(20, 0, 0, 1, 1));
    *ring -= CadPoint(5, 5, 0); // outline (-5,-5)-(15,15), hole (-5,-5)-(-4,-4)
    std::unique_ptr<CadPolygon> frame(rectangle(-5, -5, 15, 15));
    frame->addHole(makePolygon({{4, 4}, {4, 6}, {6, 6}, {6, 4}}));
    PolyList inside, outside;
    a->clip(*frame, &inside, &outside, kTolerance);
    EXPECT_NEAR(totalArea(inside), 96.0, kExact);
    EXPECT_NEAR(totalArea(outside), 4.0, kExact);
}

TEST(PolygonBooleanTest, ClipOfAHoledPolygonByACoverOfItsHole) {
    std::unique_ptr<CadPolygon> a(squareWithHole(10, 4, 4, 6, 6));
    std::unique_ptr<CadPolygon> cover(rectangle(3, 3, 7, 7));
    PolyList inside, outside, outsideOnly, insideOnly;
    a->clip(*cover, &inside, &outside, kTolerance);
    a->clip(*cover, nullptr, &outsideOnly, kTolerance);
    a->clip(*cover, &insideOnly, nullptr, kTolerance);
    ASSERT_EQ(insideOnly.size(), 1u);
    EXPECT_NEAR(insideOnly.front()->getArea(true, false), 12.0, kExact);
    ASSERT_EQ(outside.size(), 1u);
    EXPECT_NEAR(outside.front()->getArea(true, false), 100.0 - 16.0, kExact);
    ASSERT_EQ(inside.size(), 1u);
    EXPECT_EQ(inside.front()->getHoleCount(), 1);
    EXPECT_NEAR(inside.front()->getArea(true, false), 16.0 - 4.0, kExact);
    ASSERT_EQ(outsideOnly.size(), 1u);
    EXPECT_TRUE(outsideOnly.front()->isEqual2D(*outside.front(), kExact));
}

TEST(PolygonBooleanTest, ClipOfPolygonsThatAreNotFiniteFails) {
    const double nan = std::nan(""), inf = INFINITY;
    struct Case {
        const char* what;
        bool subject; // the bad vertex in this polygon, else in the clipping one
        int contour;  // 0 the outline, 1 the hole
        double PolyPoint::*field;
        double value;
    } cases[] = {
        {"subject x NaN", true, 0, &PolyPoint::x, nan},         {"subject y infinite", true, 0, &PolyPoint::y, inf},
        {"subject sweep NaN", true, 0, &PolyPoint::sweep, nan}, {"subject hole NaN", true, 1, &PolyPoint::y, nan},
        {"clip x NaN", false, 0, &PolyPoint::x, nan},           {"clip y -infinite", false, 0, &PolyPoint::y, -inf},
        {"clip hole NaN", false, 1, &PolyPoint::x, nan},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<CadPolygon> a(squareWithHole(10, 4, 4, 6, 6)), b(squareWithHole(10, 4, 4, 6, 6));
        *b += CadPoint(5, 5, 0);
        CadPolygon& bad = c.subject ? *a : *b;
        bad.getContour(c.contour)->vertexAt(1).*c.field = c.value;
        PolyList inside, outside;
        inside.append(rectangle(0, 0, 1, 1)); // what the lists held before stays, nothing is added
        EXPECT_FALSE(a->clip(*b, &inside, &outside, kTolerance));
        EXPECT_FALSE(a->clip(*b, nullptr, &outside, kTolerance));
        EXPECT_EQ(inside.size(), 1u);
        EXPECT_TRUE(outside.empty());
    }
}

TEST(PolygonBooleanTest, SplitSquareByLines) {
    std::unique_ptr<CadPolygon> square(rectangle(0, 0, 2, 2));
    PolyList right, left;
    EXPECT_TRUE(square->splitByLine(lineThrough(1, -1, 1, 3), &right, &left, kTolerance));
    ASSERT_EQ(right.size(), 1u);
    ASSERT_EQ(left.size(), 1u);
    EXPECT_NEAR(right.front()->getArea(true, false), 2.0, kExact);
    EXPECT_EQ(right.front()->getVertexCount(), 4);
    EXPECT_EQ(right.front()->getOrientation(), 1);
    EXPECT_EQ(left.front()->getOrientation(), 1);
    std::unique_ptr<Cube> box(right.front()->getBounds());
    EXPECT_NEAR(box->min.x, 1.0, kExact); // right of an upward line is +x
    // A line missing the square, and one along an edge: the whole square to the side of its first vertex.
    PolyList r2, l2;
    square->splitByLine(lineThrough(5, 0, 5, 1), &r2, &l2, kTolerance);
    EXPECT_TRUE(r2.empty());
    ASSERT_EQ(l2.size(), 1u);
    PolyList r3, l3;
    square->splitByLine(lineThrough(0, 0, 2, 0), &r3, &l3, kTolerance);
    EXPECT_TRUE(r3.empty());
    ASSERT_EQ(l3.size(), 1u);
}

TEST(PolygonBooleanTest, ALensOnTheLineGoesToTheSideItsArcBulgesTo) {
    // Both vertices on the line: the arc decides. Sweep +0.375 over the chord bulges to +y (left of
    // a line along +x), -0.375 to -y (right).
    for (double sweep : {0.375, -0.375}) {
        CadPolygon lens(2, 0, true);
        lens.push_back(new PolyPoint(CadPoint(5.25, 0, 0), sweep, 0));
        lens.push_back(new PolyPoint(CadPoint(5.75, 0, 0), 0.0, 0));
        PolyList right, left;
        ASSERT_TRUE(lens.splitByLine(lineThrough(0, 0, 1, 0), &right, &left, kTolerance));
        EXPECT_EQ(left.size(), sweep > 0 ? 1u : 0u) << sweep;
        EXPECT_EQ(right.size(), sweep > 0 ? 0u : 1u) << sweep;
    }
}

TEST(PolygonBooleanTest, AnArcTangentToTheLineAtAVertexLeavesThePolygonOnItsSide) {
    // The closing arc from (8, 0.5) meets the line y = 0 at (0, 0) along it: its last stretch lies
    // within the tolerance of the line and gives cut points there, and the polygon above the line
    // must still go whole to the left.
    CadPolygon p(4, 0, true);
    p.push_back(new PolyPoint(CadPoint(0, 0, 0), -0.125, 0));
    p.push_back(new PolyPoint(CadPoint(0, 3, 0), 0.0, 0));
    p.push_back(new PolyPoint(CadPoint(3, 0.5, 0), 0.0, 0));
    p.push_back(new PolyPoint(CadPoint(8, 0.5, 0), 0.0, 0));
    PolyList right, left;
    ASSERT_TRUE(p.splitByLine(lineThrough(0, 0, 1, 0), &right, &left, kTolerance));
    EXPECT_EQ(right.size(), 0u);
    ASSERT_EQ(left.size(), 1u);
    EXPECT_NEAR(left.front()->getArea(false, false), p.getArea(false, false), 1e-6);
}

namespace {
// Every piece lies on its side of the line within the tolerance, and the pieces' areas sum to the
// source's.
void expectPiecesOnTheirSides(const CadPolygon& source, const LinearEquation& line, const PolyList& right,
                              const PolyList& left, const std::string& what) {
    for (const PolyList* list : {&right, &left})
        for (const CadPolygon* piece : *list)
            for (int c = 0; c <= piece->getHoleCount(); ++c)
                for (const PolyPoint* v : *piece->getContour(c)) {
                    int side = line.classifyPoint(*v, kTolerance);
                    EXPECT_NE(side, list == &right ? position::Outside : position::Inside)
                        << what << ": a vertex " << v->x << ", " << v->y << " on the other side";
                }
    EXPECT_NEAR(totalArea(right) + totalArea(left), source.getArea(true, false), 1e-9) << what;
}
} // namespace

TEST(PolygonBooleanTest, SplitThroughAReflexVertexStaysOnEachSide) {
    std::unique_ptr<CadPolygon> p(
        makePolygon({{9, 5}, {8, 8}, {6, 8}, {3, 8}, {2, 6}, {1, 4}, {3, 2}, {5, 3}, {8, 2}}));
    LinearEquation line(CadPoint(0, 3, 0), -1.0, 0.0);
    PolyList right, left;
    ASSERT_TRUE(p->splitByLine(line, &right, &left, kTolerance));
    ASSERT_EQ(right.size(), 1u);
    EXPECT_NEAR(totalArea(right), 100.0 / 3.0, 1e-9);
    ASSERT_EQ(left.size(), 2u);
    std::vector<double> areas;
    for (const CadPolygon* piece : left)
        areas.push_back(piece->getArea(true, false));
    std::sort(areas.begin(), areas.end());
    EXPECT_NEAR(areas[0], 1.5, 1e-9);
    EXPECT_NEAR(areas[1], 5.0 / 3.0, 1e-9);
    expectPiecesOnTheirSides(*p, line, right, left, "example");
}

TEST(PolygonBooleanTest, SplitsOfRandomGridPolygons) {
    // Star-shaped polygons on a grid of 1, cut by lines through grid points in eight directions, so
    // that lines pass through vertices and run along edges.
    std::mt19937 random(6000);
    const double directions[][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}, {1, 1}, {-1, 1}, {1, -2}, {-2, -1}};
    for (int round = 0; round < 6000; ++round) {
        int n = 3 + int(random() % 10);
        std::vector<std::pair<double, double>> corners;
        for (int i = 0; i < n; ++i) {
            double angle = kTwoPi * (i + 0.5) / n, radius = 1.0 + double(random() % 5);
            corners.emplace_back(std::round(radius * std::cos(angle)), std::round(radius * std::sin(angle)));
        }
        std::unique_ptr<CadPolygon> p(new CadPolygon(n, 0, true));
        for (auto [x, y] : corners)
            p->push_back(new PolyPoint(CadPoint(x, y, 0), 0.0, 0));
        CadPolygon cleaned(*p);
        if (cleaned.removeRepeatedVertices2D(kTolerance) || !p->isValid(true, kTolerance) ||
            p->getArea(true, false) < 0.5)
            continue;
        if (round % 4 == 0) {
            // A hole about the centre (the lines through grid points cross it or pass it by).
            CadPolygon* hole = makePolygon({{-0.3, -0.3}, {-0.3, 0.3}, {0.3, 0.3}, {0.3, -0.3}});
            if (p->containsPolygon(*hole, kTolerance))
                p->addHole(hole);
            else
                delete hole;
        }
        const double* d = directions[random() % 8];
        LinearEquation line(CadPoint(double(random() % 5) - 2.0, double(random() % 5) - 2.0, 0), d[0], d[1]);
        if (round % 4 == 0 && random() % 2 == 0)
            line = LinearEquation(CadPoint(0.3 * double(random() % 3) - 0.3, 0.3, 0), d[0], d[1]); // along the hole
        PolyList right, left;
        ASSERT_TRUE(p->splitByLine(line, &right, &left, kTolerance)) << round;
        expectPiecesOnTheirSides(*p, line, right, left, "round " + std::to_string(round));
        if (::testing::Test::HasFailure()) {
            for (const PolyPoint* v : *p)
                std::printf("(%g,%g) ", v->x, v->y);
            std::printf("\nline through %g,%g dir %g,%g; right %zu left %zu\n", line.getClosestPoint(CadPoint()).x,
                        line.getClosestPoint(CadPoint()).y, d[0], d[1], right.size(), left.size());
            for (const PolyList* l : {&right, &left})
                for (const CadPolygon* q : *l) {
                    for (const PolyPoint* v : *q)
                        std::printf("(%g,%g) ", v->x, v->y);
                    std::printf(" holes %d area %g\n", q->getHoleCount(), q->getArea(true, false));
                }
            break;
        }
    }
}

TEST(PolygonBooleanTest, SplitThroughAHoleAndAnArc) {
    std::unique_ptr<CadPolygon> holed(squareWithHole(10, 4, 4, 6, 6));
    holed->addHole(makePolygon({{1, 1}, {1, 2}, {2, 2}, {2, 1}}));
    PolyList right, left;
    holed->splitByLine(lineThrough(5, -1, 5, 11), &right, &left, kTolerance);
    ASSERT_EQ(right.size(), 1u);
    ASSERT_EQ(left.size(), 1u);
    EXPECT_NEAR(right.front()->getArea(true, false), 50.0 - 2.0, kExact);
    EXPECT_EQ(left.front()->getHoleCount(), 1); // the uncrossed hole went to its piece
    EXPECT_NEAR(left.front()->getArea(true, false), 50.0 - 2.0 - 1.0, kExact);
    // A half disc cut through its middle keeps an arc on each side.
    std::unique_ptr<CadPolygon> half(makePolygon({{-1, 0, kPi}, {1, 0}}));
    PolyList r2, l2;
    half->splitByLine(lineThrough(0, -1, 0, 2), &r2, &l2, kTolerance);
    ASSERT_EQ(r2.size(), 1u);
    ASSERT_EQ(l2.size(), 1u);
    EXPECT_NEAR(r2.front()->getArea(true, false), kPi / 4, 1e-9);
    EXPECT_EQ(r2.front()->countArcs(true), 1);
    EXPECT_NEAR(l2.front()->getArea(true, false), kPi / 4, 1e-9);
}

TEST(PolygonBooleanTest, SplitIntoSimplePieces) {
    std::unique_ptr<CadPolygon> eight(makePolygon({{0, 0}, {2, 2}, {2, 0}, {0, 2}}));
    PolyList loops;
    EXPECT_EQ(eight->splitIntoSimple(loops, kTolerance), 2);
    ASSERT_EQ(loops.size(), 2u);
    for (const CadPolygon* loop : loops) {
        EXPECT_NEAR(loop->getArea(true, false), 1.0, kExact);
        EXPECT_TRUE(loop->isValid(true, kTolerance));
    }
    std::unique_ptr<CadPolygon> simple(rectangle(0, 0, 1, 1));
    PolyList none;
    EXPECT_EQ(simple->splitIntoSimple(none, kTolerance), 0);
    EXPECT_TRUE(none.empty());
    std::unique_ptr<CadPolygon> repeated(makePolygon({{0, 0}, {1, 0}, {1, 0}, {1, 1}, {0, 1}}));
    PolyList cleaned;
    EXPECT_EQ(repeated->splitIntoSimple(cleaned, kTolerance), 1);
    ASSERT_EQ(cleaned.size(), 1u);
    EXPECT_EQ(cleaned.front()->getVertexCount(), 4);
    // A figure eight with a hole in its right loop: the hole is cut from that piece.
    std::unique_ptr<CadPolygon> holed(makePolygon({{0, 0}, {4, 4}, {4, 0}, {0, 4}}));
    holed->addHole(makePolygon({{3, 1.5}, {3, 2.5}, {3.5, 2.5}, {3.5, 1.5}}));
    PolyList pieces;
    EXPECT_EQ(holed->splitIntoSimple(pieces, kTolerance), 2);
    EXPECT_NEAR(totalArea(pieces), 8.0 - 0.5, kExact);
}

namespace {
// The closed outline through the corners with every edge cut into `cuts` collinear pieces.
CadPolygon* cutOutline(std::initializer_list<V> corners, int cuts) {
    std::vector<V> c(corners);
    auto* p = new CadPolygon(int(c.size()) * cuts, 0, true);
    for (std::size_t i = 0; i < c.size(); ++i) {
        const V& a = c[i];
        const V& b = c[(i + 1) % c.size()];
        for (int k = 0; k < cuts; ++k)
            p->push_back(
                new PolyPoint(CadPoint(a.x + (b.x - a.x) * k / cuts, a.y + (b.y - a.y) * k / cuts, 0), 0.0, 0));
    }
    return p;
}
} // namespace

TEST(PolygonBooleanTest, SelfIntersectionsBesideCollinearVertices) {
    // A figure eight and a bow with a crossing spike, their edges cut into collinear pieces: the
    // crossings are found at every cut, and the pieces' areas sum to the uncut outline's.
    struct Case {
        std::initializer_list<V> corners;
        double area;
        std::size_t pieces;
    } cases[] = {
        {{{0, 0}, {10, 10}, {10, 0}, {0, 10}}, 50.0, 2},
        {{{0, 0}, {20, 0}, {20, 10}, {15, 0}, {10, 10}, {5, -10}, {0, 10}}, 0.0, 0},
    };
    for (const Case& c : cases) {
        std::unique_ptr<CadPolygon> uncut(cutOutline(c.corners, 1));
        PolyList reference;
        uncut->splitIntoSimple(reference, kTolerance);
        double area = c.area > 0 ? c.area : totalArea(reference);
        std::size_t count = c.pieces > 0 ? c.pieces : reference.size();
        EXPECT_NEAR(totalArea(reference), area, 1e-9);
        for (int cuts : {2, 3, 4, 5, 7}) {
            std::unique_ptr<CadPolygon> outline(cutOutline(c.corners, cuts));
            EXPECT_FALSE(outline->isValid(true, kTolerance)) << cuts;
            PolyList pieces;
            EXPECT_GT(outline->splitIntoSimple(pieces, kTolerance), 0) << cuts;
            EXPECT_NEAR(totalArea(pieces), area, 1e-9) << cuts;
            EXPECT_EQ(pieces.size(), count) << cuts;
            for (const CadPolygon* piece : pieces)
                EXPECT_TRUE(piece->isValid(true, kTolerance)) << cuts;
        }
    }
}

TEST(PolygonBooleanTest, SplitAtTouchingVertices) {
    // A spike of the top edge whose tip touches the bottom edge, small and with enough vertices
    // for the edge index: two loops of area 190 together.
    for (int cuts : {1, 8, 12, 20}) {
        std::unique_ptr<CadPolygon> p(new CadPolygon(0, 0, true));
        p->push_back(new PolyPoint(CadPoint(0, 0, 0), 0.0, 0));
        for (int k = 1; k < cuts; ++k) // no vertex of the bottom edge at the tip
            p->push_back(new PolyPoint(CadPoint(20.0 * k / cuts + 0.3, 0, 0), 0.0, 0));
        p->push_back(new PolyPoint(CadPoint(20, 0, 0), 0.0, 0));
        p->push_back(new PolyPoint(CadPoint(20, 10, 0), 0.0, 0));
        for (int k = 1; k < cuts; ++k)
            p->push_back(new PolyPoint(CadPoint(20.0 - 9.0 * k / cuts, 10, 0), 0.0, 0));
        p->push_back(new PolyPoint(CadPoint(11, 10, 0), 0.0, 0));
        p->push_back(new PolyPoint(CadPoint(10, 0, 0), 0.0, 0)); // the tip on the bottom edge
        p->push_back(new PolyPoint(CadPoint(9, 10, 0), 0.0, 0));
        for (int k = 1; k < cuts; ++k)
            p->push_back(new PolyPoint(CadPoint(9.0 - 9.0 * k / cuts, 10, 0), 0.0, 0));
        p->push_back(new PolyPoint(CadPoint(0, 10, 0), 0.0, 0));
        EXPECT_FALSE(p->isValid(true, kTolerance)) << cuts;
        PolyList pieces;
        EXPECT_GT(p->splitIntoSimple(pieces, kTolerance), 0) << cuts;
        EXPECT_EQ(pieces.size(), 2u) << cuts << " vertices " << p->getVertexCount();
        EXPECT_NEAR(totalArea(pieces), 190.0, 1e-9) << cuts;
    }
}

TEST(PolygonBooleanTest, WalkContourStopsAfterAWholeTurn) {
    // A walk that meets neither a crossing point nor the piece's start ends after one turn.
    std::unique_ptr<CadPolygon> square(rectangle(0, 0, 2, 2));
    CadPolygon piece;
    piece.push_back(new PolyPoint(CadPoint(9, 9, 0), 0, 0));
    List<InterPoint> points(IntersectionFilter(position::OnFigure, 0, 0), IntersectionFilter(position::OnFigure, 0, 0));
    auto current = points.begin();
    EXPECT_FALSE(square->walkContour(0, current, +1, piece, points, kTolerance));
    EXPECT_TRUE(current == points.end());
    EXPECT_LE(piece.getVertexCount(), 6);
}

} // namespace
} // namespace kestrova::testing
