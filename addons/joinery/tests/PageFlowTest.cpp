// The page flow of schedule items over a master layout of 420 x 297 mm with margins of 10, for a
// schedule of the default margins 20, gaps 40 and 30 and scale 50: rows, baselines and page breaks.
#include "data/PageFlow.h"
#include "JoineryFixture.h"

#include <vector>

namespace joinerytest {

namespace {

// A box of w x h with its bottom left at the origin and its insertion point drop above its bottom.
FlowBox box(double w, double h, double drop = 0.0) {
    return {Cube(0.0, 0.0, 0.0, w, h, 0.0), CadPoint(0.0, drop, 0.0)};
}

} // namespace

class PageFlowTest : public JoineryTest {
protected:
    void SetUp() override {
        JoineryTest::SetUp();
        Schedule schedule;
        frame_ = makePageFlowFrame(schedule, Cube(0, 0, 0, 420, 297, 0), Cube(10, 10, 0, 410, 287, 0));
    }
    // The planned insertion points as (x, y) pairs.
    std::vector<std::pair<double, double>> plan(const std::vector<FlowBox>& boxes, int expectedPages) const {
        const PagePlan made = planPageFlow(boxes, frame_);
        EXPECT_EQ(made.pages, expectedPages);
        std::vector<std::pair<double, double>> out;
        for (const CadPoint& p : made.insertions)
            out.emplace_back(p.x, p.y);
        return out;
    }
    static void expectNear(const std::vector<std::pair<double, double>>& got,
                           const std::vector<std::pair<double, double>>& want) {
        ASSERT_EQ(got.size(), want.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_NEAR(got[i].first, want[i].first, 1e-9) << "item " << i;
            EXPECT_NEAR(got[i].second, want[i].second, 1e-9) << "item " << i;
        }
    }

    PageFlowFrame frame_;
};

TEST_F(PageFlowTest, TheFrameComesFromTheMasterLayoutInPaperMillimetresScaled) {
    EXPECT_NEAR(frame_.start.x, 1.5, 1e-12);
    EXPECT_NEAR(frame_.start.y, 13.35, 1e-12);
    EXPECT_NEAR(frame_.usableWidth, 18.0, 1e-12);
    EXPECT_NEAR(frame_.usableHeight, 11.85, 1e-12);
    EXPECT_NEAR(frame_.horizontalGap, 2.0, 1e-12);
    EXPECT_NEAR(frame_.verticalGap, 1.5, 1e-12);
    EXPECT_NEAR(frame_.pageStep, 21.0, 1e-12);
}

TEST_F(PageFlowTest, RowsFillLeftToRightAndPagesToTheRight) {
    const std::vector<FlowBox> six(6, box(5, 3));
    expectNear(plan(six, 2), {{1.5, 10.35}, {8.5, 10.35}, {1.5, 5.85}, {8.5, 5.85}, {22.5, 10.35}, {29.5, 10.35}});
    EXPECT_TRUE(plan({}, 1).empty());
}

TEST_F(PageFlowTest, EdgesOfRowsAndPages) {
    // Wider than the usable width: a row alone, the next item on a new row.
    expectNear(plan({box(19, 2), box(1, 1)}, 1), {{1.5, 11.35}, {1.5, 8.85}});
    // A first row higher than the usable height stays on the first page; the next row starts a page.
    expectNear(plan({box(17, 12), box(2, 1)}, 2), {{1.5, 1.35}, {22.5, 12.35}});
    // Different heights and drops share one baseline; the row is as high as its highest item and the
    // largest drop lifts every insertion point.
    expectNear(plan({box(2, 3, 0.5), box(2, 1), box(2, 2, 0.2)}, 1), {{1.5, 10.85}, {5.5, 10.85}, {9.5, 10.85}});
    // The insertion point keeps its place in its box.
    const FlowBox shifted{Cube(1.0, -0.5, 0.0, 3.0, 1.5, 0.0), CadPoint(1.5, 0.0, 0.0)};
    expectNear(plan({shifted}, 1), {{2.0, 11.85}});
    // The item that does not join counts in the row's drop (kept as the flow gives it).
    expectNear(plan({box(10, 1), box(9, 1, 0.4)}, 1), {{1.5, 12.75}, {1.5, 10.25}});
}

} // namespace joinerytest
