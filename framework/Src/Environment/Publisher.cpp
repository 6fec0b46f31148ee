#include "Src/Environment/Publisher.h"

#include "Src/Environment/HostEvents.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include <boost/container/small_vector.hpp>

namespace kestrova {

Publisher::Publisher(const Publisher& other)
    : checkEnvironmentRun(other.checkEnvironmentRun), registerInterfaceRun(other.registerInterfaceRun),
      initializeRun(other.initializeRun),
      subscribers(other.subscribers ? std::make_unique<SubscriberMap>(*other.subscribers) : nullptr) {}

Publisher& Publisher::operator=(const Publisher& other) {
    if (this != &other) {
        subscribers.reset();
        checkEnvironmentRun = other.checkEnvironmentRun;
        registerInterfaceRun = other.registerInterfaceRun;
        initializeRun = other.initializeRun;
        if (other.subscribers)
            subscribers = std::make_unique<SubscriberMap>(*other.subscribers);
    }
    return *this;
}

Publisher::~Publisher() = default;

bool Publisher::hasSubscriberMap(bool create) {
    if (subscribers)
        return true;
    if (create)
        subscribers = std::make_unique<SubscriberMap>();
    return false;
}

void Publisher::subscribe(Subscriber* subscriber) {
    if (!subscriber)
        return;
    hasSubscriberMap(true);
    unsubscribe(subscriber);
    EventTypeList types;
    subscriber->getEventTypes(types);
    if (types.empty())
        types.emplace_back(0u, 0u);
    for (const auto& type : types)
        subscribers->emplace(type, subscriber); // after the entries of equal pairs
}

void Publisher::unsubscribe(Subscriber* subscriber) {
    if (!subscribers)
        return;
    for (auto it = subscribers->begin(); it != subscribers->end();)
        it = it->second == subscriber ? subscribers->erase(it) : std::next(it);
}

void Publisher::unsubscribeAll() {
    subscribers.reset();
}

bool Publisher::publish(Event& event) {
    return publishEvent(event, nullptr);
}

[[gnu::hot]] bool Publisher::publishEvent(Event& event, const HostEvent* host) {
    if (!subscribers)
        return false;
    // The list is taken before the first call, so subscribers added or removed meanwhile do not change
    // who sees this event. An inline buffer keeps the common case free of allocation (an add-on's
    // element notifications reach a few dozen subscribers).
    auto range = subscribers->equal_range(event.type);
    boost::container::small_vector<std::pair<std::uint16_t, Subscriber*>, 32> list;
    // The event's value is read once, for the first subscriber that hears a single value; leaving out
    // the others keeps the order of those that hear it.
    std::optional<std::int32_t> value;
    bool valueRead = false;
    for (auto it = range.first; it != range.second; ++it) {
        Subscriber* subscriber = it->second;
        if (subscriber->heardValue) {
            if (!valueRead) {
                if (!host)
                    host = dynamic_cast<const HostEvent*>(&event);
                if (host)
                    value = host->value;
                valueRead = true;
            }
            if (value != subscriber->heardValue)
                continue;
        }
        list.emplace_back(subscriber->getPriority(), subscriber);
    }
    const auto higher = [](const auto& a, const auto& b) { return a.first > b.first; };
    // Most lists are in order already (equal priorities): the sort would leave them as they are.
    if (!std::is_sorted(list.begin(), list.end(), higher))
        std::stable_sort(list.begin(), list.end(), higher);
    for (const auto& entry : list)
        if (entry.second->handleEvent(event))
            return true;
    return false;
}

template <typename Operation> bool Publisher::runPass(bool& passRun, bool Subscriber::*done, Operation operation) {
    if (passRun)
        return false;
    passRun = true;
    // A publisher without subscribers has nothing that could fail: an add-on without any still starts.
    if (!subscribers)
        return true;
    // Copied first: a subscriber may subscribe others during its pass.
    std::vector<Subscriber*> order;
    order.reserve(subscribers->size());
    for (const auto& entry : *subscribers)
        order.push_back(entry.second);
    for (Subscriber* s : order) {
        if (s->*done)
            continue;
        if (!operation(*s))
            return false;
        s->*done = true;
    }
    return true;
}

bool Publisher::checkEnvironment() {
    return runPass(checkEnvironmentRun, &Subscriber::checkEnvironmentDone,
                   [](Subscriber& s) { return s.checkEnvironment(); });
}

bool Publisher::registerInterface() {
    return runPass(registerInterfaceRun, &Subscriber::registerInterfaceDone,
                   [](Subscriber& s) { return s.registerInterface(); });
}

bool Publisher::initialize() {
    return runPass(initializeRun, &Subscriber::initializeDone, [](Subscriber& s) { return s.initialize(); });
}

} // namespace kestrova
