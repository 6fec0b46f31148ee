/*
 * Answers two project events: a close drops the pending rebuild, and a window change updates the
 * visible palette and may ask for a rebuild of the schedule whose worksheet is in front. Asking
 * only stores the schedule's Guid and posts the deferred command. When the command runs, it looks
 * the record up again, publishes a scheduling event holding that one schedule and stamps the
 * record; the next window change is measured against that stamp.
 */
#include "tools/WindowChangeMonitor.h"

#include "data/JoineryEvents.h"
#include "data/ScheduleDatabase.h"
#include "tools/ScheduleNotesPalette.h"
#include "tools/SchedulingTool.h"

#include "Src/Environment/Addon.h"
#include "Src/Environment/DateTime.h"
#include "Src/Environment/Host.h"
#include "Src/Environment/HostEvents.h"
#include "hostapi/Notifications.h"
#include "model/Views.h"

#include <memory>

namespace joinery {

using namespace kestrova;

bool WindowChangeMonitor::handleProjectEvent(ProjectEvent& event) {
    if (event.getCode() == hostapi::projectevent::Close) {
        rebuild_.cancel();
        return false;
    }
    if (event.getCode() != hostapi::projectevent::ChangeWindow)
        return false;
    // A palette never opened has nothing to show.
    if (ScheduleNotesPalette* palette = ScheduleNotesPalette::existing(); palette && palette->isVisible())
        palette->onWindowChanged();
    Host& host = Host::instance();
    auto* worksheet = host.hasProject() ? dynamic_cast<Worksheet*>(host.getWindowDrawing()) : nullptr;
    ScheduleDatabase* schedules = worksheet ? findProjectSchedules() : nullptr;
    if (!schedules)
        return false;
    const ScheduleDatabase::Pair found = schedules->findByWorksheet(*worksheet);
    if (!found.second || !found.second->isAutoRebuild)
        return false;
    const DateTime now(true);
    // Strictly more than the interval: a stamp 20 seconds old asks for nothing, one 21 seconds old
    // does.
    if (DateTime::secondsBetween(now, found.second->lastAutoRebuild) > kRebuildInterval)
        rebuild_.ask(found.first);
    return false;
}

WindowChangeMonitor::AutoRebuild::AutoRebuild() : DeferredCommand(kCategory, kind::AutoRebuild, 1) {
    enabled = false; // the command is the add-on's own: the responder registers it
}

bool WindowChangeMonitor::AutoRebuild::ask(const Guid& schedule) {
    if (isPending())
        return true;
    // Reached only with nothing pending, so a posted command keeps the schedule it was posted for.
    schedule_ = schedule;
    return post();
}

void WindowChangeMonitor::AutoRebuild::perform() {
    // Looked up by Guid, since the record or the whole project may have gone since the command was
    // posted.
    ScheduleDatabase* schedules = findProjectSchedules();
    ScheduleDatabase::RecordPtr schedule = schedules ? schedules->findRecord(schedule_, true) : nullptr;
    Addon* addon = Host::instance().addon;
    if (!schedule || !addon)
        return;
    auto one = std::make_shared<ScheduleList>();
    one->emplace_back(schedule_, schedule);
    SchedulingEvent rebuild(one);
    addon->publish(rebuild);
    schedule->lastAutoRebuild.setToNow();
}

} // namespace joinery
