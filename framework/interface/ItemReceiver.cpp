/*
 * Keeps the value of an ItemMessage reply and ignores other messages.
 */
#include "interface/ItemReceiver.h"

namespace kestrova {

void ItemReceiver::receive(boost::shared_ptr<Message> message) {
    if (const auto* item = dynamic_cast<const ItemMessage*>(message.get()))
        value = item->value;
}

} // namespace kestrova
