#pragma once
// EditElementSubscriber: a DatabaseSubscriber that acts only on element edits (code 4, an
// ElementEditEvent): they go to onElementEdit; every other notification answers false.
#include "elements/DatabaseSubscriber.h"

namespace kestrova {

class ElementEditEvent;

class EditElementSubscriber : public DatabaseSubscriber {
public:
    EditElementSubscriber(const ElementLink& filter, bool watchNew)
        : DatabaseSubscriber(filter, watchNew, hostapi::elemnotify::Edited) {}
    ~EditElementSubscriber() override = default;

    virtual bool onElementEdit(ElementEditEvent& event) = 0;
    bool handleElementEvent(DatabaseEvent& event) final;
};

} // namespace kestrova
