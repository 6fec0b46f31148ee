#include "elements/HeldRecordParts.h"

#include <cstring>

#include "elements/ElementMemoStore.h"
#include "elements/ElementQuantities.h"
#include "model/Drawing.h"
#include "model/ElementAreas.h"

namespace kestrova::heldrecord {

hostapi::ElementRecord reloadRecord(const ElementLink& link) {
    hostapi::ElementRecord fresh;
    fresh.header = link.makeHostHeader();
    hostapi::ElementServices* services = host::elements();
    if (!services || services->getElement(fresh) != hostapi::err::NoError) {
        const hostapi::ElementHeader header = fresh.header;
        fresh = hostapi::ElementRecord{};
        fresh.header = header;
    }
    fresh.header.hasMemo = true;
    return fresh;
}

ElementMemoStore* memoStoreOf(const ElementLink& link, std::uint64_t mask) {
    Drawing* drawing = link.getDrawing();
    hostapi::ElementMemo* memo = drawing ? drawing->loadElement(link, mask) : nullptr;
    return memo ? new ElementMemoStore(memo) : nullptr;
}

double quantity(const ElementLink& link, std::size_t offset) {
    ElementQuantities q;
    ElementQuantities::requestMember(q.elementMask()[offset]);
    q.query(link);
    double value = 0.0;
    std::memcpy(&value, reinterpret_cast<const unsigned char*>(&q.getElementValues()) + offset, sizeof value);
    return value;
}

} // namespace kestrova::heldrecord
