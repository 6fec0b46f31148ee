// Labels through the stand-in host: the creator's part link by class, symbol and text members by
// kind, sizes of symbol labels from the part's defaults, text styles, the default label with its
// mirrored text settings, memo records of both kinds, a label stored and read back; hotlinks.
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <numbers>

#include "Src/Environment/HostRequests.h"
#include "elements/AnnotationCreators.h"
#include "elements/Hotlink.h"
#include "elements/Label.h"
#include "elements/tests/ObjectFixture.h"
#include "hostapi/ElementRoles.h"
#include "model/ArrowStyle.h"
#include "model/ElementAreas.h"
#include "model/LineStyle.h"
#include "model/Pen.h"
#include "shipping/TextStyle.h"
#include "standin/ElementRoles.h"

using namespace kestrova;

namespace {

constexpr double Pi = std::numbers::pi;

// The tests reach labels by three ways: a host record passed to the creator, a constructor taking
// a text or a library part, and the host's default label. SetUp registers the creators and adds
// two label parts with the same sizes, A 0.8 and B 0.4, that differ in whether their size is
// fixed. The part indices are kept for the tests, since the library hands them out.
class LabelTest : public kestrova::testing::ObjectFixture {
protected:
    void SetUp() override {
        // The base set-up comes first because the code below uses the host and its library.
        ObjectFixture::SetUp();
        registerAnnotationCreators();
        standin::StoredPart tag;
        tag.type = hostapi::libtype::Label;
        tag.documentName = "Tag";
        tag.a = 0.8;
        tag.b = 0.4;
        tag.parameters = {standin::PartParameter::number("A", hostapi::paramtypeid::Length, 0.8),
                          standin::PartParameter::number("B", hostapi::paramtypeid::Length, 0.4)};
        tagPart = host.library().addPart(tag);
        // The same description is used again, so the second part differs from the first just in
        // its name and the fixed-size setting.
        tag.documentName = "Fixed Tag";
        tag.details.fixSize = 1;
        fixedPart = host.library().addPart(tag);
    }

    ComponentLink part(std::int32_t index) {
        return ComponentLink(index, hostapi::libtype::Label, Host::instance().getLibrary());
    }
    static Pen pen(std::int16_t index) { return Pen(AttributeLink(index, Pen::TypeCode)); }
    // Makes the record the host's default label.
    static void setDefaults(hostapi::ElementRecord record) {
        hostapi::ElementMask all = hostapi::ElementMask::all();
        ASSERT_EQ(host::elementService(hostapi::code::ChangeDefaults, &record, nullptr, &all), 0);
    }
    // The part index is written for either kind, so a test can give a text label an index that it
    // should not use.
    static hostapi::ElementRecord labelRecord(std::uint32_t kind, std::int32_t index) {
        hostapi::ElementRecord r;
        r.header.typeID = Label::TypeCode;
        r.label.labelKind = kind;
        r.label.libraryPartIndex = index;
        return r;
    }
    // The memo's contents go back to the host before the memo itself is deleted; the other order
    // would pass a dead object. Null is allowed, as makeMemoRecord may give no record.
    static void dispose(hostapi::ElementMemo* memo) {
        if (memo) {
            host::elements()->disposeMemo(*memo);
            delete memo;
        }
    }

    std::int32_t tagPart = 0;
    std::int32_t fixedPart = 0;
};

TEST_F(LabelTest, CreatorTakesThePartOfSymbolLabelsOnly) {
    const ElementLink link(element_id(std::uint8_t(Label::TypeCode)), 0);
    // The record names the tag part although its kind is text. The creator drops that index,
    // giving 0, but the component link still has the label type.
    std::unique_ptr<Element> text(Element::create(labelRecord(Label::TextClass, tagPart), link));
    auto* t = dynamic_cast<Label*>(text.get());
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->getComponent().index, 0);
    EXPECT_EQ(t->getComponent().type, hostapi::libtype::Label);
    EXPECT_TRUE(t->isTextLabel());

    std::unique_ptr<Element> symbol(Element::create(labelRecord(Label::SymbolClass, tagPart), link));
    auto* s = dynamic_cast<Label*>(symbol.get());
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getComponent().index, tagPart);
    EXPECT_EQ(s->getComponent().type, hostapi::libtype::Label);
    EXPECT_TRUE(s->isSymbolLabel());

    hostapi::ElementRecord other = labelRecord(Label::TextClass, 0);
    other.header.typeID = hostapi::elemtype::Text;
    // The creator refuses a record of another element type with null, even when its label section
    // is filled in.
    EXPECT_EQ(Label::create(other, link), nullptr);
}

