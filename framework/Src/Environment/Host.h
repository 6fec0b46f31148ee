#pragma once
// Host: the add-on's one gateway to the host application, one global object per add-on from load
// to unload. It holds the add-on object, the project (made on first use), the current user, numbers
// undoable transactions, reads the add-on's resources, and wraps single host requests. Requests fail
// quietly: false, null or a default value, never a message.
//
// Layering: the Host is declared here, in the core. Its operations that need the project model are
// defined there (model/HostProject.cpp: getProject, getUser, the drawing shortcuts, group
// suspension); runTransaction is defined with Transaction (presets/Transaction.cpp). The core itself
// reaches the project only through the HostProject interface.
#include <cstdint>
#include <memory>

#include "Src/Environment/Guid.h"
#include "Src/Environment/String.h"
#include "Src/Environment/User.h"
#include "hostapi/Resources.h"

namespace kestrova {

class Addon;
class Directory;
class Drawing;
class ElementLink;
class File;
class HostProject;
class Library;
class Navigator;
class Plan;
class Layer;
class Project;
class Specification;
class Transaction;

class Host {
public:
    static Host& instance();

    Host() = default;
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;
    ~Host();

    // Project access (model/HostProject.cpp); each makes the project first when there is none.
    Project* getProject();
    // The project's floor plan, attribute database, library and navigator; null without a project
    // (the library also until the library-part subsystem installs one).
    Plan* getPlan();
    Specification* getSpecification();
    Library* getLibrary();
    Navigator* getNavigator();
    Drawing* getCurrentDrawing();
    Drawing* getWindowDrawing();
    bool activateDrawing(Drawing* drawing);
    bool activateDatabase(Drawing* drawing);
    const User* getUser();
    bool setGroupsEnabled(bool enabled);

    // State.
    void resetCaches();
    bool canRunTransaction() const;
    bool runTransaction(Transaction& transaction); // presets/Transaction.cpp
    // A life of the add-on in one host ends (free data) or a new host hands over its service table:
    // the install-once flags go back to false, so the next life installs its notifications again.
    void resetLife();
    // Deletes the project and the cached user (free data).
    void releaseProject();

    // Resources.
    String getResourceString(int listId, int index) const;
    void getResourceString(String& out, int listId, int index) const { out = getResourceString(listId, index); }
    char* loadResource(std::uint32_t type, std::int16_t id) const; // a new pointer block, or null
    bool getModuleId(hostapi::ModuleId& out, std::int16_t id) const;

    // Single host requests.
    bool hasProject() const;
    bool isProjectOpen() const { return hasProject(); }
    Guid getFilterGuid() const;
    Guid getRenovationFilter() const { return getFilterGuid(); }
    bool openProject(hostapi::Result& answer, const File& file);
    bool saveProject(hostapi::Result& answer);
    bool areGroupsEnabled() const;
    bool selectTool(std::int16_t typeId, std::uint32_t variation);
    bool selectTool(const ElementLink& link); // model/HostProject.cpp
    std::int16_t getActiveTool() const;
    bool openToolSettings(std::int16_t typeId, std::uint32_t variation);
    bool openToolSettings(const ElementLink& link); // model/HostProject.cpp
    bool chooseLayer(std::int16_t typeId, std::int16_t& layerIndex);
    // The host's layer choice for the element's type ('BADL'); on a choice the layer becomes the
    // chosen one (model/HostProject.cpp).
    bool chooseLayer(const ElementLink& link, Layer& layer);
    void setMenuItemEnabled(std::int16_t menuListId, std::int16_t item, bool enabled);
    void setMenuItemChecked(std::int16_t menuListId, std::int16_t item, bool checked);
    void setMenuItemText(std::int16_t menuListId, std::int16_t item, const String& text);
    void writeReport(const String& text);
    void debugPrint(const String& text);
    void sleep(int milliseconds);
    String getLanguageCode() const;
    bool isCommandAvailable(std::int32_t developerId, std::int32_t localId, std::uint32_t command,
                            std::int32_t version) const;
    Directory* getSpecialFolder() const;
    Directory* getAddOnsFolder() const;

    // The default tool answer of getActiveTool when the host refuses.
    static constexpr std::int16_t DefaultTool = 0;

    HostProject* project = nullptr; // owned: the Project, made by getProject
    std::unique_ptr<User> user;
    std::int32_t transactionCounter = 0;
    std::int32_t currentTransaction = 0;
    Addon* addon = nullptr; // set by createAddon, cleared by destroyAddon

    // Install-once flags of one life (the project notification, the module-data registration and
    // the merge handler, and later the selection and element notifications).
    struct Installed {
        bool projectNotification = false;
        bool moduleData = false;
        bool mergeHandler = false;
        bool selectionNotification = false;
        bool elementNotification = false;
    } installed;

private:
    bool setMenuItemFlag(std::int16_t menuListId, std::int16_t item, std::int32_t flag, bool on);
};

} // namespace kestrova
