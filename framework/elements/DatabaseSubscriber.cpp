#include "elements/DatabaseSubscriber.h"

#include <typeinfo>

#include "Src/Environment/Addon.h"
#include "Src/Environment/Host.h"
#include "Src/Environment/HostCallback.h"
#include "elements/DatabaseEvent.h"
#include "elements/DrawingGuard.h"
#include "model/ElementAreas.h"

namespace kestrova {
namespace {

const element_id kDefaultType = ElementLink().getTypeID();

// Same type byte as the default, and the default has no variation, or the other has none, or
// they are equal.
bool isDefaultType(const element_id& type) {
    return type.elementType == kDefaultType.elementType &&
           (kDefaultType.variation == 0 || type.variation == 0 || type.variation == kDefaultType.variation);
}

// The event as a notification: every subscriber of a notification asks, so the two classes the
// notifications are made of are told by their type alone, before the general cast.
DatabaseEvent* asDatabaseEvent(Event& event) {
    const std::type_info& type = typeid(event);
    if (type == typeid(DatabaseEvent) || type == typeid(ElementEditEvent))
        return static_cast<DatabaseEvent*>(&event);
    return dynamic_cast<DatabaseEvent*>(&event);
}

} // namespace

DatabaseSubscriber::DatabaseSubscriber(const ElementLink& filterLink, bool watchNewElements)
    : filter(filterLink), anyType(isDefaultType(filterLink.elementID)), watchNew(watchNewElements) {}

DatabaseSubscriber::DatabaseSubscriber(const ElementLink& filterLink, bool watchNewElements, std::int32_t onlyCode)
    : DatabaseSubscriber(filterLink, watchNewElements) {
    heardValue = onlyCode;
}

void DatabaseSubscriber::getEventTypes(EventTypeList& types) {
    types.push_back(EventType(hostevent::Category, hostevent::Database));
}

[[gnu::hot]] bool DatabaseSubscriber::handleEvent(Event& event) {
    DatabaseEvent* database = asDatabaseEvent(event);
    // A kind of a single code answers every other notification false before anything else is done.
    if (!database || (heardValue && *heardValue != database->getCode()))
        return false;
    try {
        if (!anyType) {
            const element_id type = database->element.getTypeID();
            if (!isDefaultType(type)) {
                const element_id wanted = filter.getTypeID();
                if (type.elementType != wanted.elementType)
                    return false;
                if (wanted.variation != 0 && type.variation != 0 && wanted.variation != type.variation)
                    return false;
                if (filter.hostVariation != 0 && filter.hostVariation != database->element.hostVariation)
                    return false;
            }
        }
        // Only the handler may change the current drawing.
        DrawingGuard guard;
        return handleElementEvent(*database);
    } catch (...) {
        return false;
    }
}

bool DatabaseSubscriber::initialize() {
    hostapi::ElementServices* services = host::elements();
    if (!services)
        return false;
    if (watchNew) {
        const std::int16_t type = anyType ? std::int16_t(0) : std::int16_t(filter.getTypeID().elementType);
        if (services->installNewElementNotification(type, std::uint32_t(filter.hostVariation),
                                                    &elementNotificationCallback) != hostapi::err::NoError)
            return false;
    }
    return services->installElementObserver(&elementNotificationCallback) == hostapi::err::NoError;
}

namespace {
// The element of a notification in the current drawing, after the host's caches are dropped.
ElementLink notifiedElement(const hostapi::ElementHeader& header) {
    // Not while the notification interrupts a running callback, which still holds the drawings.
    if (Host::instance().addon->getNesting() <= 0)
        Host::instance().addon->resetHostCachesBeforeEntry();
    return ElementLink(header, Host::instance().getCurrentDrawing());
}
} // namespace

// Everything from the first step on runs inside the one guarded entry, so nothing thrown leaves the
// callback.
[[gnu::hot]] hostapi::Result elementNotificationCallback(const hostapi::ElementNotification& notification) {
    if (notification.code == hostapi::elemnotify::Edited)
        return raiseHostEvent(
            true, [&] { return ElementEditEvent(notification.code, notifiedElement(notification.header), 0); });
    return raiseHostEvent(true,
                          [&] { return DatabaseEvent(notification.code, notifiedElement(notification.header), 0); });
}

} // namespace kestrova
