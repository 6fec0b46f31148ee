#include "Src/Environment/Commands/DeferredCommand.h"

#include "Src/Environment/Addon.h"
#include "Src/Environment/Host.h"
#include "Src/Environment/NumberText.h"
#include "libraryparts/ParameterList.h"

namespace kestrova {

namespace {

hostapi::ModuleId moduleOf(std::int16_t resource) {
    hostapi::ModuleId id{};
    Host::instance().getModuleId(id, resource);
    return id;
}

} // namespace

DeferredCommand::DeferredCommand(std::uint32_t category, std::uint32_t code, std::int32_t version,
                                 std::int16_t moduleResource)
    : EventExporter(EventType(category, code), moduleOf(moduleResource).developerId, moduleOf(moduleResource).localId,
                    version),
      owner(Host::instance().addon), responder(new Responder(*this, code, version)) {
    if (owner)
        owner->subscribe(responder);
}

DeferredCommand::~DeferredCommand() {
    if (owner)
        owner->unsubscribe(responder);
    delete responder;
}

bool DeferredCommand::post() {
    if (pending)
        return true;
    const ParameterList none;
    if (send(none, nullptr, 1, false))
        pending = true;
    return pending;
}

bool DeferredCommand::Responder::handleCommand(CommandEvent&) {
    if (!owner.pending) {
        String line("'");
        line += codeToText(int(code)).text;
        line += "' called with nothing pending; nothing changed\n";
        Host::instance().debugPrint(line);
        return true;
    }
    owner.pending = false;
    owner.perform();
    return true;
}

} // namespace kestrova
