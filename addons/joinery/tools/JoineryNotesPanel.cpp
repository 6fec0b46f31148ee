/*
 * Keeps three things in step while the page is open: a working copy of the preset database, the
 * notes being edited, and the expanded list of rows on show. onOpen creates and wires the
 * controls, and has to run before onOpened, which fills them from the stored block or the
 * drawing's selection. The add, remove and drop handlers find the panel through their event,
 * change the notes and rebuild the rows with refresh. storeNotes writes the notes to the tool's
 * block, whereas the database copy goes back to the project only in onAccept.
 */
#include "tools/JoineryNotesPanel.h"

#include "data/NoteEvents.h"
#include "tools/NoteDrops.h"

#include "Src/Environment/Addon.h"
#include "Src/Environment/Host.h"
#include "Src/Environment/MemoryBlock.h"
#include "elements/Ruzevuv.h"
#include "interface/InterfaceEvent.h"
#include "interface/ItemReceiver.h"
#include "libraryparts/TypedParameters.h"
#include "model/Drawing.h"
#include "model/ElementLinkList.h"
#include "model/Project.h"
#include "presets/Colour.h"
#include "presets/settings/StringSetting.h"

#include <boost/make_shared.hpp>

#include <algorithm>

namespace joinery {

using namespace kestrova;

namespace {

// Null when the event's panel is of another kind or absent, so each caller tests the result first.
JoineryNotesPanel* panelOf(InterfaceEvent& event) {
    return dynamic_cast<JoineryNotesPanel*>(event.getPanel());
}

} // namespace

JoineryNotesPanel::JoineryNotesPanel(std::int16_t elementType, std::int16_t iconId, std::uint32_t variation,
                                     bool optional)
    : ElementSettingsPanel(elementType, variation, PageId, iconId, TitleList, true, true) {
    setOptional(optional);
}

JoineryNotesPanel::~JoineryNotesPanel() = default;

void JoineryNotesPanel::onOpen() {
    customNoteField_ = new MultilineEditText(ControlLink(CustomNoteItem, this));
    addButton_ = new Button(ControlLink(AddItem, this));
    removeButton_ = new Button(ControlLink(RemoveItem, this));
    list_ = new ElementNotesListView(ControlLink(ListItem, this));
    // The filter gets the address of shown_; refresh assigns into that same object, so the pointer
    // stays good across refills.
    list_->addFilter(std::make_shared<CollapsedCategoryFilter>(&shown_));
    list_->addFilter(std::make_shared<UserDataStatusFilter<PresetDatabase>>(nullptr, 1));
    addButton_->subscribe(&addNotes_);
    removeButton_->subscribe(&removeNotes_);
    list_->subscribe(&selection_);
    list_->subscribe(&sort_);
    customNoteField_->subscribe(&customNote_);
    subscribe(&resize_);
    enableDragAndDrop();
}

void JoineryNotesPanel::onOpened() {
    working_.reset();
    notes_.clear();
    shown_.clear();
    Project* project = Host::instance().getProject();
    const auto* projectNotes =
        project ? dynamic_cast<const PresetDatabase*>(project->findPackage(PresetDatabase::kPackageCode)) : nullptr;
    // Without a project database working_ stays null, which is what refresh, adding, removing,
    // dropping and accepting test before they touch records.
    if (!projectNotes)
        return;
    working_ = std::make_unique<PresetDatabase>(*projectNotes);
    notes_.setDatabase(working_.get());
    shown_.setDatabase(working_.get());
    // A missing block and one of size zero are treated alike: both fall back to the selection.
    if (const std::unique_ptr<MemoryBlock> block = getUserData(); block && block->getSize() > 0)
        notes_.readFromBlock(*block);
    else
        adoptSelectedNotes();
    customNoteField_->setItemText(notes_.getDescription());
    list_->fitColumns();
    refresh(ScheduleNoteList());
    layout(ScreenPoint(0, 0));
}

void JoineryNotesPanel::adoptSelectedNotes() {
    Host& host = Host::instance();
    Drawing* window = host.getWindowDrawing();
    Drawing* current = host.getCurrentDrawing();
    ElementLinkList* selection = window ? window->getSelection() : nullptr;
    if (!selection || !current)
        return;
    std::unique_ptr<Element> last;
    for (auto at = selection->rbegin(); at != selection->rend(); ++at) {
        if (!*at)
            continue;
        const ElementLink& link = **at;
        const std::uint32_t variation = getVariation();
        const auto elementVariation = std::uint32_t(link.hostVariation);
        // Variation 0 on either side matches everything. A page for variation 2 takes elements of
        // variation 2 or 0 and skips one of 3; a page for variation 0 takes all three.
        if (link.getTypeID().elementType != getElementType() ||
            !(variation == 0 || elementVariation == 0 || variation == elementVariation))
            continue;
        std::unique_ptr<Element> element(current->getElement(link));
        if (!dynamic_cast<Ruzevuv*>(element.get()))
            continue;
        JoineryNotes found(working_.get());
        // An element without readable notes adds nothing here, yet it can still be kept as last
        // below.
        if (found.readFromElement(*element))
            notes_.addNotes(*found.getNoteList(false));
        // The walk runs backwards, so the first match is the last one selected. The move empties
        // element and therefore has to follow the reading of its notes.
        if (!last)
            last = std::move(element);
    }
    if (last) {
        if (auto* parameters = dynamic_cast<ParameterList*>(last.get()))
            if (auto* rows = dynamic_cast<StringParameter*>(parameters->findParameter(String("kestNotes")))) {
                // Must happen before setElement, which receives the element as it then stands.
                // Nothing here writes the element back to the drawing.
                rows->setDim1(1);
                rows->setValue(StringSetting(String()), 0, 0);
                rows->setValue(StringSetting(String()), 0, 1);
            }
        setElement(*last, true);
    }
    storeNotes();
}

void JoineryNotesPanel::storeNotes() {
    MemoryBlock block;
    // If the notes cannot be written, the tool's earlier block is left untouched.
    if (notes_.writeToBlock(block))
        setUserData(block);
}

void JoineryNotesPanel::onAccept(ActionEvent&) {
    if (working_)
        if (Project* project = Host::instance().getProject())
            project->storePackageCopy(*working_, true);
    working_.reset();
}

void JoineryNotesPanel::onCancel(ActionEvent&) {
    working_.reset();
}

// Takes the change in size, not the new size. A change of (20, 10) widens the text field by 20,
// shifts both buttons 20 across and grows the list by 20 and 10; (0, 0) from onOpened only redraws
// the list.
void JoineryNotesPanel::layout(const ScreenPoint& change) {
    customNoteField_->grow(ScreenPoint(change.x, 0));
    addButton_->moveBy(ScreenPoint(change.x, 0));
    removeButton_->moveBy(ScreenPoint(change.x, 0));
    list_->grow(change);
    list_->redraw();
}

// Selecting nothing but category rows leaves Remove disabled, because they are not counted.
void JoineryNotesPanel::updateButtons() {
    ScheduleNoteList picked;
    getSelection(picked, true);
    removeButton_->enable(!picked.empty());
}

void JoineryNotesPanel::refresh(const ScheduleNoteList& reselect) {
    if (working_) {
        shown_ = *notes_.getNoteList(true);
        // Set again after the assignment, so that shown_ refers to the working copy whatever the
        // assigned list carried.
        shown_.setDatabase(working_.get());
        list_->fill(shown_, -1);
        for (std::int16_t row = 0; row < list_->getRowCount(); ++row)
            if (reselect.contains(list_->getRowKey(row)))
                list_->select(true, row);
    }
    // Refilling changes the selection, so the Remove button is brought up to date last.
    updateButtons();
}

// Appends to out without clearing it, so callers pass an empty list. Rows with a null key are
// skipped.
void JoineryNotesPanel::getSelection(ScheduleNoteList& out, bool withoutCategories) const {
    for (std::int16_t row = 0; row < list_->getRowCount(); ++row) {
        if (!list_->isSelected(row))
            continue;
        const Guid key = list_->getRowKey(row);
        if (key.isNull())
            continue;
        // A key whose record is null fails the cast too, and is therefore kept.
        if (withoutCategories && working_ &&
            dynamic_cast<const ScheduleNoteCategory*>(working_->findRecord(key, false).get()))
            continue;
        out.push_back(key);
    }
}

// The notes of the selected sets on the orange background, every other note row white.
void JoineryNotesPanel::showSetNotes() {
    ScheduleNoteList picked(working_.get());
    getSelection(picked, true);
    list_->markSetNotes(picked, working_.get());
}

void JoineryNotesPanel::drop(const ScheduleNoteList& dragged, std::int32_t row, std::int16_t relation) {
    const std::optional<NoteDrop> at = dropOnNotes(row, relation, std::size_t(list_->getRowCount()));
    if (!working_ || !at || dragged.empty())
        return;
    bool setsOnly = true;
    // A single dragged key that is not a set makes this false: two sets give true, a set and a
    // note give false.
    for (const Guid& key : dragged)
        setsOnly = setsOnly && dynamic_cast<const ScheduleNoteSet*>(working_->findRecord(key, false).get());
    const std::optional<std::size_t> anchorRow = at->anchor(std::size_t(list_->getRowCount()));
    const Guid anchor = anchorRow ? list_->getRowKey(std::int16_t(*anchorRow)) : Guid();
    const ScheduleNoteList reordered = reorderNotes(shown_, dragged, anchor);
    // When only sets were dragged, the notes are cleared and added afresh in the new order;
    // otherwise the existing notes are just given that order.
    if (setsOnly) {
        notes_.clear();
        notes_.addNotes(reordered);
    } else {
        notes_.setOrderedNotes(reordered);
    }
    refresh(dragged);
    // The new order reaches the tool at once, so that a dialog accepted right after the drop keeps it.
    storeNotes();
}

bool JoineryNotesPanel::AddNotes::handleAction(ActionEvent& event) {
    JoineryNotesPanel* panel = panelOf(event);
    Addon* addon = Host::instance().addon;
    if (!panel || !addon || !panel->working_)
        return false;
    // The receiver is a local passed by address, so the request must be answered before publish
    // returns.
    ScheduleNoteList::Base::Receiver receiver;
    SelectNotesEvent request(panel->working_.get(), &receiver);
    addon->publish(request);
    if (const auto& picked = receiver.getList()) {
        ScheduleNoteList added(panel->working_.get());
        added.assign(picked->begin(), picked->end());
        panel->notes_.addNotes(added);
    }
    // Runs even when nothing was picked, since the request was given the working database itself.
    panel->refresh(ScheduleNoteList());
    return false;
}

bool JoineryNotesPanel::RemoveNotes::handleAction(ActionEvent& event) {
    JoineryNotesPanel* panel = panelOf(event);
    if (!panel || !panel->working_)
        return false;
    // The keys are collected before the removal, because refresh rebuilds the rows they are read
    // from.
    ScheduleNoteList picked(panel->working_.get());
    panel->getSelection(picked, true);
    panel->notes_.removeNotes(picked);
    panel->refresh(ScheduleNoteList());
    return false;
}

bool JoineryNotesPanel::SelectionHandler::handleItem(ItemEvent& event) {
    JoineryNotesPanel* panel = panelOf(event);
    if (!panel)
        return false;
    panel->updateButtons();
    if (panel->working_)
        panel->showSetNotes();
    return false;
}

bool JoineryNotesPanel::CustomNoteEdit::handleItem(ItemEvent& event) {
    // Changes only notes_; the text reaches the tool's block with the next storeNotes.
    if (JoineryNotesPanel* panel = panelOf(event))
        panel->notes_.setDescription(panel->customNoteField_->getItemText());
    return false;
}

bool JoineryNotesPanel::ResizeDialog::handleResize(ResizeEvent& event) {
    // A zero change is ignored, which spares a needless redraw.
    if (JoineryNotesPanel* panel = panelOf(event))
        if (event.code == 1 && (event.horizontalChange != 0 || event.verticalChange != 0))
            panel->layout(ScreenPoint(event.horizontalChange, event.verticalChange));
    return false;
}

bool JoineryNotesPanel::SortHandler::onDragStart(DropEvent& event) {
    // The keys are fixed when the drag starts, and drop uses them rather than the selection at
    // that later moment. Dragging only a category row leaves the list empty and replies 0.
    dragged_.clear();
    if (JoineryNotesPanel* panel = panelOf(event))
        panel->getSelection(dragged_, true);
    event.reply(boost::make_shared<ItemMessage>(std::int16_t(dragged_.empty() ? 0 : 1)));
    return false;
}

bool JoineryNotesPanel::SortHandler::onDragOver(DropEvent& event) {
    event.setDropEffect(2);
    return false;
}

bool JoineryNotesPanel::SortHandler::onDrop(DropEvent& event) {
    JoineryNotesPanel* panel = panelOf(event);
    const DropData* data = event.getDropData();
    if (panel && data)
        panel->drop(dragged_, data->insertPosition, data->relativePosition);
    // Cleared only after drop returns, because drop holds this list by reference and still reads
    // it to reselect the moved rows.
    dragged_.clear();
    return false;
}

} // namespace joinery
