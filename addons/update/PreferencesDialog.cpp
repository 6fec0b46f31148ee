/*
 * Shows the stored update preferences in a modal dialog and writes them back when it is accepted.
 * PreferencesEditor opens the dialog on its event. From there onOpen creates the controls,
 * onOpened fills them from the package, and onAccept copies them back into it. While the dialog is
 * up, EditHandler keeps the frequency field in step with the automatic check box.
 */
#include "PreferencesDialog.h"

#include "SoftwareUpdatePrefs.h"
#include "UpdateEvents.h"

#include "Src/Environment/Addon.h"
#include "Src/Environment/Host.h"
#include "interface/CheckboxControl.h"
#include "interface/ControlLink.h"
#include "interface/InterfaceEvent.h"
#include "interface/RealText.h"

namespace update {

using namespace kestrova;

PreferencesDialog::PreferencesDialog() : Dialog(DialogId, true), edits_(*this) {}

PreferencesDialog::~PreferencesDialog() = default;

void PreferencesDialog::onOpen() {
    autoCheck_ = new CheckboxControl(ControlLink(kAutoCheck, this));
    frequency_ = new IntText(ControlLink(kFrequency, this));
    tipOfTheDay_ = new CheckboxControl(ControlLink(kTipOfTheDay, this));
}

void PreferencesDialog::onOpened() {
    if (const SoftwareUpdatePrefs* prefs = findSoftwareUpdatePrefs()) {
        tipOfTheDay_->setChecked(prefs->isTipOfTheDay);
        autoCheck_->setChecked(prefs->isAutoCheck);
        frequency_->setInteger(prefs->frequency);
        frequency_->enable(prefs->isAutoCheck);
    }
    // Subscribed only after the fields are filled, so the first enabled state of the frequency
    // field is set directly above and does not depend on handleItem.
    autoCheck_->subscribe(&edits_);
}

void PreferencesDialog::onAccept(ActionEvent&) {
    if (SoftwareUpdatePrefs* prefs = findSoftwareUpdatePrefs()) {
        prefs->isTipOfTheDay = tipOfTheDay_->isSelected(0);
        prefs->isAutoCheck = autoCheck_->isSelected(0);
        // Tests the choice stored one line earlier: with 7 in the package, typing 14 and then
        // clearing the check box keeps 7.
        if (prefs->isAutoCheck)
            prefs->frequency = std::uint16_t(frequency_->getInteger());
    }
    if (Addon* addon = Host::instance().addon)
        addon->savePreferences(1);
}

bool PreferencesDialog::EditHandler::handleItem(ItemEvent& event) {
    if (event.getItemId() != kAutoCheck)
        return false;
    dialog_.frequency_->enable(dialog_.autoCheck_->isSelected(0));
    return true;
}

void PreferencesEditor::getEventTypes(EventTypeList& types) {
    types.emplace_back(kCategory, kind::EditPreferences);
}

bool PreferencesEditor::handleEvent(Event&) {
    PreferencesDialog dialog;
    dialog.open();
    return true;
}

} // namespace update
