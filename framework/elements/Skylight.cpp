/*
 * Keeps a copy of the host record cut down to its header and opening part, and answers from that
 * copy or, for quantities, by asking the host through the element link. The roof is not held as a
 * pointer: its GUID sits in the opening part and is looked up in the project's floor plan on each
 * call.
 */
#include "elements/Skylight.h"

#include <memory>

#include "elements/HeldRecordParts.h"
#include "elements/Shelter.h"
#include "model/Project.h"
#include "model/Views.h"

namespace kestrova {
namespace {

hostapi::ElementRecord skylightPart(const hostapi::ElementRecord& from) {
    hostapi::ElementRecord out;
    out.header = from.header;
    out.opening = from.opening;
    return out;
}

} // namespace

// The component link reads from source because the Opening base is constructed before the record
// member exists.
Skylight::Skylight(const hostapi::ElementRecord& source, const ElementLink& link)
    : Opening(source, link,
              ComponentLink(source.opening.libraryPartIndex, hostapi::libtype::Skylight, link.getLibrary())),
      record(skylightPart(source)) {}

Skylight::Skylight(const ElementLink& link, const ComponentLink& part) : Opening(link, part) {
    link.writeHostHeader(record.header, true);
    record.opening.libraryPartIndex = part.index;
}

Skylight::Skylight(const Skylight& other) : Opening(other), record(other.record) {}

Skylight::~Skylight() = default;

Element* Skylight::create(const hostapi::ElementRecord& record, const ElementLink& link) {
    // Only the low byte of typeID is compared, so bits above it do not matter; other types give
    // null.
    return std::uint8_t(record.header.typeID & 0xFF) == SkylightType ? new Skylight(record, link) : nullptr;
}

double Skylight::skylightQuantity(double hostapi::ElementQuantity::Skylight::*member) const {
    return heldrecord::quantity(link, &hostapi::ElementQuantity::skylight, member);
}

double Skylight::getArea() const {
    return skylightQuantity(&hostapi::ElementQuantity::Skylight::area);
}
double Skylight::getVolume() const {
    return skylightQuantity(&hostapi::ElementQuantity::Skylight::volume);
}
double Skylight::getNominalWidth() const {
    return skylightQuantity(&hostapi::ElementQuantity::Skylight::nominalWidth);
}
double Skylight::getNominalHeight() const {
    return skylightQuantity(&hostapi::ElementQuantity::Skylight::nominalHeight);
}

hostapi::ElementRecord* Skylight::makeHostRecord() const {
    auto* out = new hostapi::ElementRecord(skylightPart(record));
    // The stored header may differ from the link, so it is rewritten from the link in the new
    // record, which the caller owns.
    link.writeHostHeader(out->header, true);
    return out;
}

ElementLink Skylight::getHostRoofLink() const {
    Project* project = link.getProject();
    // Without a project the link carries a null drawing, which getHostRoof turns into a null
    // result.
    return ElementLink(Guid(record.opening.owner), project ? project->getPlan() : nullptr);
}

Shelter* Skylight::getHostRoof() const {
    const ElementLink roof = getHostRoofLink();
    Drawing* plan = roof.getDrawing();
    if (!plan || roof.getGuid().isNull())
        return nullptr;
    std::unique_ptr<Element> found(plan->getElement(roof));
    // The unique_ptr deletes an element that is not a Shelter; only a successful cast releases it
    // to the caller.
    auto* shelter = dynamic_cast<Shelter*>(found.get());
    if (shelter)
        found.release();
    return shelter;
}

CadPoint Skylight::getAnchor() const {
    const hostapi::Coord3D& a = record.opening.anchor;
    return CadPoint(a.x, a.y, a.z);
}

} // namespace kestrova
