#pragma once
// InterfacePanel: a panel over a host dialog, palette or tab page with the controls placed on its
// items. It keeps itself in the process-wide registry of panels under its panel number, attaches host
// observers (one per control kind, plus the generic one) that turn host notifications into interface
// events, and routes each event to the control of its item and then to its own subscribers; answers
// travel back to the host through ItemReceiver. It offers the hooks that dialogs, tab pages and
// product dialogs override. The table of interface-event factories by host message code lives here.
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "Src/Environment/HostSubscribers.h"
#include "Src/Environment/Publisher.h"
#include "hostapi/Dialogs.h"
#include "interface/InterfaceEvent.h"
#include "interface/ScreenRect.h"

namespace kestrova {

class DialogControl;
class ControlObserver;
class InterfacePanel;

// The host observer of a panel. It finds its panel through the registry on every notification, so a
// notification for a panel that no longer exists does nothing.
class InterfacePanelObserver : public hostapi::PanelObserver {
public:
    explicit InterfacePanelObserver(std::int32_t panelNumber) : panelNumber(panelNumber) {}
    ~InterfacePanelObserver() override = default;
    std::int32_t panelMessage(const hostapi::DialogMessage& message) override;
    std::int32_t getPanelNumber() const { return panelNumber; }

protected:
    // The panel notifications; the opened, close and closed ones keep the plain panel's events
    // (Dialog's observer replaces them).
    virtual std::int32_t panelOpened(InterfacePanel& panel, const hostapi::DialogMessage& message);
    virtual std::int32_t panelCloseRequested(InterfacePanel& panel, const hostapi::DialogMessage& message);
    virtual void panelClosed(InterfacePanel& panel);
    // Drag entering (4), moving over (5) and dropped (7); leaving (6) is not forwarded. Handled unless
    // a handler replies 0; the effect the handlers wrote goes back to the host.
    std::int32_t panelDrop(InterfacePanel& panel, hostapi::DragRecord* record);
    std::int32_t panelHotKey(InterfacePanel& panel, std::int32_t keyId);
    void panelResize(InterfacePanel& panel, const hostapi::ResizeRecord* record);

    std::int32_t panelNumber;
};

// The observer every bound item of a panel has: typed characters (deniable) and focus lost.
class GenericObserver;

// Closes every registered panel when the project closes (32) or the host quits (64); never consumes.
class Projector : public ProjectSubscriber {
public:
    void getEventTypes(EventTypeList& types) override;
    bool handleProjectEvent(ProjectEvent& event) override;
    bool subscribed = false;
    static Projector& instance();
};

class InterfacePanel : public Publisher {
public:
    explicit InterfacePanel(std::int16_t resourceId = 0, bool applySize = false);
    InterfacePanel(const InterfacePanel&) = delete;
    InterfacePanel& operator=(const InterfacePanel&) = delete;
    ~InterfacePanel() override; // deletes its controls and observers

    using Registry = std::map<std::int32_t, InterfacePanel*>;                // by panel number
    using CreatorTable = std::multimap<std::int32_t, InterfaceEventFactory>; // by host message code

    // Made once at start-up (the framework's registries), freed at shut-down.
    static void createRegistries();
    static void destroyRegistries();
    // The panel registered for a host panel id (0 and unknown ids: null; null outside the
    // registry's life), or by its registry number.
    static InterfacePanel* find(std::int16_t panelId);
    static InterfacePanel* findByNumber(std::int32_t panelNumber);
    static Registry* getRegistry() { return registry; }
    // Appends, in panel-number order, every registered panel whose parent is the panel.
    static bool findChildren(const InterfacePanel* panel, std::vector<InterfacePanel*>& out);
    // The event of a host message code: the products' factories first, then the framework's.
    static InterfaceEvent* makeEvent(std::int32_t code, const ControlLink& link, std::uint64_t value);
    static void registerEventCreator(std::int32_t code, InterfaceEventFactory creator);

