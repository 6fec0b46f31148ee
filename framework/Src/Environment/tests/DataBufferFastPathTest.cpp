// The stream's text reads hand measured runs of bytes to the String without measuring them again: the
// character count they leave must be the one the String gives for the same bytes, also for bytes that are
// no whole character (lone lead bytes, stray continuation bytes, characters cut by the data's end) and for
// runs appended to text already there.
#include <gtest/gtest.h>

#include <string>

#include "EnvironmentFixture.h"
#include "Src/Environment/DataBufferIn.h"

namespace kestrova::testing {
namespace {

using DataBufferFastPathTest = EnvironmentTest;

int countedAgain(const String& s) {
    return String(s.getText()).getLength();
}

const std::string Inputs[] = {
    "ab\xC3\tcd\n",               // a lone lead byte before the delimiter
    "\xC3\n\xA9x\n",              // lead byte ends a line, its continuation starts the next
    "\x80\x80z\xBF\n",            // stray continuation bytes
    "t\xC3\xA9xt\xE2\x82\n",      // a whole character, then a cut three-byte one before the line end
    "\xF0\x9F\x98\n\xF0\x9F",     // cut four-byte characters, one at the data's end
    "caf\xC3\xA9\t\xC3\xA9t\xC3", // whole characters and a lead byte at the very end
    "\xE2\x82\xAC\xED\xA0\x80\n", // a whole character and an encoded surrogate (no character)
};

TEST_F(DataBufferFastPathTest, LinesAndDelimitedReadsCountAsTheStringDoes) {
    for (const std::string& input : Inputs) {
        SCOPED_TRACE(input);
        for (const char* prefix : {"", "x", "\xC3", "\xE2\x82"}) {
            SCOPED_TRACE(prefix);
            {
                DataBufferIn in(input.data(), int(input.size()), 99);
                for (int guard = 0; !in.isAtEnd() && guard < 20; ++guard) {
                    String out(prefix);
                    in.readLine(out, guard % 2 == 0);
                    EXPECT_EQ(out.getLength(), countedAgain(out)) << bytes(out);
                }
            }
            {
                DataBufferIn in(input.data(), int(input.size()), 99);
                String out(prefix);
                for (int guard = 0; !in.isAtEnd() && guard < 20; ++guard) {
                    in.readUntilAny(String("\t\n"), out, true);
                    EXPECT_EQ(out.getLength(), countedAgain(out)) << bytes(out);
                }
            }
            {
                DataBufferIn in(input.data(), int(input.size()), 99);
                String out(prefix);
                for (int guard = 0; !in.isAtEnd() && guard < 20; ++guard) {
                    in.readUntil('\n', out, guard % 2 == 0);
                    EXPECT_EQ(out.getLength(), countedAgain(out)) << bytes(out);
                }
            }
        }
    }
}

TEST_F(DataBufferFastPathTest, CharacterReadsCountAsTheStringDoes) {
    for (const std::string& input : Inputs) {
        SCOPED_TRACE(input);
        for (unsigned count : {1u, 2u, 3u, 100u}) {
            for (const char* prefix : {"", "\xC3", "a\xF0\x9F"}) {
                DataBufferIn in(input.data(), int(input.size()), 99);
                String out(prefix);
                for (int guard = 0; !in.isAtEnd() && guard < 40; ++guard) {
                    in.readCharacters(out, count);
                    EXPECT_EQ(out.getLength(), countedAgain(out)) << bytes(out) << " count " << count;
                }
            }
        }
    }
}

// Reads with only control characters as delimiters skip plain ASCII eight bytes at a time; adding a
// delimiter that never occurs (DEL) makes the same read go byte by byte, and both must agree on the text,
// the results and the line and column counters.
TEST_F(DataBufferFastPathTest, WordScanAgreesWithByteScan) {
    const std::string text = "first line of plain text\r\nsecond\tline with caf\xC3\xA9 and more text\n\n"
                             "\rthird\xE2\x82line ends\r\x80 stray and \xC3 lone bytes in a longer run\n"
                             "a last line without its end, long enough for several words";
    for (const char* delimiters : {"\r\n", "\t", "\n", "\t\r"}) {
        SCOPED_TRACE(delimiters);
        for (bool consume : {true, false}) {
            DataBufferIn fast(text.data(), int(text.size()), 99);
            DataBufferIn slow(text.data(), int(text.size()), 99);
            const String fastSet(delimiters), slowSet((std::string(delimiters) + "\x7F").c_str());
            for (int guard = 0; !fast.isAtEnd() && guard < 40; ++guard) {
                String a, b;
                const int ra = fast.readUntilAny(fastSet, a, consume);
                const int rb = slow.readUntilAny(slowSet, b, consume);
                ASSERT_EQ(ra, rb);
                ASSERT_EQ(bytes(a), bytes(b));
                EXPECT_EQ(a.getLength(), countedAgain(a));
                ASSERT_EQ(fast.getLine(), slow.getLine());
                ASSERT_EQ(fast.getColumn(), slow.getColumn());
                ASSERT_EQ(fast.getPosition(), slow.getPosition());
                if (!consume && ra == DataBufferIn::ReadDelimiter) {
                    char skipped;
                    fast.readByte(skipped);
                    slow.readByte(skipped);
                }
            }
            EXPECT_TRUE(slow.isAtEnd());
        }
    }
}

} // namespace
} // namespace kestrova::testing
