// String against std::string doing the same UTF-8 walks: a character-index loop, find-all from successive
// positions, one insert and one replace far into the text, and 100,000 small appends, over 1 MB and 2 MB of
// mixed UTF-8 text. Each figure is "<name>/kestrova/<bytes>" beside "<name>/peer/<bytes>"; both sides'
// results (sums, texts) are compared once before timing.
#include "Src/Environment/HostServices.h"
#include "Src/Environment/String.h"
#include "hostapi/Unicode.h"
#include "standin/MemoryAndUnicode.h"

#include "HostServicesMain.h"
#include "PairCheck.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace {

using kestrova::String;
namespace utf8 = hostapi::utf8;

// chunks() divides the text size by this number to get the bytes per part, so a text shorter than
// 100,000 bytes would give a step of 0 and only empty parts.
constexpr int Appends = 100000;
const char* const Needle = "Baum";

// Deterministic text of whole characters: words of Latin, accented, Greek, Cyrillic, CJK and emoji letters.
const std::string& sampleText(std::size_t bytes) {
    // One slot serves sizes up to and including 1 MB, the other larger ones. A slot is filled
    // once, for the first size asked of it, so the benchmarks must use no more than one size on
    // either side of that limit.
    static std::string cache[2];
    std::string& text = cache[bytes > (1u << 20) ? 1 : 0];
    if (text.size() == 0) {
        // Two literals are split because a hex escape takes in every hex digit after it: "\x9Fe"
        // or "\xAC12" unsplit would be read as one oversized escape.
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
            // The index comes from the higher bits because the low bits of a generator modulo a
            // power of two repeat after short periods.
            const std::string word = words[(seed >> 16) % (sizeof words / sizeof *words)];
            // Stopping before a word that does not fit keeps characters whole. The longest word
            // has 7 bytes plus its separator, so the text ends at most 7 bytes short of the size
            // asked for.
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
// There is no check for the end of the text: from must be the start of a character, and at least
// index characters must follow it.
int offsetOfIndex(const std::string& t, int from, int index) {
    for (int i = 0; i < index; ++i)
        from = next(t, from);
    return from;
}
// Both offsets should lie on character starts; if to falls inside a character, that character is
// counted too.
int charsBetween(const std::string& t, int from, int to) {
    int n = 0;
    for (; from < to; from = next(t, from))
        ++n;
    return n;
}
int charCount(const std::string& t) {
    return charsBetween(t, 0, int(t.size()));
}

// Each side's work as a function: run once for the comparison before timing, then in the timed loop.
unsigned indexLoopOurs(const String& s) {
    unsigned sum = 0;
    for (int i = 0; i < s.getLength(); ++i)
        sum += static_cast<unsigned char>(*s[i]);
    return sum;
}

unsigned indexLoopPeer(const std::string& t) {
    unsigned sum = 0;
    // Only the first byte of each character is added, to match *s[i] on the other side:
    // "caf\xC3\xA9" adds 99 + 97 + 102 + 195 = 493 and passes over 0xA9. An unsigned sum may wrap
    // without harm, in the same way on both sides.
    for (int offset = 0; offset < int(t.size()); offset = next(t, offset))
        sum += static_cast<unsigned char>(t[std::size_t(offset)]);
    return sum;
}

long findAllOurs(const String& s) {
    long sum = 0;
    // Positions here are character indices, so at + 1 resumes one character after the hit, and a
    // negative result ends the search.
    for (int at = s.find(Needle, 0); at >= 0; at = s.find(Needle, unsigned(at + 1)))
        sum += at;
    return sum;
}

long findAllPeer(const std::string& t) {
    long sum = 0;
    // These name one position, the last hit, in characters and in bytes, and have to move
    // together.
    int index = 0, offset = 0;
    for (std::size_t at = t.find(Needle, 0); at != std::string::npos;
         at = t.find(Needle, std::size_t(next(t, offset)))) {
        // Only the stretch since the last hit is counted, so the text is not walked from its start
        // for every hit. In "caf\xC3\xA9 Baum Baum" the hits are at bytes 6 and 11, the indices
        // grow by 5 each time to 5 and 10, and the sum is 15.
        index += charsBetween(t, offset, int(at)); // the character index of each hit
        offset = int(at);
        sum += index;
    }
    return sum;
}

void IndexLoopOurs(benchmark::State& state) {
    const std::string& t = sampleText(std::size_t(state.range(0)));
    const String s(t.c_str());
    if (!paircheck::agreedAtSize(state, "IndexLoop",
                                 [&] { return paircheck::difference(indexLoopOurs(s), indexLoopPeer(t), "sums"); }))
        return;
    // The String is built before the loop, so only the walk is timed; DoNotOptimize keeps the
    // compiler from dropping a sum nobody reads.
    for (auto _ : state)
        benchmark::DoNotOptimize(indexLoopOurs(s));
}

void IndexLoopPeer(benchmark::State& state) {
    const std::string t = sampleText(std::size_t(state.range(0)));
    if (!paircheck::agreedAtSize(state, "IndexLoop", [&] {
            return paircheck::difference(indexLoopOurs(String(t.c_str())), indexLoopPeer(t), "sums");
        }))
        return;
    for (auto _ : state)
        benchmark::DoNotOptimize(indexLoopPeer(t));
}

void FindAllOurs(benchmark::State& state) {
    const std::string& t = sampleText(std::size_t(state.range(0)));
    const String s(t.c_str());
    if (!paircheck::agreedAtSize(state, "FindAll",
                                 [&] { return paircheck::difference(findAllOurs(s), findAllPeer(t), "index sums"); }))
        return;
    for (auto _ : state)
        benchmark::DoNotOptimize(findAllOurs(s));
}

void FindAllPeer(benchmark::State& state) {
    const std::string t = sampleText(std::size_t(state.range(0)));
    if (!paircheck::agreedAtSize(state, "FindAll", [&] {
            return paircheck::difference(findAllOurs(String(t.c_str())), findAllPeer(t), "index sums");
        }))
        return;
    for (auto _ : state)
        benchmark::DoNotOptimize(findAllPeer(t));
}

// The insert at three quarters of the text and the replace of 5 characters at nine tenths of the result.
const char* const Chunk = "\xC3\xA9t\xC3\xA9 "; // 4 characters, 6 bytes
// Dividing first keeps the product within int and never past length: 1003 gives 250 * 3 = 750.
int insertIndex(int length) {
    return length / 4 * 3;
}
int replaceIndex(int length) {
    return length / 10 * 9;
}

String insertReplaceOurs(const String& s, const String& chunk) {
    String copy(s);
    // Taken before the insertion and used for both positions, as the peer does with its length;
    // taking it again after the insert would move the replace and make the texts differ.
    const int length = s.getLength();
    copy.insert(unsigned(insertIndex(length)), chunk);
    copy.replace(unsigned(replaceIndex(length)), 5, chunk);
    return copy;
}

// A place in a text whose character index is known.
struct Place {
    // index counts characters and offset counts bytes.
    int index, offset;
};

// The offset of character target, walked from the nearest of the known places, forwards or backwards.
int offsetFromNearest(const std::string& t, std::initializer_list<Place> places, int target) {
    // The list must not be empty. On equal distances the place listed first is kept, as the
    // comparison is strict.
    Place from = *places.begin();
    for (const Place& p : places)
        if (std::abs(p.index - target) < std::abs(from.index - target))
            from = p;
    if (target >= from.index)
        return offsetOfIndex(t, from.offset, target - from.index);
    int offset = from.offset;
    // UTF-8 can be walked backwards one character at a time, which makes the end of the text a
    // useful starting place: with 1000 characters, index 750 is 250 steps from the end instead of
    // 750 from the start.
    for (int i = from.index; i > target; --i)
        offset = int(utf8::previous(t.data(), t.data() + offset) - t.data());
    return offset;
}

// The peer as a capable std::string user writes it: the character count known, each walk from the
// nearest known place (the start, the end, the insertion).
void insertReplacePeer(const std::string& t, int length, const std::string& chunk, int chunkChars, std::string& copy) {
    copy = t;
    const int first = insertIndex(length);
    // length must be the true character count of t, since it is paired with the byte size as the
    // place of the end.
    const int at = offsetFromNearest(copy, {{0, 0}, {length, int(copy.size())}}, first);
    copy.insert(std::size_t(at), chunk);
    const int second = replaceIndex(length);
    // The places describe the text after the insertion, so those behind it are shifted by the
    // chunk's characters and bytes. For length 1000 the target 900 lies 900, 150, 146 and 104
    // characters from them, and the walk goes back from the end at 1004.
    const int from = offsetFromNearest(
        copy,
        {{0, 0}, {first, at}, {first + chunkChars, at + int(chunk.size())}, {length + chunkChars, int(copy.size())}},
        second);
    // The unchecked walk stays inside the text for any length of at least 1, because the chunk has
    // added 4 characters: length 10 gives 9 + 5 = 14, exactly the new end.
    const int to = offsetOfIndex(copy, from, 5);
    // The five characters may take more than five bytes, hence the difference of offsets.
    copy.replace(std::size_t(from), std::size_t(to - from), chunk);
}

std::string compareInsertReplace(const std::string& t) {
    const String ours = insertReplaceOurs(String(t.c_str()), String(Chunk));
    std::string peer;
    insertReplacePeer(t, charCount(t), Chunk, charCount(Chunk), peer);
    // The view is given the byte length, since getLength() counts characters and would cut the
    // comparison short.
    return paircheck::difference(std::string_view(ours.getText(), std::size_t(ours.getByteLength())), peer);
}

void InsertReplaceOurs(benchmark::State& state) {
    const std::string& t = sampleText(std::size_t(state.range(0)));
    const String s(t.c_str());
    const String chunk(Chunk);
    if (!paircheck::agreedAtSize(state, "InsertReplace", [&] { return compareInsertReplace(t); }))
        return;
    for (auto _ : state) {
        String copy = insertReplaceOurs(s, chunk);
        benchmark::DoNotOptimize(copy.getText());
    }
}

void InsertReplacePeer(benchmark::State& state) {
    const std::string t = sampleText(std::size_t(state.range(0)));
    const std::string chunk = Chunk;
    // Counted outside the loop, so the peer's figure holds the copy and the two edits but no count
    // of the whole text.
    const int length = charCount(t), chunkChars = charCount(chunk);
    if (!paircheck::agreedAtSize(state, "InsertReplace", [&] { return compareInsertReplace(t); }))
        return;
    for (auto _ : state) {
        // A new string in each pass makes the peer allocate again, instead of reusing the capacity
        // left by the pass before.
        std::string copy;
        insertReplacePeer(t, length, chunk, chunkChars, copy);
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
        // A part ends at the first character boundary at or after step bytes, so it can run up to
        // 3 bytes over: with step 10, 9 bytes followed by a 4-byte emoji make 13. Once the text is
        // used up, the remaining parts are empty.
        while (end < int(t.size()) && end - offset < step)
            end = next(t, end);
        out.emplace_back(t, std::size_t(offset), std::size_t(end - offset));
        offset = end;
    }
    return out;
}

String appendOurs(const std::vector<std::string>& parts) {
    String s;
    for (const std::string& p : parts)
        s += p.c_str();
    return s;
}

std::string appendPeer(const std::vector<std::string>& parts, int& length) {
    std::string s;
    // Going through c_str() makes std::string find each part's length by its terminator, so both
    // sides are handed the same plain C strings.
    for (const std::string& p : parts)
        s += p.c_str();
    length = charCount(s); // String keeps its length in characters
    return s;
}

std::string compareAppend(const std::vector<std::string>& parts) {
    const String ours = appendOurs(parts);
    int length = 0;
    const std::string peer = appendPeer(parts, length);
    std::string d = paircheck::difference(std::string_view(ours.getText(), std::size_t(ours.getByteLength())), peer);
    // The character counts are compared only when the bytes agree; an empty result means no
    // difference.
    return d.empty() ? paircheck::difference(ours.getLength(), length, "character counts") : d;
}

void AppendOurs(benchmark::State& state) {
    const std::vector<std::string> parts = chunks(std::size_t(state.range(0)));
    if (!paircheck::agreedAtSize(state, "Append", [&] { return compareAppend(parts); }))
        return;
    // The parts are cut before the loop, while building and destroying the String both fall inside
    // the timing.
    for (auto _ : state)
        benchmark::DoNotOptimize(appendOurs(parts).getLength());
}

void AppendPeer(benchmark::State& state) {
    const std::vector<std::string> parts = chunks(std::size_t(state.range(0)));
    if (!paircheck::agreedAtSize(state, "Append", [&] { return compareAppend(parts); }))
        return;
    for (auto _ : state) {
        int length = 0;
        benchmark::DoNotOptimize(appendPeer(parts, length).size());
        // length is kept as well, or the compiler could leave out the character count that belongs
        // to the peer's work.
        benchmark::DoNotOptimize(length);
    }
}

// 1 << 20 is not above the limit in sampleText and 2 << 20 is, so each size has a text of its own.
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
    return runWithHostServices(argc, argv);
}