    virtual std::int16_t getPanelId() const { return panelId; }
    virtual InterfacePanel* getParent() const { return nullptr; }
    virtual ScreenPoint getSize(std::int32_t sizeKind) const;
    virtual ScreenPoint getMinSize(std::int32_t sizeKind) const;
    virtual ScreenPoint getPosition(std::int32_t) const { return ScreenPoint(); }
    // Only while open; the point's value1 is the size kind.
    virtual void setSize(const ScreenPoint& size, std::int32_t fixPoint);
    virtual void enableDragAndDrop();
    // The plain panel closes the modeless host panel it opened; Dialog closes its dialog.
    virtual void close();
    // Routes an event: to the control of its item (an item id above 0), or, for the panel's opened
    // event, to every control; then, unless a control consumed the opened event, to the subscribers.
    virtual bool handleEvent(Event& event);
    virtual void onOpen() {}
    virtual void onOpened() {}
    virtual void onUpdate() {}
    // After an action or item event of one of the panel's controls was handled.
    virtual void eventHandled(Event&) {}
    virtual void onAccept(ActionEvent&) {}
    virtual void onCancel(ActionEvent&) {}
    virtual void onClosed() {}
    // Deletes the controls and the item observers; the panel id becomes 0.
    virtual void detach();
    // The host panel (its id; 0 while there is none).
    virtual std::int16_t getHostPanel() const { return panelId; }
    // Builds and observes the host items of the controls not yet bound; false without a host panel.
    virtual bool attachObservers();

    // The panel owns the controls registered with it.
    void addControl(DialogControl* control);
    void removeControl(std::int16_t itemId);
    // The first control that owns the host item, or null.
    DialogControl* findControl(std::int16_t itemId) const;
    const std::vector<DialogControl*>& getControls() const { return *controls; }
    bool isOpen() const { return getPanelId() != 0; }
    void setObserver(InterfacePanelObserver* made) { observer.reset(made); }
    InterfacePanelObserver* getObserver() const { return observer.get(); }
    void setFocus();
    void redraw();
    void setMinSize(const ScreenPoint& size, std::int32_t sizeKind);
    std::int32_t getPanelNumber() const { return panelNumber; }
    std::int16_t getResourceId() const { return resourceId; }
    bool getApplySize() const { return applySize; }

    // Opens a modeless host panel of the resource and observes it; false when the host refuses.
    bool open();
    // An observer attaches to a bound item: the generic one, or the observer of the item's kind.
    void observeItem(std::int16_t itemId, ControlObserver* itemObserver, bool generic);
    // A host notification of an item: to its observers when the item is bound, otherwise (items
    // outside the framework) through the event factories.
    std::int32_t itemMessage(const hostapi::DialogMessage& message);
    // What a host message becomes when no observer of the framework serves it; the answer goes back.
    std::int32_t handleHostMessage(const hostapi::DialogMessage& message);

protected:
    // Gives up the panel's observer (a dialog detaches from inside its observer's notification, so
    // the observer must outlive the call).
    std::shared_ptr<InterfacePanelObserver> takeObserver() { return std::move(observer); }

    std::int16_t panelId = 0;
    std::int16_t resourceId = 0;
    bool applySize = false;

private:
    std::shared_ptr<InterfacePanelObserver> observer;
    std::unique_ptr<std::vector<DialogControl*>> controls;
    std::map<std::uint32_t, ControlObserver*> observers; // owned, by control kind; 'ALLC' the generic one
    std::set<std::int16_t> attachedItems;
    std::map<std::int16_t, ControlObserver*> itemObservers; // bound items and their kind's observer
    std::set<std::int16_t> genericItems;
    std::int32_t panelNumber = 0;
    bool modeless = false;

    void deleteControls();
    void deleteObservers();

    static Registry* registry;
    static CreatorTable* eventCreators;
    static CreatorTable* extraCreators;
};

} // namespace kestrova
