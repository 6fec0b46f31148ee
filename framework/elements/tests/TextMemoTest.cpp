// The text memo through memo records of the stand-in host: paragraphs, style runs, line ends and line
// starts written, stored with a text element and read back; broken paragraph and run data refused.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "Src/Environment/Memory.h"
#include "elements/ElementMemoStore.h"
#include "elements/TextMemo.h"
#include "hostapi/Paragraph.h"
#include "model/ElementAreas.h"
#include "model/tests/ProjectFixture.h"

using namespace kestrova;

namespace {

// A memo held by the test: nothing to fetch.
class HeldText : public TextMemo {
public:
    using TextMemo::TextMemo;
    // The store pointer is left untouched, so the text stays whatever the constructor, setText or
    // readFrom put there.
    void fetch(std::uint64_t, MemoStore*&) override {}
};

TextStyle style(std::int16_t pen, std::uint16_t face, std::int16_t font, std::int16_t extra, double size) {
    TextStyle s(face, size);
    s.pen = Pen(AttributeLink(pen, Pen::TypeCode));
    s.font = Font(AttributeLink(font, Font::TypeCode));
    s.extraStyle = extra;
    return s;
}

// One ruler per paragraph (at the given starts) and one style over the whole text.
StyledString styled(const char* text, std::initializer_list<int> paragraphStarts) {
    StyledString s(text);
    // Both resets come before the applies; done afterwards they would drop the rulers and the
    // style set here.
    s.resetRulers();
    s.resetStyles();
    const int length = s.getLength();
    const int* starts = paragraphStarts.begin();
    for (std::size_t i = 0; i < paragraphStarts.size(); ++i) {
        // A paragraph runs to the next start, the last one to the end of the text. With starts 0,
        // 7 and 14 in a text of 19 characters the lengths are 7, 7 and 5.
        const int end = i + 1 < paragraphStarts.size() ? starts[i + 1] : length;
        TextRuler ruler;
        // The alignment is the paragraph's number counted from 1, so a test can tell which ruler
        // it got back.
        ruler.alignment = int(i) + 1;
        s.applyRuler(ruler, unsigned(starts[i]), end - starts[i]);
    }
    s.applyStyle(style(3, 1, 2, 0, 2.5), 0, -1);
    return s;
}

// The handle carries no count of its own, so the number of records is its byte size divided by the
// record size. The pointer looks into the store's handle and must not be used after the store is
// gone. Without a handle the count is 0 and the result null.
const hostapi::ParagraphRecord* paragraphsOf(ElementMemoStore& store, int& count) {
    char** h = store.getTarget().paragraphs;
    count = h ? getHandleSize(h) / int(sizeof(hostapi::ParagraphRecord)) : 0;
    return h ? reinterpret_cast<const hostapi::ParagraphRecord*>(*h) : nullptr;
}

class TextMemoTest : public kestrova::testing::ProjectFixture {};

TEST_F(TextMemoTest, ParagraphRangesLeaveOutTrailingBreaks) {
    struct Case {
        const char* text;
        // Characters of the paragraph without its closing break: "ab\r\n" gives 2. A paragraph
        // that is nothing but a break keeps its full length, so "\r\n" also gives 2.
        std::int32_t range;
        // Index of the last character of each line, breaks left out; an empty line ends at its own
        // start. In "x\n\ny" the lines end at 0, 2 and 3, and in "ab\r\n" the empty last line
        // starts and ends at 4.
        std::vector<std::int32_t> lineEnds;
    };
    // A break closing the paragraph leaves an empty last line behind it.
    for (const Case& c : {Case{"ab\r\n", 2, {1, 4}}, Case{"\r\n", 2, {0, 2}}, Case{"ab\ncd", 5, {1, 4}},
                          Case{"x\n\ny", 4, {0, 2, 3}}}) {
        SCOPED_TRACE(c.text);
        HeldText memo(styled(c.text, {0}));
        ElementMemoStore store;
        ASSERT_TRUE(memo.writeTo(store));
        int count = 0;
        const hostapi::ParagraphRecord* p = paragraphsOf(store, count);
        ASSERT_EQ(count, 1);
        EXPECT_EQ(p[0].start, 0);
        EXPECT_EQ(p[0].range, c.range);
        EXPECT_EQ(p[0].alignment, 1);
        // The line ends are a pointer block of 32-bit integers, so its size in bytes divided by 4
        // is their count.
        const int ends = getPointerSize(p[0].lineEnds) / 4;
        std::vector<std::int32_t> got(reinterpret_cast<const std::int32_t*>(p[0].lineEnds),
                                      reinterpret_cast<const std::int32_t*>(p[0].lineEnds) + ends);
        EXPECT_EQ(got, c.lineEnds);
        // One run reaching the end of the range.
        ASSERT_EQ(getPointerSize(p[0].runs), int(sizeof(hostapi::TextRunRecord)));
        const auto* run = reinterpret_cast<const hostapi::TextRunRecord*>(p[0].runs);
        EXPECT_EQ(run->position1, 0);
        EXPECT_EQ(run->position2, c.range);
        EXPECT_EQ(run->penIndex, 3);
    }
}

TEST_F(TextMemoTest, WritesNothingForAnEmptyText) {
    HeldText empty;
    ElementMemoStore none;
    // False here means there was nothing to write, and the target must stay empty.
    EXPECT_FALSE(empty.writeTo(none));
    EXPECT_TRUE(none.getTarget().isEmpty());
}

TEST_F(TextMemoTest, StyledParagraphsSurviveTheHost) {
    // Three paragraphs, style A over "first\r\nse", style B from there on.
    StyledString text = styled("first\r\nsecond\rthird", {0, 7, 14});
    const TextStyle a = style(4, 1, 2, 7, 3.5), b = style(9, 2, 5, 0, 1.25);
    // "first\r\nse" is 9 characters, so the style changes inside the second paragraph, which spans
    // 7 to 13. That paragraph needs two runs, and reading must join them to the right characters
    // again.
    text.applyStyle(a, 0, 9);
    text.applyStyle(b, 9, -1);
    HeldText memo(text);
    ElementMemoStore written;
    ASSERT_TRUE(memo.writeTo(written));

    hostapi::ElementRecord record;
    record.header.typeID = hostapi::elemtype::Text;
    hostapi::ElementServices* services = host::elements();
    ASSERT_EQ(services->createElement(record, &written.getTarget()), hostapi::err::NoError);
    // The test never deletes this memo itself; it is handed to the store below.
    auto* fetched = new hostapi::ElementMemo;
    ASSERT_EQ(services->getMemo(record.header.guid, *fetched, hostapi::memomask::Text), hostapi::err::NoError);
    ElementMemoStore read(fetched);

    HeldText back;
    ASSERT_TRUE(back.readFrom(read));
    EXPECT_TRUE(back.isLoaded());
    const StyledString& got = back.getText();
    ASSERT_EQ(got, text);
    // Styles are compared character by character, not run by run, so the text may come back
    // divided into other runs as long as each character has its style.
    for (int i = 0; i < got.getLength(); ++i) {
        SCOPED_TRACE(i);
        const TextStyle* want = text.getStyleRunAt(i).value;
        const TextStyle* have = got.getStyleRunAt(i).value;
        ASSERT_NE(have, nullptr);
        EXPECT_EQ(have->pen.getIndex().index, want->pen.getIndex().index);
        EXPECT_EQ(have->font.getIndex().index, want->font.getIndex().index);
        EXPECT_EQ(have->face, want->face);
        EXPECT_EQ(have->extraStyle, want->extraStyle);
        EXPECT_EQ(have->size, want->size);
    }
    EXPECT_EQ(got.getRulerRunCount(), 3);
    EXPECT_EQ(got.getRulerRunAt(8).value->alignment, 2);
    EXPECT_EQ(got.getRulerRunAt(14).value->alignment, 3);
    // Line starts of the whole text.
    char** starts = read.getLineStarts();
    ASSERT_NE(starts, nullptr);
    // Three starts of 16 bits each make 6 bytes.
    ASSERT_EQ(getHandleSize(starts), 6);
    const auto* s = reinterpret_cast<const std::uint16_t*>(*starts);
    EXPECT_EQ(s[0], 0);
    EXPECT_EQ(s[1], 7);
    EXPECT_EQ(s[2], 14);
}

TEST_F(TextMemoTest, LineStartsKeepSixteenBits) {
    std::string big(70000, 'a');
    big += "\nb";
    HeldText memo(styled(big.c_str(), {0}));
    ElementMemoStore store;
    ASSERT_TRUE(memo.writeTo(store));
    const auto* s = reinterpret_cast<const std::uint16_t*>(*store.getTarget().lineStarts);
    // The second line starts at 70001, after 70000 letters and the break. Only the low 16 bits
    // fit: 70001 - 65536 = 4465.
    EXPECT_EQ(s[1], std::uint16_t(70001 & 0xFFFF));
}

TEST_F(TextMemoTest, BrokenParagraphsOrRunsFailTheRead) {
    // A paragraph start outside the text, one before its predecessor, a run past its paragraph.
    struct Case {
        const char* name;
        std::int32_t secondStart;
        std::int32_t runStart;
        std::int32_t runLength;
    };
    // The text has 8 characters, with paragraphs at 0 and 5. Start 50 lies past the end and -1
    // before the first paragraph. The other two cases keep the starts in order (3 and 5), so only
    // the run is wrong: 9 is past the paragraph, and INT32_MIN tests the range check at the lowest
    // value the field can hold.
    for (const Case& c : {Case{"start past the text", 50, 0, 1}, Case{"start going back", -1, 0, 1},
                          Case{"run past its paragraph", 3, 9, 1},
                          Case{"last run starting far before its paragraph", 5, INT32_MIN, 1}}) {
        SCOPED_TRACE(c.name);
        HeldText memo(styled("abc\r\ndef", {0, 5}));
        ElementMemoStore store;
        ASSERT_TRUE(memo.writeTo(store));
        // The records are changed in place in a memo that was written correctly, so the read meets
        // just the one defect of the case.
        auto* p = reinterpret_cast<hostapi::ParagraphRecord*>(*store.getTarget().paragraphs);
        p[1].start = c.secondStart;
        auto* run = reinterpret_cast<hostapi::TextRunRecord*>(p[0].runs);
        run->position1 = c.runStart;
        run->position2 = c.runLength;
        HeldText back;
        // A refused read still leaves usable text behind: the characters are kept and none of the
        // styles or rulers read so far.
        EXPECT_FALSE(back.readFrom(store));
        EXPECT_FALSE(back.isLoaded());
        // The plain text with the default style and ruler only.
        EXPECT_EQ(back.getText(), StyledString("abc\r\ndef"));
        EXPECT_EQ(back.getText().getStyleRunCount(), 1);
        EXPECT_EQ(back.getText().getRulerRunCount(), 1);
        EXPECT_EQ(back.getText().getStyleRunAt(0).value->pen.getIndex().index, 0);
    }
    // Without paragraphs: the plain text, not loaded.
    ElementMemoStore plain;
    *plain.targetTextContent() = allocateHandle(3);
    // The three bytes are "hi" and its terminating zero.
    std::memcpy(*plain.getTarget().textContent, "hi", 3);
    HeldText back;
    // The return value tells that there was content, isLoaded that paragraphs came with it; plain
    // content gives true and false.
    EXPECT_TRUE(back.readFrom(plain));
    EXPECT_FALSE(back.isLoaded());
    EXPECT_EQ(back.getText(), StyledString("hi"));
    // Without content: false.
    ElementMemoStore nothing;
    EXPECT_FALSE(back.readFrom(nothing));
}

TEST_F(TextMemoTest, SetTextKeepsTheOldStylesOverTheSameRanges) {
    StyledString old("abcd");
    old.resetStyles();
    const TextStyle a = style(1, 0, 1, 0, 2.0), b = style(2, 0, 1, 0, 3.0);
    old.applyStyle(a, 0, 2);
    old.applyStyle(b, 2, 2);
    HeldText memo(old);
    StyledString longer("abcdefgh");
    longer.resetStyles();
    // With true the old runs are laid over the new text: 0 to 1 keep size 2.0, 2 to 3 keep 3.0,
    // and 4 to 7, which the old text did not have, continue with 3.0.
    memo.setText(longer, true);
    const StyledString& got = memo.getText();
    // The two are equal although their styles differ, so comparing styled strings compares the
    // characters only. Styles need their own checks, as below.
    EXPECT_EQ(got, longer);
    EXPECT_EQ(got.getStyleRunAt(1).value->size, 2.0);
    EXPECT_EQ(got.getStyleRunAt(3).value->size, 3.0);
    EXPECT_EQ(got.getStyleRunAt(7).value->size, 3.0); // the rest takes the last style

    HeldText fresh(old);
    fresh.setText(longer, false);
    // With false the new text brings its own styles, here the default size left by resetStyles.
    EXPECT_EQ(fresh.getText().getStyleRunAt(1).value->size, 4.2333333333336);
}

} // namespace
