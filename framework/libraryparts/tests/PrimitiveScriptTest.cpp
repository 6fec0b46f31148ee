// GDL script text of the 2D primitives and the attribute binding, written through a DataBufferOut over
// a String as a product writing a library part's 2D script would.
#include <cmath>
#include <functional>
#include <limits>
#include <numbers>
#include <vector>

#include "Src/Environment/DataBufferOut.h"
#include "Src/Environment/NumberText.h"
#include "libraryparts/PrimitiveArc.h"
#include "libraryparts/PrimitiveHatch.h"
#include "libraryparts/PrimitiveLine.h"
#include "libraryparts/PrimitivePoint.h"
#include "libraryparts/PrimitiveText.h"
#include "libraryparts/ScriptAttributeBinding.h"
#include "libraryparts/TypedParameters.h"
#include "libraryparts/tests/ParameterFixture.h"
#include "model/Fill.h"
#include "model/Finish.h"
#include "model/Pen.h"
#include "standin/ElementDatabaseAreas.h"

using namespace kestrova;
using kestrova::testing::text;

namespace {

// Pins down the exact script text that 2D primitives and attribute statements produce, including
// the cases where nothing may be written. The helpers of the fixture run a writer over a String
// and return its text, with the writer's answer on request. A ScriptAttributeBinding passed from
// call to call remembers what was written last, so the order of calls within a test decides which
// pen, line type or fill lines appear. Expected texts are compared whole or by their tail, which
// makes spaces, tabs and line ends part of the contract.
constexpr double Pi = std::numbers::pi;

// Holds no state of its own: primitives, bindings and target lists are created in the tests, so
// what carries over between two calls is visible there.
class Script : public kestrova::testing::ParameterTest {
protected:
    // The text a writer produced, and its answer.
    template <class Write> std::string written(Write write, bool* answer = nullptr) {
        // The buffer writes into target, so target is declared first and outlives it.
        String target;
        DataBufferOut out(&target);
        const bool result = write(out);
        // Text may still sit in the buffer at this point; without the flush the String could be
        // read incomplete.
        out.flush();
        if (answer)
            *answer = result;
        return text(target);
    }
    // By default there is no binding, so only the geometry statement is produced; passing one adds
    // the attribute lines before it.
    std::string script2D(const Primitive& p, ScriptAttributeBinding* binding = nullptr, CadPoint offset = {},
                         std::uint16_t indent = 0, bool* answer = nullptr) {
        return written([&](DataBufferOut& out) { return p.writeScript2D(out, binding, offset, indent); }, answer);
    }
    std::string attribute(const Attribute& a, ScriptAttributeBinding& binding, int slot, bool onlyIfChanged = true,
                          bool asStatement = true, std::uint16_t indent = 0) {
        // The attribute writer gives no answer that is used here, so the lambda returns true to
        // fit written().
        return written([&](DataBufferOut& out) {
            writeScriptAttribute(a, out, binding, indent, slot, onlyIfChanged, asStatement);
            return true;
        });
    }
    static Pen pen(std::int16_t index) { return Pen(AttributeLink(index, Pen::TypeCode)); }
    static Fill fill(std::int16_t index) { return Fill(AttributeLink(index, Fill::TypeCode)); }
    // Materials are written by name, so a test must register the index here before it expects a
    // name in the script.
    static void addMaterial(std::int16_t index, const std::string& name) {
        hostapi::AttributeRecord record;
        record.header.typeID = Finish::TypeCode;
        record.header.index = index;
        record.header.name = name;
        standin::elementAreas().attributes.setAttribute(record);
    }
    // Builds straight edges only, since the sweep passed for each point is 0; tests that need an
    // arc set the sweep afterwards. A closed polygon is listed without repeating its first point.
    static CadPolygon polygon(std::initializer_list<std::pair<double, double>> points, bool closed = true) {
        CadPolygon p(0, 0, closed);
        for (const auto& [x, y] : points)
            p.push_back(new PolyPoint(CadPoint(x, y, 0), 0.0, 0));
        return p;
    }
};

} // namespace

TEST_F(Script, NumbersAreRoundedToTheStepAndWrittenInTheGeneralFormat) {
    // Two reductions apply in turn: rounding to a step of 0.00001, then six significant digits. So
    // 0.123456789 becomes 0.12346 by the step alone, while 123.456789 is cut further to 123.457. A
    // value that rounds to zero loses its sign, as -0.000004 shows.
    const struct {
        double value;
        const char* text;
    } cases[] = {{1.5, "1.5"},
                 {2, "2"},
                 {0.123456789, "0.12346"},
                 {123.456789, "123.457"},
                 {2.5e6, "2.5e+06"},
                 {0.0001, "0.0001"},
                 {0.00005, "5e-05"},
                 {0.000012, "1e-05"},
                 {-0.000004, "0"},
                 {-0.000006, "-1e-05"}};
    for (const auto& c : cases) {
        EXPECT_EQ(written([&](DataBufferOut& out) {
                      Primitive::writeNumber(out, c.value);
                      return true;
                  }),
                  c.text)
            << c.value;
        // Converting with the same step outside the writer must give the same text, so both routes
        // are checked against one table.
        EXPECT_EQ(text(toString(c.value, Primitive::NumberStep)), c.text) << c.value;
    }
}

