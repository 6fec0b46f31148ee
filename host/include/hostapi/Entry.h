#pragma once
// The add-on's entry: the two exported functions, the entry record the first one fills, and the
// environment record the host hands to the first callback.
#include <cstdint>

#include "hostapi/Codes.h"
#include "hostapi/Unicode.h"

namespace hostapi {

struct ServiceTable;
struct ResourceModule;

constexpr std::int32_t InterfaceVersion = 21000;

// Host application kinds of the environment record; add-ons serve only kind 1.
namespace hostkind {
constexpr std::int32_t Host = 1;
constexpr std::int32_t OtherApplication = 2;
} // namespace hostkind

// What the host tells the add-on and what the add-on writes back at check environment.
struct EnvironmentRecord {
    std::int32_t hostKind = hostkind::Host; // the record's first field
    std::int32_t hostVersion = 21;
    UniString name;        // written by the add-on: at most 256 bytes of UTF-8, whole characters
    UniString description; // written by the add-on: at most 1024 bytes of UTF-8, whole characters
};

using CheckEnvironmentProc = Result (*)(EnvironmentRecord* record);
using RegisterInterfaceProc = Result (*)();
using InitializeProc = Result (*)();
using FreeDataProc = Result (*)();

// Filled by GetExportedFuncAddrs: the interface version and the four callbacks in the order the host
// calls them. The stand-in reads the add-on's resources from the module the record points to (the real
// host reads them from the library file's resource section).
struct EntryRecord {
    std::int32_t interfaceVersion = 0;
    CheckEnvironmentProc checkEnvironment = nullptr;
    RegisterInterfaceProc registerInterface = nullptr;
    InitializeProc initialize = nullptr;
    FreeDataProc freeData = nullptr;
    const ResourceModule* resources = nullptr;
};

// The two exports every add-on library has (extern "C", default visibility).
constexpr const char* ExportedFuncsName = "GetExportedFuncAddrs";
constexpr const char* ImportedFuncsName = "SetImportedFuncAddrs";
using GetExportedFuncAddrsProc = Result (*)(EntryRecord* record);
using SetImportedFuncAddrsProc = Result (*)(ServiceTable* table);

} // namespace hostapi
