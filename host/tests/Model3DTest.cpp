// The stand-in's 3D component list and model export: what the component reads answer, and that the
// export holds the same bodies.
#include <gtest/gtest.h>

#include <cstdlib>

#include "standin/Model3D.h"

namespace {

using standin::Model3D;
namespace component3d = hostapi::component3d;

// Builds the request for readComponent, which writes its answer into the same record. The tests
// make a new one for each kind of part, so that no type or field from an earlier read is left in
// it.
hostapi::Component3D component(std::int32_t type, std::int32_t index) {
    hostapi::Component3D c;
    c.type = type;
    c.index = index;
    return c;
}

} // namespace

// Two numberings meet here: bodies count from 1 over the model's list, while polygons, edges and
// vertices count from 1 inside the current body. A part index means nothing until a body read has
// chosen that body.
TEST(Model3DTest, PartsAreReadFromTheBodyLastRead) {
    Model3D model;
    const hostapi::Guid guid{1, 2};
    model.setElementBodies(guid, {Model3D::cube({0, 0, 0}, 1), Model3D::boxWithPocket()});
    hostapi::Element3DInfo info;
    ASSERT_EQ(model.elementInfo(guid, info), hostapi::err::NoError);
    EXPECT_EQ(info.firstBody, 1);
    EXPECT_EQ(info.lastBody, 2);
    EXPECT_EQ(model.elementInfo(hostapi::Guid{1, 3}, info), hostapi::err::NoData);

    auto c = component(component3d::Polygon, 1);
    EXPECT_EQ(model.readComponent(c), hostapi::err::BadParameter) << "no body read yet";
    c = component(component3d::Body, 2);
    ASSERT_EQ(model.readComponent(c), hostapi::err::NoError);
    // A plain box has 6 faces, 12 edges and 8 vertices. The pocket adds 4 walls and a floor, 12
    // edges and 8 vertices, which gives 11, 24 and 16.
    EXPECT_EQ(c.body.polygonCount, 11);
    EXPECT_EQ(c.body.edgeCount, 24);
    EXPECT_EQ(c.body.vertexCount, 16);
    EXPECT_EQ(c.body.zMax, 4.0f);
    // The top face: four outline edges, the break, four hole edges, at polygon edges 5 to 13.
    c = component(component3d::Polygon, 2);
    ASSERT_EQ(model.readComponent(c), hostapi::err::NoError);
    // Polygon 1 takes entries 1 to 4 with its four edges, so this face starts at 5. Its 4 + 1 + 4
    // entries end at 5 + 9 - 1 = 13.
    EXPECT_EQ(c.polygon.firstPolygonEdge, 5);
    EXPECT_EQ(c.polygon.lastPolygonEdge, 13);
    EXPECT_EQ(c.polygon.normalIndex, -1); // the bottom's vector, negated
    // Entry 9 follows the outline's entries 5 to 8. It is the break between outline and hole,
    // marked by edge number 0, so code walking the entries must not look 0 up as an edge.
    c = component(component3d::PolygonEdge, 9);
    ASSERT_EQ(model.readComponent(c), hostapi::err::NoError);
    EXPECT_EQ(c.polygonEdge.edge, 0);
    // Indices just outside the ranges of body 2, such as edge 25 of 24 and vertex 17 of 16. The
    // first pair is spelled out because the list's element type is deduced from it; the braced
    // ones convert to it.
    for (auto [type, index] : {std::pair{component3d::PolygonEdge, 0},
                               {component3d::Edge, 25},
                               {component3d::Vertex, 17},
                               {component3d::Vector, 7},
                               {component3d::Body, 3},
                               {9, 1}}) {
        c = component(type, index);
        EXPECT_EQ(model.readComponent(c), hostapi::err::BadParameter) << type << " " << index;
    }
}

TEST(Model3DTest, ABodyMadeAgainInItsPlaceIsReadAfresh) {
    Model3D model;
    const hostapi::Guid guid{1, 2};
    int made = 0;
    model.setModeller(
        [&made](const hostapi::Guid&) {
            // The counter tells the runs of the modeller apart: the first gives a cube with 8
            // vertices, later ones the pocketed box with 16.
            return std::vector<standin::Body3D>{++made == 1 ? Model3D::cube({0, 0, 0}, 1) : Model3D::boxWithPocket()};
        },
        [guid] { return std::vector<hostapi::Guid>{guid}; });
    hostapi::Element3DInfo info;
    // Reads through info by reference, so elementInfo must have filled it before the first call.
    // The read also makes that body the current one for later part reads.
    const auto vertexCount = [&] {
        auto c = component(component3d::Body, info.firstBody);
        // EXPECT and not ASSERT, because a fatal assertion returns without a value and this lambda
        // has to return the count.
        EXPECT_EQ(model.readComponent(c), hostapi::err::NoError);
        return c.body.vertexCount;
    };
    ASSERT_EQ(model.elementInfo(guid, info), hostapi::err::NoError);
    EXPECT_EQ(vertexCount(), 8);
    EXPECT_EQ(vertexCount(), 8) << "the same body read again";
    // Asking for the element again has to run the modeller again. The body changes while its index
    // stays 1, so anything remembered for index 1 alone would still answer 8 vertices.
    ASSERT_EQ(model.elementInfo(guid, info), hostapi::err::NoError);
    EXPECT_EQ(info.firstBody, 1) << "made again in its place";
    EXPECT_EQ(vertexCount(), 16);
    // Vertex 16 exists only in the pocketed box; the cube's vertices end at 8.
    auto c = component(component3d::Vertex, 16);
    EXPECT_EQ(model.readComponent(c), hostapi::err::NoError) << "the parts are the new body's";
}

