// The typed parameters: texts, settings, the factories and the host records of one parameter.
#include <cmath>
#include <cstring>
#include <limits>
#include <typeinfo>

#include "Src/Environment/Memory.h"
#include "libraryparts/tests/ParameterFixture.h"
#include "presets/settings/Settings.h"

using namespace kestrova;
using kestrova::testing::text;

namespace {

// Builds parameters of each class, moves their values through texts, settings, host records and
// command records, and checks what arrives on the other side. A host record holds either a single
// value or, for an array, a handle with the cells of a dim1 by dim2 grid; a command record has
// room for one value. Reading an array has to trust the handle's real size over the dimensions in
// the record, and the last tests probe that border. Handles placed in a record belong to the test,
// which frees them before it reuses the record.
class Typed : public kestrova::testing::ParameterTest {};

// A new host handle holding a copy of the bytes.
char** handleOf(const void* bytes, std::size_t size) {
    char** h = allocateHandle(int(size));
    // The size may be zero, as in one of the refused text cases below: the handle then exists but
    // holds no bytes, and there is nothing to copy.
    if (size)
        std::memcpy(*h, bytes, size);
    return h;
}

TEST_F(Typed, TextsReadAsTheirClassReadsNumbers) {
    // Text that is no number is not an error here: leading digits are taken, and without them the
    // value is 0. The value is 16 bits wide, so 70000 becomes 70000 - 65536 = 4464.
    IntegerParameter i(String("i"), String(), 0, 0, 1, 1, false);
    const struct {
        const char* text;
        short value;
    } integers[] = {{"12abc", 12}, {"abc", 0}, {"70000", 4464}, {"-3", -3}};
    for (const auto& c : integers) {
        i.setText(String(c.text), 0, 0);
        EXPECT_EQ(i.getValue(0, 0), c.value) << c.text;
    }
    EXPECT_EQ(text(i.getText(0, 0)), "-3");

    // Of these texts just "0" reads as false. The empty text and the word "false" are true, so
    // words are not interpreted.
    BooleanParameter b(String("b"), String(), false, 0, 1, 1, false);
    const struct {
        const char* text;
        bool value;
    } bools[] = {{"", true}, {"0", false}, {"false", true}, {"1", true}};
    for (const auto& c : bools) {
        b.setText(String(c.text), 0, 0);
        EXPECT_EQ(b.getValue(0, 0), c.value) << c.text;
    }
    EXPECT_EQ(text(b.getText(0, 0)), "1");

    // The value keeps its precision although its text is cut to six digits, so passing 12345.678
    // through getText and back would turn it into 12345.7.
    RealParameter r(String("r"), 2.0);
    r.setText(String("12345.678"), 0, 0);
    EXPECT_EQ(r.getValue(0, 0), 12345.678);
    EXPECT_EQ(text(r.getText(0, 0)), "12345.7"); // six significant digits
    r.setText(String("abc"), 0, 0);
    EXPECT_EQ(r.getValue(0, 0), 0.0);

    // A title has no value to show or edit, hence the empty text and the null setting. resetValues
    // clears its name and description, while the separator below keeps its name.
    TitleParameter title(String("T"), String("d"), 0, 0, 0, false);
    EXPECT_EQ(text(title.getText(0, 0)), "");
    EXPECT_EQ(title.makeSetting(0, 0), nullptr);
    title.resetValues();
    EXPECT_TRUE(title.getName().isEmpty());
    EXPECT_TRUE(title.getDescription().isEmpty());
    SeparatorParameter separator(String("S"), String("d"), 0, 0, 0, false);
    separator.resetValues();
    EXPECT_EQ(text(separator.getName()), "S");
    // Two separators are equal in spite of different names and descriptions; a title is a
    // different class and is not.
    EXPECT_TRUE(separator.isEqual(SeparatorParameter(String("other"), String(), 0, 0, 0, false)));
    EXPECT_FALSE(separator.isEqual(title));
}

TEST_F(Typed, EachClassHandsOutItsSettingAndCodes) {
    // type is the code used in host records and command the one for command records. type_info
    // cannot be copied, so the case holds a reference to it.
    struct Case {
        std::unique_ptr<Parameter> parameter;
        std::int32_t type, command;
        const std::type_info& setting;
    };
    // Command types group the classes by how the value travels: 1 for text, 2 for whole numbers
    // and on/off values, 3 for reals. IntegerParameter and LongParameter share type 1, so that
    // code alone does not tell which class wrote it. A length has a setting class of its own,
    // while angle, real and intensity share RealSetting.
    Case cases[] = {
        {std::make_unique<IntegerParameter>(String("a"), String(), 3, 0, 1, 1, false), 1, 2, typeid(Int32Setting)},
        {std::make_unique<LongParameter>(String("a"), 3), 1, 2, typeid(Int32Setting)},
        {std::make_unique<LengthParameter>(String("a"), 1.5), 2, 3, typeid(LengthSetting)},
        {std::make_unique<AngleParameter>(String("a"), 1.5), 3, 3, typeid(RealSetting)},
        {std::make_unique<RealParameter>(String("a"), 1.5), 4, 3, typeid(RealSetting)},
        {std::make_unique<SwitchParameter>(String("a"), String(), true, 0, 1, 1, false), 5, 2, typeid(BooleanSetting)},
        {std::make_unique<ColourParameter>(String("a"), String(), 3, 0, 1, 1, false), 6, 2, typeid(Int32Setting)},
        {std::make_unique<IntensityParameter>(String("a"), 1.5), 7, 3, typeid(RealSetting)},
        {std::make_unique<LineStyleParameter>(String("a"), String(), 3, 0, 1, 1, false), 8, 2, typeid(Int32Setting)},
        {std::make_unique<MaterialParameter>(String("a"), String(), 3, 0, 1, 1, false), 9, 2, typeid(Int32Setting)},
        {std::make_unique<FillParameter>(String("a"), String(), 3, 0, 1, 1, false), 10, 2, typeid(Int32Setting)},
        {std::make_unique<PenParameter>(String("a"), String(), 3, 0, 1, 1, false), 11, 2, typeid(Int32Setting)},
        {std::make_unique<StringParameter>(String("a"), String("x")), 12, 1, typeid(StringSetting)},
        {std::make_unique<BooleanParameter>(String("a"), String(), true, 0, 1, 1, false), 13, 2,
         typeid(BooleanSetting)},
    };
    for (Case& c : cases) {
        EXPECT_EQ(c.parameter->getType(), c.type);
        EXPECT_EQ(c.parameter->getCommandType(), c.command) << c.type;
        std::unique_ptr<Setting> s(c.parameter->makeSetting(0, 0));
        // The null check has to come first, because typeid on a dereferenced null pointer throws.
        ASSERT_TRUE(s);
        EXPECT_EQ(typeid(*s), c.setting) << c.type;
        std::unique_ptr<Parameter> copy(c.parameter->clone());
        // Comparing the class as well as the value catches a clone made as a related class with
        // the same code, such as LongParameter for IntegerParameter.
        EXPECT_EQ(typeid(*copy), typeid(*c.parameter));
        EXPECT_TRUE(copy->isEqual(*c.parameter)) << c.type;
    }
}

TEST_F(Typed, FactoriesMakeTheClassOfTheCode) {
    // Codes 5 and 13 both stand for on/off values but give different classes. Unknown codes, here
    // 16 and 0, give null rather than some default class, so a caller has to check the result.
    hostapi::ParameterRecord record;
    record.kind = hostapi::paramkind::Single;
    record.typeID = 5;
    std::unique_ptr<Parameter> p(Parameter::fromHostRecord(record));
    EXPECT_TRUE(p && typeid(*p) == typeid(SwitchParameter));
    record.typeID = 13;
    p.reset(Parameter::fromHostRecord(record));
    EXPECT_TRUE(p && typeid(*p) == typeid(BooleanParameter));
    record.typeID = 16;
    EXPECT_EQ(Parameter::fromHostRecord(record), nullptr);
    record.typeID = 0;
    EXPECT_EQ(Parameter::fromHostRecord(record), nullptr);

    hostapi::CommandParam command;
    command.name = "n";
    command.type = hostapi::paramtype::Integer;
    command.integer = 42;
    command.index = 3;
    command.modified = 1;
    p.reset(Parameter::fromCommandRecord(command));
    // A whole number arrives as LongParameter and not as IntegerParameter, whose value would be
    // cut to 16 bits.
    ASSERT_TRUE(p && typeid(*p) == typeid(LongParameter));
    EXPECT_EQ(p->getType(), 1);
    EXPECT_EQ(text(p->getText(0, 0)), "42");
    EXPECT_EQ(p->getIndex(), 3);
    EXPECT_EQ(p->getFlags(), 1);
    // The record is reused with its old fields still filled. type decides which of them is read,
    // so the leftover integer 42 must not turn up in the real or the text.
    command.type = hostapi::paramtype::Real;
    command.real = 2.5;
    p.reset(Parameter::fromCommandRecord(command));
    EXPECT_TRUE(p && typeid(*p) == typeid(RealParameter));
    command.type = hostapi::paramtype::Text;
    command.text = "door";
    p.reset(Parameter::fromCommandRecord(command));
    ASSERT_TRUE(p && typeid(*p) == typeid(StringParameter));
    EXPECT_EQ(text(p->getText(0, 0)), "door");
    command.type = 4;
    EXPECT_EQ(Parameter::fromCommandRecord(command), nullptr);
}

TEST_F(Typed, HostRecordsCarryTheGridAndCutTextsAtWholeCharacters) {
    // 40 characters of which some take two or three bytes: whole characters within 32 bytes.
    String name;
    for (int i = 0; i < 10; ++i)
        name.append("ab\xC3\xA9\xE2\x82\xAC"); // a b é €
    String description;
    for (int i = 0; i < 130; ++i)
        description.append("\xF0\x9F\x99\x82"); // a character of two UTF-16 units
    // After the value come the flags, the two dimensions and the array mark, which the record
    // below has to show as 7, 2, 3 and kind Array.
    StringParameter p(name, description, String("x"), 7, 2, 3, true);
    // Each cell gets a number of its own, row * 3 + column, so row 1, column 2 holds 5 and swapped
    // dimensions would show when the record is read back.
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c)
            p.putValue(String(std::to_string(r * 3 + c).c_str()), std::uint64_t(r), std::uint64_t(c));
    p.setIndex(4);

