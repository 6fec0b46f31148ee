#pragma once
// The sets tab of the Schedule Notes Manager (page 32531): the live sets of the dialog's copy, sorted by
// name and renamed in place, and below them the notes of the selected set grouped under their categories
// in the set's own order. The architect makes sets (a copy of the selected one), deletes them, adds the
// notes selected in the notes tab, removes notes (a category row stands for all its notes of the set) and
// reorders them by dragging.
#include "tools/ScheduleNotesListView.h"

#include "interface/Controls.h"
#include "interface/DropSubscriber.h"
#include "interface/ItemSubscriber.h"
#include "interface/RealText.h"
#include "interface/Rolldown.h"
#include "interface/TabControl.h"

#include <cstdint>

namespace joinery {

class ScheduleNotesDialog;

class SetsPanel : public kestrova::TabPanel {
public:
    static constexpr std::int16_t PageId = 32531;
    static constexpr std::int16_t NameItem = 1, SetsItem = 2, NewItem = 3, DeleteItem = 4, CaptionItem = 5,
                                  InsertItem = 6, RemoveItem = 7, SetNotesItem = 8, SeparatorItem = 9;

    // A set's notes: the set's own order within each group, the element note icon.
    class SetNotesListView : public ScheduleNotesListView {
    public:
        using ScheduleNotesListView::ScheduleNotesListView;
        bool isSortedByName() const override { return false; }
        std::int16_t getNoteIcon() const override { return ElementNoteIcon; }
        kestrova::DialogControl* clone() const override { return new SetNotesListView(*this); }
    };

    SetsPanel();
    ~SetsPanel() override;

    void onOpen() override;
    void onOpened() override { enableDragAndDrop(); }

    // The live sets of the dialog's copy, the selected one kept, then its notes.
    void reload();
    // The selected set's live notes, the selected one kept.
    void reloadSetNotes();
    void updateButtons();
    // The set of the first selected set row; null without one.
    ScheduleNoteSet* getSelectedSet() const;
    void layout(const kestrova::ScreenPoint& change);

private:
    class SelectionChange : public kestrova::ItemSubscriber {
    public:
        bool handleItem(kestrova::ItemEvent& event) override;
    };
    class NewSet : public kestrova::ActionSubscriber {
    public:
        bool handleAction(kestrova::ActionEvent& event) override;
    };
    class DeleteSet : public kestrova::ActionSubscriber {
    public:
        bool handleAction(kestrova::ActionEvent& event) override;
    };
    class NameEdit : public kestrova::ItemSubscriber {
    public:
        bool handleItem(kestrova::ItemEvent& event) override;
    };
    class InsertNote : public kestrova::ActionSubscriber {
    public:
        bool handleAction(kestrova::ActionEvent& event) override;
    };
    class RemoveNote : public kestrova::ActionSubscriber {
    public:
        bool handleAction(kestrova::ActionEvent& event) override;
    };
    class ListClickHandler : public kestrova::ActionSubscriber {
    public:
        bool handleAction(kestrova::ActionEvent& event) override;
    };
    class SortHandler : public kestrova::DropSubscriber {
    public:
        bool onDragStart(kestrova::DropEvent& event) override;
        bool onDragOver(kestrova::DropEvent& event) override;
        bool onDrop(kestrova::DropEvent& event) override;

    private:
        ScheduleNoteList dragged_;
    };

    ScheduleNotesDialog* dialog() const;
    // The key of each selected row of the list, in row order.
    static void selectedKeys(const ScheduleNotesListView& list, ScheduleNoteList& out);
    void rename(const kestrova::String& typed);
    void drop(const ScheduleNoteList& dragged, std::int32_t row, std::int16_t relation);

    ScheduleNoteList sets_;
    ScheduleNoteList setNotes_;
    PresetDatabase* database_ = nullptr;
    SelectionChange selectionChange_;
    NewSet newSet_;
    DeleteSet deleteSet_;
    NameEdit nameEdit_;
    InsertNote insertNote_;
    RemoveNote removeNote_;
    ListClickHandler listClickHandler_;
    SortHandler sortHandler_;
    // The controls; the panel owns them.
    kestrova::EditText* nameField_ = nullptr;
    ScheduleNotesListView* setsList_ = nullptr;
    kestrova::Button* newButton_ = nullptr;
    kestrova::Button* deleteButton_ = nullptr;
    kestrova::StaticText* caption_ = nullptr;
    kestrova::Button* insertButton_ = nullptr;
    kestrova::Button* removeButton_ = nullptr;
    SetNotesListView* setNotesList_ = nullptr;
    kestrova::Separator* separator_ = nullptr;
};

} // namespace joinery
