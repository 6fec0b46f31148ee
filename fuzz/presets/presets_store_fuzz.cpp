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
    // Written text reads back with every record; angles and reals round to six decimals, so a large
    // angle need not write the same digits twice.
    PresetDatabase again;
    if (!readInto(textOf(&database), &again) || again.size() != database.size())
        std::abort();
    return 0;
}
