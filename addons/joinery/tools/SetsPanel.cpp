/*
 * Shows the note sets of the owning dialog's database in one list and the notes of the selected
 * set in a second one, and edits both. The keys shown are held in sets_ and setNotes_, while the
 * records stay in the database. A change goes to the record first, then the lists are filled again
 * from it and the buttons are enabled to match. The upper list drives the lower one, so the set
 * selection must be in place before the notes are reloaded.
 */
#include "tools/SetsPanel.h"

#include "tools/NoteDrops.h"
#include "tools/NotesPanel.h"
#include "tools/ScheduleNotesDialog.h"

#include "interface/Alert.h"
#include "interface/InterfaceEvent.h"
#include "interface/ItemReceiver.h"
#include "presets/UserDataDialog.h"
#include "presets/settings/StringSetting.h"

#include <boost/make_shared.hpp>

#include <algorithm>

namespace joinery {

using namespace kestrova;

namespace {

// The handlers find their panel through the event; null when the event comes from a panel of
// another type, which the handlers check for.
SetsPanel* panelOf(InterfaceEvent& event) {
    return dynamic_cast<SetsPanel*>(event.getPanel());
}

// The sets list's share of the height above the bottom margin.
constexpr double kSetsShare = 0.42;
// Kept free below the lower list: layout() takes it off before splitting the height and again when
// sizing that list.
constexpr int kBottomMargin = 47;

} // namespace

SetsPanel::SetsPanel() : TabPanel(PageId) {}

SetsPanel::~SetsPanel() = default;

// Null when the parent is not a ScheduleNotesDialog; callers then work without a database or
// picked notes.
ScheduleNotesDialog* SetsPanel::dialog() const {
    return dynamic_cast<ScheduleNotesDialog*>(getParent());
}

// Creates the controls, so it must run before the lists can be filled; reload(), updateButtons()
// and layout() return early while setsList_ is still null.
void SetsPanel::onOpen() {
    setFixPoint(1);
    nameField_ = new EditText(ControlLink(NameItem, this));
    setsList_ = new ScheduleNotesListView(ControlLink(SetsItem, this));
    newButton_ = new Button(ControlLink(NewItem, this));
    deleteButton_ = new Button(ControlLink(DeleteItem, this));
    caption_ = new StaticText(ControlLink(CaptionItem, this));
    insertButton_ = new Button(ControlLink(InsertItem, this));
    removeButton_ = new Button(ControlLink(RemoveItem, this));
    setNotesList_ = new SetNotesListView(ControlLink(SetNotesItem, this));
    separator_ = new Separator(ControlLink(SeparatorItem, this));
    setsList_->addFilter(std::make_shared<UserDataStatusFilter<PresetDatabase>>(nullptr, 1));
    setNotesList_->addFilter(std::make_shared<UserDataStatusFilter<PresetDatabase>>(nullptr, 1));
    // The filter is given the address of the member, so setNotes_ must be cleared and refilled in
    // place and must live as long as the list uses the filter.
    setNotesList_->addFilter(std::make_shared<CollapsedCategoryFilter>(&setNotes_));
    setsList_->setColumnControl(nameField_, ScheduleNotesListView::TextColumn);
    setsList_->subscribe(&selectionChange_);
    setNotesList_->subscribe(&selectionChange_);
    newButton_->subscribe(&newSet_);
    deleteButton_->subscribe(&deleteSet_);
    nameField_->subscribe(&nameEdit_);
    insertButton_->subscribe(&insertNote_);
    removeButton_->subscribe(&removeNote_);
    setNotesList_->subscribe(&listClickHandler_);
    setNotesList_->subscribe(&sortHandler_);
}

// Appends to out in row order without clearing it, so callers pass an empty list. Selected rows
// with a null key are skipped.
void SetsPanel::selectedKeys(const ScheduleNotesListView& list, ScheduleNoteList& out) {
    for (std::int16_t row = 0; row < list.getRowCount(); ++row)
        if (list.isSelected(row))
            if (const Guid key = list.getRowKey(row); !key.isNull())
                out.push_back(key);
}

// With several sets selected the topmost one counts. Null without a database, without a selection
// or when the key's record is not a set. The pointer does not own the record.
ScheduleNoteSet* SetsPanel::getSelectedSet() const {
    if (!database_ || !setsList_)
        return nullptr;
    ScheduleNoteList selected;
    selectedKeys(*setsList_, selected);
    return selected.empty() ? nullptr
                            : dynamic_cast<ScheduleNoteSet*>(database_->findRecord(selected.front(), false).get());
}

void SetsPanel::reload() {
    if (!setsList_)
        return;
    // The selection is read before the key lists are emptied, so the same set can be selected
    // again after the refill.
    ScheduleNoteList selected;
    selectedKeys(*setsList_, selected);
    sets_.clear();
    setNotes_.clear();
    ScheduleNotesDialog* owner = dialog();
    // Fetched anew on each reload; without an owner it becomes null and both key lists stay empty.
    database_ = owner ? owner->getDatabase() : nullptr;
    sets_.setDatabase(database_);
    setNotes_.setDatabase(database_);
    if (database_) {
        // Sets that were deleted remain in the database as cut records, so they have to be left
        // out here.
        for (const auto& [key, record] : *database_)
            if (record && !record->isCut() && dynamic_cast<const ScheduleNoteSet*>(record.get()))
                sets_.push_back(key);
        setsList_->fitColumns();
        setNotesList_->fitColumns();
        setsList_->selectRecord(sets_, selected.empty() ? Guid() : selected.front());
    }
    // Comes after selectRecord because it reads the selected set back from the list.
    reloadSetNotes();
}

void SetsPanel::reloadSetNotes() {
    if (!setNotesList_)
        return;
    // Keeps the first selected note across the refill; after a change of set that key may no
    // longer be among the notes.
    ScheduleNoteList selected;
    selectedKeys(*setNotesList_, selected);
    setNotes_.clear();
    if (const ScheduleNoteSet* set = getSelectedSet())
        if (const auto notes = set->getNotes(database_))
            setNotes_.assign(notes->begin(), notes->end());
    if (database_)
        setNotesList_->selectRecord(setNotes_, selected.empty() ? Guid() : selected.front());
    updateButtons();
}

// Insert needs a set selected here and notes picked in the dialog, which is why the dialog is
// asked only when there is a set. Remove depends on the lower list's selection alone.
void SetsPanel::updateButtons() {
    if (!setsList_)
        return;
    const bool hasSet = getSelectedSet() != nullptr;
    ScheduleNoteList picked;
    if (ScheduleNotesDialog* owner = dialog(); owner && hasSet)
        owner->getSelectedNotes(picked);
    ScheduleNoteList selectedNotes;
    selectedKeys(*setNotesList_, selectedNotes);
    deleteButton_->enable(hasSet);
    insertButton_->enable(hasSet && !picked.empty());
    removeButton_->enable(!selectedNotes.empty());
}

void SetsPanel::layout(const ScreenPoint& change) {
    if (!setsList_)
        return;
    const int height = getSize(0).y;
    const int listHeight = setsList_->getSize().y;
    const int notesHeight = setNotesList_->getSize().y;
    // The upper list gets its share, cut to whole pixels, and the lower list the rest. At a height
    // of 557, top is int(510 * 0.42) = 214 and the lower list becomes 557 - 214 - 47 = 296 high;
    // together with the margin that is 557 again.
    const int top = int((height - kBottomMargin) * kSetsShare);
    // The upper list's growth, by which everything between the lists and the lower list itself
    // must move to keep their spacing. A list 200 high with top at 214 gives a shift of 14; a
    // shrinking panel can make it negative.
    const auto shift = std::int16_t(top - listHeight);
    setsList_->grow(ScreenPoint(change.x, shift));
    newButton_->moveBy(ScreenPoint(change.x, 0));
    deleteButton_->moveBy(ScreenPoint(change.x, 0));
    caption_->moveBy(ScreenPoint(0, shift));
    insertButton_->moveBy(ScreenPoint(0, shift));
    removeButton_->moveBy(ScreenPoint(0, shift));
    setNotesList_->moveBy(ScreenPoint(0, shift));
    // Grows by the difference to the height wanted, since grow() takes a change and not a size;
    // with 296 wanted and 280 present that is 16.
    setNotesList_->grow(ScreenPoint(change.x, std::int16_t(height - top - notesHeight - kBottomMargin)));
    separator_->grow(ScreenPoint(change.x, 0));
    // Follows the bottom edge of the panel by the full height change, not by the list shift.
    separator_->moveBy(ScreenPoint(0, change.y));
    setsList_->fitColumns();
    setNotesList_->fitColumns();
}

// The typed name, trimmed; an empty one keeps the set's name, a live set's name is refused and a cut
// set of that name is renamed out of the way first.
void SetsPanel::rename(const String& typed) {
    ScheduleNoteSet* set = getSelectedSet();
    if (!set)
        return;
    // Only the ends are trimmed: a tab before and a space after "Doors" give "Doors", while blanks
    // inside a name stay.
    String name = typed;
    name.trim(String(" \t\r\n"), String(), true, true);
    if (name.isEmpty())
        name = set->getRecordName();
    // The clash is only noted in the loop and handled after it, because importing records could
    // change the database being walked. The set itself is skipped, so retyping its own name is no
    // clash.
    const ScheduleNoteSet* clash = nullptr;
    Guid clashKey;
    for (const auto& [key, record] : *database_) {
        const auto* other = dynamic_cast<const ScheduleNoteSet*>(record.get());
        if (other && other != set && other->getRecordName() == name) {
            clash = other;
            clashKey = key;
            break;
        }
    }
    if (clash && clash->isCut()) {
        database_->importRecords(clashKey, database_->findRecord(clashKey, false));
        clash = nullptr;
    }
    if (clash) {
        ErrorAlert().show(frameworkTextWith(userdbtext::kList, userdbdialogtext::kNameUsed, name));
        name = set->getRecordName();
    }
    // An unchanged name, whether typed, left empty or refused, does not touch the record.
    if (!(name == set->getRecordName())) {
        set->setName(name);
        ScheduleNoteList selected;
        selectedKeys(*setsList_, selected);
        setsList_->selectRecord(sets_, selected.empty() ? Guid() : selected.front());
    }
    // Writes the stored name back to the row even when nothing was renamed, so a refused or empty
    // entry does not stay visible. 0xFFFF means that no row is selected.
    const std::uint16_t row = setsList_->getSelected(0);
    if (row != 0xFFFF)
        setsList_->setValue(StringSetting(set->getRecordName()), std::int16_t(row), ScheduleNotesListView::TextColumn);
}

// Moves the dragged rows before the row just after the drop point (to the end without one), then stores
// the set in the order the list shows, grouped by category, without the category rows.
void SetsPanel::drop(const ScheduleNoteList& dragged, std::int32_t row, std::int16_t relation) {
    ScheduleNoteSet* set = getSelectedSet();
    const auto rowCount = std::size_t(setNotesList_->getRowCount());
    const std::optional<NoteDrop> at = dropOnNotes(row, relation, rowCount);
    if (!set || !at || dragged.empty())
        return;
    // No anchor row leaves the key null, which stands for the end of the list.
    const std::optional<std::size_t> anchorRow = at->anchor(rowCount);
    const Guid anchor = anchorRow ? setNotesList_->getRowKey(std::int16_t(*anchorRow)) : Guid();
    // Works on a copy: the dragged keys are taken out first, then put in before the anchor in
    // their dragged order. With A B C D shown, dragging D onto the place before B gives A B C,
    // then A D B C.
    ScheduleNoteList reordered(setNotes_);
    reordered.erase(
        std::remove_if(reordered.begin(), reordered.end(), [&](const Guid& key) { return dragged.contains(key); }),
        reordered.end());
    auto place = std::find(reordered.begin(), reordered.end(), anchor);
    if (anchor.isNull() || dragged.contains(anchor))
        place = reordered.end();
    reordered.insert(place, dragged.begin(), dragged.end());
    // Stored once so that the reload can show the new order; the list may then hold category keys
    // too, which is why the shown order is read back below and stored again with the notes alone.
    set->setNotes(reordered);
    reloadSetNotes();
    ScheduleNoteList notesOnly(database_);
    for (const Guid& key : setNotes_)
        if (dynamic_cast<const ScheduleNote*>(database_->findRecord(key, false).get()))
            notesOnly.push_back(key);
    set->setNotes(notesOnly);
}

bool SetsPanel::SelectionChange::handleItem(ItemEvent& event) {
    SetsPanel* panel = panelOf(event);
    if (!panel)
        return false;
    // Both lists report here, but only a change of set replaces the notes; a selection in the
    // lower list just updates the buttons.
    if (event.getItemId() == SetsItem)
        panel->reloadSetNotes();
    panel->updateButtons();
    return false;
}

// A copy of the selected set, or an empty "Untitled" one; its name made unique among the sets.
bool SetsPanel::NewSet::handleAction(ActionEvent& event) {
    SetsPanel* panel = panelOf(event);
    if (!panel || !panel->database_ || !PresetDatabase::selectType(String(ScheduleNoteSet::kTypeName), true))
        return false;
    ScheduleNoteList selected;
    selectedKeys(*panel->setsList_, selected);
    // A null source key, when no set is selected, asks for a new set instead of a copy.
    const Guid source = selected.empty() ? Guid() : selected.front();
    const Guid key = panel->database_->insertRecord(source, String(), Guid());
    if (key.isNull())
        return false;
    // The key has to be in sets_ before the list is asked to select it. The focus then goes to the
    // name field, so the user can type a name at once.
    panel->sets_.push_back(key);
    panel->setsList_->selectRecord(panel->sets_, key);
    panel->nameField_->setFocus();
    panel->reloadSetNotes();
    return true;
}

bool SetsPanel::DeleteSet::handleAction(ActionEvent& event) {
    SetsPanel* panel = panelOf(event);
    if (!panel || !panel->database_)
        return false;
    ScheduleNoteList selected;
    selectedKeys(*panel->setsList_, selected);
    // Every selected set is marked cut, not erased, so its record still exists and its name can
    // still be met in rename(). Records that are not sets are passed over.
    for (const Guid& key : selected)
        if (dynamic_cast<const ScheduleNoteSet*>(panel->database_->findRecord(key, false).get()))
            panel->database_->setRecordCut(key, true);
    panel->reload();
    return true;
}

// Without a selected set there is nothing to name and the event is left unhandled.
bool SetsPanel::NameEdit::handleItem(ItemEvent& event) {
    SetsPanel* panel = panelOf(event);
    if (!panel || !panel->getSelectedSet())
        return false;
    panel->rename(panel->nameField_->getItemText());
    return true;
}

bool SetsPanel::InsertNote::handleAction(ActionEvent& event) {
    SetsPanel* panel = panelOf(event);
    ScheduleNotesDialog* owner = panel ? panel->dialog() : nullptr;
    ScheduleNoteSet* set = panel ? panel->getSelectedSet() : nullptr;
    if (!owner || !set)
        return false;
    ScheduleNoteList picked;
    owner->getSelectedNotes(picked);
    if (picked.empty())
        return false;
    // Starts from the set's own notes, not from the shown keys, which can include category rows.
    ScheduleNoteList notes(panel->database_);
    if (const auto live = set->getNotes(panel->database_))
        notes.assign(live->begin(), live->end());
    // Existing notes keep their order and new ones go to the end, each key once: a set with A, B
    // and picks B, C becomes A, B, C.
    for (const Guid& key : picked)
        if (!notes.contains(key))
            notes.push_back(key);
    set->setNotes(notes);
    panel->reloadSetNotes();
    return true;
}

// A selected category row stands for every note of that category in the set.
bool SetsPanel::RemoveNote::handleAction(ActionEvent& event) {
    SetsPanel* panel = panelOf(event);
    ScheduleNoteSet* set = panel ? panel->getSelectedSet() : nullptr;
    if (!set)
        return false;
    PresetDatabase& database = *panel->database_;
    ScheduleNoteList selected;
    selectedKeys(*panel->setNotesList_, selected);
    // Keys may land here twice, as when a category and one of its notes are both selected; that
    // does no harm, since the list is only asked whether it contains a key. Selecting category K
    // with notes A and B, plus note C, removes A, B and C.
    ScheduleNoteList removed;
    for (const Guid& key : selected) {
        if (dynamic_cast<const ScheduleNoteCategory*>(database.findRecord(key, false).get())) {
            for (const Guid& member : panel->setNotes_)
                if (const auto* note = dynamic_cast<const ScheduleNote*>(database.findRecord(member, false).get());
                    note && note->getCategory() == key)
                    removed.push_back(member);
        } else {
            removed.push_back(key);
        }
    }
    // Rebuilt from the set's notes, so the ones that stay keep their order.
    ScheduleNoteList kept(panel->database_);
    if (const auto live = set->getNotes(panel->database_))
        for (const Guid& key : *live)
            if (!removed.contains(key))
                kept.push_back(key);
    set->setNotes(kept);
    panel->reloadSetNotes();
    return true;
}

bool SetsPanel::ListClickHandler::handleAction(ActionEvent& event) {
    SetsPanel* panel = panelOf(event);
    // Only a click in column 0 toggles a category; clicks in other columns leave the list as it
    // is.
    if (!panel || !panel->database_ ||
        panel->setNotesList_->columnAt(panel->setNotesList_->getClickPosition(), true) != 0)
        return false;
    ScheduleNoteList selected;
    selectedKeys(*panel->setNotesList_, selected);
    if (selected.empty())
        return false;
    const PresetDatabase::RecordPtr record = panel->database_->findRecord(selected.front(), false);
    if (!dynamic_cast<const ScheduleNoteCategory*>(record.get()))
        return false;
    // The mark is flipped on the record itself, so it applies wherever that record is used; the
    // list is then shown again with the category still selected.
    record->setMarked(!record->isMarked());
    panel->setNotesList_->selectRecord(panel->setNotes_, selected.front());
    return false;
}

bool SetsPanel::SortHandler::onDragStart(DropEvent& event) {
    // The keys are collected at the start and kept until the drop, which moves these and does not
    // read the selection again.
    dragged_.clear();
    if (SetsPanel* panel = panelOf(event))
        selectedKeys(*panel->setNotesList_, dragged_);
    // Replies 0 when no selected row has a key, otherwise 1, however many rows are dragged.
    event.reply(boost::make_shared<ItemMessage>(std::int16_t(dragged_.empty() ? 0 : 1)));
    return false;
}

bool SetsPanel::SortHandler::onDragOver(DropEvent& event) {
    event.setDropEffect(2);
    return false;
}

bool SetsPanel::SortHandler::onDrop(DropEvent& event) {
    SetsPanel* panel = panelOf(event);
    const DropData* data = event.getDropData();
    if (panel && data)
        panel->drop(dragged_, data->insertPosition, data->relativePosition);
    // Emptied even when nothing was moved, so no keys are carried over into a later drag.
    dragged_.clear();
    return false;
}

} // namespace joinery