TEST_F(LabelTest, MembersOfTheLabelsKind) {
    Label text("note");
    Label symbol(part(tagPart));
    ASSERT_TRUE(text.isTextLabel());
    ASSERT_TRUE(symbol.isSymbolLabel());

    // The angle: a symbol label's reduced into [0, 2 pi); a text label keeps its own.
    symbol.setAngle(-Pi / 2.0);
    EXPECT_NEAR(symbol.getHostRecord().label.angle, 3.0 * Pi / 2.0, 1e-12);
    EXPECT_NEAR(symbol.getAngle(), 3.0 * Pi / 2.0, 1e-12);
    // The text angle is written into the record directly because setAngle does nothing on a text
    // label. Both the record's angle, 0, and the answered 0.25 stay as they were after the call.
    text.getWritableHostRecord().label.textAngle = 0.25;
    text.setAngle(-Pi / 2.0);
    EXPECT_EQ(text.getHostRecord().label.angle, 0.0);
    EXPECT_EQ(text.getAngle(), 0.25);

    // These setters report whether the label's kind has the member. On the wrong kind they return
    // false, and the flag still reads as unset.
    EXPECT_TRUE(symbol.setSymbolFlag(1));
    EXPECT_TRUE(symbol.getSymbolFlag());
    EXPECT_FALSE(text.setSymbolFlag(1));
    EXPECT_FALSE(text.getSymbolFlag());
    EXPECT_TRUE(text.setTextValueA(2.0));
    EXPECT_FALSE(symbol.setTextValueB(2.0));
    EXPECT_EQ(text.getHostRecord().label.textValueA, 2.0);

    // The points are flat: the z of 9 is not kept, and the position answers 0. The three points
    // are stored apart, so setting B and D leaves the position alone.
    symbol.setPosition(CadPoint(1, 2, 9));
    symbol.setPointB(CadPoint(3, 4, 9));
    symbol.setPointD(CadPoint(5, 6, 0));
    EXPECT_EQ(symbol.getPosition().getX(), 1.0);
    EXPECT_EQ(symbol.getPosition().getZ(), 0.0);
    EXPECT_EQ(symbol.getPointB().getY(), 4.0);
    EXPECT_EQ(symbol.getPointD().getX(), 5.0);
}

TEST_F(LabelTest, PensByPart) {
    struct Case {
        int part;
        // Parts 0 and 1 share the main pen, 8 and 17 have their own fields, and part 2 has no pen
        // and gives index 0. The kinds differ at part 16 alone: the text pen, which a symbol label
        // answers as 0 although its record holds 13.
        std::int16_t text, symbol;
    } cases[] = {{0, 11, 11}, {1, 11, 11}, {8, 12, 12}, {16, 13, 0}, {17, 14, 14}, {2, 0, 0}};
    for (bool symbolKind : {false, true}) {
        Label label = symbolKind ? Label(part(tagPart)) : Label("x");
        // This refers into the label's own record, so the changes made by the setters below show
        // through it.
        hostapi::LabelRecord& r = label.getWritableHostRecord().label;
        r.pen = 11;
        r.pen8 = 12;
        r.textPen = 13;
        r.arrow.arrowPen = 14;
        for (const Case& c : cases) {
            std::unique_ptr<Pen> p(label.getPen(c.part));
            EXPECT_EQ(p->getIndex().index, symbolKind ? c.symbol : c.text) << c.part << " symbol " << symbolKind;
        }
        // Setting follows the same rule as reading: part 16 writes the text pen of a text label,
        // while a symbol label ignores the call and keeps 13.
        label.setPen(pen(20), 16);
        EXPECT_EQ(r.textPen, symbolKind ? 13 : 20);
        label.setPen(pen(21), 0);
        // The arrow pen is set after the main pen, so the main pen still being 21 shows that part
        // 17 touches just its own field.
        label.setPen(pen(22), 17);
        EXPECT_EQ(r.pen, 21);
        EXPECT_EQ(r.arrow.arrowPen, 22);
    }

    Label label("x");
    label.setLineStyle(LineStyle(4), 1);
    EXPECT_EQ(std::unique_ptr<LineStyle>(label.getLineStyle(0))->getIndex().index, 4);
    // A part without a line style answers one of index 0, not null; getArrowStyle below differs
    // and gives null for such a part.
    EXPECT_EQ(std::unique_ptr<LineStyle>(label.getLineStyle(8))->getIndex().index, 0);
    ArrowStyle arrow(3);
    arrow.setSize(0.5);
    label.setArrowStyle(arrow, 0);
    std::unique_ptr<ArrowStyle> back(label.getArrowStyle(1));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->getArrowType(), 3);
    EXPECT_EQ(back->getSize(), 0.5);
    // Part 17 is known to the pens as the arrow's, but the arrow style itself is answered under
    // parts 0 and 1.
    EXPECT_EQ(label.getArrowStyle(17), nullptr);
}

