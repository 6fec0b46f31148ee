// The user-database template against plain standard containers, in the stand-in host with its call log
// switched off:
// - Merge/<side>/<N>: an import copy of a database of N records made and merged into one of N records;
//   half the incoming keys are new, and a third of the new records carry a stored name (so they get
//   numbered names). Of the known keys, every other incoming record is newer and replaces the stored
//   one. The peer clones the same incoming records into a std::map by key, with one std::unordered_map
//   name lookup per record in a table of the stored names that it builds for the merge (as the database
//   builds its index). Both sides' copies are timed.
// - Sorted/<side>/<N>: getSortedRecords of N records against the peer's std::stable_sort of the same
//   (key, record) pairs by their names, each lower-cased once beforehand: plain-ASCII names byte by byte,
//   others with the same host case mapping.
// Each pair is checked once before it is timed: the merge gives the peer's entry count and numbers every
// clash, the sort gives the peer's order; a difference skips the pair with what differs.
#include <benchmark/benchmark.h>

#include "PairCheck.h"
#include "Src/Environment/HostServices.h"
#include "presets/tests/TestDatabase.h"
#include "standin/Host.h"
#include "standin/TestAddon.h"

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

using namespace presetstest;
using Pair = TestDatabase::Pair;

hostapi::Result install(hostapi::ServiceTable* table) {
    kestrova::setHostServices(table);
    return 0;
}

// One stand-in host for the run, with a bare add-on that has the framework's texts, and no call log.
void startHost() {
    static standin::Host* host = [] {
        auto* h = new standin::Host();
        static standin::ResourceBuilder resources;
        resources.strings(32703, {"Missing ", "Untitled"});
        standin::loadBareAddon(*h, "bench", resources.module(), &install);
        h->log().setEnabled(false);
        return h;
    }();
    (void)host;
}

[[noreturn]] void fail(const char* what) {
    throw paircheck::Differ(what);
}

Guid keyOf(std::uint64_t n) {
    hostapi::Guid g;
    g.high = 0x1000000000000000ull + (n * 0x9E3779B97F4A7C15ull >> 8);
    g.low = n;
    return Guid(g);
}

std::string nameOf(const char* stem, std::size_t i) {
    return std::string(stem) + std::to_string(i);
}

struct MergeData {
    TestDatabase stored;
    TestDatabase incoming;
    std::size_t clashes = 0;
};

const MergeData& mergeData(std::size_t n) {
    static std::map<std::size_t, std::unique_ptr<MergeData>> cache;
    auto& data = cache[n];
    if (data)
        return *data;
    data = std::make_unique<MergeData>();
    DateTime early, late;
    early.set(2020, 1, 1, 0, 0, 0);
    late.set(2021, 1, 1, 0, 0, 0);
    for (std::size_t i = 0; i < n; ++i) {
        auto record = std::make_shared<TestRecord>(String(nameOf("Note ", i).c_str()));
        record->text = "stored";
        record->setEditTime(early);
        data->stored.getRecords().put(keyOf(i), record);
    }
    for (std::size_t i = 0; i < n; ++i) {
        const bool known = i % 2 == 0;
        std::string name;
        if (known) {
            name = nameOf("Note ", i);
        } else if (i % 6 == 1) {
            name = nameOf("Note ", (i * 7) % n);
            ++data->clashes;
        } else {
            name = nameOf("Detail ", i);
        }
        auto record = std::make_shared<TestRecord>(String(name.c_str()));
        record->text = "incoming";
        record->setEditTime(known && i % 4 == 0 ? late : early);
        data->incoming.getRecords().put(keyOf(known ? i : n + i), record);
    }
    return *data;
}

// The peer: the stored map, a table of its names built for the merge, and the incoming records cloned
// into the map by key.
struct PeerMerge {
    std::map<Guid, std::shared_ptr<TestRecord>> records;
    std::unordered_map<std::string, Guid> names;
    std::size_t clashes = 0;

    void run(const TestDatabase& incoming) {
        names.reserve(records.size());
        for (const auto& entry : records)
            names.emplace(std::string(userdb::bytesOf(entry.second->getRecordName())), entry.first);
        for (const auto& entry : incoming.getRecords()) {
            auto copy = std::shared_ptr<TestRecord>(entry.second->clone());
            const std::string_view name = userdb::bytesOf(copy->getRecordName());
            auto found = names.find(std::string(name));
            if (found != names.end() && !(found->second == entry.first))
                ++clashes;
            records.insert_or_assign(entry.first, std::move(copy));
        }
    }
};