TEST_F(Script, PointsAndLinesWriteTheirStatementsWithTheOffset) {
    PrimitivePoint hotspot(CadPoint(1, 2, 3), 0, AttributeIndex(1), true, true);
    // The offset is added to the coordinates, 1 + 10 = 11, and the z of 3 has no place in the 2D
    // statement.
    EXPECT_EQ(script2D(hotspot, nullptr, CadPoint(10, 0, 0)), "hotspot2 11, 2\n");
    // One level of indent is one tab, and the 3D form adds the z.
    EXPECT_EQ(written([&](DataBufferOut& out) { return hotspot.writeScript3D(out, nullptr, CadPoint(), 1); }),
              "\thotspot 1, 2, 3\n");

    PrimitiveLine line(CadPoint(0, 0, 0), CadPoint(1.5, 2, 0), 0, AttributeIndex(1), AttributeIndex(1), true, true);
    EXPECT_EQ(script2D(line), "line2 0, 0, 1.5, 2\n");
    EXPECT_EQ(written([&](DataBufferOut& out) { return line.writeScript3D(out, nullptr, CadPoint(), 0); }),
              "lin_ 0, 0, 0, 1.5, 2, 0\n");

    // Write flags off: nothing, and true.
    bool answer = false;
    // The answer starts as false, so the true checked below must come from the writer: a primitive
    // switched off for a script counts as success.
    PrimitiveLine hidden(CadPoint(), CadPoint(1, 1, 0), 0, AttributeIndex(1), AttributeIndex(1), false, false);
    EXPECT_EQ(script2D(hidden, nullptr, {}, 0, &answer), "");
    EXPECT_TRUE(answer);
    EXPECT_EQ(written([&](DataBufferOut& out) { return hidden.writeScript3D(out, nullptr, CadPoint(), 0); }, &answer),
              "");
    EXPECT_TRUE(answer);
}

TEST_F(Script, ArcsAreWrittenCounterClockwiseAndFullSweepsAsCircles) {
    // A negative sweep swaps the ends: from 0 by -90 degrees is written as -90 to 0. A sweep of 0,
    // or one within 0.000001 of a full turn, becomes a circle. A ratio of 1.000005 still counts as
    // circular, while 0.5 needs the rotation and scaling, which del 2 then takes off again.
    const struct {
        double sweep;
        double ratio;
        const char* text;
    } cases[] = {
        {-Pi / 2, 1.0, "arc2 1, 2, 3, -90, 0\n"},
        {Pi / 2, 1.0, "arc2 1, 2, 3, 0, 90\n"},
        {0.0, 1.0, "circle2 1, 2, 3\n"},
        {2 * Pi - 0.000001, 1.0, "circle2 1, 2, 3\n"},
        {-2 * Pi, 1.0, "circle2 1, 2, 3\n"},
        {Pi / 2, 1.000005, "arc2 1, 2, 3, 0, 90\n"},
        {Pi / 2, 0.5, "rot2 30\nmulx 0.5\narc2 1, 2, 3, 0, 90\ndel 2\n"},
    };
    for (const auto& c : cases) {
        PrimitiveArc arc(CadArc(CadPoint(1, 2, 0), 3, c.sweep, 0.0, Vector3(0, 0, 1)), 0, AttributeIndex(1),
                         AttributeIndex(1));
        arc.axisRatio = c.ratio;
        // The angle is set in all the cases but appears only where the ratio makes the arc
        // elliptic.
        arc.axisAngle = 30; // degrees, written as held
        EXPECT_EQ(script2D(arc), c.text) << c.sweep << " " << c.ratio;
    }
}

TEST_F(Script, HostRecordsGiveThePrimitivesTheirAttributesAndGeometry) {
    hostapi::PrimitiveArcRecord arc;
    arc.header.pen = 4;
    arc.header.lineType = 2;
    arc.centre = {1, 2};
    arc.radius = 3;
    // Counter-clockwise from 90 degrees to 0 passes through 360, so the sweep is 0 - 90 + 360 =
    // 270 degrees, or 1.5 pi. With the clockwise flag the same ends give -90 degrees.
    arc.startAngle = Pi / 2;
    arc.endAngle = 0.0; // counter-clockwise that is three quarters
    arc.axisRatio = 0.5;
    arc.axisAngle = 45;
    PrimitiveArc ccw(arc, true, false);
    EXPECT_NEAR(ccw.getSweep(), 1.5 * Pi, 1e-12);
    EXPECT_EQ(ccw.getPen().index, 4);
    EXPECT_EQ(ccw.getLineType().index, 2);
    EXPECT_EQ(ccw.axisAngle, 45);
    arc.clockwise = true;
    EXPECT_NEAR(PrimitiveArc(arc, true, false).getSweep(), -0.5 * Pi, 1e-12);

    hostapi::PrimitiveHotspotRecord spot;
    spot.header.pen = 7;
    // A hotspot has no use for the record's line type: the 5 is dropped and the primitive reports
    // 1.
    spot.header.lineType = 5;
    spot.location = {3, 4};
    PrimitivePoint point(spot, true, false);
    EXPECT_EQ(point.getLineType().index, 1);
    EXPECT_EQ(point.getPen().index, 7);

    hostapi::PrimitiveTextRecord label;
    label.header.pen = 2;
    label.anchor = {5, 6};
    label.angle = 0.25;
    // The line type comes from the constructor argument, not from the record, and the text is
    // written for 2D only. The angle of 0.25 doesn't appear in the text2 statement.
    PrimitiveText t(label, String("A"), AttributeIndex(3), true);
    EXPECT_FALSE(t.writes3D);
    EXPECT_EQ(t.getLineType().index, 3);
    EXPECT_EQ(script2D(t), "text2 5, 6, \"A\"\n");
}

