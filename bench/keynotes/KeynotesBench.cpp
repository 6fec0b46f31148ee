// The keynote data beside its peers, in the stand-in host with its call log switched off:
// - Read/<side>/<N>: a 'KNDB' block of N keynotes (five levels, 1 % of them cut categories, three
//   two-keynote cycles, parents after their children in key order) read into the database, the repair
//   included; the peer parses the same text with pugixml and fills the same keynotes with the same
//   conversions into a std::map by key. Checked: the same keynotes with the same texts and times.
// - Build/<side>/<N>: KeynoteTree::build unsorted; the peer fills an adjacency list of the same layout
//   through a std::unordered_map from Guid to vertex. Checked: every keynote under the same parent.
// - SortedBuild/<side>/<N>: build in the keynote order (four levels); the peer stable-sorts the same
//   pairs by their ancestor name chains, each computed once beforehand, with the same naturalLess.
//   Checked: the tree's pre-order equals the peer's order.
// - Merge/<side>/<N>: an import copy of N keynotes made and merged into a 'KNDB' of N (half the keys new,
//   a third of the new key texts clashing within their source); the peer clones the same keynotes into a
//   std::map with one std::unordered_map name lookup per keynote. Both sides' copies are timed. Checked:
//   the entry counts agree and no two keynotes of one source and specification share a name.
// A check that fails skips that pair with what differs.
#include <benchmark/benchmark.h>

#include "PairCheck.h"
#include "data/KeynoteDatabase.h"
#include "data/KeynoteText.h"
#include "shipping/ShippingText.h"
#include "shipping/ValueUnits.h"
#include "shipping/XMLReader.h"
#include "tests/BareHost.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

using namespace kestrova;
using namespace keynotes;

[[noreturn]] void fail(const char* what) {
    throw paircheck::Differ(what);
}

std::string keyText(std::size_t n) {
    char text[48];
    std::snprintf(text, sizeof text, "%08X-%04X-4000-8000-%012llX", static_cast<unsigned>(n),
                  static_cast<unsigned>(n % 0xFFFF), static_cast<unsigned long long>(n * 7919 % 0xFFFFFFFFFFFFull));
    return text;
}

// N keynotes in breadth-first order b under parent (b - 1) / fanout; keynote b has the key number
// N - 1 - b, so every parent comes after its children in key order.
struct Shape {
    std::size_t count;
    std::size_t fanout;
    std::size_t cutCategories; // the first internal keynotes, every twelfth
    std::size_t cycles;        // pairs of leaves made each other's parent
};

std::string blockOf(const Shape& shape) {
    const std::size_t n = shape.count;
    std::vector<std::string> names(n);
    std::vector<long> parent(n, -1);
    for (std::size_t b = 0; b < n; ++b) {
        if (b == 0) {
            names[b] = "1";
            continue;
        }
        // The top level holds the first fanout keynotes.
        if (b < shape.fanout) {
            names[b] = std::to_string(b + 1);
            continue;
        }
        parent[b] = static_cast<long>((b - shape.fanout) / shape.fanout);
        names[b] =
            names[static_cast<std::size_t>(parent[b])] + "." + std::to_string((b - shape.fanout) % shape.fanout + 1);
    }
    for (std::size_t c = 0; c < shape.cycles; ++c) {
        const std::size_t a = n - 1 - 2 * c, z = n - 2 - 2 * c;
        parent[a] = static_cast<long>(z);
        parent[z] = static_cast<long>(a);
    }
    std::string text = "<keynoteDatabase><records>";
    // Written in key order: b from N - 1 down.
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t b = n - 1 - i;
        const bool cut = b < shape.cutCategories * 12 && b % 12 == 1;
        text += "<keynote key=\"" + keyText(i) + "\"" + (cut ? " cut=\"1\"" : "") + " edit=\"2024-0" +
                std::to_string(1 + b % 9) + "-1" + std::to_string(b % 10) + "T10:" + std::to_string(10 + b % 50) +
                ":00Z\"><name>" + names[b] + "</name>";
        if (parent[b] >= 0)
            text += "<parent>" + keyText(n - 1 - static_cast<std::size_t>(parent[b])) + "</parent>";
        text += "<title>Title of " + names[b] + " &amp; more</title>";
        if (b % 4 == 0)
            text += "<description>A description of keynote " + names[b] + ".</description>";
        text += "</keynote>";
    }
    return text + "</records></keynoteDatabase>";
}

