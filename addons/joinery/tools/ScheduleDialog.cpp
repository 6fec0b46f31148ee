/*
 * Runs the schedule manager: a list of schedules with an editable reference column above four
 * collapsible sections that show the selected schedule. initialise builds the sections, and
 * updateButtons passes the selected entry to the layer menu and the open pages. Edits go to the
 * records of the working copy. On acceptance the base class goes first, then the project's stored
 * records are compared with the opening time to offer a rebuild of the changed ones.
 */
#include "tools/ScheduleDialog.h"

#include "data/JoineryPrefs.h"
#include "tools/CriteriaPanel.h"
#include "tools/DimensionPanel.h"
#include "tools/LabelPanel.h"
#include "tools/LayoutPanel.h"
#include "tools/SchedulingTool.h"

#include "Src/Environment/Addon.h"
#include "Src/Environment/Host.h"
#include "interface/Alert.h"
#include "model/Drawing.h"
#include "model/Project.h"
#include "presets/settings/StringSetting.h"

#include <memory>

namespace joinery {

using namespace kestrova;

namespace {

constexpr int kStrings = 32521;
// Section titles follow one another from kFirstSectionTitle, so section 2 takes string 3 + 2 = 5.
constexpr int kKindName = 1, kFirstSectionTitle = 3, kNameHeader = 17, kReferenceHeader = 18, kLegacyKind = 19;
constexpr int kQuestions = 32522;
constexpr int kUpdateQuestion = 1, kYes = 3, kNo = 4;
constexpr std::int16_t kSectionFont = 16;
const char kLegacyExtension[] = "dat";

String text(int list, int index) {
    return Host::instance().getResourceString(list, index);
}

// Null without a project or without the package; the sections then stay as they are and their
// state is not stored.
DisplayPrefs* displayPrefs() {
    Project* project = Host::instance().getProject();
    return project ? dynamic_cast<DisplayPrefs*>(project->findPackage(DisplayPrefs::kCode)) : nullptr;
}

// Each section takes two item numbers, the roll-down and the tab control after it. Section 2 has
// FirstRolldownItem + 4 and FirstRolldownItem + 5.
std::int16_t rolldownItem(int section) {
    return std::int16_t(ScheduleDialog::FirstRolldownItem + 2 * section);
}

} // namespace

// ---- ScheduleListControl

void ScheduleListControl::rowAdded(const Pair& pair, std::int16_t row) {
    // An entry without a record gets no text in the reference column.
    if (pair.second)
        setValue(StringSetting(pair.second->code), row, ReferenceColumn);
}

// ---- ScheduleDialog

ScheduleDialog::ScheduleDialog(const Guid& scheduleToShow)
    : ListBase(ResourceId, text(kStrings, kKindName), 0, 2, true), scheduleToShow_(scheduleToShow) {
    setListId(ListItem);
}

ScheduleDialog::~ScheduleDialog() = default;

// The static cast relies on createControls having installed a ScheduleListControl as the view;
// another kind of view there would make it invalid.
ScheduleListControl* ScheduleDialog::scheduleList() const {
    return static_cast<ScheduleListControl*>(view);
}

void ScheduleDialog::createControls() {
    referenceField_ = new EditText(ControlLink(ReferenceItem, this));
    setListView(new ScheduleListControl(ControlLink(ListItem, this)));
    updateButton_ = new Button(ControlLink(UpdateItem, this));
    layerIcon_ = new Icon(ControlLink(LayerIconItem, this));
    layerMenu_ = new LayerMenu(ControlLink(LayerMenuItem, this));
    DialogBase::createControls();
}

void ScheduleDialog::fillStatusMenu() {
    ListBase::fillStatusMenu();
    // The columns: the name takes what the reference leaves.
    ScheduleListControl& list = *scheduleList();
    list.setHeaderItemCount(2);
    list.setHeaderItemText(text(kStrings, kNameHeader), 0);
    list.setHeaderItemText(text(kStrings, kReferenceHeader), 1);
    // The name column has the full share of the free width and no fixed width; the reference
    // column has no share and a fixed one.
    list.setColumnLayout(0, 1.0, 0);
    list.setColumnLayout(ScheduleListControl::ReferenceColumn, 0.0, ScheduleListControl::ReferenceWidth);
    list.ListControl::setColumnControl(referenceField_, ScheduleListControl::ReferenceColumn);
    list.fitColumns();
}

void ScheduleDialog::initialise() {
    // Taken before the user can edit anything, so that onAccept can tell edits made in this dialog
    // from older ones.
    openTime_ = DateTime(true);
    setMinSize(ScreenPoint(MinWidth, MinHeight), 0);
    setSize(ScreenPoint(MinWidth, 1232), 0);
    // updateButtons can run below before the pages exist. Null entries make its casts fail, so it
    // skips them.
    pages_.fill(nullptr);
    ListBase::initialise();
    if (!scheduleToShow_.isNull() && view) {
        view->selectByGuid(scheduleToShow_, Guid());
        updateButtons();
    }
    for (int s = 0; s < Sections; ++s) {
        rolldowns_[std::size_t(s)] = new Rolldown(ControlLink(rolldownItem(s), this));
        tabs_[std::size_t(s)] = new TabControl(ControlLink(std::int16_t(rolldownItem(s) + 1), this), true, 1);
        // The order fixes the page numbers that updateButtons uses. The cast gives the branches
        // the common type TabPanel, which the different panel pointers would not have by
        // themselves.
        pages_[std::size_t(s)] = s == 0   ? new CriteriaPanel
                                 : s == 1 ? new LayoutPanel
                                 : s == 2 ? static_cast<TabPanel*>(new DimensionPanel)
                                          : new LabelPanel;
        tabs_[std::size_t(s)]->setPage(pages_[std::size_t(s)], 0);
    }
    attachObservers(); // the roll-downs' and tab controls' host items
    for (int s = 0; s < Sections; ++s) {
        Rolldown& rolldown = *rolldowns_[std::size_t(s)];
        rolldown.setImage(Image(FirstSectionIcon + s));
        rolldown.setText(text(kStrings, kFirstSectionTitle + s));
        rolldown.setFont(kSectionFont);
        rolldown.setStyleBit1(true);
        rolldown.setOpen(true); // as laid out in the resource
    }
    referenceField_->subscribe(&codeHandler_);
    for (Rolldown* rolldown : rolldowns_)
        rolldown->subscribe(&rolldownHandler_);
    updateButton_->subscribe(&updateHandler_);
    view->subscribe(&doubleClickHandler_);
    layerMenu_->subscribe(&layerHandler_);
    layerMenu_->selectLayer(1);
    layerIcon_->setImage(Image(LayerIcon));
    // A section is closed only while open: a fit of the screen may have closed it already.
    if (const DisplayPrefs* prefs = displayPrefs())
        for (int s = 0; s < Sections; ++s)
            if (!prefs->expanded[s] && rolldowns_[std::size_t(s)]->isOpen())
                toggleRolldown(s);
    fitToScreen(0);
}

void ScheduleDialog::onOpened() {
    ListBase::onOpened();
    if (!workingCopy || !view)
        return;
    // The first schedule, or the one whose worksheet is the current drawing.
    Guid shown;
    // Takes the first entry that has a record. It is only the fallback, as a schedule found for
    // the current drawing replaces it below.
    for (const auto& [key, record] : *workingCopy)
        if (record) {
            shown = key;
            break;
        }
    if (Drawing* current = Host::instance().getCurrentDrawing())
        if (const Entry found = workingCopy->findByWorksheet(*current); found.second)
            shown = found.first;
    if (!shown.isNull())
        view->selectByGuid(shown, Guid());
    updateButtons();
}

void ScheduleDialog::onAccept(ActionEvent& event) {
    ListBase::onAccept(event);
    // The section states are stored before the early returns, so they are kept even when no
    // schedule changed or the question is declined.
    if (DisplayPrefs* prefs = displayPrefs())
        for (int s = 0; s < Sections; ++s)
            prefs->expanded[s] = rolldowns_[std::size_t(s)]->isOpen();
    Project* project = Host::instance().getProject();
    const auto* stored =
        project ? dynamic_cast<ScheduleDatabase*>(project->findPackage(ScheduleDatabase::kPackageCode)) : nullptr;
    if (!stored)
        return;
    auto changed = std::make_shared<ScheduleList>();
    // Only live records edited after the dialog opened count. If it opened at 10:00, a schedule
    // edited at 10:05 is listed and one edited at 9:50 is not.
    for (auto entry = stored->begin(); entry != stored->end(); ++entry)
        if (entry->second && !entry->second->isCut() && entry->second->getEditTime() > openTime_)
            changed->emplace_back(entry->first, entry->second);
    if (changed->empty())
        return;
    // Any answer other than 1 leaves the schedules without a rebuild; the accepted changes are not
    // undone.
    if (ConfirmAlert().ask(text(kQuestions, kUpdateQuestion), text(kQuestions, kYes), text(kQuestions, kNo)) != 1)
        return;
    SchedulingEvent rebuild(changed);
    if (Addon* addon = Host::instance().addon)
        addon->publish(rebuild);
}

void ScheduleDialog::updateButtons() {
    // The layer menu is null until createControls has run; the base class is still updated in that
    // case.
    if (layerMenu_) {
        Entry current;
        if (view) {
            Position position = view->begin(2);
            current = getSelectedRecord(position);
        }
        // Without a selected schedule current is empty: the menu is disabled and the open pages
        // are handed the empty entry.
        layerMenu_->enable(current.second != nullptr);
        if (current.second)
            layerMenu_->selectLayer(current.second->objectLayer.index);
        // Closed pages are not filled. The page numbers follow the order of creation in
        // initialise.
        if (auto* criteria = dynamic_cast<CriteriaPanel*>(pages_[0]); criteria && criteria->isOpen())
            criteria->showSchedule(current);
        if (auto* layout = dynamic_cast<LayoutPanel*>(pages_[1]); layout && layout->isOpen())
            layout->showSchedule(current);
        if (auto* dimensions = dynamic_cast<DimensionPanel*>(pages_[2]); dimensions && dimensions->isOpen())
            dimensions->showSchedule(current);
        if (auto* labels = dynamic_cast<LabelPanel*>(pages_[3]); labels && labels->isOpen())
            labels->showSchedule(current);
    }
    ListBase::updateButtons();
}

void ScheduleDialog::getFileTypes(std::vector<String>& names, std::vector<String>& extensions, bool forExport) {
    ListBase::getFileTypes(names, extensions, forExport);
    if (!forExport) {
        // Names and extensions belong together by position, so both lists must grow by one.
        names.push_back(text(kStrings, kLegacyKind));
        extensions.push_back(String(kLegacyExtension));
    }
}

bool ScheduleDialog::readFile(UserDatabaseCollection& collection, DataFile& file, const String& typeName,
                              const String& extension) {
    // Both the kind and the extension must match for the legacy import; other files go to the base
    // class. If the collection holds no schedule database, the answer is false.
    if (typeName == text(kStrings, kLegacyKind) && extension == kLegacyExtension) {
        auto* copy = dynamic_cast<ScheduleDatabase*>(collection.findPackage(ScheduleDatabase::kPackageCode));
        return copy && copy->importLegacyFile(file);
    }
    return ListBase::readFile(collection, file, typeName, extension);
}

// Flips one section and moves what follows it by the height of its tab control. Closing a section
// of height 200 gives a shift of -200: the later items move up by 200 and the dialog becomes 200
// lower. Opening it does the reverse.
void ScheduleDialog::toggleRolldown(int section) {
    Rolldown& rolldown = *rolldowns_[std::size_t(section)];
    TabControl& tabs = *tabs_[std::size_t(section)];
    const bool open = rolldown.isOpen();
    const std::int16_t height = tabs.getHeight();
    tabs.show(!open);
    rolldown.setOpen(!open);
    const ScreenPoint shift(0, std::int16_t(open ? -height : height));
    // Items 1 and 2 have lower numbers than the sections but must move along, so they are listed
    // apart from the range that follows the tab control.
    std::vector<std::int16_t> moved{1, 2};
    for (std::int16_t item = std::int16_t(tabs.getItemId(0) + 1); item <= LastItem; ++item)
        moved.push_back(item);
    // Numbers without a control in the dialog are skipped.
    for (std::int16_t item : moved)
        if (DialogControl* control = findControl(item))
            control->moveBy(shift);
    const ScreenPoint size = getSize(0);
    setSize(ScreenPoint(size.x, std::int16_t(size.y + shift.y)), 0);
    fitToScreen(tabs.getItemId(0));
}

// Closes open sections from the last to the first while the dialog is higher than the screen,
// passing over the one whose tab item is given. The height is read again at each step because
// toggleRolldown changes it. With a screen of 1000 and a dialog of 1232, closing a last section of
// 300 leaves 932, which fits. toggleRolldown calls back here, but the recursion ends because each
// such call has closed one more open section.
void ScheduleDialog::fitToScreen(std::int16_t keptTabItem) {
    const ScreenRect monitor = Host::instance().getMonitorRect(ScreenRect());
    const int screenHeight = monitor.bottomRight.y - monitor.topLeft.y;
    for (int s = Sections - 1; s >= 0; --s)
        if (screenHeight < getSize(0).y && rolldowns_[std::size_t(s)]->isOpen() &&
            tabs_[std::size_t(s)]->getItemId(0) != keptTabItem)
            toggleRolldown(s);
    // The least height is applied last and holds even if the screen is lower.
    if (const ScreenPoint size = getSize(0); size.y < LeastHeight)
        setSize(ScreenPoint(size.x, LeastHeight), 0);
}

// ---- handlers

bool ScheduleDialog::UpdateScheduleButton::handleAction(ActionEvent& event) {
    auto* dialog = dynamic_cast<ScheduleDialog*>(event.getPanel());
    if (!dialog)
        return false;
    auto selected = std::make_shared<ScheduleList>();
    // Without selected records no event is published.
    if (dialog->getSelectedRecords(*selected)) {
        SchedulingEvent rebuild(selected);
        if (Addon* addon = Host::instance().addon)
            addon->publish(rebuild);
    }
    return true;
}

bool ScheduleDialog::ListDoubleClick::handleAction(ActionEvent& event) {
    auto* dialog = dynamic_cast<ScheduleDialog*>(event.getPanel());
    // A single click is answered with false, and the selection is left to others.
    if (!dialog || !event.isDoubleClick() || !dialog->view)
        return false;
    Position position = dialog->view->begin(2);
    const Entry entry = dialog->getSelectedRecord(position);
    if (!entry.second)
        return true;
    // The stored ID is tried first; the search through the record runs only when it finds no
    // drawing.
    Drawing* worksheet = findWorksheet(entry.second->worksheetID);
    if (!worksheet)
        worksheet = entry.second->locateWorksheet(); // notes its worksheet in the working copy's record
    if (!worksheet)
        return true;
    Host::instance().activateDatabase(worksheet);
    worksheet->zoomToFit();
    worksheet->rebuild(false);
    dialog->worksheetToShow_ = worksheet;
    return true;
}

bool ScheduleDialog::EditLayerMenu::apply(ScheduleDialog& dialog, const Entry& entry, const Position&) {
    const std::int16_t layer = dialog.layerMenu_->getSelectedLayer();
    // The record is touched only for a different layer. Choosing the layer it already has
    // therefore leaves it unchanged.
    if (entry.second->objectLayer.index != layer) {
        entry.second->touch();
        entry.second->objectLayer = AttributeIndex(layer);
    }
    return true;
}

bool ScheduleDialog::EditCode::apply(ScheduleDialog& dialog, const Entry& entry, const Position&) {
    const String code = dialog.referenceField_->getItemText();
    // As with the layer, leaving the field with the same text does not touch the record.
    if (!(entry.second->code == code)) {
        entry.second->touch();
        entry.second->code = code;
    }
    return false;
}

bool ScheduleDialog::ScheduleEditorRolldown::handleItem(ItemEvent& event) {
    auto* dialog = dynamic_cast<ScheduleDialog*>(event.getPanel());
    if (!dialog)
        return false;
    for (int s = 0; s < Sections; ++s)
        if (rolldownItem(s) == event.getItemId()) {
            // The host's roll-down has turned already: the section's state is its tab control's.
            dialog->getRolldown(s)->setOpen(dialog->getSectionTabs(s)->isVisible());
            // toggleRolldown reads the state just restored and inverts it: with visible tabs the
            // roll-down was set to open, so the section is now closed and the items below move up.
            dialog->toggleRolldown(s);
            return true;
        }
    return false;
}

} // namespace joinery
