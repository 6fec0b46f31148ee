#pragma once
// Element notifications as host events ('HOST', 'DBSE'): the value is the host's notification code
// (-1 begins and -2 ends a series, 3 a change, 4 an edit of elements, ...), the element is the one
// the notification is about. ElementEditEvent is the event of code 4.
#include <cstdint>

#include "Src/Environment/HostEvents.h"
#include "model/ElementLink.h"

namespace kestrova {

class Element;
class Transformation;

class DatabaseEvent : public HostEvent {
public:
    // The link is made from the type in the current drawing.
    DatabaseEvent(std::int32_t code, std::uint16_t elementType, std::int32_t value, std::intptr_t sender,
                  Receiver* receiver = nullptr);
    DatabaseEvent(std::int32_t code, const ElementLink& element, std::intptr_t sender, Receiver* receiver = nullptr);
    DatabaseEvent(const DatabaseEvent&) = default;
    DatabaseEvent& operator=(const DatabaseEvent&) = default;
    ~DatabaseEvent() override = default;

    // A heap copy (null when the allocation gives nothing); the caller owns it.
    virtual DatabaseEvent* clone() const;
    // The element as it was before the notified change, made through the element creators; null
    // when the host cannot give it. Without user data the element still comes, with no data block.
    virtual Element* getParentElement(bool withMemo) const;

    std::int32_t getCode() const { return value; }
    const ElementLink& getElement() const { return element; }

    ElementLink element;
    std::int32_t raiserValue = 0;
    std::intptr_t raiserPointer = 0;
};

class ElementEditEvent : public DatabaseEvent {
public:
    using DatabaseEvent::DatabaseEvent;
    ElementEditEvent(const ElementEditEvent&) = default;
    ElementEditEvent& operator=(const ElementEditEvent&) = default;
    ~ElementEditEvent() override = default;

    ElementEditEvent* clone() const override;
    // The edit the user is performing, from the host's current-transformation record; the caller
    // owns it.
    Transformation* getTransformation() const;
};

// The selection changed ('HOST', 'SELT'): the element the host reported with it.
class SelectionEvent : public HostEvent {
public:
    explicit SelectionEvent(const ElementLink& element, Receiver* receiver = nullptr)
        : HostEvent(hostevent::Selection, 0, receiver), element(element) {}
    SelectionEvent(const SelectionEvent&) = default;
    SelectionEvent& operator=(const SelectionEvent&) = default;
    ~SelectionEvent() override = default;

    const ElementLink& getElement() const { return element; }

    ElementLink element;
};

} // namespace kestrova
