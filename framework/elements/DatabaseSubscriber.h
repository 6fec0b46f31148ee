#pragma once
// DatabaseSubscriber: receives the element notifications ('HOST', 'DBSE') of one element type, and
// those of elements of the default (empty) type, which reach every element subscriber; a filter of
// the default type receives them all. The current drawing is the same after the handler as before.
#include "Src/Environment/Subscriber.h"
#include "model/ElementLink.h"

namespace kestrova {

class DatabaseEvent;

class DatabaseSubscriber : public virtual Subscriber {
public:
    DatabaseSubscriber(const ElementLink& filter, bool watchNew);
    ~DatabaseSubscriber() override = default;

    virtual bool handleElementEvent(DatabaseEvent& event) = 0;

    void getEventTypes(EventTypeList& types) override;
    bool handleEvent(Event& event) override;
    // With watchNew, the new-element notification of the filter's type (all types for the default
    // type); then the element observer. False when the host refuses.
    bool initialize() override;

    const ElementLink& getFilter() const { return filter; }
    bool isAnyType() const { return anyType; }

protected:
    // A kind that answers notifications of a single code only: the publisher passes it no other.
    DatabaseSubscriber(const ElementLink& filter, bool watchNew, std::int32_t onlyCode);

    ElementLink filter;
    bool anyType;
    bool watchNew;
};

// The host's element-notification callback: the event of each notification to the add-on.
hostapi::Result elementNotificationCallback(const hostapi::ElementNotification& notification);

} // namespace kestrova
