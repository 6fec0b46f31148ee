// Arbitrary text read into a preset database holding the four test types, as the project stores it.
#include "PresetFuzz.h"

#include <cstdint>

using namespace presetsfuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    install();
    PresetDatabase database;
    if (!readInto(std::string(reinterpret_cast<const char*>(data), size), &database))
        return 0;
    for (const auto& entry : database) {
        if (!entry.second)
            std::abort();
    }
    checkRoundTrip<PresetDatabase>(textOf(&database));
    return 0;
}
