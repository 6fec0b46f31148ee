/*
 * Keeps one list of keynote keys, keys_, in step with a list view, the user's preferences and the
 * labels of the selected elements. A handler finds its panel from the event and calls a panel
 * method, which changes keys_, either runs an ApplyKeynotesTransaction (live) or stores the keys
 * in the preferences (not live), and refills the view. The transaction puts the link of each
 * element whose label it leaves without a visible key into emptied_. deleteEmptyLabels later
 * sweeps that list, at once or through a posted command. onOpen creates the controls the other
 * methods use, so it has to run before them.
 */
#include "interface/LabelPanel.h"

#include "data/AttributeNotes.h"
#include "data/ElementKeynotes.h"
#include "data/KeynoteEvents.h"
#include "data/KeynotePrefs.h"
#include "data/KeynotesLabel.h"
#include "data/LabelAttachment.h"
#include "interface/DatabasePanel.h"
#include "interface/KeynotesPalette.h"
#include "interface/LabelPlacement.h"

#include "Src/Environment/Addon.h"
#include "Src/Environment/Host.h"
#include "ZevoreroRedez.h"
#include "elements/DrawingIterator.h"
#include "elements/Element.h"
#include "interface/Image.h"
#include "interface/ItemReceiver.h"
#include "model/Drawing.h"
#include "shipping/TextStyle.h"

#include <boost/make_shared.hpp>

#include <algorithm>
#include <memory>
#include <set>
#include <vector>

