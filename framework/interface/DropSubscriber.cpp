#include "interface/DropSubscriber.h"

#include <boost/make_shared.hpp>

#include "interface/ItemReceiver.h"

namespace kestrova {

void DropSubscriber::getEventTypes(EventTypeList& types) {
    types.push_back(EventType(InterfaceCategory, DropEvent::Kind));
}

bool DropSubscriber::handleEvent(Event& event) {
    auto* drop = dynamic_cast<DropEvent*>(&event);
    if (!drop)
        return false;
    const DropData* data = drop->getDropData();
    switch (data ? data->phase : 0) {
    case 0:
        return onDragStart(*drop);
    case 1:
        return onDragData(*drop);
    case 2:
        return onDragEnd(*drop);
    case 4:
        return onDragEnter(*drop);
    case 5:
        return onDragOver(*drop);
    case 6:
        return onDragLeave(*drop);
    case 7:
        return onDrop(*drop);
    default:
        return false;
    }
}

bool DropSubscriber::onDragStart(DropEvent& event) {
    event.reply(boost::make_shared<ItemMessage>(1));
    return false;
}

bool DropSubscriber::onDragData(DropEvent& event) {
    event.setSourceFlag(false);
    return false;
}

bool DropSubscriber::onDragEnter(DropEvent& event) {
    event.setDropEffect(7);
    return false;
}

bool DropSubscriber::onDragEnd(DropEvent&) {
    return false;
}
bool DropSubscriber::onDragLeave(DropEvent&) {
    return false;
}
bool DropSubscriber::onDragOver(DropEvent&) {
    return false;
}
bool DropSubscriber::onDrop(DropEvent&) {
    return false;
}

} // namespace kestrova
