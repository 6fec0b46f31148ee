// Arbitrary text read as project data into a package store holding the test database and a
// deleted-records database (the form they are saved in with the project).
#include "UserDatabaseFuzz.h"

#include "shipping/Package.h"

#include <cstdint>

using namespace userdbfuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzhost::install();
    PackageStore store;
    store.setPackage(presetstest::TestDatabase(), false);
    store.setPackage(DeletedDatabase(), false);
    if (!store.readPackages(reinterpret_cast<const char*>(data), static_cast<int>(size), false))
        return 0;
    auto* records =
        dynamic_cast<presetstest::TestDatabase*>(store.findPackage(presetstest::TestDatabase::kPackageCode));
    auto* deleted = dynamic_cast<DeletedDatabase*>(store.findPackage(DeletedDatabase::kPackageCode));
    if (!records || !deleted)
        std::abort();
    checkEntries(*records, "store");
    checkEntries(*deleted, "store");
    checkRoundTrip<presetstest::TestDatabase>(textOf(records), "store");
    checkRoundTrip<DeletedDatabase>(textOf(deleted), "store");
    return 0;
}
