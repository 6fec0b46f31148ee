// Arbitrary XML text read into a package whose one member is a parameter list ("parameters"). A text
// that reads must write (memory form) and read back into a fresh store; from then on the text is stable:
// writing what was read back and reading it again gives the same text. (The first write may differ from
// what a later one gives: a "long" parameter is written as "short" and its value then keeps 16 bits.)
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "FuzzHost.h"
#include "Src/Environment/MemoryBlock.h"
#include "libraryparts/ParameterList.h"
#include "libraryparts/XMLParameter.h"
#include "shipping/Package.h"

namespace {

using namespace kestrova;

class ParameterPackage : public Package {
public:
    ParameterPackage() = default;
    ParameterPackage(const ParameterPackage& other)
        : Shipping(other), XMLShipping(other), Package(other), list(other.list) {}
    Package* clone() const override { return new ParameterPackage(*this); }
    std::uint32_t getCode() const override { return 0x50415231; } // 'PAR1'
    const char* getName() const override { return "parameterPackage"; }
    std::uint64_t getCount() const override { return 1; }
    Shipping* makeMember(std::uint64_t index, bool attributePass) override {
        return index == 0 && !attributePass ? new XMLParameterList(&list, "parameters") : nullptr;
    }
    Shipping* findMember(const String& name, const String&) override {
        return name == "parameters" ? makeMember(0, false) : nullptr;
    }
    void clear() override { list.clear(); }

    ParameterList list;
};

std::unique_ptr<PackageStore> freshStore() {
    auto store = std::make_unique<PackageStore>("frameworkPreferenceStore");
    store->setPackage(ParameterPackage(), false);
    return store;
}

std::string textOf(PackageStore& store) {
    std::unique_ptr<MemoryBlock> block(store.writePackages());
    return block->getSize() > 0 ? std::string(block->getData(), std::size_t(block->getSize())) : "";
}

std::string roundTrip(const std::string& text) {
    auto store = freshStore();
    if (!store->readPackages(text.data(), int(text.size()), false)) {
        std::fprintf(stderr, "written text does not read back: %s\n", text.c_str());
        std::abort();
    }
    return textOf(*store);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzhost::install();
    auto store = freshStore();
    if (!store->readPackages(reinterpret_cast<const char*>(data), int(size), false))
        return 0;
    const std::string second = roundTrip(textOf(*store));
    if (const std::string third = roundTrip(second); third != second) {
        std::fprintf(stderr, "second: %s\nthird:  %s\n", second.c_str(), third.c_str());
        std::abort();
    }
    return 0;
}
