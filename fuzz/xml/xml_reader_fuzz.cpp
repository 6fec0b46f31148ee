// XMLReader on arbitrary text, into a package store of the tests' record and settings packages. A text
// that reads must write (memory form) and read back into a fresh store, and the second write must give
// the same text as the first.
#include "FuzzHost.h"
#include "Src/Environment/MemoryBlock.h"
#include "shipping/Package.h"
#include "shipping/tests/TestRecords.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

std::unique_ptr<kestrova::PackageStore> freshStore() {
    auto store = std::make_unique<kestrova::PackageStore>("frameworkPreferenceStore");
    store->setPackage(shippingtest::RecordPackage(), false);
    store->setPackage(shippingtest::SettingsPackage(), false);
    return store;
}

std::string textOf(kestrova::PackageStore& store) {
    std::unique_ptr<kestrova::MemoryBlock> block(store.writePackages());
    return block->getSize() > 0 ? std::string(block->getData(), static_cast<std::size_t>(block->getSize())) : "";
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzhost::install();
    auto store = freshStore();
    if (!store->readPackages(reinterpret_cast<const char*>(data), static_cast<int>(size), false))
        return 0;
    const std::string first = textOf(*store);
    auto again = freshStore();
    if (!again->readPackages(first.data(), static_cast<int>(first.size()), false))
        std::abort();
    if (const std::string second = textOf(*again); second != first) {
        std::fprintf(stderr, "first (%zu):  %s\nsecond (%zu): %s\n", first.size(), first.c_str(), second.size(), second.c_str());
        std::abort();
    }
    return 0;
}
