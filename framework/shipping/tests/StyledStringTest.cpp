// StyledString: style and ruler runs through apply, cut, replace, append and copies; TextRuler and the
// host's paragraph record.
#include "shipping/StyledString.h"
#include "Src/Environment/HostServices.h"
#include "Src/Environment/Memory.h"
#include "standin/MemoryAndUnicode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using kestrova::String;
using kestrova::StyledString;
using kestrova::TextRuler;
using kestrova::TextStyle;

// (start, length, size) of every style run.
struct StyleSpan {
    std::uint32_t start;
    std::uint32_t length;
    double size;
    bool operator==(const StyleSpan&) const = default;
};
std::ostream& operator<<(std::ostream& out, const StyleSpan& r) {
    return out << "(" << r.start << "," << r.length << "," << r.size << ")";
}

std::vector<StyleSpan> styleRuns(const StyledString& text) {
    std::vector<StyleSpan> runs;
    for (int i = 0; i < text.getStyleRunCount(); ++i) {
        auto run = text.getStyleRun(i);
        runs.push_back({run.start, run.length, run.value->size});
    }
    return runs;
}

std::string str(const String& s) {
    return std::string(s.getText(), static_cast<std::size_t>(s.getByteLength()));
}

constexpr double Default = 4.2333333333336;

class StyledStringTest : public ::testing::Test {
protected:
    void SetUp() override { kestrova::setHostServices(services_.table()); }
    void TearDown() override {
        kestrova::setHostServices(nullptr);
        EXPECT_EQ(services_.memory().liveBlocks(), 0);
    }
    static TextStyle style(double size) { return TextStyle(1, size); }
    standin::BasicServices services_;
};

TEST_F(StyledStringTest, NewTextHasOneDefaultRunOfEachKind) {
    StyledString text("abc");
    EXPECT_EQ(styleRuns(text), (std::vector<StyleSpan>{{0, 3, Default}}));
    EXPECT_EQ(text.getStyleRun(0).value->face, 0);
    ASSERT_EQ(text.getRulerRunCount(), 1);
    const auto ruler = text.getRulerRun(0);
    EXPECT_EQ(ruler.length, 3u);
    EXPECT_EQ(ruler.value->value4, 0.003);
    EXPECT_EQ(ruler.value->value1, 0.0);
    ASSERT_NE(ruler.value->getTabs(), nullptr);
    EXPECT_TRUE(ruler.value->getTabs()->empty());
    EXPECT_EQ(text.getStyleRun(1).value, nullptr);
}

TEST_F(StyledStringTest, ApplyPutsRunsAndKeepsWhatContinues) {
    StyledString text("abcd");
    text.applyStyle(style(2), 1, 1);
    EXPECT_EQ(styleRuns(text), (std::vector<StyleSpan>{{0, 1, Default}, {1, 1, 2}, {2, 2, Default}}));
    text.applyStyle(style(3), 1, -1);
    EXPECT_EQ(styleRuns(text), (std::vector<StyleSpan>{{0, 1, Default}, {1, 3, 3}}));
    text.applyStyle(style(5), 4, 1); // at the end: nothing
    text.applyStyle(style(5), 9, -1);
    EXPECT_EQ(styleRuns(text), (std::vector<StyleSpan>{{0, 1, Default}, {1, 3, 3}}));
    text.applyStyle(style(6), 0, 99); // past the end: to the end
    EXPECT_EQ(styleRuns(text), (std::vector<StyleSpan>{{0, 4, 6}}));

    StyledString runsAt("abcd");
    runsAt.applyStyle(style(2), 2, -1);
    const auto at3 = runsAt.getStyleRunAt(3);
    EXPECT_EQ(at3.start, 2u);
    EXPECT_EQ(at3.length, 2u);
    EXPECT_EQ(at3.value->size, 2);
    EXPECT_EQ(runsAt.getStyleRunAt(4).value, nullptr);

    StyledString empty;
    empty.applyStyle(style(7), 0, -1); // the empty text carries the style
    EXPECT_EQ(styleRuns(empty), (std::vector<StyleSpan>{{0, 0, 7}}));
}

