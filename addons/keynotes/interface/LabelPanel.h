#pragma once
// LabelPanel: the palette's label tab (page 32512), the keynote keys of a label in a two-column list (the
// attribute icon, the keynote) with buttons that add the tree's keynotes, remove, hide or show keys, and
// sort or reorder them. With "Live edit" on, the list is the label of the first selected element and
// every change is written at once to the labels of the selected elements ("Add Vurovuza"); with it off,
// the list is a scratch list kept in the user's 'KNPP', and a second group of buttons appends its keys
// to the selected labels, removes them, copies the whole list or takes the selected labels' keys.
//
// Labels that live editing leaves without a shown key stay until the selection changes; they are then
// deleted in their own undo step ("Delete Empty Label"). Inside a host callback, where no undo step may
// start, the deletion goes to the add-on's own deferred command 'DELE', which the host calls from its
// event loop right after the callback.
#include "data/KeynoteList.h"

#include "Src/Environment/Commands/DeferredCommand.h"
#include "interface/CheckboxControl.h"
#include "interface/DropSubscriber.h"
#include "interface/ItemSubscriber.h"
#include "interface/TabControl.h"
#include "model/ElementLinkList.h"
#include "presets/Transaction.h"
#include "presets/UserDataListView.h"

namespace kestrova {
class Drawing;
class Element;
} // namespace kestrova

namespace keynotes {

class KeynotesPalette;

class LabelPanel : public kestrova::TabPanel {
public:
    static constexpr std::int16_t PageId = 32512;
    // The values of the two groups' buttons; 0 is each group's hidden resting button.
    enum LabelButton : std::int16_t { AddKeys = 1, RemoveKeys = 2, ToggleKeys = 3 };
    enum SelectionButton : std::int16_t {
        AppendToLabels = 1,
        RemoveFromLabels = 2,
        GetFromLabels = 3,
        CopyToLabels = 4
    };
    static constexpr int ShownIcon = 32535;
    static constexpr int HiddenIcon = 32536;

    // The keys of a label: the attribute icon (column 0, 20 wide) and the keynote's display text (column 1,
    // the rest of the width). A hidden key's row is greyed, a marked key's row italic, a cut key's red.
    class NotesListView : public kestrova::UserDataListView<KeynoteList> {
    public:
        explicit NotesListView(const kestrova::ControlLink& link);
        NotesListView(const NotesListView&) = default;
        kestrova::DialogControl* clone() const override { return new NotesListView(*this); }
        std::int16_t insertRow(const KeynotePair& pair, std::size_t position) override;
        // The element whose attributes give the attribute keys' icons while the view fills; null for none.
        void setAttributeSource(const kestrova::Element* element) { attributeSource_ = element; }

    private:
        const kestrova::Element* attributeSource_ = nullptr; // not owned
    };

    LabelPanel();
    ~LabelPanel() override;

    // The list view, both groups, the sort and live-edit boxes and their handlers; drag and drop on.
    void onOpen() override;
    // The live-edit state, then the buttons with no keynote.
    void onOpened() override;
    // The shown element is forgotten and no longer observed unless it is labelled; the emptied labels are
    // dropped (a closed tab keeps no list).
    void onClosed() override;

    // Checks "Live edit" from 'KNPP'; live: the list from the selection; otherwise the scratch list.
    void applyLiveEditState();
    // Deletes the labels earlier edits left empty, then (live, with a current drawing) takes the label of
    // the first selected element when that element is not the shown one. True when the shown element
    // changed.
    bool reloadFromSelection();
    // After a database change: the list taken again, the selected rows' keys selected again.
    void reload();
    // The buttons for the keynote chosen in the palette's tree (a null entry for none).
    void updateButtons(const KeynotePair& entry);
    // The list widens by the change; group 1 and both boxes move right, group 2 stays.
    void followWidth(std::int16_t change);
    // With selectedOnly, the selected rows' keys in row order (none selected: the whole list with
    // allWhenNone, else nothing, and false); without, the whole list, true when it is not empty.
    bool getRowKeys(KeynoteList& out, bool selectedOnly, bool allWhenNone) const;

    const KeynoteList& getKeys() const { return keys_; }
    kestrova::ElementLinkList& getEmptiedLabels() { return emptied_; }
    const kestrova::ElementLink& getShownElement() const { return shown_; }
    NotesListView* getListView() const { return list_; }

