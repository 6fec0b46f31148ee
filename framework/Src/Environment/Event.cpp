/*
 * Routes replies to an event's receiver; without one they are dropped silently.
 */
#include "Src/Environment/Event.h"

namespace kestrova {

void Event::reply(boost::shared_ptr<Message> message) {
    if (receiver)
        receiver->receive(message);
}

} // namespace kestrova