TEST_F(LabelTest, SymbolSizesFromThePartsDefaults) {
    // Without fixed size A and B are factors of the part's defaults: loading the defaults gives 1.
    Label scaled(part(tagPart));
    EXPECT_EQ(scaled.getHostRecord().label.fixedSize, 0);
    EXPECT_NEAR(scaled.getHostRecord().label.symbolA, 1.0, 1e-12);
    EXPECT_NEAR(scaled.getHostRecord().label.symbolB, 1.0, 1e-12);
    EXPECT_NEAR(scaled.getA(), 0.8, 1e-12);
    EXPECT_NEAR(scaled.getB(), 0.4, 1e-12);
    // The length is stored as a factor of the part's default: 1.6 / 0.8 = 2. Reading multiplies it
    // back, 2 x 0.8 = 1.6.
    scaled.setA(1.6);
    EXPECT_NEAR(scaled.getHostRecord().label.symbolA, 2.0, 1e-12);
    EXPECT_NEAR(scaled.getA(), 1.6, 1e-12);

    // With fixed size (the part's query says so) they are lengths, and the parameters follow.
    Label fixed(part(fixedPart));
    EXPECT_EQ(fixed.getHostRecord().label.fixedSize, 1);
    EXPECT_NEAR(fixed.getHostRecord().label.symbolA, 0.8, 1e-12);
    fixed.setB(0.3);
    EXPECT_NEAR(fixed.getHostRecord().label.symbolB, 0.3, 1e-12);
    // The qualified call goes past the label's own getB to the parameter list, showing that setB
    // changed the B parameter as well as the record.
    EXPECT_NEAR(fixed.ComponentParameterMemo::getB(), 0.3, 1e-12);

    // A text label has no sizes.
    Label text("x");
    text.setA(5.0);
    EXPECT_EQ(text.getA(), 0.0);
    // The call leaves the stored factor at 1, while getA answers 0 for a text label whatever the
    // record holds.
    EXPECT_EQ(text.getHostRecord().label.symbolA, 1.0);
}

TEST_F(LabelTest, TextStylesOfBothKinds) {
    TextStyle style(Font(AttributeLink(std::int16_t(3), Font::TypeCode)), pen(5));
    // The values all differ, so a setting written to the wrong field would show up in the checks.
    style.face = 2;
    style.value1 = 7;
    style.value2 = 8;
    style.size = 4.5;
    style.value3 = 1.5;

    Label text("x");
    text.setTextStyle(style, 0);
    const hostapi::LabelRecord& t = text.getHostRecord().label;
    EXPECT_EQ(t.textFont, 3);
    EXPECT_EQ(t.textPen, 5);
    EXPECT_EQ(t.textValue2, 8);
    // This is the field that setAngle leaves alone on a text label; here it carries value 3 of the
    // style.
    EXPECT_EQ(t.angle, 1.5); // a text label's value 3
    std::unique_ptr<TextStyle> back(text.getTextStyle(1));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->value1, 7);
    EXPECT_EQ(back->size, 4.5);
    EXPECT_EQ(back->value3, 1.5);
    EXPECT_EQ(back->face, 2);
    EXPECT_EQ(text.getTextStyle(16), nullptr);

    // A symbol label keeps value 1 divided by 3, and its text pen is the main pen.
    Label symbol(part(tagPart));
    symbol.setTextStyle(style, 1);
    const hostapi::LabelRecord& s = symbol.getHostRecord().label;
    // The division drops the remainder: 7 / 3 is stored as 2, and reading gives 2 x 3 = 6, not 7.
    // Only multiples of 3 come back unchanged.
    EXPECT_EQ(s.symbolValue1, 2);
    EXPECT_EQ(s.pen, 5);
    EXPECT_EQ(s.symbolFont, 3);
    EXPECT_EQ(s.symbolTextSize, 4.5);
    // The style's pen 5 went to the main pen, so the separate text pen keeps its 1.
    EXPECT_EQ(s.textPen, 1);
    std::unique_ptr<TextStyle> symbolStyle(symbol.getTextStyle(0));
    EXPECT_EQ(symbolStyle->value1, 6);
    EXPECT_EQ(symbolStyle->pen.getIndex().index, 5);
    EXPECT_EQ(symbolStyle->face, 2);
}

