// Interactive input through the stand-in: paths ask for points, lines, arcs and polygons, the host
// plays the user's steps from its input script, calls the feedback back and records the requests.
#include "InputFixture.h"

#include <climits>
#include <cmath>
#include <functional>
#include <numbers>
#include <stdexcept>

#include "Src/Environment/HostRequests.h"
#include "input/UserPath.h"
#include "standin/Memory.h"

using namespace kestrova;
using kestrova::testing::InputFixture;
using Step = standin::InputStep;

namespace {

using Input = InputFixture;

constexpr hostapi::Guid kWall{0x3A11, 1};

// The arguments of one draw call, held by value so that a test can still read them after the
// callback has returned.
struct Drawn {
    CadPoint last;
    PolyPoint node;
    bool takeCursor;
    bool accepted;
};

// Records what it is asked to draw; onDraw runs inside the feedback callback.
class Recorder : public RubberBander {
public:
    // Both pointers are borrowed: the vector and the counter belong to the test and must outlive
    // the draws. Without a counter, resets are not counted.
    explicit Recorder(std::vector<Drawn>* drawn, int* resets = nullptr) : drawn(drawn), resets(resets) {}
    void reset() override {
        if (resets)
            ++*resets;
    }
    // The call is recorded before the hook runs, so a hook that cancels or starts another input
    // still leaves its own draw in the list.
    void draw(const CadPoint& last, const PolyPoint& node, bool takeCursor, bool accepted) override {
        drawn->push_back({last, node, takeCursor, accepted});
        if (onDraw)
            onDraw();
    }
    std::vector<Drawn>* drawn;
    int* resets;
    std::function<void()> onDraw;
};

// Checks position and sweep, where a sweep of 0 means a straight edge. getNode throws for an index
// outside the path, so tests assert the node count before they call this.
void expectNode(const UserPath& path, int index, double x, double y, double sweep) {
    SCOPED_TRACE(index);
    const PolyPoint node = path.getNode(index);
    EXPECT_NEAR(node.getX(), x, 1e-9);
    EXPECT_NEAR(node.getY(), y, 1e-9);
    EXPECT_NEAR(node.getSweep(), sweep, 1e-9);
}

} // namespace

// Each of the two steps, the move and the click, causes one feedback call, but only the click adds
// a node. However the request ends, the path must no longer be current, or later inputs would be
// turned away.
TEST_F(Input, APointIsOneClickAndACancelAddsNothing) {
    UserPath path;
    path.pointPrompt = String("Place the post");
    input().queue({Step::move(1, 1), Step::clickOn(2, 3, kWall)});
    EXPECT_TRUE(path.inputPoint());
    ASSERT_EQ(path.getNodeCount(), 1);
    expectNode(path, 0, 2, 3, 0);
    EXPECT_EQ(path.clickedElement.getGuid().getRecord(), kWall);
    EXPECT_EQ(UserPath::current(), nullptr);
    ASSERT_EQ(input().inputRequests().size(), 1u);
    EXPECT_EQ(input().inputRequests()[0].prompt, "Place the post");
    EXPECT_TRUE(input().inputRequests()[0].withFeedback);
    EXPECT_EQ(input().feedbackCalls(), 2);

    input().queue(Step::cancel());
    EXPECT_FALSE(path.inputPoint());
    EXPECT_EQ(path.getNodeCount(), 1);
    EXPECT_EQ(UserPath::current(), nullptr);

    // A script that runs out cancels the request; a request the host fails answers false too.
    EXPECT_FALSE(path.inputPoint());
    // The count is 1 although two requests were cancelled: the explicit cancel step leaves no such
    // entry, only the script that ran out does.
    EXPECT_EQ(host.log().count("input", "script"), 1u);
    host.injector().failOnce("input", "IPOI");
    input().queue(Step::click(5, 5));
    EXPECT_FALSE(path.inputPoint());
    EXPECT_EQ(path.getNodeCount(), 1);
    // The host failed the request before it played any step, so the click is still queued.
    EXPECT_EQ(input().queuedSteps(), 1u);
}

