// String against std::string doing the same UTF-8 walks: a character-index loop, find-all from successive
// positions, one insert and one replace far into the text, and 100,000 small appends, over 1 MB and 2 MB of
// mixed UTF-8 text. Each figure is "<name>/kestrova/<bytes>" beside "<name>/peer/<bytes>".
#include "Src/Environment/HostServices.h"
#include "Src/Environment/String.h"
#include "hostapi/Unicode.h"
#include "standin/MemoryAndUnicode.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

using kestrova::String;
namespace utf8 = hostapi::utf8;

constexpr int Appends = 100000;
const char* const Needle = "Baum";

// Deterministic text of whole characters: words of Latin, accented, Greek, Cyrillic, CJK and emoji letters.
const std::string& sampleText(std::size_t bytes) {
    static std::string cache[2];
    std::string& text = cache[bytes > (1u << 20) ? 1 : 0];
    if (text.size() == 0) {
        const char* words[] = {"the",
                               "Baum",
                               "caf\xC3\xA9",
                               "\xCE\xB1\xCE\xB2\xCE\xB3",
                               "\xD0\xB4\xD0\xBE\xD0\xBC",
                               "\xE4\xB8\xAD\xE6\x96\x87",
                               "stra\xC3\x9F"
                               "e",
                               "\xF0\x9F\x98\x80",
                               "window",
                               "\xE2\x82\xAC"
                               "12",
                               "roof",
                               "na\xC3\xAFve"};
        unsigned seed = 12345;
        while (text.size() < bytes) {
            seed = seed * 1103515245u + 12345u;
            const std::string word = words[(seed >> 16) % (sizeof words / sizeof *words)];
            if (text.size() + word.size() + 1 > bytes)
                break;
            text += word;
            text += ((seed >> 8) % 13 == 0) ? '\n' : ' ';
        }
    }
    return text;
}

// The peer's character walk: the same rule as String's.
inline int next(const std::string& t, int offset) {
    return offset + utf8::charBytes(t.data() + offset);
}
int offsetOfIndex(const std::string& t, int from, int index) {
    for (int i = 0; i < index; ++i)
        from = next(t, from);
    return from;
}
int charsBetween(const std::string& t, int from, int to) {
    int n = 0;
    for (; from < to; from = next(t, from))
        ++n;
    return n;
}
int charCount(const std::string& t) {
    return charsBetween(t, 0, int(t.size()));
}

void IndexLoopOurs(benchmark::State& state) {
    const String s(sampleText(std::size_t(state.range(0))).c_str());
    for (auto _ : state) {
        unsigned sum = 0;
        for (int i = 0; i < s.getLength(); ++i)
            sum += static_cast<unsigned char>(*s[i]);
        benchmark::DoNotOptimize(sum);
    }
}

void IndexLoopPeer(benchmark::State& state) {
    const std::string t = sampleText(std::size_t(state.range(0)));
    for (auto _ : state) {
        unsigned sum = 0;
        for (int offset = 0; offset < int(t.size()); offset = next(t, offset))
            sum += static_cast<unsigned char>(t[std::size_t(offset)]);
        benchmark::DoNotOptimize(sum);
    }
}

void FindAllOurs(benchmark::State& state) {
    const String s(sampleText(std::size_t(state.range(0))).c_str());
    for (auto _ : state) {
        long sum = 0;
        for (int at = s.find(Needle, 0); at >= 0; at = s.find(Needle, unsigned(at + 1)))
            sum += at;
        benchmark::DoNotOptimize(sum);
    }
}

void FindAllPeer(benchmark::State& state) {
    const std::string t = sampleText(std::size_t(state.range(0)));
    for (auto _ : state) {
        long sum = 0;
        int index = 0, offset = 0;
        for (std::size_t at = t.find(Needle, 0); at != std::string::npos;
             at = t.find(Needle, std::size_t(next(t, offset)))) {
            index += charsBetween(t, offset, int(at)); // the character index of each hit
            offset = int(at);
            sum += index;
        }
        benchmark::DoNotOptimize(sum);
    }
}

