#include "model/Composite.h"

#include "model/AttributeMemo.h"

namespace kestrova {

hostapi::AttributeDefinitions* Composite::getRecordMemo() const {
    getRecord();
    auto& self = const_cast<Composite&>(*this);
    return writeDefinitions([&](MemoStore& store) { return self.ConstructionMemo::writeTo(store); });
}

void Composite::fetch(std::uint64_t mask, MemoStore*& store) {
    getRecord();
    fetchDefinitions(link, mask, getLoadMask(), store, *this,
                     [this](MemoStore& from) { ConstructionMemo::readFrom(from); });
}

} // namespace kestrova
