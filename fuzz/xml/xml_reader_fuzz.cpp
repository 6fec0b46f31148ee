// XMLReader on arbitrary text, into a package store of the tests' record and settings packages. Reading
// the bytes directly and through a DataBufferIn must agree; a text that reads must write (memory form)
// and read back into a fresh store, and the second write must give the same text as the first.
#include "FuzzHost.h"
#include "Src/Environment/DataBufferIn.h"
#include "Src/Environment/MemoryBlock.h"
#include "shipping/Package.h"
#include "shipping/XMLReader.h"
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
    const bool ok = store->readPackages(reinterpret_cast<const char*>(data), static_cast<int>(size), false);
    auto streamed = freshStore();
    for (auto& [code, package] : streamed->getPackages())
        package->reset();
    bool streamedOk;
    {
        kestrova::DataBufferIn in(reinterpret_cast<const char*>(data), static_cast<int>(size), 99);
        streamedOk = kestrova::XMLReader(&in).read(streamed.get());
    }
    if (size > 0 && ok != streamedOk) {
        std::fprintf(stderr, "direct %d, through the stream %d\n", ok, streamedOk);
        std::abort();
    }
    if (!ok)
        return 0;
    const std::string first = textOf(*store);
    if (size > 0 && textOf(*streamed) != first) {
        std::fprintf(stderr, "direct and streamed reads differ\n");
        std::abort();
    }
    auto again = freshStore();
    if (!again->readPackages(first.data(), static_cast<int>(first.size()), false))
        std::abort();
    if (const std::string second = textOf(*again); second != first) {
        std::fprintf(stderr, "first (%zu):  %s\nsecond (%zu): %s\n", first.size(), first.c_str(), second.size(),
                     second.c_str());
        std::abort();
    }
    return 0;
}
