// LegacyBinaryIn: numbers in either byte order, NUL-terminated texts in their platform's code page,
// dates as texts, and reads at the end of the data.
#include "EnvironmentFixture.h"

#include "Src/Environment/DataBufferIn.h"
#include "Src/Environment/DataFile.h"
#include "Src/Environment/DateTime.h"
#include "Src/Environment/LegacyBinaryIn.h"

namespace kestrova::testing {
namespace {

// A text and its terminating NUL.
std::string z(const std::string& text) {
    // Appending "\0" as a literal would add nothing, because it would be read as an empty C
    // string.
    return text + std::string(1, '\0');
}

class LegacyBinaryInTest : public EnvironmentTest {
protected:
    // Keeps the bytes in data_ because in_ is opened on that buffer, and the parameter may be gone
    // by the next read. Each call starts in_ again at the first new byte.
    void feed(const std::string& bytes) {
        data_ = bytes;
        in_.open(data_.data(), static_cast<int>(data_.size()), 99);
    }
    std::string data_;
    DataBufferIn in_;
};

TEST_F(LegacyBinaryInTest, NumbersFollowTheWritingPlatformsByteOrder) {
    // The explicit length is needed because the data begin with NUL bytes. 00 00 01 00 is 256 with
    // the high byte first; mode 1 reads that order and mode 2 the reverse.
    feed(std::string("\x00\x00\x01\x00", 4));
    LegacyBinaryIn big(&in_, 1);
    int value = 0;
    big >> value;
    EXPECT_EQ(value, 256);
    EXPECT_EQ(big.getPlatformSign(), 0x4D4D);

    // Values follow each other without padding. In little-endian order 00 01 00 00 is 256, 12 34
    // is 0x3412, the eight bytes ending in F0 3F are 1.0, and FE FF FF FF is 0xFFFFFFFE. The byte
    // 02 gives true, since any value but 0 counts.
    feed(std::string("\x00\x01\x00\x00", 4) + std::string("\x12\x34", 2) +
         std::string("\x00\x00\x00\x00\x00\x00\xF0\x3F", 8) + std::string("\xFE\xFF\xFF\xFF", 4) +
         std::string("\x02", 1) + "x");
    LegacyBinaryIn little(&in_, 2);
    EXPECT_EQ(little.getPlatformSign(), 0x6D6D);
    short s = 0;
    double d = 0;
    unsigned int u = 0;
    bool b = false;
    char c = 0;
    little >> value >> s >> d >> u >> b >> c;
    EXPECT_EQ(value, 256);
    EXPECT_EQ(s, 0x3412);
    EXPECT_EQ(d, 1.0);
    EXPECT_EQ(u, 0xFFFFFFFEu);
    EXPECT_TRUE(b);
    EXPECT_EQ(c, 'x');
    // The 20 bytes are used up exactly, and that alone does not set the end state; a read has to
    // come up short first.
    EXPECT_EQ(little.getState(), 0);

    // Big-endian data of every width.
    feed(std::string("\x3F\xF8\x00\x00\x00\x00\x00\x00", 8) + std::string("\xFF\xFE", 2) + std::string("\x01\x02", 2));
    LegacyBinaryIn mac(&in_, 1);
    unsigned short us = 0;
    mac >> d >> s >> us;
    EXPECT_EQ(d, 1.5);
    EXPECT_EQ(s, -2);
    EXPECT_EQ(us, 0x0102);
}

TEST_F(LegacyBinaryInTest, ReadsAtTheEndLeaveTheTargets) {
    feed(std::string("\x01\x02", 2));
    LegacyBinaryIn reader(&in_, 2);
    int value = 77;
    reader >> value; // two of four bytes: the rest stays 0
    EXPECT_EQ(value, 0x0201);
    EXPECT_NE(reader.getState() & CadIO::StateEnd, 0);
    value = 77;
    bool flag = true;
    String text("kept");
    // Nothing is left to read, so the values set beforehand have to survive, unlike the partly
    // read number above.
    reader >> value >> flag >> text;
    EXPECT_EQ(value, 77);
    EXPECT_TRUE(flag);
    EXPECT_EQ(bytes(text), "kept");

    // A reader with no buffer is in the fail state from the start, and reading from it changes
    // nothing.
    LegacyBinaryIn none;
    EXPECT_NE(none.getState() & CadIO::StateFail, 0);
    EXPECT_EQ(none.getError(), 1);
    none >> value;
    EXPECT_EQ(value, 77);
}

TEST_F(LegacyBinaryInTest, TextsEndAtNulAndAreAlwaysUtf8) {
    // The second text has no NUL. Its bytes are still delivered, but the end state tells that it
    // was cut off by the end of the data.
    feed(z("abc") + "ab");
    LegacyBinaryIn reader(&in_, 2);
    String first, second;
    reader >> first;
    EXPECT_EQ(bytes(first), "abc");
    EXPECT_EQ(reader.getState(), 0);
    reader >> second;
    EXPECT_EQ(bytes(second), "ab");
    EXPECT_NE(reader.getState() & CadIO::StateEnd, 0);

    struct Case {
        const char* name;
        std::string bytes;
        LegacyBinaryIn::TextEncoding encoding;
        std::string text;
    };
    // Bytes that already form valid UTF-8 are kept whatever encoding is set; the others are
    // converted. 0x80 is the euro sign in Windows-1252 and becomes E2 82 AC. 0x81 has no character
    // there and becomes U+0081, written C2 81. In Mac Roman é is 8E where Windows-1252 has E9.
    const std::vector<Case> cases = {
        {"UTF-8 stays", "Caf\xC3\xA9 \xE2\x82\xAC", LegacyBinaryIn::TextEncoding::Windows1252,
         "Caf\xC3\xA9 \xE2\x82\xAC"},
        {"Windows-1252", "Caf\xE9 \x80 \x93x\x94", LegacyBinaryIn::TextEncoding::Windows1252,
         "Caf\xC3\xA9 \xE2\x82\xAC \xE2\x80\x9Cx\xE2\x80\x9D"},
        {"Windows-1252 undefined byte", "a\x81z", LegacyBinaryIn::TextEncoding::Windows1252, "a\xC2\x81z"},
        {"Mac Roman", "Caf\x8E \xA5 \xD2x\xD3", LegacyBinaryIn::TextEncoding::MacRoman,
         "Caf\xC3\xA9 \xE2\x80\xA2 \xE2\x80\x9Cx\xE2\x80\x9D"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        feed(c.bytes + std::string(1, '\0'));
        LegacyBinaryIn text(&in_, 1);
        // Mode 1 starts with Mac Roman, so the Windows-1252 cases depend on this call.
        text.setTextEncoding(c.encoding);
        String out;
        text >> out;
        EXPECT_EQ(bytes(out), c.text);
    }

    EXPECT_EQ(LegacyBinaryIn::byteOrderModeFor(String("Win")), 2);
    EXPECT_EQ(LegacyBinaryIn::byteOrderModeFor(String("Mtl")), 2);
    EXPECT_EQ(LegacyBinaryIn::byteOrderModeFor(String("Mac")), 1);
    EXPECT_EQ(LegacyBinaryIn::textEncodingFor(String("Win")), LegacyBinaryIn::TextEncoding::Windows1252);
    EXPECT_EQ(LegacyBinaryIn::textEncodingFor(String("Mtl")), LegacyBinaryIn::TextEncoding::MacRoman);
    // Given a mode number alone, the constructor picks the encoding by byte order: Windows-1252
    // for 2 and Mac Roman for 1. Mode 2 cannot tell "Mtl" from "Win", so such data need the
    // platform text.
    EXPECT_EQ(LegacyBinaryIn(nullptr, 2).getTextEncoding(), LegacyBinaryIn::TextEncoding::Windows1252);
    EXPECT_EQ(LegacyBinaryIn(nullptr, 1).getTextEncoding(), LegacyBinaryIn::TextEncoding::MacRoman);
}

TEST_F(LegacyBinaryInTest, DatesAreParsedComponentByComponent) {
    // The order is day, month, year, hour, minute, second, each followed by a slash. Month 13 is
    // out of range and ends the second text after its day; "x" has no usable component; the last
    // text lacks its NUL.
    feed(z("5/11/2009/14/30/0/") + z("31/13/2009/14/30/0/") + z("x") + "7/2/1999/");
    LegacyBinaryIn reader(&in_, 2);
    DateTime date(false), partial(false), none(false), unfinished(false);
    reader >> date;
    EXPECT_EQ(date.getDay(), 5);
    EXPECT_EQ(date.getMonth(), 11);
    EXPECT_EQ(date.getYear(), 2009);
    EXPECT_EQ(date.getHour(), 14);
    EXPECT_EQ(date.getMinute(), 30);
    EXPECT_EQ(date.getSecond(), 0);
    reader >> partial; // stops at the month: only the day is kept
    EXPECT_EQ(partial.getDay(), 31);
    // Compared with a fresh DateTime(false), so the test does not fix what the default date is.
    EXPECT_EQ(partial.getMonth(), DateTime(false).getMonth());
    EXPECT_EQ(partial.getYear(), DateTime(false).getYear());
    EXPECT_EQ(partial.getHour(), 0);
    reader >> none;
    EXPECT_TRUE(none == DateTime(false));
    // A text that runs into the end of the data is not parsed.
    unfinished.set(2020, 1, 2, 3, 4, 5);
    reader >> unfinished;
    EXPECT_EQ(unfinished.getYear(), 2020);
}

// A legacy file: a platform text, 'MM' numbers, texts (one in Windows-1252) and a date.
TEST_F(LegacyBinaryInTest, ReadsALegacyFile) {
    // The numbers are big-endian, as "Mac" announces: 00 00 00 03 is 3, and the eight bytes
    // starting with 40 09 are pi.
    const std::string file = z("Mac") + std::string("\x00\x00\x00\x03", 4) +
                             std::string("\x40\x09\x21\xFB\x54\x44\x2D\x18", 8) + z("Door") + z("Caf\xE9") +
                             z("1/2/2003/4/5/6/");
    writeBytes("legacy.dat", file);
    DataFile data(path("legacy.dat"), 3, false);
    DataBufferIn in(&data, 99);
    // The mode does not matter yet, because a text of single bytes has no byte order.
    LegacyBinaryIn reader(&in, 2);
    String platform;
    reader >> platform;
    ASSERT_EQ(bytes(platform), "Mac");
    // Opened again on the same buffer, the reader goes on behind the platform text and does not
    // return to the start.
    reader.open(&in, LegacyBinaryIn::byteOrderModeFor(platform));
    // The byte E9 is é in Windows-1252 but È in Mac Roman, the usual encoding for mode 1, so it
    // has to be chosen here.
    reader.setTextEncoding(LegacyBinaryIn::TextEncoding::Windows1252);
    int count = 0;
    double pi = 0;
    String name, note;
    DateTime when(false);
    reader >> count >> pi >> name >> note >> when;
    EXPECT_EQ(count, 3);
    EXPECT_DOUBLE_EQ(pi, 3.141592653589793);
    EXPECT_EQ(bytes(name), "Door");
    EXPECT_EQ(bytes(note), "Caf\xC3\xA9");
    EXPECT_EQ(when.getYear(), 2003);
    EXPECT_EQ(when.getSecond(), 6);
    EXPECT_EQ(reader.getState(), 0);
}

// The platform text of the header sets the byte order and the texts' code page: "Mtl" data are
// little-endian like "Win" ones, but their texts are Mac Roman.
TEST_F(LegacyBinaryInTest, ThePlatformTextSetsByteOrderAndCodePage) {
    const struct {
        const char* platform;
        std::string number; // 258 in the platform's byte order
        std::string text;   // "Café" in the platform's code page
    } cases[] = {
        {"Win", std::string("\x02\x01\x00\x00", 4), "Caf\xE9"},
        {"Mtl", std::string("\x02\x01\x00\x00", 4), "Caf\x8E"},
        {"Mac", std::string("\x00\x00\x01\x02", 4), "Caf\x8E"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.platform);
        feed(z(c.platform) + c.number + z(c.text));
        // Starts in mode 1 for all three platforms, so "Win" and "Mtl" pass only if opening with
        // the platform text switches the byte order.
        LegacyBinaryIn reader(&in_, 1);
        String platform;
        reader >> platform;
        // Sets byte order and encoding in one step. Bytes 02 01 00 00 are 258 in little-endian
        // order but 33619968 if mode 1 stayed in force.
        reader.open(&in_, platform);
        int number = 0;
        String text;
        reader >> number >> text;
        EXPECT_EQ(number, 258);
        EXPECT_EQ(bytes(text), "Caf\xC3\xA9");
        // Reads nothing; it shows that building a reader from the platform text gives the same
        // settings as opening one with it.
        LegacyBinaryIn made(&in_, platform);
        EXPECT_EQ(made.getByteOrderMode(), reader.getByteOrderMode());
        EXPECT_EQ(made.getTextEncoding(), reader.getTextEncoding());
    }
}

} // namespace
} // namespace kestrova::testing
