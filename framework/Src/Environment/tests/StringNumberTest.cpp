/*
 * Uses the standard streams as the reference for number conversion: readNumber must agree with
 * extraction from an istringstream in both result and value, and assignNumber must give the text
 * an ostringstream prints. The reading test sends one list of texts through a template for five
 * number types, so a text may be in range for one type and overflow in the next. The fixture
 * supplies the host memory the strings may need.
 */
#include "Src/Environment/String.h"
#include "Src/Environment/tests/MemoryTestServices.h"

#include <limits>
#include <sstream>
#include <string>

namespace kestrova {
namespace {

using StringNumberTest = fixtures::HostMemoryTest;

std::string str(const String& s) {
    return s.getText();
}

// readNumber reads as the standard streams do: the results are compared with a stream on the same text.
template <typename T> void expectReadsAsStream(const char* text) {
    // 77 shows whether a failed read wrote anything. A stream leaves the variable alone when the
    // text holds only blanks, so both must still be 77, but stores 0 for "abc".
    T expected = T(77), actual = T(77);
    std::istringstream in(text);
    in >> expected;
    const bool streamOk = !in.fail();
    const bool ok = String(text).readNumber(actual);
    // A stream would leave 77 here, so the empty text cannot be compared and has its own rule.
    if (*text == 0) { // the empty text: 0 and false
        EXPECT_FALSE(ok);
        EXPECT_EQ(actual, T(0));
        return;
    }
    EXPECT_EQ(ok, streamOk) << '"' << text << '"';
    // The value counts after a failure too: "9999999999" read as int fails and stores the largest
    // int, 2147483647.
    EXPECT_EQ(actual, expected) << '"' << text << '"';
}

TEST_F(StringNumberTest, ReadingMatchesStreamExtraction) {
    // Many texts stop early: "0x1A" as int reads 0 and stops at the x, and "1e5" reads 1 as int
    // but 100000 as double. The long numbers lie on and just past the limits of the 32-bit and
    // 64-bit types.
    const char* const texts[] = {"",
                                 "  12abc",
                                 "abc",
                                 "-",
                                 "+",
                                 "+5",
                                 "-0",
                                 "007",
                                 "0x1A",
                                 "   ",
                                 "\t\n 3",
                                 "-12",
                                 "1e5",
                                 "1e",
                                 "1e+",
                                 "1.5e3.2",
                                 ".5",
                                 ".",
                                 "-.5e-2",
                                 "1..2",
                                 "e5",
                                 "1E-2x",
                                 "00.25",
                                 "1e400",
                                 "-1e400",
                                 "1e-400",
                                 "inf",
                                 "nan",
                                 "12 34",
                                 "9999999999",
                                 "-9999999999",
                                 "4294967295",
                                 "4294967296",
                                 "-1",
                                 "-4294967295",
                                 "-4294967296",
                                 "9223372036854775807",
                                 "9223372036854775808",
                                 "-9223372036854775808",
                                 "-9223372036854775809",
                                 "18446744073709551615",
                                 "18446744073709551616",
                                 "2147483647",
                                 "2147483648",
                                 "-2147483648",
                                 "-2147483649",
                                 "123456789012345678901234"};
    for (const char* t : texts) {
        expectReadsAsStream<int>(t);
        expectReadsAsStream<unsigned>(t);
        expectReadsAsStream<long long>(t);
        expectReadsAsStream<unsigned long long>(t);
        expectReadsAsStream<double>(t);
    }
}

TEST_F(StringNumberTest, NumberTextsMatchStreamOutput) {
    const double doubles[] = {0.1, 1234567, 0.00001, -2.5, 0, 100, 123456, 1e300, -1e-300, 3.14159265, 1.0 / 3};
    for (double d : doubles) {
        std::ostringstream out;
        out << d;
        // The old content has to be replaced, not added to.
        String s("old");
        EXPECT_EQ(str(s.assignNumber(d)), out.str()) << d;
    }
    String s;
    EXPECT_EQ(str(s.assignNumber(short(-32768))), "-32768");
    EXPECT_EQ(str(s.assignNumber((unsigned short)65535)), "65535");
    // The lowest value has no positive counterpart in its type, so negating it first and printing
    // the digits afterwards would overflow.
    EXPECT_EQ(str(s.assignNumber(std::numeric_limits<int>::min())), "-2147483648");
    EXPECT_EQ(str(s.assignNumber(4294967295u)), "4294967295");
    EXPECT_EQ(str(s.assignNumber(std::numeric_limits<long long>::min())), "-9223372036854775808");
    EXPECT_EQ(str(s.assignNumber(18446744073709551615ull)), "18446744073709551615");
    // Six significant digits are kept, as a stream does by default: 1234567 rounds to 1.23457e+06.
    EXPECT_EQ(str(s.assignNumber(1234567.0)), "1.23457e+06");
    EXPECT_EQ(str(s.assignNumber(0.00001)), "1e-05");
}

} // namespace
} // namespace kestrova
