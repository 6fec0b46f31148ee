/*
 * Ties the life of a host definitions record to its store, through one free function that also
 * serves records held outside a store.
 */
#include "elements/AttributeMemoStore.h"

#include "model/AttributeDatabase.h"

namespace kestrova {

AttributeMemoStore::AttributeMemoStore(hostapi::AttributeDefinitions* given)
    : record(given ? given : new hostapi::AttributeDefinitions) {}

AttributeMemoStore::~AttributeMemoStore() {
    // release() leaves the pointer set, so the flag alone says whether the record is still owned.
    if (!released)
        freeDefinitions(record);
}

void freeDefinitions(hostapi::AttributeDefinitions* record) {
    if (!record)
        return;
    if (hostapi::AttributeServices* services = host::attributes()) {
        services->disposeDefinitions(*record);
    } else {
        // Without the host's attribute area the handles still belong to its memory manager.
        for (char*** member : {&record->dashItems, &record->lineItems, &record->fillLines, &record->fillLengths,
                               &record->skins, &record->lines, &record->layerStates, &record->parameters})
            freeHandle(member);
    }
    // Comes last, because the handles are reached through the record's members.
    delete record;
}

} // namespace kestrova