    class ListSelectionHandler : public kestrova::ItemSubscriber {
    public:
        bool handleItem(kestrova::ItemEvent& event) override;
    };
    class ListClickHandler : public kestrova::ActionSubscriber {
    public:
        bool handleAction(kestrova::ActionEvent& event) override;
    };
    class KeynoteActionHandler : public kestrova::ItemSubscriber {
    public:
        bool handleItem(kestrova::ItemEvent& event) override;
    };
    class SelectionActionHandler : public kestrova::ItemSubscriber {
    public:
        bool handleItem(kestrova::ItemEvent& event) override;
    };
    class LiveEditHandler : public kestrova::ItemSubscriber {
    public:
        bool handleItem(kestrova::ItemEvent& event) override;
    };
    class SortEditHandler : public kestrova::ItemSubscriber {
    public:
        bool handleItem(kestrova::ItemEvent& event) override;
    };
    // Reorders the list by dragging rows; refused while the list is sorted.
    class SortHandler : public kestrova::DropSubscriber {
    public:
        bool onDragStart(kestrova::DropEvent& event) override;
        bool onDragOver(kestrova::DropEvent& event) override;
        bool onDrop(kestrova::DropEvent& event) override;

    private:
        KeynoteList dragged_;
    };

private:
    KeynotesPalette* palette() const;
    bool isLive() const;
    // The list view refilled from the keys, the attribute icons from the shown element.
    void fillList();
    // Selects the rows of the keys.
    void reselectRows(const KeynoteList& keys);
    // The scratch list stored in 'KNPP' (not live).
    void storeContent();
    // Applies the keys to the selected elements' labels in the mode (ApplyKeynotesTransaction).
    void apply(const KeynoteList& keys, int mode);
    void addSelected();
    void removeSelected();
    void toggleVisibility();
    void appendToLabels();
    void removeFromLabels();
    void getFromLabels();
    void copyToLabels();
    void sortChanged();
    void dropKeys(const KeynoteList& dragged, std::int16_t row);
    static void rest(kestrova::RadioControl* group, std::int16_t count);

    ListSelectionHandler listSelection_;
    ListClickHandler listClick_;
    KeynoteActionHandler keynoteAction_;
    SelectionActionHandler selectionAction_;
    LiveEditHandler liveEdit_;
    SortEditHandler sortEdit_;
    SortHandler sort_;
    KeynoteList keys_;
    kestrova::ElementLinkList emptied_;
    kestrova::ElementLink shown_;
    NotesListView* list_ = nullptr;
    kestrova::RadioControl* labelButtons_ = nullptr;
    kestrova::RadioControl* selectionButtons_ = nullptr;
    kestrova::CheckboxControl* sortBox_ = nullptr;
    kestrova::CheckboxControl* liveBox_ = nullptr;
};

// Writes keys to the labels of the drawing's selected elements, each label once per run, in one undo step
// "Add Vurovuza". Modes: 0 add, 1 remove, 2 show, 3 hide, 4 replace. A label left without a shown key
// joins the emptied labels.
class ApplyKeynotesTransaction : public kestrova::Transaction {
public:
    ApplyKeynotesTransaction(const KeynoteList& keys, int mode, kestrova::Drawing* drawing,
                             kestrova::ElementLinkList* emptied);
    bool canRun() override { return drawing_ != nullptr; }
    std::int32_t run() override;
    // Back to the drawing that was current when the step began.
    void finish(bool success) override;

private:
    const KeynoteList& keys_;
    int mode_;
    kestrova::Drawing* drawing_;
    kestrova::ElementLinkList* emptied_; // not owned; may be null
};

// Deletes the labels of the emptied list that still show no key, in one undo step "Delete Empty Label".
// The sweep walks the list from a cursor that carries from canRun to run; every element it handles, and
// every one that cannot be read, leaves the list.
class DeleteEmptiesTransaction : public kestrova::Transaction {
public:
    explicit DeleteEmptiesTransaction(kestrova::ElementLinkList& emptied);
    // True when a listed element's label shows no key.
    bool canRun() override;
    std::int32_t run() override;
    // After a success the drawing is made current again.
    void finish(bool success) override;

private:
    // Check only: true at the first label without a shown key. Otherwise deletes each such label.
    bool sweep(bool remove);

    kestrova::ElementLinkList& emptied_;
    std::size_t cursor_ = 0;
    kestrova::Drawing* drawing_ = nullptr;
};

// The add-on's own command 'DELE' version 1: deletes the open palette's emptied labels when the deletion
// was asked for inside a host callback. A palette closed by then deletes nothing.
class DeleteEmptiesCommand : public kestrova::DeferredCommand {
public:
    DeleteEmptiesCommand();
    // The command is posted through deleteEmptyLabels only: an event of its kind forwards nothing.
    bool handleEvent(kestrova::Event&) override { return false; }

protected:
    void perform() override;
};

// Runs an ApplyKeynotesTransaction.
void runApplyKeynotes(const KeynoteList& keys, int mode, kestrova::Drawing* drawing,
                      kestrova::ElementLinkList* emptied);
// Runs a DeleteEmptiesTransaction over the list, or inside a host notification (a project notification,
// an element batch or the selection callback) posts the add-on's 'DELE' instead. Nothing for an empty list.
void deleteEmptyLabels(kestrova::ElementLinkList& emptied);
// Turns the host's observation of the element off unless the element has a keynote label.
void releaseObservation(const kestrova::ElementLink& link, kestrova::Drawing* drawing);

} // namespace keynotes
