/*
 * Builds and runs the keynote palette: a database tab on top, then a foldable edit section, a
 * foldable label section and a row with the label style menu. Every layout is computed upwards
 * from the bottom edge, and the database tab takes the height that is left. Changes of data come
 * in through refreshTree or refreshKeeping, changes of selection through showSelection, and both
 * pass the first selected keynote to the edit and label panels. Fold states, depth and the chosen
 * label style live in the shared palette preferences, which the menu and the style transaction
 * also read. The controls exist only after onOpen, which is why many methods test their pointers
 * first.
 */
#include "interface/KeynotesPalette.h"

#include "data/KeynoteEvents.h"
#include "data/KeynotePrefs.h"
#include "data/KeynotesLabel.h"
#include "interface/DatabasePanel.h"
#include "interface/KeynotePanel.h"
#include "interface/LabelPanel.h"
#include "interface/LabelPlacement.h"
#include "interface/SelectedElementObserver.h"

#include "Src/Environment/Addon.h"
#include "Src/Environment/Host.h"
#include "elements/DrawingIterator.h"
#include "elements/Element.h"
#include "interface/Image.h"
#include "model/Drawing.h"
#include "model/Project.h"
#include "presets/UserDataDialog.h"
#include "shipping/PackageSupport.h"

namespace keynotes {

using namespace kestrova;

namespace {

// These numbers tie the controls to the dialog's items. kEditTabItem and kLabelTabItem also tell
// toggleSection which section to fold.
constexpr std::int16_t kDatabaseTabItem = 1;
constexpr std::int16_t kEditIconItem = 2;
constexpr std::int16_t kEditHeaderItem = 3;
constexpr std::int16_t kEditTabItem = 4;
constexpr std::int16_t kContentIconItem = 5;
constexpr std::int16_t kContentHeaderItem = 6;
constexpr std::int16_t kLabelTabItem = 7;
constexpr std::int16_t kStyleCaptionItem = 8;
constexpr std::int16_t kStyleMenuItem = 9;
// The client size every size and minimum size of the palette is given in.
constexpr std::int32_t kClientSize = 2;
constexpr std::int16_t kMenuFont = 4;
constexpr int kMenuTexts = 32535;
constexpr int kUndoNames = 32526;
constexpr int kApplyStyleUndo = 14;
constexpr int kTitles = 32520;
constexpr int kLabelStyleTitle = 13;
constexpr int kKeynoteTexts = 32521;
constexpr int kStyleNamePrompt = 36;
constexpr const char* kPaletteGuid = "1B457279-153B-4DDC-ADFC-8FD956290E55";

// Owned here: made by the first getKeynotesPalette and reset to null by deleteKeynotesPalette,
// after which another get makes a new one.
KeynotesPalette* thePalette = nullptr;

LabelStyleDatabase* findLabelStyles() {
    return dynamic_cast<LabelStyleDatabase*>(findProjectPackage(LabelStyleDatabase::kPackageCode));
}

KeynotesPalette* paletteOf(InterfaceEvent& event) {
    return dynamic_cast<KeynotesPalette*>(event.getPanel());
}

// The keynote labels among the selected elements of the front window's drawing, in selection order.
std::vector<std::unique_ptr<KeynotesLabel>> selectedKeynoteLabels(Drawing* drawing) {
    std::vector<std::unique_ptr<KeynotesLabel>> labels;
    if (!drawing)
        return labels;
    // The links are gathered first, so the iteration over the drawing has ended before any element
    // is loaded by its link.
    std::vector<ElementLink> selected;
    for (Drawing::iterator it = drawing->makeIterator(Drawing::Filter(true, false), false); it.get(); it.advance(true))
        selected.push_back(it.getCurrent().getLink());
    for (const ElementLink& link : selected) {
        std::unique_ptr<Element> element(drawing->getElement(link));
        if (auto* label = dynamic_cast<KeynotesLabel*>(element.get())) {
            // Ownership moves to the list only for a keynote label; any other element is destroyed
            // with its unique_ptr at the end of the pass.
            element.release();
            labels.emplace_back(label);
        }
    }
    return labels;
}

// Moves the control's item so that its top lands on top, keeping its left edge and size.
void moveTop(DialogControl* control, std::int16_t top) {
    if (!control)
        return;
    ScreenRect rect = control->getRect(0);
    rect.moveTo(ScreenPoint(rect.topLeft.x, top));
    control->setRect(rect, 0);
}

} // namespace

bool isKeynoteLabel(const Element& element) {
    return dynamic_cast<const KeynotesLabel*>(&element) != nullptr;
}

// ---- the palette's one object ----

KeynotesPalette* getKeynotesPalette() {
    if (!thePalette)
        thePalette = new KeynotesPalette;
    return thePalette;
}

KeynotesPalette* findKeynotesPalette() {
    return thePalette;
}

void deleteKeynotesPalette() {
    if (!thePalette)
        return;
    // An open palette is closed while the object is still whole; the pointer is cleared last, so
    // findKeynotesPalette then reports none.
    if (thePalette->isOpen())
        thePalette->close();
    delete thePalette;
    thePalette = nullptr;
}

// ---- KeynotesPalette ----

KeynotesPalette::KeynotesPalette() : KeynoteTreeDialog(DialogId, false) {
    setPaletteGuid(Guid(String(kPaletteGuid)));
    // A change of the element the label tab shows refreshes the open palette.
    SelectedElementObserver::setPaletteRefresh([this] {
        if (!isOpen())
            return;
        // The expanded state has to be saved before refreshTree rebuilds the tree.
        saveExpansion();
        refreshTree(TaggedIndex());
    });
}

KeynotesPalette::~KeynotesPalette() {
    // The callback set by the constructor captures this, so it must not outlive the palette.
    SelectedElementObserver::setPaletteRefresh(nullptr);
}

void KeynotesPalette::onOpen() {
    // All controls are made and wired before the base class's onOpen runs at the end, so whatever
    // that calls finds them in place. Each section's icon and header share one action, so a click
    // on either folds the section.
    databaseTabs_ = new TabControl(ControlLink(kDatabaseTabItem, this), true, 1);
    databasePanel_ = new DatabasePanel;
    databaseTabs_->setPage(databasePanel_, 0);
    editIcon_ = new Icon(ControlLink(kEditIconItem, this));
    editHeader_ = new StaticText(ControlLink(kEditHeaderItem, this));
    editTabs_ = new TabControl(ControlLink(kEditTabItem, this), true, 1);
    editTabs_->setPage(new KeynotePanel, 0);
    contentIcon_ = new Icon(ControlLink(kContentIconItem, this));
    contentHeader_ = new StaticText(ControlLink(kContentHeaderItem, this));
    labelTabs_ = new TabControl(ControlLink(kLabelTabItem, this), true, 1);
    labelPanel_ = new LabelPanel;
    labelTabs_->setPage(labelPanel_, 0);
    styleCaption_ = new StaticText(ControlLink(kStyleCaptionItem, this), 512);
    styleMenu_ = new LabelStyleMenu(ControlLink(kStyleMenuItem, this));
    editIcon_->subscribe(&collapseEdit_);
    editHeader_->subscribe(&collapseEdit_);
    contentIcon_->subscribe(&collapseContent_);
    contentHeader_->subscribe(&collapseContent_);
    KeynoteTreeDialog::onOpen();
}

void KeynotesPalette::onOpened() {
    KeynoteTreeDialog::onOpened();
    // The pages are shown in their tab controls.
    databaseTabs_->selectPage(true, 0);
    editTabs_->selectPage(true, 0);
    // Both sections start as open; toggleSection below changes the icon of those the preferences
    // say are folded.
    editIcon_->setImage(Image(OpenIcon));
    contentIcon_->setImage(Image(OpenIcon));
    PalettePrefs* prefs = findPalettePrefs();
    if (!prefs)
        return;
    styleMenu_->setFont(kMenuFont);
    styleMenu_->fill(prefs->labelStyle);
    ScreenPoint minimum(kWidth, kFullHeight, kClientSize);
    if (prefs->isEditCollapsed) {
        // With initial set, toggleSection changes just the visibility and the icon. The minimum is
        // worked out here instead, and lastDepth already is the depth with the sections folded.
        toggleSection(kEditTabItem, true);
        minimum.y = std::int16_t(minimum.y - kEditTabHeight);
    }
    if (prefs->isContentCollapsed) {
        toggleSection(kLabelTabItem, true);
        minimum.y = std::int16_t(minimum.y - kLabelTabHeight);
    }
    syncEditState();
    setMinSize(minimum, kClientSize);
    setSize(ScreenPoint(getSize(kClientSize).x, prefs->lastDepth, kClientSize), 1);
    // toggleSection may have set the flag, and resize could then skip the first layout. It is
    // cleared for this call and set again afterwards, so that the host's late report of the same
    // size does not lay out twice.
    skipNextLayout_ = false;
    resize(0, 0);
    skipNextLayout_ = true;
}

KeynoteDatabase* KeynotesPalette::getKeynoteDatabase() {
    return findProjectKeynotes();
}

DeletedDatabase* KeynotesPalette::getDeletedDatabase() {
    return findProjectDeletedRecords();
}

ExternalFileDatabase* KeynotesPalette::getExternalFileDatabase() {
    return dynamic_cast<ExternalFileDatabase*>(findProjectPackage(ExternalFileDatabase::kPackageCode));
}

void KeynotesPalette::replaceDatabases(std::unique_ptr<KeynoteDatabase> keynotes,
                                       std::unique_ptr<ExternalFileDatabase> linkedFiles) {
    Project* project = Host::instance().getProject();
    if (!project || !keynotes)
        return;
    // release() empties the unique_ptr, so the pointer is kept here for updateDeletedRecords,
    // which runs only once the project has accepted the database.
    KeynoteDatabase* stored = keynotes.get();
    if (!project->storePackage(keynotes.release(), false))
        return;
    stored->updateDeletedRecords();
    if (linkedFiles)
        project->storePackage(linkedFiles.release(), false);
    refreshTree(TaggedIndex());
}

void KeynotesPalette::databaseChanged() {
    if (labelPanel_)
        labelPanel_->reload();
    showSelection();
    if (const PalettePrefs* prefs = findPalettePrefs(); prefs && styleMenu_)
        styleMenu_->fill(prefs->labelStyle);
}

void KeynotesPalette::selectionChanged(const std::vector<long>&) {
    showSelection();
}

void KeynotesPalette::saveChanges() {
    if (Addon* addon = Host::instance().addon)
        addon->savePreferences(0);
}

void KeynotesPalette::resize(std::int16_t, std::int16_t) {
    if (!isOpen())
        return;
    const ScreenPoint size = getSize(kClientSize);
    // The depth is remembered even when the layout below is skipped. The parameters are ignored;
    // the size is read from the palette itself.
    if (PalettePrefs* prefs = findPalettePrefs())
        prefs->lastDepth = size.y;
    // The flag holds for one call. If the size equals the one last laid out, nothing is done; any
    // other size is a real change and is laid out even though the flag was set.
    if (skipNextLayout_) {
        skipNextLayout_ = false;
        // The host's report of the palette's own size change: the layout already fits it.
        if (size.x == laidOut_.x && size.y == laidOut_.y)
            return;
    }
    layout();
}

std::int16_t KeynotesPalette::contentTop(std::int16_t height) const {
    // Measured from the bottom edge: with a height of 600 and the section folded, the header's top
    // is 600 - 33 - kHeaderHeight; an open section moves it up by kLabelTabHeight as well.
    return std::int16_t(height - kHeaderHeight - kStyleRowHeight - (isContentOpen() ? kLabelTabHeight : 0));
}

std::int16_t KeynotesPalette::editTop(std::int16_t height) const {
    // Starts from contentTop, so folding or opening the label section moves the edit section too.
    return std::int16_t(contentTop(height) - kHeaderHeight - (isEditOpen() ? kEditTabHeight : 0));
}

bool KeynotesPalette::isEditOpen() const {
    // The tab's visibility is the open state itself; the preference is derived from it after a
    // click.
    return editTabs_ && editTabs_->isVisible(0);
}

bool KeynotesPalette::isContentOpen() const {
    return labelTabs_ && labelTabs_->isVisible(0);
}

void KeynotesPalette::layout() {
    // onOpen makes the controls together, so this one test stands for the others that are used
    // below without a test.
    if (!databaseTabs_)
        return;
    const ScreenPoint size = getSize(kClientSize);
    const std::int16_t width = size.x;
    const std::int16_t content = contentTop(size.y);
    const std::int16_t edit = editTop(size.y);

    // The database tab keeps its top and left and reaches to the edit header and the inner width.
    const ScreenRect before = databaseTabs_->getRect(0);
    const ScreenRect after(before.topLeft.x, before.topLeft.y, innerSize().x, edit);
    // The panel is told the differences, not the new size: a tab going from 300 to 260 wide passes
    // -40. An unchanged rectangle skips the work.
    if (!(after == before)) {
        databaseTabs_->setRect(after, 0);
        if (databasePanel_)
            databasePanel_->resize(
                std::int16_t((after.bottomRight.x - after.topLeft.x) - (before.bottomRight.x - before.topLeft.x)),
                std::int16_t((after.bottomRight.y - after.topLeft.y) - (before.bottomRight.y - before.topLeft.y)));
    }

    moveTop(editIcon_, std::int16_t(edit + (kHeaderHeight - 13) / 2));
    moveTop(editHeader_, edit);
    editTabs_->setRect(
        ScreenRect(0, std::int16_t(edit + kHeaderHeight), width, std::int16_t(edit + kHeaderHeight + kEditTabHeight)),
        0);
    if (KeynotePanel* editPanel = getEditPanel()) {
        // The page takes the palette's width but keeps its own height; layout follows in either
        // case, since the panel's contents may need it at an equal width.
        if (const ScreenPoint page = editPanel->getSize(kClientSize); page.x != width)
            editPanel->setSize(ScreenPoint(width, page.y), editPanel->getFixPoint());
        editPanel->layout();
    }

    moveTop(contentIcon_, std::int16_t(content + (kHeaderHeight - 13) / 2));
    moveTop(contentHeader_, content);
    // The old width must be read before setRect replaces it, because followWidth takes the
    // difference: from 280 to 300 it gets 20.
    const std::int16_t labelWidth =
        std::int16_t(labelTabs_->getRect(0).bottomRight.x - labelTabs_->getRect(0).topLeft.x);
    labelTabs_->setRect(ScreenRect(0, std::int16_t(content + kHeaderHeight), width,
                                   std::int16_t(content + kHeaderHeight + kLabelTabHeight)),
                        0);
    if (labelPanel_)
        labelPanel_->followWidth(std::int16_t(width - labelWidth));

    // The style row is the palette's last 33 pixels; the menu reaches to the width less 3.
    const std::int16_t row = std::int16_t(size.y - kStyleRowHeight);
    // For a height of 600 the row starts at 567, the caption at 574 and the menu at 572. The menu
    // keeps its left edge and its height.
    moveTop(styleCaption_, std::int16_t(row + 7));
    if (styleMenu_) {
        const ScreenRect menu = styleMenu_->getRect(0);
        styleMenu_->setRect(ScreenRect(menu.topLeft.x, std::int16_t(row + 5), std::int16_t(width - 3),
                                       std::int16_t(row + 5 + (menu.bottomRight.y - menu.topLeft.y))),
                            0);
    }
    // resize compares against this size to recognise a report of a change that is already laid
    // out.
    laidOut_ = size;
}

void KeynotesPalette::toggleSection(std::int16_t tabItem, bool initial) {
    // Any item other than kEditTabItem means the label section. Before onOpen there is no control
    // to fold, and the call does nothing.
    TabControl* tab = tabItem == kEditTabItem ? editTabs_ : labelTabs_;
    Icon* icon = tabItem == kEditTabItem ? editIcon_ : contentIcon_;
    if (!tab || !icon)
        return;
    // Set before setSize, since the host may report the new size through resize, during that call
    // or later.
    skipNextLayout_ = true;
    // Read before show() flips it; the size change, its sign and the icon below all depend on the
    // old state.
    const bool folding = tab->isVisible(0);
    const std::int16_t height = tabItem == kEditTabItem ? kEditTabHeight : kLabelTabHeight;
    const std::int16_t change = folding ? std::int16_t(-height) : height;
    tab->show(!folding, 0);
    if (!initial) {
        // The minimum is changed before the size, as a folded palette may have to be smaller than
        // the old minimum. With a section 150 high, a minimum of 500 and a size of 600, folding
        // gives 350 and 450; opening adds the 150 back to both.
        const ScreenPoint minimum = getMinSize(kClientSize);
        setMinSize(ScreenPoint(minimum.x, std::int16_t(minimum.y + change), kClientSize), kClientSize);
        const ScreenPoint size = getSize(kClientSize);
        setSize(ScreenPoint(size.x, std::int16_t(size.y + change), kClientSize), 1);
        if (PalettePrefs* prefs = findPalettePrefs())
            prefs->lastDepth = std::int16_t(size.y + change);
        layout();
    }
    icon->setImage(Image(folding ? FoldedIcon : OpenIcon));
}

void KeynotesPalette::syncEditState() {
    if (!databasePanel_)
        return;
    const PalettePrefs* prefs = findPalettePrefs();
    // The preference wins over the visible state, so a caller that has just toggled the section
    // must store the preference before calling this.
    databasePanel_->setEditOpen(prefs ? !prefs->isEditCollapsed : isEditOpen());
    databasePanel_->updateButtons();
}

void KeynotesPalette::showSelection() {
    if (!getKeynoteDatabase() || !databasePanel_)
        return;
    const std::vector<TaggedIndex> selected = databasePanel_->getSelectedKeynotes();
    // Of several selected keynotes just the first is shown. Without a selection, or when the key
    // has no record, the record is null: the edit tab is disabled, yet both panels still get the
    // pair so that they drop the previous keynote.
    const TaggedIndex chosen = selected.empty() ? TaggedIndex() : selected.front();
    const auto record = chosen.isValid() ? getKeynoteDatabase()->findRecord(chosen, false) : nullptr;
    if (editTabs_)
        editTabs_->enable(record != nullptr, 0);
    if (KeynotePanel* editPanel = getEditPanel())
        editPanel->showKeynote(KeynotePair(chosen, record));
    if (labelPanel_)
        labelPanel_->updateButtons(KeynotePair(chosen, record));
}

void KeynotesPalette::refreshTree(const TaggedIndex&) {
    // Nothing is rebuilt for a closed palette. The key is not used: the panel is refreshed with an
    // empty one, while refreshKeeping passes its key on.
    if (!isOpen())
        return;
    // The tree is built before the panel is refreshed, so the panel does not show the former tree.
    // Without a project database the build is skipped and the panels are still refreshed.
    if (KeynoteDatabase* database = getKeynoteDatabase())
        getTree()->build(*database, DatabaseSource::defaultSource, true);
    if (databasePanel_)
        databasePanel_->refresh(TaggedIndex());
    databaseChanged();
}

void KeynotesPalette::onHostSelection() {
    if (styleMenu_)
        styleMenu_->updateEnabling();
    // A folded label section is not reloaded on a selection change; databaseChanged reloads it
    // whether folded or not.
    if (labelPanel_ && isContentOpen())
        labelPanel_->reloadFromSelection();
    showSelection();
}

KeynotePanel* KeynotesPalette::getEditPanel() const {
    // onOpen gives this panel straight to the tab control and keeps no pointer of its own, so it
    // is looked up through the page each time.
    return editTabs_ ? dynamic_cast<KeynotePanel*>(editTabs_->getPage(0)) : nullptr;
}

ScreenPoint KeynotesPalette::innerSize() const {
    const ScreenPoint size = getSize(kClientSize);
    // The width less 3 is the right edge of the database tab in layout, the same margin the style
    // menu gets.
    return ScreenPoint(std::int16_t(size.x - 3), size.y, kClientSize);
}

std::vector<TaggedIndex> KeynotesPalette::getSelectedKeynotes() const {
    return databasePanel_ ? databasePanel_->getSelectedKeynotes() : std::vector<TaggedIndex>();
}

KeynoteTreeView* KeynotesPalette::getEditView() const {
    return databasePanel_ ? databasePanel_->getTreeView() : nullptr;
}

bool KeynotesPalette::nextSelectedEntry(KeynoteTreeView&, TreeViewControl::iterator& position, KeynotePair& entry) {
    return databasePanel_ && databasePanel_->nextSelectedEntry(position, entry);
}

void KeynotesPalette::revealKeynote(const TaggedIndex& key) {
    if (!databasePanel_)
        return;
    databasePanel_->revealKeynote(key);
    // Runs after the reveal, so the panels read the selection that it left.
    showSelection();
}

void KeynotesPalette::refreshKeeping(const TaggedIndex& key) {
    if (!databasePanel_)
        return;
    // Refreshes the panel alone, without building the tree as refreshTree does, and hands it the
    // key to keep.
    databasePanel_->refresh(key);
    databaseChanged();
}

void KeynotesPalette::saveExpansion() {
    if (databasePanel_)
        databasePanel_->saveExpansion();
}

bool KeynotesPalette::CollapseEditTab::handleAction(ActionEvent& event) {
    KeynotesPalette* palette = paletteOf(event);
    // A double click is taken as handled without a toggle.
    if (!palette || event.isDoubleClick())
        return true;
    palette->toggleSection(kEditTabItem, false);
    // isEditOpen now gives the state after the toggle. The preference has to be written before
    // syncEditState, which reads it.
    if (PalettePrefs* prefs = findPalettePrefs())
        prefs->isEditCollapsed = !palette->isEditOpen();
    palette->syncEditState();
    return true;
}

bool KeynotesPalette::CollapseContent::handleAction(ActionEvent& event) {
    KeynotesPalette* palette = paletteOf(event);
    if (!palette || event.isDoubleClick())
        return true;
    palette->toggleSection(kLabelTabItem, false);
    if (PalettePrefs* prefs = findPalettePrefs())
        prefs->isContentCollapsed = !palette->isContentOpen();
    return true;
}

// ---- LabelStyleMenu ----

void LabelStyleMenu::fill(const Guid& style) {
    Host& host = Host::instance();
    if (getCount() > 0)
        deleteItems(0, getCount());
    // values_ runs parallel to the menu's items, one entry per position, and styles_ maps a style
    // item's value to its key. Both are emptied with the items, as old positions would point to
    // wrong styles.
    values_.clear();
    styles_.clear();
    auto add = [&](std::int16_t value, int text) {
        appendItem(host.getResourceString(kMenuTexts, text));
        values_.push_back(value);
    };
    auto separator = [&] {
        insertSeparator(-1);
        // A separator takes a position too, so it needs an entry to keep values_ in step with the
        // items. The 0 is what valueAt also gives for a position out of range.
        values_.push_back(0);
    };
    add(kNewStyle, 1);
    add(kEditStyles, 2);
    separator();
    add(kApply, 3);
    add(kUpdate, 4);
    add(kCustom, 5);
    separator();
    // The custom item is the choice when the wanted style is not listed, for instance because it
    // is cut or was deleted.
    std::int16_t chosen = positionOf(kCustom);
    if (LabelStyleDatabase* database = findLabelStyles()) {
        for (const auto& [key, record] : *database) {
            if (!record || !key.isValid() || record->isCut())
                continue;
            // A style's value is its own position. Five fixed items and two separators fill
            // positions 0 to 6, so the first style gets 7, and its positive value marks it as a
            // style in publish.
            const auto position = std::int16_t(values_.size());
            appendItem(record->getRecordName());
            values_.push_back(position);
            styles_[position] = key;
            if (key == style)
                chosen = position;
        }
    }
    select(true, chosen);
    // Callers often pass prefs->labelStyle itself as style, so this write must stay behind the
    // loop that compares with it. For the custom item styleOf finds no entry, and the preference
    // becomes an empty key.
    if (PalettePrefs* prefs = findPalettePrefs())
        prefs->labelStyle = styleOf(values_[std::size_t(chosen)]);
    updateItems();
}

void LabelStyleMenu::updateItems() {
    String name;
    const std::int16_t selected = selectedIndex(0);
    // With nothing selected, or with an item that is no style, the key is empty and the name stays
    // empty too.
    const Guid style = selected >= 0 ? styleOf(valueAt(selected)) : Guid();
    if (LabelStyleDatabase* database = findLabelStyles(); database && style.isValid())
        if (const auto record = database->findRecord(style, true))
            name = record->getRecordName();
    Host& host = Host::instance();
    for (const auto& [value, text] : {std::pair<std::int16_t, int>{kApply, 3}, {kUpdate, 4}}) {
        // The text is fetched anew each time, because the replacement uses up the $1 and a later
        // style name would find no place in the old item text.
        String itemText = host.getResourceString(kMenuTexts, text);
        itemText.replaceAll(String("$1"), name);
        if (const std::int16_t position = positionOf(value); position >= 0)
            setText(itemText, position);
    }
    updateEnabling();
}

void LabelStyleMenu::updateEnabling() {
    // No selected label disables both items, one label enables both, and three labels leave apply
    // enabled but update disabled.
    const std::size_t count = selectedKeynoteLabels(Host::instance().getWindowDrawing()).size();
    if (const std::int16_t apply = positionOf(kApply); apply >= 0)
        enable(count >= 1, apply);
    if (const std::int16_t update = positionOf(kUpdate); update >= 0)
        enable(count == 1, update);
}

std::int16_t LabelStyleMenu::valueAt(std::int16_t position) const {
    return position >= 0 && std::size_t(position) < values_.size() ? values_[std::size_t(position)] : 0;
}

std::int16_t LabelStyleMenu::positionOf(std::int16_t value) const {
    for (std::size_t n = 0; n < values_.size(); ++n)
        if (values_[n] == value)
            return std::int16_t(n);
    return -1;
}

Guid LabelStyleMenu::styleOf(std::int16_t value) const {
    const auto found = styles_.find(value);
    return found == styles_.end() ? Guid() : found->second;
}

bool LabelStyleMenu::publish(Event& event) {
    // The base class handles the event first, and its result is returned on every path, whatever
    // the choice does here.
    const bool result = PopupMenu::publish(event);
    if (!dynamic_cast<ItemEvent*>(&event))
        return result;
    PalettePrefs* prefs = findPalettePrefs();
    LabelStyleDatabase* database = findLabelStyles();
    if (!prefs || !database)
        return result;
    // A style that no longer has a record is dropped before the choice is carried out, so no
    // action starts from a key without a style.
    if (prefs->labelStyle.isValid() && !database->findRecord(prefs->labelStyle, true))
        prefs->labelStyle = Guid();
    const std::int16_t value = valueAt(selectedIndex(0));
    switch (value) {
    case kNewStyle:
        newStyle();
        break;
    case kEditStyles:
        if (Addon* addon = Host::instance().addon) {
            Event styles(EventType(kCategory, kind::LabelStyles));
            addon->publish(styles);
        }
        // Looked up again, since handling the published event may have changed the project's
        // packages; the menu then selects the default style.
        if ((database = findLabelStyles()) != nullptr)
            fill(database->getDefaultKey());
        break;
    case kApply:
        applyStyle();
        break;
    case kUpdate:
        updateStyle();
        break;
    case kCustom:
        prefs->labelStyle = Guid();
        break;
    default:
        // A separator or a missing selection gives 0 and changes nothing; a positive value is a
        // listed style.
        if (value > 0)
            prefs->labelStyle = styleOf(value);
        break;
    }
    // An action refills the menu; a plain choice keeps the items and names the chosen style.
    if (value > 0 || value == kCustom)
        updateItems();
    return result;
}

void LabelStyleMenu::newStyle() {
    LabelStyleDatabase* database = findLabelStyles();
    PalettePrefs* prefs = findPalettePrefs();
    if (!database || !prefs)
        return;
    Host& host = Host::instance();
    // The filter refuses names already in use, so it needs the database the new style will go
    // into.
    NameFilter filter(database, prefs->labelStyle);
    NameRequest request(&filter, host.getResourceString(kTitles, kLabelStyleTitle),
                        host.getResourceString(kKeynoteTexts, kStyleNamePrompt), String());
    const String name = request.getName();
    if (request.isCancelled()) {
        // The menu still stands on the item that was picked; refilling puts it back on the style
        // in force.
        fill(prefs->labelStyle);
        return;
    }
    const Guid key = database->insertRecord(Guid(), name, Guid());
    if (const auto style = database->findRecord(key, false)) {
        const auto labels = selectedKeynoteLabels(host.getWindowDrawing());
        // The new style takes its settings from the first selected label, else from the style in
        // force, else it stays as inserted. prefs->labelStyle still names the former style here,
        // because it changes only with the fill at the end.
        if (!labels.empty()) {
            style->captureFrom(*labels.front());
        } else if (const auto current =
                       prefs->labelStyle.isValid() ? database->findRecord(prefs->labelStyle, true) : nullptr) {
            style->captureParameters(current->getParameters());
            style->setSymClr(current->isSymClr());
        }
    }
    // Lists the new style, selects it and stores it as the preference in one step.
    fill(key);
}

void LabelStyleMenu::applyStyle() {
    PalettePrefs* prefs = findPalettePrefs();
    if (!prefs)
        return;
    LabelStyleTransaction transaction(*prefs);
    Host::instance().runTransaction(transaction);
    // The menu is refilled whether or not the transaction ran, which moves it from the apply item
    // back to the style.
    fill(prefs->labelStyle);
}

void LabelStyleMenu::updateStyle() {
    PalettePrefs* prefs = findPalettePrefs();
    LabelStyleDatabase* database = findLabelStyles();
    if (!prefs || !database)
        return;
    if (const auto style = prefs->labelStyle.isValid() ? database->findRecord(prefs->labelStyle, true) : nullptr) {
        const auto labels = selectedKeynoteLabels(Host::instance().getWindowDrawing());
        // The menu enables this item for exactly one selected label; here the first is taken, and
        // without any the style stays as it is.
        if (!labels.empty())
            style->captureFrom(*labels.front());
    }
    fill(prefs->labelStyle);
}

bool NameFilter::check(const String& name, String& message) {
    if (!styles_)
        return true;
    for (const auto& [key, record] : *styles_) {
        // Cut styles are not skipped here as they are in the menu, so the name of a cut style
        // still counts as used. Without a database any name passes.
        if (record && record->getRecordName() == name) {
            message = frameworkTextWith(userdbtext::kList, userdbdialogtext::kNameUsed, name);
            return false;
        }
    }
    return true;
}

// ---- LabelStyleTransaction ----

LabelStyleTransaction::LabelStyleTransaction(PalettePrefs& prefs)
    : Transaction(Host::instance().getResourceString(kUndoNames, kApplyStyleUndo)), prefs_(prefs) {}

bool LabelStyleTransaction::canRun() {
    // Keeps the drawing and the style for run, which uses them unchecked and so depends on this
    // having returned true. The selection need only be non-empty; if it holds no keynote label,
    // run simply changes nothing.
    drawing_ = Host::instance().getWindowDrawing();
    LabelStyleDatabase* database = findLabelStyles();
    if (!drawing_ || !database || !prefs_.labelStyle.isValid())
        return false;
    style_ = database->findRecord(prefs_.labelStyle, true);
    const ElementLinkList* selection = drawing_->getSelection();
    return style_ && selection && !selection->empty();
}

std::int32_t LabelStyleTransaction::run() {
    for (const auto& label : selectedKeynoteLabels(drawing_)) {
        // A label that cannot be made editable is passed over and the others still get the style;
        // the result is 0 either way.
        if (!getEditManager().makeEditable(*label, true, true, true))
            continue;
        style_->applyTo(*label);
        // The labels are objects owned by the list of this loop, so the change is stored back into
        // the drawing before they are destroyed.
        drawing_->storeElement(*label);
    }
    return 0;
}

} // namespace keynotes
