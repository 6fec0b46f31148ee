#pragma once
// The text operations behind the keynote order and the imports, and the add-on's cased texts.
#include "Src/Environment/String.h"

#include <string>
#include <vector>

namespace keynotes {

using kestrova::String;

// The add-on's string list of keynote texts (STRS 32521) and the items used here.
namespace keynotetext {
constexpr int kList = 32521;
constexpr int kUntitled = 5;       // "Untitled"
constexpr int kFirstName = 26;     // "0", the name of a keynote inserted without one
constexpr int kRecoveredInfo = 37; // the description of the "Recovered Notes" category
} // namespace keynotetext

// Item index of the add-on's keynote texts.
String keynoteText(int index);

// A keynote's title or description in the project's text case: the project's 'KNTP' settings, looked
// up at every call outside a CasedTextScope; a plain copy when the project has none. Every cased text
// of the keynotes goes through here.
String getCasedText(const String& text);
// Appends getCasedText(text) to out; a text the case leaves as it is goes in without a copy.
void appendCasedText(String& out, const String& text);

class KeynotesPrefs;

// The 'KNTP' settings getCasedText cases with now: the outermost scope's, else the project's; null when
// the project has none (texts stay as they are).
const KeynotesPrefs* casedTextPrefs();

// While one lives, getCasedText takes the 'KNTP' settings the outermost scope found when it began
// rather than looking them up for every text (a refill of a view cases thousands): nothing may replace
// the package meanwhile.
class CasedTextScope {
public:
    CasedTextScope();
    ~CasedTextScope();
    CasedTextScope(const CasedTextScope&) = delete;
    CasedTextScope& operator=(const CasedTextScope&) = delete;
};

// One run of a text: digits only, or no digit at all.
struct TextRun {
    String text;
    bool numeric = false;
};
// The lower-cased text split into maximal runs of "0123456789" and of other characters.
std::vector<TextRun> splitRuns(const String& text);

// Natural order of two texts, ignoring case: run by run, a numeric run before a text run, numeric runs
// by their value (any length; leading zeros do not count), text runs by the text comparison; when no
// run differs, the text with fewer runs first. So "a2" sorts before "a10", and "10" before "a".
bool naturalLess(const String& x, const String& y);

// A text lower-cased once for many natural comparisons.
struct NaturalKey {
    std::string lower;
    bool ascii = true;
};
NaturalKey naturalKey(const String& text);
// naturalLess of the two texts the keys were made of.
bool naturalLess(const NaturalKey& x, const NaturalKey& y);

// Splits key (or rest, when key is empty) at its first blank, tab, carriage return or line feed: key
// becomes the part before with "." stripped from both ends, rest the part after the run of those
// characters ("1.2. Walls" gives "1.2" and "Walls"); without such a character rest becomes empty.
void splitKeyAndTitle(String& key, String& rest);

} // namespace keynotes
