#pragma once
// An add-on's resources: a table compiled from the text files beside its code (host/rc), keyed by
// (type, id), since ids repeat across types. String lists (STRS) hold their items one after another,
// each NUL-terminated, after a 32-bit item count; every other type holds its bytes as written.
#include <cstdint>

#include "hostapi/Codes.h"

namespace hostapi {

struct ResourceEntry {
    std::uint32_t type; // four-character code: 'STRS', 'MDID', 'GSDG', 'FILE', ...
    std::int32_t id;
    const unsigned char* data;
    std::uint32_t size;
};

struct ResourceModule {
    const ResourceEntry* entries;
    std::uint32_t count;
};

// The add-on identity resource ('MDID'): the developer id and the local id, 32-bit each.
struct ModuleId {
    std::int32_t developerId = 0;
    std::int32_t localId = 0;
    bool operator==(const ModuleId&) const = default;
};

class ResourceServices {
public:
    virtual ~ResourceServices() = default;
    // Item index (from 1) of the calling add-on's string list listId, as whole UTF-8 characters within
    // bufferSize - 1 bytes, NUL-terminated; the empty text and NoData when the list or item is missing.
    virtual Result getIndString(std::int32_t listId, std::int32_t index, char* buffer, std::int32_t bufferSize) = 0;
    // The bytes of the calling add-on's resource (type, id), owned by the add-on's module; null and size
    // 0 when missing.
    virtual const void* findResource(std::uint32_t type, std::int32_t id, std::uint32_t* size) = 0;
};

} // namespace hostapi
