/*
 * Connects check boxes and number fields to members of a schedule and lets a button edit the
 * dimension style through the host. The constructor builds one handler per member, onOpen makes
 * one control per handler in the same order, and showSchedule relies on that order to fill them.
 * Edits go the other way: a handler finds the page, looks up its control by item number and stores
 * a differing value. The button passes the style through the host's default dimension and uses
 * dimensionsDiffer to decide which schedules to change.
 */
#include "tools/DimensionPanel.h"

#include "tools/ScheduleDialog.h"

#include "Src/Environment/Host.h"
#include "model/LineStyle.h"
#include "shipping/TextStyle.h"

#include <cmath>
#include <memory>

namespace joinery {

using namespace kestrova;

DimensionPanel::DimensionPanel() : TabPanel(ResourceId) {
    // Pairs a dialog item with the schedule member it edits. A further check box needs just a row
    // here, since onOpen and showSchedule loop over the handlers made from it.
    const struct {
        std::int16_t item;
        bool Schedule::*member;
    } switches[] = {{RoughOpeningItem, &Schedule::isRoughOpeningDimension},
                    {OverallItem, &Schedule::isOverallDimension},
                    {ShapeItem, &Schedule::isShapeDimension},
                    {SashItem, &Schedule::isSashDimension},
                    {SillItem, &Schedule::isSillDimension}};
    for (const auto& s : switches)
        switches_.push_back(std::make_unique<EditSwitch>(s.item, s.member));
    distances_.push_back(std::make_unique<EditDistance>(SpacingItem, &Schedule::dimensionSpacing));
    distances_.push_back(std::make_unique<EditDistance>(OffsetItem, &Schedule::dimensionOffset));
}

DimensionPanel::~DimensionPanel() = default;

void DimensionPanel::onOpen() {
    setMinSize(ScreenPoint(525, 761), 0);
    // Both lists are emptied so that position i again belongs to handler i; leftovers from an
    // earlier opening would shift the pairing.
    boxes_.clear();
    fields_.clear();
    for (const auto& edit : switches_)
        boxes_.push_back(new CheckboxControl(ControlLink(edit->item, this)));
    for (const auto& edit : distances_)
        fields_.push_back(new RealText(ControlLink(edit->item, this)));
    settingsButton_ = new Button(ControlLink(SettingsItem, this));
    // Control i was created from handler i above, so the index alone joins them.
    for (std::size_t i = 0; i < switches_.size(); ++i)
        boxes_[i]->subscribe(switches_[i].get());
    for (std::size_t i = 0; i < distances_.size(); ++i)
        fields_[i]->subscribe(distances_[i].get());
    settingsButton_->subscribe(&settings_);
    attachObservers();
    // An empty entry leaves the page disabled until a schedule is shown.
    showSchedule(Entry());
}

// Sets the enabling first and stops there without a schedule, so the old values remain visible but
// disabled.
void DimensionPanel::showSchedule(const Entry& current) {
    Schedule* s = current.second.get();
    for (DialogControl* control : getControls())
        control->enable(s != nullptr);
    if (!s)
        return;
    for (std::size_t i = 0; i < switches_.size(); ++i)
        boxes_[i]->setChecked(s->*switches_[i]->member);
    for (std::size_t i = 0; i < distances_.size(); ++i)
        fields_[i]->setReal(s->*distances_[i]->member);
}

DimensionPanel* DimensionPanel::of(ScheduleDialog& dialog) {
    // The number must match this page's place in the manager; a page of another class gives null.
    return dynamic_cast<DimensionPanel*>(dialog.getPage(2));
}

bool DimensionPanel::EditSwitch::apply(ScheduleDialog& dialog, const Entry& entry, const Position&) {
    DimensionPanel* page = of(dialog);
    if (!page)
        return false;
    // Searches by item number rather than by position, because the handler knows its item but not
    // its index in the list.
    for (CheckboxControl* box : page->boxes_)
        if (box->getItemId(0) == item) {
            const bool value = box->isSelected(0);
            if ((*entry.second).*member != value) {
                entry.second->touch();
                (*entry.second).*member = value;
            }
        }
    return true;
}

bool DimensionPanel::EditDistance::apply(ScheduleDialog& dialog, const Entry& entry, const Position&) {
    DimensionPanel* page = of(dialog);
    if (!page)
        return false;
    for (RealText* field : page->fields_)
        if (field->getItemId(0) == item) {
            // The comparison is exact, with no tolerance: a stored 0.3 and an entered 0.30000001
            // differ, so the schedule is touched.
            const double value = field->getReal();
            // A value that is no number counts as different.
            if (std::isnan(value) || (*entry.second).*member != value) {
                entry.second->touch();
                (*entry.second).*member = value;
            }
        }
    return true;
}

bool DimensionPanel::DimensionSettingButton::handleAction(ActionEvent& event) {
    InterfacePanel* panel = event.getPanel();
    auto* dialog = panel ? dynamic_cast<ScheduleDialog*>(panel->getParent()) : nullptr;
    if (!dialog || !of(*dialog))
        return false;
    ScheduleDatabase::PairList selected;
    // The first test guards front, which must not be called on an empty selection.
    if (!dialog->getSelectedRecords(selected) || !selected.front().second)
        return true;
    // The host's settings dialog works on the default style, so the first schedule's style has to
    // become the default before the dialog opens.
    selected.front().second->dimension.storeAsDefault();
    // A dialog that does not open counts as a cancel.
    if (!Host::instance().openToolSettings(hostapi::elemtype::Dimension, 0))
        return true;
    for (const Entry& each : selected) {
        if (!each.second)
            continue;
        // A newly constructed dimension carries the host's current default, here the style the
        // user has just accepted.
        const LinearDimension defaults;
        // Schedules that already have this style are not touched. With three selected and one
        // differing, one is touched.
        if (dimensionsDiffer(defaults, each.second->dimension)) {
            each.second->touch();
            each.second->dimension = defaults;
        }
    }
    return true;
}

// A property missing from this comparison goes unnoticed: a style differing in that alone would
// not be copied by the settings button. Extend the list when schedules start to show another
// property.
bool DimensionPanel::dimensionsDiffer(const LinearDimension& a, const LinearDimension& b) {
    // The style returns a new pen that the caller owns, hence the unique_ptr. A missing pen counts
    // as -1, so two missing pens are equal and a missing one differs from a pen with a valid
    // index.
    const auto penOf = [](const LinearDimension& d, int part) {
        const std::unique_ptr<Pen> pen(d.getPen(part));
        return pen ? pen->getIndex().index : -1;
    };
    // Same ownership and same -1 for a missing style as with the pens.
    const auto lineTypeOf = [](const LinearDimension& d) {
        const std::unique_ptr<LineStyle> style(d.getLineStyle(1));
        return style ? style->getIndex().index : -1;
    };
    const auto faceOf = [](const LinearDimension& d) {
        const std::unique_ptr<TextStyle> style(d.getTextStyle(0));
        return style ? int(style->face) : -1;
    };
    // A fixed order; the first difference answers.
    return a.getFont().getIndex().index != b.getFont().getIndex().index ||
           a.getTextPen().getIndex().index != b.getTextPen().getIndex().index ||
           a.getTextAlignment() != b.getTextAlignment() || a.getTextPosition() != b.getTextPosition() ||
           !(a.getRealOption() == b.getRealOption()) || a.getTextAppearance() != b.getTextAppearance() ||
           a.isOption1() != b.isOption1() || a.isOption2() != b.isOption2() || a.isOption3() != b.isOption3() ||
           a.isOpaque() != b.isOpaque() || a.isFramed() != b.isFramed() ||
           a.isHorizontalText() != b.isHorizontalText() || a.getWitnessType() != b.getWitnessType() ||
           !(a.getWitnessSize() == b.getWitnessSize()) || penOf(a, 1) != penOf(b, 1) ||
           a.getMarkerType() != b.getMarkerType() || penOf(a, 17) != penOf(b, 17) ||
           !(a.getMarkerSize() == b.getMarkerSize()) || a.getLayerIndex() != b.getLayerIndex() ||
           lineTypeOf(a) != lineTypeOf(b) || faceOf(a) != faceOf(b);
}

} // namespace joinery
