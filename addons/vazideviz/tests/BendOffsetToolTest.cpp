// Bend and Offset through the stand-in: a level section-profile member of length 4 from the origin
// along x, the click scripted, the sagittas and end offsets written to every selected member.
#include "EditToolFixture.h"

namespace vazideviztest {
namespace {

// The built-in extrusion along a path.
constexpr std::int32_t kExtrusionPart = 2;

class BendOffsetTest : public EditToolTest {
protected:
    void SetUp() override {
        EditToolTest::SetUp();
        part_ = addPart("Section Profile", sectionProfilePart());
    }
    hostapi::Guid profile(CadPoint at = CadPoint(0, 0, 0), double angle = 0.0, double length = 4.0) {
        return member(at, angle, length, part_, "SECT-001");
    }
    void setParameters(const hostapi::Guid& guid, const std::vector<std::pair<std::string, double>>& values) {
        for (const auto& [name, v] : values)
            for (standin::PartParameter& p : *elements().parameters(guid))
                if (p.name == name)
                    p.values.assign(1, v);
    }
    // The lines drawn in the last feedback call.
    int linesOfLastFeedback() const {
        int n = 0;
        for (const standin::RubberLineEntry& e : host_->input().rubberLines())
            n += e.feedbackCall == host_->input().feedbackCalls() ? 1 : 0;
        return n;
    }

