// The poly-path input through the stand-in: a palette of the five edge kinds over its own dialog, the
// host playing the user's clicks, palette clicks and keys while the path's requests wait.
#include "interface/tests/DialogFixture.h"

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "input/PolyPathBander.h"
#include "input/PolyPathPalette.h"
#include "input/UserPolyPath.h"
#include "standin/EnvironmentAreas.h"
#include "standin/InputArea.h"

using namespace dialogtest;
using Step = standin::InputStep;

namespace {

constexpr int kBackspace = 8;

class EdgeKinds : public PolyPathPalette {
public:
    EdgeKinds() : PolyPathPalette(32530) {}
};

// Notes the pending arc's sweep after every drawing.
class SweepRecorder : public PolyPathBander {
public:
    void draw(const CadPoint& last, const PolyPoint& node, bool takeCursor, bool accepted) override {
        PolyPathBander::draw(last, node, takeCursor, accepted);
        sweeps.push_back(data->arc.getSweep());
    }
    std::vector<double> sweeps;
};

class PolyPath : public DialogFixture {
protected:
    void TearDown() override {
        standin::environmentAreas().system.setKeyDown(kBackspace, false);
        DialogFixture::TearDown();
    }
    standin::InputArea& input() { return host.input(); }
    static Step backspace(bool down) { return Step::keyStep(kBackspace, down); }
    bool itemEnabled(const Dialog& palette, std::int16_t item) {
        const hostapi::DialogItem* found = dialogs().item(palette.getHostPanel(), item);
        return found && found->enabled;
    }
    std::vector<std::string> prompts() {
        std::vector<std::string> out;
        for (const auto& r : input().inputRequests())
            out.push_back(r.prompt);
        return out;
    }
};

void expectNodes(const UserPolyPath& path, const std::vector<std::vector<double>>& nodes) {
    ASSERT_EQ(path.getNodeCount(), int(nodes.size()));
    for (int i = 0; i < path.getNodeCount(); ++i) {
        SCOPED_TRACE(i);
        const PolyPoint& v = path.vertexAt(i);
        EXPECT_NEAR(v.getX(), nodes[std::size_t(i)][0], 1e-9);
        EXPECT_NEAR(v.getY(), nodes[std::size_t(i)][1], 1e-9);
        EXPECT_NEAR(v.getSweep(), nodes[std::size_t(i)].size() > 2 ? nodes[std::size_t(i)][2] : 0.0, 1e-9);
    }
}

} // namespace

TEST_F(PolyPath, ClickingTheLastNodeAgainFinishesWithoutADuplicate) {
    UserPolyPath path(new PolyPathBander, nullptr, nullptr, nullptr, new EdgeKinds);
    path.pointPrompt = String("Start of the path");
    path.linePrompt = String("Next node");
    input().queue({Step::click(0, 0), Step::click(2, 0), Step::move(3, 1), Step::click(2, 2), Step::click(2, 2)});
    EXPECT_TRUE(path.inputPolygon(false, true));
    expectNodes(path, {{0, 0}, {2, 0}, {2, 2}});
    EXPECT_FALSE(path.isClosed());
    EXPECT_TRUE(path.getPalette()->isVisible()); // opened on demand, left open
    EXPECT_EQ(prompts(), (std::vector<std::string>{"Start of the path", "Next node", "Next node", "Next node"}));
    EXPECT_TRUE(input().inputRequests()[1].noHostFeedback);

    // The move to (3, 1): the fixed edge thin, the pending edge from the last node thick.
    int moveCall = 0;
    for (const auto& entry : input().rubberLines())
        if (entry.line.end.x == 3 && entry.line.end.y == 1)
            moveCall = entry.feedbackCall;
    std::vector<hostapi::RubberLineRecord> drawn;
    for (const auto& entry : input().rubberLines())
        if (entry.feedbackCall == moveCall)
            drawn.push_back(entry.line);
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(drawn[0].kind, 0);
    EXPECT_EQ(drawn[0].start.x, 0);
    EXPECT_EQ(drawn[0].end.x, 2);
    EXPECT_EQ(drawn[1].kind, 2);
    EXPECT_EQ(drawn[1].start.x, 2);
    EXPECT_EQ(drawn[1].start.y, 0);
}

TEST_F(PolyPath, TheTangentArcNeedsTwoFixedNodesAndFallsBackToStraightEdges) {
    auto* palette = new EdgeKinds;
    UserPolyPath path(new PolyPathBander, nullptr, nullptr, nullptr, palette);
    input().queue({Step::click(0, 0), Step::palette(2), Step::click(2, 0)}); // item 2 disabled: not taken
    input().queue(Step::palette(2));                                         // available with two nodes
    input().queue({backspace(true), Step::cancel(), backspace(false), Step::cancel()});
    EXPECT_FALSE(path.inputPolygon(false, false));
    EXPECT_EQ(logged("click", "item 2 [disabled]"), 1u);
    expectNodes(path, {{0, 0}});
    // Backspace left one fixed node while the tangent arc was chosen: straight edges again.
    EXPECT_FALSE(itemEnabled(*palette, 2));
    EXPECT_EQ(palette->getMode(), 0);
    EXPECT_EQ(path.getData().mode, 0);
    const auto& requests = input().inputRequests();
    ASSERT_EQ(requests.size(), 5u); // point; line (2, 0); line ended by the kind; line (Backspace); line
    EXPECT_EQ(requests[2].answer, hostapi::inputerr::Cancelled);
}

