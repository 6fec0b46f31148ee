#pragma once
// The stand-in's memory, text, file and code-page services, installed once for a fuzz target.
#include "Src/Environment/HostServices.h"
#include "standin/EnvironmentAreas.h"
#include "standin/MemoryAndUnicode.h"

namespace fuzzhost {

inline void install() {
    static standin::BasicServices* services = [] {
        auto* s = new standin::BasicServices();
        standin::installEnvironmentAreas(*s->table());
        kestrova::setHostServices(s->table());
        return s;
    }();
    (void)services;
}

} // namespace fuzzhost
