#include "exchange/MasterDataHandler.h"

#include "data/KeynoteDatabase.h"
#include "data/KeynoteEvents.h"
#include "data/KeynotePrefs.h"

#include "Src/Environment/Addon.h"
#include "Src/Environment/Host.h"
#include "shipping/PackageSupport.h"

namespace keynotes {

MasterspecModule masterspecModule() {
    hostapi::ModuleId id{};
    if (!kestrova::Host::instance().getModuleId(id, 32501))
        return {};
    return {id.developerId, id.localId};
}

void checkMasterspecAvailability() {
    auto* prefs = dynamic_cast<MasterSpecPrefs*>(kestrova::findProjectPackage(MasterSpecPrefs::kCode));
    if (!prefs)
        return;
    const MasterspecModule module = masterspecModule();
    prefs->available =
        kestrova::Host::instance().isCommandAvailable(module.developerId, module.localId, kestrova::fourCC("MSGS"), 2);
    if (kestrova::Addon* addon = kestrova::Host::instance().addon) {
        kestrova::Event changed(kestrova::EventType(KeynoteDatabase::kPackageCode, 0));
        addon->publish(changed);
    }
}

} // namespace keynotes
