#include "Src/Environment/HostSubscribers.h"

#include "Src/Environment/Addon.h"
#include "Src/Environment/AddonPackages.h"
#include "Src/Environment/Host.h"
#include "Src/Environment/HostCallback.h"
#include "Src/Environment/HostRequests.h"

namespace kestrova {

using hostapi::Result;

namespace {

Result projectCallback(std::int32_t code, std::int32_t) {
    return raiseHostEvent(false, [code] { return ProjectEvent(code); });
}

Result menuCallback(const hostapi::MenuParams* params) {
    if (!params)
        return hostapi::err::NoError;
    return raiseHostEvent(true, [params] { return MenuEvent(params->menuResId, params->itemIndex); });
}

Result mergeCallback(std::int32_t mode, const char*, const hostapi::ModuleData* source1,
                     const hostapi::ModuleData* source2, hostapi::ModuleData* destination) {
    if (!destination)
        return hostapi::err::MergeNoDestination;
    Addon* addon = Host::instance().addon;
    if (!addon)
        return hostapi::err::NoError;
    // The package support reads the two sources into the event's stores and raises the event; an
    // add-on without packages gets the event without stores.
    try {
        if (AddonPackages* packages = addon->getPackages())
            return packages->mergeCallback(*addon, mode, source1, source2, destination);
        ModuleEvent event(nullptr, nullptr, mode, destination);
        addon->dispatchHostEvent(event, true);
    } catch (...) {
        try {
            addon->handleException();
        } catch (...) {
        }
    }
    return hostapi::err::NoError;
}

} // namespace

void ProjectSubscriber::getEventTypes(EventTypeList& types) {
    types.emplace_back(hostevent::Category, hostevent::Project);
}

bool ProjectSubscriber::handleEvent(Event& event) {
    auto* project = dynamic_cast<ProjectEvent*>(&event);
    return project && handleProjectEvent(*project);
}

bool ProjectSubscriber::initialize() {
    auto& installed = Host::instance().installed;
    if (installed.projectNotification)
        return true;
    installed.projectNotification = true; // set first: a refused installation is not retried
    auto* n = host::notifications();
    return n && n->installProjectNotification(ProjectEventMask, &projectCallback) == hostapi::err::NoError;
}

void ModuleSubscriber::getEventTypes(EventTypeList& types) {
    types.emplace_back(hostevent::Category, hostevent::Module);
}

bool ModuleSubscriber::handleEvent(Event& event) {
    auto* module = dynamic_cast<ModuleEvent*>(&event);
    return module && handleModuleEvent(*module);
}

bool ModuleSubscriber::registerInterface() {
    auto& installed = Host::instance().installed;
    if (installed.moduleData)
        return true;
    installed.moduleData = true;
    auto* m = host::moduleData();
    return m && m->registerModuleData(0) == hostapi::err::NoError;
}

bool ModuleSubscriber::initialize() {
    auto& installed = Host::instance().installed;
    if (installed.mergeHandler)
        return true;
    installed.mergeHandler = true;
    auto* m = host::moduleData();
    return m && m->installMergeHandler(&mergeCallback) == hostapi::err::NoError;
}

void MenuSubscriber::getEventTypes(EventTypeList& types) {
    types.emplace_back(hostevent::Category, hostevent::Menu);
}

bool MenuSubscriber::handleEvent(Event& event) {
    auto* menu = dynamic_cast<MenuEvent*>(&event);
    return menu && menu->menuResourceId == menuResourceId && handleMenuEvent(*menu);
}

bool MenuSubscriber::registerInterface() {
    auto* m = host::menus();
    return m && m->registerMenu(menuResourceId, promptResourceId, value1, value2) == hostapi::err::NoError;
}

bool MenuSubscriber::initialize() {
    auto* m = host::menus();
    return m && m->installMenuHandler(menuResourceId, &menuCallback) == hostapi::err::NoError;
}

} // namespace kestrova
