#pragma once
// NewElementSubscriber: a DatabaseSubscriber of new elements (code 1) of its kind; it installs the
// host's new-element notification for the kind. Other notifications answer false.
#include "elements/DatabaseSubscriber.h"

namespace kestrova {

class NewElementSubscriber : public DatabaseSubscriber {
public:
    explicit NewElementSubscriber(const ElementLink& kind) : DatabaseSubscriber(kind, true, hostapi::elemnotify::New) {}
    ~NewElementSubscriber() override = default;

    virtual bool onNewElement(DatabaseEvent& event) = 0;
    bool handleElementEvent(DatabaseEvent& event) final;

    // Whether the notified element has a parent element (the host answers it with a Guid).
    virtual bool hasParentElement() const;
};

} // namespace kestrova