TEST_F(Script, TextsNeverEndTheirLiteralOrTheirStatement) {
    // A double quote can't stand inside a double-quoted literal, so the text is split there and
    // the quote is added as '\"' in single quotes. No empty literals are left around it: a lone
    // quote is written by itself. Line breaks would end the statement, so each becomes a space,
    // with \r\n counting as one break.
    const struct {
        const char* value;
        const char* text;
    } cases[] = {
        {"plain text", "\"plain text\""},
        {"", "\"\""},
        {"say \"hi\"", "\"say \" + '\"' + \"hi\" + '\"'"},
        {"\"", "'\"'"},
        {"two\r\nlines\nthree", "\"two lines three\""},
        {"a\"\nb", "\"a\" + '\"' + \" b\""},
    };
    for (const auto& c : cases) {
        PrimitiveText t(String(c.value), CadPoint(1, 2, 0), 0.5, 0, AttributeIndex(1));
        EXPECT_EQ(script2D(t), std::string("text2 1, 2, ") + c.text + "\n") << c.value;
    }
}

TEST_F(Script, WithoutABindingNoAttributeLinesAreWritten) {
    // A binding without a target list still tracks what was written; it just has no parameters to
    // refer to, so indexes appear as literals.
    ScriptAttributeBinding binding(nullptr);
    PrimitiveLine line(CadPoint(), CadPoint(1, 0, 0), 0, AttributeIndex(5), AttributeIndex(2));
    EXPECT_EQ(script2D(line), "line2 0, 0, 1, 0\n");
    EXPECT_EQ(script2D(line, &binding), "pen 5\nline_type 2\nline2 0, 0, 1, 0\n");
    // Pen and line type are unchanged since the previous call on this binding, so just the
    // geometry remains.
    EXPECT_EQ(script2D(line, &binding), "line2 0, 0, 1, 0\n");
    // A hatch line's pen is the fill pen slot: written again.
    line.hatchLine = true;
    // The slot has changed although the index is still 5, so the pen line comes back. The line
    // type has no such change and stays out.
    EXPECT_EQ(script2D(line, &binding, {}, 1), "\tpen 5\n\tline2 0, 0, 1, 0\n");
}

TEST_F(Script, LiteralPensAreWrittenOnlyWhenTheyChange) {
    ParameterList target;
    ScriptAttributeBinding binding(&target);
    // Mode -3 writes the index itself even though a parameter name is given, and the target list
    // stays empty, as the count of 0 below confirms.
    binding.setPenBinding(0, String("penA"), String(), -3);
    EXPECT_EQ(attribute(pen(5), binding, 0), "pen 5\n");
    EXPECT_EQ(attribute(pen(5), binding, 0), "");
    EXPECT_EQ(attribute(pen(6), binding, 0), "pen 6\n");
    EXPECT_EQ(target.getCount(), 0u);
    // Never written in mode -4, however it changes.
    binding.setFillBinding(String("f"), String(), -4);
    EXPECT_EQ(attribute(fill(3), binding, 0), "");
    // Turning off the only-if-changed test makes no difference in this mode.
    EXPECT_EQ(attribute(fill(4), binding, 0, false), "");
    // Inline values: the tabs and the value alone.
    EXPECT_EQ(attribute(pen(7), binding, 0, false, false, 2), "\t\t7");
    // A literal index of 0 is never written.
    EXPECT_EQ(attribute(pen(0), binding, 0, false), "");
}

TEST_F(Script, BoundPensTakeArrayRowsAndTheTargetGainsTheParameter) {
    ParameterList target;
    ScriptAttributeBinding binding(&target);
    // Mode 0 collects the pens in one array parameter: an index not yet held gets a new row, and
    // one already held is found again.
    binding.setPenBinding(0, String("contourPens"), String("Contour pens"), 0);
    EXPECT_EQ(attribute(pen(5), binding, 0), "pen contourPens[1]\n");
    EXPECT_EQ(attribute(pen(5), binding, 0), "");
    EXPECT_EQ(attribute(pen(6), binding, 0), "pen contourPens[2]\n");
    EXPECT_EQ(attribute(pen(8), binding, 0), "pen contourPens[3]\n");
    // Pen 5 was stored first, so it returns to row 1 and the array stays at three rows for the
    // pens 5, 6 and 8.
    EXPECT_EQ(attribute(pen(5), binding, 0), "pen contourPens[1]\n");
    ASSERT_EQ(target.getCount(), 1u);
    auto* pens = dynamic_cast<PenParameter*>(target.getParameter(0));
    ASSERT_NE(pens, nullptr);
    EXPECT_TRUE(pens->isArray());
    EXPECT_EQ(pens->getDim1(), 3u);
    // Rows count from 0 in the parameter but from 1 in the script, so row 1 here is what the
    // script calls contourPens[2].
    EXPECT_EQ(pens->getValue(1, 0), 6);
    // A pen of another slot makes the next slot-0 pen be written again, even the same one.
    EXPECT_EQ(attribute(pen(5), binding, 2), "pen 5\n");
    EXPECT_EQ(attribute(pen(5), binding, 0), "pen contourPens[1]\n");

    // Row 1 of an array fill parameter reads as [2]; an index of 0 is stored when bound.
    auto* fills = new FillParameter(String("fillPens"), String(), 0, 0, 2, 1, true);
    fills->putValue(3, 0, 0);
    fills->putValue(9, 1, 0);
    target.addParameter(fills);
    binding.setFillBinding(String("fillPens"), String(), 0);
    EXPECT_EQ(attribute(fill(9), binding, 0), "fill fillPens[2]\n");
    EXPECT_EQ(attribute(fill(0), binding, 0), "fill fillPens[3]\n");
}