    std::int32_t part_ = 0;
};

TEST_F(BendOffsetTest, TheClickSetsTheSideSagittaAndKeepsTheOther) {
    struct Case {
        double x, y;
        double vPath;
        double hPath;
        bool stretchy;
    } cases[] = {
        {2.0, 1.0, 0.3, 1.0, false},       // through the arc's top
        {3.0, 0.0, 0.3, 0.0, false},       // on the chord
        {3.0, 0.0, 0.0, 0.0, true},        // straight again
        {0.0005, 0.0005, 0.0, 2.0, false}, // at the start: the half circle to the left
        {3.9995, 0.0, 0.0, -2.0, false},   // at the end: the half circle to the right
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y << " v " << c.vPath);
        host_->input().reset();
        const hostapi::Guid m = profile();
        setParameters(m, {{"vPath", c.vPath}});
        select({m});
        host_->input().queue(Step::click(c.x, c.y));
        EXPECT_EQ(choose(kBendItem), 0);
        EXPECT_NEAR(value(m, "hPath"), c.hPath, 1e-9);
        EXPECT_NEAR(value(m, "vPath"), c.vPath, 1e-9);
        EXPECT_EQ(value(m, "isStretchy"), c.stretchy ? 1.0 : 0.0);
        EXPECT_EQ(host_->input().inputRequests().back().prompt, "Click to set the curvature");
        // The arc as 36 chords; a cursor on the chord gives the straight chord.
        EXPECT_EQ(linesOfLastFeedback(), c.hPath == 0.0 ? 1 : 36);
        EXPECT_EQ(host_->undoSteps().back().name, "Bend");
        EXPECT_EQ(selected(), std::vector<hostapi::Guid>{m});
    }
}

TEST_F(BendOffsetTest, EveryMemberTakesTheFirstMembersGeometry) {
    const hostapi::Guid first = profile(), second = profile(CadPoint(5, 5, 0), 1.0, 2.0);
    select({first, second});
    host_->input().queue(Step::click(2.0, 1.0));
    EXPECT_EQ(choose(kBendItem), 0);
    EXPECT_NEAR(value(first, "hPath"), 1.0, 1e-9);
    EXPECT_NEAR(value(second, "hPath"), 1.0, 1e-9);

    host_->input().queue(Step::click(5.0, 0.5));
    EXPECT_EQ(choose(kOffsetItem), 0);
    EXPECT_NEAR(value(first, "hEnd"), 0.5, 1e-9);
    EXPECT_NEAR(value(second, "hEnd"), 0.5, 1e-9);
    EXPECT_EQ(undoNames(), (std::vector<std::string>{"Bend", "Offset"}));
}

TEST_F(BendOffsetTest, ExtrusionsAlongPathsAreRefusedWithTheMessage) {
    const hostapi::Guid extrusion = place(kExtrusionPart);
    ASSERT_TRUE(timber<Profiled>(extrusion));
    for (std::int32_t item : {kBendItem, kOffsetItem}) {
        select({extrusion});
        EXPECT_EQ(choose(item), 0);
        ASSERT_FALSE(host_->alerts().empty());
        EXPECT_EQ(host_->alerts().back().largeText, "This tool only works on objects with a constant cross-sectional "
                                                    "profile. Please select one or more objects of this type and try "
                                                    "again");
    }
    EXPECT_EQ(host_->alerts().size(), 2u);
    EXPECT_TRUE(host_->undoSteps().empty());
    EXPECT_TRUE(host_->input().inputRequests().empty());
}

TEST_F(BendOffsetTest, TheEndClickSetsTheSideOffsetAndKeepsTheVerticalOne) {
    struct Case {
        double x, y;
        double hEnd;
    } cases[] = {{5.0, 0.5, 0.5}, {6.0, 0.0, 0.0}, {4.0, 0.0, 0.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        const hostapi::Guid m = profile();
        setParameters(m, {{"hEnd", 0.3}, {"vEnd", 0.2}});
        select({m});
        host_->input().queue(Step::click(c.x, c.y));
        EXPECT_EQ(choose(kOffsetItem), 0);
        EXPECT_NEAR(value(m, "hEnd"), c.hEnd, 1e-9);
        EXPECT_NEAR(value(m, "vEnd"), 0.2, 1e-9);
        EXPECT_EQ(value(m, "isStretchy"), 0.0); // untouched
        EXPECT_EQ(host_->input().inputRequests().back().prompt, "Click to set the new position of the end");
        EXPECT_EQ(host_->undoSteps().back().name, "Offset");
        EXPECT_EQ(selected(), std::vector<hostapi::Guid>{m});
    }
}

TEST_F(BendOffsetTest, InASectionTheClickSetsTheVerticalSagittaAndKeepsTheSideOne) {
    const hostapi::Guid m = profile();
    ASSERT_TRUE(section(0.0));
    elements().showModelIn({hostapi::dbkind::Section, kSection});
    select({imageOf(m)});
    // The view's x runs along the member, its y is the height.
    host_->input().queue(Step::click(2.0, 1.0));
    EXPECT_EQ(choose(kBendItem), 0);
    EXPECT_NEAR(value(m, "vPath"), 1.0, 1e-9);
    EXPECT_NEAR(value(m, "hPath"), 0.5, 1e-9);
    EXPECT_EQ(selected(), std::vector<hostapi::Guid>{imageOf(m)});
}

TEST_F(BendOffsetTest, AnInclinedMembersEndMovesInThePlaneSquareToItsAxis) {
    // Inclined by 30 degrees: the end lies at (4 cos 30, 0, -2); a click 0.1 past it in x and 0.5 aside
    // lies in the plane through the end square to the axis, 0.1 / sin 30 above the axis.
    const double incline = std::numbers::pi / 6.0;
    const hostapi::Guid m = profile();
    setParameters(m, {{"incline", incline}});
    select({m});
    host_->input().queue(Step::click(4.0 * std::cos(incline) + 0.1, 0.5));
    EXPECT_EQ(choose(kOffsetItem), 0);
    EXPECT_NEAR(value(m, "hEnd"), 0.5, 1e-9);
    EXPECT_NEAR(value(m, "vEnd"), 0.2, 1e-9);
}

TEST_F(BendOffsetTest, ACancelledClickChangesNothing) {
    const hostapi::Guid m = profile();
    select({m});
    for (std::int32_t item : {kBendItem, kOffsetItem}) {
        host_->input().queue(Step::cancel());
        EXPECT_EQ(choose(item), 0);
    }
    EXPECT_TRUE(host_->undoSteps().empty());
    EXPECT_NEAR(value(m, "hPath"), 0.5, 1e-9);
}

} // namespace
} // namespace vazideviztest