TEST_F(StyledStringTest, ClearAssignAndResize) {
    StyledString text("abcd");
    text.applyStyle(style(2), 0, 1);
    text.applyStyle(style(3), 2, 1);
    text.clear();
    EXPECT_EQ(styleRuns(text), (std::vector<StyleSpan>{{0, 0, 2}}));
    text.applyStyle(style(3), 0, -1);
    text.assign("xyz");
    EXPECT_EQ(styleRuns(text), (std::vector<StyleSpan>{{0, 3, 3}}));

    StyledString cut("\xC3\xA9t\xC3\xA9s");
    cut.applyStyle(style(2), 2, -1);
    cut.resize(4); // bytes: the run at character 2 (byte 3) stays, the text keeps 3 characters
    EXPECT_EQ(str(cut), "\xC3\xA9t\xC3");
    cut.resize(3);
    EXPECT_EQ(styleRuns(cut), (std::vector<StyleSpan>{{0, 2, Default}}));
    cut.resize(0);
    EXPECT_EQ(cut.getStyleRunCount(), 0);
    EXPECT_EQ(cut.getRulerRunCount(), 0);
    cut.applyStyle(style(9), 0, -1);
    EXPECT_EQ(cut.getStyleRunCount(), 0);
}

TEST_F(StyledStringTest, AppendShiftsTheOtherRuns) {
    StyledString text("abc");
    text.applyStyle(style(2), 1, -1);
    StyledString other("de");
    other.applyStyle(style(5), 1, 1);
    text.append(other);
    EXPECT_EQ(str(text), "abcde");
    EXPECT_EQ(styleRuns(text), (std::vector<StyleSpan>{{0, 1, Default}, {1, 2, 2}, {3, 1, Default}, {4, 1, 5}}));

    StyledString twice("ab");
    twice.applyStyle(style(4), 1, 1);
    twice.append(twice);
    EXPECT_EQ(str(twice), "abab");
    EXPECT_EQ(styleRuns(twice), (std::vector<StyleSpan>{{0, 1, Default}, {1, 1, 4}, {2, 1, Default}, {3, 1, 4}}));

    StyledString empty;
    empty.append(other);
    EXPECT_EQ(styleRuns(empty), (std::vector<StyleSpan>{{0, 1, Default}, {1, 1, 5}}));
    text.append(StyledString());
    EXPECT_EQ(str(text), "abcde");
}

TEST_F(StyledStringTest, ReplaceInsertsInTheDefaultStyle) {
    StyledString text("abcd");
    text.applyStyle(style(2), 0, -1);
    text.applyStyle(style(3), 3, 1);
    text.replace(1, 1, String("XY"));
    EXPECT_EQ(str(text), "aXYcd");
    EXPECT_EQ(styleRuns(text), (std::vector<StyleSpan>{{0, 1, 2}, {1, 2, Default}, {3, 1, 2}, {4, 1, 3}}));
    text.erase(1, 2); // through replace: the runs behind move up
    EXPECT_EQ(str(text), "acd");
    EXPECT_EQ(styleRuns(text), (std::vector<StyleSpan>{{0, 1, 2}, {1, 1, 2}, {2, 1, 3}}));

    // The cut is made after one character, whatever its bytes.
    StyledString wide("\xE2\x82\xAC"
                      "bcd");
    wide.replace(1, 1, String("XYZ"), 1, 1);
    EXPECT_EQ(str(wide), "\xE2\x82\xAC"
                         "Ycd");
    wide.replace(10, 3, String("!"));
    EXPECT_EQ(str(wide), "\xE2\x82\xAC"
                         "Ycd!");
    wide.replace(0, -1, String("new"));
    EXPECT_EQ(str(wide), "new");
    EXPECT_EQ(styleRuns(wide), (std::vector<StyleSpan>{{0, 3, Default}}));
}

TEST_F(StyledStringTest, CopiesOwnTheirRuns) {
    StyledString text("abcdef");
    text.applyStyle(style(2), 2, 2);
    StyledString copy(text);
    StyledString assigned;
    assigned = text;
    text.applyStyle(style(9), 0, -1);
    EXPECT_EQ(styleRuns(copy), (std::vector<StyleSpan>{{0, 2, Default}, {2, 2, 2}, {4, 2, Default}}));
    EXPECT_EQ(styleRuns(assigned), styleRuns(copy));
    std::unique_ptr<String> clone(copy.clone());
    EXPECT_EQ(styleRuns(*dynamic_cast<StyledString*>(clone.get())), styleRuns(copy));

    StyledString part;
    copy.getStyledSubstring(part, 3, 2);
    EXPECT_EQ(str(part), "de");
    EXPECT_EQ(styleRuns(part), (std::vector<StyleSpan>{{0, 1, 2}, {1, 1, Default}}));
    copy.getStyledSubstring(copy, 1, -1); // into itself
    EXPECT_EQ(str(copy), "bcdef");
    EXPECT_EQ(styleRuns(copy), (std::vector<StyleSpan>{{0, 1, Default}, {1, 2, 2}, {3, 2, Default}}));
    copy.getStyledSubstring(part, 9, 2);
    EXPECT_TRUE(part.isEmpty());
    EXPECT_EQ(styleRuns(part), (std::vector<StyleSpan>{{0, 0, Default}}));

    const StyledString upper = assigned.toUpper();
    EXPECT_EQ(str(upper), "ABCDEF");
    EXPECT_EQ(styleRuns(upper), styleRuns(assigned));
}