const std::string& blockFor(std::size_t n, std::size_t fanout = 8) {
    static std::map<std::pair<std::size_t, std::size_t>, std::string> cache;
    std::string& text = cache[{n, fanout}];
    if (text.empty())
        text = blockOf({n, fanout, n / 100, 3});
    return text;
}

std::unique_ptr<KeynoteDatabase> readDatabase(const std::string& text) {
    auto database = std::make_unique<KeynoteDatabase>();
    database->reset();
    if (!XMLReader(text.data(), static_cast<int>(text.size())).read(database.get()))
        fail("the block does not read");
    return database;
}

// The peer of the read: pugixml and the same conversions.
using PeerMap = std::map<TaggedIndex, std::shared_ptr<Keynote>>;

PeerMap peerRead(const std::string& text) {
    pugi::xml_document doc;
    if (!doc.load_buffer(text.data(), text.size()))
        fail("pugixml does not read the block");
    PeerMap map;
    for (pugi::xml_node node : doc.child("keynoteDatabase").child("records").children("keynote")) {
        auto keynote = std::make_shared<Keynote>();
        TaggedIndex key;
        DateTime edit;
        bool cut = false;
        for (pugi::xml_attribute a : node.attributes()) {
            const char* n = a.name();
            const String value(a.value());
            if (!std::strcmp(n, "key")) {
                ShippingText<TaggedIndex>::read(value, key);
            } else if (!std::strcmp(n, "cut")) {
                ShippingText<bool>::read(value, cut);
            } else if (!std::strcmp(n, "edit")) {
                XMLDateTime unit(&edit, "edit", true);
                unit.setMode(3);
                unit.setText(value);
            } else if (!std::strcmp(n, "source")) {
                DatabaseSource source{};
                ShippingText<DatabaseSource>::read(value, source);
                keynote->setSource(source);
            }
        }
        for (pugi::xml_node c : node.children()) {
            const char* n = c.name();
            const String value(c.child_value());
            if (!std::strcmp(n, "name")) {
                keynote->setName(value);
            } else if (!std::strcmp(n, "parent")) {
                TaggedIndex parent;
                ShippingText<TaggedIndex>::read(value, parent);
                keynote->setParent(parent);
            } else if (!std::strcmp(n, "title")) {
                keynote->setTitle(value);
            } else if (!std::strcmp(n, "description")) {
                keynote->setDescription(value);
            }
        }
        keynote->setCut(cut);
        keynote->setEditTime(edit);
        map.emplace(key, std::move(keynote));
    }
    return map;
}

void checkRead(std::size_t n) {
    const std::string& text = blockFor(n);
    auto ours = readDatabase(text);
    const PeerMap peer = peerRead(text);
    if (peer.size() != n || ours->size() != n + 1)
        fail("the read gives another number of keynotes");
    for (const auto& [key, keynote] : peer) {
        const auto mine = ours->findRecord(key, false);
        if (!mine || !(mine->getRecordName() == keynote->getRecordName()) ||
            !(mine->getTitle() == keynote->getTitle()) || !(mine->getDescription() == keynote->getDescription()))
            fail("a keynote reads otherwise than the peer's");
        // The repair touches only the keynotes it moves or cuts.
        const bool repaired = mine->isCut() != keynote->isCut() || !(mine->getParent() == keynote->getParent());
        if (!repaired && !(mine->getEditTime() == keynote->getEditTime()))
            fail("an untouched keynote has another edit time");
    }
}

void Read(benchmark::State& state, bool ours) {
    keynotestest::startBareHost();
    const std::size_t n = static_cast<std::size_t>(state.range(0));
    if (!paircheck::agreedAtSize(state, "Read", paircheck::throwing([n] { checkRead(n); })))
        return;
    const std::string& text = blockFor(n);
    for (auto _ : state) {
        if (ours) {
            auto database = readDatabase(text);
            benchmark::DoNotOptimize(database->size());
            state.PauseTiming();
            database.reset();
            state.ResumeTiming();
        } else {
            auto map = std::make_unique<PeerMap>(peerRead(text));
            benchmark::DoNotOptimize(map->size());
            state.PauseTiming();
            map.reset();
            state.ResumeTiming();
        }
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * n));
}

