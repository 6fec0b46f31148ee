// Label styles: capturing a label's parameters by the style's names, applying them back with the sizes
// kept, the record's XML form and the database's export.
#include "KeynotesFixture.h"

#include "libraryparts/ParameterMemo.h"

using namespace keynotestest;

namespace {

// The parameters of a placed part, loaded.
class PlacedParameters : public ParameterMemo {
public:
    // Marked as loaded from the start, so the parameters added by hand count as the memo's
    // content.
    PlacedParameters() { setLoaded(true); }
    // Does nothing, as there is no stored memo behind this one to read from.
    void fetch(std::uint64_t, MemoStore*&) override {}
    // The name must exist in the memo, because the found parameter is dereferenced without a
    // check.
    String text(const char* name) { return findParameter(String(name))->getText(0, 0); }
};

// A placed label's parameters: "frameShape" before "textPen", with sizes and a parameter of no style name.
std::unique_ptr<PlacedParameters> label(const char* shape, std::int32_t pen) {
    auto memo = std::make_unique<PlacedParameters>();
    memo->addParameter(new LengthParameter(String("A"), 1.0));
    memo->addParameter(new StringParameter(String("frameShape"), String(shape)));
    memo->addParameter(new LengthParameter(String("B"), 2.0));
    memo->addParameter(new LongParameter(String("textPen"), pen));
    // Differs from "frameShape" in letter case alone and comes later, so a capture that took the
    // last match would show this text instead of the shape.
    memo->addParameter(new StringParameter(String("FRAMESHAPE"), String("second of the name")));
    memo->addParameter(new StringParameter(String("other"), String("own")));
    return memo;
}

// Keeps the list's order, so the comparisons below check the sequence as well as the names.
std::vector<std::string> namesOf(const ParameterList& list) {
    std::vector<std::string> out;
    for (std::uint64_t i = 0; i < list.getCount(); ++i)
        out.push_back(str(list.getParameter(i)->getName()));
    return out;
}

class LabelStyleTest : public KeynotesTest {};

TEST_F(LabelStyleTest, CapturesAndAppliesTheNamedParameters) {
    const auto names = LabelStyle::getParameterNames();
    ASSERT_EQ(names->size(), 39u);
    EXPECT_EQ(names, LabelStyle::getParameterNames());
    EXPECT_STREQ(names->front(), "linkKeyAndTitle");
    EXPECT_STREQ(names->back(), "frameLineType");

    LabelStyle style;
    // Set to false first, so that true after the capture can only come from captureFrom.
    style.setSymClr(false);
    auto source = label("oval", 3);
    style.captureFrom(*source);
    // The label holds "frameShape" before "textPen", yet the capture gives the reverse: the order
    // follows the style's own names. "A", "B" and "other" are no style names and are left out.
    EXPECT_EQ(namesOf(style.getParameters()), (std::vector<std::string>{"textPen", "frameShape"}));
    EXPECT_TRUE(style.isSymClr());
    // Capturing again replaces the earlier parameters; appending would give 4.
    style.captureFrom(*source);
    EXPECT_EQ(style.getParameters().getCount(), 2u);
    // The first parameter of a name is captured, and a clone of it.
    LabelStyle copy;
    copy.captureParameters(style.getParameters());
    std::unique_ptr<Parameter> shape(copy.getParameters().at(1).clone());
    EXPECT_EQ(str(shape->getText(0, 0)), "oval");
    // Different addresses show that the style holds its own object and not the label's.
    EXPECT_NE(&style.getParameters().at(1), source->findParameter(String("frameShape")));

    auto target = label("box", 7);
    // Moves the size away from the source's 1.0, so that the 9 found after applyTo proves sizes
    // are not carried over.
    target->findParameter(String("A"))->setText(String("9"), 0, 0);
    style.applyTo(*target);
    EXPECT_EQ(str(target->text("textPen")), "3");
    EXPECT_EQ(str(target->text("frameShape")), "oval");
    EXPECT_EQ(str(target->text("other")), "own");
    EXPECT_EQ(str(target->text("A")), "9");
    // The six parameters from label() are still six: applying changes values in place and adds
    // none.
    EXPECT_EQ(target->getCount(), 6u);
}

TEST_F(LabelStyleTest, XmlForm) {
    LabelStyle style;
    style.setName(String("Plain"));
    style.setSymClr(false);
    const std::string empty = xmlText(&style);
    // A style without parameters writes no parameters element, and reading such a text gives an
    // empty list.
    EXPECT_EQ(empty.find("parameters"), std::string::npos) << empty;
    EXPECT_NE(empty.find("<isSymClr>0</isSymClr>"), std::string::npos) << empty;
    LabelStyle read;
    ASSERT_TRUE(readXml(empty, &read));
    EXPECT_EQ(read.getParameters().getCount(), 0u);
    EXPECT_FALSE(read.isSymClr());

    auto source = label("oval", 3);
    style.captureFrom(*source);
    const std::string full = xmlText(&style);
    EXPECT_NE(full.find("<parameters><parameter name=\"textPen\""), std::string::npos) << full;
    // Emptied before it is used again, so that what is checked next comes from the second text.
    read.clear();
    ASSERT_TRUE(readXml(full, &read));
    EXPECT_EQ(namesOf(read.getParameters()), (std::vector<std::string>{"textPen", "frameShape"}));
    // captureFrom turned the flag on, and the XML carried it over to a record that last held
    // false.
    EXPECT_TRUE(read.isSymClr());

    std::unique_ptr<LabelStyle> copy(read.clone());
    EXPECT_EQ(namesOf(copy->getParameters()), namesOf(read.getParameters()));

    LabelStyleDatabase database;
    EXPECT_TRUE(database.isKeptOnReset());
    database.insertRecord(Guid(), String("Style"), Guid());
    UserDatabaseCollection collection;
    database.exportRecords(collection, false, {});
    const std::string exported = xmlText(&collection);
    // The export sits inside the collection, so the text must begin with the collection's element
    // and hold the database's further in.
    EXPECT_EQ(exported.rfind("<collection>", 0), 0u) << exported;
    EXPECT_NE(exported.find("<labelStyleDatabase>"), std::string::npos) << exported;
}

} // namespace
