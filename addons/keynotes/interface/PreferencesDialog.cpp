/*
 * Loads the project's text-case preferences into controls and writes them back when the user
 * accepts. onOpen finds the package and creates the controls, onOpened fills and connects them,
 * and onAccept reads them out; without the package the controls stay null and the later steps
 * return early. The nested handlers keep no state of their own: each takes the dialog from the
 * event's panel and calls its methods. collectExceptions turns the list rows back into exceptions
 * for accepting, importing and exporting alike.
 */
#include "interface/PreferencesDialog.h"

#include "data/KeynotePrefs.h"
#include "exchange/FileImporter.h"

#include "Src/Environment/Addon.h"
#include "Src/Environment/DataBufferIn.h"
#include "Src/Environment/DataFile.h"
#include "Src/Environment/Host.h"
#include "interface/Alert.h"
#include "interface/CheckboxControl.h"
#include "interface/InterfaceEvent.h"
#include "interface/ItemReceiver.h"
#include "interface/ListControl.h"
#include "interface/PopupMenu.h"
#include "presets/settings/StringSetting.h"
#include "shipping/TextStyle.h"
#include "shipping/XMLReader.h"
#include "shipping/XMLWriter.h"

#include <boost/make_shared.hpp>

#include <memory>

namespace keynotes {

using namespace kestrova;

namespace {

// The dialog's item numbers, through which onOpen ties each control to its place, so they have to
// agree with the dialog's layout.
enum Item : std::int16_t {
    kCaseMenu = 4,
    kApplyBox = 5,
    kExpression = 6,
    kPositionMenu = 7,
    kList = 8,
    kInsert = 9,
    kDelete = 10,
    kImport = 11,
    kExport = 12
};
// Expressed in millimetres: 10 × 25.4 / 72 = 3.5278.
constexpr double kTextSize = 3.527777777778; // 10 points
constexpr std::int16_t kExpressionWidth = 72, kPositionWidth = 120, kColumnGap = 4;
constexpr int kTitles = 32520, kHeaderExpression = 18, kHeaderPosition = 19, kImportTitle = 20, kExportTitle = 21,
              kFileType = 22;
constexpr int kWarnings = 32523, kNotLettersOnly = 7, kNoLetters = 8;
constexpr int kFrameworkTexts = 32703, kReadFailed = 14, kWriteFailed = 15;
constexpr int kTextFileType = hostapi::fourCC("TEXT");
constexpr int kSaveMode = 3;
const char kExtension[] = "keycase";

String text(int list, int item) {
    return Host::instance().getResourceString(list, item);
}

// Null when the event comes from another kind of panel, which is why the handlers test the result.
PreferencesDialog* dialogOf(InterfaceEvent& event) {
    return dynamic_cast<PreferencesDialog*>(event.getPanel());
}

// One letter anywhere is enough: "3D" passes, while "12" and an empty expression do not.
bool hasLetter(const String& expression) {
    const int length = expression.getLength();
    for (int i = 0; i < length; ++i) {
        if (expression.isLetters(unsigned(i), 1))
            return true;
    }
    return false;
}

// The position a cell value names: a pop-up value by its index, else by the entry's text.
bool positionOf(const Setting& value, const PopupMenu& menu, CaseException::Position& out) {
    // Starts outside the valid range, so a value that supplies no index is refused below.
    std::int32_t index = -1;
    if (dynamic_cast<const Int32Setting*>(&value)) {
        value.getInt32(index);
    } else {
        String shown;
        value.getText(shown);
        index = menu.findText(shown);
    }
    // Keeps the cast within the positions from 0 to anywhere; on refusal out is left as it was.
    if (index < 0 || index > CaseException::anywhere)
        return false;
    out = CaseException::Position(index);
    return true;
}

} // namespace

PreferencesDialog::PreferencesDialog() : Dialog(DialogId, true) {}

PreferencesDialog::~PreferencesDialog() = default;

void PreferencesDialog::onOpen() {
    prefs_ = findProjectKeynotesPrefs();
    // Leaving here keeps all control pointers null, a state that updateButtons and
    // collectExceptions test through list_.
    if (!prefs_)
        return;
    caseMenu_ = new PopupMenu(ControlLink(kCaseMenu, this), 0);
    applyBox_ = new CheckboxControl(ControlLink(kApplyBox, this));
    expressionField_ = new EditText(ControlLink(kExpression, this));
    positionMenu_ = new PopupMenu(ControlLink(kPositionMenu, this), 0);
    list_ = new ListControl(ControlLink(kList, this), 0, 2, ListColumnStyle());
    insertButton_ = new Button(ControlLink(kInsert, this));
    deleteButton_ = new Button(ControlLink(kDelete, this));
    importButton_ = new Button(ControlLink(kImport, this));
    exportButton_ = new Button(ControlLink(kExport, this));
}

void PreferencesDialog::onOpened() {
    if (!prefs_)
        return;
    caseMenu_->select(true, std::int16_t(prefs_->textCaseType));
    applyBox_->setChecked(prefs_->isCaseApplied);

    const TextStyle style(0, kTextSize);
    expressionField_->setTextStyle(style);
    positionMenu_->setTextStyle(style);
    list_->setTextStyle(style);
    list_->setHeaderItemCount(2);
    list_->setHeaderItemFont(style, 0);
    list_->setHeaderItemFont(style, 1);
    list_->setHeaderItemText(text(kTitles, kHeaderExpression), 0);
    list_->setHeaderItemText(text(kTitles, kHeaderPosition), 1);
    // The field and the pop-up become the cell editors of columns 0 and 1, so subscribing to them
    // below catches edits made in the rows.
    list_->setColumnControl(expressionField_, 0);
    list_->setColumnControl(positionMenu_, 1);
    list_->setColumnStyle(ListColumnStyle(kExpressionWidth), 0);
    list_->setColumnStyle(ListColumnStyle(kPositionWidth), 1);
    list_->setColumnGap(kColumnGap);

    // Filled before the handlers subscribe, so building the rows sets off neither button updates
    // nor validation warnings.
    fillRows(prefs_->getCaseExceptions());

    applyBox_->subscribe(&selectionHandler_);
    list_->subscribe(&selectionHandler_);
    expressionField_->subscribe(&exceptionEditHandler_);
    positionMenu_->subscribe(&exceptionEditHandler_);
    insertButton_->subscribe(&insertHandler_);
    deleteButton_->subscribe(&deleteHandler_);
    importButton_->subscribe(&importHandler_);
    exportButton_->subscribe(&exportHandler_);
    // Sets the first state of Delete and Export, since no handler has run yet.
    updateButtons();
}

// Leaves the new row as the only selected one, which Insert relies on when it moves the focus to
// the expression field; fillRows clears the selection afterwards.
void PreferencesDialog::addRow(const CaseException& exception) {
    list_->appendRows(1);
    // The new row is the last: with three rows before, the count is now 4 and the index 3.
    const auto row = std::int16_t(list_->getCount() - 1);
    list_->deselectAll();
    list_->select(true, row);
    list_->setValue(StringSetting(exception.getText()), row, 0);
    const auto position = std::int16_t(exception.getPosition());
    // The cell gets both the index and the menu's text for it; positionOf can read a position back
    // from either form.
    list_->setValue(MenuSetting(position, positionMenu_->getText(position)), row, 1);
}

// Replaces whatever the list holds, so a caller that wants to keep the current rows must collect
// them first, as importFile does.
void PreferencesDialog::fillRows(const CaseExceptionList& exceptions) {
    list_->deselectAll();
    list_->deleteRows(0, std::int16_t(list_->getCount()));
    for (const CaseException* exception : exceptions)
        addRow(*exception);
    list_->deselectAll();
}

CaseExceptionList PreferencesDialog::collectExceptions() const {
    CaseExceptionList collected;
    // Covers a dialog opened without preferences, where there is no list to read.
    if (!list_ || list_->getColumns() != 2)
        return collected;
    const std::int16_t rows = list_->getCount();
    for (std::int16_t row = 0; row < rows; ++row) {
        const std::unique_ptr<Setting> expression(list_->getValue(row, 0));
        const std::unique_ptr<Setting> position(list_->getValue(row, 1));
        CaseException::Position chosen = CaseException::anywhere;
        // A row with a missing cell or an unrecognised position is left out instead of being
        // stored with the default in chosen.
        if (!expression || !position || !positionOf(*position, *positionMenu_, chosen))
            continue;
        String written;
        expression->getText(written);
        collected.add(CaseException(written, chosen));
    }
    return collected;
}

void PreferencesDialog::updateButtons() {
    if (!list_)
        return;
    // 0xFFFF is the list's answer for no selected row.
    deleteButton_->enable(list_->getSelected(0) != 0xFFFF);
    exportButton_->enable(list_->getCount() > 0);
}

void PreferencesDialog::deleteSelectedRow() {
    const std::uint16_t selected = list_->getSelected(0);
    if (selected == 0xFFFF)
        return;
    // The index is taken before deselectAll, which would lose it.
    const auto row = std::int16_t(selected);
    list_->deselectAll();
    list_->deleteRows(row, 1);
    const std::int16_t rows = list_->getCount();
    // Keeps a selection so that Delete can be pressed repeatedly. Deleting row 4 of five leaves
    // four rows and selects min(4, 3) = 3; deleting row 1 selects the row that moved up into its
    // place.
    if (rows > 0)
        list_->select(true, std::min<std::int16_t>(row, std::int16_t(rows - 1)));
}

// Checks expression and position together, because the position decides which expressions are
// acceptable.
void PreferencesDialog::validateExpression() {
    String expression;
    if (const std::unique_ptr<Setting> typed(expressionField_->getValue(0, 0)); typed)
        typed->getText(expression);
    if (positionMenu_->selectedIndex(0) == CaseException::anywhere) {
        // Here the user is only warned; neither the expression nor the position is changed.
        if (!hasLetter(expression))
            WarnAlert().show(text(kWarnings, kNoLetters));
    } else if (!expression.isEmpty() && !expression.isLetters()) {
        // The other positions take letters only, so "3D" brings the warning and falls back to
        // anywhere. An empty expression passes without a warning.
        WarnAlert().show(text(kWarnings, kNotLettersOnly));
        positionMenu_->select(true, std::int16_t(CaseException::anywhere));
    }
    // The row under the editors shows what they hold.
    if (const std::int16_t row = list_->getEditedRow(); row != -1)
        list_->editRow(row);
}

void PreferencesDialog::importFile() {
    std::unique_ptr<DataFile> file(DataFile::chooseOpenFile(text(kTitles, kImportTitle), text(kTitles, kFileType),
                                                            nullptr, String(kExtension), kTextFileType,
                                                            hostapi::openmode::Read));
    if (!file)
        return;
    CaseExceptionList read;
    // Content that does not start as markup never reaches the XML reader and goes straight to the
    // error alert.
    bool done = startsWithMarkup(*file);
    if (done) {
        // The inner scope ends the buffer's life before the file it reads from is closed.
        DataBufferIn in(file.get(), 99);
        done = XMLReader(&in).read(&read);
    }
    if (done) {
        // The current rows are collected before fillRows deletes them and follow the imported
        // ones: a file with A and B read into a list holding C gives A, B, C. A failed read leaves
        // the rows untouched.
        read.addAll(collectExceptions());
        fillRows(read);
        updateButtons();
    } else {
        ErrorAlert().show(frameworkText(kFrameworkTexts, kReadFailed));
    }
    file->close();
}

void PreferencesDialog::exportFile() {
    std::unique_ptr<DataFile> file(DataFile::chooseSaveFile(text(kTitles, kExportTitle), text(kTitles, kFileType),
                                                            nullptr, String(kExtension), kTextFileType, kSaveMode));
    if (!file)
        return;
    // Takes the rows as they stand in the dialog, including changes not yet accepted.
    CaseExceptionList exceptions = collectExceptions();
    if (!writeXmlFile(*file, &exceptions))
        ErrorAlert().show(frameworkText(kFrameworkTexts, kWriteFailed));
    file->close();
}

void PreferencesDialog::onAccept(ActionEvent&) {
    // prefs_ tells only whether the controls exist; the values go to the package the project has
    // now, found afresh.
    KeynotesPrefs* prefs = prefs_ ? findProjectKeynotesPrefs() : nullptr;
    if (!prefs)
        return;
    const std::int16_t chosen = caseMenu_->selectedIndex(0);
    // An index outside the known cases, such as one for no selection, keeps the stored case type.
    if (chosen >= KeynotesPrefs::original && chosen <= KeynotesPrefs::lower)
        prefs->textCaseType = KeynotesPrefs::CaseType(chosen);
    prefs->isCaseApplied = applyBox_->isSelected(0);
    // The list is allocated here and not freed here, so setCaseExceptions has to take ownership of
    // it.
    prefs->setCaseExceptions(new CaseExceptionList(collectExceptions()));
    if (Addon* addon = Host::instance().addon) {
        // Saved before the event goes out, so a subscriber that reads the stored preferences finds
        // the new values.
        addon->savePreferences(0);
        Event changed(EventType(KeynotesPrefs::kCode, 0));
        addon->publish(changed);
    }
}

// Serves both the apply box and the list, and reports the event as handled even when no dialog is
// found.
bool PreferencesDialog::SelectionHandler::handleItem(ItemEvent& event) {
    if (PreferencesDialog* dialog = dialogOf(event))
        dialog->updateButtons();
    return true;
}

// Attached to both cell editors, so changing the position checks the expression again and the
// other way round.
bool PreferencesDialog::ExceptionEditHandler::handleItem(ItemEvent& event) {
    if (PreferencesDialog* dialog = dialogOf(event))
        dialog->validateExpression();
    return true;
}

bool PreferencesDialog::InsertButtonHandler::handleAction(ActionEvent& event) {
    event.reply(boost::make_shared<ItemMessage>(0));
    if (PreferencesDialog* dialog = dialogOf(event)) {
        // Starts from a default exception; updateButtons must follow because the list may have
        // been empty, with Export disabled.
        dialog->addRow(CaseException());
        dialog->updateButtons();
        dialog->expressionField_->setFocus();
    }
    return true;
}

bool PreferencesDialog::DeleteButtonHandler::handleAction(ActionEvent& event) {
    event.reply(boost::make_shared<ItemMessage>(0));
    if (PreferencesDialog* dialog = dialogOf(event)) {
        dialog->deleteSelectedRow();
        // Needed after the deletion, since removing the last row must disable both Delete and
        // Export.
        dialog->updateButtons();
    }
    return true;
}

bool PreferencesDialog::ImportButtonHandler::handleAction(ActionEvent& event) {
    // The reply is given before the file chooser opens. importFile refreshes the buttons itself
    // once it has changed the rows.
    event.reply(boost::make_shared<ItemMessage>(0));
    if (PreferencesDialog* dialog = dialogOf(event))
        dialog->importFile();
    return true;
}

bool PreferencesDialog::ExportButtonHandler::handleAction(ActionEvent& event) {
    event.reply(boost::make_shared<ItemMessage>(0));
    // Exporting changes no rows, so the buttons need no update afterwards.
    if (PreferencesDialog* dialog = dialogOf(event))
        dialog->exportFile();
    return true;
}

} // namespace keynotes
