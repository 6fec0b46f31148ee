// "Place Railings…" through the stand-in: the railing tool's settings dialog, then one click per selected
// stair that picks its sides (both between them, one within ten pixels of it), one undo step in all.
#include "StairsFixture.h"
#include "data/Railing.h"

#include "geometry/CadPolygon.h"

#include "model/ElementLinkList.h"
#include "standin/AttributeTable.h"
#include "standin/InputArea.h"

#include <memory>
#include <vector>

namespace stairstest {
namespace {

using Step = standin::InputStep;

// Each test prepares everything first, meaning the selection, the dialog's answer and the pointer
// steps, because choosing the menu item runs the whole command before it returns. The results are
// then read from the undo steps, the recorded input and the plan.
class RailingPlacementTest : public StairInPlanTest {
protected:
    void SetUp() override {
        StairInPlanTest::SetUp();
        // The railing tool places its railings on a plain layer.
        standin::elementAreas().attributes.setLayer(1, "Layer", 0);
        host_->model().project.toolDefault(Object::TypeCode, Railing::Variation).record.header.layer = 1;
    }
    void select() {
        ElementLinkList selection;
        selection.push_back(new ElementLink(stair_->getLink()));
        ASSERT_TRUE(plan().setSelection(selection));
    }
    void answerSettings(bool accept) {
        // The lambda holds its own copy of the answer, since it is called after this method has
        // returned.
        host_->model().toolSettingsScript = [accept](const hostapi::ToolBoxItem&) { return accept; };
    }
    hostapi::Result placeRailings() { return host_->chooseMenuItem("Place Railings…"); }
    // The railings related to the stair, in the order of their relations.
    std::vector<std::unique_ptr<Railing>> railings() const {
        // The stair is fetched from the plan by its link, so the relations are those found there
        // rather than those of the fixture's own object.
        std::unique_ptr<Element> stair(plan().getElement(stair_->getLink()));
        ElementLinkList related;
        stair->getRelatedElements(related);
        std::vector<std::unique_ptr<Railing>> out;
        for (const ElementLink* link : related) {
            std::unique_ptr<Element> e(plan().getElement(*link));
            if (auto* railing = dynamic_cast<Railing*>(e.get())) {
                // Ownership passes to the result only for a railing; any other related element is
                // deleted with e.
                e.release();
                out.emplace_back(railing);
            }
        }
        return out;
    }
    static bool flag(const Railing& r, const char* name) {
        // The railing must have a boolean parameter of this name, as the lookup's result is
        // dereferenced at once.
        return cellOf(*findTyped<BooleanParameter>(r.getParameters(), name), 0, 0);
    }
};

TEST_F(RailingPlacementTest, AClickBetweenTheSidesPlacesARailingOnEach) {
    const std::size_t steps = host_->undoSteps().size();
    select();
    answerSettings(true);
    // The move at y = 0.55 comes close to the left side only, while the click at y = 0 lies
    // between the two sides.
    host_->input().queue({Step::move(1.5, 0.55), Step::click(1.5, 0)});
    EXPECT_EQ(placeRailings(), 0);
    ASSERT_EQ(host_->undoSteps().size(), steps + 1);
    EXPECT_EQ(host_->undoSteps().back().name, "Place Railings");
    const auto& requests = host_->input().inputRequests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].prompt, "Select the stair side(s) to place railings");
    EXPECT_EQ(requests[0].cursorSet.forms[0], 36);

    // The move near the left side drew it alone, thick; the click drew both.
    std::vector<int> thickPerCall(std::size_t(host_->input().feedbackCalls() + 1), 0);
    // Calls are indexed from 1, the move being call 1 and the click call 2, so the vector has one
    // slot more than there are calls. As every line must be of kind 2, counting lines counts the
    // thick ones.
    for (const auto& entry : host_->input().rubberLines()) {
        EXPECT_EQ(entry.line.kind, 2);
        ++thickPerCall[std::size_t(entry.feedbackCall)];
    }
    EXPECT_EQ(thickPerCall[1], 1);
    EXPECT_EQ(thickPerCall[2], 2);

    const auto placed = railings();
    ASSERT_EQ(placed.size(), 2u);
    std::vector<CadPolygon> sides;
    ASSERT_TRUE(stair_->exportRailingLegs(sides));
    for (std::size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const Railing& railing = *placed[i];
        // The left railing is related first, whereas exportRailingLegs puts the left side at index
        // 1; the index is therefore swapped when the side is picked below.
        const bool left = i == 0;
        EXPECT_EQ(railing.isLeftSide(), left);
        EXPECT_EQ(flag(railing, "flipRailing"), left);
        EXPECT_TRUE(flag(railing, "isAttachedToStair"));
        EXPECT_EQ(column<IntegerParameter>(railing, "updateAll").at(0), 1);
        EXPECT_EQ(column<IntegerParameter>(railing, "legN").at(0), 1);
        // Its nodes are the side's, in the world.
        const CadPolygon& side = sides[left ? 1 : 0];
        const auto x = column<LengthParameter>(railing, "legX"), y = column<LengthParameter>(railing, "legY");
        // One leg has two nodes, and the loop reads both.
        ASSERT_GE(x.size(), 2u);
        for (int j = 0; j < 2; ++j) {
            // The leg coordinates are relative to the railing's position, which has to be added
            // before comparing them with the side.
            EXPECT_NEAR(x[std::size_t(j)] + railing.getPosition().getX(), side.vertexAt(j).getX(), 1e-9) << j;
            EXPECT_NEAR(y[std::size_t(j)] + railing.getPosition().getY(), side.vertexAt(j).getY(), 1e-9) << j;
        }
        // The relation must also run the other way, from the railing to this one stair.
        ElementLinkList back;
        railing.getRelatedElements(back);
        ASSERT_EQ(back.size(), 1u);
        EXPECT_EQ(back[0]->getGuid(), stair_->getLink().getGuid());
        EXPECT_TRUE(elements().isObserved(railing.getLink().getGuid().getRecord()));
    }
}

TEST_F(RailingPlacementTest, AClickNearOneSidePlacesOnlyThatSide) {
    select();
    answerSettings(true);
    host_->input().queue(Step::click(1.5, -0.59)); // 0.09 from the right side
    EXPECT_EQ(placeRailings(), 0);
    // Relations are counted too, so a second railing placed by mistake would fail the test.
    const auto placed = railings();
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_FALSE(placed[0]->isLeftSide());
}

TEST_F(RailingPlacementTest, NoStairOrACancelledDialogMakesNoStep) {
    // Taken before both attempts, so the comparison at the end covers the missing selection as
    // well as the cancelled dialog.
    const std::size_t steps = host_->undoSteps().size();
    // The dialog would be accepted here, which leaves the empty selection as the only reason to
    // stop.
    answerSettings(true);
    EXPECT_EQ(placeRailings(), 0);
    ASSERT_EQ(host_->alerts().size(), 1u);
    EXPECT_EQ(host_->alerts()[0].title, "Error");
    EXPECT_EQ(host_->alerts()[0].largeText, "Please select at least one stair and re-run the tool.");

    select();
    answerSettings(false);
    EXPECT_EQ(placeRailings(), 0);
    EXPECT_EQ(host_->undoSteps().size(), steps);
    // No input was requested in either attempt: the command ends before it asks for a side.
    EXPECT_TRUE(host_->input().inputRequests().empty());
    EXPECT_TRUE(railings().empty());
}

} // namespace
} // namespace stairstest
