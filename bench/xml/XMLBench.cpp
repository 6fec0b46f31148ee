// A package store of 50,000 records (about 10 MB of XML) written and read in memory form and in file
// form, beside pugixml doing the same job: parsing the same text, filling the same records with the
// same conversions (dates in mode 3, bools, Guids, doubles), and writing them back with the same layout.
// Counters: the text's size and the peak memory above the input text and the final records, counted
// by allocation hooks on both sides (operator new and the host's memory manager). Both sides' outputs (texts,
// files, the records read) are compared once before timing.
#include "PairCheck.h"

#include <benchmark/benchmark.h>
#include <pugixml.hpp>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <malloc.h>
#include <new>
#include <sstream>

#include "Src/Environment/DataBufferIn.h"
#include "Src/Environment/DataBufferOut.h"
#include "Src/Environment/DataFile.h"
#include "Src/Environment/HostServices.h"
#include "Src/Environment/MemoryBlock.h"
#include "shipping/Package.h"
#include "shipping/XMLReader.h"
#include "shipping/XMLWriter.h"
#include "shipping/tests/TestRecords.h"
#include "standin/EnvironmentAreas.h"
#include "standin/MemoryAndUnicode.h"

// Allocation hook of the C++ side: live bytes and their peak.
namespace {
// Bytes are counted by malloc_usable_size both when a block is taken and when it is given back, so
// the total returns to its old value once the blocks are freed. operator new and pugixml's two
// functions share these counters.
std::atomic<std::int64_t> gLive{0};
std::atomic<std::int64_t> gPeak{0};
// Adds to the live total, then raises the peak with a compare-and-swap loop. When another thread
// changes the peak in between, the exchange fails and loads the new value into peak, so the loop
// ends as soon as the stored peak is at least as high as this thread's total.
void noteAllocation(std::int64_t bytes) {
    const std::int64_t now = gLive += bytes;
    std::int64_t peak = gPeak.load();
    while (now > peak && !gPeak.compare_exchange_weak(peak, now)) {
    }
}
} // namespace

// operator new takes its blocks from malloc, so operator delete gives them back with free.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    // malloc(0) may return null, which the next line would take for exhausted memory, so an empty
    // request asks for one byte.
    void* p = std::malloc(size ? size : 1);
    if (!p)
        throw std::bad_alloc();
    // The usable size is counted instead of the requested one, because operator delete knows just
    // the pointer and has to subtract the same amount.
    noteAllocation(static_cast<std::int64_t>(malloc_usable_size(p)));
    return p;
}
void operator delete(void* p) noexcept {
    if (p)
        gLive -= static_cast<std::int64_t>(malloc_usable_size(p));
    std::free(p);
}
// The size passed here is the requested one, which can be smaller than what was counted. It is
// ignored, and the plain form measures the block again.
void operator delete(void* p, std::size_t) noexcept {
    operator delete(p);
}
#pragma GCC diagnostic pop

namespace {

using namespace kestrova;
using namespace shippingtest;

constexpr int kRecords = 50000;

// The host's memory manager with the same hook.
class CountingMemory : public standin::Memory {
public:
    // In each override the base class does the work first and track samples liveBytes afterwards,
    // so the peak is made of the totals seen when calls return.
    char* allocatePtr(std::int64_t n) override { return track(standin::Memory::allocatePtr(n)); }
    char* resizePtr(char* b, std::int64_t n) override { return track(standin::Memory::resizePtr(b, n)); }
    void killPtr(void* b) override {
        standin::Memory::killPtr(b);
        track(nullptr);
    }
    char** allocateHandle(std::int64_t n) override { return track(standin::Memory::allocateHandle(n)); }
    hostapi::Result resizeHandle(char** h, std::int64_t n) override {
        return track(standin::Memory::resizeHandle(h, n));
    }
    void killHandle(char** h) override {
        standin::Memory::killHandle(h);
        track(nullptr);
    }
    hostapi::Result ptrAndHandle(const void* b, char** h, std::int64_t n) override {
        return track(standin::Memory::ptrAndHandle(b, h, n));
    }
    hostapi::Result handleAndHandle(char** f, char** t) override {
        return track(standin::Memory::handleAndHandle(f, t));
    }

