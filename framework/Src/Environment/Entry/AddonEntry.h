#pragma once
// The add-on's entry layer: the four entry functions behind the two exports. Every entry function
// runs inside one catch-all: an exception shows the internal-error alert and the function gives 0.
#include "hostapi/Entry.h"
#include "hostapi/ServiceTable.h"

namespace kestrova {

hostapi::Result CheckEnvironment(hostapi::EnvironmentRecord* record);
hostapi::Result RegisterInterface();
hostapi::Result Initialize();
hostapi::Result FreeData();

} // namespace kestrova

// The two exports (default visibility; everything else of an add-on is hidden).
extern "C" {
__attribute__((visibility("default"))) hostapi::Result GetExportedFuncAddrs(hostapi::EntryRecord* record);
__attribute__((visibility("default"))) hostapi::Result SetImportedFuncAddrs(hostapi::ServiceTable* table);
}
