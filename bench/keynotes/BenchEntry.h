#pragma once
// What the keynote benches' in-process products share: their entry functions (the framework factories
// brought up before the bench add-on is made) and the keys of the keynotes they make.
#include "Src/Environment/Addon.h"
#include "Src/Environment/Entry/FrameworkFactories.h"
#include "Src/Environment/Guid.h"
#include "Src/Environment/Host.h"
#include "Src/Environment/String.h"
#include "Src/Environment/tests/TestProductEntry.h"
#include "data/TaggedIndex.h"

#include <cstdint>
#include <cstdio>

namespace keynotesbench {

inline void nothingMore() {}

// Brings up the framework factories, then setUp, then makes the bench add-on with a fresh project.
template <class BenchAddon, void (*setUp)() = &nothingMore>
hostapi::Result checkEnvironment(hostapi::EnvironmentRecord* environment) {
    if (kestrova::registerFrameworkFactories() != 0)
        return hostapi::err::General;
    setUp();
    kestrova::Host::instance().releaseProject();
    return kestrova::testentry::checkEnvironmentOf<BenchAddon>(environment);
}

// Deletes the add-on and its project, releases the framework factories and ends the framework's life.
inline hostapi::Result freeWithFactories() {
    kestrova::testentry::releaseAddon();
    kestrova::Host::instance().releaseProject();
    kestrova::releaseFrameworkFactories();
    kestrova::Host::instance().resetLife();
    return 0;
}

template <class BenchAddon, void (*setUp)() = &nothingMore,
          hostapi::Result (*freeData)() = &kestrova::testentry::plainFreeData>
hostapi::Result getExported(hostapi::EntryRecord* record) {
    kestrova::testentry::exportEntry(record, &checkEnvironment<BenchAddon, setUp>, freeData);
    return 0;
}

// A GUID of its kind and number: "KKKKKKKK-0000-4000-8000-NNNNNNNNNNNN".
inline kestrova::Guid guidOf(std::uint32_t kind, std::uint32_t n) {
    char text[40];
    std::snprintf(text, sizeof text, "%08X-0000-4000-8000-%012X", kind, n);
    return kestrova::Guid(kestrova::String(text));
}
// The key of keynote n (GUIDs of kind 1).
inline keynotes::TaggedIndex keynoteKey(int n) {
    return keynotes::TaggedIndex(guidOf(1, std::uint32_t(n)));
}

} // namespace keynotesbench
