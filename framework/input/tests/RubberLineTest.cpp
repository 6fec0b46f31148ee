// Rubber lines through the stand-in: the window's drawing has 0.01 model units per pixel, so a dash
// (1 pixel) is 0.01 long and a gap (3 pixels) 0.03.
#include "InputFixture.h"

#include <cmath>
#include <numbers>

#include "input/RubberLine.h"

using namespace kestrova;
using kestrova::testing::InputFixture;

namespace {

using Rubber = InputFixture;

// One expected line in model units. The kind is 0 for a thin line and 2 for a thick one in the
// cases below.
struct Segment {
    double x0, y0, x1, y1;
    int kind;
};

// Compares count, order and coordinates. The ASSERT leaves only this helper, so a wrong count
// stops the element reads here while the calling test goes on with its next statement.
void expectSegments(const std::vector<hostapi::RubberLineRecord>& got, const std::vector<Segment>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(got[i].start.x, want[i].x0, 1e-9);
        EXPECT_NEAR(got[i].start.y, want[i].y0, 1e-9);
        EXPECT_NEAR(got[i].end.x, want[i].x1, 1e-9);
        EXPECT_NEAR(got[i].end.y, want[i].y1, 1e-9);
        EXPECT_EQ(got[i].kind, want[i].kind);
    }
}

} // namespace

