/*
 * Turns messages from the host's dialog manager into interface events and delivers them to panels
 * and their controls. The host calls an InterfacePanelObserver, which finds its panel by number in
 * a shared registry and passes the message to an item observer or to handleHostMessage. Both end
 * in handleEvent, which publishes to the control first and then to the panel, and handlers reply
 * through an ItemReceiver or the host's record. createRegistries has to run before panels are
 * constructed, since a panel enters the registry only in its constructor. The Projector closes
 * open panels on certain project events.
 */
#include "interface/InterfacePanel.h"

#include <algorithm>
#include <memory>

#include "Src/Environment/Addon.h"
#include "Src/Environment/Host.h"
#include "interface/DialogAreas.h"
#include "interface/DialogControl.h"
#include "interface/ItemReceiver.h"

namespace kestrova {

// Null before createRegistries and after destroyRegistries, so users of the registry test it
// first. It holds plain pointers and owns no panel.
InterfacePanel::Registry* InterfacePanel::registry = nullptr;
InterfacePanel::CreatorTable* InterfacePanel::eventCreators = nullptr;
// Factories added through registerEventCreator. They are kept apart from the defaults so that
// makeEvent can ask them first.
InterfacePanel::CreatorTable* InterfacePanel::extraCreators = nullptr;

namespace {

std::int32_t gPanelCounter = 0; // never decreases: panel numbers are not reused

// Key of the generic observer in a panel's observers map, which it shares with the observers
// stored by control kind.
constexpr std::uint32_t GenericKind = fourCC("ALLC");

// Walks the entries under the code until one yields an event. A factory that returns null
// declines, and the next one is asked.
InterfaceEvent* tryCreators(const InterfacePanel::CreatorTable* table, std::int32_t code, const ControlLink& link,
                            std::uint64_t value) {
    if (!table)
        return nullptr;
    auto range = table->equal_range(code);
    for (auto it = range.first; it != range.second; ++it)
        if (InterfaceEvent* event = it->second(code, link, value))
            return event;
    return nullptr;
}

// The host sends record addresses as 64-bit numbers. A value of 0 becomes a null pointer, which
// the users of the result test before reading.
template <class T> T* recordOf(std::uint64_t value) {
    return reinterpret_cast<T*>(static_cast<std::uintptr_t>(value));
}

} // namespace

// ---- the generic item observer

class GenericObserver : public ControlObserver {
public:
    // Registers the item only if the host can find it in the open panel. An id the host doesn't
    // know stays out of genericItems, and itemMessage then answers its characters and focus losses
    // with 0.
    void attach(InterfacePanel& panel, DialogControl* control) override {
        hostapi::DialogServices* d = host::dialogs();
        hostapi::DialogItem item;
        const std::int16_t id = control->getItemId(0);
        if (d && d->getItem(panel.getHostPanel(), id, item) == hostapi::err::NoError)
            panel.observeItem(id, this, true);
    }
    std::int32_t notify(InterfacePanel& panel, const hostapi::DialogMessage& message) override {
        const ControlLink link(message.itemId, &panel);
        if (message.code == hostapi::dgmsg::CharEntered) {
            auto* typed = recordOf<hostapi::CharEnterRecord>(message.value);
            if (!typed)
                return 0;
            // The receiver starts at the item id; a handler that replies 0 denies the character.
            ItemReceiver receiver(message.itemId);
            // Item ids that come through panelMessage are above 0, so a character nobody answers
            // keeps a nonzero reply and is not denied.
            KeyEvent event(*typed, link, &receiver);
            panel.handleEvent(event);
            if (receiver.value == 0)
                typed->deny = true;
            return receiver.value;
        }
        // itemMessage sends only typed characters and focus losses here, so whatever is not a
        // character is a focus loss.
        FocusEvent event(link);
        panel.handleEvent(event);
        return 0;
    }
};

// ---- the panel observer

std::int32_t InterfacePanelObserver::panelMessage(const hostapi::DialogMessage& message) {
    // The observer keeps the panel's number and not its address. Once the panel's destructor has
    // erased the entry, a late message finds nothing and is answered with 0.
    InterfacePanel* panel = InterfacePanel::findByNumber(panelNumber);
    if (!panel)
        return 0;
    // A positive item id takes precedence over the code: a resize or drop message that names an
    // item goes to itemMessage and never reaches the switch.
    if (message.itemId > 0)
        return panel->itemMessage(message);
    switch (message.code) {
    case hostapi::dgmsg::Init:
        return panelOpened(*panel, message);
    case hostapi::dgmsg::Close:
        return panelCloseRequested(*panel, message);
    case hostapi::dgmsg::Closed:
        panelClosed(*panel);
        return 0;
    case hostapi::dgmsg::DragDrop:
        return panelDrop(*panel, recordOf<hostapi::DragRecord>(message.value));
    case hostapi::dgmsg::HotKey:
        return panelHotKey(*panel, std::int32_t(message.value));
    case hostapi::dgmsg::Resize:
        panelResize(*panel, recordOf<const hostapi::ResizeRecord>(message.value));
        return 0;
    default:
        return panel->handleHostMessage(message);
    }
}

std::int32_t InterfacePanelObserver::panelOpened(InterfacePanel& panel, const hostapi::DialogMessage& message) {
    return panel.handleHostMessage(message);
}

std::int32_t InterfacePanelObserver::panelCloseRequested(InterfacePanel& panel, const hostapi::DialogMessage& message) {
    return panel.handleHostMessage(message);
}

void InterfacePanelObserver::panelClosed(InterfacePanel&) {}

std::int32_t InterfacePanelObserver::panelDrop(InterfacePanel& panel, hostapi::DragRecord* host) {
    if (!host || host->phase == 6)
        return 0;
    // Handlers work on a local record that carries just the phase and the position relative to the
    // panel. With the panel at (100, 50) and the pointer at (130, 70) they see (30, 20). Of their
    // answers only the effect is copied back to the host's record.
    DropData data{};
    data.phase = host->phase;
    const ScreenPoint origin = panel.getPosition(0);
    data.x = std::int16_t(host->x - origin.x);
    data.y = std::int16_t(host->y - origin.y);
    ItemReceiver receiver(1);
    DropEvent event(hostapi::dgmsg::DragDrop, ControlLink(0, &panel), &data, &receiver);
    panel.handleEvent(event);
    host->effect = data.effect;
    // The receiver starts at 1, so the drop counts as accepted unless a handler sets 0. Any other
    // reply is reduced to 1.
    return receiver.value != 0 ? 1 : 0;
}

std::int32_t InterfacePanelObserver::panelHotKey(InterfacePanel& panel, std::int32_t keyId) {
    // Starts at 0, the opposite of a drop: the key counts as handled only if a handler replies
    // with something nonzero.
    ItemReceiver receiver(0);
    DialogEvent event(hostapi::dgmsg::HotKey, ControlLink(0, &panel), std::uint64_t(keyId), &receiver);
    panel.handleEvent(event);
    return receiver.value != 0 ? 1 : 0;
}

void InterfacePanelObserver::panelResize(InterfacePanel& panel, const hostapi::ResizeRecord* record) {
    if (!record)
        return;
    ResizeEvent event(*record, record->code, ControlLink(0, &panel));
    panel.handleEvent(event);
}

// ---- the Projector

Projector& Projector::instance() {
    static Projector projector;
    return projector;
}

void Projector::getEventTypes(EventTypeList& types) {
    // The InterfacePanel constructor tests this flag. Once it is set, later panels don't subscribe
    // again until destroyRegistries clears it.
    subscribed = true;
    ProjectSubscriber::getEventTypes(types);
}

bool Projector::handleProjectEvent(ProjectEvent& event) {
    const std::int32_t code = event.getCode();
    if (code != 32 && code != 64)
        return false;
    // The numbers are copied first because a panel's destructor erases its registry entry, which
    // could invalidate an iterator running over the map.
    std::vector<std::int32_t> numbers;
    if (InterfacePanel::Registry* r = InterfacePanel::getRegistry())
        for (const auto& [number, panel] : *r)
            numbers.push_back(number);
    // A panel closing may delete others: each is looked up again.
    for (std::int32_t number : numbers)
        if (InterfacePanel* panel = InterfacePanel::findByNumber(number))
            panel->close();
    return false;
}

// ---- factories and registries

void registerEventFactory(std::int32_t code, InterfaceEventFactory factory) {
    InterfacePanel::registerEventCreator(code, factory);
}

InterfaceEvent* makeInterfaceEvent(std::int32_t code, const ControlLink& link, std::uint64_t value) {
    return InterfacePanel::makeEvent(code, link, value);
}

// Creates its table on demand, so factories can be registered before createRegistries has run.
void InterfacePanel::registerEventCreator(std::int32_t code, InterfaceEventFactory creator) {
    if (!extraCreators)
        extraCreators = new CreatorTable;
    extraCreators->emplace(code, creator);
}

// If the added factories all decline, the default is asked. For code 6, for example, the message
// then goes to ItemEvent::create. The result is null when that declines too.
InterfaceEvent* InterfacePanel::makeEvent(std::int32_t code, const ControlLink& link, std::uint64_t value) {
    if (InterfaceEvent* event = tryCreators(extraCreators, code, link, value))
        return event;
    return tryCreators(eventCreators, code, link, value);
}

// The default factories of message codes 1, 3-11, 13, 14, 16, 17, 23-25 and 27, in this order.
void InterfacePanel::createRegistries() {
    if (!registry)
        registry = new Registry;
    // A second call stops here, so the defaults are entered once and an existing registry keeps
    // its panels.
    if (eventCreators)
        return;
    eventCreators = new CreatorTable;
    const std::pair<std::int32_t, InterfaceEventFactory> defaults[] = {
        {1, &DialogEvent::create},          {3, &DialogEvent::create},
        {13, &ResizeEvent::create},         {14, &DialogEvent::create},
        {11, &DialogEvent::create},         {4, &ActionEvent::create},
        {5, &ActionEvent::create},          {6, &ItemEvent::create},
        {7, &ChangeEvent::create},          {8, &MoveEvent::create},
        {9, &FocusEvent::create},           {10, &KeyEvent::create},
        {16, &PaintEvent::create},          {17, &DropEvent::create},
        {27, &SplitterDragEvent::create},   {23, &ListHeaderClickEvent::create},
        {24, &ListHeaderDragEvent::create}, {25, &ListHeaderResizeEvent::create},
    };
    for (const auto& entry : defaults)
        eventCreators->insert(entry);
}

// Panels that still exist are not deleted. Their destructors find a null registry and skip the
// erase. Clearing the flag lets the first panel after a new createRegistries subscribe the
// Projector again.
void InterfacePanel::destroyRegistries() {
    delete eventCreators;
    eventCreators = nullptr;
    delete extraCreators;
    extraCreators = nullptr;
    delete registry;
    registry = nullptr;
    Projector::instance().subscribed = false;
}

InterfacePanel::InterfacePanel(std::int16_t resource, bool apply)
    : resourceId(resource), applySize(apply), controls(std::make_unique<std::vector<DialogControl*>>()),
      panelNumber(++gPanelCounter) {
    // Without this entry findByNumber can't reach the panel, and its observer answers the host's
    // messages with 0.
    if (registry)
        (*registry)[panelNumber] = this;
    // The first panel after start-up subscribes the Projector, so that no panel outlives its project.
    Projector& projector = Projector::instance();
    // When there is no addon yet, the flag stays clear and the next panel constructed tries again.
    if (registry && !projector.subscribed)
        if (Addon* addon = Host::instance().addon) {
            addon->subscribe(&projector);
            projector.initialize();
        }
}

InterfacePanel::~InterfacePanel() {
    // The entry goes first, so a message the host sends while the panel is closing finds no panel
    // instead of a half-destroyed one.
    if (registry)
        registry->erase(panelNumber);
    try {
        if (modeless && panelId != 0)
            if (hostapi::DialogServices* dialogs = host::dialogs())
                dialogs->closePanel(panelId);
    } catch (...) { // a destructor lets nothing out
    }
    deleteControls();
    attachedItems.clear();
    deleteObservers();
    // Released after closePanel, because openPanel gave the host a raw pointer to this observer.
    observer.reset();
}

void InterfacePanel::deleteControls() {
    // A control's destructor may ask the panel for its controls: the list is swapped out first.
    std::unique_ptr<std::vector<DialogControl*>> old = std::move(controls);
    // After the move the member is null, and findControl dereferences it without a test. The empty
    // list must therefore be in place before the first delete.
    controls = std::make_unique<std::vector<DialogControl*>>();
    for (DialogControl* c : *old)
        delete c;
}

// The observers map owns the objects, while itemObservers only points to observers. Both are
// cleared together so that no item keeps a pointer to a deleted one.
void InterfacePanel::deleteObservers() {
    for (auto& [kind, o] : observers)
        delete o;
    observers.clear();
    itemObservers.clear();
    genericItems.clear();
}

// An id of 0 means not open and may be shared by several panels, so it never matches.
InterfacePanel* InterfacePanel::find(std::int16_t id) {
    if (!registry || id == 0)
        return nullptr;
    for (const auto& [number, panel] : *registry)
        if (panel->getPanelId() == id)
            return panel;
    return nullptr;
}

InterfacePanel* InterfacePanel::findByNumber(std::int32_t number) {
    if (!registry)
        return nullptr;
    auto it = registry->find(number);
    return it == registry->end() ? nullptr : it->second;
}

// Appends to the list without clearing it. A null panel yields nothing; without that test it would
// match each panel that has no parent.
bool InterfacePanel::findChildren(const InterfacePanel* panel, std::vector<InterfacePanel*>& out) {
    bool found = false;
    if (registry)
        for (const auto& [number, other] : *registry)
            if (other->getParent() == panel && panel) {
                out.push_back(other);
                found = true;
            }
    return found;
}

// Gives (0, 0) when the dialog services are not available. The host's 32-bit sizes are narrowed to
// 16 bits.
ScreenPoint InterfacePanel::getSize(std::int32_t sizeKind) const {
    std::int32_t w = 0, h = 0;
    if (hostapi::DialogServices* d = host::dialogs())
        d->getSize(getPanelId(), sizeKind, w, h);
    return ScreenPoint(std::int16_t(w), std::int16_t(h), sizeKind);
}

ScreenPoint InterfacePanel::getMinSize(std::int32_t sizeKind) const {
    std::int32_t w = 0, h = 0;
    if (hostapi::DialogServices* d = host::dialogs())
        d->getMinSize(getPanelId(), sizeKind, w, h);
    return ScreenPoint(std::int16_t(w), std::int16_t(h), sizeKind);
}

// Ignored while the panel is closed. The size kind is taken from the point's value1, whereas
// setMinSize takes it as an argument.
void InterfacePanel::setSize(const ScreenPoint& size, std::int32_t fixPoint) {
    if (!isOpen())
        return;
    if (hostapi::DialogServices* d = host::dialogs())
        d->setSize(getPanelId(), size.value1, size.x, size.y, fixPoint);
}

void InterfacePanel::setMinSize(const ScreenPoint& size, std::int32_t sizeKind) {
    if (hostapi::DialogServices* d = host::dialogs())
        d->setMinSize(getPanelId(), sizeKind, size.x, size.y);
}

void InterfacePanel::enableDragAndDrop() {
    if (getHostPanel() != 0)
        if (hostapi::DialogServices* d = host::dialogs())
            d->enableDragAndDrop(getHostPanel());
}

void InterfacePanel::setFocus() {
    if (hostapi::DialogServices* d = host::dialogs())
        d->setFocus(getPanelId(), -1);
}

void InterfacePanel::redraw() {
    if (isOpen())
        if (hostapi::DialogServices* d = host::dialogs())
            d->redrawDialog(getPanelId());
}

// Fails if the panel is already open, the services are absent, or the host reports an error or id
// 0. On failure the new observer is dropped and the panel's state stays unchanged.
bool InterfacePanel::open() {
    hostapi::DialogServices* dialogs = host::dialogs();
    if (!dialogs || isOpen())
        return false;
    auto made = std::make_shared<InterfacePanelObserver>(panelNumber);
    std::int16_t id = 0;
    if (dialogs->openPanel(resourceId, made.get(), id) != hostapi::err::NoError || id == 0)
        return false;
    observer = std::move(made);
    panelId = id;
    // Marks the panel as opened here. close and the destructor ask the host to close only panels
    // with this flag.
    modeless = true;
    return true;
}

void InterfacePanel::close() {
    if (!modeless || !isOpen())
        return;
    // The host closes first, while controls and observers still exist for messages it may send
    // meanwhile. Releasing the observer earlier would leave the host with a dangling pointer.
    if (hostapi::DialogServices* dialogs = host::dialogs())
        dialogs->closePanel(panelId);
    modeless = false;
    detach();
    observer.reset();
}

// The panel object stays registered, but its controls are deleted, so they have to be added anew
// before it is used again.
void InterfacePanel::detach() {
    deleteControls();
    panelId = 0;
    deleteObservers();
    attachedItems.clear();
}

// The panel takes ownership and later deletes the control. Null is ignored, and so is a control
// already listed, which would otherwise be deleted twice.
void InterfacePanel::addControl(DialogControl* control) {
    if (control && std::find(controls->begin(), controls->end(), control) == controls->end())
        controls->push_back(control);
}

void InterfacePanel::removeControl(std::int16_t itemId) {
    for (auto it = controls->begin(); it != controls->end(); ++it)
        if ((*it)->hasItem(itemId)) {
            DialogControl* c = *it;
            // Erased before the delete, so a destructor that asks for the panel's controls no
            // longer finds this one. The loop must end here because the erase invalidates the
            // iterator.
            controls->erase(it);
            delete c;
            return;
        }
}

// Compares through hasItem because a control may cover several items. The first match in the order
// of adding wins.
DialogControl* InterfacePanel::findControl(std::int16_t itemId) const {
    for (DialogControl* c : *controls)
        if (c->hasItem(itemId))
            return c;
    return nullptr;
}

// Needs an open host panel. It can be called again after adding controls: those whose first item
// is already in attachedItems are skipped.
bool InterfacePanel::attachObservers() {
    if (getHostPanel() == 0)
        return false;
    if (!observers.count(GenericKind))
        observers[GenericKind] = new GenericObserver;
    ControlObserver* generic = observers[GenericKind];
    const std::vector<DialogControl*> list = *controls; // controls may register more while binding
    for (DialogControl* control : list) {
        const std::int16_t id = control->getItemId(0);
        if (attachedItems.count(id))
            continue;
        // Marked before binding, so that a nested call made during createItem or attach does not
        // bind the control twice.
        attachedItems.insert(id);
        control->createItem(*this);
        generic->attach(*this, control);
        const std::uint32_t kind = control->getKind();
        // Controls of one kind share an observer: of two with the same kind, the first creates it
        // and the second reuses it. A control may supply none, and then only the generic observer
        // is attached to it.
        if (!observers.count(kind))
            if (ControlObserver* made = control->createObserver())
                observers[control->getKind()] = made;
        auto found = observers.find(kind);
        if (found != observers.end())
            found->second->attach(*this, control);
    }
    return true;
}

void InterfacePanel::observeItem(std::int16_t itemId, ControlObserver* itemObserver, bool generic) {
    if (generic) {
        // Just the id is stored, since itemMessage takes the generic observer from the observers
        // map.
        genericItems.insert(itemId);
    } else {
        itemObservers[itemId] = itemObserver;
        attachedItems.insert(itemId); // a control over several items (a radio group) observes each
    }
}

std::int32_t InterfacePanel::itemMessage(const hostapi::DialogMessage& message) {
    if (!attachedItems.count(message.itemId))
        return handleHostMessage(message); // an item outside the framework's bound controls
    // Losing focus (value 0) goes to the generic observer, while gaining it (value 1, say) goes to
    // the item's own observer.
    const bool generic =
        message.code == hostapi::dgmsg::CharEntered || (message.code == hostapi::dgmsg::Focus && message.value == 0);
    if (generic) {
        // The observer is there whenever an id is: attachObservers creates it before binding, and
        // deleteObservers clears both together.
        if (genericItems.count(message.itemId))
            return observers[GenericKind]->notify(*this, message);
        return 0;
    }
    auto it = itemObservers.find(message.itemId);
    return it != itemObservers.end() ? it->second->notify(*this, message) : 0;
}

bool InterfacePanel::handleEvent(Event& event) {
    bool consumed = false;
    bool ofControl = false;
    auto* interfaceEvent = dynamic_cast<InterfaceEvent*>(&event);
    if (interfaceEvent) {
        if (interfaceEvent->getItemId() > 0) {
            if (DialogControl* control = findControl(std::int16_t(interfaceEvent->getItemId()))) {
                control->publish(event); // a control never keeps the event from the panel
                ofControl = true;
            }
        } else if (interfaceEvent->getSubKind() == 1) {
            // Controls are walked in a copy, because a handler may add or remove some in the
            // panel's own list.
            const std::vector<DialogControl*> all = *controls;
            for (DialogControl* control : all)
                consumed = control->publish(event) || consumed;
        }
    }
    // Skipped only when a control consumed an event sent to all controls, since the result of a
    // single control's publish is not kept.
    if (!consumed)
        consumed = publish(event);
    // Runs whether or not the event was consumed. An action on an item with a control leads to
    // onUpdate and then eventHandled; without a control it ends after onUpdate.
    if (dynamic_cast<ActionEvent*>(&event) || dynamic_cast<ItemEvent*>(&event)) {
        onUpdate();
        if (ofControl)
            eventHandled(event);
    }
    return consumed;
}

// The receiver's starting value is the answer when no handler replies: 1 for drops and close
// requests, 0 for hot keys, the item id for characters. Unlike panelDrop and panelHotKey, it
// returns the reply as it is.
std::int32_t InterfacePanel::handleHostMessage(const hostapi::DialogMessage& message) {
    const ControlLink link(message.itemId, this);
    switch (message.code) {
    case hostapi::dgmsg::DragDrop: {
        // Handled unless a handler replies 0; the effect goes back in the record.
        ItemReceiver receiver(1);
        DropEvent event(hostapi::dgmsg::DragDrop, link, message.value, &receiver);
        handleEvent(event);
        return receiver.value;
    }
    case hostapi::dgmsg::CharEntered: {
        auto* typed = recordOf<hostapi::CharEnterRecord>(message.value);
        if (!typed)
            return 0;
        // A handler that replies 0 drops the character.
        ItemReceiver receiver(message.itemId);
        KeyEvent event(*typed, link, &receiver);
        handleEvent(event);
        if (receiver.value == 0)
            typed->deny = true;
        return receiver.value;
    }
    case hostapi::dgmsg::Resize: {
        const auto* resize = recordOf<const hostapi::ResizeRecord>(message.value);
        if (!resize)
            return 0;
        ResizeEvent event(*resize, resize->code, link);
        handleEvent(event);
        return 0;
    }
    case hostapi::dgmsg::UserItemUpdate: {
        const auto* update = recordOf<const hostapi::UserItemUpdate>(message.value);
        if (!update)
            return 0;
        PaintEvent event(*update);
        // A link that the event already took from the update is kept. The message's link fills in
        // only when that one names no panel.
        if (!event.link.panel)
            event.link = link;
        handleEvent(event);
        return 0;
    }
    case hostapi::dgmsg::HotKey: {
        ItemReceiver receiver(0);
        DialogEvent event(hostapi::dgmsg::HotKey, link, message.value, &receiver);
        handleEvent(event);
        return receiver.value;
    }
    case hostapi::dgmsg::Close: {
        // Closing goes ahead unless a handler vetoes with 0.
        ItemReceiver receiver(1);
        DialogEvent event(hostapi::dgmsg::Close, link, message.value, &receiver);
        handleEvent(event);
        return receiver.value;
    }
    default: {
        // The factories hand over ownership, so the event is deleted after handling. A code for
        // which no factory makes an event is answered with 0 and publishes nothing.
        std::unique_ptr<InterfaceEvent> event(makeEvent(message.code, link, message.value));
        if (event)
            handleEvent(*event);
        return 0;
    }
    }
}

} // namespace kestrova
