#pragma once
// The Schedule Manager's Dimensions page: which dimensions the schedule objects get (rough opening,
// overall, shape, sash, sill height) and the spacing and offset of the dimension lines. Every control
// writes one member of the selected schedules, storing a value only when it differs (and touching the
// schedule then). The settings button edits the dimension style in the host's own settings dialog.
#include <cstdint>
#include <memory>
#include <vector>

#include "data/ScheduleDatabase.h"

#include "elements/Dimension.h"
#include "interface/CheckboxControl.h"
#include "interface/Controls.h"
#include "interface/EditAttribute.h"
#include "interface/RealText.h"
#include "interface/TabControl.h"
#include "presets/UserDataListView.h"

namespace joinery {

class ScheduleDialog;

class DimensionPanel : public kestrova::TabPanel {
public:
    static constexpr std::int16_t ResourceId = 32513;
    static constexpr std::int16_t RoughOpeningItem = 3, OverallItem = 5, ShapeItem = 7, SashItem = 9, SillItem = 11,
                                  SpacingItem = 15, OffsetItem = 18, SettingsItem = 20;

    DimensionPanel();
    ~DimensionPanel() override;

    void onOpen() override;
    void showSchedule(const ScheduleDatabase::Pair& current);

    // Whether two dimension styles differ in anything a schedule's dimensions show: the text font, pen,
    // alignment, position and appearance, the option flags, opaque, framed, horizontal text, the witness
    // type and size, the line pen, the marker's type, pen and size, the layer and the text face. Doubles
    // are equal only when they compare equal.
    static bool dimensionsDiffer(const kestrova::LinearDimension& a, const kestrova::LinearDimension& b);

private:
    using View = kestrova::UserDataListView<ScheduleDatabase>;
    using Entry = ScheduleDatabase::Pair;
    using Edit = kestrova::EditAttribute<ScheduleDatabase, ScheduleDialog, View>;

    class EditSwitch : public Edit {
    public:
        EditSwitch(std::int16_t item, bool Schedule::*member) : Edit(false, true), item(item), member(member) {}
        bool apply(ScheduleDialog& dialog, const Entry& entry, const Position& position) override;
        std::int16_t item;
        bool Schedule::*member;
    };
    class EditDistance : public Edit {
    public:
        EditDistance(std::int16_t item, double Schedule::*member) : Edit(false, true), item(item), member(member) {}
        bool apply(ScheduleDialog& dialog, const Entry& entry, const Position& position) override;
        std::int16_t item;
        double Schedule::*member;
    };

    // Makes the first selected schedule's style the host's default, opens the host's settings of
    // dimensions and, after OK, gives every selected schedule whose style differs the new default.
    class DimensionSettingButton : public kestrova::ActionSubscriber {
    public:
        bool handleAction(kestrova::ActionEvent& event) override;
    };

    static DimensionPanel* of(ScheduleDialog& dialog);

    std::vector<std::unique_ptr<EditSwitch>> switches_;
    std::vector<std::unique_ptr<EditDistance>> distances_;
    DimensionSettingButton settings_;
    std::vector<kestrova::CheckboxControl*> boxes_;
    std::vector<kestrova::RealText*> fields_;
    kestrova::Button* settingsButton_ = nullptr;
};

} // namespace joinery
