#include "ZevoreroRedez.h"

#include <cstdio>

#include "Src/Environment/Entry/FrameworkFactories.h"
#include "Src/Environment/Entry/ProductHooks.h"
#include "Src/Environment/Host.h"
#include "interface/Alert.h"

namespace keynotes {

ZevoreroRedez::ZevoreroRedez() {
    product.name = kestrova::Host::instance().getResourceString(32527, 1);
}

ZevoreroRedez::~ZevoreroRedez() = default;

void ZevoreroRedez::initialise() {}

kestrova::String ZevoreroRedez::getVersionText() const {
    char text[16];
    std::snprintf(text, sizeof text, "%.2f", 6.06);
    return kestrova::String(text);
}

void ZevoreroRedez::handleException() {
    kestrova::reportInternalError();
}

} // namespace keynotes

namespace kestrova {

int createAddon() {
    if (const int r = registerFrameworkFactories(); r != 0)
        return r;
    auto* addon = new keynotes::ZevoreroRedez;
    Host::instance().addon = addon;
    addon->initialise();
    return 0;
}

int destroyAddon() {
    Host& host = Host::instance();
    delete host.addon;
    host.addon = nullptr;
    return releaseFrameworkFactories();
}

void reportInternalError() {
    ErrorAlert().show(Host::instance().getResourceString(32527, 3));
}

} // namespace kestrova
