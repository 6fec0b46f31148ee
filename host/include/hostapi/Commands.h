#pragma once
// Commands between add-ons: an add-on registers the commands it serves (code, version) and installs
// their handler; another add-on, known by its module id, calls them synchronously or from the host's
// event loop. Parameters travel in a host parameter list ('ICLP' ... 'FCLP', hostapi/Requests.h).
#include <cstdint>

#include "hostapi/Codes.h"
#include "hostapi/Requests.h"
#include "hostapi/Resources.h"

namespace hostapi {

using CommandHandlerProc = Result (*)(ParamList* params, void* resultData, bool silent);
// Called from the event loop when a deferred call has run (answer = the handler's answer) or was
// cancelled; the caller releases the parameter list here.
using CommandCompletionProc = void (*)(ParamList* params, Result answer);

class CommandServices {
public:
    virtual ~CommandServices() = default;
    virtual Result registerCommand(std::uint32_t code, std::int32_t version) = 0;
    // Installing again for the same (code, version) replaces the handler.
    virtual Result installCommandHandler(std::uint32_t code, std::int32_t version, CommandHandlerProc handler) = 0;
    // Declares that the calling add-on uses another add-on's command.
    virtual Result registerCommandUse(ModuleId target, std::uint32_t code, std::int32_t version) = 0;
    // 0 when a loaded add-on with that module id serves (code, version).
    virtual Result isCommandAvailable(ModuleId target, std::uint32_t code, std::int32_t version) = 0;
    virtual Result callCommand(ModuleId target, std::uint32_t code, std::int32_t version, ParamList* params,
                               void* resultData, bool silent) = 0;
    // Queues the call; 0 when accepted (the completion then owns the parameter list).
    virtual Result callCommandFromEventLoop(ModuleId target, std::uint32_t code, std::int32_t version,
                                            ParamList* params, bool silent, CommandCompletionProc completion) = 0;
};

} // namespace hostapi
