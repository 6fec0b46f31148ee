// The 3D body model and Element3D over the stand-in's 3D components and its exported model, and the
// GDL body writer.
#include <algorithm>
#include <array>
#include <climits>
#include <limits>
#include <set>
#include <sstream>

#include "Src/Environment/DataBufferOut.h"
#include "elements/Element.h"
#include "elements/FinishLookup.h"
#include "geometry/CadPolygon.h"
#include "geometry/Plane.h"
#include "libraryparts/Element3D.h"
#include "libraryparts/Library.h"
#include "libraryparts/PrimitiveBody.h"
#include "libraryparts/ScriptAttributeBinding.h"
#include "libraryparts/tests/ParameterFixture.h"
#include "model/Finish.h"

using namespace kestrova;
using kestrova::testing::text;

namespace {

class Bodies : public kestrova::testing::ParameterTest {
protected:
    // An element of the stand-in's 3D model with the bodies.
    ElementLink element(std::uint64_t number, std::vector<standin::Body3D> bodies) {
        hostapi::Guid guid{0x454C454D00000000ull, number};
        host.model3D().setElementBodies(guid, std::move(bodies));
        ElementLink link;
        link.elementGuid = Guid(guid);
        return link;
    }
    static std::string writeBody(const PrimitiveBody& body, ScriptAttributeBinding* binding = nullptr,
                                 CadPoint offset = {}, std::uint16_t indent = 0) {
        String target;
        DataBufferOut out(&target);
        EXPECT_TRUE(body.writeScript3D(out, binding, offset, indent));
        out.flush();
        return text(target);
    }
    static std::vector<std::string> linesStarting(const std::string& script, const std::string& keyword) {
        std::vector<std::string> lines;
        std::istringstream in(script);
        for (std::string line; std::getline(in, line);)
            if (line.rfind(keyword, 0) == 0)
                lines.push_back(line);
        return lines;
    }
    static std::vector<int> entries(const Face& face) {
        std::vector<int> out;
        for (int k = 0; k < face.getEdgeCount(); ++k)
            out.push_back(face.getEdgeIndex(k, true));
        return out;
    }
};

// The counts, the face entries and the edge order of a unit cube, whichever source the body has.
void expectCube(const Element3D& cube) {
    ASSERT_EQ(cube.getBodyCount(), 1);
    const Body body = cube.getBody(0);
    EXPECT_EQ(body.getVertexCount(INT_MAX), 8);
    EXPECT_EQ(body.getEdgeCount(INT_MAX), 12);
    ASSERT_EQ(body.getFaceCount(), 6);
    EXPECT_TRUE(body.isSolid());
    for (int f = 0; f < 6; ++f)
        EXPECT_EQ(body.getFace(f).getEdgeCount(), 4);
    // Every edge has two different faces, and each face that uses it names it in one direction.
    for (int e = 0; e < 12; ++e) {
        const Edge edge = body.getEdge(e);
        EXPECT_NE(edge.getPolygonIndex1(), INT_MAX) << e;
        EXPECT_NE(edge.getPolygonIndex2(), INT_MAX) << e;
        EXPECT_NE(edge.getPolygonIndex1(), edge.getPolygonIndex2()) << e;
        int signs = 0;
        for (int f : {edge.getPolygonIndex1(), edge.getPolygonIndex2()})
            for (int k = 0; k < 4; ++k)
                if (body.getFace(f).getEdgeIndex(k, false) == e)
                    signs += body.getFace(f).getEdgeIndex(k, true) > 0 ? 1 : -1;
        EXPECT_EQ(signs, 0) << "edge " << e << " is run both ways";
    }
    // The first face (the bottom) uses edges 1 to 4 and vertices 0 to 3 first.
    EXPECT_EQ(body.getFace(0).getEdgeIndex(0, true), 1);
    EXPECT_EQ(body.getFace(0).getEdgeIndex(3, false), 3);
    EXPECT_EQ(body.getEdge(0).getVertexIndex1(), 0);
    EXPECT_EQ(body.getEdge(3).getVertexIndex2(), 0);
    std::unique_ptr<Cube> box(cube.getBounds());
    ASSERT_NE(box, nullptr);
    EXPECT_NEAR(box->max.x - box->min.x, 1.0, 1e-9);
}

} // namespace

TEST_F(Bodies, ACubeFromTheComponentsIsLinkedEdgeToFace) {
    Element3D cube(element(1, {standin::Model3D::cube({0, 0, 0}, 1)}), nullptr);
    expectCube(cube);
    // The bottom's vertices in order, and its normal from the components.
    CadPolygon bottom;
    cube.getBody(0).getFacePolygon(0, bottom);
    ASSERT_EQ(bottom.getVertexCount(), 4);
    EXPECT_TRUE(bottom.vertexAt(1).isEqual(CadPoint(0, 1, 0), 1e-9));
    EXPECT_NEAR(cube.getFace(0, 0).getNormal().z, -1.0, 1e-12);
    EXPECT_NEAR(cube.getFace(0, 1).getNormal().z, 1.0, 1e-12);
    // Linked from the last face: each edge names its later face first.
    for (int e = 0; e < 12; ++e)
        EXPECT_GT(cube.getEdge(0, e).getPolygonIndex1(), cube.getEdge(0, e).getPolygonIndex2()) << e;
}

