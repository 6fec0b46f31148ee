// The setting family: conversions between kinds, texts, comparisons and the owning vector.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>

#include "presets/settings/Settings.h"
#include "presets/settings/tests/SettingFixture.h"

using namespace kestrova;

namespace {

// Gives the tests their suite name. The base's destructor counts the live host blocks after a
// test's locals are gone, so a setting that keeps one fails the test that made it.
class Settings : public kestrova::testing::SettingTest {};

std::string text(const Setting& s) {
    String t;
    s.getText(t);
    return t.getText();
}

// Midnight on the given day, so two dates made here differ by whole days.
DateTime date(int year, int month, int day) {
    DateTime d;
    d.set(year, month, day, 0, 0, 0);
    return d;
}

TEST_F(Settings, KindsAndClonesKeepClassAndValue) {
    const BooleanSetting b(true);
    const Int32Setting i(-7);
    const MenuSetting m(3, String("Red"));
    // 2^40 has only zeros in its low 32 bits, so a clone that went through a 32-bit number would
    // come out as 0.
    const Int64Setting l(1ll << 40);
    const RealSetting r(2.5);
    const LengthSetting len(1.25);
    const TimeSetting t(date(2017, 3, 5));
    const StringSetting s(String("door"));
    const IDSetting id(Guid(hostapi::Guid{1, 2}), true);
    const struct {
        const Setting& setting;
        int kind;
    } cases[] = {{b, 1}, {i, 2}, {m, 2}, {l, 3}, {r, 4}, {len, 5}, {t, 6}, {s, 7}, {id, 8}};
    for (const auto& c : cases) {
        EXPECT_EQ(c.setting.getKind(), c.kind);
        std::unique_ptr<Setting> copy(c.setting.clone());
        ASSERT_TRUE(copy);
        // Equality alone would not notice a lost class: a RealSetting equals a LengthSetting of
        // the same value, and a MenuSetting equals a plain text.
        EXPECT_EQ(typeid(*copy), typeid(c.setting));
        EXPECT_TRUE(copy->isEqual(c.setting)) << c.kind;
        EXPECT_EQ(text(*copy), text(c.setting));
    }
    // A MenuSetting compares by its text, so the index of the clone needs a check of its own.
    std::unique_ptr<Setting> menu(m.clone());
    EXPECT_EQ(dynamic_cast<MenuSetting&>(*menu).getIndex(), 3);
    // Equality of identifiers ignores the compact form, hence the separate look at the flag.
    std::unique_ptr<Setting> compact(id.clone());
    EXPECT_TRUE(dynamic_cast<IDSetting&>(*compact).isCompact());
}

TEST_F(Settings, NumbersConvertTowardZeroAndCompareWithinTheirTolerances) {
    Int32Setting i;
    i.setReal(2.9);
    EXPECT_EQ(i.getValue(), 2);
    i.setReal(-2.9);
    EXPECT_EQ(i.getValue(), -2);
    // Three rules for reals that do not fit: not-a-number becomes 0, a value too large stops at
    // the maximum, and a fraction is dropped toward zero.
    i.setReal(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(i.getValue(), 0);
    i.setReal(1e300);
    EXPECT_EQ(i.getValue(), std::numeric_limits<std::int32_t>::max());
    // From a 64-bit integer the low 32 bits are kept instead, with no clamping: 2^32 + 5 gives 5.
    i.setInt64((1ll << 32) + 5);
    EXPECT_EQ(i.getValue(), 5);
    EXPECT_EQ(RealSetting(-2.9).int32Value(), -2);

    // A difference of 0.00005 counts as equal, and then neither side is less than the other;
    // 0.0002 is enough to order them.
    EXPECT_TRUE(RealSetting(1.00005).isEqual(RealSetting(1.0)));
    EXPECT_FALSE(RealSetting(1.00005).isLess(RealSetting(1.0)));
    EXPECT_FALSE(RealSetting(1.0).isLess(RealSetting(1.00005)));
    EXPECT_TRUE(RealSetting(1.0).isLess(RealSetting(1.0002)));
    // Emptiness has a tighter bound than equality: 0.00005 is still a value, 0.000005 is not.
    EXPECT_FALSE(RealSetting(0.00005).isEmpty());
    EXPECT_TRUE(RealSetting(0.000005).isEmpty());
    EXPECT_TRUE(RealSetting(2.0).isEqual(LengthSetting(2.0)));
    EXPECT_TRUE(LengthSetting(2.0).isEqual(RealSetting(2.0)));
    // Equal numbers in different integer kinds do not compare equal, nor does a number equal its
    // text; only the two real kinds above mix.
    EXPECT_FALSE(Int32Setting(2).isEqual(Int64Setting(2)));
    EXPECT_FALSE(Int32Setting(2).isEqual(StringSetting(String("2"))));
    EXPECT_FALSE(Int64Setting(2).isLess(Int32Setting(3)));
    // 0.5 has the whole part 0 and reads false, -1.5 has the whole part -1 and reads true.
    EXPECT_FALSE(RealSetting(0.5).boolValue());
    EXPECT_TRUE(RealSetting(-1.5).boolValue());

    Int64Setting l((1ll << 32) + 1);
    EXPECT_EQ(l.int32Value(), 1);
    // The low 32 bits of 2^32 are all zero, so the truth value is false although the number is not
    // 0.
    EXPECT_FALSE(Int64Setting(1ll << 32).boolValue());
    l.setReal(-2.7);
    EXPECT_EQ(l.getValue(), -2);
    // The leading digits count and the rest is ignored; with no leading digits the result is 0.
    l.setText(String("12abc"));
    EXPECT_EQ(l.getValue(), 12);
    l.setText(String("abc"));
    EXPECT_EQ(l.getValue(), 0);
    l.setInt32(-3);
    EXPECT_EQ(l.getValue(), -3);
}

TEST_F(Settings, BooleanTextReadsFalseOnlyForEmptyFalseAndZero) {
    const struct {
        const char* text;
        bool value;
    } cases[] = {{"", false},         {"FALSE", false}, {"false", false}, {"0", false},     {"0.000001", false},
                 {"-0.00001", false}, {"no", true},     {"true", true},   {"abc", true},    {"2", true},
                 {"1", true},         {"yes", true},    {"-2", true},     {"0.00002", true}};
    for (const auto& c : cases) {
        // Starts at the opposite of the expected value, so a setText that changed nothing would
        // fail.
        BooleanSetting b(!c.value);
        b.setText(String(c.text));
        EXPECT_EQ(b.getValue(), c.value) << '"' << c.text << '"';
    }
    BooleanSetting b;
    // 0.00001 itself still counts as zero, the same bound that the texts above meet.
    b.setReal(0.00001);
    EXPECT_FALSE(b.getValue());
    b.setReal(0.00002);
    EXPECT_TRUE(b.getValue());
    EXPECT_TRUE(BooleanSetting(false).isLess(BooleanSetting(true)));
    EXPECT_FALSE(BooleanSetting(true).isLess(BooleanSetting(false)));
    // Settings of different kinds are not ordered, whichever side asks.
    EXPECT_FALSE(BooleanSetting(false).isLess(Int64Setting(1)));
    EXPECT_FALSE(Int64Setting(0).isLess(BooleanSetting(true)));
    EXPECT_EQ(text(BooleanSetting(true)), "1");
}

TEST_F(Settings, TimeTextIsPaddedAndReadsOnlyCompleteDates) {
    EXPECT_EQ(text(TimeSetting(date(2017, 3, 5))), " 5/ 3/2017");
    // The empty date has day 1, month 1 and year 0, and the year is padded with spaces, not zeros.
    EXPECT_EQ(text(TimeSetting()), " 1/ 1/   0");
    EXPECT_EQ(text(TimeSetting(date(12000, 1, 1))), "");

    // The leap-year rows cover each case: 2016 divides by 4, 2000 by 400, while 1900 divides by
    // 100 only and so has no 29 February, though the year itself is in range.
    const struct {
        const char* text;
        int year, month, day; // year 0: the empty date; a day its month lacks gives it too
    } cases[] = {{" 5/ 3/2017", 2017, 3, 5}, {"31/12/2017", 2017, 12, 31},
                 {"1/12/9999", 9999, 12, 1}, {"0/3/2017", 0, 0, 0},
                 {"5/13/2017", 0, 0, 0},     {"5/3/1899", 0, 0, 0},
                 {"5/3/", 0, 0, 0},          {"/3/2017", 0, 0, 0},
                 {"5-3-2017", 0, 0, 0},      {"", 0, 0, 0},
                 {"31/2/2017", 0, 0, 0},     {"31/4/2017", 0, 0, 0},
                 {"29/2/2017", 0, 0, 0},     {"29/2/2016", 2016, 2, 29},
                 {"29/2/2000", 2000, 2, 29}, {"29/2/1900", 0, 0, 0}};
    for (const auto& c : cases) {
        // Starts from a real date, so a refused text must also wipe the earlier value to pass.
        TimeSetting t(date(2000, 6, 6));
        t.setText(String(c.text));
        const DateTime& v = t.getValue();
        if (c.year == 0) {
            // The year too: 31 February and the empty date both count 0 seconds.
            EXPECT_TRUE(t.isEmpty() && v.getYear() == 0) << c.text;
        } else {
            EXPECT_EQ(v.getYear(), c.year) << c.text;
            EXPECT_EQ(v.getMonth(), c.month) << c.text;
            EXPECT_EQ(v.getDay(), c.day) << c.text;
        }
    }

    // Through a text setting and back: the date at 00:00, offset 0.
    DateTime moment = date(2017, 3, 5);
    // Gives the moment a time of day that the text has no room for; it must be gone after the
    // round trip.
    moment.set(2017, 3, 5, 14, 30, 10);
    StringSetting s;
    s.assign(TimeSetting(moment));
    EXPECT_EQ(text(s), " 5/ 3/2017");
    TimeSetting back;
    back.assign(s);
    EXPECT_TRUE(back.getValue() == date(2017, 3, 5));
    EXPECT_EQ(back.getValue().getOffset(), 0);

    // As numbers: seconds since 1970.
    TimeSetting t;
    // 86400 seconds are exactly one day, which leads to 2 January 1970.
    t.setInt32(86400);
    EXPECT_EQ(text(t), " 2/ 1/1970");
    EXPECT_EQ(t.int64Value(), 86400);
    EXPECT_TRUE(TimeSetting(date(2016, 1, 1)).isLess(TimeSetting(date(2017, 1, 1))));
    // The text would read as a later date, but isLess answers false for anything that is not a
    // TimeSetting.
    EXPECT_FALSE(TimeSetting(date(2016, 1, 1)).isLess(StringSetting(String(" 1/ 1/2017"))));
    EXPECT_EQ(Int32Setting(86400).timeValue().getDay(), 2);
}

TEST_F(Settings, IdentifiersTakeTheirFormFromTheTextLength) {
    const Guid guid(hostapi::Guid{0x0123456789ABCDEFull, 0xFEDCBA9876543210ull});
    IDSetting id(guid, false);
    const std::string full = text(id);
    EXPECT_EQ(full, "01234567-89AB-CDEF-FEDC-BA9876543210");

    id.setCompact(true);
    const std::string compact = text(id);
    // 128 bits take 21 characters of six bits and one of two bits. A failed assertion stops here,
    // as the reads below depend on this length.
    ASSERT_EQ(compact.size(), 22u);

    IDSetting read;
    read.setText(String(compact.c_str()));
    EXPECT_TRUE(read.isCompact());
    EXPECT_TRUE(read.getValue() == guid);
    read.setText(String(full.c_str()));
    EXPECT_FALSE(read.isCompact());
    EXPECT_TRUE(read.getValue() == guid);
    // A text of neither length gives the null identifier, shown in the long form.
    read.setText(String("abc"));
    EXPECT_TRUE(read.isEmpty());
    EXPECT_EQ(text(read), "00000000-0000-0000-0000-000000000000");
    // The length alone picks the form: these 22 characters set the compact flag even though no
    // identifier comes out of them.
    read.setText(String("~~~~~~~~~~~~~~~~~~~~~~")); // 22 characters the host cannot read
    EXPECT_TRUE(read.isCompact());
    EXPECT_TRUE(read.isEmpty());

    // Every bit set: the first character carries two bits.
    EXPECT_EQ(text(IDSetting(Guid(hostapi::Guid{~0ull, ~0ull}), true)), "3$$$$$$$$$$$$$$$$$$$$$");
    EXPECT_EQ(text(IDSetting(Guid(), true)), "0000000000000000000000");

    // Identifiers compare by value and not by spelling, so lower-case digits and the compact form
    // make no difference.
    std::string lower = full;
    for (char& c : lower)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_TRUE(IDSetting(guid, false).isEqual(StringSetting(String(lower.c_str()))));
    EXPECT_TRUE(IDSetting(guid, false).isEqual(IDSetting(guid, true)));
    EXPECT_TRUE(IDSetting(Guid(hostapi::Guid{1, 0}), false).isLess(IDSetting(Guid(hostapi::Guid{2, 0}), false)));

    IDSetting assigned;
    assigned.assign(IDSetting(guid, true));
    EXPECT_TRUE(assigned.isCompact());
    EXPECT_TRUE(assigned.getValue() == guid);
    // A number holds no identifier, so both the value and the compact flag set just before are
    // reset.
    assigned.setInt32(5);
    EXPECT_TRUE(assigned.isEmpty());
    EXPECT_FALSE(assigned.isCompact());
}

TEST_F(Settings, IdentifierWithoutTheHostsCompactTextIsEmpty) {
    // The compact text is made by a request to the host, so without a service table there is none
    // and the text stays empty.
    setHostServices(nullptr);
    IDSetting id(Guid(hostapi::Guid{1, 2}), true);
    EXPECT_EQ(text(id), "");
    // Put back before the test ends, so that the locals are destroyed with the services in place.
    setHostServices(services_.table());
}

TEST_F(Settings, MenuTakesAnIndexOnlyFromIntegers) {
    MenuSetting menu(3, String("Red"));
    // An Int32Setting supplies both halves: its value 5 becomes the index and its text "5" the
    // item's text.
    menu.assign(Int32Setting(5));
    EXPECT_EQ(menu.getIndex(), 5);
    EXPECT_EQ(text(menu), text(Int32Setting(5)));
    EXPECT_EQ(text(menu), "5");

    MenuSetting blue(3, String("Red"));
    // A plain text is no Int32Setting, so the index stays 3 and only the text changes.
    blue.assign(StringSetting(String("Blue")));
    EXPECT_EQ(blue.getIndex(), 3);
    EXPECT_EQ(text(blue), "Blue");
    EXPECT_EQ(blue.int32Value(), 3);
    // The answer depends on which side asks: the menu compares its text, while an Int32Setting
    // looks at the menu's index.
    EXPECT_TRUE(blue.isEqual(StringSetting(String("Blue"))));
    EXPECT_TRUE(Int32Setting(3).isEqual(blue)); // its index counts as an integer
    // The numeric setters reach the index alone; the text keeps naming the old item.
    blue.setInt32(7);
    EXPECT_EQ(text(blue), "Blue");

    MenuSetting copy;
    copy.assign(MenuSetting(4, String("Green")));
    EXPECT_EQ(copy.getIndex(), 4);
    EXPECT_EQ(text(copy), "Green");
    copy.clear();
    // isEmpty looks at the text only, so the index is checked separately.
    EXPECT_EQ(copy.getIndex(), 0);
    EXPECT_TRUE(copy.isEmpty());
}

TEST_F(Settings, AssignmentAcrossKindsGoesThroughText) {
    Int32Setting i;
    i.assign(StringSetting(String("42 apples")));
    EXPECT_EQ(i.getValue(), 42);
    RealSetting r;
    r.assign(StringSetting(String("2.5")));
    EXPECT_EQ(r.getValue(), 2.5);
    r.assign(LengthSetting(1.5));
    EXPECT_EQ(r.getValue(), 1.5);
    LengthSetting len;
    len.assign(RealSetting(3.25));
    EXPECT_EQ(len.getValue(), 3.25);
    len.setText(String(text(LengthSetting(1.234)).c_str()));
    EXPECT_DOUBLE_EQ(len.getValue(), 1.234);
    StringSetting s;
    // Six significant digits are kept, so 12345.678 is rounded to 12345.7. Integers below keep
    // every digit.
    s.setReal(12345.678);
    EXPECT_EQ(text(s), "12345.7");
    s.setInt64(-(1ll << 40));
    EXPECT_EQ(text(s), "-1099511627776");
    BooleanSetting b;
    b.assign(StringSetting(String("yes")));
    EXPECT_TRUE(b.getValue());

    // Assigning a setting to itself leaves it as it was.
    MenuSetting menu(2, String("Two"));
    // An assign that cleared its own value before reading the other's would come out empty here.
    menu.assign(menu);
    EXPECT_EQ(menu.getIndex(), 2);
    EXPECT_EQ(text(menu), "Two");
    IDSetting id(Guid(hostapi::Guid{5, 6}), true);
    id.assign(id);
    EXPECT_TRUE(id.isCompact());
    EXPECT_TRUE(id.getValue() == Guid(hostapi::Guid{5, 6}));
    StringSetting self(String("x"));
    self.assign(self);
    EXPECT_EQ(text(self), "x");
}

TEST_F(Settings, VectorCopiesCloneEveryEntryAndKeepNulls) {
    // The 3 is not a number of entries: after three calls of push_back the size is 3, not 6.
    Vector<Setting> source(3);
    source.push_back(new Int64Setting(5));
    source.push_back(nullptr);
    source.push_back(new BooleanSetting(true));
    {
        Vector<Setting> copy(source);
        ASSERT_EQ(copy.size(), 3u);
        // Different pointers with equal values: the copy made its own object, and the null entry
        // stayed null without being cloned.
        EXPECT_NE(copy[0], source[0]);
        EXPECT_TRUE(copy[0]->isEqual(Int64Setting(5)));
        EXPECT_EQ(copy[1], nullptr);
        EXPECT_TRUE(copy[2]->isEqual(BooleanSetting(true)));
        // Changes the copy only. The block then destroys it before the source is read, so a shared
        // entry would show up as a 9 or as a deleted object.
        copy[0]->setInt64(9);
    }
    EXPECT_TRUE(source[0]->isEqual(Int64Setting(5)));
    EXPECT_TRUE(source[2]->isEqual(BooleanSetting(true)));
}

} // namespace

TEST_F(Settings, AngleHoldsRadiansAndShowsDegrees) {
    AngleSetting angle;
    // An angle has no kind of its own and reports that of a real number; only its text form
    // differs.
    EXPECT_EQ(angle.getKind(), Setting::Real);
    EXPECT_EQ(angle.getNumberFormat(), 4);
    // Text is taken as degrees, with or without the sign: 90 * pi / 180 = 1.5707963..., and the
    // stored radians are shown as degrees again.
    angle.setText(String("90"));
    EXPECT_DOUBLE_EQ(angle.getValue(), 1.5707963267948966);
    EXPECT_EQ(text(angle), "90.00°");
    angle.setText(String("-45°"));
    EXPECT_DOUBLE_EQ(angle.getValue(), -0.7853981633974483);
    angle.setText(String("right"));
    EXPECT_EQ(angle.getValue(), 0.0);

    std::unique_ptr<Setting> copy(AngleSetting(0.5).clone());
    EXPECT_EQ(typeid(*copy), typeid(AngleSetting));
    EXPECT_EQ(copy->realValue(), 0.5);
    // Between settings the angle travels as a real number in radians, not as its degree text.
    RealSetting real;
    real.assign(AngleSetting(0.5));
    EXPECT_EQ(real.getValue(), 0.5);
}
