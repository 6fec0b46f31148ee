#pragma once
// The Schedule Manager's Layout page: the master layout of a schedule's pages, the distances from the
// page margins, the drawing scale (a number, or an entry of the metric or imperial scale list, by the
// project's units) and the gaps between items. Every control writes one member of the selected
// schedules, storing a value only when it differs (and touching the schedule then).
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "data/ScheduleDatabase.h"
#include "tools/MasterLayoutMenu.h"

#include "interface/EditAttribute.h"
#include "interface/RealText.h"
#include "interface/TabControl.h"
#include "presets/UserDataListView.h"

namespace joinery {

class ScheduleDialog;

// A scale list entry: the text shown and the scale number stored; entry 0 is "Custom" (0).
using ScaleList = std::vector<std::pair<String, std::uint16_t>>;
const ScaleList& metricScaleList();
const ScaleList& imperialScaleList();

class LayoutPanel : public kestrova::TabPanel {
public:
    static constexpr std::int16_t ResourceId = 32512;
    static constexpr std::int16_t MasterItem = 3, TopItem = 6, LeftItem = 9, BottomItem = 12, RightItem = 15,
                                  ScaleItem = 19, ScaleMenuItem = 20, HorizontalGapItem = 23, VerticalGapItem = 26;

    LayoutPanel();
    ~LayoutPanel() override;

    void onOpen() override;
    void showSchedule(const ScheduleDatabase::Pair& current);
    // The list of the project's units, asked each time.
    static const ScaleList& scaleList();

private:
    using View = kestrova::UserDataListView<ScheduleDatabase>;
    using Entry = ScheduleDatabase::Pair;
    using Edit = kestrova::EditAttribute<ScheduleDatabase, ScheduleDialog, View>;

    class EditMasterLayoutPopupControl : public Edit {
    public:
        EditMasterLayoutPopupControl() : Edit(false, true) {}
        bool apply(ScheduleDialog& dialog, const Entry& entry, const Position& position) override;
    };
    // A real edit bound to one member.
    class EditDistance : public Edit {
    public:
        EditDistance(std::int16_t item, double Schedule::*member) : Edit(false, true), item(item), member(member) {}
        bool apply(ScheduleDialog& dialog, const Entry& entry, const Position& position) override;
        std::int16_t item;
        double Schedule::*member;
    };
    class EditScalePosIntText : public Edit {
    public:
        EditScalePosIntText() : Edit(false, true) {}
        bool apply(ScheduleDialog& dialog, const Entry& entry, const Position& position) override;
    };
    class EditScalePopupControl : public Edit {
    public:
        EditScalePopupControl() : Edit(false, true) {}
        bool apply(ScheduleDialog& dialog, const Entry& entry, const Position& position) override;
    };

    static LayoutPanel* of(ScheduleDialog& dialog);
    kestrova::RealText* field(std::int16_t item) const;
    void fillScales();
    // Selects the entry of the number; "Custom" when no other entry has it.
    void selectScale(std::uint16_t scale);

    EditMasterLayoutPopupControl master_;
    std::vector<std::unique_ptr<EditDistance>> distances_;
    EditScalePosIntText scaleNumber_;
    EditScalePopupControl scaleChoice_;
    MasterLayoutMenu* masterMenu_ = nullptr;
    std::vector<kestrova::RealText*> fields_;
    kestrova::IntText* scaleField_ = nullptr;
    kestrova::PopupMenu* scaleMenu_ = nullptr;
};

} // namespace joinery
