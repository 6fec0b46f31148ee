#pragma once
// The subscribers a product add-on makes and owns, released first to last: each leaves the publisher
// before it is deleted, so no event reaches a deleted subscriber.
#include "Src/Environment/Publisher.h"

namespace kestrova {

// Owned: a list of Subscriber pointers (the add-ons' tool lists).
template <class Owned> void releaseSubscribers(Publisher& publisher, Owned& subscribers) {
    for (Subscriber* subscriber : subscribers) {
        publisher.unsubscribe(subscriber);
        delete subscriber;
    }
    subscribers.clear();
}

} // namespace kestrova
