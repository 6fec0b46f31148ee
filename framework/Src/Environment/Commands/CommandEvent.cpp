/*
 * Builds a command event from the host's parameters, looking up the code and version in them only
 * where 0 was passed.
 */
#include "Src/Environment/Commands/CommandEvent.h"

namespace kestrova {

namespace {
bool longValue(const ParameterList& list, const char* name, std::int32_t& out) {
    // A parameter of another type fails the cast and counts as missing, like one without values;
    // out then stays unchanged.
    auto* p = dynamic_cast<const LongParameter*>(list.findParameter(String(name)));
    if (!p || p->getValues().empty())
        return false;
    out = p->getValues().front();
    return true;
}
} // namespace

CommandEvent::CommandEvent(std::uint32_t code, std::int32_t versionGiven, hostapi::ParamList* params, void* result,
                           std::int32_t silent, Receiver* receiver)
    : HostEvent(hostevent::Command, 0, receiver), commandCode(code), version(versionGiven), result(result),
      silent(silent) {
    // Must run first, because the lookups below search the list it fills.
    readCommandParameters(params);
    if (commandCode == 0) {
        std::int32_t id = 0;
        commandCode = longValue(*this, "command_id", id) ? std::uint32_t(id) : fourCC("EVNT");
    }
    if (version == 0) {
        std::int32_t v = 0;
        version = longValue(*this, "command_version", v) ? v : 1;
    }
}

} // namespace kestrova
