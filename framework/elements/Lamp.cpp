#include "elements/Lamp.h"

#include "Src/Environment/Host.h"
#include "libraryparts/Library.h"

namespace kestrova {
namespace {

ElementLink lampLink(std::int32_t variation) {
    return ElementLink(element_id(std::uint8_t(Lamp::TypeCode)), variation);
}

ComponentLink lampPart(std::int32_t index, Library* library) {
    return ComponentLink(index, hostapi::libtype::Lamp, library);
}

} // namespace

Lamp::Lamp() : Object(hostapi::ElementRecord{}, lampLink(0), ComponentLink()) {
    if (!loadHostElement(record, nullptr)) {
        record = hostapi::ElementRecord{};
        link.writeHostHeader(record.header, false);
    }
    setComponent(lampPart(record.object.libraryPartIndex, Host::instance().getLibrary()), true, true);
}

Lamp::Lamp(const ComponentLink& part, std::int32_t variation) : Lamp(lampLink(variation), part) {}

Lamp::Lamp(const String& partName, Library* library, std::int32_t variation)
    : Lamp(ComponentLink(partName, hostapi::libtype::Lamp, library ? library : Host::instance().getLibrary()),
           variation) {}

Lamp::Lamp(const hostapi::ElementRecord& source, const ElementLink& link)
    : Object(source, link, lampPart(source.object.libraryPartIndex, link.getLibrary())) {}

Lamp::Lamp(const ElementLink& link, const ComponentLink& part) : Object(hostapi::ElementRecord{}, link, part) {
    reload();
}

Element* Lamp::create(const hostapi::ElementRecord& record, const ElementLink& link) {
    return record.header.typeID == TypeCode ? new Lamp(record, link) : nullptr;
}

void Lamp::reload() {
    hostapi::ElementRecord fresh;
    if (!loadHostElement(fresh, nullptr)) {
        fresh = hostapi::ElementRecord{};
        link.writeHostHeader(fresh.header, false);
    }
    record.header = fresh.header;
    record.object = fresh.object;
    record.header.hasMemo = true;
    record.object.libraryPartIndex = component.index;
}

} // namespace kestrova
