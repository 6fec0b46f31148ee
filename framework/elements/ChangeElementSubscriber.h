#pragma once
// ChangeElementSubscriber: a DatabaseSubscriber that acts only on element changes (code 3): they go to
// onElementChange; every other notification answers false.
#include "elements/DatabaseSubscriber.h"

namespace kestrova {

class ChangeElementSubscriber : public DatabaseSubscriber {
public:
    ChangeElementSubscriber(const ElementLink& filter, bool watchNew)
        : DatabaseSubscriber(filter, watchNew, hostapi::elemnotify::Changed) {}
    ~ChangeElementSubscriber() override = default;

    virtual bool onElementChange(DatabaseEvent& event) = 0;
    bool handleElementEvent(DatabaseEvent& event) final;
};

} // namespace kestrova
