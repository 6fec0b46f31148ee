/*
 * Lets the user pick notes and sets from a preset database and writes the picked keys to a list
 * shared with the caller. onOpen builds the list with its filters and onOpened collects the keys.
 * After that both the search and the selection handler follow one path: read the selected keys,
 * change a filter, and call showSelection, which refills the rows and selects those keys again.
 * The result list is written only on acceptance.
 */
#include "tools/NotesSelectionDialog.h"

#include "interface/Image.h"
#include "interface/InterfaceEvent.h"

namespace joinery {

using namespace kestrova;

// entries_ is built from database_, so database_ has to stay declared before it in the class;
// members are initialised in order of declaration.
NotesSelectionDialog::NotesSelectionDialog(PresetDatabase* database, std::shared_ptr<ScheduleNoteList> result)
    : Dialog(ResourceId, true), database_(findPresetDatabase(database)), result_(std::move(result)),
      entries_(database_), search_(std::make_shared<UserDataStringFilter>()),
      setFilter_(std::make_shared<SetNotesFilter>()) {}

NotesSelectionDialog::~NotesSelectionDialog() = default;

void NotesSelectionDialog::onOpen() {
    setMinSize(ScreenPoint(250, 345), 0);
    okButton_ = new Button(ControlLink(OkItem, this));
    cancelButton_ = new Button(ControlLink(CancelItem, this));
    searchField_ = new EditText(ControlLink(SearchItem, this));
    searchIcon_ = new Icon(ControlLink(SearchIconItem, this));
    searchIcon_->setImage(Image(SearchIcon));
    list_ = new ScheduleNotesListView(ControlLink(ListItem, this));
    list_->addFilter(std::make_shared<UserDataStatusFilter<PresetDatabase>>(nullptr, 1));
    list_->addFilter(std::make_shared<CollapsedCategoryFilter>(&entries_));
    list_->addFilter(std::make_shared<NoteTextFilter>(search_, &entries_));
    // The dialog keeps its own pointer to this filter so that the handlers can change its
    // selection after it was added.
    list_->addFilter(setFilter_);
    searchField_->subscribe(&searchHandler_);
    list_->subscribe(&listSelection_);
    subscribe(&resizeDialog_);
}

// The list's host item exists once the dialog is open.
void NotesSelectionDialog::onOpened() {
    list_->fitColumns();
    entries_.clear();
    if (database_)
        for (const auto& [key, record] : *database_)
            if (record && !record->isCut())
                entries_.push_back(key);
    showSelection(ScheduleNoteList());
}

void NotesSelectionDialog::getSelection(ScheduleNoteList& out, bool excludeCategories) const {
    if (!database_)
        return;
    for (std::int16_t row = 0; row < list_->getRowCount(); ++row) {
        if (!list_->isSelected(row))
            continue;
        const Guid key = list_->getRowKey(row);
        if (key.isNull())
            continue;
        // The record is looked up only when categories are to be left out.
        if (excludeCategories && dynamic_cast<const ScheduleNoteCategory*>(database_->findRecord(key, false).get()))
            continue;
        out.push_back(key);
    }
}

void NotesSelectionDialog::showSelection(const ScheduleNoteList& shown) {
    // Filling can change which rows exist and where they stand, so the selection is restored by
    // key and not by row number. Keys without a row are dropped from the selection.
    list_->fill(entries_, -1);
    bool pickable = false;
    for (std::int16_t row = 0; row < list_->getRowCount(); ++row) {
        const Guid key = list_->getRowKey(row);
        if (key.isNull() || !shown.contains(key))
            continue;
        list_->select(true, row);
        // One selected note or set is enough: a category alone leaves OK disabled, a category and
        // a note enable it.
        pickable = pickable ||
                   (database_ && !dynamic_cast<const ScheduleNoteCategory*>(database_->findRecord(key, false).get()));
    }
    okButton_->enable(pickable);
}

void NotesSelectionDialog::layout(const ScreenPoint& change) {
    okButton_->moveBy(change);
    cancelButton_->moveBy(change);
    list_->grow(change);
    searchField_->grow(ScreenPoint(change.x, 0));
    searchIcon_->moveBy(ScreenPoint(change.x, 0));
}

void NotesSelectionDialog::onAccept(ActionEvent&) {
    // The keys are appended, so whatever the caller left in the list stays in front.
    if (database_ && result_)
        getSelection(*result_, true);
}

bool NotesSelectionDialog::SearchHandler::handleItem(ItemEvent& event) {
    auto* dialog = dynamic_cast<NotesSelectionDialog*>(event.getPanel());
    if (!dialog)
        return false;
    // A new search lifts the restriction to the selected sets, so the text is applied to all
    // entries again.
    dialog->setFilter_->setSelection(ScheduleNoteList());
    dialog->search_->setText(dialog->searchField_->getItemText());
    ScheduleNoteList selection;
    // Read before showSelection refills the rows, while they still carry the old selection.
    dialog->getSelection(selection, false);
    dialog->showSelection(selection);
    return true;
}

bool NotesSelectionDialog::ListSelection::handleItem(ItemEvent& event) {
    auto* dialog = dynamic_cast<NotesSelectionDialog*>(event.getPanel());
    if (!dialog)
        return false;
    ScheduleNoteList selection;
    dialog->getSelection(selection, false);
    // The filter must know the new selection before showSelection, whose fill applies it.
    dialog->setFilter_->setSelection(selection);
    dialog->showSelection(selection);
    return true;
}

bool NotesSelectionDialog::ResizeDialog::handleResize(ResizeEvent& event) {
    auto* dialog = dynamic_cast<NotesSelectionDialog*>(event.getPanel());
    if (!dialog)
        return false;
    if (event.code == 1 && (event.horizontalChange != 0 || event.verticalChange != 0))
        dialog->layout(ScreenPoint(event.horizontalChange, event.verticalChange));
    return true;
}

} // namespace joinery