    hostapi::ParameterRecord record;
    ASSERT_TRUE(p.writeHostRecord(record));
    EXPECT_EQ(record.typeID, 12);
    EXPECT_EQ(record.kind, hostapi::paramkind::Array);
    EXPECT_EQ(record.dim1, 2);
    EXPECT_EQ(record.dim2, 3);
    EXPECT_EQ(record.flags, 7);
    EXPECT_EQ(record.index, 4);
    // "abé€" is 7 bytes: four of them fill 28 bytes, then "abé" fills the field and € is left out.
    std::string expected;
    for (int i = 0; i < 4; ++i)
        expected += "ab\xC3\xA9\xE2\x82\xAC";
    // The name fills its field to the last byte without a 0, so the length has to be given;
    // reading up to a terminator would run on past the field.
    EXPECT_EQ(std::string(record.name, 32), expected + "ab\xC3\xA9");
    // 63 pairs (126 units), never half a pair, then the 0.
    EXPECT_EQ(record.description[125], 0xDE42);
    EXPECT_EQ(record.description[126], 0);

    StringParameter back(record);
    EXPECT_EQ(back.getDim1(), 2u);
    EXPECT_EQ(back.getDim2(), 3u);
    EXPECT_EQ(text(back.getText(1, 2)), "5");
    EXPECT_EQ(back.getDescription().getLength(), 63);
    EXPECT_EQ(back.getName().getByteLength(), 32);
    // Four groups of four characters and the three of "abé" make 19 characters, in 4 * 7 + 4 = 32
    // bytes.
    EXPECT_EQ(back.getName().getLength(), 19);
    // The array handle was made for the caller by writeHostRecord. It is freed before the record
    // is written again, since that write would replace the pointer.
    freeHandle(&record.value.array);

