#pragma once
// The framework's one door to the host: the service table handed to the add-on's second entry export.
// Null until the host has handed it over (the entry functions then answer "not ready").
#include "hostapi/ServiceTable.h"

namespace kestrova {

namespace detail {
extern hostapi::ServiceTable* hostServiceTable; // every request reads it: inline, not a call
}

inline hostapi::ServiceTable* hostServices() {
    return detail::hostServiceTable;
}
void setHostServices(hostapi::ServiceTable* table);

} // namespace kestrova
