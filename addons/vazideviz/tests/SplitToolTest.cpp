// Split through the stand-in: framing members of length 2 from the origin along x cut by a clicked line,
// the pieces' lengths, positions and cuts, and the new pieces selected.
#include "EditToolFixture.h"

#include "tools/SplitTool.h"

#include "Src/Environment/Host.h"
#include "geometry/Plane.h"
#include "geometry/Vector3.h"
#include "standin/DialogManager.h"

#include <algorithm>

namespace vazideviztest {
namespace {

constexpr double Pi = std::numbers::pi;

class SplitToolTest : public EditToolTest {
protected:
    // The member of length 2 along x, stretchy or not.
    hostapi::Guid bar(bool stretchy = true) {
        const hostapi::Guid guid = member(CadPoint(0, 0, 0), 0.0, 2.0);
        auto m = timber(guid);
        m->setStretchy(stretchy);
        plan().storeElement(*m->asElement(), false, true);
        return guid;
    }
    // Splits the selection along the line from (x, -1) to (x, 1) with the side click.
    void split(double x, CadPoint side) {
        host_->input().queue({Step::click(x, -1), Step::click(x, 1), Step::click(side.getX(), side.getY())});
        EXPECT_EQ(choose(kSplitItem), 0);
    }
    static std::vector<hostapi::Guid> objects() {
        std::vector<hostapi::Guid> out;
        elements().listElements(Object::TypeCode, out);
        return out;
    }
    static CadPoint position(const hostapi::Guid& guid) { return timber(guid)->getPosition(); }
    static CutList cutsOf(const hostapi::Guid& guid) {
        CutList cuts;
        timber(guid)->getCutPlanes(cuts);
        return cuts;
    }
    // The cut's normal along x (+1 or -1) and where it crosses the axis.
    static void expectCut(const SplitPlane& cut, double nx, double x) {
        const Vector3& n = cut.plane.getNormal();
        EXPECT_NEAR(n.x, nx, 1e-9);
        EXPECT_NEAR(cut.plane.getDistance() / n.x, x, 1e-9);
    }
};

TEST_F(SplitToolTest, AStretchyMemberIsShortenedAndTheNewPieceTakesTheSideClicked) {
    struct Case {
        bool stretchy;
        double memberX, memberLength, pieceX, pieceLength;
    } cases[] = {{true, 0.0, 0.5, 0.5, 1.5}, {false, 0.0, 2.0, 0.0, 2.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stretchy);
        const std::vector<hostapi::Guid> before = objects();
        const hostapi::Guid m = bar(c.stretchy);
        select({m});
        split(0.5, CadPoint(1.5, 0, 0));
        const std::vector<hostapi::Guid> now = selected();
        ASSERT_EQ(now.size(), 1u);
        const hostapi::Guid piece = now[0];
        EXPECT_NE(piece, m);
        EXPECT_EQ(objects().size(), before.size() + 2); // the template copy is gone again
        EXPECT_TRUE(position(m).isEqual(CadPoint(c.memberX, 0, 0), 1e-9));
        EXPECT_NEAR(value(m, "length"), c.memberLength, 1e-9);
        EXPECT_TRUE(position(piece).isEqual(CadPoint(c.pieceX, 0, 0), 1e-9));
        EXPECT_NEAR(value(piece, "length"), c.pieceLength, 1e-9);
        ASSERT_EQ(value(m, "numCuts"), 1.0);
        ASSERT_EQ(value(piece, "numCuts"), 1.0);
        // The cuts in each piece's own coordinates: at the line, measured from the piece's position.
        expectCut(cutsOf(m)[0], 1.0, 0.5 - c.memberX);
        expectCut(cutsOf(piece)[0], -1.0, 0.5 - c.pieceX);
        EXPECT_EQ(dataOf(piece), stored(piece, "ID").texts.at(0));
        EXPECT_EQ(host_->undoSteps().back().name, "Split");
    }
    const auto& requests = host_->input().inputRequests();
    ASSERT_GE(requests.size(), 3u);
    EXPECT_EQ(requests[0].prompt, "Click on the first point of the cut line");
    EXPECT_EQ(requests[1].prompt, "Click on the second point of the cut line");
    EXPECT_EQ(requests[2].prompt, "Click on the side to remain selected");
}

TEST_F(SplitToolTest, ASideClickOnTheLineSelectsThePartToTheLeft) {
    const hostapi::Guid m = bar();
    select({m});
    split(0.5, CadPoint(0.5, 0.3, 0));
    const std::vector<hostapi::Guid> now = selected();
    ASSERT_EQ(now.size(), 1u);
    // The line runs towards +y: the member keeps the right (+x), the new piece the left.
    EXPECT_TRUE(position(m).isEqual(CadPoint(0.5, 0, 0), 1e-9));
    EXPECT_NEAR(value(m, "length"), 1.5, 1e-9);
    EXPECT_TRUE(position(now[0]).isEqual(CadPoint(0, 0, 0), 1e-9));
    EXPECT_NEAR(value(now[0], "length"), 0.5, 1e-9);
}

TEST_F(SplitToolTest, CutsThatStillTouchAPieceAreKeptBeforeTheNewOneUpToTheCapacity) {
    const hostapi::Guid m = bar(false);
    // Room for three cuts, all used: the far end cut at 1.8 and 1.6, the start cut at 0.2.
    for (standin::PartParameter& p : *elements().parameters(m))
        if (p.name == "cutAngle" || p.name == "cutOffset" || p.name == "cutZOffset") {
            p.rows = 3;
            p.values.resize(std::size_t(3 * p.columns));
        }
    {
        auto t = timber(m);
        CadPoint origin;
        ASSERT_TRUE(t->getOffsets(origin, true));
        ASSERT_TRUE(t->addCut(Plane(CadPoint(1.8, 0, 0), Vector3(1, 0, 0)), origin, 0));
        ASSERT_TRUE(t->addCut(Plane(CadPoint(1.6, 0, 0), Vector3(1, 0, 0)), origin, 1));
        ASSERT_TRUE(t->addCut(Plane(CadPoint(0.2, 0, 0), Vector3(-1, 0, 0)), origin, 2));
        ASSERT_TRUE(t->setNumCuts(3));
        plan().storeElement(*t->asElement(), false, true);
    }
    select({m});
    split(1.0, CadPoint(1.5, 0, 0));
    // The member keeps [0, 1]: the start cut, then the new cut last.
    const CutList cuts = cutsOf(m);
    ASSERT_EQ(cuts.size(), 2u);
    expectCut(cuts[0], -1.0, 0.2);
    expectCut(cuts[1], 1.0, 1.0);
}

TEST_F(SplitToolTest, ACancelledProgressWindowLeavesTheMembersSplitSoFar) {
    const hostapi::Guid a = bar(), b = member(CadPoint(0, 2, 0), 0.0, 2.0);
    select({a, b});
    standin::elementAreas().dialogs.cancelProgressAfter(1);
    host_->input().queue({Step::click(0.5, -1), Step::click(0.5, 3), Step::click(1.5, 0)});
    EXPECT_EQ(choose(kSplitItem), 0);
    EXPECT_NEAR(value(a, "length"), 0.5, 1e-9);
    EXPECT_NEAR(value(b, "length"), 2.0, 1e-9);
    EXPECT_EQ(value(b, "numCuts"), 0.0);
    EXPECT_EQ(selected().size(), 1u);
    EXPECT_EQ(undoNames(), std::vector<std::string>{"Split"});
}

TEST_F(SplitToolTest, ALineThatMissesEveryMemberChangesNothingAndSelectsNothing) {
    const hostapi::Guid m = bar();
    const std::size_t before = objects().size();
    select({m});
    split(5.0, CadPoint(6, 0, 0));
    EXPECT_EQ(undoNames(), std::vector<std::string>{"Split"});
    EXPECT_EQ(objects().size(), before);
    EXPECT_NEAR(value(m, "length"), 2.0, 1e-12);
    EXPECT_EQ(value(m, "numCuts"), 0.0);
    EXPECT_TRUE(selected().empty());
}

TEST_F(SplitToolTest, InASectionASlopingLineGivesAPlaneSquareToTheViewFacingTheSideClick) {
    const double d = Pi / 2.0;
    Drawing* view = section(d);
    ASSERT_TRUE(view);

    // A line rising at 45 degrees through the view point (1, 0); the side click below it.
    host_->input().queue({Step::click(1, 0), Step::click(2, 1), Step::click(2, 0)});
    Plane plane;
    ASSERT_TRUE(inputCutPlane(*view, plane));
    const double s = std::sqrt(0.5);
    const Vector3& n = plane.getNormal();
    EXPECT_NEAR(n.x, 0.0, 1e-9);
    EXPECT_NEAR(n.y, s * std::sin(d), 1e-9);
    EXPECT_NEAR(n.z, -s, 1e-9);
    EXPECT_EQ(plane.classifyPoint(CadPoint(0, 1, 0), 1e-5), 4); // through the view point's place
    EXPECT_EQ(plane.classifyPoint(CadPoint(0, 2, 0), 1e-5), 16);
}

TEST_F(SplitToolTest, InASectionTheNewPiecesAreSelectedThere) {
    // A section along x from the project origin: its x is the plan's, its y the height.
    const hostapi::Guid m = bar();
    Drawing* view = section(0.0);
    ASSERT_TRUE(view);
    elements().showModelIn({hostapi::dbkind::Section, kSection});
    const hostapi::Guid shown = imageOf(m);
    ASSERT_FALSE(shown.isNull());
    select({shown});

    // A line rising at 45 degrees through the member's axis at x = 1, the side click to its right.
    host_->input().queue({Step::click(0.9, -0.1), Step::click(1.1, 0.1), Step::click(1.5, 0)});
    EXPECT_EQ(choose(kSplitItem), 0);
    EXPECT_EQ(undoNames(), std::vector<std::string>{"Split"});
    const std::vector<hostapi::Guid> now = selected();
    ASSERT_EQ(now.size(), 1u);
    const hostapi::Guid piece = elements().stored(now[0])->sectionElem.parentGuid;
    EXPECT_NE(piece, m);
    EXPECT_EQ(value(piece, "numCuts"), 1.0);
    // The new cut leans: its normal has a vertical part.
    const CutList cuts = cutsOf(piece);
    ASSERT_EQ(cuts.size(), 1u);
    EXPECT_NEAR(std::fabs(cuts[0].plane.getNormal().z), std::sqrt(0.5), 1e-9);
    EXPECT_EQ(value(m, "numCuts"), 1.0);
}

} // namespace
} // namespace vazideviztest
