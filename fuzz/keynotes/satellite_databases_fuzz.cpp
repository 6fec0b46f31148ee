// Arbitrary XML read into a store of the label styles 'LBLS', the attribute notes 'ALDB', the import
// configurations 'CONF' and the linked files 'EFDB', and as a label's "labelAttachment" block: no crash,
// 'CONF' holds its default configuration after every read, and what a store wrote reads back.
#include "data/AttributeNotes.h"
#include "data/Configuration.h"
#include "data/ExternalFile.h"
#include "data/LabelAttachment.h"
#include "data/LabelStyle.h"
#include "tests/BareHost.h"

#include "Src/Environment/MemoryBlock.h"
#include "shipping/Package.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

std::unique_ptr<kestrova::PackageStore> makeStore() {
    auto store = std::make_unique<kestrova::PackageStore>();
    store->adoptPackage(new keynotes::LabelStyleDatabase, false);
    store->adoptPackage(new keynotes::AttributeNotesDatabase, false);
    store->adoptPackage(new keynotes::ConfigurationDatabase, false);
    store->adoptPackage(new keynotes::ExternalFileDatabase, false);
    return store;
}

void checkDefault(kestrova::PackageStore& store) {
    auto* configurations = dynamic_cast<keynotes::ConfigurationDatabase*>(
        store.findPackage(keynotes::ConfigurationDatabase::kPackageCode));
    if (!configurations || !configurations->findRecord(keynotes::ConfigurationDatabase::fixedDefaultKey(), false)) {
        std::fprintf(stderr, "the configurations lost their default\n");
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    keynotestest::startBareHost();
    kestrova::MemoryBlock block(data, static_cast<int>(size));
    keynotes::LabelAttachment attachment;
    attachment.readBlock(block);

    auto store = makeStore();
    const bool read = store->readPackages(reinterpret_cast<const char*>(data), static_cast<int>(size), false);
    checkDefault(*store);
    if (!read)
        return 0;
    std::unique_ptr<kestrova::MemoryBlock> written(store->writePackages());
    if (!written)
        return 0;
    auto again = makeStore();
    if (!again->readPackages(*written, false)) {
        std::fprintf(stderr, "what a store wrote does not read back\n");
        std::abort();
    }
    checkDefault(*again);
    return 0;
}
