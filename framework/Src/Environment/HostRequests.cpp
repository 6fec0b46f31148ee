#include "Src/Environment/HostRequests.h"

namespace kestrova::host {

[[gnu::hot]] hostapi::Result request(hostapi::Family family, std::uint32_t code, void* p1, void* p2, void* p3) {
    hostapi::ServiceTable* t = hostServices();
    if (!t)
        return hostapi::err::General;
    if (!t->requests)
        return hostapi::err::NoTableEntry;
    return t->requests->request(family, code, p1, p2, p3);
}

[[gnu::hot]] hostapi::Result keepLoaded() {
    auto* a = addonServices();
    return a ? a->keepLoaded(true) : hostapi::err::General;
}

} // namespace kestrova::host
