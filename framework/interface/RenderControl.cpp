/*
 * Connects a host user item to the panel's events: the observer unpacks each host message into a
 * local data record, wraps it in an event and hands that to the panel. Records travel as integer
 * addresses or pointers to locals of notify, so they are valid only while handleEvent runs. For
 * some messages a receiver or the record itself carries the handlers' answer back to the host. The
 * control remembers the last mouse position, modifiers and buttons from the click and move events
 * published through it.
 */
#include "interface/RenderControl.h"

#include "interface/InterfacePanel.h"
#include "interface/ItemReceiver.h"
#include "libraryparts/RenderContext.h"

namespace kestrova {

namespace {

template <class T> T* recordOf(std::uint64_t value) {
    // A zero value becomes a null pointer, which the callers test before reading the record.
    return reinterpret_cast<T*>(static_cast<std::uintptr_t>(value));
}

std::uint64_t addressOf(const void* record) {
    return static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(record));
}

// The mouse record of a click or move: the host's, or for a plain message the item's rectangle alone.
MouseData mouseDataOf(const InterfacePanel& panel, const hostapi::DialogMessage& message) {
    MouseData data;
    if (const auto* mouse = recordOf<const hostapi::UserItemMouse>(message.value)) {
        data.left = std::int16_t(mouse->clientRect.left);
        data.top = std::int16_t(mouse->clientRect.top);
        data.right = std::int16_t(mouse->clientRect.right);
        data.bottom = std::int16_t(mouse->clientRect.bottom);
        data.x = mouse->x;
        data.y = mouse->y;
        data.modifiers = std::int16_t(mouse->modifiers);
        data.buttons = std::int16_t(mouse->buttons);
    } else if (hostapi::DialogServices* d = dialogServices()) {
        hostapi::PanelRect rect;
        if (d->getItemRect(panel.getHostPanel(), message.itemId, rect) == hostapi::err::NoError) {
            // Only the size is filled in, relative to the item: a rectangle from 20 to 120 across
            // gives a right of 100. The pointer position keeps its initial value.
            data.right = std::int16_t(rect.right - rect.left);
            data.bottom = std::int16_t(rect.bottom - rect.top);
        }
    }
    return data;
}

} // namespace

RenderControl::RenderControl(const ControlLink& link)
    : DialogControl(link, 1, 1), context(std::make_shared<RenderContext>(nullptr, ScreenRect())) {
    messagesEnabled = enableMessages();
}

bool RenderControl::enableMessages() {
    hostapi::DialogServices* d = dialogServices();
    // With panel id 0 there is no host panel to ask yet; false makes createItem try again.
    if (!d || getPanelId() == 0)
        return false;
    bool enabled = true;
    for (const std::int32_t code :
         {hostapi::dgmsg::MouseMove, hostapi::dgmsg::WheelTrack, hostapi::dgmsg::ItemDragDrop})
        enabled = d->enableMessage(getPanelId(), getItemId(0), code, 0) == hostapi::err::NoError && enabled;
    return enabled;
}

bool RenderControl::publish(Event& event) {
    if (dynamic_cast<ActionEvent*>(&event) || dynamic_cast<MoveEvent*>(&event)) {
        if (const auto* data = recordOf<const MouseData>(static_cast<InterfaceEvent&>(event).getValue())) {
            // Copied before the event goes on, so subscribers already see the new state in the
            // control, and because the record is gone once notify returns.
            mouse = ScreenPoint(data->x, data->y);
            modifiers = std::uint16_t(data->modifiers);
            buttons = std::uint16_t(data->buttons);
        }
    }
    return Publisher::publish(event);
}

void RenderControl::redraw(std::int16_t index) {
    if (hostapi::DialogServices* d = dialogServices())
        d->redrawUserItem(getPanelId(), getItemId(index), 1);
}

void RenderControl::grow(const ScreenPoint& growth, std::int16_t index) {
    DialogControl::grow(growth, index);
    // The redraw follows the base call so that the item is painted at its new size.
    redraw(index);
}

