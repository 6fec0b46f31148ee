// The stand-in's polygon library: union, edge offset, contour resize and orientation on records,
// checked against areas known in closed form, with vertex data carried through.
#include "standin/Polygon2DLibrary.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

using hostapi::Polygon2DData;
using hostapi::Polygon2DList;
using standin::PolygonOperation;

constexpr double kPi = 3.141592653589793;

struct V {
    double x, y;
    double sweep; // of the edge that ends here
    int id;
};
using Ring = std::vector<V>;

// A record the way the framework fills it: each contour repeats its first vertex, arcs sit on the
// entry that ends them, the id of every vertex is its 4 bytes of vertex data.
Polygon2DData makeRecord(const std::vector<Ring>& contours) {
    Polygon2DData d;
    d.vertices.assign(1, {});
    d.contourEnds.assign(1, 0);
    d.arcs.assign(1, {});
    d.vertexDataSize = 4;
    d.vertexData.assign(4, 0);
    d.polygonData.assign(4, 0);
    for (const Ring& ring : contours) {
        for (std::size_t i = 0; i <= ring.size(); ++i) {
            const V& v = ring[i % ring.size()];
            d.vertices.push_back({v.x, v.y});
            ++d.nVertices;
            std::int32_t id = v.id;
            d.vertexData.resize(d.vertexData.size() + 4);
            std::memcpy(d.vertexData.data() + 4 * std::size_t(d.nVertices), &id, 4);
            if (i > 0 && std::fabs(v.sweep) > 1e-5) {
                d.arcs.push_back({d.nVertices - 1, d.nVertices, v.sweep});
                ++d.nArcs;
            }
        }
        d.contourEnds.push_back(d.nVertices);
        ++d.nContours;
    }
    return d;
}

int idAt(const Polygon2DData& d, int entry) {
    std::int32_t id = 0;
    std::memcpy(&id, d.vertexData.data() + 4 * std::size_t(entry), 4);
    return id;
}

double sweepEndingAt(const Polygon2DData& d, int entry) {
    double s = 0.0;
    for (int a = 1; a <= d.nArcs; ++a)
        if (d.arcs[std::size_t(a)].endIndex == entry)
            s = d.arcs[std::size_t(a)].arcAngle;
    return s;
}

// Signed area of one contour with its arc segments.
double contourArea(const Polygon2DData& d, int c) {
    double area = 0.0;
    for (int j = d.contourEnds[std::size_t(c - 1)] + 1; j < d.contourEnds[std::size_t(c)]; ++j) {
        const auto& p = d.vertices[std::size_t(j)];
        const auto& q = d.vertices[std::size_t(j + 1)];
        area += (p.x * q.y - q.x * p.y) / 2.0;
        double s = sweepEndingAt(d, j + 1);
        if (std::fabs(s) > 1e-5) {
            double chord = std::hypot(q.x - p.x, q.y - p.y);
            double r = chord / (2.0 * std::sin(std::fabs(s) / 2.0));
            area += r * r * (s - std::sin(s)) / 2.0;
        }
    }
    return area;
}

double regionArea(const Polygon2DData& d) {
    double a = 0.0;
    for (int c = 1; c <= d.nContours; ++c)
        a += contourArea(d, c);
    return a;
}

double totalArea(const Polygon2DList& list) {
    double a = 0.0;
    for (const Polygon2DData& d : list)
        a += regionArea(d);
    return a;
}

Ring rectangle(double x0, double y0, double x1, double y1, int firstId = 1) {
    return {{x0, y0, 0, firstId}, {x1, y0, 0, firstId + 1}, {x1, y1, 0, firstId + 2}, {x0, y1, 0, firstId + 3}};
}

// Ids found at the vertex entries of the first contour whose position is (x, y).
int idAtPoint(const Polygon2DData& d, double x, double y) {
    for (int j = 1; j <= d.nVertices; ++j)
        if (std::fabs(d.vertices[std::size_t(j)].x - x) < 1e-9 && std::fabs(d.vertices[std::size_t(j)].y - y) < 1e-9)
            return idAt(d, j);
    return -1;
}

