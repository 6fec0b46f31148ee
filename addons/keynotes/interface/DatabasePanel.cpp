/*
 * Runs the keynote tree page of the palette, with a row of action buttons and a checkbox that
 * limits the tree to recent keynotes. The buttons are one radio group whose Resting value is
 * checked again after each action, so they behave like push buttons. Selection changes lead to
 * updateButtons, which decides whether New and Delete are available. A double click places the
 * selected keynotes as a label and then tells the palette that the database has changed.
 */
#include "interface/DatabasePanel.h"

#include "data/KeynoteEvents.h"
#include "data/KeynotePrefs.h"
#include "interface/KeynotesPalette.h"
#include "interface/LabelPlacement.h"

#include "Src/Environment/Addon.h"
#include "Src/Environment/Host.h"
#include "interface/Image.h"
#include "shipping/PackageSupport.h"

#include <algorithm>

namespace keynotes {

using namespace kestrova;

namespace {

// The button with value v is control kRestingItem + v, so values 1 to 5 are controls 6 to 10.
constexpr std::int16_t kRecentItem = 4;
constexpr std::int16_t kRestingItem = 5;
constexpr std::int16_t kButtonCount = 5;
// The icons of the buttons of values 1 to 5.
constexpr int kButtonIcons[kButtonCount] = {32528, 32529, 32502, 32505, 32504};

DatabasePanel* panelOf(InterfaceEvent& event) {
    return dynamic_cast<DatabasePanel*>(event.getPanel());
}

// Null when the panel's parent is not a palette; the handlers that need the palette then do
// nothing.
KeynotesPalette* paletteOf(const DatabasePanel& panel) {
    return dynamic_cast<KeynotesPalette*>(panel.getParent());
}

// Hands the command to whoever listens for the add-on's events, and does nothing when no add-on is
// set.
void publishCommand(std::uint32_t command) {
    if (Addon* addon = Host::instance().addon) {
        Event event(EventType(kCategory, command));
        addon->publish(event);
    }
}

} // namespace

// The checkbox is read at each call, so switching it needs no new filter, only a refresh of the
// tree. Whatever cannot be judged passes: without the project's preferences, or for an entry
// without a record, the tree shows everything.
bool RecentFilter::accept(const KeynotePair& candidate, const KeynotePair&) const {
    if (!recent_ || !recent_->isSelected(0))
        return true;
    const auto* prefs = dynamic_cast<const DatabasePrefs*>(findProjectPackage(DatabasePrefs::kCode));
    if (!prefs || !candidate.second)
        return true;
    const KeynoteList& recent = prefs->recentKeynotes;
    return std::any_of(recent.begin(), recent.end(), [&](const TaggedIndex& key) { return key == candidate.first; });
}

DatabasePanel::DatabasePanel() : KeynoteTreePanel(PageId) {}

DatabasePanel::~DatabasePanel() = default;

void DatabasePanel::onOpen() {
    KeynoteTreePanel::onOpen();
    recent_ = new CheckboxControl(ControlLink(kRecentItem, this));
    // The group has one value more than there are buttons, for the resting state that none of them
    // shows.
    buttons_ = new RadioControl(ControlLink(kRestingItem, this), kButtonCount + 1, 1);
    for (std::int16_t value = 1; value <= kButtonCount; ++value)
        buttons_->bindItem(std::int16_t(kRestingItem + value), value);
    getTreeView()->addFilter(std::make_shared<RecentFilter>(recent_));
    getTreeView()->subscribe(&treeClickHandler_);
    buttons_->subscribe(&actionHandler_);
    recent_->subscribe(&recentCheck_);
}

void DatabasePanel::onOpened() {
    // Value 0 has no visible button. The images are indexed from 0 and the values from 1, so value
    // 3 takes the third icon, 32502.
    buttons_->show(false, 0);
    for (std::int16_t value = 1; value <= kButtonCount; ++value)
        buttons_->setImage(Image(kButtonIcons[value - 1]), value);
    recent_->setChecked(false);
    buttons_->check(true, Resting);
    KeynoteTreePanel::onOpened();
    // Comes last because updateButtons needs the open page and its selection to decide what to
    // enable.
    updateButtons();
}

// The checkbox and the buttons follow the right edge only, so a change in height alone is left to
// the tree page.
void DatabasePanel::resize(std::int16_t dx, std::int16_t dy) {
    KeynoteTreePanel::resize(dx, dy);
    if (dx == 0)
        return;
    const ScreenPoint right(dx, 0);
    if (recent_)
        recent_->moveBy(right);
    if (buttons_)
        for (std::int16_t value = 1; value <= kButtonCount; ++value)
            buttons_->moveBy(right, value);
}

void DatabasePanel::selectionChanged(const std::vector<long>&) {
    updateButtons();
}

// New depends on editOpen_ alone. Delete also needs a selected source or at least one editable
// keynote among those selected, so a mixed selection with a single editable keynote enables it.
// The other buttons are not changed here.
void DatabasePanel::updateButtons() {
    if (!buttons_ || !isOpen())
        return;
    bool deletable = false;
    if (editOpen_) {
        deletable = !getSelectedSources().empty();
        if (!deletable) {
            KeynoteTreeDialog* dialog = findDialog();
            KeynoteDatabase* database = dialog ? dialog->getKeynoteDatabase() : nullptr;
            for (const TaggedIndex& key : getSelectedKeynotes()) {
                const auto record = database ? database->findRecord(key, false) : nullptr;
                if (record && record->isEditable()) {
                    deletable = true;
                    break;
                }
            }
        }
    }
    buttons_->enable(editOpen_, NewKeynote);
    buttons_->enable(editOpen_ && deletable, Delete);
}

// Selects one keynote and opens the branches above it. The old selection is dropped first, so a
// key that is not in the tree leaves nothing selected.
void DatabasePanel::revealKeynote(const TaggedIndex& key) {
    KeynoteTreeView* view = getTreeView();
    if (!view)
        return;
    view->deselectAll();
    auto item = view->selectByGuid(key, TaggedIndex());
    if (item.atEnd())
        return;
    // Walks from the item up to the root, since one closed ancestor is enough to hide it. The item
    // is then selected again with its branch open.
    for (auto parent = item->getParent(); !parent.atEnd(); parent = parent->getParent())
        parent->expand(true);
    view->selectItem(item);
}

// A step-by-step search: the caller keeps the position and calls again until it gets false. Rows
// without a valid key or without a record are passed over. At the end the entry is cleared, but
// without a database or a view neither the entry nor the position is changed.
bool DatabasePanel::nextSelectedEntry(KeynoteTreeView::iterator& position, KeynotePair& entry) {
    KeynoteTreeDialog* dialog = findDialog();
    KeynoteDatabase* database = dialog ? dialog->getKeynoteDatabase() : nullptr;
    KeynoteTreeView* view = getTreeView();
    if (!database || !view)
        return false;
    for (; !position.atEnd(); ++position) {
        const TaggedIndex key = view->getKey(position);
        if (!key.isValid())
            continue;
        if (auto record = database->findRecord(key, false)) {
            entry = KeynotePair(key, record);
            // Moves past the entry just found, or the next call would return the same one again.
            ++position;
            return true;
        }
    }
    entry = KeynotePair();
    return false;
}

bool DatabasePanel::ActionHandler::handleItem(ItemEvent& event) {
    DatabasePanel* panel = panelOf(event);
    if (!panel || !panel->buttons_ || !paletteOf(*panel))
        return true;
    const std::int16_t value = std::int16_t(panel->buttons_->getSelected());
    switch (value) {
    case NewKeynote:
        panel->newKeynote();
        break;
    case Delete:
        panel->deleteKeynotes(true);
        break;
    case Auditor:
        publishCommand(kind::AuditLabels);
        break;
    case Manager:
        publishCommand(kind::Manager);
        break;
    case Update:
        panel->updateFromSources();
        break;
    default:
        break;
    }
    // The panel may have been closed by the action (a project closed by a command).
    if (panel->isOpen() && panel->buttons_) {
        // Clears the pressed button and returns the group to rest, ready for the next click.
        for (std::int16_t other = 1; other <= kButtonCount; ++other)
            panel->buttons_->check(false, other);
        panel->buttons_->check(true, Resting);
    }
    return true;
}

// The first selected keynote is passed to the refresh, or the null key when nothing is selected.
bool DatabasePanel::RecentCheck::handleItem(ItemEvent& event) {
    DatabasePanel* panel = panelOf(event);
    if (!panel)
        return true;
    const std::vector<TaggedIndex> selected = panel->getSelectedKeynotes();
    panel->refresh(selected.empty() ? TaggedIndex() : selected.front());
    return true;
}

// The clicked row only decides whether the double click counts; what gets placed is the whole
// selection of keynotes.
bool DatabasePanel::TreeClickHandler::handleAction(ActionEvent& event) {
    if (!event.isDoubleClick())
        return true;
    DatabasePanel* panel = panelOf(event);
    KeynotesPalette* palette = panel ? paletteOf(*panel) : nullptr;
    KeynoteTreeView* view = panel ? panel->getTreeView() : nullptr;
    if (!palette || !view)
        return true;
    // The value goes through 32 unsigned bits before it is widened, so -1 becomes 4294967295 and
    // not a number with all 64 bits set. A row without a valid key places nothing.
    if (!view->findRowGuid(std::uint64_t(std::uint32_t(event.getValue()))).isValid())
        return true;
    KeynoteList keys;
    for (const TaggedIndex& key : panel->getSelectedKeynotes())
        keys.push_back(key);
    LabelAttachment attachment(keys);
    placeKeynotes(palette, attachment, nullptr, 0);
    palette->databaseChanged();
    return true;
}

} // namespace keynotes