TEST_F(Bodies, TheExportedModelGivesTheSameCube) {
    element(1, {standin::Model3D::cube({0, 0, 0}, 1)});
    ModelerAPI::Model model;
    ASSERT_TRUE(readHostModel(model));
    Element3D cube(Element3DLink(0, nullptr), model);
    expectCube(cube);
    EXPECT_EQ(cube.getLink().link.getGuid().getRecord().low, 1u);
    Element3D components(element(2, {standin::Model3D::cube({0, 0, 0}, 1)}), nullptr);
    for (int f = 0; f < 6; ++f) {
        EXPECT_EQ(entries(cube.getFace(0, f)), entries(components.getFace(0, f))) << f;
        EXPECT_NEAR(cube.getFace(0, f).getNormal().dot(components.getFace(0, f).getNormal()), 1.0, 1e-12) << f;
    }
}

TEST_F(Bodies, ALargeBodyReadsAsTheExportedModel) {
    // About 4,900 faces and vertices, 9,800 edges and 19,600 face entries in the held lists.
    element(1, {standin::Model3D::sphere(1.0, 70, 70)});
    ModelerAPI::Model model;
    ASSERT_TRUE(readHostModel(model));
    const Element3D exported(Element3DLink(0, nullptr), model);
    const Element3D read(element(2, {standin::Model3D::sphere(1.0, 70, 70)}), nullptr);
    const Body a = exported.getBody(0), b = read.getBody(0);
    ASSERT_GT(b.getFaceCount(), 4096);
    ASSERT_EQ(b.getFaceCount(), a.getFaceCount());
    ASSERT_EQ(b.getEdgeCount(INT_MAX), a.getEdgeCount(INT_MAX));
    ASSERT_EQ(b.getVertexCount(INT_MAX), a.getVertexCount(INT_MAX));
    for (int f = 0; f < b.getFaceCount(); ++f) {
        ASSERT_EQ(entries(b.getFace(f)), entries(a.getFace(f))) << f;
        ASSERT_NEAR(b.getFace(f).getNormal().dot(a.getFace(f).getNormal()), 1.0, 1e-9) << f;
    }
    // Vertices are numbered in the order the edges first use them, so they are compared by place.
    for (int e = 0; e < b.getEdgeCount(INT_MAX); ++e) {
        const Edge x = b.getEdge(e), y = a.getEdge(e);
        ASSERT_TRUE(b.getVertex(x.getVertexIndex1()).isEqual(a.getVertex(y.getVertexIndex1()), 1e-12)) << e;
        ASSERT_TRUE(b.getVertex(x.getVertexIndex2()).isEqual(a.getVertex(y.getVertexIndex2()), 1e-12)) << e;
        // The two faces of an edge, in either order (the held model links them from the last face).
        ASSERT_EQ(std::minmax(x.getPolygonIndex1(), x.getPolygonIndex2()),
                  std::minmax(y.getPolygonIndex1(), y.getPolygonIndex2()))
            << e;
    }
}

TEST_F(Bodies, ABodyReadsTheSameWithTheCallLogOffAndAnInjectedFailureStillBreaksIt) {
    const auto snapshot = [](const Element3D& model) {
        std::vector<std::vector<int>> faces;
        std::vector<std::array<double, 3>> points;
        const Body body = model.getBody(0);
        for (int f = 0; f < body.getFaceCount(); ++f)
            faces.push_back(entries(body.getFace(f)));
        for (int v = 0; v < body.getVertexCount(INT_MAX); ++v)
            points.push_back({body.getVertex(v).x, body.getVertex(v).y, body.getVertex(v).z});
        return std::pair{faces, points};
    };
    const ElementLink sphere = element(1, {standin::Model3D::sphere(1.0, 12, 16)});
    const Element3D logged(sphere, nullptr);
    ASSERT_FALSE(logged.isEmpty());
    host.log().setEnabled(false);
    const Element3D quiet(sphere, nullptr);
    ASSERT_FALSE(quiet.isEmpty());
    EXPECT_EQ(snapshot(quiet), snapshot(logged));
    // With the log off a failure set for the component read still answers it: the body is refused.
    host.injector().failNth("request", "G3DC", 40);
    EXPECT_TRUE(Element3D(sphere, nullptr).isEmpty());
    host.injector().clear();
    EXPECT_EQ(snapshot(Element3D(sphere, nullptr)), snapshot(logged));
}

