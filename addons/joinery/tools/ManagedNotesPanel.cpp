/*
 * Shows two lists of notes, those of the project's database and the palette's working notes, and
 * moves notes between them and the drawing's elements. The palette owns the working notes; the
 * page keeps only a copy of their keys for its list. A change therefore goes to the palette's
 * notes first, then into the copy by copyWorkingNotes, then onto the screen by showWorkingNotes.
 * While the palette is in live edit, a change is also injected at once into the live element. The
 * handlers hold little state and find the page through the event's panel.
 */
#include "tools/ManagedNotesPanel.h"

#include "data/JoineryEvents.h"
#include "data/ScheduleNotes.h"
#include "tools/NoteDrops.h"
#include "tools/ScheduleNotesPalette.h"

#include "Src/Environment/Addon.h"
#include "Src/Environment/Host.h"
#include "interface/Image.h"
#include "interface/InterfaceEvent.h"
#include "interface/ItemReceiver.h"
#include "presets/PresetDatabase.h"
#include "presets/UserDataListView.h"
#include "shipping/TextStyle.h"

#include <algorithm>

#include <boost/make_shared.hpp>

namespace joinery {

using namespace kestrova;

// The two filters are shared with the project list but also kept here, so that the search and
// selection handlers can change them after onOpen has handed them over.
ManagedNotesPanel::ManagedNotesPanel()
    : TabPanel(PageId), textFilter_(std::make_shared<UserDataStringFilter>()),
      setFilter_(std::make_shared<SetNotesFilter>()) {}

ManagedNotesPanel::~ManagedNotesPanel() = default;

ManagedNotesPanel* ManagedNotesPanel::of(InterfacePanel* panel) {
    return dynamic_cast<ManagedNotesPanel*>(panel);
}

// Null when the parent is not the palette. The working notes and the live edit state are reached
// through it, so callers test the result first.
ScheduleNotesPalette* ManagedNotesPanel::palette() const {
    return dynamic_cast<ScheduleNotesPalette*>(getParent());
}

void ManagedNotesPanel::onOpen() {
    // Fresh controls have the ordinary layout, and layoutForLiveEdit compares against this flag to
    // decide whether to move anything.
    liveLayout_ = false;
    filterText_ = new EditText(ControlLink(FilterItem, this));
    searchIcon_ = new Icon(ControlLink(SearchIconItem, this));
    manageGroup_ = new RadioControl(ControlLink(ManageRestItem, this), 2, 1);
    manageGroup_->bindItem(ManageItem, 1);
    projectList_ = new ScheduleNotesListView(ControlLink(ProjectListItem, this));
    label_ = new StaticText(ControlLink(LabelItem, this));
    workingList_ = new JoineryNotesPanel::ElementNotesListView(ControlLink(WorkingListItem, this));
    noteGroup_ = new RadioControl(ControlLink(NoteRestItem, this), 3, 2);
    noteGroup_->bindItem(AddItem, 1);
    noteGroup_->bindItem(RemoveItem, 2);
    elementGroup_ = new RadioControl(ControlLink(ElementRestItem, this), 5, 3);
    // The four buttons must have the item numbers directly after ElementRestItem, in the order in
    // which ElementAction reads them: add, remove, pick up, inject.
    for (std::int16_t member = 1; member <= 4; ++member)
        elementGroup_->bindItem(std::int16_t(ElementRestItem + member), member);
    projectList_->addFilter(std::make_shared<UserDataStatusFilter<PresetDatabase>>(nullptr, 1));
    // The filters get the address of the key list, so refilling projectGuids_ later is enough and
    // they need not be set again. The list must keep its place as long as the filters are in use.
    projectList_->addFilter(std::make_shared<CollapsedCategoryFilter>(&projectGuids_));
    projectList_->addFilter(std::make_shared<NoteTextFilter>(textFilter_, &projectGuids_));
    projectList_->addFilter(setFilter_);
    // The working list gets neither the text filter nor the set filter, so a search in the project
    // list does not hide working notes.
    workingList_->addFilter(std::make_shared<CollapsedCategoryFilter>(&workingGuids_));
    workingList_->addFilter(std::make_shared<UserDataStatusFilter<PresetDatabase>>(nullptr, 1));
    filterText_->subscribe(&search_);
    projectList_->subscribe(&databaseSelection_);
    workingList_->subscribe(&elementSelection_);
    manageGroup_->subscribe(&manage_);
    noteGroup_->subscribe(&noteButtons_);
    elementGroup_->subscribe(&elementButtons_);
    workingList_->subscribe(&sort_);
    projectList_->subscribe(&databaseClick_);
    workingList_->subscribe(&elementClick_);
}

void ManagedNotesPanel::onOpened() {
    // The starting size for resizeControls, which from here on adds each change itself.
    size_ = getSize(0);
    searchIcon_->setImage(Image(SearchIcon));
    manageGroup_->setImage(Image(ManageIcon), 1);
    noteGroup_->setImage(Image(AddIcon), 1);
    noteGroup_->setImage(Image(RemoveIcon), 2);
    // In the order of the members: the icon at index 0 goes to member 1.
    const std::int16_t icons[] = {AppendIcon, RemoveFromIcon, PickUpIcon, InjectIcon};
    for (std::int16_t member = 1; member <= 4; ++member)
        elementGroup_->setImage(Image(icons[member - 1]), member);
    // Member 0 is the resting state. The groups serve as push buttons: a handler reads the member
    // chosen and then puts the group back to 0.
    for (RadioControl* group : {manageGroup_, noteGroup_, elementGroup_})
        group->check(true, 0);
    projectList_->fitColumns();
    workingList_->fitColumns();
    enableDragAndDrop();
    reload();
}

// Appends the keys of the selected rows to out and does not clear it first. Rows without a key are
// passed over.
void ManagedNotesPanel::selectedOf(const ScheduleNotesListView* list, ScheduleNoteList& out, bool withoutCategories) {
    if (!list)
        return;
    for (std::int16_t row = 0; row < list->getRowCount(); ++row) {
        if (!list->isSelected(row))
            continue;
        const Guid key = list->getRowKey(row);
        if (key.isNull())
            continue;
        if (withoutCategories) {
            // Whether a key is a category can only be told from its record. Without a database, or
            // when the key has no record, the key is kept.
            PresetDatabase* database = findPresetDatabase(nullptr);
            if (database && dynamic_cast<const ScheduleNoteCategory*>(database->findRecord(key, false).get()))
                continue;
        }
        out.push_back(key);
    }
}

void ManagedNotesPanel::selectedProjectNotes(ScheduleNoteList& out, bool withoutCategories) const {
    selectedOf(projectList_, out, withoutCategories);
}

void ManagedNotesPanel::selectedWorkingNotes(ScheduleNoteList& out, bool withoutCategories) const {
    selectedOf(workingList_, out, withoutCategories);
}

// Must run after each change to the palette's working notes and before showWorkingNotes, which
// draws from this copy. Without a palette the copy is left empty.
void ManagedNotesPanel::copyWorkingNotes() {
    workingGuids_.clear();
    if (ScheduleNotesPalette* owner = palette())
        workingGuids_ = *owner->getWorkingNotes().getNoteList(true);
}

// Rebuilds both lists from the database and the palette, keeping the selection. Does nothing
// before the controls exist or while the page is not open.
void ManagedNotesPanel::reload() {
    if (!projectList_ || !isOpen())
        return;
    ScheduleNoteList project, working;
    // The selections are read before anything is refilled, because they exist only as selected
    // rows. Categories are included so that they stay selected too.
    selectedProjectNotes(project, false);
    selectedWorkingNotes(working, false);
    projectGuids_.clear();
    // The set filter must know the selection before showProjectNotes fills the list through it.
    setFilter_->setSelection(project);
    PresetDatabase* database = findPresetDatabase(nullptr);
    projectGuids_.setDatabase(database);
    if (database)
        for (const auto& [key, record] : *database)
            if (record && !record->isCut())
                projectGuids_.push_back(key);
    copyWorkingNotes();
    showProjectNotes(project);
    showWorkingNotes(working);
    updateEnabling();
}

// Fills the list and selects the rows whose keys are given. Keys are used because a row number may
// stand for another note after filling; a key that the filters hide is simply not selected.
void ManagedNotesPanel::showProjectNotes(const ScheduleNoteList& selected) {
    if (!findPresetDatabase(nullptr))
        return;
    projectList_->fill(projectGuids_, -1);
    projectList_->select(false, -1);
    for (std::int16_t row = 0; row < projectList_->getRowCount(); ++row)
        if (std::find(selected.begin(), selected.end(), projectList_->getRowKey(row)) != selected.end())
            projectList_->select(true, row);
}

void ManagedNotesPanel::showWorkingNotes(const ScheduleNoteList& selected) {
    if (!findPresetDatabase(nullptr))
        return;
    workingList_->fill(workingGuids_, -1);
    workingList_->select(false, -1);
    ScheduleNotesPalette* owner = palette();
    // The notes only some of the picked-up elements carry are drawn in italics.
    const ScheduleNoteList* mixed = owner && !owner->isLiveEdit() ? &owner->getMixedNotes() : nullptr;
    // Selection and italics are separate tests, so a mixed note can have both. The style is set
    // again here because the rows have just been refilled.
    for (std::int16_t row = 0; row < workingList_->getRowCount(); ++row) {
        const Guid key = workingList_->getRowKey(row);
        if (std::find(selected.begin(), selected.end(), key) != selected.end())
            workingList_->select(true, row);
        if (mixed && std::find(mixed->begin(), mixed->end(), key) != mixed->end())
            workingList_->setTextStyle(TextStyle(2, MixedTextSize), row, ScheduleNotesListView::TextColumn);
    }
}

void ManagedNotesPanel::updateEnabling() {
    if (!elementGroup_ || !isOpen())
        return;
    ScheduleNotesPalette* owner = palette();
    const bool live = owner && owner->isLiveEdit();
    // During live edit the page injects each change itself, so the four element buttons are
    // switched off.
    for (std::int16_t member = 1; member <= 4; ++member)
        elementGroup_->enable(!live, member);
    ScheduleNoteList project, working;
    // Categories are left out, as they are when the buttons act: with nothing but a category
    // selected, both add and remove stay disabled.
    selectedProjectNotes(project, true);
    selectedWorkingNotes(working, true);
    noteGroup_->enable(!project.empty(), 1);
    noteGroup_->enable(!working.empty(), 2);
}

// The list grows or shrinks by a fixed amount relative to its present height, so repeating the
// same state would move it twice; the test against liveLayout_ prevents that. In live edit the
// list gains the height and the element buttons are hidden.
void ManagedNotesPanel::layoutForLiveEdit(bool on) {
    if (!workingList_ || on == liveLayout_)
        return;
    liveLayout_ = on;
    workingList_->grow(ScreenPoint(0, on ? LiveEditGrowth : -LiveEditGrowth));
    for (std::int16_t member = 1; member <= 4; ++member)
        elementGroup_->show(!on, member);
}

void ManagedNotesPanel::resizeControls(const ScreenPoint& change) {
    if (!workingList_)
        return;
    // The page fills the palette's tab control, which grows by the change; the host may apply that
    // growth only after the palette's resize step, so the page keeps its size itself.
    size_ += change;
    const ScreenPoint size = size_;
    // The height left for the two lists once the fixed rows are taken off.
    const int lists = size.y - FixedRowsHeight;
    const auto projectHeight = std::int16_t(lists * ProjectListShare); // towards zero
    // The working list takes the remainder, so no pixel is lost to rounding. If 401 were left and
    // the share were one half, the project list would get 200 and the working list 201. In live
    // edit the extra height is added on top.
    const auto workingHeight = std::int16_t(lists - projectHeight + (liveLayout_ ? LiveEditGrowth : 0));
    const ScreenPoint across(change.x, 0);
    searchIcon_->moveBy(across);
    manageGroup_->moveBy(across, 1);
    filterText_->grow(across);
    // The step is the target height less the present one, and not a share of the change. Rounding
    // errors thus do not add up over many small resizes. The controls below the list move by the
    // same step.
    const auto down = std::int16_t(projectHeight - projectList_->getHeight());
    projectList_->grow(ScreenPoint(change.x, down));
    label_->moveBy(ScreenPoint(0, down));
    for (std::int16_t member = 1; member <= 2; ++member)
        noteGroup_->moveBy(ScreenPoint(change.x, down), member);
    // The old bottom edge has to be read before the list moves; the difference afterwards tells
    // how far the element buttons below must follow.
    const std::int16_t bottom = workingList_->getRect().bottomRight.y;
    workingList_->moveAndGrow(ScreenPoint(0, std::int16_t(workingHeight - workingList_->getHeight())),
                              ScreenPoint(0, down));
    const auto lower = std::int16_t(workingList_->getRect().bottomRight.y - bottom);
    // Centres the row of element buttons. With a page 300 wide and a row of 200 the row starts at
    // 50; if the first button stands at 40, all four move by 10 and keep their spacing.
    const auto left = std::int16_t((size.x - ElementRowWidth) / 2);
    const auto right = std::int16_t(left - elementGroup_->getPosition(1).x);
    for (std::int16_t member = 1; member <= 4; ++member)
        elementGroup_->moveBy(ScreenPoint(right, lower), member);
}

// Adds to the palette's notes and then shows them with the added ones selected. Without a palette
// nothing happens.
void ManagedNotesPanel::addWorkingNotes(const ScheduleNoteList& list) {
    ScheduleNotesPalette* owner = palette();
    if (!owner)
        return;
    owner->getWorkingNotes().addNotes(list);
    copyWorkingNotes();
    showWorkingNotes(list);
    if (owner->isLiveEdit()) {
        // The link is held in a local because applyNotesAction takes its address. In live edit the
        // whole working list is injected, not just the notes added.
        const ElementLink live = owner->getLiveElement();
        owner->applyNotesAction(owner->getWorkingNotes(), ScheduleNotesPalette::InjectNotes, &live, nullptr, nullptr);
    }
}

void ManagedNotesPanel::removeWorkingNotes(const ScheduleNoteList& list) {
    ScheduleNotesPalette* owner = palette();
    if (!owner)
        return;
    owner->getWorkingNotes().removeNotes(list);
    copyWorkingNotes();
    // The notes removed were the ones selected, so the list is shown with no selection.
    showWorkingNotes(ScheduleNoteList());
    if (owner->isLiveEdit()) {
        const ElementLink live = owner->getLiveElement();
        owner->applyNotesAction(owner->getWorkingNotes(), ScheduleNotesPalette::InjectNotes, &live, nullptr, nullptr);
    }
}

// Moves the dragged notes to the place of the drop. Nothing happens without a palette or database,
// for a position that dropOnNotes can't use, or when nothing was dragged.
void ManagedNotesPanel::drop(const ScheduleNoteList& dragged, std::int32_t row, std::int16_t relation) {
    ScheduleNotesPalette* owner = palette();
    PresetDatabase* database = findPresetDatabase(nullptr);
    const auto rows = std::size_t(workingList_->getRowCount());
    const std::optional<NoteDrop> at = dropOnNotes(row, relation, rows);
    if (!owner || !database || !at || dragged.empty())
        return;
    // Stays true only if every dragged key is the record of a note set; one ordinary note or
    // missing record makes it false. The empty case has already been turned away.
    bool setsOnly = true;
    for (const Guid& key : dragged)
        setsOnly = setsOnly && dynamic_cast<const ScheduleNoteSet*>(database->findRecord(key, false).get());
    const std::optional<std::size_t> anchorRow = at->anchor(rows);
    // The place is turned into a key because the list shows filtered rows, and their numbers need
    // not match positions in workingGuids_. A null key stands for a drop without an anchor row.
    const Guid anchor = anchorRow ? workingList_->getRowKey(std::int16_t(*anchorRow)) : Guid();
    const ScheduleNoteList reordered = reorderNotes(workingGuids_, dragged, anchor);
    JoineryNotes& working = owner->getWorkingNotes();
    // Sets are put in place by emptying the notes and adding them again in the new order;
    // otherwise the order is handed over as it is. Clearing is possible here because reordered was
    // made from the page's own copy.
    if (setsOnly) {
        working.clear();
        working.addNotes(reordered);
    } else {
        working.setOrderedNotes(reordered);
    }
    if (owner->isLiveEdit()) {
        const ElementLink live = owner->getLiveElement();
        owner->applyNotesAction(working, ScheduleNotesPalette::InjectNotes, &live, nullptr, nullptr);
    }
    // The copy is taken from the working notes again and not from reordered, so the list shows
    // what the notes really hold after the change.
    copyWorkingNotes();
    showWorkingNotes(dragged);
}

// ---- handlers

bool ManagedNotesPanel::SortHandler::onDragStart(DropEvent& event) {
    // The keys are collected at the start and kept in the handler until onDrop uses them.
    // Categories are left out, so dragging nothing but a category is answered with 0, like an
    // empty selection.
    dragged_.clear();
    if (ManagedNotesPanel* page = of(event.getPanel()))
        page->selectedWorkingNotes(dragged_, true);
    event.reply(boost::make_shared<ItemMessage>(std::int16_t(dragged_.empty() ? 0 : 1)));
    return false;
}

bool ManagedNotesPanel::SortHandler::onDragOver(DropEvent& event) {
    event.setDropEffect(2);
    return false;
}

bool ManagedNotesPanel::SortHandler::onDrop(DropEvent& event) {
    ManagedNotesPanel* page = of(event.getPanel());
    const DropData* data = event.getDropData();
    if (page && data)
        page->drop(dragged_, data->insertPosition, data->relativePosition);
    // Cleared whether or not the drop was carried out, so that old keys don't reach a later one.
    dragged_.clear();
    return false;
}

bool ManagedNotesPanel::SearchHandler::handleItem(ItemEvent& event) {
    ManagedNotesPanel* page = of(event.getPanel());
    if (!page)
        return false;
    // The set filter is reset so that the search is not also limited by an earlier selection.
    page->setFilter_->setSelection(ScheduleNoteList());
    page->textFilter_->setText(page->filterText_->getItemText());
    ScheduleNoteList selected;
    // Read before showProjectNotes refills the list; selected notes that still match the text stay
    // selected.
    page->selectedProjectNotes(selected, false);
    page->showProjectNotes(selected);
    page->updateEnabling();
    return true;
}

bool ManagedNotesPanel::DatabaseSelection::handleItem(ItemEvent& event) {
    ManagedNotesPanel* page = of(event.getPanel());
    if (!page)
        return false;
    ScheduleNoteList selected;
    page->selectedProjectNotes(selected, false);
    // The new selection goes to the set filter first, then the list is filled again through it and
    // the same keys are selected once more.
    page->setFilter_->setSelection(selected);
    page->showProjectNotes(selected);
    page->updateEnabling();
    return true;
}

bool ManagedNotesPanel::ElementSelection::handleItem(ItemEvent& event) {
    ManagedNotesPanel* page = of(event.getPanel());
    if (!page)
        return false;
    page->updateEnabling();
    ScheduleNoteList picked;
    page->selectedWorkingNotes(picked, false);
    // Marks rows in place without refilling, so the selection the user has just made is not
    // disturbed.
    page->workingList_->markSetNotes(picked, findPresetDatabase(nullptr));
    return true;
}

// Gives the row clicked, counted from 0, or -1 when there is no click record or the row lies
// outside the list. Host item 1 becomes row 0, and item 0 becomes -1.
std::int16_t ManagedNotesPanel::clickedRow(const ActionEvent& event, const ScheduleNotesListView& list) {
    const auto* click = reinterpret_cast<const ListControl::ClickRecord*>(event.getValue());
    const std::int16_t row = click ? std::int16_t(click->listItem - 1) : std::int16_t(-1); // host rows from 1
    return row >= 0 && row < list.getRowCount() ? row : std::int16_t(-1);
}

Guid ManagedNotesPanel::clickedCategory(const ActionEvent& event, ScheduleNotesListView& list) {
    PresetDatabase* database = findPresetDatabase(nullptr);
    const std::int16_t row = clickedRow(event, list);
    // Only a click in column 0 counts for a category. A click elsewhere, or on an ordinary note,
    // gives a null key, which the callers take as nothing to do.
    if (!database || row < 0 || list.columnAt(list.getClickPosition(), true) != 0)
        return Guid();
    const Guid key = list.getRowKey(row);
    return dynamic_cast<const ScheduleNoteCategory*>(database->findRecord(key, false).get()) ? key : Guid();
}

namespace {

ScheduleNoteList only(const Guid& key) {
    ScheduleNoteList list;
    list.push_back(key);
    return list;
}

// The mark is kept in the database record and not in the page, so it outlasts a refill of the
// lists. A key without a record is ignored.
void flipCategory(const Guid& key) {
    if (PresetDatabase* database = findPresetDatabase(nullptr))
        if (const PresetDatabase::RecordPtr record = database->findRecord(key, false))
            record->setMarked(!record->isMarked());
}

} // namespace

bool ManagedNotesPanel::DatabaseNoteClick::handleAction(ActionEvent& event) {
    ManagedNotesPanel* page = of(event.getPanel());
    if (!page)
        return false;
    // A double click adds the note to the working notes and ends here, so it does not go on to
    // flip a category. Double-clicking a category adds nothing.
    if (event.isDoubleClick()) {
        const std::int16_t row = clickedRow(event, *page->projectList_);
        PresetDatabase* database = findPresetDatabase(nullptr);
        const Guid key = row >= 0 ? page->projectList_->getRowKey(row) : Guid();
        if (database && !key.isNull() &&
            !dynamic_cast<const ScheduleNoteCategory*>(database->findRecord(key, false).get()))
            page->addWorkingNotes(only(key));
        return false;
    }
    const Guid category = clickedCategory(event, *page->projectList_);
    if (category.isNull())
        return false;
    flipCategory(category);
    // The list must be filled again after the flip for its filters to see the new mark; the
    // clicked category becomes the only selection.
    page->showProjectNotes(only(category));
    page->updateEnabling();
    return false;
}

// Flips a category in the working list as its counterpart does in the project list, but a double
// click has no meaning of its own here.
bool ManagedNotesPanel::ElementNoteClick::handleAction(ActionEvent& event) {
    ManagedNotesPanel* page = of(event.getPanel());
    if (!page)
        return false;
    const Guid category = clickedCategory(event, *page->workingList_);
    if (category.isNull())
        return false;
    flipCategory(category);
    page->showWorkingNotes(only(category));
    page->updateEnabling();
    return false;
}

bool ManagedNotesPanel::ManageHandler::handleItem(ItemEvent& event) {
    ManagedNotesPanel* page = of(event.getPanel());
    if (!page)
        return false;
    if (page->manageGroup_->getSelected() == 1)
        if (Addon* addon = Host::instance().addon) {
            Event manage(EventType(kCategory, kind::EditNotes));
            addon->publish(manage);
        }
    // The group goes back to rest in either case, even when there was no add-on to publish the
    // event.
    page->manageGroup_->check(true, 0);
    return true;
}

bool ManagedNotesPanel::NoteHandler::handleItem(ItemEvent& event) {
    ManagedNotesPanel* page = of(event.getPanel());
    if (!page || !page->palette())
        return false;
    // Read before the group is put back to rest, which would otherwise replace the choice with 0.
    const std::uint16_t chosen = page->noteGroup_->getSelected();
    page->noteGroup_->check(true, 0);
    ScheduleNoteList selected;
    if (chosen == 1) {
        page->selectedProjectNotes(selected, true);
        page->addWorkingNotes(selected);
    } else if (chosen == 2) {
        page->selectedWorkingNotes(selected, true);
        page->removeWorkingNotes(selected);
    }
    // Comes last because adding and removing change the selection in the working list; after a
    // removal nothing is selected there and the remove button goes off.
    page->updateEnabling();
    return true;
}

bool ManagedNotesPanel::ElementAction::handleItem(ItemEvent& event) {
    ManagedNotesPanel* page = of(event.getPanel());
    ScheduleNotesPalette* owner = page ? page->palette() : nullptr;
    if (!owner)
        return false;
    const std::uint16_t chosen = page->elementGroup_->getSelected();
    page->elementGroup_->check(true, 0);
    using P = ScheduleNotesPalette;
    // Add and remove act on the selected working notes only, while pick up and inject below use
    // the whole working list. With nothing but categories selected, nothing is applied.
    if (chosen == 1 || chosen == 2) {
        ScheduleNoteList selected;
        page->selectedWorkingNotes(selected, true);
        if (!selected.empty()) {
            // A separate set of notes over the same database, so that passing on the selection
            // leaves the palette's working notes as they are.
            JoineryNotes notes(owner->getWorkingNotes().getDatabase());
            notes.setNoteList(selected);
            owner->applyNotesAction(notes, chosen == 1 ? P::AddNotes : P::RemoveNotes, nullptr, nullptr, nullptr);
        }
    } else if (chosen == 3) {
        // Emptied before the pick-up, which is given this list as well; keys from an earlier
        // pick-up would otherwise still be drawn in italics.
        owner->getMixedNotes().clear();
        owner->applyNotesAction(owner->getWorkingNotes(), P::PickUpNotes, nullptr, &owner->getMixedNotes(), nullptr);
        owner->reload();
    } else if (chosen == 4) {
        owner->applyNotesAction(owner->getWorkingNotes(), P::InjectNotes, nullptr, nullptr, nullptr);
        // Emptied after the injection, so that the reload draws no note in italics any more.
        owner->getMixedNotes().clear();
        owner->reload();
    }
    return true;
}

} // namespace joinery
