#pragma once
// Interface events: what the user does in dialogs, palettes and their controls, as events of
// category 'INTF', one class per kind. The sub-kind is the host dialog manager's message code that
// produced the event; the value is the message's data (a number, or the address of the host's
// message record, valid while the event is published).
#include <cstdint>

#include "Src/Environment/Event.h"
#include "hostapi/Dialogs.h"
#include "interface/ControlLink.h"
#include "interface/ScreenPoint.h"

namespace hostapi {
class NativeContext;
}

namespace kestrova {

class DialogControl;

constexpr std::uint32_t InterfaceCategory = fourCC("INTF");

class InterfaceEvent : public Event {
public:
    InterfaceEvent(std::uint32_t kind, std::int32_t subKind, const ControlLink& link, std::uint64_t value,
                   Receiver* receiver);
    InterfaceEvent(const InterfaceEvent&) = default;
    InterfaceEvent& operator=(const InterfaceEvent&) = default;
    ~InterfaceEvent() override = default;

    virtual const ControlLink* getLink() const { return &link; }
    virtual InterfacePanel* getPanel() const { return link.panel; }
    virtual std::int32_t getItemId() const { return link.itemId; }
    // The panel's control that owns the item; null without panel.
    virtual DialogControl* getControl() const;
    virtual std::uint64_t getValue() const { return value; }
    bool isDoubleClick() const { return subKind == 5; }
    std::int32_t getSubKind() const { return subKind; }

    std::int32_t subKind;
    ControlLink link;
    std::uint64_t value;
};

// A factory: a new event of its kind for an accepted sub-kind, null otherwise. The caller owns it.
using InterfaceEventFactory = InterfaceEvent* (*)(std::int32_t subKind, const ControlLink& link, std::uint64_t value);

#define KESTROVA_INTERFACE_EVENT_BASICS(Class)                                                                         \
    Class(const ControlLink& link, Receiver* receiver = nullptr);                                                      \
    Class(std::int32_t subKind, const ControlLink& link, std::uint64_t value, Receiver* receiver = nullptr);           \
    Class(const Class&) = default;                                                                                     \
    Class& operator=(const Class&) = default;                                                                          \
    ~Class() override = default;                                                                                       \
    static InterfaceEvent* create(std::int32_t subKind, const ControlLink& link, std::uint64_t value)

class ActionEvent : public InterfaceEvent {
public:
    static constexpr std::uint32_t Kind = fourCC("ACEV");
    KESTROVA_INTERFACE_EVENT_BASICS(ActionEvent);
};

class ItemEvent : public InterfaceEvent {
public:
    static constexpr std::uint32_t Kind = fourCC("ITEV");
    KESTROVA_INTERFACE_EVENT_BASICS(ItemEvent);
};

class ChangeEvent : public InterfaceEvent {
public:
    static constexpr std::uint32_t Kind = fourCC("CHEV");
    KESTROVA_INTERFACE_EVENT_BASICS(ChangeEvent);
};

class MoveEvent : public InterfaceEvent {
public:
    static constexpr std::uint32_t Kind = fourCC("MOES");
    KESTROVA_INTERFACE_EVENT_BASICS(MoveEvent);
};

class FocusEvent : public InterfaceEvent {
public:
    static constexpr std::uint32_t Kind = fourCC("FOEV");
    KESTROVA_INTERFACE_EVENT_BASICS(FocusEvent);
    virtual bool isSet() const { return value != 0; }
};

class KeyEvent : public InterfaceEvent {
public:
    static constexpr std::uint32_t Kind = fourCC("KEEV");
    KESTROVA_INTERFACE_EVENT_BASICS(KeyEvent);
    // A typed character as the host reports it: the full 16-bit code (sub-kind 10, value 0).
    KeyEvent(const hostapi::CharEnterRecord& typed, const ControlLink& link, Receiver* receiver = nullptr);
    std::int16_t getCharCode() const { return charCode; }

    std::int16_t charCode = 0;
};

class DialogEvent : public InterfaceEvent {
public:
    static constexpr std::uint32_t Kind = fourCC("DIVE");
    KESTROVA_INTERFACE_EVENT_BASICS(DialogEvent);
};

class ResizeEvent : public InterfaceEvent {
public:
    static constexpr std::uint32_t Kind = fourCC("RSEV");
    KESTROVA_INTERFACE_EVENT_BASICS(ResizeEvent);
    // A resize step of the host (sub-kind 13) with the given code.
    ResizeEvent(const hostapi::ResizeRecord& resize, std::int16_t code, const ControlLink& link,
                Receiver* receiver = nullptr);

    std::int16_t code = 0;
    std::int16_t userResize = 0;
    std::int16_t horizontalChange = 0;
    std::int16_t verticalChange = 0;
};

class PaintEvent : public InterfaceEvent {
public:
    static constexpr std::uint32_t Kind = fourCC("PAEV");
    KESTROVA_INTERFACE_EVENT_BASICS(PaintEvent);
    // A user-item update (sub-kind 16): names its source item when it has one.
    PaintEvent(const hostapi::UserItemUpdate& update, Receiver* receiver = nullptr);
    // A new native context for the update, owned by the caller; null when the event has none.
    hostapi::NativeContext* createNativeContext() const;