TEST(Model3DTest, TheModellersBodiesOfADeletedElementLeaveTheList) {
    Model3D model;
    // A cube and a box with a pocket in turn, one body an element.
    int made = 0;
    model.setModeller(
        [&made](const hostapi::Guid&) {
            return std::vector<standin::Body3D>{++made % 2 ? Model3D::cube({0, 0, 0}, 1) : Model3D::boxWithPocket()};
        },
        [] { return std::vector<hostapi::Guid>{}; });
    const hostapi::Guid kept{1, 1};
    hostapi::Element3DInfo info;
    // The lasting element takes index 1, so each temporary one after it is expected at index 2.
    ASSERT_EQ(model.elementInfo(kept, info), hostapi::err::NoError);
    // A long session of temporary elements, each modelled, read and deleted, keeps only the lasting one's.
    for (std::uint64_t n = 2; n < 200; ++n) {
        ASSERT_EQ(model.elementInfo(hostapi::Guid{1, n}, info), hostapi::err::NoError);
        EXPECT_EQ(info.firstBody, 2) << n;
        auto c = component(component3d::Body, info.firstBody);
        ASSERT_EQ(model.readComponent(c), hostapi::err::NoError);
        // The parity of made still tells which shape the last modeller run returned: odd is the
        // cube, even the pocketed box.
        EXPECT_EQ(c.body.vertexCount, made % 2 ? 8 : 16) << "this element's body, not the one before it at its index";
        model.dropElement(hostapi::Guid{1, n});
        EXPECT_EQ(model.bodies().size(), 1u) << n;
    }
    // Bodies before others stay where they are: the others' indices do not move.
    ASSERT_EQ(model.elementInfo(hostapi::Guid{1, 500}, info), hostapi::err::NoError);
    model.dropElement(kept);
    // The dropped element's body was first in the list, so its place still counts towards the
    // size. Closing the gap would move the other body from 2 to 1 and break indices already handed
    // out.
    EXPECT_EQ(model.bodies().size(), 2u);
    ASSERT_EQ(model.elementInfo(hostapi::Guid{1, 500}, info), hostapi::err::NoError);
    EXPECT_EQ(info.firstBody, 2);
}

TEST(Model3DTest, TheExportHoldsTheSameBodiesMovedAndLinked) {
    Model3D model;
    standin::Body3D cube = Model3D::cube({0, 0, 0}, 1);
    // Entry 3 of the matrix is the shift along x. The body's own vertices stay as they are, and
    // the export has to apply it: vertex 1 goes from x = 0 to 5.
    cube.transform.tmx[3] = 5;
    model.setElementBodies(hostapi::Guid{1, 2}, {cube});
    ModelerAPI::Model exported;
    model.exportModel(exported);
    ASSERT_EQ(exported.GetElementNum(), 1);
    ModelerAPI::Element element;
    exported.GetElement(1, &element);
    ModelerAPI::Body body;
    element.GetBody(1, &body);
    EXPECT_EQ(body.GetVertexNum(), 8);
    ModelerAPI::Vertex v;
    body.GetVertex(1, &v);
    EXPECT_EQ(v.x, 5.0);
    ModelerAPI::Polygon top;
    body.GetPolygon(2, &top);
    ModelerAPI::Vector normal;
    // The index is passed on just as the polygon gives it. If the top face shares the bottom's
    // vector, the vector read here still has to come out pointing up.
    body.GetVector(top.GetNormalVectorIndex(), &normal);
    EXPECT_EQ(normal.z, 1.0);
    // A cube is closed, so each edge lies between two faces and needs a polygon on both sides.
    for (std::int32_t e = 1; e <= body.GetEdgeNum(); ++e) {
        ModelerAPI::Edge edge;
        body.GetEdge(e, &edge);
        EXPECT_NE(edge.GetPolygonIndex1(), 0);
        EXPECT_NE(edge.GetPolygonIndex2(), 0);
    }
}

