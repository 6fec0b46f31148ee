// The IFC data to and from the host's records: values, the six property forms, attributes and
// classification references, refusals and the completeness of what is written back.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "elements/ifc/IFCData.h"
#include "elements/ifc/tests/IfcFixture.h"
#include "standin/CompactGuid.h"

using namespace kestrova;
using namespace kestrova::testing;
namespace prop = hostapi::ifcproperty;

namespace {

// Takes host records through the IFC data classes and back. A test builds a record with the
// fixture's helpers, turns it into a datum with fromHost and checks what the datum holds; most
// then have writeToHost fill a fresh record and compare that with what went in. A null from
// fromHost means the record was refused, while a false from writeToHost means the datum was not
// written in full, which can still leave some members filled. The tests share no records, so their
// order does not matter.
class IfcConversion : public IfcFixture {
protected:
    // Makes the property and hands it on as the expected form. It uses EXPECT because a gtest
    // ASSERT may only stand in a function that returns void, so a failure comes back as null and
    // the caller has to check before using the result. A null from fromHost also ends here, since
    // dynamic_cast of null gives null.
    template <class Form> std::unique_ptr<Form> read(const hostapi::IFCProperty& record) {
        std::unique_ptr<IFCProperty> made(IFCProperty::fromHost(record));
        EXPECT_NE(made, nullptr);
        auto* form = dynamic_cast<Form*>(made.get());
        EXPECT_NE(form, nullptr);
        if (!form)
            return nullptr;
        // Ownership passes on only once the cast has succeeded. A property of the wrong form is
        // still held by made on the early return and is freed there.
        made.release();
        return std::unique_ptr<Form>(form);
    }
};

// Keeps order and repeats, so one comparison with a literal list shows a lost, doubled or moved
// value.
std::vector<std::string> texts(const std::vector<hostapi::IFCPropertyValue>& values) {
    std::vector<std::string> out;
    for (const auto& v : values)
        out.push_back(utf8(v.stringValue));
    return out;
}

TEST_F(IfcConversion, LabelsWithoutTextReadTheirPrimitiveValue) {
    // The primitive type picks the member that becomes the text: 1 the real, 2 the boolean as 0 or
    // 1, 0 and 3 the integer. The last row fills all three members under type 4 and still expects
    // no text, so an unlisted type must not fall back to any of them.
    const struct {
        std::int32_t primitive;
        double real;
        std::int64_t integer;
        bool boolean;
        const char* text;
    } cases[] = {{1, 2.5, 0, false, "2.5"}, {2, 0, 0, false, "0"}, {2, 0, 0, true, "1"},
                 {0, 0, -42, false, "-42"}, {3, 0, 7, false, "7"}, {4, 2.5, 3, true, ""}};
    for (const auto& c : cases) {
        hostapi::IFCPropertyValue v = value("IfcLabel");
        v.primitiveType = c.primitive;
        v.realValue = c.real;
        v.intValue = c.integer;
        v.boolValue = c.boolean;
        auto made = read<IFCSingleValue>(single("Note", "Set", v));
        ASSERT_TRUE(made);
        EXPECT_EQ(text(made->getValue()), c.text) << c.primitive;
    }
    // A text member wins over the primitive value.
    hostapi::IFCPropertyValue v = value("IfcText", "given");
    // These two settings alone would read as "2.5", as in the first row above, so getting "given"
    // proves which member is looked at first.
    v.primitiveType = 1;
    v.realValue = 2.5;
    EXPECT_EQ(text(read<IFCSingleValue>(single("Note", "Set", v))->getValue()), "given");
}

TEST_F(IfcConversion, SingleValuesReadAndWriteBackByKind) {
    hostapi::IFCPropertyValue yes = value("IfcBoolean");
    yes.boolValue = true;
    auto boolean = read<IFCSingleValue>(single("IsExternal", "Pset_WallCommon", yes));
    EXPECT_EQ(boolean->getValue()->getKind(), 1);
    EXPECT_TRUE(boolean->getValue()->boolValue());
    hostapi::IFCProperty out;
    ASSERT_TRUE(boolean->writeToHost(out));
    EXPECT_EQ(out.propertyType, prop::SingleValue);
    EXPECT_TRUE(out.singleValue.boolValue);
    EXPECT_EQ(utf8(out.singleValue.valueType), "IfcBoolean");
    EXPECT_EQ(utf8(out.propertyName), "IsExternal");
    EXPECT_EQ(utf8(out.propertySetName), "Pset_WallCommon");
    // A boolean goes out with primitive type 0, the number that stood for an integer in the label
    // cases, so the written record shows its kind by the value type name and not by this member.
    EXPECT_EQ(out.singleValue.primitiveType, 0);

    // The number is 1099511627779, which needs 41 bits. Cut to 32 bits it would come back as 3,
    // and a float on the way would lose the final 3.
    hostapi::IFCPropertyValue count = integer("IfcCountMeasure", (1ll << 40) + 3);
    auto big = read<IFCSingleValue>(single("Count", "Set", count));
    hostapi::IFCProperty bigOut;
    ASSERT_TRUE(big->writeToHost(bigOut));
    EXPECT_EQ(bigOut.singleValue.intValue, (1ll << 40) + 3);

    hostapi::IFCPropertyValue length = value("IfcLengthMeasure");
    length.realValue = 2.75;
    auto len = read<IFCSingleValue>(single("Width", "Set", length));
    EXPECT_EQ(len->getValue()->getKind(), 5);
    hostapi::IFCProperty lenOut;
    ASSERT_TRUE(len->writeToHost(lenOut));
    EXPECT_DOUBLE_EQ(lenOut.singleValue.realValue, 2.75);

    // A date-typed single value has no holder: read, but not complete on writing.
    auto date = read<IFCSingleValue>(single("When", "Set", value("IfcCalendarDate", "x")));
    EXPECT_EQ(date->getValue(), nullptr);
    hostapi::IFCProperty dateOut;
    EXPECT_FALSE(date->writeToHost(dateOut));
    // The type name is written although the result is false. A caller must therefore go by the
    // result and not by whether the record was touched.
    EXPECT_EQ(utf8(dateOut.singleValue.valueType), "IfcCalendarDate");
}

TEST_F(IfcConversion, GloballyUniqueIdsWriteTheirCompactForm) {
    const hostapi::Guid guid{0x0123456789ABCDEFull, 0xFEDCBA9876543210ull};
    const std::string compact = standin::compactGuidText(guid);
    // The same id is given once in compact form and once as the host's full text. Both must read
    // to one Guid, and both must be written compact, so the full spelling does not survive a round
    // trip.
    for (const std::string& given : {compact, hostapi::guidToText(guid)}) {
        auto id = read<IFCSingleValue>(single("Id", "Set", value("IfcGloballyUniqueId", given.c_str())));
        ASSERT_TRUE(id);
        // The kind is asserted first because the cast to a reference below throws std::bad_cast
        // when the value is of another class.
        ASSERT_EQ(id->getValue()->getKind(), 8);
        EXPECT_EQ(dynamic_cast<const IDSetting&>(*id->getValue()).getValue(), Guid(guid)) << given;
        hostapi::IFCProperty out;
        EXPECT_TRUE(id->writeToHost(out));
        EXPECT_EQ(utf8(out.singleValue.stringValue), compact);
        // A compact id has 22 characters of six bits each, 132 bits in all, which is enough for
        // the 128 bits of a Guid.
        EXPECT_EQ(out.singleValue.stringValue.units.size(), 22u);
    }
}

TEST_F(IfcConversion, EnumerationsKeepEachValueOnceAndOnlyListedSelections) {
    hostapi::IFCProperty record = property(prop::EnumeratedValue, "Status");
    // The second A must fold into the first, giving three entries from four values. Of the
    // selections C, X, C only C counts, and once: X is not among the values, so it neither becomes
    // an entry nor is written back.
    record.enumValues = {value("IfcLabel", "A"), value("IfcLabel", "B"), value("IfcLabel", "C"),
                         value("IfcLabel", "A")};
    record.enumSelectedValues = {value("IfcLabel", "C"), value("IfcLabel", "X"), value("IfcLabel", "C")};
    auto made = read<IFCEnumeratedValue>(record);
    ASSERT_TRUE(made);
    std::vector<std::pair<std::string, bool>> entries;
    for (const auto& [v, selected] : *made)
        entries.emplace_back(text(v.get()), selected);
    EXPECT_EQ(entries, (std::vector<std::pair<std::string, bool>>{{"A", false}, {"B", false}, {"C", true}}));
    // The values are pooled: a second element's enumeration shares them.
    auto second = read<IFCEnumeratedValue>(record);
    // Compares addresses, not texts. Since elements share the pooled objects, changing one in
    // place would change the enumeration of other elements too.
    EXPECT_EQ(second->begin()->first.get(), made->begin()->first.get());

    hostapi::IFCProperty out;
    ASSERT_TRUE(made->writeToHost(out));
    EXPECT_EQ(out.propertyType, prop::EnumeratedValue);
    EXPECT_EQ(texts(out.enumValues), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(texts(out.enumSelectedValues), (std::vector<std::string>{"C"}));
    EXPECT_EQ(utf8(out.enumValues[0].valueType), "IfcLabel");
}

TEST_F(IfcConversion, TablesReadRowsUpToTheShorterArrayAndLaterKeysReplace) {
    hostapi::IFCProperty record = property(prop::TableValue, "Loads");
    // Both rows have the key 1, so the table ends up with the single row 1 to "b".
    record.tableDefiningValues = {integer("IfcInteger", 1), integer("IfcInteger", 1)};
    record.tableDefinedValues = {value("IfcLabel", "a"), value("IfcLabel", "b")};
    auto one = read<IFCTableValue>(record);
    ASSERT_EQ(one->size(), 1u);
    EXPECT_EQ(one->begin()->first->int64Value(), 1);
    EXPECT_EQ(text(one->begin()->second.get()), "b");
    EXPECT_EQ(one->getDefiningType().kind, 3);
    EXPECT_EQ(one->getValueType().kind, 7);

    // Three keys now meet the two defined values left from above. The rows are 3 to "a" and 1 to
    // "b", and key 2 is dropped for want of a partner. Written in key order they come out as 1, 3
    // with "b", "a", so each value has to move together with its key.
    record.tableDefiningValues = {integer("IfcInteger", 3), integer("IfcInteger", 1), integer("IfcInteger", 2)};
    auto two = read<IFCTableValue>(record);
    ASSERT_EQ(two->size(), 2u);
    hostapi::IFCProperty out;
    ASSERT_TRUE(two->writeToHost(out));
    ASSERT_EQ(out.tableDefiningValues.size(), 2u);
    EXPECT_EQ(out.tableDefiningValues[0].intValue, 1); // keys in order
    EXPECT_EQ(utf8(out.tableDefiningValues[0].valueType), "IfcInteger");
    EXPECT_EQ(texts(out.tableDefinedValues), (std::vector<std::string>{"b", "a"}));

    // Rows whose defined value has no holder are kept, but not written back.
    record.tableDefinedValues = {value("IfcCalendarDate"), value("IfcCalendarDate")};
    auto dates = read<IFCTableValue>(record);
    EXPECT_EQ(dates->size(), 2u);
    hostapi::IFCProperty none;
    EXPECT_FALSE(dates->writeToHost(none));
    // The keys are left out together with their values. Writing them alone would give the two
    // arrays different lengths, and reading pairs the arrays by position.
    EXPECT_TRUE(none.tableDefiningValues.empty());
}

TEST_F(IfcConversion, ListsAndBoundsWriteBackOnlyWhatTheyHold) {
    hostapi::IFCProperty record = property(prop::ListValue, "Layers");
    record.listValues = {value("IfcLabel", "x"), value("IfcLabel", "y")};
    auto labels = read<IFCListValue>(record);
    ASSERT_EQ(labels->size(), 2u);
    hostapi::IFCProperty out;
    ASSERT_TRUE(labels->writeToHost(out));
    EXPECT_EQ(texts(out.listValues), (std::vector<std::string>{"x", "y"}));

    record.listValues = {value("IfcCalendarDate"), value("IfcCalendarDate")};
    auto dates = read<IFCListValue>(record);
    ASSERT_EQ(dates->size(), 2u);
    // An entry without a holder stays in the list as null, which keeps size and positions as in
    // the record. Code that walks a list has to check each entry before using it.
    EXPECT_EQ((*dates)[0], nullptr);
    hostapi::IFCProperty none;
    EXPECT_FALSE(dates->writeToHost(none));
    EXPECT_TRUE(none.listValues.empty());

    hostapi::IFCProperty range = property(prop::BoundedValue, "Range");
    // The helper puts 0 in the integer member and the next line sets the real one. Reading 9.5
    // shows that the type name IfcReal decides which member is read.
    range.upperBoundValue = integer("IfcReal", 0);
    range.upperBoundValue.realValue = 9.5;
    range.lowerBoundValue = value("IfcReal");
    range.lowerBoundValue.realValue = 1.5;
    auto bounded = read<IFCBoundedValue>(range);
    EXPECT_DOUBLE_EQ(bounded->getUpperValue()->realValue(), 9.5);
    EXPECT_DOUBLE_EQ(bounded->getLowerValue()->realValue(), 1.5);
    // The argument is a temporary that is gone before writeToHost runs, so the property has to
    // hold the value on its own and not point at what it was given.
    bounded->setLowerValue(RealSetting(2.0));
    hostapi::IFCProperty boundedOut;
    ASSERT_TRUE(bounded->writeToHost(boundedOut));
    EXPECT_DOUBLE_EQ(boundedOut.upperBoundValue.realValue, 9.5);
    EXPECT_DOUBLE_EQ(boundedOut.lowerBoundValue.realValue, 2.0);
}

TEST_F(IfcConversion, CalendarDatesReadTheGivenDayOrHoldTheMomentOfReading) {
    hostapi::IFCProperty record = property(prop::CalendarDate, "Installed");
    record.day = 14;
    record.month = 7;
    record.year = 2017;
    auto date = read<IFCCalendarDate>(record);
    ASSERT_TRUE(date && date->getValue());
    EXPECT_EQ(date->getValueType().kind, 6);
    const DateTime got = date->getValue()->getValue();
    EXPECT_EQ(got.getDay(), 14);
    EXPECT_EQ(got.getMonth(), 7);
    EXPECT_EQ(got.getYear(), 2017);
    // Only a day was given, so the time has to be midnight and not the hour of reading.
    EXPECT_EQ(got.getHour(), 0);
    EXPECT_EQ(got.getMinute(), 0);
    hostapi::IFCProperty out;
    // Set to a value the writer would not leave by chance: the 0 expected below shows that
    // writeToHost clears the member. A leftover 99 would make the next read take the clock's date
    // in place of 14 July 2017.
    out.dateWord = 99;
    ASSERT_TRUE(date->writeToHost(out));
    EXPECT_EQ(out.propertyType, prop::CalendarDate);
    EXPECT_EQ(out.dateWord, 0);
    EXPECT_EQ(out.day, 14);
    EXPECT_EQ(out.month, 7);
    EXPECT_EQ(out.year, 2017);

    // A non-zero date word: the host clock's date (2024-01-01) and the text kind.
    record.dateWord = 5;
    auto now = read<IFCCalendarDate>(record);
    EXPECT_EQ(now->getValueType().kind, 7);
    EXPECT_EQ(now->getValue()->getValue().getYear(), 2024);
    EXPECT_EQ(now->getValue()->getValue().getMonth(), 1);
}

TEST_F(IfcConversion, RecordsWithoutNamesOrTypesAreRefused) {
    // Fills every place from which a form takes its value type, so that in the loop below only a
    // missing name can cause a refusal. The lower bound, the list of enumeration values and the
    // table's defining values are not filled, and the records are still accepted: those members
    // are not needed to make a property.
    const auto typed = [](hostapi::IFCProperty p) {
        p.singleValue = value("IfcLabel");
        p.upperBoundValue = value("IfcLabel");
        p.listValues = p.enumSelectedValues = p.tableDefinedValues = {value("IfcLabel")};
        return p;
    };
    for (std::int32_t type = 0; type <= 5; ++type) {
        EXPECT_NE(std::unique_ptr<IFCProperty>(IFCProperty::fromHost(typed(property(type, "P", "S")))), nullptr)
            << type;
        EXPECT_EQ(std::unique_ptr<IFCProperty>(IFCProperty::fromHost(typed(property(type, "P", "")))), nullptr) << type;
        EXPECT_EQ(std::unique_ptr<IFCProperty>(IFCProperty::fromHost(typed(property(type, "", "S")))), nullptr) << type;
    }
    // The known forms run from 0 to 5; the numbers just outside must give null and not some
    // default form.
    EXPECT_EQ(std::unique_ptr<IFCProperty>(IFCProperty::fromHost(typed(property(6, "P", "S")))), nullptr);
    EXPECT_EQ(std::unique_ptr<IFCProperty>(IFCProperty::fromHost(typed(property(-1, "P", "S")))), nullptr);

    // The value that gives the type: missing, or without a type name.
    hostapi::IFCProperty p = typed(property(prop::SingleValue, "P", "S"));
    p.singleValue.valueType = {};
    EXPECT_EQ(IFCProperty::fromHost(p), nullptr);
    p = typed(property(prop::BoundedValue, "P", "S"));
    // The upper bound gives a bounded property its type, so clearing it is enough for a refusal.
    p.upperBoundValue.valueType = {};
    EXPECT_EQ(IFCProperty::fromHost(p), nullptr);
    // Each of these forms takes its type from one array: the list values, the selected values of
    // an enumeration and the defined values of a table. Each is tried empty and then with one
    // value that lacks a type name.
    for (auto member : {&hostapi::IFCProperty::listValues, &hostapi::IFCProperty::enumSelectedValues,
                        &hostapi::IFCProperty::tableDefinedValues}) {
        const std::int32_t type = member == &hostapi::IFCProperty::listValues           ? prop::ListValue
                                  : member == &hostapi::IFCProperty::enumSelectedValues ? prop::EnumeratedValue
                                                                                        : prop::TableValue;
        // Starts again from a full record, so that the array emptied in the previous round cannot
        // be the cause of this refusal.
        p = typed(property(type, "P", "S"));
        (p.*member).clear();
        EXPECT_EQ(IFCProperty::fromHost(p), nullptr) << type;
        (p.*member) = {value("")};
        EXPECT_EQ(IFCProperty::fromHost(p), nullptr) << type;
    }

    EXPECT_EQ(IFCAttribute::fromHost(attribute("Name", "", "x")), nullptr);
    EXPECT_EQ(IFCAttribute::fromHost(attribute("", "IfcLabel", "x")), nullptr);

    // Made in code without a set name: not complete on writing.
    const StringSetting label(String("x"));
    // The constructor accepts what fromHost refuses, so for properties made in code the missing
    // set name first shows at writeToHost.
    const IFCSingleValue orphan(&label, "Note", "", "IfcLabel", "");
    hostapi::IFCProperty out;
    EXPECT_FALSE(orphan.writeToHost(out));
    // A value without a type name is written but does not count.
    const IFCSingleValue untyped(&label, "Note", "Set", "", "");
    hostapi::IFCProperty untypedOut;
    EXPECT_FALSE(untyped.writeToHost(untypedOut));
    EXPECT_EQ(utf8(untypedOut.singleValue.stringValue), "x");
    EXPECT_TRUE(untypedOut.singleValue.valueType.isEmpty());
}

TEST_F(IfcConversion, AttributesReadTheirTextInTheirKind) {
    std::unique_ptr<IFCAttribute> width(IFCAttribute::fromHost(attribute("Width", "IfcLengthMeasure", "1.250")));
    ASSERT_NE(width, nullptr);
    EXPECT_NE(dynamic_cast<const LengthSetting*>(width->getValue()), nullptr);
    EXPECT_DOUBLE_EQ(width->getValue()->realValue(), 1.25);
    EXPECT_FALSE(width->getFlag());
    hostapi::IFCAttribute out;
    ASSERT_TRUE(width->writeToHost(out));
    EXPECT_EQ(utf8(out.name), "Width");
    EXPECT_EQ(utf8(out.valueType), "IfcLengthMeasure");
    // The text comes back with its last zero, although the number read from it is simply 1.25.
    EXPECT_EQ(utf8(out.value), "1.250");
    EXPECT_TRUE(out.valueGiven);

    std::unique_ptr<IFCAttribute> date(IFCAttribute::fromHost(attribute("Made", "IfcCalendarDate", "1/1/2020")));
    ASSERT_NE(date, nullptr);
    EXPECT_EQ(date->getValue(), nullptr);
    hostapi::IFCAttribute dateOut;
    EXPECT_TRUE(dateOut.value.isEmpty());
    // Differs from a single value of the same type, which writes as incomplete: an attribute
    // without a holder still counts as written, and valueGiven tells the host that no value came
    // with it.
    EXPECT_TRUE(date->writeToHost(dateOut));
    EXPECT_FALSE(dateOut.valueGiven);

    // A host text ends at its first 0 unit.
    hostapi::IFCAttribute cut = attribute("Tag", "IfcGloballyUniqueId", "");
    // The name becomes "Ta", a 0 unit, then "g", and must read as "Ta". The value is cut to "a" in
    // the same way, which is no id, so the attribute holds a null id rather than no value at all.
    cut.name.units.insert(cut.name.units.begin() + 2, u'\0');
    cut.value.units = {u'a', u'\0', u'b'};
    std::unique_ptr<IFCAttribute> tag(IFCAttribute::fromHost(cut));
    ASSERT_NE(tag, nullptr);
    EXPECT_EQ(tag->getName(), "Ta");
    EXPECT_TRUE(dynamic_cast<const IDSetting&>(*tag->getValue()).getValue().isNull());
    // With the 0 unit in front, the name is empty once cut. The refusal shows that the check is
    // made on the cut text and not on the number of units.
    cut.name.units = {u'\0', u'x'};
    EXPECT_EQ(IFCAttribute::fromHost(cut), nullptr);

    // No value is given here, yet the write is complete and carries the flag: name and value type
    // are enough.
    const IFCAttribute flagged(nullptr, "Tag", "IfcLabel", true);
    hostapi::IFCAttribute flaggedOut;
    EXPECT_TRUE(flagged.writeToHost(flaggedOut));
    EXPECT_TRUE(flaggedOut.flag);
    const IFCAttribute unnamed(nullptr, "", "IfcLabel", false);
    hostapi::IFCAttribute unnamedOut;
    EXPECT_FALSE(unnamed.writeToHost(unnamedOut));
}

TEST_F(IfcConversion, ClassificationReferencesCarryEveryMemberButTheDate) {
    hostapi::IFCClassificationReference record;
    record.name = uni("Walls");
    // flag2 and flag4 are set and flag3 is left alone, so a flag copied into its neighbour's place
    // would show below.
    record.text2 = uni("21.22");
    record.flag2 = true;
    record.text3 = uni("location");
    record.text4 = uni("note");
    record.flag4 = true;
    record.classification = {uni("Uniclass"), uni("2015"), uni("2015-06-01"), uni("Elements")};
    std::unique_ptr<IFCClassificationReference> made(IFCClassificationReference::fromHost(record));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->getForm(), -2);
    EXPECT_EQ(made->getValueType().kind, 0);
    EXPECT_EQ(made->getClassification().edition, "2015");
    std::unique_ptr<IFCClassificationReference> copy(made->clone());
    // The original is destroyed before the clone is written, so the clone must own its texts and
    // its classification.
    made.reset();
    hostapi::IFCClassificationReference out;
    ASSERT_TRUE(copy->writeToHost(out));
    EXPECT_EQ(utf8(out.name), "Walls");
    EXPECT_EQ(utf8(out.text2), "21.22");
    EXPECT_EQ(utf8(out.text3), "location");
    EXPECT_EQ(utf8(out.text4), "note");
    EXPECT_TRUE(out.flag2);
    EXPECT_FALSE(out.flag3);
    EXPECT_TRUE(out.flag4);
    EXPECT_EQ(utf8(out.classification.source), "Uniclass");
    EXPECT_EQ(utf8(out.classification.name), "Elements");
    EXPECT_TRUE(out.classification.date.isEmpty());

    // Unlike properties and attributes, a reference is not refused for missing members: an empty
    // record is read, and its write counts as complete.
    std::unique_ptr<IFCClassificationReference> empty(IFCClassificationReference::fromHost({}));
    ASSERT_NE(empty, nullptr);
    hostapi::IFCClassificationReference emptyOut;
    EXPECT_TRUE(empty->writeToHost(emptyOut));
}

} // namespace
