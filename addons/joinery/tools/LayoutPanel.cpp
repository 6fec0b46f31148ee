/*
 * Edits the page layout values of schedules: master layout, margins, gaps and drawing scale.
 * onOpen creates the controls and subscribes the handlers, showSchedule writes a schedule into the
 * controls, and each handler's apply writes its control back to the schedule. The scale has two
 * controls for one number, so the handler of either one also updates the other. Entry positions in
 * the scale pop-up are positions in the current scale list, which depends on the project's units.
 */
#include "tools/LayoutPanel.h"

#include "tools/ScheduleDialog.h"

#include "Src/Environment/Host.h"
#include "model/Project.h"

#include <cmath>

namespace joinery {

using namespace kestrova;

namespace {

// Keeps the order given, which becomes the order of the pop-up's entries; selectScale depends on
// the two being the same.
ScaleList makeList(std::initializer_list<std::pair<const char*, std::uint16_t>> entries) {
    ScaleList list;
    for (const auto& [text, number] : entries)
        list.emplace_back(String(text), number);
    return list;
}

// The schedule is touched before the member changes, and not at all when the value is equal.
void touchAndStore(Schedule& schedule, std::uint16_t& member, std::uint16_t value) {
    if (member != value) {
        schedule.touch();
        member = value;
    }
}

} // namespace

// Built on the first call and kept until the program ends, so callers may hold the reference. The
// number is the right side of the ratio: 50 for 1:50.
const ScaleList& metricScaleList() {
    static const ScaleList list = makeList({{"Custom", 0},
                                            {"1:1", 1},
                                            {"1:2", 2},
                                            {"1:5", 5},
                                            {"1:10", 10},
                                            {"1:20", 20},
                                            {"1:50", 50},
                                            {"1:100", 100},
                                            {"1:200", 200},
                                            {"1:500", 500},
                                            {"1:1000", 1000},
                                            {"1:2000", 2000},
                                            {"1:5000", 5000}});
    return list;
}

// The number says how many times larger the real size is, with both sides in inches. For 1/4" =
// 1'-0" it is 12 / 0.25 = 48, and for 1" = 10'-0" it is 120. The numbers do not rise throughout:
// 120 comes after 1536, so a search has to go through the list entry by entry.
const ScaleList& imperialScaleList() {
    static const ScaleList list = makeList({{"Custom", 0},
                                            {"1' = 1'-0\"", 1},
                                            {"6\" = 1'-0\"", 2},
                                            {"3\" = 1'-0\"", 4},
                                            {"1 1/2\" = 1'-0\"", 8},
                                            {"1\" = 1'-0\"", 12},
                                            {"3/4\" = 1'-0\"", 16},
                                            {"1/2\" = 1'-0\"", 24},
                                            {"3/8\" = 1'-0\"", 32},
                                            {"1/4\" = 1'-0\"", 48},
                                            {"3/16\" = 1'-0\"", 64},
                                            {"1/8\" = 1'-0\"", 96},
                                            {"3/32\" = 1'-0\"", 128},
                                            {"1/16\" = 1'-0\"", 192},
                                            {"1/32\" = 1'-0\"", 384},
                                            {"1/64\" = 1'-0\"", 768},
                                            {"1/128\" = 1'-0\"", 1536},
                                            {"1\" = 10'-0\"", 120},
                                            {"1\" = 20'-0\"", 240},
                                            {"1\" = 30'-0\"", 360},
                                            {"1\" = 40'-0\"", 480},
                                            {"1\" = 50'-0\"", 600},
                                            {"1\" = 60'-0\"", 720},
                                            {"1\" = 80'-0\"", 960},
                                            {"1\" = 160'-0\"", 1920}});
    return list;
}

const ScaleList& LayoutPanel::scaleList() {
    Project* project = Host::instance().getProject();
    // Without a project the metric list is used.
    return !project || project->usesMetricUnits() ? metricScaleList() : imperialScaleList();
}

// The order of this table is also the order of fields_, which onOpen fills from distances_ and
// showSchedule reads by the same index.
LayoutPanel::LayoutPanel() : TabPanel(ResourceId) {
    const struct {
        std::int16_t item;
        double Schedule::*member;
    } bound[] = {{TopItem, &Schedule::topMargin},
                 {LeftItem, &Schedule::leftMargin},
                 {BottomItem, &Schedule::bottomMargin},
                 {RightItem, &Schedule::rightMargin},
                 {HorizontalGapItem, &Schedule::horizontalGap},
                 {VerticalGapItem, &Schedule::verticalGap}};
    for (const auto& b : bound)
        distances_.push_back(std::make_unique<EditDistance>(b.item, b.member));
}

LayoutPanel::~LayoutPanel() = default;

void LayoutPanel::onOpen() {
    setMinSize(ScreenPoint(525, 761), 0);
    masterMenu_ = new MasterLayoutMenu(ControlLink(MasterItem, this));
    // Emptied first so that a second opening does not leave old fields in front and break the
    // pairing with distances_.
    fields_.clear();
    for (const auto& edit : distances_)
        fields_.push_back(new RealText(ControlLink(edit->item, this)));
    scaleField_ = new IntText(ControlLink(ScaleItem, this));
    scaleMenu_ = new PopupMenu(ControlLink(ScaleMenuItem, this), 0);
    masterMenu_->subscribe(&master_);
    for (std::size_t i = 0; i < distances_.size(); ++i)
        fields_[i]->subscribe(distances_[i].get());
    scaleField_->subscribe(&scaleNumber_);
    scaleMenu_->subscribe(&scaleChoice_);
    attachObservers();
    // The two pop-ups are filled here because showSchedule with an empty entry returns before it
    // reaches its own filling.
    masterMenu_->fill();
    fillScales();
    showSchedule(Entry());
}

// Replaces all the entries, so a caller that wants one selected must call selectScale afterwards.
void LayoutPanel::fillScales() {
    scaleMenu_->deleteItems(0, scaleMenu_->getCount());
    for (const auto& [text, number] : scaleList())
        scaleMenu_->appendItem(text);
}

void LayoutPanel::selectScale(std::uint16_t scale) {
    const ScaleList& list = scaleList();
    // Entry 0 is the answer for a number that is not listed, and the search starts at 1 to pass
    // over it. In the metric list 50 selects entry 6, while 25 and 0 both leave "Custom".
    std::int16_t shown = 0;
    for (std::size_t i = 1; i < list.size(); ++i)
        if (list[i].second == scale) {
            shown = std::int16_t(i);
            break;
        }
    scaleMenu_->select(true, shown);
}

// Shows the entry's schedule, or disables the controls and keeps their contents when there is
// none.
void LayoutPanel::showSchedule(const Entry& current) {
    Schedule* s = current.second.get();
    masterMenu_->enable(s != nullptr);
    scaleMenu_->enable(s != nullptr);
    scaleField_->enable(s != nullptr);
    for (RealText* f : fields_)
        f->enable(s != nullptr);
    if (!s)
        return;
    // Filled anew each time a schedule is shown, so the list of layouts is current; the selection
    // has to come after it.
    masterMenu_->fill();
    masterMenu_->selectLayout(s->masterID);
    for (std::size_t i = 0; i < distances_.size(); ++i)
        fields_[i]->setReal(s->*distances_[i]->member);
    scaleField_->setInteger(s->scale);
    // scaleList asks for the project's units on each call, so the entries follow a change of
    // units. They must be replaced before selectScale, which counts positions in that same list.
    fillScales();
    selectScale(s->scale);
}

// Null before onOpen and for an item that is not one of the distances.
RealText* LayoutPanel::field(std::int16_t item) const {
    for (RealText* f : fields_)
        if (f->getItemId(0) == item)
            return f;
    return nullptr;
}

// Page 1 of the dialog is expected to be this one; with another kind of page the result is null
// and the handlers do nothing.
LayoutPanel* LayoutPanel::of(ScheduleDialog& dialog) {
    return dynamic_cast<LayoutPanel*>(dialog.getPage(1));
}

// ---- handlers

bool LayoutPanel::EditMasterLayoutPopupControl::apply(ScheduleDialog& dialog, const Entry& entry, const Position&) {
    LayoutPanel* page = of(dialog);
    if (!page)
        return false;
    const Guid chosen = page->masterMenu_->selectedLayout();
    // Choosing the layout the schedule already has neither touches nor writes it.
    if (!(entry.second->masterID == chosen)) {
        entry.second->touch();
        entry.second->masterID = chosen;
    }
    return true;
}

// Finds its field by item number and not by index, because a handler knows only its own item and
// member.
bool LayoutPanel::EditDistance::apply(ScheduleDialog& dialog, const Entry& entry, const Position&) {
    LayoutPanel* page = of(dialog);
    RealText* f = page ? page->field(item) : nullptr;
    if (!f)
        return false;
    const double value = f->getReal();
    // A value that is no number counts as different.
    if (std::isnan(value) || (*entry.second).*member != value) {
        entry.second->touch();
        (*entry.second).*member = value;
    }
    return true;
}

bool LayoutPanel::EditScalePosIntText::apply(ScheduleDialog& dialog, const Entry& entry, const Position&) {
    LayoutPanel* page = of(dialog);
    if (!page)
        return false;
    page->scaleMenu_->select(true, 0);
    const auto typed = std::uint16_t(page->scaleField_->getInteger());
    touchAndStore(*entry.second, entry.second->scale, typed);
    // Brings the pop-up into line with the number typed: with the metric list 100 selects "1:100",
    // while 75 has no entry and shows "Custom".
    page->selectScale(typed);
    return true;
}

// "Custom" only selects its entry: the scale and the field keep their number until one is typed or a
// listed scale is chosen, so that no schedule is confirmed with a scale of 0.
bool LayoutPanel::EditScalePopupControl::apply(ScheduleDialog& dialog, const Entry& entry, const Position&) {
    LayoutPanel* page = of(dialog);
    if (!page)
        return false;
    // The entry is recognised by its text, so the texts within a list must differ from each other.
    // Choosing "1:50" puts 50 into the field and into the schedule.
    const String chosen = page->scaleMenu_->getSelectedText();
    const ScaleList& list = scaleList();
    // Starting at 1 is what keeps "Custom" from matching and storing its 0.
    for (std::size_t i = 1; i < list.size(); ++i)
        if (list[i].first == chosen) {
            page->scaleField_->setInteger(list[i].second);
            touchAndStore(*entry.second, entry.second->scale, list[i].second);
            break;
        }
    return true;
}

} // namespace joinery