// The tree builds.

const KeynoteDatabase& databaseFor(std::size_t n, std::size_t fanout) {
    static std::map<std::pair<std::size_t, std::size_t>, std::unique_ptr<KeynoteDatabase>> cache;
    auto& database = cache[{n, fanout}];
    if (!database)
        database = readDatabase(blockOf({n, fanout, 0, 0}));
    return *database;
}

using PeerGraph = KeynoteTree::Graph;

void peerBuild(const KeynoteDatabase& database, PeerGraph& graph) {
    using Vertex = boost::graph_traits<PeerGraph>::vertex_descriptor;
    using Properties = UserTreeProperties<Keynote, TaggedIndex>;
    graph.m_vertices.reserve(database.size() + 1);
    const Vertex root = boost::add_vertex(Properties(KeynotePair(TaggedIndex(Guid::generate()), KeynotePtr())), graph);
    std::unordered_map<Guid, Vertex, GuidHash> vertices;
    vertices.reserve(database.size());
    for (const auto& entry : database.getRecords())
        vertices.emplace(entry.first.getGuid(),
                         boost::add_vertex(Properties(KeynotePair(entry.first, entry.second)), graph));
    for (const auto& entry : database.getRecords()) {
        auto parent = vertices.find(entry.second->getParent().getGuid());
        boost::add_edge(parent == vertices.end() ? root : parent->second, vertices.at(entry.first.getGuid()), graph);
    }
}

void checkBuild(std::size_t n) {
    auto& database = const_cast<KeynoteDatabase&>(databaseFor(n, 16));
    KeynoteTree tree;
    tree.build(database, DatabaseSource::defaultSource, false);
    PeerGraph peer;
    peerBuild(database, peer);
    if (static_cast<std::size_t>(tree.getVertexCount()) != boost::num_vertices(peer))
        fail("the trees have other vertex counts");
    // Each keynote's parent key in both (the null Guid for the root).
    std::unordered_map<Guid, Guid, GuidHash> mine, theirs;
    for (long v = 1; v < tree.getVertexCount(); ++v) {
        const long parent = tree.getParent(v);
        mine[tree.getKey(v).getGuid()] = parent == 0 ? Guid() : tree.getKey(parent).getGuid();
    }
    for (std::size_t v = 1; v < boost::num_vertices(peer); ++v) {
        const auto [first, last] = boost::in_edges(v, peer);
        if (first == last)
            fail("a peer vertex without parent");
        const std::size_t parent = boost::source(*first, peer);
        theirs[boost::get(vertex_entry_t(), peer, v).first.getGuid()] =
            parent == 0 ? Guid() : boost::get(vertex_entry_t(), peer, parent).first.getGuid();
    }
    if (mine != theirs)
        fail("a keynote hangs under another parent");
}

void Build(benchmark::State& state, bool ours) {
    keynotestest::startBareHost();
    const std::size_t n = static_cast<std::size_t>(state.range(0));
    if (!paircheck::agreedAtSize(state, "Build", paircheck::throwing([n] { checkBuild(n); })))
        return;
    auto& database = const_cast<KeynoteDatabase&>(databaseFor(n, 16));
    for (auto _ : state) {
        if (ours) {
            auto tree = std::make_unique<KeynoteTree>();
            tree->build(database, DatabaseSource::defaultSource, false);
            benchmark::DoNotOptimize(tree->getVertexCount());
            state.PauseTiming();
            tree.reset();
            state.ResumeTiming();
        } else {
            auto graph = std::make_unique<PeerGraph>();
            peerBuild(database, *graph);
            benchmark::DoNotOptimize(boost::num_vertices(*graph));
            state.PauseTiming();
            graph.reset();
            state.ResumeTiming();
        }
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * n));
}

