#include "elements/Ruzevuv.h"

#include <memory>

#include "Src/Environment/Host.h"
#include "elements/ElementMemoStore.h"
#include "elements/HeldRecordParts.h"
#include "model/Attribute.h"

namespace kestrova {

Ruzevuv::Ruzevuv(const Ruzevuv& other) : Opening(other), record(other.record) {}

Ruzevuv::Ruzevuv(const hostapi::ElementRecord& host, const ElementLink& link, const ComponentLink& component)
    : Opening(host, link, component) {
    record.header = host.header;
    record.opening = host.opening;
}

Ruzevuv::Ruzevuv(const ElementLink& link, const ComponentLink& component) : Opening(link, component) {}

Ruzevuv::~Ruzevuv() = default;

hostapi::ElementRecord* Ruzevuv::makeHostRecord() const {
    auto* made = new hostapi::ElementRecord;
    made->header = record.header;
    made->opening = record.opening;
    link.writeHostHeader(made->header, true);
    return made;
}

ElementLink Ruzevuv::getHostWallLink() const {
    return ElementLink(Guid(record.opening.owner), getDrawing());
}

void Ruzevuv::setHostWall(const ElementLink& wall) {
    record.opening.owner = wall.getGuid().getRecord();
}

void Ruzevuv::setSurfaceChoice(std::int32_t kind, const Attribute* attribute) {
    record.opening.surfaceChoice = kind;
    record.opening.surfaceAttribute = (kind == 1 || kind == 3) && attribute ? attribute->getIndex().index : 0;
}

std::int32_t Ruzevuv::getSurfaceChoice(std::int16_t& index) const {
    const std::int32_t kind = record.opening.surfaceChoice;
    if (kind == 1 || kind == 3)
        index = record.opening.surfaceAttribute;
    return kind;
}

double Ruzevuv::openingQuantity(double hostapi::ElementQuantity::Opening::*member) const {
    return heldrecord::quantity(link, &hostapi::ElementQuantity::opening, member);
}

void Ruzevuv::reloadRecord() {
    hostapi::ElementRecord fresh;
    if (!loadHostElement(fresh, nullptr)) {
        fresh = hostapi::ElementRecord{};
        link.writeHostHeader(fresh.header, false);
    }
    record.header = fresh.header;
    record.opening = fresh.opening;
    record.header.hasMemo = true;
    record.opening.libraryPartIndex = component.index;
}

void Ruzevuv::loadDefaultRecord(bool withMemo, std::int32_t kind) {
    auto* memo = withMemo ? new hostapi::ElementMemo : nullptr;
    std::unique_ptr<ElementMemoStore> store(memo ? new ElementMemoStore(memo) : nullptr);
    hostapi::ElementRecord defaults;
    if (loadHostElement(defaults, memo)) {
        record.header = defaults.header;
        record.opening = defaults.opening;
        if (store) {
            ElementMemoStore* s = store.get();
            loadMemo(hostapi::memomask::All, s);
        }
    } else {
        record = hostapi::ElementRecord{};
        link.writeHostHeader(record.header, false);
    }
    setComponent(ComponentLink(record.opening.libraryPartIndex, kind, Host::instance().getLibrary()), !withMemo,
                 !withMemo);
}

} // namespace kestrova