TEST_F(Bodies, ABodyReadAfterOthersWereFreedReadsAsAFreshOne) {
    // Every read of the model, as text.
    const auto snapshot = [](const Element3D& model) {
        std::ostringstream out;
        out.precision(17);
        const Body body = model.getBody(0);
        out << body.getStatus() << ' ' << body.getPen().getIndex().index << ' ' << body.getMaterialIndex().index
            << '\n';
        std::unique_ptr<Cube> box(body.getBounds());
        out << box->min.x << ' ' << box->min.y << ' ' << box->min.z << ' ' << box->max.x << ' ' << box->max.y << ' '
            << box->max.z << '\n';
        for (int f = 0; f < body.getFaceCount(); ++f) {
            const Face face = body.getFace(f);
            const Vector3 n = face.getNormal();
            out << "f " << face.getStatus() << ' ' << face.getMaterialIndex().index << ' ' << face.getFacetCount()
                << ' ' << n.x << ' ' << n.y << ' ' << n.z;
            for (int e : entries(face))
                out << ' ' << e;
            out << '\n';
        }
        for (int e = 0; e < body.getEdgeCount(INT_MAX); ++e) {
            const Edge edge = body.getEdge(e);
            out << "e " << edge.getStatus() << ' ' << edge.getPen().getIndex().index << ' ' << edge.getVertexIndex1()
                << ' ' << edge.getVertexIndex2() << ' ' << edge.getPolygonIndex1() << ' ' << edge.getPolygonIndex2()
                << '\n';
        }
        for (int v = 0; v < body.getVertexCount(INT_MAX); ++v) {
            const CadPoint p = body.getVertex(v);
            out << "v " << p.x << ' ' << p.y << ' ' << p.z << '\n';
        }
        return out.str();
    };
    const ElementLink box = element(1, {standin::Model3D::boxWithPocket()});
    const ElementLink sphere = element(2, {standin::Model3D::sphere(1.0, 30, 40)});
    std::string boxSeen, sphereSeen;
    {
        // Both read while the other is held, so neither takes the other's lists.
        const Element3D a(box, nullptr), b(sphere, nullptr);
        boxSeen = snapshot(a);
        sphereSeen = snapshot(b);
    }
    // The box from the larger sphere's freed lists, the sphere from the box's, and each again after a
    // read that failed half way through the sphere.
    EXPECT_EQ(snapshot(Element3D(box, nullptr)), boxSeen);
    EXPECT_EQ(snapshot(Element3D(sphere, nullptr)), sphereSeen);
    host.injector().failNth("request", "G3DC", 2000);
    EXPECT_TRUE(Element3D(sphere, nullptr).isEmpty());
    host.injector().clear();
    EXPECT_EQ(snapshot(Element3D(box, nullptr)), boxSeen);
    EXPECT_EQ(snapshot(Element3D(sphere, nullptr)), sphereSeen);
    // The box's 11 faces, 24 edges and 16 vertices, linked edge to face.
    const Element3D again(box, nullptr);
    EXPECT_EQ(again.getFaceCount(0), 11);
    EXPECT_EQ(again.getEdgeCount(0), 24);
    EXPECT_EQ(again.getVertexCount(0), 16);
    for (int e = 0; e < 24; ++e)
        EXPECT_NE(again.getEdge(0, e).getPolygonIndex2(), INT_MAX) << e;
}

TEST_F(Bodies, AFaceWithAHoleHasASeparatorAndAHolePolygon) {
    Element3D box(element(1, {standin::Model3D::boxWithPocket()}), nullptr);
    const Body body = box.getBody(0);
    EXPECT_EQ(body.getFaceCount(), 11);
    const std::vector<int> top = entries(body.getFace(1));
    ASSERT_EQ(top.size(), 9u);
    EXPECT_EQ(top[4], INT_MAX);
    EXPECT_EQ(body.getFace(1).getEdgeIndex(4, false), INT_MAX);
    EXPECT_TRUE(body.getFaceEdge(1, 4).isSeparator());
    CadPolygon polygon;
    body.getFacePolygon(1, polygon);
    EXPECT_EQ(polygon.getVertexCount(), 4);
    ASSERT_EQ(polygon.getHoleCount(), 1);
    EXPECT_EQ(polygon.getHole(0)->getVertexCount(), 4);
    EXPECT_NEAR(polygon.getArea(true, false), 12.0, 1e-9);

    // Held data: a hole of two vertices is dropped; an unsigned -5 reads as edge 4. The face added
    // last takes its entries after every other face's.
    auto data = std::make_shared<Body::Data>(*body.getData());
    const hostapi::Vector3D normal = data->faces[1].normal;
    data->addFace().normal = normal;
    for (int e : {top[0], top[1], top[2], top[3], INT_MAX, top[5], -top[5]})
        data->addEdgeIndex(e);
    Body held(data, nullptr);
    held.getFacePolygon(11, polygon);
    EXPECT_EQ(polygon.getHoleCount(), 0);
    data->addEdgeIndex(-5);
    EXPECT_EQ(held.getFace(11).getEdgeIndex(7, false), 4);
    EXPECT_EQ(entries(held.getFace(1)), top);
}

