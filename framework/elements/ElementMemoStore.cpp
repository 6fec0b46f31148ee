#include "elements/ElementMemoStore.h"

#include "Src/Environment/Memory.h"
#include "elements/ParameterHandle.h"
#include "model/ElementAreas.h"

namespace kestrova {

ElementMemoStore::ElementMemoStore(hostapi::ElementMemo* record, const hostapi::ElementMemo* readRecord)
    : target(record ? record : new hostapi::ElementMemo), source(readRecord ? readRecord : target) {}

ElementMemoStore::~ElementMemoStore() {
    freeHandle(&gablesIn);
    freeHandle(&gablesOut);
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
    flushGables();
    released = true;
    return target;
}

char** ElementMemoStore::getGables() const {
    if (!gablesIn && !source->gables.empty()) {
        const int bytes = int(source->gables.size() * sizeof(double));
        gablesIn = allocateHandle(bytes);
        copyMemory(*gablesIn, source->gables.data(), bytes);
    }
    return gablesIn;
}

void ElementMemoStore::flushGables() {
    if (!gablesOut)
        return;
    const auto* values = reinterpret_cast<const double*>(*gablesOut);
    target->gables.assign(values, values + std::size_t(getHandleSize(gablesOut)) / sizeof(double));
    freeHandle(&gablesOut);
}

} // namespace kestrova
