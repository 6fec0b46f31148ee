#pragma once
// A command of another add-on (or of the host) for this add-on: the host event 'CMND' that is also
// the command's parameter list.
#include <cstdint>

#include "Src/Environment/HostEvents.h"
#include "libraryparts/ParameterList.h"

namespace kestrova {

class CommandEvent : public HostEvent, public ParameterList {
public:
    // A code or version of 0 is read from the parameters "command_id" and "command_version"; when
    // they are missing the command is 'EVNT' version 1. A code or version given is kept.
    CommandEvent(std::uint32_t code, std::int32_t version, hostapi::ParamList* params, void* result,
                 std::int32_t silent, Receiver* receiver = nullptr);
    CommandEvent(const CommandEvent&) = default;
    CommandEvent& operator=(const CommandEvent&) = default;

    std::uint32_t getCommandCode() const { return commandCode; }
    std::int32_t getVersion() const { return version; }

    std::uint32_t commandCode = 0;
    std::int32_t version = 0;
    void* result = nullptr; // the host's result-data place of the call
    std::int32_t silent = 0;
};

} // namespace kestrova
