/*
 * Checks String, a UTF-8 text whose positions and lengths are mostly counted in characters while
 * capacity and several limits are counted in bytes. Expected values come from literals, from a
 * std::string edited alongside, or from the host's own comparison. The texts mix characters of one
 * to four bytes with stray bytes, because a String remembers positions and counts that every edit,
 * move and swap has to keep right. The fixture's memory counts allocations and can refuse them,
 * which shows when a text lives inside the object and what a failure leaves behind.
 */
#include "Src/Environment/String.h"
#include "Src/Environment/Memory.h"
#include "Src/Environment/tests/MemoryTestServices.h"

#include <cstring>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace kestrova {
namespace {

using StringTest = fixtures::HostMemoryTest;

const char* const kE = "\xC3\xA9";             // é, two bytes
const char* const kEuro = "\xE2\x82\xAC";      // €, three bytes
const char* const kSmile = "\xF0\x9F\x98\x80"; // U+1F600, four bytes

// Taking the length from getByteLength makes each comparison check the byte count along with the
// bytes, even if a 0 were among them.
std::string str(const String& s) {
    return std::string(s.getText(), std::size_t(s.getByteLength()));
}

// Byte offsets of the characters of a text, walked naively from its start.
std::vector<int> starts(const std::string& text) {
    std::vector<int> out;
    // Bytes that form no character count as one each: é followed by a lone A9 gives the offsets 0
    // and 2.
    for (int i = 0; i < int(text.size()); i += hostapi::utf8::charBytes(text.c_str() + i))
        out.push_back(i);
    return out;
}

TEST_F(StringTest, DefaultStringOwnsNothingAndReadsAsEmpty) {
    String s;
    EXPECT_STREQ(s.getText(), "");
    EXPECT_TRUE(s.isEmpty());
    EXPECT_EQ(s.getLength(), 0);
    EXPECT_EQ(s.getByteLength(), 0);
    EXPECT_EQ(s.getCapacity(), 0);
    EXPECT_EQ(s, String());
    EXPECT_EQ(s, "");
    EXPECT_EQ(s.compare(String("")), 0);
    // Neither the default string nor the ones made from "" take a host block.
    EXPECT_EQ(memory().liveBlocks(), 0);
}

TEST_F(StringTest, ConstructionKeepsWholeCharacters) {
    const std::string mixed = std::string("a") + kE + kEuro + kSmile + "z";
    EXPECT_EQ(str(String((std::string("a") + kE).c_str(), 2)), "a"); // the budget would cut é
    // The characters of mixed start at bytes 0, 1, 3, 6 and 10. A limit of 6 therefore ends just
    // after the euro sign, and a limit of 5 falls inside it and drops it.
    EXPECT_EQ(str(String(mixed.c_str(), 6)), std::string("a") + kE + kEuro);
    EXPECT_EQ(str(String(mixed.c_str(), 5)), std::string("a") + kE);
    EXPECT_EQ(str(String("abc", 100)), "abc"); // the NUL ends the text before the budget
    EXPECT_TRUE(String(nullptr).isEmpty());
    EXPECT_TRUE(String("abc", 0).isEmpty());
    EXPECT_EQ(str(String(3u, 'x')), "xxx");
    EXPECT_EQ(String(3u, 'x').getLength(), 3);

    const String s(mixed.c_str());
    EXPECT_EQ(s.getLength(), 5);
    EXPECT_EQ(str(String(s, 1)), mixed.substr(1));
    // The position counts characters but the limit counts bytes: é and the euro sign take 2 + 3
    // bytes, so with 4 just é is left.
    EXPECT_EQ(str(String(s, 1, 5)), std::string(kE) + kEuro); // 5 bytes of whole characters
    EXPECT_EQ(str(String(s, 1, 4)), std::string(kE));
    EXPECT_TRUE(String(s, 5).isEmpty()); // no such character
    EXPECT_TRUE(String(s, 0, 0).isEmpty());

    const unsigned short utf16[] = {'h', 0xE9, 0xD83D, 0xDE00, 0};
    EXPECT_EQ(str(String(utf16, String::npos)), std::string("h") + kE + kSmile);
    // The limit does not count 16-bit units: four units would take in the surrogate pair D83D
    // DE00, yet the result ends after é.
    EXPECT_EQ(str(String(utf16, 4)), std::string("h") + kE);
    EXPECT_TRUE(String(utf16, 0).isEmpty());

    hostapi::UniString uni{u"h\u00e9\u20acz"};
    EXPECT_EQ(str(String(uni)), std::string("h") + kE + kEuro + "z");
    // For a host text both numbers count 16-bit units, so 1, 2 takes é and the euro sign, and a
    // count past the end is cut to what is there.
    EXPECT_EQ(str(String(uni, 1, 2)), std::string(kE) + kEuro);
    EXPECT_EQ(str(String(uni, 2, 99)), std::string(kEuro) + "z");
    EXPECT_TRUE(String(uni, 4, 1).isEmpty());
    EXPECT_TRUE(String(uni, 0, 0).isEmpty());
    String assigned;
    assigned = uni;
    EXPECT_EQ(assigned.toUniString(), uni);

    // A host text with an embedded 0 unit ends there (it used to make every character walk loop).
    const hostapi::UniString embedded{std::u16string(u"ab\0cd", 5)};
    const String cut(embedded);
    EXPECT_EQ(str(cut), "ab");
    EXPECT_EQ(cut.getLength(), 2);
    // A start position is applied before the text is cut at the 0: unit 2 is the 0 itself and
    // gives an empty text, while unit 3 lies behind it and gives "cd".
    EXPECT_TRUE(String(embedded, 2, 3).isEmpty());
    EXPECT_EQ(str(String(embedded, 3, 2)), "cd");
}

TEST_F(StringTest, CapacityFollowsTheTextAndNeverShrinks) {
    String s("abc");
    EXPECT_EQ(s.getCapacity(), 3);
    s.append("de");
    // The capacity is what the text has needed so far, 3 + 2 bytes, not the room the host block
    // may really have.
    EXPECT_EQ(s.getCapacity(), 5);
    s.clear();
    EXPECT_TRUE(s.isEmpty());
    EXPECT_EQ(s.getCapacity(), 5);
    s.reserve(100);
    EXPECT_EQ(s.getCapacity(), 100);
    s = "hello";
    s.resize(2);
    EXPECT_EQ(str(s), "he");
    s.resize(50); // the bytes before stay: the text is unchanged
    EXPECT_EQ(str(s), "he");
    EXPECT_EQ(s.getCapacity(), 100);
    s.reserve(0);
    EXPECT_EQ(s.getCapacity(), 100);
    String copy(s);
    // A copy takes the capacity of its text, 2 bytes for "he", and not the 100 reserved in the
    // source.
    EXPECT_EQ(copy.getCapacity(), 2);
    String sized;
    sized.resize(0);
    EXPECT_EQ(sized.getCapacity(), 0);
    EXPECT_TRUE(sized.isEmpty());
}

TEST_F(StringTest, IndexingWalksCharactersAndRejectsMissingOnes) {
    const std::string text = std::string("a") + kE + kEuro + kSmile + "b";
    String s(text.c_str());
    // The five characters take 1, 2, 3, 4 and 1 bytes, so they start at 0, 1, 3, 6 and 10.
    const std::vector<int> offsets = {0, 1, 3, 6, 10};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(s[i] - s.getText(), offsets[std::size_t(i)]) << i;
    // Going backwards asks for characters in front of the remembered position, which a walk that
    // only moves forward from it would miss.
    for (int i = 4; i >= 0; --i)
        EXPECT_EQ(s[i] - s.getText(), offsets[std::size_t(i)]) << i;
    EXPECT_THROW(s[-1], std::out_of_range);
    EXPECT_THROW(s[5], std::out_of_range);
    EXPECT_THROW(String()[0], std::out_of_range);
    const String& cs = s;
    EXPECT_EQ(*cs[4], 'b');
    *s[0] = 'A'; // same byte length: allowed through the pointer
    EXPECT_EQ(s.getText()[0], 'A');

    // The argument is a count of characters: 'A' and é take 1 + 2 bytes. A count past the end
    // gives the whole length.
    EXPECT_EQ(s.getByteLength(2), 3);
    EXPECT_EQ(s.getByteLength(99), int(text.size()));
    EXPECT_EQ(s.countCharacters(2), 2); // characters starting in the first 2 bytes
    // The characters starting below byte 4 are those at 0, 1 and 3. The third one counts although
    // it ends at byte 6.
    EXPECT_EQ(s.countCharacters(4), 3);
    EXPECT_EQ(s.countCharacters(-1), 5);
    char buffer[32];
    // The limit counts characters, not bytes: two characters are copied as three bytes, with a
    // closing 0 after them.
    EXPECT_EQ(std::string(s.copyToBuffer(buffer, 2)), std::string("A") + kE);
    EXPECT_EQ(s.copyToBuffer(nullptr), nullptr);
}

// Random edits and look-ups against a plain byte model: the remembered positions and counts of a String must
// always give what a walk from the start gives, also around bytes that are no character.
TEST_F(StringTest, RememberedPositionsAgreeWithAFreshWalk) {
    // The lone bytes matter most. Adding A9 after C3 turns two characters into one, so the count
    // of a joined text is not the sum of the counts.
    const std::vector<std::string> chunks = {"a", "b", " ", kE, kEuro, kSmile, "\xC3", "\xA9", "\x80", "xy"};
    // The seed is fixed, so every run makes the same edits and a step number in a failure message
    // can be reproduced.
    std::mt19937 random(7);
    // Gives 0 to n - 1. n must not be 0, which is why the cases that pick a character first check
    // that the text has one.
    auto pick = [&](int n) { return int(random() % unsigned(n)); };
    String s;
    std::string model;
    for (int step = 0; step < 4000; ++step) {
        const std::string chunk = chunks[std::size_t(pick(int(chunks.size())))];
        std::vector<int> at = starts(model);
        const int length = int(at.size());
        switch (pick(6)) {
        case 0:
            s.append(chunk.c_str());
            model += chunk;
            break;
        case 1: {
            const int pos = pick(length + 1);
            s.insert(unsigned(pos), String(chunk.c_str()));
            // A position equal to the length has no entry in at and means the end of the text.
            model.insert(pos == length ? model.size() : std::size_t(at[std::size_t(pos)]), chunk);
            break;
        }
        case 2:
            if (length > 0) {
                const int pos = pick(length), count = 1 + pick(3);
                s.erase(unsigned(pos), unsigned(count));
                // The count may reach past the last character, in which case everything to the end
                // is erased.
                const int end = pos + count >= length ? int(model.size()) : at[std::size_t(pos + count)];
                model.erase(std::size_t(at[std::size_t(pos)]), std::size_t(end - at[std::size_t(pos)]));
            }
            break;
        case 3:
            if (length > 0) {
                const int i = pick(length);
                EXPECT_EQ(s[i] - s.getText(), at[std::size_t(i)]);
            }
            break;
        case 4:
            if (length > 0) {
                const int from = pick(length);
                int expected = -1;
                // The expected index is found by comparing bytes only where a character of the
                // model starts, so a hit inside a longer character is passed over.
                for (int i = from; i < length && expected < 0; ++i)
                    if (model.compare(std::size_t(at[std::size_t(i)]), chunk.size(), chunk) == 0 &&
                        i + int(starts(chunk).size()) <= length)
                        expected = i;
                // a byte match only counts where a character starts
                const int found = s.find(chunk.c_str(), unsigned(from));
                // When the pattern has more characters than remain after from, the result is -1
                // whatever the bytes are.
                EXPECT_EQ(found, from + int(starts(chunk).size()) > length ? -1 : expected);
            }
            break;
        default:
            // Emptying the text once it passes 200 bytes keeps the walks short and also covers
            // edits that follow a clear.
            if (model.size() > 200) {
                s.clear();
                model.clear();
            }
        }
        // Text and length are compared after every step, and the first difference ends the test,
        // so the step shown is the one that broke the string.
        ASSERT_EQ(str(s), model) << step;
        ASSERT_EQ(s.getLength(), int(starts(model).size())) << step;
    }
}

TEST_F(StringTest, SubstringsReplaceAndEdits) {
    const String abc("abc");
    EXPECT_EQ(str(abc.getSubstring(1, 2)), "bc");
    EXPECT_TRUE(abc.getSubstring(5, 1).isEmpty());
    EXPECT_EQ(str(abc.getSubstring(1, String::npos)), "bc");
    EXPECT_EQ(str(abc.getSubstring(2, 99)), "c");
    EXPECT_TRUE(abc.getSubstring(String::npos, 1).isEmpty());

    struct Case {
        const char* text;
        unsigned pos, count;
        const char* src;
        int srcPos, srcCount;
        const char* expected;
    };
    // A target position past the end appends. A source position past its end, or -1, gives an
    // empty replacement, so the last case merely erases the 'a'.
    const Case cases[] = {
        {"abc", 10, 3, "XYZ", 0, -1, "abcXYZ"},        // past the end: appended
        {"abc", String::npos, 0, "XYZ", 1, 1, "abcY"}, // -1: appended
        {"abc", 1, 1, "XYZ", 0, -1, "aXYZc"},
        {"abc", 1, String::npos, "XYZ", 2, -1, "aZ"}, // to the end
        {"abc", 1, 50, "XYZ", 0, 2, "aXY"},           // count past the end
        {"abc", 3, 0, "XYZ", 0, -1, "abcXYZ"},        // at the length
        {"abc", 0, 2, "", 0, -1, "c"},
        {"abc", 0, 0, "XYZ", 5, -1, "abc"}, // empty replacement substring
        {"abc", 0, 1, "XYZ", -1, -1, "bc"},
    };
    for (const Case& c : cases) {
        String s(c.text);
        s.replace(c.pos, c.count, String(c.src), c.srcPos, c.srcCount);
        EXPECT_EQ(str(s), c.expected) << c.text << " " << c.pos << " " << c.count;
    }

    String self((std::string("a") + kE + "c").c_str());
    // In "aéc" the 'a' is replaced by characters 1 and 2 of the same text, giving "écéc". They
    // must be read before the edit moves them.
    self.replace(0, 1, self, 1, 2); // the source is the text itself
    EXPECT_EQ(str(self), std::string(kE) + "c" + kE + "c");
    // The whole text of four characters goes in after its first one, which gives 8. Erasing four
    // characters at the same place restores it.
    self.insert(1, self);
    EXPECT_EQ(self.getLength(), 8);
    self.erase(1, 4);
    EXPECT_EQ(str(self), std::string(kE) + "c" + kE + "c");

    String joined = String("x") + "y";
    joined += String(kE);
    joined += 'z';
    joined += "w";
    EXPECT_EQ(str(joined), std::string("xy") + kE + "zw");
    EXPECT_EQ(str("<" + joined), std::string("<xy") + kE + "zw");
    EXPECT_EQ(str(joined + joined), str(joined) + str(joined));
    String own("abcdef");
    // The source starts two bytes into the buffer being written, so the ranges overlap.
    own.assign(own.getText() + 2); // a text inside its own buffer
    EXPECT_EQ(str(own), "cdef");
    own.assign(own.getText()); // its own buffer: nothing
    EXPECT_EQ(str(own), "cdef");
}

TEST_F(StringTest, SearchesGiveCharacterIndices) {
    const String s((std::string("x") + kE + "abc" + kE + "abc").c_str()); // x é a b c é a b c
    EXPECT_EQ(s.find("abc", 0), 2);
    EXPECT_EQ(s.find("abc", 3), 6);
    EXPECT_EQ(s.find("abc", 7), -1);
    // The third argument limits the pattern to its first two characters, "ab", so the z does not
    // matter.
    EXPECT_EQ(s.find("abz", 0, 2), 2); // the first 2 characters of the text
    EXPECT_EQ(s.find(String(kE), 2), 5);
    EXPECT_EQ(s.find("", 0), -1);
    EXPECT_EQ(s.find(nullptr, 0), -1);
    EXPECT_EQ(String().find("a", 0), -1);
    // The text has 9 characters, and 8 + 2 is more than that.
    EXPECT_EQ(s.find("bc", 8), -1); // from + length exceeds the length
    EXPECT_EQ(s.findLast("abc"), 6);
    // The start is the last index at which a match may begin. The match at 6 is too late, so the
    // one at 2 is found.
    EXPECT_EQ(s.findLast("abc", 5), 2);
    EXPECT_EQ(s.findLast("abc", 8), 6); // too close to the end: starts at length - 3
    EXPECT_EQ(s.findLast("x", 0), 0);
    EXPECT_EQ(s.findLast(String(kE), 4), 1);
    EXPECT_EQ(s.findChar('a', 3), 6);
    EXPECT_EQ(s.findChar('q'), -1);

    // A byte match inside a character is no match: the stray byte A9 is found only where it stands alone.
    const String stray((std::string(kE) + "\xA9").c_str());
    EXPECT_EQ(stray.getLength(), 2);
    // The bytes are C3 A9 A9. The first A9 lies inside é, so the match is the byte at offset 2,
    // which is character 1.
    EXPECT_EQ(stray.find("\xA9", 0), 1);
    EXPECT_EQ(stray.findLast("\xA9"), 1);
    EXPECT_EQ(stray.findChar('\xA9'), 1);
    // The lead byte of a longer character is no match either; a lone one after it is.
    EXPECT_EQ(String("a\xE2\x82\xAC"
                     "b")
                  .findChar('\xE2'),
              -1);
    // The euro sign is character 0 although it starts with the same byte, 'b' is 1, and the lone
    // E2 is 2.
    EXPECT_EQ(String("\xE2\x82\xAC"
                     "b\xE2")
                  .findChar('\xE2'),
              2);

    // The first "cat" follows a letter and the second is followed by an underscore, so neither
    // stands alone. The full stop does end a word, which leaves index 13.
    EXPECT_EQ(String("concat cat_1 cat.").findWord("cat", 0), 13);
    EXPECT_EQ(String((std::string(kE) + "cat cat").c_str()).findWord("cat", 0), 5); // é is a letter
    EXPECT_EQ(String("cat").findWord("cat"), 0);

    const String set("abc");
    const String t("xxaxbyc");
    EXPECT_EQ(t.findFirstOf(set, 0), 2);
    EXPECT_EQ(t.findFirstOf(set, 3), 4);
    EXPECT_EQ(t.findFirstOf(String(), 0), -1);
    EXPECT_EQ(t.findFirstOf(set, 7), -1);
    EXPECT_EQ(t.findFirstNotOf(String("x"), 0), 2);
    EXPECT_EQ(t.findLastOf(set), 6);
    // The search goes back from index 5, a 'y' that is not in the set, to the 'b' at 4.
    EXPECT_EQ(t.findLastOf(set, 5), 4);
    EXPECT_EQ(t.findLastNotOf(String("c")), 5);
    EXPECT_EQ(String("aaa").findLastNotOf(String("a")), -1);
    // The set is compared by character: the euro sign is one member, not three bytes.
    EXPECT_EQ(String((std::string("a") + kEuro + "b").c_str()).findFirstOf(String(kEuro), 0), 1);

    unsigned start = 0, end = 0;
    const String quoted("say 'hi' and 'bye'");
    EXPECT_TRUE(quoted.findDelimitedRange(start, end, String("'\"")));
    // start is the first character inside the quotes and end is the closing quote, so end - start
    // is the length of "hi".
    EXPECT_EQ(start, 5u);
    EXPECT_EQ(end, 7u);
    // Searching on from end itself would take the closing quote for the next opening one.
    start = end + 1;
    EXPECT_TRUE(quoted.findDelimitedRange(start, end, String("'")));
    EXPECT_EQ(start, 14u);
    EXPECT_EQ(end, 17u);
    start = 18;
    EXPECT_FALSE(quoted.findDelimitedRange(start, end, String("'")));
    EXPECT_EQ(start, String::npos);
    start = 0;
    EXPECT_FALSE(String("a'b").findDelimitedRange(start, end, String("'")));
    // An opening delimiter was found but no closing one: the result is false, and start has still
    // moved to the character behind it.
    EXPECT_EQ(start, 2u);
}

TEST_F(StringTest, LinesAndSplits) {
    struct Case {
        const char* text;
        std::vector<LineRange> lines;
    };
    // Each range is a start and a length in characters. "\r\n" and "\n\r" count as one break,
    // "\n\n" as two with an empty line between. A text ending in "\n" gets no last empty line,
    // while one ending in "\r\n" does.
    const Case cases[] = {
        {"a\r\nb\rc", {{0, 1}, {3, 1}, {5, 1}}},
        {"a\n", {{0, 1}}},
        {"a\r\n", {{0, 1}, {3, 0}}},
        {"abc", {{0, 3}}},
        {"a\n\rb\n\nc", {{0, 1}, {3, 1}, {5, 0}, {6, 1}}},
    };
    for (const Case& c : cases) {
        std::vector<LineRange> out;
        EXPECT_EQ(String(c.text).splitLines(out, 0), int(c.lines.size())) << c.text;
        EXPECT_EQ(out, c.lines) << c.text;
    }
    std::vector<LineRange> out{{9, 9}};
    // The last argument is an end index that is not included: with "ab\ncd" and 4, the second line
    // is just the 'c' at 3.
    EXPECT_EQ(String("ab\ncd").splitLines(out, 1, 4), 2); // appended after what was there
    EXPECT_EQ(out, (std::vector<LineRange>{{9, 9}, {1, 1}, {3, 1}}));
    EXPECT_EQ(String("ab").splitLines(out, 2), 0);

    // The pair holds the index of the break and the start of the next line, which is -1 when
    // nothing follows the break.
    EXPECT_EQ(String("ab\r\ncd").findLineBreak(0), (LineBreak{2, 4}));
    EXPECT_EQ(String("ab\r\n").findLineBreak(0), (LineBreak{2, -1}));
    EXPECT_EQ(String("ab\n").findLineBreak(0), (LineBreak{2, -1}));
    EXPECT_EQ(String("ab\ncd").findLineBreak(0, 2), (LineBreak{-1, -1}));
    // A search that starts on the second half of "\n\r" sees a single "\r", a break of its own.
    EXPECT_EQ(String("ab\n\rcd").findLineBreak(3), (LineBreak{3, 4}));

    std::vector<String> chunks;
    String(",a,,b,").split(String(","), chunks, false);
    ASSERT_EQ(chunks.size(), 2u);
    EXPECT_EQ(chunks[0], "a");
    EXPECT_EQ(chunks[1], "b");
    // The vector is emptied first, as the size of 5 shows. A separator at either end gives an
    // empty piece there.
    String(",a,,b,").split(String(","), chunks, true);
    ASSERT_EQ(chunks.size(), 5u);
    const char* expected[] = {"", "a", "", "b", ""};
    for (std::size_t i = 0; i < 5; ++i)
        EXPECT_EQ(chunks[i], expected[i]);
    String((std::string("a") + kE + "::b::").c_str()).split(String("::"), chunks, false);
    ASSERT_EQ(chunks.size(), 2u);
    EXPECT_EQ(str(chunks[0]), std::string("a") + kE);
    EXPECT_EQ(chunks[0].getLength(), 2);
    String().split(String(","), chunks, false);
    EXPECT_TRUE(chunks.empty());
}

TEST_F(StringTest, TrimPadAndReplace) {
    const String blanks(" \t\r\n");
    struct Trim {
        const char* text;
        const char* filler;
        bool leading, trailing;
        const char* expected;
    };
    const Trim trims[] = {
        // text, filler, leading, trailing, expected (either side empties a text of only trim characters)
        {"  ab \n", "", true, true, "ab"},   {"   ", "", true, true, ""},  {"  ab ", "", true, false, "ab "},
        {"  ab ", "", false, true, "  ab"},  {"   ", "", false, true, ""}, {"   ", "-", true, true, ""},
        {" ab  ", "-", true, true, "-ab--"}, {"ab", "", true, true, "ab"},
    };
    // A filler replaces each trimmed character one for one, so " ab  " becomes "-ab--". A text
    // made up of trim characters alone comes out empty even with a filler.
    for (const Trim& t : trims) {
        String s(t.text);
        s.trim(blanks, String(t.filler), t.leading, t.trailing);
        EXPECT_EQ(str(s), t.expected) << '"' << t.text << '"';
    }

    String n("42");
    EXPECT_TRUE(n.padLeft(5, String("0")));
    EXPECT_EQ(str(n), "00042");
    String xy("xy");
    EXPECT_TRUE(xy.padLeft(5, String("ab")));
    // The width of 5 counts characters. The repeated filler is lined up with the text and cut at
    // the outer end: three characters of "ab" are "bab" on the left and "aba" on the right.
    EXPECT_EQ(str(xy), "babxy");
    String r("xy");
    EXPECT_TRUE(r.padRight(5, String("ab")));
    EXPECT_EQ(str(r), "xyaba");
    EXPECT_FALSE(String("42").padLeft(1, String("0")));
    // An empty filler fails only when padding is needed. At the width already reached, the call
    // succeeds and changes nothing.
    EXPECT_FALSE(String("42").padLeft(4, String()));
    String same("42");
    EXPECT_TRUE(same.padLeft(2, String()));
    EXPECT_EQ(str(same), "42");
    String wide(kE);
    EXPECT_TRUE(wide.padLeft(3, String(kEuro)));
    EXPECT_EQ(str(wide), std::string(kEuro) + kEuro + kE);

    String text("aXbXc");
    text.replaceAll(String("X"), String("XX")); // the inserted pattern is not searched again
    EXPECT_EQ(str(text), "aXXbXXc");
    text.replaceAll(String("XX"), String());
    EXPECT_EQ(str(text), "abc");
    text.replaceAll(String(), String("q"));
    EXPECT_EQ(str(text), "abc");
    String accents((std::string(kE) + "x" + kE).c_str());
    accents.replaceAll(String(kE), String("e"));
    EXPECT_EQ(str(accents), "exe");
    String each("a-b_c");
    // The first argument is a set of characters here, not a pattern as in replaceAll.
    each.replaceEachOf(String("-_"), String(kEuro));
    EXPECT_EQ(str(each), std::string("a") + kEuro + "b" + kEuro + "c");
}

TEST_F(StringTest, ComparisonIsByCodePointWithEmptyFirst) {
    EXPECT_LT(String().compare(String("a")), 0);
    EXPECT_GT(String("a").compare(String()), 0);
    EXPECT_EQ(String().compare(String("")), 0);
    EXPECT_LT(String("Z").compare(String("a")), 0); // case-sensitive: upper case first
    EXPECT_LT(String("a").compare(String("ab")), 0);
    EXPECT_LT(String("z").compare(String(kE)), 0); // U+00E9 after U+007A
    EXPECT_LT(String(kEuro).compare(String(kSmile)), 0);
    EXPECT_EQ(String(kE).compare(String(kE)), 0);
    EXPECT_TRUE(String("b") > String("a"));
    EXPECT_TRUE(String("a") < String("b"));
    EXPECT_TRUE(String("a") != String("A"));
    EXPECT_TRUE(String("a") == "a");
    EXPECT_TRUE(String("a") != "ab");
    // A null C string compares as the empty text.
    EXPECT_TRUE(String() == nullptr);
}

// Equality and order decided without the host must be what the host decides, also for bytes that are no
// character and texts that differ only in length.
TEST_F(StringTest, ComparisonsAgreeWithTheHost) {
    const std::string k(10, 'k');
    const std::vector<std::string> texts = {"a",
                                            "b",
                                            "ab",
                                            "abc",
                                            "Ab",
                                            "z",
                                            kE,
                                            kEuro,
                                            kSmile,
                                            std::string("a") + kE,
                                            std::string("a") + kEuro,
                                            "\xE9",
                                            "\xC3",
                                            "\xC3\xA9\xA9",
                                            "\xA9",
                                            "\x80x",
                                            "x\x80",
                                            "\xED\xA0\x80",
                                            k + k + k,
                                            k + k + k + "l",
                                            k + k + "kkkkkkkkk\xFF",
                                            k + kE,
                                            k + "\xC3\xA8",
                                            k + "\xE9",
                                            k + "\xC3"};
    hostapi::UnicodeServices& host = *hostServices()->unicode;
    // Only the sign of the host's result is used, while compare itself must give exactly -1, 0 or
    // 1.
    auto sign = [](int v) { return v < 0 ? -1 : v > 0 ? 1 : 0; };
    for (const std::string& x : texts)
        for (const std::string& y : texts) {
            const String a(x.c_str()), b(y.c_str());
            // Broken bytes must pass through the constructor unchanged, or the two sides would
            // compare different texts.
            ASSERT_EQ(str(a), x);
            const int expected = sign(host.compareTexts(x.c_str(), -1, y.c_str(), -1, 1, hostapi::CodeUtf8));
            EXPECT_EQ(a.compare(b), expected) << x << " " << y;
            EXPECT_EQ(a == b, expected == 0) << x << " " << y;
            EXPECT_EQ(a != b, expected != 0) << x << " " << y;
            EXPECT_EQ(a == y.c_str(), expected == 0) << x << " " << y;
            EXPECT_EQ(a < b, expected < 0) << x << " " << y;
        }
}

TEST_F(StringTest, CaseConversions) {
    EXPECT_EQ(str(String("h\xC3\xA9llo \xCE\xB1\xCF\x89 \xD0\xB4").toUpper()),
              "H\xC3\x89LLO \xCE\x91\xCE\xA9 \xD0\x94");
    EXPECT_EQ(str(String("\xC3\x89T\xC3\x89").toLower()), "\xC3\xA9t\xC3\xA9");
    // A conversion may change the byte length, so the result cannot simply be written over the
    // source byte by byte.
    EXPECT_EQ(str(String("\xE2\x84\xAA").toLower()), "k");        // the Kelvin sign: three bytes become one
    EXPECT_EQ(str(String("1+\xC3\x9F").toUpper()), "1+\xC3\x9F"); // no one-to-one upper case of ß
    // A sentence starts after a mark that is followed by a blank, so the 'F' is raised after "e.g.
    // " but the 'g' directly behind its full stop is not.
    EXPECT_EQ(str(String("hello WORLD. e.g. fine").toSentenceCase()), "Hello world. E.g. Fine");
    EXPECT_EQ(str(String("a.b").toSentenceCase()), "A.b");
    EXPECT_EQ(str(String("\xC3\xA9T\xC3\x89 ici! OUI?non").toSentenceCase()), "\xC3\x89t\xC3\xA9 ici! Oui?non");
    EXPECT_EQ(str(String("the QUICK fox").toTitleCase()), "The Quick Fox");
    EXPECT_EQ(str(String(" \xC3\xA9T\xC3\x89\tX").toTitleCase()), " \xC3\x89t\xC3\xA9\tX");
    EXPECT_TRUE(String().toSentenceCase().isEmpty());

    // ASCII texts change case byte by byte; the same text followed by a non-ASCII character takes the
    // host's path, and its ASCII part must come out the same.
    const char* const ascii[] = {"",
                                 "a",
                                 "Z",
                                 "the QUICK fox",
                                 "  two  Blanks\tand\rbreaks\nhere ",
                                 "hello WORLD. e.g. fine",
                                 "a.b",
                                 "..x?Y!z",
                                 "ALL CAPS AND 123 4U",
                                 "x-RAY o'NEIL (mixed) [brackets]",
                                 "a long title of more than twenty bytes"};
    // The order is upper, lower, sentence and title case, and its index is the case number shown
    // in the failure messages below.
    const auto cases = [](const String& text) {
        return std::vector<std::string>{str(text.toUpper()), str(text.toLower()), str(text.toSentenceCase()),
                                        str(text.toTitleCase())};
    };
    for (const char* text : ascii) {
        const String plain(text);
        EXPECT_TRUE(plain.isAscii()) << text;
        const String mixed((std::string(text) + "\xC3\xA9").c_str());
        EXPECT_FALSE(mixed.isAscii()) << text;
        const std::vector<std::string> fast = cases(plain), host = cases(mixed);
        for (std::size_t k = 0; k < fast.size(); ++k) {
            // Cutting the host's result to the length of the ASCII text removes the é added at its
            // end before the comparison.
            EXPECT_EQ(fast[k], host[k].substr(0, std::strlen(text))) << text << " case " << k;
            EXPECT_EQ(String(fast[k].c_str()).getLength(), int(std::strlen(text)));
        }
    }
    // In title case a tab, a carriage return or a line feed starts a new word just as a blank
    // does. In sentence case the leading blanks are skipped and only "Two" is raised.
    EXPECT_EQ(cases(String("  two  Blanks\tand\rbreaks\nhere ")),
              (std::vector<std::string>{"  TWO  BLANKS\tAND\rBREAKS\nHERE ", "  two  blanks\tand\rbreaks\nhere ",
                                        "  Two  blanks\tand\rbreaks\nhere ", "  Two  Blanks\tAnd\rBreaks\nHere "}));
    // The first letter is raised even after the leading full stops. With no blank behind the mark
    // the next letter keeps its case: 'Y' stays upper and 'z' lower.
    EXPECT_EQ(str(String("..x?Y!z").toSentenceCase()), "..X?Y!z");
    EXPECT_EQ(str(String("a long title of more than twenty bytes").toTitleCase()),
              "A Long Title Of More Than Twenty Bytes");
    // A non-ASCII character anywhere takes the host's path for the whole text.
    EXPECT_EQ(str(String("\xC3\xA9t\xC3\xA9 NORMALE").toTitleCase()), "\xC3\x89t\xC3\xA9 Normale");
    EXPECT_EQ(str(String("caf\xC3\xA9 OLE. \xC3\xA9t\xC3\xA9").toSentenceCase()), "Caf\xC3\xA9 ole. \xC3\x89t\xC3\xA9");

    String rev((std::string("a") + kE + kSmile + "b").c_str());
    rev.reverse();
    // Characters are reversed, not bytes, so the two-byte and four-byte characters stay whole.
    EXPECT_EQ(str(rev), std::string("b") + kSmile + kE + "a");
    EXPECT_EQ(rev.getLength(), 4);
}

TEST_F(StringTest, CharacterClassesOfARange) {
    // Only one of the three flags can be true for a range: both needs at least one letter and one
    // digit, so "abc" alone fails it. A count of -1 runs to the end of the text.
    struct Case {
        const char* text;
        unsigned start;
        int count;
        bool letters, digits, both;
    };
    const Case cases[] = {
        {"abc", 0, -1, true, false, false},      {"\xC3\xA9\xCE\xB1", 0, -1, true, false, false},
        {"123", 0, -1, false, true, false},      {"a1", 0, -1, false, false, true},
        {"a1 ", 0, -1, false, false, false},     {"a1 ", 0, 2, false, false, true},
        {"ab1", 2, 1, false, true, false},       {"abc", 3, 1, false, false, false}, // no such character
        {"abc", 0, 0, false, false, false},                                          // empty range
        {"\xD9\xA3", 0, -1, false, true, false},                                     // an Arabic-Indic digit
    };
    for (const Case& c : cases) {
        const String s(c.text);
        EXPECT_EQ(s.isLetters(c.start, c.count), c.letters) << c.text;
        EXPECT_EQ(s.isDigits(c.start, c.count), c.digits) << c.text;
        EXPECT_EQ(s.isLettersAndDigits(c.start, c.count), c.both) << c.text;
    }

    EXPECT_EQ(String("Copy 12").getTrailingNumber(), 12);
    // The range covers "Copy 1", so only the digit inside it is read.
    EXPECT_EQ(String("Copy 12").getTrailingNumber(0, 6), 1);
    // The range is "12", and a number with nothing in front of it is not taken as a trailing one.
    EXPECT_EQ(String("Copy 12").getTrailingNumber(5), -1); // all digits
    EXPECT_EQ(String("Copy").getTrailingNumber(), -1);
    EXPECT_EQ(String("x99999999999").getTrailingNumber(), -1); // does not read as unsigned
    // The result type has to hold both this largest 32-bit unsigned value and the -1 that stands
    // for no number.
    EXPECT_EQ(String("x4294967295").getTrailingNumber(), 4294967295);
}

TEST_F(StringTest, UnicodeCopies) {
    const String s((std::string("h") + kE + kSmile).c_str());
    const hostapi::UniString u = s.toUniString();
    EXPECT_EQ(u.units, std::u16string(u"h\u00e9\U0001F600"));
    hostapi::UniString part;
    s.copyToUniString(part, 4); // whole characters within 4 bytes
    EXPECT_EQ(part.units, std::u16string(u"h\u00e9"));
    EXPECT_TRUE(String().toUniString().isEmpty());

    unsigned short buffer[8];
    // Filling with 0xFFFF makes sure that a 0 found later was written by the call.
    std::fill(std::begin(buffer), std::end(buffer), 0xFFFF);
    s.copyToUnicode(buffer, 16);
    EXPECT_EQ(std::vector<unsigned short>(buffer, buffer + 5),
              (std::vector<unsigned short>{'h', 0xE9, 0xD83D, 0xDE00, 0}));
    std::fill(std::begin(buffer), std::end(buffer), 0xFFFF);
    // The size counts bytes: 8 bytes are four units, one of them for the closing 0. After h and é
    // one unit is left, too little for the pair.
    s.copyToUnicode(buffer, 8); // room for 3 units: the surrogate pair is not cut
    EXPECT_EQ(std::vector<unsigned short>(buffer, buffer + 3), (std::vector<unsigned short>{'h', 0xE9, 0}));
    s.copyToUnicode(buffer, 2);
    EXPECT_EQ(buffer[0], 0);
    buffer[0] = 7;
    s.copyToUnicode(buffer, 1); // not even the 0 fits: nothing written
    EXPECT_EQ(buffer[0], 7);
    EXPECT_EQ(s.copyToUnicode(nullptr, 10), nullptr);
    // npos lifts the limit, so the buffer must have room for the whole text: four units and the 0,
    // of the eight available.
    s.copyToUnicode(buffer, String::npos);
    EXPECT_EQ(buffer[4], 0);
}

TEST_F(StringTest, AppendsGrowTheHostBlockGeometrically) {
    String s;
    // The count covers every allocation so far, so only the difference belongs to the loop.
    const std::int64_t before = memory().allocationCount();
    for (int i = 0; i < 100000; ++i)
        s += kE;
    EXPECT_EQ(s.getLength(), 100000);
    EXPECT_EQ(s.getCapacity(), 200000); // the capacity is the text's, the block behind it may be larger
    // An allocation for each append would give about 100000, so fewer than 60 shows that the block
    // grows by a factor.
    EXPECT_LT(memory().allocationCount() - before, 60);
    EXPECT_EQ(memory().livePointers(), 1);
}

TEST_F(StringTest, CopiesMovesAndCuts) {
    String a((std::string("x") + kEuro + "y").c_str());
    a = a; // self-assignment: nothing
    EXPECT_EQ(a.getLength(), 3);
    String moved(std::move(a));
    EXPECT_TRUE(a.isEmpty());
    EXPECT_EQ(moved.getLength(), 3);
    a = std::move(moved);
    EXPECT_EQ(str(a), std::string("x") + kEuro + "y");
    a.resize(2); // the byte count cuts the euro sign: what is left of it is a byte that is no character
    EXPECT_EQ(a.getByteLength(), 2);
    // 'x' and the lone E2 are left and count as one character each.
    EXPECT_EQ(a.getLength(), 2);
    a.append("\x82\xAC"); // the rest of it joins again
    // Adding counts would give 2 + 2. The new bytes complete the euro sign instead, so the count
    // around the joint has to be worked out again.
    EXPECT_EQ(a.getLength(), 2);
    EXPECT_EQ(str(a), std::string("x") + kEuro);
    EXPECT_TRUE(String(4u, '\0').isEmpty());
    // Each C3 lacks its second byte, so the pair does not merge into one character.
    EXPECT_EQ(String(2u, '\xC3').getLength(), 2); // lone lead bytes: one character each
    String* copy = a.clone();
    EXPECT_EQ(*copy, a);
    delete copy;
}

TEST_F(StringTest, MemoryFailuresLeaveTheTextAsItWas) {
    String s("abc");
    // Only the next host allocation fails, the one needed for the 1000 added bytes.
    memory().failAllocation(1);
    try {
        s.append(std::string(1000, 'x').c_str());
        ADD_FAILURE() << "no exception";
    } catch (const std::bad_alloc& e) {
        EXPECT_STREQ(e.what(), "bad allocation");
    }
    EXPECT_EQ(str(s), "abc");
    EXPECT_EQ(s.getLength(), 3);
    // A short text takes no host block; a long one does, and its copy fails with it.
    memory().failAllocation(1);
    String* small = s.clone();
    ASSERT_NE(small, nullptr);
    EXPECT_EQ(*small, s);
    delete small;
    // The clone of the short text made no host allocation, so the failure is still armed and would
    // hit the next long text.
    memory().clearFailures();
    const String long_(std::string(100, 'y').c_str());
    memory().failAllocation(1);
    // clone reports a failure by returning null and does not let the exception out, unlike append.
    // The failure is then used up, so the second clone works.
    EXPECT_EQ(long_.clone(), nullptr);
    String* copy = long_.clone();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(*copy, long_);
    delete copy;
}

// Texts of every length up to well past the buffer inside the object, in ASCII and in two-byte characters:
// building, growing by appends, copying and indexing give the same text whichever buffer holds it.
TEST_F(StringTest, ShortAndLongTextsBehaveAlike) {
    for (const std::string& unit : {std::string("x"), std::string(kE)}) {
        String grown;
        std::string model;
        // With é as the unit the text reaches 80 bytes, so the change of buffer happens at a
        // different count than with 'x'.
        for (int n = 0; n <= 40; ++n) {
            const String built(model.c_str());
            ASSERT_EQ(str(built), model) << n;
            ASSERT_EQ(built.getLength(), n);
            ASSERT_EQ(str(grown), model) << n;
            ASSERT_EQ(grown.getLength(), n);
            // A text built in one go has the capacity of its exact byte length, inside the object
            // or in a host block.
            EXPECT_EQ(built.getCapacity(), int(model.size()));
            if (n > 0) {
                EXPECT_EQ(grown[n - 1] - grown.getText(), int(model.size() - unit.size()));
            }
            const String copy(grown);
            EXPECT_EQ(copy, built);
            // grown is built by appends alone, while built is made afresh from the model each
            // round, so the two reach each length in different ways.
            grown += unit.c_str();
            model += unit;
        }
    }
    const std::int64_t blocks = memory().livePointers();
    const String word("word");
    String copy(word);
    copy = word;
    // Copying and assigning a short text takes no host block, while the 200 bytes below take
    // exactly one.
    EXPECT_EQ(memory().livePointers(), blocks);
    const String sentence(std::string(200, 's').c_str());
    EXPECT_EQ(memory().livePointers(), blocks + 1);
}

// A text taken from known ASCII bytes is the text the checking constructor makes, at every length on both
// sides of the inline buffer, and edits like it afterwards.
TEST_F(StringTest, AsciiBytesMakeTheSameTextAsTheCheckedConstructor) {
    const std::string bytes = "abcdefghijklmnopqrstuvwxyz0123456789";
    for (int n = 0; n <= int(bytes.size()); ++n) {
        String fast = String::fromAscii(bytes.data(), n);
        const String checked(bytes.data(), n);
        ASSERT_EQ(str(fast), bytes.substr(0, std::size_t(n))) << n;
        EXPECT_EQ(fast, checked) << n;
        EXPECT_EQ(fast.getLength(), n);
        EXPECT_EQ(fast.getCapacity(), checked.getCapacity()) << n;
        // The 'z' is at index 25, so it is found from n = 26 on and both give -1 before that.
        EXPECT_EQ(fast.findChar('z'), checked.findChar('z')) << n;
        // The text was taken as ASCII, and this append ends that: the length grows by one
        // character but by two bytes.
        fast += kE;
        EXPECT_EQ(fast.getLength(), n + 1) << n;
        EXPECT_EQ(str(fast), bytes.substr(0, std::size_t(n)) + kE) << n;
    }
    EXPECT_TRUE(String::fromAscii(nullptr, 4).isEmpty());
    EXPECT_TRUE(String::fromAscii("abc", -1).isEmpty());
    const std::int64_t blocks = memory().livePointers();
    {
        // The inner scope destroys the text before the second count, which must be back at its old
        // value.
        const String longText = String::fromAscii(bytes.data(), int(bytes.size()));
        EXPECT_EQ(memory().livePointers(), blocks + 1);
    }
    EXPECT_EQ(memory().livePointers(), blocks);
}

// Moves and swaps between short and long texts: each text goes with its string, which works on (index, edit) with
// the new address; the strings moved from are empty and usable. Changing a source after the move must not show
// in the target.
TEST_F(StringTest, MovesAndSwapsCarryShortAndLongTexts) {
    const std::string shortText = std::string("ab") + kEuro + "c";
    const std::string longText = shortText + std::string(60, 'L') + kE + "z";
    for (const std::string& from : {shortText, longText}) {
        for (const std::string& into : {shortText + "!", longText + "!"}) {
            String source(from.c_str());
            // The characters start at 0, 1, 2 and 5 because the euro sign takes three bytes.
            // Asking for index 3 makes the string remember a position that the move has to carry
            // along.
            EXPECT_EQ(source[3] - source.getText(), 5); // remembered before the move
            String target(into.c_str());
            target = std::move(source);
            EXPECT_TRUE(source.isEmpty());
            // New content is written to the source on purpose: if the target still used its
            // buffer, the next check would show it.
            source = "changed";
            source.append(std::string(50, '-').c_str());
            EXPECT_EQ(str(target), from);
            EXPECT_EQ(target[3] - target.getText(), 5);
            target.insert(1, String("+"));
            // The inserted '+' moves the 'c' from index 3 to 4 and from byte 5 to 6.
            EXPECT_EQ(target[4] - target.getText(), 6);

            String built(std::move(target));
            EXPECT_TRUE(target.isEmpty());
            EXPECT_EQ(target.getCapacity(), 0); // owns nothing, as a default-constructed string
            target = "reused";
            // str gives a std::string, so this erase takes the '+' out of a copy and built itself
            // keeps it.
            EXPECT_EQ(str(built).erase(1, 1), from);

            String other(into.c_str());
            std::swap(built, other);
            EXPECT_EQ(str(built), into);
            EXPECT_EQ(str(other).erase(1, 1), from);
            other.erase(1, 1);
            EXPECT_EQ(str(other), from);
        }
    }
    // A growing vector moves its strings.
    std::vector<String> fields;
    // The lengths run from 0 to 29 and repeat, so each time the vector grows it moves empty, short
    // and longer strings together.
    for (int i = 0; i < 100; ++i)
        fields.emplace_back(std::string(std::size_t(i % 30), char('a' + i % 26)).c_str());
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(str(fields[std::size_t(i)]), std::string(std::size_t(i % 30), char('a' + i % 26))) << i;
}

} // namespace
} // namespace kestrova
