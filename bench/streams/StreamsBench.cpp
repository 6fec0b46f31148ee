// DataBufferIn and DataBufferOut at 50 MB and 100 MB of text lines: reading a file by lines and by
// characters beside std::ifstream, and writing to a file and to each memory target beside std::ofstream and
// std::string. Figures are "<name>/kestrova/<MB>" beside "<name>/peer/<MB>"; both sides' outputs (lines,
// character counts, written bytes) are compared once before timing.
#include "PairCheck.h"

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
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

// Sixty-four bits wide, so byte totals over many iterations do not overflow an int.
constexpr std::int64_t kMegabyte = 1 << 20;

// The host for the whole run, and a folder with one text file per size.
struct Setting {
    Setting() {
        standin::installEnvironmentAreas(*services.table());
        setHostServices(services.table());
        // A writable array, because mkdtemp replaces the X characters in place.
        char pattern[] = "/tmp/kestrova-bench-XXXXXX";
        folder = std::string(::mkdtemp(pattern)) + "/";
    }
    ~Setting() {
        // The services member is destroyed after this body, so the library's pointer to its table
        // is withdrawn first.
        setHostServices(nullptr);
        std::filesystem::remove_all(folder);
    }
    // A text of lines of 20 to 100 bytes, some with two-byte characters, CR LF ended.
    const std::string& file(std::int64_t megabytes) {
        // One file per size for the whole run. Callers keep the returned reference, which stays
        // valid because std::map does not move its elements when others are added.
        auto it = files.find(megabytes);
        if (it != files.end())
            return it->second;
        std::string path = folder + std::to_string(megabytes) + ".txt";
        std::ofstream out(path, std::ios::binary);
        std::string line;
        std::int64_t written = 0;
        // Stops after the line that reaches the size, so the file can exceed it by part of a line.
        for (unsigned n = 0; written < megabytes * kMegabyte; ++n) {
            line = "keynote " + std::to_string(n) + ";";
            line.append(size_t(10 + n % 80), n % 3 ? 'x' : 'y');
            // Adds 7 bytes but 5 characters, so counting bytes instead of characters would show.
            // The literal is split because "e" is a hex digit and would otherwise be read as part
            // of the escape \x9F.
            if (n % 7 == 0)
                line += "Gr\xC3\xBC\xC3\x9F"
                        "e";
            line += "\r\n";
            out << line;
            written += std::int64_t(line.size());
        }
        // Closing flushes the stream; without it the pass below could miss the tail of the file.
        out.close();
        // On disk and read once before any timing: the first reader would otherwise run beside the write-back
        // of the file and pay for its first reading, whichever side it is.
        const int fd = ::open(path.c_str(), O_RDONLY);
        // The warm-up is optional: if the file does not open here, the path is still returned.
        if (fd >= 0) {
            ::fdatasync(fd);
            std::vector<char> chunk(1 << 20);
            while (::read(fd, chunk.data(), chunk.size()) > 0) {
            }
            ::close(fd);
        }
        // Entered into the map after the file is complete, so a later call finds a finished file.
        return files[megabytes] = path;
    }
    // Returns a new copy of the file on each call, so callers fetch it before their timed loop.
    // Its size can be slightly above the nominal one, which is why the write figures count
    // payload.size().
    std::string payload(std::int64_t megabytes) {
        std::ifstream in(file(megabytes), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    standin::BasicServices services;
    std::string folder;
    std::map<std::int64_t, std::string> files;
};

// Built on first use, inside a benchmark, so registering alone creates no folder. The destructor
// removes the folder at exit.
Setting& setting() {
    static Setting s;
    return s;
}

// Each side's work as a function: run once for the comparison before timing, then in the timed loop.
template <typename Line> std::int64_t readLinesOurs(const String& location, Line&& line) {
    // Opened on each call, so the cost of opening is in the timed pass, as it is for the peer's
    // ifstream.
    DataFile file(location, 1, false);
    DataBufferIn in(&file);
    String text;
    std::int64_t lines = 0;
    while (!in.isAtEnd() && !in.isBad()) {
        // Emptied before each read, so the isEmpty test below cannot see the previous line.
        text.clear();
        in.readLine(text, false);
        // A last line without a line end also meets the end here, but its text is not empty, so it
        // is still passed on and counted.
        if (in.isAtEnd() && text.isEmpty())
            break; // the end met right after the last line end: no line, as std::getline counts it
        line(text.getText(), std::size_t(text.getByteLength()));
        ++lines;
    }
    return lines;
}

// The peer drops the CR of a CR LF line end, as readLine does.
template <typename Line> std::int64_t readLinesPeer(const std::string& path, Line&& line) {
    std::ifstream in(path, std::ios::binary);
    std::string text;
    std::int64_t lines = 0;
    while (std::getline(in, text)) {
        // getline removes the LF and leaves the CR. One CR is dropped, and the empty test comes
        // first because back() on an empty string is undefined.
        if (!text.empty() && text.back() == '\r')
            text.pop_back();
        line(text.data(), text.size());
        ++lines;
    }
    return lines;
}

// Runs each reader over the whole file and returns an empty string if the digests agree. Both
// ReadLines benchmarks use it.
std::string compareLines(const std::string& path) {
    paircheck::Digest ours, peer;
    readLinesOurs(String(path.c_str()), [&](const char* p, std::size_t n) { ours.add(p, n); });
    readLinesPeer(path, [&](const char* p, std::size_t n) { peer.add(p, n); });
    return ours.differenceFrom(peer, "lines");
}

void ReadLines_kestrova(benchmark::State& state) {
    const std::string& path = setting().file(state.range(0));
    if (!paircheck::agreedAtSize(state, "ReadLines", [&] { return compareLines(path); }))
        return;
    // Converted once, so building the String is not timed.
    const String location(path.c_str());
    std::int64_t lines = 0;
    for (auto _ : state)
        lines += readLinesOurs(location, [](const char* p, std::size_t) { benchmark::DoNotOptimize(p); });
    // Counts the nominal size; the file is longer by less than a line.
    state.SetBytesProcessed(state.iterations() * state.range(0) * kMegabyte);
    // lines adds up over all iterations, so the division gives the lines of one pass.
    state.counters["lines"] = double(lines) / double(state.iterations());
}

void ReadLines_peer(benchmark::State& state) {
    const std::string& path = setting().file(state.range(0));
    if (!paircheck::agreedAtSize(state, "ReadLines", [&] { return compareLines(path); }))
        return;
    std::int64_t lines = 0;
    for (auto _ : state)
        lines += readLinesPeer(path, [](const char* p, std::size_t) { benchmark::DoNotOptimize(p); });
    state.SetBytesProcessed(state.iterations() * state.range(0) * kMegabyte);
    state.counters["lines"] = double(lines) / double(state.iterations());
}

// Counts characters through getLength, not bytes. A read that meets the end without a character
// adds 0, so no separate end test is needed as in readLinesOurs.
std::int64_t readCharactersOurs(const String& location) {
    DataFile file(location, 1, false);
    DataBufferIn in(&file);
    String character;
    std::int64_t count = 0;
    while (!in.isAtEnd() && !in.isBad()) {
        // Emptied each time, so that getLength covers this read alone.
        character.clear();
        in.readCharacters(character, 1);
        count += character.getLength();
    }
    return count;
}

std::int64_t readCharactersPeer(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::int64_t count = 0;
    // c is an int so that EOF stays distinct from the byte 0xFF. UTF-8 continuation bytes have the
    // form 10xxxxxx and are not counted: of C3 BC, C3 counts and BC does not.
    for (int c = in.get(); c != EOF; c = in.get())
        count += (c & 0xC0) != 0x80; // characters, not bytes
    return count;
}

// Compares the two totals, not the characters themselves.
std::string compareCharacters(const std::string& path) {
    return paircheck::difference(readCharactersOurs(String(path.c_str())), readCharactersPeer(path), "characters");
}

void ReadCharacters_kestrova(benchmark::State& state) {
    const std::string& path = setting().file(state.range(0));
    if (!paircheck::agreedAtSize(state, "ReadCharacters", [&] { return compareCharacters(path); }))
        return;
    const String location(path.c_str());
    for (auto _ : state)
        benchmark::DoNotOptimize(readCharactersOurs(location));
    state.SetBytesProcessed(state.iterations() * state.range(0) * kMegabyte);
}

void ReadCharacters_peer(benchmark::State& state) {
    const std::string& path = setting().file(state.range(0));
    if (!paircheck::agreedAtSize(state, "ReadCharacters", [&] { return compareCharacters(path); }))
        return;
    for (auto _ : state)
        benchmark::DoNotOptimize(readCharactersPeer(path));
    state.SetBytesProcessed(state.iterations() * state.range(0) * kMegabyte);
}

// Writes the payload in lines of its own, as a writer of text does.
template <typename Sink> void writeLines(const std::string& payload, Sink&& sink) {
    // Passes each line with its line end, and a last piece without one as it is: "ab\r\ncd" gives
    // pieces of 4 and 2 bytes. An empty payload gives no call. A piece's length must fit in an
    // int.
    size_t start = 0;
    while (start < payload.size()) {
        size_t end = payload.find('\n', start);
        end = end == std::string::npos ? payload.size() : end + 1;
        sink(payload.data() + start, int(end - start));
        start = end;
    }
}

// A file that cannot be opened reads as empty and so shows up as a difference from the payload.
std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Both sides write over the previous file, truncated in place, through a buffer of the same size.
void writeFileOurs(const std::string& path, const std::string& payload) {
    DataFile file(String(path.c_str()), 3, true);
    file.setSize(0);
    {
        // The inner scope ends the buffer's life before the file is closed. No explicit flush is
        // made here, so bytes still held in the buffer depend on this order.
        DataBufferOut out(&file);
        writeLines(payload, [&](const char* p, int n) { out.write(p, n); });
    }
    file.close();
}

void writeFilePeer(const std::string& path, const std::string& payload, std::vector<char>& buffer) {
    std::ofstream out;
    // Set before open, because libstdc++ ignores a buffer given once the file is in use. The
    // stream does not own the buffer, so the caller's vector must outlive it; the stream's
    // destructor writes the rest and closes the file.
    out.rdbuf()->pubsetbuf(buffer.data(), std::streamsize(buffer.size()));
    out.open(path, std::ios::binary | std::ios::trunc);
    writeLines(payload, [&](const char* p, int n) { out.write(p, n); });
}

// The order is also the index into the names in memoryAgreed, so both have to change together.
enum class Target { Block, Text, Pointer };

// The bytes one write into a memory target gives.
// One write into a memory target; bytes, when given, receives what the target holds.
void writeMemoryOurs(const std::string& payload, Target target, std::string* bytes) {
    if (target == Target::Block) {
        MemoryBlock block;
        {
            // As with the file, the buffer is gone before the target's size and bytes are read.
            DataBufferOut out(&block);
            writeLines(payload, [&](const char* p, int n) { out.write(p, n); });
        }
        benchmark::DoNotOptimize(block.getSize());
        // The timed loop passes null, which keeps this extra copy out of the figures.
        if (bytes)
            bytes->assign(block.getData(), std::size_t(block.getSize()));
    } else if (target == Target::Text) {
        String text;
        {
            DataBufferOut out(&text);
            writeLines(payload, [&](const char* p, int n) { out.write(p, n); });
        }
        benchmark::DoNotOptimize(text.getByteLength());
        if (bytes)
            bytes->assign(text.getText(), std::size_t(text.getByteLength()));
    } else {
        // Starts null; the buffer gets the pointer's address and so can set it to the memory it
        // fills.
        char* block = nullptr;
        {
            DataBufferOut out(&block);
            writeLines(payload, [&](const char* p, int n) { out.write(p, n); });
        }
        benchmark::DoNotOptimize(getPointerSize(block));
        if (bytes)
            bytes->assign(block, std::size_t(getPointerSize(block)));
        // Freed after the copy above. Without this, each timed pass would leave a block of 50 or
        // 100 MB behind.
        freePointer(&block);
    }
}

// Reserves nothing in advance, so the string pays for its growth, as a target that starts empty
// does.
std::string writeMemoryPeer(const std::string& payload) {
    std::string text;
    writeLines(payload, [&](const char* p, int n) { text.append(p, size_t(n)); });
    return text;
}

void WriteFile_kestrova(benchmark::State& state) {
    const std::string payload = setting().payload(state.range(0));
    const std::string path = setting().folder + "ours.bin";
    if (!paircheck::agreedAtSize(state, "WriteFile", [&] {
            std::vector<char> buffer(DataBufferOut::StageSize);
            writeFileOurs(path, payload);
            writeFilePeer(setting().folder + "peer.bin", payload, buffer);
            // Each file is compared with the payload, not with the other file, so a mistake common
            // to both would still be found. A difference on our side is reported first.
            const std::string d = paircheck::difference(fileText(path), payload, "our file and the payload");
            return d.empty() ? paircheck::difference(fileText(setting().folder + "peer.bin"), payload,
                                                     "the peer's file and the payload")
                             : d;
        }))
        return;
    for (auto _ : state)
        writeFileOurs(path, payload);
    state.SetBytesProcessed(state.iterations() * std::int64_t(payload.size()));
}

void WriteFile_peer(benchmark::State& state) {
    const std::string payload = setting().payload(state.range(0));
    const std::string path = setting().folder + "peer.bin";
    // Allocated once and reused, so the timed loop does not pay for it.
    std::vector<char> buffer(DataBufferOut::StageSize);
    if (!paircheck::agreedAtSize(state, "WriteFile", [&] {
            writeFilePeer(path, payload, buffer);
            return paircheck::difference(fileText(path), payload, "the peer's file and the payload");
        }))
        return;
    for (auto _ : state)
        writeFilePeer(path, payload, buffer);
    state.SetBytesProcessed(state.iterations() * std::int64_t(payload.size()));
}

// Each memory target beside the peer's std::string: ours and the peer's bytes are the payload.
bool memoryAgreed(benchmark::State& state, const std::string& payload, Target target) {
    const char* names[] = {"WriteMemoryBlock", "WriteString", "WritePointer"};
    // The name sets the check's label, and both sides of a pair pass the same one.
    return paircheck::agreedAtSize(state, names[int(target)], [&] {
        std::string ours;
        writeMemoryOurs(payload, target, &ours);
        const std::string d = paircheck::difference(ours, payload, "ours and the payload");
        return d.empty() ? paircheck::difference(writeMemoryPeer(payload), payload, "the peer's and the payload") : d;
    });
}

void writeMemory(benchmark::State& state, Target target) {
    const std::string payload = setting().payload(state.range(0));
    if (!memoryAgreed(state, payload, target))
        return;
    for (auto _ : state)
        writeMemoryOurs(payload, target, nullptr);
    state.SetBytesProcessed(state.iterations() * std::int64_t(payload.size()));
}

// target matters for the check alone; the timed work is the same std::string for all three
// targets.
void writeMemoryPeerBench(benchmark::State& state, Target target) {
    const std::string payload = setting().payload(state.range(0));
    if (!memoryAgreed(state, payload, target))
        return;
    for (auto _ : state)
        benchmark::DoNotOptimize(writeMemoryPeer(payload).size());
    state.SetBytesProcessed(state.iterations() * std::int64_t(payload.size()));
}

// Each of our figures right before its peer's at the same size, so that both meet the same load.
void registerPairs() {
    using Run = std::function<void(benchmark::State&)>;
    // std::function lets plain functions and lambdas stand in one table.
    const std::pair<const char*, std::pair<Run, Run>> pairs[] = {
        {"ReadLines", {ReadLines_kestrova, ReadLines_peer}},
        {"ReadCharacters", {ReadCharacters_kestrova, ReadCharacters_peer}},
        {"WriteFile", {WriteFile_kestrova, WriteFile_peer}},
        {"WriteMemoryBlock",
         {[](benchmark::State& s) { writeMemory(s, Target::Block); },
          [](benchmark::State& s) { writeMemoryPeerBench(s, Target::Block); }}},
        {"WriteString",
         {[](benchmark::State& s) { writeMemory(s, Target::Text); },
          [](benchmark::State& s) { writeMemoryPeerBench(s, Target::Text); }}},
        {"WritePointer",
         {[](benchmark::State& s) { writeMemory(s, Target::Pointer); },
          [](benchmark::State& s) { writeMemoryPeerBench(s, Target::Pointer); }}},
    };
    // Each size and side is registered separately with one argument. A single registration with
    // both sizes would run 50 and 100 MB of one side before the other. The order is
    // ReadLines/kestrova/50, ReadLines/peer/50, ReadLines/kestrova/100, ReadLines/peer/100, then
    // the next name.
    for (const auto& [name, sides] : pairs)
        for (long megabytes : {50L, 100L})
            for (const auto& [side, run] : {std::pair{"/kestrova", sides.first}, std::pair{"/peer", sides.second}})
                benchmark::RegisterBenchmark((std::string(name) + side).c_str(), run)
                    ->Arg(megabytes)
                    ->Unit(benchmark::kMillisecond);
}

} // namespace

int main(int argc, char** argv) {
    // The benchmarks are registered at run time, so this has to come before
    // RunSpecifiedBenchmarks, which would otherwise find none.
    registerPairs();
    benchmark::Initialize(&argc, argv);
    // Initialize removes the flags it knows; whatever is left over ends the run with status 1.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
