#include "interface/InterfaceEvent.h"

#include <new>

#include "interface/DialogAreas.h"
#include "interface/InterfacePanel.h"

namespace kestrova {
namespace {

template <class T>
InterfaceEvent* makeIf(bool accepted, std::int32_t subKind, const ControlLink& link, std::uint64_t value) {
    if (!accepted)
        return nullptr;
    return new (std::nothrow) T(subKind, link, value, nullptr);
}

template <class T> T* pointerOf(std::uint64_t value) {
    return reinterpret_cast<T*>(static_cast<std::uintptr_t>(value));
}

} // namespace

InterfaceEvent::InterfaceEvent(std::uint32_t kind, std::int32_t subKind, const ControlLink& link, std::uint64_t value,
                               Receiver* receiver)
    : Event(EventType(InterfaceCategory, kind), receiver), subKind(subKind), link(link), value(value) {}

DialogControl* InterfaceEvent::getControl() const {
    return link.panel ? link.panel->findControl(std::int16_t(link.itemId)) : nullptr;
}

// Every kind: the short constructor sets the kind's own sub-kind and value 0; the factory accepts
// the sub-kinds the kind is made for.
#define KESTROVA_DEFINE_EVENT(Class, shortSubKind, accepts)                                                            \
    Class::Class(const ControlLink& link, Receiver* receiver)                                                          \
        : Class(shortSubKind, link, std::uint64_t(0), receiver) {}                                                     \
    InterfaceEvent* Class::create(std::int32_t subKind, const ControlLink& link, std::uint64_t value) {                \
        return makeIf<Class>(accepts, subKind, link, value);                                                           \
    }

#define KESTROVA_PLAIN_EVENT_OF(Class, Base)                                                                           \
    Class::Class(std::int32_t subKind, const ControlLink& link, std::uint64_t value, Receiver* receiver)               \
        : Base(Kind, subKind, link, value, receiver) {}
#define KESTROVA_PLAIN_EVENT(Class) KESTROVA_PLAIN_EVENT_OF(Class, InterfaceEvent)

KESTROVA_PLAIN_EVENT(ActionEvent)
KESTROVA_DEFINE_EVENT(ActionEvent, 0, subKind == 4 || subKind == 5)
KESTROVA_PLAIN_EVENT(ItemEvent)
KESTROVA_DEFINE_EVENT(ItemEvent, 6, subKind == 6)
KESTROVA_PLAIN_EVENT(ChangeEvent)
KESTROVA_DEFINE_EVENT(ChangeEvent, 7, subKind == 7)
KESTROVA_PLAIN_EVENT(MoveEvent)
KESTROVA_DEFINE_EVENT(MoveEvent, 8, subKind == 8)
KESTROVA_PLAIN_EVENT(FocusEvent)
KESTROVA_DEFINE_EVENT(FocusEvent, 9, subKind == 9)
KESTROVA_PLAIN_EVENT(DialogEvent)
KESTROVA_DEFINE_EVENT(DialogEvent, 14, subKind == 1 || subKind == 3 || (subKind >= 11 && subKind <= 14))
KESTROVA_DEFINE_EVENT(KeyEvent, 10, subKind == 10)
KESTROVA_DEFINE_EVENT(ResizeEvent, 13, subKind == 12 || subKind == 13)
KESTROVA_DEFINE_EVENT(PaintEvent, 16, subKind == 16)
KESTROVA_DEFINE_EVENT(DropEvent, 17, subKind == 17)
KESTROVA_PLAIN_EVENT_OF(ListHeaderClickEvent, ListHeaderEvent)
KESTROVA_DEFINE_EVENT(ListHeaderClickEvent, 23, subKind == 23)
KESTROVA_PLAIN_EVENT_OF(ListHeaderDragEvent, ListHeaderEvent)
KESTROVA_DEFINE_EVENT(ListHeaderDragEvent, 24, subKind == 24)
KESTROVA_PLAIN_EVENT_OF(ListHeaderResizeEvent, ListHeaderEvent)
KESTROVA_DEFINE_EVENT(ListHeaderResizeEvent, 25, subKind == 25)
KESTROVA_DEFINE_EVENT(SplitterDragEvent, 27, subKind == 27)

KESTROVA_PLAIN_EVENT(WheelEvent)

#undef KESTROVA_PLAIN_EVENT
#undef KESTROVA_PLAIN_EVENT_OF
#undef KESTROVA_DEFINE_EVENT

// ---- WheelEvent

WheelEvent::WheelEvent(const ControlLink& link, Receiver* receiver) : WheelEvent(0, link, 0, receiver) {}

const WheelData* WheelEvent::getWheelData() const {
    return pointerOf<const WheelData>(value);
}

std::int16_t WheelEvent::getPhase() const {
    const WheelData* data = getWheelData();
    return data ? data->phase : 2;
}

ScreenPoint WheelEvent::getMousePosition() const {
    const WheelData* data = getWheelData();
    return data ? ScreenPoint(data->x, data->y) : ScreenPoint();
}

ScreenPoint WheelEvent::getTrackValues() const {
    const WheelData* data = getWheelData();
    return data ? ScreenPoint(data->xTrack, data->yTrack) : ScreenPoint();
}

std::int16_t WheelEvent::getModifiers() const {
    const WheelData* data = getWheelData();
    return data ? data->modifiers : 0;
}

// ---- KeyEvent: the low byte of the value, sign-extended, is the character ----

KeyEvent::KeyEvent(std::int32_t subKind, const ControlLink& link, std::uint64_t value, Receiver* receiver)
    : InterfaceEvent(Kind, subKind, link, value, receiver), charCode(std::int16_t(std::int8_t(value & 0xFF))) {}

KeyEvent::KeyEvent(const hostapi::CharEnterRecord& typed, const ControlLink& link, Receiver* receiver)
    : InterfaceEvent(Kind, 10, link, 0, receiver), charCode(std::int16_t(typed.charCode)) {}

// ---- ResizeEvent ----

ResizeEvent::ResizeEvent(std::int32_t subKind, const ControlLink& link, std::uint64_t value, Receiver* receiver)
    : InterfaceEvent(Kind, subKind, link, value, receiver) {
    if (const auto* record = pointerOf<const hostapi::ResizeRecord>(value)) {
        code = record->code;
        userResize = record->userResize;
        horizontalChange = record->horizontalChange;
        verticalChange = record->verticalChange;
    }
}

ResizeEvent::ResizeEvent(const hostapi::ResizeRecord& resize, std::int16_t resizeCode, const ControlLink& link,
                         Receiver* receiver)
    : InterfaceEvent(Kind, 13, link, 0, receiver), code(resizeCode), userResize(resize.userResize),
      horizontalChange(resize.horizontalChange), verticalChange(resize.verticalChange) {}

// ---- SplitterDragEvent ----

SplitterDragEvent::SplitterDragEvent(std::int32_t subKind, const ControlLink& link, std::uint64_t value,
                                     Receiver* receiver)
    : InterfaceEvent(Kind, subKind, link, value, receiver) {
    if (const auto* record = pointerOf<const hostapi::SplitterDragRecord>(value)) {
        phase = record->phase;
        position = record->position;
    }
}

// ---- PaintEvent ----

PaintEvent::PaintEvent(std::int32_t subKind, const ControlLink& link, std::uint64_t value, Receiver* receiver)
    : InterfaceEvent(Kind, subKind, link, value, receiver) {}

PaintEvent::PaintEvent(const hostapi::UserItemUpdate& itemUpdate, Receiver* receiver)
    : InterfaceEvent(Kind, 16, ControlLink(), 0, receiver), update(&itemUpdate) {
    if (itemUpdate.sourceItemId != 0)
        link = ControlLink::fromHostItem(itemUpdate.panelId, itemUpdate.sourceItemId);
}

hostapi::NativeContext* PaintEvent::createNativeContext() const {
    hostapi::DrawingServices* drawing = host::drawing();
    if (!update || !drawing)
        return nullptr;
    return drawing->createUserItemContext(*update);
}

// ---- DropEvent ----

DropEvent::DropEvent(std::int32_t subKind, const ControlLink& link, std::uint64_t value, Receiver* receiver)
    : InterfaceEvent(Kind, subKind, link, value, receiver), record(pointerOf<hostapi::DragRecord>(value)) {}

DropEvent::DropEvent(std::int32_t subKind, const ControlLink& link, DropData* data, Receiver* receiver)
    : DropEvent(subKind, link, reinterpret_cast<std::uintptr_t>(data), receiver) {}

ScreenPoint DropEvent::getDropPosition() const {
    return record ? ScreenPoint(record->x, record->y) : ScreenPoint();
}

DropData* DropEvent::setDropEffect(std::uint16_t effect) {
    if (record)
        record->effect = effect;
    return record;
}

void DropEvent::setDropValue(std::int16_t dropValue) {
    if (record)
        record->value = dropValue;
}

DropData* DropEvent::setDropFlag(std::uint8_t flag) {
    if (record)
        record->sourceFlag = flag;
    return record;
}

DropData* DropEvent::setSourceFlag(bool flag) {
    return setDropFlag(flag ? 1 : 0);
}

// ---- List headers ----

std::int16_t ListHeaderEvent::getRawItem() const {
    const hostapi::ListHeaderRecord* r = getHeaderRecord();
    return r ? r->itemIndex : 0;
}

std::int16_t ListHeaderEvent::getRawMode() const {
    const hostapi::ListHeaderRecord* r = getHeaderRecord();
    return r ? r->mode : 2;
}

std::int32_t ListHeaderClickEvent::getItemIndex() const {
    const hostapi::ListHeaderRecord* r = getHeaderRecord();
    return r ? r->itemIndex - 1 : 0;
}

std::int32_t ListHeaderDragEvent::getItemIndex() const {
    const hostapi::ListHeaderRecord* r = getHeaderRecord();
    return r ? r->itemIndex - 1 : 0;
}

std::int32_t ListHeaderDragEvent::getTargetIndex() const {
    const hostapi::ListHeaderRecord* r = getHeaderRecord();
    return r ? r->targetIndex - 1 : 0;
}

std::int32_t ListHeaderResizeEvent::getItemIndex() const {
    const hostapi::ListHeaderRecord* r = getHeaderRecord();
    return r ? r->itemIndex - 1 : 0;
}

ScreenPoint ListHeaderResizeEvent::getSize() const {
    const hostapi::ListHeaderRecord* r = getHeaderRecord();
    return ScreenPoint(r ? r->size : std::int16_t(0), 0);
}

std::int16_t ListHeaderResizeEvent::getMode() const {
    const hostapi::ListHeaderRecord* r = getHeaderRecord();
    return r && r->mode != 0 ? r->mode : std::int16_t(2);
}

} // namespace kestrova