    // A full 32-byte name has no terminator and reads back whole.
    StringParameter full(String("abcdefghijklmnopqrstuvwxyz012345"), String("x"));
    ASSERT_TRUE(full.writeHostRecord(record));
    EXPECT_EQ(text(StringParameter(record).getName()), "abcdefghijklmnopqrstuvwxyz012345");
    EXPECT_EQ(text(StringParameter(record).getText(0, 0)), "x");
}

TEST_F(Typed, ArrayHandlesShortOfTheDimensionsAreNotReadPastTheirEnd) {
    hostapi::ParameterRecord record;
    record.typeID = hostapi::paramtypeid::Real;
    record.kind = hostapi::paramkind::Array;
    record.dim1 = 3;
    record.dim2 = 2;
    const double two[2] = {1.5, 2.5};
    record.value.array = handleOf(two, sizeof two);
    RealParameter reals(record);
    // 3 x 2 asks for six cells and the handle has two doubles: these fill the first two cells, and
    // the other four take the default 0.
    EXPECT_EQ(reals.getValues(), (std::vector<double>{1.5, 2.5, 0, 0, 0, 0}));
    freeHandle(&record.value.array);

    // Texts: four strings for six cells give six empty texts; an unterminated last string ends at the
    // handle's end.
    record.typeID = hostapi::paramtypeid::Text;
    // The literal adds a 0 of its own, so these eight units are four complete strings.
    const char16_t four[] = u"a\0b\0c\0d";
    record.value.array = handleOf(four, sizeof four);
    StringParameter empty(record);
    EXPECT_EQ(empty.getValues().size(), 6u);
    // Unlike the numbers above, a text array short of its cells does not keep the strings it has;
    // even the "a" is given up.
    for (const String& s : empty.getValues())
        EXPECT_TRUE(s.isEmpty());
    freeHandle(&record.value.array);
    const char16_t six[] = {u'a', 0, u'b', 0, u'c', 0, u'd', 0, u'e', 0, u'f', u'g'};
    record.value.array = handleOf(six, sizeof six);
    StringParameter unterminated(record);
    // In a grid two columns wide, row 2, column 1 is cell 2 * 2 + 1 = 5, which is the sixth
    // string.
    EXPECT_EQ(text(unterminated.getText(2, 1)), "fg");
    freeHandle(&record.value.array);

    // A bool array is written as 1.0 and 0.0 per value; a single bool read from NaN is true.
    BooleanParameter bits(String("b"), String(), false, 0, 1, 3, true);
    bits.putValue(true, 0, 1);
    ASSERT_TRUE(bits.writeHostRecord(record));
    // Three cells of eight bytes each: in the handle even a bool takes a whole double.
    ASSERT_EQ(getHandleSize(record.value.array), 24);
    double written[3];
    std::memcpy(written, *record.value.array, sizeof written);
    EXPECT_EQ(written[0], 0.0);
    EXPECT_EQ(written[1], 1.0);
    freeHandle(&record.value.array);
    hostapi::ParameterRecord nan;
    nan.typeID = hostapi::paramtypeid::Boolean;
    nan.value.real = std::numeric_limits<double>::quiet_NaN();
    // NaN is not equal to 0, and that is enough to count as true.
    EXPECT_TRUE(BooleanParameter(nan).getValue(0, 0));

    // Kind 2 without a handle, and any other kind, carry no values.
    hostapi::ParameterRecord none;
    none.typeID = hostapi::paramtypeid::Real;
    none.kind = 3;
    EXPECT_EQ(RealParameter(none).getDim1(), 0u);
    none.kind = hostapi::paramkind::Array;
    EXPECT_EQ(RealParameter(none).getDim1(), 0u);
}

