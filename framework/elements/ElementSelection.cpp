#include "elements/ElementSelection.h"

#include "elements/ElementMemoStore.h"
#include "model/Drawing.h"
#include "model/ElementAreas.h"

namespace kestrova {

void reloadElement(Element& element, hostapi::ElementRecord& spare) {
    Drawing* drawing = element.getDrawing();
    if (!drawing)
        return;
    if (hostapi::ElementServices* services = host::elements(); services && !element.getLink().getGuid().isNull()) {
        element.rereadHostRecord(*services, spare);
    } else {
        hostapi::ElementRecord fresh;
        if (element.loadHostElement(fresh, nullptr))
            element.getWritableHostRecord() = fresh;
    }
    const std::uint64_t mask = element.heldMemoMask();
    if (mask == 0)
        return;
    if (hostapi::ElementMemo* memo = drawing->loadElement(element.getLink(), mask)) {
        ElementMemoStore* store = new ElementMemoStore(memo);
        try {
            element.loadMemo(mask, store);
        } catch (...) {
            delete store;
            throw;
        }
        delete store;
    }
}

} // namespace kestrova
