#pragma once
// Project: the framework's object for the open host project, one per add-on, made by the Host on
// first use and kept until unload. It owns the objects of the project's databases (the floor plan,
// the 3D model and the lists of the other views), the attribute database, the navigator and the door
// to the project's package store; it resolves DrawingLinks to drawings and keeps which database is
// current in the host. View objects live until the next reset (every outermost host callback):
// framework code keeps links across callbacks, never pointers to views (only plan and model stay).
#include <cstdint>
#include <map>
#include <memory>

#include "Src/Environment/HostProject.h"
#include "Src/Environment/User.h"
#include "hostapi/Preferences.h"
#include "hostapi/ProjectServices.h"
#include "model/AttributeDatabase.h"
#include "model/ElementLink.h"
#include "model/Model.h"
#include "model/Navigator.h"
#include "model/Views.h"
#include "shipping/Vector.h"

namespace kestrova {

class City;
class DataFile;
class ElementLinkList;
class LayerCombination;
class LayerMap;
class Library;
class MemoryBlock;
class Package;
class ProjectPackageStore;

// The views of one kind by database Guid, in the host's Guid order (the order of the positional
// getters). The list owns its objects.
template <class T> class DatabaseList {
public:
    DatabaseList() = default;
    DatabaseList(const DatabaseList&) = delete;
    DatabaseList& operator=(const DatabaseList&) = delete;
    virtual ~DatabaseList() = default;

    int getCount() const { return int(views.size()); }
    T* getAt(int index) const {
        if (index < 0 || index >= getCount())
            return nullptr;
        auto it = views.begin();
        std::advance(it, index);
        return it->second.get();
    }
    T* find(const Guid& guid) const {
        auto it = views.find(guid);
        return it == views.end() ? nullptr : it->second.get();
    }
    // Stores the object under its Guid, deleting one stored there before.
    T* put(std::unique_ptr<T> view) {
        T* stored = view.get();
        views[view->getGuid()] = std::move(view);
        return stored;
    }
    // Takes the object out (the caller owns it); null when none.
    std::unique_ptr<T> take(const Guid& guid) {
        auto it = views.find(guid);
        if (it == views.end())
            return nullptr;
        std::unique_ptr<T> view = std::move(it->second);
        views.erase(it);
        return view;
    }
    void clear() { views.clear(); }

private:
    std::map<Guid, std::unique_ptr<T>> views;
};

class DetailList : public DatabaseList<Detail> {};
class Document3DList : public DatabaseList<Document3D> {};
class ElevationList : public DatabaseList<Elevation> {};
class InteriorElevationList : public DatabaseList<InteriorElevation> {};
class LayoutList : public DatabaseList<Layout> {};
class SectionList : public DatabaseList<Section> {};
class WorksheetList : public DatabaseList<Worksheet> {};

class Project : public HostProject {
public:
    // The users of a shared project (owned), built on first use.
    class UserList : public Vector<User> {};
    // A copy of the host's preference record of kind 5, read on first use.
    class PreferenceCache {
    public:
        hostapi::PreferencesRequest record;
    };

    // What the subsystems above the model plug in: the library of library parts and the release of
    // the IFC data caches at every reset. Unset, there is no library and nothing to release.
    struct Hooks {
        Library* (*makeLibrary)(Project& project) = nullptr;
        void (*resetLibrary)(Library* library) = nullptr;
        void (*deleteLibrary)(Library* library) = nullptr;
        void (*releaseIfcData)() = nullptr;
    };
    static Hooks& hooks();

    Project();
    ~Project() override;

    // Drops everything built from the host's current state.
    void reset() override;
    // The host closed the project: the packages not kept on close are reset.
    void resetPackages() override;
    void clearDrawingCaches();

    // The drawing a link names: the plan and the 3D model by kind, the other views by Guid from their
    // lists (kinds 5 and 9 both from the layouts); null for every other kind and a missing database.
    Drawing* getDrawing(const DrawingLink& link);
    Plan* getPlan() const { return plan.get(); }
    Model* getModel() const { return model.get(); }
    Library* getLibrary() const { return library; }
    Specification* getSpecification() const { return specification.get(); }
    Navigator* getNavigator();

    // Each list is built on first use; a failed host call leaves it empty until the next reset.
    int getDetailCount();
    Detail* getDetailAt(int index);
    Detail* getDetail(const Guid& guid);
    int getDocument3DCount();
    Document3D* getDocument3DAt(int index);
    Document3D* getDocument3D(const Guid& guid);
    int getElevationCount();
    Elevation* getElevationAt(int index);
    Elevation* getElevation(const Guid& guid);
    int getInteriorElevationCount();
    InteriorElevation* getInteriorElevationAt(int index);
    InteriorElevation* getInteriorElevation(const Guid& guid);
    int getLayoutCount();
    Layout* getLayoutAt(int index);
    Layout* getLayout(const Guid& guid);
    int getSectionCount();
    Section* getSectionAt(int index);
    Section* getSection(const Guid& guid);
    int getWorksheetCount();
    Worksheet* getWorksheetAt(int index);
    Worksheet* getWorksheet(const Guid& guid);

