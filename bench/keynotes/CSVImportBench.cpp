// The CSV import of keynotes, in the stand-in host with its call log switched off. One comma-separated
// file per size N (10,000 and 20,000 rows): a heading row, then keys three levels deep (10 top keys with 10
// keys each, the rest of the rows spread as leaves under those 100), every row naming its category as a
// category text ("A.3. Walls A.3"); a category's row comes after the rows under it, so every category is
// first made from its text and then taken over by its row. Nine rows in ten carry a unique ID.
// - CSVImport/<side>/<N> and CSVImportOverSameKeys/<side>/<N>: ours FileImporter::readFile with preset
//   settings (no dialog), merging in mode 0 into a copy of 'KNDB' that is empty, or that holds the same keys
//   (as an import of the file into the empty copy made them) with older edit times and other titles. The peer reads the
//   same file with CSVReader into a GenericCSV, builds the keys and parent links with one std::unordered_map from key
//   text to row, and merges the rows into a std::map by Guid that keeps the later edit time (rows without an ID by key
//   text, through one std::unordered_map of the copy's names). The copies are made outside the timing on both sides.
// Checked: both sides end with the same keynotes (key, title, description, reference and parent key).
#include <benchmark/benchmark.h>

#include "PairCheck.h"
#include "data/KeynoteDatabase.h"
#include "exchange/FileImporter.h"
#include "tests/BareHost.h"

#include "Src/Environment/DataBufferIn.h"
#include "Src/Environment/DataFile.h"
#include "Src/Environment/DateTime.h"
#include "shipping/CSVReader.h"
#include "shipping/GenericCSV.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <unistd.h>

namespace {

using namespace kestrova;
using namespace keynotes;

constexpr int kTops = 10, kMids = 10;
const char* const kEditText = "2024-03-05T10:20:30";

std::string bytes(const String& s) {
    return std::string(s.getText(), std::size_t(s.getByteLength()));
}

std::string guidText(std::size_t n) {
    char text[40];
    std::snprintf(text, sizeof text, "4B4E%04X-0000-4000-8000-%012zX", unsigned(n % 0xFFFF), n);
    return text;
}

std::string quotedRow(const std::vector<std::string>& cells) {
    std::string row;
    for (const std::string& cell : cells)
        row += (row.empty() ? "\"" : ",\"") + cell + "\"";
    return row + "\r\n";
}

// The file of n rows, written once per size.
std::string writeFile(std::size_t n) {
    const std::string path =
        "/tmp/kestrova-csv-import-bench-" + std::to_string(::getpid()) + "-" + std::to_string(n) + ".csv";
    std::ofstream out(path, std::ios::binary);
    out << quotedRow({"Unique ID", "Key", "Title", "Description", "Reference", "Last Edit Time", "Category"});
    const std::size_t leaves = n - kTops - kTops * kMids;
    std::size_t row = 0;
    const auto emit = [&](const std::string& key, const std::string& category) {
        const bool withId = row % 10 != 9;
        out << quotedRow(
            {withId ? guidText(row + 1) : "", key, "Title " + key, "Text of " + key, "R-" + key, kEditText, category});
        ++row;
    };
    std::size_t leaf = 0;
    for (int t = 0; t < kTops; ++t) {
        const std::string top(1, char('A' + t));
        for (int m = 1; m <= kMids; ++m) {
            const std::string mid = top + "." + std::to_string(m);
            const std::size_t mine = leaves / (kTops * kMids) + (std::size_t(t * kMids + m - 1) < leaves % 100 ? 1 : 0);
            for (std::size_t l = 1; l <= mine; ++l, ++leaf)
                emit(mid + "." + std::to_string(l), mid + ". Title " + mid);
            emit(mid, top + ". Title " + top);
        }
        emit(top, "");
    }
    return path;
}

CSVImportSettings presetSettings() {
    CSVImportSettings settings;
    for (Mapping::Type type : {Mapping::guid, Mapping::name, Mapping::title, Mapping::description,
                               Mapping::specReference, Mapping::editTime, Mapping::category})
        settings.mappings.push_back(Mapping(type));
    settings.separator = String(",");
    return settings;
}

// The importer with the dialog's answer given beforehand.
class PresetImporter : public FileImporter {
public:
    explicit PresetImporter(KeynoteDatabase* database) : FileImporter(database) { setFormat(CSVFile); }
    bool askImportSettings(DataFile&, CSVImportSettings& settings) override {
        settings = presetSettings();
        return true;
    }
};

// The peer's keynote: its texts, edit time (seconds) and parent's Guid.
struct PeerKeynote {
    std::string key, title, description, reference;
    std::int64_t edited = 0;
    Guid parent;
};
using PeerDatabase = std::map<Guid, PeerKeynote>;

// Each keynote as "key|title|description|reference|parent key", sorted.
using Result = std::vector<std::string>;

Result resultOf(const KeynoteDatabase& database) {
    Result result;
    for (const auto& [key, keynote] : database) {
        if (!keynote)
            continue;
        const auto parent = database.findRecord(keynote->getParent(), false);
        result.push_back(bytes(keynote->getRecordName()) + "|" + bytes(keynote->getTitle()) + "|" +
                         bytes(keynote->getDescription()) + "|" + bytes(keynote->getReference()) + "|" +
                         (parent ? bytes(parent->getRecordName()) : ""));
    }
    std::sort(result.begin(), result.end());
    return result;
}

Result resultOf(const PeerDatabase& database) {
    Result result;
    for (const auto& [guid, keynote] : database) {
        const auto parent = database.find(keynote.parent);
        result.push_back(keynote.key + "|" + keynote.title + "|" + keynote.description + "|" + keynote.reference + "|" +
                         (parent != database.end() ? parent->second.key : ""));
    }
    std::sort(result.begin(), result.end());
    return result;
}

std::int64_t peerTime(const std::string& text) {
    std::tm parts{};
    if (std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d", &parts.tm_year, &parts.tm_mon, &parts.tm_mday,
                    &parts.tm_hour, &parts.tm_min, &parts.tm_sec) != 6)
        return 0;
    parts.tm_year -= 1900;
    parts.tm_mon -= 1;
    return std::int64_t(::timegm(&parts));
}

