// The polygon block of profile parts: the text the writer puts between the markers, the parameters
// set beside it, the section it goes into, and the two readers that turn stored blocks back into
// polygons.
#include "VazidevizFixture.h"

#include "timber/ProfileScript.h"

#include "Src/Environment/tests/CommaLocale.h"
#include "geometry/CadPolygon.h"
#include "libraryparts/ComponentSource.h"
#include "libraryparts/TypedParameters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace vazideviztest {
namespace {

// Checks the text form of a profile polygon in both directions. Vertices become a CadPolygon, the
// writer turns it into a block between two marker lines, and the readers turn text back into a
// polygon to compare. Many tests write, read and write again and want the same text, because a
// stored part may be rewritten any number of times and must not drift. In memory a sweep is in
// radians on the vertex where its edge ends; in the block it is in degrees on the row where the
// edge starts.
std::string str(const String& text) {
    return text.getText();
}

// A positive sweep runs counter-clockwise and 0 is a straight edge, so three numbers are needed
// only for an arc.
struct Vertex {
    double x, y, sweep = 0.0;
};

CadPolygon polygonOf(const std::vector<Vertex>& vertices, bool closed = true) {
    CadPolygon polygon(0, 0, closed);
    for (const Vertex& v : vertices)
        polygon.push_back(new PolyPoint(CadPoint(v.x, v.y, 0.0), v.sweep, 0));
    return polygon;
}

// addHole with null appends an empty hole, which is filled here. The polygon keeps the hole; the
// pointer is only for reaching it.
CadPolygon* holeOf(CadPolygon& polygon, const std::vector<Vertex>& vertices) {
    CadPolygon* hole = polygon.addHole(nullptr);
    for (const Vertex& v : vertices)
        hole->push_back(new PolyPoint(CadPoint(v.x, v.y, 0.0), v.sweep, 0));
    return hole;
}

std::vector<Vertex> verticesOf(const CadPolygon& contour) {
    std::vector<Vertex> out;
    for (int i = 0; i < contour.getVertexCount(); ++i)
        out.push_back({contour.vertexAt(i).x, contour.vertexAt(i).y, contour.vertexAt(i).sweep});
    return out;
}

void expectVertices(const CadPolygon& contour, const std::vector<Vertex>& expected) {
    const std::vector<Vertex> got = verticesOf(contour);
    // ASSERT leaves only this helper, which keeps the loop below inside both lists; the calling
    // test goes on.
    ASSERT_EQ(got.size(), expected.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_NEAR(got[i].x, expected[i].x, 1e-9) << "vertex " << i;
        EXPECT_NEAR(got[i].y, expected[i].y, 1e-9) << "vertex " << i;
        EXPECT_NEAR(got[i].sweep, expected[i].sweep, 1e-9) << "vertex " << i;
    }
}

// Spelled out here, so a change to the marker text the writer looks for makes these tests fail.
// Parts already stored carry this text.
const std::string Start = "!MORVIA_PROFILE_START";
const std::string End = "!MORVIA_PROFILE_END";

class ProfileScript : public VazidevizTest {
protected:
    // A profile part with the three sized parameters, its block in the master script (or the 3D
    // script for version 2).
    static void makePart(ObjectSource& part, int version = 3) {
        part.addParameter(new BooleanParameter(String("canResizeProfile"), String(), true, 0, 1, 1, false));
        part.addParameter(new LengthParameter(String("profWide"), 1.0));
        part.addParameter(new LengthParameter(String("profDeep"), 1.0));
        if (version != 0)
            part.addParameter(new IntegerParameter(String("morvia_version"), String(), short(version), 0, 1, 1, false));
        const std::string script = "x = 1\n" + Start + " old\nold block\n" + End + "\ny = 2\n";
        if (version == 2)
            part.set3DScript(script.c_str());
        else
            part.setMasterScript(script.c_str());
    }
    static std::string blockOf(const std::string& script) {
        const auto s = script.find(Start), e = script.find(End);
        return s == std::string::npos || e == std::string::npos ? std::string("<none>")
                                                                : script.substr(s + Start.size(), e - s - Start.size());
    }
    // Takes the polygon by value, so that a const one can be passed although makeProfileBlock
    // wants one it may change.
    static std::string blockFor(CadPolygon polygon, int type) {
        String block;
        double w = 0, d = 0;
        EXPECT_TRUE(makeProfileBlock(polygon, type, block, w, d));
        return str(block);
    }
    static double realOf(ObjectSource& part, const char* name) {
        return dynamic_cast<RealParameter*>(part.findParameter(String(name)))->getValue(0, 0);
    }
};

TEST_F(ProfileScript, TheRectangleBlockIsWrittenOnceBetweenTheMarkersWithItsSizes) {
    ObjectSource part;
    makePart(part);
    CadPolygon rectangle = polygonOf({{0, 0}, {0.2, 0}, {0.2, 0.1}, {0, 0.1}});
    // Each row holds x, y, sweep and status, and the last row has no comma behind it. Width is the
    // extent along y, 0.1, and depth the one along x, 0.2.
    const std::string expected =
        "\n\t\tnHoles = 0\n\t\tprofWideOrig = 0.1\n\t\tprofDeepOrig = 0.2\n\t\t\t!Main polygon\n"
        "\t\tput 4\n\t\tput 0, 0, 0, 0,\n\t\t\t0.2, 0, 0, 0,\n\t\t\t0.2, 0.1, 0, 0,\n"
        "\t\t\t0, 0.1, 0, 0\n\t\t\t!End of polygon\n";
    ASSERT_TRUE(writeProfileScript(part, SectionProfile, rectangle));
    EXPECT_EQ(str(part.getMasterScript()), "x = 1\n" + Start + expected + End + "\ny = 2\n");
    EXPECT_DOUBLE_EQ(realOf(part, "profWide"), 0.1);
    EXPECT_DOUBLE_EQ(realOf(part, "profDeep"), 0.2);
    EXPECT_FALSE(dynamic_cast<BooleanParameter*>(part.findParameter(String("canResizeProfile")))->getValue(0, 0));

    // A second write must replace the first block. Its numbers are 0.3 and 0.1, so any "0.2," left
    // over would come from the old one.
    CadPolygon wider = polygonOf({{0, 0}, {0.3, 0}, {0.3, 0.1}, {0, 0.1}});
    ASSERT_TRUE(writeProfileScript(part, SectionProfile, wider));
    const std::string script = str(part.getMasterScript());
    EXPECT_EQ(blockOf(script), blockFor(polygonOf({{0, 0}, {0.3, 0}, {0.3, 0.1}, {0, 0.1}}), SectionProfile));
    EXPECT_EQ(script.find(Start), script.rfind(Start));
    EXPECT_EQ(script.find("0.2,"), std::string::npos);
}

TEST_F(ProfileScript, NumbersAreRoundedToSixDigitsWithAPointInAnyLocale) {
    // One triangle carries every number: its arc edge sweeps a quarter turn clockwise.
    const CadPolygon triangle = polygonOf({{0.075, 2}, {0.1234567, 12.345678}, {0, 0, -std::numbers::pi / 2}}, false);
    // The -90 stands on the second row although the sweep was given on the third vertex: a row
    // carries the sweep of the edge leaving it. The zero before the point counts as a digit, so
    // 0.1234567 becomes 0.12346 while 12.345678 becomes 12.3457.
    const std::string expected = "\t\tput 0.075, 2, 0, 0,\n\t\t\t0.12346, 12.3457, -90, 0,\n";
    EXPECT_NE(blockFor(triangle, ElevationProfile).find(expected), std::string::npos)
        << blockFor(triangle, ElevationProfile);
    kestrova::testing::CommaLocale comma;
    // Without a locale that really uses a decimal comma the check below would prove nothing, so
    // the test stops here.
    ASSERT_TRUE(comma.active());
    EXPECT_NE(blockFor(triangle, ElevationProfile).find(expected), std::string::npos);
}

TEST_F(ProfileScript, SizesOrientationAndOpenOutlines) {
    // The shape lies between y = 0.05 and y = 0.15. A lathe measures from the axis at y = 0 and
    // gets 0.15; the other types take the shape's own extent, 0.1.
    const CadPolygon raised = polygonOf({{0, 0.05}, {0.2, 0.05}, {0.2, 0.15}, {0, 0.15}});
    EXPECT_NE(blockFor(raised, LatheProfile).find("profWideOrig = 0.15\n"), std::string::npos);
    for (int type : {ElevationProfile, SectionProfile, PolyExtrusionProfile})
        EXPECT_NE(blockFor(raised, type).find("profWideOrig = 0.1\n"), std::string::npos) << type;

    // An open outline keeps its order and writes -1 holes.
    const std::string open = blockFor(polygonOf({{1, 0}, {0, 0}, {0, 1}}, false), SectionProfile);
    EXPECT_NE(open.find("nHoles = -1\n"), std::string::npos);
    EXPECT_NE(open.find("put 1, 0, 0, 0,\n\t\t\t0, 0, 0, 0,\n\t\t\t0, 1, 0, 0\n"), std::string::npos) << open;

    // A clockwise outline with a counter-clockwise hole: written the other way round each.
    CadPolygon clockwise = polygonOf({{0, 0}, {0, 4}, {4, 4}, {4, 0}});
    holeOf(clockwise, {{1, 1}, {2, 1}, {2, 2}, {1, 2}});
    const std::string text = blockFor(clockwise, SectionProfile);
    EXPECT_NE(text.find("nHoles = 1\n"), std::string::npos);
    EXPECT_NE(text.find("\t\t\t!Hole 1\n\t\tput 4\n"), std::string::npos) << text;
    CadPolygon back;
    ASSERT_TRUE(parseProfileText(String(text.c_str()), back));
    // Orientation 2 is counter-clockwise and 1 is clockwise. The writer gives outlines the first
    // and holes the second, whatever order the vertices came in.
    EXPECT_EQ(back.getOrientation(), 2);
    ASSERT_EQ(back.getHoleCount(), 1);
    EXPECT_EQ(back.getHole(0)->getOrientation(), 1);
}

TEST_F(ProfileScript, AContourWhoseAreaSignRoundingDecidesKeepsItsOrderAndWritesAgainAlike) {
    // Coordinates about 2.2e31 apart by steps of 1e25: the area's sign is rounding's, and the contour
    // turned the other way gave the same sign, so its block read back was turned again.
    const auto big = [](int x, int y) { return Vertex{2.22e31 + x * 1e25, 2.22e31 + y * 1e25}; };
    const std::vector<std::vector<Vertex>> contours = {
        {big(196, 502), big(588, 218), big(31, 621), big(151, 515), big(836, 279)},
        {big(620, 366), big(266, 628), big(393, 835), big(540, 89)},
        {big(350, 52), big(361, 867), big(346, 78), big(361, 799)},
    };
    for (std::size_t c = 0; c < contours.size(); ++c) {
        const std::string first = blockFor(polygonOf(contours[c]), SectionProfile);
        CadPolygon back;
        ASSERT_TRUE(parseProfileText(String(first.c_str()), back)) << c;
        EXPECT_EQ(blockFor(back, SectionProfile), first) << c;
    }
}

TEST_F(ProfileScript, AVertexIsSmoothWhenItsEdgesMeetWithinATenthOfADegree) {
    struct Case {
        double kinkDegrees;
        const char* status;
    };
    for (const Case c : {Case{0.0, "2"}, Case{0.05, "2"}, Case{0.2, "0"}}) {
        // A straight edge into (1, 0), then a half circle leaving it along +x to (1, 2).
        const double dy = -std::tan(c.kinkDegrees * std::numbers::pi / 180.0);
        const CadPolygon shape = polygonOf({{0, dy}, {1, 0}, {1, 2, std::numbers::pi}, {0, 2}});
        const std::string text = blockFor(shape, SectionProfile);
        EXPECT_NE(text.find("\t\t\t1, 0, 180, " + std::string(c.status) + ",\n"), std::string::npos)
            << c.kinkDegrees << "\n"
            << text;
    }
}

TEST_F(ProfileScript, TheSectionFollowsTheVersionAndAMissingMarkerChangesNothing) {
    // Version 2 keeps its block in the 3D script, so the master script must stay empty. Without a
    // version parameter the block goes to the master script, as for version 3.
    ObjectSource old;
    makePart(old, 2);
    CadPolygon square = polygonOf({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    ASSERT_TRUE(writeProfileScript(old, SectionProfile, square));
    EXPECT_NE(str(old.get3DScript()).find("put 4"), std::string::npos);
    EXPECT_EQ(str(old.getMasterScript()), "");

    ObjectSource unversioned;
    makePart(unversioned, 0);
    ASSERT_TRUE(writeProfileScript(unversioned, SectionProfile, square));
    EXPECT_NE(str(unversioned.getMasterScript()).find("put 4"), std::string::npos);

    // The first script has no end marker; the second has both, but in the wrong order. In either
    // case there is no block to replace, so the call fails and leaves the script as it was.
    for (const char* script :
         {"a\n!MORVIA_PROFILE_START\nold\n", "a\n!MORVIA_PROFILE_END\nold\n!MORVIA_PROFILE_START\n"}) {
        ObjectSource broken;
        makePart(broken);
        broken.setMasterScript(script);
        EXPECT_FALSE(writeProfileScript(broken, SectionProfile, square)) << script;
        EXPECT_EQ(str(broken.getMasterScript()), script);
    }
    CadPolygon empty;
    // This part took a block just above, so the refusal comes from the polygon without vertices.
    EXPECT_FALSE(writeProfileScript(unversioned, SectionProfile, empty));
}

TEST_F(ProfileScript, ReaderAGivesBackWhatTheWriterWrote) {
    // An outline with an arc (sweep on its end vertex, the closing edge's on vertex 0) and a hole.
    CadPolygon shape = polygonOf({{0, 0, -std::numbers::pi / 3}, {4, 0}, {4, 3, std::numbers::pi / 4}, {0, 3}});
    holeOf(shape, {{1, 1}, {1, 2}, {2, 2}, {2, 1}});
    const CadPolygon original = shape;
    CadPolygon back;
    ASSERT_TRUE(parseProfileText(String(blockFor(shape, SectionProfile).c_str()), back));
    EXPECT_TRUE(back.isClosed());
    expectVertices(back, verticesOf(original));
    ASSERT_EQ(back.getHoleCount(), 1);
    expectVertices(*back.getHole(0), verticesOf(*original.getHole(0)));

    const std::string open = blockFor(polygonOf({{1, 0}, {0, 0}, {0, 1}}, false), SectionProfile);
    // The polygon still holds the previous outline and its hole. Exactly three vertices are
    // expected, so the reader must start afresh instead of appending.
    ASSERT_TRUE(parseProfileText(String(open.c_str()), back));
    EXPECT_FALSE(back.isClosed());
    expectVertices(back, {{1, 0}, {0, 0}, {0, 1}});
}

TEST_F(ProfileScript, ReaderARefusesTextsWithoutItsParts) {
    // The smallest text accepted: hole count, vertex count and rows. Markers, tabs and comment
    // lines are not needed. The refused texts lack the put lines, the hole count and half a row,
    // in that order.
    const std::string good = "nHoles = 0\nput 3\nput 0, 0, 0, 0,\n1, 0, 0, 0,\n0, 1, 0, 0\n";
    CadPolygon polygon;
    ASSERT_TRUE(parseProfileText(String(good.c_str()), polygon));
    EXPECT_EQ(polygon.getVertexCount(), 3);
    for (const char* text :
         {"nHoles = 0\n0, 0, 0, 0,\n1, 0, 0, 0,\n0, 1, 0, 0\n", "put 3\nput 0, 0, 0, 0,\n1, 0, 0, 0,\n0, 1, 0, 0\n",
          "nHoles = 0\nput 3\nput 0, 0, 0, 0,\n1, 0,\n0, 1, 0, 0\n"})
        EXPECT_FALSE(parseProfileText(String(text), polygon)) << text;
}

TEST_F(ProfileScript, ReaderBReadsStatusCodesAndArcs) {
    CadPolygon polygon;
    // Five groups of x, y and status give four vertices: the one with status -1 only closes the
    // contour and repeats the start.
    ASSERT_TRUE(parseProfileStatusText(String("put 0, 0, 1, 1, 0, 1, 1, 1, 1, 0, 1, 1, 0, 0, -1"), polygon));
    EXPECT_TRUE(polygon.isClosed());
    EXPECT_EQ(polygon.getHoleCount(), 0);
    expectVertices(polygon, {{0, 0}, {1, 0}, {1, 1}, {0, 1}});

    // Centre (0, 0), then a quarter arc from (1, 0): its end (0, 1) with the arc's sweep.
    ASSERT_TRUE(parseProfileStatusText(String("PUT 0, 0, 1,\n\t1, 0, 1,\n 0, 0, 900, 0, 90, 4000\n"), polygon));
    EXPECT_FALSE(polygon.isClosed());
    expectVertices(polygon, {{0, 0}, {1, 0}, {0, 1, std::numbers::pi / 2}});

    // Eight numbers do not fill groups of three, so the text is refused; the next one has no put.
    EXPECT_FALSE(parseProfileStatusText(String("put 0, 0, 1, 1, 0, 1, 1, 1"), polygon));
    EXPECT_FALSE(parseProfileStatusText(String("0, 0, 1, 1, 0, 1, 1, 1, 1"), polygon));
}

TEST_F(ProfileScript, AnOutlineEnclosingNoAreaIsWrittenAgainTheSame) {
    // Back and forth along one edge, then an arc of no radius: no area, so no direction to turn it to.
    CadPolygon polygon;
    ASSERT_TRUE(
        parseProfileStatusText(String("put 0, 0, 0, 1, 0, 1, 0, 0, 0, 0, 0, 900, 0, 90, 4000, 0, 0, -1"), polygon));
    const std::string block = blockFor(polygon, SectionProfile);
    CadPolygon back;
    ASSERT_TRUE(parseProfileText(String(block.c_str()), back));
    EXPECT_EQ(blockFor(back, SectionProfile), block);

    // A sweep the number form rounds (123456.789 degrees is written 123457): the sizes are the written arc's.
    const CadPolygon arc = polygonOf({{0, 0}, {1, 0, 123456.789 * std::numbers::pi / 180}, {1, 1}, {0, 1}});
    const std::string rounded = blockFor(arc, SectionProfile);
    ASSERT_TRUE(parseProfileText(String(rounded.c_str()), back));
    EXPECT_EQ(blockFor(back, SectionProfile), rounded);

    // A hole without vertices (two closing codes in a row) is no contour and is not written.
    CadPolygon square = polygonOf({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    const std::string alone = blockFor(square, SectionProfile);
    // The block must equal the one without any hole, so the empty hole is left out of nHoles as
    // well as out of the rows.
    square.addHole(nullptr);
    EXPECT_EQ(blockFor(square, SectionProfile), alone);
}

TEST_F(ProfileScript, ARewriteMovesAnElevationToTheOriginAndASectionByTheOffset) {
    ObjectSource part;
    makePart(part);
    CadPolygon square = polygonOf({{2, 3}, {3, 3}, {3, 4}, {2, 4}});
    ASSERT_TRUE(writeProfileScript(part, ElevationProfile, square));
    // For an elevation x and y are results: the corner at (2, 3) moves to the origin, so the 9s
    // are replaced by -2 and -3. z is not touched.
    CadPoint offset(9, 9, 7);
    ASSERT_TRUE(rewriteProfileScript(part, ElevationProfile, offset));
    EXPECT_DOUBLE_EQ(offset.x, -2);
    EXPECT_DOUBLE_EQ(offset.y, -3);
    EXPECT_DOUBLE_EQ(offset.z, 7);
    String text;
    ASSERT_TRUE(readProfileText(part, text));
    EXPECT_NE(str(text).find("put 0, 0, 0, 0,"), std::string::npos) << str(text);

    // For a section the shift is an input. The stored block already starts at the origin from the
    // step before, so its first row becomes 1, 2. The y of the shift is set to 0 by the call, so a
    // caller that needs it again must keep a copy.
    CadPoint shift(1, 2, 0);
    ASSERT_TRUE(rewriteProfileScript(part, SectionProfile, shift));
    EXPECT_DOUBLE_EQ(shift.y, 0);
    ASSERT_TRUE(readProfileText(part, text));
    EXPECT_NE(str(text).find("put 1, 2, 0, 0,"), std::string::npos) << str(text);

    ObjectSource blank;
    // A part without markers reads as success with no text, and the text left from the last read
    // must be cleared. Rewriting such a part fails, since there is no polygon to move.
    EXPECT_TRUE(readProfileText(blank, text));
    EXPECT_TRUE(text.isEmpty());
    EXPECT_FALSE(rewriteProfileScript(blank, SectionProfile, shift));
}

} // namespace
} // namespace vazideviztest
