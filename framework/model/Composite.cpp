#include "model/Composite.h"

#include "elements/AttributeMemoStore.h"
#include "model/AttributeDatabase.h"

namespace kestrova {

hostapi::AttributeDefinitions* Composite::getRecordMemo() const {
    getRecord();
    auto& self = const_cast<Composite&>(*this);
    AttributeMemoStore store;
    if (!self.ConstructionMemo::writeTo(store))
        return nullptr;
    return store.release();
}

void Composite::fetch(std::uint64_t mask, MemoStore*& store) {
    getRecord();
    if (!store && link.specification)
        if (hostapi::AttributeDefinitions* definitions = link.specification->loadDefinitions(link))
            store = new AttributeMemoStore(definitions);
    if (!store) {
        if (mask & getLoadMask())
            setLoaded(true);
        return;
    }
    if (mask & getLoadMask())
        ConstructionMemo::readFrom(*store);
}

} // namespace kestrova