// The peer's import of the file into the copy.
void peerImport(const std::string& path, PeerDatabase& target) {
    DataFile file(String(path.c_str()), hostapi::openmode::Read, false);
    GenericCSV table;
    {
        DataBufferIn in(&file, 99);
        CSVReader(&in).read(table, ",", true, 0, "\r\n");
    }
    struct Row {
        std::size_t fields = 0; // the row of the table; 0 for a category made from its text
        Guid guid;
        std::string key, title;
        long parent = -1;
    };
    std::vector<Row> rows;
    std::unordered_map<std::string, std::size_t> byKey;
    const auto category = [&](const std::string& text) -> long {
        if (text.empty())
            return -1;
        if (const auto whole = byKey.find(text); whole != byKey.end())
            return long(whole->second);
        const std::size_t blank = text.find(' ');
        std::string key = text.substr(0, blank);
        while (!key.empty() && key.back() == '.')
            key.pop_back();
        if (const auto named = byKey.find(key); named != byKey.end())
            return long(named->second);
        rows.push_back({0, Guid(), key, blank == std::string::npos ? "" : text.substr(blank + 1), -1});
        byKey.emplace(key, rows.size() - 1);
        return long(rows.size() - 1);
    };
    for (std::size_t r = 1; r < table.rows.size(); ++r) {
        const std::vector<String>& f = table.rows[r].fields;
        std::string key = bytes(f[1]);
        if (key.empty())
            continue;
        const long parent = category(bytes(f[6]));
        const Guid guid(f[0]);
        std::size_t at;
        if (const auto named = byKey.find(key); named != byKey.end()) {
            at = named->second;
        } else {
            rows.push_back({});
            at = rows.size() - 1;
            byKey.emplace(key, at);
        }
        rows[at] = {r, guid.isValid() ? guid : Guid(), std::move(key), bytes(f[2]), parent};
    }
    // Rows without an ID take the copy's keynote of their key, else a new Guid; then parents by Guid.
    std::unordered_map<std::string, Guid> held;
    for (const auto& [guid, keynote] : target)
        held.emplace(keynote.key, guid);
    std::vector<Guid> guids(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].guid.isValid()) {
            guids[i] = rows[i].guid;
        } else if (const auto same = held.find(rows[i].key); same != held.end()) {
            guids[i] = same->second;
        } else {
            guids[i] = Guid::generate();
        }
    }
    const std::int64_t now = std::int64_t(std::time(nullptr));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Row& row = rows[i];
        PeerKeynote keynote;
        keynote.key = row.key;
        keynote.title = row.title;
        keynote.parent = row.parent >= 0 ? guids[std::size_t(row.parent)] : Guid();
        if (row.fields != 0) {
            const std::vector<String>& f = table.rows[row.fields].fields;
            keynote.description = bytes(f[3]);
            keynote.reference = bytes(f[4]);
            keynote.edited = row.guid.isValid() ? peerTime(bytes(f[5])) : now;
        } else {
            keynote.edited = now;
        }
        auto [entry, added] = target.try_emplace(guids[i], keynote);
        if (!added && (!row.guid.isValid() || entry->second.edited < keynote.edited))
            entry->second = std::move(keynote);
    }
}

