#include "Src/Environment/HostServices.h"

namespace kestrova {

namespace detail {
hostapi::ServiceTable* hostServiceTable = nullptr;
}

void setHostServices(hostapi::ServiceTable* table) {
    detail::hostServiceTable = table;
}

} // namespace kestrova
