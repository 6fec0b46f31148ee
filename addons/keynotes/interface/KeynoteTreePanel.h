#pragma once
// KeynoteTreePanel: the tab page of a keynote tree with its search field, and the keynote edits every
// keynote page shares: a new keynote, deleting keynotes (a category with everything below it), deleting
// specifications and linked files, moving keynotes by drag and drop, and updating keynotes from their
// sources through the changes review. It holds no keynote data: every operation works on the databases
// and the tree of its dialog, a KeynoteTreeDialog, and does nothing in any other dialog or without the
// databases it needs. After every change of the keynote database it stores the expanded state of its
// items, rebuilds the dialog's tree and refills the view.
//
// The page resource places the tree view on item 1, the search field on item 2 and the search icon on
// item 3.
#include "interface/KeynoteTreeDialog.h"
#include "interface/KeynoteTreeView.h"

#include "interface/Controls.h"
#include "interface/DropSubscriber.h"
#include "interface/ItemSubscriber.h"
#include "interface/RealText.h"
#include "interface/TabControl.h"
#include "interface/UserDataStringFilter.h"

#include <memory>
#include <vector>

namespace keynotes {

class KeynoteTreePanel : public kestrova::TabPanel {
public:
    explicit KeynoteTreePanel(std::int16_t resourceId);
    ~KeynoteTreePanel() override;

    // Makes the controls: the view (keeping matching categories) with the filters of current keynotes
    // and of the search text, the search field and icon; fix point 1.
    void onOpen() override;
    // Drag and drop on, then the view filled.
    void onOpened() override;

    // Whether keynotes may be moved by dragging them.
    virtual bool allowsDrag() const { return true; }
    // The view grows by the change, the search field widens with it and the icon moves along.
    virtual void resize(std::int16_t dx, std::int16_t dy);
    // Refills the view selecting the keynote of key, and reports the selection to the dialog.
    virtual void refresh(const TaggedIndex& key);
    // Brings the selected specifications and linked files (all of them when nothing is selected) up to
    // date through their handlers, and takes the outcome over when the user accepts the review.
    virtual void updateFromSources();
    // The selection changed; nothing here.
    virtual void selectionChanged(const std::vector<long>&) {}
    // A keynote beside the selected one, a child of it or a custom keynote of its specification, as the
    // place of the selection says; it is selected.
    virtual void newKeynote();
    // Deletes the selected keynotes with everything below them (asking first with ask), after the
    // selected specifications and linked files.
    virtual void deleteKeynotes(bool ask);
    // Deletes the selected specifications with their keynotes and the keynotes of the selected linked
    // files, once the user confirms. False when the user declined.
    virtual bool deleteSpecifications();

    // The tree's vertices of the selected items, in selection order; groups and the root are skipped.
    std::vector<long> getSelectedVertices() const;
    // The keys of the selected items the tree holds a keynote for.
    std::vector<TaggedIndex> getSelectedKeynotes() const;
    // The selected specification roots, and the selected linked-file groups as keys of their Guids.
    std::vector<TaggedIndex> getSelectedSources() const;
    // Every shown keynote keeps its item's expanded state in its record; the groups in 'KTVP'.
    void saveExpansion();

    KeynoteTreeView* getTreeView() const { return view_; }
    const std::shared_ptr<kestrova::UserDataStringFilter>& getSearchFilter() const { return searchFilter_; }

    class SearchHandler : public kestrova::ItemSubscriber {
    public:
        bool handleItem(kestrova::ItemEvent& event) override;
    };
    class SelectionHandler : public kestrova::ItemSubscriber {
    public:
        bool handleItem(kestrova::ItemEvent& event) override;
    };
    // A drag over the view offers moving (effect 2); the drop moves the selected project keynotes.
    class DragNoteHandler : public kestrova::DropSubscriber {
    public:
        bool onDragOver(kestrova::DropEvent& event) override;
        bool onDrop(kestrova::DropEvent& event) override;
    };

protected:
    // The dialog, when the panel lies in a KeynoteTreeDialog.
    KeynoteTreeDialog* findDialog() const;
    // The search text taken, the view refilled without a selection.
    void search();
    // Moves the selected project keynotes as dropped on the target item; false when the drop is refused.
    bool dropOn(std::int32_t targetItem, std::int16_t relativePosition);
    // Rebuilds the dialog's tree from its keynote database (every source, sorted).
    void rebuildTree(KeynoteTreeDialog& dialog);

private:
    SearchHandler searchHandler_;
    SelectionHandler selectionHandler_;
    DragNoteHandler dragHandler_;
    KeynoteTreeView* view_ = nullptr; // the panel's control
    std::shared_ptr<kestrova::UserDataStringFilter> searchFilter_;
    kestrova::EditText* searchField_ = nullptr;
    kestrova::Icon* searchIcon_ = nullptr;
};

} // namespace keynotes
