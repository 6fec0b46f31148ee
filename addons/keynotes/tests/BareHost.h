#pragma once
// One stand-in host for a whole program, with a bare add-on (new Guids, the clock, the framework's texts)
// and no call log: what the keynote benchmarks and fuzz targets run in.
#include "Src/Environment/HostServices.h"
#include "standin/Host.h"
#include "standin/TestAddon.h"

namespace keynotestest {

inline hostapi::Result installBareHost(hostapi::ServiceTable* table) {
    kestrova::setHostServices(table);
    return 0;
}

inline standin::Host& startBareHost() {
    static standin::Host* host = [] {
        auto* h = new standin::Host();
        static standin::ResourceBuilder resources;
        resources.strings(32703, {"Missing ", "Untitled"});
        standin::loadBareAddon(*h, "keynotes", resources.module(), &installBareHost);
        h->log().setEnabled(false);
        return h;
    }();
    return *host;
}

} // namespace keynotestest
