#include "Src/Environment/FixedText.h"
#include "Src/Environment/tests/MemoryTestServices.h"

#include <string>
#include <vector>

namespace kestrova {
namespace {

using FixedTextTest = fixtures::HostMemoryTest;

// The character starts of a text walked from its beginning: the cuts a field may make.
std::vector<int> cuts(const std::string& text) {
    std::vector<int> out;
    for (int i = 0; i < int(text.size()); i += hostapi::utf8::charBytes(text.c_str() + i))
        out.push_back(i);
    out.push_back(int(text.size()));
    return out;
}

TEST_F(FixedTextTest, CutsAtTheLastCharacterThatEndsWithinTheBudget) {
    // Characters of one to four bytes, stray continuation bytes, a cut-off lead and an invalid lead.
    const std::string texts[] = {
        "ab\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80z",
        "\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80",
        "a\x80\x80\x80\x80\x80\x62",
        "\xE2\x82\x61\xF0\x9F\x98\x62\xC0\xAF\xE2\x82\xAC",
    };
    for (const std::string& t : texts) {
        const String text(t.c_str(), int(t.size()));
        ASSERT_EQ(text.getByteLength(), int(t.size()));
        const std::vector<int> at = cuts(t);
        for (int budget = 0; budget <= int(t.size()) + 1; ++budget) {
            int expected = 0;
            for (int c : at)
                if (c <= budget)
                    expected = c;
            EXPECT_EQ(fittingBytes(text, budget), expected) << t << " within " << budget;
        }
    }
}

TEST_F(FixedTextTest, AFieldHoldsWholeCharactersAndItsTerminatorAndNothingPastIt) {
    const std::string t = std::string(5, 'a') + "\xE2\x82\xAC" + "tail"; // € takes bytes 5 to 7
    const String text(t.c_str());
    const struct {
        std::size_t size;
        std::string held;
    } cases[] = {{1, ""}, {6, "aaaaa"}, {8, "aaaaa"}, {9, "aaaaa\xE2\x82\xAC"}, {20, t}};
    for (const auto& c : cases) {
        std::vector<char> bytes(c.size + 1, '#'); // one guard byte after the field
        writeFixedText(text, bytes.data(), c.size);
        EXPECT_EQ(std::string(bytes.data()), c.held) << c.size;
        for (std::size_t i = c.held.size(); i < c.size; ++i)
            EXPECT_EQ(bytes[i], 0) << c.size << " at " << i;
        EXPECT_EQ(bytes[c.size], '#') << c.size;
    }
    char field[4] = {'x', 'x', 'x', 'x'};
    writeFixedText(String(), field);
    EXPECT_EQ(std::string(field, 4), std::string(4, '\0'));
}

} // namespace
} // namespace kestrova
