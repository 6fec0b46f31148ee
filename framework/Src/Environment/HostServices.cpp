#include "Src/Environment/HostServices.h"

namespace kestrova {
namespace {
hostapi::ServiceTable* gServices = nullptr;
}

hostapi::ServiceTable* hostServices() {
    return gServices;
}
void setHostServices(hostapi::ServiceTable* table) {
    gServices = table;
}

} // namespace kestrova
