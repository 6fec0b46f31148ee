// The covering base: the edge coordinates written into ac_coords and read back as edges, the box of
// the host's polygon in ac_whole_poly, the renovation-phase rule and the merging of outline vertices.
#include "CoveringsFixture.h"
#include "data/OutlineMerge.h"
#include "data/RoofCovering.h"
#include "data/SlabCovering.h"

#include "elements/Slab.h"
#include "geometry/CadPolygon.h"
#include "geometry/PolyEdge.h"
#include "geometry/Rotater.h"
#include "libraryparts/TypedParameters.h"
#include "model/Views.h"
#include "standin/ElementDatabaseAreas.h"

#include <cmath>
#include <initializer_list>
#include <memory>
#include <vector>

namespace coveringstest {

namespace {

// Checks the geometry that coverings write and read, by building polygons from short vertex lists
// and comparing the results with literal numbers. A vertex list goes through ring, where a sweep
// of zero stands for a straight edge and kPi for a half circle. The polygon is then handed to a
// covering, whose parameter comes back through rowsOf into expectRows, or to mergeOutlineVertices,
// which changes its first polygon in place. Two tests work on element records instead: one puts a
// slab into the host's database and the other sets the renovation status of two objects.
struct V {
    double x, y;
    double sweep = 0.0;
};

// Numbers the vertices from 1 in list order and records the last number used, so the polygon's
// counter agrees with its vertices. The polygon is allocated here and passes to the caller, which
// hands it to a unique_ptr, a list or addHole.
CadPolygon* ring(std::initializer_list<V> vertices) {
    auto* polygon = new CadPolygon(int(vertices.size()), 0, true);
    int id = 0;
    for (const V& v : vertices)
        polygon->push_back(new PolyPoint(CadPoint(v.x, v.y, 0.0), v.sweep, ++id));
    polygon->setLastVertexId(id);
    return polygon;
}

// The 4 x 4 square with the 1 x 1 hole at (1, 1).
CadPolygon* squareWithHole() {
    CadPolygon* polygon = ring({{0, 0}, {4, 0}, {4, 4}, {0, 4}});
    polygon->addHole(ring({{1, 1}, {1, 2}, {2, 2}, {2, 1}}));
    return polygon;
}

// Copies the parameter out as plain rows. A parameter that is absent or not a LengthParameter
// gives no rows at all, which expectRows then reports as a difference in row count.
std::vector<std::vector<double>> rowsOf(Covering& covering, const char* name) {
    auto* p = dynamic_cast<LengthParameter*>(covering.findParameter(String(name)));
    std::vector<std::vector<double>> rows;
    if (!p)
        return rows;
    for (std::uint64_t r = 0; r < p->getDim1(); ++r) {
        rows.emplace_back();
        for (std::uint64_t c = 0; c < p->getDim2(); ++c)
            rows.back().push_back(p->getValue(r, c));
    }
    return rows;
}

// The sizes are asserted before the values are indexed. A failed ASSERT here leaves this helper
// but not the test that called it, so the caller's later checks still run.
void expectRows(const std::vector<std::vector<double>>& got, const std::vector<std::vector<double>>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t r = 0; r < want.size(); ++r) {
        ASSERT_EQ(got[r].size(), want[r].size()) << r;
        for (std::size_t c = 0; c < want[r].size(); ++c)
            EXPECT_NEAR(got[r][c], want[r][c], 1e-9) << r << " " << c;
    }
}

// Each contour is its four vertices marked 0.0254 and then its first vertex again marked 0.0508.
// The outline takes rows 0 to 4 and the hole rows 5 to 9, and the 0.0508 row is what separates the
// two when the rows are read as edges.
const std::vector<std::vector<double>> kSquareRows = {{0.0254, 0, 0}, {0.0254, 4, 0}, {0.0254, 4, 4}, {0.0254, 0, 4},
                                                      {0.0508, 0, 0}, {0.0254, 1, 1}, {0.0254, 1, 2}, {0.0254, 2, 2},
                                                      {0.0254, 2, 1}, {0.0508, 1, 1}};

using CoveringGeometryTest = CoveringsTest;

// All three cases expect the same rows: the angle of the covering must not show in ac_coords, and
// a vertex 0.0005 from a corner must not add a row. With the near duplicate the row kept is (4, 0)
// and not (4.0005, 0), since expectRows compares to 1e-9.
TEST_F(CoveringGeometryTest, EdgeCoordinatesAreWrittenAndReadBack) {
    struct Case {
        const char* what;
        double angle;
        bool nearDuplicate;
    };
    const Case cases[] = {{"at angle 0", 0.0, false},
                          {"turned by 90 degrees over a host turned back", kHalfPi, false},
                          {"with two vertices 0.0005 apart", 0.0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RoofCovering covering;
        covering.setAngle(c.angle);
        std::unique_ptr<CadPolygon> face(squareWithHole());
        if (c.nearDuplicate)
            face->addVertex(new PolyPoint(CadPoint(4.0005, 0, 0), 0.0, 9), 2);
        // The face is turned by the covering's own angle, so the rows, being in the covering's
        // frame, come out as if nothing had been turned: at 90 degrees the corner (4, 0) has moved
        // in the model, yet row 1 still reads (4, 0).
        ZRotater(c.angle, 0.0).rotatePolygon(*face);
        PolyList faces;
        // One polygon serves as both the face and the host's polygon. The list is given a separate
        // copy because face stays with its unique_ptr.
        faces.append(new CadPolygon(*face));
        covering.setEdgeCoordinates(faces, *face);
        expectRows(rowsOf(covering, "ac_coords"), kSquareRows);

        std::vector<PolyEdge> edges;
        covering.getEdges(edges, false);
        // Ten rows give eight edges, as the two closing rows end an edge but start none. This is
        // asserted because edges[4] is read below.
        ASSERT_EQ(edges.size(), 8u);
        for (const PolyEdge& e : edges) // no edge joins the outline to the hole
            EXPECT_FALSE(e.start.isEqual2D(CadPoint(0, 0, 0), 1e-9) && e.end.isEqual2D(CadPoint(1, 1, 0), 1e-9));
        // Edges 0 to 3 belong to the outline, so edge 4 is the first of the hole and starts at the
        // hole's first vertex.
        EXPECT_TRUE(edges[4].start.isEqual2D(CadPoint(1, 1, 0), 1e-9));
        // In model coordinates the edges turn back with the covering.
        std::vector<PolyEdge> model;
        covering.getEdges(model, true);
        // Edge 0 ends at the outline's second vertex, (4, 0) in the covering's frame. Turning that
        // point as the face was turned gives the place where the model edge must end.
        CadPoint corner(4, 0, 0);
        ZRotater(c.angle, 0.0).rotatePoint(corner);
        EXPECT_TRUE(model[0].end.isEqual2D(corner, 1e-9));
    }
}

// A host polygon vertex on a face's edge becomes a row; a face without ac_coords writes nothing.
TEST_F(CoveringGeometryTest, HostVerticesOnTheFaceEdgesBecomeRows) {
    RoofCovering covering;
    std::unique_ptr<CadPolygon> host(ring({{0, 0}, {2, 0}, {4, 0}, {4, 4}, {0, 4}}));
    PolyList faces;
    faces.append(ring({{0, 0}, {4, 0}, {4, 4}, {0, 4}}));
    covering.setEdgeCoordinates(faces, *host);
    // Six rows: the face's four corners, the host's (2, 0) in its place along the bottom edge, and
    // the closing row.
    expectRows(rowsOf(covering, "ac_coords"),
               {{0.0254, 0, 0}, {0.0254, 2, 0}, {0.0254, 4, 0}, {0.0254, 4, 4}, {0.0254, 0, 4}, {0.0508, 0, 0}});
}

TEST_F(CoveringGeometryTest, TheWholePolygonIsTheHostsBoxInTheCoveringsFrame) {
    hostapi::ElementRecord r;
    r.header.typeID = hostapi::elemtype::Slab;
    r.header.homeDatabase = {hostapi::dbkind::FloorPlan, {}};
    r.slab.thickness = 0.2;
    // The five counted coordinates are entries 1 to 5 of the list below, where the rectangle's
    // first corner is repeated to close it. Entry 0 is not part of the contour: if it were, the
    // box would start at (0, 0) instead of (2, 1).
    r.slab.polygon = hostapi::PolygonCountsRecord{5, 1, 0};
    standin::MemoParts memo;
    memo.set(&hostapi::ElementMemo::coords,
             std::vector<hostapi::Coord>{{0, 0}, {2, 1}, {8, 1}, {8, 5}, {2, 5}, {2, 1}});
    memo.set(&hostapi::ElementMemo::contourEnds, std::vector<std::int32_t>{0, 5});
    memo.set(&hostapi::ElementMemo::vertexIds, std::vector<std::uint32_t>{4, 1, 2, 3, 4, 1});
    const hostapi::Guid guid = standin::elementAreas().elements.addElement(r, memo);
    Plan& plan = *Host::instance().getPlan();
    std::unique_ptr<Element> slab(plan.getElement(ElementLink(Guid(guid), &plan)));
    ASSERT_NE(dynamic_cast<Slab*>(slab.get()), nullptr);

    SlabCovering covering;
    covering.setPosition(CadPoint(2, 1, 0));
    covering.setAngle(0.0);
    // The qualified name calls the version in Covering itself, without virtual dispatch, so
    // nothing that SlabCovering may add takes part.
    ASSERT_TRUE(covering.Covering::setGeometryFromHost(*slab));
    // The box runs from (2, 1) to (8, 5). Less the covering's position (2, 1) that is (0, 0) to
    // (6, 4), written as one row of four x, y pairs in the order (0, 0), (0, 4), (6, 4), (6, 0).
    expectRows(rowsOf(covering, "ac_whole_poly"), {{0, 0, 0, 4, 6, 4, 6, 0}});
}

// The rule is not symmetric: status 1 against 3 gives false while 3 against 1 gives true, so
// callers must keep the order of the two arguments.
TEST_F(CoveringGeometryTest, PhasesCoexistUnlessDemolishedMeetsNewOrExistingMeetsDemolished) {
    struct Case {
        std::int32_t a, b;
        bool coexist;
    };
    const Case cases[] = {{3, 2, false}, {1, 3, false}, {2, 3, false}, {2, 1, true},
                          {3, 3, true},  {1, 1, true},  {3, 1, true}};
    for (const Case& c : cases) {
        Object a, b;
        a.getWritableHostRecord().header.renovationStatus = c.a;
        b.getWritableHostRecord().header.renovationStatus = c.b;
        EXPECT_EQ(phasesCoexist(a, b), c.coexist) << c.a << " " << c.b;
    }
}

TEST_F(CoveringGeometryTest, MergingOutlineVertices) {
    // A vertex in the middle of a straight edge adds one vertex there.
    {
        std::unique_ptr<CadPolygon> p(ring({{0, 0}, {4, 0}, {4, 4}, {0, 4}}));
        // Of these three vertices just (2, 0) touches the square; the other two lie below it and
        // add nothing.
        std::unique_ptr<CadPolygon> q(ring({{2, 0}, {2, -1}, {3, -1}}));
        mergeOutlineVertices(*p, *q, false);
        ASSERT_EQ(p->getVertexCount(), 5);
        EXPECT_TRUE(p->vertexAt(1).isEqual2D(CadPoint(2, 0, 0), 1e-9));
        EXPECT_TRUE(p->vertexAt(2).isEqual2D(CadPoint(4, 0, 0), 1e-9));
    }
    // On an arc edge it splits the arc into two arcs meeting there.
    {
        std::unique_ptr<CadPolygon> p(ring({{0, 0}, {2, 0, kPi}}));
        // (1, -1) is the lowest point of the half circle of radius 1 between (0, 0) and (2, 0).
        // The equal area below shows that the two new arcs follow the old curve.
        std::unique_ptr<CadPolygon> q(ring({{1, -1}, {5, -5}, {6, -5}}));
        const double area = p->getArea(false, false);
        mergeOutlineVertices(*p, *q, false);
        ASSERT_EQ(p->getVertexCount(), 3);
        EXPECT_TRUE(p->vertexAt(2).isEqual2D(CadPoint(1, -1, 0), 1e-9) ||
                    p->vertexAt(1).isEqual2D(CadPoint(1, -1, 0), 1e-9));
        EXPECT_NEAR(p->getArea(false, false), area, 1e-9);
        EXPECT_EQ(p->countArcs(true), 2);
    }
    // Off the outline nothing changes.
    {
        std::unique_ptr<CadPolygon> p(ring({{0, 0}, {4, 0}, {4, 4}, {0, 4}}));
        std::unique_ptr<CadPolygon> q(ring({{10, 10}, {11, 10}, {11, 11}}));
        mergeOutlineVertices(*p, *q, false);
        EXPECT_EQ(p->getVertexCount(), 4);
    }
    // With the plane flag, a vertex met takes the plane's height; with P's first three vertices
    // collinear there is no plane and heights stay.
    {
        std::unique_ptr<CadPolygon> p(ring({{0, 0}, {4, 0}, {4, 4}, {0, 4}}));
        // The heights follow z = y / 2, so the vertex gained at (4, 2) must get 1.0.
        for (int i = 0; i < 4; ++i)
            p->vertexAt(i).zRef() = p->vertexAt(i).getY() * 0.5;
        std::unique_ptr<CadPolygon> q(ring({{4, 2}, {6, 2}, {6, 3}}));
        mergeOutlineVertices(*p, *q, true);
        ASSERT_EQ(p->getVertexCount(), 5);
        EXPECT_NEAR(p->vertexAt(2).getZ(), 1.0, 1e-9);

        std::unique_ptr<CadPolygon> flat(ring({{0, 0}, {2, 0}, {4, 0}, {4, 4}, {0, 4}}));
        flat->vertexAt(3).zRef() = 7.0;
        // This copy is taken before the merge and then merged without the plane flag, which gives
        // the heights that the flagged merge must match when it finds no plane.
        CadPolygon unlevelled(*flat);
        std::unique_ptr<CadPolygon> q2(ring({{4, 2}, {6, 2}, {6, 3}, {4, 4}}));
        mergeOutlineVertices(*flat, *q2, true);
        mergeOutlineVertices(unlevelled, *q2, false);
        // Five vertices become six: (4, 2) is new, while (4, 4) is already a vertex and is not
        // doubled. It moves from index 3 to 4 and keeps its height of 7.
        ASSERT_EQ(flat->getVertexCount(), 6);
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(flat->vertexAt(i).getZ(), unlevelled.vertexAt(i).getZ()) << i;
        EXPECT_NEAR(flat->vertexAt(4).getZ(), 7.0, 1e-9);
    }
    // Q's holes reach P's outline, and Q's outline P's holes.
    {
        std::unique_ptr<CadPolygon> p(squareWithHole());
        // (1.5, 1) lies on the edge of P's hole, and (0, 2) of Q's hole lies on P's left side.
        // Each contour of P therefore gains one vertex, from four to five.
        std::unique_ptr<CadPolygon> q(ring({{1.5, 1}, {3, 1}, {3, 3}}));
        q->addHole(ring({{0, 2}, {-1, 2}, {-1, 3}}));
        mergeOutlineVertices(*p, *q, false);
        EXPECT_EQ(p->getVertexCount(), 5);
        EXPECT_EQ(p->getHole(0)->getVertexCount(), 5);
    }
}

} // namespace
} // namespace coveringstest
