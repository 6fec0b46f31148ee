#include "model/Drawing.h"

#include "model/ElementAreas.h"
#include "model/Project.h"
#include "model/Transformation.h"

namespace kestrova {

void Drawing::reset() {
    selection.reset();
}

bool Drawing::getElementHeader(hostapi::ElementHeader& header) {
    hostapi::ElementServices* services = host::elements();
    if (!services || !project || !project->activateDrawing(this))
        return false;
    lastError = services->getElementHeader(header);
    return lastError == hostapi::err::NoError;
}

ElementLinkList* Drawing::getSelection() {
    if (selection)
        return selection.get();
    hostapi::ElementServices* services = host::elements();
    if (!services || !project || !project->activateDrawing(this))
        return nullptr;
    std::vector<hostapi::Neighbour> selected;
    lastError = services->getSelection(selected);
    if (lastError != hostapi::err::NoError || selected.empty())
        return nullptr;
    auto list = std::make_unique<ElementLinkList>(selected.size());
    for (const hostapi::Neighbour& n : selected)
        list->push_back(new ElementLink(n, this));
    lastSelected = *list->back();
    selection = std::move(list);
    return selection.get();
}

bool Drawing::select(const ElementLinkList& links, bool add) {
    hostapi::ElementServices* services = host::elements();
    if (!services || !project || !project->activateDrawing(this))
        return false;
    std::vector<hostapi::Neighbour> records;
    for (ElementLink* link : links)
        if (link)
            records.push_back(link->toSelectionRecord(true));
    selection.reset();
    lastError = services->selectElements(records, add);
    return lastError == hostapi::err::NoError;
}

bool Drawing::copyWithTransformation(const ElementLinkList& links, const Transformation& transformation) {
    hostapi::ElementServices* services = host::elements();
    if (!services || !project || !project->activateDrawing(this))
        return false;
    std::vector<hostapi::Guid> guids;
    for (const ElementLink* link : links)
        if (link && !link->getGuid().isNull())
            guids.push_back(link->getGuid().getRecord());
    lastError = services->editElements(guids, transformation.getRecord());
    return lastError == hostapi::err::NoError;
}

} // namespace kestrova
