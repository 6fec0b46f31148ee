// Parameter lists of 500 and 2,000 (lookup) or 500 and 1,000 (handles) parameters. Each figure is
// "<name>/kestrova/<count>" beside "<name>/peer/<count>"; both sides' results are compared once before
// either is timed (PairCheck.h).
//
// FindParameter: four lookups by name per iteration, of names early, in the middle and late in the list
// and of one it does not hold, in another letter case than the list's. Ours: ParameterList::findIndex.
// The peer: the names lower-cased beforehand in a std::vector<std::string>, the query lower-cased, then a
// linear scan comparing with ==.
//
// HandleRoundTrip: the list written to a new parameter handle and read back into a second list, the
// handle freed. For every 500 parameters, 20 real arrays of 100 x 100, 20 text arrays of 1,000 texts
// and single reals and texts. The peer copies the same doubles (memcpy) and UTF-16 texts
// (std::u16string) into one flat buffer and back out of it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "PairCheck.h"
#include "Src/Environment/HostServices.h"
#include "libraryparts/ParameterList.h"
#include "standin/MemoryAndUnicode.h"

namespace {

using namespace kestrova;

standin::BasicServices& services() {
    static standin::BasicServices* s = [] {
        auto* made = new standin::BasicServices();
        setHostServices(made->table());
        return made;
    }();
    return *s;
}

std::string nameOf(int i) {
    return "Part_" + std::to_string(i) + "_Width";
}

std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

std::vector<std::string> queries(int count) {
    std::vector<std::string> q;
    for (int i : {3, count / 2, count - 4})
        q.push_back("PART_" + std::to_string(i) + "_WIDTH");
    q.push_back("PART_X_WIDTH");
    return q;
}

ParameterList lookupList(int count) {
    ParameterList list;
    for (int i = 0; i < count; ++i)
        list.addParameter(new RealParameter(String(nameOf(i).c_str()), double(i)));
    return list;
}

// The peer's list: the names lower-cased once.
std::vector<std::string> lowerNames(int count) {
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i)
        names.push_back(lower(nameOf(i)));
    return names;
}

std::size_t peerFind(const std::vector<std::string>& names, const std::string& query) {
    const std::string folded = lower(query);
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i] == folded)
            return i;
    return std::size_t(ParameterList::NoPosition);
}

// Both sides find each query at the same position, and that is where the list holds the name.
std::string compareFind(int count) {
    const ParameterList list = lookupList(count);
    const std::vector<std::string> names = lowerNames(count);
    const std::vector<std::string> wanted = queries(count);
    const std::uint64_t expected[] = {3, std::uint64_t(count / 2), std::uint64_t(count - 4), ParameterList::NoPosition};
    for (std::size_t k = 0; k < wanted.size(); ++k) {
        const auto ours = (long long)list.findIndex(String(wanted[k].c_str()));
        const auto peer = (long long)peerFind(names, wanted[k]);
        const std::string what = "the position of " + wanted[k];
        std::string d = paircheck::difference(ours, peer, what.c_str());
        if (d.empty())
            d = paircheck::difference(ours, (long long)expected[k], (what + ", ours and the list's").c_str());
        if (!d.empty())
            return d;
    }
    return "";
}

void FindParameterOurs(benchmark::State& state) {
    services();
    const int count = int(state.range(0));
    if (!paircheck::agreedAtSize(state, "FindParameter", [&] { return compareFind(count); }))
        return;
    const ParameterList list = lookupList(count);
    std::vector<String> wanted;
    for (const std::string& q : queries(count))
        wanted.emplace_back(q.c_str());
    for (auto _ : state)
        for (const String& w : wanted)
            benchmark::DoNotOptimize(list.findIndex(w));
}

