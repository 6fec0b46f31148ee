/*
 * Handles two commands over the project's schedules, after a check that the notes are migrated.
 * The update path collects key and schedule pairs, brings their worksheets in line and runs the
 * rebuild as a transaction. It may switch the active view on the way, so it notes the view and the
 * worksheet extent first and puts them back last.
 */
#include "tools/SchedulingTool.h"

#include "data/JoineryPrefs.h"
#include "data/ScheduleDimensions.h"
#include "tools/ExtractNotesTool.h"

#include "Src/Environment/Addon.h"
#include "Src/Environment/Host.h"
#include "geometry/Cube.h"
#include "interface/Alert.h"
#include "model/Project.h"
#include "model/Views.h"

#include <memory>

namespace joinery {

using namespace kestrova;

namespace {

String text(int list, int item) {
    return Host::instance().getResourceString(list, item);
}

void publishCommand(std::uint32_t commandKind) {
    Event event(EventType(kCategory, commandKind));
    if (Addon* addon = Host::instance().addon)
        addon->publish(event);
}

} // namespace

bool SchedulingTool::handleEvent(Event& event) {
    const ScheduleNotesPrefs* prefs = findProjectNotesPrefs();
    if (!prefs)
        return false;
    // When this yields false the event still counts as handled, but nothing is rebuilt or
    // redimensioned.
    if (!migrateNotesFirst(*prefs, 8))
        return true;
    if (event.getType().kind == kind::UpdateSchedules) {
        updateSchedules(event);
    } else if (event.getType().kind == kind::Redimension) {
        RedimensionScheduleTransaction redimension;
        if (redimension.prepare())
            Host::instance().runTransaction(redimension);
    }
    return true;
}

void SchedulingTool::updateSchedules(Event& event) {
    Project* project = Host::instance().getProject();
    if (!project)
        return;
    Drawing* start = project->getCurrentDrawing();
    auto* worksheet = dynamic_cast<Worksheet*>(start);
    // Taken before anything switches views; it stays null when the current drawing is not a
    // worksheet, and then no zoom is restored.
    const std::unique_ptr<Cube> zoom(worksheet ? worksheet->getExtent(false) : nullptr);

    SharedScheduleList schedules;
    ScheduleDatabase* database = nullptr;
    if (auto* scheduling = dynamic_cast<SchedulingEvent*>(&event)) {
        schedules = scheduling->getSchedules();
    } else {
        database = findProjectSchedules();
        if (!database)
            return;
        schedules = std::make_shared<ScheduleList>();
        if (worksheet) {
            if (ScheduleDatabase::Pair found = database->findByWorksheet(*worksheet); found.second)
                schedules->push_back(std::move(found));
            project->activateDatabase(worksheet);
        }
        // Reached when the current view is no worksheet or its worksheet has no schedule, so the
        // whole database is gathered and the user must agree first.
        if (schedules->empty()) {
            for (const auto& [key, schedule] : *database)
                if (schedule)
                    schedules->emplace_back(key, schedule);
            if (ConfirmAlert().ask(text(32522, 2), text(32522, 3), text(32522, 4)) != 1)
                return;
        }
    }
    if (schedules && !schedules->empty()) {
        // For a SchedulingEvent the database passed here is still null.
        syncScheduleWorksheets(*schedules, database);
        RebuildScheduleTransaction rebuild(schedules);
        Host::instance().runTransaction(rebuild);
    } else {
        publishCommand(kind::EditSchedules);
    }
    project->activateDatabase(start);
    if (zoom && worksheet)
        worksheet->zoomTo(*zoom);
}

} // namespace joinery
