#include "tools/ImportOptionsDialog.h"

#include "presets/settings/NumberSettings.h"

namespace joinery {

using namespace kestrova;

void ImportOptionsDialog::onOpen() {
    rollBackBox_ = new CheckboxControl(ControlLink(RollBackItem, this));
}

// The box starts clear once its host item exists.
void ImportOptionsDialog::onOpened() {
    rollBackBox_->setValue(BooleanSetting(false));
}

void ImportOptionsDialog::onAccept(ActionEvent&) {
    rollBack = rollBackBox_->isSelected(0);
}

} // namespace joinery