TEST_F(StyledStringTest, AppendedParagraphsBringTheirRulers) {
    TextRuler indented;
    indented.value1 = 5;
    TextRuler centred;
    centred.alignment = 2;
    StyledString text("first\n");
    StyledString more("second\nthird");
    more.applyRuler(indented, 0, 7);
    more.applyRuler(centred, 7, -1);
    text.append(more);
    ASSERT_EQ(text.getRulerRunCount(), 3);
    EXPECT_EQ(text.getRulerRun(0).value->value1, 0);
    EXPECT_EQ(text.getRulerRun(1).start, 6u);
    EXPECT_EQ(text.getRulerRun(1).value->value1, 5);
    EXPECT_EQ(text.getRulerRun(2).start, 13u);
    EXPECT_EQ(text.getRulerRun(2).value->alignment, 2);

    // Without a line break after the join, the appended text stays in the receiving paragraph.
    StyledString joined("no break");
    joined.append(more);
    EXPECT_EQ(joined.getRulerRunCount(), 2);
    EXPECT_EQ(joined.getRulerRun(1).start, 15u);
}

TEST_F(StyledStringTest, RulerExchangesTheParagraphRecord) {
    hostapi::ParagraphRecord record;
    record.alignment = 3;
    record.value1 = 1.5;
    record.value4 = 0.25;
    record.value6 = -2;
    record.tabs = kestrova::allocatePointer(2 * sizeof(hostapi::TabEntry));
    auto* entries = reinterpret_cast<hostapi::TabEntry*>(record.tabs);
    entries[0] = {10.0, 1.0};
    entries[1] = {20.0, 2.0};
    TextRuler ruler(record);
    kestrova::freePointer(&record.tabs);
    ASSERT_NE(ruler.getTabs(), nullptr);
    ASSERT_EQ(ruler.getTabs()->size(), 2u);
    EXPECT_EQ((*ruler.getTabs())[1]->value1, 20.0);

    TextRuler copy;
    copy = ruler;
    ruler.getTabs()->deleteAll();
    hostapi::ParagraphRecord back;
    copy.toHost(back);
    EXPECT_EQ(back.alignment, 3);
    EXPECT_EQ(back.value1, 1.5);
    EXPECT_EQ(back.value4, 0.25);
    EXPECT_EQ(back.value6, -2);
    ASSERT_EQ(kestrova::getPointerSize(back.tabs), static_cast<int>(2 * sizeof(hostapi::TabEntry)));
    const auto* written = reinterpret_cast<const hostapi::TabEntry*>(back.tabs);
    EXPECT_EQ(written[0].value1, 10.0);
    EXPECT_EQ(written[1].value2, 2.0);
    kestrova::freePointer(&back.tabs);

    hostapi::ParagraphRecord plain;
    TextRuler fromPlain(plain);
    EXPECT_EQ(fromPlain.getTabs(), nullptr);
    fromPlain.toHost(plain);
    EXPECT_EQ(kestrova::getPointerSize(plain.tabs), 0);
    kestrova::freePointer(&plain.tabs);
}

} // namespace

namespace {

TEST_F(StyledStringTest, RulersAndStylesAreAttributesOfTypeZero) {
    TextRuler ruler;
    ruler.alignment = 2;
    ruler.getTabs()->push_back(new TextRuler::Tab(5.0, 1.0));
    const kestrova::Attribute& attribute = ruler;
    TextRuler copy(attribute);
    EXPECT_EQ(copy.alignment, 2);
    ASSERT_EQ(copy.getTabs()->size(), 1u);
    EXPECT_EQ(copy.getType(), 0);
    EXPECT_FALSE(copy.isValid());
    std::unique_ptr<kestrova::Attribute> clone(attribute.clone());
    ASSERT_NE(dynamic_cast<TextRuler*>(clone.get()), nullptr);
    EXPECT_EQ(dynamic_cast<TextRuler*>(clone.get())->getTabs()->size(), 1u);

    TextStyle style(4, 3.0);
    EXPECT_EQ(style.getType(), 0);
    EXPECT_EQ(style.getSizeInPoints(), 9);
    TextStyle other(style);
    EXPECT_TRUE(other.isEqual(style));
    other.setFaceBit2(true);
    EXPECT_EQ(other.face, 6);
    EXPECT_FALSE(other.isEqual(style));
}

} // namespace
