#pragma once
// A figure beside a peer means something only when both sides produce the same result. Each pair computes
// both sides' outputs once, before either side is timed, and compares them here; a difference skips the
// benchmark with its description, and bench/pair.py fails the run for it.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>

namespace paircheck {

// compare gives "" when both sides agree, else what differs. It runs once per key (a pair and its input);
// the answer is kept for the other side and the later repetitions. False (and the benchmark skipped) on a
// difference.
inline bool agreed(benchmark::State& state, const std::string& key, const std::function<std::string()>& compare) {
    static std::map<std::string, std::string> answers;
    auto it = answers.find(key);
    if (it == answers.end())
        it = answers.emplace(key, compare()).first;
    if (it->second.empty())
        return true;
    state.SkipWithError(("the two sides' outputs differ: " + it->second).c_str());
    return false;
}

// agreed() for a pair whose input is chosen by the benchmark's argument: the key is the pair and the argument.
inline bool agreedAtSize(benchmark::State& state, const char* pair, const std::function<std::string()>& compare) {
    return agreed(state, std::string(pair) + "/" + std::to_string(state.range(0)), compare);
}

// What a check that tests many things in turn throws at the first that differs.
struct Differ : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A compare for agreed() made of such a check: "" when it returns, else what it threw.
inline std::function<std::string()> throwing(std::function<void()> check) {
    return [check = std::move(check)]() -> std::string {
        try {
            check();
            return "";
        } catch (const Differ& differ) {
            return differ.what();
        }
    };
}

// "" for equal byte strings, else their sizes and the first byte where they differ.
inline std::string difference(std::string_view ours, std::string_view peer, const char* what = "texts") {
    if (ours == peer)
        return "";
    std::size_t at = 0;
    while (at < ours.size() && at < peer.size() && ours[at] == peer[at])
        ++at;
    return std::string(what) + " of " + std::to_string(ours.size()) + " and " + std::to_string(peer.size()) +
           " bytes, first difference at byte " + std::to_string(at);
}

inline std::string difference(long long ours, long long peer, const char* what) {
    return ours == peer ? "" : std::string(what) + ": " + std::to_string(ours) + " against " + std::to_string(peer);
}

// A running FNV-1a hash of byte strings, for comparing large outputs without keeping them.
struct Digest {
    std::uint64_t value = 1469598103934665603ull;
    long long items = 0;
    void add(const char* bytes, std::size_t n) {
        for (std::size_t i = 0; i < n; ++i)
            value = (value ^ static_cast<unsigned char>(bytes[i])) * 1099511628211ull;
        value = (value ^ 0xFFu) * 1099511628211ull; // an item's end, so ("ab", "c") differs from ("a", "bc")
        ++items;
    }
    std::string differenceFrom(const Digest& peer, const char* what) const {
        if (items != peer.items)
            return difference(items, peer.items, what);
        return value == peer.value ? "" : std::string(what) + ": the same number, different contents";
    }
};

} // namespace paircheck
