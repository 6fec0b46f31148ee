// ElementLink::createElement: the element factory registry's way from a host record to an element
// object (it lives with the element classes, above the links).
#include "elements/Element.h"
#include "elements/ElementMemoStore.h"
#include "model/Drawing.h"
#include "model/ElementAreas.h"

namespace kestrova {

[[gnu::hot]] Element* ElementLink::createElement(const hostapi::ElementRecord& record, ElementMemoStore* store) const {
    ElementLink own = *this;
    own.hostVariation = std::int32_t(record.header.variationID);
    Element* element = Element::create(record, own);
    if (element && store) {
        // The parts come from the record handed over: the base part does not go to the host again.
        const bool previous = Element::memoSuppressed;
        Element::memoSuppressed = true;
        try {
            ElementMemoStore* given = store;
            element->loadMemo(hostapi::memomask::All, given);
        } catch (...) {
            Element::memoSuppressed = previous;
            delete element;
            throw;
        }
        Element::memoSuppressed = previous;
    }
    return element;
}

Element* ElementLink::createElement(ElementMemoStore& store) const {
    hostapi::ElementServices* services = host::elements();
    if (!services)
        return nullptr;
    hostapi::ElementRecord record;
    record.header.guid = elementGuid.getRecord();
    if (services->getElement(record) != hostapi::err::NoError)
        return nullptr;
    return createElement(record, &store);
}

} // namespace kestrova