TEST_F(Bodies, TheVerticesOfHolesAreMarkedWhicheverSourceTheBodyHas) {
    element(1, {standin::Model3D::boxWithPocket()});
    ModelerAPI::Model model;
    ASSERT_TRUE(readHostModel(model));
    const Element3D exported(Element3DLink(0, nullptr), model);
    const Element3D read(element(2, {standin::Model3D::boxWithPocket()}), nullptr);
    // The two sources number their vertices differently: the hole points are compared by place.
    const auto holePoints = [](const Body& body) {
        std::vector<char> marks{0, 0};
        const int marked = body.markHoleVertices(marks);
        EXPECT_EQ(marks.size(), std::size_t(body.getVertexCount()));
        EXPECT_EQ(std::count(marks.begin(), marks.end(), 0), marked);
        std::vector<std::array<double, 3>> points;
        for (std::size_t v = 0; v < marks.size(); ++v)
            if (marks[v] == 0) {
                const CadPoint p = body.getVertex(int(v));
                points.push_back({p.x, p.y, p.z});
            }
        std::sort(points.begin(), points.end());
        return points;
    };
    const std::vector<std::array<double, 3>> rim{{1, 1, 4}, {1, 3, 4}, {3, 1, 4}, {3, 3, 4}};
    EXPECT_EQ(holePoints(read.getBody(0)), rim);
    EXPECT_EQ(holePoints(exported.getBody(0)), rim);

    // A held face naming an edge the body does not have is refused, as reading the edge is.
    auto data = std::make_shared<Body::Data>(*read.getBody(0).getData());
    data->addFace();
    for (int e : {1, INT_MAX, 99})
        data->addEdgeIndex(e);
    std::vector<char> marks;
    EXPECT_THROW(Body(data, nullptr).markHoleVertices(marks), std::out_of_range);
}

TEST_F(Bodies, AHeldFaceMarksTheFirstVerticesOfTheEntriesAfterItsFirstBreakWhereverTheBreakLies) {
    // Outlines of 0 to 9 entries, so that the break falls in every place of a group of four entries
    // and in the rest; a face without a break of as many entries comes first and marks nothing.
    for (int outline = 0; outline < 10; ++outline) {
        auto data = std::make_shared<Body::Data>();
        for (int i = 0; i < 16; ++i) {
            data->vertices.push_back({double(i), 0, 0});
            data->edges.push_back({0, i, (i + 1) % 16, INT_MAX, INT_MAX, AttributeIndex()});
        }
        data->addFace();
        for (int k = 0; k < outline; ++k)
            data->addEdgeIndex(16);
        data->addFace();
        for (int k = 0; k < outline; ++k)
            data->addEdgeIndex(k + 1);
        // A second break, an edge used backwards (its first vertex is still the mark) and an edge used
        // twice (its vertex counts once).
        for (int e : {INT_MAX, 12, INT_MAX, -14, 12})
            data->addEdgeIndex(e);
        std::vector<char> marks;
        EXPECT_EQ(Body(data, nullptr).markHoleVertices(marks), 2);
        std::vector<int> holes;
        for (std::size_t v = 0; v < marks.size(); ++v)
            if (marks[v] == 0)
                holes.push_back(int(v));
        EXPECT_EQ(marks.size(), 16u);
        EXPECT_EQ(holes, (std::vector<int>{11, 13})) << outline << " outline entries";
    }
}

TEST_F(Bodies, CountsSumTheBodiesAndHeldListsCheckTheirIndices) {
    Element3D two(element(1, {standin::Model3D::cube({0, 0, 0}, 1), standin::Model3D::boxWithPocket()}), nullptr);
    ASSERT_EQ(two.getBodyCount(), 2);
    EXPECT_EQ(two.getVertexCount(INT_MAX), 8 + 16);
    EXPECT_EQ(two.getEdgeCount(INT_MAX), 12 + 24);
    EXPECT_EQ(two.getFaceCount(INT_MAX), 6 + 11);
    EXPECT_THROW(two.getBody(2), std::out_of_range);
    try {
        two.getBody(0).getVertex(8);
        FAIL();
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "invalid vector<T> subscript");
    }
    try {
        two.getFace(0, 0).getFacet(0);
        FAIL();
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "");
    }
    // Facets given to a held face belong to that face alone, in order, and a copy of the body keeps them.
    auto faceted = std::make_shared<Body::Data>(*two.getBody(0).getData());
    auto facet = [](std::int32_t vertex) {
        auto data = std::make_shared<SimpleFace::Data>();
        data->addVertexIndex(vertex);
        return std::make_shared<SimpleFace>(data);
    };
    faceted->addFacet(2, facet(5));
    faceted->addFacet(3, facet(6));
    faceted->addFacet(2, facet(7));
    EXPECT_THROW(faceted->addFacet(6, facet(0)), std::out_of_range);
    const Body copy(std::make_shared<Body::Data>(*faceted), nullptr);
    EXPECT_EQ(copy.getFace(1).getFacetCount(), 0);
    ASSERT_EQ(copy.getFace(2).getFacetCount(), 2);
    EXPECT_EQ(copy.getFace(2).getFacet(1).getVertexIndex(0), 7);
    EXPECT_EQ(copy.getFace(3).getFacet(0).getVertexIndex(0), 6);
    // Bodies the caller has.
    auto list = std::make_shared<Element3D::BodyList>();
    list->push_back(std::make_shared<Body>(two.getBody(1)));
    Element3D held(list);
    EXPECT_EQ(held.getFaceCount(INT_MAX), 11);
    EXPECT_THROW(held.getBody(1), std::out_of_range);
}

