#pragma once
// DropSubscriber: the subscriber base for drag-and-drop events ('INTF', 'DEVT'). It hands each event
// to the handler of its phase; the defaults let a drag start, clear the source flag of the data phase
// and offer effect 7 on entering.
#include "Src/Environment/Subscriber.h"
#include "interface/InterfaceEvent.h"

namespace kestrova {

class DropSubscriber : public virtual Subscriber {
public:
    ~DropSubscriber() override = default;
    void getEventTypes(EventTypeList& types) override;
    // The handler of the event's phase (phase 0 without a record); false for other events and for
    // phases 3 and above 7.
    bool handleEvent(Event& event) override;

    virtual bool onDragStart(DropEvent& event); // phase 0: replies 1, the drag may start
    virtual bool onDragData(DropEvent& event);  // phase 1: clears the source flag
    virtual bool onDragEnd(DropEvent& event);   // phase 2
    virtual bool onDragEnter(DropEvent& event); // phase 4: effect 7
    virtual bool onDragLeave(DropEvent& event); // phase 6
    virtual bool onDragOver(DropEvent& event);  // phase 5
    virtual bool onDrop(DropEvent& event);      // phase 7
};

} // namespace kestrova
