// Fitting a railing to a stair side: the nodes that follow the stair, the omitted legs at either end,
// the extensions that keep their shape, the values copied from the stair and the flags of a fit.
#include "data/Railing.h"
#include "StairsFixture.h"
#include "data/PartParameters.h"
#include "data/Stair.h"

#include "geometry/Tolerance.h"

#include <cmath>
#include <iterator>
#include <vector>

namespace stairstest {
namespace {

struct P {
    double x, y, z;
};

class RailingTest : public StairsTest {
protected:
    void SetUp() override {
        StairsTest::SetUp();
        stair_ = std::make_unique<Stair>(true, std::int32_t(Stair::Variation));
        railing_ = std::make_unique<Railing>();
        // A side of five legs on each side of a straight stair, rising 0.2 per node.
        std::vector<P> right, leftSide;
        for (int j = 0; j <= 5; ++j) {
            right.push_back({double(j), -0.5, 0.2 * j});
            leftSide.push_back({double(j), 0.5, 0.2 * j});
        }
        setSide(0, right);
        setSide(1, leftSide);
    }
    // The objects go before the host that holds their texts.
    void TearDown() override {
        railing_.reset();
        stair_.reset();
        StairsTest::TearDown();
    }
    void setSide(std::uint64_t row, const std::vector<P>& nodes) {
        ParameterList& list = stair_->getParameters();
        findTyped<IntegerParameter>(list, "railingLegN")->putValue(short(nodes.size() - 1), row, 0);
        const char* names[] = {"railingLegX", "railingLegY", "railingLegZ", "railingLegArcOffset"};
        for (std::size_t k = 0; k < std::size(names); ++k) {
            auto* p = findTyped<LengthParameter>(list, names[k]);
            if (p->getDim2() < nodes.size())
                p->setDim2(nodes.size());
            for (std::size_t j = 0; j < nodes.size(); ++j) {
                const double v[] = {nodes[j].x, nodes[j].y, nodes[j].z, 0.0};
                p->putValue(v[k], row, j);
            }
        }
    }
    // The railing's nodes with their types (legType 1 start, 2 end, 0 stair).
    void setRailing(const std::vector<P>& nodes, const std::vector<short>& types) {
        ParameterList& list = railing_->getParameters();
        findTyped<IntegerParameter>(list, "legN")->putValue(short(nodes.size() - 1), 0, 0);
        const char* names[] = {"legX", "legY", "legZ", "legArcOffset"};
        for (std::size_t k = 0; k < std::size(names); ++k) {
            auto* p = findTyped<LengthParameter>(list, names[k]);
            p->setDim1(nodes.size());
            for (std::size_t j = 0; j < nodes.size(); ++j) {
                const double v[] = {nodes[j].x, nodes[j].y, nodes[j].z, 0.0};
                p->putValue(v[k], j, 0);
            }
        }
        auto* type = findTyped<IntegerParameter>(list, "legType");
        type->setDim1(types.size());
        for (std::size_t j = 0; j < types.size(); ++j)
            type->putValue(types[j], j, 0);
    }
    void setOmit(short start, short end) {
        auto* omit = findTyped<IntegerParameter>(railing_->getParameters(), "omitNLegs");
        omit->putValue(start, 0, 0);
        omit->putValue(end, 1, 0);
    }
    std::vector<P> nodes() const {
        const ParameterList& list = railing_->getParameters();
        const auto* x = findTyped<LengthParameter>(list, "legX");
        const auto* y = findTyped<LengthParameter>(list, "legY");
        const auto* z = findTyped<LengthParameter>(list, "legZ");
        std::vector<P> out;
        for (std::uint64_t r = 0; r < x->getDim1(); ++r)
            out.push_back({cellOf(*x, r, 0), cellOf(*y, r, 0), cellOf(*z, r, 0)});
        return out;
    }
    std::vector<double> types() const {
        const auto* t = findTyped<IntegerParameter>(railing_->getParameters(), "legType");
        return std::vector<double>(t->getValues().begin(), t->getValues().end());
    }
    int legN() const { return cellOf(*findTyped<IntegerParameter>(railing_->getParameters(), "legN"), 0, 0); }
    bool flag(const char* name) const {
        return cellOf(*findTyped<BooleanParameter>(railing_->getParameters(), name), 0, 0);
    }
    void setFlag(const char* name, bool on) {
        findTyped<BooleanParameter>(railing_->getParameters(), name)->putValue(on, 0, 0);
    }
    static void expectNodes(const std::vector<P>& got, const std::vector<P>& want) {
        ASSERT_EQ(got.size(), want.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_NEAR(got[i].x, want[i].x, 1e-9) << "node " << i;
            EXPECT_NEAR(got[i].y, want[i].y, 1e-9) << "node " << i;
            EXPECT_NEAR(got[i].z, want[i].z, 1e-9) << "node " << i;
        }
    }
    static std::vector<P> leftNodes(int from, int to) {
        std::vector<P> out;
        for (int j = from; j <= to; ++j)
            out.push_back({double(j), 0.5, 0.2 * j});
        return out;
    }

