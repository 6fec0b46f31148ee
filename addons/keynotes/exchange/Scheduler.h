#pragma once
// Scheduler: creates keynote schedules on layouts ('CSDE'), updates them ('USDE') and adds chosen keynotes
// to them ('ATSE'), each as one undoable transaction. A schedule that does not fit on its layout is split:
// its first page keeps the rows that fit and continuation schedules carry the rest on further layouts,
// taken from a pool of layouts made on the first master layout before the transaction starts.
#include "data/KeynoteEvents.h"
#include "data/KeynoteList.h"
#include "data/SchedulePrefs.h"
#include "exchange/Schedule.h"
#include "exchange/ScheduleAttachment.h"

#include "elements/ElementSelection.h"
#include "presets/Transaction.h"

#include <cstddef>
#include <deque>
#include <functional>
#include <memory>

namespace kestrova {
class Cube;
class Drawing;
class EditManager;
class Layout;
class Project;
class ProgressWindow;
} // namespace kestrova

namespace keynotes {

using ScheduleSelection = kestrova::ElementSelection<Schedule>;

// The layouts made for continuation schedules before a transaction runs. Destroying the pool deletes
// the layouts still in it; a layout taken from it stays in the project.
class LayoutPool {
public:
    LayoutPool() = default;
    LayoutPool(const LayoutPool&) = delete;
    LayoutPool& operator=(const LayoutPool&) = delete;
    ~LayoutPool();

    // Makes ceil(R / 16) layouts "Temp-(n-1)" ... "Temp-0" on the first master layout of the layout book
    // for the R records of the keynote database (cut ones included). With checkPrefs nothing is made
    // without fit to layout in 'SCHP'. False without 'SCHP' (checkPrefs), a master layout or the
    // database, and when a layout cannot be made (the ones made stay in the pool).
    bool fill(bool checkPrefs);
    // The front layout with the first layout's settings, named after it with "-" and the page index,
    // its layout-book item right after the previous page's; null when the pool is empty.
    kestrova::Layout* take(kestrova::Layout& first, kestrova::Layout* previous, int pageIndex);
    std::size_t size() const { return layouts_.size(); }

private:
    std::deque<Guid> layouts_;
};

// The keys the criteria collect (only those of visible labels); custom collects none.
void collectScheduleKeys(KeynoteList& keys, Schedule::Criteria criteria, kestrova::Drawing* layout, bool external,
                         const std::shared_ptr<kestrova::ProgressWindow>& progress);
// With onlyNoted, nothing for a layout that shows no keynote; then createLayoutSchedule.
void placeScheduleOnLayout(const SchedulePrefs& prefs, kestrova::Layout& layout, const KeynoteList& keys,
                           LayoutPool& pool);
// A new schedule for the layout, from the default template, the master's template or the schedule of
// the last other layout on the same master, laid out over the layout and its continuations.
void createLayoutSchedule(kestrova::Layout& layout, const KeynoteList& keys, const SchedulePrefs& prefs,
                          LayoutPool& pool);
// Places a first schedule and its continuations, reusing its linked layouts before it takes new ones
// from the pool. When the pool runs dry the pages placed so far are linked and a warning names the keys
// left out. The number of keys left out.
std::size_t layOutSchedule(Schedule& schedule, ScheduleAttachment& attachment, kestrova::Layout& first,
                           const KeynoteList& keys, LayoutPool& pool);
// Whether the schedule with the keys [first, last) written, fitted to the box (layout millimetres) and
// laid out by its part on the layout is no wider than the box. The rows come from rows when given.
bool fitsOnPage(Schedule& schedule, kestrova::Layout& layout, const KeynoteList& keys, std::size_t first,
                std::size_t last, const kestrova::Cube& box, ScheduleRowSource* rows = nullptr);
// The end of the longest run of keys from first (ending at most at count) for which fits(end) holds, first
// when none does. A longer run is never narrower, so the runs probed start at guess keys and double while
// they fit, then the gap between the longest that fitted and the shortest that did not is halved: a page
// takes a few probes near its own size however many keys are left.
std::size_t findPageEnd(std::size_t first, std::size_t count, std::size_t guess,
                        const std::function<bool(std::size_t)>& fits);
// Adds the chosen keys to the schedule's custom keys and lays it out again.
void addKeysToSchedule(kestrova::Layout& layout, const KeynoteList& chosen, Schedule& schedule, LayoutPool& pool,
                       kestrova::EditManager& editManager);
bool hasSchedule(kestrova::Drawing& layout);
// Every schedule object of the layout into the selection; the number added.
int findSchedules(kestrova::Drawing& layout, ScheduleSelection& schedules);

class ScheduleCreateTransaction : public kestrova::Transaction {
public:
    ScheduleCreateTransaction();
    bool canRun() override;
    std::int32_t run() override;
    void finish(bool success) override;

    kestrova::Project* project = nullptr;
    kestrova::DrawingLink current; // the drawings by link: an element write may drop the drawing objects
    SchedulePrefs* prefs = nullptr;
    LayoutPool pool;
};

class ScheduleUpdateTransaction : public kestrova::Transaction {
public:
    ScheduleUpdateTransaction();
    bool canRun() override;
    std::int32_t run() override;
    void finish(bool success) override;

    kestrova::Project* project = nullptr;
    kestrova::DrawingLink current;
    Guid target; // the target layout
    SchedulePrefs* prefs = nullptr;
    LayoutPool pool;
};

class AddToScheduleTransaction : public kestrova::Transaction {
public:
    AddToScheduleTransaction();
    bool canRun() override;
    std::int32_t run() override;
    void finish(bool success) override;

    kestrova::Project* project = nullptr;
    std::unique_ptr<Schedule> target;
    Guid layout; // the current layout; null when the current drawing is none or a master
    kestrova::DrawingLink current;
    KeynoteList keys;
    LayoutPool pool;
};

class Scheduler : public CommandTool {
public:
    Scheduler() : CommandTool(kCategory, {kind::CreateSchedule, kind::AddToSchedule, kind::UpdateSchedules}) {}
    // Runs the kind's transaction, whose pool then deletes the layouts it kept; true for the three kinds.
    bool handleEvent(kestrova::Event& event) override;
};

} // namespace keynotes