namespace keynotes {

using namespace kestrova;

namespace {

constexpr std::int16_t kListItem = 1;
// A group's buttons follow its resting item: value v is item resting + v. The label buttons are
// therefore items 3 to 5 and the selection buttons, after resting item 6, items 7 to 10. The
// binding loops in onOpen rely on these numbers being consecutive.
constexpr std::int16_t kLabelRestingItem = 2;
constexpr std::int16_t kLabelButtonCount = 3;
constexpr std::int16_t kSelectionRestingItem = 6;
constexpr std::int16_t kSelectionButtonCount = 4;
constexpr std::int16_t kSortItem = 11;
constexpr std::int16_t kLiveEditItem = 12;
constexpr std::int16_t kIconColumn = 0;
constexpr std::int16_t kTextColumn = 1;
constexpr std::int16_t kIconColumnWidth = 20;
// Indexed by button value minus one, so the order has to follow LabelButton. The third icon is
// only the starting one; updateButtons swaps it with HiddenIcon.
constexpr int kLabelButtonIcons[kLabelButtonCount] = {32533, 32529, LabelPanel::ShownIcon};
constexpr int kSelectionButtonIcons[kSelectionButtonCount] = {32538, 32539, 32540, 32541};
constexpr int kSortIcon = 32537;
constexpr int kUndoNames = 32526;
constexpr int kApplyUndo = 5;
constexpr int kDeleteEmptyUndo = 11;

// The attribute kinds (host attribute types) that give an attribute key its icon.
int attributeIcon(std::uint8_t kind) {
    switch (kind) {
    case 3: // line type
        return 32510;
    case 4: // fill
        return 32511;
    case 17: // building material
        return 32512;
    case 5: // composite
        return 32513;
    case 6: // surface
        return 32515;
    case 11: // profile
        return 32516;
    // 0 stands for no icon; insertRow then leaves the icon column empty.
    default:
        return 0;
    }
}

// Null when the event comes from another kind of panel, so the handlers test the result before
// using it.
LabelPanel* panelOf(InterfaceEvent& event) {
    return dynamic_cast<LabelPanel*>(event.getPanel());
}

Drawing* currentDrawing() {
    return Host::instance().getCurrentDrawing();
}

bool hasSelection(Drawing* drawing) {
    const ElementLinkList* selection = drawing ? drawing->getSelection() : nullptr;
    return selection && !selection->empty();
}

} // namespace

// ---- the list view ----

LabelPanel::NotesListView::NotesListView(const ControlLink& link) : UserDataListView(link, kTextColumn, 2) {
    setColumnLayout(kIconColumn, 0.0, kIconColumnWidth);
    setColumnLayout(kTextColumn, 1.0, 0);
}

std::int16_t LabelPanel::NotesListView::insertRow(const KeynotePair& pair, std::size_t position) {
    const std::int16_t row = UserDataListView::insertRow(pair, position);
    // A negative row is handed back before any styling, as there is no row to style.
    if (row < 0)
        return row;
    const TaggedIndex& key = pair.first;
    if (key.isHidden())
        setItemStatus(1, row);
    if (key.isChanged()) {
        TextStyle italic(0, RowTextSize);
        italic.setFaceBit2(true);
        setTextStyle(italic, row, kTextColumn);
    }
    // A key without a keynote turns red just like a cut one. The null test has to come first,
    // since isCut is called on the keynote.
    if (!pair.second || pair.second->isCut())
        setItemColour(Colour(1.0, 0.0, 0.0, 1.0), row);
    // The source element is set only while fillList runs. Without it, without project attribute
    // notes or for a kind that has no icon, the cell stays empty.
    if (key.isAttribute() && attributeSource_)
        if (const AttributeNotesDatabase* notes = findProjectAttributeNotes())
            if (const int icon = attributeIcon(notes->findKeynoteSource(*attributeSource_, key)); icon != 0)
                setImage(Image(icon), row, kIconColumn);
    return row;
}

// ---- the panel ----

LabelPanel::LabelPanel() : TabPanel(PageId), keys_(true) {}

LabelPanel::~LabelPanel() = default;

void LabelPanel::onOpen() {
    list_ = new NotesListView(ControlLink(kListItem, this));
    // The group counts its resting button too, hence 3 + 1 = 4 values; the loop then binds values
    // 1 to 3 to items 3 to 5.
    labelButtons_ = new RadioControl(ControlLink(kLabelRestingItem, this), kLabelButtonCount + 1, 1);
    for (std::int16_t value = 1; value <= kLabelButtonCount; ++value)
        labelButtons_->bindItem(std::int16_t(kLabelRestingItem + value), value);
    selectionButtons_ = new RadioControl(ControlLink(kSelectionRestingItem, this), kSelectionButtonCount + 1, 2);
    for (std::int16_t value = 1; value <= kSelectionButtonCount; ++value)
        selectionButtons_->bindItem(std::int16_t(kSelectionRestingItem + value), value);
    sortBox_ = new CheckboxControl(ControlLink(kSortItem, this));
    liveBox_ = new CheckboxControl(ControlLink(kLiveEditItem, this));
    // The handlers are members of the panel and are subscribed by address. The list has three: row
    // selection, clicks and dragging.
    list_->subscribe(&listSelection_);
    list_->subscribe(&listClick_);
    list_->subscribe(&sort_);
    labelButtons_->subscribe(&keynoteAction_);
    selectionButtons_->subscribe(&selectionAction_);
    liveBox_->subscribe(&liveEdit_);
    sortBox_->subscribe(&sortEdit_);
    enableDragAndDrop();
}

void LabelPanel::onOpened() {
    list_->fitColumns();
    labelButtons_->show(false, 0);
    selectionButtons_->show(false, 0);
    for (std::int16_t value = 1; value <= kLabelButtonCount; ++value)
        labelButtons_->setImage(Image(kLabelButtonIcons[value - 1]), value);
    for (std::int16_t value = 1; value <= kSelectionButtonCount; ++value)
        selectionButtons_->setImage(Image(kSelectionButtonIcons[value - 1]), value);
    sortBox_->setImage(Image(kSortIcon));
    // With the hidden value 0 checked no visible button looks pressed, and a click on any real
    // button changes the group's value.
    labelButtons_->check(true, 0);
    selectionButtons_->check(true, 0);
    // This fills the list and sets the live state, both of which updateButtons reads, so the order
    // matters.
    applyLiveEditState();
    updateButtons(KeynotePair());
}

void LabelPanel::onClosed() {
    if (PalettePrefs* prefs = findPalettePrefs())
        prefs->editedLabel = ElementLink();
    // Has to run while shown_ still holds the link; after the next line there would be nothing to
    // release.
    releaseObservation(shown_, currentDrawing());
    shown_ = ElementLink();
    // The entries are links allocated in ApplyKeynotesTransaction::run. Dropping them here leaves
    // the labels themselves in the drawing.
    emptied_.deleteAll();
}

KeynotesPalette* LabelPanel::palette() const {
    return dynamic_cast<KeynotesPalette*>(getParent());
}

// Missing preferences count as not live.
bool LabelPanel::isLive() const {
    const PalettePrefs* prefs = findPalettePrefs();
    return prefs && prefs->isLiveEdit;
}

void LabelPanel::applyLiveEditState() {
    PalettePrefs* prefs = findPalettePrefs();
    if (!prefs || !liveBox_)
        return;
    liveBox_->setChecked(prefs->isLiveEdit);
    if (prefs->isLiveEdit) {
        reloadFromSelection();
    } else {
        // Leaving live mode ends the observation first, while shown_ still names the element, and
        // only then puts the scratch list in place of the label's keys.
        releaseObservation(shown_, currentDrawing());
        shown_ = ElementLink();
        prefs->editedLabel = ElementLink();
        keys_ = prefs->labelContent;
        // Works on the panel's keys_; the stored list is not rewritten here.
        keys_.removeMissing();
        sortBox_->setChecked(keys_.isSorted());
    }
    // Needed in live mode too, because reloadFromSelection fills the list only when it takes up a
    // new state.
    fillList();
    for (std::int16_t value = 1; value <= kSelectionButtonCount; ++value)
        selectionButtons_->show(!prefs->isLiveEdit, value);
}

bool LabelPanel::reloadFromSelection() {
    // Stands before the live test, so labels waiting for deletion are handled even when the call
    // then returns false.
    deleteEmptyLabels(emptied_);
    PalettePrefs* prefs = findPalettePrefs();
    Drawing* drawing = currentDrawing();
    if (!prefs || !prefs->isLiveEdit || !drawing || !list_)
        return false;
    ElementLink link;
    if (const std::unique_ptr<Element> selected(drawing->findSelected(element_id())); selected)
        link = selected->getLink();
    prefs->editedLabel = link;
    bool changed = false;
    // The second condition covers a switch to live mode with nothing selected: link and shown_ are
    // then both invalid and compare equal, yet keys_ still holds the scratch list and must be
    // cleared.
    if (!(link == shown_) || (!link.isValid() && !keys_.empty())) {
        releaseObservation(shown_, drawing);
        shown_ = link;
        keys_.clear();
        if (link.isValid()) {
            // Keeps the previous list's sort setting from carrying over to this label.
            keys_.setSorted(false);
            collectSelectedKeynotes(keys_, drawing, &link);
            // A new label starts sorted.
            if (keys_.empty())
                keys_.setSorted(true);
            // Keys just read from the label are not edits, and a key with this flag would get an
            // italic row in insertRow.
            keys_.setChangedFlag(false);
            drawing->observeElement(link, true);
        }
        fillList();
        changed = true;
    }
    sortBox_->setChecked(link.isValid() && keys_.isSorted());
    return changed;
}

void LabelPanel::reload() {
    // With shown_ forgotten, a selected element counts as new, so reloadFromSelection collects its
    // keys again although the selection is the same.
    shown_ = ElementLink();
    // Read before the refill, which replaces the rows and their selection with them.
    KeynoteList selected;
    const bool hadSelection = getRowKeys(selected, true, false);
    // A false result means that nothing was refilled, as in scratch mode; the rows are still
    // rebuilt, since the keynotes behind the keys may have changed.
    if (!reloadFromSelection())
        fillList();
    if (hadSelection)
        reselectRows(selected);
}

void LabelPanel::fillList() {
    if (!list_)
        return;
    Drawing* drawing = currentDrawing();
    // The view holds only a raw pointer to the element that target names, so shown and target have
    // to outlive the fill. The pointer is set back to null before they go.
    std::unique_ptr<Element> shown(shown_.isValid() && drawing ? drawing->getElement(shown_) : nullptr);
    LabelTarget target;
    if (shown)
        target = findLabelTarget(*shown, drawing);
    list_->setAttributeSource(target.getElement());
    list_->fillList(keys_, nullptr, true);
    list_->setAttributeSource(nullptr);
}

void LabelPanel::reselectRows(const KeynoteList& keys) {
    if (!list_)
        return;
    list_->deselectAll();
    // Matches by key and not by position, because a removal, a sort or a drop may have moved the
    // keys. A key no longer in the list is skipped. The positions are indexes into keys_, not
    // rows.
    for (const TaggedIndex& key : keys)
        for (std::size_t position = 0; position < keys_.size(); ++position)
            if (keys_[position] == key)
                list_->selectPosition(position);
}

void LabelPanel::updateButtons(const KeynotePair& entry) {
    Drawing* drawing = currentDrawing();
    const PalettePrefs* prefs = findPalettePrefs();
    if (!prefs || !drawing || !labelButtons_)
        return;
    const bool selection = hasSelection(drawing);
    // Live edits need a selected element to write to; the scratch list can be edited without one.
    const bool active = selection || !prefs->isLiveEdit;
    KeynoteList rows;
    // The return value and the filled list say different things. With three keys and no selected
    // row, rows holds all three and rowsSelected is false: the toggle button is enabled, the
    // remove button is not.
    const bool rowsSelected = getRowKeys(rows, true, true);
    labelButtons_->enable(active && entry.second != nullptr, AddKeys);
    labelButtons_->enable(active && rowsSelected, RemoveKeys);
    labelButtons_->enable(active && !rows.empty(), ToggleKeys);
    // Uses the same test as toggleVisibility, so the icon matches what the next click will do.
    labelButtons_->setImage(Image(rows.hasNoHidden() ? ShownIcon : HiddenIcon), ToggleKeys);
    sortBox_->enable(active);
    // In live mode the second group is hidden, so its state is left alone.
    if (!prefs->isLiveEdit) {
        selectionButtons_->enable(selection && rowsSelected, AppendToLabels);
        selectionButtons_->enable(selection && rowsSelected, RemoveFromLabels);
        selectionButtons_->enable(selection, GetFromLabels);
        selectionButtons_->enable(selection, CopyToLabels);
    }
}

// Takes the difference in width, not the new width; zero does nothing. The hidden resting button
// is not moved.
void LabelPanel::followWidth(std::int16_t change) {
    if (change == 0 || !list_)
        return;
    list_->grow(ScreenPoint(change, 0));
    const ScreenPoint right(change, 0);
    for (std::int16_t value = 1; value <= kLabelButtonCount; ++value)
        labelButtons_->moveBy(right, value);
    sortBox_->moveBy(right);
    liveBox_->moveBy(right);
}

bool LabelPanel::getRowKeys(KeynoteList& out, bool selectedOnly, bool allWhenNone) const {
    out = keys_;
    if (!selectedOnly)
        return !out.empty();
    out.clear();
    out.setSorted(keys_.isSorted());
    for (std::int16_t row = 0; list_ && row < list_->getRowCount(); ++row) {
        if (!list_->isSelected(row))
            continue;
        // A row number is not an index into keys_, so it is mapped to one first; a result outside
        // the list is skipped.
        const long position = list_->getRecordIndex(row);
        if (position >= 0 && std::size_t(position) < keys_.size())
            out.push_back(keys_[std::size_t(position)]);
    }
    if (!out.empty())
        return true;
    // The whole list is handed out here but the method still returns false: the result tells
    // whether rows were selected, not whether out holds keys.
    if (allWhenNone)
        out = keys_;
    return false;
}

void LabelPanel::storeContent() {
    if (PalettePrefs* prefs = findPalettePrefs())
        prefs->labelContent = keys_;
}

// emptied_ goes along in both modes, so labels emptied by the second button group are collected as
// well.
void LabelPanel::apply(const KeynoteList& keys, int mode) {
    runApplyKeynotes(keys, mode, currentDrawing(), &emptied_);
}

void LabelPanel::addSelected() {
    KeynotesPalette* owner = palette();
    if (!owner)
        return;
    KeynoteList added(sortBox_->isSelected(0));
    // Each key is a copy, so showing it here leaves the palette's own keys unchanged. A key hidden
    // in the tree is thus added as a shown one.
    for (TaggedIndex key : owner->getSelectedKeynotes()) {
        key.setHidden(false);
        added.push_back(key);
    }
    if (added.empty())
        return;
    keys_.merge(added, true, true, false);
    // Only the added keys are written, not the whole list, so the other selected labels keep the
    // keys they have.
    if (isLive())
        apply(added, 0);
    else
        storeContent();
    fillList();
}

void LabelPanel::removeSelected() {
    KeynoteList rows;
    // No selected row means nothing to remove; the whole list is never taken in its place.
    if (!getRowKeys(rows, true, false))
        return;
    keys_.remove(rows, true);
    if (isLive())
        apply(rows, 1);
    else
        storeContent();
    fillList();
}

void LabelPanel::toggleVisibility() {
    KeynoteList rows;
    getRowKeys(rows, true, true);
    if (rows.empty())
        return;
    // Mixed rows are shown first. With one hidden key among three, hide is false and all three
    // become shown; the next click finds none hidden and hides all three.
    const bool hide = rows.hasNoHidden();
    rows.setHiddenFlag(hide);
    // Passing the rows limits the change to their keys; the rest of the list keeps its state.
    keys_.setHiddenFlag(hide, &rows);
    if (isLive())
        apply(rows, hide ? 3 : 2);
    else
        storeContent();
    fillList();
    // Keeps the same rows selected, so another click reverses the change. When no row was
    // selected, rows is the whole list and every row ends up selected.
    reselectRows(rows);
}

void LabelPanel::appendToLabels() {
    KeynoteList rows;
    if (!getRowKeys(rows, true, false))
        return;
    // Changes only the copied rows; keys_ keeps its flags.
    rows.setAttributeFlag(false);
    rows.setSorted(sortBox_->isSelected(0));
    apply(rows, 0);
}

void LabelPanel::removeFromLabels() {
    KeynoteList rows;
    if (getRowKeys(rows, true, false))
        apply(rows, 1);
}

void LabelPanel::getFromLabels() {
    Drawing* drawing = currentDrawing();
    PalettePrefs* prefs = findPalettePrefs();
    if (!drawing || !prefs)
        return;
    keys_.clear();
    keys_.setSorted(false);
    collectSelectedKeynotes(keys_, drawing);
    // Still reads the previous scratch list's setting, as storeContent overwrites it only further
    // down. An empty result thus keeps the user's order setting.
    if (keys_.empty())
        keys_.setSorted(prefs->labelContent.isSorted());
    keys_.setAttributeFlag(false);
    storeContent();
    sortBox_->setChecked(keys_.isSorted());
    fillList();
    if (KeynotesPalette* owner = palette())
        owner->showSelection();
    Host::instance().activateDrawing(drawing);
}

void LabelPanel::copyToLabels() {
    // Replacing with an empty list would leave the selected labels without a shown key, so it is
    // not started.
    if (keys_.empty())
        return;
    KeynoteList copy(keys_);
    copy.setAttributeFlag(false);
    copy.setSorted(sortBox_->isSelected(0));
    apply(copy, 4);
}

void LabelPanel::sortChanged() {
    KeynoteList selected;
    // Remembered as keys, since changing the sort setting may move the rows.
    getRowKeys(selected, true, false);
    keys_.setSorted(sortBox_->isSelected(0));
    // Live, the whole list replaces the labels' content, so that the new order reaches them; in
    // scratch mode only the flag needs storing.
    if (isLive())
        apply(keys_, 4);
    else if (PalettePrefs* prefs = findPalettePrefs())
        prefs->labelContent.setSorted(keys_.isSorted());
    fillList();
    reselectRows(selected);
    // The empty pair disables the add button until updateButtons is called with a keynote again.
    updateButtons(KeynotePair());
}

void LabelPanel::dropKeys(const KeynoteList& dragged, std::int16_t row) {
    if (dragged.empty() || !list_)
        return;
    const auto isDragged = [&](const TaggedIndex& key) {
        return std::find(dragged.begin(), dragged.end(), key) != dragged.end();
    };
    // The dragged keys go before the key the row shows, or before the next key that stays when that key
    // is itself dragged; past the last row they are appended.
    const long position = row >= 0 && row < list_->getRowCount() ? list_->getRecordIndex(row) : -1;
    // With keys A B C D E, dragging B and D onto D's row (position 3) leaves A C E staying. D is
    // skipped as dragged, so E is the first staying key at or after 3 and insertAt becomes 2,
    // giving A C B D E. If no staying key follows, insertAt keeps its start value and the keys go
    // to the end.
    std::vector<TaggedIndex> staying, moving;
    std::size_t insertAt = std::size_t(-1);
    for (std::size_t n = 0; n < keys_.size(); ++n) {
        const TaggedIndex& key = keys_[n];
        if (isDragged(key)) {
            // Takes the list's own key, so the moved keys keep the list's order among themselves,
            // and a dragged key that the list no longer holds is not inserted.
            moving.push_back(key);
            continue;
        }
        if (position >= 0 && n >= std::size_t(position) && insertAt == std::size_t(-1))
            insertAt = staying.size();
        staying.push_back(key);
    }
    const auto at = insertAt == std::size_t(-1) ? staying.end() : staying.begin() + std::ptrdiff_t(insertAt);
    staying.insert(at, moving.begin(), moving.end());
    // Assigns only the vector part, leaving the state that KeynoteList adds to it unchanged.
    static_cast<std::vector<TaggedIndex>&>(keys_) = staying;
    if (isLive())
        apply(keys_, 4);
    else
        storeContent();
    fillList();
    reselectRows(dragged);
    updateButtons(KeynotePair());
}

// Returns a group to value 0 after an action, so that the same button can be clicked again and
// counts as a change.
void LabelPanel::rest(RadioControl* group, std::int16_t count) {
    if (!group)
        return;
    for (std::int16_t value = 1; value <= count; ++value)
        group->check(false, value);
    group->check(true, 0);
}

// ---- the handlers ----

bool LabelPanel::ListSelectionHandler::handleItem(ItemEvent& event) {
    if (LabelPanel* panel = panelOf(event))
        if (KeynotesPalette* owner = panel->palette())
            owner->showSelection();
    return false;
}

bool LabelPanel::ListClickHandler::handleAction(ActionEvent& event) {
    LabelPanel* panel = panelOf(event);
    KeynotesPalette* owner = panel ? panel->palette() : nullptr;
    if (!owner)
        return true;
    // A double click places the whole list, not just the clicked row, and needs at least one
    // visible key.
    if (event.isDoubleClick() && panel->keys_.hasVisible()) {
        LabelAttachment attachment(panel->keys_);
        placeKeynotes(owner, attachment, nullptr, 0);
    }
    KeynoteList rows;
    // Runs after single and double clicks alike. With several rows selected, the first in row
    // order is revealed.
    if (panel->getRowKeys(rows, true, false))
        owner->revealKeynote(rows.front());
    return true;
}

bool LabelPanel::KeynoteActionHandler::handleItem(ItemEvent& event) {
    LabelPanel* panel = panelOf(event);
    if (!panel || !panel->labelButtons_ || !findPalettePrefs() || !currentDrawing())
        return true;
    switch (std::int16_t(panel->labelButtons_->getSelected())) {
    case AddKeys:
        panel->addSelected();
        break;
    case RemoveKeys:
        panel->removeSelected();
        break;
    case ToggleKeys:
        panel->toggleVisibility();
        break;
    // The resting value 0 ends here, so a notification that comes from resting the group does
    // nothing.
    default:
        return true;
    }
    // The action may have run a host transaction. If the panel is no longer open afterwards, its
    // controls must not be touched.
    if (!panel->isOpen())
        return true;
    if (KeynotesPalette* owner = panel->palette())
        owner->showSelection();
    rest(panel->labelButtons_, kLabelButtonCount);
    return true;
}

bool LabelPanel::SelectionActionHandler::handleItem(ItemEvent& event) {
    LabelPanel* panel = panelOf(event);
    if (!panel || !panel->selectionButtons_ || !findPalettePrefs() || !currentDrawing())
        return true;
    switch (std::int16_t(panel->selectionButtons_->getSelected())) {
    case AppendToLabels:
        panel->appendToLabels();
        break;
    case RemoveFromLabels:
        panel->removeFromLabels();
        break;
    case GetFromLabels:
        panel->getFromLabels();
        break;
    case CopyToLabels:
        panel->copyToLabels();
        break;
    default:
        return true;
    }
    if (panel->isOpen())
        rest(panel->selectionButtons_, kSelectionButtonCount);
    return true;
}

bool LabelPanel::LiveEditHandler::handleItem(ItemEvent& event) {
    LabelPanel* panel = panelOf(event);
    PalettePrefs* prefs = findPalettePrefs();
    if (!panel || !prefs || !panel->liveBox_)
        return true;
    // Has to be stored first: applyLiveEditState reads the mode from the preferences, not from the
    // box.
    prefs->isLiveEdit = panel->liveBox_->isSelected(0);
    panel->applyLiveEditState();
    if (KeynotesPalette* owner = panel->palette())
        owner->showSelection();
    return true;
}

bool LabelPanel::SortEditHandler::handleItem(ItemEvent& event) {
    if (LabelPanel* panel = panelOf(event); panel && findPalettePrefs())
        panel->sortChanged();
    return true;
}

bool LabelPanel::SortHandler::onDragStart(DropEvent& event) {
    LabelPanel* panel = panelOf(event);
    // The keys wait in the handler from the start of the drag to the drop; clearing them first
    // removes what an unfinished drag left behind.
    dragged_.clear();
    if (panel && !panel->keys_.isSorted()) {
        KeynoteList rows;
        panel->getRowKeys(rows, true, false);
        for (const TaggedIndex& key : rows)
            if (key.isValid())
                dragged_.push_back(key);
    }
    // Replies 0, which refuses the drag, when the list is sorted or no valid key is selected.
    event.reply(boost::make_shared<ItemMessage>(std::int16_t(dragged_.empty() ? 0 : 1)));
    return true;
}

bool LabelPanel::SortHandler::onDragOver(DropEvent& event) {
    event.setDropEffect(2);
    return false;
}

bool LabelPanel::SortHandler::onDrop(DropEvent& event) {
    LabelPanel* panel = panelOf(event);
    const DropData* data = event.getDropData();
    // Without these tests 0 would become row -1 and 0xFFFF row -2, and dropKeys would append the
    // keys for both. With three rows, position 2 becomes row 1, and position 4 becomes row 3,
    // which appends.
    if (panel && data && data->insertPosition != 0 && data->insertPosition != 0xFFFF) {
        // The host's rows count from 1; a row past the last appends. A drop before a row (the host's
        // position 2) and a drop onto it both go before that row's key.
        panel->dropKeys(dragged_, std::int16_t(data->insertPosition - 1));
    }
    dragged_.clear();
    return true;
}

// ---- ApplyKeynotesTransaction ----

ApplyKeynotesTransaction::ApplyKeynotesTransaction(const KeynoteList& keys, int mode, Drawing* drawing,
                                                   ElementLinkList* emptied)
    : Transaction(Host::instance().getResourceString(kUndoNames, kApplyUndo)), keys_(keys), mode_(mode),
      drawing_(drawing), emptied_(emptied) {}

std::int32_t ApplyKeynotesTransaction::run() {
    // The links first: writing labels into the drawing must not disturb the walk.
    std::vector<ElementLink> selected;
    for (Drawing::iterator it = drawing_->makeIterator(Drawing::Filter(true, false), false); it.get(); it.advance(true))
        selected.push_back(it.getCurrent().getLink());
    // Several selected elements may lead to the same label; its guid is kept so that it is written
    // only once.
    std::set<Guid> written;
    NewLabelCheck check;
    for (const ElementLink& link : selected) {
        const std::unique_ptr<Element> element(drawing_->getElement(link));
        if (!element)
            continue;
        KeynoteList keys;
        // Collects the present keys first. The modes below edit this list, and it is then written
        // back whole.
        const LabelTarget target = collectElementKeynotes(*element, keys, drawing_, true);
        if (target.isEmpty())
            continue;
        KeynotesLabel* label = target.getLabel();
        if (label && written.count(label->getLink().getGuid()))
            continue;
        switch (mode_) {
        case 0: // add
            if (label) {
                // The merge brings in missing keys; the next line shows those that the label
                // already held hidden.
                keys.merge(keys_, false, true, true);
                keys.setHiddenFlag(false, &keys_);
            } else if (keys_.hasVisible()) {
                placeKeynoteLabel(*element, drawing_, getEditManager(), LabelAttachment(keys_), &check);
            }
            break;
        case 1: // remove
            if (label)
                keys.remove(keys_, true);
            break;
        case 2: // show
            // Merges even without a label, so a new label gets the element's collected keys
            // together with keys_, whereas adding places keys_ alone.
            keys.merge(keys_, false, true, false);
            keys.setHiddenFlag(false, &keys_);
            if (!label && !keys.empty())
                placeKeynoteLabel(*element, drawing_, getEditManager(), LabelAttachment(keys), &check);
            break;
        case 3: // hide
            // Hiding changes only keys the label already holds; it neither adds keys nor places a
            // label.
            if (label)
                keys.setHiddenFlag(true, &keys_);
            break;
        // Takes mode 4 and any value not listed above. The label's former keys are discarded, not
        // merged.
        default: // replace
            if (label)
                keys = keys_;
            else if (keys_.hasVisible())
                placeKeynoteLabel(*element, drawing_, getEditManager(), LabelAttachment(keys_), &check);
            break;
        }
        // An element without a label is finished here: a new one was placed above if the mode
        // called for it.
        if (!label)
            continue;
        written.insert(label->getLink().getGuid());
        getEditManager().makeEditable(*label, true, true, true);
        LabelAttachment attachment(keys);
        // Both calls change the label object, so storeElement has to come after them.
        attachment.store(*label);
        attachment.writeToLabel(*label);
        drawing_->storeElement(*label);
        // A label with only hidden keys counts as emptied too. The entry is the selected element's
        // link, from which sweep finds the label again; the list takes over the allocated link.
        if (emptied_ && !keys.hasVisible())
            emptied_->push_back(new ElementLink(link));
    }
    return 0;
}

// Ignores the success flag, so the return also happens after a failed run.
void ApplyKeynotesTransaction::finish(bool) {
    getEditManager().returnToDatabase();
}

void runApplyKeynotes(const KeynoteList& keys, int mode, Drawing* drawing, ElementLinkList* emptied) {
    if (!drawing)
        return;
    // The transaction is a local that refers to the caller's keys, so both must stay alive until
    // runTransaction returns.
    ApplyKeynotesTransaction transaction(keys, mode, drawing, emptied);
    Host::instance().runTransaction(transaction);
}

// ---- DeleteEmptiesTransaction ----

DeleteEmptiesTransaction::DeleteEmptiesTransaction(ElementLinkList& emptied)
    : Transaction(Host::instance().getResourceString(kUndoNames, kDeleteEmptyUndo)), emptied_(emptied) {}

bool DeleteEmptiesTransaction::canRun() {
    drawing_ = currentDrawing();
    cursor_ = 0;
    // The check pass also tidies the list: entries with nothing to delete are dropped until the
    // first label without a shown key, where cursor_ stays for run.
    return drawing_ && sweep(false);
}

std::int32_t DeleteEmptiesTransaction::run() {
    sweep(true);
    return 0;
}

void DeleteEmptiesTransaction::finish(bool success) {
    if (success && drawing_)
        Host::instance().activateDrawing(drawing_);
}

bool DeleteEmptiesTransaction::sweep(bool remove) {
    // The cursor does not advance: takeAt removes the entry under it and the next one moves up.
    // With three entries of which only the second needs deletion, canRun drops the first and stops
    // with two left; run then deletes that label and drops both.
    while (cursor_ < emptied_.size()) {
        const ElementLink* link = emptied_[cursor_];
        // The link's own drawing comes first; the current one is used only when the link names
        // none.
        Drawing* home = link && link->getDrawing() ? link->getDrawing() : drawing_;
        const std::unique_ptr<Element> element(link && home ? home->getElement(*link) : nullptr);
        if (element) {
            KeynoteList keys;
            const LabelTarget target = collectElementKeynotes(*element, keys, home, false);
            // The keys are collected anew, because the label may have gained a shown key since it
            // was listed. Its entry is then dropped and the label stays.
            if (KeynotesLabel* label = target.getLabel(); label && !keys.hasVisible()) {
                // Returns before takeAt, so the entry is still there for the deleting pass.
                if (!remove)
                    return true;
                // Deletes the label, not the listed element it was found from.
                home->deleteElement(label->getLink());
            }
        }
        delete emptied_.takeAt(cursor_);
    }
    return false;
}

// ---- the deferred deletion ----

DeleteEmptiesCommand::DeleteEmptiesCommand() : DeferredCommand(kCategory, kind::DeleteEmptyLabels, 1) {}

// Looks the palette up at this moment, since it may have closed after the command was posted.
void DeleteEmptiesCommand::perform() {
    KeynotesPalette* palette = findKeynotesPalette();
    LabelPanel* panel = palette && palette->isOpen() ? palette->getLabelPanel() : nullptr;
    // Passes through the same test again, so the command is posted once more if a transaction
    // still cannot start.
    if (panel)
        deleteEmptyLabels(panel->getEmptiedLabels());
}

void deleteEmptyLabels(ElementLinkList& emptied) {
    if (emptied.empty())
        return;
    Host& host = Host::instance();
    Addon* addon = host.addon;
    const bool inside =
        !host.canRunTransaction() || (addon && (addon->isInElementEvents() || addon->isInSelectionCallback()));
    // The list is left untouched on this path. If the add-on offers no command, nothing is posted
    // and the entries wait for the next call.
    if (inside) {
        if (auto* vurovuza = dynamic_cast<ZevoreroRedez*>(addon); vurovuza && vurovuza->getEmptyLabelsCommand())
            vurovuza->getEmptyLabelsCommand()->post();
        return;
    }
    DeleteEmptiesTransaction transaction(emptied);
    host.runTransaction(transaction);
}

void releaseObservation(const ElementLink& link, Drawing* drawing) {
    if (!link.isValid() || !drawing)
        return;
    // An element that can no longer be read is left alone.
    const std::unique_ptr<Element> element(drawing->getElement(link));
    if (!element)
        return;
    LabelTarget target;
    LabelTarget::find(*element, drawing, target);
    if (!target.getLabel())
        drawing->observeElement(link, false);
}

} // namespace keynotes
