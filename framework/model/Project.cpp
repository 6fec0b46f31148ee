/*
 * Keeps the add-on's picture of the open project in step with the host. View lists are built from
 * host Guid lists on first use, and getDrawing routes a link to the right list by its kind. Two
 * unowned pointers cache the current and the front window's drawing; they point into those lists,
 * so code that destroys or replaces a view must clear them. A reset drops the lists and caches,
 * and the next getter asks the host again. Package calls pass through to a separately installed
 * store.
 */
#include "model/Project.h"

#include "Src/Environment/Host.h"
#include "Src/Environment/HostRequests.h"
#include "Src/Environment/Memory.h"
#include "elements/KnownElementState.h"
#include "model/ProjectPackageStore.h"

namespace kestrova {

namespace code = hostapi::code;
namespace dbkind = hostapi::dbkind;
using hostapi::err::NoError;

namespace {

// One pointer for the whole add-on, held outside Project, so a store can be installed before a
// project object exists. Nothing here deletes the store.
ProjectPackageStore*& installedPackageStore() {
    static ProjectPackageStore* store = nullptr;
    return store;
}

// One Guid list of the host ('GDDI', 'GLDI', ...): each Guid in the block's order made into a view.
template <class T, class Make> void fillFromHost(DatabaseList<T>& list, std::uint32_t listCode, Make make) {
    hostapi::Guid* block = nullptr;
    const hostapi::Result answer = host::database(listCode, &block);
    // Taken after the call, because block is still null before it.
    char* bytes = reinterpret_cast<char*>(block);
    if (answer == NoError && block) {
        // The host reports no count, so it follows from the block's byte size: a block three Guids
        // long gives three views.
        const int count = getPointerSize(bytes) / int(sizeof(hostapi::Guid));
        for (int i = 0; i < count; ++i)
            list.put(make(Guid(block[i])));
    }
    // Runs on the failure path too, so a block handed over together with an error is not skipped.
    freePointer(&bytes);
}

} // namespace

void setProjectPackageStore(ProjectPackageStore* store) {
    installedPackageStore() = store;
}

ProjectPackageStore* getProjectPackageStore() {
    return installedPackageStore();
}

Project::Hooks& Project::hooks() {
    static Hooks installed;
    return installed;
}

Project::Project() {
    knownstate::forget(); // another host's elements may bear the same Guids
    // The hook receives a project whose model, plan and specification are still null, so it may
    // keep the reference but must not use those objects yet.
    library = hooks().makeLibrary ? hooks().makeLibrary(*this) : nullptr;
    model = std::make_unique<Model>(this, Guid());
    plan = std::make_unique<Plan>(this, Guid());
    specification = std::make_unique<Specification>();
}

Project::~Project() {
    knownstate::forget();
    // The library is a raw pointer that nothing but this hook deletes. It goes first, while the
    // model, the views and the specification still exist.
    if (library && hooks().deleteLibrary)
        hooks().deleteLibrary(library);
    library = nullptr;
    model.reset();
    plan.reset();
    users.reset();
    details.reset();
    documents3D.reset();
    elevations.reset();
    interiorElevations.reset();
    layouts.reset();
    navigator.reset();
    sections.reset();
    worksheets.reset();
    deletedLayouts.clear();
    specification.reset();
    preferenceCache.reset();
}

// Model, plan and specification are reset in place, so pointers to them stay good. The view lists,
// users and navigator are destroyed instead and come back on the next getter call, which makes
// pointers into them invalid after this.
void Project::reset() {
    knownstate::forget(); // the user may have changed any element since the last callback
    if (library && hooks().resetLibrary)
        hooks().resetLibrary(library);
    model->reset();
    plan->reset();
    users.reset();
    details.reset();
    documents3D.reset();
    elevations.reset();
    interiorElevations.reset();
    layouts.reset();
    sections.reset();
    worksheets.reset();
    deletedLayouts.clear();
    navigator.reset();
    specification->reset();
    // Both may point into the lists destroyed above, so they must be null before anything asks for
    // the current drawing again.
    currentDrawing = nullptr;
    windowDrawing = nullptr;
    if (hooks().releaseIfcData)
        hooks().releaseIfcData();
    preferenceCache.reset();
}

void Project::clearDrawingCaches() {
    currentDrawing = nullptr;
    windowDrawing = nullptr;
}

// A reset destroys the navigator and this makes a new one, so callers should fetch it again after
// each reset.
Navigator* Project::getNavigator() {
    if (!navigator)
        navigator = std::make_unique<Navigator>(this);
    return navigator.get();
}

// ---- Views ----

Drawing* Project::resolve(std::int32_t kind, const hostapi::Guid& guid) {
    return getDrawing(DrawingLink(kind, Guid(guid)));
}

// Plan and model ignore the link's Guid. The other kinds search their list, and the first search
// after a reset costs the host call that builds it.
[[gnu::hot]] Drawing* Project::getDrawing(const DrawingLink& link) {
    switch (link.kind) {
    case dbkind::FloorPlan:
        return plan.get();
    case dbkind::Section:
        return getSection(link.databaseGuid);
    case dbkind::Detail:
        return getDetail(link.databaseGuid);
    case dbkind::Model3D:
        return model.get();
    case dbkind::Layout:
    // Both kinds share one map, so a link that carries the wrong one of the two still finds its
    // layout.
    case dbkind::MasterLayout:
        return getLayout(link.databaseGuid);
    case dbkind::Elevation:
        return getElevation(link.databaseGuid);
    case dbkind::InteriorElevation:
        return getInteriorElevation(link.databaseGuid);
    case dbkind::Worksheet:
        return getWorksheet(link.databaseGuid);
    case dbkind::Document3D:
        return getDocument3D(link.databaseGuid);
    default:
        return nullptr;
    }
}

// A list is made empty first, so a failing host call leaves an empty list until the next reset.
template <class L, class T> L& Project::build(std::unique_ptr<L>& list, std::uint32_t listCode) {
    // T appears in no parameter and cannot be deduced, so the callers name both types. An empty
    // list still counts as built: the test is on the pointer, not on the number of views.
    if (!list) {
        list = std::make_unique<L>();
        fillFromHost(*list, listCode, [&](const Guid& guid) { return std::make_unique<T>(this, guid); });
    }
    return *list;
}

DetailList& Project::detailList() {
    return build<DetailList, Detail>(details, code::DetailList);
}
Document3DList& Project::document3DList() {
    return build<Document3DList, Document3D>(documents3D, code::Document3DList);
}
ElevationList& Project::elevationList() {
    return build<ElevationList, Elevation>(elevations, code::ElevationList);
}
InteriorElevationList& Project::interiorElevationList() {
    return build<InteriorElevationList, InteriorElevation>(interiorElevations, code::InteriorElevationList);
}
SectionList& Project::sectionList() {
    return build<SectionList, Section>(sections, code::SectionList);
}
WorksheetList& Project::worksheetList() {
    return build<WorksheetList, Worksheet>(worksheets, code::WorksheetList);
}

// Layouts and master layouts in one map: a failure of one pass does not stop the other.
LayoutList& Project::layoutList() {
    // The flag passed to Layout marks masters. Counts and positions cover both sorts: two layouts
    // and one master give a count of 3. Should a Guid come in both passes, the master replaces the
    // layout, because put overwrites.
    if (!layouts) {
        layouts = std::make_unique<LayoutList>();
        fillFromHost(*layouts, code::LayoutList,
                     [&](const Guid& guid) { return std::make_unique<Layout>(this, guid, false); });
        fillFromHost(*layouts, code::MasterLayoutList,
                     [&](const Guid& guid) { return std::make_unique<Layout>(this, guid, true); });
    }
    return *layouts;
}

// The count, positional and Guid getters of one view list.
#define KESTROVA_VIEW_LIST_GETTERS(Type, list)                                                                         \
    int Project::get##Type##Count() {                                                                                  \
        return list().getCount();                                                                                      \
    }                                                                                                                  \
    Type* Project::get##Type##At(int index) {                                                                          \
        return list().getAt(index);                                                                                    \
    }                                                                                                                  \
    Type* Project::get##Type(const Guid& guid) {                                                                       \
        return list().find(guid);                                                                                      \
    }

