// Arbitrary bytes read as a legacy style file into an import copy of the preset database.
#include "PresetFuzz.h"

#include <cstdint>

using namespace presetsfuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    install();
    static KestrovaLibrary* library = [] {
        auto* l = new KestrovaLibrary();
        if (!readInto(kConfiguration, l))
            std::abort();
        return l;
    }();
    PresetDatabase copy;
    copy.readLegacyData(reinterpret_cast<const char*>(data), size, library);
    for (const auto& entry : copy) {
        if (!entry.second || PresetDatabase::getDisplayNames().count(entry.second->getTypeName()) == 0)
            std::abort();
    }
    checkRoundTrip<PresetDatabase>(textOf(&copy));
    return 0;
}
