/*
 * Carries only the header and the hotlink section between host records and the element, so the
 * other sections of a made record stay as a new record starts out.
 */
#include "elements/Hotlink.h"

namespace kestrova {

Hotlink::Hotlink(const hostapi::ElementRecord& host, const ElementLink& link) : Element(link) {
    record.header = host.header;
    record.hotlink = host.hotlink;
}

Element* Hotlink::create(const hostapi::ElementRecord& record, const ElementLink& link) {
    return record.header.typeID == TypeCode ? new Hotlink(record, link) : nullptr;
}

hostapi::ElementRecord* Hotlink::makeHostRecord() const {
    auto* made = new hostapi::ElementRecord;
    made->header = record.header;
    made->hotlink = record.hotlink;
    // Comes after the header copy, which would otherwise overwrite what the link writes.
    link.writeHostHeader(made->header, true);
    return made;
}

} // namespace kestrova
