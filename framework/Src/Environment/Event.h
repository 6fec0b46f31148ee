#pragma once
// Events of the event bus: a (category, kind) pair of four-character codes with the receiver that
// wants replies, and the reply channel (Receiver, Message).
#include <cstdint>

#include <boost/shared_ptr.hpp>

namespace kestrova {

// Four-character codes read big-endian: 'HOST' == 0x484F5354.
constexpr std::uint32_t fourCC(const char (&s)[5]) {
    return (std::uint32_t(std::uint8_t(s[0])) << 24) | (std::uint32_t(std::uint8_t(s[1])) << 16) |
           (std::uint32_t(std::uint8_t(s[2])) << 8) | std::uint32_t(std::uint8_t(s[3]));
}

// The (category, kind) pair; ordered by category, then kind, as unsigned numbers.
struct EventType {
    std::uint32_t category = 0;
    std::uint32_t kind = 0;

    EventType() = default;
    EventType(std::uint32_t categoryCode, std::uint32_t kindCode) : category(categoryCode), kind(kindCode) {}
    bool operator==(const EventType& other) const { return category == other.category && kind == other.kind; }
    bool operator!=(const EventType& other) const { return !(*this == other); }
    bool operator<(const EventType& other) const {
        return category != other.category ? category < other.category : kind < other.kind;
    }
};

// The base of replies.
class Message {
public:
    virtual ~Message() = default;
    // A heap copy of the reply, owned by the caller.
    virtual Message* clone() const { return new Message(*this); }
};

// What an event's sender implements to get replies.
class Receiver {
public:
    virtual ~Receiver() = default;
    virtual void receive(boost::shared_ptr<Message> message) = 0;
};

class Event {
public:
    Event(const EventType& type, Receiver* receiver = nullptr) : receiver(receiver), type(type) {}
    Event(const Event&) = default;
    Event& operator=(const Event&) = default;
    virtual ~Event() = default;

    // Hands the message to the receiver, when there is one.
    void reply(boost::shared_ptr<Message> message);

    const EventType& getType() const { return type; }
    Receiver* getReceiver() const { return receiver; }

    Receiver* receiver; // not owned
    EventType type;
};

// An event that carries one 32-bit value after its type.
class LongEvent : public Event {
public:
    LongEvent(const EventType& type, std::int32_t value, Receiver* receiver = nullptr)
        : Event(type, receiver), value(value) {}
    LongEvent(const LongEvent&) = default;
    LongEvent& operator=(const LongEvent&) = default;

    // A heap copy, owned by the caller.
    LongEvent* clone() const { return new LongEvent(*this); }

    std::int32_t value;
};

} // namespace kestrova