TEST_F(Bodies, AnElementWithoutA3DModelIsEmpty) {
    Element3D none(element(1, {}), nullptr);
    EXPECT_TRUE(none.isEmpty());
    EXPECT_EQ(none.getBounds(), nullptr);
    element(2, {standin::Model3D::cube({0, 0, 0}, 1)});
    host.injector().failOnce("request", "G3DI", hostapi::err::General);
    ElementLink link;
    link.elementGuid = Guid(hostapi::Guid{0x454C454D00000000ull, 2});
    EXPECT_TRUE(Element3D(link, nullptr).isEmpty());
    EXPECT_FALSE(Element3D(link, nullptr).isEmpty());
}

// Component records of a damaged model, read through the stand-in as the host hands them over: each
// case leaves the element without bodies (a body the checks refuse is none); unchanged, the same
// records give the cube.
TEST_F(Bodies, DamagedComponentRecordsGiveNoBody) {
    const standin::BodyRecords3D cube = standin::Model3D::records(standin::Model3D::cube({0, 0, 0}, 1));
    struct Range {
        std::int32_t first, last;
    };
    using Change = void (*)(standin::BodyRecords3D&, Range&);
    const struct {
        const char* what;
        Change change;
    } cases[] = {
        {"polygon count past the records", [](auto& r, auto&) { r.body.polygonCount = INT_MAX; }},
        {"negative polygon count", [](auto& r, auto&) { r.body.polygonCount = -1; }},
        {"least edge count", [](auto& r, auto&) { r.body.edgeCount = INT_MIN; }},
        {"negative vertex count", [](auto& r, auto&) { r.body.vertexCount = -8; }},
        {"polygon edges from 0", [](auto& r, auto&) { r.polygons[0].firstPolygonEdge = 0; }},
        {"polygon edges from the least index", [](auto& r, auto&) { r.polygons[0].firstPolygonEdge = INT_MIN; }},
        {"polygon edges up to the greatest index", [](auto& r, auto&) { r.polygons[5].lastPolygonEdge = INT_MAX; }},
        {"least normal index", [](auto& r, auto&) { r.polygons[0].normalIndex = INT_MIN; }},
        {"least edge number", [](auto& r, auto&) { r.polygonEdges[0].edge = INT_MIN; }},
        {"edge past the edge count", [](auto& r, auto&) { r.body.edgeCount = 11; }},
        {"vertex past the vertex count", [](auto& r, auto&) { r.body.vertexCount = 7; }},
        {"vertex 0", [](auto& r, auto&) { r.edges[0].vertex1 = 0; }},
        {"bodies from 0", [](auto&, Range& range) { range.first = 0; }},
        {"bodies backwards", [](auto&, Range& range) { range.first = range.last + 1; }},
        {"bodies up to the greatest index", [](auto&, Range& range) { range.last = INT_MAX; }},
    };
    std::uint64_t number = 0;
    const auto read = [&](const standin::BodyRecords3D& records, Change change) {
        standin::BodyRecords3D changed = records;
        const hostapi::Guid guid{0x454C454D00000000ull, ++number};
        const std::int32_t index = std::int32_t(host.model3D().bodies().size()) + 1;
        Range range{index, index};
        if (change)
            change(changed, range);
        host.model3D().setElementRecords(guid, range.first, range.last, {changed});
        ElementLink link;
        link.elementGuid = Guid(guid);
        return std::make_unique<Element3D>(link, nullptr);
    };
    // Refused alike whether the call log is on or off (the quiet road skips the log entry).
    for (const bool logged : {true, false}) {
        host.log().setEnabled(logged);
        expectCube(*read(cube, nullptr));
        for (const auto& c : cases) {
            const auto model = read(cube, c.change);
            EXPECT_TRUE(model->isEmpty()) << c.what << (logged ? "" : ", the log off");
            EXPECT_EQ(std::unique_ptr<Cube>(model->getBounds()), nullptr) << c.what;
        }
    }
    host.log().setEnabled(true);

    // A refused body leaves its neighbours: the damaged first of two is dropped.
    standin::BodyRecords3D damaged = cube;
    damaged.body.polygonCount = INT_MAX;
    const hostapi::Guid pair{0x454C454D00000000ull, ++number};
    const std::int32_t first = std::int32_t(host.model3D().bodies().size()) + 1;
    host.model3D().setElementRecords(pair, first, first + 1, {damaged, cube});
    ElementLink link;
    link.elementGuid = Guid(pair);
    expectCube(Element3D(link, nullptr));

    // A polygon whose range runs backwards is no refusal: it adds no face, the next takes its place.
    const auto skipped =
        read(cube, [](auto& r, auto&) { r.polygons[2].lastPolygonEdge = r.polygons[2].firstPolygonEdge - 1; });
    ASSERT_EQ(skipped->getFaceCount(0), 5);
    EXPECT_EQ(skipped->getFace(0, 2).getData()->hostPolygon, 4);
}

