/*
 * Compares the texts made from numbers, codes, versions, units and GUIDs with exact bytes, and
 * reads texts back through parsers that return a value with a valid flag. One test holds a
 * CommaLocale while it formats and parses, to show that the decimal point does not follow the
 * locale. Another edits the unit preferences in the fixture between two WorkingUnitScales objects,
 * because the scales take them from the host when they are built.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "CommaLocale.h"
#include "EnvironmentFixture.h"
#include "Src/Environment/Guid.h"
#include "Src/Environment/NumberText.h"

namespace kestrova::testing {
namespace {

using NumberTextTest = EnvironmentTest;

TEST_F(NumberTextTest, GeneralAndDecimalTextsIgnoreTheLocale) {
    CommaLocale comma;
    // Without the locale in force the checks below would pass and prove nothing, so the test stops
    // here.
    ASSERT_TRUE(comma.active());
    EXPECT_EQ(bytes(toString(1234567.0)), "1.23457e+06");
    EXPECT_EQ(bytes(toString(0.123456789, 0.01)), "0.12");
    EXPECT_EQ(bytes(toString(0.1)), "0.1");
    EXPECT_EQ(bytes(toString(0.00001)), "1e-05");
    EXPECT_EQ(bytes(toString(-42)), "-42");
    EXPECT_EQ(bytes(toString(true)), "1");
    EXPECT_EQ(bytes(toString(18446744073709551615ull)), "18446744073709551615");
    char buffer[32];
    // writeGeneral returns the number of characters written, and the string is built from that
    // count rather than from a closing 0.
    EXPECT_EQ(std::string(buffer, size_t(writeGeneral(2.5, buffer))), "2.5");
    EXPECT_EQ(bytes(formatTwoDecimals(6.06)), "6.06");
    EXPECT_EQ(parseDouble(String("6.06")).value, 6.06);
}

TEST_F(NumberTextTest, TwoDecimals) {
    EXPECT_EQ(bytes(formatTwoDecimals(6.06)), "6.06");
    EXPECT_EQ(bytes(formatTwoDecimals(0.5)), "0.50");
    // Rounding carries into the whole part: 9.999 is 999.9 hundredths, which rounds to 1000 and
    // prints as 10.00.
    EXPECT_EQ(bytes(formatTwoDecimals(9.999)), "10.00");
    EXPECT_EQ(bytes(formatTwoDecimals(0)), "0.00");
    // Beyond exact hundredths the fixed form (no conversion out of the integer range).
    EXPECT_EQ(bytes(formatTwoDecimals(1e20)), "100000000000000000000.00");
    EXPECT_EQ(bytes(formatTwoDecimals(std::nan(""))), "nan");
    EXPECT_EQ(bytes(formatTwoDecimals(-HUGE_VAL)), "-inf");
}

TEST_F(NumberTextTest, VersionTexts) {
    // 0.05 checks the zero in front of a single hundredth, which must not come out as "0.5".
    const std::pair<double, const char*> cases[] = {{6.06, "6.06"}, {12.5, "12.50"},  {0.5, "0.50"}, {0.05, "0.05"},
                                                    {0, "0.00"},    {9.999, "10.00"}, {1, "1.00"}};
    for (const auto& [value, text] : cases)
        EXPECT_EQ(bytes(formatVersion(value)), text) << value;
}

TEST_F(NumberTextTest, Parsers) {
    // Leading blanks are skipped and reading stops at the first character that does not fit, so
    // text after a number does not make it invalid.
    auto i = parseInt(String("  12abc"));
    EXPECT_TRUE(i.valid);
    EXPECT_EQ(i.value, 12);
    EXPECT_FALSE(parseInt(String("abc")).valid);
    auto empty = parseInt(String());
    EXPECT_FALSE(empty.valid);
    EXPECT_EQ(empty.value, 0);
    auto d = parseDouble(String("2.5e3x"));
    EXPECT_TRUE(d.valid);
    EXPECT_DOUBLE_EQ(d.value, 2500);

    auto h = parseHex(String("1F"));
    EXPECT_TRUE(h.valid);
    EXPECT_EQ(h.value, 31u);
    // Only upper-case hex digits are accepted.
    EXPECT_FALSE(parseHex(String("1f")).valid);
    EXPECT_FALSE(parseHex(String()).valid);
}

TEST_F(NumberTextTest, CodeTexts) {
    CodeText pset = codeToText(int(hostapi::fourCC("PSET")));
    EXPECT_TRUE(pset.valid);
    EXPECT_EQ(bytes(pset.text), "PSET");
    // The text ends before the first character that is not accepted: 'c' is dropped and so is
    // everything after it.
    CodeText mixed = codeToText(int(hostapi::fourCC("ABc1")));
    EXPECT_FALSE(mixed.valid);
    EXPECT_EQ(bytes(mixed.text), "AB");
}

TEST_F(NumberTextTest, HostFormatsAreFixedAndReadBack) {
    // Format 4 takes radians: half of pi prints as 90.00 and a degree sign, the bytes C2 B0. In
    // the last case -0.001 rounds to zero and must lose its minus sign.
    struct Case {
        double value;
        short format;
        const char* text;
    } cases[] = {
        {12.5, 3, "12.50"},          {1.25, 6, "1.250"},  {3.14159265358979 / 2, 4, "90.00\xC2\xB0"},
        {1234567, 8, "1.23457e+06"}, {-0.001, 3, "0.00"},
    };
    for (const Case& c : cases) {
        String text = formatDouble(c.value, c.format);
        EXPECT_EQ(bytes(text), c.text) << c.format;
        auto back = parseFormattedDouble(text, c.format);
        // Only the flag is checked, since rounding loses digits: "0.00" cannot give back -0.001.
        EXPECT_TRUE(back.valid) << c.text;
    }
    EXPECT_NEAR(parseFormattedDouble(String("90.00\xC2\xB0"), 4).value, 3.14159265358979 / 2, 1e-12);
    EXPECT_EQ(bytes(formatLong(-17, 1)), "-17");
    // A comma makes the whole text invalid with value 0. The 12 in front of it is not kept, unlike
    // in parseInt.
    auto bad = parseFormattedDouble(String("12,5"), 3);
    EXPECT_FALSE(bad.valid);
    EXPECT_EQ(bad.value, 0);
}

TEST_F(NumberTextTest, WorkingUnitsFromTheHost) {
    WorkingUnitScales metric;
    EXPECT_EQ(metric.lengthKind, 0); // unit code 0 is not listed
    EXPECT_DOUBLE_EQ(metric.lengthFactor, 1.0);

    areas().unitPreferences.lengthUnit = 3;
    areas().unitPreferences.areaUnit = 9;
    areas().unitPreferences.volumeUnit = 10;
    WorkingUnitScales imperial;
    EXPECT_EQ(imperial.lengthKind, 3);
    EXPECT_DOUBLE_EQ(imperial.lengthFactor, 3.2808398950131235);
    EXPECT_EQ(imperial.areaKind, 3);
    EXPECT_EQ(imperial.volumeKind, 6);
    EXPECT_DOUBLE_EQ(imperial.volumeFactor, 264.172051);
    // The area is scaled by the square of the length factor: 3.28084 * 3.28084 is 10.7639 at six
    // digits.
    EXPECT_EQ(bytes(formatAreaOrVolume(1.0, false, 0)), "10.7639");
}

TEST_F(NumberTextTest, GuidText) {
    // The first number fills the groups of 8, 4 and 4 digits, the second those of 4 and 12.
    Guid g(hostapi::Guid{0x0123456789ABCDEFull, 0xFEDCBA9876543210ull});
    EXPECT_EQ(bytes(toString(g)), "01234567-89AB-CDEF-FEDC-BA9876543210");
    EXPECT_EQ(Guid(toString(g)), g);
    EXPECT_TRUE(Guid(String("not a guid")).isNull());
}

} // namespace
} // namespace kestrova::testing
