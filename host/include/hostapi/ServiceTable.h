#pragma once
// The service table: what the host hands an add-on through its second entry export.
// Every host service is reached through one of the area interfaces below; each area is an
// abstract class implemented by the stand-in (host/standin). A new area is a new member at the
// end: existing members never move, so the core never changes.
#include "hostapi/Codes.h"

namespace hostapi {

struct MemoryServices;  // hostapi/Memory.h: pointers, handles, failure injection
struct UnicodeServices; // hostapi/Unicode.h: the host's Unicode string and UTF-8 character services

struct ServiceTable {
    MemoryServices* memory = nullptr;
    UnicodeServices* unicode = nullptr;
    // Further areas (requests by code, notifications, resources, alerts, ...) follow here.
};

} // namespace hostapi
