#pragma once
// Keeps subscribers by (category, kind) and publishes events to them in order of priority until one
// consumes the event; also runs the three start-up passes over its subscribers, each once.
#include <map>
#include <memory>

#include "Src/Environment/Subscriber.h"

namespace kestrova {

class HostEvent;

class Publisher {
public:
    using SubscriberMap = std::multimap<EventType, Subscriber*>;

    Publisher() = default;
    Publisher(const Publisher& other);
    Publisher& operator=(const Publisher& other);
    virtual ~Publisher();

    // The start-up passes: each runs once; false when it ran before or a subscriber's operation failed,
    // true otherwise (without subscribers too).
    virtual bool checkEnvironment();
    virtual bool registerInterface();
    virtual bool initialize();
    virtual void subscribe(Subscriber* subscriber);
    virtual void unsubscribe(Subscriber* subscriber);
    virtual void unsubscribeAll();
    virtual bool publish(Event& event);

    // True when the map exists; otherwise creates it when asked and still gives false.
    bool hasSubscriberMap(bool create);

protected:
    // Publishes an event the caller knows to be the host event `host` (null: a cast finds out when a
    // subscriber asks for the event's value).
    bool publishEvent(Event& event, const HostEvent* host);

    bool checkEnvironmentRun = false;
    bool registerInterfaceRun = false;
    bool initializeRun = false;
    std::unique_ptr<SubscriberMap> subscribers;

private:
    template <typename Operation> bool runPass(bool& passRun, bool Subscriber::*done, Operation operation);
};

} // namespace kestrova
