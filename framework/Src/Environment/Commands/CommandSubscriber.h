#pragma once
// The subscriber kinds of commands: CommandSubscriber serves one command of this add-on,
// SupervisorLink answers 'GSUP' version 1 with the add-on's supervisor link, EventExporter forwards
// an event to a command of another add-on.
#include <cstdint>

#include "Src/Environment/Commands/CommandEvent.h"
#include "Src/Environment/Subscriber.h"
#include "hostapi/Resources.h"

namespace kestrova {

class CommandSubscriber : public virtual Subscriber {
public:
    CommandSubscriber(std::uint32_t code, std::int32_t version) : code(code), version(version) {}
    virtual bool handleCommand(CommandEvent& event) = 0;
    void getEventTypes(EventTypeList& types) override;
    // A command event of this subscriber's code (whatever its version) goes to handleCommand.
    bool handleEvent(Event& event) override;
    bool registerInterface() override;
    bool initialize() override;

    std::uint32_t code;
    std::int32_t version;
};

class SupervisorLink : public CommandSubscriber {
public:
    SupervisorLink() : CommandSubscriber(fourCC("GSUP"), 1) {}
    // Writes the running add-on's link (an AddonLink*) into the call's result place.
    bool handleCommand(CommandEvent& event) override;
};

class EventExporter : public virtual Subscriber {
public:
    EventExporter(const EventType& type, std::int32_t developerId, std::int32_t localId, std::int32_t commandVersion)
        : moduleId{developerId, localId}, exportedType(type), commandVersion(commandVersion) {}

    virtual std::uint32_t getLastResult() const { return lastResult; }
    // Sends an event that is a parameter list as the command; always false, so the event goes on.
    virtual bool exportEvent(Event& event);
    virtual bool send(const ParameterList& list, void* result, std::int32_t silent, bool synchronous);
    virtual std::uint32_t setLastResult(std::uint32_t result) { return lastResult = result; }

    void getEventTypes(EventTypeList& types) override { types.push_back(exportedType); }
    bool handleEvent(Event& event) override { return exportEvent(event); }
    bool registerInterface() override;

    hostapi::ModuleId moduleId;
    EventType exportedType; // its kind is the command called in the other add-on
    std::int32_t commandVersion;
    std::uint32_t lastResult = 0;
    bool enabled = true;
};

// The 'GSUP' subscriber the core's add-on object makes (installed by registerFrameworkFactories).
Subscriber* makeSupervisorLink();

} // namespace kestrova
