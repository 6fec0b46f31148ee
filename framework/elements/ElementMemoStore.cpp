#include "elements/ElementMemoStore.h"

#include "elements/ParameterHandle.h"
#include "model/ElementAreas.h"

namespace kestrova {

ElementMemoStore::ElementMemoStore(hostapi::ElementMemo* record, const hostapi::ElementMemo* readRecord)
    : target(record ? record : new hostapi::ElementMemo), source(readRecord ? readRecord : target) {}

ElementMemoStore::~ElementMemoStore() {
    if (released)
        return;
    try {
        freeParameterHandle(&target->params);
        if (hostapi::ElementServices* services = host::elements())
            services->disposeMemo(*target);
    } catch (...) { // a destructor lets nothing out
    }
    delete target;
}

hostapi::ElementMemo* ElementMemoStore::release() {
    released = true;
    return target;
}

} // namespace kestrova
