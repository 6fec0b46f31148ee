/*
 * Shows pending keynote changes in two trees side by side and lets the user accept them, some or
 * all. Both panels draw on one tree built from the incoming database and on one change map; their
 * filter, style and database pointer make one show the incoming state and the other the project's.
 * Accepting keys takes them out of the map, notes them in acceptedKeys_ and refills both panels;
 * the project database itself is not written here. The tree and the map must be filled before the
 * panels are, which onOpened sees to.
 */
#include "exchange/KeynoteChangesDialog.h"

#include "data/KeynotePrefs.h"
#include "data/KeynoteText.h"

#include "interface/InterfaceEvent.h"
#include "interface/ItemReceiver.h"
#include "shipping/PackageSupport.h"

#include <boost/make_shared.hpp>

#include <algorithm>

namespace keynotes {

using namespace kestrova;

namespace {

constexpr int kImportedTitle = 49; // "Imported Vurovuza", in the keynote texts
constexpr int kSourceTitle = 50;   // "Source Vurovuza"
constexpr double kTextSize = 4.2333333333336;

// Blue for new, orange for edited, red for deleted, green for restored; black serves only a value
// outside the enumeration.
Colour colourOf(ChangeKind kind) {
    switch (kind) {
    case ChangeKind::New:
        return Colour(0.0, 0.0, 1.0, 1.0);
    case ChangeKind::Edited:
        return Colour(1.0, 0.66, 0.0, 1.0);
    case ChangeKind::Deleted:
        return Colour(1.0, 0.0, 0.0, 1.0);
    case ChangeKind::Restored:
        return Colour(0.0, 1.0, 0.0, 1.0);
    }
    return Colour(0.0, 0.0, 0.0, 1.0);
}

// The pointer leads into the map, so it must not be used after its key is erased.
const KeynoteChange* findChange(const ChangeMap& changes, const TaggedIndex& key) {
    const auto at = changes.find(key);
    return at == changes.end() ? nullptr : &at->second;
}

bool listed(const KeynoteList& keys, const TaggedIndex& key) {
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

void acknowledge(Event& event) {
    event.reply(boost::make_shared<ItemMessage>(0));
}

} // namespace

// A row without a record never passes. With changesOnly set, a key needs an entry in the map, so
// without a map nothing passes.
bool ImportedFilter::accept(const KeynotePair& candidate, const KeynotePair&) const {
    return candidate.second && (!changesOnly || (changes && changes->count(candidate.first) != 0));
}

// The shared tree holds incoming keynotes, so those the project lacks are held back here. Once a
// new keynote is accepted its entry is gone from the map, and the same test lets it appear on the
// project's side.
bool ProjectFilter::accept(const KeynotePair& candidate, const KeynotePair&) const {
    if (!candidate.second)
        return false;
    const KeynoteChange* change = changes ? findChange(*changes, candidate.first) : nullptr;
    return !change || change->kind != ChangeKind::New;
}

// The mask is written for edited keynotes only; for the other kinds the caller's value stays, and
// a caller that starts at 0 reads that as the whole record. On false neither the style nor the
// mask has been touched.
bool ImportedStyle::getStyle(const KeynotePair& entry, const ChangeMap& changes, TextStyle& style,
                             std::uint16_t* mask) const {
    if (!entry.second)
        return false;
    const KeynoteChange* change = findChange(changes, entry.first);
    if (!change)
        return false;
    style.setColour(colourOf(change->kind));
    if (change->kind == ChangeKind::Edited && mask)
        *mask = change->changedFields;
    return true;
}

// An accepted deletion is no longer in the change map, so the keys kept in deletedKeys are what
// still colours its row. The mask is left alone, which colours all the detail fields.
bool ProjectStyle::getStyle(const KeynotePair& entry, const ChangeMap&, TextStyle& style, std::uint16_t*) const {
    if (!entry.second || !listed(deletedKeys, entry.first))
        return false;
    style.setColour(colourOf(ChangeKind::Deleted));
    return true;
}

// A row has one colour for its whole text, so no field mask is asked for.
bool KeynoteChangesTree::styleRow(const KeynotePair& entry, TextStyle& style) {
    return style_ && changes_ && style_->getStyle(entry, *changes_, style, nullptr);
}

KeynoteChangesTree::iterator KeynoteChangesTree::insertItem(const iterator& parent, const KeynotePair& entry,
                                                            bool registerItem, const String* text) {
    // The tree's records are the incoming ones, so a changed row would carry the incoming text.
    // With a database set, the row takes the project's name for the keynote instead; the incoming
    // panel has none and keeps the given text.
    if (database_ && changes_ && changes_->count(entry.first) != 0) {
        if (const auto ours = database_->findRecord(entry.first, false)) {
            const String projectText = ours->getFullName();
            return KeynoteTreeView::insertItem(parent, entry, registerItem, &projectText);
        }
    }
    return KeynoteTreeView::insertItem(parent, entry, registerItem, text);
}

void fillChangesTree(KeynoteChangesTree& view, KeynoteTree& tree, const ChangeMap& changes,
                     ExternalFileDatabase* linkedFiles) {
    // Set before the fill, because insertItem and styleRow consult the changes for the rows.
    view.setChanges(&changes);
    view.fill(tree, linkedFiles, TaggedIndex(), view.end());
    for (auto item = view.begin(0); !item.atEnd(); ++item) {
        if (changes.count(view.getKey(item)) == 0)
            continue;
        // Opens every row above a changed one, so that no change stays hidden in a collapsed
        // branch.
        for (auto above = item->getParent(); !above.atEnd(); above = above->getParent())
            above->expand(true);
    }
}

// The tree, the changes and the database are borrowed and must outlive the panel. A null database
// marks a panel that shows the incoming records.
ChangesPanel::ChangesPanel(KeynoteTree* tree, ChangeMap* changes, std::shared_ptr<ChangesFilter> filter,
                           std::shared_ptr<StyleGenerator> style, KeynoteDatabase* database)
    : TabPanel(PageId), tree_(tree), changes_(changes), filter_(std::move(filter)), style_(std::move(style)),
      database_(database) {}

ChangesPanel::~ChangesPanel() = default;

void ChangesPanel::onOpen() {
    view_ = new KeynoteChangesTree(ControlLink(1, this), style_, database_);
    view_->addFilter(filter_);
    // Text n is control n + 2, so texts_[6] is control 8. Positions 0, 2 and 4 are labels, and 1,
    // 3, 5 and 6 hold the values.
    for (std::size_t n = 0; n < texts_.size(); ++n)
        texts_[n] = new StaticText(ControlLink(std::int16_t(2 + n), this));
    for (const std::size_t value : {1, 3, 5, 6})
        texts_[value]->setBackgroundColour(Colour(1.0, 1.0, 1.0, 1.0));
    view_->subscribe(&selectionHandler_);
}

void ChangesPanel::fill(ExternalFileDatabase* linkedFiles) {
    if (view_ && tree_ && changes_)
        fillChangesTree(*view_, *tree_, *changes_, linkedFiles);
}

// Shows one keynote's values, coloured where they differ. A null key, or one without a record,
// empties the fields.
void ChangesPanel::showDetails(const TaggedIndex& key) {
    if (!view_ || !changes_)
        return;
    KeynotePtr record;
    if (key.isValid()) {
        const KeynoteChange* change = findChange(*changes_, key);
        // The project's own record is shown while a change to it is pending. Once the change is
        // accepted its entry is gone, and the project panel falls through to the incoming record
        // in the tree. The incoming panel has no database and takes the tree's record in either
        // case.
        if (database_ && change && change->kind != ChangeKind::New) {
            record = database_->findRecord(key, false);
        } else if (tree_) {
            const long vertex = tree_->findVertex(key);
            record = vertex != -1 ? tree_->getRecord(vertex) : nullptr;
        }
    }
    // Starts as the plain style, so a key without a change keeps plain text even though its mask
    // is 0.
    TextStyle coloured(0, kTextSize);
    std::uint16_t mask = 0;
    if (style_)
        style_->getStyle(KeynotePair(key, record), *changes_, coloured, &mask);
    const String values[4] = {record ? record->getRecordName() : String(), record ? record->getCasedTitle() : String(),
                              record ? record->getReference() : String(),
                              record ? record->getCasedDescription() : String()};
    constexpr std::uint16_t bits[4] = {KeynoteChange::KeyField, KeynoteChange::TitleField,
                                       KeynoteChange::ReferenceField, KeynoteChange::DescriptionField};
    constexpr std::size_t fields[4] = {1, 3, 5, 6};
    for (std::size_t n = 0; n < 4; ++n) {
        StaticText* field = texts_[fields[n]];
        // A mask of 0 applies the style to all four fields, as for a new keynote or one with only
        // another parent. A mask of 6 colours the title (2) and the reference (4) and leaves the
        // key and the description plain.
        field->setTextStyle(mask == 0 || (mask & bits[n]) != 0 ? coloured : TextStyle(0, kTextSize));
        field->setItemText(values[n]);
    }
}

void ChangesPanel::showSelection() {
    KeynoteList keys;
    collectSelectedKeys(keys);
    // With several rows selected, the details follow the first key only.
    showDetails(keys.empty() ? TaggedIndex() : keys.front());
}

void ChangesPanel::collectSelectedKeys(KeynoteList& out) const {
    if (!view_)
        return;
    // One selected row can yield several keys, and two rows the same key; each key is taken once,
    // in the order met.
    for (auto item = view_->begin(2); !item.atEnd(); ++item)
        for (const TaggedIndex& key : view_->collectKeys(item, true))
            if (!listed(out, key))
                out.push_back(key);
}

// Replaces the selection with the rows of the given keys, opening the rows above them. The details
// show the last match in tree order, and are emptied when no row matches.
void ChangesPanel::selectKeys(const KeynoteList& keys) {
    if (!view_)
        return;
    view_->deselectAll();
    TaggedIndex last;
    for (auto item = view_->begin(0); !item.atEnd(); ++item) {
        const TaggedIndex key = view_->getKey(item);
        if (key.isNull() || !listed(keys, key))
            continue;
        for (auto above = item->getParent(); !above.atEnd(); above = above->getParent())
            above->expand(true);
        item->select(true);
        last = key;
    }
    showDetails(last);
}

// Notes on the tree's records which rows are open. It must run before a refill, while the view
// still has the rows the user opened or closed.
void ChangesPanel::saveExpansion() {
    if (!view_ || !tree_)
        return;
    for (auto item = view_->begin(0); !item.atEnd(); ++item) {
        const TaggedIndex key = view_->getKey(item);
        const long vertex = key.isValid() ? tree_->findVertex(key) : -1;
        if (const KeynotePtr record = vertex != -1 ? tree_->getRecord(vertex) : nullptr)
            record->setMarked(item->isExpanded());
    }
    view_->saveGroupExpansion();
}

void ChangesPanel::layout(std::int16_t dx, std::int16_t dy) {
    if (!view_)
        return;
    view_->grow(ScreenPoint(dx, dy));
    // The labels move by the height the tree gains, so they keep their distance below it.
    for (const std::size_t label : {0, 2, 4})
        texts_[label]->moveBy(ScreenPoint(0, dy));
    for (const std::size_t value : {1, 3, 5, 6})
        texts_[value]->moveAndGrow(ScreenPoint(dx, 0), ScreenPoint(0, dy));
}

bool ChangesPanel::SelectionHandler::handleItem(ItemEvent& event) {
    auto* panel = dynamic_cast<ChangesPanel*>(event.getPanel());
    // Expanding and collapsing carry their record; a selection change carries none.
    if (!panel || event.getValue() != 0)
        return false;
    panel->showSelection();
    // Only the incoming panel passes its selection on. The project panel stops at its own details,
    // so a selection mirrored into it does not travel back.
    if (panel->isIncoming())
        if (auto* dialog = dynamic_cast<KeynoteChangesDialog*>(panel->getParent()))
            dialog->mirrorSelection();
    return true;
}

// Without linked files from the caller, the project's own package is looked up; that can still
// leave a null pointer, which is passed on to the fills.
KeynoteChangesDialog::KeynoteChangesDialog(KeynoteDatabase* project, KeynoteDatabase* incoming,
                                           ExternalFileDatabase* linkedFiles, bool import)
    : Dialog(DialogId, true), project_(project), incoming_(incoming),
      linkedFiles_(linkedFiles
                       ? linkedFiles
                       : dynamic_cast<ExternalFileDatabase*>(findProjectPackage(ExternalFileDatabase::kPackageCode))),
      import_(import) {}

KeynoteChangesDialog::~KeynoteChangesDialog() = default;

void KeynoteChangesDialog::onOpen() {
    setMinSize(ScreenPoint(600, 500), 0);
    okButton_ = new Button(ControlLink(1, this));
    cancelButton_ = new Button(ControlLink(2, this));
    incomingLabel_ = new StaticText(ControlLink(3, this));
    changesOnly_ = new CheckboxControl(ControlLink(4, this));
    projectLabel_ = new StaticText(ControlLink(5, this));
    importButton_ = new Button(ControlLink(6, this));
    importAllButton_ = new Button(ControlLink(7, this));

    // Each filter is shared between the dialog and its panel, so a later change of changesOnly
    // reaches the view without adding the filter again.
    importedFilter_ = std::make_shared<ImportedFilter>(&changes_);
    incomingTabs_ = new TabControl(ControlLink(8, this), true, 1);
    // The tree and the changes are still empty here; the panels keep their addresses and see what
    // onOpened puts in.
    incomingPanel_ = new ChangesPanel(&tree_, &changes_, importedFilter_, std::make_shared<ImportedStyle>(), nullptr);
    incomingTabs_->setPage(incomingPanel_, 0);
    projectFilter_ = std::make_shared<ProjectFilter>(&changes_);
    projectTabs_ = new TabControl(ControlLink(9, this), true, 1);
    projectPanel_ = new ChangesPanel(&tree_, &changes_, projectFilter_, std::make_shared<ProjectStyle>(), project_);
    projectTabs_->setPage(projectPanel_, 0);

    changesOnly_->subscribe(&changesOnlyHandler_);
    importButton_->subscribe(&importHandler_);
    importAllButton_->subscribe(&importAllHandler_);
    subscribe(&resizeHandler_);
}

void KeynoteChangesDialog::onOpened() {
    incomingLabel_->setItemText(keynoteText(import_ ? kImportedTitle : kSourceTitle));
    incomingTabs_->selectPage(true, 0);
    projectTabs_->selectPage(true, 0);
    importButton_->show(import_);
    importAllButton_->show(import_);
    // Both steps come before refreshPanels, which fills the views from their results. Without an
    // incoming database the tree and the changes stay empty.
    if (incoming_)
        tree_.build(*incoming_, DatabaseSource::defaultSource, true);
    if (project_ && incoming_)
        computeChanges(*project_, *incoming_, changes_);
    const auto* prefs = dynamic_cast<const KeynoteReviewPrefs*>(findProjectPackage(KeynoteReviewPrefs::kCode));
    // Without stored preferences the dialog opens showing changes only.
    const bool changesOnly = prefs ? prefs->changesOnly : true;
    changesOnly_->setChecked(changesOnly);
    importedFilter_->changesOnly = changesOnly;
    projectFilter_->changesOnly = changesOnly;
    layout(0, 0);
    refreshPanels();
}

// The check box is remembered only when the dialog is accepted.
void KeynoteChangesDialog::onAccept(ActionEvent&) {
    if (auto* prefs = dynamic_cast<KeynoteReviewPrefs*>(findProjectPackage(KeynoteReviewPrefs::kCode)))
        prefs->changesOnly = changesOnly_->isSelected(0);
}

void KeynoteChangesDialog::acceptKeys(const KeynoteList& keys) {
    // Deletions are noted before the keys are erased below, since their kind can be read only
    // while the entries exist.
    if (ProjectStyle* style = projectPanel_ ? projectPanel_->getProjectStyle() : nullptr) {
        for (const TaggedIndex& key : keys) {
            const KeynoteChange* change = findChange(changes_, key);
            if (change && change->kind == ChangeKind::Deleted && !listed(style->deletedKeys, key))
                style->deletedKeys.push_back(key);
        }
    }
    acceptedKeys_.merge(keys, false, true, false);
    for (const TaggedIndex& key : keys)
        changes_.erase(key);
    refreshPanels();
}

// Each panel saves its expansion and is refilled before the next one's turn. Both write their
// marks to the same records, so saving both first would leave only the second panel's marks for
// the two fills.
void KeynoteChangesDialog::refreshPanels() {
    for (ChangesPanel* panel : {incomingPanel_, projectPanel_}) {
        if (!panel || !panel->getTreeView())
            continue;
        panel->saveExpansion();
        panel->fill(linkedFiles_);
        panel->getTreeView()->redraw();
        // The details are shown anew after the refill, because an accepted key may now have
        // another record or colour.
        panel->showSelection();
    }
    updateImportButton();
}

// Any selected key enables the button, whether or not it has a pending change.
void KeynoteChangesDialog::updateImportButton() {
    if (!importButton_ || !incomingPanel_)
        return;
    KeynoteList keys;
    incomingPanel_->collectSelectedKeys(keys);
    importButton_->enable(!keys.empty());
}

void KeynoteChangesDialog::mirrorSelection() {
    if (!incomingPanel_ || !projectPanel_)
        return;
    KeynoteList keys;
    incomingPanel_->collectSelectedKeys(keys);
    // With nothing selected on the incoming side, the project's selection stays as it is.
    if (!keys.empty())
        projectPanel_->selectKeys(keys);
    updateImportButton();
}

// The buttons and heights follow the given change, while the columns are worked out from the
// dialog's current width. That is why onOpened can call it with 0, 0 to set the first arrangement.
void KeynoteChangesDialog::layout(std::int16_t dx, std::int16_t dy) {
    if (!okButton_)
        return;
    okButton_->moveBy(ScreenPoint(dx, dy));
    cancelButton_->moveBy(ScreenPoint(dx, dy));
    const std::int16_t width = getSize(0).x;
    // Moves a control to an absolute x by the difference from where it stands, so repeated calls
    // do not add up.
    const auto placeAt = [](DialogControl& control, std::int32_t x) {
        control.moveBy(ScreenPoint(std::int16_t(x - control.getPosition().x), 0));
    };
    placeAt(*changesOnly_, (width - changesOnly_->getWidth()) / 2);
    placeAt(*incomingLabel_, (width / 2 - incomingLabel_->getWidth()) / 2);
    placeAt(*projectLabel_, width / 2 + (width / 2 - projectLabel_->getWidth()) / 2);
    // At width 600 with importing, half is (600 - 90) / 2 = 255 and each panel is 250 wide; the
    // import buttons stand at 265 and the project's tabs run from 345 to 595. Without importing,
    // half is 295, the panels are 290 wide and the project's tabs run from 305 to 595.
    const std::int16_t half = std::int16_t((width + (import_ ? 0 : 80) - 90) / 2);
    const std::int16_t panelWidth = std::int16_t(half - 5);

    // The growth is measured from the tabs' present width, and the panel inside gets the same
    // amount, so the two stay in step.
    const std::int16_t incomingGrowth = std::int16_t(panelWidth - incomingTabs_->getWidth());
    incomingTabs_->grow(ScreenPoint(incomingGrowth, dy));
    incomingPanel_->layout(incomingGrowth, dy);
    if (import_) {
        placeAt(*importButton_, half + 10);
        placeAt(*importAllButton_, half + 10);
    }
    const std::int16_t projectGrowth = std::int16_t(panelWidth - projectTabs_->getWidth());
    placeAt(*projectTabs_, panelWidth + (import_ ? 95 : 15));
    projectTabs_->grow(ScreenPoint(projectGrowth, dy));
    projectPanel_->layout(projectGrowth, dy);
}

bool KeynoteChangesDialog::ResizeDialog::handleResize(ResizeEvent& event) {
    auto* dialog = dynamic_cast<KeynoteChangesDialog*>(event.getPanel());
    if (!dialog)
        return false;
    if (event.code == 2) {
        dialog->redraw();
        return false;
    }
    if (event.code == 1 && (event.horizontalChange != 0 || event.verticalChange != 0)) {
        dialog->layout(event.horizontalChange, event.verticalChange);
        return true;
    }
    return false;
}

bool KeynoteChangesDialog::ChangesOnlyHandler::handleItem(ItemEvent& event) {
    auto* dialog = dynamic_cast<KeynoteChangesDialog*>(event.getPanel());
    if (!dialog)
        return false;
    const bool on = dialog->changesOnly_->isSelected(0);
    // Both filters are switched before the refresh, so the two trees are refilled under the same
    // setting.
    dialog->importedFilter_->changesOnly = on;
    dialog->projectFilter_->changesOnly = on;
    dialog->refreshPanels();
    return true;
}

bool KeynoteChangesDialog::ImportHandler::handleAction(ActionEvent& event) {
    auto* dialog = dynamic_cast<KeynoteChangesDialog*>(event.getPanel());
    if (!dialog)
        return false;
    acknowledge(event);
    KeynoteList keys;
    dialog->incomingPanel_->collectSelectedKeys(keys);
    dialog->acceptKeys(keys);
    return true;
}

bool KeynoteChangesDialog::ImportAllHandler::handleAction(ActionEvent& event) {
    auto* dialog = dynamic_cast<KeynoteChangesDialog*>(event.getPanel());
    if (!dialog)
        return false;
    acknowledge(event);
    // The keys are copied out first, because acceptKeys erases from the map and would break a loop
    // running over it.
    KeynoteList keys;
    for (const auto& entry : dialog->changes_)
        keys.push_back(entry.first);
    dialog->acceptKeys(keys);
    dialog->acceptedKeys_.clear();
    return true;
}

} // namespace keynotes
