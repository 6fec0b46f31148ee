#pragma once
// The core's host areas and the request dispatchers by four-character code. Each gives null or
// err::General ("not ready") before the host has handed over its service table, and
// err::NoTableEntry when the table lacks the area.
#include <cstdint>

#include "Src/Environment/HostServices.h"
#include "hostapi/AddonServices.h"
#include "hostapi/Alerts.h"
#include "hostapi/Commands.h"
#include "hostapi/Guid.h"
#include "hostapi/Menus.h"
#include "hostapi/ModuleData.h"
#include "hostapi/Notifications.h"
#include "hostapi/Requests.h"
#include "hostapi/Resources.h"
#include "hostapi/ServiceTable.h"
#include "hostapi/Undo.h"

namespace kestrova::host {

template <typename Area> inline Area* area(Area* hostapi::ServiceTable::*member) {
    hostapi::ServiceTable* t = hostServices();
    return t ? t->*member : nullptr;
}

inline hostapi::AddonServices* addonServices() {
    return area(&hostapi::ServiceTable::addon);
}
inline hostapi::ResourceServices* resources() {
    return area(&hostapi::ServiceTable::resources);
}
inline hostapi::MenuServices* menus() {
    return area(&hostapi::ServiceTable::menus);
}
inline hostapi::CommandServices* commands() {
    return area(&hostapi::ServiceTable::commands);
}
inline hostapi::NotificationServices* notifications() {
    return area(&hostapi::ServiceTable::notifications);
}
inline hostapi::ModuleDataServices* moduleData() {
    return area(&hostapi::ServiceTable::moduleData);
}
inline hostapi::UndoServices* undo() {
    return area(&hostapi::ServiceTable::undo);
}
inline hostapi::AlertServices* alerts() {
    return area(&hostapi::ServiceTable::alerts);
}
inline hostapi::GuidServices* guids() {
    return area(&hostapi::ServiceTable::guids);
}

hostapi::Result request(hostapi::Family family, std::uint32_t code, void* p1 = nullptr, void* p2 = nullptr,
                        void* p3 = nullptr);
inline hostapi::Result environment(std::uint32_t code, void* p1 = nullptr, void* p2 = nullptr, void* p3 = nullptr) {
    return request(hostapi::Family::Environment, code, p1, p2, p3);
}
inline hostapi::Result database(std::uint32_t code, void* p1 = nullptr, void* p2 = nullptr, void* p3 = nullptr) {
    return request(hostapi::Family::Database, code, p1, p2, p3);
}
inline hostapi::Result goodies(std::uint32_t code, void* p1 = nullptr, void* p2 = nullptr, void* p3 = nullptr) {
    return request(hostapi::Family::Goodies, code, p1, p2, p3);
}
inline hostapi::Result automation(std::uint32_t code, void* p1 = nullptr, void* p2 = nullptr, void* p3 = nullptr) {
    return request(hostapi::Family::Automation, code, p1, p2, p3);
}
inline hostapi::Result interfaceFunction(std::uint32_t code, void* p1 = nullptr, void* p2 = nullptr,
                                         void* p3 = nullptr) {
    return request(hostapi::Family::Interface, code, p1, p2, p3);
}
inline hostapi::Result elementTool(std::uint32_t code, void* p1 = nullptr, void* p2 = nullptr, void* p3 = nullptr) {
    return request(hostapi::Family::ElementTool, code, p1, p2, p3);
}

inline hostapi::Result libraryPart(std::uint32_t code, void* p1 = nullptr, void* p2 = nullptr, void* p3 = nullptr) {
    return request(hostapi::Family::LibraryPart, code, p1, p2, p3);
}
inline hostapi::Result ifc(std::uint32_t code, void* p1 = nullptr, void* p2 = nullptr, void* p3 = nullptr) {
    return request(hostapi::Family::Ifc, code, p1, p2, p3);
}

inline hostapi::Result elementService(std::uint32_t code, void* p1 = nullptr, void* p2 = nullptr, void* p3 = nullptr) {
    return request(hostapi::Family::Element, code, p1, p2, p3);
}

// The keep-loaded request (its result is not used by any caller).
hostapi::Result keepLoaded();

} // namespace kestrova::host
