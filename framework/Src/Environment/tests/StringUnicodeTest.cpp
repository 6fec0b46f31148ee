#include "standin/Unicode.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The stand-in host's character services as the framework calls them.
TEST(StringUnicodeTest, CharacterBytesAcrossCodes) {
    standin::Unicode u;
    struct Case {
        std::string bytes;
        int code, width;
    };
    const Case cases[] = {
        {"a", 99, 1},
        {"\xC3\xA9", 99, 2},
        {"\xE2\x82\xAC", 0, 3}, // 0 reads as 99
        {"\xF0\x9F\x98\x80", 2, 4},
        {"\xC0\xAF", 99, 1},         // an overlong form is no character: one byte
        {"\xED\xA0\x80", 99, 1},     // a surrogate
        {"\xF4\x90\x80\x80", 99, 1}, // above U+10FFFF
        {"\xC3", 99, 1},             // cut off by the NUL
        {std::string("\0", 1), 99, 0},
        {std::string("a\0", 2), 100, 2},
        {std::string("\x3D\xD8\x00\xDE", 4), 100, 4}, // a surrogate pair
        {std::string("\0\0", 2), 100, 0},
        {std::string("\0\xF6\x01\0", 4), 101, 4},
        {"\xE9", 11, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(u.charBytes(c.bytes.c_str(), c.code), c.width) << c.code << " " << c.bytes;

    const char text[] = "a\xC3\xA9\xE2\x82\xAC";
    EXPECT_EQ(u.nextChar(text + 1, 99), text + 3);
    EXPECT_EQ(u.lastChar(text, -1, 99), text + 3);
    EXPECT_EQ(u.lastChar(text, 3, 99), text + 1);
    EXPECT_EQ(u.lastChar(text, 0, 99), text);
}

TEST(StringUnicodeTest, UnicodeStringConversionsBothWays) {
    standin::Unicode u;
    const std::string utf8 = "h\xC3\xA9\xF0\x9F\x98\x80\xFFz";
    const int units = u.toUnicode(utf8.c_str(), -1, 99, nullptr, 0);
    std::u16string out(std::size_t(units), u'\0');
    u.toUnicode(utf8.c_str(), -1, 99, out.data(), units);
    EXPECT_EQ(out, std::u16string(u"h\u00e9\U0001F600\uFFFDz")); // the byte FF is no character
    const std::u16string lone = u"a\xD800z";
    const int bytes = u.fromUnicode(lone.data(), int(lone.size()), 99, nullptr, 0);
    std::string back(std::size_t(bytes), '\0');
    u.fromUnicode(lone.data(), int(lone.size()), 99, back.data(), bytes);
    EXPECT_EQ(back, "a\xEF\xBF\xBDz");
    char small[3];
    EXPECT_EQ(u.fromUnicode(u"\u20acx", -1, 99, small, 3), 4); // the size is given, only whole characters fit
    EXPECT_EQ(std::string(small, 3), "\xE2\x82\xAC");
    std::string utf16le(4, '\0');
    u.fromUnicode(u"\u00e9a", 2, 100, utf16le.data(), 4);
    EXPECT_EQ(utf16le, std::string("\xE9\0a\0", 4));
}

TEST(StringUnicodeTest, ComparisonAndClasses) {
    standin::Unicode u;
    EXPECT_LT(u.compareTexts("Z", -1, "a", -1, 1, 99), 0);
    EXPECT_EQ(u.compareTexts("ab", 1, "a", -1, 1, 99), 0);
    EXPECT_EQ(u.compareTexts("\xC3\x89", -1, "\xC3\xA9", -1, 0, 99), 0); // case type 0 folds case
    EXPECT_GT(u.compareTexts("\xC3\xA9", -1, "z", -1, 1, 99), 0);
    EXPECT_TRUE(u.isAlpha("\xD0\x96", 99));
    EXPECT_FALSE(u.isAlpha("1", 99));
    EXPECT_TRUE(u.isDigit("7", 99));
    EXPECT_TRUE(u.isAlnum("\xE4\xB8\xAD", 99)); // a CJK letter
    EXPECT_FALSE(u.isAlnum("_", 99));
    EXPECT_FALSE(u.isAlpha("\xC3", 99)); // no character
    EXPECT_EQ(standin::Unicode::upperCase(U'\u01C6'), U'\u01C4');
    EXPECT_EQ(standin::Unicode::lowerCase(U'\u0130'), U'i');
}

} // namespace
