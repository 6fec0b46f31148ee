// Arbitrary text read as a library configuration.
#include "PresetFuzz.h"

#include <cstdint>

using namespace presetsfuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    install();
    KestrovaLibrary library;
    if (!readInto(std::string(reinterpret_cast<const char*>(data), size), &library))
        return 0;
    // The input itself need not match what is written; the comparison is between the first writing
    // and the second.
    checkRoundTrip<KestrovaLibrary>(textOf(&library));
    return 0;
}
