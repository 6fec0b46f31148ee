#pragma once
// The "Kestrova Schedule Notes" page of the door or window settings dialog (page 32522): the notes and
// sets attached to the tool's default, kept as the "joineryNotes" block of the add-on's data of it. The
// architect adds notes through the notes selection, removes them, orders them by dragging and types a
// custom note; every change reaches the tool's block at once. The page works on a copy of the project's
// preset database, which becomes the project's when the dialog is accepted. With an empty block the page
// takes the notes of the selected doors or windows, and the last selected one becomes the tool's element.
#include "data/JoineryNotes.h"
#include "tools/ScheduleNotesListView.h"

#include "interface/Controls.h"
#include "interface/DropSubscriber.h"
#include "interface/ElementSettingsPanel.h"
#include "interface/ItemSubscriber.h"

#include <cstdint>
#include <memory>

namespace joinery {

class JoineryNotesPanel : public kestrova::ElementSettingsPanel {
public:
    static constexpr std::int16_t PageId = 32522, TitleList = 32531;
    static constexpr std::int16_t CustomNoteItem = 2, AddItem = 3, RemoveItem = 4, ListItem = 5;

    // An element's notes: its own order within each group, the element note icon.
    class ElementNotesListView : public ScheduleNotesListView {
    public:
        using ScheduleNotesListView::ScheduleNotesListView;
        bool isSortedByName() const override { return false; }
        std::int16_t getNoteIcon() const override { return ElementNoteIcon; }
        kestrova::DialogControl* clone() const override { return new ElementNotesListView(*this); }
    };

    // The page of the element type's tool (variation 0: every variation) with its icon.
    JoineryNotesPanel(std::int16_t elementType, std::int16_t iconId, std::uint32_t variation, bool optional);
    ~JoineryNotesPanel() override;

    void onOpen() override;
    void onOpened() override;
    // Writes the notes as the tool's block.
    void onUpdate() override { storeNotes(); }
    void onAccept(kestrova::ActionEvent& event) override;
    void onCancel(kestrova::ActionEvent& event) override;

    void storeNotes();
    void layout(const kestrova::ScreenPoint& change);
    void updateButtons();
    // Shows the notes with the notes of their sets, the rows of the keys in reselect selected.
    void refresh(const ScheduleNoteList& reselect);
    // The key of each selected row, categories left out with withoutCategories.
    void getSelection(ScheduleNoteList& out, bool withoutCategories) const;

    const JoineryNotes& getNotes() const { return notes_; }
    PresetDatabase* getWorkingDatabase() const { return working_.get(); }

private:
    class AddNotes : public kestrova::ActionSubscriber {
    public:
        bool handleAction(kestrova::ActionEvent& event) override;
    };
    class RemoveNotes : public kestrova::ActionSubscriber {
    public:
        bool handleAction(kestrova::ActionEvent& event) override;
    };
    class SelectionHandler : public kestrova::ItemSubscriber {
    public:
        bool handleItem(kestrova::ItemEvent& event) override;
    };
    class CustomNoteEdit : public kestrova::ItemSubscriber {
    public:
        bool handleItem(kestrova::ItemEvent& event) override;
    };
    class ResizeDialog : public kestrova::ResizeSubscriber {
    public:
        bool handleResize(kestrova::ResizeEvent& event) override;
    };
    class SortHandler : public kestrova::DropSubscriber {
    public:
        bool onDragStart(kestrova::DropEvent& event) override;
        bool onDragOver(kestrova::DropEvent& event) override;
        bool onDrop(kestrova::DropEvent& event) override;

    private:
        ScheduleNoteList dragged_;
    };

    // The notes of the selected doors or windows, walked from the last selected to the first; the last
    // selected one, its older notes parameter emptied, becomes the tool's element.
    void adoptSelectedNotes();
    void showSetNotes();
    void drop(const ScheduleNoteList& dragged, std::int32_t row, std::int16_t relation);

    JoineryNotes notes_;
    ScheduleNoteList shown_;
    std::unique_ptr<PresetDatabase> working_;
    AddNotes addNotes_;
    RemoveNotes removeNotes_;
    SelectionHandler selection_;
    CustomNoteEdit customNote_;
    ResizeDialog resize_;
    SortHandler sort_;
    // The controls while the page exists; the panel owns them.
    kestrova::MultilineEditText* customNoteField_ = nullptr;
    kestrova::Button* addButton_ = nullptr;
    kestrova::Button* removeButton_ = nullptr;
    ElementNotesListView* list_ = nullptr;
};

} // namespace joinery
