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
    // The parts the element holds, from a memo record made only for its mask; one that holds no
    // block has nothing for the host to dispose of.
    std::uint64_t mask = 0;
    if (std::unique_ptr<hostapi::ElementMemo> held{element.makeMemoRecord(mask)}; held && !held->isEmpty())
        if (hostapi::ElementServices* services = host::elements())
            services->disposeMemo(*held);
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