void FindParameterPeer(benchmark::State& state) {
    services();
    const int count = int(state.range(0));
    if (!paircheck::agreedAtSize(state, "FindParameter", [&] { return compareFind(count); }))
        return;
    const std::vector<std::string> names = lowerNames(count);
    const std::vector<std::string> wanted = queries(count);
    for (auto _ : state)
        for (const std::string& w : wanted)
            benchmark::DoNotOptimize(peerFind(names, w));
}

// The content of the round trip, shared by both sides.
struct Content {
    std::vector<std::vector<double>> arrays;        // 100 x 100 each
    std::vector<std::vector<std::u16string>> texts; // 1,000 each
    std::vector<double> reals;
    std::vector<std::u16string> singleTexts;
};

std::u16string word(int i) {
    std::string s = "text " + std::to_string(i * 7919 % 100003);
    return std::u16string(s.begin(), s.end());
}

Content content(int count) {
    Content c;
    const int blocks = count / 500;
    for (int b = 0; b < blocks * 20; ++b) {
        std::vector<double> a(100 * 100);
        for (std::size_t i = 0; i < a.size(); ++i)
            a[i] = double(b) + double(i) * 0.001;
        c.arrays.push_back(std::move(a));
        std::vector<std::u16string> t;
        for (int i = 0; i < 1000; ++i)
            t.push_back(word(b * 1000 + i));
        c.texts.push_back(std::move(t));
    }
    for (int i = 0; i < count - blocks * 40; ++i) {
        c.reals.push_back(i * 0.5);
        c.singleTexts.push_back(word(i));
    }
    return c;
}

String toString(const std::u16string& units) {
    std::string narrow(units.begin(), units.end());
    return String(narrow.c_str());
}

ParameterList listOf(const Content& c) {
    ParameterList list;
    int n = 0;
    for (const auto& a : c.arrays) {
        auto* p = new RealParameter(String(nameOf(n++).c_str()), String("array"), 0.0, 0, 100, 100, true);
        for (std::size_t i = 0; i < a.size(); ++i)
            p->putValue(a[i], i / 100, i % 100);
        list.addParameter(p);
    }
    for (const auto& t : c.texts) {
        auto* p = new StringParameter(String(nameOf(n++).c_str()), String("texts"), String(), 0, 1000, 1, true);
        for (std::size_t i = 0; i < t.size(); ++i)
            p->putValue(toString(t[i]), i, 0);
        list.addParameter(p);
    }
    for (std::size_t i = 0; i < c.reals.size(); ++i) {
        if (i % 2 == 0)
            list.addParameter(new RealParameter(String(nameOf(n++).c_str()), c.reals[i]));
        else
            list.addParameter(new StringParameter(String(nameOf(n++).c_str()), toString(c.singleTexts[i])));
    }
    return list;
}

bool equalLists(const ParameterList& a, const ParameterList& b) {
    if (a.getCount() != b.getCount())
        return false;
    for (std::uint64_t i = 0; i < a.getCount(); ++i)
        if (!a.getParameter(i)->isEqual(*b.getParameter(i)))
            return false;
    return true;
}

// Our round trip: the list written to a new handle, read back into back, the handle freed.
bool ourRoundTrip(const ParameterList& list, ParameterList& back) {
    char** handle = nullptr;
    const bool done = list.writeToHandle(&handle) && back.readFromHandle(handle);
    freeParameterHandle(&handle);
    return done;
}

