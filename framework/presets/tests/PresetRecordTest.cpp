// Preset records and fields: their XML form, reading into existing values, the typed value operations,
// children, and the field's writes into and reads from library-part parameters.
#include "TestPresets.h"

#include "Src/Environment/DataBufferIn.h"
#include "Src/Environment/DataBufferOut.h"
#include "libraryparts/TypedParameters.h"
#include "presets/settings/tests/SettingFixture.h"
#include "shipping/XMLReader.h"
#include "shipping/XMLWriter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace presetstest;

namespace {

class PresetRecords : public kestrova::testing::SettingTest {
protected:
    static std::string xml(XMLShipping* root) {
        String text;
        {
            DataBufferOut out(&text);
            XMLWriter writer(&out);
            EXPECT_TRUE(writer.write(root, false, false, false, false));
        }
        return std::string(text.getText(), std::size_t(text.getByteLength()));
    }
    static bool read(const std::string& text, XMLShipping* target) {
        DataBufferIn in(text.data(), int(text.size()), 99);
        XMLReader reader(&in);
        return reader.read(target);
    }
    static DateTime at(int second) {
        DateTime t;
        t.set(2019, 4, 2, 10, 30, second);
        return t;
    }
    static StringField& finish(PresetRecord& r) {
        return dynamic_cast<StringField&>(*r.findField(String("finish"), String()));
    }
};

const char kOak[] = "0a0b0c0d-1111-2222-3333-444455556666";

TEST_F(PresetRecords, WallShipsBaseMembersThenFieldsInNameOrderWithTheChildInPlaceOfItsField) {
    TestWall wall(false, String("Oak"));
    wall.setEditTime(at(0));
    wall.setSetting(String("viewPen"), Int32Setting(7), 0);
    wall.setSetting(String("slope"), RealSetting(90), 0);
    finish(wall).setTypedValue(String("a & b"), 0);
    wall.getChild(String("frame"))->setSetting(String("framePen"), Int32Setting(4), 0);

    const std::string plain = "<testWall edit=\"2019-04-02T10:30:00Z\"><name>Oak</name>"
                              "<finish><value>a &amp; b</value></finish>"
                              "<testFrame><framePen><value>4</value></framePen></testFrame>"
                              "<slope><value>90.000000</value></slope>"
                              "<thickness><value>0.300000</value></thickness>"
                              "<viewPen><value>7</value></viewPen></testWall>";
    EXPECT_EQ(xml(&wall), plain);
    wall.setCut(true);
    wall.setEditTime(at(0));
    EXPECT_EQ(xml(&wall).substr(0, 20), "<testWall cut=\"1\" ed");

    TestWall back;
    ASSERT_TRUE(read(xml(&wall), &back));
    EXPECT_TRUE(back == wall);
    EXPECT_EQ(back.getRecordName(), String("Oak"));
    EXPECT_EQ(owned(back.getChild(String("frame"))->getSetting(String("framePen"), 0))->int32Value(), 4);

    // A child record ships no cut, edit or name, and skips them when read.
    TestFrame frame(true);
    EXPECT_EQ(xml(&frame), "<testFrame><framePen><value>1</value></framePen></testFrame>");
    ASSERT_TRUE(read("<testFrame cut=\"1\"><name>X</name><framePen><value>9</value></framePen></testFrame>", &frame));
    EXPECT_FALSE(frame.isCut());
    EXPECT_EQ(frame.getRecordName(), String());
    EXPECT_EQ(owned(frame.getSetting(String("framePen"), 0))->int32Value(), 9);

    // An ID field naming a record ships as the field, not as the child.
    dynamic_cast<IDField&>(*wall.findField(String("frame"), String())).setTypedValue(Guid(String(kOak)), 0);
    EXPECT_NE(xml(&wall).find("<frame><value>0A0B0C0D-1111-2222-3333-444455556666</value></frame>"), std::string::npos)
        << xml(&wall);
    EXPECT_EQ(xml(&wall).find("<testFrame>"), std::string::npos);
}

TEST_F(PresetRecords, IgnoredFieldShipsOnlyItsFlagAndKeepsItsValues) {
    TestDoor door(true);
    StringField& leaf = dynamic_cast<StringField&>(*door.findField(String("leaf"), String()));
    leaf.setTypedValue(String("glass"), 0);
    leaf.setIgnored(true);
    EXPECT_EQ(xml(&door), "<testDoor><leaf ignored=\"1\"/></testDoor>");
    EXPECT_FALSE(leaf.applyToParameter(*std::make_unique<StringParameter>(String("p"), String("x")), 0));

    TestDoor back(true);
    dynamic_cast<StringField&>(*back.findField(String("leaf"), String())).setTypedValue(String("glass"), 0);
    ASSERT_TRUE(read("<testDoor><leaf ignored=\"true\"/></testDoor>", &back));
    EXPECT_TRUE(back.findField(String("leaf"), String())->isIgnored());
    EXPECT_EQ(owned(back.getSetting(String("leaf"), 0))->textValue(), String("glass"));
    // The flag is cleared before each read: an element without it makes the field live again.
    ASSERT_TRUE(read("<testDoor><leaf><value>wood</value></leaf></testDoor>", &back));
    EXPECT_FALSE(back.findField(String("leaf"), String())->isIgnored());
    EXPECT_EQ(owned(back.getSetting(String("leaf"), 0))->textValue(), String("wood"));
}

TEST_F(PresetRecords, ReadingReusesValuesDropsLeftoversAndAppends) {
    const struct {
        const char* element;
        std::vector<std::string> values;
    } cases[] = {
        {"<leaf><value>x</value></leaf>", {"x"}},
        {"<leaf/>", {"a", "b", "c"}},
        {"<leaf></leaf>", {"a", "b", "c"}},
        {"<leaf><value>1</value><value>2</value><value>3</value><value>4</value><value>5</value></leaf>",
         {"1", "2", "3", "4", "5"}},
    };
    for (const auto& c : cases) {
        TestDoor door(true);
        StringField& leaf = dynamic_cast<StringField&>(*door.findField(String("leaf"), String()));
        for (int i = 0; i < 3; ++i)
            leaf.setTypedValue(String(std::string(1, char('a' + i)).c_str()), std::uint64_t(i));
        ASSERT_TRUE(read(std::string("<testDoor>") + c.element + "</testDoor>", &door)) << c.element;
        ASSERT_EQ(leaf.getValueCount(), c.values.size()) << c.element;
        for (std::size_t i = 0; i < c.values.size(); ++i)
            EXPECT_EQ(leaf.getTypedValue(i), String(c.values[i].c_str())) << c.element;
    }
}

TEST_F(PresetRecords, TypedValueOperations) {
    IDField ids;
    EXPECT_EQ(ids.indexOf(Guid()), 4294967295u);
    ids.setTypedValue(Guid(String(kOak)), 0);
    EXPECT_EQ(ids.indexOf(Guid(String(kOak))), 0u);
    EXPECT_EQ(ids.indexOf(Guid()), 4294967295u);
    EXPECT_TRUE(ids.getTypedValue(1).isNull());
    EXPECT_EQ(ids.getValue(1), nullptr);
    // A text holding a Guid sets an ID value, by text.
    ids.setValue(StringSetting(String(kOak)), 3);
    ASSERT_EQ(ids.getValueCount(), 4u);
    EXPECT_TRUE(ids.getTypedValue(1).isNull());
    EXPECT_TRUE(ids.getTypedValue(2).isNull());
    EXPECT_EQ(ids.getTypedValue(3), Guid(String(kOak)));

    StringField texts(String("t"), 3);
    texts.setTypedValue(String("u"), 1);
    texts.setTypedValue(String("v"), 2);
    texts.removeValue(0);
    ASSERT_EQ(texts.getValueCount(), 2u);
    EXPECT_EQ(texts.getTypedValue(0), String("u"));
    EXPECT_EQ(texts.getTypedValue(1), String("v"));
    EXPECT_EQ(texts.getTypedValue(2), String());
    texts.removeValue(5);
    EXPECT_EQ(texts.getValueCount(), 2u);

    std::unique_ptr<PresetField> copy(texts.clone());
    EXPECT_TRUE(copy->hasSameValues(texts));
    texts.setTypedValue(String("w"), 0);
    EXPECT_FALSE(copy->hasSameValues(texts));
}

TEST_F(PresetRecords, SettingsByNameAngleInDegreesAndMissingFields) {
    TestWall wall;
    EXPECT_TRUE(wall.setSetting(String("slope"), Int32Setting(90), 0));
    EXPECT_EQ(dynamic_cast<AngleField&>(*wall.findField(String("slope"), String())).getTypedValue(0),
              1.5707963267948966);
    EXPECT_TRUE(wall.setSetting(String("thickness"), StringSetting(String("0.25")), 2));
    EXPECT_EQ(wall.getValueCount(String("thickness")), 3u);
    EXPECT_FALSE(wall.setSetting(String("none"), Int32Setting(1), 0));
    EXPECT_FALSE(wall.resizeField(String("none"), 2));
    EXPECT_EQ(wall.getSetting(String("none"), 0), nullptr);
    EXPECT_EQ(wall.getSetting(String("viewPen"), 1), nullptr);
    EXPECT_EQ(wall.getValueCount(String("none")), 0u);
}

TEST_F(PresetRecords, ChildrenFieldsByChildNameAndCopies) {
    TestFrame frame;
    ASSERT_EQ(frame.getChildCount(), 1u);
    EXPECT_EQ(frame.getChildName(0), String("wall"));
    EXPECT_EQ(frame.getChildName(1), String());
    EXPECT_EQ(frame.getChild(std::uint64_t(1)), nullptr);
    EXPECT_TRUE(frame.getChild(String("wall"))->isChild());
    EXPECT_EQ(frame.getChild(String("wall"))->getChildCount(), 0u);
    // The child's field through its name; any descendant's through the search.
    EXPECT_EQ(frame.findField(String("viewPen"), String("wall")),
              frame.getChild(String("wall"))->findField(String("viewPen"), String()));
    EXPECT_EQ(frame.findField(String("viewPen"), String()), nullptr);
    EXPECT_EQ(frame.findField(String("viewPen"), String("door")), nullptr);

    // Clashes delete the offered child (the sanitizers see a leak otherwise) and change nothing.
    frame.addChild(String("framePen"), new TestDoor(true));
    frame.addChild(String("wall"), new TestDoor(true));
    frame.addChild(String("other"), new TestWall(true)); // "testWall" is no field: accepted
    EXPECT_EQ(frame.getChildCount(), 2u);
    EXPECT_TRUE(dynamic_cast<const IDField*>(frame.findField(String("other"), String())));
    frame.addField(String("framePen"), new StringField(String("x"), 1));
    EXPECT_TRUE(dynamic_cast<const Int32Field*>(frame.findField(String("framePen"), String())));
    frame.addChild(String("none"), nullptr);
    EXPECT_EQ(frame.getChildCount(), 2u);

    TestFrame copy(frame);
    EXPECT_TRUE(copy == frame);
    copy.getChild(String("wall"))->setSetting(String("viewPen"), Int32Setting(5), 0);
    EXPECT_FALSE(copy == frame);
    EXPECT_EQ(owned(frame.getChild(String("wall"))->getSetting(String("viewPen"), 0))->int32Value(), 1);

    TestWall a, b;
    b.setSetting(String("viewPen"), Int32Setting(6), 0);
    b.setUserFlag(true);
    a.copyFields(b);
    EXPECT_EQ(owned(a.getSetting(String("viewPen"), 0))->int32Value(), 6);
    EXPECT_FALSE(a.getUserFlag());
    EXPECT_EQ(a.getChildCount(), 1u);
    std::unique_ptr<PresetRecord> clone(b.clone());
    EXPECT_TRUE(clone->getUserFlag());
    EXPECT_EQ(clone->getTypeName(), String("testWall"));
}

TEST_F(PresetRecords, FieldsWriteIntoAndReadFromParameters) {
    Int32Field pens(0, 3);
    for (int i = 0; i < 3; ++i)
        pens.setTypedValue(10 + i, std::uint64_t(i));

    // A single value takes value 0 into row 0 only.
    IntegerParameter single(String("pen"), String(), 1, 0, 1, 1, false);
    EXPECT_TRUE(pens.applyToParameter(single, 0));
    EXPECT_EQ(single.getValue(0, 0), 10);
    EXPECT_FALSE(pens.applyToParameter(single, 0)); // equal: nothing written
    EXPECT_FALSE(pens.applyToParameter(single, 1));
    EXPECT_EQ(single.getDim1(), 1u);

    // An array is widened to the values, and a row past its end grows it.
    IntegerParameter array(String("pens"), String(), 0, 0, 1, 1, true);
    EXPECT_TRUE(pens.applyToParameter(array, 1));
    EXPECT_EQ(array.getDim2(), 3u);
    EXPECT_EQ(array.getValue(1, 2), 12);

    Int32Field read;
    read.readFromParameter(array, 1);
    EXPECT_TRUE(read.hasSameValues(pens));
    read.readFromParameter(single, 0);
    EXPECT_EQ(read.getValueCount(), 1u);
    read.setIgnored(true);
    read.readFromParameter(array, 1);
    EXPECT_EQ(read.getValueCount(), 1u);

    // Across kinds the values go by text: a text cell into a real field.
    StringParameter text(String("t"), String("2.5"));
    RealField reals;
    reals.readFromParameter(text, 0);
    EXPECT_EQ(reals.getTypedValue(0), 2.5);
}

} // namespace