// Each getter builds its list when needed. The positional one returns null outside 0 to count - 1
// and steps through the map from its start, so a loop over all positions takes quadratic time;
// lookup by Guid is logarithmic.
KESTROVA_VIEW_LIST_GETTERS(Detail, detailList)
KESTROVA_VIEW_LIST_GETTERS(Document3D, document3DList)
KESTROVA_VIEW_LIST_GETTERS(Elevation, elevationList)
KESTROVA_VIEW_LIST_GETTERS(InteriorElevation, interiorElevationList)
KESTROVA_VIEW_LIST_GETTERS(Layout, layoutList)
KESTROVA_VIEW_LIST_GETTERS(Section, sectionList)
KESTROVA_VIEW_LIST_GETTERS(Worksheet, worksheetList)

#undef KESTROVA_VIEW_LIST_GETTERS

// ---- Current database ----

[[gnu::hot]] Drawing* Project::getCurrentDrawing() {
    if (currentDrawing)
        return currentDrawing;
    // Asked again after every reset (each host callback): the record is made in place.
    hostapi::DatabaseInfo info;
    // A refused call, or a database that resolves to no drawing, leaves the pointer null, so the
    // next call asks the host again instead of remembering the failure.
    if (host::database(code::CurrentDatabase, &info) == NoError)
        currentDrawing = resolve(info.kind, info.databaseGuid);
    return currentDrawing;
}

