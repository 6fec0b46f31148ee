// Reading tables: CSVReader into a GenericCSV (200,000 and 400,000 rows of 8 columns, quoted and unquoted
// fields, and a 50 MB and 100 MB tab-delimited file) and TextDatabase::read of the tab-delimited files,
// each beside reading the same file with std::getline and splitting the lines with the standard library by
// the same rules (quoting for the CSV reader, plain fields for the text database). Figures are
// "<name>/kestrova/<size>" beside "<name>/peer/<size>", with bytes per second; both sides' tables are
// compared field by field once before timing.
#include "Src/Environment/DataBufferIn.h"
#include "Src/Environment/DataFile.h"
#include "Src/Environment/HostServices.h"
#include "shipping/CSVReader.h"
#include "shipping/GenericCSV.h"
#include "shipping/TextDatabase.h"
#include "standin/EnvironmentAreas.h"
#include "standin/MemoryAndUnicode.h"

#include "PairCheck.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

using kestrova::String;

struct Host {
    Host() {
        standin::installEnvironmentAreas(*services.table());
        kestrova::setHostServices(services.table());
        char pattern[] = "/tmp/kestrova-bench-tables-XXXXXX";
        folder = ::mkdtemp(pattern);
    }
    ~Host() {
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
    standin::BasicServices services;
    std::string folder;
};

Host& host() {
    static Host h;
    return h;
}

// A CSV file of rows × 8 columns: keys, quoted titles with separators and doubled marks, numbers, dates.
const std::string& csvFile(long rows) {
    static std::map<long, std::string> files;
    auto& path = files[rows];
    if (path.empty()) {
        path = host().folder + "/table" + std::to_string(rows) + ".csv";
        std::ofstream out(path, std::ios::binary);
        unsigned seed = 7;
        for (long r = 0; r < rows; ++r) {
            seed = seed * 1103515245u + 12345u;
            out << "K" << r << ",\"Door, type " << (seed >> 20) % 97 << "\"," << (seed >> 8) % 10000 << ".25,"
                << "\"says \"\"ok\"\"\",plain text " << r % 13 << ",2017-03-09T14:05:07,\"caf\xC3\xA9\",x\r\n";
        }
    }
    return path;
}

// A tab-delimited file of about megabytes × 1 MB, 10 columns per line.
const std::string& tabFile(long megabytes) {
    static std::map<long, std::string> files;
    auto& path = files[megabytes];
    if (path.empty()) {
        path = host().folder + "/table" + std::to_string(megabytes) + ".txt";
        std::ofstream out(path, std::ios::binary);
        const std::size_t target = std::size_t(megabytes) << 20;
        std::size_t written = 0;
        unsigned seed = 11;
        std::string line;
        while (written < target) {
            seed = seed * 1103515245u + 12345u;
            line.clear();
            for (int c = 0; c < 10; ++c) {
                if (c)
                    line += '\t';
                line += c % 3 == 0 ? "value" + std::to_string((seed >> (c + 4)) % 100000) : "t\xC3\xA9xt";
            }
            line += "\r\n";
            out << line;
            written += line.size();
        }
    }
    return path;
}

std::size_t fileSize(const std::string& path) {
    return std::filesystem::file_size(path);
}

using Table = std::vector<std::vector<std::string>>;

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// One field of a record from start, as CSV is read with quoting: spaces, tabs and line ends around it
// dropped; a field that opens with a quotation mark runs to its closing mark, loses the pair and reads a
// doubled mark as one. Gives the offset of the separator after it (or the record's end).
std::size_t quotedField(const std::string& record, std::size_t start, char separator, std::string& field) {
    const std::size_t n = record.size();
    std::size_t i = start;
    while (i < n && record[i] != separator && isBlank(record[i]))
        ++i;
    if (i < n && record[i] == '"') {
        for (++i; i < n; ++i) {
            if (record[i] != '"') {
                field += record[i];
            } else if (i + 1 < n && record[i + 1] == '"') {
                field += '"';
                ++i;
            } else {
                ++i;
                break;
            }
        }
    }
    const std::size_t end = std::min(record.find(separator, i), n);
    field.append(record, i, end - i);
    while (!field.empty() && isBlank(field.back()))
        field.pop_back();
    return end;
}

// Whether a quotation mark is left open at the end of the text (from open, the state before it).
bool quoteOpenAfter(const std::string& text, bool open) {
    for (char c : text)
        open ^= c == '"';
    return open;
}

// The peer as a capable user of the standard library writes it: std::getline, lines joined while a
// quotation mark is open (with quoting), blank records skipped, and the fields split at the separator:
// quoted fields as above, or the plain text between separators.
Table readWithGetline(const std::string& path, char separator, bool quoted) {
    std::ifstream in(path, std::ios::binary);
    Table table;
    std::string line, record;
    while (std::getline(in, record)) {
        if (quoted)
            for (bool open = quoteOpenAfter(record, false); open && std::getline(in, line);
                 open = quoteOpenAfter(line, open)) {
                record += '\n';
                record += line;
            }
        if (std::all_of(record.begin(), record.end(), isBlank))
            continue;
        if (!quoted && record.back() == '\r')
            record.pop_back();
        auto& row = table.emplace_back();
        for (std::size_t start = 0;;) {
            std::string& field = row.emplace_back();
            if (quoted) {
                start = quotedField(record, start, separator, field);
            } else {
                const std::size_t end = std::min(record.find(separator, start), record.size());
                field.assign(record, start, end - start);
                start = end;
            }
            if (start >= record.size())
                break;
            ++start;
        }
    }
    return table;
}

void peerBench(const std::string& path, char separator, bool quoted, benchmark::State& state) {
    for (auto _ : state) {
        Table table = readWithGetline(path, separator, quoted);
        benchmark::DoNotOptimize(table.data());
    }
    state.SetBytesProcessed(std::int64_t(state.iterations() * fileSize(path)));
}

kestrova::GenericCSV readWithCsvReader(const std::string& path, const char* separator, bool& ok) {
    kestrova::DataFile file(String(path.c_str()), 3, false);
    kestrova::DataBufferIn in(&file, 99);
    kestrova::GenericCSV table;
    ok = kestrova::CSVReader(&in).read(table, separator, true, 0, "\r\n");
    return table;
}

void csvReaderBench(const std::string& path, const char* separator, benchmark::State& state) {
    for (auto _ : state) {
        bool ok = false;
        kestrova::GenericCSV table = readWithCsvReader(path, separator, ok);
        if (!ok)
            state.SkipWithError("read failed");
        benchmark::DoNotOptimize(table.rows.data());
    }
    state.SetBytesProcessed(std::int64_t(state.iterations() * fileSize(path)));
}

void addRow(paircheck::Digest& digest, const std::vector<std::string>& row) {
    for (const std::string& f : row)
        digest.add(f.data(), f.size());
    digest.add("\n", 1); // a row's end
}

std::string compareCsv(const std::string& path, const char* separator) {
    bool ok = false;
    const kestrova::GenericCSV ours = readWithCsvReader(path, separator, ok);
    if (!ok)
        return "CSVReader failed";
    paircheck::Digest a, b;
    for (const auto& row : ours.rows) {
        for (const String& f : row.fields)
            a.add(f.getText(), std::size_t(f.getByteLength()));
        a.add("\n", 1);
    }
    for (const auto& row : readWithGetline(path, *separator, true))
        addRow(b, row);
    return a.differenceFrom(b, "fields and rows");
}

std::string compareTextDatabase(const std::string& path) {
    kestrova::DataFile file(String(path.c_str()), 3, false);
    kestrova::TextDatabase database;
    if (!database.read(file, true, String("\t"), String("\r\n")))
        return "TextDatabase::read failed";
    paircheck::Digest a, b;
    const auto addRecord = [&](const kestrova::TextRecord& record) {
        for (std::size_t i = 0; i < record.size(); ++i) {
            const String& text = record[i]->getText();
            a.add(text.getText(), std::size_t(text.getByteLength()));
        }
        a.add("\n", 1);
    };
    if (database.getHeader())
        addRecord(*database.getHeader());
    for (const kestrova::TextRecord* record : database)
        addRecord(*record);
    for (const auto& row : readWithGetline(path, '\t', false))
        addRow(b, row);
    return a.differenceFrom(b, "fields and rows");
}

void CsvRowsOurs(benchmark::State& state) {
    const std::string& path = csvFile(state.range(0));
    if (paircheck::agreedAtSize(state, "CsvRows", [&] { return compareCsv(path, ","); }))
        csvReaderBench(path, ",", state);
}
void CsvRowsPeer(benchmark::State& state) {
    const std::string& path = csvFile(state.range(0));
    if (paircheck::agreedAtSize(state, "CsvRows", [&] { return compareCsv(path, ","); }))
        peerBench(path, ',', true, state);
}
void CsvTabsOurs(benchmark::State& state) {
    const std::string& path = tabFile(state.range(0));
    if (paircheck::agreedAtSize(state, "CsvTabs", [&] { return compareCsv(path, "\t"); }))
        csvReaderBench(path, "\t", state);
}
void CsvTabsPeer(benchmark::State& state) {
    const std::string& path = tabFile(state.range(0));
    if (paircheck::agreedAtSize(state, "CsvTabs", [&] { return compareCsv(path, "\t"); }))
        peerBench(path, '\t', true, state);
}

void TextDatabaseOurs(benchmark::State& state) {
    const std::string& path = tabFile(state.range(0));
    if (!paircheck::agreedAtSize(state, "TextDatabase", [&] { return compareTextDatabase(path); }))
        return;
    for (auto _ : state) {
        kestrova::DataFile file(String(path.c_str()), 3, false);
        kestrova::TextDatabase database;
        if (!database.read(file, true, String("\t"), String("\r\n")))
            state.SkipWithError("read failed");
        benchmark::DoNotOptimize(database.size());
    }
    state.SetBytesProcessed(std::int64_t(state.iterations() * fileSize(path)));
}
void TextDatabasePeer(benchmark::State& state) {
    const std::string& path = tabFile(state.range(0));
    if (paircheck::agreedAtSize(state, "TextDatabase", [&] { return compareTextDatabase(path); }))
        peerBench(path, '\t', false, state);
}

// Each figure of ours is taken right before its peer's at the same size, so that both meet the same load.
void registerPairs() {
    struct Pair {
        const char* name;
        void (*ours)(benchmark::State&);
        void (*peer)(benchmark::State&);
        long sizes[2];
    };
    static const Pair pairs[] = {
        {"CsvRows", CsvRowsOurs, CsvRowsPeer, {200000, 400000}},
        {"CsvTabs", CsvTabsOurs, CsvTabsPeer, {50, 100}},
        {"TextDatabase", TextDatabaseOurs, TextDatabasePeer, {50, 100}},
    };
    for (const Pair& pair : pairs) {
        for (long size : pair.sizes) {
            for (const auto& [side, run] : {std::pair{"/kestrova", pair.ours}, std::pair{"/peer", pair.peer}}) {
                benchmark::RegisterBenchmark((std::string(pair.name) + side).c_str(), run)
                    ->Arg(size)
                    ->Unit(benchmark::kMillisecond);
            }
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    registerPairs();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    // The files are made and read once before any figure is taken, so that every side finds them in the
    // page cache.
    for (long rows : {200000L, 400000L})
        std::ifstream(csvFile(rows), std::ios::binary).ignore(std::numeric_limits<std::streamsize>::max());
    for (long megabytes : {50L, 100L})
        std::ifstream(tabFile(megabytes), std::ios::binary).ignore(std::numeric_limits<std::streamsize>::max());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