// On an empty path inputLine sends two requests, a point and then the line. Cancelling the point
// ends the call with no node added and no line request sent.
TEST_F(Input, ALineAsksItsFirstPointOnAnEmptyPath) {
    UserPath path;
    path.linePrompt = String("End of the beam");
    path.setCursorForm(36, 0);
    input().queue(Step::cancel());
    EXPECT_FALSE(path.inputLine(false));
    EXPECT_EQ(path.getNodeCount(), 0);
    EXPECT_EQ(UserPath::current(), nullptr);

    input().queue({Step::click(0, 0), Step::move(2, 1), Step::click(4, 0)});
    EXPECT_TRUE(path.inputLine(false));
    ASSERT_EQ(path.getNodeCount(), 2);
    expectNode(path, 0, 0, 0, 0);
    expectNode(path, 1, 4, 0, 0);
    const auto& requests = input().inputRequests();
    // Three in all: the cancelled point, then the point and the line of the second call. The point
    // that opens a line goes out without feedback, unlike the one inputPoint sends.
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[1].code, hostapi::code::InputPoint);
    EXPECT_FALSE(requests[1].withFeedback);
    const standin::InputRequest& line = requests[2];
    EXPECT_EQ(line.code, hostapi::code::InputLine);
    EXPECT_EQ(line.prompt, "End of the beam");
    EXPECT_TRUE(line.cursorSetGiven);
    EXPECT_EQ(line.start, (hostapi::Coord3D{0, 0, 0}));
    EXPECT_FALSE(line.noHostFeedback);
}

// The line leaves (0, 0) in direction (0, 1). An end at (-2, 2) fits a circle of radius 2 about
// (-2, 0), which gives a quarter turn, pi / 2. An end at (0, 3) lies straight ahead, so the sweep
// is 0. The click that sets the direction does not become a node, hence a count of 2.
TEST_F(Input, ATangentLineTurnsIntoAnArcLeavingTheLastNode) {
    struct Case {
        const char* name;
        double x, y, sweep;
    };
    for (const Case& c : {Case{"left of the tangent", -2, 2, std::numbers::pi / 2}, Case{"on the tangent", 0, 3, 0}}) {
        SCOPED_TRACE(c.name);
        UserPath path;
        input().queue(Step::click(0, 0));
        ASSERT_TRUE(path.inputPoint());
        // The direction (0, 1) from the only node, then the end.
        input().queue({Step::click(0, 1), Step::click(c.x, c.y)});
        EXPECT_TRUE(path.inputLine(true));
        ASSERT_EQ(path.getNodeCount(), 2);
        expectNode(path, 1, c.x, c.y, c.sweep);
    }
}

// The first two clicks become nodes: (0, 0) is the centre and (1, 0) the arc's start, so the
// radius is 1. The third click at (0, 2) only gives a direction and is pulled in to (0, 1), a
// quarter turn from the start. A swapped click must give the same node.
TEST_F(Input, AnArcNodeLiesOnTheCircleAroundTheSecondToLastNode) {
    for (bool swapped : {false, true}) {
        SCOPED_TRACE(swapped);
        std::vector<Drawn> drawn;
        UserPath path(new Recorder(&drawn));
        input().queue({Step::click(0, 0), Step::click(1, 0)});
        input().queue(swapped ? Step::swapClick(0, 2) : Step::click(0, 2));
        EXPECT_TRUE(path.inputArc());
        ASSERT_EQ(path.getNodeCount(), 3);
        expectNode(path, 2, 0, 1, std::numbers::pi / 2);
        const standin::InputRequest& arc = input().inputRequests().back();
        EXPECT_EQ(arc.code, hostapi::code::InputArc);
        EXPECT_EQ(arc.centre, (hostapi::Coord3D{0, 0, 0}));
        EXPECT_EQ(arc.start, (hostapi::Coord3D{1, 0, 0}));
        // The feedback moved the cursor onto the circle and gave it the arc's sweep.
        ASSERT_FALSE(drawn.empty());
        EXPECT_NEAR(drawn.back().node.getY(), 1, 1e-9);
        EXPECT_NEAR(drawn.back().node.getSweep(), std::numbers::pi / 2, 1e-9);
    }
}

