#pragma once
// The notes tab of the Schedule Notes Manager (page 32530): the live notes and categories of the
// dialog's copy, grouped under their categories and narrowed by a search text. The architect makes notes
// and categories, edits the text of the first selected one, deletes them (a category with all its notes),
// opens and closes categories with a click in the icon column, moves notes between categories by dragging
// and starts the import and export of notes files.
#include "tools/ScheduleNotesListView.h"

#include "interface/CheckboxControl.h"
#include "interface/Controls.h"
#include "interface/DropSubscriber.h"
#include "interface/ItemSubscriber.h"
#include "interface/RealText.h"
#include "interface/Rolldown.h"
#include "interface/TabControl.h"
#include "interface/UserDataStringFilter.h"

#include <cstdint>
#include <memory>

namespace joinery {

class ScheduleNotesDialog;

class NotesPanel : public kestrova::TabPanel {
public:
    static constexpr std::int16_t PageId = 32530;
    static constexpr std::int16_t SearchItem = 1, SearchIconItem = 2, ListItem = 3, TextItem = 4, NewNoteItem = 5,
                                  NewCategoryItem = 6, DeleteItem = 7, RestingItem = 8, ImportItem = 9, ExportItem = 10,
                                  SeparatorItem = 11;
    static constexpr std::int16_t SearchIcon = 32641, ImportIcon = 32644, ExportIcon = 32645;

    NotesPanel();
    ~NotesPanel() override;

    void onOpen() override;
    void onOpened() override { enableDragAndDrop(); }

    // The live notes and categories of the dialog's copy, refilled in display order.
    void reload();
    // Delete and the text enabled exactly with a selected row; the text shows the first selected name.
    void updateState();
    // The key of each selected row, in row order.
    void getSelection(ScheduleNoteList& out) const;
    void layout(const kestrova::ScreenPoint& change);

    ScheduleNotesListView* getList() const { return list_; }

private:
    class SearchHandler : public kestrova::ItemSubscriber {
    public:
        bool handleItem(kestrova::ItemEvent& event) override;
    };
    class NewNoteHandler : public kestrova::ActionSubscriber {
    public:
        bool handleAction(kestrova::ActionEvent& event) override;
    };
    class NewCategoryHandler : public kestrova::ActionSubscriber {
    public:
        bool handleAction(kestrova::ActionEvent& event) override;
    };
    class DeleteHandler : public kestrova::ActionSubscriber {
    public:
        bool handleAction(kestrova::ActionEvent& event) override;
    };
    // The import and export buttons, a radio group whose hidden member 0 is checked again after each.
    class ActionHandler : public kestrova::ItemSubscriber {
    public:
        bool handleItem(kestrova::ItemEvent& event) override;
    };
    class EditHandler : public kestrova::ItemSubscriber {
    public:
        bool handleItem(kestrova::ItemEvent& event) override;
    };
    class SelectionChange : public kestrova::ItemSubscriber {
    public:
        bool handleItem(kestrova::ItemEvent& event) override;
    };
    class ListClickHandler : public kestrova::ActionSubscriber {
    public:
        bool handleAction(kestrova::ActionEvent& event) override;
    };
    class DragHandler : public kestrova::DropSubscriber {
    public:
        bool onDragStart(kestrova::DropEvent& event) override;
        bool onDragOver(kestrova::DropEvent& event) override;
        bool onDrop(kestrova::DropEvent& event) override;

    private:
        ScheduleNoteList dragged_;
    };

    ScheduleNotesDialog* dialog() const;
    // A new record of the type, listed and selected.
    void insertEntry(const char* typeName, const Guid& category);
    void drop(const ScheduleNoteList& dragged, std::int32_t row, std::int16_t relation);

    std::shared_ptr<kestrova::UserDataStringFilter> search_;
    ScheduleNoteList entries_;
    PresetDatabase* database_ = nullptr;
    SearchHandler searchHandler_;
    NewNoteHandler newNoteHandler_;
    NewCategoryHandler newCategoryHandler_;
    DeleteHandler deleteHandler_;
    ActionHandler actionHandler_;
    EditHandler editHandler_;
    SelectionChange selectionChange_;
    ListClickHandler listClickHandler_;
    DragHandler dragHandler_;
    // The controls; the panel owns them.
    kestrova::EditText* searchField_ = nullptr;
    kestrova::Icon* searchIcon_ = nullptr;
    ScheduleNotesListView* list_ = nullptr;
    kestrova::MultilineEditText* textField_ = nullptr;
    kestrova::Button* newNoteButton_ = nullptr;
    kestrova::Button* newCategoryButton_ = nullptr;
    kestrova::Button* deleteButton_ = nullptr;
    kestrova::RadioControl* fileButtons_ = nullptr;
    kestrova::Separator* separator_ = nullptr;
};

} // namespace joinery