// A symbol label's value 1 is three times the stored third; a stored third beyond the 32-bit range of
// value 1 gives the nearest end of that range.
TEST_F(LabelTest, SymbolValueOneKeepsToTheRangeOfItsField) {
    constexpr std::int32_t max = std::numeric_limits<std::int32_t>::max();
    constexpr std::int32_t min = std::numeric_limits<std::int32_t>::min();
    const struct {
        std::int32_t stored, value1;
    } cases[] = {{715827882, 2147483646},   {715827883, max},  {max, max},
                 {-715827882, -2147483646}, {-715827883, min}, {min, min}};
    for (const auto& c : cases) {
        Label symbol(part(tagPart));
        // The third is written directly because setTextStyle divides a 32-bit value by 3 and so
        // could not store one beyond 715827882.
        symbol.getWritableHostRecord().label.symbolValue1 = c.stored;
        std::unique_ptr<TextStyle> style(symbol.getTextStyle(0));
        ASSERT_NE(style, nullptr);
        EXPECT_EQ(style->value1, c.value1) << c.stored;
    }
}

TEST_F(LabelTest, DefaultLabelMirrorsTheTextSettingsOfItsKind) {
    hostapi::ElementRecord defaults = labelRecord(Label::SymbolClass, tagPart);
    defaults.label.symbolFont = 7;
    defaults.label.symbolTextSize = 4.0;
    defaults.label.symbolFace = 1;
    // This font is a decoy: the symbol settings are copied over the text settings, so 7 must
    // replace it.
    defaults.label.textFont = 2;
    // The defaults must be in the host before a label is constructed, because the constructor
    // starts from them.
    setDefaults(defaults);
    Label symbol(false);
    const hostapi::LabelRecord& s = symbol.getHostRecord().label;
    EXPECT_TRUE(symbol.isSymbolLabel());
    EXPECT_TRUE(symbol.getHostRecord().header.hasMemo);
    EXPECT_EQ(symbol.getComponent().index, tagPart);
    EXPECT_EQ(s.textFont, 7);
    EXPECT_EQ(s.textSize, 4.0);
    EXPECT_EQ(s.textFace, 1);
    EXPECT_NEAR(symbol.getDefaultA(), 0.8, 1e-12);
    // A label of a text is a text label, in the symbol label's text settings.
    Label note("note");
    EXPECT_TRUE(note.isTextLabel());
    // The copying follows the kind of the default label, not of the new one: the note is a text
    // label but gets font 7, not the 2 in the default's text field.
    EXPECT_EQ(note.getHostRecord().label.textFont, 7);

    // A fresh record drops all earlier settings. The copying now runs the other way, from the text
    // settings to the symbol ones, so font 9 replaces the 2.
    defaults = labelRecord(Label::TextClass, 0);
    defaults.label.textFont = 9;
    defaults.label.textSize = 3.5;
    defaults.label.symbolFont = 2;
    setDefaults(defaults);
    Label text(true);
    EXPECT_TRUE(text.isTextLabel());
    EXPECT_EQ(text.getHostRecord().label.symbolFont, 9);
    EXPECT_EQ(text.getHostRecord().label.symbolTextSize, 3.5);
    // A label of a part from the text-label defaults becomes a symbol label of the part.
    Label placed(part(tagPart));
    EXPECT_TRUE(placed.isSymbolLabel());
    EXPECT_EQ(placed.getHostRecord().label.libraryPartIndex, tagPart);
    // Turning into a symbol label changes the kind and the part but keeps the text font taken from
    // the defaults.
    EXPECT_EQ(placed.getHostRecord().label.textFont, 9);
}

TEST_F(LabelTest, SetComponentTakesLabelPartsOnly) {
    Label label("x");
    // The link is to a part of the object type, so the call is ignored and the label stays a text
    // label.
    label.setComponent(ComponentLink(Chair, hostapi::libtype::Object, Host::instance().getLibrary()), true, false);
    EXPECT_TRUE(label.isTextLabel());
    // A link of type Any is accepted when its index names a label part. The label then changes
    // kind, and its component link is given the label type.
    label.setComponent(ComponentLink(tagPart, hostapi::libtype::Any, Host::instance().getLibrary()), true, false);
    EXPECT_TRUE(label.isSymbolLabel());
    EXPECT_EQ(label.getHostRecord().label.libraryPartIndex, tagPart);
    EXPECT_EQ(label.getComponent().type, hostapi::libtype::Label);
}

