/*
 * Gives keynote titles and descriptions the project's text case, compares texts in natural order
 * and splits an imported line into key and title. Casing takes its settings from casedTextPrefs,
 * which answers from two file-wide variables while a CasedTextScope is open and asks the project
 * otherwise. The natural order lower-cases both texts and then walks their digit and text runs in
 * step. Prepared keys and plain strings end in the same comparison, so a sort gives the same order
 * with either.
 */
#include "data/KeynoteText.h"

#include "data/KeynotePrefs.h"
#include "presets/UserDatabaseNames.h"
#include "shipping/PackageSupport.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace keynotes {

using namespace kestrova;

String keynoteText(int index) {
    return frameworkText(keynotetext::kList, index);
}

namespace {

// The settings of the open scopes, and how many are open.
const KeynotesPrefs* scopedPrefs = nullptr;
// Scopes nest: the step from 0 to 1 looks the settings up and the step back to 0 forgets them, so
// an inner scope neither refreshes nor ends the outer one's settings.
int openScopes = 0;

} // namespace

CasedTextScope::CasedTextScope() {
    if (openScopes++ == 0)
        scopedPrefs = findProjectKeynotesPrefs();
}

CasedTextScope::~CasedTextScope() {
    if (--openScopes == 0)
        scopedPrefs = nullptr;
}

const KeynotesPrefs* casedTextPrefs() {
    // Inside a scope a null scopedPrefs is an answer too: the project had no settings when the
    // scope began, and they are not looked up again.
    return openScopes > 0 ? scopedPrefs : findProjectKeynotesPrefs();
}

String getCasedText(const String& text) {
    if (const KeynotesPrefs* prefs = casedTextPrefs())
        return prefs->getCasedText(text);
    return text;
}

void appendCasedText(String& out, const String& text) {
    const KeynotesPrefs* prefs = casedTextPrefs();
    if (!prefs || prefs->leavesTextsAsTheyAre())
        out.append(text);
    else
        out.append(prefs->getCasedText(text));
}

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// The end of the run that starts at from.
std::size_t runEnd(std::string_view text, std::size_t from) {
    const bool numeric = isDigit(text[from]);
    std::size_t at = from + 1;
    while (at < text.size() && isDigit(text[at]) == numeric)
        ++at;
    return at;
}

bool isAscii(std::string_view text) {
    for (const char c : text) {
        // char may be signed, in which case bytes from 0x80 up would compare as negative numbers
        // without the cast.
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    }
    return true;
}

// ASCII texts lower-case byte by byte, as the host's case mapping does for them.
void lowerAscii(std::string_view text, std::string& out) {
    out.resize(text.size());
    for (std::size_t i = 0; i < text.size(); ++i)
        out[i] = kestrova::lowerAscii(text[i]);
}

// Text runs compare as Strings do: by their bytes when both are ASCII or well formed, else by the host.
int compareTextRuns(std::string_view a, std::string_view b, bool ascii) {
    if (ascii) {
        const int c = a.compare(b);
        return c < 0 ? -1 : c > 0 ? 1 : 0;
    }
    return String(a.data(), static_cast<int>(a.size())).compare(String(b.data(), static_cast<int>(b.size())));
}

// Both texts must be lower-cased already. For "a2" and "a10" the runs "a" are equal, then 2
// against 10 decides, where a plain byte comparison would put "a10" first.
bool naturalLessLowered(std::string_view x, std::string_view y, bool ascii) {
    std::size_t i = 0, j = 0;
    while (i < x.size() && j < y.size()) {
        const std::size_t xe = runEnd(x, i), ye = runEnd(y, j);
        const bool xn = isDigit(x[i]), yn = isDigit(y[j]);
        const std::string_view xr = x.substr(i, xe - i), yr = y.substr(j, ye - j);
        // Runs of different kinds are not compared by content: the text whose run is numeric is
        // the lesser.
        if (xn != yn)
            return xn;
        const int order = xn ? userdb::compareDigits(xr, yr) : compareTextRuns(xr, yr, ascii);
        if (order != 0)
            return order < 0;
        i = xe;
        j = ye;
    }
    // No run differs: fewer runs first.
    return i >= x.size() && j < y.size();
}

} // namespace

std::vector<TextRun> splitRuns(const String& text) {
    std::vector<TextRun> runs;
    const String lower = text.toLower();
    const std::string_view bytes = userdb::bytesOf(lower);
    for (std::size_t at = 0; at < bytes.size();) {
        const std::size_t end = runEnd(bytes, at);
        runs.push_back({String(bytes.data() + at, static_cast<int>(end - at)), isDigit(bytes[at])});
        at = end;
    }
    return runs;
}

bool naturalLess(const String& x, const String& y) {
    const std::string_view xb = userdb::bytesOf(x), yb = userdb::bytesOf(y);
    if (isAscii(xb) && isAscii(yb)) {
        // The buffers keep their capacity from call to call, which spares a sort two allocations
        // per comparison.
        thread_local std::string xl, yl;
        lowerAscii(xb, xl);
        lowerAscii(yb, yl);
        return naturalLessLowered(xl, yl, true);
    }
    const String xl = x.toLower(), yl = y.toLower();
    return naturalLessLowered(userdb::bytesOf(xl), userdb::bytesOf(yl), false);
}

NaturalKey naturalKey(const String& text) {
    NaturalKey key;
    const std::string_view bytes = userdb::bytesOf(text);
    key.ascii = isAscii(bytes);
    if (key.ascii)
        lowerAscii(bytes, key.lower);
    else
        key.lower.assign(userdb::bytesOf(text.toLower()));
    return key;
}

bool naturalLess(const NaturalKey& x, const NaturalKey& y) {
    // One key with other than ASCII bytes is enough to send the text runs of both to the host's
    // comparison.
    return naturalLessLowered(x.lower, y.lower, x.ascii && y.ascii);
}

void splitKeyAndTitle(String& key, String& rest) {
    // A copy, since key and rest are both overwritten below while the text is still being cut.
    const String text = key.isEmpty() ? rest : key;
    const String blanks(" \t\r\n");
    const int cut = text.findFirstOf(blanks);
    if (cut < 0) {
        key = text;
        rest.clear();
    } else {
        key = text.getSubstring(0, static_cast<unsigned>(cut));
        // In "1.2. Walls" the cut is at 4 and the title starts at 5. With nothing but blanks after
        // the cut the search fails and rest becomes empty.
        const int title = text.findFirstNotOf(blanks, static_cast<unsigned>(cut));
        rest = title < 0 ? String() : text.getSubstring(static_cast<unsigned>(title), String::npos);
    }
    key.trim(String("."), String(), true, true);
}

} // namespace keynotes