class Polygon2DLibraryTest : public ::testing::Test {
protected:
    void SetUp() override { lib.reset(); }
    standin::Polygon2DLibrary& lib = standin::polygonLibrary();
};

TEST_F(Polygon2DLibraryTest, UnionOfOverlappingSquaresKeepsSurvivingIds) {
    Polygon2DData a = makeRecord({rectangle(0, 0, 2, 2, 1)});
    Polygon2DData b = makeRecord({rectangle(1, 1, 3, 3, 11)});
    Polygon2DList out;
    ASSERT_EQ(lib.unifyPolygon2DData(a, b, out), 0);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_NEAR(regionArea(out[0]), 7.0, 1e-9);
    EXPECT_EQ(out[0].nContours, 1);
    EXPECT_EQ(out[0].nVertices, 9); // 8 corners and the repetition
    EXPECT_EQ(idAtPoint(out[0], 0, 0), 1);
    EXPECT_EQ(idAtPoint(out[0], 3, 3), 13);
    EXPECT_EQ(idAtPoint(out[0], 2, 1), 0); // a crossing point is new
    EXPECT_GT(contourArea(out[0], 1), 0.0);
    EXPECT_EQ(out[0].status & 7u, 7u);
}

TEST_F(Polygon2DLibraryTest, UnionWithHalfDiscRefitsTheArc) {
    // The square (0,0)-(2,2) and the half disc over its top edge, bulging upwards.
    Polygon2DData square = makeRecord({rectangle(0, 0, 2, 2)});
    Polygon2DData half = makeRecord({{{2, 2, 0, 21}, {0, 2, kPi, 22}}});
    EXPECT_NEAR(regionArea(half), kPi / 2, 1e-9);
    Polygon2DList out;
    ASSERT_EQ(lib.unifyPolygon2DData(square, half, out), 0);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_NEAR(regionArea(out[0]), 4.0 + kPi / 2, 1e-9);
    EXPECT_EQ(out[0].nArcs, 1);
    EXPECT_NEAR(std::fabs(out[0].arcs[1].arcAngle), kPi, 1e-9);
    EXPECT_EQ(out[0].nVertices, 5);
}

TEST_F(Polygon2DLibraryTest, UnionOfTwoDiscsMatchesTheClosedForm) {
    // Unit discs about (0,0) and (1,0), each of two half arcs; the union is 2pi minus the lens.
    Polygon2DData a = makeRecord({{{1, 0, kPi, 1}, {-1, 0, kPi, 2}}});
    Polygon2DData b = makeRecord({{{2, 0, kPi, 3}, {0, 0, kPi, 4}}});
    double lens = 2.0 * std::acos(0.5) - 0.5 * std::sqrt(3.0);
    Polygon2DList out;
    ASSERT_EQ(lib.unifyPolygon2DData(a, b, out), 0);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_NEAR(regionArea(out[0]), 2 * kPi - lens, 1e-5);
    EXPECT_LE(out[0].nVertices, 8); // arcs came back as arcs, not as chords
    EXPECT_GE(out[0].nArcs, 2);
}

TEST_F(Polygon2DLibraryTest, UnionOfDisjointPolygonsGivesBoth) {
    Polygon2DData a = makeRecord({rectangle(0, 0, 1, 1)});
    Polygon2DData b = makeRecord({rectangle(5, 0, 6, 1)});
    Polygon2DList out;
    ASSERT_EQ(lib.unifyPolygon2DData(a, b, out), 0);
    EXPECT_EQ(out.size(), 2u);
    EXPECT_NEAR(totalArea(out), 2.0, 1e-12);
}