// The first call is run by the host, which hands over the finished polygon without feedback; the
// second builds the path from single clicks with feedback, so that keys can change it on the way.
TEST_F(Input, PolygonsComeWholeFromTheHostOrNodeByNode) {
    {
        UserPath path;
        // Counted after the path exists and compared while it is still alive, so a handle left
        // over from the polygon request would show.
        const int handles = host.memory().liveHandles();
        input().queue({Step::click(0, 0), Step::click(1, 0), Step::click(1, 1), Step::click(0, 1), Step::finish()});
        EXPECT_TRUE(path.inputPolygon(true, true));
        ASSERT_EQ(path.getNodeCount(), 4);
        const CadPoint corners[] = {CadPoint(0, 0, 0), CadPoint(1, 0, 0), CadPoint(1, 1, 0), CadPoint(0, 1, 0)};
        for (int i = 0; i < 4; ++i) {
            expectNode(path, i, corners[i].x, corners[i].y, 0);
            EXPECT_EQ(path.getNode(i).getId(), i + 1);
        }
        EXPECT_EQ(host.memory().liveHandles(), handles);
        const standin::InputRequest& polygon = input().inputRequests().back();
        EXPECT_TRUE(polygon.hostRun);
        EXPECT_EQ(polygon.polygonKind, 0);
        EXPECT_FALSE(polygon.withFeedback);
    }
    {
        UserPath path;
        // Key 8 takes back the last node, (2, 0). Press and release are both played but remove one
        // node between them, so two of the three clicks remain.
        input().queue({Step::click(0, 0), Step::click(1, 0), Step::click(2, 0), Step::keyStep(8, true),
                       Step::keyStep(8, false), Step::finish()});
        EXPECT_TRUE(path.inputPolygon(false, false));
        ASSERT_EQ(path.getNodeCount(), 2);
        expectNode(path, 1, 1, 0, 0);
        EXPECT_TRUE(input().inputRequests().back().withFeedback);
        EXPECT_EQ(UserPath::current(), nullptr);
    }
}

// Uses the draw hook to act while a request is still open. Each hook clears itself, because a
// restarted request draws again and would otherwise be cancelled again.
TEST_F(Input, OnlyOnePathIsInInputAndACancelledRequestMayRestart) {
    std::vector<Drawn> drawn;
    int resets = 0;
    auto* bander = new Recorder(&drawn, &resets);
    UserPath first(bander), second;
    input().queue(Step::click(0, 0));
    ASSERT_TRUE(first.inputPoint());

    // While the line waits, a second path's input answers false without asking the host.
    bool secondAnswer = true;
    std::size_t requestsBefore = 0;
    // Runs on the move to (1, 0), while the first path is current. The second path is turned away
    // before any request goes out, whereas the direct request reaches the host and is refused
    // there.
    bander->onDraw = [&] {
        requestsBefore = input().inputRequests().size();
        secondAnswer = second.inputPoint();
        EXPECT_EQ(input().inputRequests().size(), requestsBefore);
        // The host itself refuses a second request, whichever add-on asks.
        hostapi::PointInput record;
        EXPECT_EQ(host::request(hostapi::Family::Interface, hostapi::code::InputPoint, &record), hostapi::err::Refused);
        bander->onDraw = nullptr;
    };
    input().queue({Step::move(1, 0), Step::click(2, 0)});
    EXPECT_TRUE(first.inputLine(false));
    EXPECT_FALSE(secondAnswer);

    // A cancel during the request ends it; with a pending node set, it is sent again.
    bander->onDraw = [&] {
        EXPECT_TRUE(first.cancelInput());
        bander->onDraw = nullptr;
    };
    input().queue({Step::move(3, 0), Step::click(9, 9)});
    EXPECT_FALSE(first.inputLine(false));
    EXPECT_EQ(input().inputRequests().back().answer, hostapi::inputerr::Cancelled);
    EXPECT_EQ(input().queuedSteps(), 1u); // the click was never played
    EXPECT_EQ(first.getNodeCount(), 2);

    // The pending node must be set before the cancel, since it is what turns the cancel into a
    // restart.
    bander->onDraw = [&] {
        first.setPendingNode(PolyPoint(CadPoint(5, 5, 0), 0.0, 0));
        first.cancelInput();
        bander->onDraw = nullptr;
    };
    resets = 0;
    const std::size_t before = input().inputRequests().size();
    input().queue({Step::move(3, 0), Step::click(4, 0)});
    EXPECT_TRUE(first.inputLine(false));
    ASSERT_EQ(input().inputRequests().size(), before + 2);
    EXPECT_EQ(input().inputRequests()[before].answer, hostapi::inputerr::Cancelled);
    EXPECT_EQ(input().inputRequests()[before + 1].answer, hostapi::err::NoError);
    // One reset for each of the two requests, the cancelled one and the one sent again.
    EXPECT_EQ(resets, 2);
    // The pending node at (5, 5) is not added itself; the new node comes from the click that ends
    // the second request.
    expectNode(first, 2, 4, 0, 0);
    EXPECT_FALSE(first.cancelInput()); // nothing pending
}