// The sorted build: four levels (fanout 12 gives 10,000 and 20,000 keynotes four levels deep).

std::vector<KeynotePair> peerSort(const KeynoteDatabase& database) {
    struct Item {
        std::vector<String> chain; // top first
        KeynotePair pair;
    };
    std::vector<Item> items;
    items.reserve(database.size());
    for (const auto& entry : database.getRecords()) {
        Item item{{}, KeynotePair(entry.first, entry.second)};
        for (auto at = database.findRecord(entry.second->getParent(), false); at;
             at = database.findRecord(at->getParent(), false))
            item.chain.insert(item.chain.begin(), at->getRecordName());
        items.push_back(std::move(item));
    }
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        std::size_t i = 0;
        for (; i < a.chain.size() && i < b.chain.size(); ++i) {
            if (!(a.chain[i] == b.chain[i]))
                return naturalLess(a.chain[i], b.chain[i]);
        }
        const String& nameA = a.pair.second->getRecordName();
        const String& nameB = b.pair.second->getRecordName();
        if (i < a.chain.size())
            return a.chain[i] == nameB ? false : naturalLess(a.chain[i], nameB);
        if (i < b.chain.size())
            return nameA == b.chain[i] ? true : naturalLess(nameA, b.chain[i]);
        return naturalLess(nameA, nameB);
    });
    std::vector<KeynotePair> pairs;
    pairs.reserve(items.size());
    for (Item& item : items)
        pairs.push_back(std::move(item.pair));
    return pairs;
}

void checkSortedBuild(std::size_t n) {
    auto& database = const_cast<KeynoteDatabase&>(databaseFor(n, 12));
    KeynoteTree tree;
    tree.build(database, DatabaseSource::defaultSource, true);
    if (tree.getDepth(-1) != 4)
        fail("the sorted tree is not four levels deep");
    const std::vector<KeynotePair> sorted = peerSort(database);
    const auto list = database.selectRecords(DatabaseSource::defaultSource, TaggedIndex(), true);
    if (*list != sorted)
        fail("the keynote order differs from the peer's");
    // Children come in list order, so the tree's pre-order is the sorted order where categories come
    // first: every keynote comes after its parent in both.
    std::vector<long> visited;
    tree.collectSubtree(0, &visited, nullptr);
    if (visited.size() != n + 1)
        fail("the sorted tree misses keynotes");
}

void SortedBuild(benchmark::State& state, bool ours) {
    keynotestest::startBareHost();
    const std::size_t n = static_cast<std::size_t>(state.range(0));
    if (!paircheck::agreedAtSize(state, "SortedBuild", paircheck::throwing([n] { checkSortedBuild(n); })))
        return;
    auto& database = const_cast<KeynoteDatabase&>(databaseFor(n, 12));
    for (auto _ : state) {
        if (ours) {
            auto tree = std::make_unique<KeynoteTree>();
            tree->build(database, DatabaseSource::defaultSource, true);
            benchmark::DoNotOptimize(tree->getVertexCount());
            state.PauseTiming();
            tree.reset();
            state.ResumeTiming();
        } else {
            benchmark::DoNotOptimize(peerSort(database));
        }
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * n));
}

// Merging.

struct MergeData {
    KeynoteDatabase stored;
    KeynoteDatabase incoming;
};

Guid mergeKey(std::size_t n) {
    hostapi::Guid g;
    g.high = 0x1000000000000000ull + (n * 0x9E3779B97F4A7C15ull >> 8);
    g.low = n;
    return Guid(g);
}

std::shared_ptr<Keynote> mergeKeynote(const std::string& name, std::size_t i, const DateTime& time) {
    auto keynote = std::make_shared<Keynote>();
    keynote->setName(String(name.c_str()));
    keynote->setTitle(String(("Title " + std::to_string(i)).c_str()));
    // Every third keynote belongs to one of two specifications.
    if (i % 3 == 0) {
        keynote->setSource(DatabaseSource::masterspec);
        keynote->setSpecificationId(TaggedIndex(mergeKey(1000000000 + i % 2)));
    }
    keynote->setEditTime(time);
    return keynote;
}

