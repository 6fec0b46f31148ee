/*
 * Brings doors, windows and schedule objects up to date inside one transaction. canRun gathers the
 * elements and run rewrites them, so run depends on the lists canRun has filled; finish then
 * returns to the drawing the user started from. The selection comes first, and only when it yields
 * nothing is the search widened to the plan and the worksheets. Doors and windows are stored
 * through searched_, while schedule objects are stored through the drawing each one belongs to.
 */
#include "tools/JoineryRepairTool.h"

#include "data/JoineryNotes.h"

#include "Src/Environment/Host.h"
#include "hostapi/Elements.h"
#include "interface/Alert.h"
#include "interface/ProgressWindow.h"
#include "libraryparts/ParameterMemo.h"
#include "libraryparts/TypedParameters.h"
#include "model/Project.h"
#include "model/Views.h"
#include "presets/settings/NumberSettings.h"
#include "presets/settings/StringSetting.h"

#include <memory>

namespace joinery {

using namespace kestrova;

namespace {

String text(int list, int item) {
    return Host::instance().getResourceString(list, item);
}

Drawing::Filter elementsOf(std::int16_t type, bool selectedOnly) {
    return Drawing::Filter(element_id(std::uint8_t(type)), selectedOnly, false, false);
}

} // namespace

bool JoineryRepairTool::handleEvent(Event&) {
    JoineryRepairTransaction repair;
    Host::instance().runTransaction(repair);
    return true;
}

JoineryRepairTransaction::JoineryRepairTransaction() : Transaction(text(32526, 5)) {}

bool JoineryRepairTransaction::canRun() {
    Host& host = Host::instance();
    current_ = host.getCurrentDrawing();
    Plan* plan = host.getPlan();
    if (!current_ || !plan)
        return false;
    searched_ = current_;
    for (const std::int16_t type : {hostapi::elemtype::Door, hostapi::elemtype::Window})
        joinery_.offerAll(*current_, elementsOf(type, true));
    // Selected schedule objects are looked for only when the current drawing is a worksheet.
    if (dynamic_cast<Worksheet*>(current_))
        collectScheduleObjects(*current_, scheduleObjects_, true);
    // One selected element is enough to skip the question and leave the rest of the project alone.
    if (joinery_.size() > 0 || scheduleObjects_.size() > 0)
        return true;

    // The doors and windows now come from the plan, so run must store them there and not in the
    // drawing on screen.
    searched_ = plan;
    for (const std::int16_t type : {hostapi::elemtype::Window, hostapi::elemtype::Door})
        joinery_.offerAll(*plan, elementsOf(type, false));
    Project* project = host.getProject();
    // Without a project the count is 0 and the loop does not run.
    for (int i = 0, n = project ? project->getWorksheetCount() : 0; i < n; ++i)
        if (Worksheet* worksheet = project->getWorksheetAt(i))
            collectScheduleObjects(*worksheet, scheduleObjects_, false);
    if (joinery_.size() == 0 && scheduleObjects_.size() == 0)
        return false;
    return ConfirmAlert().ask(text(32522, 5)) == 1;
}

std::int32_t JoineryRepairTransaction::run() {
    const std::shared_ptr<ProgressWindow> progress = ProgressWindow::create(text(32520, 5), 1);
    // The phase counts doors and windows only; the schedule objects that follow make no steps.
    // Without a window the repair runs all the same.
    if (progress)
        progress->setPhase(text(32522, 6), int(joinery_.size()));
    const String updateAll("updateAll");
    EditManager& edits = getEditManager();
    for (std::size_t i = 0; i < joinery_.size(); ++i) {
        Ruzevuv& element = *joinery_.at(i);
        // An element that can't be made editable or has no "updateAll" parameter is left as it is,
        // but still counts as a progress step.
        if (edits.makeEditable(element, true, true, false) && element.findParameter(updateAll)) {
            element.setValue(Int32Setting(1), updateAll, 0, 0);
            repairElementNotes(element);
            element.setValue(BooleanSetting(true), String("repairDoor"), 0, 0);
            // The new values and notes must be stored before the script runs, because the script
            // is started by link and not on this object.
            searched_->storeElement(element, false, true);
            searched_->runParameterScript(element.getLink());
            element.setObserved(true);
        }
        if (progress)
            progress->step();
    }
    for (std::size_t i = 0; i < scheduleObjects_.size(); ++i) {
        Object& object = *scheduleObjects_.at(i);
        if (!edits.makeEditable(object, true, true, false))
            continue;
        if (Drawing* drawing = object.getDrawing()) {
            repairElementNotes(object);
            drawing->storeElement(object, false, true);
            drawing->runParameterScript(object.getLink());
        }
    }
    return 0;
}

void JoineryRepairTransaction::finish(bool success) {
    Host& host = Host::instance();
    // Done after a failed run too; only the rebuild depends on success.
    host.activateDrawing(current_);
    if (success && current_)
        current_->rebuildDatabase();
    host.activateDatabase(current_);
}

void collectScheduleObjects(Drawing& drawing, ElementSelection<Object>& objects, bool selectedOnly) {
    const FamilyGuid family{String(ScheduleItemFilter::kFamily)};
    for (auto it = drawing.makeIterator(elementsOf(Object::TypeCode, selectedOnly), false);
         Element* element = it.get();) {
        auto* object = dynamic_cast<Object*>(element);
        // The tests run from left to right, so an object is offered only once its type and family
        // fit. advance receives false just for an element the selection accepted.
        const bool taken = object && object->getFamilyGuid().isSubtypeOf(family) && objects.offer(object);
        it.advance(!taken);
    }
}

void repairElementNotes(Element& element) {
    auto* parameters = dynamic_cast<ParameterMemo*>(&element);
    if (!parameters)
        return;
    JoineryNotes notes;
    notes.readFromElement(element);
    if (auto* rows = dynamic_cast<StringParameter*>(parameters->findParameter(String("kestNotes")))) {
        if (!notes.isLegacy())
            notes.importLegacyParameters(*parameters, true);
        // The rows are cut to one empty row only after the import above has had the parameters;
        // clearing them earlier would lose the notes they name.
        rows->setDim1(1);
        rows->setValue(StringSetting(String()), 0, 0);
        rows->setValue(StringSetting(String()), 0, 1);
    }
    notes.writeToElement(element);
}

} // namespace joinery