TEST_F(Bodies, EdgesAndVerticesNumberedPastTheLinksMadeUpFrontAreEachReadOnce) {
    // A triangle and its back whose edges and vertices the host numbers beyond the 65,536 links the
    // builder makes before reading: the links grow to them, and each is read and kept once.
    constexpr std::int32_t count = 100000;
    standin::BodyRecords3D r;
    r.body.polygonCount = 2;
    r.body.edgeCount = r.body.vertexCount = count;
    r.body.status = 1;
    r.polygons = {{1, 3, 1, 0, 0}, {4, 6, -1, 0, 0}};
    r.polygonEdges = {{70000}, {80000}, {99999}, {-99999}, {-80000}, {-70000}};
    r.edges.resize(count);
    r.edges[69999] = {70000, 70001, 0, 1};
    r.edges[79999] = {70001, 99999, 0, 1};
    r.edges[99998] = {99999, 70000, 0, 1};
    r.vertices.resize(count);
    r.vertices[69999] = {0, 0, 0};
    r.vertices[70000] = {1, 0, 0};
    r.vertices[99998] = {0, 1, 0};
    r.vectors = {{0, 0, 1}};
    const hostapi::Guid guid{0x454C454D00000000ull, 1};
    const std::int32_t index = std::int32_t(host.model3D().bodies().size()) + 1;
    host.model3D().setElementRecords(guid, index, index, {r});
    ElementLink link;
    link.elementGuid = Guid(guid);
    const Element3D model(link, nullptr);
    ASSERT_EQ(model.getBodyCount(), 1);
    const Body body = model.getBody(0);
    ASSERT_EQ(body.getVertexCount(INT_MAX), 3);
    ASSERT_EQ(body.getEdgeCount(INT_MAX), 3);
    EXPECT_EQ(entries(body.getFace(0)), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(entries(body.getFace(1)), (std::vector<int>{-3, -2, -1}));
    const std::pair<int, int> ends[] = {{0, 1}, {1, 2}, {2, 0}};
    for (int e = 0; e < 3; ++e)
        EXPECT_EQ(std::pair(body.getEdge(e).getVertexIndex1(), body.getEdge(e).getVertexIndex2()), ends[e]) << e;
    EXPECT_TRUE(body.getVertex(2).isEqual(CadPoint(0, 1, 0), 0.0));
    // The last body, the body, two polygons, one normal, six polygon edges, three edges, three vertices.
    EXPECT_EQ(host.log().count("request", "G3DC"), 17u);
}

TEST_F(Bodies, ABodyWithANumberThatIsNotFiniteIsNotWritten) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    using Change = void (*)(standin::BodyRecords3D&, double);
    const struct {
        const char* what;
        Change change;
        CadPoint offset;
    } cases[] = {
        {"a vertex at nan", [](auto& r, double value) { r.vertices[5].y = value; }, {}},
        {"a normal of nan", [](auto& r, double value) { r.vectors[1].z = value; }, {}},
        {"a vertex beyond the offset's reach", [](auto& r, double) { r.vertices[7].x = 1.7e308; }, {1.7e308, 0, 0}},
    };
    std::uint64_t number = 0;
    for (const auto& c : cases) {
        standin::BodyRecords3D records = standin::Model3D::records(standin::Model3D::cube({0, 0, 0}, 1));
        c.change(records, nan);
        const hostapi::Guid guid{0x454C454D00000000ull, ++number};
        const std::int32_t index = std::int32_t(host.model3D().bodies().size()) + 1;
        host.model3D().setElementRecords(guid, index, index, {records});
        ElementLink link;
        link.elementGuid = Guid(guid);
        auto cube = std::make_shared<Element3D>(link, nullptr);
        ASSERT_EQ(cube->getBodyCount(), 1) << c.what;
        ScriptAttributeBinding binding(nullptr);
        String target;
        DataBufferOut out(&target);
        EXPECT_FALSE(PrimitiveBody(cube, false, true).writeScript3D(out, &binding, c.offset, 0)) << c.what;
        out.flush();
        EXPECT_EQ(text(target), "") << c.what;
    }
}

