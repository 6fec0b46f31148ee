/*
 * Runs the dialogs that create and update keynote schedules and set the page margins, with
 * SchedulePrefs as the state they share. In each, onOpen makes the controls, initialise fills them
 * from the preferences and accept writes them back, so the controls exist before anything reads
 * them. The create dialog also keeps a Schedule as template for the tool settings, and its
 * handlers call refresh whenever a choice changes what else may be chosen. The preferences can be
 * absent, so they are looked up and tested at each use.
 */
#include "exchange/ScheduleDialogs.h"

#include "data/SchedulePrefs.h"
#include "exchange/Scheduler.h"
#include "interface/KeynoteSelector.h"

#include "Src/Environment/Addon.h"
#include "Src/Environment/Host.h"
#include "interface/ItemReceiver.h"
#include "model/Layer.h"
#include "model/Project.h"
#include "model/Views.h"
#include "shipping/PackageSupport.h"

#include <boost/make_shared.hpp>

using namespace kestrova;

namespace keynotes {

namespace {

constexpr std::int16_t kCurrentOnly = 0, kAllLayouts = 1;         // group A (and the update dialog's group)
constexpr std::int16_t kMasterTemplate = 0, kDefaultSettings = 1; // group C

void acknowledge(Event& event) {
    event.reply(boost::make_shared<ItemMessage>(0));
}

// The same answer as acknowledge, but given from accept when the choices cannot be taken up.
void veto(ActionEvent& event) {
    event.reply(boost::make_shared<ItemMessage>(0));
}

// The current drawing when it is a layout that is not a master; null otherwise.
Layout* currentLayout() {
    auto* layout = dynamic_cast<Layout*>(Host::instance().getCurrentDrawing());
    return layout && !layout->isMasterLayout() ? layout : nullptr;
}

} // namespace

SchedulePrefs* findSchedulePrefs() {
    Addon* addon = Host::instance().addon;
    return addon ? dynamic_cast<SchedulePrefs*>(addon->findPackageInContext(SchedulePrefs::kCode, 1)) : nullptr;
}

TemplatePrefs* findTemplatePrefs() {
    return dynamic_cast<TemplatePrefs*>(findProjectPackage(TemplatePrefs::kCode));
}

// ScheduleCreateDialog

ScheduleCreateDialog::ScheduleCreateDialog()
    : Dialog(ResourceId, true, true, false), template_(std::make_unique<Schedule>()) {}

ScheduleCreateDialog::~ScheduleCreateDialog() = default;

void ScheduleCreateDialog::onOpen() {
    // The linked item is choice 0 and bindItem adds the next: item 4 stands for kCurrentOnly, item
    // 5 for kAllLayouts.
    target_ = new RadioControl(ControlLink(4, this), 2, 1);
    target_->bindItem(5, 1);
    fit_ = new CheckboxControl(ControlLink(6, this));
    margins_ = new Button(ControlLink(7, this));
    noted_ = new CheckboxControl(ControlLink(8, this));
    criteria_ = new RadioControl(ControlLink(10, this), 5, 2);
    // Items 11 to 14 become choices 1 to 4 in the order of Schedule::Criteria, so that a choice
    // can be cast to a criterion: item 12 is choice 2, allLayouts.
    for (std::int16_t i = 1; i < 5; ++i)
        criteria_->bindItem(std::int16_t(10 + i), i);
    applying_ = new RadioControl(ControlLink(16, this), 2, 3);
    applying_->bindItem(17, 1);
    settings_ = new Button(ControlLink(18, this));
}

void ScheduleCreateDialog::initialise() {
    SchedulePrefs* prefs = findSchedulePrefs();
    auto* layout = dynamic_cast<Layout*>(Host::instance().getCurrentDrawing());
    // The current layout alone can be chosen only when it is an ordinary layout without a
    // schedule; anywhere else the dialog falls back to all layouts.
    if (!layout || layout->isMasterLayout() || hasSchedule(*layout)) {
        target_->enable(false, kCurrentOnly);
        target_->check(true, kAllLayouts);
        noted_->enable(true);
        noted_->setChecked(prefs && prefs->onlyNoted);
        // Kept even when the dialog is cancelled.
        if (prefs && (prefs->criteria == Schedule::singleLayout || prefs->criteria == Schedule::custom))
            prefs->criteria = Schedule::allLayouts;
    } else {
        const bool current = prefs && prefs->current;
        target_->check(true, current ? kCurrentOnly : kAllLayouts);
        noted_->setChecked(!current && prefs && prefs->onlyNoted);
        noted_->enable(!current);
    }
    fit_->setChecked(false);
    if (prefs)
        criteria_->check(true, std::int16_t(prefs->criteria));
    if (const TemplatePrefs* templates = findTemplatePrefs()) {
        // The flag alone is not enough: the default settings are preselected only when a default
        // template exists as well.
        applying_->check(true, templates->isDefault && templates->defaultTemplate ? kDefaultSettings : kMasterTemplate);
        templates->applyDefaultTemplate(*template_);
    }
    // The handlers are attached after the starting values are set, and the direct call of refresh
    // below then brings the dependent controls into line once.
    for (DialogControl* control : {static_cast<DialogControl*>(target_), static_cast<DialogControl*>(criteria_),
                                   static_cast<DialogControl*>(fit_), static_cast<DialogControl*>(noted_)})
        control->subscribe(&refreshHandler_);
    settings_->subscribe(&settingsHandler_);
    margins_->subscribe(&marginsHandler_);
    refresh();
}

void ScheduleCreateDialog::refresh() {
    // A disabled choice does not count even if it is still marked.
    const bool currentOnly = target_->isEnabled(kCurrentOnly) && target_->isSelected(kCurrentOnly);
    noted_->enable(!currentOnly);
    if (currentOnly)
        noted_->setChecked(false);
    // Evaluated after the noted box may have been unchecked above. The singleLayout criterion is
    // open only for the current layout or with the noted box set.
    const bool layoutAllowed = noted_->isSelected(0) || currentOnly;
    criteria_->enable(layoutAllowed, Schedule::singleLayout);
    std::int16_t criteria = std::int16_t(criteria_->getSelected());
    if (!layoutAllowed && criteria >= 0 && criteria <= Schedule::singleLayout) {
        criteria = Schedule::allLayouts;
        criteria_->check(true, criteria);
    }
    // Fitting goes with the current layout and the criteria all, project or allLayouts (0 to 2).
    // With singleLayout or custom (3 and 4) the box is unchecked and disabled, and the margins
    // button with it.
    const bool fitAllowed = currentOnly && criteria >= 0 && criteria < Schedule::singleLayout;
    fit_->enable(fitAllowed);
    if (!fitAllowed)
        fit_->setChecked(false);
    margins_->enable(fitAllowed && fit_->isSelected(0));
}

void ScheduleCreateDialog::accept(ActionEvent& event) {
    SchedulePrefs* prefs = findSchedulePrefs();
    TemplatePrefs* templates = findTemplatePrefs();
    if (!prefs || !templates)
        return;
    prefs->current = target_->isSelected(kCurrentOnly);
    prefs->onlyNoted = noted_->isSelected(0);
    prefs->isFitToLayout = fit_->isSelected(0);
    // Stored only within 0 to 4: a value beyond custom, for example 65535, leaves the criterion of
    // the preferences as it was.
    const std::uint16_t criteria = criteria_->getSelected();
    if (criteria <= Schedule::custom)
        prefs->criteria = static_cast<Schedule::Criteria>(criteria);
    templates->isDefault = applying_->isSelected(kDefaultSettings);
    if (templates->isDefault) {
        template_->storeAsDefault();
        Project* project = Host::instance().getProject();
        Drawing* drawing = Host::instance().getCurrentDrawing();
        // The tool's layer is checked before a fresh Schedule is asked for its layer, which the
        // template then takes. Without a project, or when the check fails, the default template is
        // not replaced.
        if (!project || !project->checkToolLayer(ElementLink(element_id(Schedule::TypeCode), 0, drawing), false)) {
            veto(event);
            return;
        }
        template_->setLayer(Schedule().getLayer());
        templates->setDefaultTemplate(*template_);
    }
    // A custom schedule needs its keynotes before the dialog is done. The published request
    // carries the receiver, whose list is examined right after publish returns; no list or an
    // empty one vetoes and keeps the former scheduleKeynotes.
    if (prefs->criteria == Schedule::custom) {
        KeynoteList::Receiver receiver;
        SelectKeynotesEvent request(false, &receiver);
        if (Addon* addon = Host::instance().addon)
            addon->publish(request);
        const auto* chosen = dynamic_cast<const KeynoteList*>(receiver.getList().get());
        if (!chosen || chosen->empty()) {
            veto(event);
            return;
        }
        prefs->scheduleKeynotes = *chosen;
    }
}

bool ScheduleCreateDialog::RefreshHandler::handleItem(ItemEvent& event) {
    if (auto* dialog = dynamic_cast<ScheduleCreateDialog*>(event.getPanel()))
        dialog->refresh();
    // False even after a refresh, so the event is not claimed and stays open to others.
    return false;
}

bool ScheduleCreateDialog::SettingsHandler::handleAction(ActionEvent& event) {
    auto* dialog = dynamic_cast<ScheduleCreateDialog*>(event.getPanel());
    if (!dialog)
        return false;
    acknowledge(event);
    // Storing comes before opening, so that the tool settings start from the template's values.
    dialog->getTemplate().storeAsDefault();
    dialog->getTemplate().openToolSettings();
    return true;
}

bool ScheduleCreateDialog::MarginsHandler::handleAction(ActionEvent& event) {
    if (!dynamic_cast<ScheduleCreateDialog*>(event.getPanel()))
        return false;
    acknowledge(event);
    ScheduleMarginsDialog margins;
    margins.open();
    return true;
}

// ScheduleMarginsDialog

void ScheduleMarginsDialog::onOpen() {
    for (std::size_t i = 0; i < fields_.size(); ++i)
        fields_[i] = new RealText(ControlLink(std::int16_t(5 + 2 * i), this));
}

void ScheduleMarginsDialog::initialise() {
    const SchedulePrefs* prefs = findSchedulePrefs();
    if (!prefs)
        return;
    const PageMargin& m = prefs->margin;
    const double values[] = {m.left, m.right, m.upper, m.lower};
    for (std::size_t i = 0; i < fields_.size(); ++i)
        fields_[i]->setReal(values[i]);
}

void ScheduleMarginsDialog::accept(ActionEvent&) {
    SchedulePrefs* prefs = findSchedulePrefs();
    if (!prefs)
        return;
    PageMargin& m = prefs->margin;
    m.left = fields_[0]->getReal();
    m.right = fields_[1]->getReal();
    m.upper = fields_[2]->getReal();
    m.lower = fields_[3]->getReal();
}

// ScheduleUpdateDialog

void ScheduleUpdateDialog::onOpen() {
    target_ = new RadioControl(ControlLink(4, this), 2, 1);
    target_->bindItem(5, 1);
}

void ScheduleUpdateDialog::initialise() {
    Layout* layout = currentLayout();
    // The reverse of the create dialog: here the current layout can be chosen only when it already
    // carries a schedule, since there is nothing to update on it otherwise.
    if (layout && hasSchedule(*layout)) {
        if (const SchedulePrefs* prefs = findSchedulePrefs())
            target_->check(true, prefs->current ? kCurrentOnly : kAllLayouts);
        return;
    }
    target_->enable(false, kCurrentOnly);
    target_->check(true, kAllLayouts);
}

void ScheduleUpdateDialog::accept(ActionEvent&) {
    // Without preferences the choice is dropped, as there is nowhere to keep it.
    if (SchedulePrefs* prefs = findSchedulePrefs())
        prefs->current = target_->isSelected(kCurrentOnly);
}

} // namespace keynotes
