#include "elements/Door.h"

#include "Src/Environment/Host.h"

namespace kestrova {

Door::Door(bool withMemo) : WallOpening(defaultLink(), ComponentLink()) {
    loadDefaultRecord(withMemo, PartKind);
}

Door::Door(const ComponentLink& part) : WallOpening(defaultLink(), part) {
    reload();
}

Door::Door(const hostapi::ElementRecord& record, const ElementLink& link)
    : WallOpening(record, link, ComponentLink(record.opening.libraryPartIndex, PartKind, link.getLibrary())) {}

Door::Door(const String& partName, Library* library)
    : Door(ComponentLink(partName, PartKind, library ? library : Host::instance().getLibrary())) {}

Element* Door::create(const hostapi::ElementRecord& record, const ElementLink& link) {
    return record.header.typeID == TypeCode ? new Door(record, link) : nullptr;
}

} // namespace kestrova
