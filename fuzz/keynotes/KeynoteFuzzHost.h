#pragma once
// One stand-in host for a keynote fuzz target, with a bare add-on (new Guids, the clock, texts) and no
// call log.
#include "Src/Environment/HostServices.h"
#include "standin/Host.h"
#include "standin/TestAddon.h"

namespace keynotefuzz {

inline hostapi::Result install(hostapi::ServiceTable* table) {
    kestrova::setHostServices(table);
    return 0;
}

inline void startHost() {
    static standin::Host* host = [] {
        auto* h = new standin::Host();
        static standin::ResourceBuilder resources;
        resources.strings(32703, {"Missing ", "Untitled"});
        standin::loadBareAddon(*h, "keynotes-fuzz", resources.module(), &install);
        h->log().setEnabled(false);
        return h;
    }();
    (void)host;
}

} // namespace keynotefuzz
