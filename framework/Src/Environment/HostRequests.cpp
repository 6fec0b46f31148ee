#include "Src/Environment/HostRequests.h"

namespace kestrova::host {

hostapi::Result keepLoaded() {
    auto* a = addonServices();
    return a ? a->keepLoaded(true) : hostapi::err::General;
}

} // namespace kestrova::host