TEST_F(Typed, DimensionsBeyondWhatTheHandleHoldsAreRefused) {
    // A short handle is padded with default cells up to what its own size bears (as many cells again as
    // it holds, at least 4096); past that the record is inconsistent and the list refuses it whole.
    const double one = 1.5;
    const std::vector<double> many(10000, 2.5);
    const char16_t four[] = u"a\0b\0c\0d";
    namespace id = hostapi::paramtypeid;
    // 46340 x 46340 is 2147395600 and still fits a signed 32-bit integer, so that refusal rests on
    // the handle's size and not on an overflow. 65536 x 65536 would come out as 0 in 32 bits and
    // look like an empty grid.
    struct Case {
        std::int32_t type, dim1, dim2;
        const void* bytes;
        std::size_t size;
        bool read;
    } cases[] = {
        {id::Real, 46340, 46340, &one, sizeof one, false},
        {id::Length, 65536, 65536, &one, sizeof one, false}, // more cells than a grid may hold
        {id::Integer, 4097, 1, &one, sizeof one, true},
        {id::Integer, 4098, 1, &one, sizeof one, false},
        {id::Boolean, 2048, 2, &one, sizeof one, true},
        {id::Boolean, 2049, 2, &one, sizeof one, false},
        {id::Real, 20000, 1, many.data(), many.size() * sizeof(double), true},
        {id::Real, 20001, 1, many.data(), many.size() * sizeof(double), false},
        {id::Text, 46340, 46340, four, sizeof four, false},
        {id::Text, 46340, 46340, four, 0, false},
        {id::Text, 1025, 4, four, sizeof four, true},
        {id::Text, 1026, 4, four, sizeof four, false},
    };
    for (const Case& c : cases) {
        const std::string label = std::to_string(c.type) + " " + std::to_string(c.dim1) + "x" + std::to_string(c.dim2);
        hostapi::ParameterRecord record;
        record.typeID = c.type;
        record.kind = hostapi::paramkind::Array;
        record.dim1 = c.dim1;
        record.dim2 = c.dim2;
        record.value.array = handleOf(c.bytes, c.size);
        // Read alone, a refused record gives a parameter without values.
        std::unique_ptr<Parameter> alone;
        EXPECT_NO_THROW(alone.reset(Parameter::fromHostRecord(record))) << label;
        EXPECT_EQ(alone != nullptr, c.read) << label;
        if (alone) {
            EXPECT_EQ(alone->getDim1(), std::uint64_t(c.dim1)) << label;
            EXPECT_EQ(alone->getDim2(), std::uint64_t(c.dim2)) << label;
        }
        // A constructor cannot return null, so a refused record shows here as a parameter whose
        // first dimension is 0. RealParameter can stand in for the other numeric types because
        // their cells have the same layout.
        EXPECT_EQ((c.type == id::Text ? StringParameter(record).getDim1() : RealParameter(record).getDim1()) != 0,
                  c.read)
            << label;

        // In a list after a valid record: a refused record leaves the list empty.
        hostapi::ParameterRecord valid;
        // The valid record comes first, so a count of 0 shows that a parameter read before the
        // refusal is thrown away again.
        valid.typeID = id::Real;
        valid.value.real = 2.0;
        // A list handle is plain records back to back with no count in front, so its size has to
        // be exactly two records.
        char** handle = allocateHandle(int(2 * sizeof record));
        std::memcpy(*handle, &valid, sizeof valid);
        std::memcpy(*handle + sizeof valid, &record, sizeof record);
        ParameterList list;
        bool read = false;
        EXPECT_NO_THROW(read = list.readFromHandle(handle)) << label;
        EXPECT_EQ(read, c.read) << label;
        EXPECT_EQ(list.getCount(), c.read ? 2u : 0u) << label;
        freeParameterHandle(&handle);
    }
}

