/*
 * Creates, updates and extends keynote schedules on layouts, splitting the keys over several pages
 * where a schedule's attachment asks for it. An event starts a transaction: canRun puts the
 * questions to the user and fills a pool of spare layouts, and run gathers the keys. Creating,
 * updating and adding all end in layOutSchedule, which writes the pages and takes further layouts
 * from the pool; the pool's destructor deletes the unused ones. The first page's attachment lists
 * the follow-up layouts and a follow-up page links back to the first, a chain that later updates
 * depend on. Guids, not Layout pointers, identify layouts across writes.
 */
#include "exchange/Scheduler.h"

#include "exchange/ScheduleDialogs.h"
#include "interface/KeynoteCollector.h"
#include "interface/KeynoteSelector.h"

#include "Src/Environment/Addon.h"
#include "Src/Environment/Host.h"
#include "Src/Environment/MemoryBlock.h"
#include "geometry/Cube.h"
#include "interface/Alert.h"
#include "interface/ProgressWindow.h"
#include "model/EditManager.h"
#include "model/NavigationData.h"
#include "model/Navigator.h"
#include "model/Project.h"
#include "model/Views.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

using namespace kestrova;

namespace keynotes {

namespace {

constexpr std::int32_t kLayoutBook = 4;
constexpr int kWithinMap = 4;         // the navigator walk that stays in the map it starts in
constexpr std::size_t kPageKeys = 16; // keys a page takes when not even one fits, and the pool's measure
constexpr int kUndoList = 32526, kTitles = 32520, kTexts = 32521, kQuestions = 32522;

String text(int list, int item) {
    return Host::instance().getResourceString(list, item);
}

Project* project() {
    return Host::instance().getProject();
}

// The layout an item of the layout book shows (layouts and master layouts); null for folders.
Layout* layoutOf(Project& p, const NavigationData& data) {
    if (const auto* target = dynamic_cast<const LayoutTarget*>(&data))
        return p.getLayout(target->getLink().getGuid());
    if (const auto* master = dynamic_cast<const MasterLayout*>(&data))
        return p.getLayout(master->getLink().getGuid());
    return nullptr;
}

// The layouts of the layout book in navigator order, by Guid: an element write may make the project
// drop its drawing objects (the host's notification of the write resets its caches), so a layout is
// looked up again after every write.
std::vector<Guid> layoutBook(Project& p) {
    std::vector<Guid> layouts;
    Navigator* navigator = p.getNavigator();
    if (!navigator)
        return layouts;
    for (auto it = navigator->beginView(kLayoutBook, kWithinMap); !it.atEnd(); ++it)
        if (Layout* layout = layoutOf(p, (*it).data()))
            layouts.push_back(layout->getGuid());
    return layouts;
}

Drawing::Filter objectFilter() {
    return Drawing::Filter(element_id(Schedule::TypeCode), false, false, false);
}

// The first schedule object of a layout (the caller owns it); null when there is none.
std::unique_ptr<Schedule> firstSchedule(Drawing& layout) {
    for (auto it = layout.makeIterator(objectFilter(), false); Element* element = it.get();) {
        if (auto* schedule = dynamic_cast<Schedule*>(element)) {
            // Moving on with false leaves this element alive for the unique_ptr that now owns it;
            // elements that are passed over are left with true instead.
            it.advance(false);
            return std::unique_ptr<Schedule>(schedule);
        }
        it.advance(true);
    }
    return nullptr;
}

// The layout's extent in millimetres (its printable box); an empty box when the host refuses.
Cube extentOf(Layout& layout) {
    const std::unique_ptr<Cube> extent(layout.getExtent(true));
    return extent ? *extent : Cube();
}

// The rows [first, last) written into the schedule and the schedule into the layout, its part's script
// run on it. The layout object may be gone after the write: the script runs in the schedule's home.
void writePage(Schedule& s, Layout& layout, const KeynoteList& keys, std::size_t first, std::size_t last,
               ScheduleRowSource* rows) {
    s.writeRows(keys, first, last, rows);
    layout.storeElement(s);
    s.setUpdateSettings();
    if (Drawing* home = s.getLink().getDrawing())
        home->runParameterScript(s.getLink());
}

String layoutName(Layout& layout) {
    return layout.getLayoutName();
}

// Makes the drawing current again after the command.
void returnTo(Project* p, Drawing* drawing, bool rebuild) {
    if (!p || !drawing)
        return;
    p->activateDrawing(drawing);
    if (rebuild)
        drawing->rebuildDatabase();
}

bool checkObjectToolLayer(Project& p, Drawing* drawing) {
    return p.checkToolLayer(ElementLink(element_id(Schedule::TypeCode), 0, drawing), false);
}

} // namespace

// LayoutPool

LayoutPool::~LayoutPool() {
    Project* p = project();
    // Only layouts that were never handed out are still listed here, because take removes a Guid
    // before it returns the layout. The pool must therefore outlive the last page that is laid out
    // from it.
    for (const Guid& guid : layouts_)
        if (p)
            p->deleteLayout(guid);
}

bool LayoutPool::fill(bool checkPrefs) {
    // Creation passes true: when the preferences don't fit schedules to the layout there is no
    // second page, so an empty pool counts as success. Updating and adding pass false, since the
    // schedules they meet may be split whatever the preferences say now.
    if (checkPrefs) {
        const SchedulePrefs* prefs = findSchedulePrefs();
        if (!prefs)
            return false;
        if (!prefs->isFitToLayout)
            return true;
    }
    Project* p = project();
    if (!p)
        return false;
    Layout* master = nullptr;
    // The first master layout in navigator order serves for the spare layouts; take later copies
    // the schedule's first layout over them.
    for (const Guid& guid : layoutBook(*p))
        if (Layout* layout = p->getLayout(guid); layout && layout->isMasterLayout()) {
            master = layout;
            break;
        }
    const KeynoteDatabase* database = findProjectKeynotes();
    if (!master || !database)
        return false;
    // Rounds up, so 33 records give (33 + 15) / 16 = 3 layouts and an empty database gives none.
    // This is an estimate from the whole database, and layOutSchedule has to cope with a pool that
    // runs dry.
    const std::size_t n = (database->countRecords() + kPageKeys - 1) / kPageKeys;
    for (std::size_t i = n; i-- > 0;) {
        const std::string name = "Temp-" + std::to_string(i);
        Layout* made = p->createLayout(String(name.c_str()), master->getLink(), String());
        // Layouts made before the failure are already in layouts_, so the destructor removes them.
        if (!made)
            return false;
        layouts_.push_back(made->getGuid());
    }
    return true;
}

Layout* LayoutPool::take(Layout& first, Layout* previous, int pageIndex) {
    Project* p = project();
    Layout* layout = nullptr;
    // Goes past pooled layouts that no longer exist in the project. The Guid leaves the pool here,
    // which makes the layout permanent: from now on the destructor won't delete it.
    while (!layout && !layouts_.empty()) {
        layout = p ? p->getLayout(layouts_.front()) : nullptr;
        layouts_.pop_front();
    }
    if (!layout)
        return nullptr;
    layout->copyFrom(first);
    // The page index becomes a suffix of the first layout's name, so a first layout "Plan" gets
    // "Plan-1" for its second page, whose index is 1.
    const std::string suffix = "-" + std::to_string(pageIndex);
    layout->setLayoutName(layoutName(first) + String(suffix.c_str()), layout->isNameFlagSet());
    // Puts the new layout behind the previous page in the navigator, so the pages of a schedule
    // stay in sequence. If either item can't be found, the layout keeps its place and is still
    // used.
    if (Navigator* navigator = previous ? p->getNavigator() : nullptr) {
        auto after = navigator->findLayoutItem(previous->getLink());
        auto item = navigator->findLayoutItem(layout->getLink());
        if (!after.atEnd() && !item.atEnd())
            navigator->moveItem(item, after, navigator->end());
    }
    return layout;
}

// Keys, schedules and layout

void collectScheduleKeys(KeynoteList& keys, Schedule::Criteria criteria, Drawing* layout, bool /*external*/,
                         const std::shared_ptr<ProgressWindow>& progress) {
    KeynoteCollector collector(keys, true);
    // Adds to the list without clearing it, so a caller that reuses a list must empty it first.
    // singleLayout without a layout adds nothing, and custom adds nothing because the keys then
    // come from the preferences or the attachment.
    switch (criteria) {
    case Schedule::all:
        collector.collectProject(false, progress);
        break;
    case Schedule::project:
        collector.collectProject(true, progress);
        break;
    case Schedule::allLayouts:
        collector.collectLayouts(progress);
        break;
    case Schedule::singleLayout:
        if (layout)
            collector.collectLayout(*layout);
        break;
    case Schedule::custom:
        break;
    }
}

bool hasSchedule(Drawing& layout) {
    return firstSchedule(layout) != nullptr;
}

int findSchedules(Drawing& layout, ScheduleSelection& schedules) {
    return schedules.offerAll(layout, objectFilter());
}

void placeScheduleOnLayout(const SchedulePrefs& prefs, Layout& layout, const KeynoteList& keys, LayoutPool& pool) {
    // The list gathered here only answers whether the layout shows any keynotes itself; the
    // schedule is still filled from the keys passed in.
    if (prefs.onlyNoted) {
        KeynoteList shown;
        collectScheduleKeys(shown, Schedule::singleLayout, &layout, prefs.external, nullptr);
        if (shown.empty())
            return;
    }
    createLayoutSchedule(layout, keys, prefs, pool);
}

void createLayoutSchedule(Layout& layout, const KeynoteList& keys, const SchedulePrefs& prefs, LayoutPool& pool) {
    const TemplatePrefs* templates = findTemplatePrefs();
    Project* p = project();
    if (keys.empty() || !templates || !p)
        return;
    auto schedule = std::make_unique<Schedule>();
    bool copied = false;
    // Sources of the settings, in order: the default template if it is chosen and present, the
    // template of the layout's master, a schedule on another layout with the same master, and
    // finally the default template again.
    if (templates->isDefault && templates->defaultTemplate) {
        templates->applyDefaultTemplate(*schedule);
    } else if (!templates->applyMasterTemplate(layout, *schedule)) {
        const DrawingLink master = layout.getMasterLayout();
        if (master.isValid()) {
            // The search doesn't stop at a find, so the last matching layout in navigator order
            // supplies the copy. Master layouts and the target layout itself are passed over.
            for (const Guid& guid : layoutBook(*p)) {
                Layout* other = p->getLayout(guid);
                if (!other || other->isMasterLayout() || guid == layout.getGuid() ||
                    !(other->getMasterLayout() == master))
                    continue;
                if (std::unique_ptr<Schedule> found = firstSchedule(*other)) {
                    found->getParameters();
                    schedule.reset(found->clone());
                    // The clone still carries its source's identity and user data; both are
                    // dropped so that it can be stored on this layout with an attachment of its
                    // own.
                    schedule->detach();
                    schedule->setUserData(nullptr);
                    copied = true;
                }
            }
        }
        if (!copied)
            templates->applyDefaultTemplate(*schedule);
    }
    // A copied schedule keeps the position and anchor of its source, which lines up schedules
    // under one master. Otherwise the place comes from the extent, which is in millimetres while
    // positions are in metres: 420 becomes 0.42.
    if (!copied) {
        schedule->setPosition(extentOf(layout).getAnchor(6) / 1000.0);
        schedule->setAnchor(0);
    }
    schedule->setMirrored(false);
    schedule->setAngle(0);

    ScheduleAttachment attachment(prefs.criteria, prefs.external);
    // This flag also decides about splitting: layOutSchedule looks for page ends only when it is
    // set, and otherwise writes all the keys on the first layout.
    attachment.isFirstPage = prefs.isFitToLayout;
    if (prefs.criteria == Schedule::custom)
        attachment.customKeynotes = prefs.scheduleKeynotes;
    attachment.pageMargin = prefs.margin;
    layOutSchedule(*schedule, attachment, layout, keys, pool);
}

bool fitsOnPage(Schedule& s, Layout& layout, const KeynoteList& keys, std::size_t first, std::size_t last,
                const Cube& box, ScheduleRowSource* rows) {
    // A probe is a real write: the rows go into the schedule and the schedule into the layout,
    // since the bounds can only be measured afterwards. The layout is left holding the probed
    // rows, so the caller must write the final range again.
    s.setSplit(true);
    s.fitToBox(box);
    writePage(s, layout, keys, first, last, rows);
    const std::unique_ptr<Cube> bounds(s.getBounds(true));
    if (!bounds)
        return false;
    // Normalises a copy, so the caller's box stays as it is for the next probe. Bounds are in
    // metres and the box in millimetres, hence the factor 1000; the 1e-5 mm absorbs rounding. Only
    // the width is compared.
    Cube page = box;
    page.normalise();
    return bounds->getWidth() * 1000.0 <= page.getWidth() + 1e-5;
}

std::size_t findPageEnd(std::size_t first, std::size_t count, std::size_t guess,
                        const std::function<bool(std::size_t)>& fits) {
    // Relies on fits being monotone: if an end fits, shorter ones do too. With first 0, count 40,
    // guess 16 and room for 21 keys, the probes are 16 (fits), 32 and 24 (fail), 20 (fits), 22
    // (fails) and 21 (fits). Fewer probes matter because each may write to the layout.
    std::size_t fit = first, fail = count + 1; // the longest end known to fit, the shortest known not to
    while (fit + 1 < fail) {
        std::size_t end;
        // Halves the gap once a failing end is known. Before that the first probe uses the guess,
        // and later ones double the length that fitted. Each end lies strictly between fit and
        // fail, so the loop terminates.
        if (fail <= count)
            end = fit + (fail - fit) / 2;
        else if (fit == first)
            end = std::min(count, first + std::max<std::size_t>(guess, 1));
        else
            end = std::min(count, first + 2 * (fit - first));
        (fits(end) ? fit : fail) = end;
    }
    // Equal to first when not even one key fits, or when there are no keys left; the caller has to
    // handle that.
    return fit;
}

std::size_t layOutSchedule(Schedule& schedule, ScheduleAttachment& attachment, Layout& first, const KeynoteList& keys,
                           LayoutPool& pool) {
    Project* p = project();
    // An attachment that has links but isn't marked as first page belongs to a follow-up page. It
    // is left alone here because its rows are written when the first page's schedule is laid out.
    // The result is the number of keys left out, and 0 in this case too.
    if (!p || (!attachment.isFirstPage && !attachment.linkedLayouts.empty()))
        return 0;
    const Guid firstGuid = first.getGuid();
    const DrawingLink firstLink = first.getLink();
    // Nothing changes the keynotes while the pages are laid out, so every probe and page shares one
    // tree and one casing of each text.
    std::optional<ScheduleRowSource> rows;
    if (KeynoteDatabase* database = findProjectKeynotes())
        rows.emplace(*database);
    ScheduleRowSource* source = rows ? &*rows : nullptr;
    // A working copy that loses dead links and gains new pages during the loop; finishFirst puts
    // it back into the attachment.
    std::vector<DrawingLink> linked = attachment.linkedLayouts;
    std::size_t at = 0;
    // Taken once from the first layout and used for all pages, including follow-up layouts that
    // were already linked.
    Cube box = extentOf(first);
    attachment.pageMargin.applyTo(box);
    first.storeElement(schedule);
    // Starts from the single-page case: first and last page at once, not split. Without splitting
    // these values stand; otherwise the probes set the split and the loop sets the last-page mark
    // again for each page.
    schedule.setFirstPage(true);
    schedule.setSplit(false);
    schedule.setLastPage(true);

    std::unique_ptr<Schedule> continuation(schedule.clone());
    continuation->setFirstPage(false);
    ScheduleAttachment continuationAttachment(Schedule::all, false);
    // The sole link of a follow-up page leads back to the first layout.
    // ScheduleUpdateTransaction::canRun follows it when the user starts an update from such a
    // page.
    continuationAttachment.linkedLayouts = {firstLink};

    // The first schedule's attachment with the layouts linked so far, the schedule written once more.
    auto finishFirst = [&] {
        attachment.linkedLayouts = linked;
        attachment.store(schedule);
        if (Layout* home = p->getLayout(firstGuid))
            home->storeElement(schedule);
    };

    Schedule* s = &schedule;
    Guid current = firstGuid; // null: none yet
    Guid previous;
    std::size_t a = 0;
    const std::size_t count = keys.size();
    std::size_t guess = kPageKeys; // the first probe's keys: then the previous page's
    for (int k = 0;; ++k) {
        // Ends only when the keys are placed and the old links are used up. If the keys now fit on
        // one page but one layout is still linked, the next round clears the schedules from that
        // layout, and it stays linked for later growth.
        if (a >= count && at >= linked.size()) {
            finishFirst();
            return 0;
        }
        if (current.isNull()) {
            // Reuses the layouts linked earlier before taking new ones. With links X, Y where X
            // has been deleted and keys remain, X is erased and a pool layout P is inserted in its
            // place, giving P, Y; the next round then reaches Y.
            if (at < linked.size()) {
                if (p->getLayout(linked[at].getGuid()))
                    current = linked[at].getGuid();
                else
                    linked.erase(linked.begin() + std::ptrdiff_t(at));
            }
            // A dead link was just erased and no keys are left, so no new layout is needed; the
            // next round looks at the link that moved up into this index.
            if (current.isNull() && a >= count)
                continue;
            if (current.isNull()) {
                Layout* firstLayout = p->getLayout(firstGuid);
                Layout* taken = firstLayout ? pool.take(*firstLayout, p->getLayout(previous), k) : nullptr;
                if (!taken) {
                    // The pages placed so far stay linked; the user is told what was left out.
                    finishFirst();
                    String message = text(kQuestions, 7);
                    message.replaceAll(String("$1"), String(std::to_string(count - a).c_str()));
                    WarnAlert().show(message);
                    return count - a;
                }
                current = taken->getGuid();
                linked.insert(linked.begin() + std::ptrdiff_t(at), taken->getLink());
            }
            ++at;
            continuationAttachment.store(*s);
        }
        // Old schedules go before the new page is written, so that a reused layout doesn't end up
        // with two. The first page is exempt, because its schedule is the one being laid out.
        if (k > 0) {
            if (Layout* layout = p->getLayout(current)) {
                ScheduleSelection old;
                findSchedules(*layout, old);
                layout->deleteElementsFrom(old);
            }
        }
        if (a < count) {
            std::size_t f = count;
            if (attachment.isFirstPage) {
                // The layout is looked up for each probe, because the write in the previous probe
                // may have dropped the object. A layout that has vanished counts as not fitting.
                f = findPageEnd(a, count, guess, [&](std::size_t end) {
                    Layout* layout = p->getLayout(current);
                    return layout && fitsOnPage(*s, *layout, keys, a, end, box, source);
                });
                // Not even one key fits, so up to 16 are written regardless. Without this a would
                // never advance and the loop would use up the pool on empty pages.
                if (f == a)
                    f = a + std::min(count - a, kPageKeys);
                guess = f - a;
                // The last probe may have tried another end, say 21 keys when 20 fit, so the box
                // is fitted again and writePage below restores the chosen range.
                s->setLastPage(f == count);
                s->fitToBox(box);
            }
            if (Layout* layout = p->getLayout(current))
                writePage(*s, *layout, keys, a, f, source);
            a = f;
        }
        // One object serves as the schedule of all follow-up pages. It is detached from the page
        // just written and loses its user data; the attachment is stored again once the next
        // layout is known.
        s = continuation.get();
        s->detach();
        s->setUserData(nullptr);
        previous = current;
        current = Guid();
    }
}

void addKeysToSchedule(Layout& layout, const KeynoteList& chosen, Schedule& schedule, LayoutPool& pool,
                       EditManager& editManager) {
    const Guid guid = layout.getGuid();
    Project* p = project();
    if (!p || !editManager.makeEditable(schedule, true, true, true))
        return;
    ScheduleAttachment attachment;
    if (!attachment.read(schedule))
        attachment.clear();
    // The new keys come first, followed by the earlier custom keys that aren't among them:
    // choosing B, C for a schedule that has A, B gives B, C, A. The list is kept in the
    // attachment, so later updates include these keys as well.
    KeynoteList custom(chosen);
    for (const TaggedIndex& key : attachment.customKeynotes)
        if (std::find(custom.begin(), custom.end(), key) == custom.end())
            custom.push_back(key);
    attachment.customKeynotes = custom;
    KeynoteList keys(attachment.customKeynotes);
    KeynoteList collected;
    // The keys of the schedule's own criteria are collected afresh and merged in, because
    // layOutSchedule replaces the rows rather than appending to them.
    collectScheduleKeys(collected, attachment.criteria, p->getLayout(guid), attachment.external, nullptr);
    keys.merge(collected, false, true, false);
    if (Layout* home = p->getLayout(guid))
        layOutSchedule(schedule, attachment, *home, keys, pool);
}

// ScheduleCreateTransaction

ScheduleCreateTransaction::ScheduleCreateTransaction() : Transaction(text(kUndoList, 2)) {}

bool ScheduleCreateTransaction::canRun() {
    project = ::keynotes::project();
    Drawing* drawing = project ? project->getCurrentDrawing() : nullptr;
    prefs = findSchedulePrefs();
    if (!project || !drawing || !project->getNavigator() || !prefs)
        return false;
    current = drawing->getLink();
    ScheduleCreateDialog dialog;
    if (dialog.open() != 1)
        return false;
    if (!checkObjectToolLayer(*project, project->getDrawing(current)))
        return false;
    // Filled last, so that a cancelled dialog or a refused layer creates no layouts.
    return pool.fill(true);
}

std::int32_t ScheduleCreateTransaction::run() {
    const std::shared_ptr<ProgressWindow> progress = ProgressWindow::create(text(kTitles, 9), 2);
    const Guid currentGuid = current.getGuid();
    auto* currentLayout = dynamic_cast<Layout*>(project->getDrawing(current));
    // A single target must be a layout, not a master, and must not have a schedule yet. Existing
    // schedules are changed by the update and add transactions.
    if (prefs->current && (!currentLayout || currentLayout->isMasterLayout() || hasSchedule(*currentLayout)))
        return 0;
    KeynoteList keys(true);
    if (prefs->criteria == Schedule::custom)
        keys = prefs->scheduleKeynotes;
    else
        collectScheduleKeys(keys, prefs->criteria, prefs->current ? project->getLayout(currentGuid) : nullptr,
                            prefs->external, progress);
    if (progress)
        progress->setPhase(text(kTexts, 32), 100);
    if (prefs->current) {
        if (Layout* layout = project->getLayout(currentGuid))
            placeScheduleOnLayout(*prefs, *layout, keys, pool);
        return 0;
    }
    // With singleLayout the collection above got no layout and added nothing, so the list is
    // cleared and gathered anew for each layout. For the other criteria the one list serves them
    // all.
    for (const Guid& guid : layoutBook(*project)) {
        if (progress)
            progress->step();
        Layout* layout = project->getLayout(guid);
        if (!layout || layout->isMasterLayout() || hasSchedule(*layout))
            continue;
        if (prefs->criteria == Schedule::singleLayout) {
            keys.clear();
            collectScheduleKeys(keys, Schedule::singleLayout, layout, prefs->external, nullptr);
        }
        if ((layout = project->getLayout(guid)))
            placeScheduleOnLayout(*prefs, *layout, keys, pool);
    }
    return 0;
}

void ScheduleCreateTransaction::finish(bool success) {
    if (success && project)
        returnTo(project, project->getDrawing(current), true);
}

// ScheduleUpdateTransaction

ScheduleUpdateTransaction::ScheduleUpdateTransaction() : Transaction(text(kUndoList, 2)) {}

bool ScheduleUpdateTransaction::canRun() {
    project = ::keynotes::project();
    Drawing* drawing = project ? project->getCurrentDrawing() : nullptr;
    prefs = findSchedulePrefs();
    if (!project || !drawing || !prefs)
        return false;
    current = drawing->getLink();
    ScheduleUpdateDialog dialog;
    if (dialog.open() != 1)
        return false;
    if (!checkObjectToolLayer(*project, project->getDrawing(current)))
        return false;
    if (prefs->current) {
        auto* layout = dynamic_cast<Layout*>(project->getDrawing(current));
        if (!layout)
            return false;
        const Guid layoutGuid = layout->getGuid();
        ScheduleSelection schedules;
        findSchedules(*layout, schedules);
        // The first schedule with a readable attachment decides. On a first page or an unsplit
        // schedule the target is this layout; on a follow-up page it is the linked first layout,
        // because only from there can the whole chain be laid out again.
        for (std::size_t i = 0; i < schedules.size() && target.isNull(); ++i) {
            ScheduleAttachment attachment;
            if (!attachment.read(*schedules.at(i)))
                continue;
            if (attachment.isFirstPage || attachment.linkedLayouts.empty())
                target = layoutGuid;
            else if (project->getLayout(attachment.linkedLayouts.front().getGuid()))
                target = attachment.linkedLayouts.front().getGuid();
        }
        if (target.isNull())
            return false;
    }
    return pool.fill(false);
}

std::int32_t ScheduleUpdateTransaction::run() {
    const std::shared_ptr<ProgressWindow> progress = ProgressWindow::create(text(kTitles, 10), 1);
    std::vector<Guid> layouts;
    if (prefs->current) {
        layouts.push_back(target);
    } else {
        // Guids are gathered up front because laying out a schedule renames and moves pool layouts
        // while the loop below runs. Follow-up pages are in the list too, and layOutSchedule
        // returns at once for them.
        for (int i = 0; i < project->getLayoutCount(); ++i)
            if (Layout* layout = project->getLayoutAt(i); layout && !layout->isMasterLayout())
                layouts.push_back(layout->getGuid());
    }
    if (progress)
        progress->setPhase(text(kTexts, 33), int(layouts.size()));
    for (const Guid& guid : layouts) {
        if (progress)
            progress->step();
        Layout* layout = project->getLayout(guid);
        if (!layout)
            continue;
        ScheduleSelection schedules;
        findSchedules(*layout, schedules);
        Schedule* schedule = nullptr;
        // Takes the first schedule that can be made editable; a layout where none can is left
        // unchanged.
        for (std::size_t i = 0; i < schedules.size() && !schedule; ++i)
            if (getEditManager().makeEditable(*schedules.at(i), true, true, true))
                schedule = schedules.at(i);
        if (!schedule)
            continue;
        // A half-read attachment is never used.
        ScheduleAttachment attachment;
        if (!attachment.read(*schedule)) {
            // Without a readable attachment the schedule is rebuilt from the keynotes on its own
            // layout.
            attachment.clear();
            attachment.criteria = Schedule::singleLayout;
            attachment.external = false;
        }
        KeynoteList keys(true);
        if ((layout = project->getLayout(guid)))
            collectScheduleKeys(keys, attachment.criteria, layout, attachment.external, nullptr);
        // Keeps the keys that were added by hand. For the custom criteria nothing was collected
        // above, so these are the whole content.
        keys.merge(attachment.customKeynotes, false, true, false);
        if ((layout = project->getLayout(guid)))
            layOutSchedule(*schedule, attachment, *layout, keys, pool);
    }
    return 0;
}

void ScheduleUpdateTransaction::finish(bool success) {
    if (success && project)
        returnTo(project, project->getDrawing(current), true);
}

// AddToScheduleTransaction

AddToScheduleTransaction::AddToScheduleTransaction() : Transaction(text(kUndoList, 15)) {}

bool AddToScheduleTransaction::canRun() {
    project = ::keynotes::project();
    Drawing* drawing = project ? project->getCurrentDrawing() : nullptr;
    if (!project || !drawing)
        return false;
    current = drawing->getLink();
    // The selection comes back through the receiver while the event is being published, so the
    // list can be read right after it. No list or an empty one ends the command.
    KeynoteList::Receiver receiver;
    SelectKeynotesEvent request(false, &receiver);
    if (Addon* addon = Host::instance().addon)
        addon->publish(request);
    const auto* chosen = dynamic_cast<const KeynoteList*>(receiver.getList().get());
    if (!chosen || chosen->empty())
        return false;
    keys = *chosen;

    auto* onLayout = dynamic_cast<Layout*>(project->getDrawing(current));
    if (onLayout && onLayout->isMasterLayout())
        onLayout = nullptr;
    // Set once the user has been asked about the schedule on this layout, so that declining it
    // doesn't bring up the second question about all layouts.
    bool asked = false;
    if (onLayout) {
        layout = onLayout->getGuid();
        // A selected schedule is taken without asking. Ownership passes from the element pointer
        // to target, which has to keep the schedule until run.
        if (const ElementLinkList* selection = onLayout->getSelection())
            for (const ElementLink* link : *selection) {
                std::unique_ptr<Element> element(link ? onLayout->getElement(*link) : nullptr);
                if (auto* schedule = dynamic_cast<Schedule*>(element.get())) {
                    element.release();
                    target.reset(schedule);
                    break;
                }
            }
        if (!target) {
            if (std::unique_ptr<Schedule> found = firstSchedule(*onLayout)) {
                asked = true;
                CustomAlert alert(text(kTitles, 17), text(kTexts, 43), text(kTexts, 44), text(kTexts, 45));
                const std::int16_t answer = alert.ask(text(kQuestions, 2), String());
                // Answer 2 cancels the command and 1 picks the schedule that was found. Any other
                // answer leaves target null, which makes run go through all layouts.
                if (answer == 2)
                    return false;
                if (answer == 1)
                    target = std::move(found);
            }
        }
    }
    if (!target && !asked) {
        if (ConfirmAlert(text(kTitles, 17)).ask(text(kQuestions, 3)) != 1)
            return false;
    }
    return pool.fill(false);
}

std::int32_t AddToScheduleTransaction::run() {
    // Without a target, the keys go to the first schedule of each layout that isn't a master and
    // has one; layouts without a schedule don't get a new one.
    if (target && !layout.isNull()) {
        if (Layout* onLayout = project->getLayout(layout))
            addKeysToSchedule(*onLayout, keys, *target, pool, getEditManager());
    } else {
        std::vector<Guid> layouts;
        for (int i = 0; i < project->getLayoutCount(); ++i)
            if (Layout* each = project->getLayoutAt(i); each && !each->isMasterLayout())
                layouts.push_back(each->getGuid());
        for (const Guid& guid : layouts) {
            Layout* each = project->getLayout(guid);
            std::unique_ptr<Schedule> schedule = each ? firstSchedule(*each) : nullptr;
            if (schedule && (each = project->getLayout(guid)))
                addKeysToSchedule(*each, keys, *schedule, pool, getEditManager());
        }
    }
    return 0;
}

void AddToScheduleTransaction::finish(bool) {
    // Returns to the starting drawing whether or not the command succeeded, and without the
    // database rebuild that creating and updating request.
    if (project)
        returnTo(project, project->getDrawing(current), false);
}

// Scheduler

bool Scheduler::handleEvent(Event& event) {
    // True means that the event was one of the three kinds, even if the user cancelled. Each
    // transaction is local to its branch, so its pool is destroyed, and the spare layouts deleted,
    // after runTransaction has returned.
    const std::uint32_t k = event.getType().kind;
    if (k == kind::CreateSchedule) {
        ScheduleCreateTransaction transaction;
        Host::instance().runTransaction(transaction);
    } else if (k == kind::UpdateSchedules) {
        ScheduleUpdateTransaction transaction;
        Host::instance().runTransaction(transaction);
    } else if (k == kind::AddToSchedule) {
        AddToScheduleTransaction transaction;
        Host::instance().runTransaction(transaction);
    } else {
        return false;
    }
    return true;
}

} // namespace keynotes