namespace {

// Reports the next node's coordinates as its own position, so that a restart's start shows the
// pending node.
class Follower : public UserPoint {
public:
    using UserPoint::UserPoint;
    // Keeps a copy made through clone() a Follower, so that it still reports positions through the
    // override below.
    UserPoint* clone() const override { return new Follower(*this); }
    CadPoint position(const UserPoint* next) const override {
        return next ? CadPoint(next->point.getX(), next->point.getY(), 0) : UserPoint::position(next);
    }
};

} // namespace

// The hook sets (5, 5) as pending and cancels, so inputLine sends two line requests. The first
// starts at the real node (0, 0), the second at the position Follower takes from the pending node.
TEST_F(Input, ARestartedRequestStartsFromThePendingNode) {
    auto* bander = new Recorder(new std::vector<Drawn>);
    // Declared before the path and so destroyed after it, which keeps the vector alive for as long
    // as the path may draw into it.
    std::unique_ptr<std::vector<Drawn>> owner(bander->drawn);
    UserPath path(bander, nullptr, new Follower);
    input().queue(Step::click(0, 0));
    ASSERT_TRUE(path.inputPoint());
    bander->onDraw = [&] {
        path.setPendingNode(PolyPoint(CadPoint(5, 5, 0), 0.0, 0));
        path.cancelInput();
        bander->onDraw = nullptr;
    };
    input().queue({Step::move(3, 0), Step::click(4, 0)});
    EXPECT_TRUE(path.inputLine(false));
    const auto& requests = input().inputRequests();
    EXPECT_EQ(requests[requests.size() - 2].start, (hostapi::Coord3D{0, 0, 0}));
    EXPECT_EQ(requests.back().start, (hostapi::Coord3D{5, 5, 0}));
}

// The form set for state 0 fills every entry of the set, and forms for other states then replace
// single entries. With no form set, getCursorSet returns false and the request carries no cursor
// set.
TEST_F(Input, TheCursorSetTakesEachStatesForm) {
    UserPath path;
    hostapi::CursorSet set;
    EXPECT_FALSE(path.getCursorSet(set));
    input().queue(Step::click(0, 0));
    path.inputPoint();
    EXPECT_FALSE(input().inputRequests().back().cursorSetGiven);

    path.setCursorForm(36, 0);
    ASSERT_TRUE(path.getCursorSet(set));
    for (int form : set.forms)
        EXPECT_EQ(form, 36);

    // The arguments are form, then state. A state number is not always its entry number: state 2
    // lands in entry 8, while state 12 lands in entry 12. The other entries keep 36.
    path.setCursorForm(5, 2);
    path.setCursorForm(7, 12);
    input().queue(Step::click(0, 0));
    path.inputPoint();
    const standin::InputRequest& request = input().inputRequests().back();
    EXPECT_TRUE(request.cursorSetGiven);
    for (int entry = 0; entry < hostapi::CursorSetSize; ++entry)
        EXPECT_EQ(request.cursorSet.forms[entry], entry == 8 ? 5 : entry == 12 ? 7 : 36) << entry;

    // Clearing with 0 drops the 5 set for state 2, which reads 36 again. Setting form 0 for state
    // 0 then leaves the path with no forms at all.
    path.clearCursorForm(0);
    EXPECT_EQ(path.getCursorForm(2), 36);
    path.setCursorForm(0, 0);
    EXPECT_FALSE(path.hasCursorForms());
}

