#pragma once
// InterfacePanel: a panel over a host dialog or tab page with its controls. It keeps itself in the
// process-wide registry of panels, turns the host's messages into interface events and routes each to
// the control of the item, then to its own subscribers; answers travel back to the host through
// ItemReceiver. The registry and the table of interface-event creators by host dialog message code
// live here.
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "Src/Environment/Publisher.h"
#include "hostapi/Dialogs.h"
#include "interface/InterfaceEvent.h"

namespace kestrova {

class DialogControl;

class InterfacePanel : public Publisher {
public:
    explicit InterfacePanel(std::int16_t resourceId = 0);
    InterfacePanel(const InterfacePanel&) = delete;
    InterfacePanel& operator=(const InterfacePanel&) = delete;
    ~InterfacePanel() override; // deletes its controls

    // The panel owns the controls registered with it.
    void addControl(DialogControl* control);
    void removeControl(std::int16_t itemId);
    // The first control that owns the host item, or null.
    DialogControl* findControl(std::int16_t itemId) const;

    using EventCreator = InterfaceEventFactory;
    using Registry = std::map<std::int32_t, InterfacePanel*>;       // by panel number
    using CreatorTable = std::multimap<std::int32_t, EventCreator>; // by host message code

    // Made once by registerFrameworkFactories, released by releaseFrameworkFactories.
    static void setUpRegistries();
    static void releaseRegistries();
    // The panel registered for a host panel id (0 and unknown ids: null; null outside the
    // registry's life), or by its registry number.
    static InterfacePanel* find(std::int16_t panelId);
    static InterfacePanel* findByNumber(std::int32_t panelNumber);
    static Registry* getRegistry() { return registry; }
    // The event of a host message code: the products' creators first, then the framework's.
    static InterfaceEvent* makeEvent(std::int32_t code, const ControlLink& link, std::uint64_t value);
    static void registerEventCreator(std::int32_t code, EventCreator creator);

    virtual std::int16_t getPanelId() const { return panelId; }
    // Routes an event: to the control of its item (an item id above 0), or, for the panel's opened
    // event, to every control; then, unless a control consumed the opened event, to the subscribers.
    virtual bool handleEvent(Event& event);
    virtual void onUpdate() {}

    // Opens the host panel of the resource and observes it; false when the host refuses.
    bool open();
    // Closes the host panel; the controls are deleted and the panel id becomes 0.
    void close();
    bool isOpen() const { return panelId != 0; }
    std::int32_t getPanelNumber() const { return panelNumber; }
    std::int16_t getResourceId() const { return resourceId; }

    // What the host's message becomes; the answer goes back to the host.
    std::int32_t handleHostMessage(const hostapi::DialogMessage& message);

protected:
    std::int16_t panelId = 0;
    std::vector<DialogControl*> controls;

private:
    class Observer;
    void detach();

    std::unique_ptr<Observer> observer;
    std::int32_t panelNumber = 0;
    std::int16_t resourceId = 0;

    static Registry* registry;
    static CreatorTable* eventCreators;
    static CreatorTable* extraCreators;
    static bool subscribedToAddon;
};

} // namespace kestrova
