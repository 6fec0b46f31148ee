/*
 * Runs one modal question: ask() opens the dialog, onOpen() links the controls, onOpened() fills
 * and widens them, and the click handler stores the answer that ask() returns once open() comes
 * back.
 */
#include "ConfirmDialog.h"

#include "interface/ControlLink.h"
#include "interface/InterfaceEvent.h"

namespace update {

using namespace kestrova;

ConfirmDialog::ConfirmDialog(const String& title, const String& text1, const String& text2, std::int16_t width)
    : Dialog(DialogId, true), title_(title), text1_(text1), text2_(text2), width_(width), clicks_(*this) {}

ConfirmDialog::~ConfirmDialog() = default;

bool ConfirmDialog::ask() {
    // Reset first, so that closing without a button gives false and not the answer of an earlier
    // call.
    answer_ = false;
    open();
    return answer_;
}

void ConfirmDialog::onOpen() {
    yes_ = new Button(ControlLink(kYes, this));
    no_ = new Button(ControlLink(kNo, this));
    first_ = new StaticText(ControlLink(kFirstText, this));
    second_ = new StaticText(ControlLink(kSecondText, this));
}

void ConfirmDialog::onOpened() {
    setTitle(title_);
    first_->setItemText(text1_);
    second_->setItemText(text2_);
    if (width_ != 0) {
        ScreenPoint size = getSize(2);
        // Taken before size.x is overwritten. Going from 300 to 360 gives 60, by which the texts
        // grow and the buttons move; a narrower width gives a negative change.
        const auto change = std::int16_t(width_ - size.x);
        size.x = width_;
        size.value1 = 0;
        setSize(size, 1);
        first_->grow(ScreenPoint(change, 0));
        second_->grow(ScreenPoint(change, 0));
        yes_->moveBy(ScreenPoint(change, 0));
        no_->moveBy(ScreenPoint(change, 0));
    }
    yes_->subscribe(&clicks_);
    no_->subscribe(&clicks_);
}

bool ConfirmDialog::ClickHandler::handleAction(ActionEvent& event) {
    dialog_.answer_ = event.getItemId() == kYes;
    dialog_.requestClose(dialog_.answer_);
    return true;
}

} // namespace update
