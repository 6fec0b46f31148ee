/*
 * Fills the controls of one page from a schedule and writes user changes back into the selected
 * schedules. The constructor builds the table-driven check box handlers, onOpen creates the
 * controls and subscribes the handlers, and showSchedule then sets enabling and values. A handler
 * finds its page again through the dialog, reads the control's state and passes it to store, so
 * the controls hold the state between an event and the write. The two buttons and the layer
 * combination box walk the selection themselves.
 */
#include "tools/CriteriaPanel.h"

#include "tools/ElementIDFilterDialog.h"
#include "tools/ScheduleDialog.h"

#include "Src/Environment/Host.h"
#include "model/Storey.h"
#include "model/Views.h"

namespace joinery {

using namespace kestrova;

namespace {

constexpr int kStrings = 32521, kAllStories = 2;
// These boxes are usable only while the schedule is collated. showSchedule disables them otherwise
// but still shows their stored values, so switching collation off and on again loses none of them.
constexpr std::int16_t kIsolationItems[] = {CriteriaPanel::MaterialItem,      CriteriaPanel::HardwareItem,
                                            CriteriaPanel::WallThicknessItem, CriteriaPanel::PenFillItem,
                                            CriteriaPanel::HandingItem,       CriteriaPanel::OrientationItem};

// Stores the value when it differs, touching the schedule first.
void store(Schedule& schedule, bool Schedule::*member, bool value) {
    // An equal value returns without touching the schedule, so applying the same state twice marks
    // nothing as changed the second time.
    if (schedule.*member != value) {
        schedule.touch();
        schedule.*member = value;
    }
}

} // namespace

CriteriaPanel::CriteriaPanel() : TabPanel(ResourceId) {
    // One row per plain check box. The refresh flag is true for the two members that decide
    // whether other controls are enabled: the element ID filter and collation. A new box that
    // controls others needs it too.
    const struct {
        std::int16_t item;
        bool Schedule::*member;
        bool refresh;
    } bound[] = {{DoorsItem, &Schedule::isDoorIncluded, false},
                 {WindowsItem, &Schedule::isWindowIncluded, false},
                 {ElementIDItem, &Schedule::isElementIDFiltered, true},
                 {AutoRebuildItem, &Schedule::isAutoRebuild, false},
                 {CollateItem, &Schedule::isCollated, true},
                 {MaterialItem, &Schedule::isMaterialIsolated, false},
                 {HardwareItem, &Schedule::isHardwareIsolated, false},
                 {WallThicknessItem, &Schedule::isWallThicknessIsolated, false},
                 {PenFillItem, &Schedule::isPenFillIsolated, false},
                 {HandingItem, &Schedule::isHandingIsolated, false},
                 {OrientationItem, &Schedule::isOrientationIsolated, false}};
    // The page owns the handlers and onOpen subscribes them by raw pointer, so the list must not
    // lose entries while the controls can still send events.
    for (const auto& b : bound)
        switches_.push_back(std::make_unique<EditSwitch>(b.item, b.member, b.refresh));
}

CriteriaPanel::~CriteriaPanel() = default;

void CriteriaPanel::onOpen() {
    setMinSize(ScreenPoint(525, 761), 0);
    // Pointers from an earlier opening must go first, because box returns the first match and
    // would otherwise find an old control.
    boxes_.clear();
    for (std::int16_t item : {DoorsItem, WindowsItem, ElementIDItem, LayerCombinationItem, AutoRebuildItem, CollateItem,
                              MaterialItem, HardwareItem, WallThicknessItem, PenFillItem, HandingItem, OrientationItem,
                              DemolishedItem, ExistingItem, NewItem})
        boxes_.push_back(new CheckboxControl(ControlLink(item, this)));
    editFilterButton_ = new Button(ControlLink(EditFilterItem, this));
    storeLayersButton_ = new Button(ControlLink(StoreLayersItem, this));
    filterText_ = new MultilineEditText(ControlLink(FilterTextItem, this));
    storeyMenu_ = new PopupMenu(ControlLink(StoreyItem, this), 0);
    // The result of box is used without a null test, so an item bound in the constructor must also
    // be in the list of boxes created above.
    for (const auto& edit : switches_)
        box(edit->item)->subscribe(edit.get());
    for (std::int16_t item : {DemolishedItem, ExistingItem, NewItem})
        box(item)->subscribe(&phase_);
    box(LayerCombinationItem)->subscribe(&layerCombination_);
    editFilterButton_->subscribe(&editFilter_);
    storeLayersButton_->subscribe(&storeLayers_);
    storeyMenu_->subscribe(&storeys_);
    attachObservers();
    // The storeys must be in the menu before showSchedule selects one of them. The empty entry
    // then disables the controls until a schedule is shown.
    fillStoreys();
    showSchedule(Entry());
}

// Rebuilds the pop-up from the plan. Without a plan or its storeys the menu stays empty, which
// showSchedule allows for by testing the count before it selects.
void CriteriaPanel::fillStoreys() {
    storeyMenu_->deleteItems(0, storeyMenu_->getCount());
    Plan* plan = Host::instance().getPlan();
    if (!plan || !plan->loadStoreys())
        return;
    storeyMenu_->appendItem(Host::instance().getResourceString(kStrings, kAllStories));
    // Both ends are included and the index is signed, so storeys below zero are listed as well. An
    // index without a storey is skipped.
    for (std::int16_t index = plan->getFirstStoreyIndex(); index <= plan->getLastStoreyIndex(); ++index) {
        const Storey* storey = plan->getStorey(index);
        if (!storey)
            continue;
        String text;
        text.assignNumber(int(index));
        text.padLeft(2, String(" "));
        text += ". ";
        text += storey->getName().isEmpty() ? String("Story") : storey->getName();
        // The storey's index travels as user data because menu positions differ from it: with
        // storeys -1, 0 and 1, position 1 holds -1. The widening through a signed type lets the
        // cast back in the readers return -1 again.
        storeyMenu_->appendItem(text, 0, std::uint64_t(std::int64_t(index)));
    }
}

void CriteriaPanel::showSchedule(const Entry& current) {
    Schedule* s = current.second.get();
    // The general enabling comes first and the narrower rules below then switch some controls off
    // again; in the other order this loop would undo them.
    for (DialogControl* control : getControls())
        if (control != storeyMenu_)
            control->enable(s != nullptr);
    storeyMenu_->enable(s != nullptr); // the whole pop-up
    if (s) {
        editFilterButton_->enable(s->isElementIDFiltered);
        filterText_->enable(s->isElementIDFiltered);
        storeLayersButton_->enable(s->isLayerFiltered);
        for (std::int16_t item : kIsolationItems)
            box(item)->enable(s->isCollated);
    }
    // Without a schedule the controls are only disabled; their last values stay visible.
    if (!s)
        return;
    box(DoorsItem)->setChecked(s->isDoorIncluded);
    box(WindowsItem)->setChecked(s->isWindowIncluded);
    box(ElementIDItem)->setChecked(s->isElementIDFiltered);
    box(LayerCombinationItem)->setChecked(s->isLayerFiltered);
    // A storey that is gone is dropped from the schedule.
    std::int16_t shown = 0;
    // Position 0 is the entry for all stories and stays chosen unless a listed storey matches.
    // With storeys -1, 0 and 1, a schedule kept to storey 0 selects position 2. Showing can also
    // edit here: a missing storey clears the filter flag through store.
    if (s->isStoreyFiltered) {
        if (s->getStorey()) {
            for (std::int16_t i = 1; i < storeyMenu_->getCount(); ++i)
                if (std::int64_t(storeyMenu_->getUserData(i)) == s->storeyID.index) {
                    shown = i;
                    break;
                }
        } else {
            store(*s, &Schedule::isStoreyFiltered, false);
        }
    }
    if (storeyMenu_->getCount() > 0)
        storeyMenu_->select(true, shown);
    filterText_->setItemText(elementIDFilterText(s->id, s->isTypeCodeFiltered));
    const struct {
        std::int16_t item;
        bool value;
    } values[] = {{AutoRebuildItem, s->isAutoRebuild},
                  {CollateItem, s->isCollated},
                  {MaterialItem, s->isMaterialIsolated},
                  {HardwareItem, s->isHardwareIsolated},
                  {WallThicknessItem, s->isWallThicknessIsolated},
                  {PenFillItem, s->isPenFillIsolated},
                  {HandingItem, s->isHandingIsolated},
                  {OrientationItem, s->isOrientationIsolated},
                  {DemolishedItem, s->isDemolished},
                  {ExistingItem, s->isExisting},
                  {NewItem, s->isNew}};
    for (const auto& v : values)
        box(v.item)->setChecked(v.value);
}

// Looks the box up by its dialog item and returns null for an item that onOpen made no box for.
CheckboxControl* CriteriaPanel::box(std::int16_t item) const {
    for (CheckboxControl* b : boxes_)
        if (b->getItemId(0) == item)
            return b;
    return nullptr;
}

bool CriteriaPanel::checked(std::int16_t item) const {
    const CheckboxControl* b = box(item);
    // A missing box reads as unchecked.
    return b && b->isSelected(0);
}

CriteriaPanel* CriteriaPanel::of(ScheduleDialog& dialog) {
    // The page number must agree with the place of this page in the manager; a page of another
    // class gives null and the handlers then return false.
    return dynamic_cast<CriteriaPanel*>(dialog.getPage(0));
}

ScheduleDialog* CriteriaPanel::managerOf(InterfacePanel* panel) {
    return panel ? dynamic_cast<ScheduleDialog*>(panel->getParent()) : nullptr;
}

// ---- handlers

bool CriteriaPanel::EditSwitch::apply(ScheduleDialog& dialog, const Entry& entry, const Position&) {
    CriteriaPanel* page = of(dialog);
    if (!page)
        return false;
    // The value comes from the control, not from the entry, so schedules with different values all
    // end up with the state shown in the box.
    store(*entry.second, member, page->checked(item));
    // Enables or disables the dependent controls at once. The box is set to the value just stored,
    // so a following apply still reads the same state.
    if (refresh)
        page->showSchedule(entry);
    return true;
}

bool CriteriaPanel::EditPhase::apply(ScheduleDialog& dialog, const Entry& entry, const Position&) {
    CriteriaPanel* page = of(dialog);
    if (!page)
        return false;
    // All three boxes are written whichever was clicked. A selected schedule with another
    // combination therefore takes over the whole combination shown, not just the clicked box.
    store(*entry.second, &Schedule::isDemolished, page->checked(DemolishedItem));
    store(*entry.second, &Schedule::isExisting, page->checked(ExistingItem));
    store(*entry.second, &Schedule::isNew, page->checked(NewItem));
    return true;
}

bool CriteriaPanel::EditLayerCombinationSwitch::apply(ScheduleDialog& dialog, const Entry& entry, const Position&) {
    CriteriaPanel* page = of(dialog);
    if (!page)
        return false;
    const bool on = page->checked(LayerCombinationItem);
    ScheduleDatabase::PairList selected;
    dialog.getSelectedRecords(selected);
    for (const Entry& each : selected) {
        if (!each.second)
            continue;
        store(*each.second, &Schedule::isLayerFiltered, on);
        // Layers already kept survive switching the filter on, and switching it off leaves them
        // alone too. The button for storing layers is the way to take the current ones again.
        if (on && !each.second->hasVisibleLayers())
            each.second->storeVisibleLayers();
    }
    page->showSchedule(entry);
    return true;
}

bool CriteriaPanel::EditAllStoriesPopupMenu::apply(ScheduleDialog& dialog, const Entry& entry, const Position&) {
    CriteriaPanel* page = of(dialog);
    if (!page)
        return false;
    const std::int16_t chosen = page->storeyMenu_->selectedIndex();
    // Choosing all stories clears the flag and leaves the stored storey as it is.
    if (chosen == 0) {
        store(*entry.second, &Schedule::isStoreyFiltered, false);
        return true;
    }
    Plan* plan = Host::instance().getPlan();
    // The position is turned back into a storey index through the user data. No selection, no plan
    // or a storey that has since gone gives null, and the schedule is then left unchanged.
    const Storey* storey = plan && chosen > 0
                               ? plan->getStorey(std::int16_t(std::int64_t(page->storeyMenu_->getUserData(chosen))))
                               : nullptr;
    if (storey) {
        store(*entry.second, &Schedule::isStoreyFiltered, true);
        entry.second->setStorey(*storey);
    }
    return true;
}

bool CriteriaPanel::EditFilterButton::handleAction(ActionEvent& event) {
    ScheduleDialog* dialog = managerOf(event.getPanel());
    CriteriaPanel* page = dialog ? of(*dialog) : nullptr;
    if (!page)
        return false;
    ScheduleDatabase::PairList selected;
    // The test for an empty selection must come first, because front needs at least one element.
    if (!dialog->getSelectedRecords(selected) || !selected.front().second)
        return true;
    Schedule& first = *selected.front().second;
    // The dialog starts from the first schedule's filter, and on acceptance the result goes to the
    // whole selection, replacing filters that differed.
    ElementIDFilterDialog filter(first.id, first.isTypeCodeFiltered);
    if (filter.open() == 1) {
        for (const Entry& each : selected) {
            if (!each.second)
                continue;
            if (!(each.second->id == filter.getExpression())) {
                each.second->touch();
                each.second->id = filter.getExpression();
            }
            store(*each.second, &Schedule::isTypeCodeFiltered, filter.isTypeCode());
        }
        // Read after the loop, when the first schedule already has the new filter and flag.
        page->filterText_->setItemText(elementIDFilterText(first.id, first.isTypeCodeFiltered));
    }
    return false;
}

bool CriteriaPanel::StoreCurrentLayerButton::handleAction(ActionEvent& event) {
    ScheduleDialog* dialog = managerOf(event.getPanel());
    if (!dialog || !of(*dialog))
        return false;
    ScheduleDatabase::PairList selected;
    dialog->getSelectedRecords(selected);
    // Runs whether or not layers are already kept, unlike the check box, which stores them only
    // where there are none.
    for (const Entry& each : selected)
        if (each.second)
            each.second->storeVisibleLayers();
    return true;
}

} // namespace joinery
