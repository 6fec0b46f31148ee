// Reading tables: CSVReader into a GenericCSV (200,000 and 400,000 rows of 8 columns, quoted and unquoted
// fields, and a 50 MB and 100 MB tab-delimited file) and TextDatabase::read of the tab-delimited files,
// each beside reading the same file with std::getline and splitting the lines with the standard library.
// Figures are "<name>/kestrova/<size>" beside "<name>/peer/<size>", with bytes per second.
#include "Src/Environment/DataBufferIn.h"
#include "Src/Environment/DataFile.h"
#include "Src/Environment/HostServices.h"
#include "shipping/CSVReader.h"
#include "shipping/GenericCSV.h"
#include "shipping/TextDatabase.h"
#include "standin/EnvironmentAreas.h"
#include "standin/MemoryAndUnicode.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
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

// The peer: std::getline and a split at the separator into a table of std::string.
void readWithGetline(const std::string& path, char separator, benchmark::State& state) {
    for (auto _ : state) {
        std::ifstream in(path, std::ios::binary);
        std::vector<std::vector<std::string>> table;
        std::string line;
        while (std::getline(in, line)) {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            if (line.empty())
                continue;
            auto& row = table.emplace_back();
            std::size_t start = 0;
            for (;;) {
                const std::size_t end = line.find(separator, start);
                row.emplace_back(line, start, end == std::string::npos ? std::string::npos : end - start);
                if (end == std::string::npos)
                    break;
                start = end + 1;
            }
        }
        benchmark::DoNotOptimize(table.data());
    }
    state.SetBytesProcessed(std::int64_t(state.iterations() * fileSize(path)));
}

void readWithCsvReader(const std::string& path, const char* separator, benchmark::State& state) {
    for (auto _ : state) {
        kestrova::DataFile file(String(path.c_str()), 3, false);
        kestrova::DataBufferIn in(&file, 99);
        kestrova::GenericCSV table;
        if (!kestrova::CSVReader(&in).read(table, separator, true, 0, "\r\n"))
            state.SkipWithError("read failed");
        benchmark::DoNotOptimize(table.rows.data());
    }
    state.SetBytesProcessed(std::int64_t(state.iterations() * fileSize(path)));
}

void CsvRowsOurs(benchmark::State& state) {
    readWithCsvReader(csvFile(state.range(0)), ",", state);
}
void CsvRowsPeer(benchmark::State& state) {
    readWithGetline(csvFile(state.range(0)), ',', state);
}
void CsvTabsOurs(benchmark::State& state) {
    readWithCsvReader(tabFile(state.range(0)), "\t", state);
}
void CsvTabsPeer(benchmark::State& state) {
    readWithGetline(tabFile(state.range(0)), '\t', state);
}

void TextDatabaseOurs(benchmark::State& state) {
    const std::string& path = tabFile(state.range(0));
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
    readWithGetline(tabFile(state.range(0)), '\t', state);
}

// Several iterations per figure: single runs of a second are at the mercy of the machine's other work.
constexpr double MinSeconds = 3.0;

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
                    ->Unit(benchmark::kMillisecond)
                    ->MinTime(MinSeconds);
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
