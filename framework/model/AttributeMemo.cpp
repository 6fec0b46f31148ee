#include "model/AttributeMemo.h"

#include "elements/AttributeMemoStore.h"
#include "model/AttributeDatabase.h"

namespace kestrova {

hostapi::AttributeDefinitions* writeDefinitions(const std::function<bool(MemoStore&)>& write) {
    AttributeMemoStore store;
    if (!write(store))
        return nullptr;
    return store.release();
}

void fetchDefinitions(const AttributeLink& link, std::uint64_t mask, std::uint64_t partMask, MemoStore*& store,
                      Memo& part, const std::function<void(MemoStore&)>& read) {
    if (!store && link.specification)
        if (hostapi::AttributeDefinitions* definitions = link.specification->loadDefinitions(link))
            store = new AttributeMemoStore(definitions);
    if (!store) {
        if (mask & partMask)
            part.setLoaded(true);
        return;
    }
    if (mask & partMask)
        read(*store);
}

} // namespace kestrova