TEST(Model3DTest, MaterialsAndTexturesCountFromOneAndIndexZeroIsEmpty) {
    Model3D model;
    ModelerAPI::Material brick;
    brick.name = "brick";
    brick.textureIndex = 1;
    ModelerAPI::Texture texture;
    texture.name = u"bricks";
    model.setMaterials({brick});
    model.setTextures({texture});
    ModelerAPI::Model exported;
    model.exportModel(exported);
    EXPECT_EQ(exported.GetMaterialNum(), 1);
    EXPECT_EQ(exported.GetTextureNum(), 1);

    ModelerAPI::Material read;
    read.name = "stale";
    exported.GetMaterial(ModelerAPI::AttributeIndex(2, 1, -2), &read);
    EXPECT_EQ(read.name, "brick");
    EXPECT_EQ(read.textureIndex, 1);
    // Below the first, past the only one, and negative. At index 0 the record still holds "brick"
    // from the read above, so the empty name shows that a failed read clears its output.
    for (std::int32_t index : {0, 2, -1}) {
        exported.GetMaterial(ModelerAPI::AttributeIndex(2, index, -2), &read);
        EXPECT_EQ(read.name, "") << index;
    }
    exported.GetMaterial(ModelerAPI::AttributeIndex(1, 1, -2), &read);
    EXPECT_EQ(read.name, "") << "only kind 2 reads by index";
    ModelerAPI::Texture image;
    exported.GetTexture(ModelerAPI::AttributeIndex(2, 1, -2), &image);
    EXPECT_EQ(image.name, u"bricks");
}

#include "standin/BodyRules.h"

// Which parts a body rule models: one named by the part's text, one set for its name, or one of a family
// it descends from; the rule's bodies replace the element's earlier ones.
TEST(Model3DTest, ABodyRuleServesItsPartAndTheFamiliesDescendingFromIt) {
    using standin::LibraryParts;
    LibraryParts library;
    // Parses a part's text and adds it to the library, returning the index by which element
    // records refer to it.
    auto part = [&](const std::string& text) {
        standin::StoredPart p;
        std::string error;
        EXPECT_TRUE(LibraryParts::readPartText(text, p, error)) << error;
        return library.addPart(p);
    };
    // Four cases: a part whose text names a body, one that has only a parent in that part's
    // family, one that gets its rule by name below, and one with no rule at all.
    const std::int32_t named = part("name: Named\nbody: box\nfamily: {N}\n");
    const std::int32_t child = part("name: Child\nfamily: {C}\nparent: {N}\n");
    const std::int32_t bySet = part("name: Set\nfamily: {S}\n");
    const std::int32_t plain = part("name: Plain\nfamily: {P}\n");
    standin::StoredPart refused;
    std::string error;
    EXPECT_FALSE(LibraryParts::readPartText("name: X\nbody: sphere\n", refused, error));
    EXPECT_EQ(error, "line 2: \"sphere\" is no body rule");

    Model3D model;
    int calls = 0;
    // Two cubes, so that this rule's result can be told from the single body of the box rule.
    model.setBodyRule("Set", [&](const hostapi::ElementRecord&, const std::vector<standin::PartParameter>&, double) {
        ++calls;
        return std::vector<standin::Body3D>{Model3D::cube({0, 0, 0}, 1), Model3D::cube({2, 0, 0}, 1)};
    });
    const std::vector<standin::PartParameter> sizes{
        standin::PartParameter::number("length", hostapi::paramtypeid::Length, 2.0)};
    hostapi::Element3DInfo info;
    for (std::int32_t index : {named, child, bySet, plain}) {
        hostapi::ElementRecord r;
        r.object.libraryPartIndex = index;
        r.object.a = r.object.b = r.object.height = 1.0;
        const hostapi::Guid guid{9, std::uint64_t(index)};
        // The sphere stands for earlier bodies. Its 14 vertices, against 8 for a box or cube, show
        // below whether a rule replaced it or, for the plain part, left it alone.
        model.setElementBodies(guid, {Model3D::sphere(1, 4, 4)});
        EXPECT_EQ(model.applyBodyRule(guid, r, sizes, library, 0.0), index != plain) << index;
        ASSERT_EQ(model.elementInfo(guid, info), hostapi::err::NoError);
        const std::int32_t bodies = info.lastBody - info.firstBody + 1;
        EXPECT_EQ(bodies, index == bySet ? 2 : 1) << index;
        // firstBody counts from 1 but the vector from 0, hence the step back by one.
        EXPECT_EQ(model.bodies()[std::size_t(info.firstBody - 1)].vertices.size(), index == plain ? 14u : 8u);
        model.dropElement(guid);
        EXPECT_EQ(model.elementInfo(guid, info), hostapi::err::NoData);
    }
    // Of the four parts only "Set" uses the callback; the box rule and the part without a rule
    // must not reach it.
    EXPECT_EQ(calls, 1);
}