TEST_F(PolyPath, AChangeOfKindOrBackspaceDropsTheConstructionClicks) {
    UserPolyPath path(new PolyPathBander, nullptr, nullptr, nullptr, new EdgeKinds);
    path.linePrompt = String("Next node");
    // Three-point arc: one circumference click, then straight edges: the click goes.
    input().queue({Step::click(0, 0), Step::palette(4), Step::click(1, 1), Step::palette(1)});
    // Backspace during a request: the last fixed node goes and the input goes on.
    input().queue({Step::click(3, 0), backspace(true), Step::cancel(), backspace(false)});
    input().queue({Step::click(0, 3), Step::click(0, 3)});
    EXPECT_TRUE(path.inputPolygon(false, false));
    expectNodes(path, {{0, 0}, {0, 3}});
    const std::vector<std::string> expected{"",
                                            "Next node",
                                            "Enter second circumference node of 3-point Arc",
                                            "Enter third circumference node of 3-point Arc",
                                            "Next node",
                                            "Next node",
                                            "Next node",
                                            "Next node"};
    EXPECT_EQ(prompts(), expected);

    // Backspace with one node left ends the input.
    UserPolyPath single(new PolyPathBander, nullptr, nullptr, nullptr, new EdgeKinds);
    input().queue({Step::click(5, 5), backspace(true), Step::cancel()});
    EXPECT_FALSE(single.inputPolygon(false, false));
    EXPECT_EQ(single.getNodeCount(), 1);
}

TEST_F(PolyPath, ACentredArcTurnsWithTheCursorsMovesAcrossItsStart) {
    auto* bander = new SweepRecorder;
    UserPolyPath path(bander, nullptr, nullptr, nullptr, new EdgeKinds);
    const double h = std::sqrt(0.5);
    input().queue({Step::click(1, 0), Step::palette(5), Step::click(0, 0)}); // start (1, 0), centre (0, 0)
    input().queue({Step::move(h, -h),    // the quarter clockwise of the start: clockwise, as it begins
                   Step::move(h, h),     // into the quarter counter-clockwise of it
                   Step::move(h, -h),    // back: clockwise
                   Step::move(h, h),     // counter-clockwise
                   Step::move(-1, 0.1),  // the far half
                   Step::move(h, -h),    // into the clockwise quarter from there: no turn
                   Step::click(h, -h)}); // the arc's end
    input().queue(Step::click(h, -h));   // the last node again
    EXPECT_TRUE(path.inputPolygon(false, false));
    // The arc request's seven drawings (six moves and the click), before the last request's one.
    const double q = std::numbers::pi / 4;
    const double turn = 2 * std::numbers::pi;
    ASSERT_GE(bander->sweeps.size(), 8u);
    const std::vector<double> arcs(bander->sweeps.end() - 8, bander->sweeps.end() - 1);
    EXPECT_NEAR(arcs[0], -q, 1e-9);
    EXPECT_NEAR(arcs[1], q, 1e-9);
    EXPECT_NEAR(arcs[2], -q, 1e-9);
    EXPECT_NEAR(arcs[3], q, 1e-9);
    EXPECT_GT(arcs[4], 0.0);
    EXPECT_NEAR(arcs[5], turn - q, 1e-9);
    EXPECT_NEAR(arcs[6], turn - q, 1e-9);
    expectNodes(path, {{1, 0}, {h, -h, turn - q}});
}

TEST_F(PolyPath, TangentArcsFollowThePreviousEdgeOrAGivenVector) {
    UserPolyPath path(new PolyPathBander, nullptr, nullptr, nullptr, new EdgeKinds);
    input().queue({Step::click(0, 0), Step::click(2, 0), Step::palette(2)});
    input().queue(Step::click(4, 0)); // on the tangent line: no arc, the click is dropped
    input().queue(Step::click(4, 2)); // a quarter circle around (2, 2), counter-clockwise
    // Tangent to a vector: from (4, 2) pointing down to (6, 2), a half circle around (5, 2).
    input().queue({Step::palette(3), Step::click(4, 0), Step::click(6, 2), Step::click(6, 2)});
    EXPECT_TRUE(path.inputPolygon(false, false));
    expectNodes(path, {{0, 0}, {2, 0}, {4, 2, std::numbers::pi / 2}, {6, 2, std::numbers::pi}});
    EXPECT_EQ(input().inputRequests()[6].prompt, "Enter tangent for arc");
}
