// UserDataStringFilter::matchesText, case-insensitive, over 30,000 and 60,000 keynote-like names (20 to 80
// characters, ASCII and accented) in each of the four modes, beside std::string lower-casing each name and
// then using find, starts_with, ends_with or ==. Each figure is "FilterMatch<Mode>/kestrova/<names>" beside
// ".../peer/<names>"; both sides' match counts are compared once before timing.
#include "Src/Environment/HostServices.h"
#include "Src/Environment/String.h"
#include "interface/UserDataStringFilter.h"
#include "standin/MemoryAndUnicode.h"

#include "HostServicesMain.h"
#include "PairCheck.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

namespace {

using kestrova::String;
using kestrova::UserDataStringFilter;

// Names of words joined by spaces; the accented letters are lower-case already, so the peer's
// byte-wise ASCII lower-casing gives the same text as the host's conversion.
const std::vector<std::string>& names(std::size_t count) {
    // Slot 0 serves 30,000 names and slot 1 serves 60,000, each filled by the first call that
    // needs it. The slot is chosen by count > 30000 alone, so a further size above 30,000 would
    // share slot 1 and get however many names were put there first.
    static std::vector<std::string> cache[2];
    std::vector<std::string>& out = cache[count > 30000 ? 1 : 0];
    if (out.empty()) {
        const char* words[] = {"Door",
                               "window",
                               "Frame",
                               "fa\xC3\xA7"
                               "ade",
                               "fen\xC3\xAAtre",
                               "T\xC3\xBCre",
                               "Wall",
                               "roof",
                               "Stair",
                               "glass",
                               "\xC3\xB6"
                               "ffnung",
                               "Beam",
                               "sill",
                               "Lintel",
                               "r\xC3\xA9sum\xC3\xA9"};
        // The fixed seed gives the same names on every run. The shift drops the low bits of the
        // generator, which repeat after short periods.
        unsigned seed = 4711;
        const auto next = [&seed] {
            seed = seed * 1103515245u + 12345u;
            return seed >> 16;
        };
        out.reserve(count);
        while (out.size() < count) {
            // The target, 20 to 80, counts bytes, and whole words are added until it is reached. A
            // name of 79 bytes with a target of 80 still takes a space and a word of up to 8
            // bytes, so names end at 88 bytes at most.
            const std::size_t target = 20 + next() % 61;
            std::string name;
            while (name.size() < target) {
                if (!name.empty())
                    name += ' ';
                name += words[next() % (sizeof words / sizeof *words)];
            }
            out.push_back(name);
        }
    }
    return out;
}

const std::vector<String>& ourNames(std::size_t count) {
    // The strings are converted once and kept. The check before timing calls this first, so the
    // timed rounds don't pay for the conversion.
    static std::vector<String> cache[2];
    std::vector<String>& out = cache[count > 30000 ? 1 : 0];
    if (out.empty())
        for (const std::string& n : names(count))
            out.emplace_back(n.c_str());
    return out;
}

// The first three searches differ in case from the words they look for ("DOOR" against "Door"), so
// they match only if case is ignored. The exact search has 9 bytes and every name at least 20, so
// mode 3 times rejection and counts 0.
std::string searchOf(int mode) {
    switch (mode) {
    case 0:
        return "DOOR";
    case 1:
        return "wall";
    case 2:
        return "frame";
    default:
        return "Door Wall";
    }
}

std::string lowered(const std::string& text) {
    std::string out(text);
    // The unsigned char parameter keeps bytes from 0x80 up from reaching std::tolower as negative
    // values, which is undefined. Those bytes pass through unchanged, so UTF-8 sequences stay
    // whole.
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return c < 0x80 ? char(std::tolower(c)) : char(c); });
    return out;
}

std::size_t countOurs(int mode, std::size_t count) {
    UserDataStringFilter filter;
    filter.setMode(mode);
    filter.setText(String(searchOf(mode).c_str()));
    std::size_t hits = 0;
    for (const String& n : ourNames(count))
        hits += filter.matchesText(n) ? 1 : 0;
    return hits;
}

std::size_t countPeer(int mode, std::size_t count) {
    // The search text is lowered once per round, but each name is lowered again inside the loop,
    // so its copy is part of the measured cost.
    const std::string search = lowered(searchOf(mode));
    std::size_t hits = 0;
    for (const std::string& n : names(count)) {
        const std::string l = lowered(n);
        bool hit = false;
        switch (mode) {
        case 0:
            hit = l.find(search) != std::string::npos;
            break;
        case 1:
            hit = l.starts_with(search);
            break;
        case 2:
            hit = l.ends_with(search);
            break;
        default:
            hit = l == search;
            break;
        }
        hits += hit ? 1 : 0;
    }
    return hits;
}

bool agree(benchmark::State& state, int mode) {
    const std::size_t count = std::size_t(state.range(0));
    // The key holds mode and size, as in "FilterMatch0/30000", so both sides of a pair share one
    // comparison and no other pair's result stands in for it. An empty string means agreement.
    return paircheck::agreed(state, "FilterMatch" + std::to_string(mode) + "/" + std::to_string(count), [&] {
        const std::size_t ours = countOurs(mode, count), peer = countPeer(mode, count);
        return ours == peer ? std::string() : "matches " + std::to_string(ours) + " vs " + std::to_string(peer);
    });
}

template <int Mode> void MatchOurs(benchmark::State& state) {
    if (!agree(state, Mode))
        return;
    for (auto _ : state)
        benchmark::DoNotOptimize(countOurs(Mode, std::size_t(state.range(0))));
}

template <int Mode> void MatchPeer(benchmark::State& state) {
    if (!agree(state, Mode))
        return;
    for (auto _ : state)
        benchmark::DoNotOptimize(countPeer(Mode, std::size_t(state.range(0))));
}

// Adjacent literals join into names such as "FilterMatchContains/kestrova", and the library
// appends the argument. The last semicolon is left to the place of use.
#define KESTROVA_FILTER_PAIR(Mode, Label)                                                                              \
    BENCHMARK(MatchOurs<Mode>)                                                                                         \
        ->Name("FilterMatch" Label "/kestrova")                                                                        \
        ->Arg(30000)                                                                                                   \
        ->Arg(60000)                                                                                                   \
        ->Unit(benchmark::kMicrosecond);                                                                               \
    BENCHMARK(MatchPeer<Mode>)->Name("FilterMatch" Label "/peer")->Arg(30000)->Arg(60000)->Unit(benchmark::kMicrosecond)

// The numbers must keep the meaning they have in searchOf and countPeer, where 3 falls to the
// default case.
KESTROVA_FILTER_PAIR(0, "Contains");
KESTROVA_FILTER_PAIR(1, "StartsWith");
KESTROVA_FILTER_PAIR(2, "EndsWith");
KESTROVA_FILTER_PAIR(3, "IsExactly");

} // namespace

int main(int argc, char** argv) {
    return runWithHostServices(argc, argv);
}