TEST_F(Bodies, APlaneThroughTheMiddleCutsTheFourUprightEdges) {
    Element3D two(element(1, {standin::Model3D::cube({0, 0, 0}, 1), standin::Model3D::cube({5, 0, 0}, 1)}), nullptr);
    List<InterPoint> points(IntersectionFilter(position::OnFigure, 0, 0), IntersectionFilter());
    const Plane middle(CadPoint(0, 0, 0.5), Vector3(0, 0, 1));
    EXPECT_EQ(two.intersectPlane(middle, points, 1e-5), 8);
    std::multiset<int> tags;
    for (const InterPoint* p : points) {
        EXPECT_NEAR(p->z, 0.5, 1e-12);
        tags.insert(p->firstTagB);
        EXPECT_EQ(p->firstTagB, p->x < 2 ? 0 : 1);
    }
    EXPECT_EQ(tags.count(0), 4u);

    // The faces in a plane: the two tops at z = 1, levelled.
    PolyList tops;
    EXPECT_EQ(two.collectPlaneFaces(Plane(CadPoint(0, 0, 1), Vector3(0, 0, 1)), tops, true, true, 1e-5), 2);
    for (const CadPolygon* p : tops)
        EXPECT_NEAR(p->getArea(true, false), 1.0, 1e-9);
    // The bottoms lie in z = 0 but face down: none along an upward normal, both along a downward one.
    PolyList bottoms;
    EXPECT_EQ(two.collectPlaneFaces(Plane(CadPoint(0, 0, 0), Vector3(0, 0, 1)), bottoms, true, true, 1e-5), 0);
    EXPECT_EQ(two.collectPlaneFaces(Plane(CadPoint(0, 0, 0), Vector3(0, 0, -1)), bottoms, true, true, 1e-5), 2);
}

TEST_F(Bodies, AMovedBodyHasMovedVerticesAndTheSameNormals) {
    standin::Body3D moved = standin::Model3D::cube({0, 0, 0}, 1);
    moved.transform.tmx[3] = 10;
    moved.transform.tmx[11] = 2;
    Element3D cube(element(1, {moved}), nullptr);
    const Body body = cube.getBody(0);
    EXPECT_TRUE(body.getVertex(0).isEqual(CadPoint(10, 0, 2), 1e-12));
    EXPECT_NEAR(body.getFace(1).getNormal().z, 1.0, 1e-12);
    std::unique_ptr<Cube> box(cube.getBounds());
    EXPECT_NEAR(box->min.x, 10.0, 1e-6);
}

TEST_F(Bodies, TheBodyWriterWritesVerticesEdgesVectorsPolygonsAndTheBody) {
    auto cube = std::make_shared<Element3D>(element(1, {standin::Model3D::cube({0, 0, 0}, 1)}), nullptr);
    PrimitiveBody primitive(cube, false, true);
    const std::string script = writeBody(primitive);
    EXPECT_EQ(linesStarting(script, "vert ").size(), 8u);
    const auto edges = linesStarting(script, "edge ");
    ASSERT_EQ(edges.size(), 12u);
    EXPECT_EQ(edges[0].substr(edges[0].rfind(", ") + 2), "262144");
    const auto vectors = linesStarting(script, "vect ");
    // One vector per axis: opposite faces take the negated number.
    EXPECT_EQ(vectors, (std::vector<std::string>{"vect 0, 0, -1", "vect 0, -1, 0", "vect 1, 0, 0"}));
    const auto polygons = linesStarting(script, "pgon ");
    ASSERT_EQ(polygons.size(), 6u);
    EXPECT_EQ(polygons[0], "pgon 4, 1, 262210, ");
    EXPECT_EQ(polygons[1], "pgon 4, -1, 262210, ");
    EXPECT_NE(script.find("pgon 4, 1, 262210, \n\t\t1, 2, 3, 4\n"), std::string::npos) << script;
    EXPECT_EQ(linesStarting(script, "body "), std::vector<std::string>{"body 262177"});
    // Each edge names its two faces from 1.
    for (const auto& e : edges)
        EXPECT_EQ(e.find(", 0, "), std::string::npos) << e;

    // Moved: the vertices follow the offset only, the vectors never change.
    primitive.move(CadPoint(5, 5, 5));
    const std::string shifted = writeBody(primitive, nullptr, CadPoint(1, 0, 0));
    EXPECT_EQ(linesStarting(shifted, "vect "), vectors);
    EXPECT_EQ(linesStarting(shifted, "vert ")[0], "vert 1, 0, 0");

    // Nothing to write: still true.
    EXPECT_EQ(writeBody(PrimitiveBody(nullptr, false, true)), "");
    EXPECT_EQ(writeBody(PrimitiveBody(cube, true, false)), "");
}

