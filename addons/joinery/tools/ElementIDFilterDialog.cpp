/*
 * Edits a filter expression as rows of a list, with a connective, a condition, a value and an OR
 * button as columns. The expression fills the list once when the dialog has opened; from then on
 * the list cells hold the working state, and the expression is read back from them on acceptance.
 * Shared controls sit over the columns and serve the selected row, so handlers that change rows
 * first end the editing with editRow(-1) and then go through selectRow. The type code box changes
 * the wording of the first row.
 */
#include "tools/ElementIDFilterDialog.h"

#include "Src/Environment/Host.h"
#include "presets/settings/StringSetting.h"

#include <algorithm>
#include <memory>

namespace joinery {

using namespace kestrova;

namespace {

constexpr std::int16_t kStrings = 32521;
// The conditions are six consecutive strings, 10 to 15. String 16 follows directly but names the
// type code, so a larger count would put it into the menu.
constexpr int kElementID = 7, kTypeCodeElementID = 16, kFirstCondition = 10, kConditionCount = 6;
// One width per column; the list is created with four columns and onOpened reads four entries.
constexpr std::int16_t kColumnWidths[] = {160, 150, 120, 90};
constexpr std::int16_t kColumnGap = 10;

// This text in the condition column is what marks an OR row. The handlers compare cells with it,
// so writing and testing must both use this function.
String orLabel() {
    return ScheduleFilter::labelOf(String("<OR>"));
}

String andLabel() {
    return ScheduleFilter::labelOf(String("<AN>"));
}

ElementIDFilterDialog* dialogOf(const InterfaceEvent& event) {
    return dynamic_cast<ElementIDFilterDialog*>(event.getPanel());
}

} // namespace

// Works on its own expression and flag, which change in onAccept; after a cancel they still hold
// what was passed in.
ElementIDFilterDialog::ElementIDFilterDialog(const ScheduleFilter& expression, bool typeCode)
    : Dialog(ResourceId, true), expression_(expression), typeCode_(typeCode) {}

ElementIDFilterDialog::~ElementIDFilterDialog() = default;

void ElementIDFilterDialog::onOpen() {
    okButton_ = new Button(ControlLink(OkItem, this));
    cancelButton_ = new Button(ControlLink(CancelItem, this));
    typeCodeBox_ = new CheckboxControl(ControlLink(TypeCodeItem, this));
    conditionMenu_ = new PopupMenu(ControlLink(ConditionItem, this), 0);
    orText_ = new EditText(ControlLink(OrTextItem, this));
    valueField_ = new EditText(ControlLink(ValueItem, this));
    orBox_ = new Button(ControlLink(OrItem, this));
    list_ = new ListControl(ControlLink(ListItem, this), 0, 4, ListColumnStyle());
    addFilter_ = new Button(ControlLink(AddItem, this));
    removeFilter_ = new Button(ControlLink(RemoveItem, this));
}

// Fills the controls after onOpen has created them. The menu needs its conditions before rows are
// edited, because a new row takes the first one.
void ElementIDFilterDialog::onOpened() {
    setMinSize(ScreenPoint(560, 256), 0);
    setGrowType(2);
    Host& host = Host::instance();
    conditionMenu_->deleteItems(0, conditionMenu_->getCount());
    for (int i = 0; i < kConditionCount; ++i)
        conditionMenu_->appendItem(host.getResourceString(kStrings, kFirstCondition + i));
    for (std::int16_t column = 0; column < 4; ++column)
        list_->setColumnStyle(ListColumnStyle(kColumnWidths[column]), column);
    list_->setColumnGap(kColumnGap);
    list_->setColumnControl(conditionMenu_, ConditionColumn);
    list_->setColumnControl(valueField_, ValueColumn);
    list_->setColumnControl(orBox_, OrColumn);
    // The menu serves the condition column at first; selectRow exchanges it as rows are chosen.
    list_->enableColumnControl(true, -1);

    conditionMenu_->subscribe(&popupChoice_);
    valueField_->subscribe(&textChange_);
    orBox_->subscribe(&orButton_);
    list_->subscribe(&selection_);
    addFilter_->subscribe(&addButton_);
    removeFilter_->subscribe(&removeButton_);
    typeCodeBox_->subscribe(&typeSwitch_);
    subscribe(&resize_);

    // The box must be set before the first row is labelled below, since firstConnective reads the
    // box once it exists.
    typeCodeBox_->setChecked(typeCode_);
    expression_.fillList(*list_, ConnectiveColumn, ConditionColumn, ValueColumn);
    // The first row has nothing before it to connect to, so its connective cell names the tested
    // property instead.
    if (list_->getCount() > 0)
        setCell(firstConnective(), 0, ConnectiveColumn);
    // The fixed text replaces the menu over the condition cell of an OR row; it is hidden until
    // then.
    orText_->setItemText(orLabel());
    orText_->show(false);
}

void ElementIDFilterDialog::onAccept(ActionEvent&) {
    // The list is the source here, so whatever the handlers wrote into the cells becomes the
    // expression.
    expression_.readList(*list_, ConnectiveColumn, ConditionColumn, ValueColumn);
    typeCode_ = typeCodeBox_->isSelected(0);
}

void ElementIDFilterDialog::selectRow(std::int16_t row) {
    // The editors' values go back into the row being left before the condition column's control
    // changes, so that a row never takes the other control's value.
    list_->editRow(-1);
    // Row -1, meaning no selection, ends here with the editors already closed.
    if (row < 0 || row >= list_->getCount())
        return;
    // An OR row has no condition to choose, so it gets the fixed text and a disabled control. A
    // normal row gets the menu back.
    const bool orRow = cellText(row, ConditionColumn) == orLabel();
    list_->setColumnControl(orRow ? static_cast<DialogControl*>(orText_) : conditionMenu_, ConditionColumn);
    list_->deselectAll();
    list_->select(true, row);
    list_->enableColumnControl(!orRow, ConditionColumn);
    setCell(cellText(row, ConditionColumn), row, ConditionColumn);
}

// The box's state: the flag given is kept until OK.
String ElementIDFilterDialog::firstConnective() const {
    // Before onOpen has made the box, the flag given to the constructor answers.
    const bool typeCode = typeCodeBox_ ? typeCodeBox_->isSelected(0) : typeCode_;
    return Host::instance().getResourceString(kStrings, typeCode ? kTypeCodeElementID : kElementID);
}

String ElementIDFilterDialog::cellText(std::int16_t row, std::int16_t column) const {
    String text;
    // The list hands over a setting that the caller must delete. A cell without one gives an empty
    // text.
    if (const std::unique_ptr<Setting> value(list_->getValue(row, column)); value)
        value->getText(text);
    return text;
}

void ElementIDFilterDialog::setCell(const String& text, std::int16_t row, std::int16_t column) {
    list_->setValue(StringSetting(text), row, column);
}

std::int16_t ElementIDFilterDialog::selectedRow() const {
    const std::uint16_t selected = list_->getSelected(0);
    // The list reports no selection as 0xFFFF, which becomes -1 so that callers can test for row
    // >= 0.
    return selected == 0xFFFF ? std::int16_t(-1) : std::int16_t(selected);
}

// ---- handlers

bool ElementIDFilterDialog::ListControlSelection::handleItem(ItemEvent& event) {
    ElementIDFilterDialog* dialog = dialogOf(event);
    if (!dialog || event.getValue() != 0)
        return false;
    dialog->selectRow(dialog->selectedRow());
    return true;
}

bool ElementIDFilterDialog::EditPopupChoiceControl::handleItem(ItemEvent& event) {
    ElementIDFilterDialog* dialog = dialogOf(event);
    if (!dialog)
        return false;
    const std::int16_t row = dialog->selectedRow();
    // Both tests protect the OR label: a choice from the menu must not overwrite the text that
    // marks the row.
    if (row >= 0 && dialog->list_->isColumnControlEnabled(ConditionColumn) &&
        dialog->cellText(row, ConditionColumn) != orLabel())
        dialog->setCell(dialog->conditionMenu_->getSelectedText(), row, ConditionColumn);
    return true;
}

bool ElementIDFilterDialog::EditTextControlChange::handleItem(ItemEvent& event) {
    ElementIDFilterDialog* dialog = dialogOf(event);
    if (!dialog)
        return false;
    if (const std::int16_t row = dialog->selectedRow(); row >= 0)
        dialog->setCell(dialog->valueField_->getItemText(), row, ValueColumn);
    return true;
}

bool ElementIDFilterDialog::DialogORButton::handleAction(ActionEvent& event) {
    ElementIDFilterDialog* dialog = dialogOf(event);
    if (!dialog)
        return false;
    const std::int16_t row = dialog->selectedRow();
    if (row < 0)
        return true;
    // Editing ends before the insertion, while row numbers still match the row being edited.
    dialog->list_->editRow(-1);
    // The OR row goes directly below the selected one: with row 0 selected it becomes row 1, and
    // later rows move down.
    const auto at = std::int16_t(row + 1);
    dialog->list_->insertRows(at, 1);
    dialog->setCell(orLabel(), at, ConditionColumn);
    dialog->setCell(String(), at, ValueColumn);
    dialog->selectRow(at);
    return true;
}

bool ElementIDFilterDialog::DialogAddFilterButton::handleAction(ActionEvent& event) {
    ElementIDFilterDialog* dialog = dialogOf(event);
    if (!dialog)
        return false;
    ListControl& list = *dialog->list_;
    const std::int16_t row = dialog->selectedRow();
    list.editRow(-1);
    // Inserts below the selection or at the end without one. In an empty list this gives row 0,
    // which needs the property name as its connective; later rows get the AND label.
    const std::int16_t at = row >= 0 ? std::int16_t(row + 1) : list.getCount();
    if (!list.insertRows(at, 1))
        return true;
    dialog->setCell(at == 0 ? dialog->firstConnective() : andLabel(), at, ConnectiveColumn);
    dialog->setCell(dialog->conditionMenu_->getText(0), at, ConditionColumn);
    dialog->setCell(String(), at, ValueColumn);
    dialog->selectRow(at);
    return true;
}

bool ElementIDFilterDialog::DialogRemoveFilterButton::handleAction(ActionEvent& event) {
    ElementIDFilterDialog* dialog = dialogOf(event);
    if (!dialog)
        return false;
    ListControl& list = *dialog->list_;
    const std::int16_t row = dialog->selectedRow();
    // The first row names what is tested: it goes only with the last condition.
    if (row < 0 || (row == 0 && list.getCount() > 1))
        return true;
    list.editRow(-1);
    list.deleteRows(row, 1);
    // Selects the row that moved up, or the new last one. Removing row 1 of three selects row 1
    // again; removing row 2 leaves two rows and selects row 1. An emptied list selects nothing.
    if (list.getCount() > 0)
        dialog->selectRow(std::min<std::int16_t>(row, std::int16_t(list.getCount() - 1)));
    return true;
}

bool ElementIDFilterDialog::EditFilterTypeSwitch::handleItem(ItemEvent& event) {
    ElementIDFilterDialog* dialog = dialogOf(event);
    if (!dialog)
        return false;
    // Just the first row shows the property, so no other cell changes, and an empty list gets the
    // right name when a row is added.
    if (dialog->list_->getCount() > 0)
        dialog->setCell(dialog->firstConnective(), 0, ConnectiveColumn);
    return true;
}

bool ElementIDFilterDialog::ResizeDialog::handleResize(ResizeEvent& event) {
    ElementIDFilterDialog* dialog = dynamic_cast<ElementIDFilterDialog*>(event.getPanel());
    if (!dialog || event.code != 1 || (event.horizontalChange == 0 && event.verticalChange == 0))
        return false;
    // For a change of 40 by 20 the list grows by both, Add and Remove move down by 20 and keep
    // their horizontal place, and OK and Cancel move by 40 and 20 with the corner.
    const ScreenPoint change(event.horizontalChange, event.verticalChange);
    dialog->list_->grow(change);
    dialog->addFilter_->moveBy(ScreenPoint(0, change.y));
    dialog->removeFilter_->moveBy(ScreenPoint(0, change.y));
    dialog->okButton_->moveBy(change);
    dialog->cancelButton_->moveBy(change);
    return true;
}

} // namespace joinery
