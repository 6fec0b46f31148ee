#include "Src/Environment/Entry/AddonEntry.h"

#include "Src/Environment/Addon.h"
#include "Src/Environment/Entry/ProductHooks.h"
#include "Src/Environment/Host.h"
#include "Src/Environment/HostServices.h"

namespace kestrova {

namespace {

// The answer of this life's first CheckEnvironment: a second call without FreeData runs nothing new.
hostapi::Result gCheckAnswer = 0;

template <typename Body> hostapi::Result guarded(Body body) {
    try {
        return body();
    } catch (...) {
        try {
            reportInternalError();
        } catch (...) {
        }
        return 0;
    }
}

// Until the host has handed over its service table, the entry functions are not ready.
hostapi::Result checkEnvironmentEntry(hostapi::EnvironmentRecord* record) {
    if (!hostServices())
        return 0;
    return guarded([record] { return CheckEnvironment(record); });
}
hostapi::Result registerInterfaceEntry() {
    if (!hostServices())
        return hostapi::err::General;
    return guarded([] { return RegisterInterface(); });
}
hostapi::Result initializeEntry() {
    if (!hostServices())
        return hostapi::err::General;
    return guarded([] { return Initialize(); });
}
hostapi::Result freeDataEntry() {
    if (!hostServices())
        return hostapi::err::General;
    return guarded([] { return FreeData(); });
}

} // namespace

hostapi::Result CheckEnvironment(hostapi::EnvironmentRecord* record) {
    Host& host = Host::instance();
    if (host.addon)
        return gCheckAnswer;
    gCheckAnswer = 0;
    if (createAddon() != 0)
        return 0;
    if (!host.addon)
        return 0;
    const String description = host.addon->getEnvironmentDescription();
    const String name = host.addon->getEnvironmentName();
    gCheckAnswer = host.addon->fillEnvironment(name, description, record);
    return gCheckAnswer;
}

hostapi::Result RegisterInterface() {
    Addon* addon = Host::instance().addon;
    if (!addon)
        return 0;
    addon->registerInterface();
    return 0;
}

hostapi::Result Initialize() {
    Addon* addon = Host::instance().addon;
    if (!addon)
        return 0;
    addon->initialize();
    return 0;
}

hostapi::Result FreeData() {
    Host& host = Host::instance();
    if (!host.addon)
        return 0;
    const hostapi::Result r = destroyAddon();
    // The project goes with this life, while the host still answers (not at unloading, when the host
    // has taken back the add-on's services).
    host.releaseProject();
    gCheckAnswer = 0;
    host.resetLife();
    return r;
}

} // namespace kestrova

extern "C" hostapi::Result GetExportedFuncAddrs(hostapi::EntryRecord* record) {
    if (!record)
        return hostapi::err::General;
    record->interfaceVersion = hostapi::InterfaceVersion;
    record->checkEnvironment = &kestrova::checkEnvironmentEntry;
    record->registerInterface = &kestrova::registerInterfaceEntry;
    record->initialize = &kestrova::initializeEntry;
    record->freeData = &kestrova::freeDataEntry;
    record->resources = &kestrova::addonResourceModule();
    kestrova::Host::instance().resourceModule = record->resources;
    return hostapi::err::NoError;
}

extern "C" hostapi::Result SetImportedFuncAddrs(hostapi::ServiceTable* table) {
    kestrova::setHostServices(table);
    // A new host: this life's install-once flags start afresh.
    kestrova::Host::instance().resetLife();
    return hostapi::err::NoError;
}
