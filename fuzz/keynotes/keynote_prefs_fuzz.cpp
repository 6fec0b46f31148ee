// Arbitrary XML read into a store of the keynote add-on's nine preference packages: no crash, and what a
// store that read writes reads back.
#include "data/KeynotePrefs.h"
#include "data/SchedulePrefs.h"
#include "tests/BareHost.h"

#include "Src/Environment/MemoryBlock.h"
#include "shipping/Package.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

// Builds a new store on each call, so the reading and the rereading store start from the same nine
// default-constructed packages and share no state.
std::unique_ptr<kestrova::PackageStore> makeStore() {
    auto store = std::make_unique<kestrova::PackageStore>();
    store->adoptPackage(new keynotes::KeynotesPrefs, false);
    store->adoptPackage(new keynotes::DatabasePrefs, false);
    store->adoptPackage(new keynotes::KeynoteReviewPrefs, false);
    store->adoptPackage(new keynotes::KeynoteTreeViewPrefs, false);
    store->adoptPackage(new keynotes::TemplatePrefs, false);
    store->adoptPackage(new keynotes::MasterSpecPrefs, false);
    store->adoptPackage(new keynotes::PalettePrefs, false);
    store->adoptPackage(new keynotes::SchedulePrefs, false);
    store->adoptPackage(new keynotes::MasterSpecUserPrefs, false);
    return store;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    keynotestest::startBareHost();
    auto store = makeStore();
    // Input the store refuses ends the run here, since the round trip is only required of a store
    // whose read succeeded. Empty input gets no early exit and is put to the reader too.
    if (!store->readPackages(reinterpret_cast<const char*>(data), static_cast<int>(size), false))
        return 0;
    std::unique_ptr<kestrova::MemoryBlock> written(store->writePackages());
    if (!written)
        return 0;
    // A fresh store, so nothing left by the first read can influence the second.
    auto again = makeStore();
    // Only the success of this read is checked; the values of the two stores are not compared.
    if (!again->readPackages(*written, false)) {
        std::fprintf(stderr, "what a store wrote does not read back\n");
        std::abort();
    }
    return 0;
}
