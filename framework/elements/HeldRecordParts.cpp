#include "elements/HeldRecordParts.h"

#include <cstring>

#include "elements/Element.h"
#include "elements/ElementMemoStore.h"
#include "elements/ElementQuantities.h"
#include "elements/GableMemo.h"
#include "model/Drawing.h"
#include "model/ElementAreas.h"
#include "model/Storey.h"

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

void quantityInto(const ElementLink& link, std::size_t offset, void* out, std::size_t size) {
    ElementQuantities q;
    ElementQuantities::requestMember(q.elementMask()[offset]);
    q.query(link);
    std::memcpy(out, reinterpret_cast<const unsigned char*>(&q.getElementValues()) + offset, size);
}

double quantity(const ElementLink& link, std::size_t offset) {
    double value = 0.0;
    quantityInto(link, offset, &value, sizeof value);
    return value;
}

void loadGableMemo(const ElementLink& link, GableMemo& gables, std::uint64_t mask, ElementMemoStore*& store) {
    if (!Element::memoSuppressed && (!gables.isLoaded() || !gables.isValid()))
        mask |= GableMemo::Mask;
    if (!store)
        store = memoStoreOf(link, mask);
    if (!store) {
        if (mask & GableMemo::Mask)
            gables.setLoaded(true);
        return;
    }
    if (mask & GableMemo::Mask)
        gables.readFrom(*store);
}

hostapi::ElementMemo* makeGableMemoRecord(GableMemo& gables, std::uint64_t& mask) {
    mask = 0;
    ElementMemoStore store;
    if (!gables.writeTo(store))
        return nullptr;
    if (store.getTarget().gables)
        mask |= GableMemo::Mask;
    return store.release();
}

void fetchThroughElement(Element& element, std::uint64_t mask, MemoStore*& store) {
    ElementMemoStore* own = dynamic_cast<ElementMemoStore*>(store);
    if (store && !own)
        return;
    element.loadMemo(mask, own);
    store = own;
}

double homeLevel(const Element& element) {
    const Storey* storey = element.getStorey();
    return storey ? storey->getLevel() : 0.0;
}

bool overlapsStorey(double bottom, double height, const Storey& storey, double tolerance) {
    const double level = storey.getLevel();
    return bottom + height - level > tolerance && level + storey.getHeight() - bottom > tolerance;
}

} // namespace kestrova::heldrecord
