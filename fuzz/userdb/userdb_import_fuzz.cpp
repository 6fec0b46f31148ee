// Arbitrary text read as an exchange file through the test database's filtered view (an import): the
// view merges what a filter accepts into a database that already holds records, some of them cut.
#include "UserDatabaseFuzz.h"

#include <cstdint>

using namespace userdbfuzz;
using presetstest::TestDatabase;
using presetstest::TestRecord;

namespace {

// Keeps out cut records and records that would replace a cut one.
struct LiveOnly : TestDatabase::Filter {
    bool accept(const TestDatabase::Pair& candidate, const TestDatabase::Pair& other) const override {
        return !candidate.second->isCut() && !(other.second && other.second->isCut());
    }
};

void fill(TestDatabase& database) {
    const char* const names[] = {"Wall", "Wall1", "Note 07", "Missing ", "007", ""};
    for (int i = 0; i < 6; ++i) {
        hostapi::Guid g;
        g.high = 0x1111111111111111ull * std::uint64_t(i + 1);
        g.low = g.high;
        auto record = std::make_shared<TestRecord>(String(names[i]));
        record->setCut(i % 3 == 1);
        database.getRecords().put(Guid(g), record);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzhost::install();
    TestDatabase database;
    fill(database);
    const std::string text(reinterpret_cast<const char*>(data), size);
    {
        UserDatabaseCollection collection;
        database.exportRecords(collection, false, {std::make_shared<LiveOnly>(), nullptr});
        if (!readInto(text, &collection))
            return 0;
    }
    checkEntries(database, "import");
    checkRoundTrip<TestDatabase>(textOf(&database), "import");

    // The same through the collection's copy.
    UserDatabaseCollection collection;
    database.exportRecords(collection, true, {std::make_shared<LiveOnly>()});
    const bool read = readInto(text, &collection);
    std::unique_ptr<Package> copy(collection.takePackage(TestDatabase::kPackageCode));
    auto* imported = dynamic_cast<TestDatabase*>(copy.get());
    if (!imported)
        std::abort();
    if (read) {
        checkEntries(*imported, "import copy");
        checkRoundTrip<TestDatabase>(textOf(imported), "import copy");
    }
    return 0;
}