    std::unique_ptr<Stair> stair_;
    std::unique_ptr<Railing> railing_;
};

TEST_F(RailingTest, ARailingFollowsTheUsedNodesOfItsSide) {
    struct Case {
        short omitStart, omitEnd;
        int legs, from, to;
    };
    const Case cases[] = {{0, 0, 5, 0, 5}, {1, 1, 3, 1, 4}, {0, 9, 1, 0, 1}, {-2, -1, 5, 0, 5}, {9, 0, 1, 4, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.omitStart << ", " << c.omitEnd);
        railing_ = std::make_unique<Railing>();
        setOmit(c.omitStart, c.omitEnd);
        ASSERT_TRUE(railing_->updateFromStair(*stair_, 1, false));
        EXPECT_EQ(legN(), c.legs);
        expectNodes(nodes(), leftNodes(c.from, c.to));
        EXPECT_EQ(types(), std::vector<double>(std::size_t(c.legs) + 1, 0.0));
        EXPECT_TRUE(flag("railingIsLeftSide"));
        EXPECT_TRUE(flag("flipRailing"));
        EXPECT_TRUE(flag("isAttachedToStair"));
    }

    // The right side; the stair's placement and heights come along.
    railing_ = std::make_unique<Railing>();
    stair_->setPosition(CadPoint(4, 5, 0));
    stair_->setAngle(0.5);
    findTyped<LengthParameter>(stair_->getParameters(), "zzyzx")->putValue(2.5, 0, 0);
    findTyped<LengthParameter>(stair_->getParameters(), "breakHeight")->putValue(1.25, 3, 0);
    ASSERT_TRUE(railing_->updateFromStair(*stair_, 0, false));
    EXPECT_FALSE(flag("railingIsLeftSide"));
    EXPECT_FALSE(flag("flipRailing"));
    EXPECT_NEAR(nodes()[2].y, -0.5, 1e-12);
    EXPECT_NEAR(railing_->getPosition().getX(), 4, 1e-12);
    EXPECT_NEAR(railing_->getAngle(), 0.5, 1e-12);
    EXPECT_EQ(cellOf(*findTyped<LengthParameter>(railing_->getParameters(), "zzyzx"), 0, 0), 2.5);
    EXPECT_EQ(cellOf(*findTyped<LengthParameter>(railing_->getParameters(), "breakHeight"), 3, 0), 1.25);
}

// The extensions keep their shape: the start one turned by the change of the start tangent and moved with
// the first used node, the end one turned likewise at the last used node and level with it.
TEST_F(RailingTest, ExtensionsKeepTheirShapeAtTheEnds) {
    // The left side now runs along +y from (5, 5).
    std::vector<P> side;
    for (int j = 0; j <= 5; ++j)
        side.push_back({5, 5.0 + j, 0.2 * j});
    setSide(1, side);
    setRailing({{-1, 0, 0.3}, {0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 1, 9}}, {1, 0, 0, 2});
    ASSERT_TRUE(railing_->updateFromStair(*stair_, 1, false));
    EXPECT_EQ(legN(), 1 + 5 + 1);
    std::vector<P> want = {{5, 4, 0.3}};
    for (const P& p : side)
        want.push_back(p);
    // The end extension (1, 1) from the old last stair node, turned a quarter to (-1, 1), at the top's z.
    want.push_back({4, 11, 1.0});
    expectNodes(nodes(), want);
    EXPECT_EQ(types(), (std::vector<double>{1, 0, 0, 0, 0, 0, 2, 2}));
}

// Placing sets "flipRailing" from the side, refitting keeps it; "redefineEnds" is set only when the number
// of followed segments changes.
TEST_F(RailingTest, RefittingKeepsTheFlipAndMarksChangedEnds) {
    setFlag("redefineEnds", false);
    ASSERT_TRUE(railing_->updateFromStair(*stair_, 1, true));
    EXPECT_TRUE(flag("redefineEnds"));
    setFlag("redefineEnds", false);
    setFlag("flipRailing", false);
    ASSERT_TRUE(railing_->updateFromStair(*stair_, 1, true));
    EXPECT_FALSE(flag("redefineEnds"));
    EXPECT_FALSE(flag("flipRailing"));
    ASSERT_TRUE(railing_->updateFromStair(*stair_, 1, false));
    EXPECT_TRUE(flag("flipRailing"));

    railing_->setUpdateAll();
    EXPECT_EQ(cellOf(*findTyped<IntegerParameter>(railing_->getParameters(), "updateAll"), 0, 0), 1);
    EXPECT_TRUE(railing_->isLeftSide());
}

// A side without legs, a railing without two nodes or a missing parameter: false, the railing unchanged.
TEST_F(RailingTest, AFitThatCannotBeMadeChangesNothing) {
    const std::vector<P> before = nodes();
    setSide(1, {{0, 0, 0}});
    EXPECT_FALSE(railing_->updateFromStair(*stair_, 1, false));
    expectNodes(nodes(), before);
    EXPECT_FALSE(flag("isAttachedToStair"));
    EXPECT_TRUE(railing_->updateFromStair(*stair_, 0, false));

    railing_ = std::make_unique<Railing>();
    findTyped<IntegerParameter>(railing_->getParameters(), "legN")->putValue(0, 0, 0);
    EXPECT_FALSE(railing_->updateFromStair(*stair_, 0, false));
    EXPECT_FALSE(flag("isAttachedToStair"));

    railing_ = std::make_unique<Railing>();
    ParameterList& list = stair_->getParameters();
    list.removeParameter(list.findIndex(String("riserHeight")));
    EXPECT_FALSE(railing_->updateFromStair(*stair_, 0, false));
    EXPECT_FALSE(flag("isAttachedToStair"));
}

} // namespace
} // namespace stairstest
