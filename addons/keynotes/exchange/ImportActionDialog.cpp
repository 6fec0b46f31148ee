/*
 * Runs a two-way choice in which a list of keys matters for one answer only. The radio buttons
 * drive actionChanged, which sets whether the list and OK can be used; while replacing, the list's
 * selection decides OK, and a double-click on a row stands for it. Both ways of accepting go
 * through accept, which turns the selected row into the chosen key. The subscribers are members of
 * the dialog and reach it through the event's panel.
 */
#include "exchange/ImportActionDialog.h"

#include "interface/CheckboxControl.h"
#include "interface/InterfaceEvent.h"

namespace keynotes {
namespace {

using kestrova::ControlLink;
using kestrova::ScreenPoint;

enum Item : std::int16_t { kNewItem = 4, kReplaceItem = 5, kListItem = 6 };
constexpr std::int16_t kMinimumWidth = 360, kMinimumHeight = 340;
constexpr std::int32_t kClientSize = 2;

// The list's first selected row; -1 for none.
std::int16_t selectedRow(const kestrova::ListControl& list) {
    const std::uint16_t row = list.getSelected(0);
    return row == 0xFFFF ? std::int16_t(-1) : std::int16_t(row);
}

ImportActionDialog* dialogOf(kestrova::InterfaceEvent& event) {
    return dynamic_cast<ImportActionDialog*>(event.getPanel());
}

} // namespace

ImportActionDialog::ImportActionDialog(const KeynoteList& keys) : Dialog(DialogId, true), keys_(keys) {}

ImportActionDialog::~ImportActionDialog() = default;

void ImportActionDialog::onOpen() {
    setMinSize(ScreenPoint(kMinimumWidth, kMinimumHeight, kClientSize), kClientSize);
    okButton_ = new kestrova::Button(ControlLink(1, this));
    cancelButton_ = new kestrova::Button(ControlLink(2, this));
    actions_ = new kestrova::RadioControl(ControlLink(kNewItem, this), 2, 1);
    actions_->bindItem(kReplaceItem, ReplaceSpecification);
    list_ = new ListView(ControlLink(kListItem, this), 0, 1);
    list_->setColumnLayout(0, 1.0, 0);
}

void ImportActionDialog::onOpened() {
    // The handlers subscribe after the first choice is set, so actionChanged is called by hand to
    // bring the list and OK into line with it.
    actions_->check(true, NewSpecification);
    actions_->subscribe(&actionChange_);
    list_->subscribe(&selectionChange_);
    list_->subscribe(&listClick_);
    subscribe(&resizeDialog_);
    actionChanged();
    list_->fitColumns();
}

bool ImportActionDialog::isReplacing() const {
    return actions_ && actions_->getSelected() == ReplaceSpecification;
}

void ImportActionDialog::actionChanged() {
    const bool replacing = isReplacing();
    list_->enable(replacing);
    // Switching to replacing turns OK off until SelectionChange sees a selected row.
    okButton_->enable(!replacing);
    if (replacing)
        list_->fillList(keys_, keys_.getDatabase(), false);
}

void ImportActionDialog::accept() {
    // Cleared first, so that a new specification, or a row that maps to no key, leaves the null
    // key.
    chosen_ = TaggedIndex();
    if (!isReplacing())
        return;
    // The list translates its row into a position in keys_, which is checked against both ends
    // before it is used.
    const long position = list_->getRecordIndex(selectedRow(*list_));
    if (position >= 0 && std::size_t(position) < keys_.size())
        chosen_ = keys_[std::size_t(position)];
}

void ImportActionDialog::onAccept(kestrova::ActionEvent&) {
    accept();
}

bool ImportActionDialog::ActionChange::handleItem(kestrova::ItemEvent& event) {
    if (ImportActionDialog* dialog = dialogOf(event))
        dialog->actionChanged();
    return true;
}

bool ImportActionDialog::SelectionChange::handleItem(kestrova::ItemEvent& event) {
    if (ImportActionDialog* dialog = dialogOf(event))
        dialog->okButton_->enable(selectedRow(*dialog->list_) >= 0);
    return true;
}

bool ImportActionDialog::ListClick::handleAction(kestrova::ActionEvent& event) {
    ImportActionDialog* dialog = dialogOf(event);
    if (!dialog || !event.isDoubleClick() || !dialog->isReplacing())
        return true;
    dialog->accept();
    // Closes only with a key in hand; a double-click that yields none leaves the dialog open.
    if (dialog->chosen_.isValid())
        dialog->requestClose(true);
    return true;
}

bool ImportActionDialog::ResizeDialog::handleResize(kestrova::ResizeEvent& event) {
    ImportActionDialog* dialog = dialogOf(event);
    if (!dialog)
        return false;
    const ScreenPoint change(event.horizontalChange, event.verticalChange);
    if (event.code == 1 && (event.horizontalChange != 0 || event.verticalChange != 0)) {
        // The buttons move by the same amount the list grows, so the distance between them stays.
        dialog->okButton_->moveBy(change);
        dialog->cancelButton_->moveBy(change);
        dialog->list_->grow(change);
    } else if (event.code == 2) {
        dialog->redraw();
    }
    return true;
}

} // namespace keynotes
