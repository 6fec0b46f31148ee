#pragma once
// A receiver of the events whose (category, kind) pairs it lists, in order of its priority; it also
// takes part in the three start-up passes (check environment, register interface, initialise).
#include <cstdint>
#include <optional>
#include <vector>

#include "Src/Environment/Event.h"

namespace kestrova {

using EventTypeList = std::vector<EventType>;

class Subscriber {
public:
    Subscriber() = default;
    Subscriber(const Subscriber&) = default;
    Subscriber& operator=(const Subscriber&) = default;
    virtual ~Subscriber() = default;

    // Appends the pairs the subscriber wants (none: it is registered under (0, 0)).
    virtual void getEventTypes(EventTypeList& types) = 0;
    // True when the event is consumed.
    virtual bool handleEvent(Event& event) = 0;
    virtual void setPriority(std::uint16_t value) { priority = value; }
    virtual std::uint16_t getPriority() { return priority; }
    virtual bool checkEnvironment() { return true; }
    virtual bool registerInterface() { return true; }
    virtual bool initialize() { return true; }

    // A subscriber that answers only the events of one value (a host event's value, such as the code of an
    // element notification) names it here: the publisher then passes it no event of another value, nor one
    // that carries none, without asking it. Unset, it receives every event of its pairs.
    std::optional<std::int32_t> heardValue;

    std::uint16_t priority = 0;
    bool checkEnvironmentDone = false;
    bool registerInterfaceDone = false;
    bool initializeDone = false;
};

} // namespace kestrova