TEST_F(Script, MaterialsAreWrittenByNameAsLiterals) {
    addMaterial(12, "Brick");
    addMaterial(13, "");
    addMaterial(14, "Br\"ick");
    ScriptAttributeBinding binding(nullptr);
    EXPECT_EQ(attribute(Finish(12), binding, 0), "material \"Brick\"\n");
    // A material with an empty name falls back to its index, written without quotes.
    EXPECT_EQ(attribute(Finish(13), binding, 0), "material 13\n");
    // A quote in a name is split in the same way as in a text primitive.
    EXPECT_EQ(attribute(Finish(14), binding, 0), "material \"Br\" + '\"' + \"ick\"\n");
    // Index 0 gives no statement at all, as with a literal pen.
    EXPECT_EQ(attribute(Finish(0), binding, 0), "");
    // The first statement of a fresh binding is always written; the same material again is not.
    binding.reset(nullptr);
    EXPECT_EQ(attribute(Finish(12), binding, 0), "material \"Brick\"\n");
    EXPECT_EQ(attribute(Finish(12), binding, 0), "");
}

TEST_F(Script, PolygonsStoreTheirVerticesAndTakeThemBack) {
    const CadPolygon square = polygon({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    PrimitivePolygon outline(square, 0, AttributeIndex(1), AttributeIndex(1));
    // Four vertices become six entries: the first vertex is repeated to close the contour, and a
    // final entry with 700 ends the polygon. At three numbers an entry, the statement has to fetch
    // 6 * 3 = 18 values back with get.
    const std::string putList = "put 0, 0, 1,\n\t1, 0, 1,\n\t1, 1, 1,\n\t0, 1, 1,\n\t0, 0, 1,\n\t0, 0, 700\n";
    EXPECT_EQ(script2D(outline), putList + "poly2_a 6, 1, 1, get(18)\n");

    outline.setFilled(true);
    outline.setFillPen(AttributeIndex(5));
    // Filling turns the 1 into 3, contour plus fill. No background pen was set, so the fill pen 5
    // stands in both places.
    EXPECT_EQ(script2D(outline), putList + "poly2_b 6, 3, 5, 5, get(18)\n");
    // A contour pen of 0 removes the contour, which turns the 3 into a 2; the stored vertices
    // don't change.
    outline.pen = AttributeIndex(0);
    EXPECT_EQ(script2D(outline), putList + "poly2_b 6, 2, 5, 5, get(18)\n");

    // An open polygon gets neither the repeated vertex nor the closing entry, so three vertices
    // are three entries and nine numbers.
    PrimitivePolygon open(polygon({{0, 0}, {2, 0}, {2, 3}}, false), 0, AttributeIndex(4), AttributeIndex(1));
    EXPECT_EQ(script2D(open), "put 0, 0, 1,\n\t2, 0, 1,\n\t2, 3, 1\npoly2_a 3, 1, 4, get(9)\n");

    // One arc edge is two entries: the centre with 901 and the sweep with 4001.
    CadPolygon rounded = polygon({{0, 0}, {2, 0}, {2, 2}, {0, 2}});
    // The sweep belongs to the edge that ends at this vertex. Half a turn between (2, 0) and (2,
    // 2) puts the centre midway, at (2, 1).
    rounded[2]->sweep = Pi; // the edge from (2, 0) to (2, 2) bulges out
    PrimitivePolygon arcs(rounded, 0, AttributeIndex(1), AttributeIndex(1));
    const std::string withArc = script2D(arcs, nullptr, {}, 1);
    EXPECT_NE(withArc.find("\t\t2, 1, 901,\n\t\t0, 180, 4001,\n"), std::string::npos) << withArc;
    // The arc adds one entry to the usual six, so the count is 7 and get fetches 21 numbers.
    EXPECT_NE(withArc.find("\tpoly2_a 7, 1, 1, get(21)\n"), std::string::npos) << withArc;

    // A polygon that fails the validity test writes nothing and answers true.
    bool answer = false;
    // The first and third edges cross in the middle, which is what makes this polygon invalid.
    PrimitivePolygon crossed(polygon({{0, 0}, {1, 1}, {1, 0}, {0, 1}}), 0, AttributeIndex(1), AttributeIndex(1));
    EXPECT_EQ(script2D(crossed, nullptr, {}, 0, &answer), "");
    EXPECT_TRUE(answer);
}

TEST_F(Script, HolesCloseEachContourWithItsFirstVertex) {
    CadPolygon withHole = polygon({{0, 0}, {4, 0}, {4, 4}, {0, 4}});
    // With a hole the contours end in -1 instead of 700. The outline gives 4 + 2 entries and the
    // triangle 3 + 2, so the statement counts 11 entries and fetches 33 numbers.
    withHole.addHole(new CadPolygon(polygon({{1, 1}, {1, 2}, {2, 2}})));
    PrimitivePolygon p(withHole, 0, AttributeIndex(1), AttributeIndex(1));
    EXPECT_EQ(script2D(p), "put 0, 0, 1,\n\t4, 0, 1,\n\t4, 4, 1,\n\t0, 4, 1,\n\t0, 0, 1,\n\t0, 0, -1,\n"
                           "\t1, 1, 1,\n\t1, 2, 1,\n\t2, 2, 1,\n\t1, 1, 1,\n\t1, 1, -1\npoly2_a 11, 1, 1, get(33)\n");
}

TEST_F(Script, HolesThatAreNotValidAreLeftOutAndTheCommasFollowTheContoursWritten) {
    // These five entries are common to all the cases; whether 700 or -1 follows depends on the
    // holes that are actually written, not on the holes the polygon has.
    const std::string outlineEntries = "put 0, 0, 1,\n\t4, 0, 1,\n\t4, 4, 1,\n\t0, 4, 1,\n\t0, 0, 1,\n";
    const std::string withTriangle = outlineEntries + "\t0, 0, -1,\n\t1, 1, 1,\n\t1, 2, 1,\n\t2, 2, 1,\n"
                                                      "\t1, 1, 1,\n\t1, 1, -1\npoly2_a 11, 1, 1, get(33)\n";
    // The lambdas capture nothing, so they convert to the plain function pointers of the table,
    // and polygon() is reachable from them because it is static.
    const auto triangle = [] { return new CadPolygon(polygon({{1, 1}, {1, 2}, {2, 2}})); };
    const auto empty = [] { return new CadPolygon(0, 0, true); };
    const auto twoPoints = [] { return new CadPolygon(polygon({{1, 1}, {2, 2}})); };
    // An empty hole alone leaves the outline as if it had none, ending in 700. Next to a triangle,
    // the hole left out must change neither the entry count of 11 nor the comma before the first
    // written hole entry, whichever comes first.
    const struct {
        const char* what;
        std::vector<CadPolygon* (*)()> holes;
        std::string text;
    } cases[] = {
        {"an empty hole alone", {empty}, outlineEntries + "\t0, 0, 700\npoly2_a 6, 1, 1, get(18)\n"},
        {"a two-point hole before a triangle", {twoPoints, triangle}, withTriangle},
        {"an empty hole after a triangle", {triangle, empty}, withTriangle},
    };
    for (const auto& c : cases) {
        CadPolygon shape = polygon({{0, 0}, {4, 0}, {4, 4}, {0, 4}});
        for (auto hole : c.holes)
            shape.addHole(hole());
        EXPECT_EQ(script2D(PrimitivePolygon(shape, 0, AttributeIndex(1), AttributeIndex(1))), c.text) << c.what;
    }
}

TEST_F(Script, PutListsOfMoreEntriesThanTheirCountHoldsAreNotWritten) {
    // An open polyline has one entry per vertex; the statements count entries in 16 bits.
    for (int entries : {65535, 65536, 65537, 70000}) {
        // Being open, the polygon adds no closing entries, so the vertex count is exactly the
        // entry count under test.
        CadPolygon line(0, 0, false);
        for (int i = 0; i < entries; ++i)
            line.push_back(new PolyPoint(CadPoint(i, 0, 0), 0.0, 0));
        PrimitivePolygon outline(line, 0, AttributeIndex(1), AttributeIndex(1));
        // The binding is there to show that a refused polygon doesn't leave pen or line type lines
        // behind either.
        ScriptAttributeBinding binding(nullptr);
        bool answer = false;
        const std::string s = script2D(outline, &binding, {}, 0, &answer);
        // 65535 is the largest 16-bit count. One more would wrap to 0, and 70000 would wrap to
        // 4464, giving a statement that disagrees with its list. The largest that fits fetches
        // 65535 * 3 = 196605 numbers.
        const bool fits = entries <= 65535;
        EXPECT_EQ(answer, fits) << entries;
        if (fits)
            EXPECT_TRUE(s.ends_with("pen 1\nline_type 1\npoly2_a 65535, 1, 1, get(196605)\n")) << s.size();
        else
            EXPECT_TRUE(s.empty()) << entries << " entries wrote " << s.size() << " bytes";
        // Called directly, the list writer refuses in the same way: it writes no text for a list
        // that is too long.
        EXPECT_EQ(written([&](DataBufferOut& out) { return outline.writePutList(out, {}, 0, true) != 0; }).empty(),
                  !fits)
            << entries;
    }
}

TEST_F(Script, ArcEntriesCountTowardsThePutListsMost) {
    // An arc edge takes two entries: arcs early or late in the list take it past the most alike, and a
    // number that is not finite after them still refuses a list that would fit.
    struct Case {
        // The line is open, so its entries are this count plus one for each arc.
        int vertices;
        std::vector<int> arcsAt;
        // Index of the vertex whose y is made infinite; -1 means that no vertex is changed.
        int notFiniteAt;
        bool fits;
    };
    const double inf = std::numeric_limits<double>::infinity();
    // 65534 vertices leave room for one arc, wherever it stands: a second makes 65536 entries.
    // 65533 vertices leave room for two. The last two cases would fit by count, with 65535 and
    // 65534 entries, and are refused for the infinite coordinate alone.
    for (const Case& c : {Case{65534, {1}, -1, true}, Case{65534, {65533}, -1, true}, Case{65534, {1, 2}, -1, false},
                          Case{65534, {2, 65533}, -1, false}, Case{65533, {9, 70}, -1, true},
                          Case{65533, {9, 70}, 65532, false}, Case{65533, {9}, 5, false}}) {
        CadPolygon line(0, 0, false);
        for (int i = 0; i < c.vertices; ++i)
            line.push_back(new PolyPoint(CadPoint(i, 0, 0), 0.0, 0));
        // Index 0 isn't used, since the sweep belongs to the edge that ends at the vertex and an
        // open line has no edge ending at its first.
        for (int at : c.arcsAt)
            line[std::size_t(at)]->sweep = 0.5;
        if (c.notFiniteAt >= 0)
            line[std::size_t(c.notFiniteAt)]->y = inf;
        PrimitivePolygon outline(line, 0, AttributeIndex(1), AttributeIndex(1));
        // Starting from the opposite of the expected answer makes sure that the writer has set it.
        bool answer = !c.fits;
        const std::string s = script2D(outline, nullptr, {}, 0, &answer);
        EXPECT_EQ(answer, c.fits) << c.vertices << " vertices, " << c.arcsAt.size() << " arcs";
        EXPECT_EQ(s.empty(), !c.fits) << c.vertices << " vertices, " << c.arcsAt.size() << " arcs";
        if (c.fits) {
            // The same ending suits the three fitting cases because each comes to exactly 65535
            // entries: 65534 + 1 twice and 65533 + 2 once.
            EXPECT_TRUE(s.ends_with("poly2_a 65535, 1, 1, get(196605)\n")) << s.substr(s.size() - 60);
        }
    }
}

TEST_F(Script, PrimitivesWithANumberThatIsNotFiniteWriteNothingAndAnswerFalse) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const AttributeIndex one(1);
    // The start is in radians. The case with 1e303 is finite here, but conversion to degrees gives
    // about 5.7e304, and dividing that by the rounding step goes past the largest double.
    const auto arc = [&](CadPoint centre, double radius, double sweep, double start, double ratio = 1.0) {
        PrimitiveArc a(CadArc(centre, radius, sweep, start, Vector3(0, 0, 1)), 0, one, one);
        a.axisRatio = ratio;
        return a;
    };
    // Needs at least two points, because the sweep is set on the edge that ends at the second one.
    const auto openLine = [](std::initializer_list<std::pair<double, double>> points, double sweep = 0.0) {
        CadPolygon p = polygon(points, false);
        p[1]->sweep = sweep;
        return p;
    };
    hostapi::PrimitivePolygonRecord record;
    record.header.pen = 1;
    hostapi::PrimitiveFillRecord pattern;
    pattern.fillType = 8;
    pattern.matrix[2] = nan;
    // All the cases share this binding. The numbers have to be checked before the attributes are
    // written, otherwise pen or line type lines would show up in text that must be empty.
    ScriptAttributeBinding binding(nullptr);
    const CadPoint none;
    // Wrapping the writers in std::function lets primitives of different types, and their 2D and
    // 3D forms, share one loop.
    const struct {
        const char* what;
        std::function<bool(DataBufferOut&)> write;
    } cases[] = {
        {"line2 nan, 0, inf, -inf",
         [&](auto& out) {
             return PrimitiveLine(CadPoint(nan, 0, 0), CadPoint(inf, -inf, 0), 0, one, one)
                 .writeScript2D(out, &binding, none, 0);
         }},
        {"lin_ with z nan",
         [&](auto& out) {
             // The same point with its z of NaN is accepted by the 2D statement further down; here
             // the z is written, so it counts.
             return PrimitiveLine(CadPoint(), CadPoint(1, 0, nan), 0, one, one, true, true)
                 .writeScript3D(out, &binding, none, 0);
         }},
        {"hotspot2 whose rounding overflows",
         [&](auto& out) {
             // 2e303 is finite, but dividing it by the rounding step of 0.00001 gives 2e308, above
             // the largest double of about 1.8e308.
             return PrimitivePoint(CadPoint(2e303, 0, 0), 0, one).writeScript2D(out, &binding, none, 0);
         }},
        {"hotspot2 whose offset overflows",
         [&](auto& out) {
             // Each number is finite on its own; their sum of 3.4e308 is not, so the check has to
             // cover the value after the offset.
             return PrimitivePoint(CadPoint(0, 1.7e308, 0), 0, one)
                 .writeScript2D(out, &binding, CadPoint(0, 1.7e308, 0), 0);
         }},
        {"hotspot with z -inf",
         [&](auto& out) {
             return PrimitivePoint(CadPoint(0, 0, -inf), 0, one, true, true).writeScript3D(out, &binding, none, 0);
         }},
        {"text2 at nan",
         [&](auto& out) {
             return PrimitiveText(String("A"), CadPoint(nan, 0, 0), 0.0, 0, one).writeScript2D(out, &binding, none, 0);
         }},
        {"circle2 of radius nan",
         [&](auto& out) { return arc(CadPoint(), nan, 0.0, 0.0).writeScript2D(out, &binding, none, 0); }},
        {"arc2 of sweep inf",
         [&](auto& out) { return arc(CadPoint(), 1, inf, 0.0).writeScript2D(out, &binding, none, 0); }},
        {"arc2 whose angle in degrees overflows",
         [&](auto& out) { return arc(CadPoint(), 1, 1.0, 1e303).writeScript2D(out, &binding, none, 0); }},
        {"mulx inf",
         [&](auto& out) { return arc(CadPoint(), 1, 1.0, 0.0, inf).writeScript2D(out, &binding, none, 0); }},
        {"a put list vertex at nan",
         [&](auto& out) {
             return PrimitivePolygon(openLine({{0, 0}, {nan, 1}}), 0, one, one).writeScript2D(out, &binding, none, 0);
         }},
        {"a put list arc of sweep inf",
         [&](auto& out) {
             return PrimitivePolygon(openLine({{0, 0}, {1, 0}}, inf), 0, one, one)
                 .writeScript2D(out, &binding, none, 0);
         }},
        {"a distorted fill matrix with nan",
         [&](auto& out) {
             // The binding matters here: with one, the matrix is part of the statement, and its
             // NaN refuses the whole primitive.
             return PrimitiveDistortedHatch(record, pattern, polygon({{0, 0}, {1, 0}, {1, 1}}), true, false)
                 .writeScript2D(out, &binding, none, 0);
         }},
    };
    for (const auto& c : cases) {
        // Starts as true so that the false expected below can't be a leftover.
        bool answer = true;
        EXPECT_EQ(written(c.write, &answer), "") << c.what;
        EXPECT_FALSE(answer) << c.what;
    }

    // Large numbers below the limit are written, and a number the statement does not hold is not
    // looked at: a 2D line's z, a distorted fill's matrix without a binding.
    EXPECT_EQ(script2D(PrimitivePoint(CadPoint(1e300, 0, 0), 0, one)), "hotspot2 1e+300, 0\n");
    EXPECT_EQ(script2D(PrimitiveLine(CadPoint(), CadPoint(1, 0, nan), 0, one, one)), "line2 0, 0, 1, 0\n");
    bool answer = false;
    const std::string plain =
        script2D(PrimitiveDistortedHatch(record, pattern, polygon({{0, 0}, {1, 0}, {1, 1}}), true, false), nullptr,
                 none, 0, &answer);
    EXPECT_TRUE(answer);
    // The triangle makes 3 + 2 = 5 entries and 15 numbers, and the fill is written in its plain
    // form without the matrix.
    EXPECT_TRUE(plain.ends_with("poly2_b 5, 3, 1, 0, get(15)\n")) << plain;
}

TEST_F(Script, HatchesDefineEachGradientOnceAndFollowTheCurrentFill) {
    hostapi::PrimitivePolygonRecord record;
    record.header.pen = 1;
    record.header.lineType = 1;
    hostapi::PrimitiveFillRecord linear;
    linear.fillPen = 5;
    linear.backgroundPen = 6;
    // Both flags are needed for a linear gradient; a record with only the gradient flag gives a
    // radial one, as the last test shows.
    linear.gradient = linear.linearGradient = true;
    hostapi::PrimitiveFillRecord hatch;
    hatch.fillPen = 5;
    hatch.backgroundPen = 6;
    hatch.fillType = 8;
    const CadPolygon square = polygon({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    PrimitiveHatch gradient(record, linear, square, true, false);
    PrimitiveHatch pattern(record, hatch, square, true, false);

    ScriptAttributeBinding binding(nullptr);
    // Cuts off the put list, which ends with the 700 entry, and leaves the attribute lines and the
    // polygon statement. The binding is captured by reference, so the calls below build on one
    // another.
    auto tail = [&](const Primitive& p) {
        const std::string s = script2D(p, &binding);
        return s.substr(s.find("700\n") + 4);
    };
    // The first use of the gradient defines it and then makes it the current fill.
    EXPECT_EQ(tail(gradient), "pen 1\nline_type 1\ndefine linear_gradient_fill kestrovaLinearGradient\n"
                              "set fill kestrovaLinearGradient\npoly2_b 6, 3, 5, 6, get(18)\n");
    // The inline fill pens are the last pens written, so the contour pen comes again.
    EXPECT_EQ(tail(gradient), "pen 1\npoly2_b 6, 3, 5, 6, get(18)\n");
    // Changing to fill 8 replaces the current fill, which is why the gradient has to be set again
    // in the next step, though not defined again.
    EXPECT_EQ(tail(pattern), "pen 1\nfill 8\npoly2_b 6, 3, 5, 6, get(18)\n");
    EXPECT_EQ(tail(gradient), "pen 1\nset fill kestrovaLinearGradient\npoly2_b 6, 3, 5, 6, get(18)\n");

    // Without a binding: the fill pen and the background pen; no fill at all is an outline.
    const std::string plain = script2D(pattern);
    EXPECT_EQ(plain.substr(plain.find("700\n") + 4), "poly2_b 6, 3, 5, 6, get(18)\n");
    hostapi::PrimitiveFillRecord none;
    // With neither pattern nor gradient there is nothing to fill, and the contour is drawn even
    // though the record turns it off.
    none.contour = false;
    PrimitiveHatch empty(record, none, square, true, false);
    const std::string outline = script2D(empty);
    EXPECT_EQ(outline.substr(outline.find("700\n") + 4), "poly2_a 6, 1, 1, get(18)\n");
}

TEST_F(Script, DistortedHatchesPlaceTheirPatternOnlyWithABinding) {
    hostapi::PrimitivePolygonRecord record;
    record.header.pen = 1;
    record.header.lineType = 1;
    hostapi::PrimitiveFillRecord fill;
    fill.fillPen = 5;
    fill.backgroundPen = 6;
    fill.fillType = 8;
    fill.distortion = 1;
    // The script offset moves the pattern's origin along with the polygon: 1 + 10 = 11 in the
    // expected text, with y still 2.
    fill.origin = {1, 2};
    // Only this element of the matrix is changed, so it shows up as the second of the four matrix
    // numbers, followed by the inner radius on a line of its own.
    fill.matrix[1] = 0.5;
    fill.innerRadius = 0.25;
    PrimitiveDistortedHatch hatch(record, fill, polygon({{0, 0}, {1, 0}, {1, 1}}), true, false);
    ScriptAttributeBinding binding(nullptr);
    std::string s = script2D(hatch, &binding, CadPoint(10, 0, 0), 1);
    EXPECT_EQ(s.substr(s.find("700\n") + 4), "\tpen 1\n\tline_type 1\n\tfill 8\n\tpoly2_b{5} 5, 3, 1, 8,\n"
                                             "\t\t\t5, \t6,\n\t\t11, 2,\n\t\t1, 0.5, 0, 1,\n\t\t0.25,\n\t\tget(15)\n");
    // Without a binding the ordinary poly2_b is written, and origin, matrix and inner radius are
    // left out.
    s = script2D(hatch);
    EXPECT_EQ(s.substr(s.find("700\n") + 4), "poly2_b 5, 3, 5, 6, get(15)\n");
}

TEST_F(Script, AnElementsDrawingFromHostRecordsBindsItsPensAndFillsIntoTheTarget) {
    // The host records of one element's drawing, as the shape-primitive stream hands them over.
    hostapi::PrimitiveLineRecord lineRecord;
    // The header fields are kind, pen and line type, in that order; pens 3 and 4 are the ones
    // collected in linePens below.
    lineRecord.header = {hostapi::primkind::Line, 3, 2};
    lineRecord.end = {2, 0};
    hostapi::PrimitiveArcRecord arcRecord;
    arcRecord.header = {hostapi::primkind::Arc, 4, 1};
    arcRecord.centre = {1, 1};
    arcRecord.radius = 0.5;
    arcRecord.endAngle = Pi;
    hostapi::PrimitiveTextRecord textRecord;
    textRecord.header = {hostapi::primkind::Text, 3, 1};
    textRecord.anchor = {0, 2};
    hostapi::PrimitivePolygonRecord polygonRecord;
    polygonRecord.header = {hostapi::primkind::Polygon, 3, 1};
    polygonRecord.filled = 1;
    hostapi::PrimitiveFillRecord hatch;
    hatch.fillPen = 7;
    hatch.backgroundPen = 8;
    hatch.fillType = 2;
    // The copy keeps fill pen 7 and background pen 8, so the two hatches differ only in pattern
    // against gradient.
    hostapi::PrimitiveFillRecord gradient = hatch;
    gradient.fillType = 0;
    gradient.gradient = true;
    const CadPolygon square = polygon({{0, 0}, {1, 0}, {1, 1}, {0, 1}});

    const PrimitiveLine line(lineRecord, true, false);
    const PrimitiveArc arc(arcRecord, true, false);
    const PrimitiveText label(textRecord, String("Room"), AttributeIndex(1), true);
    const PrimitivePolygon outline(polygonRecord, square, AttributeIndex(0), true, false);
    const PrimitiveHatch pattern(polygonRecord, hatch, square, true, false);
    const PrimitiveHatch radial(polygonRecord, gradient, square, true, false);

    ParameterList target;
    // One binding serves all six primitives, so a line missing from the expected text means that
    // the value was still current.
    ScriptAttributeBinding binding(&target);
    // The modes differ on purpose: 0 gathers the line pens in an array, -1 keeps one single-valued
    // parameter for each of the fill settings, and -3 leaves line types as literals.
    binding.setPenBinding(0, String("linePens"), String("Line pens"), 0);
    binding.setPenBinding(2, String("fillPen"), String("Fill pen"), -1);
    binding.setPenBinding(3, String("backgroundPen"), String("Background pen"), -1);
    binding.setFillBinding(String("fillType"), String("Fill type"), -1);
    binding.setLineTypeBinding(String(), String(), -3);

    std::string script;
    // The order is part of the test. Pen 3 returns for the text as linePens[1], and the text needs
    // no line type line because the arc has just written 1.
    for (const Primitive* p : std::initializer_list<const Primitive*>{&line, &arc, &label, &outline, &pattern, &radial})
        script += script2D(*p, &binding, CadPoint(), 1);
    const std::string put = "\tput 0, 0, 1,\n\t\t1, 0, 1,\n\t\t1, 1, 1,\n\t\t0, 1, 1,\n\t\t0, 0, 1,\n\t\t0, 0, 700\n";
    // The first polygon has no pen line, as pen 3 is still current from the text. Its inline fill
    // pens then become the last ones written, so both hatches state linePens[1] again. The inline
    // names carry the indent's tab too, hence the tabs within the poly2_b argument lists.
    EXPECT_EQ(script, "\tpen linePens[1]\n\tline_type 2\n\tline2 0, 0, 2, 0\n"
                      "\tpen linePens[2]\n\tline_type 1\n\tarc2 1, 1, 0.5, 0, 180\n"
                      "\tpen linePens[1]\n\ttext2 0, 2, \"Room\"\n" +
                          put + "\tpoly2_b 6, 3, \tfillPen, \tbackgroundPen, get(18)\n" + put +
                          "\tpen linePens[1]\n\tfill fillType\n\tpoly2_b 6, 3, \tfillPen, \tbackgroundPen, get(18)\n" +
                          put +
                          "\tpen linePens[1]\n\tdefine radial_gradient_fill kestrovaRadialGradient\n"
                          "\tset fill kestrovaRadialGradient\n\tpoly2_b 6, 3, \tfillPen, \tbackgroundPen, get(18)\n");
    // The four are linePens, fillPen, backgroundPen and fillType; the literal line types and the
    // gradient add none.
    ASSERT_EQ(target.getCount(), 4u);
    auto* linePens = dynamic_cast<PenParameter*>(target.findParameter(String("linePens")));
    ASSERT_NE(linePens, nullptr);
    // Three different uses of pens 3 and 4 made two rows, and pen 4 is in the second.
    EXPECT_EQ(linePens->getDim1(), 2u);
    EXPECT_EQ(linePens->getValue(1, 0), 4);
    auto* fillPen = dynamic_cast<PenParameter*>(target.findParameter(String("fillPen")));
    ASSERT_NE(fillPen, nullptr);
    // One parameter of that name (mode -1) holds the fill pen written last.
    EXPECT_EQ(fillPen->getValue(0, 0), 7);
    EXPECT_NE(dynamic_cast<const FillParameter*>(target.findParameter(String("fillType"))), nullptr);
}