TEST_F(Polygon2DLibraryTest, ResizeGrowsAndShrinksTheOutlineWithMitres) {
    struct Case {
        double distance;
        double area;
    } cases[] = {{1.0, 6 * 4}, {-0.5, 3 * 1}, {0.25, 4.5 * 2.5}};
    for (const Case& c : cases) {
        Polygon2DData d = makeRecord({rectangle(0, 0, 4, 2, 1)});
        Polygon2DList out;
        ASSERT_EQ(lib.resizePolygon2DDataContour(d, 1, c.distance, out), 0) << c.distance;
        ASSERT_EQ(out.size(), 1u);
        EXPECT_NEAR(regionArea(out[0]), c.area, 1e-9) << c.distance;
        EXPECT_EQ(out[0].nVertices, 5);
        EXPECT_EQ(idAtPoint(out[0], -c.distance, -c.distance), 1) << c.distance; // the corner moved with its id
    }
}

TEST_F(Polygon2DLibraryTest, ResizeOfTheOutlineLeavesHolesWhereTheyAre) {
    Polygon2DData d =
        makeRecord({rectangle(0, 0, 10, 10, 1), {{4, 4, 0, 5}, {4, 6, 0, 6}, {6, 6, 0, 7}, {6, 4, 0, 8}}});
    Polygon2DList out;
    ASSERT_EQ(lib.resizePolygon2DDataContour(d, 1, -1.0, out), 0);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_NEAR(regionArea(out[0]), 64.0 - 4.0, 1e-9);
    EXPECT_EQ(out[0].nContours, 2);
    EXPECT_EQ(idAtPoint(out[0], 4, 6), 6);
    // Shrunk onto a hole, the outline opens it: the hole becomes a notch.
    Polygon2DData off =
        makeRecord({rectangle(0, 0, 10, 10, 1), {{1, 4, 0, 5}, {1, 6, 0, 6}, {3, 6, 0, 7}, {3, 4, 0, 8}}});
    out.clear();
    ASSERT_EQ(lib.resizePolygon2DDataContour(off, 1, -2.0, out), 0);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].nContours, 1);
    EXPECT_NEAR(regionArea(out[0]), 36.0 - 2.0, 1e-9);
    // Shrunk into the hole entirely, nothing is left: no result.
    out.clear();
    EXPECT_NE(lib.resizePolygon2DDataContour(d, 1, -4.2, out), 0);
    EXPECT_TRUE(out.empty());
    // A hole contour grows the area for a positive distance: the hole shrinks.
    out.clear();
    ASSERT_EQ(lib.resizePolygon2DDataContour(d, 2, 0.5, out), 0);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_NEAR(regionArea(out[0]), 100.0 - 1.0, 1e-9);
}

TEST_F(Polygon2DLibraryTest, ResizeOfAHalfDiscKeepsTheArc) {
    // Diameter (-1,0)->(1,0), arc back over the top. Grown by 1: a half disc of radius 2 on a 4x1 strip.
    Polygon2DData d = makeRecord({{{-1, 0, kPi, 1}, {1, 0, 0, 2}}});
    EXPECT_NEAR(regionArea(d), kPi / 2, 1e-9);
    Polygon2DList out;
    ASSERT_EQ(lib.resizePolygon2DDataContour(d, 1, 1.0, out), 0);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_NEAR(regionArea(out[0]), 2 * kPi + 4.0, 1e-6);
    EXPECT_EQ(out[0].nArcs, 1);
    EXPECT_EQ(idAtPoint(out[0], 2, -1), 2);
    EXPECT_EQ(idAtPoint(out[0], -2, -1), 1);
}

