#pragma once
// The schedule notes palette's page (tab page 32532): the project's notes, sets and categories above
// (filtered by a text and narrowed to the selected sets) and the palette's working notes below. Its
// buttons move notes into and out of the working notes and apply them to the selected elements.
#include <cstdint>
#include <memory>

#include "data/JoineryNotes.h"
#include "tools/JoineryNotesPanel.h"
#include "tools/ScheduleNotesListView.h"

#include "interface/CheckboxControl.h"
#include "interface/Controls.h"
#include "interface/DropSubscriber.h"
#include "interface/ItemSubscriber.h"
#include "interface/RealText.h"
#include "interface/TabControl.h"
#include "interface/UserDataStringFilter.h"

namespace joinery {

class ScheduleNotesPalette;

class ManagedNotesPanel : public kestrova::TabPanel {
public:
    static constexpr std::int16_t PageId = 32532;
    static constexpr std::int16_t FilterItem = 1, SearchIconItem = 2, ManageRestItem = 3, ManageItem = 4,
                                  ProjectListItem = 5, LabelItem = 6, WorkingListItem = 7, NoteRestItem = 8,
                                  AddItem = 9, RemoveItem = 10, ElementRestItem = 11, AppendItem = 12,
                                  RemoveFromItem = 13, PickUpItem = 14, InjectItem = 15;
    static constexpr std::int16_t SearchIcon = 32641, ManageIcon = 32652, AddIcon = 32653, RemoveIcon = 32654,
                                  AppendIcon = 32655, RemoveFromIcon = 32656, PickUpIcon = 32650, InjectIcon = 32651;
    // How much taller the working list is in Live Edit (the hidden element buttons' row).
    static constexpr std::int16_t LiveEditGrowth = 35;
    static constexpr double MixedTextSize = 4.2333333333336;
    // The page's height that is not the two lists', the project list's share of the rest, and the width
    // of the element buttons' row.
    static constexpr std::int16_t FixedRowsHeight = 100, ElementRowWidth = 108;
    static constexpr double ProjectListShare = 0.53;

    ManagedNotesPanel();
    ~ManagedNotesPanel() override;

    void onOpen() override;
    void onOpened() override;

    // Both lists again from the project's notes and the palette's working notes, keeping their selections.
    void reload();
    void updateEnabling();
    // The working list taller and the element buttons hidden while Live Edit is on.
    void layoutForLiveEdit(bool on);
    // Lays the controls out for the page's new size after its size changed by change: the two lists
    // share the height less the fixed rows (the project list 0.53 of it), the top row and the note
    // buttons follow the width, the element buttons stay centred under the working list.
    void resizeControls(const kestrova::ScreenPoint& change);
    // The selected rows' Guids in row order, categories left out when asked.
    void selectedProjectNotes(ScheduleNoteList& out, bool withoutCategories) const;
    void selectedWorkingNotes(ScheduleNoteList& out, bool withoutCategories) const;
    void addWorkingNotes(const ScheduleNoteList& list);
    void removeWorkingNotes(const ScheduleNoteList& list);

    const ScheduleNoteList& getProjectGuids() const { return projectGuids_; }
    const ScheduleNoteList& getWorkingGuids() const { return workingGuids_; }

private:
    class SearchHandler : public kestrova::ItemSubscriber {
    public:
        bool handleItem(kestrova::ItemEvent& event) override;
    };
    class DatabaseSelection : public kestrova::ItemSubscriber {
    public:
        bool handleItem(kestrova::ItemEvent& event) override;
    };
    class ElementSelection : public kestrova::ItemSubscriber {
    public:
        bool handleItem(kestrova::ItemEvent& event) override;
    };
    // A click in the first column of a category row opens or closes it; a double click on a project
    // row adds its record to the working notes.
    class DatabaseNoteClick : public kestrova::ActionSubscriber {
    public:
        bool handleAction(kestrova::ActionEvent& event) override;
    };
    class ElementNoteClick : public kestrova::ActionSubscriber {
    public:
        bool handleAction(kestrova::ActionEvent& event) override;
    };
    class ManageHandler : public kestrova::ItemSubscriber {
    public:
        bool handleItem(kestrova::ItemEvent& event) override;
    };
    class NoteHandler : public kestrova::ItemSubscriber {
    public:
        bool handleItem(kestrova::ItemEvent& event) override;
    };
    class ElementAction : public kestrova::ItemSubscriber {
    public:
        bool handleItem(kestrova::ItemEvent& event) override;
    };

    // Reorders the working notes by dragging their rows.
    class SortHandler : public kestrova::DropSubscriber {
    public:
        bool onDragStart(kestrova::DropEvent& event) override;
        bool onDragOver(kestrova::DropEvent& event) override;
        bool onDrop(kestrova::DropEvent& event) override;

    private:
        ScheduleNoteList dragged_;
    };

    static ManagedNotesPanel* of(kestrova::InterfacePanel* panel);
    // The dragged working notes dropped by the host's row and relation (the rule of NoteDrops.h).
    void drop(const ScheduleNoteList& dragged, std::int32_t row, std::int16_t relation);
    ScheduleNotesPalette* palette() const;
    static void selectedOf(const ScheduleNotesListView* list, ScheduleNoteList& out, bool withoutCategories);
    // Refills a list and selects the rows of the Guids.
    void showProjectNotes(const ScheduleNoteList& selected);
    void showWorkingNotes(const ScheduleNoteList& selected);
    void copyWorkingNotes();
    // The row of a click on the list (-1 outside the rows), and the category of a click in the first
    // column of a category row (null otherwise).
    static std::int16_t clickedRow(const kestrova::ActionEvent& event, const ScheduleNotesListView& list);
    static Guid clickedCategory(const kestrova::ActionEvent& event, ScheduleNotesListView& list);

    SearchHandler search_;
    DatabaseSelection databaseSelection_;
    ElementSelection elementSelection_;
    ManageHandler manage_;
    NoteHandler noteButtons_;
    ElementAction elementButtons_;
    SortHandler sort_;
    DatabaseNoteClick databaseClick_;
    ElementNoteClick elementClick_;
    kestrova::EditText* filterText_ = nullptr;
    kestrova::Icon* searchIcon_ = nullptr;
    kestrova::RadioControl* manageGroup_ = nullptr;
    ScheduleNotesListView* projectList_ = nullptr;
    kestrova::StaticText* label_ = nullptr;
    JoineryNotesPanel::ElementNotesListView* workingList_ = nullptr;
    kestrova::RadioControl* noteGroup_ = nullptr;
    kestrova::RadioControl* elementGroup_ = nullptr;
    std::shared_ptr<kestrova::UserDataStringFilter> textFilter_;
    std::shared_ptr<SetNotesFilter> setFilter_;
    ScheduleNoteList projectGuids_, workingGuids_;
    bool liveLayout_ = false;
    kestrova::ScreenPoint size_; // the page's size, from its opening on
};

} // namespace joinery
