#include "elements/ElementMemoStore.h"

#include "model/ElementAreas.h"

namespace kestrova {

ElementMemoStore::ElementMemoStore(hostapi::ElementMemo* record, const hostapi::ElementMemo* readRecord)
    : target(record ? record : new hostapi::ElementMemo), source(readRecord ? readRecord : target) {}

ElementMemoStore::~ElementMemoStore() {
    if (released)
        return;
    if (hostapi::ElementServices* services = host::elements())
        services->disposeMemo(*target);
    delete target;
}

hostapi::ElementMemo* ElementMemoStore::release() {
    released = true;
    return target;
}

} // namespace kestrova