// The file, the copy holding the same keys, and both sides' forms of the two copies, made once per size.
struct Fixture {
    std::string path;
    std::unique_ptr<KeynoteDatabase> empty, sameKeys;
    PeerDatabase peerSameKeys;

    explicit Fixture(std::size_t n) : path(writeFile(n)), empty(new KeynoteDatabase) {
        sameKeys.reset(empty->copyFiltered(KeynoteDatabase::FilterPtr()));
        DataFile file(String(path.c_str()), hostapi::openmode::Read, false);
        PresetImporter(sameKeys.get()).readFile(file, *sameKeys);
        DateTime older;
        older.set(2020, 1, 1, 0, 0, 0);
        older.setOffset(0);
        for (auto& [key, keynote] : *sameKeys) {
            if (!keynote)
                continue;
            keynote->setTitle(String(("Old " + bytes(keynote->getRecordName())).c_str()));
            keynote->setEditTime(older);
            PeerKeynote& peer = peerSameKeys[key.getGuid()];
            peer.key = bytes(keynote->getRecordName());
            peer.title = bytes(keynote->getTitle());
            peer.description = bytes(keynote->getDescription());
            peer.reference = bytes(keynote->getReference());
            peer.edited = older.toSeconds();
            peer.parent = keynote->getParent().getGuid();
        }
    }
    ~Fixture() { std::remove(path.c_str()); }
    const KeynoteDatabase& copy(int which) const { return which ? *sameKeys : *empty; }
    PeerDatabase peerCopy(int which) const { return which ? peerSameKeys : PeerDatabase(); }
};

Fixture& fixture(std::size_t n) {
    keynotestest::startBareHost();
    static std::map<std::size_t, std::unique_ptr<Fixture>> made;
    auto& entry = made[n];
    if (!entry)
        entry = std::make_unique<Fixture>(n);
    return *entry;
}

Result oursOnce(const Fixture& f, int which) {
    std::unique_ptr<KeynoteDatabase> target(f.copy(which).copyFiltered(KeynoteDatabase::FilterPtr()));
    DataFile file(String(f.path.c_str()), hostapi::openmode::Read, false);
    if (!PresetImporter(target.get()).readFile(file, *target))
        return {"the import failed"};
    return resultOf(*target);
}

Result peerOnce(const Fixture& f, int which) {
    PeerDatabase target = f.peerCopy(which);
    peerImport(f.path, target);
    return resultOf(target);
}

void importInto(benchmark::State& state, bool ours, int which) {
    const std::size_t n = std::size_t(state.range(0));
    Fixture& f = fixture(n);
    if (!paircheck::agreed(state, "CSVImport/" + std::to_string(n) + "/" + std::to_string(which), [&] {
            const Result a = oursOnce(f, which), b = peerOnce(f, which);
            if (a.size() != b.size())
                return paircheck::difference(static_cast<long long>(a.size()), static_cast<long long>(b.size()),
                                             "keynotes");
            for (std::size_t i = 0; i < a.size(); ++i)
                if (a[i] != b[i])
                    return "keynote " + a[i] + " against " + b[i];
            return std::string();
        }))
        return;
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<KeynoteDatabase> target(ours ? f.copy(which).copyFiltered(KeynoteDatabase::FilterPtr())
                                                     : nullptr);
        PeerDatabase peer = ours ? PeerDatabase() : f.peerCopy(which);
        state.ResumeTiming();
        if (ours) {
            DataFile file(String(f.path.c_str()), hostapi::openmode::Read, false);
            benchmark::DoNotOptimize(PresetImporter(target.get()).readFile(file, *target));
        } else {
            peerImport(f.path, peer);
            benchmark::DoNotOptimize(peer.size());
        }
        state.PauseTiming();
        target.reset();
        peer.clear();
        state.ResumeTiming();
    }
}

void CSVImport(benchmark::State& state, bool ours) {
    importInto(state, ours, 0);
}

void CSVImportOverSameKeys(benchmark::State& state, bool ours) {
    importInto(state, ours, 1);
}

} // namespace

BENCHMARK_CAPTURE(CSVImport, kestrova, true)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CSVImport, peer, false)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CSVImportOverSameKeys, kestrova, true)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CSVImportOverSameKeys, peer, false)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
