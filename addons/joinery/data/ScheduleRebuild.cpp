/*
 * Redraws schedule worksheets from the plan's doors and windows. The transaction's canRun stores
 * the project and plan, run gathers the elements once and audits them, then clears and rebuilds
 * the worksheet of each usable schedule, and finish returns to the earlier database. Clearing also
 * saves what must outlive the old drawing: the page layout's settings and one old schedule object
 * as template, both of which buildSchedule takes in. Building filters the elements with accepts,
 * groups them, makes and stores one object per group, and finally flows the items over the pages.
 */
#include "data/ScheduleRebuild.h"

#include "data/PageFlow.h"
#include "data/ScheduleDimensions.h"
#include "data/ScheduleObject.h"

#include "Src/Environment/Addon.h"
#include "Src/Environment/Host.h"
#include "Src/Environment/NumberText.h"
#include "elements/Object.h"
#include "interface/Alert.h"
#include "interface/ProgressWindow.h"
#include "libraryparts/ParameterLink.h"
#include "libraryparts/TypedParameters.h"
#include "model/Phase.h"
#include "model/Project.h"
#include "model/Storey.h"
#include "model/Views.h"
#include "presets/settings/NumberSettings.h"

#include <algorithm>
#include <cmath>

namespace joinery {

using namespace kestrova;

namespace {

constexpr double kTolerance = 1e-5;

String text(int list, int item) {
    return Host::instance().getResourceString(list, item);
}

// The three progress helpers accept null, which means work without a window that cannot be
// cancelled.
bool cancelled(const ProgressWindow* progress) {
    return progress && progress->isCancelled();
}

void step(ProgressWindow* progress) {
    if (progress)
        progress->step();
}

void phase(ProgressWindow* progress, const String& name, std::size_t maximum) {
    if (progress)
        progress->setPhase(name, int(maximum));
}

// Of the schedule objects met so far, the one nearest the top left corner of all of them: a later
// candidate wins when the corner moves and the candidate lies nearer the moved corner than the old one.
class TemplateChoice {
public:
    void offer(Object& object) {
        const CadPoint at = object.getPosition();
        if (!chosen_) {
            chosen_ = &object;
            corner_ = at;
            return;
        }
        // With the corner at (0, 0), an object at (-1, 3) moves it to (-1, 3), lies on it and
        // wins. One at (-1, -10) would move it to (-1, 0) but lies 10 away against 1 for the old
        // corner, so both the choice and the corner stay.
        const CadPoint moved(std::min(corner_.x, at.x), std::max(corner_.y, at.y), 0.0);
        const bool differs = std::fabs(moved.x - corner_.x) > kTolerance || std::fabs(moved.y - corner_.y) > kTolerance;
        if (differs && moved.distance2D(at) < moved.distance2D(corner_)) {
            chosen_ = &object;
            corner_ = moved;
        }
    }
    Object* get() const { return chosen_; }

private:
    // Borrowed from the selection that offered it, so it must be used before that selection goes.
    Object* chosen_ = nullptr;
    CadPoint corner_;
};

} // namespace

void auditJoinery(JoinerySelection& joinery, ProgressWindow* progress) {
    const String name("updateAll");
    for (std::size_t i = 0; i < joinery.size(); ++i) {
        if (cancelled(progress))
            return;
        Ruzevuv& element = *joinery.at(i);
        element.setValue(Int32Setting(1), name, 0, 0);
        if (element.findParameter(name))
            element.applyParameter(ParameterLink(name), false, false);
        step(progress);
    }
}

bool clearScheduleWorksheet(Drawing& worksheet, EditManager& edits, Object& pageLayout,
                            std::shared_ptr<Object>& templateObject) {
    // Made from their records alone: deleting needs only the links, and the two objects whose
    // values are read below load their memos first.
    Drawing::Filter everything(false, false);
    everything.recordOnly = true;
    ElementSelection<Element> all;
    all.offerAll(worksheet, everything);
    // Every element must be editable before anything is read or deleted, so a refusal leaves the
    // worksheet's elements and the caller's page layout as they were.
    for (std::size_t i = 0; i < all.size(); ++i)
        if (!edits.makeEditable(*all.at(i), true, true, true))
            return false;
    const FamilyGuid scheduleFamily{String(ScheduleItemFilter::kFamily)};
    TemplateChoice choice;
    for (std::size_t i = 0; i < all.size(); ++i) {
        auto* object = dynamic_cast<Object*>(all.at(i));
        if (!object)
            continue;
        if (object->getPartName() == String(kPageLayoutPart)) {
            // Page settings changed on the old page carry over.
            object->reloadMemo();
            pageLayout.assignValues(object, false, true, true);
        } else if (object->getFamilyGuid().isSubtypeOf(scheduleFamily)) {
            choice.offer(*object);
        }
    }
    if (Object* chosen = choice.get()) {
        chosen->reloadMemo();
        // The chosen object is about to be deleted with the rest, so a detached copy is handed
        // out. Without any schedule object the caller's pointer is left untouched.
        auto copy = std::make_shared<Object>(*chosen);
        copy->detach();
        templateObject = std::move(copy);
    }
    return worksheet.deleteElementsFrom(all);
}

void syncScheduleWorksheets(ScheduleList& schedules, ScheduleDatabase* database) {
    for (const auto& [key, schedule] : schedules) {
        if (!schedule)
            continue;
        if (Worksheet* worksheet = schedule->getWorksheet()) {
            schedule->syncWorksheet(*worksheet);
            continue;
        }
        // Reached when the schedule has no worksheet at hand but may still locate one. The list
        // can hold other objects than the database does, so the found ID is written to the
        // database's record too, and only when it differs.
        if (!schedule->locateWorksheet() || !database)
            continue;
        if (const auto own = database->findRecord(key, false); own && own->worksheetID != schedule->worksheetID)
            own->setWorksheetID(schedule->worksheetID);
    }
}

void Schedule::syncWorksheet(Worksheet& worksheet) {
    // Both texts are compared first, so a worksheet that already agrees is not written to.
    if (worksheet.getText2() != getRecordName())
        worksheet.setWorksheetName(getRecordName());
    if (worksheet.getText3() != code)
        worksheet.setText3(code);
}

bool Schedule::accepts(Ruzevuv& element) const {
    const std::int16_t type = element.getTypeID();
    if ((type == hostapi::elemtype::Door && !isDoorIncluded) ||
        (type == hostapi::elemtype::Window && !isWindowIncluded))
        return false;
    // Index 1 is tested as existing, 2 as new and 3 as demolished; an element with any other index
    // passes this test.
    switch (element.getPhase().getIndex().index) {
    case 1:
        if (!isExisting)
            return false;
        break;
    case 2:
        if (!isNew)
            return false;
        break;
    case 3:
        if (!isDemolished)
            return false;
        break;
    default:
        break;
    }
    if (isStoreyFiltered) {
        // With the storey filter on, an element without a storey is refused.
        const Storey* storey = element.getStorey();
        if (!storey || storey->getIndex().index != storeyID.index)
            return false;
    }
    if (isLayerFiltered && visibleLayer.count(element.getLayerIndex()) == 0)
        return false;
    if (isElementIDFiltered) {
        // The type code is appended without a separator, so "D01" with type code "T2" is matched
        // as "D01T2". An element without that parameter is matched by its info string alone.
        String tested = element.getInfoString(false);
        if (isTypeCodeFiltered)
            if (auto* typeCode = dynamic_cast<StringParameter*>(element.findParameter(String("widoTypeID"))))
                tested += textAt(*typeCode, 0, 0);
        if (!id.matches(tested))
            return false;
    }
    return true;
}

void Schedule::buildSchedule(JoinerySelection& joinery, Drawing& worksheet, Object& pageLayout, Object* templateObject,
                             Layout& master, EditManager& edits, ProgressWindow* progress) const {
    worksheet.setDrawingScale(scale, false);
    pageLayout.setMirrored(false);
    pageLayout.setAngle(0.0);
    if (!placePageLayout(pageLayout, *this, worksheet, master))
        return;

    JoineryGroups groups;
    std::vector<Ruzevuv*> upcoming;
    upcoming.reserve(joinery.size());
    for (std::size_t i = 0; i < joinery.size(); ++i)
        upcoming.push_back(joinery.at(i));
    // The full list goes in before the first addToGroups, in the order of the loop below, and
    // includes elements that accepts will refuse.
    groups.expect(std::move(upcoming));
    for (std::size_t i = 0; i < joinery.size(); ++i) {
        if (cancelled(progress))
            return;
        if (accepts(*joinery.at(i)))
            addToGroups(groups, *joinery.at(i), *this);
        step(progress);
    }

    ScheduleItemList items;
    SchedulePartObjects parts;
    for (const auto& [key, ids] : groups) {
        if (cancelled(progress))
            return;
        // Sorted before the object is made, because the identifier rows are written in this order
        // and the first entry's text becomes the item's sorting text.
        ids->sortByListingText();
        if (const std::shared_ptr<Object> object = makeScheduleObject(key, *ids, templateObject, &parts)) {
            // Written before the store so that the notes data is on the object when it goes into
            // the worksheet.
            key.writeNotesData(*object);
            if (worksheet.storeElement(*object, false, true)) {
                if (const std::unique_ptr<Cube> box(object->getBounds(false)); box) {
                    auto* item = new ScheduleItem(object, *box, ids->front()->listingText);
                    items.push_back(item);
                    dimensionScheduleItem(*item, *this, worksheet, edits);
                } else {
                    // Without bounds the object cannot become an item to lay out, so it is taken
                    // off the worksheet again.
                    worksheet.deleteElement(object->getLink());
                }
            }
        }
        step(progress);
    }
    // Page flow needs the complete, sorted list, so it waits until the last group is done.
    items.sortByText();
    flowScheduleItems(items, pageLayout, *this, worksheet, master, progress);
}

RebuildScheduleTransaction::RebuildScheduleTransaction(SharedScheduleList schedules)
    : Transaction(text(32526, 3)), schedules(std::move(schedules)) {}

bool RebuildScheduleTransaction::canRun() {
    // run uses these pointers and the schedule list without testing them, so it relies on this
    // having returned true.
    project = Host::instance().getProject();
    plan = project ? project->getPlan() : nullptr;
    return project && plan && schedules;
}

std::int32_t RebuildScheduleTransaction::run() {
    JoinerySelection joinery;
    for (const std::int16_t type : {hostapi::elemtype::Door, hostapi::elemtype::Window})
        joinery.offerAll(*plan, Drawing::Filter(element_id(std::uint8_t(type)), false, false, false));
    const std::size_t count = joinery.size();

    // One phase for the audit and one per schedule: four schedules make five.
    const std::shared_ptr<ProgressWindow> progress = ProgressWindow::create(text(32520, 2), int(schedules->size()) + 1);
    phase(progress.get(), text(32520, 9), count);
    auditJoinery(joinery, progress.get());

    int missingMasters = 0;
    for (const auto& [key, schedule] : *schedules) {
        if (cancelled(progress.get()))
            break;
        if (!schedule)
            continue;
        // buildSchedule steps once per element, then once per group, and passes the window on to
        // the page flow. With 40 elements the maximum is 120 and the filtering takes the first 40.
        // A cut schedule still uses up its phase.
        phase(progress.get(), schedule->getRecordName() + String("..."), 3 * count);
        if (schedule->isCut())
            continue;
        Layout* master = schedule->getMasterLayout();
        if (!master) {
            ++missingMasters;
            continue;
        }
        Worksheet* worksheet = schedule->getWorksheet();
        if (!worksheet)
            continue;
        // Made anew for each schedule, since clearing copies the old page's settings into it and
        // they must not reach the next worksheet.
        Object pageLayout(String(kPageLayoutPart), project->getLibrary());
        if (!pageLayout.getComponent().isValid())
            continue;
        project->activateDatabase(worksheet);

        std::shared_ptr<Object> templateObject;
        if (!clearScheduleWorksheet(*worksheet, getEditManager(), pageLayout, templateObject)) {
            // A lone schedule only gets a warning. With several the user is asked, and answer 1
            // goes on with the next one. Stopping here also skips the report on missing master
            // layouts and the saving of preferences.
            const bool single = schedules->size() == 1;
            String message = text(32522, single ? 9 : 10);
            message.replaceAll(String("$1"), worksheet->getText2());
            if (single) {
                WarnAlert(text(32520, 8)).show(message);
                return 0;
            }
            if (ConfirmAlert(text(32520, 8)).ask(message, text(32521, 29), text(32521, 30)) != 1)
                return 0;
            continue;
        }
        schedule->buildSchedule(joinery, *worksheet, pageLayout, templateObject.get(), *master, getEditManager(),
                                progress.get());
    }
    if (cancelled(progress.get()))
        return 0;

    if (missingMasters == 1) {
        WarnAlert().show(text(32523, 1));
    } else if (missingMasters > 1) {
        String message = text(32523, 2);
        message.replaceAll(String("$1"), toString(missingMasters));
        WarnAlert().show(message);
    }
    if (Addon* addon = Host::instance().addon)
        addon->savePreferences(0);
    return 0;
}

void RebuildScheduleTransaction::finish(bool) {
    // The outcome is ignored: run may have activated a worksheet's database, and the return is
    // needed whether it succeeded or not.
    getEditManager().returnToDatabase();
}

} // namespace joinery
