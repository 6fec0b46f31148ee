/*
 * Runs the option panel through three stages: onOpen creates the controls, onOpened fills them and
 * subscribes the handlers, and onAccept copies their state into plain fields for the getters. The
 * preview list holds one row per column of the file, and row i stands for entry i of the mapping
 * list. That list is not a copy of its own: mappings_ points into the selected record of
 * configurations_, so a choice in the list edits the configuration directly. A change of
 * separator, quoting or headings rebuilds the rows and then reapplies the mappings; a change of
 * configuration only reapplies them.
 */
#include "exchange/CSVImportDialog.h"

#include "exchange/ImportMappingMenu.h"
#include "exchange/ReadCSV.h"
#include "exchange/TextSeparatorMenu.h"

#include "Src/Environment/Addon.h"
#include "Src/Environment/DataFile.h"
#include "Src/Environment/Host.h"
#include "interface/CheckboxControl.h"
#include "interface/Controls.h"
#include "interface/InterfaceEvent.h"
#include "interface/ListControl.h"
#include "interface/RealText.h"
#include "shipping/CSVReader.h"
#include "shipping/GenericCSV.h"

namespace keynotes {
namespace {

using kestrova::ControlLink;
using kestrova::Host;
using kestrova::ScreenPoint;

// Item numbers that ControlLink uses to tie a control to its place in the panel. OK and Cancel are
// linked as 1 and 2 directly in onOpen.
enum Item : std::int16_t {
    kDuplicates = 4,
    kFormatGroup = 5,
    kSeparators = 7,
    kQuoted = 8,
    kHeadings = 9,
    kMappingGroup = 10,
    kConfigurations = 12,
    kMappingMenu = 13,
    kColumns = 14
};
constexpr std::int16_t kMinimumWidth = 708, kMinimumHeight = 470;
constexpr std::int32_t kClientSize = 2;
constexpr int kTitles = 32520, kCSVTitle = 6, kTextTitle = 7;
constexpr int kHeaders = 32529;
constexpr int kTypeTexts = 32530;
constexpr int kColumnWord = 16;
// Three rows are enough for the heading, a sample, and a second sample for files with a blank line
// under the heading.
constexpr std::int16_t kPreviewRows = 3;
constexpr std::int16_t kMappingWidth = 200, kColumnSpacing = 217;

String text(int list, int item) {
    return Host::instance().getResourceString(list, item);
}

// The strings count from 1 and the enum value is shifted to match, so a type of value 0 reads item
// 1.
String typeText(Mapping::Type type) {
    return text(kTypeTexts, int(type) + 1);
}

// The handlers keep no pointer to their dialog, so they reach it through the event's panel. Null
// for a panel of another class, in which case they leave the event unhandled.
CSVImportDialog* dialogOf(kestrova::InterfaceEvent& event) {
    return dynamic_cast<CSVImportDialog*>(event.getPanel());
}

} // namespace

CSVImportDialog::CSVImportDialog(kestrova::DataFile& file, int format)
    : Dialog(DialogId, true), file_(file), format_(format) {}

CSVImportDialog::~CSVImportDialog() = default;

void CSVImportDialog::onOpen() {
    setMinSize(ScreenPoint(kMinimumWidth, kMinimumHeight, kClientSize), kClientSize);
    // Without an add-on, or when the package found is of another class, the pointer is null and
    // the dialog starts from an empty database.
    auto* stored = dynamic_cast<ConfigurationDatabase*>(
        Host::instance().addon ? Host::instance().addon->findPackageInContext(ConfigurationDatabase::kPackageCode, 1)
                               : nullptr);
    // Has to be set before configurationMenu_ is created below, which takes the raw pointer.
    configurations_.reset(stored ? stored->copyFiltered(ConfigurationDatabase::FilterPtr())
                                 : new ConfigurationDatabase());
    okButton_ = new kestrova::Button(ControlLink(1, this));
    cancelButton_ = new kestrova::Button(ControlLink(2, this));
    formatGroup_ = new kestrova::GroupBox(ControlLink(kFormatGroup, this));
    mappingGroup_ = new kestrova::GroupBox(ControlLink(kMappingGroup, this));
    duplicates_ = new kestrova::PopupMenu(ControlLink(kDuplicates, this), 0);
    separators_ = new TextSeparatorMenu(ControlLink(kSeparators, this));
    quoted_ = new kestrova::CheckboxControl(ControlLink(kQuoted, this));
    headings_ = new kestrova::CheckboxControl(ControlLink(kHeadings, this));
    configurationMenu_ = new ConfigurationMenu(ControlLink(kConfigurations, this), configurations_.get());
    mappingMenu_ = new ImportMappingMenu(ControlLink(kMappingMenu, this), true);
    columns_ = new kestrova::ListControl(ControlLink(kColumns, this), 0, 3, kestrova::ListColumnStyle());
}

// The order matters: the menu is filled before selectConfiguration reads its selected key, and
// refreshPreview makes the rows that applyMappings goes through. The handlers are subscribed after
// the starting values are set, so none of them runs on half-filled controls.
void CSVImportDialog::onOpened() {
    configurationMenu_->fill(ConfigurationDatabase::KeyType());
    selectConfiguration();
    separators_->fill(TextSeparatorMenu::Comma);
    quoted_->setChecked(true);
    headings_->setChecked(true);
    columns_->setHeaderItemCount(3);
    for (std::int16_t column = 0; column < 3; ++column)
        columns_->setHeaderItemText(text(kHeaders, column + 1), column);
    columns_->setColumnControl(mappingMenu_, 2);
    mappingMenu_->fill(Mapping::unused);
    initFormat();
    separators_->subscribe(&formatChange_);
    quoted_->subscribe(&formatChange_);
    headings_->subscribe(&formatChange_);
    mappingMenu_->subscribe(&mappingHandler_);
    configurationMenu_->subscribe(&configurationHandler_);
    subscribe(&resizeDialog_);
    layout(0, 0);
    refreshPreview();
    applyMappings();
}

// A separator detected in the file wins over the format. Only when none is detected does the
// format decide: Tab for text, Comma otherwise. This replaces the Comma that onOpened filled in.
void CSVImportDialog::initFormat() {
    setTitle(text(kTitles, format_ == TextFormat ? kTextTitle : kCSVTitle));
    const String detected = kestrova::CSVReader::detectSeparator(file_);
    if (detected.isEmpty())
        separators_->selectSeparator(format_ == TextFormat ? TextSeparatorMenu::Tab : TextSeparatorMenu::Comma);
    else
        separators_->selectSeparator(TextSeparatorMenu::indexOf(detected));
}

// Takes the change in size, not the new size. Called with 0, 0 it moves nothing and just fits the
// list's columns to its present width.
void CSVImportDialog::layout(std::int16_t dx, std::int16_t dy) {
    const ScreenPoint both(dx, dy);
    if (dx != 0 || dy != 0) {
        formatGroup_->grow(ScreenPoint(dx, 0));
        mappingGroup_->grow(both);
        columns_->grow(both);
        okButton_->moveBy(both);
        cancelButton_->moveBy(both);
    }
    const std::int16_t width = columns_->getWidth();
    // The name and sample columns share what the mapping column leaves: a list 617 wide gives (617
    // - 217) / 2 = 200 to each. A list narrower than 217 would give a negative width, which is
    // raised to 0.
    const std::int16_t side = std::int16_t(std::max(0, (width - kColumnSpacing) / 2));
    columns_->setHeaderItemSize(side, 0);
    columns_->setHeaderItemSize(side, 1);
    columns_->setHeaderItemSize(kMappingWidth, 2);
    mappingMenu_->setWidth(kMappingWidth);
}

// Reads the start of the file again with the current separator and quoting. When the read fails,
// it returns before the list is touched and the former rows stay.
void CSVImportDialog::refreshPreview() {
    kestrova::GenericCSV rows;
    if (!readCSV(file_, rows, separators_->getSeparator(), quoted_->isSelected(0), kPreviewRows))
        return;
    columns_->enableDraw(false);
    columns_->deleteRows(0, std::int16_t(columns_->getCount()));
    const kestrova::GenericCSVRow& heading = rows.rows[0];
    const kestrova::GenericCSVRow* sample = rows.rows.size() > 1 ? &rows.rows[1] : nullptr;
    // A blank line reads as one empty field. If it follows the heading and there is a third row,
    // that row is the sample instead.
    if (sample && rows.rows.size() > 2 && sample->fields.size() == 1 && sample->fields[0].isEmpty())
        sample = &rows.rows[2];
    const bool named = headings_->isSelected(0);
    for (std::size_t i = 0; i < heading.fields.size(); ++i) {
        const auto row = std::int16_t(i);
        columns_->appendRows(1);
        String name = heading.fields[i];
        // Without headings the first row is data, so the columns are named by number: the column
        // at index 0 gets the word followed by 1.
        if (!named) {
            name = text(keynotetext::kList, kColumnWord);
            name += String(std::to_string(i + 1).c_str());
        }
        columns_->setCellText(name, row, 0);
        // The sample row may have fewer fields than the first row; its missing cells stay empty.
        columns_->setCellText(sample && i < sample->fields.size() ? sample->fields[i] : String(), row, 1);
        // A placeholder that applyMappings replaces, which is why the callers run it right after
        // this method.
        columns_->setCellText(typeText(Mapping::unused), row, 2);
    }
    columns_->enableDraw(true);
}

// Rewrites the configuration's list to match the file, ending with one mapping per listed column
// in the file's order; the importer relies on that position. With headings a mapping is found by
// column name, otherwise by position. For example, with A and B saved and a file headed B, A, row
// 0 takes entry 1 and row 1 takes entry 0.
void CSVImportDialog::applyMappings() {
    if (!mappings_)
        return;
    // A negative count would turn into a huge unsigned number and make the padding loop below run
    // on, so it becomes 0 first.
    const std::size_t rowCount = std::size_t(std::max<std::int16_t>(columns_->getCount(), 0));
    while (mappings_->size() < rowCount)
        mappings_->push_back(Mapping(Mapping::unused));
    const bool named = headings_->isSelected(0);
    // Collected apart from the saved list, since later rows still look up names and positions in
    // the old order.
    MappingList applied;
    for (std::size_t i = 0; i < rowCount; ++i) {
        Mapping mapping = (*mappings_)[i];
        const String name = columns_->getCellText(std::int16_t(i), 0);
        if (named && !name.isEmpty()) {
            const long found = mappings_->findColumn(name);
            if (found >= 0)
                mapping = (*mappings_)[std::size_t(found)];
        }
        columns_->setCellText(typeText(mapping.getType()), std::int16_t(i), 2);
        applied.push_back(mapping);
    }
    *mappings_ = applied;
}

// The pointer is borrowed from a record that configurations_ holds. It is null when no record has
// the selected key; applyMappings and mappingChosen then do nothing and getMappings answers null.
void CSVImportDialog::selectConfiguration() {
    const auto record = configurations_->findRecord(configurationMenu_->getSelectedKey(), false);
    mappings_ = record ? &record->getMappings() : nullptr;
}

// Stores the type picked in the menu for the selected row. 0xFFFF counts as no selected row.
void CSVImportDialog::mappingChosen() {
    const std::uint16_t row = columns_->getSelected(0);
    if (!mappings_ || row == 0xFFFF || row >= mappings_->size())
        return;
    Mapping* mapping = &(*mappings_)[row];
    // With headings, applyMappings prefers the entry that bears the column's name over the one at
    // the row's position, so the edit must go to that entry or it would be lost.
    if (headings_->isSelected(0)) {
        const String name = columns_->getCellText(std::int16_t(row), 0);
        const long found = mappings_->findColumn(name);
        if (found >= 0)
            mapping = &(*mappings_)[std::size_t(found)];
        // Keeps the heading with the type, so the configuration also fits files that have the same
        // columns in another order.
        mapping->setColumnName(name);
    }
    mapping->setType(mappingMenu_->getType());
    applyMappings();
}

void CSVImportDialog::onAccept(kestrova::ActionEvent&) {
    const std::int16_t duplicates = duplicates_->selectedIndex(0);
    // Index 1 gives mode 1, where the importer adds every row under a new key; any other index, or
    // none, gives mode 0, where rows update keynotes found by key or name.
    duplicateMode_ = duplicates == 1 ? 1 : 0;
    isHeader_ = headings_->isSelected(0);
    separator_ = separators_->getSeparator();
    isQuoted_ = quoted_->isSelected(0);
    if (kestrova::Addon* addon = Host::instance().addon) {
        addon->putPackage(*configurations_, 1, false);
        addon->savePreferences(1);
    }
}

bool CSVImportDialog::FormatChange::handleItem(kestrova::ItemEvent& event) {
    CSVImportDialog* dialog = dialogOf(event);
    if (!dialog)
        return false;
    // The preview resets the mapping texts to unused, so the mappings have to follow it.
    dialog->refreshPreview();
    dialog->applyMappings();
    dialog->layout(0, 0);
    return true;
}

bool CSVImportDialog::MappingHandler::handleItem(kestrova::ItemEvent& event) {
    CSVImportDialog* dialog = dialogOf(event);
    if (!dialog)
        return false;
    dialog->mappingChosen();
    return true;
}

bool CSVImportDialog::ConfigurationHandler::handleItem(kestrova::ItemEvent& event) {
    CSVImportDialog* dialog = dialogOf(event);
    if (!dialog)
        return false;
    // The file's rows do not depend on the configuration, so the preview is not read again.
    dialog->selectConfiguration();
    dialog->applyMappings();
    return true;
}

bool CSVImportDialog::ResizeDialog::handleResize(kestrova::ResizeEvent& event) {
    CSVImportDialog* dialog = dialogOf(event);
    if (!dialog)
        return false;
    // Other codes and changes of zero size are consumed without a new layout.
    if (event.code == 1 && (event.horizontalChange != 0 || event.verticalChange != 0))
        dialog->layout(event.horizontalChange, event.verticalChange);
    return true;
}

} // namespace keynotes
