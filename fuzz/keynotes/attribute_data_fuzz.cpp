// Arbitrary attribute add-on data (the first byte picks the data version) read as keynote key records
// against a small keynote database: no crash, no read past the block, and only keys of the database.
#include "data/AttributeNotes.h"
#include "tests/BareHost.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    keynotestest::startBareHost();
    static keynotes::KeynoteDatabase* keynotes = [] {
        auto* database = new keynotes::KeynoteDatabase;
        for (const char* name : {"A1", "B2", "04 20 00.A1", "K"})
            database->insertRecord(keynotes::TaggedIndex(), kestrova::String(name), keynotes::TaggedIndex());
        return database;
    }();
    if (size == 0)
        return 0;
    const std::int32_t version = data[0] % 4;
    // A copy of exactly the block's bytes, so that the sanitizers see any read past it.
    std::vector<char> bytes(data + 1, data + size);
    const keynotes::KeynoteList keys = keynotes::keysOfAttributeData(bytes.data(), bytes.size(), version, *keynotes);
    for (const keynotes::TaggedIndex& key : keys) {
        if (!keynotes->findRecord(key, false)) {
            std::fprintf(stderr, "a key of no keynote was kept\n");
            std::abort();
        }
    }
    return 0;
}