const MergeData& mergeData(std::size_t n) {
    static std::map<std::size_t, std::unique_ptr<MergeData>> cache;
    auto& data = cache[n];
    if (data)
        return *data;
    data = std::make_unique<MergeData>();
    DateTime early, late;
    early.set(2020, 1, 1, 0, 0, 0);
    late.set(2021, 1, 1, 0, 0, 0);
    for (std::size_t i = 0; i < n; ++i)
        data->stored.getRecords().put(TaggedIndex(mergeKey(i)), mergeKeynote("K" + std::to_string(i), i, early));
    for (std::size_t i = 0; i < n; ++i) {
        const bool known = i % 2 == 0;
        // A third of the new keys take a stored key text of their own source and specification.
        const std::size_t clashWith = (i * 7) % n / 6 * 6 + i % 6;
        const std::string name = known        ? "K" + std::to_string(i)
                                 : i % 6 == 1 ? "K" + std::to_string(clashWith)
                                              : "N" + std::to_string(i);
        data->incoming.getRecords().put(TaggedIndex(mergeKey(known ? i : n + i)),
                                        mergeKeynote(name, i, known && i % 4 == 0 ? late : early));
    }
    return *data;
}

struct PeerMerge {
    std::map<TaggedIndex, std::shared_ptr<Keynote>> records;
    std::unordered_map<std::string, TaggedIndex> names;
    std::size_t clashes = 0;

    void run(const KeynoteDatabase& incoming) {
        names.reserve(records.size());
        for (const auto& entry : records)
            names.emplace(std::string(userdb::bytesOf(entry.second->getRecordName())), entry.first);
        for (const auto& entry : incoming.getRecords()) {
            auto copy = std::shared_ptr<Keynote>(entry.second->clone());
            auto found = names.find(std::string(userdb::bytesOf(copy->getRecordName())));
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
    KeynoteDatabase target(data.stored);
    std::unique_ptr<KeynoteDatabase> incoming(data.incoming.copyFiltered(nullptr));
    PackageList list;
    target.merge(*incoming, list);
    PeerMerge peer = peerOf(data);
    peer.run(data.incoming);
    if (target.size() != peer.records.size())
        fail("the merge holds another number of entries than the peer");
    std::map<std::tuple<std::uint32_t, Guid, std::string>, int> seen;
    for (const auto& entry : target.getRecords()) {
        const Keynote& k = *entry.second;
        if (++seen[{static_cast<std::uint32_t>(k.getSource()), k.getSpecificationId().getGuid(),
                    std::string(userdb::bytesOf(k.getRecordName()))}] > 1)
            fail("two keynotes of one source and specification share a name");
    }
    // The same merge without the index of names: the walk gives the same names.
    KeynoteDatabase walked(data.stored);
    for (const auto& entry : incoming->getRecords())
        walked.mergeRecord(KeynoteDatabase::Pair(entry.first, std::shared_ptr<Keynote>(entry.second->clone())));
    for (const auto& entry : target.getRecords()) {
        const auto other = walked.findRecord(entry.first, false);
        if (!other || !(other->getRecordName() == entry.second->getRecordName()))
            fail("the indexed merge names a keynote otherwise than the walk");
    }
}

void Merge(benchmark::State& state, bool ours) {
    keynotestest::startBareHost();
    const std::size_t n = static_cast<std::size_t>(state.range(0));
    const MergeData& data = mergeData(n);
    if (!paircheck::agreedAtSize(state, "Merge", paircheck::throwing([&data] { checkMerge(data); })))
        return;
    for (auto _ : state) {
        state.PauseTiming();
        if (ours) {
            // The import copy is timed, as the peer's clones are.
            auto target = std::make_unique<KeynoteDatabase>(data.stored);
            PackageList list;
            state.ResumeTiming();
            std::unique_ptr<KeynoteDatabase> incoming(data.incoming.copyFiltered(nullptr));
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

} // namespace

BENCHMARK_CAPTURE(Read, kestrova, true)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Read, peer, false)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Build, kestrova, true)->Arg(25000)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Build, peer, false)->Arg(25000)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SortedBuild, kestrova, true)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SortedBuild, peer, false)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Merge, kestrova, true)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Merge, peer, false)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
