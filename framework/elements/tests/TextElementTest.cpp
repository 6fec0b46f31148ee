// Texts through the stand-in host: the record written from the content, styles, and a text stored
// with its content and read back by the registered creator.
#include <gtest/gtest.h>

#include <memory>

#include "elements/TextElement.h"
#include "elements/tests/AnnotationFixture.h"
#include "model/ElementAreas.h"
#include "model/Pen.h"

using namespace kestrova;

namespace {

// The tests build Text objects directly and check the records made from them, except the last,
// which stores a text in the plan and reads it back. The fixture supplies the host and the plan;
// this class adds no state, so each test starts from its own Text.
class TextElementTest : public kestrova::testing::AnnotationFixture {
protected:
};

TEST_F(TextElementTest, HostRecordCountsLinesAndStyles) {
    struct Case {
        const char* content;
        std::int32_t lines;
        bool hasMemo;
    };
    // A text has one line more than it has breaks, so "a\nb\nc" gives 3 and "one" gives 1. Empty
    // content is the exception: it has 0 lines and no memo, not one empty line.
    for (const Case& c : {Case{"a\nb\nc", 3, true}, Case{"", 0, false}, Case{"one", 1, true}}) {
        SCOPED_TRACE(c.content);
        Text text{String(c.content)};
        std::unique_ptr<hostapi::ElementRecord> r(text.makeHostRecord());
        EXPECT_EQ(r->header.typeID, hostapi::elemtype::Text);
        EXPECT_EQ(r->text.lineCount, c.lines);
        EXPECT_EQ(r->header.hasMemo, c.hasMemo);
        EXPECT_EQ(r->text.multiStyle, 0);
        std::uint64_t mask = 0;
        std::unique_ptr<hostapi::ElementMemo> memo(text.makeMemoRecord(mask));
        EXPECT_EQ(memo != nullptr, c.hasMemo);
        // The unique_ptr deletes only the memo struct; what the struct points to has to go back
        // through the host's disposeMemo first.
        if (memo)
            host::elements()->disposeMemo(*memo);
    }

    // A content of one style gives the record that style; two styles set the multi-style flag.
    Text text{String("abcd")};
    TextStyle big(0, 7.0);
    big.pen = Pen(AttributeLink(std::int16_t(5), Pen::TypeCode));
    text.setText(StyledString("abcd"), false);
    StyledString styled("abcd");
    // A length of -1 reaches to the end of the text, so all of "abcd" gets one style.
    styled.applyStyle(big, 0, -1);
    text.setText(styled, false);
    std::unique_ptr<hostapi::ElementRecord> one(text.makeHostRecord());
    EXPECT_EQ(one->text.size, 7.0);
    EXPECT_EQ(one->text.pen, 5);
    // Restyling from offset 2 leaves "ab" at size 7.0 and "cd" at 2.0, which is enough to set the
    // flag.
    styled.applyStyle(TextStyle(1, 2.0), 2, -1);
    text.setText(styled, false);
    EXPECT_EQ(std::unique_ptr<hostapi::ElementRecord>(text.makeHostRecord())->text.multiStyle, 1);
}

TEST_F(TextElementTest, StylesAndPensByPart) {
    Text text{String("x")};
    TextStyle style(3, 1.5);
    style.pen = Pen(AttributeLink(std::int16_t(4), Pen::TypeCode));
    style.value1 = 9;
    style.value3 = 2.25;
    text.setStyle(style, 1);
    std::unique_ptr<TextStyle> got(text.getStyle(0));
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(got->face, 3);
    EXPECT_EQ(got->size, 1.5);
    EXPECT_EQ(got->value1, 9);
    EXPECT_EQ(got->value3, 2.25);
    EXPECT_EQ(got->pen.getIndex().index, 4);
    EXPECT_EQ(text.getStyle(2), nullptr);
    // Part 5 is no part that takes a style: the call is ignored and size 1.5 from part 1 stays.
    text.setStyle(TextStyle(0, 9.0), 5);
    EXPECT_EQ(text.getHostRecord().text.size, 1.5);

    text.setPen(Pen(AttributeLink(std::int16_t(8), Pen::TypeCode)), 16);
    // A pen set through part 16 is the one read as part 0, while part 1 answers index 0.
    EXPECT_EQ(std::unique_ptr<Pen>(text.getPen(0))->getIndex().index, 8);
    EXPECT_EQ(std::unique_ptr<Pen>(text.getPen(1))->getIndex().index, 0);
}

TEST_F(TextElementTest, ContentGoesThroughTheHost) {
    Text text{String("first\nsecond")};
    text.setPosition(CadPoint(2, 3, 0));
    text.setWidth(4.0);
    ASSERT_TRUE(plan().storeElement(text));
    std::unique_ptr<Element> back(plan().getElement(ElementLink(text.getLinkGuid(), &plan())));
    // The cast checks that the host's element came back as a Text and not just as some Element.
    auto* read = dynamic_cast<Text*>(back.get());
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->getText(), StyledString("first\nsecond"));
    EXPECT_EQ(read->getLineCount(), 2);
    EXPECT_EQ(read->getPosition().getY(), 3.0);
    EXPECT_EQ(read->getWidth(), 4.0);
    // The default style (the record's) over the whole content.
    EXPECT_EQ(read->getText().getStyleRunAt(8).value->size, text.getHostRecord().text.size);

    // New content on the read text is kept, not read over by the host's.
    read->setText(StyledString("changed"), true);
    EXPECT_EQ(read->getText(), StyledString("changed"));
    ASSERT_TRUE(plan().storeElement(*read));
    std::unique_ptr<Element> again(plan().getElement(ElementLink(text.getLinkGuid(), &plan())));
    EXPECT_EQ(dynamic_cast<Text&>(*again).getText(), StyledString("changed"));
}

} // namespace
