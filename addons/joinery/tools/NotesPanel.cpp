/*
 * Shows a database's notes and categories as list rows and turns button, text, click and drag
 * events into changes of its records. onOpen creates the controls, the filters and the
 * subscriptions; reload then takes the database from the parent dialog and collects the record
 * keys in entries_, which the list and two of its filters share. The handlers find the panel
 * through the event, work on the records by key, and have the dialog refresh its panels
 * afterwards. Deleting only marks records as cut, so a reload is needed before they leave
 * entries_.
 */
#include "tools/NotesPanel.h"

#include "tools/NoteDrops.h"
#include "tools/ScheduleNotesDialog.h"
#include "tools/SetsPanel.h"

#include "interface/Image.h"
#include "interface/InterfaceEvent.h"
#include "interface/ItemReceiver.h"
#include "interface/ListControl.h"

#include <boost/make_shared.hpp>

namespace joinery {

using namespace kestrova;

namespace {

// Gives null when the event's panel is not a NotesPanel, which is why the handlers test the result
// before using it.
NotesPanel* panelOf(InterfaceEvent& event) {
    return dynamic_cast<NotesPanel*>(event.getPanel());
}

} // namespace

// The search filter has to exist before onOpen, which hands the same object to the list's text
// filter.
NotesPanel::NotesPanel() : TabPanel(PageId), search_(std::make_shared<UserDataStringFilter>()) {}

NotesPanel::~NotesPanel() = default;

// Null while the parent is missing or of another type; the callers then leave out the refresh.
ScheduleNotesDialog* NotesPanel::dialog() const {
    return dynamic_cast<ScheduleNotesDialog*>(getParent());
}

void NotesPanel::onOpen() {
    setFixPoint(1);
    searchField_ = new EditText(ControlLink(SearchItem, this));
    searchIcon_ = new Icon(ControlLink(SearchIconItem, this));
    list_ = new ScheduleNotesListView(ControlLink(ListItem, this));
    textField_ = new MultilineEditText(ControlLink(TextItem, this));
    newNoteButton_ = new Button(ControlLink(NewNoteItem, this));
    newCategoryButton_ = new Button(ControlLink(NewCategoryItem, this));
    deleteButton_ = new Button(ControlLink(DeleteItem, this));
    fileButtons_ = new RadioControl(ControlLink(RestingItem, this), 3, 1);
    // These member numbers are the ones ActionHandler compares with: 1 imports and 2 exports.
    fileButtons_->bindItem(ImportItem, 1);
    fileButtons_->bindItem(ExportItem, 2);
    separator_ = new Separator(ControlLink(SeparatorItem, this));
    list_->addFilter(std::make_shared<UserDataStatusFilter<PresetDatabase>>(nullptr, 1));
    // The filter keeps the address of entries_, so reload clears and refills that one list and
    // never replaces it.
    list_->addFilter(std::make_shared<CollapsedCategoryFilter>(&entries_));
    // search_ is shared with the filter: a text set on it by SearchHandler counts at the next
    // fill, without adding the filter again.
    list_->addFilter(std::make_shared<NoteTextFilter>(search_, &entries_));
    searchField_->subscribe(&searchHandler_);
    newNoteButton_->subscribe(&newNoteHandler_);
    newCategoryButton_->subscribe(&newCategoryHandler_);
    deleteButton_->subscribe(&deleteHandler_);
    fileButtons_->subscribe(&actionHandler_);
    textField_->subscribe(&editHandler_);
    // The list has three subscribers, one each for selection, clicks and dragging. They are
    // members of the panel, so the pointers stay valid as long as the panel lives.
    list_->subscribe(&selectionChange_);
    list_->subscribe(&listClickHandler_);
    list_->subscribe(&dragHandler_);
}

void NotesPanel::reload() {
    entries_.clear();
    ScheduleNotesDialog* owner = dialog();
    // The pointer is fetched anew on each reload, so a database exchanged in the dialog is picked
    // up here. Without a dialog it becomes null and entries_ stays empty.
    database_ = owner ? owner->getDatabase() : nullptr;
    entries_.setDatabase(database_);
    // Cut records are still in the database and must be skipped here, otherwise deleted entries
    // would come back. Note sets are left out as well.
    if (database_)
        for (const auto& [key, record] : *database_)
            if (record && !record->isCut() && !dynamic_cast<const ScheduleNoteSet*>(record.get()))
                entries_.push_back(key);
    // The controls are null until onOpen has run; a reload before that still collects the keys.
    if (list_) {
        searchIcon_->setImage(Image(SearchIcon));
        fileButtons_->setImage(Image(ImportIcon), 1);
        fileButtons_->setImage(Image(ExportIcon), 2);
        fileButtons_->check(true, 0);
        list_->fitColumns();
        if (database_)
            list_->fill(entries_, -1);
    }
    updateState();
}

// With several rows selected only the front key supplies the text, the same record that
// EditHandler renames. Without a selection or a database the text becomes empty.
void NotesPanel::updateState() {
    if (!list_)
        return;
    ScheduleNoteList selected;
    getSelection(selected);
    deleteButton_->enable(!selected.empty());
    textField_->enable(!selected.empty());
    const PresetDatabase::RecordPtr first =
        database_ && !selected.empty() ? database_->findRecord(selected.front(), false) : nullptr;
    textField_->setItemText(first ? first->getRecordName() : String());
}

// Appends to out without clearing it, so callers pass an empty list. Rows with a null key are
// passed over.
void NotesPanel::getSelection(ScheduleNoteList& out) const {
    if (!list_)
        return;
    for (std::int16_t row = 0; row < list_->getRowCount(); ++row)
        if (list_->isSelected(row))
            if (const Guid key = list_->getRowKey(row); !key.isNull())
                out.push_back(key);
}

// change is the difference in size, not the new size. For a change of (20, 30) the list grows by
// both amounts, the search field becomes 20 wider, its icon moves 20 to the right, and the text
// field below becomes 20 wider and moves down by 30.
void NotesPanel::layout(const ScreenPoint& change) {
    if (!list_)
        return;
    const ScreenPoint across(change.x, 0), down(0, change.y);
    searchField_->grow(across);
    searchIcon_->moveBy(across);
    list_->grow(change);
    textField_->grow(across);
    textField_->moveBy(down);
    newNoteButton_->moveBy(down);
    newCategoryButton_->moveBy(down);
    deleteButton_->moveBy(down);
    // The two visible members are moved one by one, in both directions, so they keep their
    // distance from the lower right corner.
    fileButtons_->moveBy(change, 1);
    fileButtons_->moveBy(change, 2);
    separator_->grow(across);
    separator_->moveBy(down);
    list_->fitColumns();
}

void NotesPanel::insertEntry(const char* typeName, const Guid& category) {
    // The type has to be selected before the insertion, because insertRecord is given no type. If
    // the selection fails, nothing is inserted.
    if (!database_ || !PresetDatabase::selectType(String(typeName), true))
        return;
    const Guid key = database_->insertRecord(Guid(), String(), Guid());
    if (key.isNull())
        return;
    // Only a note has a category to set; for a new category record the cast gives null and the
    // argument is ignored. This comes before the list shows the record, since notes are grouped by
    // category.
    if (auto* note = dynamic_cast<ScheduleNote*>(database_->findRecord(key, false).get()))
        note->setCategory(category);
    // The key must be in entries_ before selectRecord, which looks at that list.
    entries_.push_back(key);
    list_->selectRecord(entries_, key);
    if (ScheduleNotesDialog* owner = dialog())
        owner->refreshPanels();
}

// A drop onto a row moves the notes into that row's category (a note row: its note's); onto the first
// row or no row it takes their category away.
void NotesPanel::drop(const ScheduleNoteList& dragged, std::int32_t row, std::int16_t relation) {
    const auto rowCount = std::size_t(list_->getRowCount());
    const std::optional<NoteDrop> at = dropOnNotes(row, relation, rowCount);
    // A reported row of 0 ends the drop without a change. This differs from a computed target of 0
    // or none, which goes on with a null category.
    if (!database_ || !at || row == 0)
        return;
    Guid category;
    // category stays null unless the target is a row after the first. A category row gives its own
    // key; a note row passes on its note's category, which can itself be null and then clears that
    // of the dragged notes.
    if (const std::optional<std::size_t> target = at->target(rowCount); target && *target > 0) {
        const Guid key = list_->getRowKey(std::int16_t(*target));
        const PresetDatabase::RecordPtr record = database_->findRecord(key, false);
        if (dynamic_cast<const ScheduleNoteCategory*>(record.get()))
            category = key;
        else if (const auto* note = dynamic_cast<const ScheduleNote*>(record.get()))
            category = note->getCategory();
    }
    // Keys that no longer lead to a note are passed over.
    for (const Guid& key : dragged)
        if (auto* note = dynamic_cast<ScheduleNote*>(database_->findRecord(key, false).get()))
            note->setCategory(category);
    // This is the same mark that ListClickHandler toggles to open and close a category.
    if (!category.isNull())
        if (const PresetDatabase::RecordPtr record = database_->findRecord(category, false))
            record->setMarked(true);
    // The new categories change the grouping, so the rows are rebuilt before the other panels are
    // refreshed.
    reload();
    if (ScheduleNotesDialog* owner = dialog())
        owner->refreshPanels();
}

bool NotesPanel::SearchHandler::handleItem(ItemEvent& event) {
    NotesPanel* panel = panelOf(event);
    if (!panel)
        return false;
    // The text goes into the shared filter first, because the fill below is what applies it.
    // entries_ keeps all keys; only the rows are narrowed.
    panel->search_->setText(panel->searchField_->getItemText());
    if (panel->database_)
        panel->list_->fill(panel->entries_, -1);
    if (ScheduleNotesDialog* owner = panel->dialog())
        owner->refreshPanels();
    return true;
}

bool NotesPanel::NewNoteHandler::handleAction(ActionEvent& event) {
    NotesPanel* panel = panelOf(event);
    if (!panel || !panel->database_)
        return false;
    // The first selected row that gives a category: a category row, or a note row with a category.
    Guid category;
    ScheduleNoteList selected;
    panel->getSelection(selected);
    // For example, with a note without category, then a category row, then another note selected,
    // the first leaves category null, the second supplies its key and the loop stops there. If no
    // row supplies one, the new note has no category.
    for (const Guid& key : selected) {
        const PresetDatabase::RecordPtr record = panel->database_->findRecord(key, false);
        if (dynamic_cast<const ScheduleNoteCategory*>(record.get()))
            category = key;
        else if (const auto* note = dynamic_cast<const ScheduleNote*>(record.get()))
            category = note->getCategory();
        if (!category.isNull())
            break;
    }
    panel->insertEntry(ScheduleNote::kTypeName, category);
    return true;
}

bool NotesPanel::NewCategoryHandler::handleAction(ActionEvent& event) {
    NotesPanel* panel = panelOf(event);
    if (!panel || !panel->database_)
        return false;
    panel->insertEntry(ScheduleNoteCategory::kTypeName, Guid());
    return true;
}

// Cuts the selected entries, a category with every note of it (listed or not); no question is asked.
bool NotesPanel::DeleteHandler::handleAction(ActionEvent& event) {
    NotesPanel* panel = panelOf(event);
    if (!panel || !panel->database_)
        return false;
    PresetDatabase& database = *panel->database_;
    ScheduleNoteList selected;
    panel->getSelection(selected);
    for (const Guid& key : selected) {
        const PresetDatabase::RecordPtr record = database.findRecord(key, false);
        if (!record)
            continue;
        // The whole database is searched, not the rows, so notes hidden by a closed category or
        // the search text are cut too. A note that is selected along with its category is reached
        // twice, both times with the same setCut(true).
        if (dynamic_cast<const ScheduleNoteCategory*>(record.get()))
            for (const auto& [noteKey, noteRecord] : database)
                if (const auto* note = dynamic_cast<const ScheduleNote*>(noteRecord.get());
                    note && note->getCategory() == key)
                    noteRecord->setCut(true);
        record->setCut(true);
    }
    panel->reload();
    if (ScheduleNotesDialog* owner = panel->dialog())
        owner->refreshPanels();
    return true;
}

bool NotesPanel::ActionHandler::handleItem(ItemEvent& event) {
    NotesPanel* panel = panelOf(event);
    ScheduleNotesDialog* owner = panel ? panel->dialog() : nullptr;
    if (!owner)
        return false;
    // The choice must be read before member 0 is checked again, since that replaces it. Going back
    // to member 0 lets the same button be chosen twice in a row; a choice of 0 starts nothing.
    const std::uint16_t chosen = panel->fileButtons_->getSelected();
    panel->fileButtons_->check(true, 0);
    if (chosen == 1)
        owner->importNotes();
    else if (chosen == 2)
        owner->exportNotes();
    return true;
}

// The first selected entry takes the text as its name, on every change of the field.
bool NotesPanel::EditHandler::handleItem(ItemEvent& event) {
    NotesPanel* panel = panelOf(event);
    if (!panel || !panel->database_)
        return false;
    ScheduleNoteList selected;
    panel->getSelection(selected);
    if (selected.empty())
        return false;
    const Guid key = selected.front();
    if (const PresetDatabase::RecordPtr record = panel->database_->findRecord(key, false))
        record->setName(panel->textField_->getItemText());
    // The name is shown in the list too, so the rows are brought up to date and the same key is
    // selected again. Otherwise the next change of the text could lose its record.
    panel->list_->selectRecord(panel->entries_, key);
    if (ScheduleNotesDialog* owner = panel->dialog())
        owner->refreshPanels();
    return true;
}

bool NotesPanel::SelectionChange::handleItem(ItemEvent& event) {
    NotesPanel* panel = panelOf(event);
    if (ScheduleNotesDialog* owner = panel ? panel->dialog() : nullptr)
        owner->refreshPanels();
    return false;
}

// A click in the icon column opens or closes the first selected category.
bool NotesPanel::ListClickHandler::handleAction(ActionEvent& event) {
    NotesPanel* panel = panelOf(event);
    // Column 0 is the icon column; clicks elsewhere leave the categories as they are.
    if (!panel || !panel->database_ || panel->list_->columnAt(panel->list_->getClickPosition(), true) != 0)
        return false;
    ScheduleNoteList selected;
    panel->getSelection(selected);
    if (selected.empty() || !panel->entries_.contains(selected.front()))
        return false;
    const PresetDatabase::RecordPtr record = panel->database_->findRecord(selected.front(), false);
    // A missing record fails this cast as well, so record is not null when its mark is toggled.
    if (!dynamic_cast<const ScheduleNoteCategory*>(record.get()))
        return false;
    record->setMarked(!record->isMarked());
    panel->list_->selectRecord(panel->entries_, selected.front());
    if (ScheduleNotesDialog* owner = panel->dialog())
        owner->refreshPanels();
    return false;
}

// Only notes are dragged; a drag of categories alone is refused.
bool NotesPanel::DragHandler::onDragStart(DropEvent& event) {
    // The keys are kept from the start of the drag until the drop. Clearing them first removes
    // what a drag that never ended in a drop left behind.
    dragged_.clear();
    NotesPanel* panel = panelOf(event);
    if (panel && panel->database_) {
        ScheduleNoteList selected;
        panel->getSelection(selected);
        for (const Guid& key : selected)
            if (dynamic_cast<const ScheduleNote*>(panel->database_->findRecord(key, false).get()))
                dragged_.push_back(key);
    }
    // The reply is 1 with at least one note and 0 otherwise. A category and two notes selected
    // together give two keys and a reply of 1.
    event.reply(boost::make_shared<ItemMessage>(std::int16_t(dragged_.empty() ? 0 : 1)));
    return false;
}

bool NotesPanel::DragHandler::onDragOver(DropEvent& event) {
    event.setDropEffect(2);
    return false;
}

bool NotesPanel::DragHandler::onDrop(DropEvent& event) {
    NotesPanel* panel = panelOf(event);
    const DropData* data = event.getDropData();
    // Without keys collected by onDragStart the drop changes nothing.
    if (panel && data && !dragged_.empty())
        panel->drop(dragged_, data->insertPosition, data->relativePosition);
    dragged_.clear();
    return false;
}

} // namespace joinery
