#include "elements/ParameterHandle.h"

#include <cstring>

#include "Src/Environment/Memory.h"
#include "hostapi/Parameters.h"

namespace kestrova {

void freeParameterHandle(char*** handle) {
    if (!handle || !*handle)
        return;
    const std::size_t count = std::size_t(getHandleSize(*handle)) / sizeof(hostapi::ParameterRecord);
    for (std::size_t i = 0; i < count; ++i) {
        hostapi::ParameterRecord record;
        std::memcpy(&record, **handle + i * sizeof record, sizeof record);
        if (record.kind == hostapi::paramkind::Array && record.value.array)
            freeHandle(&record.value.array);
    }
    freeHandle(handle);
}

} // namespace kestrova
