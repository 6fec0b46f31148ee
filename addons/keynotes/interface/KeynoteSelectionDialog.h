#pragma once
// KeynoteSelectionDialog: the modal "Keynote Selection" dialog (layout 32517). It shows the project's
// current keynotes in a tree view, item 5 for one keynote or item 6 for several (the other hidden),
// narrowed by the search field, and fills the shared list with the chosen keys on OK: the first
// selected keynote, or every selected keynote in the view's order (groups have none). OK stays disabled
// until a keynote is selected. The dialog reads the project's keynote database and never changes it.
#include "data/KeynoteList.h"
#include "data/KeynoteTree.h"
#include "interface/KeynoteTreeView.h"

#include "interface/Controls.h"
#include "interface/Dialog.h"
#include "interface/ItemSubscriber.h"
#include "interface/RealText.h"
#include "interface/UserDataStringFilter.h"

#include <memory>

namespace keynotes {

class KeynoteSelectionDialog : public kestrova::Dialog {
public:
    static constexpr std::int16_t ResourceId = 32517;
    static constexpr std::int16_t OkItem = 1, CancelItem = 2, SearchIconItem = 3, SearchItem = 4;
    static constexpr std::int16_t SingleTreeItem = 5, MultipleTreeItem = 6;

    KeynoteSelectionDialog(std::shared_ptr<KeynoteList> result, bool singleSelection);
    ~KeynoteSelectionDialog() override;

    void onOpen() override;
    void onAccept(kestrova::ActionEvent& event) override;

    // Rebuilds the tree from the project's keynote database and shows what the search leaves, every
    // item expanded for one keynote; nothing is selected and OK is disabled afterwards.
    void fill();
    // Follows a change of the dialog's size: the buttons move, the view grows, the search field grows
    // and its icon moves along.
    void layout(const kestrova::ScreenPoint& change);

    KeynoteTreeView* getActiveView() const { return activeView_; }
    bool isSingleSelection() const { return singleSelection_; }

private:
    class SearchTextChanged : public kestrova::ItemSubscriber {
    public:
        bool handleItem(kestrova::ItemEvent& event) override;
    };
    class SelectionChange : public kestrova::ItemSubscriber {
    public:
        bool handleItem(kestrova::ItemEvent& event) override;
    };
    class ResizeDialog : public kestrova::ResizeSubscriber {
    public:
        bool handleResize(kestrova::ResizeEvent& event) override;
    };

    // OK is enabled exactly when the first selected item shows a keynote of the tree.
    void selectionChanged();

    SearchTextChanged searchTextChanged_;
    SelectionChange selectionChange_;
    ResizeDialog resizeDialog_;
    std::shared_ptr<KeynoteList> result_;
    std::unique_ptr<KeynoteTree> tree_;
    std::shared_ptr<kestrova::UserDataStringFilter> search_;
    // The controls; the panel owns them.
    kestrova::Button* okButton_ = nullptr;
    kestrova::Button* cancelButton_ = nullptr;
    kestrova::Icon* searchIcon_ = nullptr;
    kestrova::EditText* searchField_ = nullptr;
    KeynoteTreeView* singleView_ = nullptr;
    KeynoteTreeView* multipleView_ = nullptr;
    KeynoteTreeView* activeView_ = nullptr;
    bool singleSelection_;
};

} // namespace keynotes
