#include "interface/InterfacePanel.h"

#include <algorithm>
#include <memory>

#include "interface/DialogAreas.h"
#include "interface/DialogControl.h"
#include "interface/ItemReceiver.h"

namespace kestrova {

InterfacePanel::Registry* InterfacePanel::registry = nullptr;
InterfacePanel::CreatorTable* InterfacePanel::eventCreators = nullptr;
InterfacePanel::CreatorTable* InterfacePanel::extraCreators = nullptr;
bool InterfacePanel::subscribedToAddon = false;

namespace {

std::int32_t gPanelCounter = 0; // never decreases: panel numbers are not reused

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

template <class T> T* recordOf(std::uint64_t value) {
    return reinterpret_cast<T*>(static_cast<std::uintptr_t>(value));
}

} // namespace

// The host observer of an open panel; finds its panel through the registry on every message, so a
// message for a panel that no longer exists does nothing.
class InterfacePanel::Observer : public hostapi::PanelObserver {
public:
    explicit Observer(std::int32_t number) : number_(number) {}
    std::int32_t panelMessage(const hostapi::DialogMessage& message) override {
        InterfacePanel* panel = InterfacePanel::findByNumber(number_);
        return panel ? panel->handleHostMessage(message) : 0;
    }

private:
    std::int32_t number_;
};

void registerEventFactory(std::int32_t code, InterfaceEventFactory factory) {
    InterfacePanel::registerEventCreator(code, factory);
}

InterfaceEvent* makeInterfaceEvent(std::int32_t code, const ControlLink& link, std::uint64_t value) {
    return InterfacePanel::makeEvent(code, link, value);
}

void InterfacePanel::registerEventCreator(std::int32_t code, EventCreator creator) {
    if (!extraCreators)
        extraCreators = new CreatorTable;
    extraCreators->emplace(code, creator);
}

InterfaceEvent* InterfacePanel::makeEvent(std::int32_t code, const ControlLink& link, std::uint64_t value) {
    if (InterfaceEvent* event = tryCreators(extraCreators, code, link, value))
        return event;
    return tryCreators(eventCreators, code, link, value);
}

// The interface-event creators of message codes 1, 3-11, 13, 14, 16, 17, 23-25 and 27.
void InterfacePanel::setUpRegistries() {
    if (!registry)
        registry = new Registry;
    if (eventCreators)
        return;
    eventCreators = new CreatorTable;
    const std::pair<std::int32_t, EventCreator> defaults[] = {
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

void InterfacePanel::releaseRegistries() {
    delete eventCreators;
    eventCreators = nullptr;
    delete extraCreators;
    extraCreators = nullptr;
    delete registry;
    registry = nullptr;
    subscribedToAddon = false;
}

InterfacePanel::InterfacePanel(std::int16_t resource) : panelNumber(++gPanelCounter), resourceId(resource) {
    if (registry)
        (*registry)[panelNumber] = this;
}

InterfacePanel::~InterfacePanel() {
    if (registry)
        registry->erase(panelNumber);
    try {
        if (panelId != 0)
            if (hostapi::DialogServices* dialogs = host::dialogs())
                dialogs->closePanel(panelId);
    } catch (...) { // a destructor lets nothing out
    }
    for (DialogControl* c : controls)
        delete c;
}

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

bool InterfacePanel::open() {
    hostapi::DialogServices* dialogs = host::dialogs();
    if (!dialogs || isOpen())
        return false;
    auto made = std::make_unique<Observer>(panelNumber);
    std::int16_t id = 0;
    if (dialogs->openPanel(resourceId, made.get(), id) != hostapi::err::NoError || id == 0)
        return false;
    observer = std::move(made);
    panelId = id;
    return true;
}

void InterfacePanel::close() {
    if (!isOpen())
        return;
    if (hostapi::DialogServices* dialogs = host::dialogs())
        dialogs->closePanel(panelId);
    detach();
}

void InterfacePanel::detach() {
    for (DialogControl* c : controls)
        delete c;
    controls.clear();
    panelId = 0;
    observer.reset();
}

void InterfacePanel::addControl(DialogControl* control) {
    if (control && std::find(controls.begin(), controls.end(), control) == controls.end())
        controls.push_back(control);
}

void InterfacePanel::removeControl(std::int16_t itemId) {
    for (auto it = controls.begin(); it != controls.end(); ++it)
        if ((*it)->hasItem(itemId)) {
            delete *it;
            controls.erase(it);
            return;
        }
}

DialogControl* InterfacePanel::findControl(std::int16_t itemId) const {
    for (DialogControl* c : controls)
        if (c->hasItem(itemId))
            return c;
    return nullptr;
}

bool InterfacePanel::handleEvent(Event& event) {
    bool consumed = false;
    auto* interfaceEvent = dynamic_cast<InterfaceEvent*>(&event);
    if (interfaceEvent) {
        if (interfaceEvent->getItemId() > 0) {
            if (DialogControl* control = findControl(std::int16_t(interfaceEvent->getItemId())))
                control->publish(event); // a control never keeps the event from the panel
        } else if (interfaceEvent->getSubKind() == 1) {
            const std::vector<DialogControl*> all = controls;
            for (DialogControl* control : all)
                consumed = control->publish(event) || consumed;
        }
    }
    if (!consumed)
        consumed = publish(event);
    if (dynamic_cast<ActionEvent*>(&event) || dynamic_cast<ItemEvent*>(&event))
        onUpdate();
    return consumed;
}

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
        std::unique_ptr<InterfaceEvent> event(makeEvent(message.code, link, message.value));
        if (event)
            handleEvent(*event);
        return 0;
    }
    }
}

} // namespace kestrova
