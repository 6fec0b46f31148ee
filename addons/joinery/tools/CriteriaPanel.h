#pragma once
// The Schedule Manager's Criteria page: which doors and windows a schedule takes (doors, windows, the
// element ID filter, the layer combination, the storey, the renovation status), its auto-rebuild, and
// whether and how matching items are collated. Every control edits members of the selected schedules
// of the manager's working copy, storing a value only when it differs (and touching the schedule then).
#include <cstdint>
#include <memory>
#include <vector>

#include "data/ScheduleDatabase.h"

#include "interface/CheckboxControl.h"
#include "interface/Controls.h"
#include "interface/EditAttribute.h"
#include "interface/PopupMenu.h"
#include "interface/TabControl.h"
#include "presets/UserDataListView.h"

namespace joinery {

class ScheduleDialog;

class CriteriaPanel : public kestrova::TabPanel {
public:
    static constexpr std::int16_t ResourceId = 32511;
    static constexpr std::int16_t DoorsItem = 2, WindowsItem = 4, ElementIDItem = 6, EditFilterItem = 7,
                                  FilterTextItem = 8, LayerCombinationItem = 10, StoreLayersItem = 11, StoreyItem = 13,
                                  AutoRebuildItem = 15, CollateItem = 16, MaterialItem = 18, HardwareItem = 20,
                                  WallThicknessItem = 22, PenFillItem = 24, HandingItem = 26, OrientationItem = 28,
                                  DemolishedItem = 31, ExistingItem = 32, NewItem = 33;

    CriteriaPanel();
    ~CriteriaPanel() override;

    void onOpen() override;
    // Sets the controls' enabling and values from the schedule; all disabled without one.
    void showSchedule(const ScheduleDatabase::Pair& current);

private:
    using View = kestrova::UserDataListView<ScheduleDatabase>;
    using Entry = ScheduleDatabase::Pair;
    using Edit = kestrova::EditAttribute<ScheduleDatabase, ScheduleDialog, View>;

    // A check box bound to one member of every selected schedule; refresh shows the schedule again
    // afterwards (the enabling follows the member).
    class EditSwitch : public Edit {
    public:
        EditSwitch(std::int16_t item, bool Schedule::*member, bool refresh = false)
            : Edit(false, true), item(item), member(member), refresh(refresh) {}
        bool apply(ScheduleDialog& dialog, const Entry& entry, const Position& position) override;
        std::int16_t item;
        bool Schedule::*member;
        bool refresh;
    };
    // The three renovation boxes together.
    class EditPhase : public Edit {
    public:
        EditPhase() : Edit(false, true) {}
        bool apply(ScheduleDialog& dialog, const Entry& entry, const Position& position) override;
    };
    // Sets the layer filter of every selected schedule, storing the visible layers where none are kept.
    class EditLayerCombinationSwitch : public Edit {
    public:
        EditLayerCombinationSwitch() : Edit(false, true) {}
        bool apply(ScheduleDialog& dialog, const Entry& entry, const Position& position) override;
    };
    class EditAllStoriesPopupMenu : public Edit {
    public:
        EditAllStoriesPopupMenu() : Edit(true, true) {}
        bool apply(ScheduleDialog& dialog, const Entry& entry, const Position& position) override;
    };
    // The buttons act on the first selected schedule and change every selected one themselves.
    class EditFilterButton : public kestrova::ActionSubscriber {
    public:
        bool handleAction(kestrova::ActionEvent& event) override;
    };
    class StoreCurrentLayerButton : public kestrova::ActionSubscriber {
    public:
        bool handleAction(kestrova::ActionEvent& event) override;
    };

    // The panel of a handler's manager; null when its Criteria page is not this class.
    static CriteriaPanel* of(ScheduleDialog& dialog);
    static ScheduleDialog* managerOf(kestrova::InterfacePanel* panel);
    bool checked(std::int16_t item) const;
    kestrova::CheckboxControl* box(std::int16_t item) const;
    void fillStoreys();

    std::vector<std::unique_ptr<EditSwitch>> switches_;
    EditPhase phase_;
    EditLayerCombinationSwitch layerCombination_;
    EditAllStoriesPopupMenu storeys_;
    EditFilterButton editFilter_;
    StoreCurrentLayerButton storeLayers_;
    std::vector<kestrova::CheckboxControl*> boxes_;
    kestrova::Button* editFilterButton_ = nullptr;
    kestrova::Button* storeLayersButton_ = nullptr;
    kestrova::MultilineEditText* filterText_ = nullptr;
    kestrova::PopupMenu* storeyMenu_ = nullptr;
};

} // namespace joinery
