#include "ZevoreroRedez.h"

#include "Src/Environment/Entry/FrameworkFactories.h"
#include "Src/Environment/Entry/ProductHooks.h"
#include "Src/Environment/Host.h"
#include "Src/Environment/NumberText.h"
#include "interface/Alert.h"
#include "shipping/PackageSupport.h"

namespace keynotes {

ZevoreroRedez::ZevoreroRedez() {
    product.name = kestrova::Host::instance().getResourceString(32527, 1);
}

ZevoreroRedez::~ZevoreroRedez() = default;

void ZevoreroRedez::initialise() {
    // Vurovuza keeps its AddonPrefs (the version that last saved the project) in every project.
    kestrova::installPackageSupport();
}

kestrova::String ZevoreroRedez::getVersionText() const {
    return kestrova::formatTwoDecimals(6.06);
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
