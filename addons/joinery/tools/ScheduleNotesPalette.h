#pragma once
// The schedule notes palette (dialog 32526, modeless): one working set of notes (a note list and the
// custom notes text, the description) that the user picks up from the selected doors, windows and
// schedule objects, edits and injects back. In Live Edit it follows one selected element and writes
// every change to it at once. Its toolbar opens the Schedule Manager, rebuilds the schedule of the
// current worksheet and sends the schedule objects' notes to the model; the notes lists sit on its one
// tab page (32532). There is one palette per life of the add-on object, made on first use.
#include <cstdint>
#include <vector>

#include "data/JoineryNotes.h"

#include "interface/CheckboxControl.h"
#include "interface/Controls.h"
#include "interface/Dialog.h"
#include "interface/ItemSubscriber.h"
#include "interface/RealText.h"
#include "interface/TabControl.h"
#include "model/ElementLink.h"
#include "presets/Transaction.h"

namespace kestrova {
class Drawing;
class Element;
class MultilineEditText;
class Separator;
} // namespace kestrova

namespace joinery {

class ManagedNotesPanel;
class ScheduleNotesPalettePrefs;

class ScheduleNotesPalette : public kestrova::Dialog {
public:
    static constexpr std::int16_t ResourceId = 32526, PageId = 32532;
    static constexpr std::int16_t ToolbarItem = 1, ManageItem = 2, UpdateItem = 3, SendItem = 4, SeparatorItem = 5,
                                  CustomLabelItem = 6, LiveEditItem = 7, CustomNotesItem = 8, CustomRestItem = 9,
                                  PickUpItem = 10, InjectItem = 11, CollapseItem = 12, ManagedLabelItem = 13,
                                  PageHolderItem = 14;
    static constexpr std::int16_t ExpandedIcon = 32348, CollapsedIcon = 32349, FirstToolbarIcon = 32647,
                                  PickUpIcon = 32650, InjectIcon = 32651;
    static constexpr std::int16_t Width = 250, Height = 570, CollapsedMinHeight = 150;
    // How much wider the custom notes edit is in Live Edit (the hidden buttons' place).
    static constexpr std::int16_t LiveEditWiden = 29;
    static constexpr const char* PaletteGuid = "F828F1C7-1168-4332-BC31-166537566357";

    enum NotesAction { AddNotes = 0, RemoveNotes, InjectNotes, PickUpNotes, PickUpCustomNote, InjectCustomNote };

    ScheduleNotesPalette();
    ~ScheduleNotesPalette() override;

    // The add-on's palette, made on the first call; null without the add-on object.
    static ScheduleNotesPalette* instance();
    // The palette when one was made; null otherwise (makes none).
    static ScheduleNotesPalette* existing();

    void onOpen() override;
    void onOpened() override;

    // After the project's notes were replaced: when visible, reload; in Live Edit the working notes go
    // into the live element (its answer), else false.
    bool refresh();
    void onSelectionChanged();
    void onWindowChanged();
    // A new door or window gets the working notes while Live Edit is off.
    void onElementCreated(kestrova::Drawing& drawing, const kestrova::ElementLink& link);
    // A change of the live element is picked up again.
    void onElementChanged(kestrova::Drawing& drawing, const kestrova::ElementLink& link);
    // The page's lists, the custom notes and the enabling, shown again.
    void reload();
    // The working description into the edit; inject enabled, and the edit's font code 32, when two or
    // more distinct descriptions were collected (else 0).
    void showCustomNotes();
    void updateEnabling();

    // Applies the action to the selection of the front window's drawing (or to the link's element when
    // one is given), over the scheduled elements only, and stores what changed as one undo step. False
    // without a current drawing or a front-window drawing.
    bool applyNotesAction(JoineryNotes& working, NotesAction action, const kestrova::ElementLink* link,
                          ScheduleNoteList* mixed, std::vector<String>* descriptions);
    // A door or window, or an object of the schedule-object family.
    static bool isScheduledElement(const kestrova::Element& element);

    JoineryNotes& getWorkingNotes() { return working_; }
    ScheduleNoteList& getMixedNotes() { return mixed_; }
    const std::vector<String>& getDescriptions() const { return descriptions_; }
    const kestrova::ElementLink& getLiveElement() const { return liveElement_; }
    bool isLiveEdit() const;
    bool isCollapsed() const;
    ManagedNotesPanel* getPage() const { return page_; }

private:
    // Stores the elements an action changed: list A written back whole, list B their data block and memo.
    class ApplyActionTransaction : public kestrova::Transaction {
    public:
        ApplyActionTransaction(kestrova::Drawing& drawing);
        std::int32_t run() override;
        std::vector<std::unique_ptr<kestrova::Element>> rewrite, storeData;

    private:
        kestrova::Drawing& drawing_;
    };
    class ResizeDialog : public kestrova::ResizeSubscriber {
    public:
        bool handleResize(kestrova::ResizeEvent& event) override;
    };
    class CollapseHandler : public kestrova::ActionSubscriber {
    public:
        bool handleAction(kestrova::ActionEvent& event) override;
    };
    class GeneralHandler : public kestrova::ItemSubscriber {
    public:
        bool handleItem(kestrova::ItemEvent& event) override;
    };
    class CustomHandler : public kestrova::ItemSubscriber {
    public:
        bool handleItem(kestrova::ItemEvent& event) override;
    };
    class CustomNoteChange : public kestrova::ItemSubscriber {
    public:
        bool handleItem(kestrova::ItemEvent& event) override;
    };
    class CustomNoteKeyChange : public kestrova::KeySubscriber {
    public:
        bool handleKey(kestrova::KeyEvent& event) override;
    };
    class LiveEdit : public kestrova::ItemSubscriber {
    public:
        bool handleItem(kestrova::ItemEvent& event) override;
    };

    static ScheduleNotesPalette* of(kestrova::InterfacePanel* panel);
    static ScheduleNotesPalettePrefs* prefs();
    // Follows the selected element: the working notes become its notes when it is a scheduled element.
    void loadLiveElement();
    // The edit wider and the pick-up and inject buttons hidden while Live Edit is on.
    void applyLiveEditLayout(bool on);
    void toggleCollapse();

    ResizeDialog resize_;
    CollapseHandler collapse_;
    GeneralHandler general_;
    CustomHandler custom_;
    CustomNoteChange customNoteChange_;
    CustomNoteKeyChange customNoteKey_;
    LiveEdit liveEdit_;
    kestrova::RadioControl* toolbar_ = nullptr;
    kestrova::Separator* separator_ = nullptr;
    kestrova::StaticText* customLabel_ = nullptr;
    kestrova::CheckboxControl* liveEditBox_ = nullptr;
    kestrova::MultilineEditText* customNotes_ = nullptr;
    kestrova::RadioControl* customButtons_ = nullptr;
    kestrova::Icon* collapseIcon_ = nullptr;
    kestrova::StaticText* managedLabel_ = nullptr;
    kestrova::TabControl* pageHolder_ = nullptr;
    ManagedNotesPanel* page_ = nullptr;
    bool liveLayout_ = false;

    kestrova::ElementLink liveElement_;
    JoineryNotes working_;
    ScheduleNoteList mixed_;
    std::vector<String> descriptions_;
};

} // namespace joinery