TEST_F(LabelTest, CopyHasNoElementGuid) {
    Label label("x");
    // The label was never stored, so a Guid is put in by hand to give the clone something to leave
    // out.
    label.getWritableHostRecord().header.guid = hostapi::Guid{1, 2};
    std::unique_ptr<Label> copy(label.clone());
    EXPECT_TRUE(copy->getHostRecord().header.guid.isNull());
    EXPECT_EQ(copy->getText(), StyledString("x"));
}

TEST_F(LabelTest, MemoRecordsOfBothKinds) {
    // The mask starts at a value that no call should leave, because makeMemoRecord replaces it
    // instead of adding to it: 0 without a record, then Text, then Parameters alone.
    std::uint64_t mask = 1;
    // A text label without text gives no record; with text (styled or not) its content.
    EXPECT_EQ(Label(String()).makeMemoRecord(mask), nullptr);
    EXPECT_EQ(mask, 0u);
    // The label is a temporary that is gone after this statement, so the memo must not depend on
    // it. The test owns the memo and gives it back through dispose.
    hostapi::ElementMemo* memo = Label("abc").makeMemoRecord(mask);
    ASSERT_NE(memo, nullptr);
    EXPECT_EQ(mask, hostapi::memomask::Text);
    EXPECT_NE(memo->textContent, nullptr);
    EXPECT_EQ(memo->params, nullptr);
    dispose(memo);

    // A symbol label: its parameters without gables, and no text.
    Label symbol(part(tagPart));
    memo = symbol.makeMemoRecord(mask);
    ASSERT_NE(memo, nullptr);
    EXPECT_EQ(mask, hostapi::memomask::Parameters);
    EXPECT_NE(memo->params, nullptr);
    EXPECT_EQ(memo->gables, nullptr);
    EXPECT_EQ(memo->textContent, nullptr);
    dispose(memo);
}

TEST_F(LabelTest, StoredLabelsReadBackThroughTheirCreator) {
    Label text("first line\nsecond");
    text.setPosition(CadPoint(4, 5, 0));
    // Storing comes before the lookup, which finds the element by the label's Guid.
    ASSERT_TRUE(project().getPlan()->storeElement(text));
    std::unique_ptr<Element> back(
        project().getPlan()->getElement(ElementLink(text.getLinkGuid(), project().getPlan())));
    auto* read = dynamic_cast<Label*>(back.get());
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(read->isTextLabel());
    EXPECT_EQ(read->getText(), StyledString("first line\nsecond"));
    EXPECT_EQ(read->getPosition().getY(), 5.0);

    Label symbol(part(tagPart));
    symbol.setA(1.6);
    ASSERT_TRUE(project().getPlan()->storeElement(symbol));
    // This deletes the first label read back, so the old read pointer is dead until the next line
    // sets it again.
    back.reset(project().getPlan()->getElement(ElementLink(symbol.getLinkGuid(), project().getPlan())));
    read = dynamic_cast<Label*>(back.get());
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->getComponent().index, tagPart);
    // The size survives as the stored factor 2, which is again multiplied by the part's default of
    // 0.8.
    EXPECT_NEAR(read->getA(), 1.6, 1e-12);
    EXPECT_TRUE(read->getText().isEmpty());
}

TEST_F(LabelTest, HotlinksHoldTheirRecord) {
    hostapi::ElementRecord r;
    r.header.typeID = Hotlink::TypeCode;
    r.header.guid = hostapi::Guid{7, 7};
    r.hotlink.angle = 0.5;
    const ElementLink link(r.header, project().getPlan());
    // The creator is called directly because none is registered for hotlinks, as the last check
    // shows.
    std::unique_ptr<Element> made(Hotlink::create(r, link));
    ASSERT_NE(dynamic_cast<Hotlink*>(made.get()), nullptr);
    EXPECT_EQ(made->getHostRecord().hotlink.angle, 0.5);
    std::unique_ptr<Element> copy(made->clone());
    // The record is made from the clone, so the angle of 0.5 shows that cloning carried the held
    // record along. The caller owns the new record.
    std::unique_ptr<hostapi::ElementRecord> written(copy->makeHostRecord());
    EXPECT_EQ(written->header.typeID, Hotlink::TypeCode);
    EXPECT_EQ(written->hotlink.angle, 0.5);
    std::uint64_t mask = 1;
    EXPECT_EQ(copy->makeMemoRecord(mask), nullptr);
    // The same record with the type of a label is refused with null, so the creator goes by the
    // type in the record's header.
    r.header.typeID = Label::TypeCode;
    EXPECT_EQ(Hotlink::create(r, link), nullptr);
    // The framework's registrations leave hotlinks to the add-on that reads them.
    EXPECT_EQ(Element::findCreator(Hotlink::TypeCode, false), nullptr);
}

} // namespace
