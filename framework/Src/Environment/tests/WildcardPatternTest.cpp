/*
 * Runs wildcard matching against fixed answers, then against itself, then with other markers. The
 * first test compares matches() with a table of expected results, and the second holds
 * matchesLowered() on a raw name to what matches() says of the lower-cased name. The last covers
 * the text form, a marker other than the asterisk, and what assignment keeps.
 */
#include <gtest/gtest.h>

#include "EnvironmentFixture.h"
#include "Src/Environment/WildcardPattern.h"

namespace kestrova::testing {
namespace {

using WildcardPatternTest = EnvironmentTest;

// The pieces between markers must be found in order without sharing characters. For "ab*b*ba", the
// name "abba" is used up by its first and last two characters, so the middle "b" finds nothing;
// "abbba" leaves one "b" for it. An empty pattern accepts the name.
TEST_F(WildcardPatternTest, Matches) {
    struct Case {
        const char* pattern;
        const char* name;
        bool match;
    } cases[] = {
        {"*", "anything", true},
        {"", "anything", true},
        {"abc", "abc", true},
        {"abc", "abcd", false},
        {"a*c", "ac", true},
        {"a*c", "abc", true},
        {"a*c", "abbbc", true},
        {"a*c", "abd", false},
        // The leading and the trailing part may not overlap in the name.
        {"ab*ba", "aba", false},
        {"ab*ba", "abba", true},
        {"Door*Door", "Door", false},
        {"Door*Door", "DoorDoor", true},
        {"a*a", "a", false},
        {"a*a", "aa", true},
        {"a*b*a", "aba", true},
        {"a*b*a", "aa", false},
        {"ab*b*ba", "abba", false},
        {"ab*b*ba", "abbba", true},
        {"a*b*c", "axbyc", true},
        {"a*b*c", "abc", true},
        {"a*b*c", "ac", false},
        {"*.keynotes", "x.keynotes", true},
        {"*.keynotes", "x.keynote", false},
        {"\xC3\xA9*", "\xC3\xA9t\xC3\xA9", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WildcardPattern(String(c.pattern), String("*")).matches(String(c.name)), c.match)
            << c.pattern << " / " << c.name;
}

TEST_F(WildcardPatternTest, MatchingLoweredGivesTheAnswerOfTheLowerCasedCopy) {
    // The patterns with a backquote or an opening bracket meet a name holding "@" and "{". Those
    // pairs differ just in the 0x20 bit, like ASCII letter cases, so a case fold applied to
    // non-letters would show here.
    const char* const patterns[] = {"*",     "door",  "door*",  "*door",     "*door*",
                                    "d*r",   "*o*",   "ab*ba",  "\xC3\xA9*", "*\xC3\xA9t\xC3\xA9*",
                                    "*1.2*", "x*y*z", "*Door*", "*`*",       "*[o*"};
    const char* const names[] = {"",
                                 "door",
                                 "DOOR",
                                 "Front Door Frame",
                                 "DoorS",
                                 "dr",
                                 "ABBA",
                                 "aBa",
                                 "\xC3\x89t\xC3\xA9 door",
                                 "\xC3\xA9T\xC3\x89",
                                 "Keynote 1.2 DOOR",
                                 "X Y Z",
                                 "xYz",
                                 "@ {o Door"};
    for (const char* p : patterns)
        for (const char* n : names) {
            const WildcardPattern pattern(String(p), String("*"));
            const String name(n);
            EXPECT_EQ(pattern.matchesLowered(name), pattern.matches(name.toLower())) << p << " / " << n;
        }
    // Fixed answers are needed beside the comparison above, which would also pass if both methods
    // were wrong in the same way.
    EXPECT_TRUE(WildcardPattern(String("*door*"), String("*")).matchesLowered(String("FRONT DOOR")));
    EXPECT_FALSE(WildcardPattern(String("*door*"), String("*")).matchesLowered(String("FRONT DOR")));
}

TEST_F(WildcardPatternTest, TextFormAndOtherMarkers) {
    // The text form drops a marker at the end.
    EXPECT_EQ(bytes(WildcardPattern(String("a*b*"), String("*")).toString()), "a*b");
    EXPECT_EQ(bytes(WildcardPattern(String("abc"), String("*")).toString()), "abc");
    WildcardPattern percent(String("re%rt"), String("%"));
    EXPECT_TRUE(percent.matches(String("report")));
    EXPECT_FALSE(percent.matches(String("re*rt*")));
    WildcardPattern copy;
    copy = percent;
    EXPECT_EQ(bytes(copy.getMarker()), "%");
    // Assigning text replaces the pattern but keeps the marker: "x%" matches "xyz" only while "%"
    // is still the wildcard.
    copy = String("x%");
    EXPECT_TRUE(copy.matches(String("xyz")));
}

} // namespace
} // namespace kestrova::testing