void RenderControl::moveAndGrow(const ScreenPoint& growth, const ScreenPoint& delta, std::int16_t index) {
    DialogControl::moveAndGrow(growth, delta, index);
    redraw(index);
}

ControlObserver* RenderControl::createObserver() {
    return new Observer;
}

void RenderControl::createItem(InterfacePanel& panel) {
    item = makeHostItem(panel, getItemId(0), hostapi::dgitem::UserItem);
    // A control made before its panel was in the host enables its notifications now.
    if (item && !messagesEnabled)
        messagesEnabled = enableMessages();
}

std::int32_t RenderControl::Observer::notify(InterfacePanel& panel, const hostapi::DialogMessage& message) {
    const ControlLink link(message.itemId, &panel);
    switch (message.code) {
    case hostapi::dgmsg::Click:
    case hostapi::dgmsg::DoubleClick: {
        MouseData data = mouseDataOf(panel, message);
        ActionEvent event(message.code, link, addressOf(&data));
        panel.handleEvent(event);
        return 0;
    }
    case hostapi::dgmsg::MouseMove: {
        MouseData data = mouseDataOf(panel, message);
        // Starts at 0, so a move that no handler answers is reported to the host as not handled.
        ItemReceiver receiver(0);
        MoveEvent event(message.code, link, addressOf(&data), &receiver);
        panel.handleEvent(event);
        return receiver.value != 0 ? 1 : 0; // handled
    }
    case hostapi::dgmsg::UserItemUpdate: {
        const auto* update = recordOf<const hostapi::UserItemUpdate>(message.value);
        if (!update)
            return 0;
        PaintEvent event(*update);
        // The paint event is built from the host's update record alone, so the link to the control
        // has to be set before it is dispatched.
        event.link = link;
        panel.handleEvent(event);
        return 0;
    }
    case hostapi::dgmsg::WheelTrack: {
        const auto* wheel = recordOf<const hostapi::WheelRecord>(message.value);
        if (!wheel)
            return 0;
        WheelData data;
        data.phase = wheel->phase;
        data.item = message.itemId;
        // Position, tracking and modifiers are passed on in phase 1 only; in other phases handlers
        // should rely on just the phase and the item.
        if (wheel->phase == 1) {
            data.x = wheel->x;
            data.y = wheel->y;
            data.xTrack = wheel->xTrack;
            data.yTrack = wheel->yTrack;
            data.modifiers = std::int16_t(wheel->modifiers);
        }
        WheelEvent event(WheelEvent::SubKind, link, addressOf(&data));
        panel.handleEvent(event);
        return 0;
    }
    case hostapi::dgmsg::ItemDragDrop: {
        auto* host = recordOf<hostapi::DragRecord>(message.value);
        // Leaves phases 0, 1, 2, 4, 5 and 7 to be published; the rest return before any event is
        // made.
        if (!host || host->phase == 3 || host->phase == 6 || host->phase > 7)
            return 0; // the host's default
        // Works in both directions: handlers get a pointer to it and may change it, and the switch
        // below copies back what the phase allows.
        DropData data{};
        data.phase = host->phase;
        data.x = host->x;
        data.y = host->y;
        if (host->phase <= 2)
            data.requestedFormat = host->requestedFormat;
        if (host->phase == 1) {
            data.effect = host->effect;
            data.rightDragMenu = host->rightDragMenu;
        }
        ItemReceiver receiver(0);
        // Published under the DragDrop code, not the ItemDragDrop code the message came with, so
        // handlers must test for the former.
        DropEvent event(hostapi::dgmsg::DragDrop, link, &data, &receiver);
        panel.handleEvent(event);
        switch (host->phase) {
        case 0:
            return receiver.value != 0 ? 1 : 0; // the drag may start
        case 1:
            host->rightDragMenu = data.rightDragMenu;
            return 0;
        case 4:
            // The effect comes from the handlers alone, as the host's own was copied in only for
            // phase 1. It goes back both in the record and as the result.
            host->effect = data.effect;
            return data.effect;
        default:
            return 0;
        }
    }
    default:
        return 0;
    }
}

} // namespace kestrova