TEST_F(Polygon2DLibraryTest, OffsetEdgeMovesOneEdgeAndItsNeighboursFollow) {
    struct Case {
        int edge;
        double distance;
        double area;
    } cases[] = {{2, 1.0, 10.0}, {2, -1.0, 6.0}, {1, 0.5, 4 * 2.5}, {3, 1.0, 4 * 3}, {4, 1.0, 5 * 2}};
    for (const Case& c : cases) {
        Polygon2DData d = makeRecord({rectangle(0, 0, 4, 2, 1)});
        Polygon2DList out;
        ASSERT_EQ(lib.offsetPolygon2DDataEdge(d, c.edge, c.distance, out), 0) << c.edge;
        ASSERT_EQ(out.size(), 1u);
        EXPECT_NEAR(regionArea(out[0]), c.area, 1e-9) << c.edge << " " << c.distance;
    }
    Polygon2DData d = makeRecord({rectangle(0, 0, 4, 2, 1)});
    Polygon2DList out;
    ASSERT_EQ(lib.offsetPolygon2DDataEdge(d, 2, 1.0, out), 0);
    EXPECT_EQ(idAtPoint(out[0], 5, 0), 2);
    EXPECT_EQ(idAtPoint(out[0], 5, 2), 3);
    EXPECT_EQ(idAtPoint(out[0], 0, 0), 1);
    // The closing repetition is not an edge start: the last edge is entry 4 -> 5.
    out.clear();
    EXPECT_NE(lib.offsetPolygon2DDataEdge(d, 5, 1.0, out), 0);
    EXPECT_TRUE(out.empty());
}

TEST_F(Polygon2DLibraryTest, OffsetOfAnArcEdgeChangesItsRadius) {
    // Half disc: the arc edge ends at entry 2; pushing it out by 1 gives radius 2 over a 4-wide diameter.
    Polygon2DData d = makeRecord({{{1, 0, 0, 2}, {-1, 0, kPi, 1}}});
    Polygon2DList out;
    ASSERT_EQ(lib.offsetPolygon2DDataEdge(d, 1, 1.0, out), 0);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_NEAR(regionArea(out[0]), 2 * kPi, 1e-6);
    EXPECT_EQ(out[0].nArcs, 1);
}

TEST_F(Polygon2DLibraryTest, OrientTurnsEveryContourWithItsArcsAndIds) {
    // A clockwise outline with an arc on its edge (0,2)->(2,2), and a counter-clockwise hole.
    Ring outline{{0, 0, 0, 1}, {0, 2, 0, 2}, {2, 2, -0.5, 3}, {2, 0, 0, 4}};
    Ring hole{{0.5, 0.5, 0, 5}, {1.5, 0.5, 0, 6}, {1.5, 1.5, 0, 7}, {0.5, 1.5, 0, 8}};
    Polygon2DData d = makeRecord({outline, hole});
    double before = std::fabs(contourArea(d, 1)) - std::fabs(contourArea(d, 2));
    ASSERT_EQ(lib.orientPolygon2DData(d), 0);
    EXPECT_GT(contourArea(d, 1), 0.0);
    EXPECT_LT(contourArea(d, 2), 0.0);
    EXPECT_NEAR(regionArea(d), before, 1e-12);
    ASSERT_EQ(d.nArcs, 1);
    // The arc still joins (0,2) and (2,2), now from (2,2) to (0,2) with the sweep negated.
    const auto& arc = d.arcs[1];
    EXPECT_NEAR(d.vertices[std::size_t(arc.begIndex)].x, 2.0, 1e-12);
    EXPECT_NEAR(d.vertices[std::size_t(arc.endIndex)].x, 0.0, 1e-12);
    EXPECT_NEAR(arc.arcAngle, 0.5, 1e-12);
    for (int j = 1; j <= d.nVertices; ++j) {
        const auto& p = d.vertices[std::size_t(j)];
        if (p.x == 2 && p.y == 2) {
            EXPECT_EQ(idAt(d, j), 3);
        }
        if (p.x == 1.5 && p.y == 0.5) {
            EXPECT_EQ(idAt(d, j), 6);
        }
    }
    EXPECT_EQ(d.contourEnds[1], 5);
    EXPECT_EQ(d.contourEnds[2], 10);
}

