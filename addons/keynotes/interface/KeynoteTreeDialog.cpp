/*
 * Gives keynote dialogs a shared tree, built from their database once the dialog has opened, and
 * passes size changes on to resize.
 */
#include "interface/KeynoteTreeDialog.h"

#include "interface/InterfaceEvent.h"

namespace keynotes {

using namespace kestrova;

KeynoteTreeDialog::KeynoteTreeDialog(std::int16_t resourceId, bool modal)
    : Dialog(resourceId, modal, true, false), tree_(std::make_shared<KeynoteTree>()) {}

KeynoteTreeDialog::~KeynoteTreeDialog() {
    tree_.reset();
}

void KeynoteTreeDialog::onOpen() {
    subscribe(&resizeHandler_);
}

// The database is asked for only now, not in the constructor; without one the tree is left
// unbuilt.
void KeynoteTreeDialog::onOpened() {
    enableDragAndDrop();
    if (KeynoteDatabase* database = getKeynoteDatabase())
        tree_->build(*database, DatabaseSource::defaultSource, true);
}

bool KeynoteTreeDialog::ResizeDialog::handleResize(ResizeEvent& event) {
    auto* dialog = dynamic_cast<KeynoteTreeDialog*>(event.getPanel());
    if (!dialog)
        return false;
    // Redraws but returns false, so the event is not reported as handled; only an actual change of
    // size is.
    if (event.code == 2) {
        dialog->redraw();
        return false;
    }
    if (event.code == 1 && (event.horizontalChange != 0 || event.verticalChange != 0)) {
        dialog->resize(event.horizontalChange, event.verticalChange);
        return true;
    }
    return false;
}

} // namespace keynotes