    const hostapi::UserItemUpdate* update = nullptr; // not owned
};

// The record behind every drag-and-drop event: phase, effect, value, pointer position, insert and
// relative position over a list or tree, and the source flag. Zero-filled by its producer, it lives on
// the producer's stack for one publication; handlers write their answers into it.
using DropData = hostapi::DragRecord;

class DropEvent : public InterfaceEvent {
public:
    static constexpr std::uint32_t Kind = fourCC("DEVT");
    KESTROVA_INTERFACE_EVENT_BASICS(DropEvent);
    // A drop event over a record (the value is the record's address).
    DropEvent(std::int32_t subKind, const ControlLink& link, DropData* data, Receiver* receiver = nullptr);

    DropData* getDropData() const { return record; }
    DropData* getDragRecord() const { return record; }
    // The drop position; (0, 0) without record.
    ScreenPoint getDropPosition() const;
    // Each setter writes into the record and does nothing without one.
    DropData* setDropEffect(std::uint16_t effect);
    void setDropValue(std::int16_t dropValue);
    DropData* setSourceFlag(bool flag);
    DropData* setDropFlag(std::uint8_t flag);

    DropData* record = nullptr; // not owned
};

// The list-header kinds read the host's header record that value points to.
class ListHeaderEvent : public InterfaceEvent {
public:
    using InterfaceEvent::InterfaceEvent;
    const hostapi::ListHeaderRecord* getHeaderRecord() const {
        return reinterpret_cast<const hostapi::ListHeaderRecord*>(static_cast<std::uintptr_t>(value));
    }
    // The raw item value (0 without record) and the raw mode (2 without record).
    std::int16_t getRawItem() const;
    std::int16_t getRawMode() const;
};

class ListHeaderClickEvent : public ListHeaderEvent {
public:
    static constexpr std::uint32_t Kind = fourCC("LHCE");
    KESTROVA_INTERFACE_EVENT_BASICS(ListHeaderClickEvent);
    virtual std::int32_t getItemIndex() const; // 0-based
};

class ListHeaderDragEvent : public ListHeaderEvent {
public:
    static constexpr std::uint32_t Kind = fourCC("LHDE");
    KESTROVA_INTERFACE_EVENT_BASICS(ListHeaderDragEvent);
    virtual std::int32_t getItemIndex() const;
    virtual std::int32_t getTargetIndex() const;
};

class ListHeaderResizeEvent : public ListHeaderEvent {
public:
    static constexpr std::uint32_t Kind = fourCC("LHRE");
    KESTROVA_INTERFACE_EVENT_BASICS(ListHeaderResizeEvent);
    virtual std::int32_t getItemIndex() const;
    virtual ScreenPoint getSize() const;
    virtual std::int16_t getMode() const;
};

// The mouse over a user item as a click, double click or move event carries it: the event's value is
// the record's address, valid while the event is published.
struct MouseData {
    std::int16_t left = 0, top = 0, right = 0, bottom = 0; // the item's client rectangle
    std::int16_t x = 0, y = 0;                             // the mouse offset within the item
    std::int16_t modifiers = 0;                            // 1 command, 2 option, 4 shift
    std::int16_t buttons = 0;                              // 1 left, 2 right, 4 wheel button
};

// Wheel tracking over a user item (sub-kind 20): phase 0 entered, 1 tracked, 2 exited. Only phase and
// item are filled for the entered and exited phases.
struct WheelData {
    std::int16_t phase = 0;
    std::int16_t item = 0;
    std::int16_t x = 0, y = 0;
    std::int16_t xTrack = 0, yTrack = 0;
    std::int16_t modifiers = 0;
};

class WheelEvent : public InterfaceEvent {
public:
    static constexpr std::uint32_t Kind = fourCC("WHEL");
    static constexpr std::int32_t SubKind = 20;
    WheelEvent(const ControlLink& link, Receiver* receiver = nullptr);
    WheelEvent(std::int32_t subKind, const ControlLink& link, std::uint64_t value, Receiver* receiver = nullptr);
    WheelEvent(const WheelEvent&) = default;
    WheelEvent& operator=(const WheelEvent&) = default;
    ~WheelEvent() override = default;

    const WheelData* getWheelData() const;
    // Without a record: phase 2 (exited), (0, 0) and no modifiers.
    std::int16_t getPhase() const;
    ScreenPoint getMousePosition() const;
    ScreenPoint getTrackValues() const;
    std::int16_t getModifiers() const;
};

// A splitter's drag: the value points to the host's SplitterDragRecord; without one the phase is 2
// (ended) and the position 0.
class SplitterDragEvent : public InterfaceEvent {
public:
    static constexpr std::uint32_t Kind = fourCC("SDEV");
    KESTROVA_INTERFACE_EVENT_BASICS(SplitterDragEvent);

    std::int16_t getPhase() const { return phase; } // 0 start, 1 moved, 2 ended
    std::int32_t getPosition() const { return position; }

private:
    std::int16_t phase = 2;
    std::int32_t position = 0;
};

#undef KESTROVA_INTERFACE_EVENT_BASICS

// The event of a host message code through the registered factories (products' first, then the
// framework's); null when none makes one.
InterfaceEvent* makeInterfaceEvent(std::int32_t code, const ControlLink& link, std::uint64_t value);
void registerEventFactory(std::int32_t code, InterfaceEventFactory factory);

} // namespace kestrova
