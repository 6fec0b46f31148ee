#pragma once
// The Schedule Notes Manager (dialog 32529): the notes tab on the left and the sets tab on the right of a
// splitter, over a private copy of the project's preset database. Every edit changes only the copy; OK
// makes the copy the project's 'PSET' and saves the project's data, Cancel drops it. The sets side can be
// collapsed, and it is shown exactly when the copy holds a set record. Notes files are imported and
// exported here for the notes tab's two buttons.
#include "data/JoineryNotes.h"

#include "interface/Controls.h"
#include "interface/Dialog.h"
#include "interface/ItemSubscriber.h"
#include "interface/RealText.h"
#include "interface/Rolldown.h"
#include "interface/TabControl.h"

#include <cstdint>
#include <memory>

namespace joinery {

class NotesPanel;
class SetsPanel;

class ScheduleNotesDialog : public kestrova::Dialog {
public:
    static constexpr std::int16_t ResourceId = 32529;
    static constexpr std::int16_t OkItem = 1, CancelItem = 2, NotesTitleItem = 3, NotesTabItem = 4, SplitterItem = 5,
                                  CollapseItem = 6, SetsTitleItem = 7, SetsTabItem = 8;
    static constexpr std::int16_t CollapseIcon = 32348;
    // The narrowest either side gets, and the dialog's minimum sizes with the sets side shown or not.
    static constexpr std::int16_t MinSideWidth = 430;
    static constexpr std::int16_t ExpandedWidth = 865, CollapsedWidth = 435, MinHeight = 500;

    ScheduleNotesDialog();
    ~ScheduleNotesDialog() override;

    // Makes the controls and the two tabs, and takes a full copy of the project's preset database.
    void onOpen() override;
    void onOpened() override;
    // The copy replaces the project's 'PSET' (published), then the project's data is saved.
    void onAccept(kestrova::ActionEvent& event) override;

    // The copy; null when the project has no preset database.
    PresetDatabase* getDatabase() const { return working_.get(); }
    // The keys of the notes (never categories) selected in the notes tab, in row order.
    void getSelectedNotes(ScheduleNoteList& out) const;
    // Shows the sets side exactly when the copy holds a set record (cut ones too), then reloads both tabs.
    void refresh();
    // After an edit in either tab: the notes tab's buttons and text, then the sets tab.
    void refreshPanels();
    void toggleSets();
    // Places the controls for a change of the dialog's size, or of the splitter's place when fromSplitter.
    void layout(const kestrova::ScreenPoint& change, bool fromSplitter);
    void importNotes();
    void exportNotes();

    bool isSetsShown() const;
    NotesPanel* getNotesPanel() const { return notesPanel_; }
    SetsPanel* getSetsPanel() const { return setsPanel_; }

private:
    class CollapseHandler : public kestrova::ActionSubscriber {
    public:
        bool handleAction(kestrova::ActionEvent& event) override;
    };
    // The splitter's move reports its new left edge.
    class SplitterDrag : public kestrova::SplitterDragSubscriber {
    public:
        bool handleSplitterDrag(kestrova::SplitterDragEvent& event) override;
    };
    class ResizeDialog : public kestrova::ResizeSubscriber {
    public:
        bool handleResize(kestrova::ResizeEvent& event) override;
    };

    std::unique_ptr<PresetDatabase> working_;
    bool layoutSuspended_ = false;
    CollapseHandler collapseHandler_;
    SplitterDrag splitterDrag_;
    ResizeDialog resizeDialog_;
    // The controls; the dialog owns them, the tab controls own the panels.
    kestrova::Button* okButton_ = nullptr;
    kestrova::Button* cancelButton_ = nullptr;
    kestrova::Rolldown* notesTitle_ = nullptr;
    kestrova::TabControl* notesTabs_ = nullptr;
    kestrova::Splitter* splitter_ = nullptr;
    kestrova::Icon* collapseIcon_ = nullptr;
    kestrova::Rolldown* setsTitle_ = nullptr;
    kestrova::TabControl* setsTabs_ = nullptr;
    NotesPanel* notesPanel_ = nullptr;
    SetsPanel* setsPanel_ = nullptr;
};

} // namespace joinery
