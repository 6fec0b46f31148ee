// Rotate through the stand-in: members of the framing part turned about an axis clicked in the plan
// (or worked out in a section), by the angle of a further click.
#include "EditToolFixture.h"

#include "tools/RotateTool.h"

#include "Src/Environment/Host.h"
#include "standin/DialogManager.h"

namespace vazideviztest {
namespace {

// Feeds queued clicks to the Rotate menu item and compares the stored pose of each member with the
// one the turn should give. Three clicks make up a rotation: two for the axis and one for the
// angle, which clicks works out from the wanted angle. turned places a member with a given incline
// and swivel, pose reads it back after the tool has run, and writes counts the element changes.
// Clicks must be queued before the item is chosen, as the tool takes them while it runs. The last
// test calls the section input directly, without the menu item.
constexpr double Pi = std::numbers::pi;

// Brings an angle into the range from 0 up to 2 Pi. std::fmod keeps the sign of its argument, so
// -Pi / 2 stays negative there and becomes 3 Pi / 2 by the addition.
double turn(double a) {
    a = std::fmod(a, 2.0 * Pi);
    return a < 0 ? a + 2.0 * Pi : a;
}

class RotateToolTest : public EditToolTest {
protected:
    // The clicks of the axis from a to b and of the angle: the point the angle turns b to about a.
    static std::vector<Step> clicks(CadPoint a, CadPoint b, double angle) {
        // For a = (2, 0), b = (2, 5) and an angle of Pi, r is 5 and start is Pi / 2 + Pi, so the
        // third click lands on (2, -5).
        const double r = a.distance2D(b), start = a.angleTo(b) + angle;
        return {Step::click(a.getX(), a.getY()), Step::click(b.getX(), b.getY()),
                Step::click(a.getX() + r * std::cos(start), a.getY() + r * std::sin(start))};
    }
    hostapi::Guid turned(CadPoint at, double angle, double incline, double swivel) {
        const hostapi::Guid guid = member(at, angle, 2.0);
        auto m = timber(guid);
        m->setIncline(incline);
        m->setSwivel(swivel);
        plan().storeElement(*m->asElement(), false, true);
        return guid;
    }
    struct Pose {
        CadPoint position;
        double angle, incline, swivel;
    };
    static Pose pose(const hostapi::Guid& guid) {
        auto m = timber(guid);
        // Incline and swivel are filled in through references; they start at 0 so that they are
        // defined even if the timber sets nothing.
        Pose p{m->getPosition(), m->getAngle(), 0.0, 0.0};
        m->getIncline(p.incline);
        m->getSwivel(p.swivel);
        return p;
    }
    // Building members also changes elements, so tests compare this count before and after the
    // tool instead of using it as it is.
    std::size_t writes() const { return host_->log().count("elements", "changeElement"); }
};

TEST_F(RotateToolTest, MembersLandWhereTheTurnAboutTheClickedAxisTakesThem) {
    // A half turn about an axis square to the member through its position; a member on the axis.
    const hostapi::Guid across = turned(CadPoint(2, 1, 0), 0.0, 0.3, 0.0);
    select({across});
    // The axis is the line x = 2, which passes through the member's position, so the position
    // stays. The half turn reverses the member's direction, taking its angle from 0 to Pi and its
    // incline from 0.3 to -0.3.
    host_->input().queue(clicks(CadPoint(2, 0, 0), CadPoint(2, 5, 0), Pi));
    EXPECT_EQ(choose(kRotateItem), 0);
    Pose p = pose(across);
    EXPECT_TRUE(p.position.isEqual(CadPoint(2, 1, 0), 1e-9));
    EXPECT_NEAR(turn(p.angle), Pi, 1e-9);
    EXPECT_NEAR(p.incline, -0.3, 1e-9);

    const hostapi::Guid along = turned(CadPoint(1, 0, 0), 0.0, 0.0, 0.1);
    select({along});
    // The member lies along this axis, so the turn can only show as a change of swivel.
    host_->input().queue(clicks(CadPoint(0, 0, 0), CadPoint(3, 0, 0), 0.4));
    EXPECT_EQ(choose(kRotateItem), 0);
    p = pose(along);
    EXPECT_TRUE(p.position.isEqual(CadPoint(1, 0, 0), 1e-9));
    // The small addition keeps an angle just below 0 from being wrapped to nearly 2 Pi, which
    // would fail the comparison with 0.
    EXPECT_NEAR(turn(p.angle + 1e-12), 0.0, 1e-9);
    EXPECT_NEAR(p.incline, 0.0, 1e-9);
    const double change = turn(p.swivel - 0.1);
    // A turn by -0.4 would appear as 2 Pi - 0.4; taking the smaller of the two accepts either
    // direction.
    EXPECT_NEAR(std::min(change, 2.0 * Pi - change), 0.4, 1e-9);

    EXPECT_EQ(undoNames(), (std::vector<std::string>{"Rotate", "Rotate"}));
    EXPECT_EQ(selected(), std::vector<hostapi::Guid>{along});
    const auto& requests = host_->input().inputRequests();
    // Two runs with three clicks each; the prompts of the first run are checked below.
    ASSERT_EQ(requests.size(), 6u);
    EXPECT_EQ(requests[0].prompt, "Click on the first point of the rotation axis");
    EXPECT_EQ(requests[1].prompt, "Click on the second point of the rotation axis");
    EXPECT_EQ(requests[2].prompt, "Click to set the rotation angle");
}

TEST_F(RotateToolTest, ATinyAngleChangesNothingButWritesEveryMemberBack) {
    const hostapi::Guid a = turned(CadPoint(1, 2, 0), 0.7, 0.2, 0.3), b = turned(CadPoint(4, 2, 0), 0.0, 0.0, 0.0);
    select({a, b});
    // Member a is 2 away from the axis, so a turn by 5e-6 would move it by about 1e-5, far beyond
    // the tolerance of 1e-12 used below.
    host_->input().queue(clicks(CadPoint(0, 0, 0), CadPoint(3, 0, 0), 5e-6));
    const std::size_t before = writes();
    EXPECT_EQ(choose(kRotateItem), 0);
    EXPECT_EQ(writes() - before, 2u);
    const Pose p = pose(a);
    EXPECT_TRUE(p.position.isEqual(CadPoint(1, 2, 0), 1e-12));
    EXPECT_NEAR(p.angle, 0.7, 1e-12);
    EXPECT_NEAR(p.incline, 0.2, 1e-12);
    EXPECT_NEAR(p.swivel, 0.3, 1e-12);
}

TEST_F(RotateToolTest, WithGroupsEnabledTheWholeGroupTurnsAndGroupsStayEnabled) {
    const hostapi::Guid a = member(CadPoint(1, 0, 0), 0.0, 2.0), b = member(CadPoint(1, 1, 0), 0.0, 2.0),
                        c = member(CadPoint(1, 2, 0), 0.0, 2.0);
    {
        TimberSelection grouping;
        ElementLinkList links;
        // All three members go into one group, but only b is selected later, so a and c can move
        // only through the group.
        for (const hostapi::Guid& g : {a, b, c})
            links.push_back(new ElementLink(Guid(g), &plan()));
        ASSERT_EQ(grouping.offerLinks(links), 3);
        ASSERT_TRUE(plan().group(grouping));
    }
    Host::instance().setGroupsEnabled(true);
    select({b});
    // A half turn about the line x = 0: every member goes to -x.
    host_->input().queue(clicks(CadPoint(0, -1, 0), CadPoint(0, 5, 0), Pi));
    EXPECT_EQ(choose(kRotateItem), 0);
    for (const hostapi::Guid& g : {a, b, c})
        EXPECT_NEAR(pose(g).position.getX(), -1.0, 1e-9);
    EXPECT_TRUE(Host::instance().areGroupsEnabled());
}

TEST_F(RotateToolTest, ACancelledProgressWindowLeavesTheRestAsItWasAndTheStepDone) {
    const hostapi::Guid a = member(CadPoint(1, 0, 0), 0.0, 2.0), b = member(CadPoint(2, 0, 0), 0.0, 2.0);
    select({a, b});
    // The progress window is cancelled after one step: a is turned to x = -1 and b stays at x = 2,
    // yet both are written back and the undo step remains.
    standin::elementAreas().dialogs.cancelProgressAfter(1);
    host_->input().queue(clicks(CadPoint(0, -1, 0), CadPoint(0, 5, 0), Pi));
    const std::size_t before = writes();
    EXPECT_EQ(choose(kRotateItem), 0);
    EXPECT_NEAR(pose(a).position.getX(), -1.0, 1e-9);
    EXPECT_NEAR(pose(b).position.getX(), 2.0, 1e-9);
    EXPECT_EQ(writes() - before, 2u);
    EXPECT_EQ(undoNames(), std::vector<std::string>{"Rotate"});
}

TEST_F(RotateToolTest, AMemberWithoutInclineIsWrittenBackUnturned) {
    // This part comes from sectionProfilePart(false) and is the one without an incline. A half
    // turn would take it to x = -1; it has to stay at 1 and still be written once.
    const hostapi::Guid m =
        member(CadPoint(1, 0, 0), 0.0, 2.0, addPart("Level", sectionProfilePart(false)), "SECT-001");
    select({m});
    host_->input().queue(clicks(CadPoint(0, -1, 0), CadPoint(0, 5, 0), Pi));
    const std::size_t before = writes();
    EXPECT_EQ(choose(kRotateItem), 0);
    EXPECT_EQ(writes() - before, 1u);
    EXPECT_NEAR(pose(m).position.getX(), 1.0, 1e-12);
    EXPECT_EQ(undoNames(), std::vector<std::string>{"Rotate"});
}

TEST_F(RotateToolTest, ACancelledInputRunsNoTransaction) {
    const hostapi::Guid a = member(CadPoint(1, 0, 0), 0.0, 2.0);
    select({a});
    // The axis is complete and only the angle is cancelled, which is the last moment at which the
    // tool can stop without an undo step.
    host_->input().queue({Step::click(0, 0), Step::click(0, 3), Step::cancel()});
    EXPECT_EQ(choose(kRotateItem), 0);
    EXPECT_TRUE(host_->undoSteps().empty());
    EXPECT_NEAR(pose(a).position.getX(), 1.0, 1e-12);
}

TEST_F(RotateToolTest, TheRubberRotaterDrawsTheEllipseTheTipAndTheTiltLines) {
    const hostapi::Guid a = member(CadPoint(1, 0, 0), 0.0, 2.0);
    select({a});
    std::vector<Step> steps = clicks(CadPoint(0, 0, 0), CadPoint(3, 0, 0), 0.5);
    // The pointer move goes between the second and third click, when the axis is known and the
    // rubber lines of the turn can be drawn.
    steps.insert(steps.begin() + 2, Step::move(0, 3));
    host_->input().queue(steps);
    EXPECT_EQ(choose(kRotateItem), 0);
    const int last = host_->input().feedbackCalls();
    // The loop looks at the last two feedback calls, so there have to be at least two.
    ASSERT_GE(last, 2);
    for (int call : {last - 1, last}) {
        int lines = 0;
        for (const standin::RubberLineEntry& e : host_->input().rubberLines())
            lines += e.feedbackCall == call ? 1 : 0;
        // 36 lines for the ellipse, 1 for the tip and 2 for the tilt, 39 in each call.
        EXPECT_EQ(lines, 36 + 1 + 2) << call;
    }
}

TEST_F(RotateToolTest, InASectionTheAxisRunsSquareToTheViewThroughTheFirstClick) {
    const double d = Pi / 6.0, x0 = 2.0, y0 = 1.5;
    Drawing* view = section(d);
    ASSERT_TRUE(view);
    // The clicks are the centre, a point straight above it and a point to its right, which makes a
    // quarter turn.
    host_->input().queue({Step::click(x0, y0), Step::click(x0, y0 + 1.0), Step::click(x0 + 1.0, y0)});
    Line axis;
    double angle = 0.0;
    ASSERT_TRUE(inputSectionAxis(*view, axis, angle));
    // The horizontal section coordinate runs along the view's direction in plan and the vertical
    // one is the height: with d = 30 degrees, (2, 1.5) becomes about (1.732, 1, 1.5).
    EXPECT_TRUE(axis.getStart().isEqual(CadPoint(x0 * std::cos(d), x0 * std::sin(d), y0), 1e-9));
    EXPECT_NEAR(axis.getAngle(), d + Pi / 2.0, 1e-9);
    EXPECT_NEAR(axis.getEnd().getZ(), y0, 1e-9);
    // Only the size of the angle is checked; its sign is left open.
    EXPECT_NEAR(std::fabs(angle), Pi / 2.0, 1e-9);
}

} // namespace
} // namespace vazideviztest
