#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "Src/Environment/DataBufferIn.h"
#include "Src/Environment/DataBufferOut.h"
#include "Src/Environment/DataFile.h"
#include "Src/Environment/HostServices.h"
#include "Src/Environment/Memory.h"
#include "Src/Environment/MemoryBlock.h"
#include "standin/EnvironmentAreas.h"
#include "standin/MemoryAndUnicode.h"

namespace {

using namespace kestrova;

constexpr std::int64_t kMegabyte = 1 << 20;

// The host for the whole run, and a folder with one text file per size.
struct Setting {
    Setting() {
        standin::installEnvironmentAreas(*services.table());
        setHostServices(services.table());
        char pattern[] = "/tmp/kestrova-bench-XXXXXX";
        folder = std::string(::mkdtemp(pattern)) + "/";
    }
    ~Setting() {
        setHostServices(nullptr);
        std::filesystem::remove_all(folder);
    }
    // A text of lines of 20 to 100 bytes, some with two-byte characters, CR LF ended.
    const std::string& file(std::int64_t megabytes) {
        auto it = files.find(megabytes);
        if (it != files.end())
            return it->second;
        std::string path = folder + std::to_string(megabytes) + ".txt";
        std::ofstream out(path, std::ios::binary);
        std::string line;
        std::int64_t written = 0;
        for (unsigned n = 0; written < megabytes * kMegabyte; ++n) {
            line = "keynote " + std::to_string(n) + ";";
            line.append(size_t(10 + n % 80), n % 3 ? 'x' : 'y');
            if (n % 7 == 0)
                line += "Gr\xC3\xBC\xC3\x9F"
                        "e";
            line += "\r\n";
            out << line;
            written += std::int64_t(line.size());
        }
        out.close();
        // On disk and read once before any timing: the first reader would otherwise run beside the write-back
        // of the file and pay for its first reading, whichever side it is.
        const int fd = ::open(path.c_str(), O_RDONLY);
        if (fd >= 0) {
            ::fdatasync(fd);
            std::vector<char> chunk(1 << 20);
            while (::read(fd, chunk.data(), chunk.size()) > 0) {
            }
            ::close(fd);
        }
        return files[megabytes] = path;
    }
    std::string payload(std::int64_t megabytes) {
        std::ifstream in(file(megabytes), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    standin::BasicServices services;
    std::string folder;
    std::map<std::int64_t, std::string> files;
};

Setting& setting() {
    static Setting s;
    return s;
}

void ReadLines_kestrova(benchmark::State& state) {
    const std::string& path = setting().file(state.range(0));
    const String location(path.c_str());
    std::int64_t lines = 0;
    for (auto _ : state) {
        DataFile file(location, 1, false);
        DataBufferIn in(&file);
        String line;
        while (!in.isAtEnd() && !in.isBad()) {
            line.clear();
            in.readLine(line, false);
            ++lines;
        }
        benchmark::DoNotOptimize(line.getByteLength());
    }
    state.SetBytesProcessed(state.iterations() * state.range(0) * kMegabyte);
    state.counters["lines"] = double(lines) / double(state.iterations());
}

void ReadLines_peer(benchmark::State& state) {
    const std::string& path = setting().file(state.range(0));
    std::int64_t lines = 0;
    for (auto _ : state) {
        std::ifstream in(path, std::ios::binary);
        std::string line;
        while (std::getline(in, line))
            ++lines;
        benchmark::DoNotOptimize(line.size());
    }
    state.SetBytesProcessed(state.iterations() * state.range(0) * kMegabyte);
    state.counters["lines"] = double(lines) / double(state.iterations());
}

void ReadCharacters_kestrova(benchmark::State& state) {
    const String location(setting().file(state.range(0)).c_str());
    for (auto _ : state) {
        DataFile file(location, 1, false);
        DataBufferIn in(&file);
        String character;
        std::int64_t count = 0;
        while (!in.isAtEnd() && !in.isBad()) {
            character.clear();
            in.readCharacters(character, 1);
            ++count;
        }
        benchmark::DoNotOptimize(count);
    }
    state.SetBytesProcessed(state.iterations() * state.range(0) * kMegabyte);
}

void ReadCharacters_peer(benchmark::State& state) {
    const std::string& path = setting().file(state.range(0));
    for (auto _ : state) {
        std::ifstream in(path, std::ios::binary);
        std::int64_t count = 0;
        for (int c = in.get(); c != EOF; c = in.get())
            count += (c & 0xC0) != 0x80; // characters, not bytes
        benchmark::DoNotOptimize(count);
    }
    state.SetBytesProcessed(state.iterations() * state.range(0) * kMegabyte);
}

// Writes the payload in lines of its own, as a writer of text does.
template <typename Sink> void writeLines(const std::string& payload, Sink&& sink) {
    size_t start = 0;
    while (start < payload.size()) {
        size_t end = payload.find('\n', start);
        end = end == std::string::npos ? payload.size() : end + 1;
        sink(payload.data() + start, int(end - start));
        start = end;
    }
}

enum class Target { File, Block, Text, Pointer };

void write(benchmark::State& state, Target target) {
    const std::string payload = setting().payload(state.range(0));
    const std::string path = setting().folder + "out.bin";
    for (auto _ : state) {
        if (target == Target::File) {
            std::remove(path.c_str());
            DataFile file(String(path.c_str()), 3, true);
            {
                DataBufferOut out(&file);
                writeLines(payload, [&](const char* p, int n) { out.write(p, n); });
            }
            file.close();
        } else if (target == Target::Block) {
            MemoryBlock block;
            {
                DataBufferOut out(&block);
                writeLines(payload, [&](const char* p, int n) { out.write(p, n); });
            }
            benchmark::DoNotOptimize(block.getSize());
        } else if (target == Target::Text) {
            String text;
            {
                DataBufferOut out(&text);
                writeLines(payload, [&](const char* p, int n) { out.write(p, n); });
            }
            benchmark::DoNotOptimize(text.getByteLength());
        } else {
            char* block = nullptr;
            {
                DataBufferOut out(&block);
                writeLines(payload, [&](const char* p, int n) { out.write(p, n); });
            }
            benchmark::DoNotOptimize(getPointerSize(block));
            freePointer(&block);
        }
    }
    state.SetBytesProcessed(state.iterations() * std::int64_t(payload.size()));
}

void WriteFile_kestrova(benchmark::State& state) {
    write(state, Target::File);
}
void WriteMemoryBlock_kestrova(benchmark::State& state) {
    write(state, Target::Block);
}
void WriteString_kestrova(benchmark::State& state) {
    write(state, Target::Text);
}
void WritePointer_kestrova(benchmark::State& state) {
    write(state, Target::Pointer);
}

void WriteFile_peer(benchmark::State& state) {
    const std::string payload = setting().payload(state.range(0));
    const std::string path = setting().folder + "peer.bin";
    for (auto _ : state) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        writeLines(payload, [&](const char* p, int n) { out.write(p, n); });
    }
    state.SetBytesProcessed(state.iterations() * std::int64_t(payload.size()));
}

void WriteMemory_peer(benchmark::State& state) {
    const std::string payload = setting().payload(state.range(0));
    for (auto _ : state) {
        std::string text;
        writeLines(payload, [&](const char* p, int n) { text.append(p, size_t(n)); });
        benchmark::DoNotOptimize(text.size());
    }
    state.SetBytesProcessed(state.iterations() * std::int64_t(payload.size()));
}

#define STREAM_BENCH(name, path)                                                                                       \
    BENCHMARK(name)->Name(path)->Arg(50)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(2)

STREAM_BENCH(ReadLines_kestrova, "ReadLines/kestrova");
STREAM_BENCH(ReadLines_peer, "ReadLines/peer");
STREAM_BENCH(ReadCharacters_kestrova, "ReadCharacters/kestrova");
STREAM_BENCH(ReadCharacters_peer, "ReadCharacters/peer");
STREAM_BENCH(WriteFile_kestrova, "WriteFile/kestrova");
STREAM_BENCH(WriteFile_peer, "WriteFile/peer");
STREAM_BENCH(WriteMemoryBlock_kestrova, "WriteMemoryBlock/kestrova");
STREAM_BENCH(WriteString_kestrova, "WriteString/kestrova");
STREAM_BENCH(WritePointer_kestrova, "WritePointer/kestrova");
STREAM_BENCH(WriteMemory_peer, "WriteMemory/peer");

} // namespace

BENCHMARK_MAIN();