PeerMerge peerOf(const MergeData& data) {
    PeerMerge peer;
    for (const auto& entry : data.stored.getRecords())
        peer.records.emplace(entry.first, entry.second);
    return peer;
}

void checkMerge(const MergeData& data) {
    TestDatabase target(data.stored);
    std::unique_ptr<TestDatabase> incoming(data.incoming.copyFiltered(nullptr));
    PackageList list;
    target.merge(*incoming, list);
    PeerMerge peer = peerOf(data);
    peer.run(data.incoming);
    if (target.size() != peer.records.size())
        fail("the merge holds another number of entries than the peer");
    if (peer.clashes != data.clashes)
        fail("the peer found another number of clashes");
    std::unordered_map<std::string, int> seen;
    for (const auto& entry : target.getRecords()) {
        if (++seen[std::string(userdb::bytesOf(entry.second->getRecordName()))] > 1)
            fail("the merge left two records with one name");
    }
}

void Merge(benchmark::State& state, bool ours) {
    startHost();
    const std::size_t n = static_cast<std::size_t>(state.range(0));
    const MergeData& data = mergeData(n);
    if (!paircheck::agreedAtSize(state, "Merge", paircheck::throwing([&data] { checkMerge(data); })))
        return;
    for (auto _ : state) {
        state.PauseTiming();
        if (ours) {
            // The import copy is timed, as the peer's clones are.
            auto target = std::make_unique<TestDatabase>(data.stored);
            PackageList list;
            state.ResumeTiming();
            std::unique_ptr<TestDatabase> incoming(data.incoming.copyFiltered(nullptr));
            target->merge(*incoming, list);
            benchmark::DoNotOptimize(target->size());
            state.PauseTiming();
            target.reset();
            incoming.reset();
        } else {
            auto peer = std::make_unique<PeerMerge>(peerOf(data));
            state.ResumeTiming();
            peer->run(data.incoming);
            benchmark::DoNotOptimize(peer->records.size());
            state.PauseTiming();
            peer.reset();
        }
        state.ResumeTiming();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * n));
}

const TestDatabase& sortData(std::size_t n) {
    static std::map<std::size_t, std::unique_ptr<TestDatabase>> cache;
    auto& db = cache[n];
    if (db)
        return *db;
    db = std::make_unique<TestDatabase>();
    const char* const stems[] = {"Wall ", "wall ", "Door ", "DOOR ", "Window ", "Roof ", "Stair ", "\xC3\x89tage "};
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t r = (i * 2654435761u) % n;
        auto record = std::make_shared<TestRecord>(String(nameOf(stems[r % 8], r / 8 % 5000).c_str()));
        db->getRecords().put(keyOf(i), record);
    }
    return *db;
}

// A plain-ASCII name lower-cased byte by byte, any other through the host's case mapping.
String peerLower(const String& name) {
    std::string bytes(userdb::bytesOf(name));
    for (char& c : bytes) {
        if (static_cast<unsigned char>(c) >= 0x80)
            return name.toLower();
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    }
    return String(bytes.data(), static_cast<int>(bytes.size()));
}

std::vector<Pair> peerSort(const TestDatabase& db) {
    struct Item {
        String lower;
        Pair pair;
    };
    std::vector<Item> items;
    items.reserve(db.size());
    for (const auto& entry : db.getRecords())
        items.push_back({peerLower(entry.second->getRecordName()), Pair(entry.first, entry.second)});
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.lower < b.lower; });
    std::vector<Pair> pairs;
    pairs.reserve(items.size());
    for (Item& item : items)
        pairs.push_back(std::move(item.pair));
    return pairs;
}

void Sorted(benchmark::State& state, bool ours) {
    startHost();
    const std::size_t n = static_cast<std::size_t>(state.range(0));
    const TestDatabase& db = sortData(n);
    if (!paircheck::agreedAtSize(state, "Sorted", [&db] {
            return *db.getSortedRecords() == peerSort(db) ? "" : "the sorted records differ from the peer's order";
        }))
        return;
    for (auto _ : state) {
        if (ours)
            benchmark::DoNotOptimize(db.getSortedRecords());
        else
            benchmark::DoNotOptimize(peerSort(db));
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * n));
}

} // namespace

BENCHMARK_CAPTURE(Merge, kestrova, true)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Merge, peer, false)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Sorted, kestrova, true)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Sorted, peer, false)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