// Works like getCurrentDrawing, but for the front window, with a cache of its own that is cleared
// together with the other.
Drawing* Project::getWindowDrawing() {
    if (windowDrawing)
        return windowDrawing;
    auto info = std::make_unique<hostapi::DatabaseInfo>();
    if (host::database(code::WindowDatabase, info.get()) == NoError)
        windowDrawing = resolve(info->kind, info->databaseGuid);
    return windowDrawing;
}

namespace {

// Callers pass the result's raw pointer straight to the host. The temporary owner lives until the
// end of that full expression, so the record outlasts the call.
std::unique_ptr<hostapi::DatabaseInfo> databaseRecord(const Drawing& drawing) {
    auto info = std::make_unique<hostapi::DatabaseInfo>();
    info->kind = drawing.getKind();
    info->databaseGuid = drawing.getGuid().getRecord();
    return info;
}

} // namespace

[[gnu::hot]] bool Project::activateDrawing(Drawing* drawing) {
    if (!drawing)
        return false;
    // Compares with the cache, not with the host. After a reset the cache is null, so the first
    // activation makes the host call even if the drawing is already current.
    if (drawing == currentDrawing)
        return true;
    // Cleared before the request, so a refusal leaves no assumption about the host's state behind:
    // the next getter reads it afresh. On success only the current drawing is known, and the
    // window's is read again when needed.
    clearDrawingCaches();
    if (host::database(code::ChangeCurrentDatabase, databaseRecord(*drawing).get()) != NoError)
        return false;
    currentDrawing = drawing;
    return true;
}

bool Project::activateDatabase(Drawing* drawing) {
    if (!drawing)
        return false;
    if (drawing == windowDrawing)
        return true;
    // The window change may also move the current database, so both caches go. Only the window's
    // is set again below; getCurrentDrawing asks the host for the other.
    clearDrawingCaches();
    if (host::automation(code::ChangeWindow, databaseRecord(*drawing).get()) != NoError)
        return false;
    windowDrawing = drawing;
    return true;
}

