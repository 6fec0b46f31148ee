#include "elements/ParameterHandle.h"

#include <cstddef>
#include <cstring>

#include "Src/Environment/Memory.h"
#include "hostapi/Parameters.h"

namespace kestrova {

[[gnu::hot]] void freeParameterHandle(char*** handle) {
    if (!handle || !*handle)
        return;
    const std::size_t count = std::size_t(getHandleSize(*handle)) / sizeof(hostapi::ParameterRecord);
    // Only each record's kind and value are read (copied out: the bytes need not be aligned).
    for (std::size_t i = 0; i < count; ++i) {
        const char* at = **handle + i * sizeof(hostapi::ParameterRecord);
        std::int16_t kind = 0;
        std::memcpy(&kind, at + offsetof(hostapi::ParameterRecord, kind), sizeof kind);
        if (kind != hostapi::paramkind::Array)
            continue;
        char** array = nullptr;
        std::memcpy(&array, at + offsetof(hostapi::ParameterRecord, value), sizeof array);
        if (array)
            freeHandle(&array);
    }
    freeHandle(handle);
}

} // namespace kestrova