    // The host's current database and the database of its front window, as last read or set.
    Drawing* getCurrentDrawing();
    Drawing* getWindowDrawing();
    // Makes the drawing the host's current database ('CDAT'; no call when it is current already).
    bool activateDrawing(Drawing* drawing);
    // Brings the drawing's window to the front ('CHWD'; no call when it is in front already).
    bool activateDatabase(Drawing* drawing);

    // New layouts and worksheets are refused once a transaction ran in this host callback (the Host's
    // transaction counter is not 0): a command creates them before it starts its transaction.
    Layout* createLayout(const String& databaseName, const DrawingLink& masterLayout, const String& layoutName);
    Worksheet* createWorksheet(const String& name, const String& secondText);
    // Deletes the layout's database; on success it leaves the layout list at once (the object itself
    // stays until the next reset, so a pointer still held stays valid).
    bool deleteLayout(const Guid& guid);

    // ---- Host services of the whole project ----
    // The project's file (mode 3, not created; the caller owns it), or null when untitled.
    DataFile* getProjectFile();
    // Texts of the project notes ('GPRN'), each at most 256 bytes; empty when the host refuses.
    String getName();
    String getCityName();
    String getNoteText7();
    String getNoteText8();
    // The working length unit is metric ('GPRF' kind 0).
    bool usesMetricUnits();
    // The second value of the preference record of kind 5, read once; the record itself (null when
    // the host refuses).
    std::int32_t getPreferenceValue();
    const hostapi::PreferencesRequest* getPreferenceRecord();
    // The location's fifth value ('GPLA'); pi/2 when the host has no location.
    double getLocationAngle();
    bool setLocationAngle(double angle);
    // The location as a city: the project's city near the location's coordinates, or a new one named
    // after the project's city (the caller owns it); null when the host refuses.
    City* getLocation();
    // The current layer combination ('GCLC'; the caller owns it), or null.
    LayerCombination* getCurrentLayerCombination();
    // The current combination's layer map, else one of all layers (the caller owns it).
    LayerMap* getCurrentLayerMap();
    // Whether new elements of the link's tool can go on the tool's layer; unless quiet, a locked,
    // hidden, missing or out-of-workspace layer asks the user to fix it or choose another.
    bool checkToolLayer(const ElementLink& tool, bool quiet);
    // The user data of the tool's default element (the caller owns the block; empty when there is
    // none); null on a host error.
    MemoryBlock* getToolUserData(const ElementLink& tool, std::int32_t* flags, std::int32_t* version,
                                 std::int32_t* platform);
    // Writes the block (none, or an empty one unless keepEmpty: removes the data).
    bool setToolUserData(const ElementLink& tool, const MemoryBlock* block, bool keepEmpty, std::int32_t flags,
                         std::int32_t version, std::int32_t platform);
    // The users of a shared project, in the host's order (none otherwise).
    int getUserCount();
    User* getUserAt(int index);
    bool isShared();
    bool isTeamworkConnected();
    // Reserves the elements for this user; true when none is held by another user. An empty list
    // asks nothing.
    bool reserveElements(const ElementLinkList& links);
    bool releaseElements(const ElementLinkList& links);
    // The lockable set of an attribute type (only layers have one, "LayerSettingsDialog").
    bool reserveAttributeSet(std::uint8_t type);
    bool releaseAttributeSet(std::uint8_t type);

    // The project's package store.
    Package* findPackage(std::uint32_t code);
    bool storePackageCopy(const Package& package, bool publish);
    bool storePackage(Package* package, bool publish);

private:
    bool mayCreateDatabase() const;
    UserList& userList();
    bool readNotes(hostapi::ProjectNotes& notes);
    bool attributeSetRequest(std::uint8_t type, bool reserve);
    // The project's package store (the shipping library's, reached through its door).
    ProjectPackageStore* packageStore() const;
    Drawing* resolve(std::int32_t kind, const hostapi::Guid& guid);
    template <class L, class T> L& build(std::unique_ptr<L>& list, std::uint32_t code);
    DetailList& detailList();
    Document3DList& document3DList();
    ElevationList& elevationList();
    InteriorElevationList& interiorElevationList();
    LayoutList& layoutList();
    SectionList& sectionList();
    WorksheetList& worksheetList();

    Library* library = nullptr;
    std::unique_ptr<Model> model;
    std::unique_ptr<Plan> plan;
    std::unique_ptr<UserList> users;
    std::unique_ptr<DetailList> details;
    std::unique_ptr<Document3DList> documents3D;
    std::unique_ptr<ElevationList> elevations;
    std::unique_ptr<InteriorElevationList> interiorElevations;
    std::unique_ptr<LayoutList> layouts;
    std::unique_ptr<Navigator> navigator;
    std::unique_ptr<SectionList> sections;
    std::unique_ptr<WorksheetList> worksheets;
    std::unique_ptr<Specification> specification;
    Drawing* currentDrawing = nullptr; // not owned
    Drawing* windowDrawing = nullptr;  // not owned
    std::unique_ptr<PreferenceCache> preferenceCache;
    // Deleted layouts, kept until the next reset.
    std::vector<std::unique_ptr<Layout>> deletedLayouts;
};

} // namespace kestrova
