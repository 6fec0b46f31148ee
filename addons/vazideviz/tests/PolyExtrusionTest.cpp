// The path extrusion element through the stand-in: which objects the factory makes extrusions, and the
// path written into the template's parameters (coordinates from the first node, arc offsets, the
// closing edge, the flags of a new path and of a recalculation).
#include "TimberFixture.h"

#include "libraryparts/TypedParameters.h"
#include "presets/settings/NumberSettings.h"
#include "timber/PolyExtrusion.h"

#include <numbers>

namespace vazideviztest {
namespace {

constexpr double Pi = std::numbers::pi;
// The extrusion template among the built-in parts.
constexpr std::int32_t kTemplatePart = 2;

// Each test places an object of a library part on the plan, wraps it as an extrusion, and lets
// PolyExtrusion::writePath turn a polygon into the object's parameters. The results are read back
// from those parameters by name through the small typed readers. A node's sweep belongs to the
// edge that ends at that node, so in a closed path the sweep of the first node bends the closing
// edge.
class PolyExtrusionTest : public TimberTest {
protected:
    // Goes through the factory, which decides the element's class. The result is null when that
    // class is not an extrusion, and the first test uses exactly this as its answer.
    std::unique_ptr<PolyExtrusion> extrusion(std::int32_t part = kTemplatePart) {
        const hostapi::Guid guid = place(part);
        Element* element = PolyExtrusion::create(*elements().stored(guid), ElementLink(Guid(guid), &plan()));
        return std::unique_ptr<PolyExtrusion>(dynamic_cast<PolyExtrusion*>(element));
    }
    // The polygon takes pointers, so each node is copied to the heap; the nodes in the vector
    // belong to the caller and may be temporaries.
    static CadPolygon path(const std::vector<PolyPoint>& nodes, bool closed) {
        CadPolygon p(0, 0, closed);
        for (const PolyPoint& n : nodes)
            p.push_back(new PolyPoint(n));
        return p;
    }
    static PolyPoint node(double x, double y, double z = 0.0, double sweep = 0.0) {
        return PolyPoint(CadPoint(x, y, z), sweep, 0);
    }
    // makeSetting hands out a new object, which the smart pointer deletes once the number has been
    // read.
    static std::int32_t integer(Crafted& timber, const char* name) {
        std::unique_ptr<Setting> s(timber.findParameter(String(name))->makeSetting(0, 0));
        return s->int32Value();
    }
    static bool boolean(Crafted& timber, const char* name) {
        return typed<BooleanParameter>(timber, name).getValue(0, 0);
    }
    // Reads one column over all the rows the parameter has now, so the size of the result also
    // tells how many rows writePath left.
    static std::vector<double> column(Crafted& timber, const char* name, std::uint64_t c) {
        std::vector<double> out;
        auto& p = typed<LengthParameter>(timber, name);
        for (std::uint64_t r = 0; r < p.getDim1(); ++r)
            out.push_back(p.getValue(r, c));
        return out;
    }
};

TEST_F(PolyExtrusionTest, OnlyObjectsOfTheTemplatesFamilyAreExtrusions) {
    EXPECT_TRUE(extrusion());
    // This part has an edge count like the template's but is still no extrusion: having the
    // parameter is not enough to be of the family.
    EXPECT_FALSE(extrusion(addPart("Other", "parameter: pathNEdges integer value 0\n")));
}

TEST_F(PolyExtrusionTest, AnOpenPathIsWrittenFromItsFirstNode) {
    auto ex = extrusion();
    ASSERT_TRUE(ex);
    // The flags, the swivel and the angle are first given values that differ from the expected
    // ones, so that the checks after writePath show real changes: "editFraming" goes from 2 to 1
    // and the two angles go to zero.
    ex->Object::setValue(BooleanSetting(true), String("isNew"), 0, 0);
    ex->Object::setValue(Int32Setting(2), String("editFraming"), 0, 0);
    ex->setSwivel(0.3);
    ex->Object::setAngle(1.0);
    EXPECT_TRUE(ex->isNew());
    ASSERT_TRUE(PolyExtrusion::writePath(*ex, path({node(5, 3, 1), node(6, 3, 1), node(6, 4, 1)}, false)));
    EXPECT_EQ(integer(*ex, "pathNEdges"), 2);
    // The first node (5, 3, 1) is subtracted from them all, so (6, 4, 1) becomes (1, 1, 0). Two
    // edges need three rows of coordinates but only two arc offsets.
    EXPECT_EQ(column(*ex, "pathEdgeCoor", 0), (std::vector<double>{0, 1, 1}));
    EXPECT_EQ(column(*ex, "pathEdgeCoor", 1), (std::vector<double>{0, 0, 1}));
    EXPECT_EQ(column(*ex, "pathEdgeCoor", 2), (std::vector<double>{0, 0, 0}));
    EXPECT_EQ(column(*ex, "pathEdgeArcOffset", 0), (std::vector<double>{0, 0}));
    EXPECT_FALSE(ex->isNew());
    EXPECT_TRUE(boolean(*ex, "runCalculations"));
    EXPECT_EQ(integer(*ex, "editFraming"), 1);
    EXPECT_EQ(ex->getAngle(), 0.0);
    // Starts at 1 so that the zero checked below can come only from getSwivel.
    double swivel = 1;
    ASSERT_TRUE(ex->getSwivel(swivel));
    EXPECT_EQ(swivel, 0.0);

    // "editFraming" other than 2 stays; the calculation is asked for all the same.
    auto other = extrusion();
    ASSERT_TRUE(PolyExtrusion::writePath(*other, path({node(0, 0), node(1, 0)}, false)));
    EXPECT_EQ(integer(*other, "editFraming"), 0);
    EXPECT_TRUE(boolean(*other, "runCalculations"));
}

TEST_F(PolyExtrusionTest, ArcEdgesGiveTheirOffsetsAndAClosedPathItsClosingEdge) {
    struct Case {
        const char* what;
        CadPolygon path;
        std::int32_t edges;
        std::vector<double> offsets;
    };
    // The offset is the height of the arc over its chord, chord / 2 * tan(sweep / 4), with the
    // sign turned. For a half circle over a chord of 2 that is 1 * tan(45 degrees) = 1, so a
    // counter-clockwise sweep gives -1. A closed path has as many edges as nodes, an open one has
    // one fewer.
    const Case cases[] = {
        {"counter-clockwise half circle", path({node(0, 0), node(2, 0, 0, Pi)}, false), 1, {-1}},
        {"clockwise half circle", path({node(0, 0), node(2, 0, 0, -Pi)}, false), 1, {1}},
        {"closed square", path({node(0, 0), node(1, 0), node(1, 1), node(0, 1)}, true), 4, {0, 0, 0, 0}},
        {"closing half circle", path({node(0, 0, 0, Pi), node(2, 0)}, true), 2, {0, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto ex = extrusion();
        ASSERT_TRUE(PolyExtrusion::writePath(*ex, c.path));
        EXPECT_EQ(integer(*ex, "pathNEdges"), c.edges);
        const std::vector<double> offsets = column(*ex, "pathEdgeArcOffset", 0);
        ASSERT_EQ(offsets.size(), c.offsets.size());
        for (std::size_t i = 0; i < offsets.size(); ++i)
            EXPECT_NEAR(offsets[i], c.offsets[i], 1e-12) << i;
    }
}

TEST_F(PolyExtrusionTest, WithoutAPathParameterOrANodeNothingIsWritten) {
    auto ex = extrusion();
    // A path without nodes has no first node to measure from. It is refused, and "runCalculations"
    // stays off.
    EXPECT_FALSE(PolyExtrusion::writePath(*ex, path({}, false)));
    EXPECT_TRUE(boolean(*ex, "runCalculations") == false);
    // The part has the edge count and the coordinates but no "pathEdgeArcOffset", and one missing
    // path parameter is enough for writePath to refuse.
    const hostapi::Guid guid = place(addPart("Pathless", "parameter: pathNEdges integer value 0\n"
                                                         "parameter: pathEdgeCoor length rows [0, 0, 0]\n"));
    // Constructed directly, since the factory makes extrusions only of parts in the template's
    // family.
    PolyExtrusion bare(*elements().stored(guid), ElementLink(Guid(guid), &plan()));
    EXPECT_FALSE(PolyExtrusion::writePath(bare, path({node(0, 0), node(1, 0)}, false)));
    EXPECT_TRUE(bare.isNew()); // no "isNew": new
}

} // namespace
} // namespace vazideviztest
