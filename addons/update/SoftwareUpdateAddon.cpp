/*
 * Sets up the add-on and drives its start-up by publishing events that its own subscribers answer.
 * The tools must be made and subscribed in initialise before initialize publishes, or nothing of
 * this add-on would react to the automatic tip and check. The steps share the user's preference
 * package: the start-up question writes to it, the tools read and date it, and the save at the end
 * stores the result.
 */
#include "SoftwareUpdateAddon.h"

#include "ConfirmDialog.h"
#include "MyKestrovaMenu.h"
#include "PreferencesDialog.h"
#include "SoftwareUpdatePrefs.h"
#include "UpdateEvents.h"
#include "UpdateTools.h"

#include "Src/Environment/Entry/ProductHooks.h"
#include "Src/Environment/Host.h"
#include "Src/Environment/NumberText.h"
#include "Src/Environment/OwnedSubscribers.h"
#include "interface/Alert.h"

namespace update {

namespace {

constexpr std::int16_t kIdentityList = 32527, kTitles = 32520, kMessages = 32522;

} // namespace

SoftwareUpdateAddon::SoftwareUpdateAddon() {
    product.name = kestrova::Host::instance().getResourceString(kIdentityList, 1);
}

SoftwareUpdateAddon::~SoftwareUpdateAddon() {
    // Done in the destructor body, while the Addon base that the tools are subscribed to still
    // exists.
    kestrova::releaseSubscribers(*this, tools);
}

void SoftwareUpdateAddon::initialise() {
    {
        SoftwareUpdatePrefs prefs;
        registerPackage(prefs, 1);
    }
    tools.push_back(new PreferencesEditor);
    tools.push_back(new CheckForUpdatesTool);
    tools.push_back(new TipOfTheDayTool);
    tools.push_back(new MyKestrovaMenu);
    for (kestrova::Subscriber* tool : tools)
        subscribe(tool);
}

bool SoftwareUpdateAddon::initialize() {
    if (!Addon::initialize())
        return false;
    // Without a package the question is skipped but both events still go out; the tools look up
    // the package themselves and return early.
    if (SoftwareUpdatePrefs* prefs = findSoftwareUpdatePrefs(); prefs && !prefs->wasRead) {
        kestrova::Host& host = kestrova::Host::instance();
        ConfirmDialog question(host.getResourceString(kTitles, 2), host.getResourceString(kMessages, 2),
                               host.getResourceString(kMessages, 3), 320);
        // The answer must be in the package before the tip event below, because the tip tool reads
        // isTipOfTheDay when it handles that event.
        prefs->isTipOfTheDay = question.ask();
    }
    kestrova::Event tip(kestrova::EventType(kCategory, kind::AutoTipOfTheDay));
    publish(tip);
    kestrova::Event check(kestrova::EventType(kCategory, kind::AutoCheckForUpdates));
    publish(check);
    // Saved last, so that the dates the two tools set while handling the events are included.
    savePreferences(1);
    return true;
}

kestrova::String SoftwareUpdateAddon::getVersionText() const {
    return kestrova::formatTwoDecimals(KESTROVA_ADDON_VERSION);
}

kestrova::String SoftwareUpdateAddon::getBuildText() const {
    return kestrova::toString(20);
}

void SoftwareUpdateAddon::handleException() {
    kestrova::reportInternalError();
}

} // namespace update

namespace kestrova {

void reportInternalError() {
    showInternalErrorAlert();
}

} // namespace kestrova
