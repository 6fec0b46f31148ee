// Polygons: measures, orientation, vertex management, ids, clean-up, flattening, intersections.
#include "PolygonTestSupport.h"

#include "geometry/CadArc.h"
#include "geometry/Cube.h"
#include "geometry/Line.h"
#include "geometry/Matrix3x3.h"

#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

namespace kestrova::testing {
namespace {

// A covering-like outline: a 10 x 6 rectangle whose top edge is an arc of a quarter turn bulging
// upwards, with a 2 x 2 hole.
std::unique_ptr<CadPolygon> covering() {
    // The sweep on (0, 6) belongs to the edge that ends there, (10, 6)->(0, 6). Its chord of 10
    // and a quarter turn give a radius of 5 / sin 45 degrees = sqrt(50) and the centre (5, 1). The
    // hole is listed clockwise, against the outline.
    std::unique_ptr<CadPolygon> p(makePolygon({{0, 0}, {10, 0}, {10, 6}, {0, 6, kHalfPi}}));
    p->addHole(makePolygon({{2, 2}, {2, 4}, {4, 4}, {4, 2}}));
    return p;
}

const double kArcSegment = 25.0 * (kHalfPi - 1.0); // radius^2 (sweep - sin sweep) / 2 with r^2 = 50

// The first flag of getArea takes the holes off, 60 - 4 = 56 before the arc segment is added, and
// the second asks for a signed area, positive for a counter-clockwise outline.
TEST(PolygonTest, CoveringOutlineMeasures) {
    auto p = covering();
    EXPECT_NEAR(p->getArea(false, false), 60.0 + kArcSegment, kExact);
    EXPECT_NEAR(p->getArea(true, false), 56.0 + kArcSegment, kExact);
    EXPECT_NEAR(p->getArea(true, true), 56.0 + kArcSegment, kExact);
    // Orientation 2 is counter-clockwise and 1 clockwise; a polygon without area gives 0.
    EXPECT_EQ(p->getOrientation(), 2);
    EXPECT_EQ(p->getHole(0)->getOrientation(), 1);
    std::unique_ptr<Cube> box(p->getBounds());
    ASSERT_TRUE(box);
    EXPECT_NEAR(box->min.x, 0.0, kExact);
    EXPECT_NEAR(box->max.x, 10.0, kExact);
    EXPECT_NEAR(box->max.y, 1.0 + std::sqrt(50.0), kExact); // the arc's apex above its centre (5, 1)
    EXPECT_EQ(p->countVertices(false), 8);
    EXPECT_EQ(p->countArcs(false), 1);
    // The perimeter is that of the outline alone: the hole's 8 units are not in it, while
    // countVertices above takes in the vertices of both contours.
    EXPECT_NEAR(p->getPerimeter2D(), 6 + 10 + 6 + std::sqrt(50.0) * kHalfPi, kExact);
    // A sweep is stored at the end vertex of its edge, so a reversal has to negate it and also
    // move it to the edge's other end. Reversing twice must bring the quarter turn back to vertex
    // 3.
    p->reverse();
    EXPECT_EQ(p->getOrientation(), 1);
    EXPECT_NEAR(p->getArea(true, true), -(56.0 + kArcSegment), kExact);
    p->reverse();
    EXPECT_TRUE(p->isEqual(*covering(), kExact));
    EXPECT_NEAR(p->vertexAt(3).sweep, kHalfPi, kExact);
}

// With false, ids that are already good are kept, and the walk runs from the last vertex to the
// first. Vertex 2 has no id and gets 6, the first above the highest in use; vertex 1 keeps its 5;
// vertex 0 repeats that 5 and gets 7.
TEST(PolygonTest, RenumberKeepsTheFirstUniqueIdsFromTheLastVertex) {
    std::unique_ptr<CadPolygon> p(makePolygon({{0, 0, 0, 5}, {1, 0, 0, 5}, {1, 1, 0, 0}}));
    p->renumberVertices(false);
    EXPECT_EQ(p->vertexAt(0).id, 7);
    EXPECT_EQ(p->vertexAt(1).id, 5);
    EXPECT_EQ(p->vertexAt(2).id, 6);
    EXPECT_EQ(p->getLastVertexId(), 7);
    auto c = covering();
    // With true every id is given anew from 1. The outline takes 1 to 4 and the hole goes on from
    // 5 at its last vertex, so its first vertex gets 8. The hole's own counter ends at 8 too.
    c->renumberVertices(true);
    EXPECT_EQ(c->vertexAt(3).id, 1); // the outline first, from its last vertex
    EXPECT_EQ(c->getHole(0)->vertexAt(0).id, 8);
    EXPECT_EQ(c->getHole(0)->getLastVertexId(), 8);
}

// Ids are unique when each lies between 1 and the polygon's last vertex id and none repeats,
// across the outline and the holes taken together.
TEST(PolygonTest, UniqueVertexIdsOverEveryContour) {
    struct Case {
        const char* what;
        std::vector<int> outline, hole;
        int last;
        bool unique;
    };
    const Case cases[] = {
        {"ids 1 to the counter", {1, 2, 3}, {4, 5, 6}, 6, true},
        {"an id repeated in the outline", {1, 2, 2}, {4, 5, 6}, 6, false},
        {"a hole repeating an outline id", {1, 2, 3}, {4, 2, 6}, 6, false},
        {"an id 0", {1, 0, 3}, {4, 5, 6}, 6, false},
        {"an id above the counter", {1, 2, 3}, {4, 5, 7}, 6, false},
        {"a counter of 0", {1, 2, 3}, {}, 0, false},
        // Ids far beyond the vertex count are checked by sorting rather than by a mark per id.
        {"sparse ids", {5, 1000000, 7}, {900000, 3, 4}, 1000000, true},
        {"sparse ids repeated", {5, 1000000, 7}, {900000, 3, 1000000}, 1000000, false},
    };
    for (const Case& c : cases) {
        CadPolygon p;
        for (std::size_t i = 0; i < c.outline.size(); ++i)
            p.push_back(new PolyPoint(CadPoint(double(i), double(i * i), 0.0), 0.0, c.outline[i]));
        if (!c.hole.empty()) {
            // The hole is added empty and filled afterwards, because addHole sets the ids of the
            // vertices it is handed to 0, which would wipe out the ids under test. With a null
            // argument it makes the hole itself and returns it.
            CadPolygon* hole = p.addHole(nullptr);
            for (const int id : c.hole)
                hole->push_back(new PolyPoint(CadPoint(0.5, 0.5, 0.0), 0.0, id));
        }
        p.setLastVertexId(c.last);
        EXPECT_EQ(p.hasUniqueVertexIds(), c.unique) << c.what;
    }
    // With no vertices there is nothing to repeat, so the answer is true even without a counter
    // having been set.
    EXPECT_TRUE(CadPolygon().hasUniqueVertexIds());
}

TEST(PolygonTest, VerticesOutliveTheThreadThatMadeThem) {
    // More vertices than one slab of the vertex pool holds, made on a thread that then ends; the copy
    // made here and the vertices freed on another thread leave every coordinate as it was.
    constexpr int n = 20000;
    std::unique_ptr<CadPolygon> made;
    std::thread([&] {
        made = std::make_unique<CadPolygon>(n);
        for (int i = 0; i < n; ++i)
            made->push_back(new PolyPoint(CadPoint(i, -i, 0.5), 0.0, i + 1));
    }).join();
    CadPolygon copy(*made);
    // Each thread is joined before the polygon is used again, so no two threads touch it at once.
    // The second copy is made only after the first polygon's vertices are freed, so a slot that
    // was still shared or handed out twice would show up as a changed coordinate.
    std::thread([&] { made.reset(); }).join();
    CadPolygon again(copy);
    ASSERT_EQ(again.getVertexCount(), n);
    for (int i = 0; i < n; ++i) {
        const PolyPoint& v = again.vertexAt(i);
        ASSERT_TRUE(v.x == i && v.y == -i && v.z == 0.5 && v.id == i + 1) << i;
    }
}

TEST(PolygonTest, AppendVerticesInOneStep) {
    // A few freed vertices then more than a slab's worth of fresh slots; a throwing maker keeps what
    // it made, and the polygon stays usable (copies, clears and refills) afterwards.
    constexpr int n = 9000;
    auto scrap = std::make_unique<CadPolygon>();
    for (int i = 0; i < 5; ++i)
        scrap->push_back(new PolyPoint(CadPoint(-1, -1, 0), 0.0, 0));
    scrap.reset();
    CadPolygon p;
    // One vertex is already there, so the maker's vertex k lands at index k + 1. That is why the
    // loop below expects x = i - 1 and, from k + 2, the id i + 1.
    p.push_back(new PolyPoint(CadPoint(-5, 0, 0), 0.0, 1));
    p.appendVertices(
        n, [](std::size_t k) { return PolyPoint(CadPoint(double(k), 1.0, 2.0), k % 3 ? 0.0 : 0.5, int(k) + 2); });
    ASSERT_EQ(p.getVertexCount(), n + 1);
    for (int i = 1; i <= n; ++i) {
        const PolyPoint& v = p.vertexAt(i);
        ASSERT_TRUE(v.x == i - 1 && v.y == 1 && v.z == 2 && v.sweep == ((i - 1) % 3 ? 0.0 : 0.5) && v.id == i + 1) << i;
    }
    // The maker throws at its fifth call, k = 4. The vertices for k = 0 to 3 stay, so the count is
    // n + 1 + 4 = n + 5 and the last one has y = 3. The exception reaches the caller, and the
    // append is not undone.
    EXPECT_THROW(p.appendVertices(10,
                                  [](std::size_t k) {
                                      if (k == 4)
                                          throw std::runtime_error("stop");
                                      return PolyPoint(CadPoint(0, double(k), 0), 0.0, 0);
                                  }),
                 std::runtime_error);
    ASSERT_EQ(p.getVertexCount(), n + 5);
    EXPECT_EQ(p.vertexAt(n + 4).y, 3.0);
    p.push_back(nullptr); // a missing vertex is skipped when the polygon drops its vertices
    // The copy is taken while the null entry is still in the list, so copying has to cope with it
    // as well as clearing. Its vertices are its own: the last line still reads x = n - 1 from it
    // after the source was cleared and refilled.
    CadPolygon copy(p);
    p.clear(true, false);
    EXPECT_EQ(p.getVertexCount(), 0);
    p.appendVertices(3, [](std::size_t k) { return PolyPoint(CadPoint(double(k), 0, 0), 0.0, 0); });
    EXPECT_EQ(p.vertexAt(2).x, 2.0);
    EXPECT_EQ(copy.vertexAt(n).x, n - 1.0);
}

// A closed polygon of two vertices is valid only if an arc gives it area, while an open one may be
// a single straight edge. The bow tie appears twice because it fails only when crossings are
// checked.
TEST(PolygonTest, ValidityOfSmallAndSelfIntersectingPolygons) {
    struct Case {
        std::unique_ptr<CadPolygon> polygon;
        bool checkCrossing;
        bool valid;
    };
    Case cases[] = {
        {std::unique_ptr<CadPolygon>(makePolygon({{0, 0}, {2, 0}})), false, false},
        {std::unique_ptr<CadPolygon>(makePolygon({{0, 0}, {2, 0, kPi}})), false, true},
        {std::unique_ptr<CadPolygon>(makePolygon({{0, 0}, {2, 0}}, false)), true, true},
        {std::unique_ptr<CadPolygon>(makePolygon({{0, 0}, {2, 2}, {2, 0}, {0, 2}})), true, false},
        {std::unique_ptr<CadPolygon>(makePolygon({{0, 0}, {2, 2}, {2, 0}, {0, 2}})), false, true},
        {std::unique_ptr<CadPolygon>(rectangle(0, 0, 1, 1)), true, true},
        {covering(), true, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.polygon->isValid(c.checkCrossing, kTolerance), c.valid) << c.polygon->getVertexCount();
    // This relies on the first entry staying the closed two-vertex polygon with straight edges:
    // its edges run there and back, so the area is exactly 0 and there is no orientation.
    EXPECT_EQ(cases[0].polygon->getArea(false, false), 0.0);
    EXPECT_EQ(cases[0].polygon->getOrientation(), 0);
}

TEST(PolygonTest, HalfDiscAreaAndBoundsIncludeTheApex) {
    // The sweep on the first vertex belongs to the closing edge (1, 0)->(-1, 0), which runs
    // counter-clockwise over the top. Both vertices have y = 0, so bounds taken from vertices
    // alone would miss the apex at y = 1.
    std::unique_ptr<CadPolygon> half(makePolygon({{-1, 0, kPi}, {1, 0}}));
    EXPECT_NEAR(half->getArea(false, false), kHalfPi, kExact);
    std::unique_ptr<Cube> box(half->getBounds());
    EXPECT_NEAR(box->max.y, 1.0, kExact);
    EXPECT_NEAR(box->min.y, 0.0, kExact);
}

TEST(PolygonTest, UnitSquareOrientationAndHoleArea) {
    std::unique_ptr<CadPolygon> cw(makePolygon({{0, 0}, {0, 1}, {1, 1}, {1, 0}}));
    EXPECT_NEAR(cw->getArea(false, false), 1.0, kExact);
    EXPECT_NEAR(cw->getArea(false, true), -1.0, kExact);
    EXPECT_EQ(cw->getOrientation(), 1);
    std::unique_ptr<CadPolygon> holed(squareWithHole(2, 0.5, 0.5, 1.5, 1.5));
    EXPECT_NEAR(holed->getArea(true, false), 3.0, kExact);
    // A hole as large as the outline leaves 4 - 4 = 0.
    std::unique_ptr<CadPolygon> covered(squareWithHole(2, 0, 0, 2, 2));
    EXPECT_EQ(covered->getArea(true, false), 0.0);
}

TEST(PolygonTest, RectangleFromABox) {
    // The box's corners may come in either order: the outline starts at the smaller x and y, runs
    // counter-clockwise and lies at the lower z, here 2. The second argument is an angle, and one
    // as small as 1e-6 counts as no turn; applied, it would lift the corner (3, 0) by 3e-6, far
    // more than kExact allows.
    CadPolygon p(Cube(CadPoint(3, 1, 5), CadPoint(0, 0, 2)), 1e-6);
    ASSERT_EQ(p.getVertexCount(), 4);
    double expected[4][2] = {{0, 0}, {3, 0}, {3, 1}, {0, 1}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(p.vertexAt(i).x, expected[i][0], kExact);
        EXPECT_NEAR(p.vertexAt(i).y, expected[i][1], kExact);
        EXPECT_NEAR(p.vertexAt(i).z, 2.0, kExact);
    }
    EXPECT_EQ(p.getOrientation(), 2);
    CadPolygon turned(Cube(CadPoint(0, 0, 0), CadPoint(2, 1, 0)), kHalfPi);
    // A quarter turn about the origin takes the corner (2, 0) to (0, 2).
    EXPECT_NEAR(turned.vertexAt(1).x, 0.0, kExact);
    EXPECT_NEAR(turned.vertexAt(1).y, 2.0, kExact);
    // A negative vertex count is refused with an exception before any polygon exists.
    EXPECT_THROW(CadPolygon(-1, 0, true), std::length_error);
}

// A mirror image turns every arc the other way, so a sweep left as it was would make the arc bulge
// to the wrong side of its chord and change the area. A rotation keeps the sense of turning, and
// so the sweep.
TEST(PolygonTest, MirrorNegatesSweepsRotationKeepsThem) {
    auto p = covering();
    p->transform(Matrix3x3::scaling(-1.0, 1.0, 1.0));
    EXPECT_NEAR(p->vertexAt(3).sweep, -kHalfPi, kExact);
    EXPECT_NEAR(p->vertexAt(1).x, -10.0, kExact);
    EXPECT_NEAR(p->getArea(true, false), 56.0 + kArcSegment, kExact);
    auto q = covering();
    q->transform(Matrix3x3(0, -1, 0, 1, 0, 0, 0, 0, 1));
    EXPECT_NEAR(q->vertexAt(3).sweep, kHalfPi, kExact);
    EXPECT_NEAR(q->getArea(true, false), 56.0 + kArcSegment, kExact);
}

TEST(PolygonTest, InsertVertexOnEdgesAndArcs) {
    std::unique_ptr<CadPolygon> p(makePolygon({{0, 0, 0, 1}, {2, 0, 0, 2}, {2, 2, 0, 3}}));
    // The counter has to match the ids given by hand, since a new vertex takes the next one, here
    // 4.
    p->setLastVertexId(3);
    // The result is a vertex id: that of a vertex already at the point, that of the new one, or 0
    // when the point is on no edge. The first argument is the id of the vertex that ends the edge
    // to split, and 0 names no edge.
    EXPECT_EQ(p->insertVertexAt(0, CadPoint(2, 0, 0), kTolerance), 2); // an existing vertex
    EXPECT_EQ(p->getVertexCount(), 3);
    EXPECT_EQ(p->insertVertexAt(0, CadPoint(5, 5, 0), kTolerance), 0);
    int id = p->insertVertexAt(2, CadPoint(1, 0, 0), kTolerance);
    EXPECT_EQ(id, 4);
    // The new vertex goes just before the end of its edge, so between (0, 0) and (2, 0) it takes
    // index 1 and the later vertices move up.
    EXPECT_EQ(p->findVertexById(4), 1);
    // The middle of a quarter arc: two arcs of an eighth turn.
    std::unique_ptr<CadPolygon> q(makePolygon({{1, 0, 0, 1}, {0, 1, kHalfPi, 2}, {0, 0, 0, 3}}));
    q->setLastVertexId(3);
    double h = std::sqrt(0.5);
    EXPECT_EQ(q->insertVertexAt(2, CadPoint(h, h, 0), kTolerance), 4);
    ASSERT_EQ(q->getVertexCount(), 4);
    // The new vertex carries the sweep of the first part, and the old end vertex, now at index 2,
    // must drop from pi / 2 to the remaining pi / 4.
    EXPECT_NEAR(q->vertexAt(1).sweep, kHalfPi / 2, 1e-9);
    EXPECT_NEAR(q->vertexAt(2).sweep, kHalfPi / 2, 1e-9);
}

TEST(PolygonTest, SearchesAndPointAtLength) {
    std::unique_ptr<CadPolygon> p(makePolygon({{0, 0, 0, 7}, {4, 0, 0, 8}, {4, 3, 0, 7}, {0, 0.000001, 0, 9}}));
    // Id 7 stands on vertices 0 and 2 and the later one is returned. For the search by position,
    // vertices 0 and 3 are both within tolerance of the origin and the earlier one is returned.
    EXPECT_EQ(p->findVertexById(7), 2);
    EXPECT_EQ(p->findVertex(CadPoint(0, 0, 0), nullptr, kTolerance), 0);
    EXPECT_EQ(p->findVertexById(42), kNotFound);
    auto c = covering();
    int contour = 0;
    // The index counts within the contour that is passed back, where 0 is the outline and 1 the
    // first hole. When nothing is found, index and contour are both kNotFound.
    EXPECT_EQ(c->findVertex(CadPoint(4, 4, 0), &contour, kTolerance), 2);
    EXPECT_EQ(contour, 1);
    EXPECT_EQ(c->findVertex(CadPoint(9, 9, 0), &contour, kTolerance), kNotFound);
    EXPECT_EQ(contour, kNotFound);

    std::unique_ptr<CadPolygon> r(rectangle(0, 0, 4, 3));
    PolyPoint out;
    EXPECT_EQ(r->getPointAtLength(0.0, out), 0);
    EXPECT_NEAR(out.x, 0.0, kExact);
    // A length equal to the whole perimeter, 4 + 3 + 4 + 3 = 14, gives the last vertex, (0, 3).
    EXPECT_EQ(r->getPointAtLength(14.0, out), 3);
    EXPECT_NEAR(out.y, 3.0, kExact);
    // A length of 5 uses up the first edge's 4 and goes 1 along the second, to (4, 1). The value
    // returned is the index of the vertex where that edge starts.
    EXPECT_EQ(r->getPointAtLength(5.0, out), 1);
    EXPECT_NEAR(out.x, 4.0, kExact);
    EXPECT_NEAR(out.y, 1.0, kExact);
}

TEST(PolygonTest, AddVertexAndHoles) {
    std::unique_ptr<CadPolygon> p(rectangle(0, 0, 2, 2));
    // A vertex within tolerance of an existing one is refused, here next to (2, 0). The index says
    // where the vertex goes, and kNotFound puts it at the end.
    EXPECT_FALSE(p->addVertex(new PolyPoint(CadPoint(2.000001, 0, 0), 0, 0), kNotFound));
    EXPECT_TRUE(p->addVertex(new PolyPoint(CadPoint(1, -1, 0), 0, 0), 1));
    EXPECT_NEAR(p->vertexAt(1).y, -1.0, kExact);
    EXPECT_TRUE(p->addVertex(new PolyPoint(CadPoint(-1, 1, 0), 0, 0), kNotFound));
    // Index -1 counts back from the first vertex and so reads the last one.
    EXPECT_NEAR(p->vertexAt(-1).x, -1.0, kExact);
    // The polygon owns the hole it is given; the pointer returned is only for access. Adding it
    // sets its flag and clears its vertex ids, since ids from another polygon could repeat those
    // of this one.
    CadPolygon* hole = p->addHole(makePolygon({{0.5, 0.5, 0, 3}, {0.5, 1, 0, 4}, {1, 1, 0, 5}}));
    EXPECT_TRUE(hole->getFlag());
    EXPECT_EQ(hole->vertexAt(0).id, 0);
    EXPECT_THROW(p->getHole(1), std::out_of_range);
    EXPECT_THROW(p->removeHole(3), std::out_of_range);
    // takeHole passes ownership to the caller, so the result must be held or deleted. Once the
    // last hole is gone getHoles returns null and not an empty list; the hole taken out keeps its
    // flag.
    std::unique_ptr<CadPolygon> taken(p->takeHole(0));
    EXPECT_EQ(p->getHoles(), nullptr);
    EXPECT_TRUE(taken->getFlag());
    CadPolygon empty;
    EXPECT_THROW(empty.vertexAt(0), std::out_of_range);
    EXPECT_EQ(empty.getBounds(), nullptr);
}

TEST(PolygonTest, CleanUpPasses) {
    std::unique_ptr<CadPolygon> p(makePolygon({{0, 0}, {1, 0}, {2, 0}, {2, 0.000001}, {2, 2}, {0, 2}, {0, 0}}));
    std::unique_ptr<CadPolygon> q(p->clone());
    // Two of the seven vertices go: (2, 0.000001), which is within tolerance of (2, 0), and the
    // last (0, 0), which repeats the first across the closing edge. The vertex (1, 0) on a
    // straight run stays. The second call returns false because nothing is left to remove.
    EXPECT_TRUE(q->removeRepeatedVertices2D(kTolerance));
    EXPECT_EQ(q->getVertexCount(), 5);
    EXPECT_FALSE(q->removeRepeatedVertices2D(kTolerance));
    // This pass also drops (1, 0), which leaves the four corners. The area tolerance is wider than
    // kExact because either of the two vertices near (2, 0) may be the one kept.
    p->removeRedundantVertices(true, kTolerance);
    EXPECT_EQ(p->getVertexCount(), 4);
    EXPECT_NEAR(p->getArea(false, false), 4.0, 1e-5);
}

TEST(PolygonTest, FlattenArcsInsertsPointsInsideTheArc) {
    std::unique_ptr<CadPolygon> p(makePolygon({{0, 0}, {1, 0}, {0, 1, kHalfPi}}));
    double before = p->getArea(false, false);
    p->flattenArcs();
    EXPECT_EQ(p->countArcs(false), 0);
    // A quarter turn holds 90 / 7.2 = 12.5 steps, so 12 points fit between its ends. They take
    // indices 2 to 13, and the arc's end moves to 14, which the loop leaves out because its x is
    // 0.
    EXPECT_EQ(p->getVertexCount(), 3 + 12); // steps of 7.2 degrees, the start and end excluded
    for (int i = 2; i < p->getVertexCount() - 1; ++i) {
        EXPECT_NEAR(p->vertexAt(i).CadPoint::distance2D(CadPoint()), 1.0, 1e-9);
        EXPECT_GT(p->vertexAt(i).y, 0.0);
        EXPECT_GT(p->vertexAt(i).x, 0.0);
    }
    // The new points lie on the arc and the chords between them cut inside it, so the area can
    // only shrink, and by less than 0.01.
    EXPECT_LT(p->getArea(false, false), before);
    EXPECT_GT(p->getArea(false, false), before - 0.01);
    // The closing edge's points go at the end.
    std::unique_ptr<CadPolygon> q(makePolygon({{0, 1, kHalfPi}, {0, 0}, {1, 0}}));
    q->flattenArcs();
    EXPECT_NEAR(q->vertexAt(0).x, 0.0, kExact);
    EXPECT_NEAR(q->vertexAt(-1).CadPoint::distance2D(CadPoint()), 1.0, 1e-9);
}

TEST(PolygonTest, IntersectionsCarryEdgeAndContourTags) {
    auto p = covering();
    List<InterPoint> points(IntersectionFilter(position::OnFigure, 0, 0), IntersectionFilter(position::OnFigure, 0, 0));
    // The line y = 3 meets the outline at x = 0 and x = 10 and the hole at x = 2 and x = 4.
    // firstTagA is the number of the edge counted from 1 in its contour, and firstTagB is the
    // contour.
    int n = p->intersectLine(Line(CadPoint(-1, 3, 0), CadPoint(11, 3, 0)), points, kTolerance);
    ASSERT_EQ(n, 4);
    ASSERT_EQ(points.size(), 4u);
    // Hole edges come after the outline's, each contour's edges from the last down.
    auto it = points.begin();
    EXPECT_EQ((*it)->firstTagA, 4); // the outline's closing edge (0,6)->(0,0)
    EXPECT_EQ((*it)->firstTagB, 0);
    EXPECT_NEAR((*it)->x, 0.0, kExact);
    ++it;
    EXPECT_EQ((*it)->firstTagA, 2);
    ++it;
    EXPECT_EQ((*it)->firstTagB, 1);
    EXPECT_EQ((*it)->firstTagA, 3); // the hole's edge (4,4)->(4,2)
    // The arc edge meets a vertical line once.
    List<InterPoint> arcPoints(IntersectionFilter(position::OnFigure, 0, 0),
                               IntersectionFilter(position::OnFigure, 0, 0));
    // The segment runs from y = 7 to 9 at x = 5 and meets the arc only at its apex, about y =
    // 8.07. The chord at y = 6 is no part of the outline, so it adds no point.
    EXPECT_EQ(p->intersectLine(Line(CadPoint(5, 7, 0), CadPoint(5, 9, 0)), arcPoints, kTolerance), 1);
    EXPECT_NEAR(arcPoints.front()->y, 1.0 + std::sqrt(50.0), 1e-9);
    EXPECT_EQ(arcPoints.front()->firstTagA, 3);
    // Two overlapping squares meet twice, this polygon as the first figure.
    std::unique_ptr<CadPolygon> a(rectangle(0, 0, 2, 2)), b(rectangle(1, 1, 3, 3));
    List<InterPoint> cross(IntersectionFilter(position::OnFigure, 0, 0), IntersectionFilter(position::OnFigure, 0, 0));
    // The tags of the polygon the call is made on come first. Its edges are visited from the last
    // down: edge 4 along x = 0 meets nothing, so the point on edge 3 at (1, 2) precedes the one on
    // edge 2 at (2, 1).
    EXPECT_EQ(a->intersectPolygon(*b, cross, kTolerance), 2);
    for (const InterPoint* q : cross) {
        EXPECT_EQ(q->firstCode, position::On);
        EXPECT_EQ(q->secondCode, position::On);
    }
    EXPECT_EQ(cross.front()->firstTagA, 3); // a's edge (2,2)->(0,2) at (1,2)
    EXPECT_NEAR(cross.front()->x, 1.0, kExact);
    EXPECT_EQ(cross.front()->secondTagA, 4); // b's closing edge (1,3)->(1,1)
}

TEST(PolygonTest, SmoothnessAndVertexAngles) {
    std::unique_ptr<CadPolygon> square(rectangle(0, 0, 1, 1));
    EXPECT_NEAR(square->getVertexAngle(1), kHalfPi, kExact);
    EXPECT_FALSE(square->isSmoothAt(1, kTolerance));
    std::unique_ptr<CadPolygon> stadium(makePolygon({{0, 0}, {2, 0}, {2, 2, kPi}, {0, 2}}));
    // With this second half turn the outline is a 2 x 2 square with a half disc on its left and
    // right sides. The right arc leaves (2, 0) heading along +x, as the bottom edge arrives, and
    // reaches (2, 2) heading along -x, as the top edge leaves, so neither vertex is a corner.
    stadium->vertexAt(0).sweep = kPi;
    EXPECT_TRUE(stadium->isSmoothAt(1, kTolerance));
    EXPECT_TRUE(stadium->isSmoothAt(2, kTolerance));
}

} // namespace
} // namespace kestrova::testing
