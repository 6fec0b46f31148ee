#include <gtest/gtest.h>

#include "EnvironmentFixture.h"
#include "Src/Environment/CharCodeConverter.h"
#include "Src/Environment/SegmentedString.h"

namespace kestrova::testing {
namespace {

using CharCodeConverterTest = EnvironmentTest;
using SegmentedStringTest = EnvironmentTest;

TEST_F(CharCodeConverterTest, WesternEuropeanBothWays) {
    const String utf8("Gr\xC3\xBC\xC3\x9F"
                      "e \xE2\x82\xAC 5 \xC5\x93");
    String western;
    CharCodeConverter(11).convert(western, utf8, 99);
    EXPECT_EQ(bytes(western), "Gr\xFC\xDF"
                              "e \x80 5 \x9C");
    String back;
    CharCodeConverter(99).convert(back, western, 11);
    EXPECT_EQ(back, utf8);

    String same;
    CharCodeConverter(99).convert(same, utf8, 0);
    EXPECT_EQ(same, utf8);
}

TEST_F(CharCodeConverterTest, UndefinedBytesReadAsC1AndUnmappableCharactersWriteAsQuestionMarks) {
    const char undefined[] = {'a', char(0x81), char(0x8D), char(0x8F), char(0x90), char(0x9D), 0};
    String in(undefined);
    String utf8;
    CharCodeConverter(99).convert(utf8, in, 11);
    EXPECT_EQ(bytes(utf8), "a\xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D");
    String again;
    CharCodeConverter(11).convert(again, utf8, 99);
    EXPECT_EQ(bytes(again), std::string(undefined));

    String cyrillic;
    CharCodeConverter(11).convert(cyrillic, String("\xD0\x96-\xE4\xB8\xAD"), 99); // Ж-中
    EXPECT_EQ(bytes(cyrillic), "?-?");
}

TEST_F(CharCodeConverterTest, CodePagesAndUnicodeForms) {
    struct Case {
        int code;
        const char* utf8;
        std::string encoded;
    } cases[] = {
        {12, "\xC5\x82\xC3\xB3", "\xB3\xF3"}, // łó
        {14, "\xD0\x96", "\xC6"},             // Ж
        {15, "\xCE\xA9", "\xD9"},             // Ω
        {16, "\xC4\x9F", "\xF0"},             // ğ
        {21, "\xD7\x90", "\xE0"},             // א
        {32, "\xE3\x81\x82", "\x82\xA0"},     // あ
        {33, "\xE4\xB8\xAD", "\xD6\xD0"},     // 中
        {34, "\xE4\xB8\xAD", "\xA4\xA4"},     // 中
        {35, "\xED\x95\x9C", "\xC7\xD1"},     // 한
        {31, "\xE0\xB8\x81", "\xA1"},         // ก
    };
    for (const Case& c : cases) {
        String out;
        CharCodeConverter(c.code).convert(out, String(c.utf8), 99);
        EXPECT_EQ(bytes(out), c.encoded) << c.code;
        String back;
        CharCodeConverter(99).convert(back, out, c.code);
        EXPECT_EQ(bytes(back), c.utf8) << c.code;
    }
    String utf32;
    CharCodeConverter(101).convert(utf32, String("A"), 99);
    EXPECT_EQ(utf32.getByteLength(), 1); // "A" then three NUL bytes: a text stops at its NUL
}

TEST_F(CharCodeConverterTest, ConversionCachesAreReleased) {
    String out;
    CharCodeConverter(32).convert(out, String("\xE3\x81\x82"), 99);
    CharCodeConverter(99).convert(out, String("\x82\xA0"), 32);
    EXPECT_EQ(areas().charConversion.liveCaches(), 0);
}

// The stand-in's code pages, whose convert passes (not the size passes) answer a count of its choosing.
class WrongCounts : public hostapi::CharConversionServices {
public:
    WrongCounts(hostapi::CharConversionServices& real, int toUnicode, int fromUnicode)
        : real_(real), toUnicode_(toUnicode), fromUnicode_(fromUnicode) {}
    int charBytes(const char* text, int available, int code) override { return real_.charBytes(text, available, code); }
    int ansiToUnicode(const char* text, int byteCount, char16_t* units, int capacity, int code,
                      hostapi::ConversionCache** cache) override {
        const int n = real_.ansiToUnicode(text, byteCount, units, capacity, code, cache);
        return units && toUnicode_ != 0 ? toUnicode_ : n;
    }
    int unicodeToAnsi(const char16_t* units, int count, char* bytes, int capacity, int code, bool replace,
                      hostapi::ConversionCache** cache) override {
        const int n = real_.unicodeToAnsi(units, count, bytes, capacity, code, replace, cache);
        return bytes && fromUnicode_ != 0 ? fromUnicode_ : n;
    }
    void freeCache(hostapi::ConversionCache* cache) override { real_.freeCache(cache); }
    bool isKnownCode(int code) override { return real_.isKnownCode(code); }

private:
    hostapi::CharConversionServices& real_;
    int toUnicode_, fromUnicode_;
};

TEST_F(CharCodeConverterTest, CountsOutsideTheRoomGivenFailTheConversion) {
    hostapi::CharConversionServices* real = hostServices()->charConversion;
    const struct { int toUnicode, fromUnicode; } cases[] = {{-1, 0}, {-1000, 0}, {1000, 0}, {0, -1}, {0, 1000}};
    for (const auto& c : cases) {
        WrongCounts wrong(*real, c.toUnicode, c.fromUnicode);
        hostServices()->charConversion = &wrong;
        String out("old");
        bool ok = true;
        EXPECT_NO_THROW(ok = CharCodeConverter(99).convert(out, "caf\xE9", 4, 11));
        EXPECT_FALSE(ok) << c.toUnicode << " " << c.fromUnicode;
        EXPECT_TRUE(out.isEmpty());
        hostServices()->charConversion = real;
    }
    EXPECT_EQ(areas().charConversion.liveCaches(), 0);
}

TEST_F(SegmentedStringTest, Runs) {
    SegmentedString all(String("AB-12 cd"), String("-"), 0);
    ASSERT_EQ(all.getSegmentCount(), 5);
    const int starts[] = {0, 2, 3, 5, 6};
    const int kinds[] = {1, 8, 2, 4, 1};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(all.getSegmentStart(i), starts[i]);
        EXPECT_EQ(all.getSegmentKind(i), kinds[i]);
    }
    EXPECT_EQ(bytes(all.getSegment(2)), "12");
    EXPECT_EQ(all.findSegment(7), 4);
    EXPECT_THROW(all.findSegment(8), std::out_of_range);
    EXPECT_THROW(all.getSegmentStart(5), std::out_of_range);
    EXPECT_TRUE(all.isEnclosed(0, 20, 0));
    EXPECT_EQ(all.findNext(0, SegmentedString::Letters, SegmentedString::WhiteSpace), -1);
    EXPECT_EQ(all.findNext(0, SegmentedString::Letters, 0), 4);
    EXPECT_EQ(all.findPrevious(4, SegmentedString::Digits, 0), 2);

    SegmentedString digits(String("AB-12 cd"), String("-"), 2);
    ASSERT_EQ(digits.getSegmentCount(), 3);
    EXPECT_EQ(bytes(digits.getSegment(2)), "12 cd");

    SegmentedString copy(all);
    EXPECT_EQ(copy.getSegments(), all.getSegments());
}

} // namespace
} // namespace kestrova::testing
