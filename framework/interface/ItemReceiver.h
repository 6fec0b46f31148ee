#pragma once
// The reply path of interface events: a control that needs an answer publishes its event with an
// ItemReceiver; a subscriber replies an ItemMessage (a veto of accept or close, a drop acceptance,
// a handled key); the control reads the kept value after the publish.
#include <cstdint>

#include "Src/Environment/Event.h"

namespace kestrova {

class ItemMessage : public Message {
public:
    explicit ItemMessage(std::int16_t value = 0) : value(value) {}
    ItemMessage* clone() const override { return new ItemMessage(*this); }
    bool operator<(const ItemMessage& other) const { return value < other.value; }

    std::int16_t value;
};

class ItemReceiver : public Receiver {
public:
    explicit ItemReceiver(std::int16_t value = 0) : value(value) {}
    // An ItemMessage replaces the kept value; any other message changes nothing.
    void receive(boost::shared_ptr<Message> message) override;
    ~ItemReceiver() override = default;

    std::int16_t value;
};

} // namespace kestrova
