/*
 * Carries commands between the host and the add-on in both directions. Incoming ones arrive at one
 * shared callback, which raises them as a CommandEvent for the subscriber with the matching code.
 * Outgoing events are written into a host parameter list and sent at once or from the host's event
 * loop; each path has to free that list exactly once.
 */
#include "Src/Environment/Commands/CommandSubscriber.h"

#include "Src/Environment/Addon.h"
#include "Src/Environment/Host.h"
#include "Src/Environment/HostCallback.h"
#include "Src/Environment/HostRequests.h"

namespace kestrova {

using hostapi::Result;

namespace {

// One callback for every command: the code and version come from the parameters.
Result commandCallback(hostapi::ParamList* params, void* result, bool silent) {
    return raiseHostEvent(true, [&] { return CommandEvent(0, 0, params, result, silent ? 1 : 0); });
}

void releaseParams(hostapi::ParamList* params, Result) {
    host::goodies(hostapi::code::FreeParams, params);
}

} // namespace

void CommandSubscriber::getEventTypes(EventTypeList& types) {
    types.emplace_back(hostevent::Category, hostevent::Command);
}

// Only the code is compared here; a handler that depends on the version checks it itself, as
// SupervisorLink does.
bool CommandSubscriber::handleEvent(Event& event) {
    auto* command = dynamic_cast<CommandEvent*>(&event);
    return command && command->getCommandCode() == code && handleCommand(*command);
}

bool CommandSubscriber::registerInterface() {
    auto* c = host::commands();
    return c && c->registerCommand(code, version) == hostapi::err::NoError;
}

bool CommandSubscriber::initialize() {
    auto* c = host::commands();
    return c && c->installCommandHandler(code, version, &commandCallback) == hostapi::err::NoError;
}

bool SupervisorLink::handleCommand(CommandEvent& event) {
    if (event.getCommandCode() != fourCC("GSUP") || event.getVersion() != 1)
        return false;
    Addon* addon = Host::instance().addon;
    // The sender must point result at an AddonLink pointer, which receives the address of this
    // add-on's link, not a copy.
    if (!addon || !event.result)
        return false;
    *static_cast<AddonLink**>(event.result) = addon->getLink();
    return true;
}

Subscriber* makeSupervisorLink() {
    return new SupervisorLink;
}

bool EventExporter::registerInterface() {
    // A disabled exporter reports success and leaves the last result untouched.
    if (!enabled)
        return true;
    auto* c = host::commands();
    const Result r = c ? c->registerCommandUse(moduleId, exportedType.kind, commandVersion) : hostapi::err::General;
    setLastResult(std::uint32_t(r));
    return r == hostapi::err::NoError;
}

bool EventExporter::exportEvent(Event& event) {
    // The answer stays false even after a successful send; the outcome is kept only in the last
    // result.
    if (auto* list = dynamic_cast<ParameterList*>(&event))
        send(*list, nullptr, 1, true);
    return false;
}

bool EventExporter::send(const ParameterList& list, void* result, std::int32_t silent, bool synchronous) {
    hostapi::ParamList* params = nullptr;
    auto* c = host::commands();
    if (!c || !list.writeCommandParameters(params, true, exportedType.kind, 0)) {
        // A write that failed may already have made the list, so it is freed before leaving.
        if (params)
            host::goodies(hostapi::code::FreeParams, params);
        setLastResult(std::uint32_t(hostapi::err::General));
        return false;
    }
    if (synchronous) {
        const Result r = c->callCommand(moduleId, exportedType.kind, commandVersion, params, result, silent != 0);
        setLastResult(std::uint32_t(r));
        host::goodies(hostapi::code::FreeParams, params);
        return r == hostapi::err::NoError;
    }
    // Once the host accepts the call, the list must stay alive until releaseParams frees it. Only
    // a refused call is cleaned up here, and result is not used on this path.
    const Result r =
        c->callCommandFromEventLoop(moduleId, exportedType.kind, commandVersion, params, silent != 0, &releaseParams);
    setLastResult(std::uint32_t(r));
    if (r == hostapi::err::NoError)
        return true;
    host::goodies(hostapi::code::FreeParams, params);
    return false;
}

} // namespace kestrova