namespace {

TEST_F(PresetRecords, TypedFieldsShipOneValueTextPerKind) {
    // Written texts of one value per kind.
    RealField real(0.05, 1);
    AngleField angle(1.0, 1);
    BooleanField boolean(true, 1);
    Int32Field integer(-12, 1);
    const struct {
        PresetField* field;
        const char* xml;
    } written[] = {
        {&real, "<field><value>0.050000</value></field>"},
        {&angle, "<field><value>57.295780</value></field>"},
        {&boolean, "<field><value>1</value></field>"},
        {&integer, "<field><value>-12</value></field>"},
    };
    for (const auto& c : written)
        EXPECT_EQ(xml(c.field), c.xml);

    // An angle reads back as degrees, within the six-digit rounding.
    AngleField back;
    ASSERT_TRUE(read(xml(&angle), &back));
    EXPECT_NEAR(back.getTypedValue(0), 1.0, 1e-8);

    // Booleans read by the switch rule.
    const struct {
        const char* text;
        bool value;
    } booleans[] = {{"False", false}, {"0.000001", false}, {"", false}, {"yes", true}, {"0.1", true}};
    for (const auto& c : booleans) {
        BooleanField field;
        ASSERT_TRUE(read(std::string("<field><value>") + c.text + "</value></field>", &field)) << c.text;
        ASSERT_EQ(field.getValueCount(), 1u) << c.text;
        EXPECT_EQ(field.getTypedValue(0), c.value) << c.text;
    }

    // The zero value out of range, and the not-found index.
    EXPECT_EQ(real.getTypedValue(1), 0.0);
    EXPECT_FALSE(boolean.getTypedValue(3));
    EXPECT_EQ(integer.getTypedValue(1), 0);
    EXPECT_EQ(real.indexOf(0.5), 4294967295u);
    EXPECT_EQ(boolean.indexOf(false), 4294967295u);

    // A text field from a setting holds count copies of its text.
    StringField texts(StringSetting(String("Tile")), 2);
    ASSERT_EQ(texts.getValueCount(), 2u);
    EXPECT_EQ(texts.getTypedValue(1), String("Tile"));
}

TEST_F(PresetRecords, ApplyingAFieldWritesOnlyTheCellsThatDiffer) {
    const struct {
        const char* name;
        std::vector<double> values;
        bool array;
        std::vector<double> cells; // one row
        std::uint64_t row;
        bool changed;
        std::vector<double> after;
    } cases[] = {
        {"widened though the first cell matches", {0.05, 0.1, 0.2}, true, {0.05}, 0, true, {0.05, 0.1, 0.2}},
        {"within 1e-4 is left alone", {0.05}, false, {0.05003}, 0, false, {0.05003}},
        {"beyond 1e-4 is rewritten", {0.05}, false, {0.0502}, 0, true, {0.05}},
        {"a scalar at row 1 is left alone", {0.3, 0.4}, false, {0.1}, 1, false, {0.1}},
        {"a scalar at row 0 takes value 0 only", {0.3, 0.4}, false, {0.1}, 0, true, {0.3}},
        {"no values, scalar", {}, false, {0.1}, 0, false, {0.1}},
        {"no values, array", {}, true, {0.1}, 0, false, {0.1}},
    };
    for (const auto& c : cases) {
        RealParameter parameter(String("p"), String(), c.cells[0], 0, 1, c.cells.size(), c.array);
        RealField field;
        for (std::size_t i = 0; i < c.values.size(); ++i)
            field.setTypedValue(c.values[i], i);
        EXPECT_EQ(field.applyToParameter(parameter, c.row), c.changed) << c.name;
        ASSERT_EQ(parameter.getDim2(), c.after.size()) << c.name;
        for (std::size_t i = 0; i < c.after.size(); ++i)
            EXPECT_EQ(parameter.getValue(0, i), c.after[i]) << c.name;
    }

    // An ignored field touches nothing, keeps its values and ships its flag alone.
    RealField ignored(0.05, 3);
    ignored.setIgnored(true);
    RealParameter array(String("p"), String(), 0.1, 0, 1, 1, true);
    EXPECT_FALSE(ignored.applyToParameter(array, 0));
    ignored.readFromParameter(array, 0);
    EXPECT_EQ(ignored.getValueCount(), 3u);
    EXPECT_EQ(xml(&ignored), "<field ignored=\"1\"/>");
}

} // namespace