TEST_F(Polygon2DLibraryTest, BoundBoxIncludesArcApex) {
    Polygon2DData d = makeRecord({{{2, 2, 0, 1}, {0, 2, kPi, 2}}});
    hostapi::Box box{1e300, 1e300, -1e300, -1e300};
    ASSERT_EQ(lib.getBoundBox(d, box), 0);
    EXPECT_NEAR(box.yMax, 3.0, 1e-12);
    EXPECT_NEAR(box.xMin, 0.0, 1e-12);
    EXPECT_NEAR(box.yMin, 2.0, 1e-12);
}

TEST_F(Polygon2DLibraryTest, InjectedFailuresFireOnTheirCallAndAreLogged) {
    Polygon2DData a = makeRecord({rectangle(0, 0, 2, 2)});
    Polygon2DData b = makeRecord({rectangle(1, 1, 3, 3)});
    lib.injectFailure(PolygonOperation::Unify, hostapi::err::General, 2);
    Polygon2DList out;
    EXPECT_EQ(lib.unifyPolygon2DData(a, b, out), 0);
    EXPECT_EQ(out.size(), 1u);
    out.clear();
    EXPECT_EQ(lib.unifyPolygon2DData(a, b, out), hostapi::err::General);
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(lib.unifyPolygon2DData(a, b, out), 0);
    ASSERT_EQ(lib.callCount(PolygonOperation::Unify), 3);
    EXPECT_EQ(lib.calls()[1].answer, hostapi::err::General);
    EXPECT_EQ(lib.calls()[1].results, 0);
    lib.injectFailure(PolygonOperation::ResizeContour, hostapi::err::General, 1, true);
    out.clear();
    EXPECT_NE(lib.resizePolygon2DDataContour(a, 1, 1.0, out), 0);
    EXPECT_NE(lib.resizePolygon2DDataContour(a, 1, 1.0, out), 0);
    EXPECT_TRUE(out.empty());
}

TEST_F(Polygon2DLibraryTest, LogSwitchedOffKeepsNoCallsButFailuresStillFire) {
    Polygon2DData a = makeRecord({rectangle(0, 0, 2, 2)});
    Polygon2DData b = makeRecord({rectangle(1, 1, 3, 3)});
    lib.setLogEnabled(false);
    lib.injectFailure(PolygonOperation::Unify, hostapi::err::General, 2);
    Polygon2DList out;
    EXPECT_EQ(lib.unifyPolygon2DData(a, b, out), 0);
    EXPECT_EQ(lib.unifyPolygon2DData(a, b, out), hostapi::err::General);
    hostapi::Box box{};
    EXPECT_EQ(lib.getBoundBox(a, box), 0);
    EXPECT_EQ(lib.resizePolygon2DDataContour(a, 1, 1.0, out), 0);
    EXPECT_EQ(out.size(), 2u);
    EXPECT_TRUE(lib.calls().empty());
    // A reset turns the log on again.
    lib.reset();
    EXPECT_EQ(lib.unifyPolygon2DData(a, b, out), 0);
    EXPECT_EQ(lib.callCount(PolygonOperation::Unify), 1);
}

TEST_F(Polygon2DLibraryTest, MalformedRecordsAreRefused) {
    Polygon2DData d = makeRecord({rectangle(0, 0, 2, 2)});
    d.contourEnds[1] = 99;
    Polygon2DList out;
    EXPECT_NE(lib.resizePolygon2DDataContour(d, 1, 1.0, out), 0);
    EXPECT_NE(lib.unifyPolygon2DData(d, d, out), 0);
    EXPECT_NE(lib.orientPolygon2DData(d), 0);
    // A bow tie is no region.
    Polygon2DData bow = makeRecord({{{0, 0, 0, 1}, {2, 2, 0, 2}, {2, 0, 0, 3}, {0, 2, 0, 4}}});
    Polygon2DData square = makeRecord({rectangle(0, 0, 1, 1)});
    EXPECT_NE(lib.unifyPolygon2DData(bow, square, out), 0);
    EXPECT_TRUE(out.empty());
}

} // namespace