TEST_F(Bodies, AFaceOfFiveEntriesContinuesOnTwoLines) {
    auto data = std::make_shared<Body::Data>();
    data->addFace().normal = {0, 0, 1};
    data->addEdgeIndex(1);
    data->addFace().normal = {0, 1, 0};
    for (int e : {1, 2, 3, 4, 5})
        data->addEdgeIndex(e);
    auto list = std::make_shared<Element3D::BodyList>();
    list->push_back(std::make_shared<Body>(data, nullptr));
    const std::string script = writeBody(PrimitiveBody(std::make_shared<Element3D>(list), false, true), nullptr, {}, 1);
    EXPECT_NE(script.find("\tpgon 5, 2, 262210, \n\t\t\t1, 2, 3, 4, \n\t\t\t5\n"), std::string::npos) << script;
}

TEST_F(Bodies, EdgePensAreWrittenWhenTheyChange) {
    standin::Body3D cube = standin::Model3D::cube({0, 0, 0}, 1);
    for (std::size_t e = 0; e < cube.edges.size(); ++e)
        cube.edges[e].pen = std::int16_t(e < 6 ? 3 : 4);
    PrimitiveBody primitive(std::make_shared<Element3D>(element(1, {cube}), nullptr), false, true);
    ScriptAttributeBinding binding(nullptr);
    const std::string script = writeBody(primitive, &binding);
    EXPECT_EQ(linesStarting(script, "pen "), (std::vector<std::string>{"pen 3", "pen 4"}));
    EXPECT_LT(script.find("pen 3"), script.find("edge "));
    // Faces without a finish lookup write no material.
    EXPECT_EQ(linesStarting(script, "material ").size(), 0u);
}

namespace {

// Finishes named after their index.
class NamedFinishes : public FinishLookup {
public:
    void lookupFinish(Finish& finish, std::int16_t index) override {
        hostapi::AttributeRecord record;
        record.header.typeID = Finish::TypeCode;
        record.header.index = index;
        record.header.name = "finish " + std::to_string(index);
        finish = Finish(record);
        ++calls;
    }
    int calls = 0;
};

} // namespace

TEST_F(Bodies, FaceMaterialsComeThroughTheFinishLookupAndAreWrittenWhenTheyChange) {
    standin::Body3D cube = standin::Model3D::cube({0, 0, 0}, 1);
    for (std::size_t p = 0; p < cube.polygons.size(); ++p)
        cube.polygons[p].material = std::int16_t(p < 2 ? 12 : 13);
    auto model = std::make_shared<Element3D>(element(1, {cube}), nullptr);
    // The element's 3D request makes the floor plan current first.
    EXPECT_GE(host.log().count("request", "CDAT"), 1u);
    NamedFinishes finishes;
    model->setFinishLookup(&finishes);
    ScriptAttributeBinding binding(nullptr);
    const std::string script = writeBody(PrimitiveBody(model, false, true), &binding);
    EXPECT_EQ(linesStarting(script, "material "),
              (std::vector<std::string>{"material \"finish 12\"", "material \"finish 13\""}));
    EXPECT_EQ(finishes.calls, 6);
}

namespace {

class Placed : public Element {
public:
    explicit Placed(const ElementLink& link) : Element(link) {}
    Placed* clone() const override { return new Placed(*this); }
    const hostapi::ElementRecord& getHostRecord() const override { return record; }
    hostapi::ElementRecord& getWritableHostRecord() override { return record; }
    hostapi::ElementRecord record;
};

} // namespace

TEST_F(Bodies, AnElementKeepsItsModelForItsBoxAndSurfaceArea) {
    Library::installProjectHooks();
    Placed box(element(1, {standin::Model3D::boxWithPocket()}));
    const std::shared_ptr<Element3D> model = box.getElement3D();
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(box.getElement3D(), model);
    // Five outer faces of 16, the top of 16 less the hole, four pocket walls of 4 and its bottom of 4.
    EXPECT_NEAR(box.getModelSurfaceArea(), 5 * 16 + 12 + 4 * 4 + 4, 1e-9);
    std::unique_ptr<Cube> bounds(box.getBounds(false));
    ASSERT_NE(bounds, nullptr);
    EXPECT_NEAR(bounds->max.z, 4.0, 1e-6);
    box.releaseElement3D();
    EXPECT_NE(box.getElement3D(), model);

    Placed flat(element(2, {}));
    EXPECT_EQ(flat.getElement3D(), nullptr);
    EXPECT_EQ(flat.getModelSurfaceArea(), 0.0);
}
