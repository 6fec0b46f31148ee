// The slab edge element through the stand-in: the factory's family check, the member placed on an
// edge of a slab polygon (outline or hole, either orientation, straight or curved) with the edge and
// its neighbours in the member's frame, and the slab's attributes copied.
#include "TimberFixture.h"

#include "elements/Slab.h"
#include "libraryparts/TypedParameters.h"
#include "presets/settings/NumberSettings.h"
#include "standin/AttributeTable.h"
#include "timber/SlabEdge.h"

#include <cstring>
#include <numbers>

namespace vazideviztest {
namespace {

constexpr double Pi = std::numbers::pi;
// The slab-edge template among the built-in parts.
constexpr std::int32_t kTemplatePart = 3;

struct Vertex {
    double x, y, sweep;
};

CadPolygon* contour(const std::vector<Vertex>& vertices, int firstId) {
    auto* p = new CadPolygon(0, 0, true);
    int id = firstId;
    for (const Vertex& v : vertices)
        p->push_back(new PolyPoint(CadPoint(v.x, v.y, 0), v.sweep, id++));
    return p;
}

class SlabEdgeTest : public TimberTest {
protected:
    std::unique_ptr<SlabEdge> slabEdge(std::int32_t part = kTemplatePart) {
        const hostapi::Guid guid = place(part);
        Element* element = SlabEdge::create(*elements().stored(guid), ElementLink(Guid(guid), &plan()));
        return std::unique_ptr<SlabEdge>(dynamic_cast<SlabEdge*>(element));
    }
    static std::int32_t integer(Crafted& timber, const char* name) {
        std::unique_ptr<Setting> s(timber.findParameter(String(name))->makeSetting(0, 0));
        return s->int32Value();
    }
    static double real(Crafted& timber, const char* name) { return typed<RealParameter>(timber, name).getValue(0, 0); }
    static bool boolean(Crafted& timber, const char* name) {
        return typed<BooleanParameter>(timber, name).getValue(0, 0);
    }
};

// The square (0, 0), (4, 0), (4, 4), (0, 4), counter-clockwise, ids 1 to 4.
const std::vector<Vertex> kSquare{{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}};

TEST_F(SlabEdgeTest, OnlyObjectsOfTheTemplatesFamilyAreSlabEdges) {
    EXPECT_TRUE(slabEdge());
    EXPECT_FALSE(slabEdge(addPart("Other", "parameter: edge_index integer value 0\n")));
    EXPECT_FALSE(slabEdge(2)); // the extrusion template
}

TEST_F(SlabEdgeTest, TheMemberLiesOnItsEdgeWithTheNeighboursInItsFrame) {
    auto edge = slabEdge();
    ASSERT_TRUE(edge);
    std::unique_ptr<CadPolygon> square(contour(kSquare, 1));
    ASSERT_TRUE(edge->placeOnEdge(*square, 3)); // the edge from (4, 0) to (4, 4)
    EXPECT_EQ(integer(*edge, "edge_index"), 3);
    EXPECT_NEAR(edge->getPosition().getX(), 4, 1e-12);
    EXPECT_NEAR(edge->getPosition().getY(), 0, 1e-12);
    EXPECT_NEAR(edge->getAngle(), Pi / 2, 1e-12);
    EXPECT_FALSE(edge->isMirrored());
    EXPECT_NEAR(edge->getLength(), 4, 1e-12);
    EXPECT_NEAR(length(*edge, "ac_prev_edge", 0), 0, 1e-12);
    EXPECT_NEAR(length(*edge, "ac_prev_edge", 1), 4, 1e-12);
    EXPECT_NEAR(length(*edge, "ac_next_edge", 0), 4, 1e-12);
    EXPECT_NEAR(length(*edge, "ac_next_edge", 1), 4, 1e-12);
    EXPECT_EQ(real(*edge, "ac_edge_angle"), 0.0);
    EXPECT_EQ(integer(*edge, "editFraming"), 1);
    EXPECT_FALSE(edge->isNew());

    // Placed again from its own "edge_index"; an id the polygon lacks fails.
    auto again = slabEdge();
    again->Object::setValue(Int32Setting(3), String("edge_index"), 0, 0);
    ASSERT_TRUE(again->placeOnEdge(*square, -1));
    EXPECT_NEAR(again->getAngle(), Pi / 2, 1e-12);
    EXPECT_FALSE(again->placeOnEdge(*square, 9));
    EXPECT_EQ(integer(*again, "edge_index"), 9);
}

// A plain object of the template, copied as a slab edge, keeps its record and parameters.
TEST_F(SlabEdgeTest, AnyObjectCopiesAsASlabEdge) {
    const hostapi::Guid guid = place(kTemplatePart);
    elements().stored(guid)->object.position = {7, 8};
    const Object plain(*elements().stored(guid), ElementLink(Guid(guid), &plan()));
    SlabEdge edge(plain);
    EXPECT_EQ(edge.getLink().getGuid(), plain.getLink().getGuid());
    EXPECT_NEAR(edge.getPosition().getX(), 7, 1e-12);
    std::unique_ptr<CadPolygon> square(contour(kSquare, 1));
    ASSERT_TRUE(edge.placeOnEdge(*square, 3));
    EXPECT_NEAR(edge.getPosition().getX(), 4, 1e-12);
    std::unique_ptr<Crafted> copy(edge.clone());
    EXPECT_TRUE(dynamic_cast<SlabEdge*>(copy.get()));
}

TEST_F(SlabEdgeTest, OrientationHolesAndArcsDecideTheFrame) {
    struct Case {
        const char* what;
        std::vector<Vertex> outline;
        std::vector<Vertex> hole; // ids from 11
        int id;
        bool mirrored;
        double length, edgeAngle, prevX, prevY, nextX, nextY, prevAngle;
    };
    const Case cases[] = {
        // The same edge on the clockwise outline (0, 0), (0, 4), (4, 4), (4, 0), from (4, 4) to (4, 0):
        // the neighbours lie right of it, (0, -4) and (4, -4), and are written mirrored.
        {"clockwise outline", {{0, 0, 0}, {0, 4, 0}, {4, 4, 0}, {4, 0, 0}}, {}, 4, true, 4, 0, 0, 4, 4, 4, 0},
        // A hole running clockwise, (1, 1), (1, 2), (2, 2), (2, 1): the slab lies left of its edges.
        {"clockwise hole", kSquare, {{1, 1, 0}, {1, 2, 0}, {2, 2, 0}, {2, 1, 0}}, 12, false, 1, 0, 0, -1, 1, -1, 0},
        // The wrap inside the hole: the edge ending at its first vertex comes from its last.
        {"hole's first vertex",
         kSquare,
         {{1, 1, 0}, {1, 2, 0}, {2, 2, 0}, {2, 1, 0}},
         11,
         false,
         1,
         0,
         0,
         -1,
         1,
         -1,
         0},
        // A counter-clockwise half circle from (4, 0) to (4, 4): its sweep, its chord as the length.
        {"curved edge", {{0, 0, 0}, {4, 0, 0}, {4, 4, Pi}, {0, 4, 0}}, {}, 3, false, 4, Pi, 0, 4, 4, 4, 0},
        // A triangle: the previous edge starts where the next one ends.
        {"triangle", {{0, 0, 0}, {4, 0, 0}, {0, 4, 0}}, {}, 2, false, 4, 0, 0, 4, 0, 4, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<CadPolygon> polygon(contour(c.outline, 1));
        if (!c.hole.empty()) {
            CadPolygon* hole = polygon->addHole(contour(c.hole, 11));
            for (int i = 0; i < hole->getVertexCount(); ++i)
                hole->vertexAt(i).setId(11 + i); // the hole's own ids go when it is added
        }
        auto edge = slabEdge();
        ASSERT_TRUE(edge->placeOnEdge(*polygon, c.id));
        EXPECT_EQ(edge->isMirrored(), c.mirrored);
        EXPECT_NEAR(edge->getLength(), c.length, 1e-9);
        EXPECT_NEAR(real(*edge, "ac_edge_angle"), c.edgeAngle, 1e-9);
        EXPECT_NEAR(length(*edge, "ac_prev_edge", 0), c.prevX, 1e-9);
        EXPECT_NEAR(length(*edge, "ac_prev_edge", 1), c.prevY, 1e-9);
        EXPECT_NEAR(length(*edge, "ac_next_edge", 0), c.nextX, 1e-9);
        EXPECT_NEAR(length(*edge, "ac_next_edge", 1), c.nextY, 1e-9);
        EXPECT_NEAR(real(*edge, "ac_prev_edge_angle"), c.prevAngle, 1e-9);
    }
}

TEST_F(SlabEdgeTest, TheMemberHangsUnderTheSlabWithItsThickness) {
    Slab slab;
    slab.setThickness(0.2);
    slab.getWritableHostRecord().slab.level = 3;
    auto edge = slabEdge();
    edge->copySlabAttributes(slab);
    EXPECT_NEAR(edge->getElevation(false), 2.8, 1e-12);
    EXPECT_NEAR(length(*edge, "ac_thickness"), 0.2, 1e-12);
}

// The cut fill: a basic slab's building material's, a composite's first skin's (0 without skins); the
// floor-plan fill switch from the slab.
TEST_F(SlabEdgeTest, TheCutFillOfACompositeIsItsFirstSkinsFill) {
    standin::AttributeTable& table = standin::elementAreas().attributes;
    for (auto [index, fill] : {std::pair<std::int16_t, std::int16_t>{3, 5}, {7, 11}, {8, 12}}) {
        hostapi::AttributeRecord material;
        material.header.typeID = 17;
        material.header.index = index;
        material.buildingMaterial.fillIndex = fill;
        table.setAttribute(material);
    }
    const auto addComposite = [&](std::int16_t index, const std::vector<hostapi::CompositeSkin>& skins) {
        hostapi::AttributeRecord composite;
        composite.header.typeID = 5;
        composite.header.index = index;
        composite.composite.skinCount = std::int16_t(skins.size());
        table.setAttribute(composite);
        standin::AttributeTable::Definitions d;
        d.skins.resize(skins.size() * sizeof(hostapi::CompositeSkin));
        if (!skins.empty())
            std::memcpy(d.skins.data(), skins.data(), d.skins.size());
        d.lines.resize((skins.size() + 1) * sizeof(hostapi::CompositeLine));
        table.setDefinitions(5, index, d);
    };
    addComposite(2, {{7, 1, 0.05, 0}, {8, 1, 0.15, 0}});
    addComposite(4, {});
    const struct {
        std::int32_t structure;
        std::int16_t composite;
        bool floorFill;
        std::int32_t cutFill;
    } cases[] = {{0, 0, false, 5}, {1, 2, true, 11}, {1, 4, false, 0}};
    for (const auto& c : cases) {
        Slab slab;
        hostapi::SlabRecord& r = slab.getWritableHostRecord().slab;
        r.structureKind = c.structure;
        r.material = 3;
        r.composite = c.composite;
        r.flagB = c.floorFill ? 1 : 0;
        auto edge = slabEdge();
        typed<BooleanParameter>(*edge, "ac_use_floor_fill").assignValue(!c.floorFill, 0, 0);
        edge->copySlabAttributes(slab);
        EXPECT_EQ(integer(*edge, "ac_sect_fill"), c.cutFill) << c.composite;
        EXPECT_EQ(boolean(*edge, "ac_use_floor_fill"), c.floorFill) << c.composite;
    }
}

} // namespace
} // namespace vazideviztest
