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

} // namespace
} // namespace kestrova::testing