void InsertReplaceOurs(benchmark::State& state) {
    const String s(sampleText(std::size_t(state.range(0))).c_str());
    const String chunk("\xC3\xA9t\xC3\xA9 ");
    const int length = s.getLength();
    for (auto _ : state) {
        String copy(s);
        copy.insert(unsigned(length / 4 * 3), chunk);
        copy.replace(unsigned(length / 10 * 9), 5, chunk);
        benchmark::DoNotOptimize(copy.getText());
    }
}

void InsertReplacePeer(benchmark::State& state) {
    const std::string t = sampleText(std::size_t(state.range(0)));
    const std::string chunk = "\xC3\xA9t\xC3\xA9 ";
    const int length = charCount(t);
    for (auto _ : state) {
        std::string copy(t);
        const int at = offsetOfIndex(copy, 0, length / 4 * 3);
        copy.insert(std::size_t(at), chunk);
        // The replace lies further on: walk on from the insertion (5 characters inserted).
        const int from = offsetOfIndex(copy, at, length / 10 * 9 + 5 - length / 4 * 3);
        const int to = offsetOfIndex(copy, from, 5);
        copy.replace(std::size_t(from), std::size_t(to - from), chunk);
        benchmark::DoNotOptimize(copy.data());
    }
}

// 100,000 chunks of whole characters that together make the text.
std::vector<std::string> chunks(std::size_t bytes) {
    const std::string& t = sampleText(bytes);
    std::vector<std::string> out;
    const int step = int(t.size() / Appends);
    int offset = 0;
    for (int k = 0; k < Appends; ++k) {
        int end = offset;
        while (end < int(t.size()) && end - offset < step)
            end = next(t, end);
        out.emplace_back(t, std::size_t(offset), std::size_t(end - offset));
        offset = end;
    }
    return out;
}

void AppendOurs(benchmark::State& state) {
    const std::vector<std::string> parts = chunks(std::size_t(state.range(0)));
    for (auto _ : state) {
        String s;
        for (const std::string& p : parts)
            s += p.c_str();
        benchmark::DoNotOptimize(s.getLength());
    }
}

void AppendPeer(benchmark::State& state) {
    const std::vector<std::string> parts = chunks(std::size_t(state.range(0)));
    for (auto _ : state) {
        std::string s;
        for (const std::string& p : parts)
            s += p.c_str();
        benchmark::DoNotOptimize(charCount(s)); // String keeps its length in characters
    }
}

constexpr long OneMB = 1 << 20, TwoMB = 2 << 20;
BENCHMARK(IndexLoopOurs)->Name("StringIndexLoop/kestrova")->Arg(OneMB)->Arg(TwoMB)->Unit(benchmark::kMicrosecond);
BENCHMARK(IndexLoopPeer)->Name("StringIndexLoop/peer")->Arg(OneMB)->Arg(TwoMB)->Unit(benchmark::kMicrosecond);
BENCHMARK(FindAllOurs)->Name("StringFindAll/kestrova")->Arg(OneMB)->Arg(TwoMB)->Unit(benchmark::kMicrosecond);
BENCHMARK(FindAllPeer)->Name("StringFindAll/peer")->Arg(OneMB)->Arg(TwoMB)->Unit(benchmark::kMicrosecond);
BENCHMARK(InsertReplaceOurs)
    ->Name("StringInsertReplace/kestrova")
    ->Arg(OneMB)
    ->Arg(TwoMB)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(InsertReplacePeer)->Name("StringInsertReplace/peer")->Arg(OneMB)->Arg(TwoMB)->Unit(benchmark::kMicrosecond);
BENCHMARK(AppendOurs)->Name("StringAppend/kestrova")->Arg(OneMB)->Arg(TwoMB)->Unit(benchmark::kMicrosecond);
BENCHMARK(AppendPeer)->Name("StringAppend/peer")->Arg(OneMB)->Arg(TwoMB)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    standin::BasicServices host; // String's buffers come from the host's memory manager
    kestrova::setHostServices(host.table());
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    kestrova::setHostServices(nullptr);
    return 0;
}
