#pragma once
// The subscribers of item, key and resize events, beside ActionSubscriber (Controls.h). A ResizeSubscriber's
// handler runs inside one group of item moves of the event's panel, so that every move and resize of
// one step of the user's resize takes effect together.
#include "Src/Environment/Subscriber.h"
#include "interface/InterfaceEvent.h"

namespace kestrova {

// Reacts to ItemEvents ('INTF', 'ITEV'); any other event is answered false.
class ItemSubscriber : public virtual Subscriber {
public:
    void getEventTypes(EventTypeList& types) override;
    bool handleEvent(Event& event) override;
    virtual bool handleItem(ItemEvent& event) = 0;
};

// Reacts to KeyEvents ('INTF', 'KEEV'), typed characters of dialog items; any other event is answered
// false.
class KeySubscriber : public virtual Subscriber {
public:
    void getEventTypes(EventTypeList& types) override;
    bool handleEvent(Event& event) override;
    virtual bool handleKey(KeyEvent& event) = 0;
};

// Reacts to ResizeEvents ('INTF', 'RSEV') between the host's begin and end of grouped item moves for the
// event's panel; any other event is answered false.
class ResizeSubscriber : public virtual Subscriber {
public:
    void getEventTypes(EventTypeList& types) override;
    bool handleEvent(Event& event) override;
    virtual bool handleResize(ResizeEvent& event) = 0;
};

} // namespace kestrova