// The peer's copy through one flat buffer: every double and every text with its 0 unit.
Content peerRoundTrip(const Content& c, std::vector<char>& flat) {
    std::size_t bytes = 0;
    for (const auto& a : c.arrays)
        bytes += a.size() * sizeof(double);
    for (const auto& t : c.texts)
        for (const auto& s : t)
            bytes += (s.size() + 1) * 2;
    bytes += c.reals.size() * sizeof(double);
    for (const auto& s : c.singleTexts)
        bytes += (s.size() + 1) * 2;
    flat.resize(bytes);
    char* out = flat.data();
    auto putUnits = [&out](const std::u16string& s) {
        std::memcpy(out, s.c_str(), (s.size() + 1) * 2);
        out += (s.size() + 1) * 2;
    };
    for (const auto& a : c.arrays) {
        std::memcpy(out, a.data(), a.size() * sizeof(double));
        out += a.size() * sizeof(double);
    }
    for (const auto& t : c.texts)
        for (const auto& s : t)
            putUnits(s);
    std::memcpy(out, c.reals.data(), c.reals.size() * sizeof(double));
    out += c.reals.size() * sizeof(double);
    for (const auto& s : c.singleTexts)
        putUnits(s);

    Content back;
    const char* in = flat.data();
    auto getUnits = [&in]() {
        std::u16string s(reinterpret_cast<const char16_t*>(in));
        in += (s.size() + 1) * 2;
        return s;
    };
    for (const auto& a : c.arrays) {
        std::vector<double> copy(a.size());
        std::memcpy(copy.data(), in, a.size() * sizeof(double));
        in += a.size() * sizeof(double);
        back.arrays.push_back(std::move(copy));
    }
    for (const auto& t : c.texts) {
        std::vector<std::u16string> copy;
        copy.reserve(t.size());
        for (std::size_t i = 0; i < t.size(); ++i)
            copy.push_back(getUnits());
        back.texts.push_back(std::move(copy));
    }
    back.reals.resize(c.reals.size());
    std::memcpy(back.reals.data(), in, c.reals.size() * sizeof(double));
    in += c.reals.size() * sizeof(double);
    for (std::size_t i = 0; i < c.singleTexts.size(); ++i)
        back.singleTexts.push_back(getUnits());
    return back;
}

// Both sides' copies hold the content: the peer's copy equals it, and the list we read back equals the
// list made of the peer's copy and the list written.
std::string compareRoundTrip(int count) {
    const Content c = content(count);
    const ParameterList list = listOf(c);
    ParameterList ours;
    if (!ourRoundTrip(list, ours))
        return "our list did not go through a handle";
    std::vector<char> flat;
    const Content copy = peerRoundTrip(c, flat);
    if (copy.arrays != c.arrays || copy.texts != c.texts || copy.reals != c.reals || copy.singleTexts != c.singleTexts)
        return "the peer's copy differs from the content";
    const ParameterList peer = listOf(copy);
    if (!equalLists(ours, peer))
        return "the list read back differs from the peer's copy";
    if (!equalLists(ours, list))
        return "the list read back differs from the list written";
    return "";
}

void HandleRoundTripOurs(benchmark::State& state) {
    services();
    const int count = int(state.range(0));
    if (!paircheck::agreedAtSize(state, "HandleRoundTrip", [&] { return compareRoundTrip(count); }))
        return;
    const ParameterList list = listOf(content(count));
    for (auto _ : state) {
        ParameterList back;
        ourRoundTrip(list, back);
        benchmark::DoNotOptimize(back.getCount());
    }
    if (services().memory().liveBlocks() != 0)
        state.SkipWithError("host blocks left allocated");
}

void HandleRoundTripPeer(benchmark::State& state) {
    services();
    const int count = int(state.range(0));
    if (!paircheck::agreedAtSize(state, "HandleRoundTrip", [&] { return compareRoundTrip(count); }))
        return;
    const Content c = content(count);
    for (auto _ : state) {
        std::vector<char> buffer;
        const Content back = peerRoundTrip(c, buffer);
        benchmark::DoNotOptimize(back.arrays.data());
    }
}

} // namespace

BENCHMARK(FindParameterOurs)->Name("FindParameter/kestrova")->Arg(500)->Arg(2000);
BENCHMARK(FindParameterPeer)->Name("FindParameter/peer")->Arg(500)->Arg(2000);
BENCHMARK(HandleRoundTripOurs)->Name("HandleRoundTrip/kestrova")->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(HandleRoundTripPeer)->Name("HandleRoundTrip/peer")->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
