/*
 * Builds the cabinet product's add-on object and keeps its subscribers in one list. The
 * constructor fetches the product name from the host's resources, initialise fills the list and
 * subscribes what is in it, and the destructor hands the same list back for release. Exceptions go
 * through handleException to reportInternalError, which this product defines in the framework's
 * namespace.
 */
#include "CabinetsAddon.h"

#include "CabinetsMenu.h"

#include "Src/Environment/Entry/ProductHooks.h"
#include "Src/Environment/Host.h"
#include "Src/Environment/NumberText.h"
#include "Src/Environment/OwnedSubscribers.h"
#include "input/ToolSubscriber.h"
#include "interface/Alert.h"

namespace cabinets {

namespace {

constexpr std::int16_t kIdentityList = 32527;
// The cabinet tool: a library-part object of subtype 'CABT' whose template part and description share
// FILE and ACP0 number 132.
constexpr std::int16_t kCabinetNames = 32411;
// The large icon takes the next number, 32603, so the two icon resources must stay adjacent.
constexpr std::int16_t kCabinetIcon = 32602;
constexpr std::int16_t kCabinetPart = 132;

} // namespace

CabinetsAddon::CabinetsAddon() {
    product.name = kestrova::Host::instance().getResourceString(kIdentityList, 1);
}

CabinetsAddon::~CabinetsAddon() {
    // This must run in the destructor body, while both the list and the add-on are still alive.
    kestrova::releaseSubscribers(*this, tools);
}

void CabinetsAddon::initialise() {
    tools.push_back(new CabinetsMenu);
    const kestrova::ElementLink kind(kestrova::element_id(6), std::int32_t(kestrova::fourCC("CABT")));
    tools.push_back(new kestrova::ToolSubscriber(kind, kCabinetNames, kCabinetIcon, std::int16_t(kCabinetIcon + 1),
                                                 kCabinetPart, kCabinetPart, true, 0, 1919));
    for (kestrova::Subscriber* tool : tools)
        subscribe(tool);
}

kestrova::String CabinetsAddon::getVersionText() const {
    return kestrova::formatVersion(KESTROVA_ADDON_VERSION);
}

kestrova::String CabinetsAddon::getBuildText() const {
    // The start-up test expects this number in the add-on's description, so change both together.
    return kestrova::toString(48);
}

void CabinetsAddon::handleException() {
    kestrova::reportInternalError();
}

} // namespace cabinets

namespace kestrova {

void reportInternalError() {
    showInternalErrorAlert();
}

} // namespace kestrova
