#pragma once
// The framework's one door to the host: the service table handed to the add-on's second entry export.
// Null until the host has handed it over (the entry functions then answer "not ready").
#include "hostapi/ServiceTable.h"

namespace kestrova {

hostapi::ServiceTable* hostServices();
void setHostServices(hostapi::ServiceTable* table);

} // namespace kestrova
