#pragma once
// The modal "Schedule Notes Selection" dialog (32525): the live notes, categories and sets of a preset
// database in a notes list, narrowed by a search text and, when sets are selected, to those sets, their
// notes and the notes' categories. OK hands the selected notes and sets, in row order, to the result
// list; it is enabled exactly when a selected row is not a category. The dialog changes no record.
#include "tools/ScheduleNotesListView.h"

#include "interface/Controls.h"
#include "interface/Dialog.h"
#include "interface/ItemSubscriber.h"
#include "interface/RealText.h"
#include "interface/UserDataStringFilter.h"

#include <memory>

namespace joinery {

class NotesSelectionDialog : public kestrova::Dialog {
public:
    static constexpr std::int16_t ResourceId = 32525;
    static constexpr std::int16_t OkItem = 1, CancelItem = 2, SearchItem = 3, SearchIconItem = 4, ListItem = 5;
    static constexpr std::int16_t SearchIcon = 32641;

    // A null database stands for the project's preset database.
    NotesSelectionDialog(PresetDatabase* database, std::shared_ptr<ScheduleNoteList> result);
    ~NotesSelectionDialog() override;

    void onOpen() override;
    // Takes every live record of the database and shows them, nothing selected and OK disabled.
    void onOpened() override;
    void onAccept(kestrova::ActionEvent& event) override;

    // Appends the key of each selected row in row order, categories left out with excludeCategories.
    // Nothing without a database.
    void getSelection(ScheduleNoteList& out, bool excludeCategories) const;
    // Refills the list, selects the rows of the keys in shown and enables OK for a selected non-category.
    void showSelection(const ScheduleNoteList& shown);
    // Follows a change of the dialog's size.
    void layout(const kestrova::ScreenPoint& change);

    PresetDatabase* getDatabase() const { return database_; }
    ScheduleNotesListView* getList() const { return list_; }

private:
    class SearchHandler : public kestrova::ItemSubscriber {
    public:
        bool handleItem(kestrova::ItemEvent& event) override;
    };
    class ListSelection : public kestrova::ItemSubscriber {
    public:
        bool handleItem(kestrova::ItemEvent& event) override;
    };
    class ResizeDialog : public kestrova::ResizeSubscriber {
    public:
        bool handleResize(kestrova::ResizeEvent& event) override;
    };

    SearchHandler searchHandler_;
    ListSelection listSelection_;
    ResizeDialog resizeDialog_;
    PresetDatabase* database_;
    std::shared_ptr<ScheduleNoteList> result_;
    ScheduleNoteList entries_; // every live record of the database, in display order after a fill
    std::shared_ptr<kestrova::UserDataStringFilter> search_;
    std::shared_ptr<SetNotesFilter> setFilter_;
    // The controls; the panel owns them.
    kestrova::Button* okButton_ = nullptr;
    kestrova::Button* cancelButton_ = nullptr;
    kestrova::EditText* searchField_ = nullptr;
    kestrova::Icon* searchIcon_ = nullptr;
    ScheduleNotesListView* list_ = nullptr;
};

} // namespace joinery
