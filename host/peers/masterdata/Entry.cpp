// The peer's two entry exports.
#include "MasterDataPeer.h"

extern "C" __attribute__((visibility("default"))) hostapi::Result GetExportedFuncAddrs(hostapi::EntryRecord* record) {
    return masterspecpeer::getExported(record);
}

// Keeps the table pointer that registration, initialisation and every served command later use to
// reach the host's services.
extern "C" __attribute__((visibility("default"))) hostapi::Result SetImportedFuncAddrs(hostapi::ServiceTable* table) {
    return masterspecpeer::setImported(table);
}