    // Public because measured sets it back to the current live bytes before each run.
    std::int64_t peak = 0;

private:
    // Hands the value through unchanged, so an override can wrap its base call in the return
    // statement, whether that gives a pointer or a Result. The kill functions return nothing and
    // pass nullptr just to take the sample.
    template <class T> T track(T value) {
        peak = std::max(peak, liveBytes());
        return value;
    }
};

std::int64_t liveAll();

// pugixml allocates through its own functions: the same hook.
void* peerAllocate(size_t size) {
    void* p = std::malloc(size ? size : 1);
    // A failed allocation is returned as null and not thrown: pugixml checks the result of its
    // allocation function itself.
    if (p)
        noteAllocation(static_cast<std::int64_t>(malloc_usable_size(p)));
    return p;
}
void peerFree(void* p) {
    if (p)
        gLive -= static_cast<std::int64_t>(malloc_usable_size(p));
    std::free(p);
}

// What all benchmarks share: the host services, the source store, and its text in memory and in a
// file. The service table holds the addresses of the members memory and unicode, so a Setting must
// stay where it was built; setting() keeps it in a static.
struct Setting {
    Setting() {
        // Comes before the first pugixml document exists, since a block taken with one pair of
        // functions must not be freed with another.
        pugi::set_memory_management_functions(&peerAllocate, &peerFree);
        table.memory = &memory;
        table.unicode = &unicode;
        standin::installEnvironmentAreas(table);
        // The table is complete before it is handed over, and it is in place before the first
        // String, record or file below is made.
        setHostServices(&table);
        // mkdtemp writes the folder's name over the X characters, so this has to be a writable
        // array and not a pointer to a literal.
        char pattern[] = "/tmp/kestrova-xmlbench-XXXXXX";
        folder = std::string(::mkdtemp(pattern)) + "/";
        RecordPackage records;
        // A key has 36 characters (8, 4, 4, 4 and 12 digits with four hyphens) and a terminator,
        // which fits in 40.
        char key[40];
        for (int n = 0; n < kRecords; ++n) {
            NoteRecord& note = records.add(("Note " + std::to_string(n)).c_str());
            note.text = ("The reference text of note " + std::to_string(n) +
                         ", with an ampersand & and a quote \" in it, long enough to look real.")
                            .c_str();
            // A third has no finite decimal form, so the number conversions get values with many
            // digits: n = 0 gives 0.333... and n = 1 gives 0.70333...
            note.size = n * 0.37 + 1.0 / 3;
            // The product is unsigned and wraps at 32 bits, so it fits the eight digits of the
            // first group. The last group is n itself, which keeps the keys distinct: n = 1 gives
            // 9E3779B1-0000-4000-8000-000000000001.
            std::snprintf(key, sizeof key, "%08X-0000-4000-8000-%012X", n * 2654435761u, n);
            note.key = Guid(String(key));
            note.done = n % 3 == 0;
            note.setCut(n % 5 == 0);
            DateTime t;
            // The day is at most 28, so it exists in every month. For n = 30 the arguments are
            // 2017, 7, 3, 6, 30, 30.
            t.set(2017, 1 + n % 12, 1 + n % 28, n % 24, n % 60, (n * 7) % 60);
            // The offsets run through -120, -60, 0, 60 and 120, so negative, zero and positive
            // ones are all written and read.
            t.setOffset((n % 5 - 2) * 60);
            note.setEditTime(t);
        }
        store.setPackage(records, false);
        std::unique_ptr<MemoryBlock> block(store.writePackages());
        memoryText.assign(block->getData(), static_cast<std::size_t>(block->getSize()));
        filePath = folder + "records.xml";
        // The file is declared before the buffer and the writer that point to it. They are
        // destroyed in reverse order, so the file goes last.
        DataFile file(String(filePath.c_str()), 3, true);
        DataBufferOut out(&file);
        XMLWriter writer(&out);
        writer.write(&store, true, true, true, false);
    }
    // The members are destroyed after this body has run, when the services are already withdrawn.
    // The store is therefore emptied first, while the records can still reach the host's memory
    // manager.
    ~Setting() {
        store.removeAll();
        setHostServices(nullptr);
        std::filesystem::remove_all(folder);
    }
    CountingMemory memory;
    standin::Unicode unicode;
    hostapi::ServiceTable table;
    std::string folder;
    PackageStore store{"frameworkPreferenceStore"};
    std::string memoryText;
    std::string filePath;
};

// Built at the first call. The benchmarks reach that call before their timed loop, so making the
// records and the file is not timed.
Setting& setting() {
    static Setting s;
    return s;
}

std::int64_t liveAll() {
    return gLive.load() + setting().memory.liveBytes();
}

// Peak memory above what lives at the end (input text and records), over a run of work.
template <class Work> void measured(benchmark::State& state, std::size_t textBytes, Work work) {
    std::int64_t peakAbove = 0;
    for (auto _ : state) {
        // Both peaks start from what is live now, so an earlier iteration's peak, or that of the
        // comparison, does not carry over.
        gPeak = gLive.load();
        setting().memory.peak = setting().memory.liveBytes();
        auto keep = work();
        // The two peaks may fall at different moments: their sum bounds the peak of the whole.
        const std::int64_t peak = gPeak.load() + setting().memory.peak;
        // Taken while keep is still alive: a store that was read counts as live and is subtracted.
        // The write benchmarks return just a bool, so their output text is already freed here and
        // counts towards the peak.
        peakAbove = std::max(peakAbove, peak - liveAll());
        benchmark::DoNotOptimize(keep);
    }
    state.counters["text_bytes"] = static_cast<double>(textBytes);
    state.counters["peak_above_ratio"] = static_cast<double>(peakAbove) / static_cast<double>(textBytes);
    state.SetBytesProcessed(static_cast<std::int64_t>(textBytes) * state.iterations());
}

// The same conversions on both sides.
// The edit time is set last: setting the name marks the record edited now.
void fillNote(NoteRecord& note, const pugi::xml_node& node) {
    // The time is read into a local as its attribute comes by, and is applied after the child
    // elements, one of which sets the name.
    DateTime edit;
    bool hasEdit = false;
    for (pugi::xml_attribute a : node.attributes()) {
        const char* n = a.name();
        String value(a.value());
        if (!std::strcmp(n, "cut")) {
            bool cut = false;
            ShippingText<bool>::read(value, cut);
            note.setCut(cut);
        } else if (!std::strcmp(n, "edit")) {
            XMLDateTime unit(&edit, "edit", true);
            unit.setMode(3);
            // The unit writes into edit through the pointer it was given, and its answer decides
            // whether the time is applied. Without a readable edit attribute the record's own time
            // is left alone.
            hasEdit = unit.setText(value);
        } else if (!std::strcmp(n, "key")) {
            note.key.setText(value);
        }
    }
    for (pugi::xml_node c : node.children()) {
        const char* n = c.name();
        // child_value gives an empty string for an element without text, so no null pointer
        // reaches the String.
        String value(c.child_value());
        if (!std::strcmp(n, "name"))
            note.setName(value);
        else if (!std::strcmp(n, "text"))
            note.text = value;
        else if (!std::strcmp(n, "size"))
            ShippingText<double>::read(value, note.size);
        else if (!std::strcmp(n, "done"))
            ShippingText<bool>::read(value, note.done);
    }
    if (hasEdit)
        note.setEditTime(edit);
}

std::unique_ptr<RecordPackage> peerRead(const pugi::xml_document& doc) {
    auto records = std::make_unique<RecordPackage>();
    // The memory form has testRecords at the top, the file form has it inside
    // frameworkPreferenceStore. A missing pugixml node is an empty handle whose child calls give
    // empty handles again, so a text with neither path yields a package without notes.
    pugi::xml_node notes = doc.child("testRecords").child("notes");
    if (!notes)
        notes = doc.child("frameworkPreferenceStore").child("testRecords").child("notes");
    for (pugi::xml_node n : notes.children("note")) {
        auto* note = new NoteRecord();
        fillNote(*note, n);
        records->list.notes.push_back(note);
    }
    return records;
}

// With document set, the tree has the declaration and the outer element of the file form;
// otherwise testRecords hangs directly under the document, as in the memory form.
void peerBuild(pugi::xml_document& doc, const RecordPackage& records, bool document) {
    pugi::xml_node parent = doc;
    if (document) {
        pugi::xml_node decl = doc.append_child(pugi::node_declaration);
        decl.append_attribute("version") = "1.0";
        decl.append_attribute("encoding") = "UTF-8";
        parent = doc.append_child("frameworkPreferenceStore");
    }
    pugi::xml_node notes = parent.append_child("testRecords").append_child("notes");
    String text;
    for (NoteRecord* note : records.list.notes) {
        pugi::xml_node n = notes.append_child("note");
        if (note->isCut())
            n.append_attribute("cut") = "1";
        DateTime t = note->getEditTime();
        XMLDateTime unit(&t, "edit", true);
        unit.setMode(3);
        // One String serves for the date and the size of all records, so it is cleared before each
        // use. pugixml copies the values it is given, so neither this reuse nor the temporaries
        // below disturb the tree.
        text.clear();
        unit.getText(text);
        n.append_attribute("edit") = text.getText();
        n.append_attribute("key") = note->key.toString().getText();
        n.append_child("name").text() = note->getRecordName().getText();
        n.append_child("text").text() = note->text.getText();
        text.clear();
        ShippingText<double>::write(note->size, text);
        n.append_child("size").text() = text.getText();
        n.append_child("done").text() = note->done ? "1" : "0";
    }
}

struct StringWriter : pugi::xml_writer {
    std::string out;
    // pugixml delivers the output in several pieces, so each is appended.
    void write(const void* data, size_t size) override { out.append(static_cast<const char*>(data), size); }
};

const RecordPackage& sourceRecords() {
    // Relies on the package that the Setting constructor put into the store; the cast's result is
    // not tested.
    return *dynamic_cast<RecordPackage*>(setting().store.findPackage(kRecordsCode));
}

// Each side's work as a function: run once for the comparison before timing, then in the timed loop.
std::string memoryWriteOurs() {
    std::unique_ptr<MemoryBlock> block(setting().store.writePackages());
    return std::string(block->getData(), static_cast<std::size_t>(block->getSize()));
}

std::string memoryWritePeer() {
    pugi::xml_document doc;
    peerBuild(doc, sourceRecords(), false);
    StringWriter writer;
    // pugixml adds a declaration of its own when the document has none, and the memory form has
    // none, hence format_no_declaration. format_raw leaves out indents and line breaks.
    doc.save(writer, "", pugi::format_raw | pugi::format_no_declaration);
    return writer.out;
}

std::unique_ptr<PackageStore> memoryReadOurs(MemoryBlock& block) {
    auto store = std::make_unique<PackageStore>();
    store->setPackage(RecordPackage(), false);
    store->readPackages(block, false);
    return store;
}

std::unique_ptr<PackageStore> memoryReadPeer() {
    Setting& s = setting();
    pugi::xml_document doc;
    // load_buffer parses a copy, so memoryText stays unchanged for the next iteration. The
    // document is freed on return and thus counts in the peak, but not in what is live at the end.
    doc.load_buffer(s.memoryText.data(), s.memoryText.size());
    auto records = peerRead(doc);
    auto store = std::make_unique<PackageStore>();
    store->adoptPackage(records.release(), false);
    return store;
}

bool fileWriteOurs(const std::string& path) {
    DataFile file(String(path.c_str()), 3, true);
    // The same path is written again in each iteration, so the earlier content is dropped before
    // writing.
    file.setSize(0);
    DataBufferOut out(&file);
    XMLWriter writer(&out);
    return writer.write(&setting().store, true, true, true, false);
}

bool fileWritePeer(const std::string& path) {
    pugi::xml_document doc;
    peerBuild(doc, sourceRecords(), true);
    return doc.save_file(path.c_str(), "\t", pugi::format_indent);
}

// The default is the file the Setting wrote; agreed passes the files of the two writers instead. A
// failed read gives null, which recordsText turns into a text of its own.
std::unique_ptr<PackageStore> fileReadOurs(const std::string& path = setting().filePath) {
    auto store = std::make_unique<PackageStore>("frameworkPreferenceStore");
    store->setPackage(RecordPackage(), false);
    DataFile file(String(path.c_str()), 3, false);
    DataBufferIn in(&file, 99);
    XMLReader reader(&in);
    if (!reader.read(store.get()))
        return nullptr;
    return store;
}

std::unique_ptr<PackageStore> fileReadPeer() {
    pugi::xml_document doc;
    doc.load_file(setting().filePath.c_str());
    auto records = peerRead(doc);
    auto store = std::make_unique<PackageStore>("frameworkPreferenceStore");
    store->adoptPackage(records.release(), false);
    return store;
}

// The records a store holds, as their memory-form text: equal texts, equal records.
std::string recordsText(PackageStore* store) {
    if (!store)
        return "(the read failed)";
    std::unique_ptr<MemoryBlock> block(store->writePackages());
    return std::string(block->getData(), static_cast<std::size_t>(block->getSize()));
}

// The records of a memory-form text, read back by our reader, as their memory-form text. The two writers
// differ in what the XML leaves free (a quotation mark in element text escaped or not, the declaration's
// spacing), so written texts are compared by the records they hold.
std::string recordsOfText(const std::string& text) {
    MemoryBlock block(text.data(), static_cast<int>(text.size()));
    return recordsText(memoryReadOurs(block).get());
}

// Both sides' outputs, compared once per pair before either side is timed.
bool agreed(benchmark::State& state, const char* pair) {
    return paircheck::agreed(state, pair, [pair]() -> std::string {
        Setting& s = setting();
        const std::string name = pair;
        if (name == "MemoryWrite")
            return paircheck::difference(recordsOfText(memoryWriteOurs()), recordsOfText(memoryWritePeer()),
                                         "the records of the texts written");
        if (name == "MemoryRead") {
            // Both sides start from the same memoryText, so a difference comes from the readers
            // and not from the input.
            MemoryBlock block(s.memoryText.data(), static_cast<int>(s.memoryText.size()));
            return paircheck::difference(recordsText(memoryReadOurs(block).get()), recordsText(memoryReadPeer().get()),
                                         "the records read");
        }
        if (name == "FileWrite") {
            if (!fileWriteOurs(s.folder + "ours.xml") || !fileWritePeer(s.folder + "peer.xml"))
                return "a write failed";
            return paircheck::difference(recordsText(fileReadOurs(s.folder + "ours.xml").get()),
                                         recordsText(fileReadOurs(s.folder + "peer.xml").get()),
                                         "the records of the files written");
        }
        // The remaining pair, FileRead. The records read are also compared with memoryText, so two
        // readers that lose the same thing do not pass as equal.
        const std::string ours = recordsText(fileReadOurs().get());
        const std::string d = paircheck::difference(ours, recordsText(fileReadPeer().get()), "the records read");
        return d.empty() ? paircheck::difference(ours, s.memoryText, "the records read and the written ones") : d;
    });
}

void MemoryWrite(benchmark::State& state, bool ours) {
    Setting& s = setting();
    if (!agreed(state, "MemoryWrite"))
        return;
    measured(state, s.memoryText.size(), [&] { return !(ours ? memoryWriteOurs() : memoryWritePeer()).empty(); });
}

void MemoryRead(benchmark::State& state, bool ours) {
    Setting& s = setting();
    if (!agreed(state, "MemoryRead"))
        return;
    // Made before the loop, so it is live before and after each run and cancels out of the extra
    // memory.
    MemoryBlock block(s.memoryText.data(), static_cast<int>(s.memoryText.size()));
    measured(state, s.memoryText.size(), [&] { return ours ? memoryReadOurs(block) : memoryReadPeer(); });
}

void FileWrite(benchmark::State& state, bool ours) {
    Setting& s = setting();
    if (!agreed(state, "FileWrite"))
        return;
    const std::string path = s.folder + (ours ? "ours.xml" : "peer.xml");
    // The reference file's size is used for either writer, so both throughputs and memory ratios
    // refer to the same number of bytes.
    measured(state, std::filesystem::file_size(s.filePath),
             [&] { return ours ? fileWriteOurs(path) : fileWritePeer(path); });
}

void FileRead(benchmark::State& state, bool ours) {
    if (!agreed(state, "FileRead"))
        return;
    measured(state, std::filesystem::file_size(setting().filePath),
             [&] { return ours ? fileReadOurs() : fileReadPeer(); });
}

// The second argument becomes part of the benchmark's name, as in MemoryWrite/kestrova, and the
// third is passed on as ours.
BENCHMARK_CAPTURE(MemoryWrite, kestrova, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(MemoryWrite, peer, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(MemoryRead, kestrova, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(MemoryRead, peer, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(FileWrite, kestrova, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(FileWrite, peer, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(FileRead, kestrova, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(FileRead, peer, false)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
