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

// One subscriber interface per interface event kind a panel's handlers take: each answers false for
// other events and otherwise whether its own operation consumed the event.
class DialogSubscriber : public virtual Subscriber {
public:
    void getEventTypes(EventTypeList& types) override;
    bool handleEvent(Event& event) override;
    virtual bool handleDialogEvent(DialogEvent& event) = 0;
};

class MoveSubscriber : public virtual Subscriber {
public:
    void getEventTypes(EventTypeList& types) override;
    bool handleEvent(Event& event) override;
    virtual bool handleMoveEvent(MoveEvent& event) = 0;
};

// A paint event of a control with a render context (a RenderControl) has its native context set into
// that render context while handlePaintEvent runs, and unset after; without a control, false.
class PaintSubscriber : public virtual Subscriber {
public:
    void getEventTypes(EventTypeList& types) override;
    bool handleEvent(Event& event) override;
    virtual bool handlePaintEvent(PaintEvent& event) = 0;
};

class WheelSubscriber : public virtual Subscriber {
public:
    void getEventTypes(EventTypeList& types) override;
    bool handleEvent(Event& event) override;
    virtual bool handleWheelEvent(WheelEvent& event) = 0;
};

} // namespace kestrova