// A dash and a gap make a period of 0.04, so a length of 0.1 gets dashes starting at 0, 0.04 and
// 0.08. A length of 0.009 has no room for a whole dash: nothing is drawn, yet drawLine still
// returns true.
TEST_F(Rubber, LinesAreSolidOrDashedInWindowPixels) {
    struct Case {
        const char* name;
        bool thick, dashed;
        double length;
        std::vector<Segment> segments;
    };
    const std::vector<Case> cases = {
        {"dashed", false, true, 0.1, {{0, 0, 0.01, 0, 0}, {0.04, 0, 0.05, 0, 0}, {0.08, 0, 0.09, 0, 0}}},
        {"dashed, thick", true, true, 0.05, {{0, 0, 0.01, 0, 2}, {0.04, 0, 0.05, 0, 2}}},
        {"dashed, shorter than a dash", false, true, 0.009, {}},
        {"solid", false, false, 0.1, {{0, 0, 0.1, 0, 0}}},
        {"solid, thick", true, false, 0.1, {{0, 0, 0.1, 0, 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // lines() keeps growing through the test, so this count marks where the case's own lines
        // start.
        const std::size_t before = lines().size();
        EXPECT_TRUE(RubberLine(c.thick, c.dashed).drawLine(Line(CadPoint(0, 0, 0), CadPoint(c.length, 0, 0))));
        const auto all = lines();
        expectSegments({all.begin() + std::ptrdiff_t(before), all.end()}, c.segments);
    }
}

// The walk goes down in y with x fixed at 1: dashes from 1 to 0.99 and from 0.96 to 0.95. The
// second dash ends exactly at the line's end and is still drawn.
TEST_F(Rubber, ADashedLineWalksAlongItsOwnDirection) {
    EXPECT_TRUE(RubberLine(false, true).drawLine(Line(CadPoint(1, 1, 0), CadPoint(1, 0.95, 0))));
    expectSegments(lines(), {{1, 1, 1, 0.99, 0}, {1, 0.96, 1, 0.95, 0}});
}

// In model units the dash is 1 and the gap 3, so a length of 10 gets dashes starting at 0, 4 and
// 8.
TEST_F(Rubber, WithoutPixelSizeADashIsOneModelUnit) {
    // No window drawing; then a window whose pixel size the host refuses: both walk in model units.
    for (const char* refused : {"GWIN", "PTOC"}) {
        SCOPED_TRACE(refused);
        host.injector().failAlways("request", refused);
        const std::size_t before = lines().size();
        EXPECT_TRUE(RubberLine(false, true).drawLine(Line(CadPoint(0, 0, 0), CadPoint(10, 0, 0))));
        const auto all = lines();
        expectSegments({all.begin() + std::ptrdiff_t(before), all.end()},
                       {{0, 0, 1, 0, 0}, {4, 0, 5, 0, 0}, {8, 0, 9, 0, 0}});
        // Without this the second pass would run with both requests refused instead of the second
        // alone.
        host.injector().clear();
    }
}

TEST_F(Rubber, ArcsAreChordsAndDashedArcsFewerOfThem) {
    // Radius 1 about the origin from (1, 0).
    EXPECT_TRUE(
        RubberLine(false, false).drawArc(CadArc(CadPoint(0, 0, 0), 1.0, std::numbers::pi, 0.0, Vector3(0, 0, 1))));
    auto solid = lines();
    ASSERT_EQ(solid.size(), 36u);
    EXPECT_NEAR(solid.front().start.x, 1.0, 1e-9);
    EXPECT_NEAR(solid.back().end.x, -1.0, 1e-9);
    // A sweep of pi in 36 chords gives 5 degrees each, so index 17, the eighteenth chord, ends at
    // 90 degrees.
    EXPECT_NEAR(solid[17].end.y, 1.0, 1e-9); // the chords split the sweep evenly

    // 20 pixels long: 5 dash-and-gap periods, so 5 chords, each carrying one dash.
    EXPECT_TRUE(RubberLine(false, true).drawArc(CadArc(CadPoint(0, 0, 0), 1.0, 0.2, 0.0, Vector3(0, 0, 1))));
    auto dashed = lines();
    ASSERT_EQ(dashed.size(), 36u + 5u);
    for (std::size_t i = 36; i < dashed.size(); ++i)
        EXPECT_NEAR(std::hypot(dashed[i].end.x - dashed[i].start.x, dashed[i].end.y - dashed[i].start.y), 0.01, 1e-9);

    // 11 pixels: fewer than 3 periods, nothing.
    EXPECT_TRUE(RubberLine(false, true).drawArc(CadArc(CadPoint(0, 0, 0), 1.0, 0.11, 0.0, Vector3(0, 0, 1))));
    EXPECT_EQ(lines().size(), 36u + 5u);
}

// A sweep of 1e-6 is drawn as one straight line, while 1e-4 already makes an arc of 36 chords.
TEST_F(Rubber, EdgesAndPolygonsDrawFromTheLastEdge) {
    EXPECT_TRUE(RubberLine(false, false).drawEdge(CadPoint(0, 0, 0), PolyPoint(CadPoint(1, 0, 0), 1e-6, 0)));
    expectSegments(lines(), {{0, 0, 1, 0, 0}});
    EXPECT_TRUE(RubberLine(false, false).drawEdge(CadPoint(0, 0, 0), PolyPoint(CadPoint(1, 0, 0), 1e-4, 0)));
    EXPECT_EQ(lines().size(), 1u + 36u);

    for (bool closed : {true, false}) {
        SCOPED_TRACE(closed);
        CadPolygon triangle(3, 0, closed);
        for (const CadPoint& p : {CadPoint(0, 0, 0), CadPoint(1, 0, 0), CadPoint(0, 1, 0)})
            triangle.addVertex(new PolyPoint(p, 0.0, 0), kNotFound);
        const std::size_t before = lines().size();
        EXPECT_TRUE(RubberLine(false, false).drawPolygon(triangle));
        const auto all = lines();
        // Edges are drawn last to first. A closed triangle starts with the edge from (0, 1) back
        // to (0, 0); an open one leaves that edge out.
        std::vector<Segment> want = {{1, 0, 0, 1, 0}, {0, 0, 1, 0, 0}};
        if (closed)
            want.insert(want.begin(), {0, 1, 0, 0, 0});
        expectSegments({all.begin() + std::ptrdiff_t(before), all.end()}, want);
    }
}

TEST_F(Rubber, TheFirstRefusedLineEndsTheDrawing) {
    CadPolygon square(4, 0, true);
    for (const CadPoint& p : {CadPoint(0, 0, 0), CadPoint(1, 0, 0), CadPoint(1, 1, 0), CadPoint(0, 1, 0)})
        square.addVertex(new PolyPoint(p, 0.0, 0), kNotFound);
    host.injector().failNth("request", "DRLI", 2);
    // The second of four edges is refused, so one line is recorded, two requests are counted and
    // the remaining two edges are not tried.
    EXPECT_FALSE(RubberLine(false, false).drawPolygon(square));
    EXPECT_EQ(lines().size(), 1u);
    EXPECT_EQ(host.log().count("request", "DRLI"), 2u);
}