TEST_F(Typed, CommandRecordsCarryTheFirstValue) {
    // Of the two cells just the first goes into the command record, and flags of 3 come out as
    // modified 1, not 3.
    RealParameter r(String("r"), String(), 2.75, 3, 2, 1, true);
    r.setIndex(9);
    hostapi::CommandParam record;
    ASSERT_TRUE(r.writeCommandRecord(record));
    EXPECT_EQ(record.name, "r");
    EXPECT_EQ(record.type, hostapi::paramtype::Real);
    EXPECT_EQ(record.real, 2.75);
    EXPECT_EQ(record.index, 9);
    EXPECT_EQ(record.modified, 1);

    BooleanParameter b(String("b"), String(), true, 0, 1, 1, false);
    // The record still holds what the real parameter wrote, so type has to change to Integer and
    // modified has to go back to 0.
    ASSERT_TRUE(b.writeCommandRecord(record));
    EXPECT_EQ(record.type, hostapi::paramtype::Integer);
    EXPECT_EQ(record.integer, 1);
    EXPECT_EQ(record.modified, 0);

    record.type = 7;
    // Both value functions go by the type already in the record. Type 7 is neither written nor
    // read, and the refused read leaves the parameter with its one value.
    EXPECT_FALSE(b.writeCommandValue(record));
    EXPECT_FALSE(b.readCommandValue(record));
    EXPECT_EQ(b.getValues().size(), 1u);
}

} // namespace
