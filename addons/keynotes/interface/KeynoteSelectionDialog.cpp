/*
 * Runs the keynote chooser. onOpen creates both tree views but filters, fills and listens to only
 * the one that suits the selection mode. Typing in the search field runs fill, which rebuilds the
 * tree and shows the matching items; a selection change decides whether OK is enabled. The chosen
 * keys are written only in onAccept, into the list shared with the caller, so a cancelled dialog
 * leaves that list as it was.
 */
#include "interface/KeynoteSelectionDialog.h"

#include "data/KeynoteDatabase.h"
#include "interface/Image.h"
#include "interface/InterfaceEvent.h"
#include "interface/KeynoteTreeFilter.h"

#include <boost/make_shared.hpp>

namespace keynotes {

using namespace kestrova;

// The caller keeps its own reference to result, which must not be null because onAccept appends to
// it unchecked.
KeynoteSelectionDialog::KeynoteSelectionDialog(std::shared_ptr<KeynoteList> result, bool singleSelection)
    : Dialog(ResourceId, true), result_(std::move(result)), tree_(std::make_unique<KeynoteTree>()),
      search_(std::make_shared<UserDataStringFilter>()), singleSelection_(singleSelection) {}

KeynoteSelectionDialog::~KeynoteSelectionDialog() = default;

void KeynoteSelectionDialog::onOpen() {
    setMinSize(ScreenPoint(302, 448), 0);
    okButton_ = new Button(ControlLink(OkItem, this));
    cancelButton_ = new Button(ControlLink(CancelItem, this));
    searchIcon_ = new Icon(ControlLink(SearchIconItem, this));
    searchField_ = new EditText(ControlLink(SearchItem, this));
    singleView_ = new KeynoteTreeView(ControlLink(SingleTreeItem, this), true);
    multipleView_ = new KeynoteTreeView(ControlLink(MultipleTreeItem, this), true);
    // Must be set before the filters, the subscriptions, layout and fill, which all work on the
    // active view.
    activeView_ = singleSelection_ ? singleView_ : multipleView_;
    (singleSelection_ ? multipleView_ : singleView_)->show(false);
    searchIcon_->setImage(Image(KeynoteTreeView::SearchIcon));

    search_->setMode(UserDataStringFilter::Contains);
    search_->setCaseSensitive(false);
    activeView_->addFilter(std::make_shared<UserDataStatusFilter<KeynoteTree>>(nullptr, 1));
    // The filter shares search_, so the text that fill sets later takes effect without adding the
    // filter again.
    activeView_->addFilter(std::make_shared<KeynoteTreeFilter>(search_));

    subscribe(&resizeDialog_);
    searchField_->subscribe(&searchTextChanged_);
    activeView_->subscribe(&selectionChange_);
    layout(ScreenPoint(0, 0));
    // Comes last, because it reads the search field and relies on the filters being in place.
    fill();
}

void KeynoteSelectionDialog::fill() {
    if (KeynoteDatabase* keynotes = findProjectKeynotes())
        tree_->build(*keynotes, DatabaseSource::defaultSource, true);
    else
        tree_->clear();
    // Set before the view is filled, since the filter tests the items against this text.
    search_->setText(searchField_->getItemText());
    activeView_->fill(*tree_, nullptr, TaggedIndex(), activeView_->end());
    if (singleSelection_)
        activeView_->expandAll(activeView_->end());
    okButton_->enable(false);
}

// Takes a change, not a size: for (50, 30) the buttons move by both values and the view grows by
// both, while the search row follows only the 50, its field growing and its icon moving.
void KeynoteSelectionDialog::layout(const ScreenPoint& change) {
    okButton_->moveBy(change);
    cancelButton_->moveBy(change);
    activeView_->grow(change);
    searchIcon_->moveBy(ScreenPoint(change.x, 0));
    searchField_->grow(ScreenPoint(change.x, 0));
}

void KeynoteSelectionDialog::selectionChanged() {
    const TaggedIndex key = activeView_->getSelectedKey(activeView_->end());
    // A valid key alone is not enough; it must also belong to the tree as last built.
    okButton_->enable(key.isValid() && tree_->findVertex(key) != -1);
}

void KeynoteSelectionDialog::onAccept(ActionEvent&) {
    if (singleSelection_) {
        const TaggedIndex key = activeView_->getSelectedKey(activeView_->end());
        if (key.isValid())
            result_->push_back(key);
        return;
    }
    // Items without a valid key, such as groups, are passed over, so the list may end up shorter
    // than the selection.
    for (auto item = activeView_->begin(2); !item.atEnd(); ++item) {
        const TaggedIndex key = activeView_->getKey(item);
        if (key.isValid())
            result_->push_back(key);
    }
}

bool KeynoteSelectionDialog::SearchTextChanged::handleItem(ItemEvent& event) {
    auto* dialog = dynamic_cast<KeynoteSelectionDialog*>(event.getPanel());
    if (!dialog)
        return false;
    // The view is redrawn after the refill so that it shows the new matches.
    dialog->fill();
    dialog->activeView_->redraw();
    return true;
}

bool KeynoteSelectionDialog::SelectionChange::handleItem(ItemEvent& event) {
    auto* dialog = dynamic_cast<KeynoteSelectionDialog*>(event.getPanel());
    if (!dialog)
        return false;
    dialog->selectionChanged();
    return true;
}

bool KeynoteSelectionDialog::ResizeDialog::handleResize(ResizeEvent& event) {
    auto* dialog = dynamic_cast<KeynoteSelectionDialog*>(event.getPanel());
    if (!dialog)
        return false;
    // Events with another code or with no change in size are consumed without a new layout.
    if (event.code == 1 && (event.horizontalChange != 0 || event.verticalChange != 0))
        dialog->layout(ScreenPoint(event.horizontalChange, event.verticalChange));
    return true;
}

} // namespace keynotes
