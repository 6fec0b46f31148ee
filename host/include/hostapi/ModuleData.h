#pragma once
// Module data: the blocks an add-on keeps in the project, by name ("" for the framework's block).
#include <cstdint>

#include "hostapi/Codes.h"

namespace hostapi {

constexpr std::uint16_t PlatformWindows = 0x5757; // 'WW'
constexpr std::uint16_t PlatformMacNew = 0x4D4D;  // 'MM'
constexpr std::uint16_t PlatformMacOld = 0x6D6D;  // 'mm'

// A module-data block: its handle comes from the host memory manager (hostapi/Memory.h); whoever gets
// it from the host owns it.
struct ModuleData {
    std::int32_t dataVersion = 0;
    std::uint16_t platformSign = 0;
    char** dataHandle = nullptr;
};

// The merge handler: the two sources may be null; the handler writes the merged block into destination.
using ModuleMergeProc = Result (*)(std::int32_t mode, const char* name, const ModuleData* source1,
                                   const ModuleData* source2, ModuleData* destination);

class ModuleDataServices {
public:
    virtual ~ModuleDataServices() = default;
    virtual Result registerModuleData(std::int32_t flags) = 0;
    virtual Result installMergeHandler(ModuleMergeProc handler) = 0;
    // A copy of the stored block in out (a new handle); without one: an empty handle, version 0,
    // platform 0, and NoError.
    virtual Result getModuleData(const char* name, ModuleData* out) = 0;
    // Stores a copy of the block's bytes under name (the handle stays the caller's).
    virtual Result storeModuleData(const char* name, std::int32_t dataVersion, std::uint16_t platformSign,
                                   char** dataHandle) = 0;
};

} // namespace hostapi
