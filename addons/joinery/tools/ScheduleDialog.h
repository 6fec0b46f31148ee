#pragma once
// The Schedule Manager: the database manager dialog over copies of the project's schedules ('TBSD')
// and deleted records ('DLDB'), with a reference column, a layer menu, an Update button and four
// sections (Criteria, Layout, Dimensions, Labels), each a roll-down over a tab control holding its page.
// Opening or closing a section moves the controls below it and resizes the dialog, which keeps within
// the monitor by closing sections from the bottom up. OK stores the copies and the sections' states
// and offers to rebuild the schedules changed while the dialog was open.
#include <array>
#include <cstdint>

#include "data/ScheduleDatabase.h"

#include "Src/Environment/DateTime.h"
#include "interface/CustomControl.h"
#include "interface/RealText.h"
#include "interface/Rolldown.h"
#include "interface/TabControl.h"
#include "presets/UserDataDialog.h"

namespace kestrova {
class Drawing;
}

namespace joinery {

// The schedule list: the name, then the schedule's reference ("code") in a fixed column.
class ScheduleListControl : public kestrova::UserDataListView<ScheduleDatabase> {
public:
    static constexpr std::int16_t ReferenceColumn = 1, ReferenceWidth = 90;

    ScheduleListControl(const kestrova::ControlLink& link) : UserDataListView(link, 0, 2) {}
    ScheduleListControl(const ScheduleListControl&) = default;
    kestrova::DialogControl* clone() const override { return new ScheduleListControl(*this); }
    void rowAdded(const Pair& pair, std::int16_t row) override;
};

class ScheduleDialog
    : public kestrova::UserDataListDialog<ScheduleDatabase, kestrova::UserDatabaseCollection, ScheduleDialog> {
public:
    using ListBase = kestrova::UserDataListDialog<ScheduleDatabase, kestrova::UserDatabaseCollection, ScheduleDialog>;
    using DialogBase = ListBase::Base;
    using View = ListBase::View;

    static constexpr std::int16_t ResourceId = 32515;
    static constexpr std::int16_t NameItem = 11, ReferenceItem = 12, UpdateItem = 13, ListItem = 14, LayerIconItem = 23,
                                  LayerMenuItem = 24, LastItem = 24;
    static constexpr int Sections = 4; // Criteria, Layout, Dimensions, Labels
    // The roll-down of section s is item 15 + 2s, its tab control the next item.
    static constexpr std::int16_t FirstRolldownItem = 15;
    static constexpr std::int16_t FirstPageId = 32511, FirstSectionIcon = 32601, LayerIcon = 32640;
    static constexpr std::int16_t MinWidth = 520, MinHeight = 374, LeastHeight = 520;

    explicit ScheduleDialog(const kestrova::Guid& scheduleToShow = kestrova::Guid());
    ~ScheduleDialog() override;

    void initialise() override;
    void onOpened() override;
    void onAccept(kestrova::ActionEvent& event) override;
    int getFileTypeList() const override { return 32520; }
    int getFileTypeIndex() const override { return 1; }
    kestrova::String getFileExtension() const override { return kestrova::String("tbschedule"); }
    void createControls() override;
    void fillStatusMenu() override;
    // Nothing moves when the dialog is resized; the list's columns are laid out again.
    void moveControls(const kestrova::ScreenPoint&) override {}
    // The selection shown: the layer menu, then the buttons.
    void updateButtons() override;
    void getFileTypes(std::vector<kestrova::String>& names, std::vector<kestrova::String>& extensions,
                      bool forExport) override;
    bool readFile(kestrova::UserDatabaseCollection& collection, kestrova::DataFile& file,
                  const kestrova::String& typeName, const kestrova::String& extension) override;

    // Opens or closes section s.
    void toggleRolldown(int section);
    // Closes open sections from Labels up while the dialog is higher than the monitor, keeping the
    // section of the tab control kept; then the dialog is at least 520 high.
    void fitToScreen(std::int16_t keptTabItem);

    // The worksheet of the last double-clicked schedule; null when none.
    kestrova::Drawing* getWorksheetToShow() const { return worksheetToShow_; }
    const kestrova::DateTime& getOpenTime() const { return openTime_; }
    kestrova::Rolldown* getRolldown(int section) const { return rolldowns_[std::size_t(section)]; }
    kestrova::TabControl* getSectionTabs(int section) const { return tabs_[std::size_t(section)]; }
    ScheduleDatabase* getWorkingCopy() const { return workingCopy.get(); }
    // The page of section s (the Criteria page is a CriteriaPanel).
    kestrova::TabPanel* getPage(int section) const { return pages_[std::size_t(section)]; }

private:
    using Entry = ScheduleDatabase::Pair;
    template <class Base, class Event>
    using Edit = kestrova::EditAttribute<ScheduleDatabase, ScheduleDialog, View, Base, Event>;

    // The buttons' handlers act on the first selected schedule (the update on all of them).
    class UpdateScheduleButton : public kestrova::ActionSubscriber {
    public:
        bool handleAction(kestrova::ActionEvent& event) override;
    };
    class ListDoubleClick : public kestrova::ActionSubscriber {
    public:
        bool handleAction(kestrova::ActionEvent& event) override;
    };
    class EditLayerMenu : public Edit<kestrova::ItemSubscriber, kestrova::ItemEvent> {
    public:
        bool apply(ScheduleDialog& dialog, const Entry& entry, const Position& position) override;
    };
    class EditCode : public Edit<kestrova::ItemSubscriber, kestrova::ItemEvent> {
    public:
        EditCode() : EditAttribute(true) {}
        bool apply(ScheduleDialog& dialog, const Entry& entry, const Position& position) override;
    };
    class ScheduleEditorRolldown : public kestrova::ItemSubscriber {
    public:
        bool handleItem(kestrova::ItemEvent& event) override;
    };

    ScheduleListControl* scheduleList() const;

    UpdateScheduleButton updateHandler_;
    ListDoubleClick doubleClickHandler_;
    EditLayerMenu layerHandler_;
    EditCode codeHandler_;
    ScheduleEditorRolldown rolldownHandler_;
    kestrova::Guid scheduleToShow_;
    kestrova::DateTime openTime_;
    kestrova::Drawing* worksheetToShow_ = nullptr;
    kestrova::EditText* referenceField_ = nullptr;
    kestrova::Button* updateButton_ = nullptr;
    kestrova::Icon* layerIcon_ = nullptr;
    kestrova::LayerMenu* layerMenu_ = nullptr;
    std::array<kestrova::Rolldown*, Sections> rolldowns_{};
    std::array<kestrova::TabControl*, Sections> tabs_{};
    std::array<kestrova::TabPanel*, Sections> pages_{};
};

} // namespace joinery