namespace {

// A node with two alternatives, one unit right and one unit up.
class Choosy : public UserPoint {
public:
    using UserPoint::UserPoint;
    UserPoint* clone() const override { return new Choosy(*this); }
    // Returns a new object for index 0 and 1, and null above that to end the list.
    UserPoint* alternative(int index) const override {
        if (index > 1)
            return nullptr;
        auto* other = new UserPoint(point);
        (index == 0 ? other->point.x : other->point.y) += 1;
        return other;
    }
};

// Refuses every candidate, or with acceptSecond takes those with y above 0.5. For a cursor on y =
// 0, only the alternative one unit up qualifies.
class Refuser : public PathGuide {
public:
    explicit Refuser(bool acceptSecond) : acceptSecond(acceptSecond) {}
    bool accept(const UserPoint& candidate) override { return acceptSecond && candidate.point.y > 0.5; }
    bool acceptSecond;
};

} // namespace

// The move to (3, 0) offers the node itself, then (4, 0), then (3, 1). The guide accepts (3, 1) or
// nothing; when nothing is accepted, the node at (3, 0) is still drawn, marked as not accepted.
TEST_F(Input, TheGuideChoosesAmongTheNodesAlternatives) {
    for (bool acceptSecond : {false, true}) {
        SCOPED_TRACE(acceptSecond);
        std::vector<Drawn> drawn;
        UserPath path(new Recorder(&drawn), new Refuser(acceptSecond), new Choosy);
        input().queue(Step::click(0, 0)); // a first node: the guide decides only with one
        ASSERT_TRUE(path.inputPoint());
        // Drops what the first point drew, so that the count of 1 below covers the line's move
        // alone; the cancel draws nothing.
        drawn.clear();
        input().queue({Step::move(3, 0), Step::cancel()});
        EXPECT_FALSE(path.inputLine(false));
        ASSERT_EQ(drawn.size(), 1u);
        EXPECT_EQ(drawn[0].accepted, acceptSecond);
        EXPECT_TRUE(drawn[0].takeCursor);
        EXPECT_NEAR(drawn[0].node.getX(), 3, 1e-9);
        EXPECT_NEAR(drawn[0].node.getY(), acceptSecond ? 1 : 0, 1e-9);
    }
}

// INT_MAX is asked of an empty path and would overflow in a check that adds one to the index. With
// two nodes, 2 is the first index outside and -1 fails in the same way.
TEST_F(Input, NodesOutsideTheCountAreOutOfRange) {
    UserPath path;
    EXPECT_THROW(path.getNode(INT_MAX), std::out_of_range);
    input().queue({Step::click(0, 0), Step::click(1, 0)});
    ASSERT_TRUE(path.inputLine(false));
    EXPECT_THROW(path.getNode(5), std::out_of_range);
    EXPECT_THROW(path.getNode(2), std::out_of_range);
    try {
        path.getNode(-1);
        // Reached only if getNode returned; any other exception type would leave the test through
        // the handler below.
        ADD_FAILURE();
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "");
    }
}

// Deleting the current path must clear current(), which would otherwise point at freed memory and
// keep every other path from starting. A refused beginInput does not spoil a path: the same object
// succeeds once the input is free.
TEST_F(Input, APathDestroyedWhileCurrentReleasesTheInput) {
    auto* path = new UserPath;
    ASSERT_TRUE(path->beginInput());
    EXPECT_EQ(UserPath::current(), path);
    UserPath other;
    EXPECT_FALSE(other.beginInput());
    delete path;
    EXPECT_EQ(UserPath::current(), nullptr);
    EXPECT_TRUE(other.beginInput());
    other.endInput();
    EXPECT_EQ(UserPath::current(), nullptr);
}
