// The cased keynote texts beside their peer, in the stand-in host with its call log switched off:
// - CasedText/<side>/<N>: N titles of about 40 characters through KeynotesPrefs::getCasedText in upper
//   case with 100 case exceptions of every position; the peer upper-cases each title with the same case
//   mapping, makes its lower-case copy and searches it for each exception's lower-cased text with
//   std::string::find (the same matches, no position tests). Checked: ours changed each title only in
//   case, and only inside matches the peer found, and it did change some.
#include <benchmark/benchmark.h>

#include "PairCheck.h"
#include "data/KeynotePrefs.h"
#include "tests/BareHost.h"

#include <cstddef>
#include <string>
#include <vector>

namespace {

using namespace kestrova;
using namespace keynotes;

std::string bytes(const String& s) {
    return std::string(s.getText(), static_cast<std::size_t>(s.getByteLength()));
}

// 100 exceptions: the usual units and abbreviations, then made-up words, the seven positions in turn.
KeynotesPrefs makePrefs() {
    KeynotesPrefs prefs;
    prefs.textCaseType = KeynotesPrefs::upper;
    const char* words[] = {"mm", "cm", "PVC", "x", "Mc", "HVAC", "dB", "kN", "MPa", "ID"};
    auto* list = new CaseExceptionList;
    for (int i = 0; list->size() < 100; ++i) {
        const std::string text = i < 10 ? words[i] : "Wd" + std::to_string(i);
        list->add(CaseException(String(text.c_str()), static_cast<CaseException::Position>(i % 7)));
    }
    prefs.setCaseExceptions(list);
    return prefs;
}

// Titles of words drawn from a fixed list, numbers and punctuation, about 40 characters each.
std::vector<String> makeTitles(std::size_t count) {
    const char* words[] = {"concrete", "slab", "10",    "mm",  "pvc",  "pipe", "2",    "x",     "4",     "mcdonald",
                           "hvac",     "duct", "35",    "db",  "wd17", "wall", "kn",   "(pvc)", "steel", "wd42x",
                           "cm",       "id",   "plate", "mpa", "-",    "wd63", "door", "frame", "mm,",   "wd99"};
    const std::size_t n = sizeof words / sizeof words[0];
    std::vector<String> titles;
    titles.reserve(count);
    std::size_t state = 12345;
    for (std::size_t t = 0; t < count; ++t) {
        std::string title;
        while (title.size() < 36) {
            state = state * 6364136223846793005ull + 1442695040888963407ull;
            if (!title.empty())
                title += ' ';
            title += words[(state >> 33) % n];
        }
        titles.emplace_back(title.c_str());
    }
    return titles;
}

struct Input {
    KeynotesPrefs prefs = makePrefs();
    std::vector<std::string> patterns;
    std::vector<String> titles;
    explicit Input(std::size_t count) : titles(makeTitles(count)) {
        for (const CaseException* exception : prefs.getCaseExceptions())
            patterns.push_back(bytes(exception->getText().toLower()));
    }
};

const Input& input(std::size_t count) {
    static std::vector<std::unique_ptr<Input>> made;
    for (const auto& i : made) {
        if (i->titles.size() == count)
            return *i;
    }
    made.push_back(std::make_unique<Input>(count));
    return *made.back();
}

// The peer: the upper-case copy, its lower-case copy and every exception searched; the number of matches.
std::size_t peerCase(const Input& in, const String& title, String& upper, std::vector<bool>* inMatch) {
    upper = title.toUpper();
    const std::string lower = bytes(upper.toLower());
    std::size_t matches = 0;
    for (const std::string& pattern : in.patterns) {
        for (std::size_t from = 0; from < lower.size();) {
            const std::size_t b = lower.find(pattern, from);
            if (b == std::string::npos)
                break;
            ++matches;
            if (inMatch) {
                for (std::size_t i = b; i < b + pattern.size(); ++i)
                    (*inMatch)[i] = true;
            }
            from = b + pattern.size();
        }
    }
    return matches;
}

std::string compare(const Input& in) {
    std::size_t changed = 0;
    for (const String& title : in.titles) {
        String upper;
        std::vector<bool> inMatch(std::size_t(title.getByteLength()), false);
        peerCase(in, title, upper, &inMatch);
        const std::string ours = bytes(in.prefs.getCasedText(title));
        const std::string peer = bytes(upper);
        if (bytes(String(ours.c_str()).toLower()) != bytes(upper.toLower()))
            return "a title changed other than in case: " + ours;
        for (std::size_t i = 0; i < ours.size(); ++i) {
            if (ours[i] != peer[i]) {
                if (!inMatch[i])
                    return "a change outside the matches: " + ours;
                ++changed;
            }
        }
    }
    return changed == 0 ? "no exception applied" : "";
}

void CasedText(benchmark::State& state, bool ours) {
    keynotestest::startBareHost();
    const Input& in = input(std::size_t(state.range(0)));
    if (!paircheck::agreedAtSize(state, "CasedText", [&] { return compare(in); }))
        return;
    for (auto _ : state) {
        std::size_t total = 0;
        if (ours) {
            for (const String& title : in.titles)
                total += std::size_t(in.prefs.getCasedText(title).getByteLength());
        } else {
            String upper;
            for (const String& title : in.titles)
                total += peerCase(in, title, upper, nullptr) + std::size_t(upper.getByteLength());
        }
        benchmark::DoNotOptimize(total);
    }
}

} // namespace

BENCHMARK_CAPTURE(CasedText, kestrova, true)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CasedText, peer, false)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
