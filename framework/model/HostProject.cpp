// The Host's operations that need the project model (declared with the Host in the core).
#include <new>

#include "Src/Environment/Host.h"
#include "Src/Environment/HostRequests.h"
#include "hostapi/ProjectServices.h"
#include "model/Drawing.h"
#include "model/ElementLink.h"
#include "model/HostProject.h"
#include "model/Layer.h"
#include "model/Project.h"

namespace kestrova {

bool readToolDefaults(hostapi::ElementRecord& record, hostapi::ElementMemo* memo) {
    // The host fills a separate record that carries just the type and variation as the request.
    // The caller's record is overwritten only after success, so a failure leaves it intact.
    hostapi::ElementRecord defaults;
    defaults.header.typeID = record.header.typeID;
    defaults.header.variationID = record.header.variationID;
    if (host::elementTool(hostapi::code::GetToolDefaults, &defaults, memo) != hostapi::err::NoError)
        return false;
    record = defaults;
    return true;
}

// Creates the project on first use and keeps it for later calls. The non-throwing new gives null
// when memory runs out, and the next call then tries again. The getters for plan, specification,
// library and navigator pass that null on.
[[gnu::hot]] Project* Host::getProject() {
    if (!project)
        project = new (std::nothrow) Project;
    return static_cast<Project*>(project);
}

Plan* Host::getPlan() {
    Project* p = getProject();
    return p ? p->getPlan() : nullptr;
}
Specification* Host::getSpecification() {
    Project* p = getProject();
    return p ? p->getSpecification() : nullptr;
}
[[gnu::hot]] Library* Host::getLibrary() {
    Project* p = getProject();
    return p ? p->getLibrary() : nullptr;
}
Navigator* Host::getNavigator() {
    Project* p = getProject();
    return p ? p->getNavigator() : nullptr;
}

[[gnu::hot]] Drawing* Host::getCurrentDrawing() {
    return getProject()->getCurrentDrawing();
}
Drawing* Host::getWindowDrawing() {
    return getProject()->getWindowDrawing();
}
bool Host::activateDrawing(Drawing* drawing) {
    return getProject()->activateDrawing(drawing);
}
bool Host::activateDatabase(Drawing* drawing) {
    return getProject()->activateDatabase(drawing);
}

// The project user with the id 'PROJ' names, the last such user first; else the unnamed user.
const User* Host::getUser() {
    // The first answer is kept, so later calls return the same object without asking the host
    // again.
    if (user)
        return user.get();
    Project* p = getProject();
    hostapi::ProjectInfo info;
    // Counting down lets the last match win: with user ids 7, 3, 7 and a host id of 7, the entry
    // at index 2 is taken.
    if (p && host::environment(hostapi::code::ProjectInfo, &info) == hostapi::err::NoError)
        for (int i = p->getUserCount() - 1; i >= 0; --i)
            if (const User* u = p->getUserAt(i); u && u->userId == info.userId) {
                // A copy is kept, so the returned pointer does not depend on the project's own
                // user entry.
                user = std::make_unique<User>(*u);
                return user.get();
            }
    user = std::make_unique<User>(String(), std::int16_t(0));
    return user.get();
}

// Taking the type through getTypeID matters, because a picked link may hold only a selection code
// until that call resolves it.
bool Host::selectTool(const ElementLink& link) {
    return selectTool(std::int16_t(link.getTypeID().elementType), std::uint32_t(link.hostVariation));
}

bool Host::openToolSettings(const ElementLink& link) {
    return openToolSettings(std::int16_t(link.getTypeID().elementType), std::uint32_t(link.hostVariation));
}

bool Host::chooseLayer(const ElementLink& link, Layer& layer) {
    // The index is read before the layer is touched, and the caller's layer is relinked to it only
    // once the host has accepted the choice.
    std::int16_t index = layer.getIndex().index;
    if (!chooseLayer(std::int16_t(link.getTypeID().elementType), index))
        return false;
    layer = AttributeLink(index, Layer::TypeCode);
    return true;
}

// Group suspension is the floor plan's: the plan is made current for the toggle, and the drawing that
// was current comes back after it.
bool Host::setGroupsEnabled(bool enabled) {
    // Must be read before the plan is activated, or the drawing to return to would be lost.
    Drawing* remembered = getCurrentDrawing();
    activateDrawing(getProject()->getPlan());
    bool suspended = false;
    bool result = true;
    // The host call is a toggle, so it runs only when the state has to change. With enabled true
    // and suspended true it switches; with enabled true and suspended false groups already work,
    // and result stays true.
    if (host::environment(hostapi::code::IsSuspendGroup, &suspended) == hostapi::err::NoError && suspended == enabled)
        result = host::elementTool(hostapi::code::SuspendGroups) == hostapi::err::NoError;
    // Without a remembered drawing there is nothing to go back to, and the plan stays current.
    if (remembered)
        activateDrawing(remembered);
    return result;
}

} // namespace kestrova