// ---- Creating and deleting views ----

bool Project::mayCreateDatabase() const {
    return Host::instance().transactionCounter == 0;
}

Layout* Project::createLayout(const String& databaseName, const DrawingLink& masterLayout, const String& layoutName) {
    if (!mayCreateDatabase())
        return nullptr;
    auto info = std::make_unique<hostapi::DatabaseInfo>();
    info->kind = dbkind::Layout;
    info->masterGuid = masterLayout.getGuid().getRecord();
    copyToDatabaseText(databaseName, info->text1);
    if (host::database(code::NewDatabase, info.get()) != NoError)
        return nullptr;
    // Fetched after the host made the database. If this call is what builds the list, the new
    // layout may already be in it, and the put below then replaces that object.
    LayoutList& list = layoutList();
    auto layout = std::make_unique<Layout>(this, Guid(info->databaseGuid), false);
    if (!layoutName.isEmpty())
        layout->setLayoutName(layoutName, true);
    // The put deletes a listed object with the same Guid. If one of the caches points to it, they
    // must be cleared first, or they would dangle. The test has to come before the put, while the
    // listed pointer is still good.
    if (Layout* listed = list.find(layout->getGuid()); listed && (listed == currentDrawing || listed == windowDrawing))
        clearDrawingCaches();
    // The list owns the layout; the returned pointer is good until the next reset.
    return list.put(std::move(layout));
}

Worksheet* Project::createWorksheet(const String& name, const String& secondText) {
    if (!mayCreateDatabase())
        return nullptr;
    auto info = std::make_unique<hostapi::DatabaseInfo>();
    info->kind = dbkind::Worksheet;
    copyToDatabaseText(name, info->text1);
    copyToDatabaseText(secondText, info->text2);
    if (host::database(code::NewDatabase, info.get()) != NoError)
        return nullptr;
    WorksheetList& list = worksheetList();
    // The list may have been built just above with the new worksheet in it, so the same check as
    // in createLayout protects the caches from the replacing put.
    if (Worksheet* listed = list.find(Guid(info->databaseGuid));
        listed && (listed == currentDrawing || listed == windowDrawing))
        clearDrawingCaches();
    return list.put(std::make_unique<Worksheet>(this, Guid(info->databaseGuid)));
}

bool Project::deleteLayout(const Guid& guid) {
    // The list holds masters too, so a master layout's Guid is accepted, and its own kind goes
    // into the request.
    Layout* layout = getLayout(guid);
    if (!layout)
        return false;
    // The host is asked before anything changes here, so a refusal leaves list and caches as they
    // were.
    if (host::database(code::DeleteDatabase, databaseRecord(*layout).get()) != NoError)
        return false;
    // The host's current or front database may have been this one.
    if (layout == currentDrawing || layout == windowDrawing)
        clearDrawingCaches();
    // Ownership moves from the list to deletedLayouts, which frees the object at the next reset or
    // with the project.
    deletedLayouts.push_back(layoutList().take(guid));
    return true;
}

// ---- Packages ----

ProjectPackageStore* Project::packageStore() const {
    return getProjectPackageStore();
}

// With no store installed, lookups give null and both store calls give false.
Package* Project::findPackage(std::uint32_t code) {
    ProjectPackageStore* store = packageStore();
    return store ? store->findPackage(code) : nullptr;
}

bool Project::storePackageCopy(const Package& package, bool publish) {
    ProjectPackageStore* store = packageStore();
    return store && store->storePackageCopy(package, publish);
}

// Without a store the package is not passed on, so after that false it still belongs to the
// caller.
bool Project::storePackage(Package* package, bool publish) {
    ProjectPackageStore* store = packageStore();
    return store && store->storePackage(package, publish);
}

// Project::reset does not call this, so packages outlast the ordinary reset at each callback.
void Project::resetPackages() {
    if (ProjectPackageStore* store = packageStore())
        store->resetPackages();
}

} // namespace kestrova
